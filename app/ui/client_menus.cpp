/*
 * Turns the menu table into toolkit menus and items once, in the constructor, and fills two lookup
 * lists on the way. Later calls search those lists: one copies the command set onto the items,
 * another finds the help context of whatever is selected. Choosing an item only posts its command
 * to the queue.
 */
#include "app/ui/client_menus.h"

#include "app/menu_table.h"
#include "desktop/command_queue.h"
#include "desktop/command_set.h"
#include "desktop/display_text.h"
#include "ui/signal_names.h"

namespace ferret {
namespace {

finalcut::FString toolkitText(const std::string& text) {
  return finalcut::FString(toDisplayText(text));
}

}  // namespace

TClientMenuBar::TClientMenuBar(finalcut::FWidget* parent) : FMenuBar(parent) {
  buildMenus();
}

void TClientMenuBar::buildMenus() {
  for (const MenuEntry& entry : menuBarTable()) {
    auto* menu = menuWidgets_.emplace_back(std::make_unique<finalcut::FMenu>(
        toolkitText(hotkeyMarkup(menuTitle(entry))), this)).get();
    menus_.push_back({menu, entry.helpContext});
    const std::size_t width = menuLabelWidth(entry.items);
    for (const MenuItemEntry& itemEntry : entry.items) {
      auto* item = itemWidgets_.emplace_back(std::make_unique<finalcut::FMenuItem>(
          toolkitText(menuItemLabel(itemEntry, width)), menu)).get();
      // Separators never reach items_, so they get no callback, and the state update and the help
      // lookup pass over them.
      if (itemEntry.text == nullptr) {
        item->setSeparator();
        continue;
      }
      const Command command = itemEntry.command;
      item->addCallback(signal::kClicked, [command] { postCommand(command); });
      items_.push_back({item, command, itemEntry.helpContext});
    }
  }
  updateCommandStates();
}

void TClientMenuBar::updateCommandStates() {
  for (const Item& item : items_) {
    const bool enabled = commandSet().enabled(item.command);
    // Comparing first keeps the frequent idle calls from redrawing items whose state has not
    // changed.
    if (item.widget->isEnabled() != enabled) {
      item.widget->setEnable(enabled);
      item.widget->redraw();
    }
  }
}

std::optional<HelpContext> TClientMenuBar::activeHelpContext() const {
  auto* open = dynamic_cast<finalcut::FMenu*>(finalcut::FWidget::getOpenMenu());
  if (open != nullptr) {
    // items_ holds the items of all menus, so the parent test confines the search to the open one.
    for (const Item& item : items_)
      if (item.widget->getParentWidget() == open && item.widget->isSelected())
        return item.helpContext;
    // With no listed item selected, the menu's own context answers instead.
    for (const Menu& menu : menus_)
      if (menu.widget == open)
        return menu.helpContext;
    // An open menu that is not in menus_ still counts as menus in use, hence no nullopt here.
    return hcNoContext;
  }
  if (!hasSelectedItem())
    return std::nullopt;
  const finalcut::FMenuItem* title = getSelectedItem();
  for (const Menu& menu : menus_)
    if (menu.widget->getItem() == title)
      return menu.helpContext;
  return hcNoContext;
}

void TClientMenuBar::openSystemMenu() {
  if (menus_.empty())
    return;
  finalcut::FMenu* menu = menus_.front().widget;
  menu->getItem()->openMenu();
  // Opened from a key, a menu starts with its first item selected, as with Alt and a letter.
  menu->selectFirstItem();
  // The selection can be empty, so focus moves only when there is an item to take it.
  if (finalcut::FMenuItem* first = menu->getSelectedItem())
    first->setFocus();
  menu->redraw();
}

}  // namespace ferret
