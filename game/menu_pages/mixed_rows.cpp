// The Mixed Models page: for each of six kinds of things on screen, whether
// the arcade's models and pictures or the PC edition's are drawn, and the
// arcade extras the PC files lack. Its rows act only while Models is Mixed;
// otherwise the bits are kept and shown disabled.
#include <array>

#include "game/menu_pages/menu_pages.h"
#include "game/settings/launch_config.h"

namespace vesk::game {
namespace {

struct Kind {
  const char* name;
  const char* help;
};
constexpr std::array<Kind, 6> kKinds = {{
    {"Players and Humans", "Vardell, G, Tamsel, the researchers and PC Mode's characters"},
    {"Creatures", "The zombies and the other enemies"},
    {"Bosses", "Ror Azavedu, the Hangedman, the Hermit and the Magician"},
    {"World",
     "The stages, the sky, doors and props; also the full-screen 2D screens (title, chapter cards, "
     "GAME OVER)"},
    {"Effects", "Blood, shot flashes, sparks, hit marks and splashes"},
    {"HUD", "The bullets, life torches, scores, messages and crosshairs over the game"},
}};

}  // namespace

Rows menuMixedRows(LaunchConfig& config, const MenuHooks& hooks) {
  const auto apply = [hooks] { applyEdit(hooks); };
  const auto forMixed = [&config] {
    return config.models == 2 ? std::string() : std::string("For Models: Mixed");
  };
  Rows rows;
  for (std::size_t i = 0; i < kKinds.size(); ++i) {
    const int bit = 1 << i;
    Frontend::Extra& row = rows.emplace_back();
    row.label = kKinds[i].name;
    row.help = kKinds[i].help;
    row.value = [&config, bit] { return std::string(config.mixedmodels & bit ? "PC" : "Arcade"); };
    row.items = {"Arcade", "PC"};
    row.activate = [&config, bit, apply] {
      config.mixedmodels ^= bit;
      apply();
    };
    row.index = [&config, bit] { return config.mixedmodels & bit ? 1 : 0; };
    row.setIndex = [&config, bit, apply](int choice) {
      config.mixedmodels = choice != 0 ? config.mixedmodels | bit : config.mixedmodels & ~bit;
      apply();
    };
    row.note = forMixed;
  }
  Frontend::Extra& extras = rows.emplace_back();
  extras.label = "Arcade Extras";
  extras.value = [&config] { return std::string(config.mixextras ? "On" : "Off"); };
  extras.items = {"Off", "On"};
  extras.activate = [&config, apply] {
    config.mixextras ^= 1;
    apply();
  };
  extras.note = forMixed;
  extras.help =
      "On: the PC rows also get the arcade's body shadows and ror Azavedu's armor pieces, which "
      "the PC "
      "files lack. Off: as the 1998 PC";
  resetRow(rows, hooks, 102);
  return rows;
}

}  // namespace vesk::game
