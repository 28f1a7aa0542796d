/*
 * Tests the step that follows saving a file: refreshSavedSource reads a source file into the
 * catalogue and broadcasts cmRefreshSources, but ignores null and names that isSourceFileName
 * rejects. The fixture installs a broadcast handler that records commands, so each of its tests
 * can compare the recorded list with the state of the catalogue.
 */
#include "sources/source_refresh.h"

#include <vector>

#include <gtest/gtest.h>

#include "desktop/command_queue.h"
#include "desktop/commands.h"
#include "sources/source_catalogue.h"
#include "tests/support/error_box_recorder.h"
#include "tests/support/temp_directory.h"

namespace ferret {
namespace {

TEST(SourceFileName, ContainsDotSrcInAnyLetterCase) {
  struct Case {
    const char* name;
    bool source;
  };
  // ".src" counts anywhere in the path, so NOTES.SRC.BAK passes, while "/d/source.txt" fails
  // because no dot stands before its "src".
  const Case cases[] = {
      {"/home/u/.ferret/sources/news.src", true},
      {"/d/NOTES.SRC", true},
      {"/d/NOTES.SRC.BAK", true},
      {"/d/Mixed.Src", true},
      {"/d/source.txt", false},
      {"/d/src/readme", false},  // a directory called src is no extension
      {"/d/x.sr", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(isSourceFileName(c.name), c.source) << c.name;
}

class SavedSource : public ::testing::Test {
 protected:
  SavedSource() {
    // Installing a handler returns the one before it, which is kept for the destructor to put
    // back.
    previous_ = setBroadcastHandler([this](Command command) { broadcasts_.push_back(command); });
    sourceCatalogue.clear();
  }
  ~SavedSource() override {
    // The recording handler captures this; left installed, it would write to broadcasts_ after the
    // fixture is gone.
    setBroadcastHandler(std::move(previous_));
    sourceCatalogue.clear();
  }

  testing::TempDirectory directory_;
  std::vector<Command> broadcasts_;
  BroadcastHandler previous_;
};

TEST_F(SavedSource, ALowerCaseSourceFileReachesTheCatalogueAndTheWindowsAreTold) {
  const std::string path = directory_.file("local.src");
  testing::writeFile(path, "Headline: Local news\n(: source\n\t:ip-name \"news.example\"\n\t:tcp-port 210\n"
                           "\t:database-name \"news\"\n)\n");
  refreshSavedSource(path.c_str());
  ASSERT_EQ(sourceCatalogue.lastIndex(), 0);
  EXPECT_EQ(sourceCatalogue.entry(0).database, "news");
  EXPECT_EQ(sourceCatalogue.entry(0).server, "news.example");
  // Comparing the whole list also proves that there was just one broadcast.
  EXPECT_EQ(broadcasts_, std::vector<Command>{cmRefreshSources});
}

// The upper-case extension passes the name check, reading then fails, and the broadcast goes out
// all the same.
TEST_F(SavedSource, AnUnreadableSourceIsStillFollowedByTheBroadcast) {
  testing::ErrorBoxRecorder errors;
  const std::string path = directory_.file("missing.SRC");
  refreshSavedSource(path.c_str());
  EXPECT_EQ(sourceCatalogue.lastIndex(), -1);
  EXPECT_EQ(errors.messages.size(), 1u);  // the reader's own message
  EXPECT_EQ(broadcasts_, std::vector<Command>{cmRefreshSources});
}

TEST_F(SavedSource, OtherFilesAreLeftAlone) {
  const std::string path = directory_.file("notes.txt");
  // The contents would make a complete source, so only the file's name can keep it out.
  testing::writeFile(path, "Headline: x\n:ip-name \"h\"\n:tcp-port 1\n:database-name \"d\"\n");
  refreshSavedSource(path.c_str());
  refreshSavedSource(nullptr);
  EXPECT_EQ(sourceCatalogue.lastIndex(), -1);
  EXPECT_TRUE(broadcasts_.empty());
}

}  // namespace
}  // namespace ferret
