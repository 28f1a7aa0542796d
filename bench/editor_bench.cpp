// The editor core on a 20 MB text, each operation beside a baseline measured
// in the same run:
//   Open        loadTextFile                 / read() of the file into a string
//   GoToEnd     Ctrl-End and the last screen / counting the text's lines once
//   TypeMiddle  a key typed mid-text, a new line every 60 keys, and the
//               screen's lines read back      / inserting it into a flat string
//   JumpType    a key typed after jumping a third of the text away
//                                            / inserting it into a flat string
//   TypeLongLine  a key typed mid-line in a text of one 2 MB line
//                                            / inserting it into a flat string
//   FindMissing a word that is not there     / std::string_view::find on a flat copy
//   FindMissingCase  the same, case sensitive
//   Save        saveTextFile                 / writeFileAtomically of a flat string
//   ReplaceAll  every CR of a 2 MB CR LF text replaced by nothing (each match
//               ends inside a line end), and the same on 1 MB (ReplaceAllHalf:
//               a linear run takes half the time)
//                                            / std::erase of the CRs of a flat copy
// and, on a fetched text of 30 000 bytes with 500 occurrences of a question's
// word (the same text as bench/editor_screen_bench.py fetches):
//   OpenLit     the text set, its lit words found and the first screen
//               walked cell by cell as it is drawn, each cell asked whether
//               it is lit               / the same without lit words
//   ScrollLit   every page of the text walked so / the same without lit words
// After the runs the program prints each operation's time over its baseline
// and the memory the core holds per byte of file.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "base/atomic_file_write.h"
#include "bench/run_times_reporter.h"
#include "editor/line_cells.h"
#include "editor/lit_words.h"
#include "editor/search_replace.h"
#include "editor/text_file.h"

namespace ferret {
namespace {

constexpr std::size_t kFileSize = 20u * 1024 * 1024;
constexpr std::size_t kScreenLines = 24;
constexpr std::size_t kLongLine = 2u * 1024 * 1024;
constexpr const char* kMissingWord = "xylophonic";

// Lines of words of varying length, like prose, about 20 MB.
std::string makeText() {
  static const char* const kWords[] = {"the",   "editor", "keeps", "every", "byte", "of",      "a",
                                       "file",  "while",  "lines", "move",  "under", "cursor", "and",
                                       "gap",   "buffer", "index", "words", "text",  "search"};
  std::string text;
  text.reserve(kFileSize + 100);
  unsigned state = 1;
  std::size_t lineLength = 0;
  while (text.size() < kFileSize) {
    state = state * 1103515245u + 12345u;
    text += kWords[(state >> 16) % 20];
    lineLength += 6;
    if (lineLength > 30 + (state >> 8) % 50) {
      text += '\n';
      lineLength = 0;
    } else {
      text += ' ';
    }
  }
  return text;
}

struct Fixture {
  std::string directory;
  std::string path;
  std::string text;
};

Fixture& fixture() {
  static Fixture shared = [] {
    Fixture made;
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base != nullptr && *base != '\0' ? base : "/tmp") + "/ferret-bench-XXXXXX";
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (::mkdtemp(buffer.data()) == nullptr)
      std::abort();
    made.directory = buffer.data();
    made.path = made.directory + "/big.txt";
    made.text = makeText();
    if (writeFileAtomically(made.path.c_str(), made.text) != 0)
      std::abort();
    return made;
  }();
  return shared;
}

void removeFixture() {
  std::error_code ignored;
  std::filesystem::remove_all(fixture().directory, ignored);
}

// Memory figures taken by the benchmarks, printed at the end.
struct MemoryFigures {
  double coreBytesPerFileByte = 0;
  double residentGrowthPerFileByte = 0;
  double editedBytesPerFileByte = 0;
  double editedResidentPerFileByte = 0;
  double undoBytes = 0;
};
MemoryFigures memory;

long residentBytes() {
  long pages = 0;
  long resident = 0;
  std::FILE* statm = std::fopen("/proc/self/statm", "r");
  if (statm == nullptr)
    return 0;
  if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2)
    resident = 0;
  std::fclose(statm);
  return resident * ::sysconf(_SC_PAGESIZE);
}

void loaded(TextEditor& editor) {
  if (loadTextFile(fixture().path, editor) != FileResult::kDone)
    std::abort();
}

// Reads the lines a screen shows from line first on, as the widget draws them.
void drawScreen(TextEditor& editor, std::size_t first) {
  TextDocument& document = editor.document();
  for (std::size_t line = first; line < first + kScreenLines && line < document.lineCount(); ++line)
    benchmark::DoNotOptimize(document.lineText(line).data());
}

// --- the lit words of a fetched text ---

constexpr const char* kLitQuestion = "survey otter";

// 500 lines, "otter" once on each but the first; under 30 000 bytes.
const std::string& litText() {
  static const std::string text = [] {
    std::string made = "Headline: 812 Survey of the Lit River\nSurvey of the Lit River\n";
    char line[96];
    for (int number = 1; number < 500; ++number) {
      std::snprintf(line, sizeof line, "%03d: an otter swims by the bank, past the reeds and stones.\n", number);
      made += line;
    }
    return made + "otter\n";
  }();
  return text;
}

// The cells of the lines a screen shows from line first on, each asked
// whether it is lit, as TEditorView::drawLine walks them.
void walkScreen(TextEditor& editor, const LitWords* lit, std::size_t first) {
  TextDocument& document = editor.document();
  for (std::size_t line = first; line < first + kScreenLines && line < document.lineCount(); ++line) {
    const std::size_t start = document.lineStart(line);
    LitWalk walk(lit, start);
    for (CellWalker cells(document.lineText(line)); !cells.done(); cells.advance())
      benchmark::DoNotOptimize(walk.litAt(start + cells.current().offset));
  }
}

void openLit(benchmark::State& state, bool lit) {
  for (auto _ : state) {
    TextEditor editor;
    if (!editor.setText(litText()))
      std::abort();
    if (lit) {
      const LitWords words(kLitQuestion, editor.document());
      walkScreen(editor, &words, 0);
    } else {
      walkScreen(editor, nullptr, 0);
    }
  }
}

void scrollLit(benchmark::State& state, bool lit) {
  TextEditor editor;
  if (!editor.setText(litText()))
    std::abort();
  const LitWords words(kLitQuestion, editor.document());
  if (words.count() != 502)
    state.SkipWithError("the text does not hold 502 lit words");
  for (auto _ : state)
    for (std::size_t top = 0; top < editor.document().lineCount(); top += kScreenLines)
      walkScreen(editor, lit ? &words : nullptr, top);
}

void openBench(benchmark::State& state) {
  fixture();
  for (auto _ : state) {
    TextEditor editor;
    loaded(editor);
    drawScreen(editor, 0);
  }
}

// Memory of one opened text, and of a session of edits on it: typing in
// three places and replacing a common word everywhere. Measured once, first
// thing, while the heap is still fresh.
void measureMemory() {
  fixture();
  const long before = residentBytes();
  TextEditor editor;
  loaded(editor);
  drawScreen(editor, 0);
  memory.residentGrowthPerFileByte = static_cast<double>(residentBytes() - before) / kFileSize;
  memory.coreBytesPerFileByte = static_cast<double>(editor.document().reservedBytes()) / kFileSize;
  for (std::size_t place = 1; place <= 3; ++place) {
    editor.setCursor(editor.document().size() * place / 4, false);
    for (int key = 0; key < 200; ++key)
      editor.type("x");
  }
  editor.move(Motion::kTextStart, false);
  const SearchState replaceAll{"gap", "GAP", kSearchCaseSensitive | kSearchDoReplace | kSearchReplaceAll};
  runSearch(editor, replaceAll, {});
  memory.editedBytesPerFileByte = static_cast<double>(editor.document().reservedBytes()) / kFileSize;
  memory.undoBytes = static_cast<double>(editor.history().heldBytes());
  memory.editedResidentPerFileByte = static_cast<double>(residentBytes() - before) / kFileSize;
}

void openBaseline(benchmark::State& state) {
  for (auto _ : state) {
    std::string bytes(kFileSize + 4096, '\0');
    const int fd = ::open(fixture().path.c_str(), O_RDONLY);
    std::size_t filled = 0;
    for (ssize_t got = 1; got > 0; filled += static_cast<std::size_t>(got))
      got = ::read(fd, bytes.data() + filled, bytes.size() - filled);
    ::close(fd);
    benchmark::DoNotOptimize(bytes.data());
  }
}

void goToEndBench(benchmark::State& state) {
  TextEditor editor;
  loaded(editor);
  for (auto _ : state) {
    editor.move(Motion::kTextStart, false);
    editor.move(Motion::kTextEnd, false);
    const std::size_t last = editor.cursorLine();
    drawScreen(editor, last + 1 >= kScreenLines ? last + 1 - kScreenLines : 0);
    benchmark::DoNotOptimize(editor.cursorCell());
  }
}

void goToEndBaseline(benchmark::State& state) {
  const std::string& text = fixture().text;
  for (auto _ : state) {
    std::size_t lines = 1;
    for (const char* p = text.data(); (p = static_cast<const char*>(std::memchr(p, '\n', text.data() + text.size() - p))) != nullptr; ++p)
      ++lines;
    benchmark::DoNotOptimize(lines);
  }
}

void typeMiddleBench(benchmark::State& state) {
  TextEditor editor;
  loaded(editor);
  editor.setCursor(editor.document().size() / 2, false);
  std::size_t typed = 0;
  for (auto _ : state) {
    // Lines of 60 characters, as a user types them.
    if (++typed % 61 == 0)
      editor.newLine();
    else
      editor.type("x");
    drawScreen(editor, editor.cursorLine());
    benchmark::DoNotOptimize(editor.cursorCell());
  }
}

void jumpTypeBench(benchmark::State& state) {
  TextEditor editor;
  loaded(editor);
  const std::size_t third = editor.document().size() / 3;
  bool far = false;
  for (auto _ : state) {
    editor.setCursor(far ? 2 * third : third, false);
    far = !far;
    editor.type("x");
    drawScreen(editor, editor.cursorLine());
  }
}

// A key typed in the middle of a text that is one line of 2 MB (no line feeds).
void typeLongLineBench(benchmark::State& state) {
  TextEditor editor;
  if (!editor.setText(std::string(kLongLine, 'w')))
    std::abort();
  editor.setCursor(kLongLine / 2, false);
  for (auto _ : state) {
    editor.type("x");
    drawScreen(editor, editor.cursorLine());
    benchmark::DoNotOptimize(editor.cursorCell());
  }
}

void typeLongLineBaseline(benchmark::State& state) {
  std::string text(kLongLine, 'w');
  for (auto _ : state) {
    text.insert(text.size() / 2, 1, 'x');
    benchmark::DoNotOptimize(text.data());
  }
}

void typeMiddleBaseline(benchmark::State& state) {
  std::string text = fixture().text;
  for (auto _ : state) {
    text.insert(text.size() / 2, 1, 'x');
    benchmark::DoNotOptimize(text.data());
  }
}

void findMissingBench(benchmark::State& state, bool caseSensitive) {
  TextEditor editor;
  loaded(editor);
  editor.setCursor(editor.document().size() / 2, false);
  editor.type("x");  // the gap in the middle of the text, as after an edit
  for (auto _ : state) {
    if (findForward(editor.document(), 0, kMissingWord, {caseSensitive, false}))
      state.SkipWithError("the missing word was found");
  }
}

void findMissingBaseline(benchmark::State& state) {
  const std::string_view text = fixture().text;
  for (auto _ : state)
    benchmark::DoNotOptimize(text.find(kMissingWord));
}

void saveBench(benchmark::State& state) {
  TextEditor editor;
  loaded(editor);
  editor.setCursor(editor.document().size() / 2, false);
  editor.type("x");
  const std::string path = fixture().directory + "/saved.txt";
  for (auto _ : state)
    if (saveTextFile(path, editor) != FileResult::kDone)
      state.SkipWithError("save failed");
}

void saveBaseline(benchmark::State& state) {
  const std::string path = fixture().directory + "/flat.txt";
  for (auto _ : state)
    if (writeFileAtomically(path.c_str(), fixture().text) != 0)
      state.SkipWithError("write failed");
}

// The first bytes of the fixture up to size, with CR LF line ends.
std::string crLfText(std::size_t size) {
  std::string text;
  for (char c : std::string_view(fixture().text).substr(0, size)) {
    if (c == '\n')
      text += '\r';
    text += c;
  }
  return text;
}

void replaceAllBench(benchmark::State& state, std::size_t size) {
  const std::string text = crLfText(size);
  const SearchState replaceEveryCr{"\r", "", kSearchDoReplace | kSearchReplaceAll};
  for (auto _ : state) {
    state.PauseTiming();
    TextEditor editor;
    if (!editor.setText(text))
      state.SkipWithError("no memory");
    state.ResumeTiming();
    if (runSearch(editor, replaceEveryCr, {}) != SearchOutcome::kFinished)
      state.SkipWithError("replace all did not finish");
  }
}

void replaceAllBaseline(benchmark::State& state, std::size_t size) {
  const std::string text = crLfText(size);
  for (auto _ : state) {
    state.PauseTiming();
    std::string copy = text;
    state.ResumeTiming();
    std::erase(copy, '\r');
    benchmark::DoNotOptimize(copy.data());
  }
}

/// The console report, then each operation over its baseline and the memory figures.
class RatioReporter : public RunTimesReporter {
 public:
  void Finalize() override {
    ConsoleReporter::Finalize();
    std::ostream& out = GetOutputStream();
    for (const auto& [name, time] : times()) {
      if (name.rfind("Editor/", 0) != 0)
        continue;
      std::string operation = name.substr(7);
      const auto baseline = timeOf("Baseline/" + operation.substr(0, operation.find("Case")));
      const auto jumpBaseline = operation == "JumpType" ? timeOf("Baseline/TypeMiddle") : baseline;
      if (jumpBaseline)
        out << name << ": " << time << " us, " << time / *jumpBaseline << " times the baseline\n";
    }
    out << "Memory per file byte after opening: " << memory.coreBytesPerFileByte << " reserved by the core, "
        << memory.residentGrowthPerFileByte << " resident growth\n"
        << "After typing in three places and replacing every \"gap\": " << memory.editedBytesPerFileByte
        << " reserved by the core, " << memory.editedResidentPerFileByte << " resident growth, "
        << memory.undoBytes / kFileSize << " held by undo\n";
  }
};

}  // namespace
}  // namespace ferret

int main(int argc, char** argv) {
  using namespace ferret;
  benchmark::Initialize(&argc, argv);
  measureMemory();
  const auto unit = benchmark::kMicrosecond;
  benchmark::RegisterBenchmark("Editor/Open", openBench)->Unit(unit);
  benchmark::RegisterBenchmark("Baseline/Open", openBaseline)->Unit(unit);
  benchmark::RegisterBenchmark("Editor/GoToEnd", goToEndBench)->Unit(unit);
  benchmark::RegisterBenchmark("Baseline/GoToEnd", goToEndBaseline)->Unit(unit);
  benchmark::RegisterBenchmark("Editor/TypeMiddle", typeMiddleBench)->Unit(unit);
  benchmark::RegisterBenchmark("Editor/JumpType", jumpTypeBench)->Unit(unit);
  benchmark::RegisterBenchmark("Baseline/TypeMiddle", typeMiddleBaseline)->Unit(unit)->Iterations(200);
  benchmark::RegisterBenchmark("Editor/TypeLongLine", typeLongLineBench)->Unit(unit);
  benchmark::RegisterBenchmark("Baseline/TypeLongLine", typeLongLineBaseline)->Unit(unit);
  benchmark::RegisterBenchmark("Editor/FindMissing", findMissingBench, false)->Unit(unit);
  benchmark::RegisterBenchmark("Editor/FindMissingCase", findMissingBench, true)->Unit(unit);
  benchmark::RegisterBenchmark("Baseline/FindMissing", findMissingBaseline)->Unit(unit);
  benchmark::RegisterBenchmark("Editor/Save", saveBench)->Unit(unit)->Iterations(5);
  benchmark::RegisterBenchmark("Baseline/Save", saveBaseline)->Unit(unit)->Iterations(5);
  benchmark::RegisterBenchmark("Editor/ReplaceAll", replaceAllBench, kLongLine)->Unit(unit)->Iterations(3);
  benchmark::RegisterBenchmark("Baseline/ReplaceAll", replaceAllBaseline, kLongLine)->Unit(unit)->Iterations(3);
  benchmark::RegisterBenchmark("Editor/ReplaceAllHalf", replaceAllBench, kLongLine / 2)->Unit(unit)->Iterations(3);
  benchmark::RegisterBenchmark("Baseline/ReplaceAllHalf", replaceAllBaseline, kLongLine / 2)->Unit(unit)->Iterations(3);
  benchmark::RegisterBenchmark("Editor/OpenLit", openLit, true)->Unit(unit);
  benchmark::RegisterBenchmark("Baseline/OpenLit", openLit, false)->Unit(unit);
  benchmark::RegisterBenchmark("Editor/ScrollLit", scrollLit, true)->Unit(unit);
  benchmark::RegisterBenchmark("Baseline/ScrollLit", scrollLit, false)->Unit(unit);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  removeFixture();
  return 0;
}
