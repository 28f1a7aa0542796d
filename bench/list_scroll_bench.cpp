// Scrolling a result list of 4000 lines from the top to the end with PgDn,
// without the terminal: the work the Results list does for each key, minus
// the drawing. Each page moves the list's cursor (desktop/list_cursor.h) and
// makes the display text of the five rows then in view, as the list box does
// before it prints them.
//
// bench/list_scroll_bench.py measures the same scroll in the real program in
// tmux and prints it beside this figure.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "desktop/display_text.h"
#include "desktop/list_cursor.h"

namespace ferret {
namespace {

constexpr std::size_t kLines = 4000;
constexpr std::size_t kRows = 5;  // the Results list's height

std::vector<std::string> resultLines() {
  std::vector<std::string> lines;
  for (std::size_t i = 0; i < kLines; ++i)
    lines.push_back(std::to_string(1000 - i / 4) + " Document " + std::to_string(i) +
                    " of the benchmark corpus, a headline of ordinary length");
  return lines;
}

void PageDownToTheEnd(benchmark::State& state) {
  const std::vector<std::string> lines = resultLines();
  std::size_t pages = 0;
  for (auto _ : state) {
    ListCursor cursor(kRows);
    cursor.reset(lines.size());
    pages = 0;
    while (cursor.focused() != lines.size() - 1) {
      cursor.pageDown();
      ++pages;
      for (std::size_t row = 0; row < kRows; ++row)
        if (auto line = cursor.lineAtRow(row))
          benchmark::DoNotOptimize(toDisplayText(lines[*line]));
    }
  }
  state.counters["pages"] = static_cast<double>(pages);
}
BENCHMARK(PageDownToTheEnd)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace ferret

BENCHMARK_MAIN();
