// Feeds arbitrary bytes to ferret-server's request handler as one request
// body, on a small database made at start-up. Nothing may crash, leak or
// read past the input; every answer must fit the connection's limit and
// decode as the response a client expects.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "protocol/initialize_units.h"
#include "protocol/owned_units.h"
#include "protocol/search_units.h"
#include "server/answer/database.h"
#include "server/answer/database_search.h"
#include "server/answer/request_handler.h"

namespace {

using namespace ferret;

ServedDatabases* databases = nullptr;
Searcher* searcher = nullptr;
std::filesystem::path corpusDirectory;

void removeCorpus() {
  std::error_code ignored;
  std::filesystem::remove_all(corpusDirectory, ignored);
}

void writeFile(const std::string& name, const std::string& text) {
  std::ofstream(corpusDirectory / name, std::ios::binary) << text;
}

void makeDatabase() {
  std::string pattern = (std::filesystem::temp_directory_path() / "ferret-fuzz-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr)
    std::abort();
  corpusDirectory = pattern;
  std::atexit(removeCorpus);
  writeFile("otter.txt", "Otters\nThe otter swims in the river and eats fish.\n");
  writeFile("badger.txt", "Badgers\nThe badger digs a sett.\n");
  writeFile("page.html", "<html><title>River</title><body>kingfisher &amp; heron</body></html>");
  writeFile("long.txt", std::string(40000, 'x'));
  // The index lies in a hidden directory, which the walk skips.
  databases = new ServedDatabases({{"animals", corpusDirectory, ""}}, corpusDirectory / ".index");
  std::string error;
  if (!databases->update({}, {}, error))
    std::abort();
  searcher = databases->openSearcher(error).release();
  if (searcher == nullptr)
    std::abort();
}

/// Aborts unless body decodes, to its last byte, as the response to a request of pduType.
void checkDecodes(const ResponseBody& body, std::uint8_t pduType) {
  const std::uint8_t* begin = body.data();
  const std::uint8_t* end = begin + body.size();
  if (pduType == kInitializeRequestPdu && body.size() > 2 && body[2] == kInitializeResponsePdu) {
    InitializeResponse* response = nullptr;
    const std::uint8_t* stop = decodeInitializeResponse(response, begin, end);
    const OwnedInitializeResponse owner(response);
    if (stop != end)
      std::abort();
    return;
  }
  SearchResponse* response = nullptr;
  const std::uint8_t* stop = decodeSearchResponse(response, begin, end);
  const OwnedSearchResponse owner(response);
  if (stop != end)
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (databases == nullptr)
    makeDatabase();
  const RequestHandler handler(*searcher);
  ConnectionLimits limits;
  const HandledRequest handled = handler.handle({data, size}, limits);
  if (!handled.body)
    return 0;  // the connection would be closed: allowed when nothing fits
  if (handled.body->size() > static_cast<std::size_t>(limits.maximumResponseBody))
    std::abort();
  checkDecodes(*handled.body, size > 2 ? data[2] : 0);
  return 0;
}
