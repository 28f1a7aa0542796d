// Reads arbitrary bytes as a question file. Whatever the file holds, the
// reader stops at its end, keeps every text within its limit and leaves a
// question that can be written again.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "question/question_file.h"
#include "sources/type_table.h"

namespace {

// One file per fuzzing process, rewritten for every input.
const std::string& scratchFile() {
  static const std::string path = [] {
    char name[] = "/tmp/fuzz-question-XXXXXX";
    const int fd = ::mkstemp(name);
    if (fd < 0)
      std::abort();
    ::close(fd);
    return std::string(name);
  }();
  return path;
}

void writeInput(const std::uint8_t* data, std::size_t size) {
  std::FILE* file = std::fopen(scratchFile().c_str(), "wb");
  if (file == nullptr)
    std::abort();
  if (size > 0 && std::fwrite(data, 1, size, file) != size)
    std::abort();
  std::fclose(file);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  ferret::typeTable = {ferret::TypeEntry{"TEXT", 1}, ferret::TypeEntry{"GIF", 0}};
  writeInput(data, size);
  ferret::QuestionData question;
  ferret::readQuestionFile(scratchFile().c_str(), question);
  if (question.query.size() > ferret::kQueryTextLimit || question.maxDocsText.size() > ferret::kMaxDocsTextLimit)
    std::abort();
  if (question.documentCount != static_cast<std::int16_t>(question.resultEntries.count()))
    std::abort();
  for (std::size_t i = 0; i < question.resultEntries.count(); ++i) {
    const ferret::ResultEntry& entry = question.resultEntries.at(i);
    if (entry.server.size() > ferret::kQuestionWordLimit || entry.headline.size() > ferret::kQuestionHeadlineLimit)
      std::abort();
  }
  for (const std::string& name : question.selectedSources.items())
    if (name.empty() || name.size() > ferret::kQuestionNameLimit)
      std::abort();
  question.rebuildResultLines();
  if (ferret::writeQuestionFile(scratchFile().c_str(), question) != 0)
    std::abort();
  return 0;
}
