/*
 * Tries the text as a numeric address in the calling thread first, and only if it is none hands it
 * to a detached thread for a name lookup. That thread and the waiting caller share a
 * PendingLookup, freed by whichever lets go last. Failures come back as an empty address list with
 * a text.
 */
#include "session/host_resolver.h"

#include <netdb.h>

#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>

namespace ferret {
namespace {

struct LookupResult {
  int code = EAI_FAIL;
  std::vector<SocketAddress> addresses;
};

LookupResult lookUp(const std::string& host, const std::string& service, int flags) {
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  // With socket type and protocol fixed, getaddrinfo does not repeat an address for each socket
  // type.
  hints.ai_socktype = SOCK_STREAM;
  hints.ai_protocol = IPPROTO_TCP;
  hints.ai_flags = AI_NUMERICSERV | flags;
  addrinfo* list = nullptr;
  LookupResult result;
  result.code = getaddrinfo(host.c_str(), service.c_str(), &hints, &list);
  if (result.code != 0)
    return result;
  for (const addrinfo* a = list; a != nullptr; a = a->ai_next) {
    if (a->ai_addrlen > sizeof(sockaddr_storage))
      continue;
    SocketAddress address{};
    std::memcpy(&address.storage, a->ai_addr, a->ai_addrlen);
    address.length = a->ai_addrlen;
    address.family = a->ai_family;
    result.addresses.push_back(address);
  }
  freeaddrinfo(list);
  return result;
}

// getaddrinfo has no time limit of its own, so a name lookup runs in a thread
// of its own and is abandoned when the limit passes; the thread finishes on
// its own later and frees the shared state.
struct PendingLookup {
  std::mutex mutex;
  std::condition_variable finished;
  bool done = false;
  LookupResult result;
};

ResolvedHost timedOut() {
  return ResolvedHost{{}, "Name lookup timed out"};
}

LookupResult lookUpWithin(const std::string& host, const std::string& service,
                          std::chrono::milliseconds limit, bool& expired) {
  auto pending = std::make_shared<PendingLookup>();
  try {
    // Everything is captured by value, as the caller may return before the lookup ends. The lookup
    // runs without the mutex, because wait_for must take it again before it can report a timeout.
    std::thread([pending, host, service] {
      LookupResult result = lookUp(host, service, 0);
      std::lock_guard lock(pending->mutex);
      pending->result = std::move(result);
      pending->done = true;
      pending->finished.notify_all();
    }).detach();
  } catch (const std::system_error&) {
    // expired keeps the caller's false here, and the limit does not apply.
    return lookUp(host, service, 0);  // no thread to be had: look up directly
  }
  std::unique_lock lock(pending->mutex);
  // The predicate also catches a lookup that finished before the wait began, whose notification
  // nobody heard.
  expired = !pending->finished.wait_for(lock, limit, [&] { return pending->done; });
  return expired ? LookupResult{} : std::move(pending->result);
}

}  // namespace

ResolvedHost resolveHost(const char* host, std::uint16_t port, std::chrono::milliseconds limit) {
  const std::string name = host != nullptr ? host : "";
  const std::string service = std::to_string(port);
  if (name.empty())
    return ResolvedHost{{}, "No server name"};
  LookupResult result = lookUp(name, service, AI_NUMERICHOST);
  // EAI_NONAME says the text is not a numeric address; any other failure skips the name lookup and
  // is reported below.
  if (result.code == EAI_NONAME) {
    bool expired = false;
    result = lookUpWithin(name, service, limit, expired);
    if (expired)
      return timedOut();
  }
  if (result.code != 0)
    return ResolvedHost{{}, std::string("Cannot resolve ") + name + ": " + gai_strerror(result.code)};
  if (result.addresses.empty())
    return ResolvedHost{{}, std::string("Cannot resolve ") + name + ": no address"};
  return ResolvedHost{std::move(result.addresses), {}};
}

}  // namespace ferret
