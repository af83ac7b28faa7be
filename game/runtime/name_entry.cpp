// The name entry after a game that won a place in the ranking: a board of 33
// letter models that the placed players shoot (or type), three name slots a
// player into which the chosen letters spiral, a highlight under each aim and
// a countdown; the banned names blanked, the table saved, a second pass for
// players 3 and 4 of a four-player game, and the hand-over to the attract or
// the session.
#include <algorithm>
#include <cmath>
#include <string>

#include "game/runtime/board2d.h"
#include "game/runtime/if_built.h"
#include "game/runtime/ranking_layout.h"
#include "game/runtime/runtime.h"

namespace vesk::game {

using port::A;

namespace {

constexpr std::uint32_t kLayer0 = board2d::kLayers, kLayer1 = board2d::kLayer1,
                        kLayer2 = board2d::kLayer2;

// The screen's task group (its start-up list, the word holding its head),
// the countdown step's frames left (16-bit), the done byte, and the three
// words sent to the geometrizer before each model.
constexpr std::uint32_t kGroupList = 0xC5470, kGroupHead = 0x543410;
constexpr std::uint32_t kStepFrames = 0x543414, kDone = 0x543416, kGeoWords = 0x543418;
// The arcade program's data: the board's 33 letter models, the captions of
// places 1 to 3 (three sprites each, 16 bytes a place), the banned names
// (4 bytes each, ended by 0xFF).
constexpr std::uint32_t kBoardModels = 0xC5480, kCaptions = 0xC5530, kBanned = 0x5E520;
constexpr std::uint32_t kMostBanned = 1024;

// The name entry's task records (968 bytes; the camera's is 32).
constexpr std::uint32_t kTaskBytes = 968;
constexpr std::uint32_t kSeatOfPlayer = 32;  // byte, in a player task
constexpr std::uint32_t kX = 56, kY = 60, kZ = 64, kRotX = 68, kRotY = 72, kRotZ = 76;
constexpr std::uint32_t kSlot = 80, kModel = 84, kSeat = 100, kMade = 106, kFall = 124,
                        kScale = 148;
constexpr std::uint32_t kSpin = 748, kRadius = 780, kTargetX = 828, kTargetY = 832, kMostZ = 836;
// A player record's flag byte (bit 1: a shot this frame), magazine byte
// and aim point (signed 16-bit x and y).
constexpr std::uint32_t kSeatFlags = 4, kMagazine = 0x3D, kAimX = 0x34, kAimY = 0x36;

// Models: 2714 + c for the letter c, the four marks, backspace, blank, END,
// the countdown's steps (2778 first), the name slot, highlight and cursor.
constexpr std::uint32_t kLetterModels = 2714, kMarkModels = 2762;
constexpr std::uint32_t kBackspaceModel = 2766, kBlankModel = 2767, kEndModel = 2768;
constexpr std::uint32_t kLastStep = 2769, kFirstStep = 2778;
constexpr std::uint32_t kSlotModel = 2760, kHighlightModel = 2761, kCursorModel = 1631;
constexpr char kMarks[] = {'.', '-', '?', '!'};
constexpr int kBackspace = 8, kBlank = 9, kEnd = 13;
constexpr std::size_t kMostKeys = 8;

constexpr int kNotPlaying = 9, kNaming = 8;

// The model of the board letter a key chooses; 0 for none.
std::uint32_t keyModel(int key) {
  if (key >= 'A' && key <= 'Z') return kLetterModels + static_cast<std::uint32_t>(key);
  for (std::uint32_t i = 0; i < 4; ++i)
    if (key == kMarks[i]) return kMarkModels + i;
  switch (key) {
    case kBackspace:
      return kBackspaceModel;
    case kBlank:
      return kBlankModel;
    case kEnd:
      return kEndModel;
    default:
      return 0;
  }
}

// The key a board letter stands for, from its model; 0 for none.
int letterKey(std::uint32_t model) {
  if (model >= kLetterModels + 'A' && model <= kLetterModels + 'Z')
    return static_cast<int>(model - kLetterModels);
  if (model >= kMarkModels && model < kMarkModels + 4) return kMarks[model - kMarkModels];
  switch (model) {
    case kBackspaceModel:
      return kBackspace;
    case kBlankModel:
      return kBlank;
    case kEndModel:
      return kEnd;
    default:
      return 0;
  }
}

}  // namespace

bool Runtime::name_entry_active() const {
  return mem.u16(A::kMode) == 4 && mem.u16(A::kSubMode) == 10;
}

void Runtime::name_entry_key(int key) {
  if (name_entry_active() && nameKeys.size() < kMostKeys) nameKeys.push_back(key);
}

void Runtime::game_name_entry_start() {
  // With nobody to type (a headless, scripted or automatically started run)
  // and no name script, the places keep their blank names and the game goes
  // on at once. That end runs once: the frames after it, until the session
  // takes the ended game over, log and save nothing again.
  if (!nameEntryAllowed && nameScript.empty()) {
    if (gameEnded != 0) return;
    if (logLine) logLine("ranking: no name entry");
    name_entry_places();
    ranking_backup_save();
    name_entry_finish();
    return;
  }
  if (greyActive) palette_restore_vblank();
  palette_fade_finish();
  heap_reset();
  booted2d = 0;
  sprites_ensure();
  sprite_slots_mark();
  texture_area_load(2, -1);
  mem.set32(A::kTextureArea, 2);
  mem.set32(A::kShotsLive, 1);
  for (I seat = 0; seat < 2; ++seat)
    if (seat_state(seat) != kNotPlaying && mem.s8(ranking::block(seat) + ranking::kPlace) >= 0)
      mem.set32(seat_record(seat), kNaming);
  mem.set32(kGeoWords, 0);
  mem.set32(kGeoWords + 4, 0);
  mem.setf32(kGeoWords + 8, 1.0f);
  mem.set8(A::kLetterboxTarget, 0);
  mem.set8(A::kScreenLayerOn, 0);
  color_row_set(12, 74);
  color_row_set(13, 115);
  color_row_set(14, 78);
  sound_cue(0xA0100D);
  mem.set32(kGroupHead, task_group_create(kGroupList));
  sprite_draw_anim(kLayer1, 1, 0, 0, 0, 162);
  mem.set8(A::kShotState, 0);
  hud_mode_init();
  mem.set32(A::kSubMode, mem.u32(A::kSubMode) + 1);
  // The script is queued whole: the limit of waiting keys is the typed keys'.
  nameKeys.clear();
  for (const char c : nameScript)
    nameKeys.push_back(c == '<'   ? kBackspace
                       : c == '>' ? kBlank
                       : c == '#' ? kEnd
                                  : static_cast<unsigned char>(c));
  if (logLine) logLine("ranking: name entry");
}

bool Runtime::name_banned(U row) {
  for (U k = 0; k < kMostBanned; ++k) {
    const U entry = kBanned + 4 * k;
    if (!mem.host(entry) || mem.u8(entry) == 0xFF) return false;
    if (mem.u8(entry) == mem.u8(row) && mem.u8(entry + 1) == mem.u8(row + 1) &&
        mem.u8(entry + 2) == mem.u8(row + 2))
      return true;
  }
  return false;
}

void Runtime::game_name_entry() {
  geo_frame_begin();
  nameKey = 0;
  if (!nameKeys.empty() && frameNumber % 8 == 0) {
    nameKey = nameKeys.front();
    nameKeys.pop_front();
  }
  pcNameModels.clear();
  task_group_run(mem.u32(kGroupHead));
  // The end runs once: the frames after it, until the session takes the
  // ended game over, log, sound and save nothing again.
  if (mem.u8(kDone) == 0 || gameEnded != 0) return;
  name_entry_places();
  sound_cue(0xA0145B);
  sound_cue(0xA00002);
  ranking_backup_save();
  for (I seat = 0; seat < 2; ++seat)
    if (seat_state(seat) == kNaming) mem.set32(seat_record(seat), kNotPlaying);
  name_entry_finish();
}

void Runtime::name_entry_places() {
  for (I seat = 0; seat < 2; ++seat) {
    const I place = mem.s8(ranking::block(seat) + ranking::kPlace);
    if (place < 0) continue;
    const U row = ranking::row(place);
    if (name_banned(row))
      for (U k = 0; k < 3; ++k) mem.set8(row + k, ' ');
    if (logLine) {
      std::string letters;
      for (U k = 0; k < 3; ++k) letters += static_cast<char>(mem.u8(row + k));
      logLine("ranking: P" + std::to_string(seat + 1) + " place " + std::to_string(place + 1) +
              " \"" + letters + "\"");
    }
  }
}

void Runtime::rank4_swap_seats() {
  for (I seat = 0; seat < 2; ++seat) {
    const U front = seat_record(seat), back = seat_record(seat + 2);
    for (U k = 0; k < A::kSeatBytes; ++k) {
      const std::uint8_t b = mem.u8(front + k);
      mem.set8(front + k, mem.u8(back + k));
      mem.set8(back + k, b);
    }
  }
}

void Runtime::name_entry_finish() {
  if (rank4State == 1) {
    rank4State = 2;
    rank4_swap_seats();
    rank_insert();
    if (mem.s8(ranking::block(0) + ranking::kPlace) >= 0 ||
        mem.s8(ranking::block(1) + ranking::kPlace) >= 0) {
      if (logLine) logLine("ranking: players 3 / 4's names");
      mem.set32(A::kSubMode, 9);
      return;
    }
  }
  if (rank4State == 2) {
    rank4_swap_seats();
    ranking_backup_save();
    const U n = static_cast<U>(std::min<std::size_t>(savedTable.size(), ranking::kTableBytes));
    for (U k = 0; k < n; ++k) mem.set8(ranking::kTable + k, savedTable[k]);
    rankingPath = savedPath;
    rank4State = 0;
  }
  if (attractBegun) {
    inAttract = true;
    area = -1;
    next_mode();
  } else {
    gameEnded = 1;
  }
}

void Runtime::name_entry_model_draw(U task) {
  geo_write(0x8000A0, 2570);
  for (U k = 0; k < 12; k += 4) geo_write(0x804000, mem.u32(kGeoWords + k));
  const F x = mem.f32(task + kX), y = mem.f32(task + kY), z = mem.f32(task + kZ);
  const F s = mem.f32(task + kScale);
  gx(33);
  gx(18, {fbits(x * 0.001f / 496.0f), fbits(y * 0.001f / 496.0f), fbits(z)});
  gx(22, {mem.u32(task + kRotZ)});
  gx(21, {mem.u32(task + kRotY)});
  gx(20, {mem.u32(task + kRotX)});
  gx(19, {fbits(s), fbits(s), fbits(s)});
  geo_draw_model(mem.u32(task + kModel));
  gx(6);
  if (pcLook && z > 0.000001f)
    pcNameModels.push_back(
        {mem.s32(task + kModel), x * 0.001f / z, y * 0.001f / z, s / z / 0.018f});
}

Runtime::U Runtime::nameTask(U routine, F x, F y, F z, F scale, U model) {
  const U t = task_create(routine, kTaskBytes);
  if (t == 0) return 0;
  task_clear_work(t);
  mem.setf32(t + kX, x);
  mem.setf32(t + kY, y);
  mem.setf32(t + kZ, z);
  mem.setf32(t + kScale, scale);
  mem.set32(t + kModel, model);
  mem.set16(t + kMade, 1);
  return t;
}

void Runtime::nameScreenStart() {
  tilemap_clear_rect(kLayer0, 0, 0, 62, 48);
  sprite_bank_load(0, 292);
  sprite_draw_anim(kLayer0, 0, 0, 18, 1, 292);
  tilemap_clear_rect(kLayer2, 0, 0, 62, 48);
  sprite_bank_load(41, 287);
  sprite_draw_anim(kLayer2, 0, 0, 0, 0, 287);
  for (const auto& [bank, sprite] : {std::pair{46, 485}, {14, 293}, {15, 294}})
    sprite_bank_load(bank, sprite);
  for (I s = 0; s < 2; ++s) {
    const U block = ranking::block(s);
    const I g = mem.s8(block + ranking::kPlace);
    if (g < 0 || g > 9) continue;
    const auto draw = [&](I x, I y, U sprite) { sprite_draw_anim(kLayer0, 0, 0, x, y, sprite); };
    draw(s == 0 ? 0 : 58, 39, s == 0 ? 293 : 294);
    const I a = s == 0 ? 1 : 57;
    if (g >= 3) {
      I e = 2;
      if (g == 9) {
        draw(a, 37, 486);
        draw(a + 1, 37, 485);
        e = 3;
      } else {
        draw(a, 37, static_cast<U>(486 + g));
      }
      draw(e + 56 * s, 37, 522);
      draw(e + 1 + 56 * s, 37, 510);
    } else {
      for (U i = 0; i < 3; ++i)
        draw(a + static_cast<I>(i), 37, mem.u32(kCaptions + 16 * static_cast<U>(g) + 4 * i));
    }
    for (const F x : {-205.0f, -145.0f, -85.0f}) {
      const U t =
          nameTask(0x5FCF0, x + (s == 1 ? 280.0f : 0.0f), -149.0f, 0.001f, 0.0000175f, kSlotModel);
      if (t) mem.set32(t + kSlot, 0);
    }
    mem.set8(block + ranking::kLetters, 0);
    mem.set8(block + ranking::kHighlight, 0);
  }
  mem.set8(kDone, 0);
}

void Runtime::nameLetterTask(U task) {
  const F x = mem.f32(task + kX), y = mem.f32(task + kY);
  const U model = mem.u32(task + kModel);
  const int key = letterKey(model);
  // A typed key belongs to player 1 when placed, else to player 2.
  const I keySeat = mem.s8(ranking::block(0) + ranking::kPlace) >= 0 ? 0 : 1;
  for (I s = 0; s < 2; ++s) {
    const U block = ranking::block(s);
    const I place = mem.s8(block + ranking::kPlace);
    if (place < 0) continue;
    const U n = mem.u8(block + ranking::kLetters);
    const bool near = std::fabs(x - mem.f32(block + ranking::kCursorX)) < 20.0f &&
                      std::fabs(y - mem.f32(block + ranking::kCursorY)) < 15.0f;
    if (near && mem.u8(block + ranking::kHighlight) == 0) {
      mem.set8(block + ranking::kHighlight, 1);
      const U h = nameTask(0x5FD00, x, y, 0.001f, 0.000027f, kHighlightModel);
      if (h) mem.set16(h + kSeat, static_cast<std::uint16_t>(s));
    }
    const bool typed = nameKey != 0 && keyModel(nameKey) == model && keySeat == s;
    const bool shot = near && (mem.u8(seat_record(s) + kSeatFlags) & 2) != 0;
    if (!(typed || shot) || (n == 0 && key == kBackspace)) continue;
    const U row = ranking::row(place);
    bool acted = true;
    if (key == kBackspace) {
      mem.set8(block + ranking::kLetters, static_cast<std::uint8_t>(n - 1));
      mem.set8(row + n - 1, ' ');
    } else if (key == kEnd) {
      mem.set8(kDone, 1);
    } else if (n >= 3) {
      acted = false;
    } else if (key == kBlank) {
      mem.set8(block + ranking::kLetters, static_cast<std::uint8_t>(n + 1));
    } else if (key != 0) {
      if (key >= 'A' && key <= 'Z') sound_cue(0xA01363);
      mem.set8(row + n, static_cast<std::uint8_t>(key));
      mem.set8(block + ranking::kLetters, static_cast<std::uint8_t>(n + 1));
      const U f = nameTask(0x5DFB0, 0.0f, 0.0f, 0.0005f, 0.000024f, model);
      if (f) {
        mem.set32(f + kRotY, 0x8000);
        mem.set32(f + kSpin, 0x8000);
        mem.setf32(f + kRadius, 175.0f);
        mem.setf32(f + kTargetX, static_cast<F>(60 * static_cast<I>(n) + 280 * s - 205));
        mem.setf32(f + kTargetY, -140.0f);
        mem.setf32(f + kMostZ, 0.001f);
        mem.set32(f + kSlot, n);
        mem.set16(f + kSeat, static_cast<std::uint16_t>(s));
      }
    } else {
      acted = false;
    }
    if (acted) mem.set32(task + kSpin, 12800);
  }
  // A chosen letter turns for 40 frames and comes to rest facing forward.
  const I v = mem.s32(task + kSpin);
  if (v < 1) {
    mem.set32(task + kRotY, 0x8000);
  } else {
    mem.set32(task + kRotY, mem.u32(task + kRotY) + static_cast<U>(v));
    mem.set32(task + kSpin, static_cast<U>(v - 320));
  }
  name_entry_model_draw(task);
}

void Runtime::nameFlyingLetterTask(U task) {
  const I s = mem.u16(task + kSeat) & 1;
  const U n = mem.u8(ranking::block(s) + ranking::kLetters);
  if (mem.u32(task + kSlot) >= n) {
    // Its slot was erased: it falls from where it is.
    const U f = nameTask(0x5FC60, mem.f32(task + kX), mem.f32(task + kY), mem.f32(task + kZ),
                         0.000024f, mem.u32(task + kModel));
    if (f) mem.setf32(f + kFall, 0.5f);
    task_exit();
    return;
  }
  const U a = mem.u32(task + kSpin);
  const F r = mem.f32(task + kRadius);
  const auto first = [](const port::Gxu::Out& out) { return out.count > 0 ? out.f(0) : 0.0f; };
  const F c = first(gx(27, {a})), d = first(gx(28, {a}));
  mem.setf32(task + kX, c * r + mem.f32(task + kTargetX));
  mem.setf32(task + kY, d * r + mem.f32(task + kTargetY));
  mem.setf32(task + kZ, std::min(mem.f32(task + kZ) + 0.00006f, mem.f32(task + kMostZ)));
  if (r >= 1.6f) mem.set32(task + kSpin, s == 0 ? a - 2048 : a + 2048);
  mem.setf32(task + kRadius, 0.9f * r);
  name_entry_model_draw(task);
}

bool Runtime::name_entry_routine(U routine, U task) {
  switch (routine) {
    case 0x55E0:
      mem.set32(task, 0x5600);
      [[fallthrough]];
    case 0x5600:
      // A placed player shoots without ever running dry.
      mem.set8(seat_record(mem.u8(task + kSeatOfPlayer)) + kMagazine, 6);
      player_shoot(task);
      return true;
    case 0x5D7B0:
      task_create(0x5FB60, 32);
      if (!VESK_IF_BUILT(camera_globals_reset())) missing("camera_globals_reset", 0);
      return true;
    case 0x5FB60:
      if (!VESK_IF_BUILT(camera_matrices_update())) missing("camera_matrices_update", 0);
      return true;
    case 0x5D7D0:
      nameScreenStart();
      return true;
    case 0x5DE10:
      for (U j = 0; j < 33; ++j) {
        F x = -198.0f + 44.0f * static_cast<F>(j % 10);
        if (j == 31) x += 12.0f;
        if (j == 32) x += 252.0f;
        const U t = nameTask(0x5DAB0, x, 90.0f - 50.0f * static_cast<F>(j / 10), 0.001f, 0.000018f,
                             mem.u32(kBoardModels + 4 * j));
        if (!t) continue;
        mem.set32(t + kRotY, 0x8000);
        mem.set32(t + kSlot, j + 1);
      }
      return true;
    case 0x5DAB0:
      nameLetterTask(task);
      return true;
    case 0x5DF20:
      for (I s = 0; s < 2; ++s) {
        if (mem.s8(ranking::block(s) + ranking::kPlace) < 0) continue;
        const U t = nameTask(0x5FB70, 0.0f, 0.0f, 0.001f, 0.00003f, kCursorModel);
        if (!t) continue;
        mem.set32(t + kRotX, 0x4000);
        mem.set16(t + kSeat, static_cast<std::uint16_t>(s));
      }
      return true;
    case 0x5FB70: {
      const I s = mem.u16(task + kSeat) & 1;
      const F ax = mem.s16(seat_record(s) + kAimX), ay = mem.s16(seat_record(s) + kAimY);
      mem.setf32(ranking::block(s) + ranking::kCursorX, ax);
      mem.setf32(ranking::block(s) + ranking::kCursorY, ay);
      mem.setf32(task + kX, ax);
      mem.setf32(task + kY, ay);
      return true;
    }
    case 0x5E180: {
      const U t = nameTask(0x5FBE0, 0.0f, -110.0f, 0.001f, 0.00004f, kFirstStep);
      if (t) mem.set32(t + kRotY, 0x8000);
      mem.set16(kStepFrames, 120);
      return true;
    }
    case 0x5FBE0: {
      const U w = mem.u16(kStepFrames);
      mem.set16(kStepFrames, static_cast<std::uint16_t>(w - 1));
      if (w == 1) {
        mem.set16(kStepFrames, 120);
        const U m = mem.u32(task + kModel);
        mem.set32(task + kModel, m - 1);
        if (m == kLastStep)
          mem.set8(kDone, 1);
        else
          sound_cue(0xA01352);
      }
      name_entry_model_draw(task);
      return true;
    }
    case 0x5DFB0:
      nameFlyingLetterTask(task);
      return true;
    case 0x5FC60: {
      const F y = mem.f32(task + kY);
      if (y < -250.0f) task_exit();
      const F v = mem.f32(task + kFall);
      mem.set32(task + kRotX, mem.u32(task + kRotX) + 2048);
      mem.set32(task + kRotZ, mem.u32(task + kRotZ) + 1536);
      mem.setf32(task + kY, y + v);
      mem.setf32(task + kFall, v - 0.2f);
      mem.setf32(task + kZ, mem.f32(task + kZ) + 0.000002f);
      name_entry_model_draw(task);
      return true;
    }
    case 0x5FD00: {
      const I s = mem.u16(task + kSeat) & 1;
      const U block = ranking::block(s);
      if (std::fabs(mem.f32(task + kX) - mem.f32(block + ranking::kCursorX)) >= 20.0f ||
          std::fabs(mem.f32(task + kY) - mem.f32(block + ranking::kCursorY)) >= 15.0f) {
        mem.set8(block + ranking::kHighlight, 0);
        task_exit();
      }
      name_entry_model_draw(task);
      return true;
    }
    case 0x5FCF0:
      name_entry_model_draw(task);
      return true;
    default:
      return false;
  }
}

}  // namespace vesk::game
