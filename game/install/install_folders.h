// Where an installed copy may go: the proposed folder, whether a folder is
// an installed copy, the folder a pick installs into, what is wrong with a
// folder (the one sentence the setup window shows), and the free space for
// it. Only file-system queries, never an exception.
#pragma once

#include <cstdint>
#include <string>

namespace vesk::game {

// The install manifest's name, in the root of every installed copy.
inline constexpr const char* kInstallMarker = "vesk_install.txt";

// $HOME (or ".") followed by "/Games/VESK Ossuvane".
std::string defaultInstallDir();
// The folder holds the install manifest as a regular file.
bool isInstall(const std::string& dir);
// A full folder that is not an installed copy gets a "VESK Ossuvane"
// subfolder; anything else is installed into as it is.
std::string installDirFor(const std::string& chosen);
// The problem with installing into `dir` from the running copy's package
// folder `from` (may be empty), or empty when there is none.
std::string installDirProblem(const std::string& dir, const std::string& from);
// The bytes an unprivileged process may still use on the volume that `dir`
// is, or would be, on; -1 when unknown.
std::int64_t freeBytes(const std::string& dir);

}  // namespace vesk::game
