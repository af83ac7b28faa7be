// The settings apply step: after every change on a settings page the edited
// settings (the menus' copy) go into the running session (only the live
// subset while a game runs under the menus), launcher.ini is saved, and the
// settings that the audio and the classic Options page keep outside the
// record are pushed to them. Beside it the Options page's own commit, which
// takes the page's working copy back into the edited settings.
#pragma once

#include <functional>
#include <memory>
#include <string>

namespace vesk {
class TexturePacks;
namespace game {
class Audio;
class Frontend;
class LaunchConfig;
}  // namespace game

// The menus' blood colour (0xRRGGBB) of a blood setting: the custom colour
// of blood 5, the colour carried in a value with bit 24 set, with blood 0
// the texture packs' colour when they give one; -1 (the blood choice's own
// colour) in every other case.
int menuBloodColour(const game::LaunchConfig& settings, const TexturePacks& packs);

// The classic Options page's working copy taken from the settings.
void optionsFromSettings(game::Frontend& frontend, const game::LaunchConfig& settings);

// The Spanish voices and texture pages of the language and voice choice,
// for the PC folder the audio was started with (none without an audio).
void spanishFiles(game::Audio* audio, const game::LaunchConfig& settings, const std::string& root);

// What the apply step reaches; references to the session's objects, which
// outlive every callback that holds a copy of this record.
struct SettingsApply {
  game::LaunchConfig& running;
  game::LaunchConfig& edited;
  const std::string& settingsFolder;  // ends in a path separator
  const std::string& root;            // the program's root folder
  std::unique_ptr<game::Audio>& audio;
  game::Frontend& frontend;
  // A game runs under the menus; an online game exists.
  std::function<bool()> gameRunning, online;

  // The apply step.
  void apply() const;
  // The classic Options page's commit: its values into the edited
  // settings, those into the running ones, the file and the gains.
  void optionsApply() const;
  // The menus' blood colour of the edited settings over the texture packs
  // installed now.
  void menuBlood() const;

 private:
  void takeEdited() const;
  void gains() const;
};

}  // namespace vesk
