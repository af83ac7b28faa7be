// The screenshot harness's sample data: what its stand-in callbacks return
// so that every page it shows has content.
#include <array>
#include <string>

#include "game/menu_pages/frontend_shot.h"
#include "game/settings/launch_config.h"
#include "game/settings/pad_settings.h"

namespace vesk::game::shot {
namespace {

constexpr std::array<const char*, 4> kWhizzoNames = {"Off", "Frenzy", "Overkill", "Nightmare"};
constexpr int kRankRows = 10;
constexpr int kMixKindBit = 4;  // the fields of the "Motion + Stick" aim kind

}  // namespace

std::string whizzoText(int whizzomode) {
  return whizzomode >= 0 && whizzomode < 4 ? kWhizzoNames[static_cast<std::size_t>(whizzomode)]
                                           : kWhizzoNames[0];
}

std::vector<Frontend::RankRow> rankRows(int table) {
  std::vector<Frontend::RankRow> rows;
  for (int j = 0; j < kRankRows; ++j)
    rows.push_back({std::string{static_cast<char>(65 + table + j), 'A', 'A'}, std::string(1, '-'),
                    50000 - 100 * table - 3000 * j});
  return rows;
}

Rows controllerRows(LaunchConfig& config) {
  Rows rows;
  addRow(rows, "Pad", [] { return std::string("DualSense Wireless Controller"); }, nullptr,
         "The pad connected for this player");
  // A pad at its defaults, shown through the fields of the mixed aim kind.
  const PadSettings pad;
  const PadStyle& kind = pad.kinds[kPadMix];
  int count = 0;
  const PadField* fields = padFields(count);
  for (int i = 0; i < count; ++i) {
    const PadField& field = fields[i];
    if (!field.seatField && (field.kinds & kMixKindBit) == 0) continue;
    const int value = field.seatField ? pad.*field.seatField : kind.*field.styleField;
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
