#include "base/file_descriptor.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/time.h>
#include <unistd.h>

#include <pthread.h>

#include <cerrno>
#include <chrono>
#include <string>
#include <thread>
#include <utility>

namespace ferret {
namespace {

bool isOpen(int fd) {
  return ::fcntl(fd, F_GETFD) != -1;
}

struct Pipe {
  Pipe() {
    int ends[2] = {-1, -1};
    EXPECT_EQ(::pipe2(ends, O_CLOEXEC), 0);
    in.reset(ends[0]);
    out.reset(ends[1]);
  }
  FileDescriptor in;
  FileDescriptor out;
};

TEST(FileDescriptorTest, ClosesWhatItOwnsOnceAndNothingItGaveUp) {
  int first = -1;
  int second = -1;
  {
    Pipe pipe;
    first = pipe.in.get();
    second = pipe.out.release();  // given up: stays open
    FileDescriptor moved(std::move(pipe.in));
    EXPECT_FALSE(pipe.in.valid());
    EXPECT_EQ(moved.get(), first);
    EXPECT_TRUE(isOpen(first));
  }
  EXPECT_FALSE(isOpen(first));
  EXPECT_TRUE(isOpen(second));
  FileDescriptor owner(second);
  FileDescriptor other(::dup(second));
  const int third = other.get();
  owner = std::move(other);  // closes second, takes third
  EXPECT_FALSE(isOpen(second));
  EXPECT_EQ(owner.get(), third);
  EXPECT_EQ(owner.close(), 0);
  EXPECT_FALSE(owner.valid());
  EXPECT_FALSE(isOpen(third));
  EXPECT_EQ(owner.close(), 0);  // nothing left to close
}

TEST(FileDescriptorTest, ResetClosesTheOldDescriptor) {
  Pipe pipe;
  const int old = pipe.in.get();
  pipe.in.reset(::dup(pipe.out.get()));
  EXPECT_FALSE(isOpen(old));
  EXPECT_TRUE(pipe.in.valid());
}

// A signal without SA_RESTART, every half millisecond, interrupts the test's
// thread in a write blocked on a full pipe (the write then returns EINTR, or
// a short count) or in a read waiting for input.
class Interruptions {
 public:
  Interruptions() {
    struct sigaction action {};
    action.sa_handler = [](int) {};
    ::sigemptyset(&action.sa_mask);
    ::sigaction(SIGALRM, &action, &before_);
    const itimerval every{{0, 500}, {0, 500}};
    ::setitimer(ITIMER_REAL, &every, nullptr);
  }
  ~Interruptions() {
    const itimerval off{};
    ::setitimer(ITIMER_REAL, &off, nullptr);
    ::sigaction(SIGALRM, &before_, nullptr);
  }
  Interruptions(const Interruptions&) = delete;
  Interruptions& operator=(const Interruptions&) = delete;

 private:
  struct sigaction before_ {};
};

// The other end of the pipe, in a thread that the signal never interrupts,
// moving small pieces with pauses so that the test's thread waits often.
template <typename Work>
std::thread slowPartner(Work work) {
  return std::thread([work] {
    sigset_t alarm;
    ::sigemptyset(&alarm);
    ::sigaddset(&alarm, SIGALRM);
    ::pthread_sigmask(SIG_BLOCK, &alarm, nullptr);
    work();
  });
}

constexpr std::size_t kPiece = 4096;
constexpr std::size_t kTotal = 32 * kPiece;  // twice what a pipe holds

void pause() {
  std::this_thread::sleep_for(std::chrono::milliseconds(3));
}

std::string pattern(std::size_t size) {
  std::string text(size, '\0');
  for (std::size_t i = 0; i < size; ++i)
    text[i] = static_cast<char>('a' + i * 7 % 26);
  return text;
}

TEST(FileDescriptorTest, WriteAllWritesEveryByteThroughInterruptions) {
  const std::string sent = pattern(kTotal);
  Pipe pipe;
  std::string received;
  std::thread reader = slowPartner([&] {
    char piece[kPiece];
    for (ssize_t n; (n = ::read(pipe.in.get(), piece, sizeof piece)) > 0; pause())
      received.append(piece, static_cast<std::size_t>(n));
  });
  {
    Interruptions interruptions;
    EXPECT_TRUE(writeAll(pipe.out.get(), sent));
  }
  pipe.out.reset();
  reader.join();
  EXPECT_TRUE(received == sent) << received.size() << " of " << sent.size() << " bytes";
}

TEST(FileDescriptorTest, ReadUpToReadsEveryByteThroughInterruptions) {
  const std::string sent = pattern(kTotal);
  Pipe pipe;
  std::thread writer = slowPartner([&] {
    for (std::size_t done = 0; done < sent.size(); done += kPiece, pause())
      if (::write(pipe.out.get(), sent.data() + done, kPiece) != static_cast<ssize_t>(kPiece))
        break;
    pipe.out.reset();  // the end of the input
  });
  std::string received(sent.size() + 10, '\0');
  ssize_t got = -2;
  {
    Interruptions interruptions;
    got = readUpTo(pipe.in.get(), received.data(), received.size());
  }
  for (char rest[kPiece]; ::read(pipe.in.get(), rest, sizeof rest) > 0;) {
  }  // a failed read leaves the writer nothing to wait for
  writer.join();
  ASSERT_EQ(got, static_cast<ssize_t>(sent.size()));
  received.resize(sent.size());
  EXPECT_TRUE(received == sent);
}

TEST(FileDescriptorTest, ReadUpToStopsAtTheSizeAskedFor) {
  Pipe pipe;
  ASSERT_TRUE(writeAll(pipe.out.get(), "abcdef"));
  char room[4];
  EXPECT_EQ(readUpTo(pipe.in.get(), room, sizeof room), 4);
  EXPECT_EQ(std::string(room, 4), "abcd");
}

TEST(FileDescriptorTest, FailuresAreReportedWithTheirReason) {
  Pipe pipe;
  const int readEnd = pipe.in.get();
  EXPECT_EQ(pipe.in.close(), 0);
  char room[4];
  EXPECT_EQ(readUpTo(readEnd, room, sizeof room), -1);
  EXPECT_EQ(errno, EBADF);
  // A pipe without a reader: the write fails with EPIPE (SIGPIPE ignored here).
  struct sigaction ignore {};
  struct sigaction before {};
  ignore.sa_handler = SIG_IGN;
  ::sigaction(SIGPIPE, &ignore, &before);
  EXPECT_FALSE(writeAll(pipe.out.get(), "x"));
  EXPECT_EQ(errno, EPIPE);
  ::sigaction(SIGPIPE, &before, nullptr);
}

}  // namespace
}  // namespace ferret
