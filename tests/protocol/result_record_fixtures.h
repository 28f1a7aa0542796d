#pragma once
// Helpers for the tests of the result records and the units: sample records
// with every field set or none, field-by-field comparison, and encoding into
// a fresh buffer.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "base/checked_memory.h"
#include "protocol/result_records.h"
#include "protocol/text_list.h"
#include "tests/protocol/codec_test_bytes.h"
#include "tests/protocol/wais_record_fixtures.h"

namespace ferret::testing_bytes {

/// Room for the largest message the client receives.
inline constexpr SpaceLeft kMessageRoom = 30000;

/// Runs encode(position, spaceLeft) into a fresh buffer of room bytes; the
/// bytes written, or nullopt when it returned null.
template <typename Encode>
std::optional<Bytes> encodeToBytes(Encode encode, SpaceLeft& spaceLeft, std::size_t room = kMessageRoom) {
  Bytes buffer(room);
  std::uint8_t* end = encode(buffer.data(), spaceLeft);
  if (end == nullptr)
    return std::nullopt;
  return Bytes(buffer.data(), end);
}

template <typename Encode>
std::optional<Bytes> encodeToBytes(Encode encode) {
  SpaceLeft spaceLeft = kMessageRoom;
  return encodeToBytes(encode, spaceLeft);
}

inline char* textCopy(const std::string& text) {
  return duplicateString(text.c_str());
}

/// A new null-terminated list of copies of texts.
inline char** textList(const std::vector<std::string>& texts) {
  std::vector<const char*> pointers;
  for (const std::string& text : texts)
    pointers.push_back(text.c_str());
  pointers.push_back(nullptr);
  return copyTextList(pointers.data());
}

inline void expectSameText(const char* actual, const char* expected) {
  if (expected == nullptr) {
    EXPECT_EQ(actual, nullptr);
    return;
  }
  ASSERT_NE(actual, nullptr);
  EXPECT_STREQ(actual, expected);
}

inline void expectSameAny(const AnyBuffer* actual, const AnyBuffer* expected) {
  if (expected == nullptr) {
    EXPECT_EQ(actual, nullptr);
    return;
  }
  ASSERT_NE(actual, nullptr);
  EXPECT_EQ(hex(bytesOf(actual)), hex(bytesOf(expected)));
}

inline void expectSameTexts(char* const* actual, char* const* expected) {
  ASSERT_EQ(listLength(actual), listLength(expected));
  if (expected == nullptr) {
    EXPECT_EQ(actual, nullptr);
    return;
  }
  for (std::size_t i = 0; expected[i] != nullptr; ++i)
    expectSameText(actual[i], expected[i]);
}

// Field-by-field equality of each record kind.
void expectSame(const DocumentHeader* actual, const DocumentHeader* expected);
void expectSame(const ShortDocumentHeader* actual, const ShortDocumentHeader* expected);
void expectSame(const LongDocumentHeader* actual, const LongDocumentHeader* expected);
void expectSame(const DocumentText* actual, const DocumentText* expected);
void expectSame(const DocumentHeadline* actual, const DocumentHeadline* expected);
void expectSame(const DocumentExtras* actual, const DocumentExtras* expected);
void expectSame(const DiagnosticRecord* actual, const DiagnosticRecord* expected);
void expectSame(const SearchResponseInfo* actual, const SearchResponseInfo* expected);

// Sample records: every field set (distinct values derived from seed) or none.
DocumentHeader* fullDocumentHeader(int seed);
DocumentHeader* emptyDocumentHeader();
ShortDocumentHeader* fullShortDocumentHeader(int seed);
ShortDocumentHeader* emptyShortDocumentHeader();
LongDocumentHeader* fullLongDocumentHeader(int seed);
LongDocumentHeader* emptyLongDocumentHeader();
DocumentText* fullDocumentText(int seed);
DocumentText* emptyDocumentText();
DocumentHeadline* fullDocumentHeadline(int seed);
DocumentHeadline* emptyDocumentHeadline();
DocumentExtras* fullDocumentExtras(int seed);
DocumentExtras* emptyDocumentExtras();
/// A response info with text and two records of every kind and two diagnostics.
SearchResponseInfo* fullSearchResponseInfo();
SearchResponseInfo* emptySearchResponseInfo();

template <typename Record>
Record** listOf(std::initializer_list<Record*> records) {
  Record** list = nullptr;
  for (Record* record : records)
    list = appendToList(list, record);
  return list;
}

}  // namespace ferret::testing_bytes
