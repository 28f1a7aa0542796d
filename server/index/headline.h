#pragma once
// The headline a document is listed with.
//
// Text documents: the first line that holds anything but white space, with
// every control byte (below 0x20, and 0x7F) turned into a blank, runs of
// blanks collapsed, trimmed, and cut to kMaxHeadlineLength bytes. HTML: the
// title, treated the same way, else the first line of its text. Documents
// without such a line, and all non-text documents, use their file name
// (the last part of the path).

#include <cstddef>
#include <string>
#include <string_view>

#include "server/index/type_by_extension.h"

namespace ferret {

/// Longest headline, in bytes.
inline constexpr std::size_t kMaxHeadlineLength = 100;

/// The headline of the file at relativePath whose first bytes are leadingBytes.
std::string extractHeadline(std::string_view relativePath, const DocumentKind& kind, std::string_view leadingBytes);

/// line made fit for a headline (control bytes, blanks and length as above);
/// a cut never splits a UTF-8 sequence.
std::string cleanHeadlineText(std::string_view line);

/// The largest length up to cut at which text can be cut without splitting
/// a UTF-8 sequence (bytes that are not UTF-8 are cut anywhere).
std::size_t utf8Boundary(std::string_view text, std::size_t cut);

}  // namespace ferret
