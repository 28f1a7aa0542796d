/*
 * Checks the help file reader from single lines up to the shipped file: how a line splits into
 * plain and cross-reference runs, how a whole text becomes topics looked up by context number, and
 * which texts are refused. The last two tests read data/WAISHELP.HLP from the source tree, so they
 * check its content as well as the parser. An edit to that file can fail them when a context loses
 * its topic, a reference leads nowhere or a table column shifts.
 */
#include "app/help_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "desktop/help_contexts.h"

namespace ferret {
namespace {

// Puts square brackets round each run that has a target, so that one string comparison checks both
// the text and the places where the parser split it.
std::wstring joined(const std::vector<HelpRun>& runs) {
  std::wstring text;
  for (const HelpRun& run : runs)
    text += run.target ? L"[" + run.text + L"]" : run.text;
  return text;
}

TEST(HelpRuns, CrossReferencesAndEscapes) {
  // A reference needs a text, a bar and a number up to 65535; markup that falls short stays in the
  // text as typed. The last bar separates text from number, so {a|b|7} shows a|b, and the
  // innermost open brace starts the reference, so {a{b|1} leaves "{a" as text. A doubled brace
  // gives one literal brace.
  struct Case {
    const wchar_t* line;
    const wchar_t* runs;
  } cases[] = {
      {L"plain text", L"plain text"},
      {L"see {Open|6} now", L"see [Open] now"},
      {L"{A|1}{B|2}", L"[A][B]"},
      {L"braces {{like this}", L"braces {like this}"},
      {L"unclosed {Open|6", L"unclosed {Open|6"},
      {L"no number {Open|x}", L"no number {Open|x}"},
      {L"too big {Open|65536}", L"too big {Open|65536}"},
      {L"empty text {|6}", L"empty text {|6}"},
      {L"last bar {a|b|7}", L"last bar [a|b]"},
      {L"nested {a{b|1}", L"nested {a[b]"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(joined(parseHelpRuns(c.line)), c.runs) << c.line;
  const auto runs = parseHelpRuns(L"x {Open file|200} y");
  // The runs are "x ", the reference and " y"; the blanks stay with the plain text.
  ASSERT_EQ(runs.size(), 3u);
  EXPECT_EQ(runs[1].target, HelpContext{200});
}

TEST(HelpFile, TopicsByContextWithParagraphsAndVerbatimLines) {
  // The first line ends in CR LF and the others in LF alone, so both line ends must be accepted.
  const char* text =
      "FERRET HELP 1\r\n"
      "# a comment\n"
      "ignored text before the first topic\n"
      ".topic 5 File menu\n"
      "The File menu opens\n"
      "and saves {files|6}.\n"
      "\n"
      "  F3   Open\n"
      ".topic 6 Open\n"
      "Opens a file.\n"
      ".topic 5 Second topic 5 is ignored\n"
      "lost\n";
  const auto file = HelpFile::parse(std::string_view(text));
  ASSERT_TRUE(file.has_value());
  // Three .topic lines make two topics: the first topic 5 wins, and the text under the repeated
  // one adds no block to it.
  EXPECT_EQ(file->topicCount(), 2u);
  const HelpTopic* topic = file->topic(hcFileMenu);
  ASSERT_NE(topic, nullptr);
  EXPECT_EQ(topic->title, L"File menu");
  // The two text lines join into one paragraph with a blank between them, the empty line is a
  // block of its own, and the indented line keeps its blanks.
  ASSERT_EQ(topic->blocks.size(), 3u);
  EXPECT_EQ(topic->blocks[0].kind, HelpBlock::Kind::kParagraph);
  EXPECT_EQ(joined(topic->blocks[0].runs), L"The File menu opens and saves [files].");
  EXPECT_EQ(topic->blocks[1].kind, HelpBlock::Kind::kEmpty);
  EXPECT_EQ(topic->blocks[2].kind, HelpBlock::Kind::kVerbatim);
  EXPECT_EQ(joined(topic->blocks[2].runs), L"  F3   Open");
  EXPECT_EQ(file->topic(6)->title, L"Open");
  EXPECT_EQ(file->topic(7), nullptr);
}

TEST(HelpFile, NotAHelpFile) {
  const char* texts[] = {"", "FERRET HELP 2\n.topic 5 x\n", "WAISHELP\n", ".topic 5 File\n", "\x89PNG\r\n\x1a\n"};
  for (const char* text : texts)
    EXPECT_FALSE(HelpFile::parse(std::string_view(text)).has_value()) << text;
  // A UTF-8 byte order mark before the signature is accepted. The literal is split because a hex
  // escape takes in every hex digit that follows, and the F and E of FERRET are hex digits.
  EXPECT_TRUE(HelpFile::parse(std::string_view("\xEF\xBB\xBF"
                                               "FERRET HELP 1\n"))
                  .has_value());
  EXPECT_FALSE(HelpFile::parse(std::string(kMaxHelpFileSize + 1, 'x')).has_value());
}

TEST(HelpFile, BadTopicLinesAreText) {
  // No number, no blank after .topic, a number above 65535 and a bare .topic: each such line falls
  // back to text of the topic before it, here topic 2.
  const auto file = HelpFile::parse(
      std::string_view("FERRET HELP 1\n.topic 2 New\n.topic x Bad\n.topicfoo 3\n.topic 70000 Big\n.topic\n"));
  ASSERT_TRUE(file.has_value());
  EXPECT_EQ(file->topicCount(), 1u);
  EXPECT_EQ(file->topic(2)->blocks.size(), 1u);  // the four bad lines make one paragraph
}

TEST(HelpFile, EightBitTextAndLimits) {
  // Byte 0xF0 is the three-bar sign in code page 437, so the reader must map bytes through that
  // table to get U+2261.
  std::string text = "FERRET HELP 1\n.topic 3 \xF0 menu\n";
  // Fifty characters over the limit: the line is cut to kMaxHelpLineLength, and the file is still
  // accepted.
  text += std::string(kMaxHelpLineLength + 50, 'a') + "\n";
  const auto file = HelpFile::parse(text);
  ASSERT_TRUE(file.has_value());
  EXPECT_EQ(file->topic(3)->title, L"\u2261 menu");
  EXPECT_EQ(file->topic(3)->blocks[0].runs[0].text.size(), kMaxHelpLineLength);
}

TEST(HelpFile, ShippedHelpFileHasATopicForEveryContext) {
  std::ifstream input(FERRET_SOURCE_DIR "/data/WAISHELP.HLP", std::ios::binary);
  ASSERT_TRUE(input) << "data/WAISHELP.HLP";
  const auto file = HelpFile::parse(input);
  ASSERT_TRUE(file.has_value());
  const HelpContext contexts[] = {
      hcNew,         hcSystemMenu,  hcAbout,      hcFileMenu,     hcOpen,          hcChangeDir,    hcDosShell,
      hcWindowsMenu, hcNext,        hcPrevious,   hcSizeMove,     hcZoom,          hcTile,         hcCascade,
      hcClose,       hcNewQuestion, hcQueryInput, hcOpenQuestion, hcAvailableList, hcRelevantList, hcEditorWindow};
  for (HelpContext context : contexts) {
    const HelpTopic* topic = file->topic(context);
    ASSERT_NE(topic, nullptr) << context;
    EXPECT_FALSE(topic->title.empty()) << context;
    EXPECT_FALSE(topic->blocks.empty()) << context;
  }
  EXPECT_EQ(file->topic(hcNoContext), nullptr);
  // Every cross-reference leads to a topic of the file.
  for (int context = 0; context <= 0xFFFF; ++context) {
    // The counter is an int because a 16-bit one could never pass 0xFFFF and the loop would not
    // end; the cast narrows it for the lookup.
    const HelpTopic* topic = file->topic(static_cast<HelpContext>(context));
    if (topic == nullptr)
      continue;
    for (const HelpBlock& block : topic->blocks) {
      for (const HelpRun& run : block.runs) {
        if (run.target) {
          EXPECT_NE(file->topic(*run.target), nullptr) << context << " -> " << *run.target;
        }
      }
    }
  }
}

// The start of every column a line shows: the first text and each text after
// a gap of two blanks or more.
std::vector<std::size_t> columnStarts(const std::wstring& shown) {
  std::vector<std::size_t> starts;
  for (std::size_t i = 0; i < shown.size(); ++i) {
    if (shown[i] == L' ')
      continue;
    // The test i >= 2 keeps both look-back reads inside the string. For "  F3   Open" the result
    // is {2, 7}.
    if (starts.empty() || (i >= 2 && shown[i - 1] == L' ' && shown[i - 2] == L' '))
      starts.push_back(i);
    // Runs on to the last character before a gap of two blanks. Single blanks are passed over, so
    // a description of several words counts as one column.
    while (i + 1 < shown.size() && !(shown[i + 1] == L' ' && i + 2 < shown.size() && shown[i + 2] == L' '))
      ++i;
  }
  return starts;
}

// Tables in the help file are indented lines with columns. A cross-reference
// shows without its braces and number, so a row with one must be padded for
// what is shown: its columns start where the plain rows' columns start,
// unless a long entry pushes the next column right (a gap of just two blanks).
TEST(HelpFile, ShippedHelpTablesLineUpAsShown) {
  std::ifstream input(FERRET_SOURCE_DIR "/data/WAISHELP.HLP", std::ios::binary);
  ASSERT_TRUE(input) << "data/WAISHELP.HLP";
  std::vector<std::pair<int, std::string>> block;  // line number, text
  int number = 0;
  // Checks one run of indented lines and empties it for the next. Rows without a brace supply the
  // allowed column starts; if there are none, the rows with references have nothing to be compared
  // with and are skipped.
  auto check = [&] {
    std::vector<std::size_t> plain;
    for (const auto& [at, text] : block) {
      if (text.find('{') == std::string::npos) {
        const auto starts = columnStarts(std::wstring(text.begin(), text.end()));
        plain.insert(plain.end(), starts.begin(), starts.end());
      }
    }
    if (!plain.empty()) {
      for (const auto& [at, text] : block) {
        if (text.find('{') == std::string::npos)
          continue;
        std::wstring shown;
        for (const HelpRun& run : parseHelpRuns(std::wstring(text.begin(), text.end())))
          shown += run.text;
        const auto starts = columnStarts(shown);
        // Starts at 1 because the first column is just the indentation.
        for (std::size_t k = 1; k < starts.size(); ++k) {
          // Fewer than three blanks before a column mean that a long entry pushed it. The
          // subtraction cannot go below zero: at least one character and two blanks come before a
          // second column.
          const bool pushed = shown.compare(starts[k] - 3, 3, L"   ") != 0;
          const bool aligned = std::find(plain.begin(), plain.end(), starts[k]) != plain.end();
          EXPECT_TRUE(aligned || pushed) << "line " << at << ": " << text;
        }
      }
    }
    block.clear();
  };
  for (std::string line; std::getline(input, line);) {
    ++number;
    if (!line.empty() && line.back() == '\r')
      line.pop_back();
    // rfind with position 0 looks at the start of the line alone, so this is a prefix test.
    if (line.rfind("  ", 0) == 0)
      block.emplace_back(number, line);
    else
      check();
  }
  // A table that runs to the end of the file has no later line to trigger its check.
  check();
}

}  // namespace
}  // namespace ferret
