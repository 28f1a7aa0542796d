/*
 * Finds the first message in the received bytes and builds the header that goes before a response.
 * examineFrame keeps no state: the caller passes what has arrived so far, and passes it again with
 * more after kIncomplete. The length field is judged before the header is read, and the length
 * before the body is awaited.
 */
#include "server/answer/message_framer.h"

#include "transport/transport_header.h"

#include <algorithm>

namespace ferret {
namespace {

/// Whether the bytes so far can begin a length field: blanks, then digits
/// only; a whole field needs at least one digit.
bool canBeLengthField(std::span<const std::uint8_t> field, bool whole) {
  std::size_t i = 0;
  while (i < field.size() && field[i] == ' ')
    ++i;
  if (whole && i == field.size())
    return false;
  for (; i < field.size(); ++i)
    if (field[i] < '0' || field[i] > '9')
      return false;
  return true;
}

}  // namespace

Frame examineFrame(std::span<const std::uint8_t> received, std::size_t maximumBody) {
  // Judging even a partial field lets a wrong first byte be refused at once instead of after a
  // whole header.
  const std::size_t lengthDigits = std::min<std::size_t>(received.size(), kTransportLengthDigits);
  if (!canBeLengthField(received.first(lengthDigits), lengthDigits == kTransportLengthDigits))
    return {FrameStatus::kBadHeader, 0, 0};
  if (received.size() < static_cast<std::size_t>(kTransportHeaderSize))
    return {FrameStatus::kIncomplete, 0, 0};
  const auto length =
      static_cast<std::size_t>(readTransportHeader(reinterpret_cast<const char*>(received.data())));
  if (length > maximumBody)
    return {FrameStatus::kTooLarge, length, 0};
  const std::size_t total = kTransportHeaderSize + length;
  // A length of 120 needs 145 bytes in all; bytes beyond total are not looked at and do not affect
  // the result.
  if (received.size() < total)
    return {FrameStatus::kIncomplete, length, 0};
  return {FrameStatus::kComplete, length, total};
}

std::vector<std::uint8_t> responseHeader(std::size_t bodyLength) {
  std::vector<std::uint8_t> header(kTransportHeaderSize);
  writeTransportHeader(reinterpret_cast<char*>(header.data()), static_cast<long>(bodyLength), kClientMessageType,
                       kClientServerName, kClientCompression, kClientEncoding, kClientHeaderVersion);
  return header;
}

std::vector<std::uint8_t> frameResponse(std::span<const std::uint8_t> body) {
  std::vector<std::uint8_t> message = responseHeader(body.size());
  message.insert(message.end(), body.begin(), body.end());
  return message;
}

}  // namespace ferret
