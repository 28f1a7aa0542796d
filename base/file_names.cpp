#include "base/file_names.h"

namespace ferret {

std::string withDefaultExtension(std::string_view path, std::string_view extension) {
  std::string result(path);
  const std::size_t slash = path.rfind('/');
  const std::string_view last = slash == std::string_view::npos ? path : path.substr(slash + 1);
  if (last.empty())
    return result;
  const std::size_t dot = last.rfind('.');
  if (dot == std::string_view::npos || dot == 0)
    result += extension;
  return result;
}

}  // namespace ferret
