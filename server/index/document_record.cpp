/*
 * Turns document records, file stamps and ids into the strings an index stores, and reads records
 * and stamps back. A record is a run of length-prefixed fields whose order encodeRecord and
 * decodeRecord must share; a stamp is two decimal numbers with a blank between them. Both decoders
 * take a string whole or answer nullopt. Id terms and sort keys are never decoded.
 */
#include "server/index/document_record.h"

#include <charconv>
#include <cstdio>

namespace ferret {
namespace {

/// Xapian refuses terms longer than 245 bytes; ids above this are hashed.
constexpr std::size_t kLongestPlainId = 200;
constexpr char kRecordMagic[] = "ferret-document-1";

void appendField(std::string& out, std::string_view field) {
  out += std::to_string(field.size());
  out += ':';
  out += field;
}

/// The next length-prefixed field of data from at, or nullopt.
std::optional<std::string_view> nextField(std::string_view data, std::size_t& at) {
  const std::size_t colon = data.find(':', at);
  if (colon == std::string_view::npos)
    return std::nullopt;
  std::size_t length = 0;
  const auto [end, failure] = std::from_chars(data.data() + at, data.data() + colon, length);
  // The length is compared with the bytes left, not added to at first, so a huge number cannot
  // overflow. In "3:abc2:xy" the first call returns "abc" and moves at from 0 to 5; on failure at
  // stays put.
  if (failure != std::errc() || end != data.data() + colon || colon == at || length > data.size() - colon - 1)
    return std::nullopt;
  at = colon + 1 + length;
  return data.substr(colon + 1, length);
}

template <typename Number>
bool toNumber(std::string_view text, Number& value) {
  // from_chars stops at the first byte that does not fit: "12x" gives 12, and only the test of end
  // refuses it.
  const auto [end, failure] = std::from_chars(text.data(), text.data() + text.size(), value);
  return !text.empty() && failure == std::errc() && end == text.data() + text.size();
}

}  // namespace

std::string encodeRecord(const DocumentRecord& record) {
  std::string out;
  appendField(out, kRecordMagic);
  appendField(out, record.id);
  appendField(out, record.path);
  appendField(out, std::to_string(record.stamp.size));
  appendField(out, std::to_string(record.stamp.modifiedNanoseconds));
  appendField(out, record.type);
  appendField(out, record.headline);
  return out;
}

std::optional<DocumentRecord> decodeRecord(std::string_view data) {
  std::size_t at = 0;
  std::optional<std::string_view> fields[7];
  for (auto& field : fields)
    if (!(field = nextField(data, at)))
      return std::nullopt;
  DocumentRecord record;
  // Bytes left over after the seventh field refuse the record. The size must lie between 0 and
  // kMaxDocumentSize because DocumentRecord::size() narrows it to 32 bits.
  if (*fields[0] != kRecordMagic || at != data.size() || !toNumber(*fields[3], record.stamp.size) ||
      !toNumber(*fields[4], record.stamp.modifiedNanoseconds) || record.stamp.size < 0 ||
      static_cast<std::uintmax_t>(record.stamp.size) > kMaxDocumentSize)
    return std::nullopt;
  record.id = *fields[1];
  record.path = *fields[2];
  record.type = *fields[5];
  record.headline = *fields[6];
  return record;
}

std::string encodeStamp(const FileStamp& stamp) {
  return std::to_string(stamp.size) + " " + std::to_string(stamp.modifiedNanoseconds);
}

std::optional<FileStamp> decodeStamp(std::string_view value) {
  const std::size_t blank = value.find(' ');
  FileStamp stamp;
  if (blank == std::string_view::npos || !toNumber(value.substr(0, blank), stamp.size) ||
      !toNumber(value.substr(blank + 1), stamp.modifiedNanoseconds))
    return std::nullopt;
  return stamp;
}

std::string idTerm(std::string_view id) {
  std::string term = "Q";
  if (id.size() <= kLongestPlainId) {
    term += id;
    return term;
  }
  // FNV-1a: the same on every machine, so a shard built elsewhere finds its ids.
  std::uint64_t value = 14695981039346656037ull;
  for (const char c : id)
    value = (value ^ static_cast<unsigned char>(c)) * 1099511628211ull;
  char hash[24];
  std::snprintf(hash, sizeof hash, "#%016llx", static_cast<unsigned long long>(value));
  // With "Q", 180 bytes of the id, "#" and 16 digits the term has 198 bytes. The hash covers the
  // whole id, so it can tell apart long ids that begin alike.
  term += id.substr(0, kLongestPlainId - 20);
  term += hash;
  return term;
}

std::string sortKey(std::string_view id) {
  std::string key(id);
  // A zero byte sorts below every other; left alone, "/" (0x2F) would come after "-" (0x2D).
  for (char& c : key)
    if (c == '/')
      c = '\0';
  return key;
}

}  // namespace ferret
