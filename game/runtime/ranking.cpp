// The ranking: the high-score table of ten rows in the board's backup
// memory, loaded from its file and written back to it, the players' places
// and grades at the end of a game (a second table, in its own file, for a
// four-player game), and the routines of the attract's ranking screen.
#include <cstdio>
#include <string>
#include <string_view>

#include "game/runtime/board2d.h"
#include "game/runtime/if_built.h"
#include "game/modes/score_file.h"
#include "game/runtime/ranking_layout.h"
#include "game/runtime/runtime.h"
#include "util/file_io.h"

namespace vesk::game {

using port::A;

namespace {

using ranking::kBackup, ranking::kBackupBytes, ranking::kTable, ranking::kTableBytes,
    ranking::kRows, ranking::kRowBytes, ranking::kGrade, ranking::kDefaultTable, ranking::row;
constexpr std::uint32_t kRowScore = ranking::kScore;
constexpr std::uint32_t kScoreLimit = 10'000'000;
// The screen's font (a sprite a character code), the tenth place's label
// and the grade icons' drops.
constexpr std::uint32_t kFont = 0x22330;
constexpr std::uint32_t kTenthLabel = 0x22038;
constexpr std::uint32_t kGradeDrop = 0xAA518;
constexpr std::uint32_t kGradeIcons = 561;
// A player record's score and the grade written into it.
constexpr std::uint32_t kSeatScore = 8, kSeatGrade = 0x14;
constexpr int kNotPlaying = 9;

constexpr std::uint32_t kLayer0 = board2d::kLayers, kLayer2 = board2d::kLayer2;

// The least score of grades 1 to 6; above 61999 is grade 0, below the last 7.
constexpr std::uint32_t kTopGrade = 61999;
constexpr std::uint32_t kOnePlayerLimits[6] = {55000, 49000, 43000, 37000, 31000, 25000};
constexpr std::uint32_t kTwoPlayerLimits[6] = {48000, 37000, 31000, 25000, 19000, 13000};

// A row of the file: letters from the space to 'Z', byte 3 zero, a grade
// below 8 and a score below 10,000,000.
bool rowValid(const unsigned char* bytes) {
  for (int i = 0; i < 3; ++i)
    if (bytes[i] < 32 || bytes[i] > 90) return false;
  std::uint32_t score = 0;
  for (int i = 3; i >= 0; --i)
    score = score << 8 | bytes[kRowScore + static_cast<std::uint32_t>(i)];
  return bytes[3] == 0 && bytes[kGrade] < 8 && score < kScoreLimit;
}

}  // namespace

void Runtime::ranking_backup_ensure() {
  if (mem.host(kBackup)) return;
  mem.map(kBackup, kBackupBytes);
  rankingLoad();
}

void Runtime::rankingLoad() {
  for (U k = 0; k < kTableBytes; ++k) mem.set8(kTable + k, mem.u8(kDefaultTable + k));
  ranking_read_file();
  if (rankingZeroScores)
    for (I r = 0; r < static_cast<I>(kRows); ++r) mem.set32(row(r) + kRowScore, 0);
}

void Runtime::ranking_read_file() {
  if (rankingPath.empty()) return;
  std::string text;
  // No file: the defaults, silently; a FIFO or a folder in its place is no
  // table either, and is never waited on.
  if (!fileExists(rankingPath)) return;
  const bool read = readScoreFile(rankingPath, text);
  const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
  bool valid = read && text.size() >= kTableBytes;
  for (U r = 0; valid && r < kRows; ++r) valid = rowValid(bytes + kRowBytes * r);
  if (!valid) {
    if (logLine) logLine("ranking: " + rankingPath + " not valid, the defaults");
    return;
  }
  for (U k = 0; k < kTableBytes; ++k) mem.set8(kTable + k, bytes[k]);
}

void Runtime::ranking_backup_save() {
  if (rankingPath.empty()) return;
  std::string bytes(kTableBytes, '\0');
  for (U k = 0; k < kTableBytes; ++k) bytes[k] = static_cast<char>(mem.u8(kTable + k));
  // Written whole or not at all: a failed save leaves the old file as it was.
  std::string error;
  if (!replaceFile(rankingPath, bytes, error, Flush::Durable) && logLine)
    logLine("ranking: cannot write " + rankingPath);
}

Runtime::I Runtime::score_rank(U score, I players) {
  if (score > kTopGrade) return 0;
  const auto& limits = players == 1 ? kOnePlayerLimits : kTwoPlayerLimits;
  for (I g = 0; g < 6; ++g)
    if (score >= limits[g]) return g + 1;
  return 7;
}

Runtime::I Runtime::rankPlace(I seat) {
  if (noRanking) return -1;
  const U record = seat_record(seat);
  const U score = mem.u32(record + kSeatScore);
  if (score < mem.u32(row(static_cast<int>(kRows) - 1) + kRowScore)) return -1;
  I place = 0;
  while (mem.u32(row(place) + kRowScore) > score) ++place;
  for (I r = static_cast<I>(kRows) - 2; r >= place; --r)
    for (U k = 0; k < kRowBytes; ++k) mem.set8(row(r + 1) + k, mem.u8(row(r) + k));
  const U at = row(place);
  for (U k = 0; k < 3; ++k) mem.set8(at + k, ' ');
  mem.set8(at + 3, 0);
  mem.set8(at + kGrade, mem.u8(record + kSeatGrade));
  mem.set32(at + kRowScore, score);
  return place;
}

void Runtime::rank_insert() {
  ranking_backup_ensure();
  I place1 = -1, place2 = -1;
  if (cheatUsed) {
    if (logLine) logLine("ranking: a cheat was on, no place");
  } else {
    const bool in1 = seat_state(0) != kNotPlaying, in2 = seat_state(1) != kNotPlaying;
    if (in1 && in2) {
      // The higher score first (player 2 on equal scores); a place won above
      // or at the first's moves the first one row down.
      const bool second =
          mem.u32(seat_record(1) + kSeatScore) >= mem.u32(seat_record(0) + kSeatScore);
      I& first = second ? place2 : place1;
      I& other = second ? place1 : place2;
      first = rankPlace(second ? 1 : 0);
      other = rankPlace(second ? 0 : 1);
      if (first >= 0 && other >= 0 && other <= first)
        first = first == static_cast<I>(kRows) - 1 ? -1 : first + 1;
    } else if (in1) {
      place1 = rankPlace(0);
    } else if (in2) {
      place2 = rankPlace(1);
    }
  }
  mem.set8(ranking::block(0) + ranking::kPlace, static_cast<std::uint8_t>(place1));
  mem.set8(ranking::block(1) + ranking::kPlace, static_cast<std::uint8_t>(place2));
  if (logLine)
    logLine("ranking: rank_insert P1 " + std::to_string(place1) + " P2 " + std::to_string(place2));
}

void Runtime::game_ending_rank() {
  if (pm_on()) {
    if (logLine) logLine("ranking: PC Mode, the menus' table");
    gameEnded = 1;
    return;
  }
  const auto grade = [&](I seat, I players) {
    const U record = seat_record(seat);
    mem.set32(record + kSeatGrade,
              static_cast<U>(score_rank(mem.u32(record + kSeatScore), players)));
  };
  if (coop4_on() && rank4State == 0) {
    ranking_backup_ensure();
    savedTable.resize(kTableBytes);
    for (U k = 0; k < kTableBytes; ++k) savedTable[k] = mem.u8(kTable + k);
    savedPath = rankingPath;
    if (!rankingPath.empty()) rankingPath += "4p";
    rankingLoad();
    rank4State = 1;
    // Only the seats in play count towards the two-player limits; a seat in
    // its continue countdown or its game over does not.
    const I players = coop4_players_real() < 2 ? 1 : 2;
    for (I seat = 2; seat < 4; ++seat)
      if (seat_state(seat) != kNotPlaying) grade(seat, players);
  }
  const bool both = seat_state(0) != kNotPlaying && seat_state(1) != kNotPlaying;
  for (I seat = 0; seat < 2; ++seat)
    if (seat_state(seat) != kNotPlaying) grade(seat, both ? 2 : 1);
  mem.set32(A::kCharacterSet, 0);
  rank_insert();
  if (mem.s8(ranking::block(0) + ranking::kPlace) >= 0 ||
      mem.s8(ranking::block(1) + ranking::kPlace) >= 0) {
    mem.set32(A::kSubMode, 9);
    return;
  }
  mem.set16(A::kPlayersInPlay, 0);
  mem.set16(A::kPlayersPresent, 0);
  name_entry_finish();
}

void Runtime::rankingText(std::string_view text, I x, I y) {
  for (const char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    if (c >= 33 && c <= 90) sprite_draw_anim(kLayer2, 1, 0, x, y, mem.u32(kFont + 4 * c));
    x += c == ' ' ? 2 : 3;
  }
}

void Runtime::ranking_table_task() {
  const U v = mem.u32(A::kRankingPageTimer);
  mem.set32(A::kRankingPageTimer, v - 1);
  const U page = mem.u8(A::kRankingPage);
  const auto glyph = [&](U c) { return mem.u32(kFont + 4 * c); };
  if (v == 236) {
    for (I b = 4; b >= 0; --b) {
      const I d = static_cast<I>(page) + b;
      const I y = 12 + 7 * b;
      const U at = row(d);
      if (d <= 8) {
        sprite_draw_anim(kLayer2, 1, 0, 2, y, glyph(static_cast<U>('1' + d)));
      } else {
        std::string label;
        for (U c = kTenthLabel; label.size() < 16 && mem.host(c) && mem.u8(c) != 0; ++c)
          label += static_cast<char>(mem.u8(c));
        rankingText(label, 0, y);
      }
      const U g = mem.u8(at + kGrade);
      sprite_draw_anim(kLayer2, 1, 0, 5, y + mem.u8(kGradeDrop + g), kGradeIcons + g);
      std::string name;
      for (U k = 0; k < 3 && mem.u8(at + k) != 0; ++k) name += static_cast<char>(mem.u8(at + k));
      rankingText(name, 34, y);
      // The ten-thousands digit is '0' + s / 10000 as the arcade draws it:
      // from 100,000 up that is a character past '9', not a digit.
      const U s = mem.u32(at + kRowScore);
      if (s >= 10000) sprite_draw_anim(kLayer2, 1, 0, 45, y, glyph('0' + s / 10000));
      if (s >= 1000) sprite_draw_anim(kLayer2, 1, 0, 48, y, glyph('0' + s / 1000 % 10));
      if (s >= 100) sprite_draw_anim(kLayer2, 1, 0, 51, y, glyph('0' + s / 100 % 10));
      if (s >= 10) sprite_draw_anim(kLayer2, 1, 0, 54, y, glyph('0' + s / 10 % 10));
      sprite_draw_anim(kLayer2, 1, 0, 57, y, glyph('0' + s % 10));
    }
  }
  if (v != 1) return;
  tilemap_clear_rect(kLayer2, 0, 11, 62, 37);
  mem.set32(A::kRankingPageTimer, 240);
  mem.set8(A::kRankingPage, static_cast<std::uint8_t>(page + 5));
  if (page == 5) task_exit();
}

bool Runtime::ranking_routine(U routine, U task) {
  switch (routine) {
    case 0x21F40:
      task_create(0x21F30, 32);
      if (!VESK_IF_BUILT(camera_globals_reset())) missing("camera_globals_reset", 0);
      return true;
    case 0x21F30:
      if (!VESK_IF_BUILT(camera_matrices_update())) missing("camera_matrices_update", 0);
      return true;
    case 0x22020:
      mem.set32(task_create(0x21F60, 88) + 80, 0);
      return true;
    case 0x21F60: {
      const U runs = mem.u32(task + 80) + 1;
      mem.set32(task + 80, runs);
      if (runs != 4) return true;
      tilemap_clear_rect(kLayer2, 0, 0, 62, 48);
      const I header[][3] = {{18, 1, 288}, {6, 8, 289}, {32, 8, 290}, {47, 8, 291}};
      for (const auto& h : header)
        sprite_draw_anim(kLayer0, 1, 0, h[0], h[1], static_cast<U>(h[2]));
      if (pcLook) {
        const board2d::Sheet sheet = board2d::sheetAt(mem, sheet_layout(287));
        pc_cells_put(kLayer2, 0, 0, 287, sheet.width, sheet.height, 0);
      }
      task_exit();
      return true;
    }
    case 0x22290:
      task_create(0x22040, 88);
      return true;
    case 0x22040:
      ranking_table_task();
      return true;
    case 0x222B0:
      task_create(0x22760, 88);
      mem.setf32(A::kCameraEye + 4, -175.0f);
      mem.setf32(A::kCameraEye + 8, -160.0f);
      return true;
    case 0x22760:
      mem.setf32(A::kCameraEye + 4, mem.f32(A::kCameraEye + 4) + 0.4f);
      gx(5);
      gx(18, {fbits(0), fbits(0), fbits(0)});
      geo_draw_model(4667);
      gx(6);
      return true;
    case 0x222F0: {
      const I banks[][2] = {{51, 288}, {52, 289}, {53, 290}, {54, 291},
                            {72, 395}, {73, 405}, {80, 561}, {83, 556}};
      for (const auto& b : banks) sprite_bank_load(b[0], b[1]);
      return true;
    }
    default: {
      bool replaced = false;
      callIfBuilt(*this,
                  [&](auto& self) -> decltype(self.name_entry_routine(routine, task), void()) {
                    replaced = self.name_entry_routine(routine, task);
                  });
      return replaced;
    }
  }
}

}  // namespace vesk::game
