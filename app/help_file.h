#pragma once
// The help file "WAISHELP.HLP": topics keyed by help context.
//
// File format (plain text, lines ended by LF or CR LF; described for users in
// docs/help-format.md):
//
//   FERRET HELP 1              the first line, exactly; anything else is not a help file
//   # comment                  a line starting with '#' is skipped
//   .topic <number> <title>    starts a topic; number 0-65535 in decimal
//   <text lines>               the topic's text, up to the next .topic line
//
// Text of a topic:
//   - lines starting with a non-blank character form paragraphs: consecutive
//     such lines are joined with one blank and wrapped to the window's width;
//   - a line starting with a blank is shown as it stands (key tables);
//   - an empty line ends a paragraph and shows as an empty line;
//   - {text|number} is a cross-reference: text is shown marked and leads to
//     topic number; "{{" shows one '{'. A '{' that does not open a complete
//     cross-reference is shown as it stands.
// Text lines before the first .topic line are ignored; a second topic with a
// number already used is ignored. Characters are UTF-8, or the PC character
// set when a line is not valid UTF-8.
//
// Limits: the file at most kMaxHelpFileSize bytes (a larger file is not a help
// file), lines cut after kMaxHelpLineLength bytes, at most kMaxTopicLines text
// lines per topic (further lines are dropped).

#include <cstddef>
#include <istream>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "desktop/help_contexts.h"

namespace ferret {

inline constexpr std::string_view kHelpFileMagic = "FERRET HELP 1";
inline constexpr std::size_t kMaxHelpFileSize = 1024 * 1024;
inline constexpr std::size_t kMaxHelpLineLength = 1024;
inline constexpr std::size_t kMaxTopicLines = 2000;

/// The name of the help file, opened from the current directory.
inline constexpr const char* kHelpFileName = "WAISHELP.HLP";

/// A piece of topic text; target is set for a cross-reference.
struct HelpRun {
  std::wstring text;
  std::optional<HelpContext> target;
  bool operator==(const HelpRun&) const = default;
};

/// One paragraph, verbatim line or empty line of a topic.
struct HelpBlock {
  enum class Kind { kParagraph, kVerbatim, kEmpty };
  Kind kind = Kind::kEmpty;
  std::vector<HelpRun> runs;
};

/// One topic of the help file.
struct HelpTopic {
  HelpContext context = hcNoContext;
  std::wstring title;
  std::vector<HelpBlock> blocks;
};

/// The topics of a help file.
class HelpFile {
 public:
  /// Reads a help file from input; nullopt when it is not a help file.
  static std::optional<HelpFile> parse(std::istream& input);
  /// Same, from the text of a file.
  static std::optional<HelpFile> parse(std::string_view text);

  /// The topic of context, or null.
  const HelpTopic* topic(HelpContext context) const;
  std::size_t topicCount() const { return topics_.size(); }
  /// The contexts of all topics, in increasing order.
  std::vector<HelpContext> contexts() const;

 private:
  std::map<HelpContext, HelpTopic> topics_;
};

/// The runs of one line of topic text, already in screen characters
/// (cross-references resolved, "{{" undoubled).
std::vector<HelpRun> parseHelpRuns(std::wstring_view line);

}  // namespace ferret
