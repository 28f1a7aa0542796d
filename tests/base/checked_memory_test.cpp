#include "base/checked_memory.h"

#include <gtest/gtest.h>

#include <climits>
#include <new>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "base/error_box.h"
#include "tests/support/error_box_recorder.h"

namespace ferret {
namespace {

struct AppendCase {
  const char* destination;
  const char* source;
  std::size_t n;
  std::size_t capacity;
  const char* expected;
};

class AppendBoundedTest : public ::testing::TestWithParam<AppendCase> {};

TEST_P(AppendBoundedTest, KeepsWithinCapacity) {
  const AppendCase& c = GetParam();
  char buffer[64] = {};
  std::strcpy(buffer, c.destination);
  std::string source = c.source;
  appendBounded(buffer, source.c_str(), c.n, c.capacity);
  EXPECT_STREQ(buffer, c.expected);
  EXPECT_EQ(source, c.source);  // the source is unchanged
  EXPECT_LT(std::strlen(buffer), c.capacity);
}

INSTANTIATE_TEST_SUITE_P(Cases, AppendBoundedTest, ::testing::Values(
    AppendCase{"xyz", "abcdef", 3, 18, "xyzabc"},
    AppendCase{"xyz", "abcdef", 10, 6, "xyzab"},
    AppendCase{"xyz", "abcdef", 10, 18, "xyzabcdef"},
    AppendCase{"", "abcdef", 6, 4, "abc"},
    AppendCase{"xyz", "abc", 3, 4, "xyz"},   // already full
    AppendCase{"xy", "", 5, 18, "xy"}));

TEST(CheckedAllocTest, ZeroBytesGivesAnEmptyBlock) {
  void* block = checkedAlloc(0);
  EXPECT_NE(block, nullptr);
  releaseMemory(block);
}

TEST(CheckedAllocTest, ReallocOfNullAllocatesAndKeepsContent) {
  char* block = static_cast<char*>(checkedRealloc(nullptr, 4));
  std::memcpy(block, "abc", 4);
  block = static_cast<char*>(checkedRealloc(block, 4000));
  EXPECT_STREQ(block, "abc");
  releaseMemory(block);
  releaseMemory(nullptr);  // ignored
}

TEST(DuplicateStringTest, CopiesAndKeepsNull) {
  EXPECT_EQ(duplicateString(nullptr), nullptr);
  char* copy = duplicateString("ferret");
  EXPECT_STREQ(copy, "ferret");
  releaseMemory(copy);
}

TEST(CheckPtrTest, ReportsNullAndGoesOn) {
  testing::ErrorBoxRecorder shown;
  checkPtr(&shown);
  checkPtr(nullptr);
  ASSERT_EQ(shown.messages.size(), 1u);
  EXPECT_EQ(shown.messages[0], "checkPtr found a NULL pointer");
}

// Exhaustion is simulated with requests no heap can satisfy; the sanitizer
// build is told to return null instead of aborting, by the default options
// at the end of this file, so that a plain ctest run sees it too.
TEST(OutOfMemoryDeathTest, CheckedAllocEndsWithStatus255) {
  EXPECT_EXIT(checkedAlloc(SIZE_MAX / 2), ::testing::ExitedWithCode(255),
              "Fatal Error: Out of memory!\nExiting program...");
}

TEST(OutOfMemoryDeathTest, OperatorNewEndsTheSameWay) {
  // AddressSanitizer's operator new reports exhaustion itself instead of
  // calling the new handler, so exercise the installed handler directly there.
#if defined(__SANITIZE_ADDRESS__)
  std::new_handler handler = std::get_new_handler();
  ASSERT_NE(handler, nullptr);
  EXPECT_EXIT(handler(), ::testing::ExitedWithCode(255), "Fatal Error: Out of memory!\nExiting program...");
#else
  EXPECT_EXIT(
      {
        std::vector<char> huge;
        huge.reserve(SIZE_MAX / 4);
        std::abort();  // not reached
      },
      ::testing::ExitedWithCode(255), "Fatal Error: Out of memory!");
#endif
}

}  // namespace
}  // namespace ferret

#if defined(__SANITIZE_ADDRESS__)
// AddressSanitizer's own hook for its defaults; ASAN_OPTIONS still adds to
// and overrides them.
extern "C" const char* __asan_default_options() {
  return "allocator_may_return_null=1";
}
#endif
