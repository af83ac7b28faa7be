// The arcade board's 2D picture: four scrolling tile layers of the board's
// 2D memory composed into RGBA pictures of its 496 x 384 screen, whole or
// sorted into three pictures by an owner map (for wide screens), with the
// colours passed through the player's black level.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace vesk::assets {

class Arcade2D {
 public:
  static constexpr int kWidth = 496;
  static constexpr int kHeight = 384;
  static constexpr std::size_t kPictureBytes = std::size_t(kWidth) * kHeight * 4;
  // Offsets in the 2D video memory.
  static constexpr std::size_t kTileMaps = 0x0000;  // 0x2000 a layer
  static constexpr std::size_t kHScroll = 0xA000;   // 2 bytes a layer
  static constexpr std::size_t kVScroll = 0xA008;   // 2 bytes a layer; bit 15: the layer is off
  static constexpr std::size_t kCellSelect[2] = {0xC000, 0xD000};  // layers 0-1, 2-3: 8 bytes a line
  static constexpr std::size_t kVideoBytes = 0xD000 + 8 * kHeight;
  static constexpr std::size_t kOwnerBytesPerLayer = 0x1000;

  // The entries of the given priority (of one owner when an owner map is
  // given) into out; true when some pixel was drawn.
  static bool compose(const std::uint8_t* vram, const std::uint8_t* patterns, const std::uint8_t* palette,
                      bool priority, std::vector<std::uint8_t>& out, const std::uint8_t* owners = nullptr,
                      int owner = -1);
  // The entries of the given priority into the picture of their owner byte
  // (0-2; others are dropped), or all into picture 0 without an owner map.
  static void composeSides(const std::uint8_t* vram, const std::uint8_t* patterns, const std::uint8_t* palette,
                           bool priority, const std::uint8_t* owners, std::array<std::vector<std::uint8_t>, 3>& outs,
                           std::array<bool, 3>& drawn);
};

}  // namespace vesk::assets
