/*
 * Builds a fixed list of byte sequences for the cursor and editing keys and merges it into the
 * toolkit's terminal table. The list is made once, on first use, from one array of eight key
 * variants per key. withCommonSequences then drops from the terminal's table what the list covers,
 * puts in front the sequences the toolkit's own table would not read correctly, and appends the
 * rest. installCommonKeySequences hands the result to the keyboard.
 */
#include "app/ui/key_sequences.h"

#include <array>
#include <cstring>
#include <set>

namespace ferret {

using finalcut::FKey;
using finalcut::FKeyMap;

namespace {

/// A key and its seven modified forms, in the order of the xterm modifier
/// less one: Shift 1, Alt 2, Ctrl 4 added up.
using Variants = std::array<FKey, 8>;

// Takes the name twice because the toolkit spells the plain key with a capital (Up) and the
// modified ones without (Shift_up). The order of the entries is the index the functions below
// compute, so it must stay.
#define FERRET_VARIANTS(Plain, lower)                                                                   \
  Variants {                                                                                            \
    FKey::Plain, FKey::Shift_##lower, FKey::Meta_##lower, FKey::Shift_Meta_##lower, FKey::Ctrl_##lower, \
        FKey::Shift_Ctrl_##lower, FKey::Ctrl_Meta_##lower, FKey::Shift_Ctrl_Meta_##lower                \
  }

// These add up to an index into Variants: kCtrl | kShift is 5, the Shift_Ctrl form.
constexpr std::size_t kShift = 1;
constexpr std::size_t kCtrl = 4;

struct LetterKey {
  char letter;
  Variants keys;
};

struct TildeKey {
  int number;
  Variants keys;
};

void addLetterForms(std::vector<KeySequence>& out, const LetterKey& key) {
  out.push_back({std::string("\033[") + key.letter, key.keys[0]});
  out.push_back({std::string("\033O") + key.letter, key.keys[0]});
  // The number sent is the index plus one: for the Up key, index 5 (Shift and Ctrl) gives ESC
  // [1;6A.
  for (std::size_t modifier = 1; modifier < key.keys.size(); ++modifier)
    out.push_back({"\033[1;" + std::to_string(modifier + 1) + key.letter, key.keys[modifier]});
}

void addTildeForms(std::vector<KeySequence>& out, const TildeKey& key) {
  const std::string start = "\033[" + std::to_string(key.number);
  out.push_back({start + "~", key.keys[0]});
  for (std::size_t modifier = 1; modifier < key.keys.size(); ++modifier)
    out.push_back({start + ";" + std::to_string(modifier + 1) + "~", key.keys[modifier]});
  out.push_back({start + "^", key.keys[kCtrl]});
  out.push_back({start + "$", key.keys[kShift]});
  out.push_back({start + "@", key.keys[kCtrl | kShift]});
}

std::vector<KeySequence> makeCommonKeySequences() {
  const Variants up = FERRET_VARIANTS(Up, up);
  const Variants down = FERRET_VARIANTS(Down, down);
  const Variants right = FERRET_VARIANTS(Right, right);
  const Variants left = FERRET_VARIANTS(Left, left);
  const Variants home = FERRET_VARIANTS(Home, home);
  const Variants end = FERRET_VARIANTS(End, end);
  const Variants insert = FERRET_VARIANTS(Insert, insert);
  const Variants del = FERRET_VARIANTS(Del_char, del_char);
  const Variants pageUp = FERRET_VARIANTS(Page_up, page_up);
  const Variants pageDown = FERRET_VARIANTS(Page_down, page_down);
  std::vector<KeySequence> sequences;
  for (const LetterKey& key : {LetterKey{'A', up}, LetterKey{'B', down}, LetterKey{'C', right}, LetterKey{'D', left},
                               LetterKey{'H', home}, LetterKey{'F', end}})
    addLetterForms(sequences, key);
  for (const TildeKey& key : {TildeKey{1, home}, TildeKey{7, home}, TildeKey{4, end}, TildeKey{8, end},
                              TildeKey{2, insert}, TildeKey{3, del}, TildeKey{5, pageUp}, TildeKey{6, pageDown}})
    addTildeForms(sequences, key);
  return sequences;
}

#undef FERRET_VARIANTS

// The null and zero-length tests let unused table entries pass through a search without matching,
// and keep memcmp from a null pointer.
bool sameSequence(const std::string& bytes, const char* sequence, std::size_t length) {
  return sequence != nullptr && length != 0 && bytes.size() == length &&
         std::memcmp(bytes.data(), sequence, length) == 0;
}

// Does not test sequence for null; withCommonSequences does so before it calls.
bool isCommonSequence(const char* sequence, std::size_t length) {
  for (const KeySequence& common : commonKeySequences())
    if (common.bytes.size() == length && std::memcmp(common.bytes.data(), sequence, length) == 0)
      return true;
  return false;
}

}  // namespace

// The table made by withCommonSequences points into these strings, so the vector must live as long
// as the program and must not change.
const std::vector<KeySequence>& commonKeySequences() {
  static const std::vector<KeySequence> sequences = makeCommonKeySequences();
  return sequences;
}

FKey lookUpSequence(const std::string& bytes, const FKeyMap::KeyCapMapType& terminal,
                    const FKeyMap::KeyMapType& known) {
  // Unused entries are skipped here, not taken as the end. For a table without gaps, such as kept
  // below, this finds the same entry as a search that stops at the first empty one.
  for (const FKeyMap::KeyCapMap& entry : terminal)
    if (sameSequence(bytes, entry.string, entry.length))
      return entry.num;
  for (const FKeyMap::KeyMap& entry : known)
    if (sameSequence(bytes, entry.string, entry.length))
      return entry.num;
  return FKey::None;
}

FKeyMap::KeyCapMapType withCommonSequences(const FKeyMap::KeyCapMapType& terminal, const FKeyMap::KeyMapType& known) {
  // The toolkit reads its terminal table up to the first empty entry.
  FKeyMap::KeyCapMapType kept{};
  std::size_t keptCount = 0;
  std::set<std::string> seen;
  for (const FKeyMap::KeyCapMap& entry : terminal) {
    if (entry.string == nullptr || entry.length == 0)
      break;
    // A sequence from the common list is dropped even if the terminal names the right key, since
    // the loop over the common ones adds it again where needed. Of repeated sequences the first
    // stays, the one a lookup would find.
    if (isCommonSequence(entry.string, entry.length) || !seen.emplace(entry.string, entry.length).second)
      continue;
    kept[keptCount++] = entry;
  }
  FKeyMap::KeyCapMapType result{};
  std::size_t count = 0;
  // By now kept holds no common sequence, so the lookup is in effect one in known. A sequence that
  // known already reads as the right key takes up no slot.
  for (const KeySequence& common : commonKeySequences())
    if (count < result.size() && lookUpSequence(common.bytes, kept, known) != common.key)
      result[count++] = {common.key, common.bytes.c_str(), common.bytes.size(), {}};
  // If the table fills up, the last of the terminal's own entries are lost, not the common ones.
  // Slots left over stay empty and mark the end.
  for (std::size_t index = 0; index < keptCount && count < result.size(); ++index)
    result[count++] = kept[index];
  return result;
}

void installCommonKeySequences() {
  finalcut::FKeyboard::getInstance().setTermcapMap(withCommonSequences(FKeyMap::getKeyCapMap(), FKeyMap::getKeyMap()));
}

}  // namespace ferret
