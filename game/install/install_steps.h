// What the installer's steps share: the working state of one install and the
// file helpers of the installer, the data import and the uninstaller. Not
// for use outside game/install.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "game/install/installer.h"
#include "game/install/manifest.h"

namespace vesk::game::install {

// One install under way.
struct Install {
  std::filesystem::path dir;
  Manifest manifest;
  InstallResult result;
  InstallProgress progress;
  InstallTables tables;
  // The part of the progress range the data import reports in.
  float base = 0.0f, span = 1.0f;

  // A report line: kept in the result and logged.
  void note(const std::string& text);
  void report(float fraction, const std::string& text) const;
  // A fraction of the import, placed in its span.
  void reportImport(float fraction, const std::string& text) const {
    report(base + span * fraction, text);
  }
  void saveManifest() const;
  // Stops the install with `error`, the manifest written first so that the
  // uninstaller finds what was made so far. Always false.
  bool fail(const std::string& error);
};

// Both exist and are the same file; any error gives false.
bool samePath(const std::string& a, const std::string& b);
// The whole file replaced by `bytes` through path + ".new".
bool writeAll(const std::string& path, const std::vector<std::uint8_t>& bytes);
// The path relative to base (both weakly canonical); empty when it cannot be
// made or leads outside base.
std::string relTo(const std::string& path, const std::string& base);
// The path itself when it is a regular file, else the regular files up to
// six folder levels below it; the walk ends at its first error.
std::vector<std::string> listFiles(const std::string& path);
// The PC edition's game files besides the checked ones: (relative name, path
// to read it from).
std::vector<std::pair<std::string, std::string>> pcGameFiles(const std::string& source);
// The value of VESK_SETUP_SANDBOX, the folder test installs put shortcuts in.
std::string sandbox();

// The four imports, in install order; false when the install has to end.
bool importArcade(Install& install, const std::string& arcade);
bool importPc(Install& install, const std::string& pc);
bool importSpanish(Install& install, const std::string& spanishPc);
void importMusic(Install& install, const std::string& pc);

}  // namespace vesk::game::install
