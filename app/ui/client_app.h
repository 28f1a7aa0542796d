#pragma once
// The application object: screen, menu bar, status line, desktop, gadgets.
//
// Everything the user does arrives as a command (desktop/commands.h) in the
// command queue; the application takes the commands on each pass of the
// event loop and routes them:
//   - while a modal dialog runs, only to that dialog (Alt-F3 closes it);
//   - otherwise quit asks "Do you really want to exit?" first, then the
//     window in front may handle the command, then the application does:
//     window commands, change directory, shell escape, About, and the
//     commands that open other parts' windows (question/, editor/, sources/).
// Key presses pass the application's key filter before any widget: F1
// (help), the status-line keys and the menu shortcuts of enabled commands
// become commands; Alt-Space opens the system menu. Mouse presses of any
// button but the left one are dropped everywhere.
//
// What input changes reaches the terminal at once, without the toolkit's
// throttle (see showInputEffect).
//
// Idle work, on every pass of the event loop and at least ten times a
// second: the menus follow the command set, the gadgets refresh, Tile and
// Cascade are enabled while a window exists, the size guard follows the
// terminal (app/ui/size_guard.h: below 80x24 only a line saying so is
// shown and keys do nothing), and the first pass of the main loop opens a
// question window.

#include <functional>
#include <optional>
#include <utility>

#include <final/final.h>

#include "app/ui/client_menus.h"
#include "app/ui/gadgets.h"
#include "app/ui/key_bindings.h"
#include "app/ui/size_guard.h"
#include "app/ui/status_line.h"
#include "desktop/commands.h"
#include "desktop/help_contexts.h"
#include "session/session.h"

namespace ferret {

/// The desktop: the main widget, the parent of every window.
class TDesktop final : public finalcut::FWidget {
 public:
  explicit TDesktop(finalcut::FWidget* parent);

  /// Redraws the desktop when the terminal was resized since the last call.
  /// The toolkit redraws its windows after a resize but not the plain widget
  /// under them, which would stay blank until the next input.
  void redrawAfterResize();

 private:
  void draw() override;
  void adjustSize() override;
  void onKeyPress(finalcut::FKeyEvent* event) override;
  void place();

  bool resized_{false};
};

/// The application.
class TClientApp final : public finalcut::FApplication {
 public:
  /// argc/argv as the toolkit takes them; the program passes its name only.
  /// session is the program's one session, which every question window uses.
  TClientApp(const int& argc, char* argv[], Session& session);
  ~TClientApp() override;

  TClientApp(const TClientApp&) = delete;
  TClientApp& operator=(const TClientApp&) = delete;

  /// The one application, or null.
  static TClientApp* instance();

  /// Runs the main event loop until quit is accepted.
  int run();

  TDesktop& desktop() { return desktop_; }

  /// The idle work (see the top of this header).
  void idle();

  /// Routes one command as described at the top of this header.
  void dispatch(Command command);

  /// The help context in force: the open menu's item, else the focused view's.
  HelpContext currentHelpContext() const;

  /// Shows the help window for context unless help is in use already.
  void showHelp(HelpContext context);

  /// What the timer does once the terminal has hung up (app/ui/terminal_hangup.h):
  /// the program's shutdown; it does not return.
  void setHangupAction(std::function<void()> action) { hangupAction_ = std::move(action); }

 protected:
  void processExternalUserEvent() override;
  void onTimer(finalcut::FTimerEvent* event) override;

 private:
  void showInputEffect();
  void followTerminalSize();
  bool filterKey(finalcut::FKey key);
  void returnFocusFromClosedMenu();
  bool leaveSelectedMenuBar();
  void refocusAfterClose();
  bool modalRunning() const;
  void dispatchToModal(Command command);
  void handleEvent(Command command);
  bool handleApplicationCommand(Command command);
  bool confirmQuit();
  bool windowsAgree(Command command);
  void closeWindow();
  void changeDirectory();
  void showAbout();
  void broadcast(Command command);
  void installHandlers();

  /// Chooses what the terminal shows (see chooseScreenCharacters) before any
  /// member draws or converts text.
  struct ScreenCharactersChoice {
    ScreenCharactersChoice();
  };

  Session& session_;
  ScreenCharactersChoice screenCharactersChoice_;
  TDesktop desktop_{this};
  TClientMenuBar menuBar_{&desktop_};
  TStatusLine statusLine_{&desktop_};
  TClockGadget clock_{&desktop_};
  THeapGadget heap_{&desktop_};
  TSizeGuard sizeGuard_{&desktop_};
  std::vector<KeyBinding> bindings_;
  std::uint64_t seenCommandChanges_ = ~std::uint64_t{0};
  bool firstIdlePending_ = true;
  bool mainLoopRunning_ = false;
  std::function<void()> hangupAction_;
  bool helpInUse_ = false;
  bool screenUpdatePending_ = false;
  std::optional<HelpContext> helpRequest_;
};

}  // namespace ferret
