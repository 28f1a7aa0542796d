#pragma once
// Message texts broken into lines that fit a box on the screen.
//
// A message box is as wide as its longest line; a long path in a question
// ("<path> already exists. Replace it?") would make it wider than the screen
// and cut the question off. wrapMessageText breaks every line of a text
// (lines end at '\n') into pieces of at most width bytes, after the last
// blank or '/' that fits, else at width, never inside a UTF-8 sequence.

#include <cstddef>
#include <string>
#include <string_view>

namespace ferret {

/// text with '\n' inserted so that no line is longer than width (at least 1)
/// bytes; a blank where a line is broken is dropped.
std::string wrapMessageText(std::string_view text, std::size_t width);

/// text wrapped so that a message box around it (frame and margins
/// included) fits a screen of columns; at least 20 bytes a line.
std::string fitMessageToScreen(std::string_view text, std::size_t columns);

}  // namespace ferret
