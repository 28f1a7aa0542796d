// The index under hostile and interrupted conditions: symbolic links that
// lead out of the served directory, names with control bytes, directories
// that vanish during the walk, builds that are cut short, damaged index
// files, refreshes that fail.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "server/answer/database.h"
#include "server/answer/database_search.h"
#include "server/index/catalogue_document.h"
#include "server/index/document_store.h"
#include "server/index/file_walk.h"
#include "server/index/headline.h"
#include "server/index/index_lock.h"
#include "server/index/index_updater.h"
#include "server/index/visible_name.h"
#include "tests/server/indexed_corpus.h"
#include "tests/support/unprivileged.h"

namespace ferret {
namespace {

namespace fs = std::filesystem;
using testing::IndexedCorpus;
using testing::TempCorpus;

// Both fragments have to stand on the same line, so a report about one file and a reason given for
// another do not add up to a match. With b left out, the find of an empty string succeeds at
// position 0 and a alone decides.
bool mentions(const std::vector<std::string>& lines, const std::string& a, const std::string& b = {}) {
  return std::any_of(lines.begin(), lines.end(), [&](const std::string& line) {
    return line.find(a) != std::string::npos && line.find(b) != std::string::npos;
  });
}

/// A served directory with a directory beside it that must never be served.
class SymlinkTest : public ::testing::Test {
 protected:
  // No index is built here: a test lays its links first and then updates or walks. The three files
  // share the word heron, so one search shows which of them were reached.
  void SetUp() override {
    corpus_.files().write("inside.txt", "heron inside\n");
    corpus_.files().write("sub/deep.txt", "heron deep\n");
    outside_.write("secret.txt", "heron secret\n");
  }

  // The target is stored as written and need not exist, which is what lets the tests make dangling
  // and looping links. A relative target is resolved from the link's own directory, here the root.
  // An existing name makes create_symlink throw, so a link is removed before it is laid anew.
  void link(const fs::path& target, const std::string& name) {
    fs::create_symlink(target, corpus_.files().root() / name);
  }

  /// Another file with the same size and modification time as the one at from.
  static void copyStamp(const fs::path& from, const fs::path& to) {
    struct stat status {};
    ASSERT_EQ(::stat(from.c_str(), &status), 0);
    // The first entry is the access time, the second the modification time. Copying the whole
    // timespec keeps the nanoseconds, so a comparison finer than a second still sees equal times.
    const timespec times[2] = {status.st_mtim, status.st_mtim};
    ASSERT_EQ(::utimensat(AT_FDCWD, to.c_str(), times, 0), 0);
  }

  IndexedCorpus corpus_;
  TempCorpus outside_;
};

// One corpus holds all the links at once, so a bad link must also not disturb the good ones. A
// served link has to be found once with no warning; a skipped one has to be absent with exactly
// one warning that gives the reason.
TEST_F(SymlinkTest, OnlyLinksToFilesInsideTheDirectoryAreServedAndEverySkippedLinkIsWarnedAbout) {
  struct Case {
    std::string name;
    fs::path target;
    bool served;
    std::string warning;  // part of the one warning line, when skipped
  };
  // The climbing link works because both temporary directories are expected to share a parent:
  // from the root, one step up and down again reaches the secret. If they did not, the link would
  // dangle and the expected reason would be a different one. The link to sub leads inside and is
  // still refused, because it leads to a directory.
  const std::vector<Case> cases = {
      {"relative-inside.txt", "inside.txt", true, ""},
      {"absolute-inside.txt", corpus_.files().root() / "sub/deep.txt", true, ""},
      {"outside.txt", outside_.root() / "secret.txt", false, "leads outside"},
      {"climbing.txt", fs::path("..") / outside_.root().filename() / "secret.txt", false, "leads outside"},
      {"passwd.txt", "/etc/passwd", false, "leads outside"},
      {"dangling.txt", "nowhere.txt", false, "leads nowhere"},
      {"loop.txt", "loop.txt", false, "loop"},
      {"directory-link", "sub", false, "directory"},
      {"outside-directory", outside_.root(), false, "leads outside"},
  };
  for (const Case& c : cases)
    link(c.target, c.name);
  ASSERT_TRUE(corpus_.update());
  const std::vector<std::string> found = corpus_.ids("heron");
  for (const Case& c : cases) {
    EXPECT_EQ(std::count(found.begin(), found.end(), c.name), c.served ? 1 : 0) << c.name;
    // A warning is matched by the link's name anywhere in the line. A new case therefore needs a
    // name that no other case's warning contains, or the count of one goes wrong.
    const auto warnings = std::count_if(corpus_.reports().begin(), corpus_.reports().end(),
                                        [&](const std::string& line) { return line.find(c.name) != std::string::npos; });
    EXPECT_EQ(warnings, c.served ? 0 : 1) << c.name;
    if (!c.served) {
      EXPECT_TRUE(mentions(corpus_.reports(), c.name, c.warning)) << c.name;
    }
  }
  // No corpus file holds the word root while the passwd file does, so a hit could come only
  // through the link.
  EXPECT_TRUE(corpus_.ids("root").empty()) << "/etc/passwd was indexed";
  EXPECT_TRUE(corpus_.ids("secret").empty());
  // The link absolute-inside.txt leads to the same file, yet the file keeps its own id and is
  // counted once under it.
  EXPECT_EQ(std::count(found.begin(), found.end(), "sub/deep.txt"), 1) << "a real subdirectory is walked";
}

TEST_F(SymlinkTest, AllowingOutsideLinksServesThemAndStillSkipsTheBrokenOnes) {
  link(outside_.root() / "secret.txt", "outside.txt");
  link("nowhere.txt", "dangling.txt");
  // The second argument allows links that lead outside. The walk is called directly, without
  // building an index, so the result is its list of files and its warnings.
  const FileBoundary boundary = boundaryOf(corpus_.files().root(), true);
  std::vector<std::string> warnings;
  const WalkResult walk = walkDirectory(boundary, [&](const std::string& line) { warnings.push_back(line); });
  std::vector<std::string> ids;
  for (const FoundFile& file : walk.files)
    ids.push_back(file.id);
  // Comparing whole vectors also fixes the order of the walk's result: by id, with the link listed
  // under its own name rather than its target's.
  EXPECT_EQ(ids, (std::vector<std::string>{"inside.txt", "outside.txt", "sub/deep.txt"}));
  EXPECT_TRUE(mentions(warnings, "dangling.txt", "leads nowhere"));
}

TEST_F(SymlinkTest, ARetrievalChecksTheRuleAgainWhenTheLinkHasChangedSinceIndexing) {
  link("inside.txt", "moving.txt");
  ASSERT_TRUE(corpus_.update());
  std::string error;
  // The record is taken once and used again after the files have changed, as a server would with
  // an index older than the directory.
  const auto record = corpus_.database().find("moving.txt", error);
  ASSERT_TRUE(record) << error;
  const FileBoundary& boundary = corpus_.database().boundary();
  EXPECT_EQ(readDocumentBytes(boundary, *record, 0, 5), "heron");

  // The same size and time outside: only the rule can tell them apart.
  outside_.write("twin.txt", "HERON inside\n");
  copyStamp(corpus_.files().root() / "inside.txt", outside_.root() / "twin.txt");
  fs::remove(corpus_.files().root() / "moving.txt");
  link(outside_.root() / "twin.txt", "moving.txt");
  EXPECT_EQ(readDocumentBytes(boundary, *record, 0, 5), std::nullopt);
  // The control for the line above: the same record can be read once outside links are allowed, so
  // size and time do match and the refusal came from the boundary.
  EXPECT_EQ(readDocumentBytes(boundaryOf(corpus_.files().root(), true), *record, 0, 5), "HERON")
      << "allowed links are followed";

  // A directory of the path swapped for a link that leads out.
  const auto deep = corpus_.database().find("sub/deep.txt", error);
  ASSERT_TRUE(deep) << error;
  outside_.write("sub/deep.txt", "HERON deep\n");
  // The stamp has to be copied before sub is removed, since the original file is its source.
  copyStamp(corpus_.files().root() / "sub/deep.txt", outside_.root() / "sub/deep.txt");
  fs::remove_all(corpus_.files().root() / "sub");
  link(outside_.root() / "sub", "sub");
  // The last part of this path is an ordinary file and the link sits in the middle. A check of the
  // final name alone would let it through.
  EXPECT_EQ(readDocumentBytes(boundary, *deep, 0, 5), std::nullopt);
}

TEST(FileNameTest, NamesWithLineEndsAndEscapesReachTheCatalogueAndTheReportsEscaped) {
  // Control bytes, DEL and the backslash become \x and two capital hex digits, while the two bytes
  // of é pass unchanged. Escaping the backslash too keeps a name that really contains the four
  // characters \x0A distinct from one with a line end.
  EXPECT_EQ(visibleName("a\nb\x1b[31mc\\d\x7f" "é"), "a\\x0Ab\\x1B[31mc\\x5Cd\\x7F" "é");
  IndexedCorpus corpus;
  const std::string name = "evil\nforged line\x1b[2J.bin";
  // The length is given because a string built from a plain literal would end at the first zero
  // byte: three zeros and heron make 8.
  corpus.files().write(name, std::string("\0\0\0heron", 8));
  fs::create_symlink("nowhere", corpus.files().root() / "bad\nlink");
  ASSERT_TRUE(corpus.update());
  const std::string catalogue = corpus.database().catalogue();
  EXPECT_EQ(catalogue.find('\x1b'), std::string::npos) << catalogue;
  EXPECT_NE(catalogue.find("evil\\x0Aforged line\\x1B[2J.bin\n"), std::string::npos) << catalogue;
  // A raw line end in the name would start a new catalogue line with text chosen by whoever named
  // the file.
  EXPECT_EQ(catalogue.find("\nforged line"), std::string::npos) << catalogue;
  for (const std::string& line : corpus.reports())
    EXPECT_EQ(line.find_first_of("\n\x1b"), std::string::npos) << line;
  EXPECT_TRUE(mentions(corpus.reports(), "bad\\x0Alink"));
}

TEST(HeadlineCutTest, ALongHeadlineIsCutAtACharacterBoundary) {
  // The four values of lead put the limit 3, 2, 1 and 0 bytes into the accented tail. At 3 it
  // falls inside the second é, so the headline should end one byte short of the maximum; at 2 it
  // falls between two characters and nothing more is lost.
  for (std::size_t lead = kMaxHeadlineLength - 3; lead <= kMaxHeadlineLength; ++lead) {
    const std::string line = std::string(lead, 'x') + "ééé€€€𝄞𝄞";
    const std::string headline = cleanHeadlineText(line);
    // This has to stop the test on failure, because the length is used below as an index into
    // line, which is longer than the maximum.
    ASSERT_LE(headline.size(), kMaxHeadlineLength) << lead;
    // A UTF-8 character has at most four bytes, so stepping back to its start gives up three at
    // most.
    EXPECT_GE(headline.size(), kMaxHeadlineLength - 3) << lead;
    EXPECT_EQ(line.compare(0, headline.size(), headline), 0) << lead;
    // What follows the cut starts a character: it is not a continuation byte.
    EXPECT_NE(static_cast<unsigned char>(line[headline.size()]) & 0xC0, 0x80) << lead;
  }
  // The result is the nearest character start at or before the offset. In the next line é fills
  // bytes 1 and 2, so offset 2 lies inside it and gives 1.
  EXPECT_EQ(utf8Boundary("abc", 2), 2u);
  EXPECT_EQ(utf8Boundary("a\xc3\xa9", 2), 1u);
  // The four-byte character fills bytes 1 to 4, so offset 4 goes back to 1 and offset 5, where b
  // starts, stays. The literal is split because b is a hex digit and would otherwise join the
  // escape before it.
  EXPECT_EQ(utf8Boundary("a\xf0\x9d\x84\x9e" "b", 4), 1u);
  EXPECT_EQ(utf8Boundary("a\xf0\x9d\x84\x9e" "b", 5), 5u);
}

TEST(WalkTest, ADirectoryVanishingDuringTheWalkCostsNoStableDocument) {
  IndexedCorpus corpus;
  constexpr int kStable = 200;
  for (int i = 0; i < kStable; ++i)
    corpus.files().write("stable/" + std::to_string(i / 20) + "/file" + std::to_string(i) + ".txt", "stable heron\n");
  std::atomic<bool> done{false};
  std::thread churn([&] {
    // The churn happens inside a directory that also holds 20 stable files, 100 to 119. A walk
    // that gave up on the whole directory when an entry vanished would lose those.
    const fs::path temporary = corpus.files().root() / "stable" / "5" / "churn";
    while (!done) {
      // With an error code the calls report failure instead of throwing; an exception leaving the
      // thread would end the whole test program.
      std::error_code ignored;
      fs::create_directories(temporary / "a" / "b", ignored);
      std::ofstream(temporary / "a" / "b" / "t.txt") << "churn\n";
      fs::remove_all(temporary, ignored);
    }
  });
  for (int round = 0; round < 30; ++round) {
    ASSERT_TRUE(corpus.update());
    // The maximum of 1000 lies above the 200 expected, so a wrong count is not hidden by the
    // default limit of 100. The churned file has no heron in it and cannot add to the count.
    ASSERT_EQ(corpus.ids("heron", {}, 1000).size(), static_cast<std::size_t>(kStable)) << "round " << round;
  }
  // The loop ends only on this flag, so joining before it is set would wait for ever.
  done = true;
  churn.join();
}

TEST(WalkTest, TheDocumentsOfADirectoryThatCannotBeReadAreKept) {
  // keeps() decides what removal spares; a prefix covers its subtree only.
  WalkResult walk;
  // The third name, a/bc.txt, begins with the same characters as the kept a/b but is not below it,
  // so comparing text without regard to the separator would give the wrong answer.
  walk.kept = {"a/b"};
  EXPECT_TRUE(walk.keeps("a/b"));
  EXPECT_TRUE(walk.keeps("a/b/c.txt"));
  EXPECT_FALSE(walk.keeps("a/bc.txt"));
  EXPECT_FALSE(walk.keeps("a/c.txt"));
  // Root reads every directory, so the updates run as nobody then.
  IndexedCorpus corpus;
  corpus.files().write("open/a.txt", "heron\n");
  corpus.files().write("closed/b.txt", "heron\n");
  ASSERT_TRUE(testing::giveToTestUser(corpus.files().root()) && testing::giveToTestUser(corpus.indexDirectory()));
  const fs::path closed = corpus.files().root() / "closed";
  // The first update indexes both files while they are readable; the second meets the closed
  // directory. The outcome leaves the function as a number, which the message at the end explains.
  const int result = testing::runAsUser([&] {
    if (!corpus.update())
      return 2;
    fs::permissions(closed, fs::perms::none);
    const bool updated = corpus.update();
    // The rights come back before any result is looked at, so that an early return does not leave
    // a directory that cannot be cleaned up.
    fs::permissions(closed, fs::perms::owner_all);
    if (!updated)
      return 2;
    if (corpus.ids("heron") != std::vector<std::string>{"closed/b.txt", "open/a.txt"})
      return 3;
    // Each update clears the reports, so this line must come from the second one.
    return mentions(corpus.reports(), "cannot read directory", "closed") ? 0 : 4;
  });
  EXPECT_EQ(result, 0) << "2: an update failed; 3: the unreadable directory's document is gone; 4: no report of it";
}

TEST(WalkTest, APathTooLongIsAWarning) {
  IndexedCorpus corpus;
  fs::path deep;
  // Twenty names of 250 bytes with their separators make about 5000 bytes, above the usual path
  // limit of 4096 on Linux, while a single name stays below the usual 255.
  for (int i = 0; i < 20; ++i)
    deep /= std::string(250, static_cast<char>('a' + i));
  std::error_code ignored;
  // The system makes what it can; the walk must warn about what it cannot open.
  const fs::path root = corpus.files().root();
  int directory = ::open(root.c_str(), O_DIRECTORY | O_RDONLY);
  // The tree is made one level at a time from an open directory, so the system is given one short
  // name per call and never the full path, which it would refuse.
  for (const auto& part : deep) {
    ::mkdirat(directory, part.c_str(), 0755);
    // The next level is opened before the current descriptor is closed, because the name is looked
    // up relative to it.
    const int next = ::openat(directory, part.c_str(), O_DIRECTORY | O_RDONLY);
    ::close(directory);
    directory = next;
  }
  ::close(::openat(directory, "far.txt", O_CREAT | O_WRONLY, 0644));
  ::close(directory);
  corpus.files().write("near.txt", "heron\n");
  ASSERT_TRUE(corpus.update());
  // The update has to succeed and index the file next to the deep tree: the long path costs a
  // warning, not the build.
  EXPECT_EQ(corpus.ids("heron"), std::vector<std::string>{"near.txt"});
  EXPECT_TRUE(mentions(corpus.reports(), "too long")) << corpus.reports().size();
  fs::remove_all(root / deep.begin()->string(), ignored);
}

/// updateIndex on a corpus of count files, stopped after stopAfter files when given.
std::optional<UpdateCounts> updateWithStop(const TempCorpus& files, const fs::path& index, std::size_t stopAfter,
                                           std::size_t commitInterval, std::vector<std::string>* reports = nullptr) {
  // Counts how often the update has asked whether to stop. With stopAfter 25, the questions
  // numbered 0 to 24 are answered no and the next yes; with 0 the answer is always no and nothing
  // is counted.
  std::size_t asked = 0;
  const IndexTask task{"birds", files.root(), index, false, commitInterval};
  std::string error;
  auto counts = updateIndex(
      task, [&](const std::string& line) { if (reports) reports->push_back(line); },
      [&] { return stopAfter != 0 && asked++ >= stopAfter; }, error);
  // Being stopped is not an error: counts must come back in that case too, with stopped set.
  EXPECT_TRUE(counts) << error;
  return counts;
}

TEST(ResumeTest, AnInterruptedFirstBuildIsTakenUpWhereItStopped) {
  TempCorpus files;
  TempCorpus index;
  // Starting at 100 gives the names the same length, so f100 to f159 sort alike by name and by
  // number.
  for (int i = 0; i < 60; ++i)
    files.write("f" + std::to_string(100 + i) + ".txt", "heron " + std::to_string(i) + "\n");
  const fs::path path = index.root() / "birds-index";
  // The stop at 25 falls between two commits at an interval of 10. The five files after the
  // twentieth must be committed on the way out, or the next run would add 40 instead of 35.
  const auto first = updateWithStop(files, path, 25, 10);
  ASSERT_TRUE(first);
  EXPECT_TRUE(first->stopped);
  EXPECT_EQ(first->added, 25u);
  const auto second = updateWithStop(files, path, 0, 10);
  ASSERT_TRUE(second);
  EXPECT_EQ(second->added, 35u) << "the first 25 are kept";
  EXPECT_EQ(second->documents, 60u);
  EXPECT_FALSE(second->rebuilt);
  // Nothing has changed since the second run, so a third has no work; anything else would mean
  // that the resumed build left files unrecorded.
  const auto third = updateWithStop(files, path, 0, 10);
  ASSERT_TRUE(third);
  EXPECT_EQ(third->added + third->changed + third->removed, 0u);
}

TEST(DamageTest, EveryDamagedIndexFileIsRebuiltAtTheNextUpdate) {
  struct Case {
    std::string file;
    bool remove;  // else truncated to a few bytes
  };
  // A new corpus is built for each case, so the damage of one does not carry over into the next.
  for (const Case& c : std::vector<Case>{{"postlist.glass", false},
                                         {"termlist.glass", false},
                                         {"docdata.glass", false},
                                         {"iamglass", true},
                                         {"iamglass", false},
                                         {"postlist.glass", true}}) {
    IndexedCorpus corpus("damaged");
    for (int i = 0; i < 40; ++i)
      corpus.files().write("f" + std::to_string(i) + ".txt", "heron otter number" + std::to_string(i) + "\n");
    ASSERT_TRUE(corpus.update());
    const fs::path file = corpus.served().indexPath(0) / c.file;
    // Removing a file that does not exist passes silently, so without this check a case could
    // damage nothing and still succeed.
    ASSERT_TRUE(fs::exists(file)) << file;
    if (c.remove)
      fs::remove(file);
    else
      fs::resize_file(file, 7);
    // This update opens the served databases anew, so the damage is met on opening or updating
    // rather than through a searcher that is still open.
    ASSERT_TRUE(corpus.update()) << c.file;
    EXPECT_EQ(corpus.ids("heron", {}, 100).size(), 40u) << c.file;
    // Without its postlist table Xapian sees an empty index (the metadata
    // lives there too): it is filled afresh all the same.
    EXPECT_TRUE(mentions(corpus.reports(), "is damaged, building it afresh") ||
                (c.file == "postlist.glass" && mentions(corpus.reports(), "(40 added")))
        << c.file << c.remove;
  }
}

TEST(DamageTest, DamageFoundWhileServingIsRebuiltBesideTheLiveIndexAndSwappedIn) {
  IndexedCorpus corpus("live");
  // Enough words that a search reads blocks the searcher has not cached.
  for (int i = 0; i < 1500; ++i)
    corpus.files().write("f" + std::to_string(i) + ".txt", "heron word" + std::to_string(i) + "x\n");
  ASSERT_TRUE(corpus.update());
  int told = 0;
  corpus.served().setDamageListener([&] { ++told; });
  // A search before the damage shows that the searcher is open and working, so the later failures
  // come from the cut tables.
  ASSERT_EQ(corpus.ids("word10x").size(), 1u);
  for (const char* table : {"postlist.glass", "termlist.glass", "docdata.glass"})
    fs::resize_file(corpus.served().indexPath(0) / table, 7);
  std::string error;
  // Other words than the one already searched are used, since blocks read for that one may still
  // be in memory.
  EXPECT_FALSE(corpus.database().search("word1400x", {}, 100, error)) << "the damage shows";
  EXPECT_FALSE(corpus.database().search("word700x", {}, 100, error));
  // Two searches failed but the listener was called once, so repeated failures do not pile up
  // rebuilds.
  EXPECT_EQ(told, 1) << "one rebuild is asked for";
  std::vector<std::string> reports;
  EXPECT_TRUE(corpus.served().refresh([&](const std::string& line) { reports.push_back(line); }));
  EXPECT_TRUE(mentions(reports, "rebuilt and swapped in"));
  // The searcher was opened on the old tables; it has to be synchronised before it can answer from
  // the index swapped in.
  corpus.searcher().synchronise();
  EXPECT_EQ(corpus.ids("word1400x"), std::vector<std::string>{"f1400.txt"});
  EXPECT_EQ(corpus.ids("heron", {}, 2000).size(), 1500u);
  EXPECT_FALSE(fs::exists(fs::path(corpus.served().indexPath(0).string() + ".rebuild")));
  // Cleared so that the rebuild line of the first refresh cannot be taken for one from the second.
  reports.clear();
  EXPECT_TRUE(corpus.served().refresh([&](const std::string& line) { reports.push_back(line); }));
  EXPECT_FALSE(mentions(reports, "rebuilt")) << "a healthy index is only brought up to date";
}

TEST(IndexLockTest, ASecondUpdaterSaysItWaitsAndGoesOnOnceTheFirstIsDone) {
  TempCorpus index;
  const fs::path path = index.root() / "birds-0123456789abcdef";
  // Held in an optional so that the lock can be given up in the middle of the test by reset.
  std::optional<IndexLock> first(std::in_place, path, LoadReport{}, StopCheck{});
  ASSERT_TRUE(first->held());
  // tryTake returns at once instead of waiting. Both locks belong to one process here, so the lock
  // has to exclude its own process too, which classic fcntl record locks do not.
  EXPECT_FALSE(IndexLock::tryTake(path).held());
  std::atomic<bool> said{false};
  std::atomic<bool> got{false};
  std::thread second([&] {
    // The constructor blocks this thread until the lock is free, so got is set only after the wait
    // is over.
    const IndexLock lock(path, [&](const std::string& line) { said = line.find("waiting for it") != std::string::npos; },
                         StopCheck{});
    got = lock.held();
  });
  // Waits up to two seconds, in steps of 10 ms, for the message, and goes on as soon as it has
  // been said.
  for (int i = 0; i < 200 && !said; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_TRUE(said);
  EXPECT_FALSE(got);
  // The release must come before the join: the second thread cannot finish while the first lock is
  // held.
  first.reset();
  second.join();
  EXPECT_TRUE(got);
  // A stop ends the wait.
  const IndexLock holder(path, {}, {});
  const IndexLock stopped(path, {}, [] { return true; });
  EXPECT_FALSE(stopped.held());
}

TEST(RefreshTest, AFailedRefreshSaysSo) {
  IndexedCorpus corpus;
  corpus.files().write("a.txt", "heron\n");
  ASSERT_TRUE(corpus.update());
  std::vector<std::string> reports;
  // A refresh that succeeds first shows that the later failure comes from the removed directory.
  EXPECT_TRUE(corpus.served().refresh([&](const std::string& line) { reports.push_back(line); }));
  fs::remove_all(corpus.files().root());
  EXPECT_FALSE(corpus.served().refresh([&](const std::string& line) { reports.push_back(line); }));
  EXPECT_TRUE(mentions(reports, "not updated"));
  // The directory is put back so that the corpus has its root again when it is torn down.
  fs::create_directories(corpus.files().root());
}

}  // namespace
}  // namespace ferret
