/*
 * Picks the colours of a lit word by the terminal's colour count, asked anew on each call.
 */
#include "ui/lit_look.h"

namespace ferret {
namespace {

/// The colours the terminal shows: 1 for none.
int terminalColors() {
  const auto output = finalcut::FVTerm::getFOutput();
  // A missing output counts as one colour, which leads litLook to the reversed plain pair.
  return output == nullptr || output->isMonochron() ? 1 : output->getMaxColor();
}

}  // namespace

LitLook litLook(finalcut::FColor plainForeground, finalcut::FColor plainBackground) {
  const int shown = terminalColors();
  if (shown < 8)
    return {plainForeground, plainBackground, true};
  return {finalcut::FColor::Black, shown >= 16 ? finalcut::FColor::Yellow : finalcut::FColor::Brown, false};
}

}  // namespace ferret
