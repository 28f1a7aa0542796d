// How values are shown: escapes that keep every control byte off the
// terminal, hex that stays short for long byte strings.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tools/ferret_dump/text_rendering.h"

namespace ferret::dump {
namespace {

// Copies by the string's length, so zero bytes inside a text survive.
std::vector<std::uint8_t> bytes(const std::string& text) { return {text.begin(), text.end()}; }

TEST(TextRenderingTest, QuotesTextsWithEscapes) {
  struct Case {
    std::string text;
    std::string quoted;
  };
  // The last case needs its explicit length of 4 because it starts with a zero byte. It also shows
  // that bytes from 0x80 up are escaped like control bytes, so a Latin-1 letter is not printed as
  // it is.
  const Case kCases[] = {
      {"", "\"\""},
      {"cats and dogs", "\"cats and dogs\""},
      {"a\nb\tc\rd", "\"a\\nb\\tc\\rd\""},
      {"say \"hi\" \\ bye", "\"say \\\"hi\\\" \\\\ bye\""},
      {std::string("\x00\x1B\x7F\xE9", 4), "\"\\x00\\x1B\\x7F\\xE9\""},
  };
  for (const Case& c : kCases)
    EXPECT_EQ(quoteText(bytes(c.text)), c.quoted);
}

TEST(TextRenderingTest, AbbreviatesHexAfterThePreview) {
  const std::vector<std::uint8_t> preview(kHexPreviewBytes, 0xAB);
  std::vector<std::uint8_t> longer = preview;
  longer.push_back(0xCD);
  const std::string shown = hexBytes(preview);
  // Two digits a byte and a blank between neighbours: 64 bytes give 64 * 3 - 1 = 191 characters.
  // Exactly the preview length is still shown whole; one byte more adds the dots and the total.
  EXPECT_EQ(shown.size(), kHexPreviewBytes * 3 - 1);
  EXPECT_EQ(shown.find("..."), std::string::npos);
  EXPECT_EQ(hexBytes(longer), shown + " ... (65 bytes)");
  EXPECT_EQ(hexBytes({}), "(empty)");
  EXPECT_EQ(hexBytes(bytes("\x01\x0a\xff")), "01 0A FF");
}

TEST(TextRenderingTest, ShowsPrintableByteStringsAsTextToo) {
  EXPECT_EQ(byteString(bytes("doc")), "64 6F 63 (\"doc\")");
  EXPECT_EQ(byteString(bytes("do\n")), "64 6F 0A");
  // Past the preview length the text form is dropped even when all bytes are printable.
  EXPECT_EQ(byteString(std::vector<std::uint8_t>(kHexPreviewBytes + 1, 'A')).find("(\""), std::string::npos);
  EXPECT_EQ(byteString({}), "(empty)");
}

TEST(TextRenderingTest, CountsBytes) {
  EXPECT_EQ(byteCount(1), "1 byte");
  EXPECT_EQ(byteCount(0), "0 bytes");
  EXPECT_EQ(byteCount(27000), "27000 bytes");
}

}  // namespace
}  // namespace ferret::dump
