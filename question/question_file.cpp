#include "question/question_file.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/atomic_file_write.h"
#include "base/character_classes.h"
#include "base/decimal_reader.h"
#include "base/error_box.h"
#include "base/text_file_reader.h"
#include "session/text_filters.h"
#include "sources/type_table.h"

namespace ferret {
namespace {

constexpr const char* kLineEnd = "\r\n";
constexpr unsigned kSignedByteHigh = 0xff00;  // a byte of 80-FF widened as a signed char
constexpr std::uint8_t kFirstHighByte = 0x80;

void showOpenError(const char* path) {
  showErrorBox(("Error opening file '" + std::string(path == nullptr ? "" : path) + "'").c_str());
}

// A text as one line of the file: no CR or LF inside it.
std::string oneLine(std::string_view text) {
  std::string line(text);
  std::replace(line.begin(), line.end(), '\r', ' ');
  std::replace(line.begin(), line.end(), '\n', ' ');
  return line;
}

std::string hexByte(std::uint8_t byte) {
  const unsigned value = byte >= kFirstHighByte ? (kSignedByteHigh | byte) : byte;
  char digits[8];
  std::snprintf(digits, sizeof digits, "%x", value);
  return digits;
}

std::string idLine(const DocumentId* id, std::int32_t size) {
  const std::uint32_t count = id == nullptr || id->bytes == nullptr ? 0 : id->size;
  std::string line = std::to_string(count) + " ";
  for (std::uint32_t i = 0; i < count; ++i)
    line += hexByte(id->bytes[i]) + " ";
  return line + " " + std::to_string(size) + kLineEnd;
}

std::string entryText(const ResultEntry& entry) {
  // A server may name no type; the fields line needs four words to read back.
  const std::string& type = entry.type.empty() ? std::string(kTextDocumentType) : entry.type;
  return oneLine(entry.server + " " + entry.port + " " + entry.database + " " + type) + kLineEnd +
         oneLine(entry.headline) + kLineEnd + idLine(entry.documentId, entry.size);
}

std::string questionText(const QuestionData& question) {
  std::string text = oneLine(question.query) + kLineEnd + oneLine(question.maxDocsText) + kLineEnd;
  text += std::to_string(question.resultEntries.count()) + " ";
  for (std::size_t i = 0; i < question.resultEntries.count(); ++i)
    text += entryText(question.resultEntries.at(i));
  for (const std::string& name : question.selectedSources.items())
    text += oneLine(name) + kLineEnd;
  return text;
}

int hexDigit(char c) {
  if (isDigit(c))
    return c - '0';
  if (c >= 'a' && c <= 'f')
    return c - 'a' + 10;
  if (c >= 'A' && c <= 'F')
    return c - 'A' + 10;
  return -1;
}

// What a text read from the file holds: a NUL byte ends it.
std::string textOf(std::string_view bytes) {
  return std::string(bytes.substr(0, bytes.find('\0')));
}

// A cursor over the whole file, with the reads the format needs. Every read
// stops at the end of the text; numbers that would overflow are clamped.
class QuestionScanner {
 public:
  explicit QuestionScanner(std::string_view text) : text_(text) {}

  bool atEnd() const { return position_ >= text_.size(); }
  std::size_t position() const { return position_; }
  void rewind(std::size_t position) { position_ = position; }
  std::string_view rest() const { return text_.substr(std::min(position_, text_.size())); }
  void skipToEnd() { position_ = text_.size(); }

  // The rest of the current line, cut to limit; sets hadLineEnd when the line
  // feed was there (and consumed). No value at the end of the text.
  std::optional<std::string> line(std::size_t limit, bool& hadLineEnd) {
    if (atEnd())
      return std::nullopt;
    const std::size_t end = std::min(text_.find('\n', position_), text_.size());
    std::string result = textOf(text_.substr(position_, std::min(end - position_, limit)));
    hadLineEnd = end < text_.size();
    position_ = hadLineEnd ? end + 1 : end;
    return result;
  }

  // The rest of the current line as the file has it (NUL bytes included);
  // sets hadLineEnd as line() does.
  std::optional<std::string_view> rawLine(bool& hadLineEnd) {
    if (atEnd())
      return std::nullopt;
    const std::size_t end = std::min(text_.find('\n', position_), text_.size());
    const std::string_view result = text_.substr(position_, end - position_);
    hadLineEnd = end < text_.size();
    position_ = hadLineEnd ? end + 1 : end;
    return result;
  }

  void skipWhiteSpace() {
    while (!atEnd() && isWhiteSpace(text_[position_]))
      ++position_;
  }

  // A word after white space, cut to limit; no value at the end of the text.
  std::optional<std::string> word(std::size_t limit) {
    skipWhiteSpace();
    const std::size_t start = position_;
    while (!atEnd() && !isWhiteSpace(text_[position_]))
      ++position_;
    if (position_ == start)
      return std::nullopt;
    return textOf(text_.substr(start, std::min(position_ - start, limit)));
  }

  // A signed decimal number after white space, as "%ld" reads it.
  std::optional<long> decimal() {
    constexpr long kMaximum = std::numeric_limits<std::int32_t>::max();
    const std::optional<DecimalNumber> number = readDecimal(text_.substr(position_), -kMaximum, kMaximum);
    if (!number)
      return std::nullopt;
    position_ += number->length;
    return number->value;
  }

  // A hexadecimal number after white space, as "%x" reads it; only its low
  // bits are kept, which is all an id byte needs.
  std::optional<std::uint32_t> hex() {
    skipWhiteSpace();
    const bool negative = takeSign();
    if (text_.substr(position_, 2) == "0x" || text_.substr(position_, 2) == "0X")
      if (position_ + 2 < text_.size() && hexDigit(text_[position_ + 2]) >= 0)
        position_ += 2;
    if (atEnd() || hexDigit(text_[position_]) < 0)
      return std::nullopt;
    std::uint32_t value = 0;
    for (; !atEnd() && hexDigit(text_[position_]) >= 0; ++position_)
      value = (value << 4) | static_cast<std::uint32_t>(hexDigit(text_[position_]));
    return negative ? 0u - value : value;
  }

  bool takeOne() {
    if (atEnd())
      return false;
    ++position_;
    return true;
  }

 private:
  bool takeSign() {
    if (atEnd() || (text_[position_] != '+' && text_[position_] != '-'))
      return false;
    return text_[position_++] == '-';
  }

  std::string_view text_;
  std::size_t position_ = 0;
};

std::optional<std::vector<std::uint8_t>> readIdBytes(QuestionScanner& scanner) {
  const std::optional<long> count = scanner.decimal();
  if (!count || *count < 0 || !scanner.takeOne())
    return std::nullopt;
  std::vector<std::uint8_t> bytes;
  for (long i = 0; i < *count; ++i) {
    const std::optional<std::uint32_t> number = scanner.hex();
    if (!number)
      return std::nullopt;  // also ends a count larger than the bytes present
    bytes.push_back(static_cast<std::uint8_t>(*number & 0xff));
  }
  return bytes;
}

// The words of a line (white space between them), each cut to limit.
std::vector<std::string> wordsOf(std::string_view line, std::size_t limit) {
  QuestionScanner scanner(line);
  std::vector<std::string> words;
  while (std::optional<std::string> word = scanner.word(limit))
    words.push_back(std::move(*word));
  return words;
}

// The three lines of one entry as the file has them; fewer at the end of the file.
struct EntryLines {
  std::vector<std::string_view> lines;
};

EntryLines takeEntryLines(QuestionScanner& scanner) {
  constexpr std::size_t kEntryLineCount = 3;
  EntryLines taken;
  bool hadLineEnd = true;
  while (hadLineEnd && taken.lines.size() < kEntryLineCount) {
    const std::optional<std::string_view> line = scanner.rawLine(hadLineEnd);
    if (!line)
      break;
    taken.lines.push_back(*line);
  }
  return taken;
}

// The entry the three lines make, or none when they do not make one.
std::unique_ptr<ResultEntry> parseEntry(const EntryLines& taken) {
  if (taken.lines.size() != 3)
    return nullptr;
  const std::vector<std::string> fields = wordsOf(taken.lines[0], kQuestionWordLimit);
  if (fields.size() != 4)
    return nullptr;
  QuestionScanner headlineLine(taken.lines[1]);
  headlineLine.skipWhiteSpace();  // the blanks in front of a low score
  const std::string headline = textOf(headlineLine.rest().substr(0, kQuestionHeadlineLimit));
  QuestionScanner idLine(taken.lines[2]);
  std::optional<std::vector<std::uint8_t>> bytes = readIdBytes(idLine);
  const std::optional<long> size = bytes ? idLine.decimal() : std::nullopt;
  idLine.skipWhiteSpace();
  if (!size || !idLine.atEnd())
    return nullptr;
  DocumentId id{static_cast<std::uint32_t>(bytes->size()), bytes->empty() ? nullptr : bytes->data()};
  const std::int16_t isText = typeTextFlag(findTypeIndex(fields[3].c_str()));
  return std::make_unique<ResultEntry>(fields[0].c_str(), fields[1].c_str(), fields[2].c_str(), headline.c_str(),
                                       fields[3].c_str(), &id, static_cast<std::int32_t>(*size), isText);
}

// Whether lines that make no entry are a damaged one rather than the source
// names that follow when the entry count is larger than the entries: the
// first line holds the four fields, or the third starts like an id line.
bool isDamagedEntry(const EntryLines& taken) {
  if (!taken.lines.empty() && wordsOf(taken.lines[0], kQuestionWordLimit).size() == 4)
    return true;
  if (taken.lines.size() < 3)
    return false;
  QuestionScanner idLine(taken.lines[2]);
  return idLine.decimal().has_value() && (idLine.atEnd() || isWhiteSpace(idLine.rest().front()));
}

void reportDamagedEntries(const char* path, long damaged) {
  if (damaged == 0)
    return;
  const std::string count = std::to_string(damaged) + (damaged == 1 ? " damaged result entry" : " damaged result entries");
  showErrorBox(("Question file '" + std::string(path) + "': " + count + " dropped").c_str());
}

// The entries, three lines each. A damaged entry is dropped and the next one
// read; lines that are no entry at all end the entries, and they and the
// rest of the file are the source names.
void readEntries(QuestionScanner& scanner, QuestionData& question, const char* path) {
  const std::optional<long> count = scanner.decimal();
  scanner.skipWhiteSpace();
  const long wanted = std::max(0L, count.value_or(0));
  long damaged = 0;
  for (long slot = 0; slot < wanted && !scanner.atEnd(); ++slot) {
    const std::size_t start = scanner.position();
    const EntryLines taken = takeEntryLines(scanner);
    if (std::unique_ptr<ResultEntry> entry = parseEntry(taken)) {
      question.resultEntries.append(std::move(entry));
    } else if (isDamagedEntry(taken)) {
      ++damaged;
    } else {
      scanner.rewind(start);
      break;
    }
  }
  const std::size_t read = question.resultEntries.count();
  question.documentCount = static_cast<std::int16_t>(std::min<std::size_t>(read, std::numeric_limits<std::int16_t>::max()));
  reportDamagedEntries(path, damaged);
}

void readSourceNames(QuestionScanner& scanner, QuestionData& question) {
  bool hadLineEnd = false;
  while (std::optional<std::string> name = scanner.line(kQuestionNameLimit, hadLineEnd))
    if (hadLineEnd && !name->empty())
      question.selectedSources.insert(*name);
}

}  // namespace

int writeQuestionFile(const char* path, const QuestionData& question) {
  if (writeFileAtomically(path, questionText(question)) == 0)
    return 0;
  showOpenError(path);
  return -1;
}

int readQuestionFile(const char* path, QuestionData& question) {
  FileHandle file = openForReading(path);
  if (!file) {
    showOpenError(path);
    return -1;
  }
  const std::string text = TextFileReader(file.get()).readAll(kQuestionFileLimit);
  file.reset();
  QuestionScanner scanner(text);
  bool hadLineEnd = false;
  const std::optional<std::string> query = scanner.line(kQueryTextLimit, hadLineEnd);
  if (!query)
    return -1;
  question.setQuery(*query);
  const std::optional<std::string> maxDocs = scanner.line(kMaxDocsTextLimit, hadLineEnd);
  if (!maxDocs)
    return -1;
  question.setMaxDocsText(*maxDocs);
  readEntries(scanner, question, path);
  readSourceNames(scanner, question);
  return 0;
}

}  // namespace ferret
