/*
 * Chooses how a pack's models are depth-sorted and checks that choice from end to end. The
 * self-test writes a small mod into a scratch folder, lets findModPacks read it and a texture pack
 * store build the stage's replacements, then compares the depth recorded for the model with the
 * expected one. Failures are counted, not fatal, so one run reports every case.
 */
#include "game/mods/mod_depth.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "game/mods/mod_reader.h"
#include "game/mods/scratch_folder.h"
#include "game/mods/texture_pack_store.h"

namespace vesk {
namespace fs = std::filesystem;

namespace {

bool writeText(const fs::path& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  return static_cast<bool>(out);
}

const char* modeName(int mode) {
  return mode == 0 ? "Depth Buffer" : mode == 1 ? "Arcade Sort" : "the game's setting";
}

}  // namespace

int modDepthFor(const ModPack& pack, bool customModel) {
  if (pack.depth >= 0) return pack.depth;
  // An unset depth is negative. The modes are 0 for the depth buffer and 1 for the arcade sort.
  return customModel ? 0 : -1;
}

int modDepthTest() {
  const ScratchFolder scratch("vesk_mods_depth_test_");
  if (scratch.path().empty()) {
    std::printf("mods test: depth: no scratch folder: %s   FAILED\n", scratch.error().c_str());
    return 1;
  }
  const fs::path& root = scratch.path();
  const fs::path mod = root / "depthmod";
  std::error_code ec;
  fs::create_directories(mod / "models", ec);
  writeText(mod / "models" / "test_o1.obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n");
  StageData stage;
  // Model 1 is replaced by test_o1.obj through the ID in its name; model 2 has no file and must
  // end up without a depth entry.
  for (const std::uint32_t id : {1u, 2u}) stage.models[id].id = id;

  struct Case {
    const char* line;
    int mode;
  };
  // With no key or with auto, the expected mode is 0, because the model is a custom one.
  const Case cases[] = {{"", 0}, {"depth = auto", 0}, {"depth = buffer", 0}, {"depth = sort", 1}};
  int failed = 0;
  for (const Case& c : cases) {
    writeText(mod / "mod.ini", std::string("[mod]\nname = Depth Test\n") + c.line + "\n");
    // A new store for each case, so no result carries over from the mod.ini before.
    ModTexturePacks store;
    store.setActive(findModPacks({root.string()}));
    const StageReplacements repl = store.build(stage);
    const auto found = repl.modelDepth.find(1);
    const int mode = found == repl.modelDepth.end() ? -1 : found->second;
    const bool ok = repl.models.count(1) && mode == c.mode && !repl.modelDepth.count(2);
    if (!ok) ++failed;
    std::printf("mods test: depth: mod.ini \"%s\": custom model drawn with %s%s\n", c.line, modeName(mode),
                ok ? "" : "   FAILED");
  }
  const ModPack fresh;
  // An unknown word must give -2, which keeps it apart from auto at -1.
  if (parseModDepth(" Buffer") != 0 || parseModDepth("sort") != 1 || parseModDepth("auto") != -1 ||
      parseModDepth("x") != -2 || fresh.depth >= 0) {
    std::printf("mods test: depth: the values   FAILED\n");
    ++failed;
  }
  return failed;
}

}  // namespace vesk
