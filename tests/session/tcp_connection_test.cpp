#include "session/tcp_connection.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "session/network_wait_limit.h"
#include "tests/session/fake_server.h"
#include "tests/support/loopback_socket.h"

namespace ferret {
namespace {

using namespace std::chrono_literals;
using testing::FakeConnection;
using testing::FakeServer;
using testing::framed;

// Waits shortened so that time-outs are seen quickly; restored afterwards.
class TcpConnectionTest : public ::testing::Test {
 protected:
  void SetUp() override { saved_ = setNetworkWaitLimit(300ms); }
  void TearDown() override { setNetworkWaitLimit(saved_); }

  std::string readAll(TcpConnection& connection) {
    std::string text;
    std::uint8_t chunk[7];
    while (connection.waitInput()) {
      const std::size_t n = connection.read(chunk, sizeof chunk);
      text.append(reinterpret_cast<char*>(chunk), n);
    }
    return text;
  }

  std::chrono::milliseconds saved_{};
};

// A port on which nothing listens: bound, never listened on, closed.
std::uint16_t unusedPort() {
  sockaddr_in address{};
  const int fd = testing::bindLoopback(address);
  ::close(fd);
  return ntohs(address.sin_port);
}

TEST_F(TcpConnectionTest, SendsAndReceivesBytesUntilTheServerCloses) {
  FakeServer server({[](FakeConnection& c) {
    c.readMessage();
    c.send("world, and more than seven bytes");
  }});
  TcpConnection connection;
  ASSERT_TRUE(connection.connect("127.0.0.1", server.port())) << connection.errorText();
  EXPECT_TRUE(connection.isActive());
  EXPECT_EQ(connection.status(), kConnectionReady);
  const std::string request = framed("hello");
  EXPECT_EQ(connection.write(reinterpret_cast<const std::uint8_t*>(request.data()), request.size()),
            request.size());
  EXPECT_EQ(readAll(connection), "world, and more than seven bytes");
  EXPECT_EQ(connection.status(), kConnectionClosed);
  server.waitUntilDone();
  EXPECT_EQ(server.received().at(0).at(0), request);
}

TEST_F(TcpConnectionTest, ReadByteTakesBufferedBytesOneAtATime) {
  FakeServer server({[](FakeConnection& c) { c.send("ab"); }});
  TcpConnection connection;
  ASSERT_TRUE(connection.connect("127.0.0.1", server.port()));
  ASSERT_TRUE(connection.waitInput());
  EXPECT_EQ(connection.readByte(), 'a');
  if (connection.readByte() == -1) {  // the second byte may come in a segment of its own
    ASSERT_TRUE(connection.waitInput());
    EXPECT_EQ(connection.readByte(), 'b');
  }
  EXPECT_EQ(connection.readByte(), -1);
  EXPECT_FALSE(connection.waitInput());
  EXPECT_EQ(connection.status(), kConnectionClosed);
}

TEST_F(TcpConnectionTest, WaitForInputEndsAtTheLimit) {
  FakeServer server({[](FakeConnection& c) { c.waitForClientClose(); }});
  TcpConnection connection;
  ASSERT_TRUE(connection.connect("127.0.0.1", server.port()));
  const auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(connection.waitInput());
  const auto waited = std::chrono::steady_clock::now() - start;
  EXPECT_EQ(connection.status(), kConnectionFailed);
  EXPECT_EQ(connection.errorText(), "Connection timed out");
  EXPECT_GE(waited, 300ms);
  EXPECT_LT(waited, 5s);
  connection.close();
}

TEST_F(TcpConnectionTest, RefusedConnectionFailsWithTheSystemsReason) {
  TcpConnection connection;
  EXPECT_FALSE(connection.connect("127.0.0.1", unusedPort()));
  EXPECT_FALSE(connection.isActive());
  EXPECT_EQ(connection.status(), kConnectionFailed);
  EXPECT_EQ(connection.errorText(), "Connection refused");
}

TEST_F(TcpConnectionTest, UnresolvableHostFailsWithoutWaiting) {
  // A label longer than 63 characters is refused by the resolver itself, so
  // no query leaves the machine.
  const std::string host = std::string(64, 'a') + ".example";
  TcpConnection connection;
  const auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(connection.connect(host.c_str(), 210));
  EXPECT_LT(std::chrono::steady_clock::now() - start, 5s);
  EXPECT_EQ(connection.status(), kConnectionFailed);
  EXPECT_NE(connection.errorText().find("Cannot resolve " + host), std::string::npos) << connection.errorText();
}

TEST_F(TcpConnectionTest, EmptyServerNameAndImpossiblePortFail) {
  TcpConnection connection;
  EXPECT_FALSE(connection.connect("", 210));
  EXPECT_EQ(connection.errorText(), "No server name");
  EXPECT_FALSE(connection.connect("127.0.0.1", 70000));
  EXPECT_EQ(connection.errorText(), "Invalid port number");
}

TEST_F(TcpConnectionTest, HostNamesResolveThroughTheHostsFile) {
  FakeServer server({[](FakeConnection& c) { c.send("x"); }});
  TcpConnection connection;
  ASSERT_TRUE(connection.connect("localhost", server.port())) << connection.errorText();
  EXPECT_EQ(readAll(connection), "x");
}

TEST_F(TcpConnectionTest, ConnectsOverIpv6) {
  const int listener = ::socket(AF_INET6, SOCK_STREAM, 0);
  sockaddr_in6 address{};
  address.sin6_family = AF_INET6;
  address.sin6_addr = in6addr_loopback;
  socklen_t size = sizeof address;
  if (listener < 0 || ::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      ::listen(listener, 1) != 0) {
    if (listener >= 0)
      ::close(listener);
    GTEST_SKIP() << "no IPv6 loopback here";
  }
  ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &size);
  TcpConnection connection;
  EXPECT_TRUE(connection.connect("::1", ntohs(address.sin6_port))) << connection.errorText();
  ::close(listener);
}

// A listener whose accept queue is full: further connection attempts get no
// answer, so establishing one can only end at the limit.
class FullListener {
 public:
  FullListener() {
    sockaddr_in address{};
    listener_ = testing::listenOnLoopback(address, 0);
    port_ = ntohs(address.sin_port);
    for (int i = 0; i < kMaxFillers && !full_; ++i) {
      const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
      (void)::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);  // non-blocking: goes on
      fillers_.push_back(fd);
      pollfd entry{fd, POLLOUT, 0};
      full_ = ::poll(&entry, 1, 200) == 0;
    }
  }
  ~FullListener() {
    for (const int fd : fillers_)
      ::close(fd);
    ::close(listener_);
  }
  bool full() const { return full_; }
  std::uint16_t port() const { return port_; }

 private:
  static constexpr int kMaxFillers = 8;
  int listener_;
  std::uint16_t port_ = 0;
  bool full_ = false;
  std::vector<int> fillers_;
};

TEST_F(TcpConnectionTest, EstablishingEndsAtTheLimit) {
  FullListener listener;
  if (!listener.full())
    GTEST_SKIP() << "this system answers connections beyond the accept queue";
  TcpConnection connection;
  const auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(connection.connect("127.0.0.1", listener.port()));
  const auto waited = std::chrono::steady_clock::now() - start;
  EXPECT_EQ(connection.errorText(), "Connection timed out");
  EXPECT_GE(waited, 300ms);
  EXPECT_LT(waited, 5s);
}

TEST_F(TcpConnectionTest, ClosingMakesTheConnectionInactiveAndFailed) {
  FakeServer server({[](FakeConnection& c) { c.waitForClientClose(); }});
  TcpConnection connection;
  ASSERT_TRUE(connection.connect("127.0.0.1", server.port()));
  connection.close();
  EXPECT_FALSE(connection.isActive());
  EXPECT_EQ(connection.status(), kConnectionFailed);
  EXPECT_FALSE(connection.waitInput());
  const std::uint8_t byte = 0;
  EXPECT_EQ(connection.write(&byte, 1), 0u);
}

// A server that closes its end right after an answer, with a half close (it
// still reads) or a whole one. Right after the answer the next request goes
// out without a look at the socket, and the read that follows sees the end;
// after a quiet spell the write looks first and sends nothing. Either way the
// connection ends as closed (status 1), never as failed, so that the caller
// asks again on a new connection without a message. (A whole close that
// crosses a request on its way is a reset whatever the client does: that
// case is left out.)
TEST_F(TcpConnectionTest, ACloseAfterAnAnswerEndsTheConnectionAsClosedNeverFailed) {
  for (const bool half : {true, false}) {
    for (const bool quiet : {false, true}) {
      if (!half && !quiet)
        continue;
      SCOPED_TRACE(std::string(half ? "half close" : "whole close") + (quiet ? ", after a quiet spell" : ", at once"));
      FakeServer server({[half](FakeConnection& c) {
        c.readMessage();
        c.send("answer");
        if (half) {
          c.halfClose();
          c.readMessage();  // a second request, if it comes, is recorded and never answered
        }
      }});
      TcpConnection connection;
      ASSERT_TRUE(connection.connect("127.0.0.1", server.port())) << connection.errorText();
      const std::string request = framed("hello");
      const auto* bytes = reinterpret_cast<const std::uint8_t*>(request.data());
      ASSERT_EQ(connection.write(bytes, request.size()), request.size());
      std::uint8_t answer[6] = {};
      for (std::size_t got = 0; got < sizeof answer;) {
        ASSERT_TRUE(connection.waitInput()) << connection.errorText();
        got += connection.read(answer + got, sizeof answer - got);
      }
      EXPECT_EQ(std::string(reinterpret_cast<char*>(answer), sizeof answer), "answer");
      if (quiet) {
        std::this_thread::sleep_for(kQuietBeforeCloseCheck + 100ms);
        EXPECT_EQ(connection.write(bytes, request.size()), 0u);
        EXPECT_EQ(connection.status(), kConnectionClosed);
        EXPECT_EQ(connection.errorText(), "Connection closed by the server");
      } else {
        // On a very slow machine the quiet spell may pass all the same, and
        // then nothing is sent: the end is the same.
        const std::size_t sent = connection.write(bytes, request.size());
        EXPECT_TRUE(sent == request.size() || sent == 0u) << sent;
        if (sent == request.size()) {
          EXPECT_FALSE(connection.waitInput());
        }
      }
      EXPECT_EQ(connection.status(), kConnectionClosed) << connection.errorText();
      EXPECT_FALSE(connection.waitInput());
      EXPECT_EQ(connection.status(), kConnectionClosed);
      connection.close();
      server.waitUntilDone();
      if (quiet) {
        EXPECT_EQ(server.received().at(0).size(), 1u);
      }
    }
  }
}

}  // namespace
}  // namespace ferret
