/*
 * Gives names to the numeric field tags, so that encoders and decoders agree on one value for each
 * field. The numbers travel in messages, which makes them part of the protocol: changing one
 * breaks the exchange with a server that uses the old value. Some tags serve more than one record,
 * so a tag gets its meaning from the record being read.
 */
#pragma once
// The one tag dictionary shared by the units and the WAIS records.

#include <cstdint>

namespace ferret::tags {

// Units (Z39.50).
inline constexpr std::uint32_t kReferenceId = 2;
inline constexpr std::uint32_t kProtocolVersion = 3;
inline constexpr std::uint32_t kOptions = 4;
inline constexpr std::uint32_t kPreferredMessageSize = 5;
inline constexpr std::uint32_t kMaximumRecordSize = 6;
inline constexpr std::uint32_t kIdAuthentication = 7;
inline constexpr std::uint32_t kImplementationId = 8;
inline constexpr std::uint32_t kImplementationName = 9;
inline constexpr std::uint32_t kImplementationVersion = 10;
inline constexpr std::uint32_t kInitUserInformation = 11;
inline constexpr std::uint32_t kResultSetName = 17;
inline constexpr std::uint32_t kDatabaseNames = 18;
inline constexpr std::uint32_t kElementSetNames = 19;
inline constexpr std::uint32_t kQueryType = 20;
inline constexpr std::uint32_t kQuery = 21;
inline constexpr std::uint32_t kResultSetStatus = 26;
inline constexpr std::uint32_t kPresentStatus = 27;
inline constexpr std::uint32_t kDiagnostic = 28;

// Query terms.
inline constexpr std::uint32_t kResultSetTerm = 31;
inline constexpr std::uint32_t kAttributeList = 44;
inline constexpr std::uint32_t kTermValue = 45;
inline constexpr std::uint32_t kOperator = 46;

// WAIS records.
inline constexpr std::uint32_t kWaisInformation = 99;
// InitResponseInfo and DocumentReference both use 100, so the enclosing record has to be known
// before the field is read. In a reference it is present just for chunk types 1 to 3; a whole
// document omits it.
inline constexpr std::uint32_t kChunkType = 100;  // also the first number of InitResponseInfo
inline constexpr std::uint32_t kInitSecondNumber = 101;
inline constexpr std::uint32_t kInitFirstText = 102;  // 102-105
inline constexpr std::uint32_t kQuestionWords = 106;
// Holds the document id when a reference covers a part of a document; a whole document's id
// travels under 116 instead, so the tag of the id already tells the two cases apart.
inline constexpr std::uint32_t kChunkDocumentId = 107;
// The form of the value depends on the chunk type: a number for 1 and 2, opaque bytes for 3. The
// chunk type field therefore comes first.
inline constexpr std::uint32_t kChunkStart = 108;
inline constexpr std::uint32_t kChunkEnd = 109;
inline constexpr std::uint32_t kSearchInfoUnused = 110;
inline constexpr std::uint32_t kSearchInfoNumber = 111;
inline constexpr std::uint32_t kSearchInfoFirstText = 112;
inline constexpr std::uint32_t kSearchInfoSecondText = 113;
inline constexpr std::uint32_t kMaximumDocuments = 114;
inline constexpr std::uint32_t kResponseText = 115;
inline constexpr std::uint32_t kDocumentId = 116;
inline constexpr std::uint32_t kNumber117 = 117;
inline constexpr std::uint32_t kScore = 118;
inline constexpr std::uint32_t kNumber119 = 119;
inline constexpr std::uint32_t kDocumentLength = 120;
inline constexpr std::uint32_t kText121 = 121;
inline constexpr std::uint32_t kText122 = 122;
inline constexpr std::uint32_t kHeadline = 123;
inline constexpr std::uint32_t kText124 = 124;
inline constexpr std::uint32_t kDocumentText = 127;
inline constexpr std::uint32_t kText128 = 128;
inline constexpr std::uint32_t kText129 = 129;
inline constexpr std::uint32_t kText130 = 130;
inline constexpr std::uint32_t kNumber131 = 131;
inline constexpr std::uint32_t kTypeList = 132;
inline constexpr std::uint32_t kDocumentType = 133;
inline constexpr std::uint32_t kDocumentHeader = 150;
inline constexpr std::uint32_t kShortDocumentHeader = 151;
inline constexpr std::uint32_t kLongDocumentHeader = 152;
inline constexpr std::uint32_t kDocumentTextRecord = 153;
inline constexpr std::uint32_t kDocumentHeadline = 154;
inline constexpr std::uint32_t kDocumentExtras = 155;

}  // namespace ferret::tags
