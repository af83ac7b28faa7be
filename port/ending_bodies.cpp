// The players' characters in the ending: the scripts spawn player 1 and
// player 2, each in a variant of either branch. A body takes its type from
// the character set or the chosen characters, plays a short choreography
// timed by the camera path, moves its mouth in the talk windows, and ends
// when the ending's branch changes. Three of them keep the stage props in
// place around them by moving a shared stage origin instead of themselves.
#include "port/game.h"

namespace vesk::port {

namespace {

constexpr std::uint32_t kStageOrigin = 0x5433C4;  // 3 floats: the props are drawn at their places minus it
constexpr std::uint32_t kPathSeen = 0x5433D0;     // the camera path of the previous frame
constexpr std::uint32_t kPathSeenB = 0x5433D4;    // the same, for the player-2 b body
constexpr std::uint32_t kPlayer1Types = 0xCA690, kPlayer2Types = 0xCA694;
constexpr std::uint32_t kTurnFrameA = 0x2AB64, kTurnFrameB = 0x2AB80, kTalkLoopFrame = 0xC8A4C;
constexpr std::int32_t kLyingType = 34, kFaceRole = 1;
constexpr float kDropY = -1.2f, kStageZ = 2394.0f;
constexpr std::uint32_t kRise = 347, kTalkTurn = 669;

struct Faces {
  std::uint32_t still, rest, base;
};
constexpr Faces kFirstFaces{43, 1864, 1865}, kSecondFaces{641, 642, 643};

struct TalkWindow {
  std::uint32_t path;
  float from, to;  // path times, to excluded
};

// A body's choreography: the wait, the rise, a turn at a path time, the
// settle into its talk motion, the turn back and, for player 1, a hold until
// path time 500 before its last talk.
struct Dance {
  bool secondPlayer;
  std::int32_t special;  // a body type that keeps its face
  std::int32_t wait;
  std::int32_t turnStep;
  std::uint32_t turnPath;
  std::uint32_t turnFrameWord;  // 0: the turn's path time is turnAt itself
  float turnAt;
  std::uint32_t turnMotion, settleMotion, backMotion;
  bool hold;  // the step after the turn back waits for path time 500
  std::int32_t lastStep;
  std::array<TalkWindow, 2> talk;
  std::array<std::array<std::uint32_t, 2>, 2> folds;  // {path, previous path}
};

constexpr Dance kDances[4] = {
    {false, 14, 80, 2, 117, kTurnFrameA, -1, 670, 672, 671, true, 7,
     {{{119, 630, 700}, {}}}, {{{119, 117}, {}}}},
    {false, 14, 200, 5, 124, kTurnFrameB, -181, 670, 672, 671, true, 9,
     {{{124, 300, 390}, {123, 600, 670}}}, {{{123, 124}, {}}}},
    {true, 15, 100, 2, 120, 0, 254, 667, 668, 666, false, 5,
     {{{121, 400, 490}, {}}}, {{{120, 117}, {121, 120}}}},
    {true, 15, 100, 2, 124, kTurnFrameB, -181, 667, 668, 0, false, 5,
     {{{124, 180, 270}, {124, 500, 590}}}, {}},
};
constexpr std::int32_t kP2b = 3;  // its turn holds the step, and it keeps no stage origin

}  // namespace

template <class L>
void Game<L>::ending_p1_a(U obj) {
  ending_body_setup(obj, kPlayer1Types, 0x58CC0, -792.0f, false, 14);
}

template <class L>
void Game<L>::ending_p1_b(U obj) {
  ending_body_setup(obj, kPlayer1Types, 0x59120, -798.772f, true, 14);
}

template <class L>
void Game<L>::ending_p2_a(U obj) {
  ending_body_setup(obj, kPlayer2Types, 0x596F0, -792.0f, true, 15);
}

template <class L>
void Game<L>::ending_p2_b(U obj) {
  ending_body_setup(obj, kPlayer2Types, 0x59B10, -798.772f, true, 15);
}

template <class L>
void Game<L>::ending_body_setup(U obj, U table, U frame, F stageX, bool drop, I special) {
  body_init(obj, ending_body_type(table), mem.u16(obj + 112));
  if (drop) mem.setf32(obj + 36, kDropY);
  mem.set32(obj + 80, 0);
  mem.set32(obj, frame);
  mem.set32(obj + 748, mem.u8(L::kArea));
  const I type = mem.s16(obj + 204);
  if (type == special || type == kLyingType) mem.setf32(obj + 36, kDropY);
  mem.setf32(kStageOrigin, stageX);
  mem.setf32(kStageOrigin + 4, 0);
  mem.setf32(kStageOrigin + 8, kStageZ);
}

template <class L>
typename Game<L>::I Game<L>::ending_body_type(U table) {
  if (chars_on()) return pm_body_type((table != kPlayer1Types ? 1 : 0) + (coop4_bodies_swapped() ? 2 : 0));
  return mem.s32(table + 8 * mem.u32(L::kCharacterSet));
}

template <class L>
void Game<L>::ending_body_head(U obj) {
  mem.set16(obj + 106, 0);
  const bool moving = mem.s16(obj + 96) != 0;
  shadow_setup(moving && (mem.u8(obj + 964) & 0x40) != 0 ? mem.f32(obj + 36) : mem.f32(L::kDefaultFloor));
  object_draw(obj);
  if (!moving) return;
  if ((mem.u8(obj + 966) & 0x20) != 0) mem.set32(obj + 268, mem.u32(obj + 268) + 1);
  mem.set32(obj + 248, mem.u32(obj + 248) + 1);
}

template <class L>
void Game<L>::ending_body_hand(U obj, U rest, U base) {
  // Fifteen mouth frames of three game frames each, then three of the rest face.
  const I r = mem.s32(L::kFrameCounter) % 48;
  body_role_model_set(obj, kFaceRole, r >= 45 ? rest : static_cast<U>(static_cast<I>(base) + r / 3));
}

template <class L>
void Game<L>::ending_body_props() {
  const F x = mem.f32(kStageOrigin), y = mem.f32(kStageOrigin + 4), z = mem.f32(kStageOrigin + 8);
  gx(5);
  gx(18, {fbits(-791.049f - x), fbits(-y), fbits(2027.59f - z)});
  geo_draw_model(7453);
  geo_draw_model(7455);
  gx(6);
  gx(5);
  gx(18, {fbits(-800.0f - x), fbits(-y), fbits(1910.73f - z)});
  gx(21, {0xC000});
  geo_draw_model(7450);
  gx(6);
}

template <class L>
void Game<L>::ending_body_shift(U obj, bool fold) {
  if (fold) {
    mem.setf32(kStageOrigin, mem.f32(kStageOrigin) + mem.f32(obj + 32));
    mem.setf32(kStageOrigin + 8, mem.f32(kStageOrigin + 8) + mem.f32(obj + 40));
    mem.setf32(obj + 32, 0);
    mem.setf32(obj + 40, 0);
  }
  mem.set32(kPathSeen, mem.u32(L::kCameraPath));
}

template <class L>
void Game<L>::ending_body_end(U obj) {
  if (mem.u32(obj + 748) == mem.u8(L::kArea)) return;
  if (const std::int8_t place = mem.s8(obj + 743); place != -1) {
    mem.set8(L::kAttackPlaces + 20 * static_cast<U>(place), 0);
    mem.set8(obj + 743, 0xFF);
  }
  body_free_parts(obj);
  task_exit();
}

template <class L>
void Game<L>::ending_p1_a_frame(U obj) {
  ending_body_frame(obj, 0);
}

template <class L>
void Game<L>::ending_p1_b_frame(U obj) {
  ending_body_frame(obj, 1);
}

template <class L>
void Game<L>::ending_p2_a_frame(U obj) {
  ending_body_frame(obj, 2);
}

template <class L>
void Game<L>::ending_p2_b_frame(U obj) {
  ending_body_frame(obj, 3);
}

template <class L>
void Game<L>::ending_body_frame(U obj, I variant) {
  const Dance& dance = kDances[variant];
  ending_body_head(obj);
  const U path = mem.u32(L::kCameraPath);
  const F f = mem.f32(L::kCameraFrame);
  const I type = mem.s16(obj + 204);

  // The face: the talking model inside a talk window, else the still one.
  const Faces* faces = nullptr;
  if (type != dance.special && type != kLyingType) {
    if (!dance.secondPlayer)
      faces = chars_on() && type != 2 ? (type == 13 ? &kSecondFaces : nullptr) : &kFirstFaces;
    else
      faces = !chars_on() ? &kSecondFaces : type == 2 ? &kFirstFaces : type == 13 ? &kSecondFaces : nullptr;
  }
  if (faces != nullptr) {
    bool talking = false;
    for (const TalkWindow& w : dance.talk) talking = talking || (w.path != 0 && path == w.path && f >= w.from && f < w.to);
    if (talking)
      ending_body_hand(obj, faces->rest, faces->base);
    else
      body_role_model_set(obj, kFaceRole, faces->still);
  }

  // The choreography.
  const I step = mem.s16(obj + 96);
  const bool ended = (mem.u8(obj + 965) & 0x10) != 0;
  const auto go = [&](I next) { mem.set16(obj + 96, static_cast<std::uint16_t>(next)); };
  const auto count = [&](U value) { mem.set32(obj + 248, value); };
  const F turnAt = dance.turnFrameWord != 0 ? static_cast<F>(mem.s32(dance.turnFrameWord) + static_cast<I>(dance.turnAt))
                                            : dance.turnAt;
  const bool turnNow = path == dance.turnPath && f == turnAt;
  const auto turn = [&] {
    mem.set16(obj + 48, static_cast<std::uint16_t>(mem.u16(obj + 48) ^ 0x8000));
    set_motion(obj, dance.turnMotion);
  };
  const bool p2b = variant == kP2b;
  if (step == 0) {
    const I old = mem.s32(obj + 80);
    mem.set32(obj + 80, static_cast<U>(old + 1));
    if (old >= dance.wait) go(1);
  } else if (step == 1) {
    if (ended) {
      set_motion(obj, kRise);
      go(dance.turnStep);
    }
  } else if (p2b && step == dance.turnStep) {
    // The turn plays while the step holds; path time 120 moves on, on any path.
    if (turnNow) turn();
    if (f == 120.0f)
      go(dance.lastStep);
    else
      count(0);
  } else if (step == dance.turnStep) {
    if (turnNow) {
      turn();
      go(step + 1);
    }
  } else if (!p2b && step == dance.turnStep + 1) {
    if (ended) {
      set_motion(obj, dance.settleMotion);
      count(1);
      go(step + 1);
    }
  } else if (!p2b && step == dance.turnStep + 2) {
    if (ended && mem.s16(obj + 246) == 1) {
      set_motion(obj, dance.backMotion);
      count(1);
      go(dance.hold ? step + 1 : dance.lastStep);
    }
  } else if (dance.hold && step == dance.turnStep + 3) {
    if (f == 500.0f) {
      set_motion(obj, kTalkTurn);
      go(dance.lastStep);
    } else if (ended) {
      count(mem.u32(kTalkLoopFrame) - 1);
    }
  } else if (step == dance.lastStep) {
    if (ended) {
      set_motion(obj, dance.settleMotion);
      count(1);
    }
  }

  // The stage origin follows the body at the listed path changes.
  if (p2b) {
    if (path == 123 && mem.u32(kPathSeenB) == 124) {
      mem.setf32(obj + 32, 14.3f);
      mem.setf32(obj + 40, -8.0f);
    }
    mem.set32(kPathSeenB, path);
  } else {
    ending_body_props();
    bool fold = false;
    for (const auto& [now, before] : dance.folds) fold = fold || (now != 0 && path == now && mem.u32(kPathSeen) == before);
    ending_body_shift(obj, fold);
  }
  ending_body_end(obj);
}

template void Game<A>::ending_p1_a(U);
template void Game<A>::ending_p1_b(U);
template void Game<A>::ending_p2_a(U);
template void Game<A>::ending_p2_b(U);
template void Game<A>::ending_body_setup(U, U, U, F, bool, I);
template Game<A>::I Game<A>::ending_body_type(U);
template void Game<A>::ending_body_head(U);
template void Game<A>::ending_body_hand(U, U, U);
template void Game<A>::ending_body_props();
template void Game<A>::ending_body_shift(U, bool);
template void Game<A>::ending_body_end(U);
template void Game<A>::ending_p1_a_frame(U);
template void Game<A>::ending_p1_b_frame(U);
template void Game<A>::ending_p2_a_frame(U);
template void Game<A>::ending_p2_b_frame(U);
template void Game<A>::ending_body_frame(U, I);

}  // namespace vesk::port
