/*
 * Shows a TextEditor in a widget and turns keys, mouse events and Edit commands into calls on it.
 * Code that edits the text or moves the cursor ends in afterChange(), which scrolls the cursor
 * into view, refreshes the shared command set if this view has the focus, notifies the window
 * through changed and redraws. Plain scrolling goes through scrollTo() instead and leaves the
 * cursor where it is. Positions in the text are byte offsets while those on screen are cells, and
 * drawLine() translates between them. Copy and Paste of every view meet in the one clipboard view,
 * found through a static pointer.
 */
#include "editor/ui/editor_view.h"

#include <algorithm>

#include "base/utf8_sequence.h"
#include "desktop/command_set.h"
#include "desktop/commands.h"
#include "desktop/display_text.h"
#include "editor/editor_dialog.h"
#include "editor/line_cells.h"
#include "editor/search_replace.h"
#include "ui/lit_look.h"
#include "ui/input_line.h"

namespace ferret {

using finalcut::FKey;
using finalcut::FPoint;

namespace {

constexpr std::size_t kTabWidth = 8;
constexpr int kWheelLines = 3;
/// The horizontal scroll bar reaches at least this far.
constexpr std::size_t kMinimumScrollWidth = 256;

// Does not own the view: makeClipboard() sets the pointer and the view's destructor clears it, so
// users must expect null before and after.
TEditorView*& clipboardView() {
  static TEditorView* view = nullptr;
  return view;
}

/// The character a screen cell shows for the bytes of one character.
wchar_t glyphOf(std::string_view bytes) {
  const std::wstring shown = toDisplayText(bytes);
  // One character gets one glyph: only the first converted character is used, and an empty
  // conversion shows '?' so that the cell is still filled.
  return shown.empty() ? L'?' : shown.front();
}

struct MotionKey {
  FKey key;
  Motion motion;
  bool extend;
};

// Each motion is listed plain and with Shift, which differ only in extend. handleMotionKey() takes
// the first entry with the pressed key, so a key must not appear twice.
constexpr MotionKey kMotionKeys[] = {
    {FKey::Left, Motion::kCharLeft, false},          {FKey::Shift_left, Motion::kCharLeft, true},
    {FKey::Right, Motion::kCharRight, false},        {FKey::Shift_right, Motion::kCharRight, true},
    {FKey::Up, Motion::kLineUp, false},              {FKey::Shift_up, Motion::kLineUp, true},
    {FKey::Down, Motion::kLineDown, false},          {FKey::Shift_down, Motion::kLineDown, true},
    {FKey::Home, Motion::kLineStart, false},         {FKey::Shift_home, Motion::kLineStart, true},
    {FKey::End, Motion::kLineEnd, false},            {FKey::Shift_end, Motion::kLineEnd, true},
    {FKey::Page_up, Motion::kPageUp, false},         {FKey::Shift_page_up, Motion::kPageUp, true},
    {FKey::Page_down, Motion::kPageDown, false},     {FKey::Shift_page_down, Motion::kPageDown, true},
    {FKey::Ctrl_left, Motion::kWordLeft, false},     {FKey::Shift_Ctrl_left, Motion::kWordLeft, true},
    {FKey::Ctrl_right, Motion::kWordRight, false},   {FKey::Shift_Ctrl_right, Motion::kWordRight, true},
    {FKey::Ctrl_home, Motion::kTextStart, false},    {FKey::Shift_Ctrl_home, Motion::kTextStart, true},
    {FKey::Ctrl_end, Motion::kTextEnd, false},       {FKey::Shift_Ctrl_end, Motion::kTextEnd, true},
    {FKey::Ctrl_page_up, Motion::kTextStart, false}, {FKey::Shift_Ctrl_page_up, Motion::kTextStart, true},
    {FKey::Ctrl_page_down, Motion::kTextEnd, false}, {FKey::Shift_Ctrl_page_down, Motion::kTextEnd, true},
};

}  // namespace

std::string clipboardText() {
  const TEditorView* view = clipboardView();
  if (view == nullptr)
    return {};
  const TextEditor& clip = view->editor();
  // copy() selects the whole clipboard text, so Paste normally inserts all of it; selecting a part
  // in the clipboard window narrows what is pasted.
  return clip.hasSelection() ? clip.selectedText() : clip.document().copy(0, clip.document().size());
}

TEditorView::TEditorView(finalcut::FWidget* parent) : FWidget(parent) {
  setFocusable(true);
}

TEditorView::~TEditorView() {
  // clipboardText() and copy() would otherwise follow a pointer to a destroyed view.
  if (clipboardView() == this)
    clipboardView() = nullptr;
  // The command set outlives the view, so a focused view must not leave its commands enabled
  // behind it.
  if (hasFocus()) {
    commandSet().disable(kEditorCommands);
    commandSet().disable(kMatchCommands);
  }
}

void TEditorView::makeClipboard() {
  clipboard_ = true;
  clipboardView() = this;
}

// Expects the editor's cursor to be at the start already: afterChange() reveals the cursor and
// would scroll away from zero again if it were further down.
void TEditorView::textReset() {
  top_ = 0;
  left_ = 0;
  afterChange();
}

void TEditorView::light(std::string_view question) {
  lit_ = std::make_unique<LitWords>(question, editor_.document());
  if (lit_->count() > 0)
    editor_.setCursor(lit_->matches().front().start, false);
  // Without a match this only scrolls to the cursor and refreshes, so the first word is lit but
  // not selected. With no words found lit_ still exists with a count of zero, and canDo() keeps
  // the match commands off.
  selectMatch(std::nullopt);
}

void TEditorView::nextMatch() {
  if (lit_ != nullptr)
    if (const std::optional<TextRange> match = lit_->next(editor_.selection()))
      selectMatch(match);
}

void TEditorView::previousMatch() {
  if (lit_ != nullptr)
    if (const std::optional<TextRange> match = lit_->previous(editor_.selection()))
      selectMatch(match);
}

void TEditorView::selectMatch(std::optional<TextRange> match) {
  if (match)
    editor_.select(*match);
  // A match out of view comes a third down the page, with its context above it.
  const std::size_t line = editor_.cursorLine();
  if (line < top_ || line >= top_ + pageLines())
    top_ = line - std::min(line, pageLines() / 3);
  afterChange();
}

std::size_t TEditorView::pageLines() const {
  // A height of zero counts as one line; otherwise revealCursor() would put the top one line past
  // the cursor.
  return std::max<std::size_t>(getHeight(), 1);
}

std::size_t TEditorView::scrollWidth() const {
  // Does not measure the longest line; the range grows with the view and the cursor. With width
  // 80, left 300 and the cursor in cell 310 it is 380, the largest of 256, 380 and 311.
  return std::max({kMinimumScrollWidth, left_ + getWidth(), editor_.cursorCell() + 1});
}

// Must not call afterChange(), because revealCursor() would pull the view straight back to the
// cursor. The top may go as far as the last line; left is taken as given.
void TEditorView::scrollTo(std::size_t top, std::size_t left) {
  const std::size_t lines = editor_.document().lineCount();
  top_ = std::min(top, lines > 0 ? lines - 1 : 0);
  left_ = left;
  if (changed)
    changed();
  redraw();
}

void TEditorView::revealCursor() {
  const std::size_t line = editor_.cursorLine();
  const std::size_t cell = editor_.cursorCell();
  const std::size_t height = pageLines();
  const std::size_t width = std::max<std::size_t>(getWidth(), 1);
  if (line < top_)
    top_ = line;
  else if (line >= top_ + height)
    top_ = line - height + 1;
  if (cell < left_)
    left_ = cell;
  else if (cell >= left_ + width)
    left_ = cell - width + 1;
}

void TEditorView::afterChange() {
  // Scrolling comes first so that the changed callback and the redraw see the final position. The
  // command set is shared by all views, so one without the focus, such as the clipboard during
  // copy(), must leave it alone.
  revealCursor();
  if (hasFocus())
    updateCommands();
  if (changed)
    changed();
  redraw();
}

// --- drawing ---

void TEditorView::draw() {
  for (int row = 0; row < static_cast<int>(getHeight()); ++row)
    drawLine(top_ + static_cast<std::size_t>(row), row);
  placeCursor();
}

void TEditorView::setCellStyle(CellStyle style) {
  const auto& colors = getColorTheme();
  switch (style) {
    case CellStyle::kSelected: setColor(colors->dialog_bg, colors->dialog_fg); break;  // the selection shows inverted
    case CellStyle::kLit: {
      const LitLook look = litLook(colors->dialog_fg, colors->dialog_bg);
      setColor(look.foreground, look.background);
      if (look.reverse)
        setReverse(true);
      // Returns early so that the reverse just set is not undone by the reset at the end, which is
      // meant for the other two styles.
      return;
    }
    case CellStyle::kPlain: setColor(colors->dialog_fg, colors->dialog_bg); break;
  }
  if (lit_ != nullptr && isReverse())
    unsetReverse();
}

// Walks the line from its start even when scrolled sideways, since a character's cell depends on
// the ones before it. Rows below the text get no characters, and the closing blanks fill the row
// to the right edge, so nothing drawn earlier remains.
void TEditorView::drawLine(std::size_t line, int row) {
  const std::size_t width = getWidth();
  TextDocument& document = editor_.document();
  print() << FPoint{1, row + 1};
  std::size_t column = 0;  // cells drawn
  CellStyle current = CellStyle::kPlain;
  setCellStyle(current);
  const auto style = [&](CellStyle wanted) {
    if (wanted != current)
      setCellStyle(current = wanted);
  };
  const auto blank = [&](std::size_t count) {
    for (; count > 0 && column < width; --count, ++column)
      print(L' ');
  };
  if (line < document.lineCount()) {
    const std::size_t lineStart = document.lineStart(line);
    const std::string_view text = document.lineText(line);
    const TextRange selection = editor_.selection();
    LitWalk lit(lit_.get(), lineStart);
    for (CellWalker walker(text); !walker.done() && column < width; walker.advance()) {
      const CellCharacter& character = walker.current();
      const std::size_t offset = lineStart + character.offset;
      // The end is exclusive, so an empty selection marks no character.
      const bool selected = offset >= selection.start && offset < selection.end;
      const std::size_t end = character.cell + character.width;
      if (end <= left_)
        continue;
      style(selected ? CellStyle::kSelected : lit.litAt(offset) ? CellStyle::kLit : CellStyle::kPlain);
      if (character.cell < left_ || character.code == U'\t' || column + character.width > width) {
        // With left 5, a tab from cell 3 to 8 leaves 3 blanks. A two-cell character with only one
        // cell free at the right edge asks for 2 blanks, and blank() stops after the first.
        blank(end - std::max(character.cell, left_));  // a tab, or a character cut by an edge
        continue;
      }
      print(glyphOf(text.substr(character.offset, character.length)));
      column += character.width;
    }
  }
  style(CellStyle::kPlain);
  blank(width - std::min(column, width));
}

void TEditorView::placeCursor() {
  const std::size_t line = editor_.cursorLine();
  const std::size_t cell = editor_.cursorCell();
  // The wheel and the scroll bars can leave the cursor outside the view. Testing this first also
  // keeps the unsigned subtractions below from wrapping.
  const bool visible = line >= top_ && line < top_ + pageLines() && cell >= left_ && cell < left_ + getWidth();
  if (visible) {
    setCursorPos(FPoint{static_cast<int>(cell - left_) + 1, static_cast<int>(line - top_) + 1});
    setVisibleCursor(true);
  } else {
    setVisibleCursor(false);
  }
}

void TEditorView::adjustSize() {
  FWidget::adjustSize();
  // Runs after the base class has set the new size, since a smaller page may no longer contain the
  // cursor.
  revealCursor();
  if (changed)
    changed();
}

// --- keys ---

bool TEditorView::handleMotionKey(FKey key) {
  for (const MotionKey& entry : kMotionKeys)
    if (entry.key == key) {
      editor_.move(entry.motion, entry.extend, pageLines());
      if (entry.motion == Motion::kPageUp || entry.motion == Motion::kPageDown) {
        // The page moves with the cursor, as far as the text allows.
        const std::size_t page = pageLines();
        top_ = entry.motion == Motion::kPageUp ? (top_ > page ? top_ - page : 0) : top_ + page;
        const std::size_t lines = editor_.document().lineCount();
        // Keeps the last page full: with 100 lines, a page of 20 and top 75, PgDn gives 95, cut
        // back to 80. A text shorter than the page stays at top 0.
        top_ = std::min(top_, lines > page ? lines - page : 0);
      }
      return true;
    }
  return false;
}

// True means the key was taken, even when the edit failed for lack of memory; that failure is
// reported here, and the caller still accepts the event.
bool TEditorView::handleEditKey(FKey key) {
  switch (key) {
    case FKey::Insert: editor_.toggleOverwrite(); return true;
    case FKey::Backspace:
    case FKey::Erase: reportMemoryShortage(editor_.deleteBackward()); return true;
    case FKey::Del_char: reportMemoryShortage(editor_.deleteForward()); return true;
    case FKey::Enter:
    case FKey::Return:
    case FKey::Ctrl_j:  // a line feed, as some terminals paste line ends
      reportMemoryShortage(editor_.newLine());
      return true;
    case FKey::Tab: reportMemoryShortage(editor_.type("\t")); return true;
    default: break;
  }
  if (!isTextKey(key))
    return false;
  // The key's value is taken as a code point, so one key press may insert several bytes.
  reportMemoryShortage(editor_.type(utf8Of(static_cast<char32_t>(key))));
  return true;
}

void TEditorView::onKeyPress(finalcut::FKeyEvent* event) {
  const FKey key = event->key();
  if (handleMotionKey(key) || handleEditKey(key)) {
    event->accept();
    afterChange();
    return;
  }
  switch (key) {
    case FKey::Escape:
    case FKey::Escape_mintty:
    // The clipboard keys arrive here only while their command is disabled.
    case FKey::Shift_del_char:
    case FKey::Ctrl_insert:
    case FKey::Shift_insert:
    // Accepting without acting keeps these keys from being passed on to the parent widgets.
    case FKey::Ctrl_del_char: event->accept(); return;
    default: FWidget::onKeyPress(event); return;
  }
}

void TEditorView::reportMemoryShortage(bool done) {
  if (!done)
    editorDialogHandler(kEdOutOfMemory, static_cast<const void*>(nullptr));
}

// --- mouse ---

void TEditorView::moveToMouse(const finalcut::FMouseEvent& event, bool extend) {
  // Event positions are 1-based relative to the view and fall outside it during a drag, so they
  // are held to the first row and column.
  const int row = std::max(event.getY(), 1) - 1;
  const int column = std::max(event.getX(), 1) - 1;
  std::size_t line = top_ + static_cast<std::size_t>(row);
  // Dragging past the top or bottom edge scrolls.
  if (event.getY() < 1 && top_ > 0)
    line = --top_;
  else if (event.getY() > static_cast<int>(getHeight()))
    line = ++top_ + pageLines() - 1;
  const std::size_t lines = editor_.document().lineCount();
  // Below the last line the click lands on the last one. If dragging pushed the top past the text,
  // revealCursor() in afterChange() brings it back.
  editor_.setCursorAt(std::min(line, lines - 1), left_ + static_cast<std::size_t>(column), extend);
  afterChange();
}

void TEditorView::onMouseDown(finalcut::FMouseEvent* event) {
  if (event->getButton() != finalcut::MouseButton::Left)
    return;
  setFocus();
  const bool shift = (static_cast<int>(event->getButton()) & static_cast<int>(finalcut::MouseButton::Shift)) != 0 ||
                     finalcut::FMouseControl::getInstance().isShiftKeyPressed();
  // Only a press inside this view starts a drag, so onMouseMove() ignores movement that began
  // elsewhere.
  dragging_ = true;
  moveToMouse(*event, shift);
}

void TEditorView::onMouseUp(finalcut::FMouseEvent*) {
  dragging_ = false;
}

void TEditorView::onMouseMove(finalcut::FMouseEvent* event) {
  if (dragging_ && event->getButton() == finalcut::MouseButton::Left)
    moveToMouse(*event, true);
}

void TEditorView::onWheel(finalcut::FWheelEvent* event) {
  const bool up = event->getWheel() == finalcut::MouseWheel::Up;
  const std::size_t top = up ? (top_ > kWheelLines ? top_ - kWheelLines : 0) : top_ + kWheelLines;
  const std::size_t lines = editor_.document().lineCount();
  // Stricter than the limit in scrollTo(): the wheel stops once the last page is full. With 100
  // lines, a page of 20 and top 79, a step down gives 82, cut back to 80.
  scrollTo(std::min(top, lines > pageLines() ? lines - pageLines() : 0), left_);
}

// --- focus and commands ---

void TEditorView::onFocusIn(finalcut::FFocusEvent* event) {
  FWidget::onFocusIn(event);
  updateCommands();
  placeCursor();
}

void TEditorView::onFocusOut(finalcut::FFocusEvent* event) {
  FWidget::onFocusOut(event);
  commandSet().disable(kEditorCommands);
  commandSet().disable(kMatchCommands);
}

// The one rule for both the menu state, through updateCommands(), and the guards at the start of
// the Edit methods. Clear is allowed in the clipboard view, while Cut, Copy, Paste and Undo are
// not.
bool TEditorView::canDo(std::uint16_t command) const {
  switch (command) {
    case cmCut:
    case cmCopy: return editor_.hasSelection() && !clipboard_;
    case cmClear: return editor_.hasSelection();
    case cmPaste: return !clipboard_ && !clipboardText().empty();
    case cmUndo: return editor_.canUndo() && !clipboard_;  // the clipboard keeps no undo
    case cmSave:
    case cmSaveAs:
    case cmFind:
    case cmReplace:
    case cmSearchAgain: return true;
    case cmNextMatch:
    case cmPreviousMatch: return lit_ != nullptr && lit_->count() > 0;
    default: return false;
  }
}

void TEditorView::updateCommands() const {
  for (Command command : kEditorCommands)
    commandSet().set(command, canDo(command));
  for (Command command : kMatchCommands)
    commandSet().set(command, canDo(command));
}

// --- the Edit menu ---

void TEditorView::copy() {
  TEditorView* clip = clipboardView();
  if (!canDo(cmCopy) || clip == nullptr)
    return;
  if (!clip->editor_.setText(editor_.selectedText())) {
    reportMemoryShortage(false);
    return;
  }
  // Selecting everything makes the next Paste take the whole text and shows it marked in the
  // clipboard window.
  clip->editor_.selectAll();
  clip->afterChange();
  // The clipboard has just been filled, so this view's commands are worked out again and Paste
  // becomes available.
  afterChange();
}

void TEditorView::cut() {
  if (!canDo(cmCut))
    return;
  copy();
  editor_.cut();
  afterChange();
}

void TEditorView::paste() {
  if (!canDo(cmPaste))
    return;
  reportMemoryShortage(editor_.paste(clipboardText()));
  afterChange();
}

void TEditorView::clear() {
  if (!canDo(cmClear))
    return;
  editor_.clear();
  afterChange();
}

void TEditorView::undo() {
  if (!canDo(cmUndo))
    return;
  editor_.undo();
  afterChange();
}

// --- find and replace ---

void TEditorView::find() {
  // The answers stay in the shared search state, so searchAgain() can repeat the last search
  // without asking, in any editor window. Leaving the dialog without agreeing runs nothing.
  if (askFindParameters(sharedSearchState()))
    runSearch();
}

void TEditorView::replace() {
  if (askReplaceParameters(sharedSearchState()))
    runSearch();
}

void TEditorView::searchAgain() {
  runSearch();
}

void TEditorView::runSearch() {
  const ReplacePrompt prompt = [this](TextEditor&) {
    // Brings the match into view before the question appears; the differences below rely on the
    // cursor being inside the view.
    afterChange();
    const FPoint at = getTermPos();
    // Turns the 1-based terminal position into a 0-based screen cell: a view at column 2 with left
    // 10 and the cursor in cell 14 gives 2 - 1 + 4 = 5.
    const ScreenCell cursor{at.getX() - 1 + static_cast<int>(editor_.cursorCell() - left_),
                            at.getY() - 1 + static_cast<int>(editor_.cursorLine() - top_)};
    switch (editorDialogHandler(kEdReplacePrompt, &cursor)) {
      case cmYes: return ReplaceAnswer::kYes;
      case cmNo: return ReplaceAnswer::kNo;
      default: return ReplaceAnswer::kCancel;
    }
  };
  // The qualification is needed because the member of the same name hides the free function.
  // Outcomes other than the two named here pass without a message.
  switch (ferret::runSearch(editor_, sharedSearchState(), prompt)) {
    case SearchOutcome::kNotFound: editorDialogHandler(kEdSearchFailed, static_cast<const void*>(nullptr)); break;
    case SearchOutcome::kOutOfMemory: reportMemoryShortage(false); break;
    default: break;
  }
  afterChange();
}

}  // namespace ferret
