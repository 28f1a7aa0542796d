// Template part of word_tokenizer.h.
#pragma once

namespace ferret {

template <typename Visit>
void forEachWord(std::string_view text, Visit visit) {
  std::string word;
  std::size_t length = 0;  // length of the current run, kept even past the cap
  auto finish = [&] {
    if (length > 0 && length <= kMaxWordLength)
      visit(word);
    word.clear();
    length = 0;
  };
  for (char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (!isWordByte(byte)) {
      finish();
      continue;
    }
    if (++length <= kMaxWordLength)
      word.push_back(byte >= 'A' && byte <= 'Z' ? static_cast<char>(byte - 'A' + 'a') : c);
  }
  finish();
}

}  // namespace ferret
