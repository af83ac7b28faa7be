/*
 * Helpers that page builders use to fill in menu rows: lists with a getter and setter, volume
 * steps, a reset row, and a final pass that drops rows by label. The list helpers work on the last
 * row in `rows`, so the row must be added before they are called.
 */
#include <algorithm>
#include <array>
#include <string_view>
#include <utility>

#include "game/menu_pages/menu_pages.h"
#include "game/settings/setting_codecs.h"

namespace vesk::game {

namespace {

// The rows a headset cannot offer: display and window choices, the desktop
// renderer and CRT filter, aiming off the screen's edge, and the desktop's
// housekeeping.
constexpr std::array<std::string_view, 19> kNotInQuest = {
    "Display Mode",
    "Display",
    "Resolution",
    "Frame Rate",
    "Menu Frame Rate",
    "Vsync",
    "VRR (G-Sync / FreeSync)",
    "Renderer",
    "CRT Filter",
    "CRT Settings",
    "Edge Reload",
    "Keyfright 0",
    "Teammate Crosshair Flashes",
    "4P Boss Hit Points",
    "4P Enemy Toughness",
    "Repair / Change Files",
    "Check for Updates",
    "Desktop Shortcut",
    "Add to Steam",
};

}  // namespace

std::string page(const char* text) { return std::string(text).append(" >"); }

// Changes only a first letter from a to z; null gives an empty string.
std::string capital(const char* text) {
  std::string out = text ? text : "";
  if (!out.empty() && out[0] >= 'a' && out[0] <= 'z')
    out[0] = static_cast<char>(out[0] - 'a' + 'A');
  return out;
}

std::vector<std::string> namesOf(int count, const std::function<std::string(int)>& nameOf) {
  std::vector<std::string> names;
  for (int i = 0; i < count; ++i) names.push_back(nameOf(i));
  return names;
}

void indexed(Rows& rows, std::vector<std::string> names, std::function<int()> get,
             std::function<void(int)> set) {
  Frontend::Extra& row = rows.back();
  row.items = std::move(names);
  row.index = std::move(get);
  row.setIndex = std::move(set);
}

void volumeList(Rows& rows, int& volume, std::function<void()> changed) {
  Frontend::Extra& row = rows.back();
  row.items = namesOf(21, [](int i) { return std::to_string(5 * i).append("%"); });
  // A volume between the steps marks no entry: 35 gives entry 7, 37 gives -1. The row keeps a
  // reference to the volume, which must outlive it.
  row.index = [&volume] { return volume % 5 == 0 ? volume / 5 : -1; };
  row.setIndex = [&volume, changed](int i) {
    volume = 5 * i;
    if (changed) changed();
  };
  row.number = [&volume] { return volume; };
  row.setNumber = [&volume, changed](int n) {
    volume = n;
    if (changed) changed();
  };
  row.numberStep = 5;
}

void resetRow(Rows& rows, const MenuHooks& hooks, int page) {
  Frontend::Extra& row = rows.emplace_back();
  row.label = "Reset to Defaults";
  row.help = "Put every setting on this page back to its default (asks first)";
  // The hooks are copied, so the row can outlive the caller's object.
  row.activate = [hooks, page] {
    if (hooks.openResetPage) hooks.openResetPage(page);
  };
}

int nextMenuSong(int song) {
  const std::span<const MenuSong> songs = menuSongs();
  // The last song wraps to the first: with three songs, index 2 leads to (2 + 1) % 3 = 0. A code
  // not in the list goes to menuSongOf instead.
  for (std::size_t i = 0; i < songs.size(); ++i) {
    if (songs[i].code == song) return songs[(i + 1) % songs.size()].code;
  }
  return menuSongOf(song).code;
}

void questRows(Rows& rows) {
  if (!menuQuest) return;
  // Labels must match exactly, so renaming a listed row means changing kNotInQuest as well.
  // Erasing moves the rows, so references taken earlier are no longer valid.
  std::erase_if(rows, [](const Frontend::Extra& row) {
    return std::find(kNotInQuest.begin(), kNotInQuest.end(), row.label) != kNotInQuest.end();
  });
}

}  // namespace vesk::game
