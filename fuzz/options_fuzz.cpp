// libFuzzer target: the game's command line. The input is the argument list,
// arguments separated by zero bytes; an argument of one byte stands for the
// option of that row of the option table, so every option is one byte away.
// The values read are then laid over a settings record as the start-up does.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "game/settings/launch_config.h"
#include "render/gl.h"
#include "src/start/options.h"
#include "src/start/run_options.h"

namespace {

vesk::EntryHooks hooks() {
  vesk::EntryHooks h;
  h.backendFromKey = gl::backendFromKey;
  h.survivalArenas = {"hall", "yard"};
  h.survivalArenaParse = [](const std::string& w) { return w == "1" ? 0 : w == "2" ? 1 : -1; };
  h.sceneEntries = {{0, 1, ""}, {1, 4, ""}};
  h.sceneEntryOf = [](int chapter, int scene) { return chapter == 1 && scene == 4 ? 1 : -1; };
  h.extraCharacterKeys = {"r1", "w1", "morthane"};
  // The tool options end the parse in their tools, which the fuzzer does not run.
  h.aimAreaTest = h.glCheck = h.modsPageTest = h.vrSelfTest = [] { return 0; };
  h.makeGameExe = [](const std::string&, const std::string&, std::string&) { return false; };
  h.paceModel = [](bool, double, double, double, unsigned) { return vesk::PaceResult{}; };
  h.padIcon = [](int, int, int) { return std::string(); };
  h.keyIcon = [](int, const std::string&) { return std::string(); };
  return h;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const vesk::EntryHooks kHooks = hooks();
  static std::FILE* const sink = std::fopen("/dev/null", "w");
  const auto table = vesk::options();
  std::vector<std::string> args{"vesk"};
  std::string arg;
  for (std::size_t i = 0; i <= size; ++i) {
    if (i < size && data[i] != 0) {
      arg += static_cast<char>(data[i]);
      continue;
    }
    if (arg.size() == 1) arg = table[static_cast<unsigned char>(arg[0]) % table.size()].name;
    args.push_back(arg);
    arg.clear();
  }
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  vesk::RunOptions run;
  std::string netError;
  vesk::parseCommandLine(static_cast<int>(args.size()), argv.data(), run, kHooks, netError, sink,
                         sink);
  vesk::game::LaunchConfig config;
  vesk::applyOverrides(run.settings, config);
  return 0;
}
