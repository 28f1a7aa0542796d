/*
 * Checks the tag-length-value encoding of three records: document references, search infos and
 * init responses. Plain value structs are turned into heap-allocated records by the builders,
 * encoded into a scratch buffer and compared with hex strings. In the other direction, hex is
 * decoded into a record, compared with the same value structs and released. Decoders return the
 * position after the record, or null with the output pointer left null. Encoders draw on a
 * caller-held space budget that the tests read back afterwards. Search infos nest references
 * inside their own compound field, so the reference tables at the top also feed the search tests.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "protocol/query_terms.h"
#include "protocol/wais_info_records.h"
#include "protocol/wais_tags.h"
#include "tests/protocol/wais_record_fixtures.h"

namespace ferret {
namespace {

using namespace testing_bytes;

// Doubles as the default budget and the base size of the scratch buffer, so a budget handed to
// encodeAll should not exceed it by more than the 16 spare bytes.
constexpr SpaceLeft kRoomy = 3000;
// Compared verbatim with the recorded message, so it has to match the encoder's text character for
// character.
const std::string kUnknownChunk = "Implementation error: unknown chuck type";

/// Runs an encoder into a fresh buffer; the bytes written, or nullopt on failure.
template <typename Encode>
std::optional<Bytes> encodeAll(Encode encode, SpaceLeft& spaceLeft) {
  // The buffer has a fixed size whatever the budget is, so a small budget is enforced only by the
  // encoder's own accounting, not by the memory behind it. The 16 extra bytes keep a slight
  // overrun of a full budget inside the vector.
  std::vector<std::uint8_t> buffer(static_cast<std::size_t>(kRoomy) + 16);
  std::uint8_t* end = encode(buffer.data(), spaceLeft);
  if (end == nullptr)
    return std::nullopt;
  // Copies from the start up to the returned pointer, so the encoder must return one past its last
  // byte written.
  return Bytes(buffer.data(), end);
}

template <typename Encode>
std::optional<Bytes> encodeAll(Encode encode) {
  // For callers that do not need the remaining budget; the local copy is dropped on return.
  SpaceLeft spaceLeft = kRoomy;
  return encodeAll(encode, spaceLeft);
}

// A failed encoding comes back as empty Bytes. That cannot be mistaken for a result, since even
// the shortest reference starts with a tag and a length. The record is released before returning,
// because the bytes are an independent copy.
Bytes encodeReference(const ReferenceValues& values) {
  DocumentReference* reference = buildReference(values);
  auto bytes = encodeAll([&](std::uint8_t* p, SpaceLeft& s) { return encodeDocumentReference(reference, p, s); });
  releaseDocumentReference(reference);
  return bytes.value_or(Bytes{});
}

const Bytes kId = {1, 2, 3};

// --- DocumentReference ------------------------------------------------------

struct ReferenceCase {
  const char* name;
  // Serves as both the encoder's input and the decoder's expected output, so a case has to be
  // symmetric to be usable in the table.
  ReferenceValues values;
  // Upper-case hex separated by single spaces; it is compared as text with the output of hex().
  const char* wire;
};

// The first byte is 74 (116) for a whole document and 6B (107) for a reference with a range. The
// id follows, then the optional type under the two-byte tag 81 05. A range adds 64 with the chunk
// type (1 byte, 2 line, 3 marker), 6C with the start and 6D with the end. Numbers are big-endian
// in as few bytes as these values need: 27000 is 69 78 and 300 is 01 2C. An empty type is sent
// with length 0, while an absent one sends nothing. Other tests use entries 0 and 2 by index, so
// keep the order.
const ReferenceCase kReferenceCases[] = {
    {"whole document", {kId, "TEXT", kWholeDocument}, "74 03 01 02 03 81 05 04 54 45 58 54"},
    {"whole document, no type", {kId, std::nullopt, kWholeDocument}, "74 03 01 02 03"},
    {"byte range", {kId, "TEXT", kByteRange, 0, 27000},
     "6B 03 01 02 03 81 05 04 54 45 58 54 64 01 01 6C 01 00 6D 02 69 78"},
    {"line range, no type", {kId, std::nullopt, kLineRange, 5, 300}, "6B 03 01 02 03 64 01 02 6C 01 05 6D 02 01 2C"},
    {"marker range", {kId, std::nullopt, kMarkerRange, 0, 0, textBytes("AB"), textBytes("CD")},
     "6B 03 01 02 03 64 01 03 6C 02 41 42 6D 02 43 44"},
    {"empty markers, empty type", {kId, "", kMarkerRange, 0, 0, {}, {}},
     "6B 03 01 02 03 81 05 00 64 01 03 6C 00 6D 00"},
};

class DocumentReferenceWire : public ::testing::TestWithParam<ReferenceCase> {};

TEST_P(DocumentReferenceWire, EncodesAsListed) {
  EXPECT_EQ(hex(encodeReference(GetParam().values)), GetParam().wire);
}

// Comparing the returned pointer with the end of input catches a decoder that builds the right
// values but leaves bytes unread.
TEST_P(DocumentReferenceWire, DecodesBackAndConsumesEverything) {
  const Bytes wire = unhex(GetParam().wire);
  const ExactInput input(wire);
  DocumentReference* reference = nullptr;
  EXPECT_EQ(decodeDocumentReference(reference, input.begin(), input.end()), input.end());
  expectReference(reference, GetParam().values);
  releaseDocumentReference(reference);
}

// A reference with a range fails at every cut. One without stops after its
// id while the tag of the optional type is incomplete (what follows is the
// caller's to judge) and fails once the type's tag is whole.
TEST_P(DocumentReferenceWire, CutInputFailsOrStopsAtAFieldBoundary) {
  const Bytes wire = unhex(GetParam().wire);
  const std::size_t idEnd = 2 + kId.size();
  // With a 3-byte id, idEnd is 5 and typeTagEnd is 7. For the typed whole document, lengths 5 and
  // 6 therefore succeed without a type, while 7 and up fail because the type's length or text is
  // cut.
  const std::size_t typeTagEnd = idEnd + static_cast<std::size_t>(tagSize(tags::kDocumentType));
  // The full length is left out because it decodes successfully. The untyped whole document is 5
  // bytes long, so its loop ends at 4 and never reaches the success branch.
  for (std::size_t length = 0; length < wire.size(); ++length) {
    SCOPED_TRACE(length);
    const ExactInput input(wire, length);
    DocumentReference* reference = nullptr;
    const std::uint8_t* after = decodeDocumentReference(reference, input.begin(), input.end());
    if (GetParam().values.chunkType == kWholeDocument && length >= idEnd && length < typeTagEnd) {
      EXPECT_EQ(after, input.begin() + idEnd);
      expectReference(reference, {kId, std::nullopt, kWholeDocument});
    } else {
      EXPECT_EQ(after, nullptr);
      EXPECT_EQ(reference, nullptr);
    }
    // Also runs after a failed decode, so the release function has to accept null.
    releaseDocumentReference(reference);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, DocumentReferenceWire, ::testing::ValuesIn(kReferenceCases),
                         [](const ::testing::TestParamInfo<ReferenceCase>& test) {
                           // GoogleTest accepts only letters, digits and underscores in parameter
                           // names and needs them unique. "whole document, no type" becomes
                           // "whole_document__no_type", so two cases must not differ in
                           // punctuation alone.
                           std::string name = test.param.name;
                           for (char& c : name)
                             if (!std::isalnum(static_cast<unsigned char>(c)))
                               c = '_';
                           return name;
                         });

// Chunk type 5 still gets the leading 6B, the id and the type, but none of the fields 64, 6C and
// 6D. Encoding counts as successful, and the error is reported once through the message box, which
// the recorder captures.
TEST(DocumentReference, UnknownChunkTypeTravelsWithoutItsChunk) {
  ErrorBoxRecorder errors;
  EXPECT_EQ(hex(encodeReference({kId, "TEXT", 5, 1, 2})), "6B 03 01 02 03 81 05 04 54 45 58 54");
  EXPECT_EQ(errors.messages, std::vector<std::string>{kUnknownChunk});
}

TEST(DocumentReference, KnownChunkTypesShowNoMessage) {
  ErrorBoxRecorder errors;
  for (const ReferenceCase& c : kReferenceCases)
    encodeReference(c.values);
  EXPECT_TRUE(errors.messages.empty());
}

// Each input must fail as a whole and leave the pointer null, even where the id or the type was
// already readable before the bad part.
TEST(DocumentReference, MalformedInputFails) {
  const char* const cases[] = {
      "6B 03 01 02 03 64 01 04 6C 01 00 6D 01 05",  // chunk type 4
      "6B 03 01 02 03 64 00 6C 01 00 6D 01 05",     // chunk type of length 0: absent
      "6B 03 01 02 03",                             // chunk fields missing
      "6B 03 01 02 03 64 01 01 6C 01 00",           // chunk end missing
      "75 03 01 02 03",                             // neither 107 nor 116
      "74 04 01 02 03",                             // id runs past the end
      "74 03 01 02 03 81 05 05 54 45 58 54",        // type runs past the end
      "",
  };
  for (const char* wire : cases) {
    SCOPED_TRACE(wire);
    const ExactInput input(unhex(wire));
    DocumentReference* reference = nullptr;
    EXPECT_EQ(decodeDocumentReference(reference, input.begin(), input.end()), nullptr);
    EXPECT_EQ(reference, nullptr);
  }
}

// The tags 01, 02 and 03 stand where 64, 6C and 6D normally would, yet the result is the line
// range 5 to 300. Once the chunk part is reached, order decides the meaning of a field and its tag
// is not checked.
TEST(DocumentReference, ChunkFieldsAreReadByPosition) {
  const ExactInput input(unhex("6B 03 01 02 03 01 01 02 02 01 05 03 02 01 2C"));
  DocumentReference* reference = nullptr;
  EXPECT_EQ(decodeDocumentReference(reference, input.begin(), input.end()), input.end());
  expectReference(reference, {kId, std::nullopt, kLineRange, 5, 300});
  releaseDocumentReference(reference);
}

// A lone reference needs exactly its own size: the byte range case takes 22 bytes, fails for
// budgets 0 to 21 and succeeds with 22, leaving 0. Any overflow also sets the budget to 0, so a
// later encoder sharing it cannot continue.
TEST(DocumentReference, OverflowFailsAtEveryShortSpace) {
  DocumentReference* reference = buildReference(kReferenceCases[2].values);
  const std::size_t size = unhex(kReferenceCases[2].wire).size();
  for (SpaceLeft space = 0; space < static_cast<SpaceLeft>(size); ++space) {
    SpaceLeft spaceLeft = space;
    EXPECT_FALSE(encodeAll([&](std::uint8_t* p, SpaceLeft& s) { return encodeDocumentReference(reference, p, s); },
                           spaceLeft))
        << space;
    EXPECT_EQ(spaceLeft, 0);
  }
  SpaceLeft exact = static_cast<SpaceLeft>(size);
  EXPECT_TRUE(encodeAll([&](std::uint8_t* p, SpaceLeft& s) { return encodeDocumentReference(reference, p, s); },
                        exact));
  EXPECT_EQ(exact, 0);
  releaseDocumentReference(reference);
}

// --- SearchInfo --------------------------------------------------------------

struct SearchValues {
  // An absent optional becomes a null pointer in the record, which is distinct from an empty
  // string.
  std::optional<std::string> words;
  std::vector<ReferenceValues> references;
  std::int32_t number = kAbsentNumber;
  std::optional<std::string> firstText;
  std::optional<std::string> secondText;
  std::int32_t maximumDocuments = kAbsentNumber;
};

// Hands out a fresh heap copy that the record takes over; the full release of the record is
// expected to free it.
char* copyOf(const std::optional<std::string>& text) { return text ? duplicateString(text->c_str()) : nullptr; }

SearchInfo* buildSearch(const SearchValues& v) {
  return buildSearchInfo(copyOf(v.words), buildReferences(v.references), v.number, copyOf(v.firstText),
                         copyOf(v.secondText), v.maximumDocuments);
}

// Keeps null and empty apart: a null pointer fails against an expected empty string, and an empty
// string fails where nothing is expected.
void expectText(const char* actual, const std::optional<std::string>& expected) {
  if (expected)
    EXPECT_STREQ(actual, expected->c_str());
  else
    EXPECT_EQ(actual, nullptr);
}

void expectSearch(const SearchInfo* info, const SearchValues& v) {
  // A fatal assertion leaves only this helper, which guards the dereferences below; the calling
  // test carries on.
  ASSERT_NE(info, nullptr);
  expectText(info->questionWords, v.words);
  expectReferences(info->references, v.references);
  EXPECT_EQ(info->number, v.number);
  expectText(info->firstText, v.firstText);
  expectText(info->secondText, v.secondText);
  EXPECT_EQ(info->maximumDocuments, v.maximumDocuments);
}

// Passes the caller's budget through, so a test can check what remains. Empty Bytes mean failure,
// because even a record with no fields encodes to a tag and a length.
Bytes encodeSearch(const SearchValues& values, SpaceLeft& spaceLeft) {
  SearchInfo* info = buildSearch(values);
  auto bytes = encodeAll([&](std::uint8_t* p, SpaceLeft& s) { return encodeSearchInfo(info, p, s); }, spaceLeft);
  releaseSearchInfo(info);
  return bytes.value_or(Bytes{});
}

Bytes encodeSearch(const SearchValues& values) {
  SpaceLeft spaceLeft = kRoomy;
  return encodeSearch(values, spaceLeft);
}

const SearchValues kCats = {"cats", {}, 1, std::nullopt, std::nullopt, 40};
// 63 (99) opens the compound field and 0C gives its 12 content bytes. Inside are 6A (106) with the
// words, 6F (111) with the number and 72 (114) with the maximum of 40, hex 28.
const char* const kCatsWire = "63 0C 6A 04 63 61 74 73 6F 01 01 72 01 28";

const std::vector<ReferenceValues> kTwoReferences = {
    {kId, "TEXT", kWholeDocument},
    {{4, 5}, std::nullopt, kByteRange, 0, 27000},
};
const SearchValues kCatsWithTwo = {"cats", kTwoReferences, 1, std::nullopt, std::nullopt, 40};

// The header is charged as 3 bytes in advance, but a 12-byte content needs only a 2-byte header.
// The charge of 3 + 12 = 15 drops to 14 once the spare byte is returned.
TEST(SearchInfo, CatsShrinksItsReserveAndGivesTheByteBack) {
  SpaceLeft spaceLeft = kRoomy;
  EXPECT_EQ(hex(encodeSearch(kCats, spaceLeft)), kCatsWire);
  EXPECT_EQ(spaceLeft, kRoomy - 14);
}

TEST(SearchInfo, ReferencesTravelAsConsecutiveFieldsInListOrder) {
  // The references sit directly in the search field, with no list wrapper or count. The content is
  // 6 bytes of words, 12 and 14 of references and 6 of numbers, which makes 38, hex 26.
  const Bytes expected = concat({unhex("63 26 6A 04 63 61 74 73"), unhex(kReferenceCases[0].wire),
                                 unhex("6B 02 04 05 64 01 01 6C 01 00 6D 02 69 78"), unhex("6F 01 01 72 01 28")});
  const Bytes wire = encodeSearch(kCatsWithTwo);
  EXPECT_EQ(hex(wire), hex(expected));

  const ExactInput input(wire);
  SearchInfo* info = nullptr;
  EXPECT_EQ(decodeSearchInfo(info, input.begin(), input.end()), input.end());
  expectSearch(info, kCatsWithTwo);
  releaseSearchInfo(info);
}

TEST(SearchInfo, RoundTripsEveryField) {
  // Placing all the reference cases back to back tests where each one ends. The untyped whole
  // document is followed by a 6B tag, which its decoder must leave for the next reference instead
  // of taking it as a missing type.
  std::vector<ReferenceValues> references;
  for (const ReferenceCase& c : kReferenceCases)
    references.push_back(c.values);
  const SearchValues cases[] = {
      kCats,
      kCatsWithTwo,
      {"", references, 1, "first", "", 1000},
      {std::string(200, 'w'), {}, kAbsentNumber, std::nullopt, "second", kAbsentNumber},  // 3-byte header
      {std::nullopt, {}, kAbsentNumber, std::nullopt, std::nullopt, kAbsentNumber},       // empty content
  };
  for (const SearchValues& values : cases) {
    SCOPED_TRACE(values.words.value_or("(none)"));
    const Bytes wire = encodeSearch(values);
    // Stops here on a failed encoding, so that the decoder is not blamed for an empty input.
    ASSERT_FALSE(wire.empty());
    const ExactInput input(wire);
    SearchInfo* info = nullptr;
    EXPECT_EQ(decodeSearchInfo(info, input.begin(), input.end()), input.end());
    expectSearch(info, values);
    releaseSearchInfo(info);
  }
}

// Three bytes follow the 14-byte record. They look like another words field, but they lie outside
// the declared length and must neither be read nor replace "cats".
TEST(SearchInfo, DecodingStopsAtTheEndOfTheCompoundField) {
  const ExactInput input(concat({unhex(kCatsWire), unhex("6A 01 78")}));
  SearchInfo* info = nullptr;
  EXPECT_EQ(decodeSearchInfo(info, input.begin(), input.end()), input.begin() + 14);
  expectSearch(info, kCats);
  releaseSearchInfo(info);
}

// 6E 01 09 adds 3 bytes, raising the length from 0C to 0F, and the decoded values stay those of
// kCats. Skipping is specific to this tag; the malformed cases show tag 115 being rejected.
TEST(SearchInfo, FieldWithTag110IsSkipped) {
  const ExactInput input(unhex("63 0F 6A 04 63 61 74 73 6E 01 09 6F 01 01 72 01 28"));
  SearchInfo* info = nullptr;
  EXPECT_EQ(decodeSearchInfo(info, input.begin(), input.end()), input.end());
  expectSearch(info, kCats);
  releaseSearchInfo(info);
}

TEST(SearchInfo, RepeatedTextKeepsTheLaterOne) {
  const ExactInput input(unhex("63 09 6A 01 61 6A 01 62 70 01 63"));
  SearchInfo* info = nullptr;
  EXPECT_EQ(decodeSearchInfo(info, input.begin(), input.end()), input.end());
  expectSearch(info, {"b", {}, kAbsentNumber, "c", std::nullopt, kAbsentNumber});
  releaseSearchInfo(info);
}

// Several cases break only after the words or a reference have been decoded, so the decoder has to
// abandon a half-built record and still hand back null.
TEST(SearchInfo, MalformedInputFailsAndReleasesWhatWasDecoded) {
  const char* const cases[] = {
      "63 0C 6A 04 63 61 74 73 6F 01 01 73 01 28",                    // unknown tag 115
      "63 13 6A 04 63 61 74 73 74 03 01 02 03 75 03 01 02 03 6F 01 01",  // reference then tag 117
      "63 14 6A 04 63 61 74 73 6B 03 01 02 03 64 01 04 6C 01 00 6D 01 05",  // chunk type 4
      "63 0D 6A 04 63 61 74 73 6F 01 01 72 01 28",                    // length past the end
      "63 0B 6A 04 63 61 74 73 6F 01 01 72 01 28",                    // 114 crosses the field's end
      "63 08 6A 04 63 61 74 73 74 03 01 02 03",                       // reference crosses the field's end
      "63 81",                                                        // length cut
      "",
  };
  for (const char* wire : cases) {
    SCOPED_TRACE(wire);
    const ExactInput input(unhex(wire));
    SearchInfo* info = nullptr;
    EXPECT_EQ(decodeSearchInfo(info, input.begin(), input.end()), nullptr);
    EXPECT_EQ(info, nullptr);
  }
}

// Unlike a lone reference, a search info has no acceptable cut: the outer length promises 38
// bytes, so a shorter input fails even at an inner field boundary.
TEST(SearchInfo, CutAtEveryLengthFails) {
  const Bytes wire = encodeSearch(kCatsWithTwo);
  for (std::size_t length = 0; length < wire.size(); ++length) {
    const ExactInput input(wire, length);
    SearchInfo* info = nullptr;
    EXPECT_EQ(decodeSearchInfo(info, input.begin(), input.end()), nullptr) << length;
    EXPECT_EQ(info, nullptr);
  }
}

// The reserve of 3 bytes is charged before the content, the byte it gives
// back arrives only when the field is closed, and a buffer filled to the
// last byte reads as overflowed at the close.
TEST(SearchInfo, OverflowFailsUntilTheReserveFits) {
  // The encoding takes 40 bytes. The 3-byte reserve raises the need to 41, and one byte must still
  // be free at the close, so budgets up to 41 fail. With 42, the close leaves 1 and the returned
  // header byte makes it 2.
  const std::size_t size = encodeSearch(kCatsWithTwo).size();
  for (SpaceLeft space = 0; space <= static_cast<SpaceLeft>(size) + 1; ++space) {
    SpaceLeft spaceLeft = space;
    EXPECT_TRUE(encodeSearch(kCatsWithTwo, spaceLeft).empty()) << space;
    EXPECT_EQ(spaceLeft, 0);
  }
  SpaceLeft spaceLeft = static_cast<SpaceLeft>(size) + 2;
  EXPECT_EQ(encodeSearch(kCatsWithTwo, spaceLeft).size(), size);
  EXPECT_EQ(spaceLeft, 2);
}

// The shell release frees the record but not what it points to, so the words and references remain
// readable and are released separately. Using the full release here would free them twice.
TEST(SearchInfo, ShellReleaseLeavesThePartsToTheCaller) {
  char* words = duplicateString("cats");
  DocumentReference** references = buildReferences(kTwoReferences);
  SearchInfo* info = buildSearchInfo(words, references, 1, nullptr, nullptr, 40);
  releaseSearchInfoShell(info);
  EXPECT_STREQ(words, "cats");
  expectReferences(references, kTwoReferences);
  releaseMemory(words);
  releaseDocumentReferences(references);
}

// --- InitResponseInfo ---------------------------------------------------------

struct InitValues {
  std::int32_t first = kAbsentNumber;
  std::int32_t second = kAbsentNumber;
  // Position decides the tag: in the wire sample below, the first text travels under 66, the
  // second under 67 and the fourth under 69.
  std::optional<std::string> texts[4];
};

void expectInit(const InitResponseInfo* info, const InitValues& v) {
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(info->firstNumber, v.first);
  EXPECT_EQ(info->secondNumber, v.second);
  for (int i = 0; i < 4; ++i)
    expectText(info->texts[i], v.texts[i]);
}

Bytes encodeInit(const InitValues& v) {
  InitResponseInfo* info = buildInitResponseInfo(v.first, v.second, copyOf(v.texts[0]), copyOf(v.texts[1]),
                                                 copyOf(v.texts[2]), copyOf(v.texts[3]));
  auto bytes = encodeAll([&](std::uint8_t* p, SpaceLeft& s) { return encodeInitResponseInfo(info, p, s); });
  releaseInitResponseInfo(info);
  return bytes.value_or(Bytes{});
}

// The content is 3 + 4 + 3 + 2 + 5 = 17 bytes, hex 11. The empty second text is sent as 67 00,
// while the absent third one leaves no trace between 67 and 69.
const InitValues kFullInit = {1, 300, {"a", "", std::nullopt, "xyz"}};
const char* const kFullInitWire = "63 11 64 01 01 65 02 01 2C 66 01 61 67 00 69 03 78 79 7A";

TEST(InitResponseInfo, EncodesFieldsInTagOrder) {
  EXPECT_EQ(hex(encodeInit(kFullInit)), kFullInitWire);
  // With every value absent, the compound field is still written, with length 0.
  EXPECT_EQ(hex(encodeInit({})), "63 00");
}

TEST(InitResponseInfo, RoundTrips) {
  // Includes a negative number and a zero, which must come back as real values rather than as
  // absent ones.
  const InitValues cases[] = {kFullInit, {}, {-2, 0, {"one", "two", "three", "four"}}};
  for (const InitValues& values : cases) {
    const Bytes wire = encodeInit(values);
    const ExactInput input(wire);
    InitResponseInfo* info = nullptr;
    EXPECT_EQ(decodeInitResponseInfo(info, input.begin(), input.end()), input.end());
    expectInit(info, values);
    releaseInitResponseInfo(info);
  }
}

// No field depends on an earlier one being there: the missing first number stays at kAbsentNumber
// and 65 still lands in the second.
TEST(InitResponseInfo, OnlyTheSecondNumber) {
  const ExactInput input(unhex("63 03 65 01 07"));
  InitResponseInfo* info = nullptr;
  EXPECT_EQ(decodeInitResponseInfo(info, input.begin(), input.end()), input.end());
  expectInit(info, {kAbsentNumber, 7, {}});
  releaseInitResponseInfo(info);
}

// Tag 106 is the words field of a search info, but it is unknown here. The two records share the
// outer tag 63, so the caller has to know which decoder applies.
TEST(InitResponseInfo, MalformedInputFails) {
  const char* const cases[] = {
      "63 06 66 01 61 6A 01 62",  // text, then tag 106
      "63 04 65 01 07",           // length past the end
      "63 02 66 01 61",           // text crosses the field's end
      "63",
  };
  for (const char* wire : cases) {
    SCOPED_TRACE(wire);
    const ExactInput input(unhex(wire));
    InitResponseInfo* info = nullptr;
    EXPECT_EQ(decodeInitResponseInfo(info, input.begin(), input.end()), nullptr);
    EXPECT_EQ(info, nullptr);
  }
}

// The length byte promises 17 more bytes, so a prefix that ends neatly after an inner field is
// refused as well.
TEST(InitResponseInfo, CutAtEveryLengthFails) {
  const Bytes wire = unhex(kFullInitWire);
  for (std::size_t length = 0; length < wire.size(); ++length) {
    const ExactInput input(wire, length);
    InitResponseInfo* info = nullptr;
    EXPECT_EQ(decodeInitResponseInfo(info, input.begin(), input.end()), nullptr) << length;
    EXPECT_EQ(info, nullptr);
  }
}

}  // namespace
}  // namespace ferret
