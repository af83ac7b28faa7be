// The weapon set's own shot and reload sounds in place of the handgun's.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "game/modes/survival.h"
#include "game/modes/weapons.h"
#include "lang/language.h"
#include "tests/support/temp_dir.h"
#include "tests/support/wav_file.h"
#include "tests/support/weapons_board.h"

namespace {

constexpr int kSmg = 1, kRifle = 2, kHand = 5;
// Seats 0 and 2 send kShotA and seat 1 sends kShotB. The reload code does not name a seat, so
// lastReloader has to tell whose weapon is meant.
constexpr std::uint32_t kShotA = 0xA01208, kShotB = 0xA01207, kReload = 0xA01200, kHandCue = 0xA01463;

std::string wavFile() { return vesk::test::toneWav(); }

struct WeaponSounds : ::testing::Test, vesk::test::WeaponsBoard {
  vesk::test::CueAudio audio;
  vesk::test::TempDir root;
  WeaponSounds() {
    rt.audio = &audio;
    // Survival's folder is searched once a run: each case searches its own roots.
    vesk::game::forgetSurvivalSoundDir();
    // Only the files a test writes under its own temporary folder can be found.
    vesk::lang::setDataDirs({root.path().string()});
  }
  // The definitions, the data folders and the remembered survival folder all outlive the fixture,
  // and the folder written here does not.
  void TearDown() override {
    vesk::game::loadWeapons("", nullptr);
    vesk::lang::setDataDirs({});
    vesk::game::forgetSurvivalSoundDir();
  }
  // A counted shot of the seat in this frame.
  void shot(int seat) {
    // A shot code is replaced only if a shot was counted in the same frame, so cue has to follow
    // before the frame number moves.
    std::uint8_t fire = 1;
    w.gunInput(rt, seat, fire, 1, 1, 0, 0);
  }
};

TEST_F(WeaponSounds, WeaponShotsPlayTheirOwnFileAndTheHandgunsPlayAsTheGameSends) {
  shot(0);
  EXPECT_FALSE(w.cue(rt, kShotA)) << "the handgun's own sound";

  hold(0, kRifle);
  shot(0);
  EXPECT_FALSE(w.cue(rt, kShotA)) << "no file and no stand-in: the handgun's sound after all";
  root.write("data/weapons/smg_fire.wav", wavFile());
  hold(0, kSmg);
  // Moves past the rifle's shot; without this the code below would still find a shot counted in
  // the frame.
  ++rt.frameNumber;
  EXPECT_FALSE(w.cue(rt, kShotA)) << "no shot counted in this frame";
  shot(0);
  EXPECT_FALSE(w.cue(rt, kShotB)) << "seat 1's code";
  EXPECT_TRUE(w.cue(rt, kShotA));
  EXPECT_EQ(audio.extraSource("smg_fire"), "file");

  // Seat 2 shares seat 0's code: both shots of the frame are seat 0's.
  hold(1, kSmg);
  shot(1);
  EXPECT_TRUE(w.cue(rt, kShotB));

  // The file is there and the shot is counted, so each false below comes from one cause: first the
  // inactive set, then the missing audio.
  w.active = false;
  EXPECT_FALSE(w.cue(rt, kShotA));
  w.active = true;
  rt.audio = nullptr;
  EXPECT_FALSE(w.cue(rt, kShotA));
}

TEST_F(WeaponSounds, SurvivalsFolderHoldsWhatTheWeaponsFolderLacks) {
  root.write("data/survival/smg_fire.wav", wavFile());
  root.write("data/survival/smg_reload.wav", wavFile());
  hold(0, kSmg);
  shot(0);
  EXPECT_TRUE(w.cue(rt, kShotA));
  EXPECT_EQ(audio.extraSource("smg_fire"), "file");
  // Set directly, since no reload is run here; the reload code alone would not lead to seat 0's
  // SMG.
  w.lastReloader = 0;
  EXPECT_TRUE(w.cue(rt, kReload));
  EXPECT_EQ(audio.extraSource("smg_reload"), "file");
}

TEST_F(WeaponSounds, AStemFromWeaponsIniNeverLeadsOutOfTheSoundFolders) {
  // Sound files where the refused stems would lead, from the weapons folder
  // and from survival's.
  root.write("x.wav", wavFile());
  root.write("data/y.wav", wavFile());
  root.write("data/weapons/sub/z.wav", wavFile());
  root.write("data/weapons/smg_boom.wav", wavFile());
  const std::string ini = root.write("data/weapons.ini",
                                     "[smg]\nfire_sound=../../x\nreload_sound=../y\n"
                                     "[rifle]\nfire_sound=sub/z\nreload_sound=smg_boom\n");
  // Reads the weapons.ini written above. A refused value leaves the weapon's default stem in
  // place, and only the accepted one of the four is counted in the message.
  w.begin(rt, vesk::game::Weapons::Mode::Survival);
  w.active = true;
  EXPECT_TRUE(said("weapons.ini: fire_sound in [smg] is not a file name\n"
                   "weapons.ini: reload_sound in [smg] is not a file name\n"
                   "weapons.ini: fire_sound in [rifle] is not a file name\n"
                   "weapons.ini: 1 values from " + ini));
  hold(0, kSmg);
  shot(0);
  EXPECT_FALSE(w.cue(rt, kShotA)) << "smg_fire, which no folder holds";
  w.lastReloader = 0;
  EXPECT_FALSE(w.cue(rt, kReload)) << "smg_reload";
  hold(0, kRifle);
  shot(0);
  EXPECT_FALSE(w.cue(rt, kShotA)) << "rifle_fire";
  // lastReloader is still 0, and seat 0 now holds the rifle. Its stem names another weapon's
  // sound, which is allowed because it is a plain file name.
  EXPECT_TRUE(w.cue(rt, kReload)) << "a stem of the weapons folder";
  EXPECT_EQ(audio.extraSource("smg_boom"), "file");
  for (const char* refused : {"../../x", "../y", "sub/z"}) EXPECT_EQ(audio.extraSource(refused), "") << refused;
}

TEST_F(WeaponSounds, TheHandFallsBackToItsGameSound) {
  // No sound file is written for this weapon. The set sends a game code of its own and returns
  // true, so the handgun's code is not heard as well.
  hold(2, kHand);
  shot(2);
  EXPECT_TRUE(w.cue(rt, kShotA)) << "the game's code is dropped";
  EXPECT_EQ(audio.cues, std::vector<std::uint32_t>{kHandCue});
  EXPECT_EQ(cues, std::vector<std::uint32_t>{kHandCue});
}

TEST_F(WeaponSounds, ReloadsPlayTheReloadersWeapon) {
  w.lastReloader = 1;
  EXPECT_FALSE(w.cue(rt, kReload)) << "the handgun's reload";
  hold(1, kRifle);
  EXPECT_FALSE(w.cue(rt, kReload)) << "nothing to play";
  root.write("data/weapons/smg_reload.wav", wavFile());
  hold(1, kSmg);
  EXPECT_TRUE(w.cue(rt, kReload));
  // 5 modulo 4 is seat 1, which still holds the SMG whose file was written above.
  w.lastReloader = 5;
  EXPECT_TRUE(w.cue(rt, kReload)) << "the seat taken modulo 4";
  EXPECT_FALSE(w.cue(rt, 0xA01351)) << "other codes pass";
}

}  // namespace
