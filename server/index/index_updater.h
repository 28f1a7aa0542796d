#pragma once
// Bringing the index of a served directory up to date with its files.
//
// The directory is walked (file_walk.h: hidden names skipped, symbolic
// links only to regular files inside the directory, a directory that cannot
// be read warned about and its documents kept). Each file is compared with
// what the index holds for its id by its stamp (size and modification
// time): only new and changed files are read and indexed again, and the
// documents of files that the walk saw gone are deleted, so an update with
// nothing changed reads no file at all.
//
// What a document contributes: the terms of its relative path (so "logo"
// finds images/logo.gif), and for the indexed kinds (type_by_extension.h)
// the terms of its first kMaxIndexedBytes bytes, HTML without its markup
// (document_preparer.h, which prepares them on worker threads).
//
// The index notes the format and the directory before its first change and
// commits every commitInterval files, so an update that is interrupted
// (a signal, kill -9, a crash) is taken up where it stopped by the next
// one. The catalogue is stored when the update has finished, whenever
// anything changed. One process at a time updates an index (index_lock.h).
// An index made for another directory or by another format, or one that
// cannot be opened or read, is built afresh with a line saying why.

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "server/index/document_store.h"

namespace ferret {

/// A progress line is reported after every this many files.
inline constexpr std::size_t kProgressInterval = 1000;

/// Receives the progress and warning lines of an update.
using LoadReport = std::function<void(const std::string& line)>;
/// Asked between files: true ends the update early (what is done is kept).
using StopCheck = std::function<bool()>;

/// What one update did.
struct UpdateCounts {
  std::size_t documents = 0;  // in the index afterwards
  std::size_t added = 0;
  std::size_t changed = 0;
  std::size_t removed = 0;
  std::size_t skipped = 0;    // files that could not be indexed
  bool stopped = false;       // the stop check ended it early
  bool rebuilt = false;       // the index was built afresh
};

/// One update's task.
struct IndexTask {
  std::string name;                  // the database's
  std::filesystem::path directory;   // served
  std::filesystem::path indexPath;   // made when missing
  bool allowOutsideLinks = false;
  std::size_t commitInterval = kProgressInterval;  // files between commits
};

/// Brings task.indexPath up to date with task.directory. nullopt with error
/// set when the directory cannot be read or the index cannot be written.
std::optional<UpdateCounts> updateIndex(const IndexTask& task, const LoadReport& report, const StopCheck& stop,
                                        std::string& error);

/// One line about an update, for standard error.
std::string describeUpdate(std::string_view name, const UpdateCounts& counts);

}  // namespace ferret
