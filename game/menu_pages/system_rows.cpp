/*
 * Appends menu rows for the mods and for the game's installation: files, updates, news, shortcut,
 * Steam and language. The rows do little work themselves: their callbacks go through MenuHooks,
 * and a hook that is not set leaves a row that does nothing or shows a fixed text. The update
 * check is the one setting changed here, directly in the LaunchConfig, which therefore has to
 * outlive the rows.
 */
#include "game/menu_pages/menu_pages.h"
#include "game/settings/launch_config.h"
#include "lang/language.h"

namespace vesk::game {

void modsRows(Rows& rows, LaunchConfig&, const MenuHooks& hooks) {
  if (hooks.modRows) {
    Rows mods = hooks.modRows();
    // The rows are moved out of the local list, which is not used again, so their callbacks and
    // strings are not copied.
    rows.insert(rows.end(), std::make_move_iterator(mods.begin()),
                std::make_move_iterator(mods.end()));
    return;
  }
  // Without the mods page the row only tells where mods go.
  Frontend::Extra& row = rows.emplace_back();
  // This row gets a label, a value and a help text but no action.
  row.label = "No mods found";
  row.value = [] { return std::string("data\\mods"); };
  row.help = "Mods go in the data\\mods folder; how to make one: docs/modding.md";
}

void systemRows(Rows& rows, LaunchConfig& config, const MenuHooks& hooks) {
  // Fills one new row at the end of `rows`. It holds `rows` by reference and is used only during
  // this call, while the callbacks given to it live on in the rows and so capture their own copy
  // of `hooks`.
  const auto add = [&rows](const char* label, std::function<std::string()> value,
                           std::function<void()> activate, const char* help) {
    Frontend::Extra& row = rows.emplace_back();
    row.label = label;
    row.value = std::move(value);
    row.activate = std::move(activate);
    row.help = help;
  };
  add(
      "Repair / Change Files", [] { return page("Setup"); },
      [hooks] {
        if (hooks.openSetupFiles) hooks.openSetupFiles();
      },
      "The setup's Game files page: check or change your arcade ROMs and PC game (an install "
      "imports them again)");
  add(
      "Check for Updates", [&config] { return std::string(config.updatecheck ? "On" : "Off"); },
      [&config, hooks] {
        // Flips the lowest bit, 0 to 1 and back, before commit runs, so the hook finds the new
        // value in place.
        config.updatecheck ^= 1;
        if (hooks.commit) hooks.commit();
      },
      "At start-up, ask GitHub whether a newer version is out; it is installed only when you press "
      "Update. Next "
      "start");
  add(
      "What's New", [] { return page("Open"); },
      [hooks] {
        if (hooks.openWhatsNew) hooks.openWhatsNew();
      },
      "The changes in this version (CHANGELOG.txt)");
  add(
      "Desktop Shortcut",
      [hooks] { return hooks.shortcutStatus ? hooks.shortcutStatus() : std::string("Create"); },
      [hooks] {
        if (hooks.createShortcut) hooks.createShortcut();
      },
      "Put a shortcut to the game on the desktop (and the Start menu)");
  add(
      "Add to Steam", [] { return page("Pictures"); },
      [hooks] {
        if (hooks.openSteamPage) hooks.openSteamPage();
      },
      "Add the game to Steam with its pictures (pick them on the next page; Steam closed)");
  add(
      "Language", [] { return page(lang::displayName(lang::code()).c_str()); },
      [hooks] {
        if (hooks.openLanguagePage) hooks.openLanguagePage();
      },
      "The menus' language: each one in its own script with a line of it (files in data\\lang). F5 "
      "reloads it");
}

}  // namespace vesk::game
