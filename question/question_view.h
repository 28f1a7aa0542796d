#pragma once
// What the question operations need from the window that shows a question.
//
// Usage (the window side):
//
//   class TQuestionWindow : public FDialog, public QuestionView {
//     void showMessage(const std::string& text) override;   // draw now
//     ...
//   };
//   // cmRunQuestion: copy the input lines into the data, then run.
//   data.setQuery(queryText);  data.setMaxDocsText(maxDocsText);
//   runQuestion(session, data, *this);
//   // cmGetDocument, cmRelateDocument, ...: pass the focused item.
//   getDocument(session, data, *this, focusedIndexOf(resultsList));
//
// The operations (run_question.h, get_document.h, question_list_commands.h)
// change the QuestionData and tell the view what to show through this
// interface; the view never changes the data itself. Every call that draws
// must reach the terminal before it returns: a network wait may follow at
// once, and nothing is redrawn while it lasts.
//
// Texts passed here are the program's own or come from a server (8-bit);
// converting them for the terminal is the view's job.

#include <cstddef>
#include <optional>
#include <string>

#include "question/question_data.h"
#include "session/progress.h"

namespace ferret {

/// The four lists of a question window.
enum class QuestionList { kAvailable, kSources, kResults, kRelevant };

/// The shown side of one question.
class QuestionView {
 public:
  virtual ~QuestionView() = default;

  /// The message line now reads text (empty: no message line). Draw it now.
  virtual void showMessage(const std::string& text) = 0;
  /// The collection behind list changed: set the list's range to its count,
  /// focus its first line and draw it now.
  virtual void refreshList(QuestionList list) = 0;
  /// The documents count now reads text ("%d Documents"). Draw it now.
  virtual void showDocumentCount(const std::string& text) = 0;

  /// An error message box with an OK button; returns once it is dismissed.
  virtual void showError(const std::string& text) = 0;
  /// An information message box with an OK button; returns once it is dismissed.
  virtual void showInformation(const std::string& text) = 0;

  /// The "Save File" dialog (wildcard "*.*", input label "~N~ame", history
  /// list 100, initial name "*.*"): the chosen path, nullopt when cancelled.
  virtual std::optional<std::string> askSaveFileName() = 0;
  /// Opens the document at path as an untitled text in a new viewer window,
  /// with the words of question (the one that found it) lit.
  virtual void openDocumentWindow(const std::string& path, const std::string& question) = 0;

  /// The status dialog that shows a retrieval's progress and takes the
  /// user's abort; null for none. getDocument installs it for the transfer.
  virtual ProgressDisplay* statusDialog() = 0;

  /// Called again and again (at least every 40 ms) while a run waits on the
  /// network: reads what the user typed or clicked since the last call, keeps
  /// the screen going (the clock) and answers true once the user asked to stop
  /// the run (Esc or a left click). Input that does not stop the run is
  /// swallowed. Without a terminal: never stops.
  virtual bool runStopRequested() { return false; }
};

/// The index (0-based, into the collection behind a list) of a list's
/// focused line; nullopt when the list is empty. An index past the end
/// counts as no focused line.
using FocusedItem = std::optional<std::size_t>;

/// Sets data's message line to text and has view show it now.
void setMessage(QuestionData& data, QuestionView& view, const std::string& text);

}  // namespace ferret
