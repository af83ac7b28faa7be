// The host of the translated arcade game: it runs the game logic's tasks by
// the routine addresses stored in their records, gives the hooks their
// bodies, and keeps beside the emulated memory what the host needs (the
// routine runner's bookkeeping, the boundary report, settings, draw state).
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "game/audio/audio.h"
#include "game/modes/boss_mode.h"
#include "game/modes/horde.h"
#include "game/modes/survival.h"
#include "game/modes/weapons.h"
#include "game/runtime/actor_xform.h"
#include "game/runtime/scene_variants.h"
#include "game/runtime/boundary.h"
#include "game/runtime/draw_model.h"
#include "port/game.h"

namespace vesk::net {
struct GeoCapture;
}

namespace vesk::game {

class DiffReplay;
class Ragdolls;
struct RagdollWalls;

// The game logic with the hooks that only the PC edition's program needed:
// each reports its call through `missing`, which the runtime implements.
class RuntimeBounds : public port::Game<port::A> {
 public:
  using port::Game<port::A>::Game;

  virtual void missing(const char* name, std::uint32_t address) = 0;

#define VESK_BOUNDS_HOST(R, name, params, cv)
#define VESK_BOUNDS_HOST_EMPTY(R, name, params, cv)
#define VESK_BOUNDS_BASE(R, name, params, cv)
#define VESK_BOUNDS_MISSING(R, name, params, cv) \
  R name params cv override {                    \
    missing(#name, boundsAddress(#name));        \
    return R();                                  \
  }
#define VESK_HOOK(slot, R, name, params, cv, base, host) VESK_BOUNDS_##host(R, name, params, cv)
#include "port/hooks.inc"
#undef VESK_HOOK
#undef VESK_BOUNDS_HOST
#undef VESK_BOUNDS_HOST_EMPTY
#undef VESK_BOUNDS_BASE
#undef VESK_BOUNDS_MISSING

 private:
  // The arcade address a missing hook is reported with; 0 lets the report
  // look the name up.
  static std::uint32_t boundsAddress(const char* name);
};

class Runtime final : public RuntimeBounds {
 public:
  // Thrown to leave a task's routine: 1 the task ended itself (task_exit), 2 it
  // was unlinked (task_unlink), 3 the group's walk is over.
  struct Unwind {
    int code;
  };
  // The running task is to be removed.
  struct Halt {};
  using BoundaryHit = Boundary::Hit;

  // One seat's gun input, written by the session's input each tick.
  struct GunInput {
    std::uint8_t onScreen = 0;
    std::uint8_t fire = 0;
    float x = 0, y = 0;
    std::uint8_t extra = 0;
  };

  Runtime(port::Mem& mem, port::Gxu& gxu);
  ~Runtime() override;

  // The routine runner.
  void run(U routine, U task);
  void task_group_run(U head) override;
  void task_group_task(U task);
  void task_exit() override;
  [[noreturn]] void task_unlink(U task);
  U task_create(U routine, U size) override;
  void set_task_current(U task);
  void call_routine(U routine, U arg) override;
  void call_routine_f(U routine, U word, F value) override;
  void debug_halt() override;
  void evt_watchdog();

  // The dispatch of a routine address to its member: false when the address
  // has no row, its member is not built, or it is the stalled routine.
  bool dispatch(U routine, const U* args);

  // The boundary report.
  std::string routineName(U address) const { return boundary.routineName(address); }
  // The routine of the task that runs now.
  U runningRoutine() const { return mem.u32(mem.u32(port::A::kCurrentTask)); }
  void missing(const char* name, U address) override;
  BoundaryHit& boundaryHit(const std::string& key, U address, const char* kind) {
    return boundary.hit(key, address, kind);
  }
  void unported(U address) { boundary.unported(address); }
  std::uint64_t unportedTotal() const { return boundary.unportedTotal(); }
  bool writeBoundaryReport(const std::string& path, const std::string& title) const {
    return boundary.writeReport(path, title);
  }

  // Writes the player's settings into work memory.
  void apply_settings();

  // One tick of the arcade's clock: one arcade frame, then the lead-ins and
  // the extra modes. Nothing the game logic throws leaves it.
  void frame();
  void frame_one();
  void vrLeftBefore();
  void vrLeftAfter();

  // The sound-command ring and the top-level game modes.
  void sound_cue(U code) override;
  void sound_send3(U code) override;
  void sound_queue_reset() override;
  void sound_queue_drain();
  void set_mode(I mode) override;
  void palette_fade_finish() override;
  void game_mode_frame();
  void mode5_game_over();

  // Palettes and the vertical-blank queue: palette bank 2 of the board's
  // colour memory, the grey scene palette and the palette animation table.
  void palette_ram_map();
  void palette_init_bank2();
  void vblank_run();
  void palette_anim_copy();
  void palette_flush_ram();
  void vblank_words_upload(U list, bool seed);
  U palette_list_upload(U dest, U list);
  void grey_palette_sync();
  void palette_grey_build() override;
  void palette_restore_vblank() override;
  void palette_queue_add(I first, I count) override;
  void colour_row_queue(I row);
  void part_damage_callback(U routine, U object) override { run(routine, object); }

  // The comparison replay: work memory back to the recording's snapshot once
  // the 2D memory is set up, palette bank 2 as the recording began; and the
  // palette effects of a vertical-blank routine the recording ran.
  void diff_replay_start(const std::vector<unsigned char>& palette2);
  void diff_vblank_ran(U routine, U list);

  // The geometrizer capture: model draws and the geometry board's ports become
  // the frame's draw requests.
  struct TeamFx {
    std::uint8_t kind;  // 1 spark, 0 flash
    std::uint8_t age;
    std::int8_t seat;
    float x, y;
    U task, model;
  };
  void geo_draw_model(U model) override;
  void geo_draw_header(U model, U header);
  // The drawing hooks: skinned bodies become skin records, object and body
  // drawing keep the draw state (depth, body, part) that the models drawn
  // inside copy, and the matrix of a body's shadow draw is captured when it
  // begins. pcType says whether bodies of a type are drawn with the PC
  // edition's models; bodyCategory is the model category (0 humans, 1
  // creatures, 2 bosses) of a body type.
  void skin_draw(U obj) override;
  void tamsel_skin_draw(U obj) override;
  void object_draw(U obj) override;
  void body_draw(U obj) override;
  bool copro(I fn, const U* args, I n, port::Gxu::Out& out) override;
  bool pcType(I type) const;
  static int bodyCategory(I type);
  // The common part draw hook of the bodies (routine 0x9CE60): the look
  // step, the marked part and the part's models; body_hook_special draws
  // the heroine's face and gun hand and type 30's animated part, and says
  // whether it drew.
  void body_part_draw_hook(U part);
  bool body_hook_special(U part, U body, I variant, I roleClass);
  // One frame of a landed box's rocking; box is its tumble record.
  void tumble_bounce(U obj, U box) override;
  void geo_matrix_position(U model, U address) override;
  void geo_write(U port, U word) override;
  void hw_write32(U address, U word) override;
  std::uint16_t header_ram_flat(U address) const;
  bool pc_flash_model(U& model, std::uint16_t& set) const;
  bool teamFlashDraw(DrawModel& d);
  I paletteWhite() const;
  void pcFadeStart(float from, float to, int milliseconds);
  float pcFadeLevel() const;

  // The hits on players and the shots on people, around the game logic's
  // rules: log lines of the seats hurt, the typing mode's hold of
  // projectiles, the people-shot tally, and the notices of seats 3 and 4.
  void player_hit(I seat, I a, I b) override;
  I projectile_hit_player(U obj, I a, I b) override;
  void hostage_shot_effect(U task);
  void researcher_blood_effect(U task);
  void hit_screen_shake();
  // The hit notice of seat 3 or 4: its kind (-1 none) and the frame number
  // it shows until.
  struct SeatNotice {
    I kind = -1;
    std::uint64_t end = 0;
    bool operator==(const SeatNotice&) const = default;
  };
  std::array<SeatNotice, 2> seatNotices{};

  // Hooks whose bodies are the runtime's own; the first five reach the extra
  // game modes.
  void evt_spawned(U object, U kind) override;
  void prop_broken(U object) override;
  void survival_hits(U task, U seats, I killer, U heads) override;
  I weapon_world_ray(const F* from, const F* dir, F length, F& hit) override;
  void weapon_kill(U object, I how) override;
  I pm_model_drawable(U model) override;
  bool models_pc() const override { return pcModels; }
  bool models_pc_humans() const override;
  void ggset_blood_row(I row) override { bloodRows.insert(row * 2 + 1); }
  void rand_seed(U value) override { mem.set32(port::A::kRandState, value); }
  I game_over_timer_tick() override;
  void draw_fade_begin(I level) override { fade = static_cast<std::uint8_t>(level); }
  void geo_send_words(U a, U b, U c) override;
  // The arcade's gun reading, in place of the live input while a comparison
  // replay runs: the recorded writes carry the inputs.
  void player_input_update_arcade() { missing("player_input_update_arcade", 0x5DF0); }
  // The gun input in place of the arcade's input task (routine 0x5D90): the
  // seats' GunInput into their player records, or the arcade's recorded
  // streams in the attract demo and the lesson.
  void input_task_stand_in(U task);
  // The title screen's pulls: its trigger bits, and a START press 46 frames
  // after the last pull; VESK_TITLE_CODE plays a code of 'L' and 'R' pulls.
  void title_input();
  // The start countdowns' step, at most once a runtime frame.
  void title_wait_step();
  // The joint count of a player's body type, from the arcade's table.
  U joints(U record);
  // A START press of a seat (0 to 3), from any input source: latched for
  // the next input frame. Other seats are ignored.
  void player_join(I seat);
  // The game logic's check whether a seat may start, join or continue, with
  // a log line when it may.
  I player_start_check(U task, I arg) override;
  // Four-player co-op switched on in a running game: seats 2 and 3 get their
  // records and their seat tasks.
  void coop4_enable();
  // The arcade's camera task as the coprocessor sees it (not run): the
  // current camera's two matrices into its stored slots 1 and 0, the second
  // also into `camera`.
  void camera_task_stand_in(U task);
  // The start of a game at a chapter and event with 1 to 4 players in a
  // mode of the game logic, and the chapter's set-up routines around the
  // game logic's.
  void chapter_start(I chapter, I event, I players, I mode);
  // Records what Chapter Retry restores: the chapter, the rescue counters and
  // the front seats' part in the game, scores and lives.
  void retry_point_take();
  void game_chapter_start();
  void chapter_load(U address) override;
  void InitSetPlayerTask();
  // The world: the texture area's words and colour rows, the rows the game
  // sets later, the shadow hooks, the world draw task (no world model is
  // drawn: the view draws the world), the texture scroll of a scrolling
  // model and the two sky tasks, the chapters' and the ending's, whose
  // models carry the sky mark.
  void texture_area_load(U area, I sprite) override;
  void color_row_set(I row, I entry) override;
  void shadow_setup(F value) override;
  void shadow_update(U object) override;
  void world_draw_task(U task);
  void uv_scroll_model(U model);
  void sky_task(U task);
  void sky_task_ending(U task);
  void sky_frame_marked(U task, bool ending);
  // The board's 2D layer: its memory set up once a chapter, sprite banks,
  // sprites written into the tile layers cell by cell, and every placement
  // recorded per cell for the HUD. Layers are the addresses 0x1000000 +
  // 0x2000 n of layers n = 0 to 3.
  void sprites_ensure();
  void sprites_boot2d();
  void sprites_frame();
  void sprites_cover_lift();
  void sprite_bank_load(I bank, I sprite) override;
  void sprite_bank_free(I bank) override;
  void sprite_bank_tiles_load(U bankRecord, I sprite) override;
  void sprite_place(U layer, I bit15, I attr, I x, I y, I sprite) override;
  void sprite_draw_anim(U layer, I bit15, I attr, I x, I y, U sprite) override;
  void sprite_draw_tinted(U layer, I bit15, I attr, I x, I y, U sprite);
  void sprite_draw_clipped(U layer, I bit15, I attr, I x, I y, I clipLeft, I clipRight, I clipTop, I clipBottom,
                           U sprite) override;
  // Erases the sprite's rectangle (the game's routine gives its width back;
  // the hook gives nothing).
  void sprite_draw(U layer, I x, I y, I sprite) override;
  void tilemap_clear_rect(U layer, I x, I y, I width, I height) override;
  void text_layers_clear() override;
  // The 2D layer set up again, keeping the prompts' words; the letterbox
  // bars gone.
  void sprite_init() override;
  void sprite_cells(U layer, I bit15, I attr, I x, I y, U sprite, bool skipEmpty);
  void pc_cells_put(U layer, I x, I y, U sprite, I width, I height, U clipCode);
  void pc_cells_clear(U layer, I x, I y, I width, I height);
  U sheet_layout(U sprite);
  void cardLatchFlush();
  // The placement record's parts on their own (the record itself does not
  // call them): a cell's address, the player side of a HUD sprite placed at
  // x with that width, and the two sprite classes.
  static U cell(U layer, I x, I y) { return layer + 128 * static_cast<U>(y) + 2 * static_cast<U>(x); }
  std::uint8_t hud_side_of(U sprite, I x, I width);
  static bool hit_mark_sprite(U sprite);
  bool hud_player_sprite(U sprite);
  // The texts of layer 0: strings drawn with the font and erased, recorded
  // by position and, for cut-scene lines, as subtitles; the printf at the
  // text cursor.
  void tile_text_draw(I x, I y, U text) override;
  void voice_message_frame_sub(I x, I y, U text) override;
  void text_cursor(I x, I y) override;
  void text_printf(U format, I value) override;
  // The HUD's hooks on the 2D layer, the score display's line moved to row
  // 36 and its label there hidden, and the pause sprite's routine (0x5730).
  void chapter_screen_reset() override;
  void gun_flash_on(U base) override;
  void gun_flash_off(U base) override;
  void hud_lives_draw(U task) override;
  void hud_ammo_draw(U task) override;
  void hud_player_start_draw(U task) override;
  void hud_popup_update(U task) override;
  void hud_player_notice_show(U task, I notice) override;
  void hud_start_prompt(I seat, I which, I show) override;
  void hud_prompt_anim(U task, I x, I y, I, I show) override;
  void score_line_hide();
  void player_paused(U task);
  // The cut scenes' letterbox bars, a run a frame: they take 40 frames to
  // come (state 3) and 40 to leave (state 1).
  void letterbox_task(U task);
  // The end of a chapter: the next chapter after the first three, the ending
  // after the fourth, the end of the game after any later one.
  void game_chapter_end_wait() override;
  // The chapter-clear results screen, around the game logic's routines: what
  // the HUD shows of it goes into `clearState`.
  I kind176_chapter_clear(U task) override;
  I kind176_results(U task) override;
  I kind176_results_hold(U task) override;
  I kind176_results_end(U task) override;
  // The ending's start, with its log line.
  void game_ending_start();
  // The ending is over: the ranking and the name entry follow.
  I game_ending_finish() override;
  // The attract loop: its start after the boot, one frame of its current
  // screen (every mode but the game and the game over), the move to the next
  // screen by the arcade's table, each screen's start and run steps, and the
  // start of a game from it (after the prologue in the PC's order).
  void attract_begin();
  void attract_frame();
  void next_mode() override;
  void attract_start();
  void attract_run();
  void title_start();
  // The title's run step as the attract frame runs it (not called itself).
  void title_run();
  // The title's shot letters and the hidden code they make, and its clock.
  void title_code_screen();
  void title_camera_start();
  void title_camera_task(U task, bool moving);
  void attract_demo();
  void ranking();
  void how_to_play();
  void prologue_start();
  void prologue_run();
  void attract_game_new();
  // The HUD's records for the current mode, its layout number (not called),
  // the START prompts drawn or cleared and their blink restarted when the
  // credits change.
  void hud_mode_init() override;
  I hud_layout_by_mode();
  void coin_prompts();
  void coin_credits_seen();
  // The prologue's and the lesson's task routines, the first links of the
  // chain of routine replacements (false for an address that no family
  // owns); the lesson's shot icons; the parts of a body with a role marked;
  // a seat's start in the demo and in the lesson.
  bool prologue_routine(U routine, U task);
  bool lesson_routine(U routine, U task);
  void mode8_ammo_draw();
  void body_parts_mark_role(U object, U role);
  void player_demo_start(U task) override;
  void player_lesson_start(U task) override;
  // The ranking: the table in the board's backup memory, mapped and loaded
  // from its file on first use; the file written back; the players' places
  // (the game logic's hook) and grades at the end of a game; the ranking
  // screen's routines, which pass other addresses on to the name entry's.
  void ranking_backup_ensure();
  void ranking_read_file();
  void ranking_backup_save();
  void rank_insert() override;
  void game_ending_rank();
  bool ranking_routine(U routine, U task);
  // The grade of a score, 0 (best) to 7; players 1 selects the one-player
  // limits (not called: the end of a game grades by the same rule).
  I score_rank(U score, I players);
  // The name entry: its start (which skips it when no name entry is
  // allowed and no name script is given) and running steps, the places' names kept, a typed key queued,
  // whether it runs, the end of a pass, the four-player seat swap (not
  // called), a task's model drawn, and its routines (false for an address
  // not its own).
  void game_name_entry_start();
  void game_name_entry();
  void name_entry_places();
  void name_entry_key(int key);
  bool name_entry_active() const;
  void name_entry_finish();
  void rank4_swap_seats();
  void name_entry_model_draw(U task);
  bool name_entry_routine(U routine, U task);
  void player_idle(U) override {}
  void player_nop() override {}
  void bookkeeping_play_end(I) override {}
  void play_time_start(I) override {}
  void play_time_continue(I) override {}
  void geo_view_setup() override {}
  void geo_frame_begin() override;
  void bookkeeping_game_end() override {}

  // Seat input.
  std::array<GunInput, 4> gunInput{};
  // Input counters a seat: pulls on and off the screen, START presses
  // delivered; and the input frames handled.
  std::array<I, 4> shotsOnScreen{};
  std::array<I, 4> shotsOffScreen{};
  std::array<I, 4> startPresses{};
  I inputFrames = 0;
  // A START press a seat waits to give on the next input frame.
  std::array<std::uint8_t, 4> startLatch{};
  // Frames until a title pull of seat 0 or 1 becomes START; 0 idle.
  std::array<I, 2> startDelay{};
  // Calls of title_input while a scripted title code plays.
  I titleCodeClock = 0;
  // The frame in which the start countdowns last stepped; none yet, so that
  // they step in frame 0 too.
  std::uint64_t startStepFrame = ~std::uint64_t{0};
  // A lone player on the second seat (START presses of seats 0 and 1 trade
  // places in the game), and the VR mode, in which only seat 0 joins.
  I soloSeat2 = 0;
  bool vrActive = false;
  // Boss Mode's run; the game logic's own `bossMode` is the id it plays.
  BossMode bossMode;
  SurvivalMode survival;
  HordeMode horde;
  // The weapon set of survival and horde.
  Weapons weapons;
  // The board's 2D layer: cell writes held back until the next flush
  // ({cell address, value}); per cell of the four layers (layer 4096 + row
  // 64 + column) the sprite that starts there (| 0x10000), its clip code
  // (columns cut at the left, rows cut at the top << 8, drawn width << 16,
  // drawn height << 24; 0 drawn whole), the player side (1, 2; 0 neither)
  // and the kind (1 player HUD, 2 hit mark) of the sprite covering it; and
  // per cell of layer 0 whether it holds text.
  std::vector<std::pair<U, std::uint16_t>> cardLatch;
  std::vector<U> cellSprite;
  std::vector<U> cellClip;
  std::vector<std::uint8_t> cellSide;
  std::vector<std::uint8_t> cellKind;
  std::vector<std::uint8_t> textMask;
  // The texts on layer 0 by their position (column, row): the string last
  // drawn there, and for a cut-scene line its id (message 2 + line - 1) and
  // the frame it was drawn in.
  std::map<std::pair<I, I>, std::string> cellTexts;
  std::map<std::pair<I, I>, std::pair<I, std::uint64_t>> subtitleLines;
  // The retry point: the chapter, the two rescue counters, and for the front
  // seats whether they took part, their scores and their lives.
  I retryChapter = -1;
  std::array<std::uint16_t, 2> retryRescue{0, 0xFFFF};
  std::array<std::uint8_t, 2> retryInPlay{};
  std::array<I, 2> retryScore{};
  std::array<I, 2> retryLives{};
  // The height of the letterbox bars, 0 to 40, for the view and the HUD.
  I letterbox = 0;
  // The attract: the PC edition's look and order (the prologue before
  // Chapter 1, no opening screen), whether the opening screen may play, a
  // game over that returns to the menus, the attract running (no CPU input,
  // the START prompts), a START press waiting for the prologue's end with
  // the player count and the second-seat flag it had.
  bool pcLook = false;
  bool introAllowed = false;
  bool menuReturn = false;
  bool inAttract = false;
  I prologueFirst = 0;
  I startPlayers = 1;
  I startSeat2 = 0;
  // Set once the attract ran, and by the session when a finished game goes
  // on to the ranking: a game that ends after its last chapter ranks then.
  std::uint8_t attractBegun = 0;
  std::uint8_t rankingAtEnd = 0;
  // The chapter-clear screen, read by the HUD; a chapter start clears it.
  struct ClearState {
    std::uint8_t active = 0;
    I resultsWord = 0;
    I rescued = 0;
    I bonusLives = 0;
    std::uint8_t held = 0;
  };
  ClearState clearState;
  // The ranking file (empty: the table stays in memory), no high scores in
  // this mode, the four-player table's state (0 none, 1 players 1 and 2 on
  // it, 2 players 3 and 4) with the two-player table and path kept aside;
  // typed keys waiting for the name entry (at most 8) and the keys typed at
  // each of its starts; scores cleared after every load; the key handed to
  // the board in this frame (0 none).
  std::string rankingPath;
  bool noRanking = false;
  I rank4State = 0;
  std::vector<std::uint8_t> savedTable;
  std::string savedPath;
  std::deque<int> nameKeys;
  std::string nameScript;
  bool rankingZeroScores = false;
  int nameKey = 0;
  // One model of the name entry seen from the camera, for the HUD's drawing
  // of the screen in the PC look; this frame's, in draw order.
  struct PcNameModel {
    std::int32_t model;
    float screenX, screenY, size;
  };
  std::vector<PcNameModel> pcNameModels;
  // The typing mode runs: the start prompts do not blink.
  bool typingMode = false;
  // The second gun in VR: vrDual while two pistols are in use. vrDualWanted
  // tells that two are wanted (the headset shows the second gun, also while
  // a weapon of the extra modes decides); vrDualBarred keeps them off when
  // the game forbids a second gun.
  bool vrDual = false;
  bool vrDualWanted = false;
  bool vrDualBarred = false;
  bool vrLeftPending = false;
  std::uint8_t vrLeftRounds = 6;
  std::uint8_t vrLeftExtra = 0;
  bool vrLeftSwapped = false;
  std::uint8_t vrLeftRoundsAtSwap = 0;
  I vrLeftShots = 0;
  I vrLeftReloads = 0;
  // PC Mode: per seat, the last stage (0 to 3) at which the seat still had
  // lives, which its score row records; followed every tick of the game.
  std::array<I, 4> pmStageKept{};
  // Test aids.
  bool livesKept = false;
  bool cheatUsed = false;
  std::uint8_t livesOutSeats = 0;
  // The comparison replay, while one is attached.
  DiffReplay* diffReplay = nullptr;
  // The infinite cheat: a bit per seat 0 and 1, and the most each seat held.
  U infiniteSeats = 0;
  std::array<I, 2> seatMostRounds{};
  std::array<I, 2> seatMostLives{};
  // One skin drawn by a body hook: a mesh stretched between two matrices (the
  // layout of DrawModel::matrix), such as the belly skin joining two parts.
  struct SkinDraw {
    I type = 0;  // the body's creature type; 134 the heroine's body
    std::array<float, 12> matrixA{};
    std::array<float, 12> matrixB{};
    U task = 0;                // the body task
    std::int16_t flashSet = -1;  // the colour set of a flashing skin; -1 none
    std::uint16_t spare = 0;
    bool operator==(const SkinDraw&) const = default;
  };
  // The frame's models, in the order of the draw calls, and its skins.
  std::vector<DrawModel> drawModels;
  std::vector<SkinDraw> skinDraws;
  // The cut-scene viewer's cast: while castFlag is set, each frame keeps a copy
  // of both lists and their lengths before the four-player bodies were added;
  // savedFlag says whether the copies belong to the last frame.
  std::uint8_t castFlag = 0;
  std::uint8_t savedFlag = 0;
  std::vector<DrawModel> savedModels;
  std::vector<SkinDraw> savedSkins;
  std::uint64_t savedModelCount = 0;
  std::uint64_t savedSkinCount = 0;
  // Cut-scene actors dressed as another body type. The part map of a pair of
  // types turns the source's drawn model keys into the target's (empty: the
  // part trees differ and the pair is not drawn); the fit holds the joints
  // that the target places elsewhere, under the parent role `role`.
  using PartMap = std::map<U, U>;
  struct ActorFit {
    struct Leg {
      I role = 0;
      float dx = 0, dy = 0, dz = 0;
      std::vector<I> roles;  // the joint's subtree in walk order, its own first
    };
    I role = -1;
    std::vector<Leg> legs;
  };
  // The arm that holds Dr. Morthane's cane: its parts from the anchor down
  // and the local transforms of the last three.
  struct CaneArm {
    U anchor = 0, upper = 0, fore = 0, hand = 0;
    PartXform upperLocal{}, foreLocal{}, handLocal{};
  };
  static std::uint64_t pairKey(I from, I to) {
    return (static_cast<std::uint64_t>(static_cast<U>(from)) << 32) | static_cast<U>(to);
  }
  const PartMap& coop4_part_map(I from, I to);
  U coop4_copy_model(const PartMap& m, I from, I to, const DrawModel& d) const;
  // The class of a role of a body type (roles 0 to 30; -1 for any other);
  // whether a body type is a player's (Vardell, G, players 3 and 4); the
  // cut-scene body of seat 0 or 1 in its record; the seat (0 or 1) whose
  // ending actor an object is, by its routine, or -1.
  I roleClass(I type, I role) const;
  static bool playerType(I type) { return type == 2 || type == 13 || type == 14 || type == 15; }
  U seatBody(I seat) { return mem.u32(port::A::kSeats + port::A::kSeatBytes * static_cast<U>(seat) + 188); }
  I endingSeat(U obj);
  void actor_dress(U obj, I from, I to, const PartMap& m, std::size_t nModels, std::size_t nSkins,
                   std::vector<DrawModel>& outModels, std::vector<SkinDraw>& outSkins);
  static bool actorFemale(I type);
  static I actor_motion(I motion, I from, I to);
  bool actor_needs_belly(I from, I to) const;
  // The corrections (by part address) that show a motion of the man's or the
  // woman's version in the other; valid until the next call.
  const std::map<U, PartXform>& actor_pose(U obj, I from, I to);
  bool actor_cane_arm(U obj, I from, const DrawModel* models, std::size_t n, CaneArm& arm);
  static void actor_cane_apply(const CaneArm& arm, DrawModel* models, std::size_t n);
  void actor_fit(std::uint64_t key, std::vector<DrawModel>& models, std::size_t firstModel,
                 std::vector<SkinDraw>& skins, std::size_t firstSkin) const;
  std::map<std::uint64_t, PartMap> partMaps;
  std::map<std::uint64_t, std::map<U, U>> roleMaps;
  std::map<std::uint64_t, ActorFit> actorFits;
  std::map<U, PartXform> poseCorrections;
  // The actor check's counts of dressed actors that passed and failed.
  std::uint64_t actorChecksPassed = 0;
  std::uint64_t actorChecksFailed = 0;
  // The players' cut-scene bodies as other characters: the cast body types
  // (one a role, -1 the role's own body) and whether a seat plays an extra
  // character; dressing players 1 and 2 in the frame, again on the saved
  // frame when the cast changed; the special characters' model areas; the
  // ending's head models that the PC data lacks.
  std::array<I, 4> castTypes{-1, -1, -1, -1};
  std::uint8_t charDressFlag = 0;
  void actor_pm_sync();
  void actor_areas_update();
  void actor_swap(std::size_t nModels, std::size_t nSkins);
  void actor_reswap();
  void ending_head_fallback();
  // The developer check of the players' bodies (VESK_PART_CHECK): the
  // window of frames being counted, the running totals, and the models each
  // body type may draw.
  struct PartCheck {
    I path = -1;
    std::uint64_t start = 0, frames = 0;
    std::array<std::uint64_t, 2> parts{}, foreign{};
    std::uint64_t totalForeign = 0, missing = 0;
    std::array<I, 2> types{-1, -1};
  };
  PartCheck partCheck;
  std::map<I, std::set<U>> partCheckOwned;
  void part_owner_check();
  const std::set<U>& ownedModels(I type);
  // The car scene's seats: where each seat's model stood in the frame's
  // list when it was marked (and in which frame); the type a seat shows
  // (-1 the game's own seat model); the seated bodies built in its place.
  struct CarMark {
    std::size_t index = 0;
    std::uint64_t frame = ~std::uint64_t{0};
  };
  std::array<CarMark, 2> carMarks{};
  void car_seat_mark(I seat) override;
  I car_seat_type(I seat);
  void car_seats_dress();
  // Players 3 and 4 in the cut scenes of a four-seat game: the player scene
  // seat 0 or 1 is in (-1 none), the scene handed to the placement variants
  // (19 the ending), the body type an extra body of a source type takes (-1
  // none), the extra bodies added to the frame, the gun-only model that
  // follows a gun hand dressed as the zombie heroine (0 none), and the
  // scene last traced.
  I player_scene_now() const;
  I coop4_variant_scene() const;
  I coop4_scene_type(I from, I slot);
  void coop4_scene_bodies();
  U actor_gun_model(I from, I to, const DrawModel& d) const;
  I coop4TracedScene = -1;
  // The placement variants: whether one applied to the scene this frame
  // (its bodies are then in the frame's lists).
  bool coop4_scene_variant(I scene);
  // One recorded frame of a variant scene: the camera, players 1's and 2's
  // bodies (sources 0 and 1) in world space with their models and skins,
  // the shot, and what each seat (bodies 3 and 4) needs to dress each source.
  struct Scene4pRec {
    PartXform camera{};
    std::array<std::vector<DrawModel>, 2> models;
    std::array<std::vector<SkinDraw>, 2> skins;
    std::array<PartXform, 2> body{};
    std::array<bool, 2> drawn{};
    std::array<I, 2> type{};
    float side = 1.0f;
    I shot = 0, shotStart = 0;
    template <class T>
    using BySeat = std::array<std::array<T, 2>, 2>;  // [seat][source]
    BySeat<I> dressType{{{-1, -1}, {-1, -1}}};
    BySeat<std::vector<PartXform>> pose;
    BySeat<std::array<PartXform, 2>> bellyFix{};
    BySeat<bool> posed{};
    BySeat<U> frameKey{};
    BySeat<I> frameModel{{{-1, -1}, {-1, -1}}};
    BySeat<CaneArm> cane{};
    BySeat<bool> caneFound{};
    static constexpr std::array<I, 2> kNoEnds{-1, -1};
    BySeat<std::array<I, 2>> bellyEnds{{{kNoEnds, kNoEnds}, {kNoEnds, kNoEnds}}};
    BySeat<std::array<I, 2>> stripEnds{{{kNoEnds, kNoEnds}, {kNoEnds, kNoEnds}}};
  };
  // The records of the running variant scene by record number (only those
  // a plan can still reach are kept), how many were made, the scene and
  // frame of the last call; each source's mirror pairs and corrections; the
  // model keys the part-map trace has reported.
  std::map<I, Scene4pRec> scene4pRecords;
  I scene4pCount = 0;
  I scene4pScene = -1;
  std::uint64_t scene4pFrame = ~std::uint64_t{0};
  std::array<std::vector<I>, 2> mirrorPairs;
  std::array<std::vector<PartXform>, 2> mirrorFixes;
  std::array<std::uint8_t, 2> mirrorMade{};
  std::set<U> scene4pReported;
  void scene4p_place(I scene, const std::array<SeatPlan, 2>& plans);
  bool scene4pPoseJump(I source, I index) const;
  void scene4pEndSkin(const std::array<I, 2>& ends, const std::vector<std::size_t>& placed, I type);
  void scene4pKeepReachable(const std::array<SeatPlan, 2>& plans, I cur);
  // The objects of the depth list when the last group walk ended.
  std::vector<U> depthObjects;
  // The game camera: a 3x3 matrix row by row and a vector.
  std::array<float, 12> camera{};
  // Arcade frames run.
  std::uint64_t frameNumber = 0;
  std::uint64_t voiceFrame = 0;
  // The runtime's log; nothing is logged while it is empty.
  Boundary::LogLine logLine;
  Boundary boundary{logLine, frameNumber};
  // What the game view that draws this game offers: whether it has a model
  // for an id (the model choice asks it), and its rag dolls' walls (null
  // without them). Bound by whoever draws the game.
  std::function<bool(I)> pcModelDrawable;
  std::function<const RagdollWalls*()> ragdollWalls;
  // The rag-doll mod: its state, made on the first frame with the mod on;
  // its step of each frame (after the frame's camera is copied, before the
  // big heads); a screen point on a rag doll for the autofire aid (pick
  // chooses among those on the screen), false with none or the mod off.
  std::shared_ptr<Ragdolls> ragdolls;
  void ragdoll_frame();
  bool ragdoll_aim(int pick, float& x, float& y) const;
  // Model choice.
  I mixedModels = 0;
  U mixMask = 0;
  I mixExtras = 1;
  // Geometrizer capture.
  U bossPart = 0;
  I drawDepth = 0;
  bool pcModels = false;
  float focal = 496.0f;
  U header = 0;
  U body = 0;
  U part = 0;
  std::int16_t partId = -1;
  bool shadowActive = false;
  std::array<float, 12> shadowMatrix{};
  float shadowValue = 0;
  bool sky = false;
  // The texture area last loaded; -1 before the first.
  I area = -1;
  // Model draws dropped for a matrix that is not finite.
  std::uint64_t nanDraws = 0;
  // The colour rows set after the area's load: 2 row + 1 -> the colour set
  // put into the row, and the rows set to the blood colour; the view
  // rebuilds its colour tables when the generation changes.
  std::map<I, I> rowEntries;
  std::set<I> bloodRows;
  U rowGeneration = 0;
  // The texture area of each dressed actor's model (filled by the actor
  // dressing), and survival mode's gallery look and colour rows of a
  // texture area (filled by its arenas). The looks are survival's area
  // table: not empty once a survival or horde game has set up the areas it
  // borrows from other chapters, which the view then loads ahead.
  std::map<U, I> actorAreas;
  std::map<I, I> areaLooks;
  std::map<I, std::string> areaRows;
  // The words of the game's tables that survival's borrowed creature types
  // changed, with the word each held before, in the order written; undone by
  // survival_restore, last first.
  std::vector<std::pair<U, U>> survivalPatches;
  void survival_restore();
  // Enters survival's borrowed types, its dogs and its arena's looks into
  // the model maps.
  void survival_areas();
  // Survival's filter of the game's sound commands: true takes the command.
  // The last music start of its silent lead-in is noted, to start it when
  // the arena does.
  bool survival_cue(U code);
  U survivalMusic = 0;
  // Creature tasks of survival and the horde: one made from its parts, one
  // from a spawn record in emulated memory; 0 when the heap made none.
  U survival_spawn(U kind, U flags, const F pos[3], const I angles[3], I type, I setup, I life, U wait, U run);
  U survival_spawn_record(U record, I life);
  // Sound: where commands go, and who collects them while no audio is attached.
  Audio* audio = nullptr;
  std::vector<U>* cueLog = nullptr;
  std::vector<std::pair<std::uint64_t, U>>* cueRecord = nullptr;
  // The score-display setting and the mode word before the last set_mode.
  bool scoreDisplay = false;
  std::int16_t modeBeforeSet = 0;
  // Choices of the session that its boot copies in: whether the name entry
  // may run, the FBI screen shows, a chapter's continue goes on in the next
  // chapter, the game is played online, and the four-player cut scenes'
  // placement picks (" scene:letter" pieces split by commas).
  bool nameEntryAllowed = true;
  bool fbiScreen = false;
  bool continueChapters = false;
  bool onlineGame = false;
  std::string scenePicks;
  // Settings the session copies in.
  I difficulty = 2;
  I lives = 9;
  I blood = 0;
  std::uint8_t freePlay = 1;
  // The transparency setting (0 smooth, 1 clean edges, 2 dithered, 3
  // automatic) and whether the PC renderer setting is d3d.
  I transparency = 3;
  bool pcRenderer = false;
  // Route choices by chapter * 100 + event, and the teaser-cut guards.
  bool defaultRoute = false;
  bool guards = true;
  std::map<I, std::uint8_t> routeChoices;
  // Set when the game has ended; cleared by chapter starts.
  std::uint8_t gameEnded = 0;
  // While set the session runs no further tick in its pass, and a
  // checkpoint run gives up on the checkpoints not reached.
  bool stopTicking = false;
  // The chapter that began last (the session sets it back to -1 once seen);
  // the 2D layers booted for this chapter; a game started past the chapter's
  // first event.
  I startedChapter = -1;
  std::uint8_t booted2d = 0;
  std::uint8_t startedMidChapter = 0;
  // A chapter the running game asks the session to start (-1 none); the
  // session takes it as its pending chapter and resets it.
  I requestedChapter = -1;
  // The grey scene palette, mirrored: its flag, a count of its changes and
  // its sepia table (red, green, blue per grey level).
  bool greyActive = false;
  I greyGeneration = 0;
  std::array<std::array<std::uint8_t, 3>, 64> sepia{};
  // The count of hostages rescued in this chapter, last seen.
  std::int16_t hostagesSeen = 0;
  // The animated colour words, laid out like palette bank 2 (0 where nothing
  // is animated), and a count of their changes.
  std::array<std::uint16_t, 1024> paletteAnim{};
  I paletteAnimGeneration = 0;
  // Screen words: the brightness register and the white flash it shows, the
  // Magician's afterimage colour (the texture area current when the game last
  // wrote it) and the brightness fade of the PC edition's models.
  // The prologue's white fade level, 0 to 31; -1 none.
  I whiteFade = -1;
  std::uint16_t brightWord = 0x8000;
  // The screen's brightness factor, 1.0 at rest: while it moves the screen
  // fades and the pause menu does not open.
  float brightness = 1.0f;
  I whiteIndex = -1;
  U fadeMark = 0;
  I magicianColour = -1;
  float fadeFrom = 1.0f;
  float fadeTo = 1.0f;
  std::uint64_t fadeStart = 0;
  I fadeFrames = 0;
  // View and effect settings, copied in by the session.
  bool hitSparksOff = false;
  bool muzzleFlashOff = false;
  bool bloodParticlesOff = false;
  bool trailerMode = false;
  I ownSeat = -1;
  U cpuSeatMask = 0;
  // The seats whose CPU team sight this computer shows (a bit a seat).
  U teamSightMask = 0;
  float shotFlashScale = 1.0f;
  // The shot effects drawn in the frame teamFxFrame.
  std::vector<TeamFx> teamFx;
  std::int64_t teamFxFrame = -1;
  // The draw fade level.
  std::uint8_t fade = 255;
  // The routines being run, innermost last.
  std::vector<U> callChain;
  // The event guard's watch.
  U guardPc = 0;
  U guardFrames = 0;
  I reportedBoundStops = 0;  // the game logic's loops cut short, as last reported
  std::uint64_t guardUnported = 0;

 private:
  // The flow trace's last line.
  std::string lastFlow;
  // The geometrizer's registers, and its model table by key (built once).
  // A command's words may span frames, so the saved game state copies the
  // registers (and only they are open to it).
  friend struct net::GeoCapture;
  U geoCommand = 0;
  std::array<U, 12> geoParams{};
  U geoCount = 0;
  std::array<U, 3> geoLight{};
  U geoLightCount = 0;
  std::array<float, 12> geoMatrix{};
  std::vector<std::pair<std::uint64_t, U>> modelKeys;
  std::uint64_t flatTraceFrame = ~std::uint64_t{0};
  bool categoryPc(int category) const;
  SkinDraw skinRecord(I type, U obj, U first, U second, std::int16_t flashSet) const;
  // The part draw hook's steps: the stored angles turning the part, a
  // matrix captured into the body, the flash counters, the models by body
  // type, the Magician's and the players' parts, the magazine a reload
  // drops and a piece held and thrown.
  void partRotate(U at);
  void partCapture(U body, U offset);
  void flashCountDown(U at);
  void hangedmanPartDraw(U part, U body, I type, U role);
  bool typedPartDraw(U part, U body, I type, I roleClass, U role);
  void magicianPartDraw(U part, I roleClass);
  void playerPartDraw(U part, U body, I type, I roleClass);
  void magazineDrop();
  void pieceStep(U part, U body, U model, bool launch);
  std::array<U, 4> invulnTimers();
  void hitLines(const std::array<U, 4>& before, const char* what, I shake,
                const std::array<U, 4>& flags);
  DrawModel drawStart(U model, const std::array<float, 12>& matrix);
  void coopSeatMark(DrawModel& d);
  void flatDraw();
  static std::uint64_t modelKey(U a, U b, U c);
  // A full upload queue was logged.
  bool paletteQueueFull = false;
  bool rowQueueFull = false;
  void playerSeatAids(U task);
  void seatInput(int seat);
  void streamRecordPlay(U pointerWord, bool lesson);
  void coop4SeatFrame(U task);
  bool eventFrame();
  void cueOut(U code);
  void frameBody();
  void outsideWalk(const char* kind);
  void vrLeftSwap();
  void bleedBodies(int kind, int period);
  void layerWordsCopy();
  void hostagesCheck();
  void castSave(std::size_t models, std::size_t skins);
  // The indices in a dressed list of the parts of classes 8 to 11.
  using ActorEnds = std::array<std::optional<std::size_t>, 4>;
  void actorCheck(U obj, I from, I to, const PartMap& m, std::size_t models, std::size_t copied,
                  const ActorEnds& ends, const std::vector<SkinDraw>& outSkins);
  void cameraCopy();
  // The prologue's and lesson's parts: the enemy frame step, a scene
  // object's start and its end with the scene, a countdown in the task's
  // parameter, a timed model, the story picture, the part walk of a role
  // mark, a seat's start row, a lesson prompt shown or erased, the zombie's
  // lesson stages.
  void frameEnd(U task);
  void sceneStart(U task, U next);
  void sceneEndCheck(U task);
  bool countdownEnds(U task);
  void timedModel(U task, U model);
  void storyPicture();
  void partsMarkRole(U node, U role, int depth);
  void playerStart(U task, I row);
  void lessonPrompt(U table, I x, I y, bool show);
  void lessonZombie(U task);
  // The ranking's defaults and file read into the table; a seat's place;
  // a text of the ranking screen in its font; the table's page task.
  void rankingLoad();
  I rankPlace(I seat);
  void rankingText(std::string_view text, I x, I y);
  void ranking_table_task();
  // The name entry's parts: a banned name in a ranking row, a task of its
  // screen, the screen's captions and slots, a board letter, a letter
  // flying into its slot.
  bool name_banned(U row);
  U nameTask(U routine, F x, F y, F z, F scale, U model);
  void nameScreenStart();
  void nameLetterTask(U task);
  void nameFlyingLetterTask(U task);
  // A 3D screen of the attract begins: the heap and the 2D layers cleared,
  // its texture area loaded.
  void screenClear(U textureArea);
  void devAids();
  void flowTrace();
};

// The typing mode's hold of projectiles: while set and true, the projectile
// of the running task does not hit the player.
extern std::atomic<bool (*)()> gQwelProjectileHold;

// Boots the work memory of a fresh game as the arcade's start-up code does.
void boot_work_ram(Runtime& runtime);

}  // namespace vesk::game
