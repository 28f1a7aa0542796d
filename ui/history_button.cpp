#include "ui/history_button.h"

#include <algorithm>
#include <memory>

#include "desktop/display_text.h"
#include "desktop/history_list.h"
#include "ui/modal_dialog.h"
#include "ui/signal_names.h"

namespace ferret {

using finalcut::FPoint;
using finalcut::FSize;

namespace {

constexpr std::size_t kMostVisibleItems = 8;

/// The list of a history, shown as a small modal window under its input line.
class THistoryPopup final : public TModalDialog {
 public:
  /// chosen receives the text taken, if any.
  THistoryPopup(finalcut::FWidget* parent, const std::vector<std::string>& items, const FPoint& at,
                std::size_t width, std::string& chosen)
      : TModalDialog(parent), items_(items), chosen_(chosen) {
    setText("History");
    for (const std::string& item : items_)
      list_.insert(finalcut::FString(toDisplayText(item)));
    list_.addCallback(signal::kClicked, this, &THistoryPopup::cb_chosen);
    unsetBorder();
    const std::size_t listHeight = std::min(items_.size(), kMostVisibleItems) + 2;  // the list's own frame
    const auto frame = static_cast<std::size_t>(getTopPadding() + getBottomPadding());
    setGeometry(at, FSize{std::max<std::size_t>(width, 16), listHeight + frame}, false);
    list_.setGeometry(FPoint{1, 1}, FSize{getClientWidth(), getClientHeight()});
    list_.setFocus();
  }

 private:
  void cb_chosen() {
    const std::size_t current = list_.currentItem();  // 1-based
    if (current >= 1 && current <= items_.size())
      chosen_ = items_[current - 1];
    endModal(cmOK);
  }

  std::vector<std::string> items_;
  std::string& chosen_;
  finalcut::FListBox list_{this};
};

}  // namespace

THistoryButton::THistoryButton(finalcut::FWidget* parent, TInputLine& line, int historyId)
    : FWidget(parent), line_(line), historyId_(historyId) {
  unsetFocusable();
  line_.openHistory = [this] { open(); };
}

void THistoryButton::draw() {
  const auto& colors = getColorTheme();
  setColor(colors->button_active_fg, colors->button_active_bg);
  // Half blocks around an arrow; a screen without Unicode has brackets instead.
  const wchar_t* face = screenCharacters() == ScreenCharacters::kUnicode ? L"\u2590\u2193\u258c" : L"[v]";
  print() << FPoint{1, 1} << finalcut::FString(face);
}

void THistoryButton::onMouseDown(finalcut::FMouseEvent* event) {
  if (event->getButton() == finalcut::MouseButton::Left)
    open();
}

void THistoryButton::open() {
  const std::vector<std::string>& items = historyItems(historyId_);
  finalcut::FWidget* parent = dialogParent();
  if (items.empty() || parent == nullptr)
    return;
  // The list opens just under the input line, in the desktop's coordinates.
  const FPoint lineAt = line_.getTermPos() - parent->getTermPos() + FPoint{1, 1};
  std::string chosen;
  if (runModalDialog(std::make_unique<THistoryPopup>(parent, items, lineAt + FPoint{0, 1}, line_.getWidth() + 3,
                                                     chosen)) == cmOK &&
      !chosen.empty()) {
    line_.propose(chosen);
    line_.setFocus();
  }
}

}  // namespace ferret
