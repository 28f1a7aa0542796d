/*
 * Fetches the focused result into the spool file and then shows it or moves it to a name the user
 * picks. getDocument checks the entry first, then sets the session target, connects, retrieves and
 * acts on the disposition. The order matters, because the connection uses the target and the later
 * steps need the finished spool file. The message line follows these stages.
 */
#include "question/get_document.h"

#include <cstdio>
#include <utility>

#include "base/file_names.h"
#include "base/settings.h"
#include "question/move_file.h"
#include "question/response_entries.h"
#include "question/run_question.h"
#include "session/retrieval_operation.h"
#include "session/session_connection.h"
#include "session/session.h"

namespace ferret {
namespace {

// Sized from the session target capacity, with 64 more for the fixed words of the formats;
// snprintf cuts anything longer.
constexpr std::size_t kMessageRoom = kSessionTargetCapacity + 64;

std::string errorConnecting(const char* server) {
  char message[kMessageRoom];
  std::snprintf(message, sizeof message, kErrorConnectingFormat, server);
  return message;
}

std::string retrieving(std::int32_t size) {
  char message[kMessageRoom];
  std::snprintf(message, sizeof message, kRetrievingFormat, static_cast<long>(size));
  return message;
}

// The status dialog is the session's progress display while one transfer runs.
class InstalledProgress {
 public:
  // Stores the display that was there before, so the destructor can put it back however the scope
  // is left.
  InstalledProgress(Session& session, ProgressDisplay* display)
      : session_(session), previous_(std::exchange(session.progressDisplay, display)) {}
  ~InstalledProgress() { session_.progressDisplay = previous_; }
  InstalledProgress(const InstalledProgress&) = delete;
  InstalledProgress& operator=(const InstalledProgress&) = delete;

 private:
  Session& session_;
  ProgressDisplay* previous_;
};

void saveSpoolFile(QuestionView& view) {
  const std::optional<std::string> target = view.askSaveFileName();
  if (!target)
    return;
  if (const std::optional<std::string> refusal = spoolFileRefusal(*target)) {
    view.showError(*refusal);
    return;
  }
  const std::string reason = moveFileReplacing(spoolPath, *target);
  if (!reason.empty())
    view.showError("Cannot save the document as\n" + *target + ":\n" + reason + "\nIt stays in " + spoolPath);
}

int fetch(Session& session, const ResultEntry& entry, QuestionView& view) {
  // Lives until retrieveDocument has returned, so the old display is back before a viewer or save
  // dialog opens.
  const InstalledProgress installed(session, view.statusDialog());
  return retrieveDocument(session, entry.type.c_str(), entry.documentId, entry.size, entry.headline.c_str(),
                          entry.isText);
}

}  // namespace

std::optional<std::string> spoolFileRefusal(const std::string& path) {
  if (!isSameFile(path, spoolPath))
    return std::nullopt;
  return path + " is the spool file that holds the document.\nChoose another name.";
}

DocumentDisposition documentDisposition(std::int16_t isText, std::int32_t size) {
  if (isText == 0)
    return DocumentDisposition::kSave;
  // The limit is inclusive: a text of 30000 is shown, one of 30001 goes to the save flow.
  return size <= kDisplayLimit ? DocumentDisposition::kShow : DocumentDisposition::kTooLargeSave;
}

void getDocument(Session& session, QuestionData& data, QuestionView& view, FocusedItem focusedResult) {
  // No focus, or an index beyond the end of the list, ends here before at() is called.
  if (!focusedResult || *focusedResult >= data.resultLines.count())
    return;
  const ResultEntry* found = findEntry(data.resultEntries, data.resultLines.at(*focusedResult));
  if (found == nullptr || isDiagnosticEntry(*found))
    return;
  const ResultEntry entry(*found);  // the view's callbacks must not pull it away
  if (!sensibleDocumentSize(entry.size)) {
    // A corrupt entry (a damaged question file, a confused server) must not
    // make Get send tens of thousands of requests, nor silently do nothing.
    view.showError(documentSizeRefusal(entry.size));
    return;
  }
  setMessage(data, view, retrieving(entry.size));
  // Must precede openConnection, and also supplies the server name that the error message reads
  // from sessionTarget.
  session.setSessionTarget(entry.server.c_str(), entry.port.c_str(), entry.database.c_str());
  if (openConnection(session) != 0) {
    setMessage(data, view, errorConnecting(session.sessionTarget.server));
    return;
  }
  // A nonzero result skips showing and saving, since the spool file may be incomplete, but still
  // reaches the line that empties the message.
  if (fetch(session, entry, view) == 0) {
    switch (documentDisposition(entry.isText, entry.size)) {
      case DocumentDisposition::kShow:
        view.openDocumentWindow(spoolPath, data.query);
        break;
      case DocumentDisposition::kTooLargeSave:
        view.showInformation(kTooLargeMessage);
        saveSpoolFile(view);
        break;
      case DocumentDisposition::kSave:
        saveSpoolFile(view);
        break;
    }
  }
  setMessage(data, view, "");
}

}  // namespace ferret
