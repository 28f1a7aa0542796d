/*
 * Drives getDocument from a chosen result line to the viewer or the save dialog against a fake
 * server, then tests the two file moves on their own. A test lists an entry, calls getDocument and
 * compares the view's event log, the spool file and the saved file. The server has to exist before
 * the entry is added, since the entry carries its port. Rounds of a getDocument loop share one
 * fixture, so they clear the old events and entries first and close the session's connection where
 * one was made.
 */
#include "question/get_document.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "base/settings.h"
#include "question/move_file.h"
#include "session/retrieval_operation.h"
#include "session/session_connection.h"
#include "tests/question/question_fixture.h"
#include "tests/session/wais_messages.h"

namespace ferret {
namespace {

using testing::documentTextMessage;
using testing::FakeServer;

// The limit is inclusive: 30000 bytes are shown, 30001 are not. Any of the non-zero isText values
// tried here, 1 or 2, counts as text. With isText 0 the size plays no part, so 10 and 50000 bytes
// both go straight to the save dialog.
TEST(DocumentDispositionTest, TextUpToTheDisplayLimitIsShownAndEverythingElseSaved) {
  const struct {
    std::int16_t isText;
    std::int32_t size;
    DocumentDisposition disposition;
  } cases[] = {
      {1, 0, DocumentDisposition::kShow},
      {1, 30000, DocumentDisposition::kShow},
      {1, 30001, DocumentDisposition::kTooLargeSave},
      {2, 30001, DocumentDisposition::kTooLargeSave},
      {0, 10, DocumentDisposition::kSave},
      {0, 50000, DocumentDisposition::kSave},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.isText) + " " + std::to_string(c.size));
    EXPECT_EQ(documentDisposition(c.isText, c.size), c.disposition);
  }
}

class GetDocumentTest : public testing::QuestionTest {
 protected:
  void SetUp() override {
    QuestionTest::SetUp();
    // The view hands out this display, so a test can tell calls that reach it from calls that
    // reach the fixture's own progress, which has to stay unused.
    view.progress = &statusDialog;
  }

  // A listed document of size bytes served in chunks by a fake server
  // (one reply per chunk, each chunk's text as given).
  void listed(const char* type, std::int16_t isText, const std::vector<std::string>& chunks) {
    std::vector<std::string> replies;
    std::int32_t size = 0;
    for (const std::string& chunk : chunks) {
      replies.push_back(documentTextMessage(chunk));
      // The entry reports the sum of the chunk lengths, so the replies together hold just as many
      // bytes as the transfer expects.
      size += static_cast<std::int32_t>(chunk.size());
    }
    server_ = std::make_unique<FakeServer>(std::vector{testing::answering(replies)});
    entry(server_->portText(), type, isText, size);
  }
  void entry(const std::string& port, const char* type, std::int16_t isText, std::int32_t size) {
    const AnyBuffer id{3, idBytes_};
    data->resultEntries.append(
        std::make_unique<ResultEntry>("127.0.0.1", port.c_str(), "db", kLine, type, &id, size, isText));
    // The lines are derived from the entries, and getDocument is given a line index, so a new
    // entry has to be followed by a rebuild.
    data->rebuildResultLines();
  }
  std::string target(const std::string& name) const { return (directory / name).string(); }
  bool spoolExists() const { return std::filesystem::exists(spoolPath); }

  static constexpr const char* kLine = " 812 The long document";
  testing::RecordingProgress statusDialog;
  std::unique_ptr<FakeServer> server_;

 private:
  std::uint8_t idBytes_[3] = {'d', 'o', 'c'};
};

// A text of n bytes that the TEXT filter keeps as it is.
std::string letters(std::size_t n) {
  std::string text(n, 'a');
  // Breaks fall at 80, 161 and so on, replacing a letter instead of adding one, so the length
  // stays n. For n = 100 there are 80 letters, a break and 19 more letters.
  for (std::size_t i = 80; i < n; i += 81)
    text[i] = '\n';
  return text;
}

TEST_F(GetDocumentTest, AShortTextIsShownWithItsHeadlineLine) {
  listed("TEXT", 1, {"Hello, world\n"});
  data->setQuery("hello worlds");
  getDocument(session, *data, view, 0);
  EXPECT_EQ(view.events, (std::vector<std::string>{"message: Retrieving 13 bytes...",
                                                   "open: " + std::string(spoolPath), "message: "}));
  ASSERT_EQ(view.openedTexts.size(), 1u);
  // The headline line is put before the fetched text and is not part of the 13 bytes announced in
  // the message.
  EXPECT_EQ(view.openedTexts[0], std::string("Headline: ") + kLine + "\nHello, world\n");
  EXPECT_EQ(view.openedQuestions, std::vector<std::string>{"hello worlds"}) << "the viewer lights the question's words";
  // The window's status dialog saw the transfer, the end included.
  ASSERT_FALSE(statusDialog.calls.empty());
  EXPECT_EQ(statusDialog.calls.back(), -1);
  EXPECT_TRUE(progress.calls.empty());
  EXPECT_TRUE(errors.empty());
}

// The size that counts is the one in the entry, not that of the file written. In the first case
// 27000 + 3000 bytes are reported, while the shown file also has a headline line of 33 bytes; its
// 30033 bytes are still displayed.
TEST_F(GetDocumentTest, TheDisplayLimitIsTestedOnTheReportedSize) {
  const std::string first = letters(27000);
  const struct {
    const char* name;
    const char* type;
    std::int16_t isText;
    std::size_t rest;  // bytes of the second chunk
    std::vector<std::string> events;
  } cases[] = {
      {"30000 bytes of text", "TEXT", 1, 3000, {"open"}},
      {"30001 bytes of text", "TEXT", 1, 3001, {"info: Too large to display", "ask save"}},
      {"a picture", "GIF", 0, 10, {"ask save"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    view.events.clear();
    data->clearResults();
    const std::string rest = letters(c.rest);
    listed(c.type, c.isText, {first, rest});
    const std::string saved = target("saved.txt");
    // The old file serves both outcomes: a save has to replace it, and a display has to leave it
    // as it was.
    testing::writeFile(saved, "an older file of that name");
    view.saveAnswer = saved;
    getDocument(session, *data, view, 0);
    // Drops the opening "Retrieving" message and the closing empty one, which leaves the events
    // that tell the outcomes apart.
    std::vector<std::string> between(view.events.begin() + 1, view.events.end() - 1);
    if (!between.empty() && between[0].rfind("open: ", 0) == 0)
      between[0] = "open";
    EXPECT_EQ(between, c.events);
    // A picture gets no headline line, since added text would damage its bytes.
    const std::string headline = c.isText ? std::string("Headline: ") + kLine + "\n" : "";
    if (c.events.back() == "ask save") {
      EXPECT_EQ(testing::readFile(saved), headline + first + rest);  // the dialog asked before
      EXPECT_FALSE(spoolExists());
    } else {
      EXPECT_EQ(testing::readFile(saved), "an older file of that name");
      EXPECT_EQ(view.openedTexts.back(), headline + first + rest);
    }
    EXPECT_TRUE(errors.empty());
    closeConnection(session);
  }
}

// Cancelling is a normal end without an error, while a failed save names the target, the system's
// reason and the spool file. In both cases the fetched bytes stay readable there and the message
// line is cleared.
TEST_F(GetDocumentTest, ACancelledOrFailedSaveLeavesTheDocumentInTheSpoolFile) {
  const struct {
    const char* name;
    std::optional<std::string> answer;
    std::vector<std::string> errors;
  } cases[] = {
      {"cancelled", std::nullopt, {}},
      {"no such directory", target("missing/saved.gif"),
       {"Cannot save the document as\n" + target("missing/saved.gif") +
        ":\nNo such file or directory\nIt stays in " + spoolPath}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    view.events.clear();
    data->clearResults();
    listed("GIF", 0, {"GIF89a\x01\x02"});
    view.saveAnswer = c.answer;
    getDocument(session, *data, view, 0);
    EXPECT_EQ(view.only("error: "), c.errors);
    EXPECT_EQ(testing::readFile(spoolPath), "GIF89a\x01\x02");
    EXPECT_EQ(view.events.back(), "message: ");
    closeConnection(session);
  }
}

// The same file can be reached by its plain path, by a path with an extra "/./", and by a hard
// link. The link shares no spelling with the spool path, so comparing names would miss it; the
// files themselves have to be compared.
TEST_F(GetDocumentTest, ASaveOntoTheSpoolFileItselfIsRefused) {
  const std::filesystem::path spool(spoolPath);
  const std::string link = target("link-to-spool");
  const std::string names[] = {
      spoolPath,
      (spool.parent_path().empty() ? std::filesystem::path(".") : spool.parent_path()).string() + "/./" +
          spool.filename().string(),
      link,
  };
  // The link can be made only once the transfer has written the spool file, yet it must exist
  // before the answer is used, so it is made while the dialog is asked for. The link of an earlier
  // round is removed first, because creating a link fails when the name is taken.
  view.onAskSave = [&] {
    std::filesystem::remove(link);
    std::filesystem::create_hard_link(spoolPath, link);
  };
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    view.events.clear();
    data->clearResults();
    listed("GIF", 0, {"GIF89a\x01\x02"});
    view.saveAnswer = name;
    getDocument(session, *data, view, 0);
    // The expected text is computed after the run, while the spool file and the link still exist,
    // so the comparison of files gives the same result again.
    EXPECT_EQ(view.only("error: "), std::vector<std::string>{*spoolFileRefusal(name)});
    EXPECT_NE(view.only("error: ").front().find("spool file"), std::string::npos);
    EXPECT_EQ(testing::readFile(spoolPath), "GIF89a\x01\x02");
    closeConnection(session);
  }
  EXPECT_FALSE(spoolFileRefusal(target("elsewhere")).has_value());
  EXPECT_EQ(moveFileReplacing(spoolPath, link), "it is the file itself") << "the move refuses it too";
  EXPECT_TRUE(spoolExists());
}

// Covers no selection, an index into an empty list, an entry without a document id, and a line
// added without an entry. They end silently: no event, no progress call, and the message set
// beforehand is unchanged.
TEST_F(GetDocumentTest, DiagnosticLinesAndAnEmptyListFetchNothing) {
  data->message = "left alone";
  getDocument(session, *data, view, std::nullopt);
  getDocument(session, *data, view, 0);
  data->resultEntries.append(std::make_unique<ResultEntry>("server.down", "foo", "foo", "Database unavailable", "foo",
                                                           nullptr, 0, 0));
  data->rebuildResultLines();
  getDocument(session, *data, view, 0);
  data->resultLines.insert(" 900 a line without an entry");
  getDocument(session, *data, view, 0);
  EXPECT_TRUE(view.events.empty());
  EXPECT_EQ(data->message, "left alone");
  EXPECT_TRUE(statusDialog.calls.empty());
}

// Unlike a finished or aborted transfer, a failed connection does not end with an empty message;
// the error text stays in the view and in the data.
TEST_F(GetDocumentTest, AFailedConnectionLeavesItsMessage) {
  entry("0", "TEXT", 1, 5);  // nothing listens on port 0
  getDocument(session, *data, view, 0);
  EXPECT_EQ(view.events,
            (std::vector<std::string>{"message: Retrieving 5 bytes...", "message: Error connecting to 127.0.0.1"}));
  EXPECT_EQ(data->message, "Error connecting to 127.0.0.1");
}

// A corrupt entry (a damaged question file) must neither flood the server
// with requests nor do nothing without a word.
TEST_F(GetDocumentTest, ImpossibleSizesAreRefusedWithAMessage) {
  // Two negative sizes and the largest 32-bit value. The refusal comes before the "Retrieving"
  // message, so the error is the sole event.
  for (const std::int32_t size : {-100, -1, 2147483647}) {
    SCOPED_TRACE(size);
    view.events.clear();
    data->resultEntries.clear();
    // This server would answer if asked, so a count of zero connections shows that the size was
    // refused before connecting.
    FakeServer server({testing::answering({documentTextMessage("x")})});
    entry(server.portText(), "TEXT", 1, size);
    getDocument(session, *data, view, 0);
    EXPECT_EQ(view.events, std::vector<std::string>{"error: " + documentSizeRefusal(size)});
    EXPECT_EQ(server.connectionsAccepted(), 0);
    EXPECT_TRUE(statusDialog.calls.empty());
  }
}

// The user's click is looked for while the transfer waits for the next
// piece: the transfer stops at once and no further range is asked for.
TEST_F(GetDocumentTest, AClickDuringASlowTransferStopsItAtOnce) {
  const std::string first = documentTextMessage(letters(27000));
  server_ = std::make_unique<FakeServer>(std::vector{testing::afterInitialization([&](testing::FakeConnection& c) {
    if (!c.readMessage())
      return;
    c.send(first.substr(0, 700));  // a first piece, then nothing more
    c.waitForClientClose();
  })});
  // The entry claims 54000 bytes, twice the text of the first reply, so another range would still
  // be due if the transfer went on.
  entry(server_->portText(), "TEXT", 1, 54000);
  statusDialog.abortOnPoll = 3;
  const auto start = std::chrono::steady_clock::now();
  getDocument(session, *data, view, 0);
  // The server stays silent after 700 bytes, so a transfer that waited for the rest of the reply
  // would overrun this limit.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(500));
  EXPECT_EQ(statusDialog.polls, 3);
  EXPECT_EQ(view.events, (std::vector<std::string>{"message: Retrieving 54000 bytes...", "message: "}));
  EXPECT_TRUE(errors.empty());
  // The server's script waits for the client to close. Closing first lets it finish; waiting for
  // it before that would block the test.
  closeConnection(session);
  server_->waitUntilDone();
  ASSERT_EQ(server_->received().size(), 1u);
  EXPECT_EQ(server_->received()[0].size(), 2u);  // the initialization and the first range only
}

// Here the stop comes from the first progress call instead of a poll. Neither "open" nor "ask
// save" may follow, and the message is cleared without an error.
TEST_F(GetDocumentTest, AnAbortedTransferShowsAndSavesNothing) {
  listed("TEXT", 1, {letters(2000)});
  statusDialog.abortOnCall = 1;
  getDocument(session, *data, view, 0);
  EXPECT_EQ(view.events, (std::vector<std::string>{"message: Retrieving 2000 bytes...", "message: "}));
  EXPECT_TRUE(errors.empty());
}

class MoveFileTest : public ::testing::Test {
 protected:
  std::string path(const std::string& name) const { return (std::filesystem::path(temp_.path()) / name).string(); }
  std::vector<std::string> names() const {
    std::vector<std::string> found;
    for (const auto& item : std::filesystem::directory_iterator(temp_.path()))
      found.push_back(item.path().filename().string());
    // A directory iterator gives names in no fixed order, so they are sorted to be comparable with
    // a literal list.
    std::sort(found.begin(), found.end());
    return found;
  }
  testing::TempDirectory temp_;
};

// Both functions return an empty string on success and otherwise the reason. The source is written
// anew in each round, since the round before has removed it.
TEST_F(MoveFileTest, BothWaysReplaceTheTargetAndRemoveTheSource) {
  using Move = std::string (*)(const std::string&, const std::string&);
  for (Move move : {Move{moveFileReplacing}, Move{copyFileReplacing}}) {
    // The explicit length of 11 keeps the zero byte and the byte after it: 9 characters of text,
    // then two more. Without it the string would end at the zero.
    const std::string bytes("new bytes\0\xff", 11);
    testing::writeFile(path("spool"), bytes);
    testing::writeFile(path("target"), "old");
    ::chmod(path("target").c_str(), 0640);
    EXPECT_EQ(move(path("spool"), path("target")), "");
    EXPECT_EQ(testing::readFile(path("target")), bytes);
    EXPECT_EQ(names(), std::vector<std::string>{"target"});  // no temporary file left
    struct stat status {};
    ASSERT_EQ(::stat(path("target").c_str(), &status), 0);
    // The copy has to keep the old target's mode. A rename brings the source file's own mode
    // along, so the mode is not checked for it.
    if (move == Move{copyFileReplacing}) {
      EXPECT_EQ(status.st_mode & 0777, 0640u);
    }
    std::filesystem::remove(path("target"));
  }
}

// A failure has to change nothing: the source keeps its text, the folder keeps its content, and
// the missing folder is not created on the way.
TEST_F(MoveFileTest, AFailedMoveKeepsTheSourceAndTheOldTarget) {
  testing::writeFile(path("spool"), "document");
  std::filesystem::create_directory(path("folder"));
  testing::writeFile(path("folder/inside"), "old");
  const struct {
    const char* name;
    std::string (*move)(const std::string&, const std::string&);
    std::string target;
    std::string reason;
  } cases[] = {
      {"rename onto a folder", moveFileReplacing, path("folder"), "Is a directory"},
      {"copy onto a folder", copyFileReplacing, path("folder"), "Is a directory"},
      {"rename into a missing folder", moveFileReplacing, path("missing/target"), "No such file or directory"},
      {"copy into a missing folder", copyFileReplacing, path("missing/target"), "No such file or directory"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.move(path("spool"), c.target), c.reason);
    EXPECT_EQ(testing::readFile(path("spool")), "document");
    EXPECT_EQ(testing::readFile(path("folder/inside")), "old");
    EXPECT_EQ(names(), (std::vector<std::string>{"folder", "spool"}));  // no temporary file left
  }
}

// A rename cannot cross file systems, so success here means the bytes were copied and the source
// then removed.
TEST_F(MoveFileTest, AMoveAcrossFileSystemsCopies) {
  const std::filesystem::path other = "/dev/shm";
  struct stat here {}, there {};
  // The device numbers are compared only after both stat calls have succeeded. Without a second,
  // writable file system the test is skipped, as the move would be an ordinary rename.
  if (::stat(temp_.path().c_str(), &here) != 0 || ::stat(other.c_str(), &there) != 0 || here.st_dev == there.st_dev ||
      ::access(other.c_str(), W_OK) != 0)
    GTEST_SKIP() << "no second writable file system";
  // The process id keeps test runs going on at the same time from using one target name.
  const std::string target = (other / ("ferret-move-test-" + std::to_string(::getpid()))).string();
  testing::writeFile(path("spool"), "across");
  EXPECT_EQ(moveFileReplacing(path("spool"), target), "");
  EXPECT_EQ(testing::readFile(target), "across");
  EXPECT_FALSE(std::filesystem::exists(path("spool")));
  // The target lies outside the temporary directory, so it has to be removed here.
  std::filesystem::remove(target);
}

}  // namespace
}  // namespace ferret
