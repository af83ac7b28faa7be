// The stage cards and the scene skip: the opening title over a grey palette,
// the chapter card with its animated emblem, each on the 2D layer for a set
// time that a trigger pull may cut short, and the watch that skips the rest
// of a skippable cut scene.
#include "port/game.h"

namespace vesk::port {

namespace {

constexpr std::uint32_t kTitleWait = 0x9B040, kCardFrame = 0x9B1C0, kSkipWatch = 0x9C250, kSkipEnd = 0x9C2C0;
constexpr std::uint32_t kPaletteRestore = 0x1A710;

// The 2D layers by their 2D-memory address, and the block the gun flash fills.
constexpr std::uint32_t kTitleLayer = 0x1000000, kEmblemLayer = 0x1002000, kCardLayer = 0x1004000;
constexpr std::uint32_t kFlashBlock = 0x100C000;

// Program ROM: a chapter's five card sprites by text region (20 bytes a
// chapter), and each sprite's bank (16-bit).
constexpr std::uint32_t kCardSprites = 0xCD4C0, kSpriteBanks = 0xA9B60;

constexpr std::int32_t kTitleBank = 47, kTitleSprite = 129;
constexpr std::int32_t kEmblemBank = 44, kEmblemSprite = 125, kEndSprite = 162;
constexpr std::uint32_t kTitleOn = 0x10, kCardOn = 0x20;
constexpr std::uint32_t kTitleDone = 249, kCardDone = 248;
constexpr std::int32_t kCardSkipFrom = 120;

// Camera slot 0's current and end frames.
constexpr std::uint32_t kPathFrame = 0x80, kPathEnd = 0x84;

}  // namespace

template <class L>
void Game<L>::kind172_opening_title(U title) {
  if (text_region() == 0) {
    sprite_bank_load(kTitleBank, kTitleSprite);
    sprite_draw_anim(kTitleLayer, 1, 0, 0, 0, kTitleSprite);
  }
  mem.set32(L::kModeFlags, mem.u32(L::kModeFlags) | kTitleOn);
  palette_grey_build();
  // The region byte itself, not the text region, picks the timings.
  const bool brief = mem.u8(L::kRegion) != 0;
  mem.set32(title + 80, brief ? 60 : 180);
  mem.set32(title + 84, brief ? 30 : 120);
  mem.set32(title, kTitleWait);
}

// The timer of a card: true when it ends this frame, by a skip request once
// the timer has come down to the threshold or by running out.
template <class L>
bool Game<L>::card_timer_done(U card, I skipFrom) {
  const I left = mem.s32(card + 80);
  mem.set32(card + 80, static_cast<U>(left - 1));
  return (left <= skipFrom && mem.u8(L::kSkipRequest) != 0) || left - 1 < 1;
}

template <class L>
void Game<L>::kind172_title_wait(U title) {
  if (!card_timer_done(title, mem.s32(title + 84))) return;
  if (text_region() == 0) {
    sprite_draw(kTitleLayer, 0, 0, kTitleSprite);
    sprite_bank_free(kTitleBank);
  }
  mem.set8(L::kItemFlags + kTitleDone, 1);
  mem.set32(L::kModeFlags, mem.u32(L::kModeFlags) & ~kTitleOn);
  vblank_callback_add(kPaletteRestore);
  task_exit();
}

template <class L>
auto Game<L>::chapter_card_sprite() -> U {
  const U chapter = static_cast<U>(static_cast<I>(mem.s8(L::kChapter)));
  return mem.u32(kCardSprites + 20 * chapter + 4 * static_cast<U>(text_region()));
}

template <class L>
void Game<L>::kind177_chapter_card(U card) {
  const U sprite = chapter_card_sprite();
  mem.set32(L::kModeFlags, mem.u32(L::kModeFlags) | kCardOn);
  sprite_bank_load(mem.s16(kSpriteBanks + 2 * sprite), static_cast<I>(sprite));
  sprite_draw_anim(kCardLayer, 1, 0, 0, 0, sprite);
  gun_flash_on(kFlashBlock);
  sprite_bank_load(kEmblemBank, kEmblemSprite);
  sprite_draw_anim(kEmblemLayer, 1, 0, 28, 1, kEmblemSprite);
  mem.set8(L::kSkipRequest, 0);
  mem.set32(card + 80, 180);
  mem.set32(card, kCardFrame);
}

// The emblem redraws one half a frame, the top on odd frames: each of its
// three pictures shows for two frames.
template <class L>
void Game<L>::kind177_chapter_card_frame(U card) {
  const U f = mem.u32(L::kFrameCounter);
  const bool top = (f & 1) != 0;
  const U picture = top ? (f + 1) % 6 / 2 : f % 6 / 2;
  sprite_draw_clipped(kEmblemLayer, 1, 0, 0, 0, 0, 61, top ? 0 : 24, top ? 23 : 47,
                      static_cast<U>(kEmblemSprite) + picture);
  if (!card_timer_done(card, kCardSkipFrom)) return;
  const U sprite = chapter_card_sprite();
  sprite_draw(kCardLayer, 0, 0, static_cast<I>(sprite));
  gun_flash_off(kFlashBlock);
  sprite_draw_anim(kEmblemLayer, 1, 0, 0, 0, kEndSprite);
  sprite_bank_free(mem.s16(kSpriteBanks + 2 * sprite));
  sprite_bank_free(kEmblemBank);
  mem.set8(L::kItemFlags + kCardDone, 1);
  mem.set32(L::kModeFlags, mem.u32(L::kModeFlags) & ~kCardOn);
  task_exit();
}

template <class L>
void Game<L>::kind178_scene_skip(U watch) {
  mem.set8(L::kSkipRequest, 0);
  mem.set32(watch, kSkipWatch);
  kind178_scene_skip_frame(watch);
}

// Lives only inside a skippable stretch. A skip request ends camera slot 0's
// path at its next step and raises the scene skip flag until the next frame.
template <class L>
void Game<L>::kind178_scene_skip_frame(U watch) {
  if (mem.u32(L::kSkippable) == 0) return task_exit();
  if (mem.u8(L::kSkipRequest) == 0) return;
  mem.set32(L::kSkipping, 1);
  mem.set32(cam_rec(0) + kPathEnd, mem.u32(cam_rec(0) + kPathFrame));
  mem.set8(L::kSkipRequest, 0);
  mem.set32(L::kSceneSkipped, 1);
  mem.set32(watch, kSkipEnd);
}

template <class L>
void Game<L>::kind178_scene_skip_end(U) {
  mem.set32(L::kSceneSkipped, 0);
  task_exit();
}

template void Game<A>::kind172_opening_title(U);
template bool Game<A>::card_timer_done(U, I);
template void Game<A>::kind172_title_wait(U);
template auto Game<A>::chapter_card_sprite() -> U;
template void Game<A>::kind177_chapter_card(U);
template void Game<A>::kind177_chapter_card_frame(U);
template void Game<A>::kind178_scene_skip(U);
template void Game<A>::kind178_scene_skip_frame(U);
template void Game<A>::kind178_scene_skip_end(U);

}  // namespace vesk::port
