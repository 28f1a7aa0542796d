#pragma once
// Bringing the index of a served directory up to date with its files.
//
// The directory is walked recursively: names that begin with "." (hidden
// files and directories such as .git) are skipped, symbolic links to
// directories are not followed, and every regular file of at most
// kMaxDocumentSize bytes is a document (anything else, a FIFO included, is
// left alone). Each file is compared with what the index holds for its id by
// its stamp (size and modification time): only new and changed files are
// read and indexed again, and the documents of files that are gone are
// deleted, so an update with nothing changed reads no file at all.
//
// What a document contributes: the terms of its relative path (so "logo"
// finds images/logo.gif), and for the indexed kinds (type_by_extension.h)
// the terms of its first kMaxIndexedBytes bytes, HTML without its markup
// (document_preparer.h, which prepares them on worker threads).
//
// The changes are committed at the end (and, for a long first build, every
// few thousand documents on the way, so an interrupted build goes on where
// it stopped). The catalogue is stored with the index whenever anything
// changed. An index made for another directory or by another format, or
// one that is damaged, is built afresh.

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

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
};

/// Brings the index at indexPath (made when missing) up to date with
/// directory, served as database name. nullopt with error set when the
/// directory cannot be read or the index cannot be written.
std::optional<UpdateCounts> updateIndex(std::string_view name, const std::filesystem::path& directory,
                                        const std::filesystem::path& indexPath, const LoadReport& report,
                                        const StopCheck& stop, std::string& error);

/// One line about an update, for standard error.
std::string describeUpdate(std::string_view name, const UpdateCounts& counts);

}  // namespace ferret
