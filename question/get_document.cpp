#include "question/get_document.h"

#include <cstdio>

#include "base/settings.h"
#include "question/move_file.h"
#include "question/response_entries.h"
#include "question/run_question.h"
#include "session/progress.h"
#include "session/retrieval_operation.h"
#include "session/session_connection.h"
#include "session/session_state.h"

namespace ferret {
namespace {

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

// The status dialog is the progress display while one transfer runs.
class InstalledProgress {
 public:
  explicit InstalledProgress(ProgressDisplay* display) : previous_(setProgressDisplay(display)) {}
  ~InstalledProgress() { setProgressDisplay(previous_); }
  InstalledProgress(const InstalledProgress&) = delete;
  InstalledProgress& operator=(const InstalledProgress&) = delete;

 private:
  ProgressDisplay* previous_;
};

void saveSpoolFile(QuestionView& view) {
  const std::optional<std::string> target = view.askSaveFileName();
  if (!target)
    return;
  const std::string reason = moveFileReplacing(spoolPath, *target);
  if (!reason.empty())
    view.showError("Cannot save the document as\n" + *target + ":\n" + reason + "\nIt stays in " + spoolPath);
}

int fetch(const ResultEntry& entry, QuestionView& view) {
  const InstalledProgress installed(view.statusDialog());
  return retrieveDocument(entry.type.c_str(), entry.documentId, entry.size, entry.headline.c_str(), entry.isText);
}

}  // namespace

DocumentDisposition documentDisposition(std::int16_t isText, std::int32_t size) {
  if (isText == 0)
    return DocumentDisposition::kSave;
  return size <= kDisplayLimit ? DocumentDisposition::kShow : DocumentDisposition::kTooLargeSave;
}

void getDocument(QuestionData& data, QuestionView& view, FocusedItem focusedResult) {
  if (!focusedResult || *focusedResult >= data.resultLines.count())
    return;
  const ResultEntry* found = findEntry(data.resultEntries, data.resultLines.at(*focusedResult));
  if (found == nullptr || isDiagnosticEntry(*found))
    return;
  const ResultEntry entry(*found);  // the view's callbacks must not pull it away
  setMessage(data, view, retrieving(entry.size));
  setSessionTarget(entry.server.c_str(), entry.port.c_str(), entry.database.c_str());
  if (openConnection() != 0) {
    setMessage(data, view, errorConnecting(sessionTarget.server));
    return;
  }
  if (fetch(entry, view) == 0) {
    switch (documentDisposition(entry.isText, entry.size)) {
      case DocumentDisposition::kShow:
        view.openDocumentWindow(spoolPath);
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
