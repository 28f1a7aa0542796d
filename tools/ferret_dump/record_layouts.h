#pragma once
// What the dump knows of each record: the name of every tagged field and how
// to show it. The records and their tags are those of the codec's headers
// (protocol/*.h); fields that are read by position (the first four of the
// initialization units, the chunk of a document reference) and the trailers
// are handled by their own walkers, not by these tables.

#include <cstdint>
#include <span>

namespace ferret::dump {

enum class FieldKind {
  kNumber,           // number field
  kText,             // string field
  kBytes,            // any field
  kBitMap,           // bit map field
  kOptions,          // the five-bit options map of the initialization units
  kDatabaseNames,    // texts joined by 0x1F
  kElementSetNames,  // pairs joined by 0x1E, each pair split by 0x1F
  kSkipped,          // a field the decoder skips unread
  kTypeList,         // tag 132: string fields with tag 133
  kReference,        // a DocumentReference (plain fields of its own)
  kDiagnostic,       // the diagnostic layout (tag 28)
  kRecord,           // a nested compound field
};

struct RecordLayout;

struct FieldLayout {
  std::uint32_t tag;
  const char* name;
  FieldKind kind;
  const RecordLayout* record = nullptr;  // kRecord only
};

/// A record's name and the fields it may hold, in encoding order.
struct RecordLayout {
  const char* name;
  std::span<const FieldLayout> fields;
};

/// The field of layout with tag, or null when the record has no such field.
const FieldLayout* findField(const RecordLayout& layout, std::uint32_t tag);

// Trailer records.
extern const RecordLayout kInitResponseInfoLayout;
extern const RecordLayout kSearchInfoLayout;
extern const RecordLayout kSearchResponseInfoLayout;

// Result records.
extern const RecordLayout kDocumentHeaderLayout;
extern const RecordLayout kShortDocumentHeaderLayout;
extern const RecordLayout kLongDocumentHeaderLayout;
extern const RecordLayout kDocumentTextLayout;
extern const RecordLayout kDocumentHeadlineLayout;
extern const RecordLayout kDocumentExtrasLayout;

// The optional tagged fields of the units' counted parts.
extern const RecordLayout kInitializeRequestLayout;
extern const RecordLayout kInitializeResponseLayout;
extern const RecordLayout kSearchRequestLayout;
extern const RecordLayout kSearchResponseLayout;

}  // namespace ferret::dump
