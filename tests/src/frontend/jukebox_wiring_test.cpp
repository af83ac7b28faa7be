// The Jukebox page's wiring over the loaded front end and an audio object
// that records its board starts and stops: the opening (the menu song
// stopped, the catalogue built, the lengths job started once and its
// lengths picked up), the record the page shows, the action codes, the
// volume steps, the way out, and no jukebox without audio.
#include "src/frontend/jukebox_wiring.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "game/audio/audio.h"
#include "tests/src/board_audio.h"
#include "tests/src/frontend_fixture.h"
#include "tests/support/log_capture.h"
#include "tests/support/png_files.h"
#include "util/restore.h"

namespace vesk {
namespace {

using game::Jukebox;

using BoardAudio = test::BoardAudio;

// Each test runs enter() first: it puts the recording audio object into the session, builds the
// wiring and so fills the front end's jukebox hooks. open() and command() then go through those
// hooks, as the page does, and the tests read the outcome from box(), the recorded calls and the
// log.
struct JukeboxWiringTest : test::FrontendFixture {
  test::TempDir regions;
  // Borrowed: the session owns the object once enter() has moved it there. It is null until then,
  // so count() and direct reads of the calls need enter() first.
  BoardAudio* audio = nullptr;
  test::LogCapture log;
  std::vector<int> songs;  // the front end's sound cues

  // The menus entered with the region files of the sound ROMs and the
  // sound setting `sound`.
  void enter(const std::string& sound = "pc") {
    // The sizes and fill bytes here must stay the same as in regionsKey(), or the lengths files
    // written by the tests carry a key that no longer fits these images.
    regions.write("audiocpu.bin", std::string(512 * 1024, 'P'));
    regions.write("samples.bin", std::string(8 * 1024 * 1024, 'S'));
    begin({"--regions", regions.path().string(), "--sound", sound});
    auto a = std::make_unique<BoardAudio>();
    audio = a.get();
    // The raw pointer is taken before the move, which leaves the local pointer empty. The audio
    // has to be in the session before wiring.build(), because a build without it leaves the
    // jukebox hooks unset.
    s->audio = std::move(a);
    ASSERT_TRUE(wiring.build(*loop));
    // Hooked up after the build, so cues sent during the build are not in songs.
    f().menuSound = [this](int cue) { songs.push_back(cue); };
    // The build itself can start the board for the menu song. Clearing here lets a test compare
    // the whole list with what its own steps caused.
    audio->calls.clear();
  }
  Jukebox& box() { return wiring.jukebox.jukebox; }
  void open() {
    // A failed ASSERT leaves only this helper, not the test that called it.
    ASSERT_TRUE(f().openJukebox);
    f().openJukebox();
  }
  void command(int code) { f().jukeboxCommand(code); }
  // The key of the cache files that the workers write for the region
  // files' sound images.
  static std::string regionsKey() {
    return Jukebox::romKey(std::vector<std::uint8_t>(512 * 1024, 'P'),
                           std::vector<std::uint8_t>(8 * 1024 * 1024, 'S'));
  }
  // A finished lengths file of a part (the first unless told), with one
  // code measured, under the region files' key unless told.
  void writeLengths(std::uint32_t code, double intro, double loop, int part = 0, std::string key = regionsKey()) {
    char line[96];
    // The fields are the code in hex, the total, the intro, the loop and a closing 1. An intro of
    // 3 and a loop of 5 give "8.000 3.000 5.000 1", and 8 is the row length the tests then expect.
    std::snprintf(line, sizeof line, "%x %.3f %.3f %.3f 1\n", code, intro + loop, intro, loop);
    // The header joins the key and the part's place among the four, such as "-2of4" for part 2, so
    // each part can be checked against the current images by itself.
    const std::string text = "vesk-jukebox-arcade-lengths " + key + "-" + std::to_string(part) + "of4\n" +
                             line + "end\n";
    std::FILE* out = std::fopen(Jukebox::lengthsFile(s->settingsFolder, part).c_str(), "wb");
    ASSERT_NE(out, nullptr);
    std::fwrite(text.data(), 1, text.size(), out);
    std::fclose(out);
  }
  // The Exit button clicked.
  void leave() {
    f().screenJukebox();
    int x = 0, y = 0;
    // The button is found by its text and pressed at its centre, so leaving runs through the
    // page's own click handling rather than a direct call of the exit hook.
    ASSERT_TRUE(f().widgetCentre("Exit", x, y));
    f().pointerX = x;
    f().pointerY = y;
    f().activate();
  }
  long count(const std::string& call) const {
    return std::count(audio->calls.begin(), audio->calls.end(), call);
  }
};

TEST_F(JukeboxWiringTest, OpeningStopsTheMenuSongAndShowsThePage) {
  enter();
  ASSERT_TRUE(menus.music.playing && menus.music.boardStarted) << "the menu song started the board";
  open();
  EXPECT_FALSE(menus.music.playing || menus.music.boardStarted);
  EXPECT_EQ(menus.music.due, 0u);
  // Comparing the whole list also proves that the opening starts no board of its own.
  EXPECT_EQ(audio->calls, std::vector<std::string>{"stop board"});
  EXPECT_EQ(f().pageId, game::Frontend::kJukebox);
  EXPECT_TRUE(box().hasBoard) << "the region files are there";
  // The menu song had the board running, yet that does not count: it is stopped before the source
  // is chosen. hasBoard tells only that an arcade source can be offered.
  EXPECT_EQ(box().source, Jukebox::kPc) << "the board did not run at the first opening";
  EXPECT_FALSE(box().lists[Jukebox::kArcade][Jukebox::kMusic].empty());
}

TEST_F(JukeboxWiringTest, TheFirstOpeningTakesTheRunningBoardAsTheSource) {
  enter("arcade");
  ASSERT_TRUE(audio->boardOn) << "the game's audio started the board";
  open();
  EXPECT_EQ(box().source, Jukebox::kArcade);
  // Code 5 toggles the source: here from arcade to PC, and in the tests entered with "pc" the
  // other way.
  command(5);
  EXPECT_EQ(box().source, Jukebox::kPc);
  f().screenMainMenu();
  open();
  EXPECT_EQ(box().source, Jukebox::kPc) << "chosen at the first opening only";
  EXPECT_EQ(count("start board"), 0) << "a running board is not started again";
}

TEST_F(JukeboxWiringTest, TheLengthsJobStartsOnceAndItsLengthsArriveAtTheNextOpening) {
  enter();
  open();
  EXPECT_TRUE(wiring.jukebox.lengths.started());
  EXPECT_EQ(log.count("jukebox: measuring the arcade lengths"), 1);
  // A copy, so it does not depend on the list staying unchanged through the next opening; the
  // measured row is looked up afresh below.
  const game::JukeboxItem first = box().lists[Jukebox::kArcade][Jukebox::kMusic][0];
  EXPECT_EQ(first.length, 0);

  // Only part 0 is written, which shows that finished parts are used without waiting for the rest.
  // The row gets 3 + 5 = 8 s.
  writeLengths(first.code, 3, 5);
  f().screenMainMenu();
  open();
  EXPECT_EQ(log.count("jukebox: measuring the arcade lengths"), 1) << "one measurement a run";
  const game::JukeboxItem& measured = box().lists[Jukebox::kArcade][Jukebox::kMusic][0];
  EXPECT_DOUBLE_EQ(measured.length, 8);
  EXPECT_NE(measured.detail.find("loops (intro 3.00 s"), std::string::npos) << measured.detail;
}

TEST_F(JukeboxWiringTest, ACompleteLengthsCacheStartsNoMeasuring) {
  enter();
  const std::uint32_t code = Jukebox::arcadeCodes().front().first;
  // The measuring is skipped only when all four parts are present under the current key; here they
  // all hold the same code, 2 + 4 = 6 s long.
  for (int part = 0; part < 4; ++part) writeLengths(code, 2, 4, part);
  open();
  EXPECT_FALSE(wiring.jukebox.lengths.started());
  EXPECT_EQ(log.count("jukebox: measuring the arcade lengths"), 0);
  const std::vector<game::JukeboxItem>& music = box().lists[Jukebox::kArcade][Jukebox::kMusic];
  // Searched by code, because the first entry of arcadeCodes() need not be the first row of the
  // music list.
  const auto item = std::find_if(music.begin(), music.end(), [&](const auto& i) { return i.code == code; });
  ASSERT_NE(item, music.end());
  EXPECT_DOUBLE_EQ(item->length, 6) << "the cache is read";

  // Nothing has been started up to here, so the job seen after the next opening comes from this
  // one missing part.
  std::remove(Jukebox::lengthsFile(s->settingsFolder, 3).c_str());
  f().screenMainMenu();
  open();
  EXPECT_TRUE(wiring.jukebox.lengths.started()) << "a part is missing";
}

// A cache finished for other sound images, or by a build whose cache
// version or chip variant differs, is measured again.
struct JukeboxStaleCache : JukeboxWiringTest, ::testing::WithParamInterface<const char*> {
  // The key of such a cache: its images, its version or its chip variant
  // another.
  static std::string otherKey(const std::string& what) {
    // The key is edited as text: the version stands before the first dash and the chip variant
    // after the last "-f". The search for the variant runs from the end, so an earlier "-f" inside
    // the key cannot cut it short.
    const std::string key = regionsKey();
    // One differing image is enough: only the first is filled with 'Q', while the samples stay as
    // enter() writes them.
    if (what == "roms")
      return Jukebox::romKey(std::vector<std::uint8_t>(512 * 1024, 'Q'),
                             std::vector<std::uint8_t>(8 * 1024 * 1024, 'S'));
    if (what == "version") return "v1" + key.substr(key.find('-'));
    return key.substr(0, key.rfind("-f")) + "-f99";
  }
};

TEST_P(JukeboxStaleCache, IsMeasuredAgain) {
  enter();
  const std::uint32_t code = Jukebox::arcadeCodes().front().first;
  // Parts 0, 1 and 3 are valid and only part 2 has the other key, so a single stale part must
  // bring on the measuring.
  for (int part = 0; part < 4; ++part) writeLengths(code, 2, 4, part, part == 2 ? otherKey(GetParam()) : regionsKey());
  open();
  EXPECT_TRUE(wiring.jukebox.lengths.started());
  EXPECT_EQ(log.count("jukebox: measuring the arcade lengths"), 1);
}

// "roms" and "version" are compared in otherKey(); every other string, "chip" included, falls
// through to the changed chip variant.
INSTANTIATE_TEST_SUITE_P(Keys, JukeboxStaleCache, ::testing::Values("roms", "version", "chip"));

TEST_F(JukeboxWiringTest, TheRecordShowsTheListWhatPlaysAndTheSettings) {
  enter();
  // The two volumes differ, so a record that swapped them would fail below.
  edited().musicvolume = 40;
  edited().sfxvolume = 70;
  open();
  command(5);  // the arcade list
  // Codes from 20 choose the category: 20 music, 21 effects, 22 voices.
  command(20 + Jukebox::kEffects);
  box().select(2);
  const std::vector<game::JukeboxItem>& effects = box().lists[Jukebox::kArcade][Jukebox::kEffects];
  // Row 3 is played further down, so the list needs at least four rows.
  ASSERT_GT(effects.size(), 3u);

  // The record is a snapshot taken by value and has to be fetched again after each command.
  game::JukeboxText t = f().jukeboxText();
  EXPECT_EQ(t.categories, (std::vector<std::string>{"Music", "Effects", "Voices"}));
  EXPECT_EQ(t.category, Jukebox::kEffects);
  ASSERT_EQ(t.rows.size(), effects.size());
  EXPECT_EQ(t.rows[1], std::make_pair(effects[1].name, effects[1].label));
  EXPECT_EQ(t.cursor, 2);
  EXPECT_EQ(t.playing, -1);
  EXPECT_EQ(t.detail, effects[2].detail) << "nothing plays: the chosen row's";
  EXPECT_EQ(t.source, "Arcade");
  EXPECT_TRUE(t.canSwitchSource);
  EXPECT_EQ(t.now, "Stopped");
  EXPECT_EQ(t.mode, "Loop all");
  EXPECT_EQ(t.musicVolume, 40);
  EXPECT_EQ(t.effectsVolume, 70);

  // Codes from 100 play a row of the current list, so 103 plays row 3 even though the cursor was
  // set to row 2.
  command(100 + 3);
  t = f().jukeboxText();
  EXPECT_EQ(t.playing, 3);
  EXPECT_EQ(t.detail, effects[3].detail);
  EXPECT_EQ(count("start board"), 1) << "the board started for the arcade row";
  command(20 + Jukebox::kVoices);
  t = f().jukeboxText();
  // The playing index refers to the list on the page and is -1 when the track belongs to another
  // one, whereas the detail line keeps following the track.
  EXPECT_EQ(t.playing, -1) << "the playing row is in another list";
  EXPECT_EQ(t.detail, effects[3].detail) << "what plays";
}

// The menu tour's Jukebox page opens it with its list's first entry playing.
TEST_F(JukeboxWiringTest, TheMenuToursJukeboxPagePlaysTheFirstEntry) {
  MenuPicture picture;
  // This fills menuHooks.tour, so it must run before the tour's jukebox step is called.
  installFrontend(menus, menuHooks, wiring, picture, hooks, false);
  enter("arcade");
  menuHooks.tour.jukebox();
  EXPECT_EQ(f().pageId, game::Frontend::kJukebox);
  ASSERT_NE(box().nowItem(), nullptr);
  EXPECT_EQ(box().nowIndex, 0);
  EXPECT_EQ(f().jukeboxText().playing, 0);
}

// The fields are source, category, row, frame and file, and missing ones take defaults. Numbers
// out of range are clamped: in "arcade,7,-4,0" category 7 becomes 2, row -4 becomes 0 and frame 0
// becomes 1.
TEST(JukeboxShot, ItsFieldsAndTheirDefaults) {
  const std::string settings = "/home/a/.vesk";
  struct Case {
    const char* value;
    JukeboxShot shot;
  } cases[] = {
      {"arcade,0,3", {Jukebox::kArcade, 0, 3, 60, settings + "/private/screenshots/jukebox.png"}},
      {"pc,2,5,10,/tmp/j.png", {Jukebox::kPc, 2, 5, 10, "/tmp/j.png"}},
      {"arcade,7,-4,0", {Jukebox::kArcade, 2, 0, 1, settings + "/private/screenshots/jukebox.png"}},
      {"", {Jukebox::kPc, 0, 0, 60, settings + "/private/screenshots/jukebox.png"}},
  };
  for (const Case& c : cases) EXPECT_EQ(parseJukeboxShot(c.value, settings), c.shot) << c.value;
}

// The shot opens the page with its track playing and, on the page's wanted
// frame, writes the picture (libpng reads it back), prints its line and
// ends the run.
TEST_F(JukeboxWiringTest, TheShotPicturesThePageOnItsFrameAndEndsTheRun) {
  enter();
  loop->width = 64;
  loop->height = 48;
  loop->running = true;
  JukeboxShot shot = parseJukeboxShot("arcade,1,1,3," + regions.file("shots/j.png"), s->settingsFolder);
  // This call opens the page and starts the track. It is given the page from before the opening,
  // so it does not count as a frame: with frame 3 wanted, the two calls in the loop are frames 1
  // and 2 and the one after them takes the picture.
  jukeboxShotFrame(shot, wiring, *loop, f().pageId);
  EXPECT_EQ(f().pageId, game::Frontend::kJukebox);
  ASSERT_NE(box().nowItem(), nullptr);
  EXPECT_EQ(box().nowSource, Jukebox::kArcade);
  EXPECT_EQ(box().nowCategory, Jukebox::kEffects);
  EXPECT_EQ(box().nowIndex, 1);
  for (int i = 0; i < 2; ++i) jukeboxShotFrame(shot, wiring, *loop, f().pageId);
  EXPECT_TRUE(loop->running) << "two frames of the page: not yet";
  jukeboxShotFrame(shot, wiring, *loop, f().pageId);
  EXPECT_FALSE(loop->running);
  EXPECT_EQ(loop->exitCode, 0);
  EXPECT_EQ(text(out), "JUKEBOX SHOT: " + shot.file + " (" + box().nowText() + "; " + box().timeText() + ")\n");
  int w = 0, h = 0;
  std::vector<std::uint8_t> rgba;
  ASSERT_TRUE(test::readLibpngRgba(shot.file, w, h, rgba));
  EXPECT_EQ(w, 64);
  EXPECT_EQ(h, 48);
}

TEST_F(JukeboxWiringTest, WithoutSoundTheShotEndsTheRunWithItsLine) {
  enter();
  f().openJukebox = nullptr;  // as the wiring leaves it without audio
  loop->running = true;
  JukeboxShot shot = parseJukeboxShot("arcade,0,3", s->settingsFolder);
  // One call ends the run with exit code 1; it does not wait for the default frame 60.
  jukeboxShotFrame(shot, wiring, *loop, f().pageId);
  EXPECT_EQ(text(out), "JUKEBOX SHOT: no Jukebox (no sound)\n");
  EXPECT_FALSE(loop->running);
  EXPECT_EQ(loop->exitCode, 1);
}

TEST_F(JukeboxWiringTest, TheActionCodes) {
  enter();
  open();
  command(5);
  const std::uint32_t code = box().lists[Jukebox::kArcade][Jukebox::kMusic][0].code;
  // Seeking needs a row with a known length, and lengths are read at an opening, hence the file
  // and the second open().
  writeLengths(code, 3, 5);
  f().screenMainMenu();
  open();

  command(100);
  EXPECT_EQ(box().nowIndex, 0);
  // Codes from 10000 seek in thousandths of the track: 10500 is 500/1000 of 8 s, so 4 s.
  command(10500);
  EXPECT_DOUBLE_EQ(box().seekTarget, 4) << "half of the 8 s row";
  command(3);
  EXPECT_EQ(box().nowIndex, 1);
  command(0);
  EXPECT_EQ(box().nowIndex, 0);
  command(2);
  EXPECT_EQ(box().nowItem(), nullptr);
  command(1);
  EXPECT_EQ(box().nowIndex, 0) << "the cursor row";
  command(4);
  EXPECT_EQ(box().mode, 3);
  // From mode 3 the next step wraps round to 0.
  command(4);
  EXPECT_EQ(box().mode, 0);
  // Codes 12 and 11 move the cursor ten rows down and up.
  command(12);
  EXPECT_EQ(box().cursor, 10);
  command(11);
  EXPECT_EQ(box().cursor, 0);
  command(22);
  EXPECT_EQ(box().category, Jukebox::kVoices);
  command(20);
  EXPECT_EQ(box().category, Jukebox::kMusic);
  const std::string before = game::jukeboxSigOf(f().jukeboxText());
  // These codes border on the used ones, 11 to 12 and 20 to 22. The signature of the whole record
  // is compared, so a change in any field it covers would show.
  for (int nothing : {13, 19}) command(nothing);
  EXPECT_EQ(game::jukeboxSigOf(f().jukeboxText()), before);
}

TEST_F(JukeboxWiringTest, VolumeStepsStopAtTheEndsAndAreSaved) {
  // launcher.ini is the test's own, whatever a run before left of the flag.
  const util::Restore kept(game::LaunchConfig::readOnly);
  // Comes after kept is built, which must see the flag's earlier value.
  game::LaunchConfig::readOnly = false;
  enter();
  // Both values lie off the steps of 5, so plain stepping would overshoot: 93 + 5 + 5 = 103 and 7
  // - 5 - 5 = -3. The third press checks that a volume already at its end stays there.
  edited().musicvolume = 93;
  edited().sfxvolume = 7;
  open();
  for (int i = 0; i < 3; ++i) {
    command(8);
    command(9);
  }
  EXPECT_EQ(edited().musicvolume, 100);
  EXPECT_EQ(edited().sfxvolume, 0);
  EXPECT_EQ(f().musicVolume, 100) << "the Options page's copy";
  EXPECT_EQ(f().sfxVolume, 0);
  EXPECT_EQ(box().musicVolume, 100);
  EXPECT_EQ(box().effectsVolume, 0);
  EXPECT_EQ(saved().musicvolume, 100) << "launcher.ini";
  EXPECT_EQ(saved().sfxvolume, 0);
  command(7);
  command(10);
  EXPECT_EQ(f().jukeboxText().musicVolume, 95);
  EXPECT_EQ(f().jukeboxText().effectsVolume, 5);
}

TEST_F(JukeboxWiringTest, LeavingWithThePcSoundsStopsTheBoardItStartedAndPlaysTheMenuSong) {
  enter("pc");
  open();
  // Drops the stop made by the opening, leaving the start for the arcade row and the stop on
  // leaving.
  audio->calls.clear();
  command(5);
  command(100);
  leave();
  EXPECT_EQ(f().pageId, game::Frontend::kMainMenu);
  EXPECT_EQ(songs, (std::vector<int>{1, f().menuSong}));
  EXPECT_EQ(audio->calls, (std::vector<std::string>{"start board", "stop board"}));
  EXPECT_FALSE(wiring.jukebox.boardStarted);
}

TEST_F(JukeboxWiringTest, LeavingWithTheArcadeSoundsKeepsTheGamesBoard) {
  enter("arcade");
  open();
  command(100);
  leave();
  EXPECT_EQ(songs, (std::vector<int>{1, f().menuSong}));
  // This board was running before the page opened, so the jukebox did not start it and must not
  // stop it.
  EXPECT_EQ(count("stop board"), 0);
  EXPECT_TRUE(audio->boardOn);
}

TEST_F(JukeboxWiringTest, ABoardThatCannotStartIsSaid) {
  enter();
  std::filesystem::remove_all(regions.path());
  // The images are dropped from the session as well as from the disk, and only after enter(),
  // which needs them, so a start finds them in neither place.
  s->soundImages = {};
  open();
  command(5);
  command(100);
  EXPECT_EQ(log.count("jukebox: no arcade sound board ("), 1);
  EXPECT_EQ(box().nowItem(), nullptr);
  EXPECT_EQ(f().jukeboxText().now,
            "The arcade sound board could not start (the sound ROMs: see the log)");
}

TEST_F(JukeboxWiringTest, TheMenuPassMovesThePageOnAndReadsTheLengthsEverySecond) {
  enter();
  installJukeboxPass(menuHooks, wiring);
  open();
  command(5);
  const std::uint32_t code = box().lists[Jukebox::kArcade][Jukebox::kMusic][0].code;
  command(100);
  audio->codes.clear();
  FrontPassHooks& front = menuHooks.front;
  // Two updates of 0.125 s add up to exactly 0.25 s, since both are exact in binary. The code goes
  // to the board at the second one.
  front.jukeboxUpdate(0.125);
  EXPECT_TRUE(audio->codes.empty()) << "the board's quarter second";
  front.jukeboxUpdate(0.125);
  EXPECT_EQ(audio->codes, std::vector<std::uint32_t>{code});
  EXPECT_FALSE(front.jukeboxStream()) << "no WAV capture";

  // While the children measure, their files are read once a second.
  writeLengths(code, 3, 5);
  // Set by hand, as no measuring process runs in this test. The pass reads the files while this is
  // true and clears it once it finds no child at work.
  box().measuring = true;
  // The clock counts nanoseconds: this is 0.999 s, and the 1,000,000 added below completes the
  // second. The updates pass 0, so only the clock moves.
  clock.t += 999'000'000;
  front.jukeboxUpdate(0);
  EXPECT_EQ(box().nowItem()->length, 0);
  clock.t += 1'000'000;
  front.jukeboxUpdate(0);
  EXPECT_DOUBLE_EQ(box().nowItem()->length, 8);
  EXPECT_FALSE(box().measuring) << "no child runs";

  // The page's keys and pad buttons.
  menuHooks.menu.jukeboxAction(4);
  EXPECT_EQ(box().mode, 3);
  // Selecting moves the cursor alone: the view reports track 5 while row 0 plays on.
  menuHooks.menu.jukeboxSelect(5);
  const JukeboxView view = jukeboxView(wiring);
  EXPECT_EQ(view.track, 5);
  EXPECT_EQ(view.tracks, static_cast<int>(box().lists[Jukebox::kArcade][Jukebox::kMusic].size()));
  EXPECT_EQ(view.column, Jukebox::kMusic);
  EXPECT_TRUE(view.playing);

  // Another page stops what plays.
  front.jukeboxStop();
  EXPECT_EQ(box().nowItem(), nullptr);
  EXPECT_FALSE(jukeboxView(wiring).playing);
}

TEST_F(JukeboxWiringTest, WithoutAudioThereIsNoJukebox) {
  // begin() instead of enter(), so no test puts an audio object into the session and all three
  // hooks stay empty.
  begin();
  ASSERT_TRUE(wiring.build(*loop));
  EXPECT_FALSE(f().openJukebox);
  EXPECT_FALSE(f().jukeboxText);
  EXPECT_FALSE(f().jukeboxCommand);
}

}  // namespace
}  // namespace vesk
