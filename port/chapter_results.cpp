// The results screens: the chapter clear (scores, rescued hostages, bonus
// lives, a shot skips ahead), the final results with each seat's grade, and
// the grey scene that the scripts hold for a while. The score grade lives
// here too.
#include <utility>

#include "port/game.h"

namespace vesk::port {

namespace {

// The next table begins 32 bytes on, so there are rows for chapters 0 to 3 only.
constexpr std::uint32_t kBonusByChapter = 0xCD510;  // 8 bytes a chapter: the bonus for 0..7 rescued
constexpr std::uint32_t kFinalPanels = 0xCD530;     // signed halves: seat 0's panel picture, seat 1's
constexpr std::uint32_t kGradeCaptions = 0xCD534;   // signed halves: the caption bases of seats 0 and 1
constexpr std::uint32_t kBonusGiven = 0x543AA0;
constexpr std::uint32_t kResultsDone = A::kItemFlags + 254;
constexpr std::uint32_t kGreyAsked = A::kItemFlags + 252;
constexpr std::uint32_t kClearShowing = 0x10;  // game flags bit while the chapter clear runs
constexpr std::uint32_t kHud = 0x1000000, kFront = 0x1004000;
// An object's first word holds the routine of its present state; storing one of these there is how
// the screens below change state.
constexpr std::uint32_t kResults = 0x9B9F0, kHold = 0x9BC00, kEnd = 0x9BDC0, kFinalFrame = 0x9C200,
                        kGreyWait = 0x9B620, kGreyHold = 0x9B660;
constexpr std::int32_t kInPlay = 5, kFinished = 7;
constexpr std::uint32_t kTimer = 80, kParameter = 112;  // object fields
// Player record fields.
constexpr std::uint32_t kScore = 8, kLives = 12, kGrade = 20;

// The reveals of the chapter clear by the timer before its step; a picture
// and its place.
struct Reveal {
  std::int32_t timer, column, row;
  std::uint32_t picture;
};
// The four reveals are 60 steps apart. The timer starts at 480 and is compared before its step, so
// 421 comes up on the 60th pass, 361 on the 120th, 301 on the 180th and 241 on the 240th.
constexpr Reveal kHostagesLabel{421, 17, 15, 218}, kBonusLabel{301, 18, 25, 219};
constexpr std::int32_t kCountAt = 361, kBonusAt = 241;
constexpr std::uint32_t kCountPicture = 198, kBonusPicture = 208, kDigitPicture = 385, kGradePicture = 377;

// The chapter clear's label and score places of a seat: label column and
// row, score column, row and the odd seats' column offset.
struct ScorePlace {
  std::int32_t labelColumn, labelRow, column, row, oddOffset;
};
// Seats 0 and 1 are at the bottom, 2 and 3 at the top. The offset counts for odd seats only, so
// seats 1 and 3 have their scores at column 10 + 33 = 43.
constexpr ScorePlace kScorePlaces[] = {{8, 32, 10, 35, 0}, {41, 32, 10, 35, 33}, {8, 1, 10, 4, 33}, {41, 1, 10, 4, 33}};

// The grade thresholds: a score above row g - 1's gives grade g (set 1, any other set).
constexpr std::int32_t kTopScore = 61999;
// Each row must fall from left to right, since score_rank_get takes the first threshold the score
// beats.
constexpr std::int32_t kGradeRows[2][6] = {{54999, 48999, 42999, 36999, 30999, 24999},
                                           {47999, 36999, 30999, 24999, 18999, 12999}};

}  // namespace

// Eight or more rescued count as seven, the last byte of the chapter's row: chapter 1 with 9
// rescued reads 0xCD510 + 8 + 7.
template <class L>
typename Game<L>::I Game<L>::kind176_bonus_lives() {
  const U rescued = mem.u16(L::kHostagesRescued);
  return mem.u8(kBonusByChapter + 8 * mem.u8(L::kChapter) + (rescued < 8 ? rescued : 7));
}

template <class L>
void Game<L>::kind176_backdrop_draw() {
  gx(33);
  gx(18, {fbits(0.0f), fbits(-10.0f), fbits(40.0f)});
  gx(21, {0x8000});
  geo_draw_model(1630);
  gx(6);
}

template <class L>
void Game<L>::kind176_score_draw(I seat, I column, I row, I oddOffset) {
  const I score = mem.s32(seat_record(seat) + kScore);
  const I c = (seat & 1) != 0 ? column + oddOffset : column;
  // Right-aligned in six places of two cells, leading places blank.
  constexpr I kPlaces[] = {100000, 10000, 1000, 100, 10, 1};
  // A place is drawn once the score reaches it, so 4070 skips two places and draws 4, 0, 7, 0 from
  // column c + 4. The units are drawn whatever the score, so 0 shows as a single digit.
  for (I k = 0; k < 6; ++k) {
    const I place = kPlaces[k];
    if (place == 1 || score >= place)
      sprite_draw_anim(kHud, 1, 0, c + 2 * k, row, kDigitPicture + static_cast<U>(score / place % 10));
  }
}

template <class L>
void Game<L>::kind176_bonus_add() {
  const I bonus = kind176_bonus_lives();
  sprite_draw_anim(kHud, 1, 0, 42, 25, kBonusPicture + static_cast<U>(bonus));
  const I cap = mem.u8(L::kMostLives);
  // Seats are not checked for being in play: each record gets the bonus. With a cap of 9, 8 lives
  // and a bonus of 2 give 9.
  for (I seat = 0; seat < (coop4_on() ? 4 : 2); ++seat) {
    const U at = seat_record(seat) + kLives;
    const I lives = mem.s32(at) + bonus;
    mem.set32(at, static_cast<U>(lives >= cap ? cap : lives));
  }
  mem.set8(kBonusGiven, 1);
}

template <class L>
typename Game<L>::I Game<L>::kind176_chapter_clear(U obj) {
  if (mem.u16(L::kGreyUp) != 0) palette_restore_vblank();
  sound_send3(0xA01005);
  constexpr std::pair<I, I> kBanks[] = {{43, 167}, {42, 166}, {58, 198}, {54, 291}, {61, 385}};
  // The banks are loaded before the first picture is drawn. Some set numbers are also picture
  // bases: 198 for the rescued count, 385 for the digits.
  for (auto [bank, set] : kBanks) sprite_bank_load(bank, set);
  sprite_draw_anim(kFront, 1, 0, 0, 0, 167);
  sprite_draw_anim(kFront, 0, 0, 13, 7, 166);
  for (I seat = 0; seat < (coop4_on() ? 4 : 2); ++seat) {
    if (seat_state(seat) != kInPlay) continue;
    const ScorePlace& p = kScorePlaces[seat];
    sprite_draw_anim(kHud, 1, 0, p.labelColumn, p.labelRow, 291);
    kind176_score_draw(seat, p.column, p.row, p.oddOffset);
  }
  // Both bytes may still be set from before: an old bonus mark would make the hold state leave out
  // the bonus, and an old skip request would cut the reveals short.
  mem.set8(kBonusGiven, 0);
  mem.set8(L::kSkipRequest, 0);
  mem.set32(L::kShotsLive, 0);
  mem.set32(L::kModeFlags, mem.u32(L::kModeFlags) | kClearShowing);
  mem.set32(obj + kTimer, 480);
  mem.set32(obj, kResults);
  // The first results pass runs at once, so the backdrop is there from the first frame and the
  // timer's 480 is used up in this call.
  return kind176_results(obj);
}

template <class L>
typename Game<L>::I Game<L>::kind176_results(U obj) {
  const I b = mem.s32(obj + kTimer);
  mem.set32(obj + kTimer, static_cast<U>(b - 1));
  // A skip is not looked at until the timer is below 421, so a shot in the first 60 passes takes
  // effect on the 61st. Unskipped, the results are reported done on the 480th pass.
  if (b < kHostagesLabel.timer) {
    if (mem.u8(L::kSkipRequest) != 0) {
      mem.set32(obj, kHold);
    } else if (b <= 1) {
      mem.set8(kResultsDone, 1);
      mem.set32(L::kModeFlags, mem.u32(L::kModeFlags) & ~kClearShowing);
    }
  }
  const U rescued = mem.u16(L::kHostagesRescued);
  if (b == kHostagesLabel.timer) sprite_draw_anim(kHud, 1, 0, kHostagesLabel.column, kHostagesLabel.row, kHostagesLabel.picture);
  if (b == kCountAt) sprite_draw_anim(kHud, 1, 0, 41, 13, kCountPicture + rescued);
  if (b == kBonusLabel.timer) sprite_draw_anim(kHud, 1, 0, kBonusLabel.column, kBonusLabel.row, kBonusLabel.picture);
  // This still runs on the pass that accepts a skip. If that is the bonus pass, kBonusGiven is set
  // here and keeps the hold state from adding the lives again.
  if (b == kBonusAt) kind176_bonus_add();
  kind176_backdrop_draw();
  return 0;
}

// Runs for one pass after a skip: it draws every reveal, whether or not it was already up, gives
// the bonus if still owed, and leaves only the backdrop to the end state.
template <class L>
typename Game<L>::I Game<L>::kind176_results_hold(U obj) {
  mem.set32(obj, kEnd);
  mem.set8(kResultsDone, 1);
  mem.set32(L::kModeFlags, mem.u32(L::kModeFlags) & ~kClearShowing);
  sprite_draw_anim(kHud, 1, 0, kHostagesLabel.column, kHostagesLabel.row, kHostagesLabel.picture);
  sprite_draw_anim(kHud, 1, 0, 41, 13, kCountPicture + mem.u16(L::kHostagesRescued));
  sprite_draw_anim(kHud, 1, 0, kBonusLabel.column, kBonusLabel.row, kBonusLabel.picture);
  if (mem.u8(kBonusGiven) == 0) kind176_bonus_add();
  kind176_backdrop_draw();
  return 0;
}

template <class L>
typename Game<L>::I Game<L>::kind176_results_end(U) {
  kind176_backdrop_draw();
  return 0;
}

template <class L>
void Game<L>::kind179_chapter_results(U obj) {
  if (mem.u16(L::kGreyUp) != 0) palette_restore_vblank();
  constexpr std::pair<I, I> kBanks[] = {{50, 375}, {61, 377}, {65, 437}, {66, 446}};
  for (auto [bank, set] : kBanks) sprite_bank_load(bank, set);
  text_layers_clear();
  const bool finished[] = {seat_state(0) == kFinished, seat_state(1) == kFinished};
  // The number of seats that finished, which picks the grade thresholds: one alone is graded by
  // the stricter row.
  const I set = (finished[0] ? 1 : 0) + (finished[1] ? 1 : 0);
  for (I seat = 0; seat < 2; ++seat) {
    if (!finished[seat]) continue;
    const I column = 31 * seat;
    const U s = static_cast<U>(seat);
    sprite_draw_anim(kFront, 1, 0, column, 0, static_cast<U>(mem.s16(kFinalPanels + 2 * s)));
    kind176_score_draw(seat, 8, 42, 31);
    const I g = score_rank_get(seat, set);
    mem.set32(seat_record(seat) + kGrade, static_cast<U>(g));
    sprite_draw_anim(kHud, 1, 0, column, 0, kGradePicture + static_cast<U>(g));
    // Captions run against the grades: grade 0 takes the base + 7 and grade 7 the base itself.
    sprite_draw_anim(kHud, 1, 0, column + 6, 30, static_cast<U>(mem.s16(kGradeCaptions + 2 * s) - g + 7));
  }
  mem.set32(obj + kTimer, 240);
  mem.set32(obj, kFinalFrame);
  // The first frame is counted here, so the done flag goes up on the 240th count.
  kind179_chapter_results_frame(obj);
}

template <class L>
void Game<L>::kind179_chapter_results_frame(U obj) {
  const I b = mem.s32(obj + kTimer);
  mem.set32(obj + kTimer, static_cast<U>(b - 1));
  if (b <= 1) mem.set8(kResultsDone, 1);
}

template <class L>
void Game<L>::kind182_grey_scene(U obj) {
  mem.set32(obj, kGreyWait);
  kind182_wait(obj);
}

template <class L>
void Game<L>::kind182_wait(U obj) {
  // Leaving here needs no palette restore, as the grey one is built only further down.
  if (mem.u32(L::kSceneSkipped) != 0) return task_exit();
  if (mem.u8(kGreyAsked) == 0) return;
  palette_grey_build();
  mem.set32(obj, kGreyHold);
  // The hold ends when its count is exactly 1, so the parameter should be at least 1: 30 restores
  // the palette on the 30th hold pass.
  mem.set32(obj + kTimer, static_cast<U>(mem.s16(obj + kParameter)));
}

template <class L>
void Game<L>::kind182_grey_hold(U obj) {
  const I b = mem.s32(obj + kTimer);
  mem.set32(obj + kTimer, static_cast<U>(b - 1));
  // The palette goes back before the task ends, on a skip as well, since no later pass of this
  // task could do it.
  if (b == 1 || mem.u32(L::kSceneSkipped) != 0) {
    palette_restore_vblank();
    task_exit();
  }
}

template <class L>
typename Game<L>::I Game<L>::score_rank_get(I seat, I set) {
  const I score = mem.s32(L::kSeats + L::kSeatBytes * static_cast<U>(seat) + kScore);
  if (score > kTopScore) return 0;
  // A score of 50000 is grade 2 in the first row, being above 48999 but not 54999, and grade 1 in
  // the second, being above 47999. A score equal to a threshold falls to the next grade.
  const auto& rows = kGradeRows[set == 1 ? 0 : 1];
  for (I g = 1; g <= 6; ++g)
    if (score > rows[g - 1]) return g;
  return 7;
}

template Game<A>::I Game<A>::kind176_bonus_lives();
template void Game<A>::kind176_backdrop_draw();
template void Game<A>::kind176_score_draw(I, I, I, I);
template void Game<A>::kind176_bonus_add();
template Game<A>::I Game<A>::kind176_chapter_clear(U);
template Game<A>::I Game<A>::kind176_results(U);
template Game<A>::I Game<A>::kind176_results_hold(U);
template Game<A>::I Game<A>::kind176_results_end(U);
template void Game<A>::kind179_chapter_results(U);
template void Game<A>::kind179_chapter_results_frame(U);
template void Game<A>::kind182_grey_scene(U);
template void Game<A>::kind182_wait(U);
template void Game<A>::kind182_grey_hold(U);
template Game<A>::I Game<A>::score_rank_get(I, I);

}  // namespace vesk::port
