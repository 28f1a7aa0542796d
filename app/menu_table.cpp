#include "app/menu_table.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace ferret {
namespace {

constexpr MenuItemEntry kSystemItems[] = {
    {"~A~bout...", cmAbout, kbNoKey, nullptr, hcAbout},
};

constexpr MenuItemEntry kFileItems[] = {
    {"~O~pen", cmOpenFile, kbF3, "F3", hcOpen},
    {"~N~ew", cmNewEditor, kbNoKey, nullptr, hcNew},
    {"~S~ave", cmSave, kbF2, "F2", hcNoContext},
    {"S~a~ve as...", cmSaveAs, kbNoKey, nullptr, hcNoContext},
    {nullptr, 0, kbNoKey, nullptr, hcNoContext},
    {"~C~hange dir...", cmChangeDir, kbNoKey, nullptr, hcChangeDir},
    {"~D~OS shell", cmDosShell, kbNoKey, nullptr, hcDosShell},
    {"E~x~it", cmQuit, kbAltX, "Alt-X", hcNoContext},
};

constexpr MenuItemEntry kEditItems[] = {
    {"~U~ndo", cmUndo, kbNoKey, nullptr, hcNoContext},
    {nullptr, 0, kbNoKey, nullptr, hcNoContext},
    {"Cu~t~", cmCut, kbShiftDel, "Shift-Del", hcNoContext},
    {"~C~opy", cmCopy, kbCtrlIns, "Ctrl-Ins", hcNoContext},
    {"~P~aste", cmPaste, kbShiftIns, "Shift-Ins", hcNoContext},
    {"~S~how clipboard", cmShowClipboard, kbNoKey, nullptr, hcNoContext},
    {nullptr, 0, kbNoKey, nullptr, hcNoContext},
    {"~C~lear", cmClear, kbCtrlDel, "Ctrl-Del", hcNoContext},
    {nullptr, 0, kbNoKey, nullptr, hcNoContext},
    {"~F~ind...", cmFind, kbNoKey, nullptr, hcNoContext},
    {"~R~eplace...", cmReplace, kbNoKey, nullptr, hcNoContext},
    {"~S~earch again", cmSearchAgain, kbCtrlL, "Ctrl-L", hcNoContext},
};

constexpr MenuItemEntry kQuestionItems[] = {
    {"~N~ew Question", cmNewQuestion, kbF7, "F7", hcNewQuestion},
    {"~O~pen Question", cmOpenQuestion, kbF8, "F8", hcOpenQuestion},
};

constexpr MenuItemEntry kSourcesItems[] = {
    {"~E~dit a source", cmEditSource, kbNoKey, nullptr, hcNoContext},
    {"~C~reate new source", cmCreateSource, kbNoKey, nullptr, hcNoContext},
};

constexpr MenuItemEntry kWindowsItems[] = {
    {"~S~ize/move", cmResize, kbCtrlF5, "Ctrl-F5", hcSizeMove},
    {"~Z~oom", cmZoom, kbF5, "F5", hcZoom},
    {"~T~ile", cmTile, kbNoKey, nullptr, hcTile},
    {"C~a~scade", cmCascade, kbNoKey, nullptr, hcCascade},
    {"~N~ext", cmNext, kbF6, "F6", hcNext},
    {"~P~revious", cmPrev, kbShiftF6, "Shift-F6", hcPrevious},
    {"~C~lose", cmClose, kbAltF3, "Alt-F3", hcClose},
};

constexpr MenuEntry kMenuBar[] = {
    {nullptr, hcSystemMenu, kSystemItems},
    {"~F~ile", hcFileMenu, kFileItems},
    {"~E~dit", hcNoContext, kEditItems},
    {"~Q~uestion", hcNoContext, kQuestionItems},
    {"S~o~urces", hcNoContext, kSourcesItems},
    {"~W~indows", hcWindowsMenu, kWindowsItems},
};

constexpr StatusItemEntry kStatusLine[] = {
    {nullptr, kbF10, cmMenu, false},
    {"~F1~ Help", kbF1, cmHelp, false},
    {"~Alt-X~ Exit", kbAltX, cmQuit, false},
    {"~Alt-F3~ Close", kbAltF3, cmClose, false},
    {"~Alt-C~ Copy'n'Save", kbAltC, cmCopyAndSave, false},
    // Only while a fetched document with lit words has the focus: F4 for the
    // next lit word, Shift-F4 for the previous one. Both keys in one short
    // item, so that it fits beside the others and the free-memory display.
    {"~F4~/~Shift-F4~", kbF4, cmNextMatch, true},
    {nullptr, kbShiftF4, cmPreviousMatch, false},
};

}  // namespace

std::span<const MenuEntry> menuBarTable() {
  return kMenuBar;
}

std::span<const StatusItemEntry> statusLineTable() {
  return kStatusLine;
}

std::string systemMenuTitle() {
  char title[4];
  std::snprintf(title, sizeof title, "~%c~", kSystemMenuCharacter);
  return title;
}

std::string menuTitle(const MenuEntry& menu) {
  return menu.title != nullptr ? std::string(menu.title) : systemMenuTitle();
}

namespace {

std::size_t labelLength(const MenuItemEntry& item) {
  if (item.text == nullptr)
    return 0;
  std::size_t length = visibleLength(item.text);
  if (item.keyName != nullptr)
    length += 2 + std::strlen(item.keyName);
  return length;
}

}  // namespace

std::size_t menuLabelWidth(std::span<const MenuItemEntry> items) {
  std::size_t width = 0;
  for (const MenuItemEntry& item : items)
    width = std::max(width, labelLength(item));
  return width;
}

std::string menuItemLabel(const MenuItemEntry& item, std::size_t width) {
  if (item.text == nullptr)
    return {};
  std::string label = hotkeyMarkup(item.text);
  if (item.keyName == nullptr)
    return label;
  const std::size_t used = visibleLength(item.text) + std::strlen(item.keyName);
  label.append(width > used ? width - used : 2, ' ');
  return label + item.keyName;
}

std::vector<StatusItemSpan> statusItemSpans(std::span<const StatusItemEntry> table, std::size_t screenWidth,
                                            const CommandEnabled& enabled) {
  std::vector<StatusItemSpan> spans;
  std::size_t column = 0;
  for (std::size_t i = 0; i < table.size(); ++i) {
    if (table[i].text == nullptr || (table[i].whileEnabled && !(enabled && enabled(table[i].command))))
      continue;
    const std::size_t width = visibleLength(table[i].text) + 2;
    if (column + width - 2 < screenWidth)  // the closing blank may be cut off
      spans.push_back({i, column, width});
    column += width;
  }
  return spans;
}

int statusItemAt(std::span<const StatusItemEntry> table, std::size_t screenWidth, std::size_t column,
                 const CommandEnabled& enabled) {
  for (const StatusItemSpan& span : statusItemSpans(table, screenWidth, enabled))
    if (column >= span.column && column < span.column + span.width)
      return static_cast<int>(span.item);
  return -1;
}

}  // namespace ferret
