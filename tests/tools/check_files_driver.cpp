// Runs the data checks on synthetic files with their own tables, printing
// what the game's file check prints (every line, then every note as
// "note: "):
//   check_files_driver arcade SOURCE REGIONS TABLE.tsv [--force]
//   check_files_driver pc PATH CACHE TABLE.tsv
//   check_files_driver fix-eu FILE     (writes the file back when changed)
#include <cstdio>
#include <deque>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "util/file_io.h"
#include "game/checks/arcade_check.h"
#include "game/checks/pc_check.h"
#include "game/checks/spanish_release.h"

namespace {

std::vector<std::vector<std::string>> readTsv(const std::string& path, bool header) {
  std::ifstream in(path);
  std::vector<std::vector<std::string>> rows;
  std::string line;
  if (header) std::getline(in, line);
  while (std::getline(in, line)) {
    std::vector<std::string> fields;
    std::istringstream s(line);
    for (std::string f; std::getline(s, f, '\t');) fields.push_back(f);
    rows.push_back(fields);
  }
  return rows;
}

int print(const vesk::game::CheckReport& r) {
  for (const auto& l : r.lines) std::printf("%s\n", l.c_str());
  for (const auto& n : r.notes) std::printf("note: %s\n", n.c_str());
  return r.ok ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> a(argv + 1, argv + argc);
  std::deque<std::string> text;
  auto own = [&](const std::string& s) { return text.emplace_back(s).c_str(); };
  if (a.size() >= 4 && a[0] == "arcade") {
    // The table as the program's digest switch reads it.
    vesk::game::ArcadeDigests digests;
    std::string error;
    if (!vesk::game::readArcadeDigests(a[3], digests, error)) {
      std::fprintf(stderr, "%s\n", error.c_str());
      return 2;
    }
    vesk::game::useArcadeDigests(digests);
    return print(vesk::game::checkArcade(a[1], a[2], a.size() > 4 && a[4] == "--force", {}));
  }
  if (a.size() == 4 && a[0] == "pc") {
    std::vector<vesk::game::PcFile> rows;
    for (const auto& f : readTsv(a[3], false))
      if (f.size() >= 3) rows.push_back({own(f[0]), std::stoull(f[1]), own(f[2])});
    std::map<std::string, std::string> map;
    return print(vesk::game::checkPc(a[1], a[2], map, {}, {rows, {}}));
  }
  if (a.size() == 2 && a[0] == "fix-eu") {
    std::vector<std::uint8_t> bytes;
    std::string error;
    if (!vesk::readFile(a[1], bytes, error)) {
      std::fprintf(stderr, "%s\n", error.c_str());
      return 2;
    }
    const bool fixed = vesk::game::fixEuBigger("ART/STAGE1/CREATURE/BIGGER.VMC", bytes);
    if (fixed) std::ofstream(a[1], std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    std::printf("%s\n", fixed ? "fixed" : "unchanged");
    return 0;
  }
  std::fprintf(stderr, "usage: check_files_driver arcade|pc|fix-eu ...\n");
  return 2;
}
