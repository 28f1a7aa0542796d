#include "app/ui/client_app.h"

#include <langinfo.h>
#include <locale.h>

#include <cstring>
#include <fstream>
#include <memory>

#include "app/help_file.h"
#include "app/ui/change_dir_dialog.h"
#include "app/ui/help_window.h"
#include "app/ui/input_filter.h"
#include "app/ui/key_sequences.h"
#include "app/ui/shell_escape.h"
#include "app/ui/terminal_hangup.h"
#include "base/data_file_places.h"
#include "base/error_box.h"
#include "desktop/command_queue.h"
#include "desktop/command_set.h"
#include "desktop/command_target.h"
#include "desktop/display_text.h"
#include "desktop/help_context_holder.h"
#include "desktop/help_request.h"
#include "desktop/idle_work.h"
#include "desktop/message_lines.h"
#include "editor/file_saved.h"
#include "editor/ui/editor_commands.h"
#include "question/ui/question_commands.h"
#include "sources/source_refresh.h"
#include "sources/ui/source_commands.h"
#include "ui/default_button.h"
#include "ui/modal_dialog.h"
#include "ui/window_commands.h"

namespace ferret {

using finalcut::FKey;
using finalcut::FMessageBox;
using finalcut::FString;

namespace {

constexpr const char* kQuitQuestion = "Do you really want to exit?";
constexpr const char* kAboutText = "Version 0.04\n\nFerret, a WAIS client\nComments and reports: the Ferret maintainers";
constexpr const char* kHelpFileMissing = "Could not open help file";
/// The idle work runs at least this often, also when no input arrives.
constexpr int kIdleIntervalMs = 100;
/// How long the bytes of one key sequence may be apart (microseconds): a
/// function key or mouse report that a slow link splits is still read as
/// one, and a lone Esc acts after this pause plus at most one wait below.
constexpr std::uint64_t kEscapeTimeout = 140000;
/// The longest the event loop waits for input (microseconds). The wait
/// ends as soon as a byte arrives, so it only paces the timers and the
/// lone Esc.
constexpr std::uint64_t kReadBlockingTime = 20000;

TClientApp*& theApplication() {
  static TClientApp* application = nullptr;
  return application;
}

FString screenText(const char* text) {
  return FString(toDisplayText(text == nullptr ? "" : text, LineBreaks::kKeep));
}

/// The About box, with the help topic of the About item.
class TAboutBox final : public FMessageBox, public HelpContextHolder {
 public:
  TAboutBox(const FString& caption, FString message, finalcut::FWidget* parent)
      : FMessageBox(caption, std::move(message), ButtonType::Ok, ButtonType::Reject, ButtonType::Reject, parent),
        HelpContextHolder(hcAbout) {}
};

}  // namespace

namespace {

// Whether the locale of the environment writes text as UTF-8; a locale that
// cannot be made counts as the POSIX one.
bool localeIsUtf8() {
  const locale_t locale = newlocale(LC_CTYPE_MASK, "", static_cast<locale_t>(nullptr));
  if (locale == static_cast<locale_t>(nullptr))
    return false;
  const bool utf8 = std::strcmp(nl_langinfo_l(CODESET, locale), "UTF-8") == 0;
  freelocale(locale);
  return utf8;
}

// Outside a UTF-8 locale the terminal shows ASCII and its own line-drawing
// set; any other byte would come out as a stray control or a wrong glyph.
// The toolkit is told to draw frames with the line-drawing set; the Linux
// console keeps the toolkit's own choice, its PC character set.
void chooseScreenCharacters() {
  if (localeIsUtf8()) {
    setScreenCharacters(ScreenCharacters::kUnicode);
    return;
  }
  setScreenCharacters(ScreenCharacters::kAscii);
  if (!isLinuxConsole())
    finalcut::FStartOptions::getInstance().encoding = finalcut::Encoding::VT100;
}

}  // namespace

TClientApp::ScreenCharactersChoice::ScreenCharactersChoice() {
  chooseScreenCharacters();
}

TDesktop::TDesktop(finalcut::FWidget* parent) : FWidget(parent) {
  place();
}

void TDesktop::place() {
  const std::size_t width = getDesktopWidth();
  const std::size_t height = getDesktopHeight();
  // Inside the root's client area, which leaves out the menu bar and status line rows.
  setGeometry(finalcut::FPoint{1, 1}, finalcut::FSize{width, height > 2 ? height - 2 : 1}, false);
}

void TDesktop::adjustSize() {
  FWidget::adjustSize();
  place();
  resized_ = true;
}

void TDesktop::redrawAfterResize() {
  if (!resized_ || !isShown())
    return;
  resized_ = false;
  // Windows placed on a larger terminal would reach under the status line;
  // below the smallest size the guard covers everything and nothing moves.
  if (!terminalTooSmall(getDesktopWidth(), getDesktopHeight()))
    fitWindowsToDesktop();
  redraw();
}

void TDesktop::onKeyPress(finalcut::FKeyEvent* event) {
  // Esc reaching the desktop would close the main widget, ending the program.
  if (event->key() == FKey::Escape || event->key() == FKey::Escape_mintty)
    event->accept();
}

void TDesktop::draw() {
  const auto& colors = getColorTheme();
  setColor(colors->term_fg, colors->term_bg);
  const FString row(getWidth(), desktopPattern());  // the light shade of the PC desktop
  for (int y = 1; y <= static_cast<int>(getHeight()); ++y)
    print() << finalcut::FPoint{1, y} << row;
}

TClientApp::TClientApp(const int& argc, char* argv[], Session& session)
    : FApplication(argc, argv), session_(session) {
  theApplication() = this;
  finalcut::FKeyboard::setKeypressTimeout(kEscapeTimeout);
  finalcut::FKeyboard::setReadBlockingTime(kReadBlockingTime);
  // With its non-blocking input support the toolkit polls the terminal and
  // then sleeps the blocking time on an empty descriptor set, blind to a
  // key arriving meanwhile; without it, it waits on the terminal itself.
  finalcut::FKeyboard::setNonBlockingInputSupport(false);
  setMainWidget(&desktop_);
  setDialogParent(&desktop_);
  commandSet().disable(kEditorCommands);
  commandSet().disable(kMatchCommands);
  bindings_ = keyBindings(isLinuxConsole());
  installHandlers();
  addTimer(kIdleIntervalMs);
  desktop_.show();
  installCommonKeySequences();  // the terminal's key table exists from the first show()
  // The gadgets lie over the menu bar and the status line.
  finalcut::FWindow::raiseWindow(&clock_);
  finalcut::FWindow::raiseWindow(&heap_);
  createClipboardWindow();
}

TClientApp::~TClientApp() {
  setFileSavedHandler({});
  idleWork().install({});
  helpRequest().install({});
  setBroadcastHandler({});
  setErrorBoxHandler({});
  setDialogParent(nullptr);
  theApplication() = nullptr;
}

TClientApp* TClientApp::instance() {
  return theApplication();
}

void TClientApp::installHandlers() {
  installInputFilter([this](FKey key) { return filterKey(key); }, [this] { screenUpdatePending_ = true; });
  setErrorBoxHandler([this](const char* text) {
    // Broken into lines so that a long path keeps the box inside the screen.
    const std::string fitted = fitMessageToScreen(text == nullptr ? "" : text, getDesktopWidth());
    FMessageBox::error(dialogParent(), screenText(fitted.c_str()));
    restoreTextCursor();
  });
  idleWork().install([this] { idle(); });
  helpRequest().install([this] { showHelp(currentHelpContext()); });
  setBroadcastHandler([this](Command command) { broadcast(command); });
  // A source file saved from an editor window goes back into the catalogue.
  setFileSavedHandler([](const std::string& fileName) { refreshSavedSource(fileName.c_str()); });
}

int TClientApp::run() {
  mainLoopRunning_ = true;
  const int status = exec();
  mainLoopRunning_ = false;
  return status;
}

void TClientApp::processExternalUserEvent() {
  if (helpRequest_) {
    const HelpContext context = *helpRequest_;
    helpRequest_.reset();
    showHelp(context);
  }
  while (std::optional<Command> command = commandQueue().take()) {
    screenUpdatePending_ = true;
    dispatch(*command);
  }
  idle();
  showInputEffect();
}

void TClientApp::showInputEffect() {
  // The toolkit writes the screen at most every 16.7 ms, and less often
  // the more often something redraws (the gadgets do, ten times a second),
  // unless a widget forces the update: what a key, a click or a command
  // changed goes out at once. A modal dialog that a command opens runs its
  // own loop, which passes here too and shows the dialog at once.
  if (!screenUpdatePending_)
    return;
  screenUpdatePending_ = false;
  forceTerminalUpdate();
}

void TClientApp::onTimer(finalcut::FTimerEvent*) {
  if (hangupAction_ && terminalHungUp())
    hangupAction_();
  idle();
}

void TClientApp::idle() {
  if (commandSet().changeCount() != seenCommandChanges_) {
    seenCommandChanges_ = commandSet().changeCount();
    menuBar_.updateCommandStates();
    statusLine_.updateCommandStates();
  }
  desktop_.redrawAfterResize();
  followTerminalSize();
  refocusAfterClose();
  clock_.refresh();
  heap_.refresh();
  // On a terminal too small the first question window waits for it to grow,
  // so that it opens at its own size.
  if (mainLoopRunning_ && firstIdlePending_ && !sizeGuard_.active()) {
    firstIdlePending_ = false;
    newQuestion(session_);
  }
  const bool tileable = hasTileableWindow();
  commandSet().set(cmTile, tileable);
  commandSet().set(cmCascade, tileable);
}

void TClientApp::followTerminalSize() {
  if (!sizeGuard_.follow())
    return;
  // Back from too small: every row of the screen anew.
  redraw();
  desktop_.redraw();
  forceTerminalUpdate();
}

void TClientApp::refocusAfterClose() {
  // A closed window keeps the keyboard focus until the toolkit deletes it,
  // and the window that comes to the front does not get it back by itself:
  // keys typed then would reach nothing.
  finalcut::FWidget* focus = getFocusWidget();
  const auto* window = focus != nullptr ? finalcut::FWindow::getWindowWidget(focus) : nullptr;
  if (window == nullptr || !window->isWindowHidden() || modalRunning())
    return;
  restoreTextCursor();  // activates the window now in front, with its focus
}

bool TClientApp::modalRunning() const {
  return getModalDialogCounter() > 0;
}

void TClientApp::returnFocusFromClosedMenu() {
  // A drop-down opened with Alt and a letter and closed with Esc leaves the
  // focus on one of its items although no menu is in use; every later key,
  // F10 among them, would go to that hidden item and be lost.
  if (dynamic_cast<finalcut::FMenuItem*>(getFocusWidget()) == nullptr || getOpenMenu() != nullptr ||
      menuBar_.hasSelectedItem())
    return;
  // The closed menu is still the active window: hand the focus back to the
  // window that had it before the menu opened, as closing a menu from F10 does.
  finalcut::FWindow::switchToPrevWindow(this);
  if (dynamic_cast<finalcut::FMenuItem*>(getFocusWidget()) != nullptr)
    desktop_.setFocus();
}

bool TClientApp::filterKey(FKey key) {
  if (sizeGuard_.active())
    return true;  // nothing to be seen, nothing to be done
  returnFocusFromClosedMenu();
  if (key == FKey::Escape && leaveSelectedMenuBar())
    return true;
  if ((key == FKey::Enter || key == FKey::Return) && pressDefaultButton(getFocusWidget()))
    return true;
  const KeyBinding* binding = nullptr;
  for (const KeyBinding& candidate : bindings_)
    if (candidate.key == key) {
      binding = &candidate;
      break;
    }
  const bool menusInUse = menuBar_.activeHelpContext().has_value();
  if (binding != nullptr && binding->command == cmHelp) {
    if (!helpInUse_)
      helpRequest_ = currentHelpContext();
    return true;
  }
  if (key == FKey::Meta_space && !modalRunning() && !menusInUse) {
    menuBar_.openSystemMenu();
    return true;
  }
  if (binding == nullptr)
    return false;
  if (binding->command == cmMenu) {
    if (modalRunning())
      return true;  // no menu bar over a modal dialog
    if (menusInUse)
      return false;  // the toolkit's own F10 handling inside the menus
    // The key goes to the menu bar directly: the toolkit would hand it to the
    // focused widget first, which may be an item of a menu just closed.
    finalcut::FAccelEvent event(finalcut::Event::Accelerator, getFocusWidget());
    menuBar_.onAccel(&event);
    return true;
  }
  if (menusInUse || !commandSet().enabled(binding->command))
    return false;
  if (!binding->statusLine && modalRunning())
    return false;  // menu shortcuts do not reach into modal dialogs
  postCommand(binding->command);
  return true;
}

bool TClientApp::leaveSelectedMenuBar() {
  // A menu title selected with F10 holds the focus, but the toolkit's lone
  // Esc does not always reach it: on the empty desktop it is lost, and the
  // bar would stay selected and take the letters typed next. So Esc leaves
  // the bar here, whatever is behind it, and the focus goes back to the
  // window that had it (or to the desktop).
  if (!menuBar_.hasSelectedItem() || getOpenMenu() != nullptr || modalRunning())
    return false;
  finalcut::FWindow::switchToPrevWindow(this);
  if (dynamic_cast<finalcut::FMenuItem*>(getFocusWidget()) != nullptr)
    desktop_.setFocus();
  menuBar_.resetMenu();  // after the switch: before it, the title is drawn selected again
  menuBar_.redraw();
  return true;
}

HelpContext TClientApp::currentHelpContext() const {
  if (std::optional<HelpContext> menuContext = menuBar_.activeHelpContext())
    return *menuContext;
  finalcut::FWidget* focus = getFocusWidget();
  // A window just closed keeps the focus until the toolkit deletes it.
  if (const auto* window = focus != nullptr ? finalcut::FWindow::getWindowWidget(focus) : nullptr;
      window != nullptr && window->isWindowHidden())
    return hcNoContext;
  for (finalcut::FWidget* widget = focus; widget != nullptr; widget = widget->getParentWidget()) {
    const auto* holder = dynamic_cast<const HelpContextHolder*>(widget);
    if (holder != nullptr && holder->helpContext() != hcNoContext)
      return holder->helpContext();
    // The toolkit's message boxes (errors, questions) share one topic.
    if (dynamic_cast<const FMessageBox*>(widget) != nullptr)
      return hcMessageBox;
  }
  return hcNoContext;
}

void TClientApp::showHelp(HelpContext context) {
  if (helpInUse_)
    return;
  helpInUse_ = true;
  std::ifstream input(findDataFile(kHelpFileName), std::ios::binary);
  if (!input) {
    showErrorBox(kHelpFileMissing);
  } else {
    const std::optional<HelpFile> file = HelpFile::parse(input);
    runModalDialog(std::make_unique<THelpWindow>(dialogParent(), file ? &*file : nullptr, context));
  }
  helpInUse_ = false;
}

void TClientApp::dispatch(Command command) {
  if (!commandSet().enabled(command))
    return;
  if (command == cmHelp) {
    if (!helpInUse_)
      helpRequest_ = currentHelpContext();
    return;
  }
  if (modalRunning())
    dispatchToModal(command);
  else
    handleEvent(command);
}

void TClientApp::dispatchToModal(Command command) {
  auto* dialog = dynamic_cast<finalcut::FDialog*>(getActiveWindow());
  if (dialog == nullptr || !dialog->isModal())
    return;
  if (auto* target = dynamic_cast<CommandTarget*>(dialog); target != nullptr && target->handleCommand(command))
    return;
  if (command == cmClose || command == cmCancel)
    dialog->close();
}

void TClientApp::handleEvent(Command command) {
  if (command == cmQuit) {
    if (confirmQuit() && windowsAgree(cmQuit))
      quit();
    return;
  }
  auto* target = dynamic_cast<CommandTarget*>(frontWindow());
  if (target != nullptr && target->handleCommand(command))
    return;
  handleApplicationCommand(command);
}

bool TClientApp::handleApplicationCommand(Command command) {
  switch (command) {
    case cmClose: closeWindow(); return true;
    case cmZoom: zoomFrontWindow(); return true;
    case cmResize: moveFrontWindow(); return true;
    case cmNext: selectNextWindow(); return true;
    case cmPrev: selectPreviousWindow(); return true;
    case cmTile: tileWindows(); return true;
    case cmCascade: cascadeWindows(); return true;
    case cmNewEditor: newEditor(); return true;
    case cmChangeDir: changeDirectory(); return true;
    case cmDosShell: runShellEscape(); return true;
    case cmShowClipboard: showClipboard(); return true;
    case cmOpenFile: openFile(); return true;
    case cmNewQuestion: newQuestion(session_); return true;
    case cmOpenQuestion: openQuestion(session_); return true;
    case cmEditSource: editSource(); return true;
    case cmCreateSource: createSource(); return true;
    case cmAbout: showAbout(); return true;
    default: return false;
  }
}

bool TClientApp::confirmQuit() {
  const auto answer = FMessageBox::info(dialogParent(), "Confirm", screenText(kQuitQuestion),
                                        FMessageBox::ButtonType::Yes, FMessageBox::ButtonType::No);
  if (answer != FMessageBox::ButtonType::Yes)
    restoreTextCursor();
  return answer == FMessageBox::ButtonType::Yes;
}

bool TClientApp::windowsAgree(Command command) {
  for (finalcut::FDialog* window : desktopWindows(true))
    if (auto* target = dynamic_cast<CommandTarget*>(window); target != nullptr && !target->valid(command))
      return false;
  return true;
}

void TClientApp::closeWindow() {
  finalcut::FDialog* window = frontWindow();
  if (window == nullptr)
    return;
  if (auto* target = dynamic_cast<CommandTarget*>(window); target != nullptr && !target->valid(cmClose))
    return;
  closeFrontWindow();
}

void TClientApp::changeDirectory() {
  runModalDialog(std::make_unique<TChDirDialog>(dialogParent()));
}

void TClientApp::showAbout() {
  TAboutBox box("About", screenText(kAboutText), dialogParent());
  box.setCenterText();
  box.exec();
  restoreTextCursor();
}

void TClientApp::broadcast(Command command) {
  for (finalcut::FDialog* window : desktopWindows(true))
    if (auto* target = dynamic_cast<CommandTarget*>(window))
      target->handleCommand(command);
}

}  // namespace ferret
