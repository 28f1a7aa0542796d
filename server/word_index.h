#pragma once
// The inverted index of one database: for every word, the documents that
// hold it and how often; for every document, its words and its length.
//
// Documents are numbered 0, 1, ... in the order they are added, the same
// numbers as the document store's. Words are numbered as they are first
// seen. Both directions are kept: postings for scoring, the per-document
// word list for relevance feedback (the words of a document marked relevant).

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "server/word_tokenizer.h"

namespace ferret {

/// Index of one document in its database.
using DocumentNumber = std::uint32_t;
/// Index of one distinct word in the index.
using WordNumber = std::uint32_t;

/// One document that holds a word, with the word's count in it.
struct Posting {
  DocumentNumber document;
  std::uint32_t count;
};

/// One word of a document, with its count.
struct WordOccurrence {
  WordNumber word;
  std::uint32_t count;
};

/// Words to documents and back, for one database.
class WordIndex {
 public:
  /// Adds the next document; returns its number.
  DocumentNumber addDocument(const WordCounts& counts);

  /// The number of a word, if any document holds it (word must be case-folded).
  std::optional<WordNumber> find(std::string_view word) const;
  const std::string& word(WordNumber number) const { return words_[number]; }
  std::span<const Posting> postings(WordNumber number) const { return postings_[number]; }
  std::span<const WordOccurrence> wordsOf(DocumentNumber document) const { return documentWords_[document]; }

  /// Total word count of a document.
  std::uint32_t documentLength(DocumentNumber document) const { return lengths_[document]; }
  /// Mean documentLength over all documents (0 when there are none).
  double averageDocumentLength() const;
  std::size_t documentCount() const { return lengths_.size(); }
  std::size_t wordCount() const { return words_.size(); }

 private:
  WordNumber numberFor(const std::string& word);

  std::unordered_map<std::string, WordNumber> numbers_;
  std::vector<std::string> words_;
  std::vector<std::vector<Posting>> postings_;
  std::vector<std::vector<WordOccurrence>> documentWords_;
  std::vector<std::uint32_t> lengths_;
  std::uint64_t totalLength_ = 0;
};

}  // namespace ferret
