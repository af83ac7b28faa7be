// The screenshot harness's sample data: what its stand-in callbacks return
// so that every page it shows has content.
#include <array>
#include <string>

#include "game/menu_pages/frontend_shot.h"
#include "game/frontend/gallery_text.h"
#include "game/modes/boss_mode.h"
#include "game/modes/boss_times.h"
#include "game/modes/pc_mode_scores.h"
#include "game/sceneview/scene_table.h"
#include "game/sceneview/scene_view.h"
#include "game/settings/launch_config.h"
#include "game/settings/pad_settings.h"

namespace vesk::game::shot {
namespace {

constexpr std::array<const char*, 4> kWhizzoNames = {"Off", "Frenzy", "Overkill", "Nightmare"};
constexpr int kRankRows = 10;
constexpr int kMixKindBit = 4;  // the fields of the "Motion + Stick" aim kind
constexpr std::array<const char*, 4> kStage = {"Stage 1", "Stage 2", "Stage 3", "Stage 4"};
constexpr int kSceneRoles = 4;
constexpr std::size_t kFirstSampleActor = 4;  // the roles' actors: entries 4 to 7 of the cast table

}  // namespace

// A mode outside 0 to 3 falls back to the first name, so -1 and 4 both read "Off".
std::string whizzoText(int whizzomode) {
  return whizzomode >= 0 && whizzomode < 4 ? kWhizzoNames[static_cast<std::size_t>(whizzomode)]
                                           : kWhizzoNames[0];
}

// Row j starts with the character 65 + table + j and scores 50000 - 100 * table - 3000 * j. Table
// 0 runs from AAA with 50000 down to JAA with 23000; table 1 starts at BAA with 49900, so
// neighbouring tables can be told apart.
std::vector<Frontend::RankRow> rankRows(int table) {
  std::vector<Frontend::RankRow> rows;
  for (int j = 0; j < kRankRows; ++j)
    rows.push_back({std::string{static_cast<char>(65 + table + j), 'A', 'A'}, std::string(1, '-'),
                    50000 - 100 * table - 3000 * j});
  return rows;
}

std::vector<Frontend::RankRow> pcModeRows(const char* scoresFile) {
  PcModeScores scores;
  // With a null scoresFile nothing is loaded, and the rows come from the scores as PcModeScores
  // constructs them.
  if (scoresFile) scores.load(scoresFile);
  std::vector<Frontend::RankRow> rows;
  // The mask keeps the index within kStage's four entries whatever the row holds: stage 3 reads
  // "Stage 4", and a stage of 4 wraps to "Stage 1".
  for (const PcModeScores::Row& r : scores.rows)
    rows.push_back({r.name, kStage[static_cast<std::size_t>(r.stage & 3)], r.score, r.character});
  return rows;
}

std::vector<Frontend::RankRow> bossTimeRows(int boss) {
  std::vector<Frontend::RankRow> rows;
  // This test must come before the table lookup, which subtracts kFirstId from the id and uses the
  // result as an unchecked index.
  if (boss < BossTimes::kFirstId || boss > BossTimes::kLastId) return rows;
  const BossTimes times;
  for (const BossTimes::Row& r : times.tables[static_cast<std::size_t>(boss - BossTimes::kFirstId)])
    rows.push_back({r.name, BossMode::timeText(r.ms), r.ms});
  return rows;
}

Rows controllerRows(LaunchConfig& config) {
  Rows rows;
  addRow(rows, "Pad", [] { return std::string("DualSense Wireless Controller"); }, nullptr,
         "The pad connected for this player");
  // A pad at its defaults, shown through the fields of the mixed aim kind.
  const PadSettings pad;
  // A reference into the local `pad`, so neither may be captured by a row's callback.
  const PadStyle& kind = pad.kinds[kPadMix];
  int count = 0;
  const PadField* fields = padFields(count);
  for (int i = 0; i < count; ++i) {
    const PadField& field = fields[i];
    // Fields with a seatField are listed whatever their kinds; the others need the mixed kind's
    // bit.
    if (!field.seatField && (field.kinds & kMixKindBit) == 0) continue;
    const int value = field.seatField ? pad.*field.seatField : kind.*field.styleField;
    // The text is made now and the callback owns it, because `pad` is gone once the rows are
    // returned.
    addRow(rows, field.label, [text = padFieldText(field, value)] { return text; }, [] {},
           padFieldHelp(field.word));
  }
  addRow(rows, "Feel Preset", [] { return std::string("Balanced"); }, [] {},
         "Precise, Balanced or Fast: this style's speed settings at once (Custom: changed by hand)");
  addRow(rows, "Aim Test", [] { return std::string("Open >"); }, [] {},
         "What the pad reads now (gyro, stick, crosshair speed) and the gyro's calibration");
  lightGunRow(rows, "Light Gun Calibration", config.gunCal[0].data(), {});
  return rows;
}

// Only the cursor follows the argument; everything else is fixed and has to agree with itself. The
// loop gives eleven rows from Track 2, so the row at index 1 is Track 3, the one that `now` and
// `detail` name.
JukeboxText jukebox(int chosen) {
  JukeboxText t;
  t.categories = {"Music", "Sound Effects", "Voices"};
  for (int n = 2; n <= 12; ++n) {
    const std::string track = "Track " + std::to_string(n);
    t.rows.emplace_back(track, track);
  }
  t.cursor = chosen;
  t.playing = 1;
  t.source = "PC";
  t.canSwitchSource = true;
  t.now = "Playing: Track 3";
  t.time = "1:23 / 5:06";
  t.detail = "Music\\Track03, Vantor disc 03, cue 9 MUSIC_STG1, loops";
  t.mode = "Loop all";
  // Matches the time text: 1:23 of 5:06 is 83 of 306 seconds, or 271 thousandths.
  t.progress = 271;
  return t;
}

Frontend::ScenesText scenes(int chosen) {
  Frontend::ScenesText t;
  t.rows = sceneRowLabels();
  t.line = "Chapter 2, scene 12: four bodies with 3 or 4 players";
  t.message = "Scene 12 was not reached: an example status line.";
  t.scene = chosen;
  const std::vector<SceneView::Actor>& actors = SceneView::actors();
  for (int r = 0; r < kSceneRoles; ++r) {
    t.roles.emplace_back(SceneView::roleName(r));
    // The modulo wraps the index when the cast table has fewer than eight entries; the table must
    // hold at least one.
    t.cast.emplace_back(actors[(kFirstSampleActor + static_cast<std::size_t>(r)) % actors.size()].label);
  }
  return t;
}

// Writes the seat, then "|style,colour,size" for each sight. Seat 1 whose first sight has style 2,
// colour 0 and size 3 starts "1|2,0,3".
std::string rangeText(int seat, const LaunchConfig& config) {
  std::string text = std::to_string(seat);
  for (const SeatSight& s : config.sights)
    text.append("|")
        .append(std::to_string(s.style))
        .append(",")
        .append(std::to_string(s.colour))
        .append(",")
        .append(std::to_string(s.size));
  return text;
}

}  // namespace vesk::game::shot
