#include "base/file_names.h"

#include <gtest/gtest.h>

#include <string>

namespace ferret {
namespace {

TEST(FileNamesTest, DefaultExtensionIsAddedOnlyToANameWithoutOne) {
  struct Case {
    const char* typed;
    const char* expected;
  };
  const Case cases[] = {
      {"weather", "weather.qst"},
      {"/home/u/questions/weather", "/home/u/questions/weather.qst"},
      {"weather.qst", "weather.qst"},
      {"weather.txt", "weather.txt"},     // an extension of the user's own stays
      {"archive.d/weather", "archive.d/weather.qst"},  // a dot in a directory is no extension
      {".hidden", ".hidden.qst"},         // a leading dot is no extension
      {"notes.", "notes."},
      {"/home/u/questions/", "/home/u/questions/"},  // a directory stays a directory
      {"", ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(withDefaultExtension(c.typed, ".qst"), c.expected) << c.typed;
}

}  // namespace
}  // namespace ferret
