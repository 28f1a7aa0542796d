#pragma once
// The 25-byte transport header in front of every message, both directions.
//
//   offset size field            sent by the client
//        0   10 body length      10 decimal digits, leading zeros ("%010ld");
//                                the header itself is not counted
//       10    1 message type     'z'
//       11    1 header version   '2'
//       12   10 server name      "wais" and six blanks
//       22    1 compression      ' '
//       23    1 encoding         ' '
//       24    1 checksum         '0' (always)
//   body at offset 25.
//
// A received header is judged by its length alone: any type, version, server
// name, compression, encoding or checksum is accepted. Every body that the
// client sends or accepts is shorter than 10^9 bytes, so the first length
// digit is always '0'; the receiver uses that to find the start of a header.

#include <cstdint>

namespace ferret {

/// Bytes of a transport header; the body starts right after it.
inline constexpr int kTransportHeaderSize = 25;
/// Digits of the body length field.
inline constexpr int kTransportLengthDigits = 10;
/// Width of the server name field.
inline constexpr int kTransportServerNameSize = 10;
/// Where the one-byte fields and the server name lie in the header.
inline constexpr int kTransportTypeOffset = 10;
inline constexpr int kTransportVersionOffset = 11;
inline constexpr int kTransportServerNameOffset = 12;
inline constexpr int kTransportCompressionOffset = 22;
inline constexpr int kTransportEncodingOffset = 23;
inline constexpr int kTransportChecksumOffset = 24;

/// The byte that starts every header: the first of ten length digits.
inline constexpr std::uint8_t kHeaderStartByte = '0';

inline constexpr char kClientMessageType = 'z';
inline constexpr char kClientHeaderVersion = '2';
inline constexpr const char* kClientServerName = "wais      ";
inline constexpr char kClientCompression = ' ';
inline constexpr char kClientEncoding = ' ';

/// Writes the 25 header bytes at buffer. At most 10 characters of serverName
/// are copied; a shorter name leaves the rest of the field as it was.
void writeTransportHeader(char* buffer, long bodyLength, char messageType, const char* serverName,
                          char compression, char encoding, char headerVersion);

/// The body length announced by a received header: its 10 length characters
/// read as a decimal number (leading blanks and zeros allowed, reading stops
/// at the first non-digit; 0 when there is no digit).
std::int32_t readTransportHeader(const char* header);

}  // namespace ferret
