#pragma once
// The question window: one question's words, sources, results and relevant
// documents, on the desktop beside any number of others.
//
// The window shows a QuestionData that it owns and forwards its commands to
// the question operations (run_question.h, get_document.h,
// question_list_commands.h), which change the data and tell the window what
// to show through QuestionView. Controls, in Tab order:
//
//   >> Add  >> Del  << View   Sources list   Query   Max Docs   Run
//   Results list   Relevant Documents list   Get   Save   Relate   Available list
//
// Run is the default button: Enter in the Query or Max Docs line or in a
// list runs the question. Alt and a marked letter presses a button, except
// for the letters of the menu bar's titles (F, E, Q, O, W), which always
// open their menus: Alt-E opens the Edit menu, so Relate has no Alt key.
// Save and << View both mark V; Alt-V saves. Esc does not close the window
// (only its close icon, Alt-F3 or the Windows menu do), so a stray Esc loses
// no question.

#include <optional>
#include <string>

#include <final/final.h>

#include "desktop/command_target.h"
#include "desktop/help_context_holder.h"
#include "desktop/tile_geometry.h"
#include "question/question_data.h"
#include "question/question_view.h"
#include "question/ui/command_button.h"
#include "question/ui/command_list_box.h"
#include "question/ui/message_text.h"
#include "question/ui/run_input_watch.h"
#include "session/session.h"
#include "ui/input_line.h"

namespace ferret {

/// Title of a new question's window.
inline constexpr const char* kNewQuestionTitle = "New Question";
/// Bounds of a new question's window on the desktop.
inline constexpr TileRect kNewQuestionBounds{4, 1, 74, 22};

/// An input line with a help context of its own.
class THelpInputLine final : public TInputLine, public HelpContextHolder {
 public:
  using TInputLine::TInputLine;
};

/// A label whose click focuses the control it names. (The toolkit's own
/// link deletes the label when the control goes, which a label that is a
/// member of its window cannot survive.)
class TLinkedLabel final : public finalcut::FLabel {
 public:
  using finalcut::FLabel::FLabel;
  void link(finalcut::FWidget* control) { control_ = control; }

 private:
  void onMouseDown(finalcut::FMouseEvent* event) override;

  finalcut::FWidget* control_ = nullptr;
};

/// A question window.
class TQuestionWindow final : public finalcut::FDialog,
                              public QuestionView,
                              public CommandTarget,
                              public HelpContextHolder {
 public:
  /// A window at bounds (desktop cells) titled title (8-bit text) that asks
  /// its sources and fetches its documents through session.
  TQuestionWindow(finalcut::FWidget* parent, const TileRect& bounds, const std::string& title, Session& session);
  ~TQuestionWindow() override;

  void show() override;

  QuestionData& data() { return data_; }
  /// Shows the whole data anew (after it was filled from a question file).
  void showData();
  /// Copies the Query and Max Docs lines into the data.
  void takeInputs();
  /// The title as given (8-bit text).
  const std::string& title() const { return title_; }

  // CommandTarget
  bool handleCommand(Command command) override;

  // QuestionView
  void showMessage(const std::string& text) override;
  void refreshList(QuestionList list) override;
  void showDocumentCount(const std::string& text) override;
  void showError(const std::string& text) override;
  void showInformation(const std::string& text) override;
  std::optional<std::string> askSaveFileName() override;
  void openDocumentWindow(const std::string& path, const std::string& question) override;
  ProgressDisplay* statusDialog() override;
  bool runStopRequested() override;

  /// The box with the last run's sources without an answer (a click on the
  /// message line, or F9); nothing when every source answered.
  void showRunFailures();

 private:
  void initLayout() override;
  void onKeyPress(finalcut::FKeyEvent* event) override;
  void buildControls();
  void placeControls();
  void connectControls();
  TCommandListBox& listBox(QuestionList list);
  /// Puts what changed on the terminal now (a network wait may follow).
  void drawNow();

  Session& session_;
  std::string title_;
  TileRect bounds_;
  QuestionData data_;
  // The controls, in Tab order (the toolkit's focus follows the order of
  // construction).
  TStaticLine countText_{this};
  TCommandButton addButton_{this, cmAddSource};
  TCommandButton deleteButton_{this, cmDeleteSource};
  TCommandButton viewButton_{this, cmViewSource};
  TCommandListBox sourcesList_{this, cmDeleteSource, cmRunQuestion};
  finalcut::FScrollbar sourcesBar_{finalcut::Orientation::Vertical, this};
  THelpInputLine queryInput_{this, kQueryTextLimit};
  THelpInputLine maxDocsInput_{this, kMaxDocsTextLimit};
  TLinkedLabel maxDocsLabel_{this};
  TLinkedLabel queryLabel_{this};
  TCommandButton runButton_{this, cmRunQuestion};
  TCommandListBox resultsList_{this, cmGetDocument, cmRunQuestion};
  finalcut::FScrollbar resultsBar_{finalcut::Orientation::Vertical, this};
  TCommandListBox relevantList_{this, cmRemoveRelevant, cmRunQuestion};
  finalcut::FScrollbar relevantBar_{finalcut::Orientation::Vertical, this};
  TCommandButton getButton_{this, cmGetDocument};
  TCommandButton saveButton_{this, cmSaveQuestion};
  TCommandButton relateButton_{this, cmRelateDocument};
  TLinkedLabel sourcesLabel_{this};
  TLinkedLabel availableLabel_{this};
  TLinkedLabel resultsLabel_{this};
  TLinkedLabel relevantLabel_{this};
  TCommandListBox availableList_{this, cmAddSource, cmRunQuestion};
  finalcut::FScrollbar availableBar_{finalcut::Orientation::Vertical, this};
  TMessageText messageText_{this};
  RunInputWatch runWatch_;
};

}  // namespace ferret
