#pragma once
// How the words of a question look where they are lit (a fetched document,
// the Results list): black on yellow, the highlighter's colour, with 16
// colours or more; black on brown, the yellow of eight colours, with fewer;
// and on a terminal without colours the plain colours reversed.

#include <final/final.h>

namespace ferret {

/// The colours of a lit word, and whether it is drawn reversed.
struct LitLook {
  finalcut::FColor foreground;
  finalcut::FColor background;
  bool reverse;
};

/// The look of a lit word over text drawn plainForeground on plainBackground.
LitLook litLook(finalcut::FColor plainForeground, finalcut::FColor plainBackground);

}  // namespace ferret
