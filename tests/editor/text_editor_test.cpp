// Cursor, selection, editing and undo of the editor core.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "editor/text_editor.h"

namespace ferret {
namespace {

// Gives the whole text as one string, for comparing with a literal.
std::string textOf(const TextEditor& editor) { return editor.document().all().joined(); }

// Each test gets a fresh editor. load starts a new text that counts as unmodified and has nothing
// to undo.
class EditorTest : public ::testing::Test {
 protected:
  void load(const std::string& text) { ASSERT_TRUE(editor.setText(text)); }
  // Sends one type call per byte, as separate key presses, so keys must be ASCII; a longer
  // character has to go to type whole. Calls in a row with no move between them form one undo
  // step.
  void typeEach(const std::string& keys) {
    for (char c : keys)
      ASSERT_TRUE(editor.type(std::string(1, c)));
  }
  TextEditor editor;
};

TEST_F(EditorTest, VerticalMovesKeepTheColumnInCells) {
  std::string wide6;
  for (int i = 0; i < 6; ++i)
    wide6 += "\xe4\xb8\xad";  // two cells each
  load("0123456789\nab\n\tx\n" + wide6 + "\n0123456789");
  editor.setCursorAt(0, 9, false);
  editor.move(Motion::kLineDown, false);
  EXPECT_EQ(editor.cursor(), editor.document().lineEnd(1)) << "short line: its end";
  editor.move(Motion::kLineDown, false);
  EXPECT_EQ(editor.cursor(), editor.document().lineStart(2) + 2) << "after the tab (cells 0-7) comes x at 8";
  editor.move(Motion::kLineDown, false);
  EXPECT_EQ(editor.cursor(), editor.document().lineStart(3) + 12) << "cell 9 is the second half of the fifth";
  editor.move(Motion::kLineDown, false);
  EXPECT_EQ(editor.cursorCell(), 9u) << "the goal column survives the short lines";
  editor.move(Motion::kPageUp, false, 3);
  EXPECT_EQ(editor.cursorLine(), 1u);
  editor.move(Motion::kPageUp, false, 3);
  EXPECT_EQ(editor.cursor(), 9u) << "a page up near the top stops on the first line";
  editor.move(Motion::kLineUp, false);
  EXPECT_EQ(editor.cursor(), 0u) << "up from the first line goes to the text's start";
  editor.move(Motion::kTextEnd, false);
  EXPECT_EQ(editor.cursor(), editor.document().size());
}

// The selection runs from a fixed anchor to the cursor: from 0 it grows to 6, then shrinks to 5. A
// plain Left then goes to the start at 0, not one step back to 4. Selecting leftwards from 11
// still gives an ordered range, {6, 11}.
TEST_F(EditorTest, ShiftMovesExtendAndPlainMovesCollapse) {
  load("hello world");
  editor.move(Motion::kWordRight, true);
  EXPECT_EQ(editor.selectedText(), "hello ");
  editor.move(Motion::kCharLeft, true);
  EXPECT_EQ(editor.selectedText(), "hello");
  editor.move(Motion::kCharLeft, false);
  EXPECT_FALSE(editor.hasSelection());
  EXPECT_EQ(editor.cursor(), 0u) << "Left on a selection lands on its start";
  editor.move(Motion::kLineEnd, false);
  editor.move(Motion::kWordLeft, true);
  EXPECT_EQ(editor.selectedText(), "world");
  EXPECT_EQ(editor.selection(), (TextRange{6, 11}));
}

TEST_F(EditorTest, OneUndoStepPerRunOfTypingPasteCutAndClear) {
  load("abc\n");
  editor.move(Motion::kLineEnd, false);
  typeEach("xyz");
  EXPECT_EQ(textOf(editor), "abcxyz\n");
  editor.move(Motion::kLineStart, false);
  typeEach("12");  // a new run: the cursor moved
  ASSERT_TRUE(editor.paste("P"));
  editor.select({0, 1});
  EXPECT_EQ(editor.cut(), "1");
  editor.select({0, 1});
  ASSERT_TRUE(editor.clear());
  EXPECT_EQ(textOf(editor), "Pabcxyz\n");

  // Five steps come back one by one, latest first: the clear, the cut, the paste, the typed "12"
  // and the typed "xyz".
  const char* expected[] = {"2Pabcxyz\n", "12Pabcxyz\n", "12abcxyz\n", "abcxyz\n", "abc\n"};
  for (const char* text : expected) {
    ASSERT_TRUE(editor.undo());
    EXPECT_EQ(textOf(editor), text);
  }
  EXPECT_FALSE(editor.canUndo());
  EXPECT_FALSE(editor.modified()) << "undone back to the loaded text";
  EXPECT_EQ(editor.cursor(), 3u) << "the cursor is back where the typing began";
  ASSERT_TRUE(editor.redo());
  EXPECT_EQ(textOf(editor), "abcxyz\n");
  EXPECT_TRUE(editor.modified());
}

// Backspace and Delete in a row share one step even though they work in opposite directions, so a
// single undo brings back the CR LF, the "b" and the "c".
TEST_F(EditorTest, BackspaceAndDeleteRunsAndLineEnds) {
  load("ab\r\ncd");
  editor.setCursor(4, false);  // start of "cd"
  ASSERT_TRUE(editor.deleteBackward());
  EXPECT_EQ(textOf(editor), "abcd") << "the CR LF goes as one character";
  ASSERT_TRUE(editor.deleteBackward());
  ASSERT_TRUE(editor.deleteForward());
  EXPECT_EQ(textOf(editor), "ad");
  ASSERT_TRUE(editor.undo());
  EXPECT_EQ(textOf(editor), "ab\r\ncd") << "one run of deleting, one step";
  editor.move(Motion::kTextEnd, false);
  ASSERT_TRUE(editor.newLine());
  typeEach("e");
  EXPECT_EQ(textOf(editor), "ab\r\ncd\r\ne") << "Enter uses the text's line ends";
  // The text's line ends are CR LF, so the lone LF in the pasted text becomes CR LF, while the CR
  // LF already there is not doubled.
  ASSERT_TRUE(editor.paste("f\ng\r\n"));
  EXPECT_EQ(textOf(editor), "ab\r\ncd\r\nef\r\ng\r\n") << "pasted line ends too";
}

TEST_F(EditorTest, TypingReplacesTheSelectionAndOverwriteStopsAtTheLineEnd) {
  load("one two\nnext");
  editor.select({4, 7});
  typeEach("2");
  EXPECT_EQ(textOf(editor), "one 2\nnext");
  editor.setOverwrite(true);
  editor.setCursor(0, false);
  ASSERT_TRUE(editor.type("\xc3\x89"));  // one character over one byte
  EXPECT_EQ(textOf(editor), "\xc3\x89ne 2\nnext");
  // The two-byte character moved the "2" to offset 5, with the line end at 6. So "x" goes over the
  // "2", and "y" and "z" are inserted. The undo below takes all three back as one step and
  // restores the "2".
  editor.setCursor(5, false);
  typeEach("xyz");
  EXPECT_EQ(textOf(editor), "\xc3\x89ne xyz\nnext") << "overwrite never eats the line end";
  ASSERT_TRUE(editor.undo());
  EXPECT_EQ(textOf(editor), "\xc3\x89ne 2\nnext");
}

// The saved state is a place in the undo history. Undoing "c" reaches it and undoing "ab" goes
// past it. Typing "z" there drops the redo steps that led to it, so undoing "z" gives "text"
// again, which is not the saved "textab".
TEST_F(EditorTest, ModifiedFollowsTheSavedState) {
  load("text");
  EXPECT_FALSE(editor.modified());
  typeEach("ab");
  editor.markSaved();
  EXPECT_FALSE(editor.modified());
  typeEach("c");  // after a save, typing starts a step of its own
  EXPECT_TRUE(editor.modified());
  ASSERT_TRUE(editor.undo());
  EXPECT_FALSE(editor.modified()) << "back at the saved text";
  ASSERT_TRUE(editor.undo());
  EXPECT_TRUE(editor.modified());
  typeEach("z");  // the saved state can no longer come back by redo
  ASSERT_TRUE(editor.undo());
  EXPECT_TRUE(editor.modified());
}

TEST_F(EditorTest, UndoWalksBackThroughEarlierTextsAndRedoForward) {
  // Random editing; every text undo reaches must be one the edits passed
  // through, in reverse order, down to the start; redo comes back to the end.
  std::mt19937 random(77);
  const std::string start = "alpha beta\r\ngamma\r\n\xc3\xa9t\xc3\xa9\r\nend";
  load(start);
  // Holds each text that differs from the one before it, in order, beginning with the loaded one.
  std::vector<std::string> seen{start};
  for (int round = 0; round < 400; ++round) {
    const std::size_t size = editor.document().size();
    switch (random() % 8) {
      case 0:
        editor.setCursor(random() % (size + 1), false);
        break;
      case 1:
      case 2:
        ASSERT_TRUE(editor.type(random() % 5 == 0 ? "\xe2\x82\xac" : "k"));
        break;
      case 3:
        ASSERT_TRUE(editor.deleteBackward());
        break;
      case 4:
        ASSERT_TRUE(editor.deleteForward());
        break;
      case 5:
        ASSERT_TRUE(editor.paste("p\nq"));
        break;
      case 6:
        // The two offsets may come in either order or be equal, so backward and empty selections
        // are tried too.
        editor.select({random() % (size + 1), random() % (size + 1)});
        editor.cut();
        break;
      case 7:
        editor.setOverwrite(!editor.overwrite());
        break;
    }
    if (textOf(editor) != seen.back())
      seen.push_back(textOf(editor));
  }
  const std::string end = textOf(editor);
  std::size_t position = seen.size() - 1;
  while (editor.canUndo()) {
    ASSERT_TRUE(editor.undo());
    const std::string now = textOf(editor);
    ASSERT_LE(editor.cursor(), now.size());
    if (now == seen[position])
      continue;  // a step that changed nothing, such as overwriting a k with a k
    // One undo step can cover several recorded texts, such as a run of typed letters, so entries
    // in between are passed over. position only ever goes down, which is what proves the reverse
    // order: a text found only later in the list fails.
    while (position > 0 && seen[position] != now)
      --position;
    ASSERT_EQ(seen[position], now) << "undo reached a text the edits never had";
  }
  EXPECT_EQ(textOf(editor), start);
  EXPECT_FALSE(editor.modified());
  while (editor.canRedo())
    ASSERT_TRUE(editor.redo());
  EXPECT_EQ(textOf(editor), end);
}

// A pasted byte can join the bytes behind it into one character. With 0xC3 put before 0xA9 the
// cursor would stand at 1, inside the new character, so it moves on to 2. With CR put before the
// LF in "a\nb" it goes from 2 to 3, behind the whole line end.
TEST_F(EditorTest, EditsThatJoinBytesIntoACharacterLeaveTheCursorOnABoundary) {
  struct Case {
    const char* name;
    std::string text;
    std::size_t at;
    std::string pasted;
    std::size_t cursor;  // where the cursor ends up
  };
  const Case cases[] = {
      {"lead byte pasted before a continuation byte", "\xA9", 0, "\xC3", 2},
      {"lead byte pasted in front of two continuations", "x\x82\xAC", 1, "\xE2", 4},
      {"CR pasted before an LF", "a\nb", 1, "\r", 3},
      {"plain paste", "ab", 1, "xy", 3},
  };
  for (const Case& c : cases) {
    load(c.text);
    editor.setCursor(c.at, false);
    // The empty range at the cursor makes this a pure insertion of the raw bytes.
    ASSERT_TRUE(editor.replaceBytes({c.at, c.at}, c.pasted, EditKind::kPaste)) << c.name;
    EXPECT_EQ(editor.cursor(), c.cursor) << c.name;
    EXPECT_EQ(editor.document().characterStart(editor.cursor()), editor.cursor()) << c.name;
  }
  load("\xA9");
  ASSERT_TRUE(editor.paste("\xC3"));
  EXPECT_EQ(textOf(editor), "\xC3\xA9");
  EXPECT_EQ(editor.cursor(), 2u) << "paste goes through the same rule";
}

}  // namespace
}  // namespace ferret
