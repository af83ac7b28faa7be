// The Audio page: where the sounds and voices come from, the sound chip's
// emulation, the two volumes, the music switch and the main menu's song.
#include <string>

#include "game/menu_pages/menu_pages.h"
#include "game/settings/launch_config.h"
#include "game/settings/setting_codecs.h"

namespace vesk::game {
namespace {

// Why the music's own rows have no effect while the music is off.
std::function<std::string()> musicOffNote(const LaunchConfig& config) {
  return [&config] {
    return config.music ? std::string() : std::string("The music is off (Music above)");
  };
}

// A volume row: its own forward step to the next multiple of 5 (after 100
// back to 0), and the 21 choices and the slider; every change is applied.
Frontend::Extra& volumeRow(Rows& rows, const MenuHooks& hooks, const char* label, int& percent,
                           const char* help) {
  addRow(
      rows, label, [&percent] { return std::to_string(percent) + "%"; },
      [&percent, hooks] {
        percent = percent > 99 ? 0 : percent / 5 * 5 + 5;
        applyEdit(hooks);
      },
      help);
  volumeList(rows, percent, [hooks] { applyEdit(hooks); });
  return rows.back();
}

// The song's position in the menu-song table, -1 when it is not there.
int songIndex(int code) {
  const auto songs = menuSongs();
  for (std::size_t i = 0; i < songs.size(); ++i)
    if (songs[i].code == code) return static_cast<int>(i);
  return -1;
}

}  // namespace

void audioRows(Rows& rows, LaunchConfig& config, const MenuHooks& hooks) {
  addRow(
      rows, "Sound",
      [&config] {
        return std::string(config.sound == 1 ? "Arcade" : config.sound == 2 ? "PC" : "Auto");
      },
      [&config, hooks] {
        config.sound = (config.sound + 1) % 3;
        applyEdit(hooks);
      },
      "The sounds' source: Auto / Arcade = the arcade's sound board, PC = the 1998 PC port's "
      "sounds")
      .items = {"Auto", "Arcade", "PC"};

  // In list order: Auto, English, Spanish (Spain).
  Frontend::Extra& voice = addRow(
      rows, "Voice",
      [&config] {
        return std::string(config.voice == 1   ? "Spanish (Spain)"
                           : config.voice == 2 ? "English"
                                               : "Auto");
      },
      [&config, hooks] {
        config.voice = config.voice == 0 ? 2 : config.voice == 2 ? 1 : 0;
        applyEdit(hooks);
      },
      "The voices: Auto (the Spanish dub with the language Español, else English), English, or the "
      "Spanish dub (Castilian Spanish, Spain) of your Spanish PC copy, in every mode");
  voice.items = {"Auto", "English", "Spanish (Spain)"};
  voice.note = [hooks] {
    if (hooks.spanishVoiceAvailable && hooks.spanishVoiceAvailable()) return std::string();
    return std::string(
        "The Spanish voices need your Spanish PC copy (the setup's Extras page: Options > System > "
        "Repair / Change Files)");
  };

  switchRow(rows, "Reload Voice", config.reloadvoice,
            "Off: no \"Reload!\" voice when you fire an empty gun (as the Spanish PC release); the "
            "RELOAD sign stays",
            hooks);

  addRow(
      rows, "Sound Chip",
      [&config] { return std::string(config.soundchip == 1 ? "MAME" : "Accurate"); },
      [&config, hooks] {
        config.soundchip = config.soundchip == 1 ? 0 : 1;
        applyEdit(hooks);
      },
      "The arcade sound chip (with Arcade sound): Accurate (timing, FM and envelopes closer to the "
      "real board) or MAME (as before). Tell us which sounds right")
      .items = {"Accurate", "MAME"};

  volumeRow(rows, hooks, "Sound Effects Volume", config.sfxvolume,
            "The sound effects' volume in steps of 5%, after 100%: 0% (the Sound Effects slider on "
            "Options)");

  // Turned on, the music plays the menus' song: while it was off none was
  // asked for.
  Frontend::Extra& music =
      switchRow(rows, "Music", config.music, "The music on or off (the sound effects stay on)", hooks);
  music.activate = [&config, hooks, flip = music.activate] {
    flip();
    if (config.music && hooks.menuMusicChanged) hooks.menuMusicChanged();
  };

  volumeRow(rows, hooks, "Music Volume", config.musicvolume,
            "The music's volume in steps of 5%, after 100%: 0% (the Music slider on Options)")
      .note = musicOffNote(config);

  // The player of the menu music takes the new song before the settings
  // are applied and saved.
  const auto songChanged = [hooks] {
    if (hooks.menuMusicChanged) hooks.menuMusicChanged();
    applyEdit(hooks);
  };
  addRow(
      rows, "Menu Music", [&config] { return std::string(menuSongOf(config.menumusic).label); },
      [&config, songChanged] {
        config.menumusic = nextMenuSong(config.menumusic);
        songChanged();
      },
      "The main menu's song (the PC played Chapter 4's)")
      .note = musicOffNote(config);
  std::vector<std::string> songs;
  for (const MenuSong& s : menuSongs()) songs.emplace_back(s.label);
  indexed(
      rows, std::move(songs), [&config] { return songIndex(config.menumusic); },
      [&config, songChanged](int i) {
        const auto table = menuSongs();
        if (i < 0 || i >= static_cast<int>(table.size())) return;
        config.menumusic = table[i].code;
        songChanged();
      });
}

}  // namespace vesk::game
