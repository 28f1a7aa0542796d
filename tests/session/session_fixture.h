#pragma once
// What the session tests share: a fresh session with its buffers, captured
// error boxes, a shortened wait limit, a spool file in a private directory, and a
// progress display that records its calls.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "session/progress.h"
#include "session/session.h"
#include "tests/session/fake_server.h"
#include "tests/support/error_box_recorder.h"
#include "tests/support/temp_directory.h"

namespace ferret::testing {

/// Records every showProgress call; asks to abort on call abortOnCall
/// (1-based, 0: never), or on look abortOnPoll of pollAbort.
class RecordingProgress : public ProgressDisplay {
 public:
  void showProgress(std::int16_t steps) override;
  std::int16_t transferAborted() const override { return aborted_; }
  bool pollAbort() override;

  std::vector<std::int16_t> calls;
  int abortOnCall = 0;
  int abortOnPoll = 0;
  int polls = 0;

 private:
  std::int16_t aborted_ = 0;
};

/// A script that answers the initialization (accepting with maxRecordSize) and then runs rest.
ConnectionScript afterInitialization(std::function<void(FakeConnection&)> rest, std::int32_t maxRecordSize = 30000);

/// A script that answers every request in turn with the replies given, then waits for the client to close.
ConnectionScript answering(std::vector<std::string> replies, std::int32_t maxRecordSize = 30000);

class SessionTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  /// Points the session's sessionTarget at server, database "db".
  void target(const FakeServer& server);
  /// The spool file's content.
  std::string spoolContent() const;

  Session session;  // made anew for every test, its progress display set to progress
  ErrorBoxRecorder errorBoxes_;  // from construction to destruction of the test
  std::vector<std::string>& errors = errorBoxes_.messages;
  RecordingProgress progress;
  TempDirectory temp_;
  std::filesystem::path directory{temp_.path()};

 private:
  std::chrono::milliseconds savedLimit_{};
  std::chrono::milliseconds savedExchangeLimit_{};
};

/// A session test against one fake server that answers the requests after
/// the initialization with the replies given to serve.
class ServedSessionTest : public SessionTest {
 protected:
  /// Starts the server, points the session at it and opens the connection.
  void serve(std::vector<std::string> replies);
  /// Closes the session and returns the requests the server received, the
  /// initialization left out.
  std::vector<std::string> requests();

  std::unique_ptr<FakeServer> server_;
};

}  // namespace ferret::testing
