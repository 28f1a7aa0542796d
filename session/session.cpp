#include "session/session.h"

#include <cstdio>
#include <cstdlib>

#include "transport/transport_capacity.h"

namespace ferret {
namespace {

void copyCut(char* destination, std::size_t capacity, const char* source) {
  std::snprintf(destination, capacity, "%s", source != nullptr ? source : "");
}

void* allocateFromHeap(std::size_t size) {
  return std::malloc(size);
}

}  // namespace

Session::~Session() {
  connection.close();
  std::free(requestBuffer);
  std::free(responseBuffer);
}

bool Session::allocateBuffers(BufferAllocator allocate) {
  if (hasBuffers())
    return true;
  if (allocate == nullptr)
    allocate = allocateFromHeap;
  std::free(requestBuffer);
  std::free(responseBuffer);
  requestBuffer = static_cast<std::uint8_t*>(allocate(kRequestBufferSize));
  responseBuffer = static_cast<std::uint8_t*>(allocate(kResponseBufferSize));
  return hasBuffers();
}

void Session::setSessionTarget(const char* server, const char* port, const char* database) {
  copyCut(sessionTarget.server, kSessionTargetCapacity, server);
  copyCut(sessionTarget.port, kSessionTargetCapacity, port);
  copyCut(sessionTarget.database, kSessionTargetCapacity, database);
}

void Session::setQueryText(const char* words) {
  copyCut(queryText, kQueryTextCapacity, words);
}

void showProgress(Session& session, std::int16_t steps) {
  if (session.progressDisplay != nullptr)
    session.progressDisplay->showProgress(steps);
}

std::int16_t transferAborted(const Session& session) {
  return session.progressDisplay != nullptr ? session.progressDisplay->transferAborted() : 0;
}

}  // namespace ferret
