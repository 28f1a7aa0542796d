/*
 * Manages what a Session owns, its connection and two heap buffers, fills its fixed-size texts,
 * and passes messages and progress to the sink or display that is set.
 */
#include "session/session.h"

#include <cstdio>
#include <cstdlib>

#include "base/error_box.h"
#include "transport/transport_capacity.h"

namespace ferret {
namespace {

// snprintf always terminates the copy: with a capacity of 128, a 200-character text keeps its
// first 127. Null becomes an empty text.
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

// A given allocator must return memory that std::free accepts, since this method and the
// destructor release the buffers with it.
bool Session::allocateBuffers(BufferAllocator allocate) {
  if (hasBuffers())
    return true;
  if (allocate == nullptr)
    allocate = allocateFromHeap;
  // If an earlier attempt got only one buffer, it is released here before both are asked for
  // again; free ignores null.
  std::free(requestBuffer);
  std::free(responseBuffer);
  requestBuffer = static_cast<std::uint8_t*>(allocate(kRequestBufferSize));
  responseBuffer = static_cast<std::uint8_t*>(allocate(kResponseBufferSize));
  return hasBuffers();
}

SessionTarget makeSessionTarget(const char* server, const char* port, const char* database) {
  SessionTarget target;
  copyCut(target.server, kSessionTargetCapacity, server);
  copyCut(target.port, kSessionTargetCapacity, port);
  copyCut(target.database, kSessionTargetCapacity, database);
  return target;
}

void Session::setSessionTarget(const char* server, const char* port, const char* database) {
  // The target is built apart and then assigned, so the arguments may point into the old
  // sessionTarget.
  sessionTarget = makeSessionTarget(server, port, database);
}

void Session::setQueryText(const char* words) {
  copyCut(queryText, kQueryTextCapacity, words);
}

void reportSessionError(const Session& session, const std::string& text) {
  if (session.errorSink)
    session.errorSink(text);
  else
    showErrorBox(text.c_str());
}

void showProgress(Session& session, std::int16_t steps) {
  if (session.progressDisplay != nullptr)
    session.progressDisplay->showProgress(steps);
}

std::int16_t transferAborted(const Session& session) {
  return session.progressDisplay != nullptr ? session.progressDisplay->transferAborted() : 0;
}

}  // namespace ferret
