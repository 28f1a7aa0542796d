#include "question/lit_headline.h"

#include "base/utf8_sequence.h"

namespace ferret {

std::vector<bool> litCharacters(QuestionWords& words, std::string_view line) {
  const bool utf8 = isUtf8Text(line);
  // The shown character of each byte: in UTF-8 the continuation bytes belong
  // to the character their sequence began.
  std::vector<std::size_t> characterOf(line.size());
  std::size_t characters = 0;
  for (std::size_t at = 0; at < line.size(); ++at) {
    const bool continuation = utf8 && (static_cast<unsigned char>(line[at]) & 0xC0) == 0x80;
    if (!continuation)
      ++characters;
    characterOf[at] = characters - 1;
  }
  std::vector<bool> lit(characters, false);
  for (const WordPlace& place : words.findIn(line))
    for (std::size_t at = place.start; at < place.end; ++at)
      lit[characterOf[at]] = true;
  return lit;
}

}  // namespace ferret
