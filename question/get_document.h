#pragma once
// Fetching the focused result document and showing or saving it.
//
// Usage: getDocument(session, data, view, focusedIndexOf(resultsList)) for the "Get"
// button and a double-click in the Results list.
//
// The document is retrieved into the spool file (spoolPath) while the view's
// status dialog shows progress. Then:
//   text, reported size <= kDisplayLimit   view.openDocumentWindow(spoolPath,
//                                          data.query), the question's words lit
//   text, larger                           view.showInformation("Too large to
//                                          display"), then the save flow
//   not text                               the save flow
// Save flow: view.askSaveFileName() (whose dialog asks before it replaces an
// existing file); on a name, the spool file is moved there. A name for the
// spool file itself (another spelling, a hard link) is refused with
// spoolFileRefusal's message: the move would do nothing and the document
// would go with the spool file at exit. A move across file systems copies
// the file and then deletes the spool file. Any failure is shown with
// view.showError and its reason, and the document stays in the spool file.
//
// Lines of server diagnostics ("server.down") and an empty list fetch nothing
// and leave the message line alone. The message line reads "Retrieving %ld
// bytes..." during the transfer, "Error connecting to %s" after a failed
// connection, and is emptied at the end otherwise.

#include <cstdint>
#include <optional>
#include <string>

#include "question/question_data.h"
#include "question/question_view.h"
#include "session/session.h"

namespace ferret {

inline constexpr const char* kRetrievingFormat = "Retrieving %ld bytes...";
inline constexpr const char* kTooLargeMessage = "Too large to display";
/// The largest reported size of a text document that is shown rather than saved.
inline constexpr std::int32_t kDisplayLimit = 30000;

/// What becomes of a retrieved document.
enum class DocumentDisposition {
  kShow,          // opened in a viewer window
  kTooLargeSave,  // "Too large to display", then saved
  kSave,          // saved (not text)
};

/// The disposition of a document by its text flag and the size the server reported.
DocumentDisposition documentDisposition(std::int16_t isText, std::int32_t size);

/// The message refusing path as the place to save a document to when path
/// is the spool file itself (same device and inode); none otherwise.
std::optional<std::string> spoolFileRefusal(const std::string& path);

/// Fetches the focused result and shows or saves it (see the top).
void getDocument(Session& session, QuestionData& data, QuestionView& view, FocusedItem focusedResult);

}  // namespace ferret
