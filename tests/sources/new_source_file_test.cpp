/*
 * Saves new source descriptions into a temporary directory and checks the file, the global
 * catalogue and the error messages together. The tests turn on one distinction: a missing
 * directory is created, parents included, when it is the local source directory given by the
 * caller, while another missing directory makes the save fail. A failed save must leave the
 * catalogue as it was.
 */
#include "sources/new_source_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "sources/source_catalogue.h"
#include "sources/source_file.h"
#include "tests/support/error_box_recorder.h"
#include "tests/support/temp_directory.h"

namespace ferret {
namespace {

using testing::ErrorBoxRecorder;
using testing::TempDirectory;

const SourceFields kWeather{"Weather", "10.0.0.1", "210", "weather-db"};

class NewSourceFileTest : public ::testing::Test {
 protected:
  // The catalogue is global and outlives a test, so it is emptied here; the index checks below
  // count on starting from -1, the last index of an empty catalogue.
  void SetUp() override { sourceCatalogue.clear(); }

  TempDirectory directory_;
};

TEST_F(NewSourceFileTest, ANameWithoutExtensionGetsSrc) {
  EXPECT_EQ(newSourceFilePath("/l/weather"), "/l/weather.src");
  EXPECT_EQ(newSourceFilePath("/l/weather.src"), "/l/weather.src");
  EXPECT_EQ(newSourceFilePath("/l/weather.txt"), "/l/weather.txt");
}

TEST_F(NewSourceFileTest, SavedSourceIsInTheCatalogueAndReadsBackTheSame) {
  // An entry already present shows that saving appends: the new source must land at index 1, not
  // replace index 0.
  addCatalogueEntry("Old", "other-db", "210", "old.example", "/c/old.src");
  const std::string path = directory_.file("weather.src");
  ErrorBoxRecorder errors;
  ASSERT_EQ(saveNewSource(path, kWeather, directory_.path() + "/"), 0);
  EXPECT_TRUE(errors.messages.empty());
  ASSERT_EQ(sourceCatalogue.lastIndex(), 1);
  const SourceDescription& added = sourceCatalogue.entry(1);
  EXPECT_EQ(added.name, "Weather");
  EXPECT_EQ(added.server, "10.0.0.1");
  EXPECT_EQ(added.port, "210");
  EXPECT_EQ(added.database, "weather-db");
  EXPECT_EQ(added.path, path);

  // Emptied so that the entry found next, now at index 0, can only have come from the saved file.
  sourceCatalogue.clear();
  ASSERT_EQ(readSourceFile(path.c_str()), 0);
  ASSERT_EQ(sourceCatalogue.lastIndex(), 0);
  EXPECT_EQ(sourceCatalogue.entry(0).name, "Weather");
  EXPECT_EQ(sourceCatalogue.entry(0).database, "weather-db");
}

TEST_F(NewSourceFileTest, TheMissingLocalDirectoryIsMadeWithItsParents) {
  const std::string local = directory_.path() + "/home/.ferret/sources/";
  const std::string path = local + "weather.src";
  ErrorBoxRecorder errors;
  ASSERT_EQ(saveNewSource(path, kWeather, local), 0);
  EXPECT_TRUE(errors.messages.empty());
  EXPECT_TRUE(std::filesystem::is_directory(local));
  EXPECT_TRUE(testing::fileExists(path));
  EXPECT_EQ(sourceCatalogue.lastIndex(), 0);
}

TEST_F(NewSourceFileTest, MakingTheLocalDirectoryIsDoneOnceAndRefusesAFileInTheWay) {
  const std::string local = directory_.path() + "/home/.ferret/sources/";
  EXPECT_EQ(makeLocalSourceDirectory(local), 0);
  EXPECT_TRUE(std::filesystem::is_directory(local));
  // This file is the witness that the second call does not make the directory anew.
  testing::writeFile(local + "kept.src", "x");
  EXPECT_EQ(makeLocalSourceDirectory(local), 0);  // an existing directory is left as it is
  EXPECT_TRUE(testing::fileExists(local + "kept.src"));
  testing::writeFile(directory_.file("plain"), "x");
  EXPECT_EQ(makeLocalSourceDirectory(directory_.file("plain") + "/"), -1);
}

TEST_F(NewSourceFileTest, TheLocalDirectoryIsRecognisedThroughDotSteps) {
  const std::string local = directory_.path() + "/a/b/";
  // The steps reduce to /a/b, the local directory. The test creates none of a, b or c beforehand,
  // so the match cannot depend on their existing.
  const std::string path = directory_.path() + "/a/./c/../b/weather.src";
  ASSERT_EQ(prepareLocalSourceDirectory(path, local), 0);
  EXPECT_TRUE(std::filesystem::is_directory(local));
}

TEST_F(NewSourceFileTest, AnyOtherMissingDirectoryIsRefusedAndNothingChanges) {
  const std::string local = directory_.path() + "/local/";
  const std::string elsewhere = directory_.path() + "/missing/weather.src";
  const std::string below = local + "deeper/weather.src";  // inside the local directory, but not in it
  for (const std::string& path : {elsewhere, below}) {
    // A new recorder for each path, so the count of one message covers that path alone.
    ErrorBoxRecorder errors;
    EXPECT_EQ(saveNewSource(path, kWeather, local), -1) << path;
    ASSERT_EQ(errors.messages.size(), 1u) << path;
    EXPECT_EQ(errors.messages[0], "Error creating sourcefile '" + path + "'");
    EXPECT_EQ(sourceCatalogue.lastIndex(), -1);
  }
  // The second path lies below the local directory, yet even that must not cause the local
  // directory to be made.
  EXPECT_FALSE(testing::fileExists(local));
  EXPECT_FALSE(testing::fileExists(directory_.path() + "/missing"));
}

TEST_F(NewSourceFileTest, ALocalDirectoryThatCannotBeMadeIsReported) {
  // A plain file stands where a parent of the local directory should be.
  testing::writeFile(directory_.file("blocker"), "x");
  const std::string local = directory_.path() + "/blocker/sources/";
  ErrorBoxRecorder errors;
  EXPECT_EQ(prepareLocalSourceDirectory(local + "weather.src", local), -1);
  EXPECT_EQ(saveNewSource(local + "weather.src", kWeather, local), -1);
  // Two calls failed but there is one message in all, so a caller of both does not report the same
  // trouble twice.
  ASSERT_EQ(errors.messages.size(), 1u);
  EXPECT_EQ(sourceCatalogue.lastIndex(), -1);
}

}  // namespace
}  // namespace ferret
