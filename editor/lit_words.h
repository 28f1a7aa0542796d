#pragma once
// The words of a question lit in a text: where they stand, kept right while
// the text is edited, and the moves from one to the next.
//
// The words are those the server matched (words/question_words.h). The
// list is found once when the lighting starts; after that every change of
// the document re-reads only the run of word bytes around the change, so a
// word the user types that matches lights up, and a lit word that an edit
// breaks goes dark. The lighting is the view's only: the bytes of the text
// stay as they are.
//
// Usage:
//   LitWords lit(question, editor.document());   // observes the document
//   lit.count();                                   // "12 matches"
//   lit.next(editor.selection())                  // the match to select

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "editor/text_document.h"
#include "words/question_words.h"

namespace ferret {

/// The matches of a question in one document (see the top).
class LitWords final : public TextObserver {
 public:
  /// Lights question's words in document and follows its changes until destroyed.
  LitWords(std::string_view question, TextDocument& document);
  ~LitWords() override;
  LitWords(const LitWords&) = delete;
  LitWords& operator=(const LitWords&) = delete;

  /// How many matches the text holds now.
  std::size_t count() const { return matches_.size(); }
  /// The matches in text order; they never overlap.
  std::span<const TextRange> matches() const { return matches_; }

  /// The index of the first match that ends after offset (count() when
  /// none): drawing a line that starts at offset begins there.
  std::size_t firstEndingAfter(std::size_t offset) const;

  /// The match after the one at or around here (the selection, or the
  /// cursor as an empty range): the first that starts after here.start,
  /// else the first of the text. nullopt without matches.
  std::optional<TextRange> next(TextRange here) const;
  /// The match before here: the last that starts before here.start, else
  /// the last of the text. nullopt without matches.
  std::optional<TextRange> previous(TextRange here) const;

  void textReplaced(std::size_t offset, std::size_t removed, std::size_t inserted) override;

 private:
  void findAll();
  /// Finds the matches of the word run around [start, end) and puts them in place.
  void rescan(std::size_t start, std::size_t end);

  QuestionWords words_;
  TextDocument& document_;
  std::vector<TextRange> matches_;
};

/// Walks the lit words along a text in rising offsets, as a line is drawn:
/// whether each offset is lit. Null lit words light nothing.
class LitWalk {
 public:
  /// A walk that starts at offset (a line's start).
  LitWalk(const LitWords* lit, std::size_t offset)
      : matches_(lit != nullptr ? lit->matches() : std::span<const TextRange>{}),
        next_(lit != nullptr ? lit->firstEndingAfter(offset) : 0) {}

  /// Whether offset is lit; offsets must not go down from one call to the next.
  bool litAt(std::size_t offset) {
    while (next_ < matches_.size() && matches_[next_].end <= offset)
      ++next_;
    return next_ < matches_.size() && matches_[next_].start <= offset;
  }

 private:
  std::span<const TextRange> matches_;
  std::size_t next_;
};

/// "1 match", "12 matches", "no matches".
std::string matchCountText(std::size_t count);

}  // namespace ferret
