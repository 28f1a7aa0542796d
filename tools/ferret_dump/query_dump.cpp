/*
 * Walks the content of the query field term by term: a decoded term is printed at its own offset
 * and appended to a list that dumpQuery owns. After the last term, the whole list is turned into
 * document references, printed without offsets as derived values. If a term is refused,
 * termProblem reads its bytes again to find a reason, and the lines already printed stay.
 */
#include "tools/ferret_dump/query_dump.h"

#include <memory>
#include <string>

#include "protocol/basic_encoding.h"
#include "protocol/owned_units.h"
#include "protocol/query_terms.h"
#include "protocol/wais_tags.h"
#include "tools/ferret_dump/document_reference_dump.h"
#include "tools/ferret_dump/field_span.h"
#include "tools/ferret_dump/field_values.h"
#include "tools/ferret_dump/text_rendering.h"

namespace ferret::dump {

namespace {

constexpr const char* kContext = "query";

bool isTermTag(std::int32_t tag) {
  return tag == static_cast<std::int32_t>(tags::kResultSetTerm) ||
         tag == static_cast<std::int32_t>(tags::kAttributeList) ||
         tag == static_cast<std::int32_t>(tags::kOperator);
}

// Why decodeQueryTerm refused the term at position.
std::string termProblem(const std::uint8_t* position, Extent inner) {
  const std::int32_t tag = peekTag(position, inner.end);
  // A negative tag means that not even the tag could be read.
  if (tag < 0)
    return varIntProblem(position, inner, "term tag");
  if (!isTermTag(tag))
    return "unknown term tag " + std::to_string(tag);
  FieldSpan span;
  std::string problem;
  if (!readFieldSpan(position, inner, span, problem))
    return problem;
  if (tag != static_cast<std::int32_t>(tags::kAttributeList))
    return "term does not decode";
  // An attribute term takes two fields, its attribute list and the value behind it, so a list that
  // ends the query is incomplete.
  if (span.end() >= inner.end)
    return "attribute term without its value field";
  FieldSpan value;
  if (!readFieldSpan(span.end(), inner, value, problem))
    return "value of the attribute term: " + problem;
  return "attribute term does not decode";
}

void printTerm(Dissection& dissection, const std::uint8_t* at, const QueryTerm& term) {
  if (term.kind == kAttributeTerm) {
    std::string codes;
    for (const auto& code : term.codes)
      codes += (codes.empty() ? "" : " ") + std::string(code);
    dissection.field(at, "attribute", codes + " = " + byteString(bytesOf(term.value)));
  } else if (term.kind == kResultSetTerm) {
    dissection.field(at, "result set", byteString(bytesOf(term.resultSetId)));
  } else {
    dissection.field(at, "operator", quoteText(term.operatorText));
  }
}

void printNamedDocuments(DumpPrinter& printer, QueryTerm* const* terms) {
  const OwnedDocumentReferences references(
      terms == nullptr ? nullptr : documentReferencesFromTerms(terms));
  // No terms at all, as in an empty query, and terms that name nothing end up in the same line.
  if (references == nullptr || references.get()[0] == nullptr) {
    printer.field(kNoOffset, "named documents", "none (the terms name no document)");
    return;
  }
  printer.line(kNoOffset, "named documents");
  Indent indent(printer);
  forEachInList(references.get(), [&](const DocumentReference* r) { printDocumentReference(printer, *r); });
}

struct ReleaseTerms {
  void operator()(QueryTerm** terms) const { releaseQueryTerms(terms); }
};

}  // namespace

const std::uint8_t* dumpQuery(Dissection& dissection, const std::uint8_t* position, Extent outer) {
  FieldSpan field;
  std::string problem;
  if (!readFieldSpan(position, outer, field, problem))
    return dissection.fail(position, kContext, problem);
  dissection.line(position, "query (" + byteCount(field.length) + ")");
  Indent indent(dissection.printer());
  const Extent inner{field.end(), kContext};
  // Releases the collected terms both when a later term fails and on the normal return.
  std::unique_ptr<QueryTerm*, ReleaseTerms> terms;
  for (const std::uint8_t* p = field.content; p < field.end();) {
    QueryTerm* term = nullptr;
    const std::uint8_t* next = decodeQueryTerm(term, p, field.end());
    if (next == nullptr)
      return dissection.fail(p, kContext, termProblem(p, inner));
    // release() comes first so that reset() holds nothing to free; otherwise the old list would be
    // released after the new term was appended to it.
    terms.reset(appendToList(terms.release(), term));
    // The list now owns term, which stays readable until the list is released.
    printTerm(dissection, p, *term);
    p = next;
  }
  printNamedDocuments(dissection.printer(), terms.get());
  return field.end();
}

}  // namespace ferret::dump
