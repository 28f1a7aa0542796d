#pragma once
// Moving a file to a name the user chose, replacing what is there.
//
// Within one file system the file is renamed, which replaces the target in
// one step. Across file systems (EXDEV) it is copied into a hidden temporary
// file beside the target (".<name>.XXXXXX"), flushed, renamed over the target
// and only then deleted at its old place; on any failure the temporary file
// is removed and both the source and the old target are left as they were.

#include <string>

namespace ferret {

/// Moves from to target (see the top). An empty text on success, otherwise
/// the reason of the failure; from is then left where it was.
std::string moveFileReplacing(const std::string& from, const std::string& target);

/// The copy half of moveFileReplacing, used when a rename cannot cross file
/// systems: copy beside target, rename over it, delete from.
std::string copyFileReplacing(const std::string& from, const std::string& target);

}  // namespace ferret
