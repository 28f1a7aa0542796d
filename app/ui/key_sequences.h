#pragma once
// The cursor and editing keys in every encoding that common terminals send.
//
// FINAL CUT reads a key sequence by looking it up in the terminal's
// description (TERM) first and in a fixed table of its own second. A
// terminal whose keys differ from what TERM promises loses them: inside
// tmux with TERM=xterm-256color, Home and End arrive as ESC [1~ and ESC [4~,
// which neither table names, and come out as Alt-[ followed by "1~". So the
// program accepts, whatever TERM says, each of these for the arrows, Home,
// End, Insert, Delete, PgUp and PgDn:
//   - CSI and SS3 with a final letter: ESC [A, ESC OA ... (arrows, Home H,
//     End F), and with an xterm modifier: ESC [1;5A;
//   - the VT220 forms ESC [n~ with n 1 and 7 for Home, 4 and 8 for End,
//     2 Insert, 3 Delete, 5 PgUp, 6 PgDn, with a modifier ESC [n;m~, and
//     rxvt's ESC [n^ (Ctrl), ESC [n$ (Shift) and ESC [n@ (Ctrl and Shift).
// The xterm modifier m is 1 plus Shift 1, Alt 2, Ctrl 4.

#include <string>
#include <vector>

#include <final/final.h>

namespace ferret {

/// One byte sequence and the key it stands for.
struct KeySequence {
  std::string bytes;
  finalcut::FKey key;
};

/// Every encoding listed at the top of this header.
const std::vector<KeySequence>& commonKeySequences();

/// The key the toolkit reads for bytes: the first entry of terminal, then of
/// known, whose sequence is bytes; FKey::None if none is. (The toolkit
/// looks up what it has read so far after every byte.)
finalcut::FKey lookUpSequence(const std::string& bytes, const finalcut::FKeyMap::KeyCapMapType& terminal,
                              const finalcut::FKeyMap::KeyMapType& known);

/// terminal with the common sequences that it and known would read wrongly
/// (or not at all) put in front, so that they win. Sequences of terminal
/// that a common one replaces, and repeated ones, are dropped to make room.
finalcut::FKeyMap::KeyCapMapType withCommonSequences(const finalcut::FKeyMap::KeyCapMapType& terminal,
                                                     const finalcut::FKeyMap::KeyMapType& known);

/// Gives the keyboard the terminal's sequences with the common ones; call
/// once the terminal is set up (the first show() of a widget).
void installCommonKeySequences();

}  // namespace ferret
