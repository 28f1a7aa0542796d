#pragma once
// The menu bar built from the menu table.
//
// Each item posts its command when chosen. Key names are part of the item
// texts, aligned in a column per menu, so they read exactly as the table
// gives them ("Alt-X", "Shift-Del"); the keys themselves are bound by the
// application's key filter. Items of disabled commands are greyed out:
// updateCommandStates copies the command set onto the items.

#include <memory>
#include <optional>
#include <vector>

#include <final/final.h>

#include "desktop/commands.h"
#include "desktop/help_contexts.h"

namespace ferret {

/// The menu bar and its menus.
class TClientMenuBar final : public finalcut::FMenuBar {
 public:
  explicit TClientMenuBar(finalcut::FWidget* parent);

  /// Enables or disables each item as the command set says.
  void updateCommandStates();

  /// The help context of the open menu's selected item, or of the selected
  /// menu title when no menu is open; nullopt when the menus are not in use.
  std::optional<HelpContext> activeHelpContext() const;

  /// Opens the system menu (Alt-Space).
  void openSystemMenu();

 private:
  struct Item {
    finalcut::FMenuItem* widget;
    Command command;
    HelpContext helpContext;
  };
  struct Menu {
    finalcut::FMenu* widget;
    HelpContext helpContext;
  };

  void buildMenus();

  // The toolkit deletes the children left at a widget's end with plain
  // delete, and a menu's title item is a member of the menu but a child of
  // the bar; so the bar deletes its menus itself, items before menus, before
  // its own destructor runs.
  std::vector<std::unique_ptr<finalcut::FMenu>> menuWidgets_;
  std::vector<std::unique_ptr<finalcut::FMenuItem>> itemWidgets_;
  std::vector<Menu> menus_;
  std::vector<Item> items_;
};

}  // namespace ferret
