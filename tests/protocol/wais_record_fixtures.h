#pragma once
// Helpers for the tests of the WAIS information records and the query terms:
// bytes from hex text, references built from plain values, comparison of
// decoded references, and capture of the error box.

#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "base/checked_memory.h"
#include "protocol/wais_info_records.h"
#include "tests/protocol/codec_test_bytes.h"
#include "tests/support/error_box_recorder.h"

namespace ferret::testing_bytes {

/// "74 03 01" -> {0x74, 0x03, 0x01}; blanks between bytes are optional.
inline Bytes unhex(const std::string& text) {
  Bytes bytes;
  std::string digits;
  for (char c : text)
    if (c != ' ')
      digits += c;
  for (std::size_t i = 0; i + 1 < digits.size(); i += 2)
    bytes.push_back(static_cast<std::uint8_t>(std::stoul(digits.substr(i, 2), nullptr, 16)));
  return bytes;
}

/// The bytes of a text, without terminator.
inline Bytes textBytes(const std::string& text) { return Bytes(text.begin(), text.end()); }

inline Bytes concat(std::initializer_list<Bytes> parts) {
  Bytes all;
  for (const Bytes& part : parts)
    all.insert(all.end(), part.begin(), part.end());
  return all;
}

/// A new AnyBuffer owning a copy of bytes.
inline AnyBuffer* anyOf(const Bytes& bytes) {
  auto* block = static_cast<std::uint8_t*>(checkedAlloc(bytes.size()));
  if (!bytes.empty())
    std::memcpy(block, bytes.data(), bytes.size());
  return buildAny(static_cast<std::uint32_t>(bytes.size()), block);
}

inline Bytes bytesOf(const AnyBuffer* any) {
  if (any == nullptr || any->bytes == nullptr)
    return {};
  return Bytes(any->bytes, any->bytes + any->size);
}

/// The plain values of a DocumentReference, to build one and to compare with.
struct ReferenceValues {
  Bytes id = {};
  std::optional<std::string> type = std::nullopt;
  std::int32_t chunkType = kWholeDocument;
  std::int32_t start = 0;
  std::int32_t end = 0;
  Bytes startMarker = {};
  Bytes endMarker = {};
};

inline DocumentReference* buildReference(const ReferenceValues& values) {
  char* type = values.type ? duplicateString(values.type->c_str()) : nullptr;
  if (values.chunkType == kMarkerRange)
    return buildDocumentReference(anyOf(values.id), type, anyOf(values.startMarker), anyOf(values.endMarker));
  return buildDocumentReference(anyOf(values.id), type, values.chunkType, values.start, values.end);
}

/// A new null-terminated list of references (null for an empty vector).
inline DocumentReference** buildReferences(const std::vector<ReferenceValues>& values) {
  DocumentReference** list = nullptr;
  for (const ReferenceValues& value : values)
    list = appendToList(list, buildReference(value));
  return list;
}

inline void expectReference(const DocumentReference* actual, const ReferenceValues& expected) {
  ASSERT_NE(actual, nullptr);
  EXPECT_EQ(hex(bytesOf(actual->documentId)), hex(expected.id));
  if (expected.type) {
    ASSERT_NE(actual->type, nullptr);
    EXPECT_STREQ(actual->type, expected.type->c_str());
  } else {
    EXPECT_EQ(actual->type, nullptr);
  }
  ASSERT_EQ(actual->chunkType, expected.chunkType);
  if (expected.chunkType == kByteRange || expected.chunkType == kLineRange) {
    EXPECT_EQ(actual->startPosition, expected.start);
    EXPECT_EQ(actual->endPosition, expected.end);
  }
  if (expected.chunkType == kMarkerRange) {
    EXPECT_EQ(hex(bytesOf(actual->startMarker)), hex(expected.startMarker));
    EXPECT_EQ(hex(bytesOf(actual->endMarker)), hex(expected.endMarker));
  }
}

inline void expectReferences(DocumentReference* const* actual, const std::vector<ReferenceValues>& expected) {
  ASSERT_EQ(listLength(actual), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE("reference " + std::to_string(i));
    expectReference(actual[i], expected[i]);
  }
}

/// The one recorder of error-box texts that every test binary uses.
using ErrorBoxRecorder = ferret::testing::ErrorBoxRecorder;


}  // namespace ferret::testing_bytes
