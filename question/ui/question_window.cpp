/*
 * Runs a question window, whose controls show a QuestionData that the window owns. A command
 * arrives in handleCommand, which copies the input lines into the data before a run or a save, and
 * then calls an operation with the data and, for most of them, the window as its QuestionView. The
 * operation reports back through calls such as showMessage and refreshList. The lists point into
 * the data instead of copying it, so a changed collection needs a refresh. During a run the
 * operation keeps control, and runStopRequested reads the terminal in between.
 */
#include "question/ui/question_window.h"

#include "base/error_box.h"
#include "desktop/command_queue.h"
#include "desktop/display_text.h"
#include "desktop/help_contexts.h"
#include "desktop/hotkey_text.h"
#include "editor/ui/edit_window.h"
#include "question/get_document.h"
#include "question/question_list_commands.h"
#include "question/run_question.h"
#include "question/ui/question_commands.h"
#include "question/ui/status_dialog.h"
#include "ui/confirm_box.h"
#include "ui/file_dialog.h"
#include "ui/modal_dialog.h"
#include "ui/signal_names.h"
#include "ui/window_bounds.h"
#include "ui/window_commands.h"

namespace ferret {
namespace {

/// Title of the information box.
constexpr const char* kInformationTitle = "Information";
/// The dialog that names the file a fetched document is saved to.
constexpr const char* kSaveFileWildcard = "*.*";
constexpr const char* kSaveFileTitle = "Save File";
constexpr const char* kSaveFileLabel = "~N~ame";

finalcut::FString screenText(const std::string& text) {
  return finalcut::FString(toDisplayText(text));
}

// A query typed in UTF-8 is cut to its byte limit at a character boundary,
// so that no broken character is sent.
std::string cutAtCharacter(std::string text, std::size_t limit) {
  // A longer text makes text[limit] a valid index below. With limit 4, "abc" and a two-byte
  // character (5 bytes) have a continuation byte at index 4, so end steps back to 3, the lead
  // byte, and "abc" remains.
  if (text.size() <= limit)
    return text;
  std::size_t end = limit;
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
    --end;
  text.resize(end);
  return text;
}

}  // namespace

void TLinkedLabel::onMouseDown(finalcut::FMouseEvent* event) {
  // control_ is null until link is called; a disabled control does not take the focus from a click
  // on its label.
  if (event->getButton() == finalcut::MouseButton::Left && control_ != nullptr && control_->isEnabled()) {
    control_->setFocus();
    // The parent is redrawn so that both the control that lost the focus and the one that got it
    // show the change.
    if (auto* parent = getParentWidget())
      parent->redraw();
  }
}

TQuestionWindow::TQuestionWindow(finalcut::FWidget* parent, const TileRect& bounds, const std::string& title,
                                 Session& session)
    : FDialog(parent), HelpContextHolder(hcQuestionWindow), session_(session), title_(title), bounds_(bounds) {
  setText(screenText(title));
  unsetResizeable();
  // The controls get their texts and links before showData fills them. showData hands the lists
  // pointers into data_, which is declared ahead of the controls and therefore destroyed after
  // them.
  buildControls();
  connectControls();
  showData();
  queryInput_.setFocus();
}

TQuestionWindow::~TQuestionWindow() = default;

void TQuestionWindow::buildControls() {
  addButton_.setText(hotkeyMarkup(">> ~A~dd"));
  deleteButton_.setText(hotkeyMarkup(">> ~D~el"));
  viewButton_.setText(hotkeyMarkup("<< ~V~iew"));
  runButton_.setText(hotkeyMarkup("~R~un"));
  getButton_.setText(hotkeyMarkup("~G~et"));
  saveButton_.setText(hotkeyMarkup("Sa~v~e"));
  relateButton_.setText(hotkeyMarkup("R~e~late"));
  // Alt-E belongs to the Edit menu, and Alt-V to Save (see the header).
  relateButton_.delAccelerator();
  viewButton_.delAccelerator();
  queryLabel_.setText("Query");
  queryLabel_.link(&queryInput_);
  maxDocsLabel_.setText("Max Docs");
  maxDocsLabel_.link(&maxDocsInput_);
  sourcesLabel_.setText("Sources");
  sourcesLabel_.link(&sourcesList_);
  availableLabel_.setText("Available");
  availableLabel_.link(&availableList_);
  resultsLabel_.setText("Results:");
  resultsLabel_.link(&resultsList_);
  relevantLabel_.setText("Relevant Documents");
  relevantLabel_.link(&relevantList_);
  queryInput_.setHelpContext(hcQueryInput);
  availableList_.setHelpContext(hcAvailableList);
  relevantList_.setHelpContext(hcRelevantList);
  sourcesList_.attachScrollbar(&sourcesBar_);
  resultsList_.attachScrollbar(&resultsBar_);
  relevantList_.attachScrollbar(&relevantBar_);
  availableList_.attachScrollbar(&availableBar_);
}

// The window gets its bounds first, then the controls get their cells, and the base class finishes
// the layout.
void TQuestionWindow::initLayout() {
  setGeometry(windowPosition(bounds_), windowSize(bounds_), false);
  placeControls();
  FDialog::initLayout();
}

void TQuestionWindow::placeControls() {
  // Wider than the layout's 13 cells, which would cut "4000 Documents"; the room up to
  // the Max Docs label is free.
  placeControl(countText_, 12, 9, 42, 10);
  // The four numbers are left, top, right and bottom in cells, with right and bottom exclusive:
  // the Sources list at 35 to 56 is 21 cells wide, and its scroll bar takes column 56 right beside
  // it.
  placeButton(addButton_, 24, 2, 34, 4);
  placeButton(deleteButton_, 24, 4, 34, 6);
  placeButton(viewButton_, 24, 6, 34, 8);
  placeControl(sourcesList_, 35, 2, 56, 7);
  placeControl(sourcesBar_, 56, 2, 57, 7);
  placeControl(queryInput_, 2, 8, 58, 9);
  placeControl(maxDocsInput_, 53, 9, 58, 10);
  placeControl(maxDocsLabel_, 43, 9, 53, 10);
  placeControl(queryLabel_, 2, 7, 12, 8);
  placeButton(runButton_, 58, 2, 68, 4);
  placeControl(resultsList_, 2, 10, 68, 15);
  placeControl(resultsBar_, 68, 10, 69, 15);
  placeControl(relevantList_, 2, 16, 68, 19);
  placeControl(relevantBar_, 68, 16, 69, 19);
  placeButton(getButton_, 58, 4, 68, 6);
  placeButton(saveButton_, 58, 6, 68, 8);
  placeButton(relateButton_, 58, 8, 68, 10);
  placeControl(sourcesLabel_, 42, 1, 50, 2);
  placeControl(availableLabel_, 2, 1, 13, 2);
  placeControl(resultsLabel_, 2, 9, 12, 10);
  placeControl(relevantLabel_, 2, 15, 21, 16);
  placeControl(availableList_, 2, 2, 23, 7);
  placeControl(availableBar_, 23, 2, 24, 7);
  placeControl(messageText_, 2, 19, 69, 20);
  for (TCommandListBox* list : {&availableList_, &sourcesList_, &resultsList_, &relevantList_})
    list->syncScrollbar();
}

void TQuestionWindow::show() {
  FDialog::show();
  // The toolkit leaves scroll bars out of a window's first drawing.
  for (TCommandListBox* list : {&availableList_, &sourcesList_, &resultsList_, &relevantList_})
    list->syncScrollbar();
}

void TQuestionWindow::connectControls() {
  // Enter in an input line presses the default button.
  queryInput_.addCallback(signal::kActivate, [] { postCommand(cmRunQuestion); });
  // Enter posts the command instead of calling handleCommand from within the input line's
  // callback.
  maxDocsInput_.addCallback(signal::kActivate, [] { postCommand(cmRunQuestion); });
  // Capturing this is enough, because messageText_ is a member and the callback goes when the
  // window does.
  messageText_.onClick = [this] { showRunFailures(); };
  messageText_.setKey(finalcut::FKey::F9);
}

// Overwrites both input lines from the data, so text typed since the last takeInputs is lost. Each
// setLines also refreshes its list, which puts the cursor back on the first line.
void TQuestionWindow::showData() {
  // The bytes of the question stay as they are, whatever the screen shows.
  queryInput_.setBytes(data_.query);
  maxDocsInput_.setBytes(data_.maxDocsText);
  sourcesList_.setLines(&data_.selectedSources.items());
  resultsList_.setLines(&data_.resultLines.items());
  resultsList_.lightWords(data_.query);
  relevantList_.setLines(&data_.relevantLines.items());
  availableList_.setLines(&data_.availableSources.items());
  countText_.setText(data_.documentCountText());
  messageText_.setText(data_.message);
  if (isShown())
    redraw();
}

// The opposite direction of showData. Only running and saving call it here; the other commands see
// the query as it was last taken.
void TQuestionWindow::takeInputs() {
  data_.setQuery(cutAtCharacter(queryInput_.text(), kQueryTextLimit));
  data_.setMaxDocsText(cutAtCharacter(maxDocsInput_.text(), kMaxDocsTextLimit));
}

// Returns true for a command this window knows, even when the operation had nothing to do, and
// false for any other. The list operations get the cursor's line at the moment the command is
// handled, not when it was posted.
bool TQuestionWindow::handleCommand(Command command) {
  switch (command) {
    case cmRunQuestion:
      takeInputs();
      // A stop request stays set in the watch; without the reset, a run stopped by Esc would make
      // the next one stop at its first check.
      runWatch_.reset();
      runQuestion(session_, data_, *this);
      return true;
    case cmSaveQuestion:
      takeInputs();
      saveQuestion(data_, title_);
      return true;
    case cmGetDocument: getDocument(session_, data_, *this, resultsList_.cursor().focused()); return true;
    case cmAddSource: addSource(data_, *this, availableList_.cursor().focused()); return true;
    case cmDeleteSource: deleteSource(data_, *this, sourcesList_.cursor().focused()); return true;
    case cmRelateDocument: relateDocument(data_, *this, resultsList_.cursor().focused()); return true;
    case cmRemoveRelevant: removeRelevant(data_, *this, relevantList_.cursor().focused()); return true;
    case cmRefreshSources: refreshAvailable(data_, *this); return true;
    case cmViewSource:
      // No path means there is nothing to view; the command still counts as handled.
      if (std::optional<std::string> path = sourceFileToView(data_, availableList_.cursor().focused()))
        (void)openEditWindow(path->c_str(), true);
      return true;
    default: return false;
  }
}

void TQuestionWindow::onKeyPress(finalcut::FKeyEvent* event) {
  if (event->key() == finalcut::FKey::Escape || event->key() == finalcut::FKey::Escape_mintty) {
    // Accepting the key here ends its handling, so FDialog's own key handler does not see it.
    event->accept();
    return;
  }
  FDialog::onKeyPress(event);
}

TCommandListBox& TQuestionWindow::listBox(QuestionList list) {
  switch (list) {
    case QuestionList::kAvailable: return availableList_;
    case QuestionList::kSources: return sourcesList_;
    case QuestionList::kResults: return resultsList_;
    case QuestionList::kRelevant: break;
  }
  // kRelevant leaves the switch to end here, so the function returns a list on every path.
  return relevantList_;
}

// Changes only the line on the screen, not data_.message; a later showData puts the data's message
// back.
void TQuestionWindow::showMessage(const std::string& text) {
  messageText_.setText(text);
  drawNow();
}

void TQuestionWindow::refreshList(QuestionList list) {
  if (list == QuestionList::kResults)
    resultsList_.lightWords(data_.query);  // the words of the run that made the results
  // Comes after lightWords, so the redraw already uses the new words.
  listBox(list).refresh();
  drawNow();
}

void TQuestionWindow::showDocumentCount(const std::string& text) {
  countText_.setText(text);
  drawNow();
}

void TQuestionWindow::showError(const std::string& text) {
  showErrorBox(text.c_str());
}

void TQuestionWindow::showInformation(const std::string& text) {
  finalcut::FMessageBox::info(dialogParent(), kInformationTitle, screenText(text));
  restoreTextCursor();
}

// name goes in as the wildcard and comes out as the chosen path; cancelling gives no value. The
// check tests for a refusal before it asks about replacing, so nobody confirms a replacement that
// is then turned down.
std::optional<std::string> TQuestionWindow::askSaveFileName() {
  std::string name = kSaveFileWildcard;
  const auto check = [](const std::string& path) {
    if (const std::optional<std::string> refusal = spoolFileRefusal(path)) {
      showErrorBox(refusal->c_str());
      return false;
    }
    return confirmReplacing(path);
  };
  if (runFileDialog(kSaveFileWildcard, kSaveFileTitle, kSaveFileLabel, FileDialogButton::kOk, kFileDialogHistory,
                    name, hcSaveDocument, check) == cmCancel)
    return std::nullopt;
  return name;
}

void TQuestionWindow::openDocumentWindow(const std::string& path, const std::string& question) {
  // The qualifier is needed: without it the name finds this member, whose string parameter accepts
  // the char pointer, and the call would recurse without end.
  ferret::openDocumentWindow(path.c_str(), question);
}

// Every question window gets the same display, which the caller does not own.
ProgressDisplay* TQuestionWindow::statusDialog() {
  return &statusProgressDisplay();
}

bool TQuestionWindow::runStopRequested() {
  // The answer is kept while the screen is updated. Once true, it stays true until the next run
  // resets the watch.
  const bool stop = runWatch_.stopRequested();
  forceTerminalUpdate();  // what the idle work drew (the clock) reaches the screen now
  return stop;
}

void TQuestionWindow::showRunFailures() {
  if (data_.runFailures.empty() && !data_.runStopped)
    return;
  // A message box grows with its lines: a very long list is cut so that the
  // box stays on the screen.
  constexpr std::size_t kShownLines = 16;
  const std::string full = runFailureList(data_.runFailures, data_.runSourceCount, data_.runStopped);
  std::string text;
  std::size_t lines = 0;
  std::size_t start = 0;
  // Copies at most 17 lines, numbered 0 to 16. On the last line find gives npos, min turns that
  // into the text's size, and start then passes the size and ends the loop.
  while (start <= full.size() && lines <= kShownLines) {
    const std::size_t end = std::min(full.find('\n', start), full.size());
    text += (lines == 0 ? "" : "\n") + full.substr(start, end - start);
    ++lines;
    start = end + 1;
  }
  // The count is of failures beyond 16: 20 failures add "... and 4 more".
  if (data_.runFailures.size() > kShownLines)
    text += "\n... and " + std::to_string(data_.runFailures.size() - kShownLines) + " more";
  // Each line is converted on its own: the conversion shows a line feed as a
  // stand-in character, and the box needs it as the break between lines.
  finalcut::FString shown;
  // For "a\nb" the first pass appends a and moves begin to 2; the second appends the break and b,
  // and begin becomes 4, past the size of 3.
  for (std::size_t begin = 0; begin <= text.size();) {
    const std::size_t end = std::min(text.find('\n', begin), text.size());
    if (begin > 0)
      shown += L'\n';
    shown += screenText(text.substr(begin, end - begin));
    begin = end + 1;
  }
  finalcut::FMessageBox::info(dialogParent(), kRunFailuresTitle, shown);
  restoreTextCursor();
}

void TQuestionWindow::drawNow() {
  // Before the window is shown there is nothing to put on the terminal.
  if (!isShown())
    return;
  forceTerminalUpdate();
}

}  // namespace ferret
