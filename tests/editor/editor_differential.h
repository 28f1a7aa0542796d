#pragma once
// The editor core against a plain model: a std::string, a cursor and an
// anchor, undo as snapshots, the characters worked out from the bytes again.
//
// runEditorDifferential reads bytes as a script of editing operations
// (typing, Backspace, Del, paste, cut, clear, cursor moves, selections,
// undo, redo, find, replace and replace all), applies each to a TextEditor
// and to the model, and after each compares the text, the cursor and the
// anchor, checks that both sit on character starts and that the line index
// agrees with the line feeds of the text. A replace run may ask its prompt
// at most once per byte of the text it started from: more means it does not
// move on. Used by the GoogleTest over seeded random scripts and by the
// libFuzzer target tests/fuzz/fuzz_editor_differential.cpp.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "editor/search_replace.h"
#include "editor/text_editor.h"

namespace ferret::testing {

/// The bytes of a script, read one at a time; zeros after the end.
class ScriptBytes {
 public:
  ScriptBytes(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  bool done() const { return position_ >= size_; }
  std::uint8_t next() { return done() ? 0 : data_[position_++]; }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t position_ = 0;
};

/// What the texts of a script are made of: ASCII letters of both cases,
/// blanks, line ends and the bytes of UTF-8 sequences, whole or broken.
inline constexpr std::string_view kScriptAlphabet = "ab A_\r\n\xC3\xA9\xE2\x82\xAC\x80\xFF";

/// A short text (up to 7 bytes) of the alphabet from the script.
inline std::string scriptText(ScriptBytes& bytes) {
  const std::size_t length = bytes.next() % 8;
  std::string text;
  for (std::size_t i = 0; i < length; ++i)
    text += kScriptAlphabet[bytes.next() % kScriptAlphabet.size()];
  return text;
}

/// The plain model of an edited text.
class EditorModel {
 public:
  struct State {
    std::string text;
    std::size_t cursor = 0;
    std::size_t anchor = 0;
  };

  explicit EditorModel(std::string text, std::string newline) : newline_(std::move(newline)) {
    now_.text = std::move(text);
  }

  const State& state() const { return now_; }
  const std::string& text() const { return now_.text; }
  std::size_t size() const { return now_.text.size(); }

  // --- characters, from the bytes alone ---
  std::size_t lineStartOf(std::size_t offset) const {
    const std::size_t feed = offset == 0 ? std::string::npos : now_.text.rfind('\n', offset - 1);
    return feed == std::string::npos ? 0 : feed + 1;
  }
  // Offset of the line's CR LF or LF (the text's size on the last line).
  std::size_t lineEndOf(std::size_t lineStart) const {
    const std::size_t feed = now_.text.find('\n', lineStart);
    if (feed == std::string::npos)
      return size();
    return feed > lineStart && now_.text[feed - 1] == '\r' ? feed - 1 : feed;
  }
  std::size_t nextLineStartOf(std::size_t lineStart) const {
    const std::size_t feed = now_.text.find('\n', lineStart);
    return feed == std::string::npos ? size() : feed + 1;
  }
  bool lineIsUtf8(std::size_t lineStart) const {
    return validUtf8(std::string_view(now_.text).substr(lineStart, lineEndOf(lineStart) - lineStart));
  }
  std::size_t characterStart(std::size_t offset) const {
    if (offset == 0 || offset >= size())
      return std::min(offset, size());
    const std::size_t start = lineStartOf(offset);
    const std::size_t end = lineEndOf(start);
    if (offset > end)
      return end;
    if (!isContinuation(now_.text[offset]) || !lineIsUtf8(start))
      return offset;
    while (offset > start && isContinuation(now_.text[offset]))
      --offset;
    return offset;
  }
  std::size_t nextCharacter(std::size_t offset) const {
    if (offset >= size())
      return size();
    const std::size_t start = lineStartOf(offset);
    if (offset >= lineEndOf(start))
      return nextLineStartOf(start);
    const auto lead = static_cast<unsigned char>(now_.text[offset]);
    if (lead < 0x80 || !lineIsUtf8(start))
      return offset + 1;
    return offset + (lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2);
  }
  std::size_t characterEnd(std::size_t offset) const {
    const std::size_t start = characterStart(offset);
    return start == offset ? offset : nextCharacter(start);
  }

  // --- editing, as the editor promises it ---
  bool hasSelection() const { return now_.cursor != now_.anchor; }
  std::size_t selectionStart() const { return std::min(now_.cursor, now_.anchor); }
  std::size_t selectionEnd() const { return std::max(now_.cursor, now_.anchor); }

  void setCursor(std::size_t offset, bool extend) {
    now_.cursor = characterStart(std::min(offset, size()));
    if (!extend)
      now_.anchor = now_.cursor;
  }
  void select(std::size_t start, std::size_t end) {
    now_.anchor = characterStart(std::min(start, size()));
    now_.cursor = characterEnd(std::min(end, size()));
  }
  // One undo step that replaces [start, end) by text.
  void step(std::size_t start, std::size_t end, std::string_view text) {
    const State before = now_;
    change(start, end, text);
    done_.push_back({before, now_});
    undone_.clear();
  }
  void change(std::size_t start, std::size_t end, std::string_view text) {
    now_.text.replace(start, end - start, text);
    now_.cursor = now_.anchor = characterEnd(start + text.size());
  }
  std::string withOwnLineEnds(std::string_view text) const {
    std::string own;
    for (std::size_t i = 0; i < text.size(); ++i) {
      if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
        continue;  // the LF that follows makes the line end
      own += text[i] == '\r' || text[i] == '\n' ? newline_ : std::string(1, text[i]);
    }
    return own;
  }
  void typeText(std::string_view text) {
    if (text.empty())
      return;
    const std::string own = text.find_first_of("\r\n") == std::string_view::npos ? std::string(text)
                                                                                   : withOwnLineEnds(text);
    step(selectionStart(), selectionEnd(), own);
  }
  void deleteBackward() {
    if (hasSelection())
      return step(selectionStart(), selectionEnd(), {});
    if (now_.cursor > 0)
      step(characterStart(now_.cursor - 1), now_.cursor, {});
  }
  void deleteForward() {
    if (hasSelection())
      return step(selectionStart(), selectionEnd(), {});
    if (now_.cursor < size())
      step(now_.cursor, nextCharacter(now_.cursor), {});
  }
  void paste(std::string_view text) {
    if (!text.empty())
      step(selectionStart(), selectionEnd(), withOwnLineEnds(text));
  }
  void removeSelection() {
    if (hasSelection())
      step(selectionStart(), selectionEnd(), {});
  }
  void undo() {
    if (done_.empty())
      return;
    now_ = done_.back().before;
    undone_.push_back(done_.back());
    done_.pop_back();
  }
  void redo() {
    if (undone_.empty())
      return;
    now_ = undone_.back().after;
    done_.push_back(undone_.back());
    undone_.pop_back();
  }

  // --- search ---
  std::optional<std::size_t> find(std::size_t from, const std::string& pattern, SearchOptions options) const {
    const auto fold = [&](char c) {
      return !options.caseSensitive && c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    };
    for (std::size_t at = from; !pattern.empty() && at + pattern.size() <= size(); ++at) {
      bool same = true;
      for (std::size_t i = 0; same && i < pattern.size(); ++i)
        same = fold(now_.text[at + i]) == fold(pattern[i]);
      const std::size_t end = at + pattern.size();
      const bool touches = (at > 0 && TextDocument::isWordByte(now_.text[at - 1])) ||
                           (end < size() && TextDocument::isWordByte(now_.text[end]));
      if (same && (!options.wholeWords || !touches))
        return at;
    }
    return std::nullopt;
  }
  // The search or replacement state describes, answering the prompt with answers (bit i: yes for the ith).
  void search(const SearchState& state, std::uint8_t answers) {
    const bool replacing = (state.flags & kSearchDoReplace) != 0;
    const bool all = (state.flags & kSearchReplaceAll) != 0;
    const bool prompted = (state.flags & kSearchPromptOnReplace) != 0;
    const State before = now_;
    bool changed = false;
    std::size_t from = now_.cursor;
    for (unsigned asked = 0;; ++asked) {
      const auto found = find(from, state.findText, state.options());
      if (!found)
        break;
      const std::size_t end = *found + state.findText.size();
      select(*found, end);
      if (!replacing)
        break;
      const bool yes = !prompted || ((answers >> (asked % 8)) & 1) != 0;
      from = end;
      if (yes) {
        change(*found, end, state.replaceText);
        from = *found + state.replaceText.size();
        changed = true;
      }
      if (!all)
        break;
    }
    if (changed) {
      done_.push_back({before, now_});
      undone_.clear();
    }
  }

 private:
  static bool isContinuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }
  static bool validUtf8(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
      const auto lead = static_cast<unsigned char>(text[i]);
      const std::size_t length = lead < 0x80 ? 1 : lead >= 0xC2 && lead <= 0xDF ? 2
                                 : lead >= 0xE0 && lead <= 0xEF             ? 3
                                 : lead >= 0xF0 && lead <= 0xF4             ? 4
                                                                            : 0;
      if (length == 0 || i + length > text.size())
        return false;
      std::uint32_t code = lead & (0xFFu >> (length + 1));
      for (std::size_t k = 1; k < length; ++k) {
        if (!isContinuation(text[i + k]))
          return false;
        code = (code << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3Fu);
      }
      static constexpr std::uint32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
      if (length > 1 && (code < kSmallest[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)))
        return false;
      i += length;
    }
    return true;
  }

  struct Step {
    State before;
    State after;
  };
  State now_;
  std::string newline_;
  std::vector<Step> done_;
  std::vector<Step> undone_;
};

/// What went wrong first, or empty when editor and model agree throughout.
inline std::string compareEditor(const TextEditor& editor, const EditorModel& model) {
  const TextDocument& document = editor.document();
  if (document.all().joined() != model.text())
    return "text differs";
  if (editor.cursor() != model.state().cursor || editor.anchor() != model.state().anchor)
    return "cursor or anchor differs";
  if (document.characterStart(editor.cursor()) != editor.cursor() ||
      document.characterStart(editor.anchor()) != editor.anchor())
    return "cursor or anchor inside a character";
  const std::string& text = model.text();
  if (document.lineCount() != 1 + static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')))
    return "line count differs";
  std::size_t line = 0;
  for (std::size_t offset = 0; offset <= text.size(); ++offset) {
    if (offset > 0 && text[offset - 1] == '\n') {
      ++line;
      if (document.lineStart(line) != offset)
        return "line start differs";
    }
    if (document.lineOf(offset) != line)
      return "line of an offset differs";
  }
  return {};
}

/// Runs the script in data on a TextEditor and the model; the first
/// disagreement (with the number of the operation), or empty.
inline std::string runEditorDifferential(const std::uint8_t* data, std::size_t size) {
  ScriptBytes bytes(data, size);
  TextEditor editor;
  const std::string initial = scriptText(bytes) + scriptText(bytes);
  if (!editor.setText(initial))
    return "setText failed";
  EditorModel model(initial, std::string(editor.document().newline()));
  for (std::size_t operation = 0; !bytes.done(); ++operation) {
    const std::uint8_t code = bytes.next();
    const std::size_t room = model.size() + 2;
    switch (code % 12) {
      case 0: {
        const std::string text = scriptText(bytes);
        editor.markSaved();  // every run of typing is a step of its own here
        if (!editor.type(text))
          return "type failed";
        model.typeText(text);
        break;
      }
      case 1:
        editor.markSaved();
        editor.deleteBackward();
        model.deleteBackward();
        break;
      case 2:
        editor.markSaved();
        editor.deleteForward();
        model.deleteForward();
        break;
      case 3: {
        const std::string text = scriptText(bytes);
        if (!editor.paste(text))
          return "paste failed";
        model.paste(text);
        break;
      }
      case 4:
        (void)editor.cut();
        model.removeSelection();
        break;
      case 5:
        editor.clear();
        model.removeSelection();
        break;
      case 6: {
        const std::size_t offset = bytes.next() % room;
        const bool extend = (code & 0x80) != 0;
        editor.setCursor(offset, extend);
        model.setCursor(offset, extend);
        break;
      }
      case 7: {
        std::size_t start = bytes.next() % room;
        std::size_t end = bytes.next() % room;
        if (start > end)
          std::swap(start, end);
        editor.select({start, end});
        model.select(start, end);
        break;
      }
      case 8:
        editor.undo();
        model.undo();
        break;
      case 9:
        editor.redo();
        model.redo();
        break;
      default: {
        SearchState state;
        state.findText = scriptText(bytes);
        state.replaceText = scriptText(bytes);
        const std::uint8_t flags = bytes.next();
        state.flags = static_cast<std::uint16_t>(flags & (kSearchCaseSensitive | kSearchWholeWords));
        if (code % 12 == 11)
          state.flags |= static_cast<std::uint16_t>(kSearchDoReplace | (flags & (kSearchPromptOnReplace |
                                                                                 kSearchReplaceAll)));
        std::uint8_t answers = bytes.next();
        // Counting the prompts tells a run that does not move on; a run
        // without the prompt option is the same run with every answer yes.
        if ((state.flags & kSearchReplaceAll) != 0 && (state.flags & kSearchPromptOnReplace) == 0) {
          state.flags |= kSearchPromptOnReplace;
          answers = 0xFF;
        }
        const std::size_t limit = model.size() + 1;
        std::size_t asked = 0;
        const ReplacePrompt prompt = [&](TextEditor&) {
          return ++asked > limit ? ReplaceAnswer::kCancel
                 : ((answers >> ((asked - 1) % 8)) & 1) != 0 ? ReplaceAnswer::kYes
                                                             : ReplaceAnswer::kNo;
        };
        runSearch(editor, state, prompt);
        if (asked > limit)
          return "operation " + std::to_string(operation) + ": a replace run does not move on";
        model.search(state, answers);
        break;
      }
    }
    const std::string failure = compareEditor(editor, model);
    if (!failure.empty())
      return "operation " + std::to_string(operation) + " (code " + std::to_string(code % 12) + "): " + failure;
  }
  return {};
}

}  // namespace ferret::testing
