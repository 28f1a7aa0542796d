#pragma once
// Running part of a test as a user who is not root. What an ordinary user
// may not do (write a read-only file, say) cannot be seen as root, who may
// do it all; so a test runs that part in a forked child which, when the test
// runs as root, first drops to the user and group "nobody".

#include <grp.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>

namespace ferret::testing {

inline constexpr uid_t kNobody = 65534;
inline constexpr gid_t kNoGroup = 65534;

/// The user and group the child runs as: nobody when the test runs as root,
/// else the test's own (a test gives them the files the child works on).
inline uid_t testUser() {
  return ::geteuid() == 0 ? kNobody : ::geteuid();
}
inline gid_t testGroup() {
  return ::geteuid() == 0 ? kNoGroup : ::getegid();
}

/// Gives path and all below it to testUser() and testGroup(); false when a
/// change failed. Nothing to do unless the test runs as root.
inline bool giveToTestUser(const std::filesystem::path& path) {
  if (::geteuid() != 0)
    return true;
  bool given = ::lchown(path.c_str(), kNobody, kNoGroup) == 0;
  std::error_code error;
  if (std::filesystem::is_directory(path, error))
    for (const auto& entry : std::filesystem::recursive_directory_iterator(path, error))
      given = ::lchown(entry.path().c_str(), kNobody, kNoGroup) == 0 && given;
  return given && !error;
}

/// Exit status of a child that could not give up root's rights.
inline constexpr int kCannotDropRoot = 100;

/// Runs body in a forked child as testUser(); body's result is the child's
/// exit status (kCannotDropRoot when it could not become that user), -1 when
/// the child could not run. The child ends with _exit, so none of the test
/// program's exit handlers run twice.
inline int runAsUser(const std::function<int()>& body) {
  std::fflush(nullptr);
  const pid_t child = ::fork();
  if (child < 0)
    return -1;
  if (child == 0) {
    if (::geteuid() == 0 && (::setgroups(0, nullptr) != 0 || ::setgid(kNoGroup) != 0 || ::setuid(kNobody) != 0))
      ::_exit(kCannotDropRoot);
    ::_exit(body());
  }
  int status = 0;
  if (::waitpid(child, &status, 0) != child || !WIFEXITED(status))
    return -1;
  return WEXITSTATUS(status);
}

}  // namespace ferret::testing
