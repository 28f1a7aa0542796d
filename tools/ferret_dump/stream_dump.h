#pragma once
// ferret-dump's reading of a stream of framed messages: a transport header,
// then the body it announces, one message after another, either direction.
// Each message becomes one tree on out; what is wrong with a message goes to
// err as "offset N (0xN): <record>: <problem>". A malformed body does not stop
// the dump, since the header still frames the next message; a stream that
// ends inside a header or a body, or a header without a length, does.

#include <cstddef>
#include <istream>
#include <ostream>

namespace ferret::dump {

/// Exit statuses of ferret-dump.
inline constexpr int kExitSound = 0;
inline constexpr int kExitMalformed = 1;
inline constexpr int kExitUsage = 2;

/// Largest body the dump reads: far beyond any message of the protocol, small
/// enough that a hostile length cannot exhaust memory.
inline constexpr std::size_t kMaxDumpBodyLength = 16u << 20;

struct DumpOptions {
  bool showOffsets = false;  // --hex: the stream offset of every field
};

/// Dumps every message of in; kExitSound when all were sound (an empty
/// stream included), kExitMalformed otherwise.
int dumpStream(std::istream& in, const DumpOptions& options, std::ostream& out, std::ostream& err);

}  // namespace ferret::dump
