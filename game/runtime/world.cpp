// The world routines in the form the view needs: the world draw task keeps
// the arcade's world state, light and texture scrolls current but draws no
// world model (the view draws the world from the stage data); the texture
// area's colour rows and the rows the game sets later, recorded for the
// view's colour tables; the shadow hooks; and the sky tasks of the chapters
// and of the ending, whose models carry the sky mark.
#include <algorithm>
#include <string>

#include "game/runtime/dev_switches.h"
#include "game/runtime/if_built.h"
#include "game/runtime/runtime.h"

namespace vesk::game {

using port::A;

namespace {

// Texture areas: per area the word for 0x510EC4, the palette list, the
// colour-row table; the scale of the rows' components.
constexpr std::uint32_t kAreaWords = 0xA99E0;
constexpr std::uint32_t kAreaPalettes = 0xA9960;
constexpr std::uint32_t kAreaRows = 0xA99A0;
constexpr std::uint32_t kRowScale = 0xA831C;
constexpr std::uint32_t kAreaWord = 0x510EC4;
constexpr std::uint32_t kTexturePaletteUpload = 0x1F70;  // the vertical-blank routine
// The colour sets that color_row_set copies, 64 entries of three bytes.
constexpr std::uint32_t kColourSets = 0xE211;
// The colour rows: a red, a green and a blue plane; row r, entry k at
// plane + 256 r + 2 k, 16-bit 0 to 255.
constexpr std::uint32_t kRowPlanes[3] = {0x512D20, 0x513D20, 0x514D20};
constexpr int kRows = 14, kRowEntries = 64;

// The world draw task: per chapter the light table's offsets by zone and the
// light records (two words each); the models' record table and the nine
// scrolling models with their texture coordinates (560 bytes each).
constexpr std::uint32_t kLightOffsets = 0xC0BF0;
constexpr std::uint32_t kLightRecords = 0xC0C10;
constexpr std::uint32_t kModelRecords = 0x2EEC390;
constexpr std::uint32_t kModelTable = 0x2E73530;  // 16 bytes a model
constexpr std::uint32_t kScrollModels = 0x1B290;
constexpr int kScrollSlots = 9;
constexpr std::uint32_t kScrollSource = 0x1B2C0;
constexpr std::uint32_t kScrollCoords = 0x51E190;
constexpr std::uint32_t kScrollSlotWords = 0x51E7D0;
constexpr std::uint32_t kScrollCount = 0x51E800;

// The model mix's categories: 0 humans, 1 creatures, 2 bosses, 3 the world,
// 4 effects.
constexpr int kWorldCategory = 3;

bool traceRows() {
  static const bool on = dev::env("VESK_TRACE_ROWS") != nullptr;
  return on;
}

std::uint16_t scaled(std::uint8_t component, float scale) {
  const float v = static_cast<float>(component) * scale;
  return v > -1.0f && v < 255.0f ? static_cast<std::uint16_t>(static_cast<int>(v)) : 255;
}

}  // namespace

void Runtime::texture_area_load(U newArea, I sprite) {
  if (sprite != -1) {
    VESK_IF_BUILT(sprites_ensure());
    sprite_place(0x1004000, 1, 0, 0, 0, sprite);
  }
  if (newArea != mem.u32(A::kTextureArea)) mem.set32(kAreaWord, mem.u32(kAreaWords + 4 * newArea));
  mem.set32(A::kTexturePaletteNext, mem.u32(kAreaPalettes + 4 * newArea));
  vblank_callback_add(kTexturePaletteUpload);
  mem.set32(A::kRowUploadRequest, 0);
  const U table = mem.u32(kAreaRows + 4 * newArea);
  const float scale = mem.f32(kRowScale);
  for (U j = 0; j < kRows; ++j) {
    const U row = mem.u32(table + 4 * j);
    for (U k = 0; k < kRowEntries; ++k)
      for (U c = 0; c < 3; ++c)
        mem.set16(kRowPlanes[c] + 256 * j + 2 * k, scaled(mem.u8(row + 3 * k + c), scale));
  }
  mem.set32(A::kRowUploadRequest, 1);
  area = static_cast<I>(newArea);
  mem.set32(A::kTextureArea, newArea);
  if (logLine && traceRows()) logLine("texture_area_load area " + std::to_string(newArea));
  rowEntries.clear();
  bloodRows.clear();
  ++rowGeneration;
}

void Runtime::color_row_set(I row, I entry) {
  rowEntries[2 * row + 1] = entry;
  bloodRows.erase(2 * row + 1);
  ++rowGeneration;
  const U set = kColourSets + 192 * static_cast<U>(entry);
  const U at = 256 * static_cast<U>(row);
  for (U k = 0; k < kRowEntries; ++k)
    for (U c = 0; c < 3; ++c) mem.set16(kRowPlanes[c] + at + 2 * k, mem.u8(set + 3 * k + c));
  colour_row_queue(row);
  if (logLine && traceRows())
    logLine("color_row_set row " + std::to_string(row) + " entry " + std::to_string(entry));
}

void Runtime::shadow_setup(F value) {
  shadowValue = value;
  RuntimeBounds::shadow_setup(value);
}

void Runtime::shadow_update(U object) {
  RuntimeBounds::shadow_update(object);
  if (pc_path() && !categoryPc(kWorldCategory) && mem.u16(object + 204) == 6 && molb_height_offset() != 0) {
    const LocalScope scope(*this);
    const U plane = local_alloc(16);
    for (U k = 0; k < 3; ++k) mem.set32(plane + 4 * k, mem.u32(A::kShadowPlane + 4 * k));
    mem.setf32(plane + 12, mem.f32(A::kShadowPlane + 12) - mem.f32(A::kShadowPlane + 4) * molb_height_offset());
    shadow_projection(plane);
  }
  shadowValue = mem.f32(A::kShadowMatrix + 40);
}

void Runtime::world_draw_task(U) {
  mem.set32(kScrollCount, 0);
  const U zone = mem.u8(A::kCameraZone);
  const U chapter = mem.u8(A::kChapter);
  const auto w = static_cast<U>(mem.s8(mem.u32(kLightOffsets + 4 * chapter) + zone));
  const U a = mem.u32(kLightRecords + 8 * w), b = mem.u32(kLightRecords + 4 + 8 * w);
  if (!VESK_IF_BUILT(matrix_identity_set(a, b, A::kWorldLight))) missing("matrix_identity_set", 0x6C1F0);
  geo_write(0x8000A0, 0);
  for (U k = 0; k < 3; ++k) geo_write(0x804000, mem.u32(A::kWorldLight + 4 * k));

  // A zone list ends at 0xFF; a list that does not end stops after 256 slots.
  const U list = mem.u32(A::kZoneTable) + 50 * zone;
  for (U i = 0; i < 256; ++i) {
    const U n = mem.u8(list + i);
    if (n == 0xFF) break;
    const U e = mem.u32(A::kWorldTable) + 24 * n;
    U model = mem.u32(e);
    if (const U anim = mem.u32(e + 20); anim != 0) {
      const U counter = A::kPlacementListPos + 4 * n;
      model = mem.u32(anim + 4 * mem.u32(counter));
      mem.set32(counter, mem.u32(counter) + 1);
      if (model == 0xFFFFFFFF) {
        mem.set32(counter, 1);
        model = mem.u32(anim);
      }
    }
    const U fade = A::kPlacementFade + 4 * n;
    if (mem.u16(e + 16) != 255 && mem.u32(fade) != 255)
      mem.set32(fade, std::min<U>(mem.u32(fade) + mem.u16(e + 18), 255));
    if (chapter == 0 && n >= 28 && n <= 30) {
      const U words[4] = {mem.u32(e + 4), mem.u32(e + 8), mem.u32(e + 12),
                          mem.u32(mem.u32(kModelRecords + 4 * model) + 24)};
      port::Gxu::Out out;
      copro(123, words, 4, out);
      if (out.count >= 1 && out.f(0) > 0) {
        uv_scroll_model(n + 2298);
        uv_scroll_model(n + 2302);
      }
    }
  }
}

void Runtime::uv_scroll_model(U model) {
  I slot = -1;
  for (I s = 0; s < kScrollSlots; ++s)
    if (mem.u32(kScrollModels + 4 * static_cast<U>(s)) == model) {
      slot = s;
      break;
    }
  if (slot < 0) return;
  const I t = static_cast<I>(mem.u32(A::kFrameCounter)) % 1024;
  const U c = mem.u32(kScrollCount);
  const U q = mem.u32(kModelTable + 16 * model + 12);
  const U source = kScrollSource + 560 * static_cast<U>(slot);
  const U dest = kScrollCoords + (4 * c & ~7u);
  // The pairs end where the scroll slots' words begin.
  const U room = dest < kScrollSlotWords ? (kScrollSlotWords - dest) / 8 : 0;
  const U pairs = std::min<std::uint64_t>(4ull * q, room);
  for (U p = 0; p < pairs; ++p) {
    const U m = (mem.u32(source + 8 * p) >> 5) & 0xFFFFF;
    const U v = (mem.u32(source + 8 * p + 4) >> 5) & 0xFFFFF;
    const bool down = model == 2212;
    mem.set32(dest + 8 * p, down ? m : static_cast<U>(t) + m);
    mem.set32(dest + 8 * p + 4, down ? v - static_cast<U>(t) + 1023 : v);
  }
  mem.set32(kScrollCount, c + 8 * q);
  mem.set32(kScrollSlotWords + 4 * static_cast<U>(slot), c + 0x808000);
}

void Runtime::sky_task(U task) { sky_frame_marked(task, false); }

void Runtime::sky_task_ending(U task) { sky_frame_marked(task, true); }

// Both sky tasks, the chapters' and the ending's, draw the sky: every model
// of their frame carries the sky mark.
void Runtime::sky_frame_marked(U task, bool ending) {
  sky = true;
  sky_frame(task, ending);
  sky = false;
}

}  // namespace vesk::game
