#include "src/start/boot_choices.h"

#include <algorithm>

namespace vesk {
namespace {

// The event table of each chapter: a word a chapter, 16 bytes an event
// (+0 1 when the event branches by the route choice, +4 + 4 c the event of
// choice c, 0xFF none).
constexpr std::uint32_t kEventTables = 0xAAF80;
constexpr int kLastKey = 699;
// The CPU player's level Normal.
constexpr int kNormalCpuLevel = 2;

bool mapped(const port::Mem& mem, std::uint32_t a) { return mem.host(a) != nullptr; }

void noChapter(std::FILE* err, int chapter, int event, int choice, std::string& error) {
  std::fprintf(err, "--route %d:%d=%d: no chapter %d\n", chapter, event, choice, chapter);
  error = "--route: no such chapter";
}

void noBranch(std::FILE* err, int chapter, int event, int choice) {
  std::fprintf(err, "--route %d:%d=%d: event %d does not branch by the route choice (ignored)\n",
               chapter, event, choice, event);
}

}  // namespace

bool checkRoutes(port::Mem& mem, const std::map<int, int>& routes,
                 const std::vector<std::array<int, 3>>& refused, std::FILE* err,
                 std::string& error) {
  for (const auto& [chapter, event, choice] : refused) {
    if (chapter < 1) {
      noChapter(err, chapter, event, choice, error);
      return false;
    }
    noBranch(err, chapter, event, choice);
  }
  for (const auto& [key, choice] : routes) {
    const int chapter = key / 100, event = key % 100;
    const std::uint32_t slot = kEventTables + 4u * static_cast<std::uint32_t>(chapter);
    const std::uint32_t table = key < -99 || key > kLastKey || !mapped(mem, slot) ? 0 : mem.u32(slot);
    if (table == 0 || !mapped(mem, table)) {
      noChapter(err, chapter + 1, event, choice, error);
      return false;
    }
    const std::uint32_t entry = table + 16u * static_cast<std::uint32_t>(event);
    if (!mapped(mem, entry + 15) || !mapped(mem, entry) || mem.u8(entry) != 1) {
      noBranch(err, chapter + 1, event, choice);
      continue;
    }
    std::string offered;
    bool valid = false;
    for (int c = 0; c <= 2; ++c) {
      const std::uint8_t next = mem.u8(entry + 4 + 4 * static_cast<std::uint32_t>(c));
      if (next == 0xFF) continue;
      valid = valid || c == choice;
      offered += (offered.empty() ? "" : ", ") + std::to_string(c) + " (event " + std::to_string(next) + ")";
    }
    if (!valid) {
      std::fprintf(err, "--route %d:%d=%d: invalid choice; chapter %d event %d branches by %s\n",
                   chapter + 1, event, choice, chapter + 1, event, offered.c_str());
      error = "--route: invalid route choice";
      return false;
    }
  }
  return true;
}

int bootChapter(int pending, int menu, int commandLine, int setting, std::int8_t loaded) {
  for (const int chapter : {pending, menu, commandLine})
    if (chapter >= 0) return chapter;
  return setting >= 1 && setting <= 3 ? setting : loaded;
}

bool showTitle(const TitleChoice& t, int chapter) {
  if (t.override >= 0) return t.override == 1;
  if (chapter != 0) return false;
  if (t.choice >= 0) return t.choice == 1;
  return t.interactive && t.setting && !t.inputTest && !t.autoStart;
}

CpuSeats cpuSeats(const CpuSeatRules& r) {
  CpuSeats out;
  out.levels = r.levels;
  if (!r.online) {
    // The PC Mode page's choice of a seat holds: a seat it marks the
    // computer's plays at the seat's level, or at Normal when it has none,
    // and a seat it leaves to a person has no CPU player. Without the
    // page's marks (the sign bit) the levels alone decide.
    const bool pageSeats = r.pcMode && (r.pcCpuSeats & 0x80000000u) == 0;
    for (int seat = 1; seat < (r.fourSeats ? 4 : 2); ++seat) {
      if (!(pageSeats ? (r.pcCpuSeats >> seat & 1) != 0 : r.levels[seat] > 0)) continue;
      if (out.levels[seat] <= 0) out.levels[seat] = kNormalCpuLevel;
      out.mask |= 1u << seat;
    }
  } else if (r.fourSeats && r.onePerPc) {
    for (int seat = 1; seat < 4 && r.host; ++seat)
      if (r.levels[seat] > 0) out.mask |= 1u << seat;
  } else if (r.fourSeats) {
    // Each computer's second seat: seat 3 on the host, seat 4 on the joiner.
    const int own = r.host ? 2 : 3, other = r.host ? 3 : 2;
    if (out.levels[own] <= 0) out.levels[own] = r.levels[other];
    if (out.levels[own] > 0) out.mask = 1u << own;
  }
  return out;
}

float cpuHalfWidth(int aspect) {
  return aspect == 1 ? 248.0f : aspect == 2 ? 307.2f : 1024.0f / 3.0f;
}

void netHostSeats(game::Runtime& runtime, std::uint64_t frame, net::Frame& input,
                  std::uint32_t mask, const CpuSeatInput& seatInput) {
  // Slot order: the host's seats 1 and 3, then the joiner's 2 and 4.
  static constexpr int kSlotOfSeat[4] = {0, 2, 1, 3};
  for (int seat = 1; seat < 4; ++seat) {
    if (!(mask >> seat & 1)) continue;
    game::Runtime::GunInput gun;
    const bool start = seatInput(runtime, seat, frame, gun);
    net::SeatInput& slot = input[kSlotOfSeat[seat] / 2].seat[kSlotOfSeat[seat] % 2];
    slot.buttons = static_cast<std::uint8_t>((gun.onScreen ? 1 : 0) | (gun.fire ? 2 : 0) | (start ? 4 : 0));
    slot.x = std::clamp(gun.x, -4000.0f, 4000.0f);
    slot.y = std::clamp(gun.y, -4000.0f, 4000.0f);
  }
}

}  // namespace vesk
