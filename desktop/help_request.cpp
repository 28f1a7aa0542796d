#include "desktop/help_request.h"

#include <utility>

namespace ferret {
namespace {

std::function<void()>& helpHandler() {
  static std::function<void()> handler;
  return handler;
}

}  // namespace

void showHelpNow() {
  if (const std::function<void()>& handler = helpHandler())
    handler();
}

std::function<void()> setHelpRequestHandler(std::function<void()> handler) {
  return std::exchange(helpHandler(), std::move(handler));
}

}  // namespace ferret
