#include "base/text_file_reader.h"

#include <sys/stat.h>

namespace ferret {

FileHandle openForReading(const char* path) {
  FileHandle file(path == nullptr ? nullptr : std::fopen(path, "rb"), &std::fclose);
  // A directory opens on Linux but reads as nothing: report it as unopenable.
  struct stat info {};
  if (file && ::fstat(::fileno(file.get()), &info) == 0 && S_ISDIR(info.st_mode))
    file.reset();
  return file;
}

std::string_view lineText(const std::string& line) {
  const std::string_view all(line);
  return all.substr(0, all.find('\0'));
}

int TextFileReader::fetch() {
  if (pending_ != kNothingPending) {
    const int c = pending_;
    pending_ = kNothingPending;
    return c;
  }
  return std::getc(file_);
}

int TextFileReader::get() {
  const int c = fetch();
  if (c != '\r')
    return c;
  // Only a CR that belongs to a CR LF pair disappears; look one byte ahead.
  const int next = fetch();
  if (next == '\n')
    return '\n';
  pending_ = next;
  return '\r';
}

std::optional<std::string> TextFileReader::readLine(std::size_t limit) {
  std::string line;
  while (line.size() < limit) {
    const int c = get();
    if (c == EOF)
      break;
    line.push_back(static_cast<char>(c));
    if (c == '\n')
      break;
  }
  if (line.empty())
    return std::nullopt;
  return line;
}

std::string TextFileReader::readAll(std::size_t limit) {
  std::string text;
  for (int c = get(); c != EOF; c = get()) {
    text.push_back(static_cast<char>(c));
    if (text.size() >= limit)
      break;
  }
  return text;
}

}  // namespace ferret
