// Shooting: a seat's pull turned into a shot or a reload, with its sounds and
// magazine, and the shot ray, by the coprocessor and by the host, checked
// against Eigen and the C library.
#include <gtest/gtest.h>

#include <Eigen/Geometry>
#include <bit>
#include <cmath>
#include <numbers>
#include <random>

#include "port/pm_shot.h"
#include "port/records.h"
#include "tests/support/game_host.h"

namespace {

using vesk::port::Gxu;
using vesk::port::a::ShotRay;
using vesk::test::Board;
using vesk::test::TestHost;
using U = std::uint32_t;
using I = std::int32_t;

constexpr U kMode = 0x51F494, kSource = 0x51F5E8, kShotState = 0x51F5EC, kLive = 0x51F5F0;
constexpr U kSkip = 0x51F5F4, kAmmo = 0x51F4B0, kQuiet = 0x51E8D8;
constexpr U kSeat[] = {0x51F284, 0x51F350}, kGun[] = {0x51F574, 0x51F590}, kTrigger[] = {0x5430A0, 0x5430A1};
constexpr U kRay[] = {0x53E2B0, 0x53E318};

struct ShootHost : TestHost {
  using TestHost::TestHost;
  std::vector<U> cues;
  std::vector<U> effects;
  void sound_cue(U cue) override { cues.push_back(cue); }
  void shot_effect(U task) override { effects.push_back(task); }
};

struct Shoot : ::testing::Test {
  Board board;
  ShootHost host{board};
  U task = 0x510100;
};

// One pull (or none) of a seat, in every setting that changes what it does.
TEST_F(Shoot, PlayerShootCases) {
  struct Case {
    const char* name;
    I seat = 0;
    U src = 0;
    std::int16_t mode = 4;
    std::uint8_t state = 2, trigger = 1, onScreen = 1, rounds = 6;
    U live = 1, ammo = 1, quiet = 0;
    std::uint8_t infinite = 0;
    I pc = 0;
    std::uint8_t autoReload = 0;
    U reloadStart = 0;
    I frame = 100;
    // Expected:
    U cue = 0;
    std::uint8_t roundsAfter = 6, emptyAfter = 0, skip = 0;
    bool ray = false;
  };
  const Case cases[] = {
      {.name = "a shot of seat 0", .cue = 0xA01208, .roundsAfter = 5, .ray = true},
      {.name = "a shot of seat 1", .seat = 1, .cue = 0xA01207, .roundsAfter = 5, .ray = true},
      {.name = "the last round", .rounds = 1, .cue = 0xA01208, .roundsAfter = 0, .emptyAfter = 1, .ray = true},
      {.name = "no round left", .rounds = 0, .roundsAfter = 0},
      {.name = "no pull", .trigger = 0},
      {.name = "shot state below 2", .state = 1},
      {.name = "reload", .onScreen = 0, .rounds = 2, .cue = 0xA01200},
      {.name = "reload of a full gun", .onScreen = 0, .cue = 0xA01200},
      {.name = "reload in the demo is silent", .mode = 3, .onScreen = 0, .rounds = 0},
      {.name = "quiet shot", .quiet = 1, .roundsAfter = 5, .ray = true},
      {.name = "quiet reload", .onScreen = 0, .rounds = 1, .quiet = 1},
      {.name = "shots not live: the round comes back", .rounds = 1, .live = 0, .roundsAfter = 1, .emptyAfter = 1,
       .skip = 1},
      {.name = "shots not live: reload asks for a skip", .onScreen = 0, .rounds = 3, .live = 0, .skip = 1},
      {.name = "infinite ammunition", .infinite = 1, .cue = 0xA01208, .ray = true},
      {.name = "infinite ammunition in a scene", .live = 0, .infinite = 1, .skip = 1},
      {.name = "rounds not in use", .ammo = 0, .cue = 0xA01208, .ray = true},
      {.name = "recorded input of mode 8", .src = 1, .mode = 8, .state = 0, .onScreen = 0, .rounds = 0, .live = 0,
       .cue = 0xA01208, .roundsAfter = 5, .ray = true},
      {.name = "recorded input of the demo", .src = 1, .mode = 3, .state = 0, .trigger = 0, .onScreen = 0, .live = 0,
       .cue = 0xA01208, .roundsAfter = 5, .ray = true},
      {.name = "no input source", .src = 2},
      {.name = "PC Mode: automatic reload, then the wait", .rounds = 0, .pc = 1, .autoReload = 1},
      {.name = "PC Mode: a pull within the reload wait", .pc = 1, .reloadStart = 94},
      {.name = "PC Mode: the first pull after the wait", .pc = 1, .reloadStart = 93, .cue = 0xA01208,
       .roundsAfter = 5, .ray = true},
      {.name = "PC Mode: a reload stamps the wait", .onScreen = 0, .rounds = 1, .pc = 1, .cue = 0xA01200},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Board b;
    ShootHost h{b};
    auto& m = b.mem;
    const U p = kSeat[c.seat];
    m.set8(task + 32, static_cast<std::uint8_t>(c.seat));
    m.set32(kSource, c.src);
    m.set16(kMode, static_cast<std::uint16_t>(c.mode));
    m.set8(kShotState, c.state);
    m.set8(kTrigger[c.seat], c.trigger);
    m.set8(p + 60, c.onScreen);
    m.set8(p + 61, c.rounds);
    m.set8(p + 4, 0x82);
    m.set32(kLive, c.live);
    m.set32(kAmmo, c.ammo);
    m.set32(kQuiet, c.quiet);
    m.set16(p + 52, 120), m.set16(p + 54, static_cast<std::uint16_t>(-40));
    // Recorded input: mode 8 reads +72 and +56; the demo +86..+93.
    m.set16(p + 72, 1), m.set16(p + 56, 120), m.set16(p + 58, static_cast<std::uint16_t>(-40));
    m.set8(p + 86, 1), m.set8(p + 87, 1), m.set8(p + 88, 2), m.set8(p + 89, 1);
    m.set16(p + 90, 120), m.set16(p + 92, static_cast<std::uint16_t>(-40));
    h.infiniteAmmo = c.infinite;
    h.pcMode = c.pc;
    h.autoReload = c.autoReload;
    h.pcReloadStart[static_cast<U>(c.seat)] = c.reloadStart;
    h.shotFrame = c.frame;
    m.setf32(kRay[c.seat] + 96, -1.0f);
    h.player_shoot(task);
    EXPECT_EQ(h.cues, c.cue ? std::vector<U>{c.cue} : std::vector<U>{});
    EXPECT_EQ(m.u8(p + 61), c.roundsAfter);
    EXPECT_EQ(m.u8(p + 62), c.emptyAfter);
    EXPECT_EQ(m.u8(kSkip), c.skip);
    EXPECT_EQ(m.u8(p + 4), c.ray ? 0x82 : 0x80);  // bit 1 only for a shot
    if (c.ray) {
      EXPECT_EQ(m.f32(kRay[c.seat] + 96), 120.0f);
      EXPECT_EQ(m.f32(kRay[c.seat] + 100), -40.0f);
      EXPECT_EQ(m.s16(p + 48), 120);
      EXPECT_EQ(m.s16(p + 50), -40);
      EXPECT_EQ(m.u8(kGun[c.seat] + 21), 0);
    } else {
      EXPECT_EQ(m.f32(kRay[c.seat] + 96), -1.0f);
    }
    EXPECT_EQ(h.effects.size(), c.ray && c.quiet == 0 ? 1u : 0u);
    if (c.src == 2) {
      EXPECT_EQ(m.u8(p + 60), 0);
      EXPECT_EQ(m.u32(kLive), 0u);
      EXPECT_EQ(m.u32(p + 52), 0u);
    }
    if (c.pc && c.onScreen == 0) {
      EXPECT_EQ(h.pcReloadStart[0], 100u);
    }
    if (c.autoReload) {
      EXPECT_EQ(h.pcReloadStart[0], 100u);
      EXPECT_EQ(m.u8(kGun[0] + 21), 0);  // the pull falls in the wait
    }
  }
}

// A seat holds its pull on the screen through the game frames after a
// reload: in PC Mode the first shot waits out the character's rounds value.
TEST_F(Shoot, PcModeReloadWaitCountsGameFrames) {
  constexpr U kGroup = 0x53E080;
  host.heap_reset();
  board.mem.set32(0x510000, 0);
  board.mem.set32(kGroup, host.task_group_create(0x510000));
  board.mem.set16(kMode, 4);
  board.mem.set8(kShotState, 2);
  board.mem.set32(kLive, 1);
  board.mem.set8(task + 32, 0);
  board.mem.set8(kTrigger[0], 1);
  const U wait = static_cast<U>(host.pm_table(host.pm_seat_char(0)).magazine & 0xFF);
  ASSERT_GT(wait, 1u);
  host.game_frame(kGroup);  // the counter past 0, which a reload would stamp as 1
  for (const I pc : {1, 0}) {
    SCOPED_TRACE(pc);
    host.pcMode = pc;
    host.cues.clear();
    board.mem.set8(kSeat[0] + 60, 0);  // off the screen: a reload
    host.player_shoot(task);
    ASSERT_EQ(host.cues, std::vector<U>{0xA01200});
    board.mem.set8(kSeat[0] + 60, 1);
    U firstShot = 0;
    for (U frame = 1; frame <= wait + 4 && firstShot == 0; ++frame) {
      host.game_frame(kGroup);
      host.player_shoot(task);
      if (host.cues.size() > 1) firstShot = frame;
    }
    EXPECT_EQ(firstShot, pc != 0 ? wait + 1 : 1u);
  }
}

TEST_F(Shoot, CharactersChooseTheShotSound) {
  // With characters on, a seat playing character 2 sounds as seat 1.
  host.charsOn = 1;
  host.seatCharacters = {2, 1, 0, 0};
  board.mem.set8(kShotState, 2);
  board.mem.set32(kLive, 1);
  for (I seat : {0, 1}) {
    board.mem.set8(task + 32, static_cast<std::uint8_t>(seat));
    board.mem.set8(kTrigger[seat], 1);
    board.mem.set8(kSeat[seat] + 60, 1);
    board.mem.set8(kSeat[seat] + 61, 6);
    host.player_shoot(task);
  }
  EXPECT_EQ(host.cues, (std::vector<U>{0xA01207, 0xA01208}));
}

// The angle of a direction by the C library, in 65,536ths of a turn.
I units(float y, float x) { return static_cast<I>(std::lround(std::atan2(y, x) * 32768.0 / std::numbers::pi)); }

// Two angle words equal within tol units, across the wrap.
::testing::AssertionResult nearAngle(I a, I b, I tol) {
  const auto d = static_cast<std::int16_t>(static_cast<U>(a) - static_cast<U>(b));
  if (std::abs(d) <= tol) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << std::hex << a << " vs " << b;
}

// A camera-to-world matrix of three turns and a position, given to the
// coprocessor's stored matrix 1 and to the host's copy of it.
Eigen::Affine3f randomCamera(std::mt19937& rng, Board& board, TestHost& host) {
  std::uniform_real_distribution<float> angle(-3.1f, 3.1f), coord(-200.0f, 200.0f);
  Eigen::Affine3f camera = Eigen::Translation3f(coord(rng), coord(rng), coord(rng)) *
                           Eigen::AngleAxisf(angle(rng), Eigen::Vector3f::UnitY()) *
                           Eigen::AngleAxisf(angle(rng) / 3, Eigen::Vector3f::UnitX()) *
                           Eigen::AngleAxisf(angle(rng) / 4, Eigen::Vector3f::UnitZ());
  const Eigen::Matrix3f R = camera.linear();
  vesk::port::pm::Matrix m{};
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) {
      m.m[static_cast<std::size_t>(3 * i + j)] = R(i, j);
      board.gxu.bank[Gxu::kSlotBase + 12 + 3 * j + i] = R(i, j);  // basis rows: column j of R
    }
    m.m[static_cast<std::size_t>(9 + i)] = camera.translation()[i];
    board.gxu.bank[Gxu::kSlotBase + 12 + 9 + i] = camera.translation()[i];
  }
  host.pmStored[0] = m;
  return camera;
}

// The pitch and heading of a direction as the ray keeps them, by the C library.
void expectAngles(const Eigen::Vector3f& d, I pitch, I heading) {
  EXPECT_TRUE(nearAngle(pitch, units(-d.y(), std::hypot(d.x(), d.z())), 16));
  EXPECT_TRUE(nearAngle(heading, units(d.x(), d.z()), 16));
}

TEST_F(Shoot, CoprocessorAndHostMakeTheSameRay) {
  std::mt19937 rng(42);
  std::uniform_real_distribution<float> sx(-248.0f, 248.0f), sy(-192.0f, 192.0f);
  for (int round = 0; round < 200; ++round) {
    SCOPED_TRACE(round);
    const Eigen::Affine3f camera = randomCamera(rng, board, host);
    const float x = sx(rng), y = sy(rng);
    host.pcMode = 0;
    host.shot_ray_setup(0, x, y, 496.0f);
    const auto c = vesk::port::a::recordLoad<ShotRay>(board.mem, kRay[0]);
    host.pcMode = 1;
    host.shot_ray_setup(0, x, y, 496.0f);
    const auto h = vesk::port::a::recordLoad<ShotRay>(board.mem, kRay[0]);
    ASSERT_EQ(board.gxu.depth, 0);
    const I ca[] = {c.pitch, c.heading, c.viewPitch, c.viewHeading};
    const I ha[] = {h.pitch, h.heading, h.viewPitch, h.viewHeading};
    // Headings within 16 units. The host's pitches take the table square root
    // of the horizontal length too, whose last step costs up to about 24 units.
    for (int k = 0; k < 4; ++k) EXPECT_TRUE(nearAngle(ca[k], ha[k], k % 2 == 0 ? 32 : 16)) << k;
    // Positions, screen point: 1e-4. Sines step with the angles' 16 units.
    // The host normalises with the table square root (seven bits of
    // mantissa): its directions point the same way, their lengths within 1/128.
    const float cf[] = {c.origin[0], c.origin[1], c.origin[2], c.screenX, c.screenY};
    const float hf[] = {h.origin[0], h.origin[1], h.origin[2], h.screenX, h.screenY};
    for (int k = 0; k < 5; ++k) EXPECT_NEAR(cf[k], hf[k], 1e-4f * std::max(1.0f, std::abs(cf[k]))) << k;
    const float cs[] = {c.sinPitch, c.cosPitch, c.sinHeading, c.cosHeading,
                        c.sinViewPitch, c.cosViewPitch, c.sinViewHeading, c.cosViewHeading};
    const float hs[] = {h.sinPitch, h.cosPitch, h.sinHeading, h.cosHeading,
                        h.sinViewPitch, h.cosViewPitch, h.sinViewHeading, h.cosViewHeading};
    for (int k = 0; k < 8; ++k) EXPECT_NEAR(cs[k], hs[k], 2e-3f) << k;
    for (const auto& [cd, hd] : {std::pair{c.dir, h.dir}, std::pair{c.viewDir, h.viewDir}}) {
      const Eigen::Vector3f a(cd[0], cd[1], cd[2]), b(hd[0], hd[1], hd[2]);
      EXPECT_TRUE(a.isApprox(b.normalized(), 1e-4f)) << a.transpose() << " / " << b.transpose();
      EXPECT_NEAR(b.norm(), 1.0f, 1.0f / 128);
    }
    // Against Eigen and the C library.
    const Eigen::Vector3f view = Eigen::Vector3f(x, y, 496.0f).normalized();
    const Eigen::Vector3f world = camera.linear() * view;
    EXPECT_TRUE(Eigen::Vector3f(c.viewDir[0], c.viewDir[1], c.viewDir[2]).isApprox(view, 1e-4f));
    EXPECT_TRUE(Eigen::Vector3f(c.dir[0], c.dir[1], c.dir[2]).isApprox(world, 1e-4f));
    EXPECT_TRUE(Eigen::Vector3f(c.origin[0], c.origin[1], c.origin[2]).isApprox(camera.translation(), 1e-5f));
    EXPECT_TRUE(c.viewOrigin == (std::array<float, 3>{0, 0, 0}));
    expectAngles(view, c.viewPitch, c.viewHeading);
    expectAngles(world, c.pitch, c.heading);
    EXPECT_NEAR(c.sinViewPitch, std::sin(c.viewPitch * std::numbers::pi / 32768), 2e-3);
    EXPECT_NEAR(c.cosHeading, std::cos(c.heading * std::numbers::pi / 32768), 2e-3);
  }
}

TEST_F(Shoot, RaySignTestIsTheDistanceFromTheRay) {
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> sx(-248.0f, 248.0f), sy(-192.0f, 192.0f), off(-40.0f, 40.0f);
  std::uniform_real_distribution<float> depth(50.0f, 300.0f);
  for (int round = 0; round < 200; ++round) {
    SCOPED_TRACE(round);
    randomCamera(rng, board, host);
    host.pcMode = 0;
    host.shot_ray_setup(0, sx(rng), sy(rng), 496.0f);
    const auto ray = vesk::port::a::recordLoad<ShotRay>(board.mem, kRay[0]);
    const Eigen::Vector3f d(ray.viewDir[0], ray.viewDir[1], ray.viewDir[2]);
    const Eigen::Vector3f p = d * depth(rng) + Eigen::Vector3f(off(rng), off(rng), off(rng));
    const float distance = (p - p.dot(d) * d).norm();  // perpendicular, by Eigen
    // The ray's angles step by 16 units (1/4096 of a turn): keep clear of it.
    if (distance < 15.0f) continue;
    for (I pc : {0, 1}) {
      host.pcMode = pc;
      EXPECT_EQ(host.ray_sign_test(0, p.x(), p.y(), p.z(), distance * 1.1f), 1) << pc;
      EXPECT_EQ(host.ray_sign_test(0, p.x(), p.y(), p.z(), distance * 0.9f), -1) << pc;
    }
    // A point at the radius lies on the ray.
    float lateral, vertical;
    vesk::port::pm::ray_offsets(ray, p.x(), p.y(), p.z(), lateral, vertical);
    host.pcMode = 0;
    host.bossMode = 1;
    const float at = vesk::port::pm::fast_sqrt(lateral * lateral + vertical * vertical);
    EXPECT_EQ(host.ray_sign_test(0, p.x(), p.y(), p.z(), at), 1);
    EXPECT_EQ(host.ray_sign_test(0, p.x(), p.y(), p.z(), std::nextafter(at, 0.0f)), -1);
    host.bossMode = 0;
    const U words[] = {std::bit_cast<U>(lateral), 0, std::bit_cast<U>(vertical), 0, 0, 0};
    Gxu::Out out;
    board.gxu.call(31, words, 6, out);
    EXPECT_EQ(host.ray_sign_test(0, p.x(), p.y(), p.z(), std::bit_cast<float>(out.words[0])), 1);
  }
  // PC Mode scales the radius by the character's reach: G reaches 1.2 times as far.
  host.seatCharacters[0] = 2;
  const auto ray = vesk::port::a::recordLoad<ShotRay>(board.mem, kRay[0]);
  const Eigen::Vector3f d(ray.viewDir[0], ray.viewDir[1], ray.viewDir[2]);
  const Eigen::Vector3f side = d.unitOrthogonal();
  const Eigen::Vector3f p = d * 300.0f + side * 11.0f;
  host.pcMode = 1;
  EXPECT_EQ(host.ray_sign_test(0, p.x(), p.y(), p.z(), 10.0f), 1);
  host.pcMode = 0;
  host.bossMode = 1;
  EXPECT_EQ(host.ray_sign_test(0, p.x(), p.y(), p.z(), 10.0f), -1);
}

}  // namespace
