// Where the arcade program's region files lie for a front end that runs
// before (or without) a game boot: only the file system is looked at.
#include "src/start/dev_tools.h"
#include "util/file_io.h"

namespace vesk {

std::string menuRegionsGuess(const std::string& regionsOption, const std::string& settingsDir,
                             const std::string& rootOption) {
  if (!regionsOption.empty()) return regionsOption;  // the developer's word, unchecked
  const std::string built = settingsDir + "arcade_regions";
  if (fileExists(built + "/maincpu.bin")) return built;
  if (!rootOption.empty()) {
    const std::string exported = rootOption + "/private/arcade_exports/regions";
    if (fileExists(exported + "/maincpu.bin")) return exported;
  }
  return {};
}

}  // namespace vesk
