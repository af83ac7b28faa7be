/*
 * Finds the VR data folder and brings a scene up in two steps, the hook's making and then init,
 * handing it over only when both succeed. Either failure clears run.vrBackend, but only after the
 * log line, which may still print its name.
 */
#include "src/start/vr_start.h"

#include <SDL3/SDL.h>

#include <filesystem>

#include "src/start/run_options.h"
#include "src/start/vr_gun_input.h"

namespace vesk {

std::string vrDataDir(const std::vector<std::string>& roots) {
  std::error_code ec;
  for (const std::string& root : roots) {
    const std::string dir = root + "/data/vr";
    // With an error_code a missing or unreadable folder counts as false instead of throwing, so
    // the search goes on to the next root.
    if (std::filesystem::is_directory(dir, ec)) return dir;
  }
  return roots.empty() ? "data/vr" : roots.front() + "/data/vr";
}

bool vrStart(const SessionHooks& hooks, RunOptions& run, const std::string& dataFolder,
             std::unique_ptr<VrScene>& scene, std::FILE* out) {
  VrStart start;
  start.backend = run.vrBackend;
  start.dataFolder = dataFolder;
  start.eye = run.vrEye;
  start.settings = run.vrSet;
  start.headSet = run.vrHeadSet;
  start.head = run.vrHead;
  start.test = run.vrTest;
  gVrDualForce = run.vrDualForce;
  std::unique_ptr<VrScene> made = hooks.vr ? hooks.vr(start) : nullptr;
  if (!made) {
    SDL_Log("vr: backend \"%s\" not available (%s)", run.vrBackend.c_str(),
            run.vrBackend == "openxr" ? "built without VESK_OPENXR: docs/vr.md"
                                      : "use preview or openxr");
    run.vrBackend.clear();
    return false;
  }
  // The scene stays in made until init succeeds; a failure destroys it on return.
  if (std::string error; !made->init(error)) {
    SDL_Log("vr: %s", error.c_str());
    run.vrBackend.clear();
    return false;
  }
  scene = std::move(made);
  std::fprintf(out, "vr: %s backend on (%s)\n", run.vrBackend.c_str(), dataFolder.c_str());
  return true;
}

}  // namespace vesk
