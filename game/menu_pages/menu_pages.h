// The settings pages' rows: the builders of the six option categories and
// their sub-pages, and the small functions they share. Every builder appends
// `Frontend::Extra` rows bound to the `LaunchConfig` being edited; every row
// callback keeps a reference to that record (which outlives the rows) and
// its own copy of the hook record, and acts on the rest of the program only
// through those hooks.
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "game/frontend/frontend.h"
#include "game/frontend/menu_hooks.h"
#include "game/menu_pages/quest_menus.h"

namespace vesk {
struct ModPack;
}

namespace vesk::game {

class LaunchConfig;
struct BindCapture;
class Typing;
struct TypingPack;
struct TypingRecord;

using Rows = std::vector<Frontend::Extra>;

// --- Row tools ---------------------------------------------------------------
// The value text of a row that opens another page: `text` and " >".
std::string page(const char* text);
// `text` with a lower-case first letter a-z made a capital; "" for null.
std::string capital(const char* text);
// nameOf(0) … nameOf(count - 1); empty for a count of 0 or less.
std::vector<std::string> namesOf(int count, const std::function<std::string(int)>& nameOf);
// The finishing functions act on the last row, which the caller has just
// appended (rows is never empty).
void indexed(Rows& rows, std::vector<std::string> names, std::function<int()> get,
             std::function<void(int)> set);
void volumeList(Rows& rows, int& volume, std::function<void()> changed);
// The page's "Reset to Defaults" row, always its last: asks through the
// hook `openResetPage` to reset `page` (a category 0-5, or 100, 101, 102).
void resetRow(Rows& rows, const MenuHooks& hooks, int page);
// The menu song after `song` in the menu-song table; 12 for one not in it.
int nextMenuSong(int song);
// With the Quest layout on, drops the rows a headset cannot offer.
void questRows(Rows& rows);

// --- Percent and colour-bar rows ---------------------------------------------
// Appends a row for a percentage of 10% to 300% in steps of 10 (list, slider
// and steps that wrap at the ends), kept in `value`; every change commits.
void percentRow(Rows& rows, const MenuHooks& hooks, const char* label, int& value, const char* help);
// Appends a bar for one channel of the custom blood colour (`bloodrgb` bits
// shift..shift+7, 0-255), offered while the blood colour choice is Custom.
void colorBarRow(Rows& rows, LaunchConfig& config, const MenuHooks& hooks, const char* label, int shift);

// --- Option previews -----------------------------------------------------------
// With the hook `previewSource` set, gives the last row a `preview`: choice
// i >= 0 asks the hook for `name` + "_" + i, a negative one for "".
void previewed(Rows& rows, const MenuHooks& hooks, const std::string& name);

// --- Plain and switch rows, the apply step ----------------------------------
// Applies and saves the edited settings through the hook `commit`, when the
// program offers it; every change of a setting ends with it.
void applyEdit(const MenuHooks& hooks);
// Appends a row with these members and every other one empty, and returns
// it for the caller to complete.
Frontend::Extra& addRow(Rows& rows, std::string label, std::function<std::string()> value,
                        std::function<void()> activate, std::string help);
// Appends a row that shows "On" or "Off" for `flag` and flips it, then
// applies.
Frontend::Extra& switchRow(Rows& rows, const char* label, std::uint8_t& flag, const char* help,
                           const MenuHooks& hooks);

// --- Categories and page defaults --------------------------------------------
// "Video", "Audio", "Controls", "Gameplay", "Mods", "System" for 0-5; "" else.
const char* menuCategoryName(int category);
// The rows of one category in display order, with its reset row.
Rows menuCategoryRows(int category, LaunchConfig& config, const MenuHooks& hooks);
// Puts one page's settings back to a default record's; no save, no hook.
void menuReset(LaunchConfig& config, int page);
// Gives the game logic its own copy of the attract's gore switch from
// `config`; a running attract (a live menu background's) takes it at once.
void applyAttractGore(const LaunchConfig& config);

// --- Language page -------------------------------------------------------------
// One row for each installed language; picking one switches the menus at once.
Rows menuLanguageRows(LaunchConfig& config, const MenuHooks& hooks);
// A language row's label: the own name, and the English name in brackets
// when it differs (a right-to-left name led by a left-to-right mark while the
// menus read left to right).
std::string menuLanguageName(const std::string& name, const std::string& english);
// Whether `text` is such a label of an installed language with an English name.
bool isMenuLanguageName(const std::string& text);

// --- Mixed Models and Co-op pages ------------------------------------------------
// Arcade or PC for each of six kinds of things on screen, and the arcade
// extras; usable while Models is Mixed. Ends with the page's reset row (102).
Rows menuMixedRows(LaunchConfig& config, const MenuHooks& hooks);
// Local two- and four-player games, the online menu, and the local seats.
Rows menuCoopRows(LaunchConfig& config, const MenuHooks& hooks);

// --- Advanced page -----------------------------------------------------------
// The Advanced page's rows, with its reset row (page 100).
Rows menuAdvancedRows(LaunchConfig& config, const MenuHooks& hooks);
// Appends the "Teammate Crosshair Flashes" row; `onChange` is called after
// every change.
void teamFlashRow(Rows& rows, LaunchConfig& config, std::function<void()> onChange);

// --- VR rows -----------------------------------------------------------------------
// Appends the VR settings rows whose VR-settings report the session offers
// (none without a VR back end).
void vrRows(Rows& rows, LaunchConfig& config, const MenuHooks& hooks);

// --- Firing Range page ----------------------------------------------------------
// The crosshair rows of the Firing Range page for the caller's `player`
// (kept by the caller for the whole run; read anew on every call, clamped to
// 0-3 by every row but "Player"). Ends with the page's reset row (101).
Rows menuRangeRows(LaunchConfig& config, const MenuHooks& hooks, int& player);

// --- Keys & Buttons page ----------------------------------------------------------
// One player's (0-3) key and pad binding rows; a binding row's click starts
// `capture`, which the session then feeds with key and button events.
Rows menuBindRows(int player, LaunchConfig& config, BindCapture& capture, const MenuHooks& hooks);
// The help text of a controller setting by its word.
const char* padFieldHelp(const char* word);

// --- Ranking tables ------------------------------------------------------------
// The eight arcade high-score tables' names, in table order.
std::vector<std::string> menuRankingTables();

// --- Rows in a running game ---------------------------------------------------
// Adapts one page's rows (`page` its title) to the menus opened over a game,
// in place: a row that cannot change now stays disabled with a note saying
// why (its own note first), and a row whose change waits for the next game
// says so on its help line. Applying it again changes nothing more.
void menuInGameRows(Rows& rows, const std::string& page, bool online);
// The note of a row held in a running game: the row's own note while it
// gives a text, else the message. A row that holds one already only gets
// its message replaced, so applying the rows again never nests the notes.
struct InGameNote {
  std::function<std::string()> own;
  const char* message = "";
  std::string operator()() const;
};

// --- Category rows -------------------------------------------------------------
// Each appends its category's own rows (without the reset row, which
// `menuCategoryRows` adds) to `rows`.
void videoRows(Rows& rows, LaunchConfig& config, const MenuHooks& hooks);
void audioRows(Rows& rows, LaunchConfig& config, const MenuHooks& hooks);
void controlsRows(Rows& rows, LaunchConfig& config, const MenuHooks& hooks);
void gameplayRows(Rows& rows, LaunchConfig& config, const MenuHooks& hooks);
void modsRows(Rows& rows, LaunchConfig& config, const MenuHooks& hooks);
void systemRows(Rows& rows, LaunchConfig& config, const MenuHooks& hooks);

// --- Mods pages ----------------------------------------------------------------
// The found packs in load order, each with its on flag: first the packs the
// `mods` list switches on, in its order, then every other pack in the order
// of `packs`, on when it is on by default and not in `modsoff`. List
// entries match ids ignoring ASCII case; entries that match no pack are
// skipped. The pointers point into `packs`.
using ModOrder = std::vector<std::pair<const ModPack*, bool>>;
ModOrder modOrder(const LaunchConfig& config, const std::vector<ModPack>& packs);
// The Mods page: each pack's row switching it on or off, its kind, author
// and version, its settings page and its move up the load order. The rows
// refer to `config` and `packs` (which outlive them) and compute the order
// anew at every call. `onChange` runs after every change of the lists,
// `openSettings` with a pack's id; either may be empty.
Rows menuModRows(LaunchConfig& config, const std::vector<ModPack>& packs,
                 std::function<void()> onChange,
                 std::function<void(const std::string& id)> openSettings);
// A pack's own settings page: the pack switched on or off, one choice row
// for each of its settings (stored in `modSettings` under the pack's id,
// "." and the setting's key) and the row that forgets them all. The rows
// keep copies of what they need of the pack; `onChange` (may be empty) runs
// after every change.
Rows menuModSettingRows(LaunchConfig& config, const ModPack& pack, std::function<void()> onChange);

// The mods code's own self-tests that the Mods page self-test runs after its
// own checks (the program binds both; an empty one is skipped).
struct ModsSelfTests {
  std::function<int()> depth;                 // makes five checks; the number failed
  std::function<int(int& checks)> modelPack;  // adds its checks; the number failed
};
// Drives the Mods page's rows over three sample packs as the front end
// would, printing a line for each check to `out`; the number of failed
// checks (0: all passed).
int modsPageTest(std::FILE* out, const ModsSelfTests& more = {});

// --- Light guns ----------------------------------------------------------------
// Appends the row that shows whether one seat's light gun is calibrated and
// resets its calibration (the four floats at `cal`, which must outlive the
// row); `onReset` (may be empty) runs after a reset.
Rows& lightGunRow(Rows& rows, const std::string& label, float* cal, std::function<void()> onReset);
// The Light Guns page: each player's gun or mouse and the rows that clear them.
Rows menuGunAssignRows(LaunchConfig& config, const MenuHooks& hooks);
// `text` and the seat's number 1-4, with " (4P)" after seats 3 and 4.
std::string seatLabel(const char* text, int seat);

// --- The typing mode -----------------------------------------------------------
// The openers of the typing mode's three sub-pages (an empty one: its link
// does nothing); the rows keep a reference, so they may be set later.
struct TypingPages {
  std::function<void()> packs, mutators, stats;
};
// Words per minute (five letters a word), 0 without typing time; accuracy in
// percent, 100 without keys; typing time as "12 min 05 s" or "1 h 00 min".
float typingWpm(std::uint32_t letters, double typingMs);
float typingAccuracy(std::uint32_t letters, std::uint32_t misses);
std::string typingTime(double typingMs);
// The typing options: the live line, practising the misses, the word packs,
// the variants, speaking the words and the statistics. `changed` (may be
// empty) runs after every edit.
Rows qwelMenuRows(LaunchConfig& config, std::function<void()> changed, const TypingPages& pages);
// One row per word pack found below the data roots (kept in `packList`),
// the built-in words first; the last chosen pack cannot be switched off.
Rows qwelPackRows(LaunchConfig& config, std::function<void()> changed, std::vector<TypingPack>& packList);
// The six game variants; long and short words exclude each other.
Rows qwelMutatorRows(LaunchConfig& config, std::function<void()> changed);
// This session's and all games' statistics (`readLife` first reads the
// latter once) and their reset in two clicks, which clears both and hands
// the cleared all-games record to `saveLife`.
Rows qwelStatsRows(TypingRecord& session, TypingRecord& life, const std::function<void()>& readLife,
                   std::function<void()> saveLife);
// The practice drill that just ended (no typing state: no rows), and its
// "Practice Again" row running `again`.
Rows qwelPracticeRows(const Typing* typing, std::function<void()> again);

}  // namespace vesk::game
