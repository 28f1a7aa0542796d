#pragma once
// How the program comes up and goes down, as plain steps.
//
// startUp runs, in this order:
//   1. setDefaultSettings
//   2. loadTypeTable ("ferret.typ"; fatal when missing)
//   3. readConfigurationFile("ferret.cnf"), silently skipped when missing
//   (both from the first data file place that has them: the current
//   directory, then base/data_file_places.h's other places)
//   4. the network start the caller passes in, exactly once
//   5. scan of commonSourceDir into an emptied catalogue
//   6. scan of localSourceDir, added after (or in place of) the common sources
//   7. allocateCommunicationBuffers (fatal when either allocation fails)
// A fatal step shows its message with showErrorBox and ends the program with
// exit status 255. shutDown closes the connection and deletes the spool file.
//
// Defaults on Linux (the directory settings are plain prefixes and keep their
// trailing '/'):
//   commonSourceDir  <installed data directory>/sources/ (with the default
//                    install prefix /usr/local/share/ferret/sources/)
//   localSourceDir   $HOME/.ferret/sources/  ("./" when HOME is unset or
//                    empty, or the result would not fit the setting)
//   spoolPath        ./wais.$$$
//   sourcePattern    ./*.src  (so the type table comes from the current directory)

#include <cstddef>
#include <functional>

#include "base/data_file_places.h"
#include "session/session.h"

namespace ferret {

inline constexpr const char* kDefaultCommonSourceDir = FERRET_DATA_DIR "/sources/";
/// Appended to $HOME to form the default localSourceDir.
inline constexpr const char* kLocalSourceSubdirectory = "/.ferret/sources/";
/// localSourceDir when HOME gives nothing usable.
inline constexpr const char* kFallbackLocalSourceDir = "./";
inline constexpr const char* kDefaultSpoolDirectory = "./";
/// The directory sourcePattern names while the type table is read.
inline constexpr const char* kCurrentDirectory = "./";
inline constexpr const char* kSpoolFileName = "wais.$$$";
/// What a directory setting is followed by to form sourcePattern.
inline constexpr const char* kSourceWildcard = "*.src";

inline constexpr const char* kBufferFailureMessage =
    "Fatal Error: Not enough memory\nfor communication buffers.\nExiting program...";

/// Step 1: the default settings (see the top of this header); reads HOME.
void setDefaultSettings();

/// sourcePattern = directory followed by "*.src".
void setSourcePattern(const char* directory);

/// Step 7: allocates the session's requestBuffer and responseBuffer (both
/// before either is tested) unless they exist already. When either allocation
/// fails, shows kBufferFailureMessage and ends the program with exit status 255.
void allocateCommunicationBuffers(Session& session, BufferAllocator allocate = nullptr);

/// Runs the seven steps; returns 0 once all succeeded (fatal steps do not return).
int startUp(const std::function<void()>& startNetwork, Session& session);

/// Calls closeConnection (when given), then deletes the spool file; a missing
/// file or any other failure to delete it is ignored.
void shutDown(const std::function<void()>& closeConnection);

}  // namespace ferret
