#pragma once
// WAIS records that travel in requests and in the answer to initialization.
//
// InitResponseInfo: compound field, tag 99, declared maximum 200; nested
//   fields 100, 101 (numbers), 102-105 (texts), each left out when absent.
// SearchInfo: compound field, tag 99, declared maximum 3000; nested fields
//   106 (question words), each reference in list order, 111 (number),
//   112, 113 (texts), 114 (maximum documents). The decoder skips a field with
//   tag 110 (recognised but never defined).
// DocumentReference: written as bare fields inside its container (it has no
//   compound field):
//   116 (chunk type 0) or 107 (types 1-3) document id (any), 133 type
//   (string, optional), then for chunk types 1-3: 100 chunk type, 108 start,
//   109 end (numbers for 1 and 2, any for 3). Fields 100/108/109 are read by
//   position.
//
// Decoders read within [position, end) and give every nested decoder the end
// of the compound field around it, never the end of the message; a text sent
// twice keeps the later one. On failure the result is null and nothing that
// was decoded is left allocated.
//
// A build operation keeps the pointers it is handed: the new record owns them.

#include <cstdint>

#include "protocol/any_buffer.h"
#include "protocol/basic_encoding.h"

namespace ferret {

/// How a server names one of its documents: bytes the client stores and returns as they are.
using DocumentId = AnyBuffer;

inline constexpr std::uint32_t kInitResponseInfoMaximum = 200;
inline constexpr std::uint32_t kSearchInfoMaximum = 3000;

/// Chunk types of a DocumentReference.
enum ChunkType : std::int32_t {
  kWholeDocument = 0,
  kByteRange = 1,    // attribute code "wb"
  kLineRange = 2,    // attribute code "wl"
  kMarkerRange = 3,  // attribute code "wp"
};

/// The WAIS part of an InitializeResponse; the client decodes and releases it unread.
struct InitResponseInfo {
  std::int32_t firstNumber;   // tag 100, -1 when absent
  std::int32_t secondNumber;  // tag 101, -1 when absent
  char* texts[4];             // tags 102-105, null when absent
};

/// A document, whole or a part of it (a byte or line range, or the span between two markers).
struct DocumentReference {
  DocumentId* documentId;
  char* type;               // may be null
  std::int32_t chunkType;   // ChunkType
  std::int32_t startPosition;  // chunk types 1 and 2
  std::int32_t endPosition;
  AnyBuffer* startMarker;   // chunk type 3
  AnyBuffer* endMarker;
};

/// The trailer of a question's search request (every query type but "1").
struct SearchInfo {
  char* questionWords;              // tag 106
  DocumentReference** references;   // null-terminated, may be null
  std::int32_t number;              // tag 111, -1 when absent
  char* firstText;                  // tag 112
  char* secondText;                 // tag 113
  std::int32_t maximumDocuments;    // tag 114, -1 when absent
};

InitResponseInfo* buildInitResponseInfo(std::int32_t firstNumber, std::int32_t secondNumber, char* text102,
                                        char* text103, char* text104, char* text105);
void releaseInitResponseInfo(InitResponseInfo* info);
std::uint8_t* encodeInitResponseInfo(const InitResponseInfo* info, std::uint8_t* position, SpaceLeft& spaceLeft);
const std::uint8_t* decodeInitResponseInfo(InitResponseInfo*& info, const std::uint8_t* position,
                                           const std::uint8_t* end);

SearchInfo* buildSearchInfo(char* questionWords, DocumentReference** references, std::int32_t number,
                            char* firstText, char* secondText, std::int32_t maximumDocuments);
/// Releases info with everything it points to: words, references and their list, texts.
void releaseSearchInfo(SearchInfo* info);
/// Releases the struct of info only: words, references and texts stay with the caller.
void releaseSearchInfoShell(SearchInfo* info);
std::uint8_t* encodeSearchInfo(const SearchInfo* info, std::uint8_t* position, SpaceLeft& spaceLeft);
const std::uint8_t* decodeSearchInfo(SearchInfo*& info, const std::uint8_t* position, const std::uint8_t* end);

/// A reference of chunk type 0, 1 or 2 (start and end ignored for 0).
DocumentReference* buildDocumentReference(DocumentId* documentId, char* type, std::int32_t chunkType,
                                          std::int32_t start, std::int32_t end);
/// A reference of chunk type 3, between two opaque markers.
DocumentReference* buildDocumentReference(DocumentId* documentId, char* type, AnyBuffer* startMarker,
                                          AnyBuffer* endMarker);
void releaseDocumentReference(DocumentReference* reference);
/// An unknown chunk type shows "Implementation error: unknown chuck type" and
/// writes the id and the type only.
std::uint8_t* encodeDocumentReference(const DocumentReference* reference, std::uint8_t* position,
                                      SpaceLeft& spaceLeft);
const std::uint8_t* decodeDocumentReference(DocumentReference*& reference, const std::uint8_t* position,
                                            const std::uint8_t* end);

}  // namespace ferret
