// Loading and saving a full launcher.ini against the bare file copy it rests
// on (read the bytes, write them to a new file, rename it over the old one).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "game/settings/launch_config.h"

namespace {

// A settings folder holding a file with every setting changed.
struct Folder {
  Folder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "vesk-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    dir = pattern;
    path = (dir / "launcher.ini").string();
    vesk::game::LaunchConfig c;
    c.baseFolder = dir.string();
    c.arcade = (dir / "data/vesk.zip").string();
    c.mods = {"ragdoll", "gore"};
    c.modSettings = {{"gore.level", "3"}, {"ragdoll.mass", "heavy"}};
    for (int seat = 0; seat < 4; ++seat) {
      c.gunDev[seat] = "/dev/input/event" + std::to_string(seat);
      c.gunName[seat] = "Gun " + std::to_string(seat);
      c.pads[seat].kinds[1].aimgyro = 150;
      c.padBinds[seat].custom = true;
    }
    c.keyBinds[1].keys[4] = {44, 0};
    c.save(path);
  }
  ~Folder() { std::filesystem::remove_all(dir); }
  std::filesystem::path dir;
  std::string path;
};

void BM_FileCopyReference(benchmark::State& state) {
  Folder f;
  for (auto _ : state) {
    std::ifstream in(f.path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    in.close();
    const std::string temp = f.path + ".new";
    std::FILE* out = std::fopen(temp.c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), out);
    std::fclose(out);
    std::rename(temp.c_str(), f.path.c_str());
    benchmark::DoNotOptimize(bytes.data());
  }
}
BENCHMARK(BM_FileCopyReference)->Unit(benchmark::kMicrosecond);

void BM_LoadAndSave(benchmark::State& state) {
  Folder f;
  for (auto _ : state) {
    vesk::game::LaunchConfig c;
    c.baseFolder = f.dir.string();
    c.load(f.path);
    c.save(f.path);
    benchmark::DoNotOptimize(c.players);
  }
}
BENCHMARK(BM_LoadAndSave)->Unit(benchmark::kMicrosecond);

}  // namespace
