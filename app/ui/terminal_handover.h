#pragma once
// Giving the terminal back to the user and taking it back.
//
// handOverTerminal leaves the toolkit's screen: mouse reporting off, the
// normal screen buffer, the cursor visible, the keypad in its normal mode,
// blocking input and the terminal modes from before the program started
// (cooked mode). takeBackTerminal restores what the program had and redraws
// every window. restoreTerminalAtExit does the hand-over once more when the
// program ends without destroying the application (a fatal error), so the
// user's shell gets a usable terminal.

namespace ferret {

/// Gives the terminal back (see the top of this header).
void handOverTerminal();

/// Takes the terminal back and redraws the whole screen.
void takeBackTerminal();

/// Registers the hand-over at exit, once.
void restoreTerminalAtExit();

}  // namespace ferret
