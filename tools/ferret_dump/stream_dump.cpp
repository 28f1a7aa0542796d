/*
 * Reads framed messages one after another and prints each as a tree, keeping count of the stream
 * offset as it goes. For each message nextMessage reads and shows the transport header, and
 * readBody fetches the announced bytes and passes them to dumpUnit. Both answer whether the next
 * header can still be found, and run repeats until the answer is no. Failures go through report,
 * which also sets the exit status.
 */
#include "tools/ferret_dump/stream_dump.h"

#include <algorithm>
#include <string>
#include <vector>

#include "tools/ferret_dump/dissection.h"
#include "tools/ferret_dump/transport_header_dump.h"
#include "tools/ferret_dump/unit_dump.h"
#include "transport/transport_header.h"

namespace ferret::dump {

namespace {

enum class Next { kContinue, kStop };

// The count comes from gcount, so a short read at the end of the stream is a normal result; zero
// means that nothing was left.
std::size_t readUpTo(std::istream& in, char* buffer, std::size_t count) {
  in.read(buffer, static_cast<std::streamsize>(count));
  return static_cast<std::size_t>(in.gcount());
}

// Grows the body as its bytes arrive, so that a length announced by a
// hostile header costs memory only once the bytes are really there.
bool readBodyBytes(std::istream& in, std::size_t length, std::vector<std::uint8_t>& body) {
  // A length of 100000 is read as 65536 and then 34464 bytes.
  constexpr std::size_t kChunk = 64 * 1024;
  while (body.size() < length) {
    const std::size_t have = body.size();
    const std::size_t want = std::min(kChunk, length - have);
    body.resize(have + want);
    const std::size_t got = readUpTo(in, reinterpret_cast<char*>(body.data() + have), want);
    if (got < want) {
      // Cuts off the part that was never filled, so that the caller can report body.size() as the
      // number of bytes received.
      body.resize(have + got);
      return false;
    }
  }
  return true;
}

// Holds references to the streams, which must outlive it. offset_ is the position of the next
// header, and status_ never returns to kExitSound once a failure has been reported.
class StreamDump {
 public:
  StreamDump(std::istream& in, const DumpOptions& options, std::ostream& out, std::ostream& err)
      : in_(in), out_(out), err_(err), printer_(out, options.showOffsets) {}

  int run() {
    while (nextMessage() == Next::kContinue) {
    }
    return status_;
  }

 private:
  Next nextMessage();
  Next readBody(std::size_t length);
  Next report(std::size_t offset, std::string context, std::string problem, Next next);

  std::istream& in_;
  std::ostream& out_;
  std::ostream& err_;
  DumpPrinter printer_;
  std::size_t offset_ = 0;
  int messages_ = 0;
  int status_ = kExitSound;
};

// Hands back next unchanged, so that a caller can report and return in one statement.
Next StreamDump::report(std::size_t offset, std::string context, std::string problem, Next next) {
  // Flushed first so that the tree printed so far comes before the complaint when both streams
  // share a terminal.
  out_.flush();
  err_ << describeFailure({offset, std::move(context), std::move(problem)}) << '\n';
  status_ = kExitMalformed;
  return next;
}

Next StreamDump::nextMessage() {
  char header[kTransportHeaderSize];
  const std::size_t got = readUpTo(in_, header, sizeof header);
  // Ending exactly between two messages is a clean end and leaves the status alone.
  if (got == 0)
    return Next::kStop;
  printer_.line(offset_, "message " + std::to_string(++messages_) + " (offset " + std::to_string(offset_) + ")");
  // Lives until the return value is computed, so the tree made by readBody is indented under the
  // message too.
  Indent indent(printer_);
  if (got < sizeof header)
    return report(offset_, "transport header",
                  "the stream ends inside the header (" + std::to_string(got) + " of " +
                      std::to_string(kTransportHeaderSize) + " bytes)", Next::kStop);
  dumpTransportHeader(printer_, header, offset_);
  if (!hasBodyLength(header))
    return report(offset_, "transport header", "the length field holds no digit; the stream cannot be followed",
                  Next::kStop);
  const auto length = static_cast<std::size_t>(readTransportHeader(header));
  // Checked before the body is read. As those bytes are not skipped, the next header is out of
  // reach and the dump must stop.
  if (length > kMaxDumpBodyLength)
    return report(offset_, "transport header",
                  "a body of " + std::to_string(length) + " bytes is more than the dump reads (" +
                      std::to_string(kMaxDumpBodyLength) + ")",
                  Next::kStop);
  return readBody(length);
}

Next StreamDump::readBody(std::size_t length) {
  const std::size_t bodyOffset = offset_ + kTransportHeaderSize;
  std::vector<std::uint8_t> body;
  if (!readBodyBytes(in_, length, body))
    return report(bodyOffset, "",
                  "the stream ends inside the message body (" + std::to_string(body.size()) + " of " +
                      std::to_string(length) + " bytes)",
                  Next::kStop);
  // Moved on before the body is examined, since even a malformed unit leaves the next header in a
  // known place. With 25 header bytes, a message at offset 0 with a body of 100 puts the next one
  // at 125.
  offset_ = bodyOffset + length;
  Dissection dissection(printer_, body.data(), bodyOffset);
  if (!dumpUnit(dissection, body.data(), body.data() + length)) {
    // The fallback covers a unit that was refused without a recorded failure.
    const DumpFailure failure = dissection.failure().value_or(DumpFailure{bodyOffset, "", "malformed unit"});
    return report(failure.offset, failure.context, failure.problem, Next::kContinue);
  }
  return Next::kContinue;
}

}  // namespace

int dumpStream(std::istream& in, const DumpOptions& options, std::ostream& out, std::ostream& err) {
  return StreamDump(in, options, out, err).run();
}

}  // namespace ferret::dump
