// Reads arbitrary bytes as a question file. Whatever the file holds, the
// reader stops at its end, keeps every text within its limit and leaves a
// question that can be written again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "question/question_file.h"
#include "sources/type_table.h"
#include "tests/fuzz/scratch_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  ferret::typeTable = {ferret::TypeEntry{"TEXT", 1}, ferret::TypeEntry{"GIF", 0}};
  static const ferret::testing::ScratchFile scratch("/tmp/fuzz-question-XXXXXX");
  scratch.write(data, size);
  ferret::QuestionData question;
  ferret::readQuestionFile(scratch.path().c_str(), question);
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
  if (ferret::writeQuestionFile(scratch.path().c_str(), question) != 0)
    std::abort();
  return 0;
}
