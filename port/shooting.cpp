// Shooting: a seat's gun input turned into a shot or a reload once a frame,
// the magazine and the gun sounds, and the shot ray that every hit test uses,
// made by the coprocessor or, in PC Mode and boss mode, by the host.
#include <bit>

#include "port/game.h"
#include "port/pm_shot.h"
#include "port/records.h"

namespace vesk::port {

namespace {

constexpr std::uint32_t kReloadCue = 0xA01200;
constexpr float kShotDistance = 496.0f;  // the screen distance of a normal shot
constexpr std::int16_t kDemoMode = 3, kRecordedMode = 8;

}  // namespace

// Settles the pull, the on-screen flag and the aim from live input, a recording or nothing, then
// applies the reload wait, and only then fires or reloads. In the record, +60 is on screen, +61
// the rounds and +62 the empty mark.
template <class L>
void Game<L>::player_shoot(U task) {
  const I seat = mem.s8(task + 32);
  const U p = player_rec(seat), gun = gun_input_rec(seat);
  const U src = mem.u32(L::kDemoPlayback);
  U st = mem.u8(L::kShotState);
  // Cleared at the start of each call and set again only by a live shot, so the bit tells whether
  // this call fired.
  mem.set8(p + 4, mem.u8(p + 4) & ~2u);
  // One 32-bit copy carries both halves of the aim, x at +52 and y at +54.
  const auto aimFrom = [&](U from) { mem.set32(p + 52, mem.u32(from)); };
  if (src == 0) {
    if (st < 2)
      mem.set8(gun + 21, 0);
    else if (mem.u8(gun_shot_at(seat)) != 0)
      mem.set8(gun + 21, 1);
  } else if (src == 1) {
    if (mem.s16(L::kMode) == kRecordedMode) {
      mem.set8(p + 60, 1);
      // Refilled on every call, so a recorded shot in this mode always finds a round.
      mem.set8(p + 61, 6);
      mem.set32(L::kShotsLive, 1);
      mem.set8(gun + 21, mem.u16(p + 72) & 1);
      aimFrom(p + 56);
      st = 2;
    } else {
      mem.set8(gun + 21, mem.u8(p + 86));
      mem.set8(p + 60, mem.u8(p + 89));
      aimFrom(p + 90);
      st = mem.u8(p + 88);
      mem.set32(L::kShotsLive, static_cast<U>(static_cast<I>(mem.s8(p + 87))));
    }
  } else {
    mem.set8(gun + 21, 0);
    mem.set8(p + 60, 0);
    mem.set32(p + 52, 0);
    mem.set32(L::kShotsLive, 0);
    st = 0;
  }
  mem.set8(L::kShotState, static_cast<std::uint8_t>(st));

  const U frame = static_cast<U>(shotFrame);
  U& reloadStart = pcReloadStart[static_cast<U>(seat) & 3];
  // Zero means no wait is running, so a reload in frame 0 is stamped as 1.
  const auto reloadStamp = [&] { reloadStart = frame != 0 ? frame : 1; };
  if (src == 0 && pm_on()) {
    if (autoReload == 1 && mem.u8(p + 61) == 0) {
      reloadStamp();
      mem.set8(p + 62, 0);
      mem.set8(p + 61, static_cast<std::uint8_t>(pm_full_rounds(seat)));
    }
    // A pull within the reload wait is ignored.
    if (reloadStart != 0) {
      // With a wait of 30 and a reload in frame 100, pulls are dropped through frame 130 and count
      // again from 131.
      if (frame - reloadStart > static_cast<U>(pm_table(pm_seat_char(seat)).magazine & 0xFF))
        reloadStart = 0;
      else
        mem.set8(gun + 21, 0);
    }
  }
  // Everything below needs shot state 2 and a pull.
  if (st != 2 || mem.u8(gun + 21) == 0) return;

  const bool live = mem.u32(L::kShotsLive) != 0;
  if (mem.u8(p + 60) != 0) {
    // On the screen: a shot, if there is a round.
    if (mem.u8(p + 61) == 0) return;
    const std::int16_t x = mem.s16(p + 52), y = mem.s16(p + 54);
    const bool take = mem.u32(L::kAmmoInUse) != 0 && infiniteAmmo == 0;
    if (take) {
      // The round is taken before the live test, so the skip path below has to give it back.
      mem.set8(p + 61, static_cast<std::uint8_t>(mem.u8(p + 61) - 1));
      if (mem.u8(p + 61) == 0) mem.set8(p + 62, 1);
    }
    if (!live) {
      // During a scene a pull asks for a skip, and the round comes back.
      mem.set8(L::kSkipRequest, 1);
      if (take) mem.set8(p + 61, static_cast<std::uint8_t>(mem.u8(p + 61) + 1));
      return;
    }
    mem.set8(p + 4, mem.u8(p + 4) | 2);
    shot_ray_setup(seat, x, y, kShotDistance);
    // Uses up the pull. Live input in state 2 sets this byte but does not clear it, so leaving it
    // set would fire again next frame.
    mem.set8(gun + 21, 0);
    mem.set16(p + 48, static_cast<std::uint16_t>(x));
    mem.set16(p + 50, static_cast<std::uint16_t>(y));
    // The ray and the shot bit are already stored, so quiet drops only the effect and the sound.
    if (mem.u32(L::kQuiet) != 0) return;
    shot_effect(task);
    sound_cue(shot_cue(seat));
    return;
  }
  // Off the screen: a reload, whatever is left.
  mem.set8(p + 61, static_cast<std::uint8_t>(pm_full_rounds(seat)));
  if (pm_on()) reloadStamp();
  mem.set8(p + 62, 0);
  if (!live) {
    mem.set8(L::kSkipRequest, 1);
    return;
  }
  if (mem.u32(L::kQuiet) != 0 || mem.s16(L::kMode) == kDemoMode) return;
  sound_cue(kReloadCue);
}

// Fills the seat's ray record, in view space and in world space, with angles and their sines and
// cosines. It must run before ray_sign_test, which reads that record.
template <class L>
void Game<L>::shot_ray_setup(I seat, F x, F y, F z) {
  const U at = shot_ray_rec(seat);
  a::ShotRay ray{};
  if (pc_path()) {
    pm::shot_ray(x, y, z, pm_m1(), ray);
    return a::recordStore(mem, at, ray);
  }
  Gxu::Out out;
  // The coprocessor takes and returns floats as raw 32-bit patterns, hence the bit casts both
  // ways.
  const auto floats = [&](const std::array<F, 3>& v) {
    return std::array<U, 3>{std::bit_cast<U>(v[0]), std::bit_cast<U>(v[1]), std::bit_cast<U>(v[2])};
  };
  const auto result3 = [&] {
    return std::array<F, 3>{std::bit_cast<F>(out.words[0]), std::bit_cast<F>(out.words[1]),
                            std::bit_cast<F>(out.words[2])};
  };
  // Heading and pitch of a direction, the pitch folded back past a quarter
  // turn and the heading turned by half; stored negated.
  const auto angles = [&](const std::array<F, 3>& v, I& pitch, I& heading) {
    const auto w = floats(v);
    copro(15, w.data(), 3, out);
    const U h = out.words[0], pt = out.words[1];
    // Bits 15 and 14 differ when the pitch is beyond a quarter turn (0x4000). A pitch of 0x5000
    // sets f, becomes 0x3000 and turns the heading by 0x8000; 0x1000 stays as it is.
    const U f = (pt ^ (2 * pt)) & 0x8000;
    pitch = static_cast<I>(0u - (f != 0 ? 0x8000 - pt : pt));
    heading = static_cast<I>(0u - (h + f));
  };
  const auto trig = [&](I angle, F& s, F& c) {
    const U w = static_cast<U>(angle);
    copro(27, &w, 1, out);
    s = std::bit_cast<F>(out.words[0]);
    copro(28, &w, 1, out);
    c = std::bit_cast<F>(out.words[0]);
  };
  const auto screen = floats({x, y, z});
  copro(12, screen.data(), 3, out);
  ray.viewDir = result3();
  ray.viewOrigin = {0, 0, 0};
  angles(ray.viewDir, ray.viewPitch, ray.viewHeading);
  const U one = 1;
  copro(116, &one, 1, out);
  const auto origin = floats(ray.viewOrigin);
  copro(26, origin.data(), 3, out);
  ray.origin = result3();
  // The origin goes through the matrix before this command and the direction after it. Keep that
  // order, since the command changes the matrix both use.
  copro(136, origin.data(), 3, out);
  const auto d = floats(ray.viewDir);
  copro(26, d.data(), 3, out);
  ray.dir = result3();
  copro(6, nullptr, 0, out);
  angles(ray.dir, ray.pitch, ray.heading);
  ray.screenX = x;
  ray.screenY = y;
  // The angles go in as stored, already negated, so both angle calls must come first.
  trig(ray.viewPitch, ray.sinViewPitch, ray.cosViewPitch);
  trig(ray.viewHeading, ray.sinViewHeading, ray.cosViewHeading);
  trig(ray.pitch, ray.sinPitch, ray.cosPitch);
  trig(ray.heading, ray.sinHeading, ray.cosHeading);
  a::recordStore(mem, at, ray);
}

// Returns 1 for a point within the radius of the seat's ray and -1 beyond it; on the coprocessor
// path a distance equal to the radius still counts as within. In PC Mode the radius is first
// scaled by the character's reach.
template <class L>
typename Game<L>::I Game<L>::ray_sign_test(I seat, F x, F y, F z, F radius) {
  const auto ray = a::recordLoad<a::ShotRay>(mem, shot_ray_rec(seat));
  if (pm_on()) return pm::ray_sign(ray, x, y, z, radius * pm_table(pm_seat_char(seat)).reach);
  if (boss_on()) return pm::ray_sign(ray, x, y, z, radius);
  F lateral, vertical;
  pm::ray_offsets(ray, x, y, z, lateral, vertical);
  // Two points of three words each: the offsets from the ray, and zero.
  const U words[] = {std::bit_cast<U>(lateral), 0, std::bit_cast<U>(vertical), 0, 0, 0};
  Gxu::Out out;
  copro(31, words, 6, out);
  return std::bit_cast<F>(out.words[0]) > radius ? -1 : 1;
}

template void Game<A>::player_shoot(U);
template void Game<A>::shot_ray_setup(I, F, F, F);
template Game<A>::I Game<A>::ray_sign_test(I, F, F, F, F);

}  // namespace vesk::port
