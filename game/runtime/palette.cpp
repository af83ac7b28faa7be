// Palettes and the vertical-blank queue. The board copied the arcade
// program's palettes into its colour memory during the vertical blank; the
// runtime stands in for that interrupt with one step at the start of every
// frame, keeps palette bank 2 in emulated memory, and mirrors the grey scene
// palette and the animated colour words for the view.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "game/mods/builtin_mods.h"
#include "game/runtime/if_built.h"
#include "game/runtime/runtime.h"

namespace vesk::game {

using port::A;

namespace {

constexpr std::uint32_t kBank2 = 0x1802000;
constexpr std::uint32_t kBank2Bytes = 2048;
constexpr std::uint32_t kBank2Words = kBank2Bytes / 2;
constexpr std::uint32_t kVblankSlots = 32;
constexpr std::uint32_t kTexturePalette = A::kTexturePaletteNext;
constexpr std::uint32_t kWordsList = 0xA35C8;

// The two upload queues: the area of their entries, the pending word, the
// word that asks for a full upload and its counter.
struct UploadQueue {
  std::uint32_t first, end;  // entries, ended by a zero word, within [first, end)
  std::uint32_t pending;
  std::uint32_t fullRequest;  // a half, or a byte for the colour rows
  std::uint32_t counter;
  bool requestIsByte;
};
constexpr UploadQueue kPaletteQueue{
    0x51DCC0, 0x51E0D0, 0x51DCB4, A::kPaletteUploadRequest, A::kPaletteUploads, false};
constexpr UploadQueue kRowQueue{
    0x51E0D0, 0x51E4E0, 0x51DCB0, A::kRowUploadRequest, A::kRowUploads, true};

std::uint32_t bank2Word(std::uint32_t i) { return kBank2 + 2 * i; }

// Copies a palette list (a count, then that many colour words) into bank 2
// from word `first` upward; words that would fall past the bank are dropped.
void copyPaletteList(port::Mem& m, std::uint32_t list, std::uint32_t first) {
  const std::uint32_t count = m.u16(list);
  for (std::uint32_t i = 0; i < count && first + i < kBank2Words; ++i)
    m.set16(bank2Word(first + i), m.u16(list + 2 + 2 * i));
}

// The first zero word of a queue's area, or its end when there is none.
std::uint32_t queueEnd(port::Mem& m, const UploadQueue& q) {
  std::uint32_t at = q.first;
  while (at < q.end && m.u32(at) != 0) at += 4;
  return at;
}

void flushQueue(port::Mem& m, const UploadQueue& q) {
  const bool full = q.requestIsByte ? m.u8(q.fullRequest) != 0 : m.u16(q.fullRequest) != 0;
  if (full) {
    const std::uint32_t u = m.u32(q.counter);
    m.set32(q.first, 0);
    if (u & 1) {
      if (q.requestIsByte)
        m.set8(q.fullRequest, 0);
      else
        m.set16(q.fullRequest, 0);
    }
    m.set32(q.counter, u + 1);
  } else if (m.u32(q.pending) != 0) {
    for (std::uint32_t at = q.first; at < q.end && m.u32(at) != 0; at += 4) m.set32(at, 0);
    m.set32(q.pending, 0);
  }
}

}  // namespace

void Runtime::palette_ram_map() {
  if (!mem.host(kBank2)) mem.map(kBank2, kBank2Bytes);
}

void Runtime::palette_init_bank2() {
  palette_ram_map();
  copyPaletteList(mem, mem.u32(0xA9960), 0);
  copyPaletteList(mem, mem.u32(0xA9964), 500);
}

void Runtime::vblank_run() {
  for (U slot = 0; slot < kVblankSlots; ++slot) {
    const U at = A::kVblankList + 4 * slot;
    const U routine = mem.u32(at);
    if (routine == 0) break;
    mem.set32(at, 0);
    switch (routine) {
      case 0x1F70: {
        // The texture palette lists follow one another: each upload takes the
        // next.
        const U list = mem.u32(kTexturePalette);
        if (mem.host(kBank2)) copyPaletteList(mem, list, 500);
        mem.set32(kTexturePalette, list + 2 + 2 * mem.u16(list));
        vblank_words_upload(kWordsList, true);
        break;
      }
      case 0x1A300:
        if (!VESK_IF_BUILT(palette_bank2_upload())) unported(routine);
        break;
      case 0x1A710: palette_restore_vblank(); break;
      default: run(routine, 0); break;
    }
  }
  palette_flush_ram();
  grey_palette_sync();
}

Runtime::U Runtime::palette_list_upload(U dest, U list) {
  const U count = mem.u16(list);
  for (U i = 0; i < count; ++i) mem.set16(dest + 2 * i, mem.u16(list + 2 + 2 * i));
  return list + 2 + 2 * count;
}

void Runtime::vblank_words_upload(U list, bool seed) {
  const bool mapped = mem.host(kBank2) != nullptr;
  const U n = mem.u16(list);
  if (mapped)
    for (U k = 0; k < n && k < kBank2Words; ++k) mem.set16(bank2Word(1023 - k), mem.u16(list + 2 + 2 * k));
  if (seed)
    for (U i = 0; i < 31; ++i)
      mem.set16(A::kPaletteAnimWords - 2 + 2 * i, mem.u16(0xA35CC + 2 * i));
  const std::uint16_t w = mem.u16(A::kBloodColours + 2 * mem.u8(A::kBlood));
  if (mapped) {
    mem.set16(bank2Word(1023), w);
    mem.set16(bank2Word(984), w);
  }
}

void Runtime::diff_replay_start(const std::vector<unsigned char>& palette2) {
  // The 2D memory set-up writes work memory; the recording's snapshot must
  // stay as it was.
  std::vector<std::uint8_t> work(A::kWorkRamBytes);
  for (U at = 0; at < A::kWorkRamBytes; at += port::Mem::kPageSize)
    if (const std::uint8_t* page = mem.host(A::kWorkRam + at)) std::memcpy(&work[at], page, port::Mem::kPageSize);
  VESK_IF_BUILT(sprites_ensure());
  for (U at = 0; at < A::kWorkRamBytes; at += port::Mem::kPageSize)
    if (std::uint8_t* page = mem.host(A::kWorkRam + at)) {
      std::memcpy(page, &work[at], port::Mem::kPageSize);
      mem.wrote(A::kWorkRam + at, port::Mem::kPageSize);
    }

  palette_ram_map();
  if (palette2.size() == kBank2Bytes) {
    std::memcpy(mem.host(kBank2), palette2.data(), kBank2Bytes);
    mem.wrote(kBank2, kBank2Bytes);
    return;
  }
  // Without the recorded bank, bank 2 is rebuilt as the vertical blank would
  // have left it for the snapshot's texture area.
  palette_init_bank2();
  const U area = mem.u32(A::kTextureArea);
  if (area < 13) copyPaletteList(mem, mem.u32(0xA9960 + 4 * area), 500);
  vblank_words_upload(kWordsList, false);
}

void Runtime::diff_vblank_ran(U routine, U list) {
  // The recording, not the runtime's own vertical blank, ran these routines;
  // only their effect on palette bank 2 is repeated here.
  switch (routine) {
    case 0x1A710: palette_bank2_from(A::kBank2Saved); break;
    case 0x1A300: palette_bank2_upload(); break;
    case 0x1F70:
      if (mem.host(kBank2)) copyPaletteList(mem, list, 500);
      vblank_words_upload(kWordsList, false);
      break;
    default: break;
  }
}

void Runtime::palette_flush_ram() {
  if (mem.u16(A::kFlushHeld) != 0) return;
  mem.set16(0x51F9EC, 1);
  if (mem.u16(A::kFadeRunning) != 0) mem.set32(kPaletteQueue.pending, 0);
  if (mem.u16(A::kFadedInUse) != 0) mem.set32(kRowQueue.pending, 0);
  flushQueue(mem, kPaletteQueue);
  flushQueue(mem, kRowQueue);
  mem.set16(0x51F9EC, 0);
}

void Runtime::palette_queue_add(I first, I count) {
  // The queue is emptied every frame, but a frame that loads many sprite banks
  // could run past its area: an entry that does not fit is dropped.
  const U at = queueEnd(mem, kPaletteQueue);
  const U words = static_cast<U>(count > 0 ? count : 0);
  if (at + 4 * (words + 1) > kPaletteQueue.end) {
    if (!paletteQueueFull && logLine) logLine("palette queue full: entries dropped");
    paletteQueueFull = true;
    return;
  }
  for (U i = 0; i < words; ++i) mem.set32(at + 4 * i, static_cast<U>(first) + 1 + i);
  mem.set32(at + 4 * words, 0);
  mem.set32(kPaletteQueue.pending, 1);
}

void Runtime::colour_row_queue(I row) {
  const U at = queueEnd(mem, kRowQueue);
  if (at + 8 > kRowQueue.end) {
    if (!rowQueueFull && logLine) logLine("colour-row queue full: entries dropped");
    rowQueueFull = true;
    return;
  }
  mem.set32(at, static_cast<U>(row * 2 + 1));
  mem.set32(at + 4, 0);
  mem.set32(kRowQueue.pending, 1);
}

void Runtime::grey_palette_sync() {
  const bool on = mem.u16(A::kGreyUp) != 0;
  if (on && !greyActive)
    for (U i = 0; i < 64; ++i)
      for (U c = 0; c < 3; ++c) {
        const int v = mem.s16(0xAA050 + 6 * i + 2 * c);
        sepia[i][c] = static_cast<std::uint8_t>(v <= 0 ? 0 : v >= 255 ? 255 : v);
      }
  if (greyActive == on) return;
  greyActive = on;
  ++greyGeneration;
  if (!logLine) return;
  if (!on) {
    logLine("grey palette off");
    return;
  }
  std::string line = "grey palette on (palette_grey_build; sepia[0/32/63] = ";
  const U levels[3] = {0, 32, 63};
  for (U l = 0; l < 3; ++l) {
    if (l) line += " / ";
    const auto& s = sepia[levels[l]];
    line += std::to_string(s[0]) + "," + std::to_string(s[1]) + "," + std::to_string(s[2]);
  }
  logLine(line + ")");
}

void Runtime::palette_grey_build() {
  RuntimeBounds::palette_grey_build();
  grey_palette_sync();
}

void Runtime::palette_restore_vblank() {
  RuntimeBounds::palette_restore_vblank();
  grey_palette_sync();
}

void Runtime::palette_anim_copy() {
  callIfBuilt(*this, [](auto& self) -> decltype(self.RuntimeBounds::palette_anim_copy(), void()) {
    self.RuntimeBounds::palette_anim_copy();
  });
  std::array<std::uint16_t, 1024> t{};
  t[1021] = mem.u16(A::kPaletteAnimWords);
  t[1020] = mem.u16(A::kPaletteAnimWords + 2);
  for (U k = 0; k < 35; ++k)
    if (k != 15 && k != 16) t[1018 - k] = mem.u16(A::kPaletteAnimWords + 6 + 2 * k);
  if (mem.u32(A::kTextureArea) == 9) t[689] = 0x9854;
  t[211] = 0xEBDF;
  rainbowTableCache(*this);
  // The Magician's afterimage, while its texture area is the one loaded.
  if (magicianColour != -1 && static_cast<U>(magicianColour) == mem.u32(A::kTextureArea) && mem.host(kBank2))
    t[583] = magicianAfterimageWord(static_cast<std::uint16_t>(mem.u16(bank2Word(583)) | 0x8000),
                                    static_cast<std::uint32_t>(frameNumber));
  t[959] = mem.u16(A::kPaletteAnim959);

  static std::FILE* log = [] {
    const char* path = std::getenv("VESK_PALANIM_LOG");
    return path && *path ? std::fopen(path, "w") : nullptr;
  }();
  if (log) {
    std::fprintf(log, "%u %u %04x", mem.u32(A::kFrameCounter), mem.u8(A::kChapter), t[959]);
    for (U i = 984; i <= 1021; ++i) std::fprintf(log, " %04x", t[i]);
    std::fputc('\n', log);
    std::fflush(log);
  }

  if (t != paletteAnim) {
    paletteAnim = t;
    ++paletteAnimGeneration;
  }
}

}  // namespace vesk::game
