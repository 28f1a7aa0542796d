// ferret-dump: prints framed WAIS protocol messages as indented trees.
#include <iostream>
#include <string_view>
#include <vector>

#include "tools/ferret_dump/dump_command.h"

int main(int argc, char** argv) {
  std::ios::sync_with_stdio(false);
  const std::vector<std::string_view> arguments(argv + 1, argv + argc);
  return ferret::dump::runDumpCommand(arguments, std::cin, std::cout, std::cerr);
}
