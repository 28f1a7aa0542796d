/*
 * Covers the entry that holds one search result: how its headline is turned into the line to
 * display, and that it has its own copies of the text and id it is given.
 */
#include "question/result_entry.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

namespace ferret {
namespace {

struct HeadlineCase {
  std::string line;
  std::string stored;
};

TEST(RewriteHeadlineTest, StoresTheDisplayLine) {
  // Each tab becomes a blank. A line with the "no result" phrase is cut to "No Result." and the
  // text from "Catalog" on, where a tab stays; with a small c the phrase is not recognised.
  const HeadlineCase cases[] = {
      {"1000 Framebuffer notes", "1000 Framebuffer notes"},
      {"  12 a\tb\t\tc", "  12 a b  c"},
      {"1000 Search produced no result. Here's the Catalog\tfor db", "No Result. Catalog\tfor db"},
      {"Search produced no result. Here's the Catalog", "No Result. Catalog"},
      {"x Search produced no result. Here's the catalog", "x Search produced no result. Here's the catalog"},
      {"", ""},
  };
  for (const HeadlineCase& c : cases)
    EXPECT_EQ(rewriteHeadline(c.line.c_str()), c.stored) << c.line;
  EXPECT_EQ(rewriteHeadline(nullptr), "");
}

TEST(ResultEntryTest, CopiesEverythingItIsGiven) {
  std::uint8_t bytes[] = {0x41, 0x80, 0x07};
  const DocumentId id{3, bytes};
  char headline[] = "  10 a\tb";
  ResultEntry entry("host", "210", "db", headline, "TEXT", &id, 1532, 1);
  // Changing the caller's buffers after construction shows whether the entry still points into
  // them.
  headline[0] = 'X';
  bytes[0] = 0;
  EXPECT_EQ(entry.headline, "  10 a b");
  ASSERT_NE(entry.documentId, nullptr);
  ASSERT_EQ(entry.documentId->size, 3u);
  EXPECT_EQ(entry.documentId->bytes[0], 0x41);
  EXPECT_EQ(entry.size, 1532);
  EXPECT_EQ(entry.isText, 1);

  const ResultEntry copy(entry);
  // A copied entry has an id of its own, so either can be destroyed without the other.
  EXPECT_NE(copy.documentId, entry.documentId);
  EXPECT_EQ(std::memcmp(copy.documentId->bytes, entry.documentId->bytes, 3), 0);
  EXPECT_EQ(copy.headline, entry.headline);
  EXPECT_EQ(copy.server, "host");
}

TEST(ResultEntryTest, AnAbsentIdBecomesAnEmptyOne) {
  const ResultEntry entry("server.down", "foo", "foo", "database unavailable", "foo", nullptr, 0, 0);
  // Callers can read the size without testing the pointer first.
  ASSERT_NE(entry.documentId, nullptr);
  EXPECT_EQ(entry.documentId->size, 0u);
}

}  // namespace
}  // namespace ferret
