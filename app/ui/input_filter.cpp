#include "app/ui/input_filter.h"

#include <string_view>
#include <utility>

#include "ui/input_grab.h"

// The member access below names private members of FINAL CUT 0.8; a release
// that renames or retypes them must fail here, loudly.
static_assert(std::string_view(F_VERSION).starts_with("0.8."),
              "app/ui/input_filter.cpp reads private members of FINAL CUT 0.8: check them for this release");

namespace ferret {
namespace {

// The toolkit keeps its delivery callbacks in private members without
// accessors. Naming a private member in an explicit template instantiation
// is allowed, which lets us read the callbacks once and chain to them.
template <typename Tag, typename Tag::type Member>
struct MemberAccess {
  friend typename Tag::type memberOf(Tag) { return Member; }
};

struct KeyPressCommandTag {
  using type = finalcut::FKeyboardCommand finalcut::FKeyboard::*;
  friend type memberOf(KeyPressCommandTag);
};
template struct MemberAccess<KeyPressCommandTag, &finalcut::FKeyboard::keypressed_cmd>;

struct EscapeCommandTag {
  using type = finalcut::FKeyboardCommand finalcut::FKeyboard::*;
  friend type memberOf(EscapeCommandTag);
};
template struct MemberAccess<EscapeCommandTag, &finalcut::FKeyboard::escape_key_cmd>;

struct MouseCommandTag {
  using type = finalcut::FMouseCommand finalcut::FMouseControl::*;
  friend type memberOf(MouseCommandTag);
};
template struct MemberAccess<MouseCommandTag, &finalcut::FMouseControl::event_cmd>;

struct Delivery {
  finalcut::FKeyboardCommand keyPressed;
  finalcut::FKeyboardCommand escapePressed;
  finalcut::FMouseCommand mouseEvent;
  KeyPressHandler keyHandler;
  InputSeenHandler inputSeen;
  bool installed = false;
};

Delivery& delivery() {
  // FINAL CUT calls the installed delivery commands as plain function
  // objects from its keyboard and mouse singletons: they can reach what they
  // chain to only through program-wide state.
  static Delivery state;
  return state;
}

void tellInputSeen() {
  if (delivery().inputSeen)
    delivery().inputSeen();
}

/// Tells of the input before and after deliver runs, also when it ends early.
template <typename Deliver>
void deliverSeen(Deliver&& deliver) {
  tellInputSeen();
  deliver();
  tellInputSeen();
}

}  // namespace

bool passesMouseFilter(const finalcut::FMouseData& event) {
  return !event.isRightButtonPressed() && !event.isRightButtonReleased() && !event.isMiddleButtonPressed() &&
         !event.isMiddleButtonReleased();
}

void installInputFilter(KeyPressHandler keyHandler, InputSeenHandler inputSeen) {
  Delivery& state = delivery();
  state.keyHandler = std::move(keyHandler);
  state.inputSeen = std::move(inputSeen);
  if (state.installed)
    return;
  state.installed = true;
  auto& keyboard = finalcut::FKeyboard::getInstance();
  state.keyPressed = keyboard.*memberOf(KeyPressCommandTag{});
  keyboard.setPressCommand(finalcut::FKeyboardCommand([] {
    deliverSeen([] {
      Delivery& current = delivery();
      const finalcut::FKey key = finalcut::FKeyboard::getInstance().getKey();
      if (InputGrab* grab = inputGrab(); grab != nullptr && grab->grabKey(key))
        return;
      if (current.keyHandler && current.keyHandler(key))
        return;
      current.keyPressed.execute();
    });
  }));
  // A lone Esc (no sequence followed within the timeout) takes a way of its
  // own; the input grab and the key handler see it there too (a run of a
  // question stops on Esc).
  state.escapePressed = keyboard.*memberOf(EscapeCommandTag{});
  keyboard.setEscPressedCommand(finalcut::FKeyboardCommand([] {
    deliverSeen([] {
      Delivery& current = delivery();
      if (InputGrab* grab = inputGrab(); grab != nullptr && grab->grabKey(finalcut::FKey::Escape))
        return;
      if (current.keyHandler && current.keyHandler(finalcut::FKey::Escape))
        return;
      current.escapePressed.execute();
    });
  }));
  auto& mouse = finalcut::FMouseControl::getInstance();
  state.mouseEvent = mouse.*memberOf(MouseCommandTag{});
  mouse.setEventCommand(finalcut::FMouseCommand([](const finalcut::FMouseData& event) {
    if (!passesMouseFilter(event))
      return;
    deliverSeen([&event] {
      if (InputGrab* grab = inputGrab(); grab != nullptr && grab->grabMouse(event))
        return;
      delivery().mouseEvent.execute(event);
    });
  }));
}

}  // namespace ferret
