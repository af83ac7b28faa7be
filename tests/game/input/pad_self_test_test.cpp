// The gamepad self-test's harness: its held frames, its virtual pads as SDL
// and the callbacks see them, its movement and position checks, keeping the
// players alive, and its two scripts run in a stand-in of the scripted run.
#include "game/input/pad_self_test.h"

#include <SDL3/SDL.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "game/settings/launch_config.h"
#include "tests/support/input_script_run.h"
#include "tests/support/temp_dir.h"

namespace vesk::game {
namespace {

// The fixture joins GoogleTest to the scripted run. The tests walk a PadTest through frame
// numbers, then read what it left in report, checks, config and mem.
class PadSelfTest : public ::testing::Test, public test::InputScriptRun {
 protected:
  // Plays the frames from and to, both included, with a new context for each. Both scripts are
  // called on every frame and must ignore frames that are not theirs: the settings script counts
  // from kFixFrame0, so on earlier frames it gets negative numbers.
  void run(PadTest& test, int from, int to) {
    for (int f = from; f <= to; ++f) {
      PadTest::Ctx c = padCtx(f);
      frame([&] { test.before(f, c), test.fixBefore(f - PadTest::kFixFrame0, c); },
            [&] { test.after(f, c), test.fixAfter(f - PadTest::kFixFrame0, c); });
    }
  }

  // One test object lives for the whole case, so pads and saved positions carry over from one run
  // call to the next.
  PadTest test;
};

TEST_F(PadSelfTest, TheGameIsHeldOnExactlyTheListedFrames) {
  for (int f : {333, 334, 337, 372, 373, 374, 563, 564, 587, 588})
    EXPECT_TRUE(test.noGameFrame(f)) << f;
  // These are mostly the neighbours of the held frames, so a range that starts or ends one frame
  // off is caught: 335 and 336 lie between the held 334 and 337.
  for (int f : {331, 332, 335, 336, 338, 371, 375, 562, 565, 586, 589, 1182, 1453})
    EXPECT_FALSE(test.noGameFrame(f)) << f;
}

TEST_F(PadSelfTest, TheThreeVirtualPadsAsSdlSeesThem) {
  struct Case {
    VPad::Kind kind;
    const char* name;
    Uint16 vendor, product;
    int touchpads, fingers;
    bool gyro, accel;
  };
  const Case cases[] = {{VPad::kDualSense, "Test DualSense", 0x054C, 0x0CE6, 1, 2, true, true},
                        {VPad::kXbox, "Test Xbox pad", 0x045E, 0x0B12, 0, 0, false, false},
                        {VPad::kSwitchPro, "Test Switch Pro", 0x057E, 0x2009, 0, 0, true, true}};
  for (const Case& c : cases) {
    // The kind's value picks the slot, so each kind has its own pad object and all three are still
    // attached when they are counted at the end.
    VPad& pad = test.impl().pads[std::size_t(c.kind)];
    ASSERT_TRUE(test.impl().attach(pad, c.kind)) << SDL_GetError();
    EXPECT_STREQ(VPad::name(c.kind), c.name);
    EXPECT_STREQ(SDL_GetJoystickNameForID(pad.id), c.name);
    EXPECT_EQ(SDL_GetJoystickVendorForID(pad.id), c.vendor) << c.name;
    EXPECT_EQ(SDL_GetJoystickProductForID(pad.id), c.product) << c.name;
    SDL_Gamepad* g = SDL_OpenGamepad(pad.id);
    ASSERT_NE(g, nullptr) << SDL_GetError();
    EXPECT_EQ(SDL_GetNumGamepadTouchpads(g), c.touchpads) << c.name;
    // Fingers are asked for touchpad 0, which exists only on a pad that has a touchpad.
    if (c.touchpads) {
      EXPECT_EQ(SDL_GetNumGamepadTouchpadFingers(g, 0), c.fingers);
    }
    EXPECT_EQ(SDL_GamepadHasSensor(g, SDL_SENSOR_GYRO), c.gyro) << c.name;
    EXPECT_EQ(SDL_GamepadHasSensor(g, SDL_SENSOR_ACCEL), c.accel) << c.name;
    // This closes the test's own handle. The virtual pad stays plugged in.
    SDL_CloseGamepad(g);
  }
  EXPECT_EQ(gamepads(), 3);
}

TEST_F(PadSelfTest, EachAttachIsAFreshPadWithItsCountersReset) {
  PadTest::Impl& impl = test.impl();
  VPad& pad = impl.pads[0];
  std::vector<SDL_JoystickID> ids;
  // The same pad object is plugged in and out four times. Each id is compared with all the earlier
  // ones, since a reused id would let events of an old pad pass for the new one's.
  for (int round = 0; round < 4; ++round) {
    ASSERT_TRUE(impl.attach(pad, VPad::kDualSense)) << SDL_GetError();
    EXPECT_EQ(pad.rumbles, 0);
    EXPECT_EQ(pad.effects, 0);
    // -1 lies outside the colour range 0 to 255, so a light bar that was never set differs from
    // one set to black.
    EXPECT_EQ(pad.ledR, -1);
    EXPECT_EQ(pad.sensorTime, 1'000'000'000u);
    for (SDL_JoystickID old : ids) EXPECT_NE(pad.id, old);
    ids.push_back(pad.id);

    SDL_Gamepad* g = SDL_OpenGamepad(pad.id);
    ASSERT_NE(g, nullptr) << SDL_GetError();
    SDL_RumbleGamepad(g, 45874, 13107, 100);
    SDL_SetGamepadLED(g, 0, 64, 255);
    std::vector<Uint8> packet(60);
    // Byte i holds i + 1, so a kept byte shows its own position: index 46, the last of the 47
    // kept, must read 47.
    for (std::size_t i = 0; i < packet.size(); ++i) packet[i] = Uint8(i + 1);
    SDL_SendGamepadEffect(g, packet.data(), int(packet.size()));
    SDL_CloseGamepad(g);
    // The counts are read after the close, so closing the handle must not add a rumble call of its
    // own.
    EXPECT_EQ(pad.rumbles, 1);
    EXPECT_EQ(pad.low, 45874);
    EXPECT_EQ(pad.high, 13107);
    EXPECT_EQ(pad.ledG, 64);
    EXPECT_EQ(pad.effects, 1);  // a packet over 47 bytes counts once, cut
    EXPECT_EQ(pad.effect[0], 1);
    EXPECT_EQ(pad.effect[46], 47);

    pad.gyroN(0, -0.5f, 0);
    // Four readings of 4,166,666 ns each make 16,666,664 ns, about one frame at 60 per second.
    EXPECT_EQ(pad.sensorTime, 1'000'000'000u + 4 * 4'166'666u);
    const float flat[3] = {0, 9.81f, 0};
    pad.motion(flat, flat);  // one frame's readings share its stamp
    EXPECT_EQ(pad.sensorTime, 1'000'000'000u + 4 * 4'166'666u + 16'666'667u);
    impl.detach(pad);
    // A cleared id and joystick leave the object ready for the next round's attach.
    EXPECT_EQ(pad.id, 0u);
    EXPECT_EQ(pad.joystick, nullptr);
    EXPECT_EQ(gamepads(), 0);
  }
}

TEST_F(PadSelfTest, DestroyingTheTestDetachesItsPads) {
  {
    // Nothing detaches these pads by hand: the end of the block destroys the test, and its
    // destructor has to unplug them.
    PadTest aborted;
    ASSERT_TRUE(aborted.impl().attach(aborted.impl().pads[0], VPad::kDualSense));
    // Slots 0 and 3 are used with a gap between them, so the clean-up may not stop at the first
    // empty slot.
    ASSERT_TRUE(aborted.impl().attach(aborted.impl().pads[3], VPad::kXbox));
    EXPECT_EQ(gamepads(), 2);
  }
  EXPECT_EQ(gamepads(), 0);
}

TEST_F(PadSelfTest, MovementAndPositionChecks) {
  PadTest::Impl& impl = test.impl();
  PadTest::Ctx c = padCtx(400);
  seats[1] = {100, 200};
  // Stores the positions that checkMoved measures from: here (100, 200) for seat 1, which the
  // report calls P2.
  impl.saveBase(c);
  seats[1].x += 10.4f;
  seats[1].y -= 0.3f;
  // The x error is 10.4 - 10 = 0.4 and the y error 0.3. Both fit a tolerance of 0.5, while 0.25 on
  // the next line gives a FAIL line in the report.
  impl.checkMoved(c, "stick", 2, 10, 0, 0.5f);
  impl.checkMoved(c, "stick", 2, 10, 0, 0.25f);
  impl.checkMoved(c, "mouse", 1, 0, 0, 0.01f);
  // checkAt compares the place itself and not the way travelled: (110.4, 199.7) is within 0.5 of
  // (110, 200).
  impl.checkAt(c, "middle", 2, 110, 200, 0.5f);
  EXPECT_EQ(report, (std::vector<std::string>{
                        "ok   frame 400: stick: P2 moved (10.40, -0.30), wanted (10.00, 0.00)",
                        "FAIL frame 400: stick: P2 moved (10.40, -0.30), wanted (10.00, 0.00)",
                        "ok   frame 400: mouse: P1 moved (0.00, 0.00), wanted (0.00, 0.00)",
                        "ok   frame 400: middle: P2 at (110.4, 199.7), wanted (110.0, 200.0)"}));
  EXPECT_FLOAT_EQ(PadTest::stickStep(kH), 28.8f);
  EXPECT_NEAR(PadTest::radian(kW), 2037.18f, 0.01f);
}

TEST_F(PadSelfTest, PlayersInPlayWithFewLivesGetNine) {
  struct Case {
    std::int32_t state, lives, after;
  };
  // State 5 is a player in play. Fewer than five lives become nine, five stay five, and the states
  // 0 and 6 are left alone however few lives they have.
  const Case cases[] = {{5, 4, 9}, {5, 0, 9}, {5, 5, 5}, {0, 1, 1}, {6, 2, 2}};
  for (const Case& c : cases) {
    mem.set32(rt.seat_record(1), c.state);
    mem.set32(rt.seat_record(1) + 12, c.lives);
    keepPlayersAlive(rt);
    EXPECT_EQ(mem.s32(rt.seat_record(1) + 12), c.after) << c.state << " " << c.lives;
  }
  // On the script's first frame, every 50 from 400, and fix frame 0.
  for (int f : {331, 400, 450, 1453}) {
    // Lives go back to 1 before each frame, so a 9 proves that this very frame refilled them.
    mem.set32(rt.seat_record(0) + 12, 1);
    PadTest::Ctx c = padCtx(f);
    test.before(f, c);
    test.fixBefore(f - PadTest::kFixFrame0, c);
    EXPECT_EQ(mem.s32(rt.seat_record(0) + 12), 9) << f;
  }
  mem.set32(rt.seat_record(0) + 12, 1);
  // Frames 1452 and 1454 enclose fix frame 0, and 401 follows a refill frame. Lives must stay at 1
  // through all four.
  for (int f : {401, 1171, 1452, 1454}) {
    PadTest::Ctx c = padCtx(f);
    test.before(f, c);
    test.fixBefore(f - PadTest::kFixFrame0, c);
  }
  EXPECT_EQ(mem.s32(rt.seat_record(0) + 12), 1);
  // Refilling lives is no check, so it adds no line to the report.
  EXPECT_TRUE(report.empty());
}

TEST_F(PadSelfTest, TheFirstFramesPass) {
  run(test, 331, 480);
  // The exact count matters as much as the empty failure list: a check that was skipped would not
  // show up as a failure.
  EXPECT_EQ(checks, 36);
  EXPECT_EQ(failures(), std::vector<std::string>{});
  EXPECT_FALSE(pause.open);
}

TEST_F(PadSelfTest, TheWholePadScriptPasses) {
  run(test, PadTest::kFirstFrame, PadTest::kLastFrame);
  EXPECT_EQ(checks, 114);
  EXPECT_EQ(failures(), std::vector<std::string>{});
  EXPECT_EQ(gamepads(), 0);
  // The script changes settings as it goes, and the second player's pad must end with the
  // defaults.
  EXPECT_EQ(config.pads[1], PadSettings{});
}

// The settings script's first frame.
constexpr int kFix = PadTest::kFixFrame0;

TEST_F(PadSelfTest, TheSettingsScriptPassesWithTheControlsRowsAndLeavesTheSettingsAlone) {
  // A copy from before the run, to compare the session's settings with afterwards.
  const LaunchConfig before = config;
  run(test, kFix, kFix + PadTest::kLastFix);
  EXPECT_EQ(failures(), std::vector<std::string>{});
  // The four checks of the menu rows, as passes.
  for (const std::string& line :
       {std::string(
            "ok   frame 1453: Button Style with a Switch 2 pad: Plume grey 1, Tolva grey 0, help "
            "\"No Plume icons for Switch 2 Pro: Tolva's are shown\""),
        std::string("ok   frame 1453: Button Style with a DualSense: nothing grey, the usual help"),
        std::string("ok   frame 1453: Controls: 0 Aim Sensitivity rows; Touchpad Cursor "
                    "Sensitivity bar 150 = "
                    "\"150%\" (touch 150, gyro 100), Gyro Cursor Sensitivity 200% = \"200%\" "
                    "(touch 150, gyro "
                    "200)"),
        std::string(
            "ok   frame 1453: Controller page: the per-input speed rows aimstick aimfine aimgyro "
            "aimtouch (want aimstick aimfine aimgyro aimtouch), 10-500 %")})
    EXPECT_NE(std::find(report.begin(), report.end(), line), report.end()) << line;
  // The closing tally is itself a check, hence one more than the script's own 32.
  EXPECT_EQ(checks, PadTest::kFixChecks + 1);
  EXPECT_EQ(report.back(), "ok   frame 1866: padfix: 32 of 32 checks ran");
  EXPECT_EQ(gamepads(), 0);
  // The rows were built over a copy: the session's cursor speeds and button
  // choices are as they were.
  EXPECT_EQ(config.touchcursorsens, before.touchcursorsens);
  EXPECT_EQ(config.gyrocursorsens, before.gyrocursorsens);
  EXPECT_EQ(config.buttonstyle, before.buttonstyle);
}

TEST_F(PadSelfTest, TheSettingsFilesGoToAPrivateFolderAndSavingStaysRefused) {
  // Links planted under the files' names in the settings folder lead nowhere.
  const test::TempDir pref;
  // Writing through one of the links would replace this text, so its survival shows that the links
  // were not followed.
  const std::string victim = pref.write("victim.ini", "mine\n");
  for (const char* name : {"sens36_migrate_test.ini", "relpad_padv_test.ini"})
    std::filesystem::create_symlink(victim, pref.file(name));
  ::setenv("VESK_PREF_DIR", pref.path().c_str(), 1);
  // Saving is refused before the run starts, and the script has to leave the flag that way.
  LaunchConfig::readOnly = true;
  // 25 frames past the start reaches 1478, which takes in frames 1454 and 1477, whose report lines
  // are looked at below.
  run(test, kFix, kFix + 25);
  ::unsetenv("VESK_PREF_DIR");
  EXPECT_TRUE(LaunchConfig::readOnly);
  // The flag is static and would otherwise leak into later tests.
  LaunchConfig::readOnly = false;
  EXPECT_EQ(test::readAll(victim), "mine\n");
  int entries = 0;
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(pref.path())) ++entries;
  EXPECT_EQ(entries, 3);  // the victim and the two links: the private folder is gone
  for (const auto& line : report) {
    const bool converted =
        line.find("frame 1454") != std::string::npos || line.find("frame 1477") != std::string::npos;
    if (converted) {
      // rfind with position 0 matches only at the start of the line, so this asks for the "ok"
      // prefix.
      EXPECT_EQ(line.rfind("ok  ", 0), 0u) << line;
    }
  }
}

TEST_F(PadSelfTest, TheDeviceFramesPass) {
  run(test, 331, 651);
  // The first 36 checks are those of frames 331 to 480. The device frames after them add 54.
  EXPECT_EQ(checks, 36 + 54);
  EXPECT_EQ(failures(), std::vector<std::string>{});
  // Every pad of these frames is unplugged again, the inputs back to the mouse.
  EXPECT_EQ(gamepads(), 0);
  EXPECT_EQ(config.p1input, 0);
  EXPECT_EQ(config.p2input, 0);
  EXPECT_FALSE(rt.coop4_on());
}

// The four-player frames switch four-seat co-op on in the running game:
// seats 3 and 4 wait for their START with a seat task each, as a game
// started with four players has them.
TEST_F(PadSelfTest, TheFourPlayerTestGivesSeatsThreeAndFourTheirSeatTasks) {
  // Frame 601 alone is enough to switch co-op on. The frames that switch it off again are not
  // played here.
  run(test, 601, 601);
  ASSERT_TRUE(rt.coop4_on());
  for (int seat = 2; seat < 4; ++seat) {
    SCOPED_TRACE(seat);
    const std::uint32_t record = rt.seat_record(seat);
    EXPECT_EQ(mem.u32(record), 9u) << "waiting to join";
    // The seat record holds its task's address at offset 164. It must not be 0, because the task
    // is read through it next.
    const std::uint32_t task = mem.u32(record + 164);
    ASSERT_NE(task, 0u);
    EXPECT_EQ(mem.u32(task), 0x7FC04000u) << "the four-player seat frame";
    // The task carries its seat number, so seats 3 and 4 cannot share one task.
    EXPECT_EQ(mem.u8(task + 32), seat);
  }
}

}  // namespace
}  // namespace vesk::game
