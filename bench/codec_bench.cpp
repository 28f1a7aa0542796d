// The codec's speed on the client's real messages, each beside a memcpy of
// the same bytes in the same run:
//   Encode/SearchRequest       the client's search request (10 relevant documents)
//   Decode/SearchResponse      a full response: 40 document headers, about 29000 bytes
//   Decode/RetrievalResponse   a response carrying a 27000-byte document text
// After the runs the program prints each operation's time as a multiple of
// the copy of its bytes.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "base/checked_memory.h"
#include "bench/run_times_reporter.h"
#include "protocol/owned_units.h"
#include "protocol/search_units.h"

namespace ferret {
namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr SpaceLeft kRequestBufferSize = 3000;
// Both responses have to fit: about 29000 bytes of headers, or the 27000-byte text with the rest
// of its message.
constexpr SpaceLeft kResponseBufferSize = 30000;
constexpr int kRelevantDocuments = 10;
constexpr int kHeadersInAFullResponse = 40;
constexpr std::size_t kRetrievedTextSize = 27000;
constexpr std::int32_t kMaximumDocuments = 40;

// Copies the characters, without a terminator, into a block of their own, so a temporary string
// may be passed.
AnyBuffer* anyOf(const std::string& text) {
  auto* bytes = static_cast<std::uint8_t*>(checkedAlloc(text.size()));
  std::memcpy(bytes, text.data(), text.size());
  return buildAny(static_cast<std::uint32_t>(text.size()), bytes);
}

// A server's document id of about 20 bytes.
std::string documentId(int i) {
  char id[32];
  // documentId(7) gives "0 4096 /docs/000007", 19 characters; the longest int still fits in the 32
  // bytes.
  std::snprintf(id, sizeof id, "0 4096 /docs/%06d", i);
  return id;
}

/// Words for a text of length characters.
std::string filler(std::size_t length, int seed) {
  static const char* const kWords[] = {"cats", "dogs", "household", "pets", "care", "food", "veterinary"};
  std::string text;
  // The seed picks the first word and must not be negative, as it feeds the index. The last word
  // is cut to hit the exact length: filler(8, 0) is "cats dog".
  for (int i = seed; text.size() < length; ++i)
    text += std::string(kWords[i % 7]) + " ";
  return text.substr(0, length);
}

char** textList(const char* text) {
  // Room for two pointers: the one string and the null that ends the list.
  auto** list = static_cast<char**>(checkedAlloc(2 * sizeof(char*)));
  list[0] = duplicateString(text);
  list[1] = nullptr;
  return list;
}

SearchInfo* clientSearchInfo() {
  DocumentReference** references = nullptr;
  // The list starts out null, and each call hands back the one to go on with, so the result must
  // be stored again.
  for (int i = 0; i < kRelevantDocuments; ++i)
    references = appendToList(references, buildDocumentReference(anyOf(documentId(i)), duplicateString("TEXT"),
                                                                  kWholeDocument, 0, 0));
  return buildSearchInfo(duplicateString("cats dogs household pets"), references, 1, nullptr, nullptr,
                         kMaximumDocuments);
}

// The caller keeps info and releases it separately; both callers release the request first and
// info after it.
SearchRequest* clientSearchRequest(SearchInfo* info) {
  const char* databases[] = {"pets-archive", nullptr};
  return buildSearchRequest(30, 5000, 30, 1, "", databases, "3", nullptr, nullptr, info);
}

// A header of about 725 bytes: 40 of them make a response of about 29000.
DocumentHeader* fullHeader(int i) {
  // The four texts make up 669 of the bytes (200 + 200 + 150 + 119). The id and two of the numbers
  // change with i, while the texts repeat every seven headers because filler has seven words.
  return buildDocumentHeader(anyOf(documentId(i)), -1, 1000 - 10 * i, -1, 5000 + 37 * i, -1, textList("TEXT"),
                             duplicateString(filler(200, i).c_str()), duplicateString(filler(200, i + 1).c_str()),
                             duplicateString(filler(150, i + 2).c_str()), duplicateString(filler(119, i + 3).c_str()));
}

// Takes info over: it is released here after the response built around it, so callers must not use
// it again. The buffer is cut to the bytes written, or to nothing when the encoder returns null.
Bytes encodeResponse(SearchResponseInfo* info, std::int32_t records) {
  SearchResponse* response = buildSearchResponse(1, records, records, 0, -1, -1, nullptr, info);
  Bytes buffer(static_cast<std::size_t>(kResponseBufferSize));
  SpaceLeft spaceLeft = kResponseBufferSize;
  const std::uint8_t* end = encodeSearchResponse(response, buffer.data(), spaceLeft);
  buffer.resize(end == nullptr ? 0 : static_cast<std::size_t>(end - buffer.data()));
  releaseSearchResponse(response);
  releaseSearchResponseInfo(info);
  return buffer;
}

Bytes fullSearchResponse() {
  DocumentHeader** headers = nullptr;
  for (int i = 0; i < kHeadersInAFullResponse; ++i)
    headers = appendToList(headers, fullHeader(i));
  return encodeResponse(buildSearchResponseInfo(nullptr, headers, nullptr, nullptr, nullptr, nullptr, nullptr,
                                                nullptr),
                        kHeadersInAFullResponse);
}

// The counterpart of fullSearchResponse: one large text instead of many short fields, for nearly
// as many bytes. Comparing the two separates the cost per field from the cost per byte.
Bytes retrievalResponse() {
  DocumentText** texts = nullptr;
  texts = appendToList(texts, buildDocumentText(anyOf(documentId(7)), -1,
                                                anyOf(filler(kRetrievedTextSize, 0))));
  return encodeResponse(buildSearchResponseInfo(nullptr, nullptr, nullptr, nullptr, texts, nullptr, nullptr,
                                                nullptr),
                        1);
}

// Uses the same builders as encodeSearchRequestBench, so that the copy benchmark moves a message
// of the same content as the one encoded there.
Bytes encodedSearchRequest() {
  SearchInfo* info = clientSearchInfo();
  SearchRequest* request = clientSearchRequest(info);
  Bytes buffer(static_cast<std::size_t>(kRequestBufferSize));
  SpaceLeft spaceLeft = kRequestBufferSize;
  const std::uint8_t* end = encodeSearchRequest(request, buffer.data(), spaceLeft);
  buffer.resize(end == nullptr ? 0 : static_cast<std::size_t>(end - buffer.data()));
  releaseSearchRequest(request);
  releaseSearchInfo(info);
  return buffer;
}

// Builds the request and the buffer before the timed loop and releases the request after it, so
// that the time is that of encoding alone.
void encodeSearchRequestBench(benchmark::State& state) {
  SearchInfo* info = clientSearchInfo();
  SearchRequest* request = clientSearchRequest(info);
  Bytes buffer(static_cast<std::size_t>(kRequestBufferSize));
  std::size_t size = 0;
  for (auto _ : state) {
    // Set anew in each iteration, so that each encoding starts with the whole buffer as its room.
    SpaceLeft spaceLeft = kRequestBufferSize;
    const std::uint8_t* end = encodeSearchRequest(request, buffer.data(), spaceLeft);
    // Without these two calls the compiler could treat the encoded bytes as unused and drop the
    // work being timed.
    benchmark::DoNotOptimize(end);
    benchmark::ClobberMemory();
    size = end == nullptr ? 0 : static_cast<std::size_t>(end - buffer.data());
  }
  releaseSearchRequest(request);
  releaseSearchInfo(info);
  // size holds the outcome of the last iteration; 0 means the encoder returned null, and the run
  // is reported as an error instead of a speed.
  if (size == 0)
    state.SkipWithError("the search request did not encode");
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * size));
  state.counters["message_bytes"] = static_cast<double>(size);
}

void decodeResponseBench(benchmark::State& state, const Bytes* message) {
  const std::uint8_t* begin = message->data();
  const std::uint8_t* end = begin + message->size();
  for (auto _ : state) {
    SearchResponse* response = nullptr;
    const std::uint8_t* stop = decodeSearchResponse(response, begin, end);
    // Takes the response before the check below, so that it is also released when the loop is left
    // early. The release happens inside the loop, so the measured time covers decoding and freeing
    // together.
    const OwnedSearchResponse owner(response);
    benchmark::DoNotOptimize(stop);
    // Decoding counts as successful only when it stops exactly at the end of the message.
    // SkipWithError does not leave the loop by itself, hence the break.
    if (stop != end) {
      state.SkipWithError("the response did not decode");
      break;
    }
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * message->size()));
  state.counters["message_bytes"] = static_cast<double>(message->size());
}

void copyBench(benchmark::State& state, const Bytes* message) {
  // Allocated once before the loop, so that the baseline is the bare memcpy into memory already at
  // hand.
  Bytes target(message->size());
  for (auto _ : state) {
    std::memcpy(target.data(), message->data(), message->size());
    benchmark::DoNotOptimize(target.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * message->size()));
  state.counters["message_bytes"] = static_cast<double>(message->size());
}

/// The console report, then each operation's time over the copy of the same
/// message ("Decode/SearchResponse" over "Copy/SearchResponse").
class RatioReporter : public RunTimesReporter {
 public:
  void Finalize() override {
    // The usual ending of the console report comes first, so the ratios follow it.
    ConsoleReporter::Finalize();
    std::ostream& out = GetOutputStream();
    for (const auto& [name, time] : times()) {
      // The part from the slash on, such as "/SearchResponse", names the message. A name without a
      // slash would make substr throw, so each registered benchmark needs one.
      const std::size_t slash = name.find('/');
      const auto copy = timeOf("Copy" + name.substr(slash));
      // A copy is not compared with itself, and an operation whose copy has no time, for instance
      // because a filter left it out, gets no line.
      if (name.rfind("Copy/", 0) == 0 || !copy)
        continue;
      // An operation of 300 ns whose copy takes 100 ns is printed as 3 times the copy.
      out << name << ": " << time << " ns per message, " << time / *copy << " times the copy of its bytes\n";
    }
  }
};

}  // namespace
}  // namespace ferret

int main(int argc, char** argv) {
  using namespace ferret;
  benchmark::Initialize(&argc, argv);
  // The benchmarks get the addresses of these messages and run only later, so the messages must
  // live until RunSpecifiedBenchmarks has returned.
  static const Bytes request = encodedSearchRequest();
  static const Bytes response = fullSearchResponse();
  static const Bytes retrieval = retrievalResponse();
  // The text after the slash ties an operation to its copy in RatioReporter; renaming one without
  // the other loses the ratio.
  benchmark::RegisterBenchmark("Encode/SearchRequest", encodeSearchRequestBench);
  benchmark::RegisterBenchmark("Copy/SearchRequest", copyBench, &request);
  benchmark::RegisterBenchmark("Decode/SearchResponse", decodeResponseBench, &response);
  benchmark::RegisterBenchmark("Copy/SearchResponse", copyBench, &response);
  benchmark::RegisterBenchmark("Decode/RetrievalResponse", decodeResponseBench, &retrieval);
  benchmark::RegisterBenchmark("Copy/RetrievalResponse", copyBench, &retrieval);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
