#include "base/error_box.h"

#include <cstdio>
#include <utility>

namespace ferret {
namespace {

ErrorBoxHandler& currentHandler() {
  static ErrorBoxHandler handler;
  return handler;
}

void writeToStandardError(const char* text) {
  std::fputs(text ? text : "(null)", stderr);
  std::fputc('\n', stderr);
  std::fflush(stderr);
}

}  // namespace

void showErrorBox(const char* text) {
  const ErrorBoxHandler& handler = currentHandler();
  if (handler)
    handler(text);
  else
    writeToStandardError(text);
}

ErrorBoxHandler setErrorBoxHandler(ErrorBoxHandler handler) {
  return std::exchange(currentHandler(), std::move(handler));
}

}  // namespace ferret
