#pragma once
// The text area of an editor window: shows a TextEditor and edits it.
//
// Keys: the arrows, Home/End, PgUp/PgDn, Ctrl-Home/Ctrl-End (and
// Ctrl-PgUp/Ctrl-PgDn) for the text's start and end, Ctrl-Left/Ctrl-Right
// by word; with Shift each of them extends the selection. Ins switches
// between inserting and overwriting, Backspace and Del delete, Enter starts
// a line, Tab inserts a tab character (shown up to the next multiple of 8
// columns). Typed characters go in as UTF-8. The left mouse button places
// the cursor and selects by dragging (with Shift it extends the selection);
// the wheel scrolls.
//
// Lines are drawn through the program's one display conversion: a line that
// is valid UTF-8 shows as UTF-8, any other line in the PC character set, and
// control characters show as '?'. Wide characters take two cells and the
// cursor never lands inside one. Long lines scroll sideways.
//
// While the view has the focus it keeps the editor commands (Cut, Copy,
// Paste, Clear, Undo, Save, Save as, Find, Replace, Search again) enabled
// as far as they can act, and disables all of them when it loses it.
//
// A view may light the words of a question (light()): they are drawn in the
// highlight colour (reverse on a terminal without colours), the selection
// drawn over them, and Next match / Previous match select them in turn.

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <final/final.h>

#include "editor/lit_words.h"
#include "editor/text_editor.h"

namespace ferret {

/// The text area (see the top of this header).
class TEditorView final : public finalcut::FWidget {
 public:
  explicit TEditorView(finalcut::FWidget* parent);
  ~TEditorView() override;

  TextEditor& editor() { return editor_; }
  const TextEditor& editor() const { return editor_; }

  /// Marks this view as the clipboard's: it is the source of Paste and the
  /// target of Cut and Copy, has no undo and never copies into itself.
  void makeClipboard();
  bool isClipboard() const { return clipboard_; }

  /// Called after the text, the cursor or the scroll position changed.
  std::function<void()> changed;

  std::size_t topLine() const { return top_; }
  std::size_t leftCell() const { return left_; }
  /// Scrolls so that line top and cell left are in the upper left corner.
  void scrollTo(std::size_t top, std::size_t left);
  /// Columns the horizontal scroll bar ranges over.
  std::size_t scrollWidth() const;

  /// The Edit menu's commands on this view; each does nothing when it cannot act.
  void cut();
  void copy();
  void paste();
  void clear();
  void undo();
  /// Find, Replace and Search again, asking through editorDialogHandler.
  void find();
  void replace();
  void searchAgain();

  /// Whether command can act on this view now.
  bool canDo(std::uint16_t command) const;
  /// Brings the command set in line with this view (it has the focus).
  void updateCommands() const;

  /// The text was replaced from outside (a load): cursor and view at the start.
  void textReset();

  /// Lights the words of question in the text from now on, with the cursor
  /// on the first of them and its line in view.
  void light(std::string_view question);
  /// The lit words; null unless light() was called.
  const LitWords* litWords() const { return lit_.get(); }
  /// Selects the next or the previous lit word (round the text) and shows it.
  void nextMatch();
  void previousMatch();

 private:
  void draw() override;
  void drawLine(std::size_t line, int row);
  enum class CellStyle { kPlain, kSelected, kLit };
  void setCellStyle(CellStyle style);
  void placeCursor();
  void onKeyPress(finalcut::FKeyEvent* event) override;
  void onMouseDown(finalcut::FMouseEvent* event) override;
  void onMouseUp(finalcut::FMouseEvent* event) override;
  void onMouseMove(finalcut::FMouseEvent* event) override;
  void onWheel(finalcut::FWheelEvent* event) override;
  void onFocusIn(finalcut::FFocusEvent* event) override;
  void onFocusOut(finalcut::FFocusEvent* event) override;
  void adjustSize() override;

  bool handleMotionKey(finalcut::FKey key);
  bool handleEditKey(finalcut::FKey key);
  void moveToMouse(const finalcut::FMouseEvent& event, bool extend);
  void runSearch();
  /// After every change: cursor into view, commands, frame, screen.
  void afterChange();
  void revealCursor();
  void selectMatch(std::optional<TextRange> match);
  std::size_t pageLines() const;
  void reportMemoryShortage(bool done);

  TextEditor editor_;
  std::unique_ptr<LitWords> lit_;
  std::size_t top_ = 0;
  std::size_t left_ = 0;
  bool clipboard_ = false;
  bool dragging_ = false;
};

/// The text Paste inserts: the clipboard's selection, or all of it without one.
std::string clipboardText();

}  // namespace ferret
