// Camera paths: a path gives, for a time in frames, the eye, the look point,
// the roll and the zoom, each a channel of cubic Hermite keys in the
// coprocessor's data words (the PC edition has its own copies of the eye and
// look channels). The evaluation also sets the frame's focal length. The path
// jobs play a stretch of a path in a slot, jump to one frame of it, or hand
// it to the path walk of the scripted camera modes.
#include "port/game.h"
#include "util/fconv.h"

namespace vesk::port {

namespace {

constexpr std::uint32_t kZoomPaths = 0xAB350;  // a byte a path: its zoom drives the focal length
constexpr float kFocal = 496.0f, kZoomFocal = 413.168f;
constexpr std::uint32_t kFocalRegister = 0x800090, kFocalWords = 0x909, kGeoData = 0x804000;

// The path walk's flags.
constexpr std::uint32_t kWalkFlags = 0x5209E8;
// The byte that keeps a boss intro whole in chapter 4.
constexpr std::uint32_t kIntroWhole = 0x51EA15;

// Slot fields.
constexpr std::uint32_t kRoutine = 0x4C, kFrame = 0x80, kEnd = 0x84, kFlags = 0x8C, kParams = 0xC0, kTime = 0xEC;
constexpr std::uint32_t kPlay = 0x2CD70;

// The attract demo's path 107 with gore: three of its keys as the PC edition
// has them, used only over the data words the arcade set is known to hold.
constexpr std::uint32_t kGorePath = 107;
constexpr Gxu::Patch kPcKeys[] = {{0xC803, 0x415CA565}, {0xC7CC, 0x41900000}, {0xC7D0, 0x41900000}};
constexpr Gxu::Patch kArcadeKeys[] = {{0xC803, 0x412CA565}, {0xC7CC, 0x41800000}, {0xC7D0, 0x41800000}};
constexpr std::int16_t kGoreMode = 9;
constexpr std::int8_t kGoreChapter = 5;

}  // namespace

template <class L>
void Game<L>::camera_path_eval(U path, F time, U eye, U look, U roll, U zoom) {
  bool gore = path == kGorePath && gAttractGore.load(std::memory_order_relaxed) != 0 && !pc_path() &&
              mem.s16(L::kMode) == kGoreMode && mem.s8(L::kChapter) == kGoreChapter;
  for (const Gxu::Patch& k : kArcadeKeys) gore = gore && gxu.word(k.key) == k.value;
  const U args[] = {path, fbits(time)};
  Gxu::Out out;
  if (gore) {
    gxu.patch = kPcKeys;
    gxu.patchCount = static_cast<I>(std::size(kPcKeys));
  }
  copro(110, args, 2, out);
  if (gore) {
    gxu.patch = nullptr;
    gxu.patchCount = 0;
  }
  std::array<F, 6> channels;
  for (U j = 0; j < 6; ++j) channels[j] = out.f(static_cast<int>(j));
  if (pc_path()) {
    // The host evaluates the eye and look channels at a whole frame.
    const F t = static_cast<F>(util::truncToInt32(time));
    const auto pcWord = [&](U k) { return k < pcCameraPaths.size() ? pcCameraPaths[k] : 0u; };
    const auto dataWord = [&](U k) { return gxu.word(k); };
    const bool pc = !pcCameraPaths.empty() && path < pcCameraPaths[0] / 4;
    for (U j = 0; j < 6; ++j) {
      if (pc)
        channels[j] = pm::path_curve(pcWord, pcWord(pcWord(path) / 4 + j) / 4, t);
      else
        channels[j] = pm::path_curve(dataWord, dataWord(dataWord(path) + j), t);
    }
  }
  for (U j = 0; j < 3; ++j) {
    mem.setf32(eye + 4 * j, channels[j]);
    mem.setf32(look + 4 * j, channels[3 + j]);
  }
  mem.set32(roll, out.words[6]);
  const F f = mem.u8(kZoomPaths + path) != 0 ? kZoomFocal / out.f(7) : kFocal;
  mem.setf32(zoom, f);
  geo_write(kFocalRegister, kFocalWords);
  geo_write(kGeoData, fbits(f));
  geo_write(kGeoData, fbits(f));
  gx(125, {fbits(f), fbits(f)});
}

template <class L>
void Game<L>::cam_job64_path(I slot) {
  const U p = cam_rec(slot) + kParams;
  if (mem.u32(p) == mem.u32(p + 4)) return cam_job64_jump(slot);
  if ((mem.u32(p + 12) & 2) != 0) return cam_job64_defer(slot);
  cam_job64_play_start(slot);
}

template <class L>
void Game<L>::cam_job64_jump(I slot) {
  const U r = cam_rec(slot);
  mem.setf32(r + kTime, static_cast<F>(mem.s32(r + kParams)));
  mem.set32(L::kCameraPath, mem.u32(r + kParams + 8));
  {
    LocalScope scope(*this);
    const U scratch = local_alloc(16);
    camera_path_eval(mem.u32(r + kParams + 8), mem.f32(r + kTime), r, r + 24, scratch, scratch + 4);
    camera_look_at(r, r + 24, mem.u32(scratch));
  }
  cam_job_end(slot);
}

template <class L>
void Game<L>::cam_job64_defer(I slot) {
  const U r = cam_rec(slot), p = r + kParams;
  mem.set32(L::kCameraPath, mem.u32(p + 8));
  const I p1 = mem.s32(p);
  mem.set32(L::kCameraWalkFrame, p1 == -1 ? static_cast<U>(util::truncToInt32(mem.f32(r + kTime))) + 1 : static_cast<U>(p1));
  mem.set32(L::kCameraWalkEnd, mem.u32(p + 4));
  mem.set32(kWalkFlags, mem.u32(p + 12));
  cam_job_end(slot);
}

template <class L>
void Game<L>::cam_job64_play_start(I slot) {
  const U r = cam_rec(slot), p = r + kParams;
  const I p1 = mem.s32(p), p2 = mem.s32(p + 4);
  if ((mem.u32(p + 12) & 4) != 0) {
    mem.set32(r + kFrame, mem.u32(L::kCameraWalkFrame));
    mem.set32(r + kEnd, mem.u32(L::kCameraWalkEnd));
    mem.set32(r + kFlags, mem.u32(p + 12));
    mem.setf32(r + kTime, static_cast<F>(p1));
  } else {
    mem.set32(L::kCameraPath, mem.u32(p + 8));
    if (p1 == -1) {
      mem.set32(r + kFrame, static_cast<U>(util::truncToInt32(mem.f32(r + kTime))));
    } else {
      // A boss time attack shows only the last five frames of its intros.
      const bool cut = boss_on() && bossNextOn == 1 && !(mem.s8(L::kChapter) == 3 && mem.u8(kIntroWhole) != 0);
      const I frame = cut ? std::max(static_cast<I>(static_cast<U>(p2) - 5), p1) : p1;
      mem.set32(r + kFrame, static_cast<U>(frame));
      mem.setf32(r + kTime, static_cast<F>(frame));
    }
    mem.set32(r + kEnd, static_cast<U>(p2));
    mem.set32(r + kFlags, mem.u32(p + 12));
  }
  mem.set32(r + kRoutine, kPlay);
  cam_job64_play(slot);
}

template <class L>
void Game<L>::cam_job64_play(I slot) {
  const U r = cam_rec(slot);
  const I frame = mem.s32(r + kFrame), end = mem.s32(r + kEnd);
  mem.setf32(r + kTime, static_cast<F>(frame));
  {
    LocalScope scope(*this);
    const U scratch = local_alloc(16);
    camera_path_eval(mem.u32(L::kCameraPath), mem.f32(r + kTime), r, r + 24, scratch, scratch + 4);
    camera_look_at(r, r + 24, mem.u32(scratch));
  }
  mem.set32(L::kCameraFramesLeft, static_cast<U>(end) - static_cast<U>(frame));
  if (frame >= end) cam_job_end(slot);
  mem.set32(r + kFrame, static_cast<U>(frame) + 1);
}

template void Game<A>::camera_path_eval(U, F, U, U, U, U);
template void Game<A>::cam_job64_path(I);
template void Game<A>::cam_job64_jump(I);
template void Game<A>::cam_job64_defer(I);
template void Game<A>::cam_job64_play_start(I);
template void Game<A>::cam_job64_play(I);

}  // namespace vesk::port
