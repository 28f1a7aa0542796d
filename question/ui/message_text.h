#pragma once
// Static texts of the question window: the message line, drawn in the colour
// of a label's shortcut letter so that it stands out, and the plain texts.

#include <functional>
#include <string>

#include <final/final.h>

namespace ferret {

/// One line of 8-bit text, cut to the widget's width.
class TStaticLine : public finalcut::FWidget {
 public:
  explicit TStaticLine(finalcut::FWidget* parent);

  /// Shows text (8-bit, converted for the screen) and draws it now.
  void setText(const std::string& text);
  const std::string& text() const { return text_; }

 protected:
  /// The colours the text is drawn in.
  virtual void setTextColor();

 private:
  void draw() override;

  std::string text_;
};

/// The message line: a static text in the shortcut-letter colour. A left
/// click on it, or its key anywhere in its window (setKey), calls onClick
/// (the question window shows the last run's sources without an answer).
class TMessageText final : public TStaticLine {
 public:
  using TStaticLine::TStaticLine;

  std::function<void()> onClick;
  /// key, pressed anywhere in the window, acts as a click (an accelerator:
  /// it works whichever control has the focus).
  void setKey(finalcut::FKey key) { addAccelerator(key); }

 private:
  void setTextColor() override;
  void onMouseDown(finalcut::FMouseEvent* event) override;
  void onAccel(finalcut::FAccelEvent* event) override;
};

}  // namespace ferret
