/*
 * Puts a frame around an editor view: title, scroll bars and a position indicator that follow the
 * view, and commands that are passed on to it. Changes in the view come back through its changed
 * callback to syncFrame, while the scroll bar callbacks compute a new origin and send it to
 * scrollTo. Closing goes through valid, which may ask and save, and then onClose. One window,
 * remembered in a static pointer, serves as the clipboard; closing it only hides it.
 */
#include "editor/ui/edit_window.h"

#include <unistd.h>

#include <algorithm>
#include <vector>

#include "desktop/command_set.h"
#include "desktop/display_text.h"
#include "desktop/file_dialog_paths.h"
#include "desktop/help_contexts.h"
#include "editor/editor_dialog.h"
#include "editor/file_saved.h"
#include "editor/selection_file.h"
#include "editor/text_file.h"
#include "ui/closable_window.h"
#include "ui/file_dialog.h"
#include "ui/modal_dialog.h"
#include "ui/signal_names.h"
#include "ui/window_commands.h"

namespace ferret {

using finalcut::FPoint;
using finalcut::FSize;

namespace {

constexpr const char* kUntitled = "Untitled";
constexpr const char* kClipboardTitle = "Clipboard";
constexpr const char* kSelectionDialogTitle = "Enter Filename to Save Selection";
/// Room for the modified mark and "line:column" on the bottom frame.
constexpr std::size_t kIndicatorWidth = 16;
constexpr std::size_t kMinimumWidth = 24;
constexpr std::size_t kMinimumHeight = 6;

// The clipboard window lives until the desktop goes; its destructor clears this.
TClientEditWindow*& clipboardPointer() {
  static TClientEditWindow* pointer = nullptr;
  return pointer;
}

// The base for relative file names. If getcwd fails, for instance because the path does not fit
// into 4096 bytes, the root directory is used.
std::string workingDirectory() {
  std::vector<char> buffer(4096);
  return ::getcwd(buffer.data(), buffer.size()) != nullptr ? buffer.data() : "/";
}

// The toolkit's scroll bars take int, so larger counts are held at 0x7fffffff instead of turning
// negative.
int toInt(std::size_t value) {
  return static_cast<int>(std::min<std::size_t>(value, 0x7fffffff));
}

}  // namespace

TClientEditWindow::TClientEditWindow(finalcut::FWidget* parent) : FDialog(parent), HelpContextHolder(hcEditorWindow) {
  setResizeable();
  setMinimumSize(FSize{kMinimumWidth, kMinimumHeight});
  // The callback captures this, which is sound because the view is a member and does not outlive
  // the window.
  view_.changed = [this] { syncFrame(); };
  verticalBar_.ignorePadding();
  verticalBar_.setMinimum(0);
  verticalBar_.addCallback(signal::kChangeValue, this, &TClientEditWindow::cb_verticalScroll);
  horizontalBar_.ignorePadding();
  horizontalBar_.setMinimum(0);
  horizontalBar_.addCallback(signal::kChangeValue, this, &TClientEditWindow::cb_horizontalScroll);
  indicator_.ignorePadding();
  updateTitle();
  initLayout();
}

void TClientEditWindow::initLayout() {
  const std::size_t width = getDesktopWidth();
  // Two rows of the desktop stay free, so 25 rows give a window of 23. The test keeps the unsigned
  // subtraction from wrapping on a desktop of two rows or fewer, where the height becomes 1.
  const std::size_t height = getDesktopHeight() > 2 ? getDesktopHeight() - 2 : 1;
  setGeometry(FPoint{1, 1}, FSize{width, height}, false);  // the desktop starts below the menu bar
  adjustSize();
  FDialog::initLayout();
}

void TClientEditWindow::adjustSize() {
  FDialog::adjustSize();
  view_.setGeometry(FPoint{1, 1}, FSize{std::max<std::size_t>(getClientWidth(), 1), std::max<std::size_t>(getClientHeight(), 1)});
  // The bars and the indicator lie on the frame itself. In a window of 80 by 23 the vertical bar
  // takes column 80 from row 3 to 22, the indicator columns 3 to 18 of row 23, and the horizontal
  // bar columns 19 to 79 of that row, leaving the corner free. The lower limits of 1 keep the
  // sizes valid in a very small window.
  const int width = static_cast<int>(getWidth());
  const int height = static_cast<int>(getHeight());
  verticalBar_.setGeometry(FPoint{width, 3}, FSize{1, static_cast<std::size_t>(std::max(height - 3, 1))});
  indicator_.setGeometry(FPoint{3, height}, FSize{kIndicatorWidth, 1});
  const int barStart = 3 + static_cast<int>(kIndicatorWidth);
  horizontalBar_.setGeometry(FPoint{barStart, height}, FSize{static_cast<std::size_t>(std::max(width - barStart, 1)), 1});
  syncFrame();
}

TClientEditWindow::~TClientEditWindow() {
  // Destroying an ordinary window must leave the clipboard's pointer alone.
  if (clipboardPointer() == this)
    clipboardPointer() = nullptr;
}

bool TClientEditWindow::load(const std::string& fileName) {
  // The name is made absolute before the load, so a later change of the working directory does not
  // redirect a save. It is also set before a failure is reported, since the message takes it from
  // here.
  fileName_ = absolutePath(workingDirectory(), fileName);
  const FileResult result = loadTextFile(fileName_, view_.editor());
  if (result != FileResult::kDone) {
    editorDialogHandler(editorDialogCode(result), static_cast<const void*>(fileName_.c_str()));
    return false;
  }
  updateTitle();
  // The text was replaced in the editor directly, so the view has to be told once the load has
  // succeeded.
  view_.textReset();
  return true;
}

HelpContext TClientEditWindow::ownHelpContext() const {
  return view_.litWords() != nullptr ? hcLitDocument : hcEditorWindow;
}

void TClientEditWindow::reveal() {
  // Takes back what conceal() did: the help topic and the ability to take focus are restored
  // before the window is shown, and setFocus further down relies on the latter.
  setHelpContext(ownHelpContext());
  view_.setFocusable(true);
  setVisible();  // hide() cleared it, and show() draws only visible widgets
  show();
  // Raised here rather than with activateWindow, which passes over a window
  // that was hidden until now.
  finalcut::FWindow::raiseWindow(this);
  activateDialog();
  if (auto* root = finalcut::FApplication::getApplicationObject())
    root->redraw();
  view_.setFocus();
  view_.updateCommands();
  redraw();  // the frame, the scroll bars and the cursor, now that the text has the focus
}

void TClientEditWindow::conceal() {
  // A hidden window takes no focus, so neither F1 nor the editor commands see it.
  if (view_.hasFocus())
    view_.unsetFocus();
  view_.unsetFocusable();
  // The toolkit may leave the focus on the hidden window itself; then it has no topic.
  setHelpContext(hcNoContext);
  hide();
  // The commands are switched off before another window is activated. In the opposite order this
  // would disable the ones that the next editor has just enabled for itself.
  commandSet().disable(kEditorCommands);
  commandSet().disable(kMatchCommands);
  finalcut::FDialog* front = frontWindow();
  // With no other window left, the editor commands simply stay disabled.
  if (front == nullptr)
    return;
  activateWindow(front);
  if (auto* editor = dynamic_cast<TClientEditWindow*>(front)) {
    editor->view().setFocus();
    editor->view().updateCommands();
    editor->redraw();
  }
}

void TClientEditWindow::makeClipboard() {
  view_.makeClipboard();
  fileName_.clear();
  updateTitle();
}

// Both the help topic and the title depend on whether the view has lit words, so they are renewed
// after light(). The commands are shared by all windows and are touched only while this view has
// the focus.
void TClientEditWindow::lightWords(const std::string& question) {
  view_.light(question);
  setHelpContext(ownHelpContext());
  if (view_.hasFocus())
    view_.updateCommands();
  updateTitle();
}

void TClientEditWindow::updateTitle() {
  std::string title = view_.isClipboard() ? kClipboardTitle : fileName_.empty() ? kUntitled : fileName_;
  if (const LitWords* lit = view_.litWords()) {
    // Remembered so that syncFrame() can tell when the count in the title is out of date; without
    // it the title would have to be rebuilt on every change of the view.
    titledMatches_ = lit->count();
    title += " - " + matchCountText(titledMatches_);
  }
  setText(finalcut::FString(toDisplayText(title)));
  redraw();
}

void TClientEditWindow::syncFrame() {
  if (const LitWords* lit = view_.litWords(); lit != nullptr && lit->count() != titledMatches_)
    updateTitle();  // an edit lit or darkened a word
  const TextEditor& editor = view_.editor();
  const std::size_t lines = editor.document().lineCount();
  const std::size_t page = std::max<std::size_t>(view_.getHeight(), 1);
  // The maximum is the highest possible top line and not the number of lines: 100 lines on a page
  // of 20 give 80, which shows the last line at the bottom.
  verticalBar_.setMaximum(toInt(maximumTop()));
  verticalBar_.setPageSize(toInt(lines), toInt(page));
  verticalBar_.setValue(toInt(view_.topLine()));
  verticalBar_.calculateSliderValues();
  const std::size_t columns = view_.scrollWidth();
  horizontalBar_.setMaximum(toInt(maximumLeft()));
  horizontalBar_.setPageSize(toInt(columns), toInt(view_.getWidth()));
  horizontalBar_.setValue(toInt(view_.leftCell()));
  horizontalBar_.calculateSliderValues();
  const std::string position = std::to_string(editor.cursorLine() + 1) + ":" + std::to_string(editor.cursorCell() + 1);
  const std::string text = std::string(editor.modified() ? " * " : "   ") + position + (editor.overwrite() ? " Ovr " : " ");
  indicator_.setText(finalcut::FString(text));
  // syncFrame() also runs while the window is being built or is hidden; the values are then set
  // without drawing.
  if (isShown()) {
    verticalBar_.redraw();
    horizontalBar_.redraw();
    indicator_.redraw();
  }
}

// Returns 0 when everything fits on one page, which also keeps the unsigned subtraction from
// wrapping.
std::size_t TClientEditWindow::maximumTop() const {
  const std::size_t lines = view_.editor().document().lineCount();
  const std::size_t page = std::max<std::size_t>(view_.getHeight(), 1);
  return lines > page ? lines - page : 0;
}

std::size_t TClientEditWindow::maximumLeft() const {
  const std::size_t columns = view_.scrollWidth();
  return columns > view_.getWidth() ? columns - view_.getWidth() : 0;
}

void TClientEditWindow::cb_verticalScroll() {
  using Scroll = finalcut::FScrollbar::ScrollType;
  // Steps and pages are counted from the view's own top line, and the other scroll types use the
  // value the bar reports. Signed numbers are used because a target can fall below 0 for a moment.
  const int top = toInt(view_.topLine());
  const int page = std::max(1, static_cast<int>(view_.getHeight()));
  int target = verticalBar_.getValue();
  switch (verticalBar_.getScrollType()) {
    case Scroll::StepBackward: target = top - 1; break;
    case Scroll::StepForward: target = top + 1; break;
    case Scroll::PageBackward: target = top - page; break;
    case Scroll::PageForward: target = top + page; break;
    case Scroll::WheelUp: target = top - 3; break;
    case Scroll::WheelDown: target = top + 3; break;
    default: break;
  }
  target = std::clamp(target, 0, std::max(toInt(maximumTop()), 0));
  view_.scrollTo(static_cast<std::size_t>(target), view_.leftCell());
}

void TClientEditWindow::cb_horizontalScroll() {
  using Scroll = finalcut::FScrollbar::ScrollType;
  // Works as cb_verticalScroll() does, with cells for lines, and keeps the top line as it is.
  const int left = toInt(view_.leftCell());
  const int page = std::max(1, static_cast<int>(view_.getWidth()));
  int target = horizontalBar_.getValue();
  switch (horizontalBar_.getScrollType()) {
    case Scroll::StepBackward: target = left - 1; break;
    case Scroll::StepForward: target = left + 1; break;
    case Scroll::PageBackward: target = left - page; break;
    case Scroll::PageForward: target = left + page; break;
    default: break;
  }
  target = std::clamp(target, 0, std::max(toInt(maximumLeft()), 0));
  view_.scrollTo(view_.topLine(), static_cast<std::size_t>(target));
}

// --- saving ---

bool TClientEditWindow::saveFile() {
  const FileResult result = saveTextFile(fileName_, view_.editor());
  // Runs after a failure too; after a success it takes the modified mark off the frame, since
  // saving does not change the text itself.
  syncFrame();
  if (result == FileResult::kDone)
    return true;
  editorDialogHandler(editorDialogCode(result), static_cast<const void*>(fileName_.c_str()));
  return false;
}

bool TClientEditWindow::save() {
  return fileName_.empty() ? saveAs() : saveFile();
}

bool TClientEditWindow::saveAs() {
  // The dialog gets the address of name and leaves the chosen file there. Working on a copy means
  // that a cancelled dialog does not alter fileName_.
  std::string name = fileName_.empty() ? "*.*" : fileName_;
  if (editorDialogHandler(kEdSaveAs, static_cast<void*>(&name)) == cmCancel)
    return false;
  // The new name is in place before the write, so saveFile() writes to it and names it in a
  // failure message.
  fileName_ = name;
  updateTitle();
  return saveFile();
}

void TClientEditWindow::copyAndSave() {
  // The selection is copied out as a string, and the function passed along is the way to ask for a
  // file name; it hands back the dialog's answer and puts the name into its argument.
  selectionFile().copyAndSave(view_.editor().selectedText(), [](std::string& name) {
    return runFileDialog("*.*", kSelectionDialogTitle, "~N~ame", FileDialogButton::kOpen, kFileDialogHistory, name,
                         hcCopyAndSave);
  });
}

// --- commands ---

bool TClientEditWindow::handleCommand(Command command) {
  switch (command) {
    case cmSave:
    case cmSaveAs:
      if (command == cmSave)
        save();
      else
        saveAs();
      announceFileSaved(fileName_);
      return true;
    case cmCopyAndSave: copyAndSave(); return true;
    case cmClose:
      // The clipboard window is only hidden by a close, so the selection file stays open then.
      if (!view_.isClipboard())
        selectionFile().close();
      // Returning false means that the command is not finished here, unlike the cases that return
      // true.
      return false;  // the application closes the window as usual
    case cmCut: view_.cut(); return true;
    case cmCopy: view_.copy(); return true;
    case cmPaste: view_.paste(); return true;
    case cmClear: view_.clear(); return true;
    case cmUndo: view_.undo(); return true;
    case cmFind: view_.find(); return true;
    case cmReplace: view_.replace(); return true;
    case cmSearchAgain: view_.searchAgain(); return true;
    case cmNextMatch: view_.nextMatch(); return true;
    case cmPreviousMatch: view_.previousMatch(); return true;
    case cmUpdateTitle: updateTitle(); return true;
    default: return false;
  }
}

// Tells whether the window agrees to command, asking about unsaved changes for a close or a quit.
// An unmodified text agrees at once.
bool TClientEditWindow::valid(Command command) {
  if (command != cmClose && command != cmQuit)
    return true;
  if (command == cmClose && view_.isClipboard())
    return true;  // it is only hidden
  bool agreed = true;
  if (view_.editor().modified()) {
    const Command answer = fileName_.empty()
                               ? editorDialogHandler(kEdSaveUntitled, static_cast<const void*>(nullptr))
                               : editorDialogHandler(kEdSaveModify, static_cast<const void*>(fileName_.c_str()));
    // No gives up the changes, and Yes agrees only if save() succeeds, so a failed write or a
    // cancelled name dialog keeps the window open. Any other answer refuses.
    agreed = answer == cmNo || (answer == cmYes && save());
  }
  // Lets onClose() skip the question that was just answered. A quit does not set it.
  if (agreed && command == cmClose)
    closeAgreed_ = true;
  return agreed;
}

void TClientEditWindow::onClose(finalcut::FCloseEvent* event) {
  if (view_.isClipboard()) {
    // The event is refused first, so the toolkit does not close the window that conceal() is about
    // to hide.
    event->ignore();
    conceal();
    return;
  }
  // A close that did not pass through valid() before is asked about here; closeAgreed_ keeps the
  // user from being asked twice.
  if (!closeAgreed_ && !valid(cmClose)) {
    event->ignore();
    return;
  }
  selectionFile().close();
  // The toolkit moves the focus away without telling the view, so the
  // window gives up the editor's commands itself; the view that gets the
  // focus next takes its own.
  if (view_.hasFocus()) {
    commandSet().disable(kEditorCommands);
    commandSet().disable(kMatchCommands);
  }
  FDialog::onClose(event);
}

void TClientEditWindow::hide() {
  FDialog::hide();
  // The window covers the whole desktop, which the toolkit does not draw
  // anew by itself once the window is gone.
  if (finalcut::FWidget* desktop = dialogParent())
    desktop->redraw();
  for (finalcut::FDialog* window : desktopWindows(false))
    window->redraw();
}

void TClientEditWindow::onKeyPress(finalcut::FKeyEvent* event) {
  // Esc never closes an editor window.
  if (event->key() == finalcut::FKey::Escape || event->key() == finalcut::FKey::Escape_mintty) {
    // Accepting the key and returning keeps it from FDialog::onKeyPress().
    event->accept();
    return;
  }
  FDialog::onKeyPress(event);
}

// --- opening ---

TClientEditWindow* openEditWindow(const char* fileName, bool visible) {
  // Without a desktop there is no parent for a window. Callers must expect a null result, here and
  // after a failed load.
  if (dialogParent() == nullptr)
    return nullptr;
  auto* window = makeClosableWindow<TClientEditWindow>();
  // A null or empty name opens an untitled window with no load. When a load fails, load() has
  // already shown the message, so the window is just deleted.
  if (fileName != nullptr && *fileName != '\0' && !window->load(fileName)) {
    delete window;
    return nullptr;
  }
  if (visible)
    window->reveal();
  else
    window->conceal();
  return window;
}

void openDocumentWindow(const char* fileName, const std::string& question) {
  TClientEditWindow* window = openEditWindow(fileName, true);
  // Nothing is reported here, since a failed load has already told the user.
  if (window == nullptr)
    return;
  window->clearFileName();
  window->lightWords(question);
  window->handleCommand(cmUpdateTitle);
}

TClientEditWindow* clipboardWindow() {
  return clipboardPointer();
}

// Repeated calls return the same window as long as it lives; after its destructor has cleared the
// pointer, the next call makes a new one.
TClientEditWindow* makeClipboardWindow() {
  if (clipboardPointer() != nullptr)
    return clipboardPointer();
  // Opened without a name and concealed from the start, so the clipboard exists before the user
  // asks to see it. It is published through the pointer only once makeClipboard() has set it up.
  TClientEditWindow* window = openEditWindow(nullptr, false);
  if (window != nullptr) {
    window->makeClipboard();
    clipboardPointer() = window;
  }
  return window;
}

}  // namespace ferret
