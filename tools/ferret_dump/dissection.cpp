/*
 * Maps positions in one message body to input-stream offsets for the printer, and keeps the first
 * failure a walker reports until describeFailure renders it as text.
 */
#include "tools/ferret_dump/dissection.h"

#include <cstdio>

namespace ferret::dump {

std::string describeFailure(const DumpFailure& failure) {
  char offset[64];
  std::snprintf(offset, sizeof offset, "offset %zu (0x%zx): ", failure.offset, failure.offset);
  std::string text = offset;
  if (!failure.context.empty())
    text += failure.context + ": ";
  return text + failure.problem;
}

std::size_t Dissection::offsetOf(const std::uint8_t* position) const {
  return streamOffset_ + static_cast<std::size_t>(position - bytes_);
}

void Dissection::field(const std::uint8_t* at, std::string_view name, std::string_view value) {
  printer_.field(offsetOf(at), name, value);
}

void Dissection::line(const std::uint8_t* at, std::string_view text) { printer_.line(offsetOf(at), text); }

const std::uint8_t* Dissection::fail(const std::uint8_t* at, std::string_view context, std::string problem) {
  // Keeps the first failure when fail() is called again, so the message names the spot where the
  // walk first went wrong.
  if (!failure_)
    failure_ = DumpFailure{offsetOf(at), std::string(context), std::move(problem)};
  return nullptr;
}

}  // namespace ferret::dump
