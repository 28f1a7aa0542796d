// The editor core against its plain model over seeded random scripts (the
// libFuzzer target fuzz_editor_differential runs the same check on scripts
// of its own), and the scripts that found faults before.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "tests/editor/editor_differential.h"

namespace ferret {
namespace {

std::string run(const std::vector<std::uint8_t>& script) {
  return testing::runEditorDifferential(script.data(), script.size());
}

TEST(EditorDifferential, ScriptsThatCutThroughCharacters) {
  struct Case {
    const char* name;
    std::vector<std::uint8_t> script;
  };
  // Bytes: two initial texts (length, then alphabet indexes), then
  // operations (code % 12) with their arguments. Alphabet indexes: 0 'a',
  // 5 '\r', 6 '\n', 7 0xC3, 8 0xA9.
  const Case cases[] = {
      {"paste a lead byte before a continuation byte", {1, 8, 0, 3, 1, 7}},
      {"replace all CR of CR LF text by nothing", {4, 0, 5, 6, 0, 0, 11, 1, 5, 0, 8, 0}},
      {"replace a match that starts between CR and LF", {3, 0, 5, 6, 1, 0, 11, 2, 6, 0, 1, 0, 0, 0}},
      {"replace a match inside a UTF-8 character, then undo and redo",
       {3, 7, 8, 0, 0, 11, 2, 8, 0, 1, 0, 0, 0, 8, 9}},
      {"find again after a match that ends inside a line end", {4, 0, 5, 6, 0, 0, 10, 1, 5, 0, 0, 0, 10, 1, 5, 0, 0, 0}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(run(c.script), "") << c.name;
}

TEST(EditorDifferential, SeededRandomScripts) {
  std::mt19937 random(20261225);
  for (int round = 0; round < 3000; ++round) {
    std::vector<std::uint8_t> script(8 + random() % 120);
    for (std::uint8_t& byte : script)
      byte = static_cast<std::uint8_t>(random());
    const std::string failure = run(script);
    ASSERT_EQ(failure, "") << "round " << round;
  }
}

}  // namespace
}  // namespace ferret
