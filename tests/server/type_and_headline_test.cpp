/*
 * Pins down how a file gets its type, how a headline is picked from its leading bytes, and how
 * markup becomes plain text. The headline table runs typeByExtension first and hands the kind to
 * extractHeadline, so a change in classification can surface there as a changed headline. Expected
 * cut lengths come from kMaxHeadlineLength rather than from a fixed number.
 */
#include <gtest/gtest.h>

#include <string>

#include "server/index/headline.h"
#include "server/index/markup_text.h"
#include "server/index/type_by_extension.h"

namespace ferret {
namespace {

// leading is a string_view because the blob.bin row holds a NUL: with its explicit size all 5
// bytes arrive, while a plain C string would end after "ab".
struct TypeCase {
  const char* fileName;
  std::string_view leading;
  const char* type;
  bool indexed;
};

class TypeByExtensionTest : public ::testing::TestWithParam<TypeCase> {};

TEST_P(TypeByExtensionTest, NamesTheServedType) {
  const TypeCase& c = GetParam();
  const DocumentKind kind = typeByExtension(c.fileName, c.leading);
  EXPECT_STREQ(kind.type, c.type) << c.fileName;
  EXPECT_EQ(kind.indexed, c.indexed) << c.fileName;
}

INSTANTIATE_TEST_SUITE_P(Table, TypeByExtensionTest, ::testing::Values(
    TypeCase{"notes.txt", "plain", "TEXT", true},
    TypeCase{"dir/NOTES.TXT", "plain", "TEXT", true},          // case of the extension does not matter
    TypeCase{"page.html", "<html>", "HTML", true},
    TypeCase{"page.HTM", "<html>", "HTML", true},
    TypeCase{"paper.ps", "%!PS", "PS", false},
    TypeCase{"logo.gif", "GIF89a", "GIF", false},
    TypeCase{"photo.jpeg", "\xff\xd8", "JPEG", false},
    TypeCase{"photo.jpg", "\xff\xd8", "JPEG", false},
    TypeCase{"paper.pdf", "%PDF-1.4", "PDF", false},
    TypeCase{"scan.tiff", "II*", "TIFF", false},
    TypeCase{"server.src", "(:source", "WSRC", true},
    TypeCase{"README", "Read me first\n", "TEXT", true},      // no extension, text-like
    TypeCase{"notes.unknown", "just words\n", "TEXT", true},  // unknown extension, text-like
    TypeCase{".profile", "export A=1\n", "TEXT", true},       // a leading dot is no extension
    TypeCase{"blob.bin", std::string_view("ab\0cd", 5), "BINARY", false}));

TEST(LooksLikeTextTest, NulBytesAndManyControlBytesAreNotText) {
  EXPECT_TRUE(looksLikeText("line one\r\n\tline two\f"));
  EXPECT_TRUE(looksLikeText(""));
  // The explicit size keeps the NUL inside; without it the string would be just "a".
  EXPECT_FALSE(looksLikeText(std::string("a\0b", 3)));
  // Here 4 of 8 bytes are control bytes. In the first case CR, LF, tab and form feed make up 4 of
  // 20 and still pass.
  EXPECT_FALSE(looksLikeText("\x01\x02\x03\x04 abc"));
  // One control byte in 32 is still text (an escape sequence in a man page).
  EXPECT_TRUE(looksLikeText("\x1b" + std::string(31, 'x')));
}

struct HeadlineCase {
  const char* path;
  const char* leading;
  const char* expected;
};

class HeadlineTest : public ::testing::TestWithParam<HeadlineCase> {};

TEST_P(HeadlineTest, Extracts) {
  const HeadlineCase& c = GetParam();
  const DocumentKind kind = typeByExtension(c.path, c.leading);
  EXPECT_EQ(extractHeadline(c.path, kind, c.leading), c.expected);
}

// Each escape byte turns into a blank and the rest of its sequence stays, so the esc.txt row keeps
// "[1m" but loses the blank at the front. Where no usable text is found, or the type is a GIF, the
// headline falls back to the file name without its directory.
INSTANTIATE_TEST_SUITE_P(Cases, HeadlineTest, ::testing::Values(
    HeadlineCase{"a/otters.txt", "\n\n   Otters of the North  \nsecond line", "Otters of the North"},
    HeadlineCase{"a/tabs.txt", "\t Tabbed\t\ttitle\r\nnext", "Tabbed title"},
    HeadlineCase{"a/esc.txt", "\x1b[1mBold\x1b[0m title\n", "[1mBold [0m title"},
    HeadlineCase{"a/blank.txt", "   \n\t\n", "blank.txt"},
    HeadlineCase{"a/empty.txt", "", "empty.txt"},
    HeadlineCase{"img/logo.gif", "GIF89a Title-like bytes", "logo.gif"},
    HeadlineCase{"w/page.html", "<html><head><TITLE> The  Page </TITLE></head><body>Body</body>", "The Page"},
    HeadlineCase{"w/untitled.html", "<html><body>\n<h1>First &amp; foremost</h1>\n</body>", "First & foremost"},
    HeadlineCase{"w/nothing.html", "<html><body></body></html>", "nothing.html"}));

TEST(HeadlineTest, LongLinesAreCut) {
  const std::string line(300, 'x');
  const std::string headline = extractHeadline("long.txt", typeByExtension("long.txt", line), line);
  EXPECT_EQ(headline, std::string(kMaxHeadlineLength, 'x'));
}

TEST(HeadlineTest, CutNeverLeavesATrailingBlank) {
  // The blank sits exactly at the last position that fits, so a plain cut to kMaxHeadlineLength
  // would end in it.
  const std::string line = std::string(kMaxHeadlineLength - 1, 'x') + " yyyy";
  const std::string headline = cleanHeadlineText(line);
  EXPECT_LE(headline.size(), kMaxHeadlineLength);
  EXPECT_NE(headline.back(), ' ');
}

TEST(MarkupTextTest, DropsTagsCommentsScriptsAndEntities) {
  // Each tag leaves one blank behind, which keeps the words on either side apart.
  EXPECT_EQ(stripMarkup("a<b>c</b>d"), "a c d");
  EXPECT_EQ(stripMarkup("x<!-- <p>hidden</p> -->y"), "x y");
  EXPECT_EQ(stripMarkup("x<script>var hidden=1;</script>y<STYLE>p{}</STYLE>z"), "x y z");
  // The five blanks are three from the input plus one for each of the two entities that are not
  // decoded. The decoded "<tag>" stays, so it is not taken for a tag afterwards.
  EXPECT_EQ(stripMarkup("&lt;tag&gt; &amp; &copy; &#169; & alone"), "<tag> &     & alone");
  EXPECT_EQ(stripMarkup("unterminated <tag"), "unterminated  ");
  EXPECT_EQ(stripMarkup("<!-- unterminated"), " ");
}

TEST(MarkupTextTest, TitleIsOptional) {
  EXPECT_EQ(markupTitle("<title>T</title>"), "T");
  EXPECT_EQ(markupTitle("<html><body>no title</body></html>"), std::nullopt);
  EXPECT_EQ(markupTitle("<title>runs to the end"), "runs to the end");
}

}  // namespace
}  // namespace ferret
