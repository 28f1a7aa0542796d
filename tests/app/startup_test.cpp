/*
 * Checks what the program does as it starts and ends: defaults taken from HOME, then the
 * configuration, the type table, the network callback and the source scan inside startUp, the two
 * communication buffers, and the clean-up in shutDown. The settings, the type table and the
 * catalogue are globals and the files are found relative to the current directory, so the tests
 * work in scratch directories. Paths that end the program run as death tests, in a child process,
 * so that the exit does not stop the test run.
 */
#include "app/startup.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <ostream>
#include <string>

#include "base/settings.h"
#include "sources/source_catalogue.h"
#include "sources/source_file.h"
#include "sources/type_table.h"
#include "tests/support/temp_directory.h"
#include "transport/transport_capacity.h"

namespace ferret {
namespace {

using testing::CurrentDirectoryGuard;
using testing::TempDirectory;

// Sets HOME (or unsets it for null) for one test and restores it afterwards.
class HomeGuard {
 public:
  explicit HomeGuard(const char* home) {
    // The value is copied before HOME is changed, because setenv may invalidate the pointer that
    // getenv returned.
    const char* previous = std::getenv("HOME");
    hadHome_ = previous != nullptr;
    if (hadHome_)
      previous_ = previous;
    if (home == nullptr)
      ::unsetenv("HOME");
    else
      ::setenv("HOME", home, 1);
  }
  ~HomeGuard() {
    if (hadHome_)
      ::setenv("HOME", previous_.c_str(), 1);
    else
      ::unsetenv("HOME");
  }

 private:
  // Tells an unset HOME from an empty one, so the destructor restores the right state.
  bool hadHome_ = false;
  std::string previous_;
};

// A null home leaves HOME unset, which is a different case from an empty string. The pointer is
// not owned, so the text behind it must live until the tests have run.
struct HomeCase {
  const char* name;
  const char* home;
  std::string localSourceDir;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// HomeCase; without it a failure would print the raw bytes of the struct.
void PrintTo(const HomeCase& c, std::ostream* out) { *out << c.name; }

class DefaultSettingsTest : public ::testing::TestWithParam<HomeCase> {};

TEST_P(DefaultSettingsTest, LocalDirectoryComesFromHome) {
  HomeGuard home(GetParam().home);
  setDefaultSettings();
  EXPECT_EQ(std::string(localSourceDir), GetParam().localSourceDir);
  EXPECT_EQ(std::string(commonSourceDir), std::string(kInstalledDataDir) + "/sources/");
  EXPECT_STREQ(spoolPath, "./wais.$$$");
  EXPECT_STREQ(sourcePattern, "./*.src");
}

const std::string kLongHome = "/" + std::string(82, 'h');  // 83 + 17 = 100 characters: one too many

// A slash at the end of HOME is not doubled. An unset, empty or too long HOME falls back to "./"
// and is not cut short. The case names become parts of test names, so they hold letters alone.
INSTANTIATE_TEST_SUITE_P(
    Cases, DefaultSettingsTest,
    ::testing::Values(HomeCase{"Home", "/home/me", "/home/me/.ferret/sources/"},
                      HomeCase{"HomeWithTrailingSlash", "/home/me/", "/home/me/.ferret/sources/"},
                      HomeCase{"RootHome", "/", "/.ferret/sources/"},
                      HomeCase{"Unset", nullptr, "./"},
                      HomeCase{"Empty", "", "./"},
                      HomeCase{"TooLong", kLongHome.c_str(), "./"}),
    [](const ::testing::TestParamInfo<HomeCase>& testCase) { return testCase.param.name; });

TEST(DefaultSettingsTest, AHomeThatJustFitsIsUsed) {
  const std::string home = "/" + std::string(81, 'h');  // 82 + 17 = 99 characters
  HomeGuard guard(home.c_str());
  setDefaultSettings();
  EXPECT_EQ(std::string(localSourceDir), home + "/.ferret/sources/");
}

// A working directory with a type table, a configuration naming two source
// directories inside it, and helpers to fill them.
class StartUpTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(directory_.path().empty());
    // The slash at the end matters: the source pattern is this setting with "*.src" put straight
    // after it.
    common_ = directory_.path() + "/common/";
    local_ = directory_.path() + "/local/";
    ASSERT_TRUE(std::filesystem::create_directory(common_));
    ASSERT_TRUE(std::filesystem::create_directory(local_));
    testing::writeFile(directory_.file("ferret.typ"), "TEXT 1\nGIF 0\n");
    testing::writeFile(directory_.file("ferret.cnf"),
                       "commonsourcedir " + common_ + "\nlocalsourcedir " + local_ + "\nspoolfile ./doc.tmp\n");
  }

  TempDirectory directory_;
  std::string common_;
  std::string local_;
};

TEST_F(StartUpTest, RunsTheStepsInOrder) {
  ASSERT_EQ(writeSourceFile((common_ + "a.src").c_str(), "Alpha", "alpha-db", "210", "a.example"), 0);
  ASSERT_EQ(writeSourceFile((common_ + "b.src").c_str(), "Beta", "beta-db", "210", "b.example"), 0);
  // Shares the database name alpha-db with a.src while its other values differ; that match makes
  // the local source replace the common one.
  ASSERT_EQ(writeSourceFile((local_ + "mine.src").c_str(), "Mine", "alpha-db", "8000", "me.example"), 0);
  CurrentDirectoryGuard cwd(directory_.path());
  ASSERT_TRUE(cwd.changed());
  // The catalogue is global and may hold entries from an earlier test, while the callback below
  // expects it to be empty.
  sourceCatalogue.clear();

  int networkStarts = 0;
  Session session;
  // The callback runs in the middle of startUp, so what it sees fixes the order: settings and type
  // table before it, source scan after it.
  const int result = startUp(
      [&] {
        ++networkStarts;
        // The configuration has been read, the type table loaded, nothing scanned yet.
        EXPECT_EQ(std::string(commonSourceDir), common_);
        // Still the default here, although the configuration has been read; the pattern moves to
        // the local directory after the network step.
        EXPECT_STREQ(sourcePattern, "./*.src");
        EXPECT_EQ(typeTable.size(), 2u);
        EXPECT_EQ(sourceCatalogue.lastIndex(), -1);
      },
      session);

  EXPECT_EQ(result, 0);
  EXPECT_EQ(networkStarts, 1);
  EXPECT_STREQ(spoolPath, "./doc.tmp");
  EXPECT_EQ(std::string(sourcePattern), local_ + "*.src");
  ASSERT_EQ(sourceCatalogue.lastIndex(), 1);
  EXPECT_EQ(sourceCatalogue.entry(0).name, "Mine");  // the local source, in the common one's place
  EXPECT_EQ(sourceCatalogue.entry(0).path, local_ + "mine.src");
  EXPECT_EQ(sourceCatalogue.entry(1).name, "Beta");
  EXPECT_NE(session.requestBuffer, nullptr);
  EXPECT_NE(session.responseBuffer, nullptr);
}

TEST_F(StartUpTest, WithoutAConfigurationTheDefaultsStay) {
  std::remove(directory_.file("ferret.cnf").c_str());
  // With no configuration the local directory comes from HOME, so the scratch directory plays the
  // part of the home.
  HomeGuard home(directory_.path().c_str());
  std::filesystem::create_directories(directory_.path() + "/.ferret/sources");
  ASSERT_EQ(writeSourceFile((directory_.path() + "/.ferret/sources/h.src").c_str(), "Home", "h-db", "210", "h"), 0);
  CurrentDirectoryGuard cwd(directory_.path());
  int networkStarts = 0;
  Session session;
  startUp([&] { ++networkStarts; }, session);
  EXPECT_EQ(networkStarts, 1);
  EXPECT_STREQ(spoolPath, "./wais.$$$");
  // Compared with the last index, not a number, because the sources ahead of it depend on what the
  // default common directory holds.
  EXPECT_EQ(findSourceByName("Home"), sourceCatalogue.lastIndex());
}

TEST_F(StartUpTest, AMissingTypeTableEndsTheProgram) {
  std::remove(directory_.file("ferret.typ").c_str());
  CurrentDirectoryGuard cwd(directory_.path());
  Session session;
  // The pattern is anchored at the start of stderr, so a callback that ran before the error would
  // put its line first and fail the match.
  EXPECT_EXIT(startUp([] { std::fputs("network started\n", stderr); }, session), ::testing::ExitedWithCode(255),
              "^Fatal Error: Cannot open\nfile \"ferret.typ\", aborting...\nLooked for it in:\n"
              "  ./ferret.typ\n");
}

TEST_F(StartUpTest, TheTypeTableIsNotMovedByTheConfiguration) {
  // A ferret.typ only in the common directory does not count.
  std::rename(directory_.file("ferret.typ").c_str(), (common_ + "ferret.typ").c_str());
  CurrentDirectoryGuard cwd(directory_.path());
  Session session;
  // A null callback will do here, since the program ends at the type table, before the network
  // step.
  EXPECT_EXIT(startUp(nullptr, session), ::testing::ExitedWithCode(255), "ferret.typ");
}

// Logs each request to stderr, where the death test can match it, and fails just the one for the
// response buffer.
void* failingAllocator(std::size_t size) {
  std::fprintf(stderr, "asked for %zu\n", size);
  return size == kResponseBufferSize ? nullptr : std::malloc(size);
}

TEST(CommunicationBuffersTest, AFailedAllocationEndsTheProgramAfterAskingForBoth) {
  // Both sizes come before the error text, so the results are checked after the second request and
  // not after each one.
  EXPECT_EXIT(
      {
        Session session;
        allocateCommunicationBuffers(session, failingAllocator);
      },
      ::testing::ExitedWithCode(255),
      "^asked for 3000\nasked for 30000\nFatal Error: Not enough memory\nfor communication buffers.\n"
      "Exiting program...\n$");
}

TEST(CommunicationBuffersTest, AllocatedOnce) {
  Session session;
  allocateCommunicationBuffers(session);
  std::uint8_t* request = session.requestBuffer;
  std::uint8_t* response = session.responseBuffer;
  ASSERT_NE(request, nullptr);
  ASSERT_NE(response, nullptr);
  // Writes the last byte of each buffer, so that a memory checker would report an allocation
  // shorter than its constant.
  request[kRequestBufferSize - 1] = 1;
  response[kResponseBufferSize - 1] = 1;
  // A second call must keep the buffers it finds: new ones would leak the old blocks and leave
  // earlier pointers out of step with the session.
  allocateCommunicationBuffers(session);
  EXPECT_EQ(session.requestBuffer, request);
  EXPECT_EQ(session.responseBuffer, response);
}

TEST(ShutDownTest, ClosesTheConnectionThenDeletesTheSpoolFile) {
  TempDirectory directory;
  CurrentDirectoryGuard cwd(directory.path());
  setDefaultSettings();  // the relative spool path: resolved in the current directory now
  testing::writeFile(directory.file("wais.$$$"), "document");
  bool closed = false;
  // The callback sees the spool file still in place, which proves that the connection closes
  // before the file is deleted.
  shutDown([&] {
    closed = true;
    EXPECT_TRUE(testing::fileExists(directory.file("wais.$$$")));
  });
  EXPECT_TRUE(closed);
  EXPECT_FALSE(testing::fileExists(directory.file("wais.$$$")));
  shutDown(nullptr);  // no spool file and no connection: nothing happens
}

}  // namespace
}  // namespace ferret
