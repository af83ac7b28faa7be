// What the HUD reads of the board's 2D memory and of the arcade program's
// tables, shared by the HUD's files.
#pragma once

#include <cstdint>

namespace vesk::game::hud {

// The 2D memory: the 64 KB cell block at board2d::kLayers (four planes of
// 64 x 64 16-bit cells and the chip's registers) and the tile pages.
inline constexpr std::uint32_t kCellBlockBytes = 0x10000;
inline constexpr std::uint32_t kTilePages = 0x1080000;
// The arcade program's 8 x 8 text tiles in the data ROM (32 bytes a
// character; the tile pages hold them too) and their 16 colour words.
inline constexpr std::uint32_t kTextTiles = 0x2EF3870;
inline constexpr std::uint32_t kTextColours = 0x168A0;
// The plane-2 word the cover picture keeps in its first cell.
inline constexpr std::uint32_t kCoverCell = 0x1004000;
// The 2D word that stays non-zero while the ending's last cards are up.
inline constexpr std::uint32_t kEndingCell = 0x10057FA;

// The picture records of the arcade program: tile blocks, palettes and
// cell map (board2d::kSpriteSheets), 12 bytes a picture.
inline constexpr std::uint32_t kPictures = 0xA6590;

// The seats' label codes in the data ROM, 12 bytes a seat.
inline constexpr std::uint32_t kLabelCodes = 0xCA6D8;
inline constexpr std::uint32_t kLabelBytes = 12;

// The runtime's cell planes: 4096 cells a plane.
inline constexpr int kPlaneCells = 4096;
// Cells of plane 2 that show a full-screen wide card.
inline constexpr std::uint32_t kWideCards[3] = {0x10243, 0x10244, 0x10106};

}  // namespace vesk::game::hud
