// Filters of the 2D cell block: the game's texts or the HUD taken out on
// request, the seat-2 notice taken out in four-seat co-op, and the boss
// cards cut to their codenames. Each works on one of the HUD's 64 KB
// copies, so the emulated memory stays as the game left it; and the small
// queries about the seats' notices and labels.
#include <algorithm>
#include <cstring>

#include "assets/vmc.h"
#include "game/hud/hud.h"
#include "game/hud/hud_layout.h"
#include "game/mods/builtin_mods.h"
#include "game/runtime/board2d.h"
#include "game/runtime/runtime.h"
#include "port/layout.h"

namespace vesk::game {

namespace {

using port::A;

constexpr std::size_t kPlaneBytes = 0x2000;
constexpr int kSide = board2d::kCells;
// The seats' notice pictures by notice and frame, and their places.
constexpr std::uint32_t kNoticePictures = 0xCA5FC;
constexpr std::uint32_t kNoticePlaces = 0x94000;
constexpr std::uint32_t kNoticeColumns = 0x94368;
constexpr std::uint32_t kNoticeRows = 0x9436C;
// The notices' column shift by seat and players present, 2 bytes a count.
constexpr std::uint32_t kNoticeShifts = 0x9441E;
// The seat labels: their columns, cell codes and PC sprites, 12 bytes a slot.
constexpr std::uint32_t kLabelTable = 0xCA000;

// The boss cards' codes and the widths of their names in cells.
constexpr std::pair<std::uint32_t, int> kCardNames[] = {
    {223, 11}, {224, 16}, {225, 11}, {226, 12}, {227, 11}};

// The picture of a notice in one of its frames and the cell of its
// top-left corner, its column moved by shift.
bool noticePicture(port::Mem& mem, std::uint32_t notice, std::uint32_t frame, int shift, std::uint32_t& code,
                   int& col, int& row) {
  if (frame >= 4 || notice > 15) return false;
  code = mem.u32(kNoticePictures + 8 * notice + 4 * frame);
  if (code == 0 || code >= 1024 || !mem.host(kNoticePlaces)) return false;
  col = shift + mem.s32(kNoticeColumns + 16 * notice + 8 * frame);
  row = mem.s32(kNoticeRows + 16 * notice + 8 * frame);
  return true;
}

std::uint16_t cellOf(const std::uint8_t* cells, int plane, int row, int col) {
  const std::uint8_t* at =
      cells + std::size_t(plane) * kPlaneBytes + 128 * std::size_t(row) + 2 * std::size_t(col);
  return static_cast<std::uint16_t>(at[0] | at[1] << 8);
}

void setCell(std::vector<std::uint8_t>& cells, int plane, int row, int col, std::uint16_t v) {
  std::uint8_t* at = cells.data() + std::size_t(plane) * kPlaneBytes + 128 * std::size_t(row) +
                     2 * std::size_t(col);
  at[0] = static_cast<std::uint8_t>(v);
  at[1] = static_cast<std::uint8_t>(v >> 8);
}

// The cell block into a copy: one host block when mapped, else through the
// memory's fault rule.
void copyBlock(const Runtime& rt, std::vector<std::uint8_t>& out) {
  out.resize(hud::kCellBlockBytes);
  if (const std::uint8_t* block = rt.mem.host(board2d::kLayers)) {
    std::memcpy(out.data(), block, out.size());
    return;
  }
  for (std::size_t i = 0; i < out.size(); ++i)
    out[i] = rt.mem.u8(board2d::kLayers + static_cast<std::uint32_t>(i));
}

// The character a seat plays, when the seats play picked characters.
int seatCharacter(const Runtime& rt, int seat) {
  return rt.seatCharacters[std::size_t(seat & 3)] % 4;
}

bool charsPicked(const Runtime& rt) { return rt.pcMode != 0 || rt.charsOn != 0; }

// A picture's cell map address, when its page is mapped.
std::uint32_t mapOf(port::Mem& mem, std::uint32_t code) {
  const std::uint32_t at = mem.u32(board2d::kSpriteSheets + 12 * code);
  return at != 0 && mem.host(at) ? at : 0;
}

}  // namespace

const std::uint8_t* Hud::filteredTiles(const Runtime& rt) {
  copyBlock(rt, filteredCells);
  const bool dropTexts = hideGameText || subActive;
  for (int k = 0; k < hud::kPlaneCells; ++k) {
    const bool text = std::size_t(k) < rt.textMask.size() && rt.textMask[std::size_t(k)] != 0;
    if (text ? dropTexts : hideHud) setCell(filteredCells, 0, k / kSide, k % kSide, 0);
  }
  if (hideHud) {
    const auto plane = [&](int p) {
      return filteredCells.begin() + static_cast<std::ptrdiff_t>(p * kPlaneBytes);
    };
    if (planeCell(rt, 2, 0) == 0x100A1) {
      // The cover keeps its own cells on plane 2.
      const std::uint16_t cover = cellOf(filteredCells.data(), 2, 0, 0);
      for (int k = 0; k < hud::kPlaneCells; ++k)
        if (cellOf(filteredCells.data(), 2, k / kSide, k % kSide) != cover)
          setCell(filteredCells, 2, k / kSide, k % kSide, 0);
      std::fill(plane(1), plane(2), 0);
    } else {
      std::fill(plane(1), plane(3), 0);
    }
    std::fill(plane(3), plane(4), 0);
  }
  return filteredCells.data();
}

bool Hud::p2Notice(const Runtime& rt, int seat, std::uint32_t& code, int& col, int& row) {
  return blueNotice(rt, seat) && popupShown(rt, seat, code, col, row);
}

bool Hud::popupShown(const Runtime& rt, int seat, std::uint32_t& code, int& col, int& row) {
  port::Mem& mem = rt.mem;
  const std::uint32_t base = A::kPopups + 8 * static_cast<std::uint32_t>(seat);
  if (mem.u8(base) == 0) return false;
  return noticePicture(mem, mem.u8(base + 3), mem.u32(base + 4), mem.s8(base + 2), code, col, row);
}

bool Hud::seatNoticeShown(const Runtime& rt, int seat, std::uint32_t& code, int& col, int& row) {
  const Runtime::SeatNotice& n = rt.seatNotices[std::size_t(seat - 2)];
  if (n.kind < 0 || rt.frameNumber >= n.end) return false;
  // The partner seat's pop-up as the game would put it up now.
  port::Mem& mem = rt.mem;
  const std::uint32_t players = mem.u16(A::kPlayersPresent);
  const int shift = mem.s8(kNoticeShifts + std::uint32_t(seat - 2) + 2 * players);
  return noticePicture(mem, std::uint32_t(n.kind), players, shift, code, col, row);
}

bool Hud::blueNotice(const Runtime& rt, int seat) {
  if (!rt.coop4_on()) return false;
  int s = seat;
  if (charsPicked(rt)) {
    const int v = seatCharacter(rt, seat);
    s = v == 2 ? 1 : v == 1 ? 0 : seat;
  }
  return s == 1;
}

const std::uint8_t* Hud::withoutP2Notice(const Runtime& rt, const std::uint8_t* cells) {
  bool copied = false;
  for (int seat = 0; seat < 2; ++seat) {
    std::uint32_t code = 0;
    int col = 0, row = 0;
    if (!p2Notice(rt, seat, code, col, row)) continue;
    const std::uint32_t map = mapOf(rt.mem, code);
    if (!map) continue;
    if (!copied) {
      noNoticeCells.assign(cells, cells + hud::kCellBlockBytes);
      copied = true;
    }
    const board2d::Sheet sheet = board2d::sheetAt(rt.mem, map);
    for (int r = std::max(0, -row); r < sheet.height && row + r < kSide; ++r)
      for (int c = std::max(0, -col); c < sheet.width && col + c < kSide; ++c)
        if (sheet.code(rt.mem, r, c) != 0) setCell(noNoticeCells, 2, row + r, col + c, 0);
  }
  return copied ? noNoticeCells.data() : cells;
}

int Hud::labelSwapSeat(const Runtime& rt, std::uint32_t cell) const {
  const RainbowBloodSettings& rainbow = rainbowBloodSettings();
  if ((rainbow.enabled && rainbow.hud >= 2 && !rt.greyActive) || !charsPicked(rt) ||
      !rt.mem.host(kLabelTable))
    return -1;
  if (rt.seatCharacters[0] == 2 && cell == rt.mem.u32(hud::kLabelCodes)) return 0;
  if (rt.seatCharacters[1] == 1 && cell == rt.mem.u32(hud::kLabelCodes + hud::kLabelBytes))
    return 1;
  return -1;
}

int Hud::bossCodenameCell(std::uint32_t code) {
  for (const auto& [card, width] : kCardNames)
    if (card == code) return width;
  return 0;
}

const std::uint8_t* Hud::codenameTiles(const Runtime& rt, const std::uint8_t* cells) {
  if (!codenamesOnly || !cells || pcLook(rt)) return cells;
  port::Mem& mem = rt.mem;
  bool copied = false;
  // Cards the Spanish pages draw keep their whole picture.
  const bool spanishOwn = !pcSpanishTextures().empty() && !esDrawn.empty();
  for (int g = 0; g < 4; ++g)
    for (int j = 0; j < kSide; ++j)
      for (int i = 0; i < kSide; ++i) {
        const std::size_t index = std::size_t(g) * hud::kPlaneCells + std::size_t(j * kSide + i);
        const std::uint32_t v = planeCell(rt, g, j * kSide + i);
        const int name = v != 0 ? bossCodenameCell(v & 0xFFFF) : 0;
        if (name == 0 || (spanishOwn && esDrawn[v & 0xFFFF])) continue;
        const std::uint32_t map = mapOf(mem, v & 0xFFFF);
        if (!map) continue;
        const board2d::Sheet card = board2d::sheetAt(mem, map);
        const int cardRows = mem.u16(map + 2);
        const auto pictureAt = [&](int r, int c) {
          return r < cardRows && c < card.stride ? card.code(mem, r, c) : 0;
        };
        const std::uint32_t piece = index < rt.cellClip.size() ? rt.cellClip[index] : 0;
        const int rows = piece ? static_cast<int>(piece >> 24) : card.height;
        const int cols = piece ? static_cast<int>((piece >> 16) & 0xFF) : card.width;
        const int r0 = piece ? static_cast<int>((piece >> 8) & 0xFF) : 0;
        const int c0 = piece ? static_cast<int>(piece & 0xFF) : 0;
        if (rows == 0 || cols == 0) continue;
        // The colour offset: the first drawn cell of both the picture and
        // the screen, when the screen's is not lower.
        int offset = -1;
        for (int s = 0; s < rows && j + s < kSide && offset < 0; ++s)
          for (int t = 0; t < cols && i + t < kSide; ++t) {
            const int pictureCell = pictureAt(r0 + s, c0 + t);
            const int onScreen = cellOf(cells, g, j + s, i + t);
            if (pictureCell != 0 && onScreen != 0 && onScreen - pictureCell >= 0) {
              offset = onScreen - pictureCell;
              break;
            }
          }
        if (offset < 0) continue;
        if (!copied) {
          codenameCells.assign(cells, cells + hud::kCellBlockBytes);
          copied = true;
        }
        for (int s = 0; s < rows && j + s < kSide; ++s)
          for (int t = 0; t < cols && i + t < kSide; ++t) {
            const int pictureCell = pictureAt(r0 + s, c0 + t + name);
            setCell(codenameCells, g, j + s, i + t,
                    pictureCell != 0 ? static_cast<std::uint16_t>(pictureCell + offset) : 0);
          }
      }
  return copied ? codenameCells.data() : cells;
}

}  // namespace vesk::game
