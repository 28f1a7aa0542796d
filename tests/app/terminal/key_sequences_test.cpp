// The common encodings of the cursor and editing keys win over what the
// terminal's description says, and the description's other keys stay.

// GoogleTest first: the toolkit's headers define names that <sys/wait.h> uses.
#include <gtest/gtest.h>

#include "app/ui/key_sequences.h"

namespace ferret {
namespace {

using finalcut::FKey;
using finalcut::FKeyMap;

FKeyMap::KeyCapMap entry(FKey key, const char* bytes) {
  return {key, bytes, std::char_traits<char>::length(bytes), {}};
}

/// A terminal description as xterm-256color gives it inside tmux: Home and
/// End only in their SS3 forms, the VT220 Home taken by the Find key, one
/// sequence twice, and function keys that must survive.
FKeyMap::KeyCapMapType xtermLikeTerminal() {
  FKeyMap::KeyCapMapType terminal{};
  terminal[0] = entry(FKey::Home, "\033OH");
  terminal[1] = entry(FKey::End, "\033OF");
  terminal[2] = entry(FKey::Find, "\033[1~");
  terminal[3] = entry(FKey::F3, "\033OR");
  terminal[4] = entry(FKey::F3, "\033OR");
  terminal[5] = entry(FKey::Scroll_backward, "\033[1;2A");
  terminal[6] = entry(FKey::F5, "\033[15~");
  return terminal;
}

std::size_t filled(const FKeyMap::KeyCapMapType& map) {
  std::size_t count = 0;
  for (const auto& item : map)
    count += item.string != nullptr && item.length != 0 ? 1 : 0;
  return count;
}

TEST(KeySequences, EveryCommonEncodingReadsAsItsKey) {
  for (const FKeyMap::KeyCapMapType& terminal : {xtermLikeTerminal(), FKeyMap::KeyCapMapType{}}) {
    const FKeyMap::KeyCapMapType result = withCommonSequences(terminal, FKeyMap::getKeyMap());
    for (const KeySequence& common : commonKeySequences())
      EXPECT_EQ(lookUpSequence(common.bytes, result, FKeyMap::getKeyMap()), common.key)
          << "ESC" << common.bytes.substr(1);
  }
}

TEST(KeySequences, TheEncodingsTerminalsSend) {
  struct Case {
    const char* bytes;
    FKey key;
  };
  const Case cases[] = {
      {"\033[1~", FKey::Home},
      {"\033[4~", FKey::End},  // tmux, screen, the Linux console
      {"\033[7~", FKey::Home},
      {"\033[8~", FKey::End},  // rxvt
      {"\033OH", FKey::Home},
      {"\033[F", FKey::End},  // xterm
      {"\033[2~", FKey::Insert},
      {"\033[3~", FKey::Del_char},
      {"\033[5~", FKey::Page_up},
      {"\033[6~", FKey::Page_down},
      {"\033OA", FKey::Up},
      {"\033[D", FKey::Left},
      {"\033[1;5F", FKey::Ctrl_end},
      {"\033[1;2A", FKey::Shift_up},
      {"\033[1;6D", FKey::Shift_Ctrl_left},
      {"\033[6;5~", FKey::Ctrl_page_down},
      {"\033[3;2~", FKey::Shift_del_char},
      {"\033[1;5~", FKey::Ctrl_home},
      {"\033[7^", FKey::Ctrl_home},
      {"\033[8$", FKey::Shift_end},
      {"\033[2@", FKey::Shift_Ctrl_insert},
      {"\033[4;3~", FKey::Meta_end},
      {"\033[1;8B", FKey::Shift_Ctrl_Meta_down},
  };
  const FKeyMap::KeyCapMapType result = withCommonSequences(xtermLikeTerminal(), FKeyMap::getKeyMap());
  for (const Case& test : cases)
    EXPECT_EQ(lookUpSequence(test.bytes, result, FKeyMap::getKeyMap()), test.key) << "ESC" << (test.bytes + 1);
}

TEST(KeySequences, TheTerminalsOtherKeysStayAndRepeatsGo) {
  const FKeyMap::KeyCapMapType result = withCommonSequences(xtermLikeTerminal(), FKeyMap::getKeyMap());
  EXPECT_EQ(lookUpSequence("\033OR", result, FKeyMap::getKeyMap()), FKey::F3);
  EXPECT_EQ(lookUpSequence("\033[15~", result, FKeyMap::getKeyMap()), FKey::F5);
  std::size_t threes = 0;
  for (const auto& item : result)
    threes += item.string != nullptr && std::string(item.string, item.length) == "\033OR" ? 1 : 0;
  EXPECT_EQ(threes, 1U);
  // Only what the tables would read wrongly is added: far fewer than all.
  EXPECT_LT(filled(result), commonKeySequences().size());
}

TEST(KeySequences, AFullTerminalTableLosesItsLastEntriesNotTheCommonOnes) {
  FKeyMap::KeyCapMapType terminal{};
  static std::vector<std::string> names;
  names.clear();
  for (std::size_t index = 0; index < terminal.size(); ++index)
    names.push_back("\033[" + std::to_string(100 + index) + "z");
  for (std::size_t index = 0; index < terminal.size(); ++index)
    terminal[index] = entry(FKey::F12, names[index].c_str());
  const FKeyMap::KeyCapMapType result = withCommonSequences(terminal, FKeyMap::getKeyMap());
  EXPECT_EQ(filled(result), result.size());
  EXPECT_EQ(lookUpSequence("\033[1~", result, FKeyMap::getKeyMap()), FKey::Home);
  EXPECT_EQ(lookUpSequence(names.front(), result, FKeyMap::getKeyMap()), FKey::F12);
}

}  // namespace
}  // namespace ferret
