// The weapon set's filter of the game's sound codes: a weapon's shot and
// reload play its own sound in place of the handgun's.
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "game/modes/survival.h"
#include "game/modes/weapons.h"
#include "game/modes/weapons_game.h"

namespace vesk::game {

using namespace weapon_game;

namespace {

constexpr std::uint32_t kShotCueA = 0xA01208, kShotCueB = 0xA01207;

// Test switches: weapon shots make no sound at all; the hand's shot without
// its own file plays its game sound code straight away.
bool silent() {
  static const bool on = std::getenv("VESK_SURVIVAL_SMG_SILENT") != nullptr;
  return on;
}
bool cueOnly() {
  static const bool on = std::getenv("VESK_HAND_CUE") != nullptr;
  return on;
}

bool isFile(const std::string& folder, const std::string& name) {
  std::error_code ec;
  return std::filesystem::is_regular_file(std::filesystem::path(folder) / (name + ".wav"), ec);
}

// The weapons' folder when it holds the sound, else survival's when that
// does, else the weapons' folder all the same.
std::string soundFolder(const std::string& name) {
  const std::string weapons = weaponsSoundDir();
  if (isFile(weapons, name)) return weapons;
  const std::string survival = survivalSoundDir();
  return isFile(survival, name) ? survival : weapons;
}

}  // namespace

bool Weapons::cue(Runtime& rt, std::uint32_t code) {
  if (!active || !rt.audio) return false;
  Audio& audio = *rt.audio;
  if (code == kShotCueA || code == kShotCueB) {
    // The seat whose counted shot of this frame the code is (the game's
    // shot sound of the seat, by its side or its character).
    int shooter = -1;
    for (int s = 0; s < 4 && shooter < 0; ++s) {
      const Seat& st = seats[static_cast<std::size_t>(s)];
      if (rt.shot_cue(s) == code && st.lastShotFrame == rt.frameNumber && st.current != 0) shooter = s;
    }
    if (shooter < 0) return false;
    const WeaponDef& w = def(seats[static_cast<std::size_t>(shooter)].current);
    const std::string name = w.fireSound.empty() ? w.id + "_fire" : w.fireSound;
    const std::string folder = soundFolder(name);
    if (w.fireGameCue != 0 && !isFile(folder, name)) {
      if (cueOnly() || !audio.playExtra(folder, name + "_orb", w.fireStandinCue, 1.0f, 1.0f, w.fireVolume, 0.95f))
        rt.sound_cue(w.fireGameCue);
      return true;
    }
    const bool played = silent() || audio.playExtra(folder, name, w.fireStandinCue, w.fireStandinSpeed,
                                                    w.fireStandinLength, w.fireVolume, 0.0f);
    if (audio.traceSound)
      std::printf("[sound %llu] 0x%06X -> %s shot: %s\n", static_cast<unsigned long long>(audio.traceFrame), code,
                  w.id.c_str(),
                  silent() ? "silent (test)" : played ? audio.extraSource(name).c_str() : "the handgun's");
    return played;
  }
  if (code == kReloadCue) {
    const Seat& st = seats[static_cast<std::size_t>(lastReloader & 3)];
    if (st.current == 0) return false;
    const WeaponDef& w = def(st.current);
    const std::string name = w.reloadSound.empty() ? w.id + "_reload" : w.reloadSound;
    return audio.playExtra(soundFolder(name), name, w.reloadStandinCue, w.reloadStandinSpeed, 1.0f, 1.0f, 0.0f);
  }
  return false;
}

}  // namespace vesk::game
