// Template part of word_tokenizer.h.
#pragma once

namespace ferret {

template <typename Visit>
void forEachWordAt(std::string_view text, Visit visit) {
  std::string word;
  std::size_t start = 0;
  std::size_t length = 0;  // length of the current run, kept even past the cap
  auto finish = [&] {
    if (length > 0 && length <= kMaxWordLength)
      visit(static_cast<const std::string&>(word), start);
    word.clear();
    length = 0;
  };
  for (std::size_t at = 0; at < text.size(); ++at) {
    const char c = text[at];
    const auto byte = static_cast<unsigned char>(c);
    if (!isWordByte(byte)) {
      finish();
      continue;
    }
    if (length == 0)
      start = at;
    if (++length <= kMaxWordLength)
      word.push_back(byte >= 'A' && byte <= 'Z' ? static_cast<char>(byte - 'A' + 'a') : c);
  }
  finish();
}

template <typename Visit>
void forEachWord(std::string_view text, Visit visit) {
  forEachWordAt(text, [&](const std::string& word, std::size_t) { visit(word); });
}

}  // namespace ferret
