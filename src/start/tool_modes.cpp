// The tool modes that run once the settings and the game data are settled:
// each does one job, prints what happened and ends the run with its code.
// The jobs themselves belong to other parts, reached through the start hooks.
#include <cstdio>
#include <filesystem>

#include "src/start/startup.h"

namespace vesk {
namespace {

int runTool(Startup& s, const StartHooks::Tool& tool) { return tool(s.run, s.settings); }

// The desktop shortcut; one that exists is replaced only when the player
// says so (or --yes did).
int createShortcut(Startup& s) {
  const auto& make = s.hooks.createShortcut;
  const std::string& folder = s.run.shortcutDir;
  std::string message;
  int result = make(folder, folder.empty(), s.settings.pc, false, message);
  if (result == 1) {
    bool replace = s.run.replaceShortcut;
    if (!replace) {
      std::fprintf(s.out, "%s. Replace it? [y/N] ", message.c_str());
      std::fflush(s.out);
      const int answer = std::fgetc(s.in);
      replace = answer == 'y' || answer == 'Y';
    }
    if (!replace) {
      std::fputs("left as it was\n", s.out);
      return 0;
    }
    result = make(folder, folder.empty(), s.settings.pc, true, message);
  }
  std::fprintf(s.out, "%s\n", message.c_str());
  return result == 0 ? 0 : 1;
}

// The texture or model export (the textures when both are asked for) reads
// the PC files for PC models, else the arcade set chosen and checked first.
int exportData(Startup& s) {
  RunOptions& run = s.run;
  const bool models = run.exportTextures.empty();
  if (models && run.modelIds.empty()) {
    std::fputs("--export-models: which models? --model-ids <hex,hex,...>\n", s.err);
    return 1;
  }
  const bool pc = s.settings.models == 1;
  std::string reason;
  if (!pc && !chooseArcadeRoms(s, reason)) {
    std::fprintf(s.err, "export: %s\n", reason.c_str());
    return 1;
  }
  const std::string& dir = models ? run.exportModels : run.exportTextures;
  const int count =
      models ? s.hooks.exportModels(dir, pc, run.regions, s.settings.pc, run.modelIds, reason)
             : s.hooks.exportTextures(dir, pc, run.regions, s.settings.pc, reason);
  if (count < 0) {
    std::fprintf(s.err, "export: %s\n", reason.c_str());
    return 1;
  }
  if (models)
    std::fprintf(s.out, "export: %d model(s) written\n", count);
  else
    std::fprintf(s.out, "export: %d textures written to %s (index.tsv lists them)\n", count,
                 (std::filesystem::path(dir) / (pc ? "pc" : "arcade")).c_str());
  return 0;
}

}  // namespace

int runSettingsTools(Startup& s) {
  const RunOptions& run = s.run;
  const StartHooks& h = s.hooks;
  if (run.steam != 0) return runTool(s, h.steam);
  if (run.createShortcut) return createShortcut(s);
  if (run.checkFiles)
    return runTool(s, run.setupShot.empty() ? h.checkFiles : h.setupShot);
  if (run.uninstall) return runTool(s, h.uninstall);
  if (!run.setupTest.empty()) return runTool(s, h.setupTest);
  if (!run.qwelPracticeTest.empty()) return runTool(s, h.qwelPracticeTest);
  if (!run.exportLang.empty() || !run.langCheck.empty() || !run.langShots.empty())
    return runTool(s, h.langTool);
  if (!run.frontendShot.empty()) return runTool(s, h.frontendShot);
  return -1;
}

int runExportTools(Startup& s) {
  if (!s.run.exportTextures.empty() || !s.run.exportModels.empty()) return exportData(s);
  if (!s.run.jukeboxTest.empty()) return runTool(s, s.hooks.jukeboxTest);
  return -1;
}

}  // namespace vesk
