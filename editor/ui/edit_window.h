#pragma once
// Editor windows: a text over the whole desktop, tied to a file or untitled.
//
// The title is the file's name (an absolute path, spelt as the user gave
// it), "Untitled" without one, or "Clipboard" for the clipboard window. The
// bottom frame shows a '*' while the text is modified and the cursor's line
// and column; the frame carries a vertical and a horizontal scroll bar.
//
// Commands the window handles (as the window in front): Save (F2) and Save
// as (untitled texts ask for a name with the "Save file as" dialog; after
// every attempt on a name containing ".src" the source is read into the
// catalogue and the question windows told), Copy'n'Save (Alt-C), Close
// (ends the current selection file, then closes as usual), the Edit menu's
// commands, and the cmUpdateTitle broadcast.
//
// A fetched document opened with its question (openDocumentWindow) lights
// the question's words: the title tells how many there are ("Untitled - 12
// matches"), F4 and Shift-F4 (cmNextMatch, cmPreviousMatch) select the next
// and the previous one, and F1 explains them (hcLitDocument).
//
// Closing or quitting with a modified text asks, for a named text, "<name>
// has been modified. Save?" (Yes saves and goes on only if the save worked,
// No discards, Cancel stays); an untitled text is discarded without a
// question. The clipboard window is never closed, only hidden.

#include <string>

#include <final/final.h>

#include "desktop/command_target.h"
#include "desktop/help_context_holder.h"
#include "editor/ui/editor_view.h"

namespace ferret {

/// An editor window.
class TClientEditWindow final : public finalcut::FDialog,
                                public CommandTarget,
                                public Tileable,
                                public HelpContextHolder {
 public:
  /// An empty, untitled window over the whole desktop; load() fills it.
  explicit TClientEditWindow(finalcut::FWidget* parent);
  ~TClientEditWindow() override;

  /// Loads fileName (a file that does not exist gives an empty text under
  /// that name); false after reporting a failure through editorDialogHandler.
  bool load(const std::string& fileName);

  /// Shows the window in front with the focus in its text.
  void reveal();
  /// Hides the window; it takes no focus while hidden.
  void conceal();

  /// Makes this the clipboard window: title "Clipboard", no undo, hidden when closed.
  void makeClipboard();

  /// Lights the words of question in the text (see the top).
  void lightWords(const std::string& question);

  const std::string& fileName() const { return fileName_; }
  /// Unties the window from its file (the text stays); the title follows on cmUpdateTitle.
  void clearFileName() { fileName_.clear(); }

  TEditorView& view() { return view_; }

  bool handleCommand(Command command) override;
  bool valid(Command command) override;

  /// Saves under the file name, asking for one when untitled; true when saved.
  bool save();
  /// Asks for a new name and saves under it; true when saved.
  bool saveAs();

 private:
  void initLayout() override;
  void adjustSize() override;
  void onClose(finalcut::FCloseEvent* event) override;
  void onKeyPress(finalcut::FKeyEvent* event) override;
  void hide() override;
  bool saveFile();
  void copyAndSave();
  void updateTitle();
  HelpContext ownHelpContext() const;
  void syncFrame();
  std::size_t maximumTop() const;
  std::size_t maximumLeft() const;
  void cb_verticalScroll();
  void cb_horizontalScroll();

  std::string fileName_;
  bool closeAgreed_ = false;
  std::size_t titledMatches_ = 0;  // the count of lit words the title shows
  TEditorView view_{this};
  finalcut::FScrollbar verticalBar_{finalcut::Orientation::Vertical, this};
  finalcut::FScrollbar horizontalBar_{finalcut::Orientation::Horizontal, this};
  finalcut::FLabel indicator_{this};
};

/// Opens fileName (null or empty: an untitled text) in a new editor window
/// over the whole desktop, hidden unless visible; null when the window could
/// not be made or the file not be read (the failure has been shown).
TClientEditWindow* openEditWindow(const char* fileName, bool visible);

/// Shows fileName (a retrieved document) as an untitled text in a new
/// visible window with the words of question lit; does nothing when it
/// cannot be opened.
void openDocumentWindow(const char* fileName, const std::string& question);

/// Makes the hidden clipboard window, once; null when it could not be made.
TClientEditWindow* makeClipboardWindow();

/// The clipboard window, or null before it is made.
TClientEditWindow* clipboardWindow();

}  // namespace ferret
