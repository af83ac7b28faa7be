/*
 * Fills the program and sample images from one of two sources. Built region files are tried first
 * and count only when both can be read and have the exact sizes; otherwise the three ROM files are
 * gathered from a folder or a zip, checked together and joined. The region attempt reads straight
 * into the caller's vectors, so their contents mean nothing after a false return.
 */
#include "src/start/sound_roms.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <filesystem>

#include "util/file_io.h"
#include "assets/zip.h"

namespace vesk {
namespace {

constexpr std::size_t kProgramSize = 512 * 1024;
constexpr std::size_t kSampleRomSize = 4 * 1024 * 1024;
// The order matters: entry 0 becomes the program, entries 1 and 2 are joined in this order as the
// samples. The names stay in lower case because a zip member's name is lowered before it is
// compared with them.
constexpr std::array<const char*, 3> kSoundRoms = {"epr-19720.31", "mpr-19721.32", "mpr-19722.34"};

// A member's file name: after its last separator, in lower case.
std::string baseNameLower(const std::string& name) {
  const std::size_t slash = name.find_last_of("/\\");
  std::string base = slash == std::string::npos ? name : name.substr(slash + 1);
  // The unsigned char parameter keeps bytes above 0x7F from reaching tolower as negative values,
  // for which its behaviour is undefined.
  std::transform(base.begin(), base.end(), base.begin(),
                 [](unsigned char c) { return std::tolower(c); });
  return base;
}

bool fromRegions(const std::string& regions, std::vector<std::uint8_t>& program,
                 std::vector<std::uint8_t>& samples) {
  std::string ignored;
  return readFile(regions + "/audiocpu.bin", program, ignored) && program.size() == kProgramSize &&
         readFile(regions + "/samples.bin", samples, ignored) &&
         samples.size() == 2 * kSampleRomSize;
}

}  // namespace

bool loadSoundRoms(const std::string& regions, const std::string& roms,
                   std::vector<std::uint8_t>& program, std::vector<std::uint8_t>& samples,
                   std::string& error) {
  if (!regions.empty() && fromRegions(regions, program, samples)) return true;

  // With an error code is_directory does not throw; a path it cannot examine counts as no folder
  // and is tried as a zip.
  std::error_code ec;
  const bool folder = !roms.empty() && std::filesystem::is_directory(roms, ec);
  ZipFile zip;
  std::string zipError;
  if (roms.empty() || (!folder && !zip.open(roms, zipError))) {
    error = zipError.empty() ? "no arcade ROMs" : zipError;
    return false;
  }

  std::array<std::vector<std::uint8_t>, 3> parts;
  for (std::size_t i = 0; i < kSoundRoms.size(); ++i) {
    const std::string name = kSoundRoms[i];
    if (folder) {
      std::string ignored;
      if (!readFile(roms + "/" + name, parts[i], ignored)) {
        error = "no " + name + " in " + roms;
        return false;
      }
      continue;
    }
    const auto entry =
        std::find_if(zip.entries.begin(), zip.entries.end(),
                     [&](const ZipFile::Entry& e) { return baseNameLower(e.name) == name; });
    if (entry == zip.entries.end()) {
      error = "no " + name + " in " + roms;
      return false;
    }
    if (!zip.read(*entry, parts[i], error)) return false;
  }
  if (parts[0].size() != kProgramSize || parts[1].size() != kSampleRomSize ||
      parts[2].size() != kSampleRomSize) {
    error = "the sound ROMs have the wrong sizes";
    return false;
  }
  program = std::move(parts[0]);
  samples = std::move(parts[1]);
  // The second sample ROM starts at offset 0x400000, right behind the 4 MB of the first.
  samples.insert(samples.end(), parts[2].begin(), parts[2].end());
  return true;
}

}  // namespace vesk
