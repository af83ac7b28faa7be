#include "src/menus/settings_apply.h"

#include <algorithm>

#include "assets/texture_packs.h"
#include "assets/vmc.h"
#include "audio/sound_board.h"
#include "game/audio/audio.h"
#include "game/checks/spanish_release.h"
#include "game/frontend/frontend.h"
#include "game/settings/launch_config.h"
#include "lang/language.h"
#include "src/loop/live_settings.h"
#include "src/start/vr_session_settings.h"

namespace vesk {
namespace {

constexpr int kRgbMark = 0x1000000;  // a blood value that carries its colour
constexpr int kCustomBlood = 5;
constexpr int kLastFixedBlood = 4;

}  // namespace

int menuBloodColour(const game::LaunchConfig& c, const TexturePacks& packs) {
  if (c.blood == kCustomBlood) return c.bloodrgb & 0xFFFFFF;
  if ((c.blood & kRgbMark) != 0) return c.blood & 0xFFFFFF;
  if (c.blood == 0) {
    const int rgb = packs.bloodRgb();
    return rgb < 0 ? -1 : rgb & 0xFFFFFF;
  }
  return -1;
}

void optionsFromSettings(game::Frontend& f, const game::LaunchConfig& c) {
  f.difficulty = c.difficulty;
  f.livesCode = c.lives;
  f.bloodColour = f.bloodGiven = std::min(c.blood, kLastFixedBlood);
  f.sfxVolume = c.sfxvolume;
  f.musicVolume = c.musicvolume;
  f.autoReload = c.autoreload != 0;
  f.continues = c.continues;
  f.freeplay = c.freeplay != 0;
  f.buttonStyle = c.buttonstyle;
  f.iconOutline = static_cast<std::uint8_t>(c.iconoutline != 0);
  f.buttonIcons = c.padprompts;
}

void spanishFiles(game::Audio* audio, const game::LaunchConfig& c, const std::string& root) {
  const std::string& lang = lang::code();
  // The audio keeps the folder it was started with: a game whose PC files
  // failed their check started it with none.
  const std::string pcFolder = audio ? audio->pcDir() : std::string();
  if (audio)
    audio->setVoiceDir(game::spanishVoiceOn(c.voice, lang)
                           ? game::spanishVoiceDir(pcFolder, c.spanishpc, root)
                           : std::string());
  setPcSpanishTextures(game::spanishTextureVmc(lang, pcFolder, c.spanishpc, root));
}

void SettingsApply::takeEdited() const {
  if (gameRunning && gameRunning()) {
    liveSettings(running, edited, online && online());
  } else {
    running = edited;
    vrSettingsFrom(running);
  }
}

void SettingsApply::gains() const {
  if (!audio) return;
  audio->sfxGain = static_cast<float>(running.sfxvolume * 0.8 / 100);
  audio->musicGain = static_cast<float>(running.musicvolume * 0.6 / 100);
}

void SettingsApply::apply() const {
  takeEdited();
  edited.save(settingsFolder + "launcher.ini");
  // The sound choices reach the running settings also during a game.
  running.voice = edited.voice;
  running.reloadvoice = edited.reloadvoice;
  running.soundchip = edited.soundchip;
  if (audio) {
    audio->setMusicOn(running.music != 0);
    audio->musicNumbering = running.musicnumbering;
    audio->reloadVoice = running.reloadvoice != 0;
  }
  audio::vesk_scsp_set_chip(running.soundchip);
  spanishFiles(audio.get(), running, root);
  gains();
  optionsFromSettings(frontend, edited);
  menuBlood();
}

void SettingsApply::menuBlood() const {
  frontend.customBlood = static_cast<std::uint32_t>(menuBloodColour(edited, texturePacks()));
}

void SettingsApply::optionsApply() const {
  edited.difficulty = frontend.difficulty;
  edited.lives = frontend.livesCode;
  // The page shows a colour it has no choice for (custom, or one carried in
  // the value) as Yellow: the blood is stored only once the player changes it.
  if (frontend.bloodColour != frontend.bloodGiven) {
    edited.blood = frontend.bloodGiven = frontend.bloodColour;
    menuBlood();
  }
  edited.autoreload = frontend.autoReload ? 1 : 0;
  edited.continues = frontend.continues;
  edited.musicvolume = frontend.musicVolume;
  edited.sfxvolume = frontend.sfxVolume;
  takeEdited();
  edited.save(settingsFolder + "launcher.ini");
  gains();
}

}  // namespace vesk
