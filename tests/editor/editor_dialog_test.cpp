/*
 * Checks how the editor's requests to the user are answered. A request is a code with an untyped
 * argument, whose real type depends on the code; editorDialogHandler turns it into an error box or
 * a call to one of the installed ports and returns the command chosen. FakePorts installs
 * recording ports for its lifetime and restores the earlier ones. The search parameter tests reach
 * the same ports with a SearchState, and the remaining tests check message texts, box positions
 * and record texts directly.
 */
#include "editor/editor_dialog.h"

#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/error_box_recorder.h"

namespace ferret {
namespace {

/// Ports that record what was asked and answer as told.
class FakePorts {
 public:
  // The lambdas hold this, so the object must stay where it is while its ports are installed. They
  // read answer and the typed values when called, which lets a test change them after
  // construction.
  FakePorts() {
    EditorDialogPorts ports;
    ports.confirm = [this](std::string_view text, const ScreenBox* box) {
      confirmed.emplace_back(text);
      // The box is copied because its pointer need not outlive the call. An empty optional records
      // that no place was asked for.
      confirmBox = box != nullptr ? std::optional<ScreenBox>(*box) : std::nullopt;
      return answer;
    };
    ports.saveAs = [this](std::string& name) {
      // The name is both proposal and result, so it is noted before it is overwritten.
      askedName = name;
      name = chosenName;
      return answer;
    };
    ports.find = [this](FindDialogRecord& record) {
      shownFind = std::string(searchText(record.find));
      shownOptions = record.options;
      // The typed values are written whatever the answer is. A cancelled dialog therefore hands
      // back a changed record, and the caller has to ignore it.
      setSearchText(record.find, typedFind);
      record.options = typedOptions;
      return answer;
    };
    ports.replace = [this](ReplaceDialogRecord& record) {
      shownFind = std::string(searchText(record.find));
      shownReplace = std::string(searchText(record.replace));
      shownOptions = record.options;
      setSearchText(record.find, typedFind);
      setSearchText(record.replace, typedReplace);
      record.options = typedOptions;
      return answer;
    };
    // Starts at screen row 1 and is 80 columns by 23 rows, the area the prompt positions below are
    // worked out from.
    ports.desktop = [] { return DesktopArea{1, 80, 23}; };
    previous_ = setEditorDialogPorts(std::move(ports));
  }
  // Puts the earlier ports back before the members die, so no installed lambda is left with a
  // dangling this.
  ~FakePorts() { setEditorDialogPorts(std::move(previous_)); }

  Command answer = cmOK;
  std::vector<std::string> confirmed;
  std::optional<ScreenBox> confirmBox;
  std::string askedName, chosenName = "/tmp/new.txt";
  std::string shownFind, shownReplace, typedFind, typedReplace;
  std::uint16_t shownOptions = 0, typedOptions = 0;

 private:
  EditorDialogPorts previous_;
};

TEST(EditorDialogHandler, ErrorCodesShowTheirTextInTheErrorBoxAndAnswerOk) {
  struct Case {
    int code;
    const char* argument;
    const char* text;
  };
  const Case cases[] = {
      {kEdOutOfMemory, nullptr, "Not enough memory for this operation"},
      {kEdReadError, "/d/a.txt", "Error reading file /d/a.txt."},
      {kEdWriteError, "/d/a.txt", "Error writing file /d/a.txt."},
      {kEdCreateError, "/ro/b.txt", "Error creating file /ro/b.txt."},
      {kEdSearchFailed, nullptr, "Search string not found."},
  };
  for (const Case& c : cases) {
    FakePorts ports;
    // Created anew for each case, so the list holds just the message of this code.
    testing::ErrorBoxRecorder errors;
    EXPECT_EQ(editorDialogHandler(c.code, static_cast<const void*>(c.argument)), cmOK) << c.code;
    EXPECT_EQ(errors.messages, std::vector<std::string>{c.text}) << c.code;
    EXPECT_TRUE(ports.confirmed.empty());
  }
}

TEST(EditorDialogHandler, QuestionsAnswerWhatTheUserChose) {
  for (Command answer : {cmYes, cmNo, cmCancel}) {
    FakePorts ports;
    ports.answer = answer;
    EXPECT_EQ(editorDialogHandler(kEdSaveModify, static_cast<const void*>("/d/notes.txt")), answer);
    // For this code the argument points to the cursor's cell, column first, and not to a text as
    // for kEdSaveModify.
    const ScreenCell cursor{5, 20};
    EXPECT_EQ(editorDialogHandler(kEdReplacePrompt, static_cast<const void*>(&cursor)), answer);
    EXPECT_EQ(ports.confirmed,
              (std::vector<std::string>{"/d/notes.txt has been modified. Save?", "Replace this occurence?"}));
  }
}

TEST(EditorDialogHandler, UntitledTextsAreDiscardedWithoutAQuestion) {
  FakePorts ports;
  testing::ErrorBoxRecorder errors;
  // The port would say yes, so the cmNo below can only come from the handler itself.
  ports.answer = cmYes;
  EXPECT_EQ(editorDialogHandler(kEdSaveUntitled, static_cast<const void*>(nullptr)), cmNo);
  EXPECT_TRUE(ports.confirmed.empty());
  EXPECT_TRUE(errors.messages.empty());
}

TEST(EditorDialogHandler, MessagesAreCutTo79Characters) {
  const std::string longName = "/" + std::string(120, 'x');
  // The cut applies to the finished message: 19 bytes of prefix and 121 of name leave no room for
  // the closing full stop.
  EXPECT_EQ(editorMessage(kEdReadError, longName), ("Error reading file " + longName).substr(0, 79));
  EXPECT_EQ(editorMessage(kEdWriteError, longName), ("Error writing file " + longName).substr(0, 79));
  EXPECT_EQ(editorMessage(kEdCreateError, longName), ("Error creating file " + longName).substr(0, 79));
  // The name comes first here, so a long one pushes out the whole question.
  EXPECT_EQ(editorMessage(kEdSaveModify, longName), longName.substr(0, 79));
  // The question takes 25 bytes, so a name of 54 fills the 79 exactly and nothing is lost.
  const std::string fits(79 - std::strlen(" has been modified. Save?"), 'n');
  EXPECT_EQ(editorMessage(kEdSaveModify, fits), fits + " has been modified. Save?");
  EXPECT_EQ(editorMessage(kEdSaveModify, "/a"), "/a has been modified. Save?");
  // A code that stands for a dialog has no message text.
  EXPECT_EQ(editorMessage(kEdFind, "/a"), "");
}

TEST(EditorDialogHandler, SaveAsFindAndReplaceRunTheirDialogs) {
  FakePorts ports;
  std::string name = "*.*";
  // The string passed in is shown as the proposal and then holds the chosen name.
  EXPECT_EQ(editorDialogHandler(kEdSaveAs, static_cast<void*>(&name)), cmOK);
  EXPECT_EQ(ports.askedName, "*.*");
  EXPECT_EQ(name, "/tmp/new.txt");
  ports.answer = cmCancel;
  EXPECT_EQ(editorDialogHandler(kEdSaveAs, static_cast<void*>(&name)), cmCancel);
  FindDialogRecord find;
  EXPECT_EQ(editorDialogHandler(kEdFind, static_cast<void*>(&find)), cmCancel);
  ReplaceDialogRecord replace;
  EXPECT_EQ(editorDialogHandler(kEdReplace, static_cast<void*>(&replace)), cmCancel);
  EXPECT_EQ(editorDialogHandler(42, static_cast<const void*>(nullptr)), cmCancel);  // no such code
}

TEST(EditorDialogHandler, WithoutPortsNothingIsAskedAndCancelComesBack) {
  // Empty ports replace whatever was installed. No FakePorts object is at work here, so the last
  // line of the test has to restore the old ones itself.
  const EditorDialogPorts previous = setEditorDialogPorts({});
  std::string name = "x";
  EXPECT_EQ(editorDialogHandler(kEdSaveAs, static_cast<void*>(&name)), cmCancel);
  EXPECT_EQ(editorDialogHandler(kEdSaveModify, static_cast<const void*>("/a")), cmCancel);
  EXPECT_EQ(name, "x");
  setEditorDialogPorts(previous);
}

TEST(ReplacePrompt, GoesToTheBottomWhenTheCursorIsInTheUpperPart) {
  // 80 x 25 screen: the desktop is rows 1-23. The box's normal place is
  // screen rows 2-8, columns 20-59; R, the row below its corner plus one, is 10.
  const DesktopArea desktop{1, 80, 23};
  const ScreenBox top{20, 2, 60, 9};
  const ScreenBox bottom{20, 15, 60, 22};  // desktop rows height-9 .. height-3
  struct Case {
    int cursorRow;
    ScreenBox box;
  };
  // Row 10 is the last that sends the box to the bottom; from row 11 on it keeps its normal place,
  // since the cursor is clear of it.
  const Case cases[] = {{1, bottom}, {5, bottom}, {10, bottom}, {11, top}, {22, top}};
  for (const Case& c : cases)
    EXPECT_EQ(replacePromptBox(desktop, {3, c.cursorRow}), c.box) << c.cursorRow;
  // The box stays 40 columns wide and centred: (132 - 40) / 2 gives 46 as its left edge and 86 as
  // its right.
  const ScreenBox wide = replacePromptBox({1, 132, 50}, {0, 30});
  EXPECT_EQ(wide, (ScreenBox{46, 2, 86, 9}));
}

TEST(ReplacePrompt, IsPlacedFromTheCursorItIsGiven) {
  FakePorts ports;
  const ScreenCell upper{10, 4};
  editorDialogHandler(kEdReplacePrompt, static_cast<const void*>(&upper));
  // Stops the test here if no box was passed, because reading an empty optional is undefined.
  ASSERT_TRUE(ports.confirmBox.has_value());
  EXPECT_EQ(ports.confirmBox->ay, 15);
  const ScreenCell lower{10, 18};
  editorDialogHandler(kEdReplacePrompt, static_cast<const void*>(&lower));
  EXPECT_EQ(ports.confirmBox->ay, 2);
}

// Each test gets a fresh object of this class, so neither ports nor search state carry over from
// one test to the next.
class SearchParameters : public ::testing::Test {
 protected:
  FakePorts ports_;
  SearchState state_;
};

TEST_F(SearchParameters, FindStoresTextAndItsOptionsAndClearsOnlyTheReplaceBit) {
  // The replace bit must go, the whole words bit is the Find dialog's to change, and the replace
  // all bit must survive although that dialog does not show it.
  state_ = {"old", "new", static_cast<std::uint16_t>(kSearchWholeWords | kSearchDoReplace | kSearchReplaceAll)};
  ports_.typedFind = "word";
  ports_.typedOptions = kSearchCaseSensitive;
  ASSERT_TRUE(askFindParameters(state_));
  EXPECT_EQ(ports_.shownFind, "old");
  EXPECT_EQ(ports_.shownOptions, kSearchWholeWords);  // the Find dialog has two boxes
  EXPECT_EQ(state_.findText, "word");
  EXPECT_EQ(state_.replaceText, "new");  // remembered for the next Replace
  // Whole words was unticked, case sensitive ticked; the Replace dialog's
  // "Replace all" stays for the next Replace.
  EXPECT_EQ(state_.flags, kSearchCaseSensitive | kSearchReplaceAll);
  // This dialog is cancelled on purpose: it is opened only to see which options it is given.
  ports_.answer = cmCancel;
  askReplaceParameters(state_);
  EXPECT_EQ(ports_.shownOptions, kSearchCaseSensitive | kSearchReplaceAll);
}

TEST_F(SearchParameters, ReplaceStoresBothTextsAndSetsTheReplaceBit) {
  state_ = {"old", "new", kSearchCaseSensitive};
  ports_.typedFind = "a";
  ports_.typedReplace = "b";
  // Case sensitive is missing here, so it must be cleared. The replace bit is not among the typed
  // options either; the call adds it by itself.
  ports_.typedOptions = kSearchPromptOnReplace | kSearchReplaceAll;
  ASSERT_TRUE(askReplaceParameters(state_));
  EXPECT_EQ(ports_.shownFind, "old");
  EXPECT_EQ(ports_.shownReplace, "new");
  EXPECT_EQ(state_.findText, "a");
  EXPECT_EQ(state_.replaceText, "b");
  EXPECT_EQ(state_.flags, kSearchPromptOnReplace | kSearchReplaceAll | kSearchDoReplace);
  // The next Find shows the same find text.
  ports_.answer = cmCancel;
  askFindParameters(state_);
  EXPECT_EQ(ports_.shownFind, "a");
}

TEST_F(SearchParameters, CancelLeavesTheStateAsItWas) {
  state_ = {"keep", "this", static_cast<std::uint16_t>(kSearchReplaceAll | kSearchDoReplace)};
  ports_.answer = cmCancel;
  // The fake writes this text into the record despite the cancel, so the checks below fail if the
  // record is copied back regardless of the answer.
  ports_.typedFind = "other";
  EXPECT_FALSE(askFindParameters(state_));
  EXPECT_FALSE(askReplaceParameters(state_));
  EXPECT_EQ(state_.findText, "keep");
  EXPECT_EQ(state_.replaceText, "this");
  EXPECT_EQ(state_.flags, kSearchReplaceAll | kSearchDoReplace);
}

TEST(SearchRecords, TextsAreCutTo79BytesAndNeverInsideACharacter) {
  FindDialogRecord record;
  setSearchText(record.find, std::string(100, 'a'));
  EXPECT_EQ(searchText(record.find).size(), 79u);
  // 39 two-byte characters are 78 bytes; a 40th would need bytes 79 and 80.
  std::string accents;
  for (int i = 0; i < 45; ++i)
    accents += "\xC3\xA9";
  setSearchText(record.find, accents);
  EXPECT_EQ(searchText(record.find), accents.substr(0, 78));
  // The record is used again after longer texts, so the new one must end after its own five bytes
  // and not run on into old ones.
  setSearchText(record.find, "short");
  EXPECT_EQ(searchText(record.find), "short");
  EXPECT_EQ(record.find[5], '\0');
  EXPECT_EQ(record.find[78], '\0');
}

}  // namespace
}  // namespace ferret
