// The board's 2D layer: the tile chip's memory in emulated memory where the
// arcade program expects it (four 64 x 64 tile layers, their registers and
// window bitmaps, 128 slots of character memory), the sprite banks loaded
// into it, sprites written into the layers cell by cell, and the per-cell
// record of every placement (sprite, clip, player side, kind) from which the
// HUD draws the PC edition's pictures of the same sprites.
#include <algorithm>
#include <cstdio>

#include "game/runtime/board2d.h"
#include "game/runtime/dev_switches.h"
#include "game/runtime/if_built.h"
#include "game/runtime/runtime.h"

namespace vesk::game {

using port::A;

namespace {

using namespace board2d;

// The 2D memory besides the layers: a block cleared with them, the layer
// registers, the two window bitmaps, character memory.
constexpr std::uint32_t kLayersExtra = 0x1008000;
// Only the first 16 bytes here, four words, are zeroed by text_layers_clear.
constexpr std::uint32_t kRegisters = 0x100A000;
constexpr std::uint32_t kWindows = 0x100C000, kWindowsEnd = 0x100E000;
constexpr std::uint32_t kBoard2d = 0x1000000, kBoard2dBytes = 0x10000;
// 128 slots of 4096 bytes; with 128 codes to a slot, one character takes 32 bytes.
constexpr std::uint32_t kCharacters = 0x1080000, kCharacterBytes = 0x80000;

// The arcade data: the text characters (slot 0) in the data ROM, palette 0,
// the sprite rows (+8 the cell sheet), each sprite's bank, the chapters'
// text sprites, the extra player HUD sprites.
constexpr std::uint32_t kTextCharacters = 0x2EF3870;
constexpr std::uint32_t kTextPalette = 0x168A0;
constexpr std::uint32_t kSpriteBankOf = 0xA9B60;  // signed 16-bit a sprite
constexpr std::uint32_t kChapterTextSprites = 0xAB240;
constexpr std::uint32_t kHudSprites32 = 0xCA700, kHudSprites16 = 0xCA720;

// Work memory cleared by the 2D set-up (the prompts' words), which a
// re-initialisation keeps.
constexpr std::uint32_t kPromptWords[] = {A::kSpriteClock, A::kStartPrompts + 0x40, A::kStartPrompts + 0x48};

// The cards drawn on layer 1 whose cells wait for the next flush.
bool latchedCard(std::uint32_t layer, int clipTop, int clipBottom, std::uint32_t sprite) {
  // The test is exact: the same sprite with other clip rows, or on another layer, is written
  // straight to the cells.
  return layer == kLayer1 && clipTop == 0 && clipBottom == 23 && sprite >= 125 && sprite <= 127;
}

bool tracingSprites() {
  // Read once, at the first call; changing the environment later has no effect.
  static const bool on = dev::env("VESK_TRACE_SPRITES") != nullptr;
  return on;
}

// The 16-bit value added to a sprite's codes: its attribute, the priority
// bit and its bank's first slot.
std::uint16_t cellBase(port::Mem& mem, int bit15, int attr, std::uint32_t sprite) {
  // A bank record takes 16 bytes, and its first word is the bank's first character slot, so the
  // bank must be loaded before this value means anything.
  const auto bank = static_cast<std::uint32_t>(mem.s16(kSpriteBankOf + 2 * sprite));
  const auto first = static_cast<std::int32_t>(mem.u32(A::kSpriteBanks + 16 * bank));
  // The sum wraps to 16 bits, so subtracting 0x8000 sets the top bit just as adding it would. With
  // bit15 1, attr 1 and first slot 5: 0x4000 - 0x8000 + 0x280 gives 0xC280.
  return static_cast<std::uint16_t>(attr * 0x4000 - bit15 * 0x8000 + first * 128);
}

// The rectangle's cells that lie in the table (columns and rows 0-63), as
// table indexes of layer index l.
template <class F>
void forTableCells(int l, int x, int y, int width, int height, F visit) {
  // Clips to the table before visiting: x -2 with width 5 visits columns 0 to 2, and a width or
  // height of zero or less visits nothing. The far edges are summed in 64 bits so that a large
  // width cannot overflow.
  const int x0 = std::max(x, 0), y0 = std::max(y, 0);
  const int x1 = std::min<long long>(static_cast<long long>(x) + width, kCells);
  const int y1 = std::min<long long>(static_cast<long long>(y) + height, kCells);
  for (int r = y0; r < y1; ++r)
    for (int c = x0; c < x1; ++c) visit(static_cast<std::size_t>(l * 4096 + r * kCells + c), c, r);
}

bool inLayers(std::uint32_t layer) { return layer >= kLayers && layer < kLayersEnd; }
// Meaningful only after inLayers has accepted the address: one below kLayers would wrap in the
// unsigned subtraction.
int layerIndex(std::uint32_t layer) { return static_cast<int>((layer - kLayers) / kLayerBytes); }

}  // namespace

void Runtime::sprites_ensure() {
  if (booted2d) return;
  // Set before the work starts, because the bank loads and rectangle clears below call
  // sprites_ensure themselves and would otherwise recurse without end.
  booted2d = 1;
  sprites_boot2d();
  const U mode = mem.u16(A::kMode);
  if (mode != 3 && mode != 8) {
    chapter_screen_reset();
    sprite_slots_mark();
  }
  sprites_cover_lift();
  const U chapter = mem.u8(A::kChapter);
  // The text region decides which text bank is loaded. Chapter 4 goes without bank 46 in the one
  // case and without its chapter text sprite in the other.
  if (text_region() != 0) {
    if (chapter != 4) sprite_bank_load(46, 485);
  } else {
    sprite_bank_load(39, 295);
    if (chapter != 4) {
      const U n = mem.u32(kChapterTextSprites + 4 * chapter);
      sprite_bank_load(mem.s16(kSpriteBankOf + 2 * n), static_cast<I>(n));
    }
  }
  hud_sprites_load();
  for (const U at : kPromptWords) mem.set32(at, 0);
}

// Clearing booted2d makes sprites_ensure run the whole set-up again. That zeroes the prompt words,
// so they are saved first and put back afterwards.
void Runtime::sprite_init() {
  U kept[std::size(kPromptWords)];
  for (std::size_t k = 0; k < std::size(kPromptWords); ++k) kept[k] = mem.u32(kPromptWords[k]);
  booted2d = 0;
  sprites_ensure();
  for (std::size_t k = 0; k < std::size(kPromptWords); ++k) mem.set32(kPromptWords[k], kept[k]);
  letterbox = 0;
}

void Runtime::sprites_boot2d() {
  // Mapped only if absent, so a second set-up reuses the memory. This has to precede
  // text_layers_clear, which leaves the tile memory alone while it is unmapped.
  if (!mem.host(kBoard2d)) mem.map(kBoard2d, kBoard2dBytes);
  if (!mem.host(kCharacters)) mem.map(kCharacters, kCharacterBytes);
  for (U k = 0; k < 4096; k += 4) mem.set32(kCharacters + k, mem.u32(kTextCharacters + k));
  for (U k = 0; k < 32; k += 2) mem.set16(A::kSpritePalettes + k, mem.u16(kTextPalette + k));
  text_layers_clear();
  sprite_banks_init();
}

// Acts once per mid-chapter start: the flag is dropped before the 62 x 48 cells of layer 2 are
// cleared.
void Runtime::sprites_cover_lift() {
  if (!startedMidChapter) return;
  startedMidChapter = 0;
  tilemap_clear_rect(kLayer2, 0, 0, 62, 48);
}

// Resets the host-side records along with the tile memory, so the two cannot disagree. cellClip is
// left as it is, since pc_cells_put rewrites it whenever it records a sprite. Waiting card cells
// are dropped, not flushed, or they would reappear on the cleared layer.
void Runtime::text_layers_clear() {
  std::fill(cellSprite.begin(), cellSprite.end(), 0);
  std::fill(cellSide.begin(), cellSide.end(), 0);
  std::fill(cellKind.begin(), cellKind.end(), 0);
  std::fill(textMask.begin(), textMask.end(), 0);
  cellTexts.clear();
  subtitleLines.clear();
  cardLatch.clear();
  for (U k = 0; k < 16; k += 4) mem.set32(A::kLayerRegisterImage + k, 0);
  if (!mem.host(kBoard2d)) return;
  const std::pair<U, U> cleared[] = {
      {kLayers, kLayersEnd}, {kWindows, kWindowsEnd}, {kLayersExtra, kLayersExtra + 0x1000}, {kRegisters, kRegisters + 16}};
  for (const auto& [from, to] : cleared)
    for (U a = from; a < to; a += 4) mem.set32(a, 0);
}

void Runtime::sprites_frame() {
  sprites_ensure();
  // Card cells still waiting from an earlier draw reach the layer here at the latest, once a
  // frame.
  cardLatchFlush();
  static const dev::FrameSwitch dump = dev::frameSwitch("VESK_DUMP_2D");
  if (dump.on && dump.frame == frameNumber)
    if (std::FILE* f = std::fopen("dump2d.bin", "wb")) {
      // The parts follow one another without headers: layers and registers at offset 0, characters
      // at 0x10000, palettes at 0x90000 and bank records at 0x92000, 0x92800 bytes in all.
      const std::pair<U, U> parts[] = {
          {kBoard2d, kBoard2dBytes}, {kCharacters, kCharacterBytes}, {A::kSpritePalettes, 0x2000},
          {A::kSpriteBanks, 0x800}};
      for (const auto& [from, bytes] : parts)
        for (U k = 0; k < bytes; ++k) std::fputc(mem.u8(from + k), f);
      std::fclose(f);
    }
  mem.set32(A::kSpriteFrame, mem.u32(A::kSpriteFrame) + 1);
  mem.set32(A::kSpriteClock, mem.u32(A::kSpriteClock) + 1);
  coin_credits_seen();
}

void Runtime::sprite_bank_load(I bank, I sprite) {
  sprites_ensure();
  RuntimeBounds::sprite_bank_load(bank, sprite);
}

void Runtime::sprite_bank_free(I bank) {
  sprites_ensure();
  RuntimeBounds::sprite_bank_free(bank);
}

void Runtime::sprite_bank_tiles_load(U bankRecord, I sprite) {
  // A negative first slot means the bank got no room. Returning here keeps the tile loader from
  // using it as a destination.
  if (static_cast<I>(mem.u32(bankRecord)) < 0) {
    if (logLine) {
      char line[96];
      std::snprintf(line, sizeof line, "sprite_bank_load: no free slots for a bank (record 0x%X)", bankRecord);
      logLine(line);
    }
    return;
  }
  RuntimeBounds::sprite_bank_tiles_load(bankRecord, sprite);
}

void Runtime::sprite_place(U layer, I bit15, I attr, I x, I y, I sprite) {
  const auto s = static_cast<U>(sprite);
  // The load comes first because sprite_cells reads the bank's first slot to form the codes. The
  // two draw methods below skip this step and rely on the bank being loaded already.
  sprite_bank_load(mem.s16(kSpriteBankOf + 2 * s), sprite);
  sprite_cells(layer, bit15, attr, x, y, s, false);
}

void Runtime::sprite_draw_anim(U layer, I bit15, I attr, I x, I y, U sprite) {
  sprites_ensure();
  sprite_cells(layer, bit15, attr, x, y, sprite, false);
}

void Runtime::sprite_draw_tinted(U layer, I bit15, I attr, I x, I y, U sprite) {
  sprites_ensure();
  // The last argument leaves cells with a zero sheet code untouched, so what was drawn beneath
  // shows through.
  sprite_cells(layer, bit15, attr, x, y, sprite, true);
}

Runtime::U Runtime::sheet_layout(U sprite) { return mem.u32(kSpriteSheets + 12 * sprite); }

void Runtime::sprite_cells(U layer, I bit15, I attr, I x, I y, U sprite, bool skipEmpty) {
  const Sheet sheet = sheetAt(mem, sheet_layout(sprite));
  const std::uint16_t base = cellBase(mem, bit15, attr, sprite);
  // Traces only when the top left cell is about to change, so a sprite redrawn unchanged each
  // frame is not reported again.
  if (tracingSprites() && sheet.width != 0 && sheet.height != 0 &&
      mem.u16(cell(layer, x, y)) != static_cast<std::uint16_t>(sheet.code(mem, 0, 0) + base))
    std::fprintf(stderr, "frame %llu sprite 0x%X layer %X at %d,%d\n", static_cast<unsigned long long>(frameNumber),
                 sprite, layer, x, y);
  pc_cells_put(layer, x, y, sprite, sheet.width, sheet.height, 0);
  // Older card cells must land before the new ones; flushed later, they would overwrite this
  // sprite.
  if (layer == kLayer1) cardLatchFlush();
  for (int j = 0; j < sheet.height; ++j)
    for (int i = 0; i < sheet.width; ++i) {
      const std::uint16_t code = sheet.code(mem, j, i);
      // Tests the raw sheet code, before the base is added, as the sum can be nonzero for an empty
      // cell.
      if (skipEmpty && code == 0) continue;
      mem.set16(cell(layer, x + i, y + j), static_cast<std::uint16_t>(code + base));
    }
}

void Runtime::sprite_draw_clipped(U layer, I bit15, I attr, I x, I y, I clipLeft, I clipRight, I clipTop,
                                  I clipBottom, U sprite) {
  sprites_ensure();
  const Sheet sheet = sheetAt(mem, sheet_layout(sprite));
  const std::uint16_t base = cellBase(mem, bit15, attr, sprite);
  // Clip bounds are inclusive. A sheet 8 wide at x 10, clipped to columns 12 to 15, loses 2 cells
  // on the left, starts at column 12, loses 2 on the right and keeps w = 4. Rows are cut the same
  // way.
  const int cutLeft = std::max(clipLeft - x, 0);
  const int column = std::max(x, clipLeft);
  const int cutRight = std::max(column + (sheet.width - cutLeft) - 1 - clipRight, 0);
  const int w = sheet.width - cutLeft - cutRight;
  const int cutTop = std::max(clipTop - y, 0);
  const int row = cutTop > 0 ? clipTop : y;
  const int h = (sheet.height - cutTop) - std::max(row + (sheet.height - cutTop) - 1 - clipBottom, 0);
  // Nothing visible: the records and cells of earlier sprites stay as they were.
  if (w <= 0 || h <= 0) return;

  const bool whole = cutLeft == 0 && cutTop == 0 && cutRight == 0 && h == sheet.height;
  // One byte each, from the lowest: cells cut on the left, rows cut on top, width kept, height
  // kept. Cuts 2 and 0 with 4 x 3 cells left give 0x03040002. Zero stands for an unclipped sprite.
  const U packed = static_cast<U>(cutLeft & 0xFF) | (static_cast<U>(cutTop << 8) & 0xFFFF) |
                   static_cast<U>(w & 0xFF) << 16 | static_cast<U>(h) << 24;
  pc_cells_put(layer, column, row, sprite, w, h, whole ? 0 : packed);

  // For a latched card the placement record above is already made, while its cell values wait in
  // cardLatch with their addresses.
  const bool latch = latchedCard(layer, clipTop, clipBottom, sprite);
  for (int j = 0; j < h; ++j)
    for (int i = 0; i < w; ++i) {
      const U at = cell(layer, column + i, row + j);
      const auto value = static_cast<std::uint16_t>(sheet.code(mem, cutTop + j, cutLeft + i) + base);
      if (latch)
        cardLatch.emplace_back(at, value);
      else
        mem.set16(at, value);
    }
}

void Runtime::sprite_draw(U layer, I x, I y, I sprite) {
  sprites_ensure();
  const Sheet sheet = sheetAt(mem, sheet_layout(static_cast<U>(sprite)));
  // Erases the sprite's rectangle: only the sheet's size is used, and no code is written.
  tilemap_clear_rect(layer, x, y, sheet.width, sheet.height);
}

void Runtime::tilemap_clear_rect(U layer, I x, I y, I width, I height) {
  sprites_ensure();
  // Flushing first lets the clear below erase waiting card cells too, instead of having them come
  // back afterwards.
  if (layer == kLayer1) cardLatchFlush();
  if (inLayers(layer)) {
    const int l = layerIndex(layer);
    forTableCells(l, x, y, width, height, [&](std::size_t k, int c, int r) {
      cellSprite[k] = 0;
      // Text marks exist for layer 0 alone, so clearing another layer leaves them standing.
      if (layer == kLayers) textMask[static_cast<std::size_t>(r * kCells + c)] = 0;
    });
  }
  // The records above are clipped to the table, but cell gets these coordinates unclipped; only
  // the size is limited.
  for (int j = 0; j < std::min(height, kCells); ++j)
    for (int i = 0; i < std::min(width, kCells); ++i) mem.set16(cell(layer, x + i, y + j), 0);
}

void Runtime::pc_cells_put(U layer, I x, I y, U sprite, I width, I height, U clipCode) {
  if (!inLayers(layer)) return;
  const int l = layerIndex(layer);
  int lead = 0;
  // For these sprites the empty rows at the top are skipped, so that the record sits at the first
  // row with a code. The last row is kept even if the whole sheet is empty.
  if (sprite >= 561 && sprite <= 568 && width > 0 && clipCode == 0) {
    const Sheet sheet = sheetAt(mem, sheet_layout(sprite));
    const auto emptyRow = [&](int j) {
      for (int i = 0; i < sheet.width; ++i)
        if (sheet.code(mem, j, i) != 0) return false;
      return true;
    };
    while (lead < height - 1 && emptyRow(lead)) ++lead;
  }
  // Rows above the table are cut as well, since a record needs a cell inside it. An unclipped 6 x
  // 8 sprite at y -3 moves to y 0 with height 5 and clip code 0x05060300. A sprite wholly above
  // still has a negative y after the cut and gets no record.
  const int cut = std::max(std::min(-y, height - 1), lead);
  if (clipCode == 0 && cut > 0) {
    y += cut;
    height -= cut;
    clipCode = (static_cast<U>(cut << 8) & 0xFFFF) | static_cast<U>(width & 0xFF) << 16 |
               static_cast<U>(height) << 24;
  }
  const std::uint8_t side = hud_side_of(sprite, x, width);
  const std::uint8_t kind = (sprite >= 168 && sprite <= 197) || sprite == 14 || sprite == 15 || sprite == 20 ? 1
                            : hit_mark_sprite(sprite)                                                        ? 2
                                                                                                             : 0;
  forTableCells(l, x, y, width, height, [&](std::size_t k, int c, int r) {
    // Records starting under the new sprite are removed. The sprite's own record must therefore be
    // written after this loop.
    cellSprite[k] = 0;
    // Cells holding text on layer 0 get neither side nor kind from a sprite placed over them.
    const bool text = l == 0 && textMask[static_cast<std::size_t>(r * kCells + c)] != 0;
    cellSide[k] = text ? 0 : side;
    cellKind[k] = text ? 0 : kind;
  });
  if (x >= 0 && x < kCells && y >= 0 && y < kCells) {
    const auto k = static_cast<std::size_t>(l * 4096 + y * kCells + x);
    // The added bit tells sprite 0 from an empty cell, which holds 0.
    cellSprite[k] = sprite | 0x10000;
    cellClip[k] = clipCode;
  }
}

void Runtime::pc_cells_clear(U layer, I x, I y, I width, I height) {
  if (!inLayers(layer)) return;
  // Drops only the sprite records; tiles, sides, kinds and text marks stay.
  forTableCells(layerIndex(layer), x, y, width, height, [&](std::size_t k, int, int) { cellSprite[k] = 0; });
}

void Runtime::cardLatchFlush() {
  // Values go out in the order they were drawn, so the later of two writes to one cell wins.
  // Clearing the list keeps them from being written again.
  for (const auto& [at, value] : cardLatch) mem.set16(at, value);
  cardLatch.clear();
}

std::uint8_t Runtime::hud_side_of(U sprite, I x, I width) {
  if (!hud_player_sprite(sprite)) return 0;
  // Side 1 must end before column 32 and side 2 start at 31 or later. A sprite at 10, 8 wide, is
  // on side 1; one at 20, 20 wide, straddles the middle and gets 0.
  return x + width < 32 ? 1 : x >= 31 ? 2 : 0;
}

bool Runtime::hit_mark_sprite(U sprite) { return (sprite >= 40 && sprite <= 45) || (sprite >= 625 && sprite <= 629); }

bool Runtime::hud_player_sprite(U sprite) {
  static constexpr U kFixed[] = {14, 15, 16, 20, 54, 64, 165, 263, 275, 276};
  if ((sprite >= 168 && sprite <= 197) || std::find(std::begin(kFixed), std::end(kFixed), sprite) != std::end(kFixed))
    return true;
  // The remaining sprites are listed in emulated memory; while that is unmapped only the fixed
  // ones count.
  if (!mem.host(kHudSprites32)) return false;
  for (U k = 0; k < 4; ++k)
    if (mem.u32(kHudSprites32 + 4 * k) == sprite) return true;
  for (U k = 0; k < 10; ++k)
    if (static_cast<U>(static_cast<I>(mem.s16(kHudSprites16 + 2 * k))) == sprite) return true;
  return false;
}

}  // namespace vesk::game
