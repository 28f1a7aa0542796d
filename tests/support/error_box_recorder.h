#pragma once
// Collects the texts shown with showErrorBox while it lives, instead of
// printing them, and restores the previous handler afterwards.

#include <string>
#include <vector>

#include "base/error_box.h"

namespace ferret::testing {

class ErrorBoxRecorder {
 public:
  ErrorBoxRecorder()
      : previous_(setErrorBoxHandler([this](const char* text) { messages.emplace_back(text ? text : ""); })) {}
  ~ErrorBoxRecorder() { setErrorBoxHandler(std::move(previous_)); }
  ErrorBoxRecorder(const ErrorBoxRecorder&) = delete;
  ErrorBoxRecorder& operator=(const ErrorBoxRecorder&) = delete;

  std::vector<std::string> messages;

 private:
  ErrorBoxHandler previous_;
};

}  // namespace ferret::testing
