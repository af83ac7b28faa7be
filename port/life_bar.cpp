// The boss life bar: 38 cells of 8 units that follow the boss's life by at
// most 3 units a sprite frame, and blink for 60 sprite frames when the bar
// closes. The bosses' bar tasks drive it once a frame.
#include <algorithm>

#include "port/game.h"

namespace vesk::port {

namespace {

// The bar record's own fields; its up byte and maximum are in the layout.
constexpr std::uint32_t kClosing = 0x543531;
constexpr std::uint32_t kX = 0x543532;
constexpr std::uint32_t kY = 0x543534;
constexpr std::uint32_t kShown = A::kLifeBarShown;
constexpr std::uint32_t kState = 0x54353C;
constexpr std::uint32_t kLastFrame = 0x54353E;
constexpr std::uint32_t kBlink = 0x543540;
constexpr std::uint32_t kList = 0x1004000;
constexpr std::uint32_t kPartCells = 0xC6830;  // sprites of cells holding 0..7 units
constexpr std::int32_t kFrameSprite = 261, kFullCell = 228, kEmptyCell = 260;
constexpr std::int32_t kCells = 38, kLength = 304;
constexpr std::int32_t kBank = 1, kSet = 228;

}  // namespace

// Arms the bar for life_bar_update, which does nothing while the up byte is 0. The sprite bank
// loaded here stays loaded until the closing blink ends.
template <class L>
void Game<L>::life_bar_init(I x, I y, I maximum) {
  mem.set8(L::kLifeBarUp, 1);
  mem.set8(kClosing, 0);
  // Starting from 0 makes the bar fill up from empty; a full 304 units takes 102 steps.
  mem.set16(kShown, 0);
  // One behind the current frame, so that an update in this same frame is not taken for a repeat.
  mem.set16(kLastFrame, static_cast<std::uint16_t>(mem.u32(L::kSpriteFrame) - 1));
  mem.set16(kX, static_cast<std::uint16_t>(x));
  mem.set16(kY, static_cast<std::uint16_t>(y));
  mem.set16(L::kLifeBarMaximum, static_cast<std::uint16_t>(maximum));
  sprite_bank_load(kBank, kSet);
}

// Returns 0 after a normal draw, -1 once when the blink has ended and the bar is down, and
// otherwise the value passed in.
template <class L>
typename Game<L>::I Game<L>::life_bar_update(I value, I closing) {
  if (mem.u8(L::kLifeBarUp) == 0) return value;
  const std::uint16_t frame = static_cast<std::uint16_t>(mem.u32(L::kSpriteFrame));
  if (frame == mem.u16(kLastFrame)) return value;
  mem.set16(kLastFrame, frame);
  const I x = mem.s16(kX), y = mem.s16(kY);
  if (mem.u8(kClosing) == 1) {
    const std::uint16_t state = mem.u16(kState);
    if (state == 0) {
      mem.set16(kBlink, 60);
      mem.set16(kState, 1);
    } else if (state != 1) {
      return value;
    }
    const std::uint16_t blink = mem.u16(kBlink);
    mem.set16(kBlink, static_cast<std::uint16_t>(blink - 1));
    if (blink == 1) {
      sprite_bank_free(kBank);
      mem.set8(L::kLifeBarUp, 0);
      return -1;
    }
    // Bit 1 of the count alternates every two frames: 59 and 58 draw the cells, 57 and 56 the
    // frame sprite alone.
    if ((blink - 1) & 2) {
      sprite_draw_anim(kList, 1, 0, x, y, kFrameSprite);
      life_bar_draw(value);
    } else {
      sprite_draw(kList, x, y, kFrameSprite);
    }
    return value;
  }
  sprite_draw_anim(kList, 1, 0, x, y, kFrameSprite);
  life_bar_draw(value);
  // The request is latched, so later calls blink whatever they pass; state 0 makes the next one
  // load the blink count.
  if (closing != 0) {
    mem.set8(kClosing, 1);
    mem.set16(kState, 0);
  }
  return 0;
}

template <class L>
void Game<L>::life_bar_draw(I value) {
  const I maximum = mem.s16(L::kLifeBarMaximum);
  // The product is taken in 64 bits so it cannot overflow. Life 50 of 200 gives 76 units.
  const I target = maximum == 0 ? 0 : static_cast<I>(std::int64_t{value} * kLength / maximum);
  const I shown = mem.s16(kShown);
  const I next = shown < target ? std::min(shown + 3, target)
                                : shown > target ? std::max(shown - 3, target) : target;
  mem.set16(kShown, static_cast<std::uint16_t>(next));
  const I x = mem.s16(kX), y = mem.s16(kY);
  for (I j = 1; j <= kCells; ++j) {
    // Units left for cell j. With next = 20, cells 1 and 2 are full, cell 3 takes table entry 4
    // and cell 4 on are empty.
    const I r = next - 8 * (j - 1);
    const I sprite = r >= 8  ? kFullCell
                     : r < 0 ? kEmptyCell
                             : mem.s16(kPartCells + 2 * static_cast<U>(r));
    sprite_draw_anim(kList, 1, 0, x + j, y + 1, sprite);
  }
}

template void Game<A>::life_bar_init(I, I, I);
template Game<A>::I Game<A>::life_bar_update(I, I);
template void Game<A>::life_bar_draw(I);

}  // namespace vesk::port
