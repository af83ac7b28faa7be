/*
 * Builds a runnable game from region files on disk. The files are read and checked in full first,
 * then copied into a new emulated memory; the coprocessor model and the runtime are built on top
 * of that, and only then is work RAM booted, if no snapshot supplied it.
 */
#include "game/runtime/host.h"

#include <cstring>
#include <filesystem>

#include "util/file_io.h"
#include "game/runtime/routine_names.h"

namespace vesk::game {
namespace {

constexpr std::uint32_t kWorkRam = port::A::kWorkRam;
constexpr std::uint32_t kWorkRamSize = port::A::kWorkRamBytes;
constexpr std::uint32_t kDataRom = 0x2000000;
constexpr std::uint32_t kDataRomHigh = 0x6000000;
constexpr std::uint32_t kDataRomSplit = 0x1000000;
constexpr std::uint32_t kScratchSize = 0x10000;

// A whole regular file; empty when it cannot be read. Folders, pipes and
// devices are not region files and read as empty (a pipe would block).
std::vector<std::uint8_t> readFile(const std::string& path) {
  // With an error code, a failed lookup yields false instead of throwing.
  std::error_code ec;
  std::vector<std::uint8_t> bytes;
  if (!std::filesystem::is_regular_file(path, ec) || readWholeFile(path, bytes) != ReadResult::Ok) return {};
  return bytes;
}

// The size is narrowed to 32 bits, so callers must bound it first, as load does.
void mapCopy(port::Mem& mem, std::uint32_t base, const std::uint8_t* bytes, std::size_t size) {
  std::memcpy(mem.map(base, static_cast<std::uint32_t>(size)), bytes, size);
}

}  // namespace

bool Host::load(const std::string& dir, const std::string& snapshot, const std::string& routineList,
                std::string& error) {
  const std::vector<std::uint8_t> program = readFile(dir + "/maincpu.bin");
  const std::vector<std::uint8_t> data = readFile(dir + "/main_data.bin");
  const std::vector<std::uint8_t> copro = readFile(dir + "/copro_data.bin");
  // Without a snapshot, work RAM starts as zeros and passes the size check below; an unreadable
  // snapshot comes back empty and fails it.
  const std::vector<std::uint8_t> work =
      snapshot.empty() ? std::vector<std::uint8_t>(kWorkRamSize) : readFile(snapshot);
  if (program.empty() || data.empty() || copro.empty()) {
    error = "arcade regions missing in " + dir + " (maincpu.bin, main_data.bin, copro_data.bin)";
    return false;
  }
  if (work.size() != kWorkRamSize) {
    error = "work RAM snapshot missing or not 1 MB: " + snapshot;
    return false;
  }
  // The program must end by the start of work RAM, and the data by 0x6000000, where its second
  // mapping begins.
  if (program.size() > kWorkRam || data.size() > kDataRomHigh - kDataRom) {
    error = "arcade regions in " + dir + " are too large to be the game's";
    return false;
  }

  // Members change only from here on, after the last failing return.
  mem = std::make_unique<port::Mem>();
  mapCopy(*mem, 0, program.data(), program.size());
  mapCopy(*mem, kDataRom, data.data(), data.size());
  // Data past the first 0x1000000 bytes appears twice: of 0x1800000 bytes, the last 0x800000 are
  // also mapped at 0x6000000.
  if (data.size() > kDataRomSplit)
    mapCopy(*mem, kDataRomHigh, data.data() + kDataRomSplit, data.size() - kDataRomSplit);
  mapCopy(*mem, kWorkRam, work.data(), work.size());

  // Sized before the model takes its address, since a later resize could move the words; one to
  // three leftover bytes are dropped.
  coproWords.resize(copro.size() / 4);
  std::memcpy(coproWords.data(), copro.data(), coproWords.size() * 4);
  gxu = std::make_unique<port::Gxu>(coproWords.data(), coproWords.size());
  runtime = std::make_unique<Runtime>(*mem, *gxu);

  mem->map(port::A::kLocalScratch, kScratchSize);
  runtime->localScratch = port::A::kLocalScratch;
  runtime->palette_ram_map();
  if (snapshot.empty()) {
    boot_work_ram(*runtime);
    runtime->palette_init_bank2();
  }
  if (!routineList.empty()) readRoutineList(routineList, runtime->boundary.names());
  // Also covers a given list that yielded no names.
  if (runtime->boundary.names().empty()) addEmbeddedNames(runtime->boundary.names());
  return true;
}

}  // namespace vesk::game
