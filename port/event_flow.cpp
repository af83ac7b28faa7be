// The event operations that steer a script: the waits, the skips and jumps on
// the play-time counter and the stage flags, the next script by the route the
// players took, the start of a scene with its route record, and the camera
// operations (jobs into the camera's ring, its run state, the camera-drive
// modes and the words of the scripted camera).
//
// A wait sets the wait flag on its first visit, which ends the frame's loop;
// the visits after it test, and finishing steps past the operation and
// clears the flag. During a skip the frame, item and camera waits pass at
// once and leave the flag as it was.
#include "port/game.h"

namespace vesk::port {

namespace {

constexpr std::uint32_t kFrameCount = 0x520928;   // WAIT_FRM's counter
constexpr std::uint32_t kRouteTables = 0xAAF80;   // a word a chapter: its 16-byte route rows
constexpr std::uint32_t kSlotPresets = 0xAB420;   // preset 0: seven words
constexpr std::uint32_t kDriveSetups = 0xAB484;   // camera mode 1's set-up by sub-mode
constexpr std::uint32_t kSeatRows = 0xA8797;      // byte +7 of the 8-byte rows by player state
constexpr std::uint32_t kDemoStreams = 0x100000;  // a word a demo: its recorded input
constexpr std::uint32_t kLessonInput = 0xC5BC0;
constexpr std::uint32_t kSpriteClear = 0x67C60;   // the sprite-clear task's routine
constexpr std::uint32_t kNop = 0x347A0;
constexpr std::uint32_t kEnd = 0xFFFFFFFF;
// A camera slot's routine and its preset words.
constexpr std::uint32_t kSlotRoutine = 0x4C, kSlotPreset = 0xD0;
constexpr std::uint32_t kBodyVisible = 192;  // player record byte; bit 0 shows the seat's cut-scene body

// Hides the cut-scene bodies of seats 0 and 1.
template <class G>
void hide_seat_bodies(G& game) {
  for (int seat = 0; seat < 2; ++seat) {
    const std::uint32_t at = game.player_rec(seat) + kBodyVisible;
    game.mem.set8(at, static_cast<std::uint8_t>(game.mem.u8(at) & ~1u));
  }
}

}  // namespace

template <class L>
void Game<L>::evt_finish(U bytes) {
  evt_advance(bytes);
  mem.set32(L::kScriptWait, 0);
}

template <class L>
void Game<L>::evt_wait_enemies(U count) {
  if (mem.u32(L::kScriptWait) == 0) return mem.set32(L::kScriptWait, 1);
  if (mem.s32(mem.u32(L::kScriptOp) + 4) >= mem.s16(count) && mem.u32(L::kSeatInPlay) != 0 &&
      mem.u8(L::kEnemyLeft) != 0)
    evt_finish(8);
}

template <class L>
void Game<L>::evt_WAIT_ENNUM() {
  evt_wait_enemies(L::kEnemyCount);
}

template <class L>
void Game<L>::evt_WAIT_ENALV() {
  evt_wait_enemies(L::kLiveEnemies);
}

template <class L>
void Game<L>::evt_WAIT_FRM() {
  if (mem.u32(L::kSkipping) != 0) return evt_advance(8);
  if (mem.u32(L::kScriptWait) == 0) {
    mem.set32(kFrameCount, evt_operand(1));
    return mem.set32(L::kScriptWait, 1);
  }
  I c = mem.s32(kFrameCount);
  if (c >= 0) {
    --c;
    if (c >= 0) return mem.set32(kFrameCount, static_cast<U>(c));
  }
  // The count has run out: the script goes on once a seat is in play.
  if (mem.u32(L::kSeatInPlay) == 0) return mem.set32(kFrameCount, static_cast<U>(c));
  evt_finish(8);
  mem.set32(kFrameCount, 0xFFFFFFFF);
}

template <class L>
void Game<L>::evt_WAIT_ITEM() {
  if (mem.u32(L::kSkipping) != 0) return evt_advance(8);
  if (mem.u32(L::kScriptWait) == 0) return mem.set32(L::kScriptWait, 1);
  if (mem.u8(L::kItemFlags + evt_operand(1)) != 0 && mem.u32(L::kSeatInPlay) != 0) evt_finish(8);
}

template <class L>
void Game<L>::evt_WAIT_CAMJOB() {
  if (mem.u32(L::kSkipping) != 0) return evt_advance(4);
  if (mem.u32(L::kCameraJobs) == 0 && mem.u32(L::kSeatInPlay) != 0) return evt_finish(4);
  mem.set32(L::kScriptWait, 1);
}

template <class L>
void Game<L>::evt_WAIT_CAMFRM() {
  if (mem.u32(L::kSkipping) != 0) return evt_advance(8);
  if (mem.u32(L::kScriptWait) == 0) return mem.set32(L::kScriptWait, 1);
  if (mem.u32(L::kSeatInPlay) == 0) return;
  const I frame = static_cast<I>(evt_operand(1));
  // A path time that is not a number ends the wait.
  const bool done = frame != 0 ? !(static_cast<F>(frame) >= mem.f32(L::kCameraFrame))
                               : mem.s32(L::kCameraFramesLeft) <= 0;
  if (done) evt_finish(8);
}

template <class L>
void Game<L>::evt_SKIP() {
  if (evt_operand(1) != 0) {
    mem.set32(L::kSkippable, 1);
    mem.set32(L::kSceneSkipped, 0);
  } else {
    mem.set32(L::kSkippable, 0);
    mem.set32(L::kSkipping, 0);
  }
  evt_advance(8);
}

template <class L>
void Game<L>::evt_SKPETO() {
  if (mem.u32(L::kChapterTimer) >= evt_operand(1)) return evt_skip_past_end(mem.u32(L::kScriptOp) + 12);
  evt_advance(8);
}

template <class L>
void Game<L>::evt_SKPETU() {
  if (mem.u32(L::kChapterTimer) < evt_operand(1)) return evt_skip_past_end(mem.u32(L::kScriptOp) + 12);
  evt_advance(8);
}

template <class L>
void Game<L>::evt_GMTMF() {
  mem.set32(L::kChapterTimerOn, evt_operand(1));
  evt_advance(8);
}

template <class L>
void Game<L>::evt_GMTAD() {
  mem.set32(L::kChapterTimer, mem.u32(L::kChapterTimer) + evt_operand(1));
  evt_advance(8);
}

template <class L>
void Game<L>::evt_EV3JP1() {
  if (mem.u8(L::kItemFlags + evt_operand(1)) == 1) return mem.set32(L::kScriptOp, evt_operand(2));
  evt_advance(12);
}

template <class L>
void Game<L>::evt_ITEMON() {
  mem.set8(L::kItemFlags + evt_operand(1), 1);
  evt_advance(8);
}

template <class L>
void Game<L>::evt_CLTB() {
  const U p = mem.u32(L::kScriptOp);
  mem.set32(L::kRoomListA, p + 4);
  evt_skip_past_end(p + 4);
}

template <class L>
void Game<L>::evt_KGTB() {
  const U p = mem.u32(L::kScriptOp);
  mem.set32(L::kRoomListB, p + 4);
  evt_skip_past_end(p + 4);
}

template <class L>
void Game<L>::evt_NEXTEV() {
  mem.set8(L::kEventIndex, static_cast<std::uint8_t>(mem.u8(L::kEventIndex) + 1));
  const U c = static_cast<U>(mem.s8(L::kChapter));
  const U lists = mem.u32(evt_event_lists() + 4 * c);
  const auto list = [&](I s) { return mem.u32(lists + 4 * static_cast<U>(s)); };
  const auto row = [&](I s) { return mem.u32(kRouteTables + 4 * c) + 16 * static_cast<U>(s); };
  const auto index = [&] { return 4 * static_cast<U>(mem.s8(L::kEventIndex)); };
  I s = mem.s8(L::kArea);
  if (mem.u32(list(s) + index()) == kEnd) {
    // The sub-list is done: its route row names the next.
    const U r = row(s);
    switch (mem.u8(r)) {
      case 0: s = mem.u8(r + 4); break;
      case 1: s = mem.u8(r + 4 + 4 * static_cast<U>(mem.s8(L::kRouteFlag))); break;
      case 2: s = s + 1; break;
      default: break;
    }
    mem.set8(L::kEventIndex, 1);
    mem.set8(L::kArea, static_cast<std::uint8_t>(s));
  }
  const U next = list(mem.s8(L::kArea));
  if (next != kEnd) {
    mem.set32(L::kScriptOp, mem.u32(next + index()));
    mem.set8(L::kRouteFlag, 0);
    return;
  }
  // No such sub-list: the chapter's script is over, and the fixed script of
  // the chapter table's slot 4 goes on.
  mem.set16(L::kChapterEnded, 1);
  mem.set16(L::kClockHold, 0);
  if (mem.u16(L::kMode) == 4 && mem.u16(L::kSubMode) != 8) {
    mem.set16(L::kSubMode, 5);
    sound_queue_reset();
    sound_send3(0xA00002);
    sound_send3(0xBE5000);
  }
  mem.set8(L::kArea, mem.u8(row(mem.s8(L::kArea) - 1) + 4));
  mem.set32(L::kScriptOp, mem.u32(mem.u32(mem.u32(evt_event_lists() + 16) + 4)));
}

template <class L>
void Game<L>::evt_SCNINIT() {
  for (U k = 0; k < 7; ++k) mem.set32(cam_rec(0) + kSlotPreset + 4 * k, mem.u32(kSlotPresets + 4 * k));
  mem.setf32(L::kCameraFrame, 0.0f);
  mem.set32(L::kCameraNextMode, 1);
  mem.set32(L::kCameraNextDriveMode, 3);
  call_routine(mem.u32(kDriveSetups + 4 * 3), 0);
  mem.set32(L::kCameraHold, 0);
  mem.set32(L::kSpriteFrame, 0);
  mem.set16(L::kClockHold, 0);
  mem.set32(L::kCameraFramesLeft, 0x7FFFFFFF);
  scnin_reset_543530();
  shadow_light_reset(0xC000, 0);
  hide_seat_bodies(*this);
  mem.set32(L::kCameraWalkHeight, 0);
  if (is_demo() != 0) rand_seed(0);
  const U mode = mem.u16(L::kMode);
  U recorded = 0;
  if (mode == 8) {
    mem.set32(L::kStreamAdvance, 0);
    mem.set32(L::kLessonStream, kLessonInput);
    recorded = 1;
  } else if (mode == 3) {
    mem.set32(L::kStreamAdvance, 1);
    mem.set32(L::kDemoStream, mem.u32(kDemoStreams + 4 * mem.u32(L::kDemoIndex)));
    recorded = 1;
  }
  mem.set8(L::kSceneByte, 1);
  mem.set32(L::kDemoPlayback, recorded);
  mem.set8(L::kBothPlacesAttack, 0);
  mem.set32(L::kGroupCount, 0);
  mem.set8(L::kScreenLayerOn, 0);
  evt_advance(4);
  // The route record: this sub-list, then the end mark after it.
  const U record = L::kSceneHistory + L::kSceneHistoryLength * static_cast<U>(mem.s8(L::kChapter));
  const I n = mem.s8(L::kSceneHistoryCount);
  mem.set8(record + static_cast<U>(n), mem.u8(L::kArea));
  mem.set8(L::kSceneHistoryCount, static_cast<std::uint8_t>(n + 1));
  mem.set8(record + static_cast<U>(n + 1), 0xFF);
  if (mode == 8 || mode == 3) scnin_clear_sprites_start();
}

template <class L>
void Game<L>::scnin_reset_543530() {
  mem.set8(L::kLifeBarUp, 0);
}

template <class L>
void Game<L>::scnin_clear_sprites_start() {
  mem.set32(task_create(kSpriteClear, 88) + 80, 4);
}

template <class L>
void Game<L>::evt_CCTB() {
  // The operation is the job record itself: +4 the job type, then one
  // parameter word for every 16 of the type.
  const U p = mem.u32(L::kScriptOp);
  if (mem.u32(L::kSkipping) == 0) {
    const U write = mem.u32(L::kCameraRingWrite);
    mem.set32(L::kCameraRing + 4 * (write & 15), p);
    mem.set32(L::kCameraRingWrite, (write + 1) & 15);
    mem.set32(L::kCameraJobs, mem.u32(L::kCameraJobs) + 1);
  }
  mem.set32(L::kScriptOp, p + 8 + 4 * static_cast<U>(mem.s32(p + 4) / 16));
}

template <class L>
void Game<L>::evt_RNWCJ() {
  mem.set32(L::kCameraRun, evt_operand(1));
  mem.set32(L::kCameraJobs, mem.u32(L::kCameraJobs) + evt_operand(2));
  evt_advance(12);
}

template <class L>
void Game<L>::evt_camdr_set(U p) {
  const U m = mem.u32(p + 4);
  mem.set32(L::kCameraNextMode, 1);
  mem.set32(L::kCameraNextDriveMode, m);
  call_routine(mem.u32(kDriveSetups + 4 * m), 0);
  mem.set32(L::kCameraMode, 1);
  mem.set32(cam_rec(0) + kSlotRoutine, kNop);
  mem.set32(L::kCameraRun, 1);
  mem.set32(L::kCameraBehaviour, 0);
  hide_seat_bodies(*this);
  mem.set32(L::kCameraJobs, mem.u32(L::kCameraJobs) - 1);
  mem.set32(L::kScriptOp, p + 8);
  mem.set32(L::kCameraDriveMode, m);
}

template <class L>
void Game<L>::evt_CAMDR() {
  evt_camdr_set(mem.u32(L::kScriptOp));
}

template <class L>
void Game<L>::evt_CAMDR2() {
  if (mem.u32(L::kScriptWait) == 0) mem.set32(L::kScriptWait, 1);
  // A seat is settled in a state whose row allows it, or with lives left.
  const auto settled = [&](I seat) {
    const U r = player_rec(seat);
    return mem.u8(kSeatRows + 8 * mem.u32(r)) != 0 || mem.s32(r + 12) > 0;
  };
  if (!(settled(0) && settled(1)) && is_demo() == 0) return;
  evt_camdr_set(mem.u32(L::kScriptOp));
  mem.set32(L::kScriptWait, 0);
}

template <class L>
void Game<L>::evt_REMFRM() {
  mem.set32(L::kCameraFramesLeft, evt_operand(1));
  evt_advance(8);
}

template <class L>
void Game<L>::evt_CGMFNSH() {
  mem.set8(L::kCameraFinish, static_cast<std::uint8_t>(evt_operand(1)));
  evt_advance(8);
}

template <class L>
void Game<L>::evt_PYPMD() {
  mem.set32(L::kCameraWalkHeight, evt_operand(1));
  evt_advance(8);
}

template void Game<A>::evt_finish(U);
template void Game<A>::evt_wait_enemies(U);
template void Game<A>::evt_WAIT_ENNUM();
template void Game<A>::evt_WAIT_ENALV();
template void Game<A>::evt_WAIT_FRM();
template void Game<A>::evt_WAIT_ITEM();
template void Game<A>::evt_WAIT_CAMJOB();
template void Game<A>::evt_WAIT_CAMFRM();
template void Game<A>::evt_SKIP();
template void Game<A>::evt_SKPETO();
template void Game<A>::evt_SKPETU();
template void Game<A>::evt_GMTMF();
template void Game<A>::evt_GMTAD();
template void Game<A>::evt_EV3JP1();
template void Game<A>::evt_ITEMON();
template void Game<A>::evt_CLTB();
template void Game<A>::evt_KGTB();
template void Game<A>::evt_NEXTEV();
template void Game<A>::evt_SCNINIT();
template void Game<A>::scnin_reset_543530();
template void Game<A>::scnin_clear_sprites_start();
template void Game<A>::evt_CCTB();
template void Game<A>::evt_RNWCJ();
template void Game<A>::evt_camdr_set(U);
template void Game<A>::evt_CAMDR();
template void Game<A>::evt_CAMDR2();
template void Game<A>::evt_REMFRM();
template void Game<A>::evt_CGMFNSH();
template void Game<A>::evt_PYPMD();

}  // namespace vesk::port
