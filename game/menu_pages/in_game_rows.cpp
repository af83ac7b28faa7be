#include <algorithm>
#include <array>
#include <string_view>
#include <utility>

#include "game/menu_pages/menu_pages.h"

namespace vesk::game {

namespace {

constexpr const char* kModsMessage =
    "Mods apply when a game starts: Exit to the main menu to change them";
constexpr const char* kNotInGameMessage = "Not in a game: Exit to the main menu to change it";
constexpr const char* kOnlineMessage = "Online: the host's settings are used in this game";
constexpr std::string_view kNextGame = " (In a game: from the next game.)";

// Rows that cannot change while a game runs.
constexpr std::array<std::string_view, 9> kNotInGame = {
    "Language",        "What's New",        "Game Speed",
    "Online Co-op",    "Trailer Mode",      "Local 2 Players",
    "Local 4 Players", "Check for Updates", "Repair / Change Files",
};

// Rows whose change takes effect from the next game, on any page.
constexpr std::array<std::string_view, 19> kNextRows = {
    "Models",
    "Mixed Models",
    "Widen 2D Screens",
    "Players and Humans",
    "Creatures",
    "Bosses",
    "World",
    "Effects",
    "HUD",
    "Arcade Extras",
    "Aspect",
    "Sound",
    "Player 1 Input",
    "Player 2 Input",
    "Player 3 Input (4P)",
    "Player 4 Input (4P)",
    "Light Gun Type",
    "Players in Arcade",
    "Solo Player Seat",
};

// Rows of the host's pages that take effect at once.
constexpr std::array<std::string_view, 16> kAtOnce = {
    "Hold to Skip Cut-scenes",
    "Score Display",
    "Teammate Crosshair Flashes",
    "Auto Reload",
    "Edge Reload",
    "Chapter Retry",
    "Advanced",
    "Music Numbering",
    "Invincibility",
    "Infinite Ammo",
    "Dual Pistols (VR)",
    "Laser (VR)",
    "Crosshair (VR)",
    "Hands in Menus (VR)",
    "Gun Hand (VR)",
    "Cut-scene Crosshairs",
};

// The pages whose settings an online game takes from the host.
constexpr std::array<std::string_view, 3> kHostPages = {"Gameplay", "Advanced", "Options"};

template <std::size_t N>
bool listed(const std::array<std::string_view, N>& list, std::string_view label) {
  return std::find(list.begin(), list.end(), label) != list.end();
}

bool volumeRow(const Frontend::Extra& row) {
  return row.help.starts_with("The sound effects' volume") ||
         row.help.starts_with("The music's volume");
}

// Keeps a row disabled: its own reason while it has one, else `message`.
// A row held before keeps its own note and takes the new message.
void disable(Frontend::Extra& row, const char* message) {
  if (InGameNote* held = row.note.target<InGameNote>()) {
    held->message = message;
    return;
  }
  row.note = InGameNote{std::move(row.note), message};
}

}  // namespace

std::string InGameNote::operator()() const {
  if (own) {
    std::string text = own();
    if (!text.empty()) return text;
  }
  return message;
}

void menuInGameRows(Rows& rows, const std::string& page, bool online) {
  const bool hostPage = listed(kHostPages, page);
  for (Frontend::Extra& row : rows) {
    // Every row of the Mods page waits for the menus, a pack's own row
    // (its name shown as written) too; elsewhere a row shown as written is
    // a name, never one of the labels listed here.
    const bool mods = page == "Mods";
    if (row.label.empty() || (row.rawLabel && !mods)) continue;
    const bool volume = volumeRow(row);
    const char* message = nullptr;
    if (mods) {
      message = kModsMessage;
    } else if (listed(kNotInGame, row.label)) {
      message = kNotInGameMessage;
    } else if (online && hostPage && !volume && row.label != "Advanced") {
      message = kOnlineMessage;
    }
    if (message && row.activate) {
      disable(row, message);
      continue;
    }
    const bool nextGame = listed(kNextRows, row.label) ||
                          (hostPage && !volume && !listed(kAtOnce, row.label) && row.value);
    if (nextGame && row.help.find(kNextGame) == std::string::npos) row.help.append(kNextGame);
  }
}

}  // namespace vesk::game
