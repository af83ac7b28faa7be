// The attract loop between games: the opening screen, the title with its
// hidden codes and camera, the played demo, the ranking screen, the
// how-to-play lesson and the prologue, one mode after another as the
// arcade's next-mode table orders them; the start of a game from it; the
// HUD's records for a mode and the START prompts.
#include <string>
#include <string_view>

#include "game/runtime/board2d.h"
#include "game/runtime/if_built.h"
#include "game/runtime/runtime.h"

namespace vesk::game {

using port::A;

namespace {

// The arcade program's tables: the next-mode tables by attract variant, the
// HUD layout routine by mode (kGameHud the game's), the demo rows {chapter,
// event, demo word} ended by chapter -1, the lesson's difficulty byte.
constexpr std::uint32_t kNextModeTables = 0xA9630;
constexpr std::uint32_t kHudLayouts = 0xAA1E0;
constexpr std::uint32_t kGameHud = 0x20500;
constexpr std::uint32_t kDemoTable = 0xAB0E0;
constexpr std::uint32_t kLessonDifficulty = 0xAB27A;
// The screens' task-group lists and the words holding their heads.
constexpr std::uint32_t kOpeningList = 0xAAFB0, kOpeningGroup = 0x53DE80, kOpeningTimer = 0x53DE84;
constexpr std::uint32_t kTitleList = 0xA95E0, kTitleGroup = 0x512290;
constexpr std::uint32_t kRankingList = 0xAA470, kRankingGroup = 0x51E8B0;
constexpr std::uint32_t kPrologueList = 0xA9A90;
// The title's shot letters ('L', 'R', zero-ended) and their count (byte).
constexpr std::uint32_t kTitleLetters = 0x51F780, kTitleLetterCount = 0x51F790;
// The letters and their closing zero fill the 16 bytes up to the count byte at 0x51F790; a
// sixteenth letter would put its zero on the count.
constexpr std::uint32_t kMaxTitleLetters = 15;
// The title camera's path time (float), position and target.
constexpr std::uint32_t kCameraPathTime = A::kCameraFrame;
constexpr std::uint32_t kTitleCameraAt = A::kCameraEye, kTitleCameraTarget = A::kCameraAim;
// The prologue's frame counters while it runs.
constexpr std::uint32_t kPrologueEndRequest = A::kChapterEnded;
// The START prompt records of the two players (12 bytes each: +0 shown,
// +2 drawn, +4 blink kind, +6 countdown, +8 and +10 the credit words last
// seen), each followed by a record that the mode set-up resets with them.
constexpr std::uint32_t kPrompt[2] = {A::kStartPrompts, A::kStartPrompts + 0x20};
constexpr std::uint32_t kSecondCredits = A::kCredits + 8;
// Free play is on when either coin word holds 127.
constexpr std::uint32_t kCoinWords = A::kCoinWords + 4;
constexpr std::uint32_t kCoinSeen = A::kCoinWords;

constexpr std::uint32_t kLayer0 = board2d::kLayers, kLayer1 = board2d::kLayer1,
                        kLayer2 = board2d::kLayer2;

// The state a seat's record holds while nobody plays there. attract_game_new takes any other value
// as a player who has joined.
constexpr int kNotPlaying = 9;

struct TitleCode {
  std::string_view letters;
  std::uint32_t number;
};
// Tried in this order; the first whose letters begin the shots counts.
constexpr TitleCode kTitleCodes[] = {
    {"RRRRRL", 6}, {"LLLLLR", 5}, {"RRRRLR", 4}, {"LLLLRL", 3},
    {"RRRLL", 2},  {"RLLLL", 1},  {"LRRRR", 7},
};
constexpr std::uint32_t kScoreDisplayCode = 7;

// Where a player's START prompt lies: its sprite, column and the pointer to
// its rows by mode, and the rectangle cleared when it goes.
struct PromptPlace {
  // These are addresses in game memory, not the values themselves. rows and clearRows hold a
  // pointer to a table of 16-bit rows; the other fields are 16-bit values read in place.
  std::uint32_t sprite, column, rows, clearColumn, clearRows, clearWidth, clearHeight;
};
constexpr PromptPlace kPromptPlaces[2] = {
    {0xAA2A8, 0xAA2AA, 0xAA2AC, 0xAA2C0, 0xAA2C4, 0xAA2C8, 0xAA2CA},
    {0xAA350, 0xAA352, 0xAA354, 0xAA394, 0xAA398, 0xAA39C, 0xAA39E},
};

}  // namespace

void Runtime::attract_begin() {
  inAttract = true;
  // Stays set after the loop gives way to a game, so that next_mode can tell at the end of mode 5
  // whether to return to the loop or to the menu.
  attractBegun = 1;
  booted2d = 0;
  sprites_ensure();
  if (logLine) logLine("attract: game mode " + std::to_string(mem.u16(A::kMode)));
}

// Runs one frame of the current mode. A sub mode of 0 means the mode has yet to be set up:
// next_mode leaves it at 0, and the set-up raises it so that the next frame takes the running
// branch.
void Runtime::attract_frame() {
  const U mode = mem.u16(A::kMode);
  const bool running = mem.u16(A::kSubMode) != 0;
  switch (mode) {
    case 1:
      if (pcLook || !introAllowed) {
        next_mode();
        return;
      }
      running ? attract_run() : attract_start();
      break;
    case 2:
      if (!running) {
        title_start();
      } else {
        title_run();
      }
      break;
    case 3:
      attract_demo();
      break;
    case 6:
    case 7:
      ranking();
      break;
    case 8:
      how_to_play();
      break;
    case 9:
      running ? prologue_run() : prologue_start();
      break;
    default:
      if (logLine) logLine("attract: mode " + std::to_string(mode) + " not ported (skipped)");
      next_mode();
      break;
  }
  // The mode is read again because the step above may have changed it, for instance by starting a
  // game.
  if (mem.u16(A::kMode) != 4) coin_prompts();
}

void Runtime::title_run() {
  geo_frame_begin();
  task_group_run(mem.u32(kTitleGroup));
  // A task may have left the title during the run. The input and the clock of the title must not
  // then act on the new mode.
  if (mem.u16(A::kMode) != 2) return;
  title_input();
  title_code_screen();
}

void Runtime::next_mode() {
  const U old = mem.u16(A::kMode);
  if (old == 5) {
    // Outside the attract loop the end of mode 5 only asks for the menu; the mode and all the
    // words below keep their values.
    if (!attractBegun) {
      menuReturn = true;
      return;
    }
    inAttract = true;
    area = -1;
  }
  // The region picks one of the table pointers (region 2 reads 0xA9638), and the table holds one
  // signed byte per mode, indexed by the mode being left.
  const U table = mem.u32(kNextModeTables + 4 * mem.u8(A::kRegion));
  const I next = mem.s8(table + old);
  for (const U at : {A::kModeWordA, A::kModeWordB, A::kPlayersInPlay, A::kPlayersPresent, A::kShakeTimer})
    mem.set32(at, 0);
  mem.set16(A::kTitleSoundsStop, 0);
  // Makes the next attract_frame set the new mode up from its beginning.
  mem.set32(A::kSubMode, 0);
  mem.set32(A::kModeFlags, mem.u32(A::kModeFlags) | 2);
  mem.set16(A::kMode, static_cast<std::uint16_t>(next));
  // The seats are emptied for the attract modes only; modes 4 and 5 need to know who is playing.
  if (next != 4 && next != 5)
    for (I seat = 0; seat < 2; ++seat) mem.set32(seat_record(seat), kNotPlaying);
  mem.set32(A::kShakeX, 0);
  whiteFade = -1;
  if (logLine)
    logLine("game mode " + std::to_string(next) + " (next_mode from " + std::to_string(old) + ")");
}

void Runtime::attract_start() {
  sound_cue(0xA00002);
  sound_cue(0xA01356);
  heap_reset();
  booted2d = 0;
  sprites_ensure();
  sprite_slots_mark();
  tilemap_clear_rect(kLayer0, 0, 0, 62, 48);
  sprite_place(kLayer2, 0, 0, 0, 0, 10);
  mem.set32(kOpeningTimer, 360);
  mem.set32(kOpeningGroup, task_group_create(kOpeningList));
  hud_mode_init();
  // Raising the sub mode is the last step, so attract_run only meets a group and timer that exist.
  mem.set32(A::kSubMode, mem.u32(A::kSubMode) + 1);
}

void Runtime::attract_run() {
  geo_frame_begin();
  task_group_run(mem.u32(kOpeningGroup));
  if (mem.u16(A::kMode) != 1) return;
  // The value is tested as it was before the decrement: starting from 360, the 361st call sees 0
  // and ends the screen. attract_start sets the timer afresh for the next round.
  const U left = mem.u32(kOpeningTimer);
  mem.set32(kOpeningTimer, left - 1);
  if (left != 0) return;
  tilemap_clear_rect(kLayer2, 0, 0, 62, 48);
  palette_fade_finish();
  next_mode();
}

// Common set-up of the title and the ranking. Both call it before creating their task group,
// because it resets the heap.
void Runtime::screenClear(U textureArea) {
  heap_reset();
  sprite_place(kLayer2, 1, 0, 0, 0, 161);
  tilemap_clear_rect(kLayer0, 0, 0, 62, 48);
  tilemap_clear_rect(kLayer1, 0, 32, 62, 16);
  texture_area_load(textureArea, -1);
  mem.set32(A::kTextureArea, textureArea);
}

void Runtime::title_start() {
  palette_fade_finish();
  // next_mode clears this word, so the sounds are stopped only when it has been set again since
  // then.
  if (mem.u16(A::kTitleSoundsStop) != 0) {
    sound_send3(0xA00002);
    sound_send3(0xBE5000);
    sound_cue(0xA01000);
  }
  screenClear(1);
  // Starting at 180 makes the first title_code_screen call load the sprite banks at once, and lets
  // the waiting camera task go on.
  mem.set32(A::kTitleClock, 180);
  mem.set8(A::kScreenKind, 0);
  mem.set8(A::kScreenLayerOn, 1);
  mem.set32(A::kDefaultFloor, 0);
  sprite_slots_mark();
  // The range includes the count byte, so the list is both emptied and counted as empty.
  for (U at = kTitleLetters; at <= kTitleLetterCount; ++at) mem.set8(at, 0);
  mem.set32(kTitleGroup, task_group_create(kTitleList));
  hud_mode_init();
  mem.set32(A::kSubMode, mem.u32(A::kSubMode) + 1);
}

// Keeps the list of shots and the code it spells, then runs the title's timetable. Once 15 letters
// are stored the first half is skipped, and the code found by then stays in force.
void Runtime::title_code_screen() {
  const U count = mem.u8(kTitleLetterCount);
  if (count < kMaxTitleLetters) {
    const bool pull1 = (mem.u16(A::kTitleTrigger1) & 1) != 0;
    const bool pull2 = (mem.u16(A::kTitleTrigger2) & 1) != 0;
    const bool appended = pull1 || pull2;
    if (appended) {
      // When both triggers are pulled in one frame only an 'L' is stored. The shots R, L, L, L, L
      // spell "RLLLL" and give code 1; further shots keep it, because only the beginning of the
      // list is compared.
      mem.set8(kTitleLetters + count, pull1 ? 'L' : 'R');
      mem.set8(kTitleLetters + count + 1, 0);
      mem.set8(kTitleLetterCount, static_cast<std::uint8_t>(count + 1));
    }
    std::string letters;
    for (U i = 0; i < kMaxTitleLetters && mem.u8(kTitleLetters + i) != 0; ++i)
      letters += static_cast<char>(mem.u8(kTitleLetters + i));
    U number = 0;
    for (const auto& code : kTitleCodes)
      if (std::string_view(letters).starts_with(code.letters)) {
        number = code.number;
        break;
      }
    if ((appended || number != mem.u32(A::kCharacterSet)) && logLine)
      logLine("title code " + letters + ": " + std::to_string(number) +
              (number == kScoreDisplayCode ? " (the score display)" : ""));
    // Written on every frame while the list has room, so the number is 0 until a code is complete.
    mem.set32(A::kCharacterSet, number);
  }
  const U clock = mem.u32(A::kTitleClock);
  mem.set32(A::kTitleClock, clock + 1);
  // The switch uses the clock from before the increment, so a title left alone lasts from 180 to
  // 657, which is 478 calls.
  switch (clock) {
    case 180:
      sprite_bank_load(70, 38);
      sprite_bank_load(71, 39);
      sprite_bank_load(60, 13);
      break;
    // Draws sprites 38, 39 and 13, whose banks were loaded three frames earlier.
    case 183:
      tilemap_clear_rect(kLayer2, 0, 0, 62, 48);
      sprite_draw_tinted(kLayer0, 1, 0, 1, 3, 38);
      sprite_draw_tinted(kLayer2, 1, 0, 1, 3, 39);
      sprite_draw_anim(kLayer0, 1, 0, 23, 41, 13);
      sprite_draw_anim(kLayer0, 1, 0, 46, 43, 101);
      break;
    case 269:
      sound_cue(0xA01403);
      break;
    case 657:
      // A code holds only for a game started from this title; when the title runs out it is
      // dropped.
      mem.set32(A::kCharacterSet, 0);
      next_mode();
      break;
    default:
      break;
  }
}

void Runtime::title_camera_start() {
  task_create(0xD6D0, 32);
  if (!VESK_IF_BUILT(camera_globals_reset())) missing("camera_globals_reset", 0);
  mem.setf32(kCameraPathTime, 1561.0f);
}

// Evaluates camera path 105 at the current path time, aims the camera with the result and updates
// its matrices. The time advances before the evaluation if the task is moving and otherwise stands
// still until the title clock reaches 180.
void Runtime::title_camera_task(U task, bool moving) {
  LocalScope scope(*this);
  const U scratch = local_alloc(16);
  if (moving) mem.setf32(kCameraPathTime, mem.f32(kCameraPathTime) + 1.0f);
  const F t = mem.f32(kCameraPathTime);
  if (!VESK_IF_BUILT(
          camera_path_eval(105, t, kTitleCameraAt, kTitleCameraTarget, scratch, scratch + 4)))
    missing("camera_path_eval", 0);
  if (!VESK_IF_BUILT(camera_look_at(kTitleCameraAt, kTitleCameraTarget, mem.u32(scratch))))
    missing("camera_look_at", 0);
  if (!moving && mem.u32(A::kTitleClock) >= 180) {
    // The first word of a task is its routine, so later runs go to 0xD650. The view of this frame
    // was already worked out from the old time; 1563 counts from the next run.
    mem.set32(task, 0xD650);
    mem.setf32(kCameraPathTime, 1563.0f);
  }
  if (!VESK_IF_BUILT(camera_matrices_update())) missing("camera_matrices_update", 0);
}

void Runtime::attract_demo() {
  if (mem.u16(A::kSubMode) != 0) {
    game_frame(A::kChapterGroup);
    // A start during the demo changes the mode, and next_mode must not run over it. The demo is
    // finished only when the mode is still 3 and its running word has gone back to 0.
    if (mem.u16(A::kMode) == 3 && mem.u32(A::kDemoRunning) == 0) {
      // The next turn of the loop shows the following row of the demo table.
      mem.set32(A::kDemoIndex, mem.u32(A::kDemoIndex) + 1);
      sprite_place(kLayer2, 1, 0, 0, 0, 161);
      next_mode();
    }
    return;
  }
  U index = mem.u32(A::kDemoIndex);
  // A chapter of -1 marks the end of the table, so the demos begin again at row 0. Rows are 12
  // bytes long: row 2 lies at 0xAB0F8.
  if (mem.s32(kDemoTable + 12 * index) == -1) {
    index = 0;
    mem.set32(A::kDemoIndex, 0);
  }
  const U row = kDemoTable + 12 * index;
  const I chapter = mem.s32(row);
  const I event = mem.s32(row + 4);
  mem.set32(A::kDemoRunning, 1);
  if (logLine)
    logLine("attract demo " + std::to_string(index) + ": Chapter " + std::to_string(chapter + 1) +
            " event " + std::to_string(event));
  // Starts with no players and mode 3; a real game passes mode 4 and the lesson mode 8 to the same
  // routine.
  chapter_start(chapter, event, 0, 3);
  mem.set32(A::kPlayClock, 1);
  mem.set32(A::kPlayClockOn, 0);
  mem.set32(A::kDemoClock, mem.u32(row + 8));
  hud_mode_init();
}

void Runtime::ranking() {
  ranking_backup_ensure();
  if (mem.u16(A::kSubMode) != 0) {
    geo_frame_begin();
    task_group_run(mem.u32(kRankingGroup));
    const U mode = mem.u16(A::kMode);
    // Modes 6 and 7 share this screen. The mode is tested after the tasks have run, so a game
    // started meanwhile is not replaced by the next attract mode.
    if ((mode == 6 || mode == 7) && mem.u8(A::kRankingPage) >= 10) {
      for (const I bank : {51, 52, 53, 54, 72, 73, 80, 83}) sprite_bank_free(bank);
      sprite_place(kLayer2, 1, 0, 0, 0, 161);
      next_mode();
    }
    return;
  }
  palette_fade_finish();
  sound_send3(0xA00002);
  sound_send3(0xBE5000);
  screenClear(5);
  sprite_slots_mark();
  mem.set8(A::kScreenKind, 2);
  mem.set8(A::kScreenLayerOn, 1);
  color_row_set(9, 118);
  mem.set32(A::kRankingPageTimer, 240);
  mem.set8(A::kRankingPage, 0);
  mem.set32(kRankingGroup, task_group_create(kRankingList));
  hud_mode_init();
  mem.set32(A::kSubMode, 1);
}

void Runtime::how_to_play() {
  if (mem.u16(A::kSubMode) != 0) {
    game_frame(A::kChapterGroup);
    // Leaves at once when the frame has changed the mode, so that nothing is drawn or freed on the
    // new mode's screen.
    if (mem.u16(A::kMode) != 8) return;
    if (mem.u8(A::kLetterboxDone) == 1) sprite_draw_anim(kLayer0, 1, 0, 2, 42, 14);
    if (mem.u32(A::kLessonRun) == 0) {
      sprite_place(kLayer2, 1, 0, 0, 0, 161);
      tilemap_clear_rect(kLayer0, 0, 0, 62, 48);
      // Lists the same banks as the loads in the set-up below, including 32 twice; the two lists
      // have to be changed together.
      for (const I bank : {26, 31, 30, 32, 4, 62, 81, 32, 55, 56, 79}) sprite_bank_free(bank);
      next_mode();
    }
    return;
  }
  palette_fade_finish();
  if (logLine) logLine("attract: how to play (chapter slot 4)");
  chapter_start(4, 0, 0, 8);
  // Set after chapter_start, so that the lesson's own difficulty is the one that stands.
  mem.set8(A::kDifficultyValue, mem.u8(kLessonDifficulty));
  mem.set32(A::kLessonRun, 3600);
  mem.set8(A::kLessonStage, 0);
  mem.set16(A::kLessonFrames, 0);
  mem.set16(A::kLessonSteps, 0);
  mem.set32(A::kPlayClock, 1);
  mem.set32(A::kPlayClockOn, 0);
  mem.set8(A::kLessonShots, 6);
  mem.set8(A::kLessonLives, mem.u8(A::kMostLives));
  for (U i = 0; i < 16; ++i) mem.set32(A::kBodySlots + 4 * i, 0);
  mem.set32(A::kStreamAdvance, 0);
  tilemap_clear_rect(kLayer0, 0, 0, 62, 48);
  sprite_place(kLayer2, 1, 0, 0, 0, 161);
  for (const auto& [bank, sprite] : {std::pair{26, 14},
                                     {31, 20},
                                     {30, 183},
                                     {32, 16},
                                     {4, 40},
                                     {62, 131},
                                     {81, 616},
                                     {32, 16},
                                     {55, 54},
                                     {56, 55},
                                     {79, 621}})
    sprite_bank_load(bank, sprite);
  task_create(0x26FB0, 88);
  // One mark for each shot, two columns apart: six shots take columns 2, 4, 6, 8, 10 and 12.
  for (U i = 0; i < mem.u8(A::kLessonShots); ++i)
    sprite_draw_anim(kLayer0, 1, 0, static_cast<I>(2 + 2 * i), 38, 16);
  hud_mode_init();
}

void Runtime::prologue_start() {
  tilemap_clear_rect(kLayer0, 0, 0, 62, 48);
  tilemap_clear_rect(kLayer1, 0, 32, 62, 16);
  mem.set8(A::kArea, 0);
  // Chapter slot 5 is also what makes actor_dress cycle Vardell's frame models here; prologue_run
  // puts the slot back to 0 at the end.
  mem.set8(A::kChapter, 5);
  sound_send3(0xA00002);
  sound_send3(0xBE5000);
  heap_reset();
  texture_area_load(2, -1);
  mem.set32(A::kTextureArea, 2);
  // prologue_run ends as soon as this word is not 0, so a request left from before must be cleared
  // first.
  mem.set16(kPrologueEndRequest, 0);
  mem.set8(A::kScreenLayerOn, 1);
  mem.set32(A::kPrologueClock, 0);
  mem.set32(A::kDefaultFloor, 0);
  mem.set8(A::kScreenKind, 0);
  for (U at = A::kItemFlags; at < A::kItemFlags + 256; ++at) mem.set8(at, 0);
  sprite_slots_mark();
  sprite_draw_anim(kLayer2, 1, 0, 0, 0, 161);
  // Banks 20 to 24 receive sprites 56 to 60.
  for (I bank = 20; bank <= 24; ++bank) sprite_bank_load(bank, bank + 36);
  player_char_models_set();
  for (const U at : {A::kCameraHeading, A::kCameraHeading + 4, A::kCameraPosition,
                     A::kCameraPosition + 4, A::kCameraPosition + 8, A::kCameraPosition + 12})
    mem.set32(at, 0);
  shot_lists_clear();
  chapter_counters_reset();
  mem.set32(A::kPrologueGroup, task_group_create(kPrologueList));
  hud_mode_init();
  mem.set32(A::kSubMode, mem.u32(A::kSubMode) + 1);
}

// Runs the prologue's tasks and counts its clocks while the mode is still 9. When the end is
// requested, it goes on either to the game that was waiting for it or to the next attract mode.
void Runtime::prologue_run() {
  geo_frame_begin();
  task_group_run(mem.u32(A::kPrologueGroup));
  if (mem.u16(A::kMode) == 9) {
    mem.set32(A::kPrologueClock, mem.u32(A::kPrologueClock) + 1);
    mem.set32(A::kPlayFrames, mem.u32(A::kPlayFrames) + 1);
    if (mem.u32(A::kChapterTimerOn) != 0)
      mem.set32(A::kChapterTimer, mem.u32(A::kChapterTimer) + 1);
  }
  if (mem.u16(kPrologueEndRequest) == 0) return;
  mem.set8(A::kChapter, 0);
  mem.set16(kPrologueEndRequest, 0);
  if (prologueFirst) {
    mem.set16(A::kMode, 4);
    mem.set32(A::kSubMode, 0);
    // prologueFirst is still set at this point, which tells attract_game_new to use the players it
    // saved before the prologue.
    attract_game_new();
  } else {
    next_mode();
  }
}

// Starts Chapter 1 for the seats that have joined. With the PC look it is passed through twice:
// the first call saves the players and starts the prologue, and the second, made when the prologue
// ends, starts the chapter.
void Runtime::attract_game_new() {
  const bool in0 = seat_state(0) != kNotPlaying;
  const bool in1 = seat_state(1) != kNotPlaying;
  I players = in0 && in1 ? 2 : 1;
  // Only seat 1 joined gives one player in the second seat. Both joined gives two players and 0,
  // and neither gives one player in the first seat.
  const I seat2 = !in0 && in1 ? 1 : 0;
  if (prologueFirst) {
    players = startPlayers;
  } else {
    startPlayers = players;
    startSeat2 = seat2;
    // A start pressed during the prologue itself goes straight to the game, without showing the
    // prologue again.
    if (pcLook && modeBeforeSet != 9) {
      if (logLine) logLine("attract: start pressed, the prologue first (the PC's order)");
      prologueFirst = 1;
      mem.set16(A::kMode, 9);
      mem.set32(A::kSubMode, 0);
      // The seats are emptied for the prologue, which is why the player count and the seat had to
      // be saved above.
      for (I seat = 0; seat < 2; ++seat) mem.set32(seat_record(seat), kNotPlaying);
      prologue_start();
      return;
    }
  }
  soloSeat2 = players == 1 ? startSeat2 : 0;
  // Cleared so that the next start from the attract loop reads the seats again.
  prologueFirst = 0;
  if (logLine)
    logLine("attract: start pressed, Chapter 1 with " + std::to_string(players) + " player(s)" +
            (soloSeat2 ? " (player 2's seat)" : ""));
  inAttract = false;
  area = -1;
  for (I seat = 0; seat < 2; ++seat) mem.set32(seat_record(seat) + 8, 0);
  chapter_start(0, 0, players, 4);
}

// Resets the prompt records for the current mode, so the mode word must be set before the call. A
// mode whose layout is the game's blinks the first player's two records and turns the second
// player's off.
void Runtime::hud_mode_init() {
  mem.set32(A::kSpriteClock, 0);
  const U records[4] = {kPrompt[0], kPrompt[0] + 12, kPrompt[1], kPrompt[1] + 12};
  if (mem.u32(kHudLayouts + 4 * mem.u16(A::kMode)) == kGameHud) {
    for (int i = 0; i < 4; ++i) {
      for (U field = 0; field < 8; field += 2) mem.set16(records[i] + field, 0);
      const std::uint16_t on = i < 2 ? 1 : 0;
      mem.set16(records[i], on);
      mem.set16(records[i] + 4, on);
    }
  } else {
    for (const U r : records) {
      for (U b = 0; b < 8; ++b) mem.set8(r + b, 0);
      // Not shown but marked as drawn: the next coin_prompts call then clears the rectangle,
      // removing any prompt left by the mode before.
      mem.set16(r + 2, 1);
    }
  }
  // Each 32-bit write covers both credit words of a record; offset 20 is offset 8 of the record
  // that follows 12 bytes later.
  for (const U at : {kPrompt[0] + 8, kPrompt[1] + 8, kPrompt[0] + 20, kPrompt[1] + 20,
                     kPrompt[1] + 32, kPrompt[1] + 40})
    mem.set32(at, 0);
}

Runtime::I Runtime::hud_layout_by_mode() {
  switch (mem.u16(A::kMode)) {
    case 2:
      return 2;
    case 3:
    case 8:
      return 3;
    case 5:
      return 1;
    case 9:
      return 4;
    case 4: {
      const U sub = mem.u16(A::kSubMode);
      return sub == 9 || sub == 10 ? 0 : 1;
    }
    default:
      return 0;
  }
}

void Runtime::coin_prompts() {
  const U mode = mem.u16(A::kMode);
  // With the PC look the attract screens have no prompts; modes 4 and 5 still update theirs.
  if (pcLook && inAttract && mode != 4 && mode != 5) return;
  // A byte offset into tables of 16-bit rows, twice the number that hud_layout_by_mode gives for
  // the same mode. The two switches must stay in step.
  U rowIndex = 0;
  switch (mode) {
    case 2:
      rowIndex = 4;
      break;
    case 3:
    case 8:
      rowIndex = 6;
      break;
    case 4: {
      const U sub = mem.u16(A::kSubMode);
      rowIndex = sub == 9 || sub == 10 ? 0 : 2;
      break;
    }
    case 5:
      rowIndex = 2;
      break;
    case 9:
      rowIndex = 8;
      break;
    default:
      break;
  }
  for (int p = 0; p < 2; ++p) {
    const U r = kPrompt[p];
    std::uint16_t shown = mem.u16(r);
    switch (mem.u16(r + 4)) {
      // Shows the prompt for a limited time. A countdown of 3 shows it for two calls; the third
      // hides it and sets the kind to 0, which leaves the shown word alone from then on.
      case 2: {
        const std::uint16_t count = mem.u16(r + 6);
        mem.set16(r + 6, static_cast<std::uint16_t>(count - 1));
        shown = count != 1;
        if (count == 1) mem.set16(r + 4, 0);
        break;
      }
      case 1:
        // Visible while the clock is 0 to 31, hidden from 32 to 63, and so on. Setting the clock
        // to 0 therefore brings the prompt up at once.
        shown = (mem.u32(A::kSpriteClock) & 0x20) == 0;
        break;
      default:
        break;
    }
    mem.set16(r, shown);
    const PromptPlace& at = kPromptPlaces[p];
    // The drawn word at +2 remembers what is on the screen, so the tile map is touched only when
    // the prompt appears or goes.
    if (!shown && mem.u16(r + 2) != 0) {
      mem.set16(r + 2, 0);
      tilemap_clear_rect(kLayer0, mem.s16(at.clearColumn),
                         mem.s16(mem.u32(at.clearRows) + rowIndex), mem.s16(at.clearWidth),
                         mem.s16(at.clearHeight));
    } else if (shown && mem.u16(r + 2) == 0) {
      mem.set16(r + 2, 1);
      sprite_draw_anim(kLayer0, 1, 0, mem.s16(at.column), mem.s16(mem.u32(at.rows) + rowIndex),
                       mem.u16(at.sprite));
    }
  }
}

// Restarts the blink when the credits differ from those last noted in a prompt record, so the
// prompts become visible at once after a change. The records store the new values, which keeps an
// unchanged credit from restarting it again.
void Runtime::coin_credits_seen() {
  const bool freePlayOn = mem.u16(kCoinWords) == 127 || mem.u16(kCoinWords + 2) == 127;
  const U credits = mem.u32(A::kCredits), second = mem.u32(kSecondCredits);
  for (const U r : kPrompt) {
    // The records keep the low halves of the credit words.
    const bool same = static_cast<std::uint16_t>(credits) == mem.u16(r + 8) &&
                      static_cast<std::uint16_t>(second) == mem.u16(r + 10);
    // In free play the credits need not change: as long as the coin word is not 0, the clock is
    // reset even when both values match.
    if (same && !(freePlayOn && mem.u16(kCoinSeen) != 0)) continue;
    mem.set16(r + 8, static_cast<std::uint16_t>(credits));
    mem.set16(r + 10, static_cast<std::uint16_t>(second));
    mem.set32(A::kSpriteClock, 0);
  }
}

}  // namespace vesk::game
