// 64-bit digests of the game data that two computers of an online game
// compare: the arcade region files, and the PC edition's data that PC Mode
// plays with (kept too, for the runtime). Each keeps its last folder and
// result, so asking again for the same folder reads nothing.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vesk::game {

// The PC data PC Mode takes from the PC edition: the camera words of
// ROVIRA.RBH and the program table of QARNE.EXE.
struct PcModeData {
  std::vector<std::uint32_t> cameraWords;
  std::vector<std::uint8_t> programTable;  // 8192 bytes, or none
  std::uint64_t digest = 0;                // 0 only when both are empty
};

class DataDigests {
 public:
  // The digest of maincpu.bin, main_data.bin and copro_data.bin in the
  // folder (or zip); 0 for an empty folder name or a file that cannot be
  // read or is empty, never 0 otherwise.
  std::uint64_t romDigest(const std::string& folder);
  // The PC Mode data of the PC folder (or zip).
  const PcModeData& pmData(const std::string& pcFolder);

 private:
  bool romKept_ = false, pcKept_ = false;
  std::string romFolder_, pcFolder_;
  std::uint64_t rom_ = 0;
  PcModeData pc_;
};

// The program table's first and last virtual address in QARNE.EXE.
inline constexpr std::uint32_t kProgramTableFirst = 0x5EFBD0, kProgramTableLast = 0x5F1BCF;

// The program table of a PE program image: the bytes of the first section
// that holds the whole table; empty when the image holds none.
std::vector<std::uint8_t> programTableOf(const std::vector<std::uint8_t>& exe);
// The 32-bit words of a PIFF file from byte 40 on, as many as its size and
// the count at byte 36 allow.
std::vector<std::uint32_t> piffWords(const std::vector<std::uint8_t>& file);

}  // namespace vesk::game
