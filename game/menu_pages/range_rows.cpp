// The Firing Range page's rows: each player's crosshair (style, colour, size
// and line thickness), tried on the range at once. The page edits one player
// at a time; the rows hold a reference to the caller's player number and read
// it on every call, so switching the player changes what every row shows
// without building the rows again.
#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "game/hud/sight_art.h"
#include "game/hud/sight_catalogue.h"
#include "game/menu_pages/menu_pages.h"
#include "game/settings/launch_config.h"

namespace vesk::game {
namespace {

// The styles by number as the menu names them; 9 is a custom set.
constexpr std::array<const char*, 12> kSightMenuNames = {
    "Auto",     "Arcade",    "PC",      "Cross", "Ring + Dot",   "Dotted Ring",
    "Brackets", "Gap Cross", "Pointer", "",      "Capped Cross", "Off"};
// The built-in styles the list offers, in its order; the dotted ring and the
// pointer keep their names when stored but are not offered.
constexpr std::array<int, 9> kSightList = {0, 1, 2, 3, 4, 6, 7, 10, 11};
// The list entry each style marks: the dotted ring the ring, the pointer the cross.
constexpr std::array<int, 12> kSightEntry = {0, 1, 2, 3, 4, 4, 5, 6, 3, -1, 7, 8};
constexpr std::array<const char*, 10> kColourNames = {
    "Player Color", "White", "Red", "Blue", "Green", "Yellow", "Orange", "Pink", "Cyan", "Purple"};
constexpr std::array<const char*, 5> kSizeNames = {"tiny", "small", "medium", "large", "huge"};
constexpr std::array<const char*, 4> kThickNames = {"thin", "medium", "thick", "bold"};

std::string sightMenuName(int style) { return kSightMenuNames[std::clamp(style, 0, 11)]; }

template <std::size_t N>
std::vector<std::string> capitals(const std::array<const char*, N>& names) {
  return namesOf(N, [&names](int i) { return capital(names[i]); });
}

// What a range row needs: the settings, the caller's player and the hooks.
struct Range {
  LaunchConfig& config;
  int& player;
  MenuHooks hooks;
  std::vector<CustomSight> sets;

  SeatSight& sight() const { return config.sights[std::clamp(player, 0, 3)]; }
  void apply() const { applyEdit(hooks); }
  // The picture of the player's crosshair with one setting changed by `put`.
  template <typename Put>
  bool art(Put put, int colourSeat, int height, SightArt& out) const {
    SeatSight candidate = sight();
    put(candidate);
    const bool sprite = candidate.style >= kSightAuto && candidate.style <= kSightPc;
    const assets::PcSprites* sprites = sprite && hooks.pcSprites ? hooks.pcSprites() : nullptr;
    seatSightArt(candidate, config.models == 1, sprites, sets, colourSeat, height, out, nullptr);
    return out.width > 0;
  }
};

void playerRow(Rows& rows, int& player) {
  Frontend::Extra& row = rows.emplace_back();
  row.label = "Player";
  row.value = [&player] { return "Player " + std::to_string(player + 1); };
  row.activate = [&player] { player = (player + 1) % 4; };
  row.previous = [&player] { player = (player + 3) % 4; };
  row.help = "Whose crosshair to change: every player has their own";
  indexed(
      rows, namesOf(4, [](int i) { return "Player " + std::to_string(i + 1); }),
      [&player] { return player; }, [&player](int i) { player = i; });
}

void crosshairRow(Rows& rows, const Range& range) {
  Frontend::Extra& row = rows.emplace_back();
  row.label = "Crosshair";
  row.value = [range] {
    const SeatSight& s = range.sight();
    return s.style == kSightCustom ? "Custom: " + s.custom : sightMenuName(s.style);
  };
  row.activate = [range] {
    SeatSight& s = range.sight();
    nextSight(s.style, s.custom, range.sets);
    range.apply();
  };
  // Entry i below 9 is a built-in style, 9 + k custom set k; any other
  // entry leaves the crosshair as it is.
  const auto put = [sets = range.sets](int i) {
    return [&sets, i](SeatSight& s) {
      if (i >= 0 && i < static_cast<int>(kSightList.size())) {
        s.style = kSightList[i];
        s.custom.clear();
      } else if (i >= 9 && i - 9 < static_cast<int>(sets.size())) {
        s.style = kSightCustom;
        s.custom = sets[i - 9].name;
      }
    };
  };
  row.itemArt = [range, put](int i, int seat, int height, SightArt& out) {
    return range.art(put(i), seat, height, out);
  };
  row.help = "A built-in style, or add your own crosshair PNGs to the Crosshairs folder";
  std::vector<std::string> names =
      namesOf(kSightList.size(), [](int i) { return sightMenuName(kSightList[i]); });
  for (const CustomSight& set : range.sets) names.push_back("Custom: " + set.name);
  indexed(
      rows, std::move(names),
      [range] {
        const SeatSight& s = range.sight();
        if (s.style == kSightCustom) {
          const CustomSight* set = findSight(range.sets, s.custom);
          return set ? 9 + static_cast<int>(set - range.sets.data()) : -1;
        }
        return s.style >= 0 && s.style < 12 ? kSightEntry[s.style] : -1;
      },
      [range, put](int i) {
        put(i)(range.sight());
        range.apply();
      });
}

// A row over one number of the player's sight with `names.size()` values;
// `field` picks the number out of a sight.
template <typename Field>
void numberRow(Rows& rows, const Range& range, const char* label, std::vector<std::string> names,
               Field field, bool back, const char* help) {
  const int count = static_cast<int>(names.size());
  Frontend::Extra& row = rows.emplace_back();
  row.label = label;
  row.value = [range, field, names] {
    return names[std::clamp(field(range.sight()), 0, int(names.size()) - 1)];
  };
  row.activate = [range, field, count] {
    int& v = field(range.sight());
    v = (v + 1) % count;
    range.apply();
  };
  if (back)
    row.previous = [range, field, count] {
      int& v = field(range.sight());
      v = (v + count - 1) % count;
      range.apply();
    };
  row.itemArt = [range, field](int i, int seat, int height, SightArt& out) {
    return range.art(
        [field, i](SeatSight& s) {
          if (i >= 0) field(s) = i;
        },
        seat, height, out);
  };
  row.help = help;
  indexed(
      rows, std::move(names),
      [range, field, count] { return std::clamp(field(range.sight()), 0, count - 1); },
      [range, field](int i) {
        field(range.sight()) = i;
        range.apply();
      });
}

}  // namespace

Rows menuRangeRows(LaunchConfig& config, const MenuHooks& hooks, int& player) {
  Rows rows;
  playerRow(rows, player);
  const Range range{config, player, hooks,
                    hooks.customSights ? hooks.customSights() : std::vector<CustomSight>{}};
  crosshairRow(rows, range);
  if (hooks.customSightFolder) hooks.customSightFolder();  // makes sure the folder exists
  numberRow(
      rows, range, "Color", std::vector<std::string>(kColourNames.begin(), kColourNames.end()),
      [](SeatSight& s) -> int& { return s.colour; }, true,
      "The crosshair's color: the player's own (P1 red, P2 blue, P3 green, P4 yellow) or another");
  numberRow(
      rows, range, "Size", capitals(kSizeNames), [](SeatSight& s) -> int& { return s.size; }, false,
      "The aim marker's size (the drawn styles)");
  numberRow(
      rows, range, "Thickness", capitals(kThickNames),
      [](SeatSight& s) -> int& { return s.thickness; }, false,
      "The aim marker's line thickness (the drawn styles)");
  teamFlashRow(rows, config, [hooks] { applyEdit(hooks); });
  Frontend::Extra& copy = rows.emplace_back();
  copy.label = "Copy to Every Player";
  copy.activate = [range] {
    const SeatSight mine = range.sight();
    for (SeatSight& other : range.config.sights) other = mine;
    range.apply();
  };
  copy.help =
      "Give every player this player's crosshair (their own colors stay unless a color is chosen)";
  resetRow(rows, hooks, 101);
  return rows;
}

}  // namespace vesk::game
