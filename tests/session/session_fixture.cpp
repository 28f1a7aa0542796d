/*
 * Runs a session against scripted local servers and records what passes. SetUp stores the previous
 * time limits and connects the progress recorder; TearDown closes the connection before putting
 * those limits back. Server scripts are layered: the initialization is answered first, then one
 * reply goes out per request read.
 */
#include "tests/session/session_fixture.h"

#include <cstdio>
#include <utility>

#include "base/settings.h"
#include "session/network_wait_limit.h"
#include "session/session_connection.h"
#include "session/session.h"
#include "tests/session/wais_messages.h"
#include "transport/transport_capacity.h"

namespace ferret::testing {

// The flag is worked out afresh on each call, so an abort lasts until the next one: with
// abortOnCall 2, call 2 sets it and call 3 clears it.
void RecordingProgress::showProgress(std::int16_t steps) {
  calls.push_back(steps);
  aborted_ = (abortOnCall != 0 && static_cast<int>(calls.size()) == abortOnCall) ? kTransferAbortRequested
                                                                                  : kTransferContinues;
}

bool RecordingProgress::pollAbort() {
  ++polls;
  // The count is raised first, so abortOnPoll 3 gives false, false, true, then false again, while
  // aborted_ stays set until showProgress runs.
  if (abortOnPoll == 0 || polls != abortOnPoll)
    return false;
  aborted_ = kTransferAbortRequested;
  return true;
}

ConnectionScript afterInitialization(std::function<void(FakeConnection&)> rest, std::int32_t maxRecordSize) {
  return [rest = std::move(rest), maxRecordSize](FakeConnection& c) {
    if (!c.readMessage())
      return;
    c.send(initResponseMessage(true, maxRecordSize));
    rest(c);
  };
}

ConnectionScript answering(std::vector<std::string> replies, std::int32_t maxRecordSize) {
  return afterInitialization(
      [replies = std::move(replies)](FakeConnection& c) {
        for (const std::string& reply : replies) {
          if (!c.readMessage())
            return;
          c.send(reply);
        }
        c.waitForClientClose();
      },
      maxRecordSize);
}

void SessionTest::SetUp() {
  ASSERT_TRUE(session.allocateBuffers());
  savedLimit_ = setNetworkWaitLimit(std::chrono::seconds(3));
  savedExchangeLimit_ = setExchangeTimeLimit(kDefaultExchangeTimeLimit);
  session.progressDisplay = &progress;
  session.setQueryText("cats");
  std::snprintf(spoolPath, kPathSettingCapacity, "%s/wais.$$$", directory.c_str());
}

void SessionTest::TearDown() {
  closeConnection(session);
  setNetworkWaitLimit(savedLimit_);
  setExchangeTimeLimit(savedExchangeLimit_);
}

void SessionTest::target(const FakeServer& server) {
  session.setSessionTarget("127.0.0.1", server.portText().c_str(), "db");
}

void ServedSessionTest::serve(std::vector<std::string> replies) {
  server_ = std::make_unique<FakeServer>(std::vector{answering(std::move(replies))});
  target(*server_);
  ASSERT_EQ(openConnection(session), 0);
}

std::vector<std::string> ServedSessionTest::requests() {
  // The script ends by waiting for the client's close, so closing must come before waitUntilDone
  // or the two would wait for each other.
  closeConnection(session);
  server_->waitUntilDone();
  std::vector<std::string> messages = server_->received().at(0);
  // The first message is the initialization; serve must have run, as server_ is null before.
  messages.erase(messages.begin());
  return messages;
}

std::string SessionTest::spoolContent() const {
  return readFile(spoolPath);
}

}  // namespace ferret::testing
