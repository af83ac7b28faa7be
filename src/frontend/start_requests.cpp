// The main menu's players, extra-mode choices and starts: the seats and CPU
// players of the players page, the Whizzo Mode speed, the survival arena and
// the horde size chosen for the run, and the chapter, cheat, survival and
// horde starts. A start only leaves its request; the menu pass carries it
// out after the front end's frame.
#include <algorithm>
#include <string>
#include <vector>

#include "game/gallery/gallery_catalogue.h"
#include "game/modes/horde.h"
#include "game/modes/survival_arenas.h"
#include "game/settings/launch_config.h"
#include "game/settings/setting_codecs.h"
#include "src/frontend/frontend_wiring.h"
#include "src/loop/main_loop.h"

namespace vesk {

void FrontendWiring::bindStarts(MainLoop& l) {
  game::Frontend& f = *frontend;
  game::LaunchConfig& edited = l.w.setupSettings;
  const BootHooks& modes = l.s.hooks.boot;
  const bool vr = !l.s.run.vrBackend.empty();

  f.canAskPlayers = [&l, vr] { return !l.online() && !vr; };
  f.getSeats = [&edited](int& players, int seats[4]) {
    players = edited.players;
    std::copy(edited.bots.begin(), edited.bots.end(), seats);
  };
  // The first seat is always the player's own: its CPU flag is not kept.
  f.setSeats = [this, &edited](int players, const int seats[4]) {
    edited.players = players;
    std::copy(seats + 1, seats + 4, edited.bots.begin() + 1);
    hooks.commit();
  };

  f.whizzoText = [&edited] { return std::string(game::whizzoName(edited.whizzomode)); };
  // A speed outside 0-3 (an edited launcher.ini) shows as Off, so the step
  // goes on from Off.
  f.whizzoStep = [this, &edited] {
    const int shown = edited.whizzomode >= 0 && edited.whizzomode <= 3 ? edited.whizzomode : 0;
    edited.whizzomode = (shown + 1) % 4;
    hooks.commit();
  };

  if (modes.horde) {
    if (start.hordeMenuSize == 0) start.hordeMenuSize = 2;
    f.hordeSizeText = [this] {
      return std::string(game::HordeMode::sizeName(start.hordeMenuSize));
    };
    f.hordeSizeStep = [this] { start.hordeMenuSize = start.hordeMenuSize % 3 + 1; };
    f.setHordeSize = [this](int n) { start.hordeMenuSize = std::clamp(n, 1, 3); };
    f.startHorde = [this] {
      asks.horde = true;
      asks.request = kStartStory;
    };
  }

  if (modes.survival) {
    // The same arenas, in the same order, as the main menu's Survival list.
    const std::vector<game::SurvivalArena>& arenas = game::survivalArenas();
    const int last = static_cast<int>(arenas.size()) - 1;
    f.arenaText = [this, &arenas] { return arenas[static_cast<std::size_t>(survivalArena)].title; };
    f.arenaStep = [this, last] { survivalArena = survivalArena >= last ? 0 : survivalArena + 1; };
    f.pickArena = [this, last](int i) { survivalArena = std::clamp(i, 0, last); };
    f.startSurvival = [this] { asks.arena = survivalArena + 1; };
  }

  std::fill(std::begin(f.chapterOpen), std::end(f.chapterOpen), true);
  f.startChapter = [this, &edited](int chapter) {
    edited.chapter = chapter;
    hooks.commit();
    startFrom(chapter, -1);
  };
  f.freeplay = edited.freeplay != 0;
  f.setFlagSetting = [this, &edited](bool on) {
    edited.freeplay = on ? 1 : 0;
    hooks.commit();
  };
  // The cheat page's Start carries the free play it shows; when the
  // settings say otherwise (changed elsewhere since the page was drawn) the
  // page's choice is stored first, so the game plays as the page showed.
  f.startWith = [this, &edited](int stage, int scene, bool freePlay) {
    if ((edited.freeplay != 0) != freePlay) {
      edited.freeplay = freePlay ? 1 : 0;
      hooks.commit();
    }
    startFrom(stage, scene);
  };

  // The Creature Test page's "View in Gallery": offered for a body that a
  // Gallery entry shows while the Gallery can open, and taken to the first
  // such entry once the Gallery is open.
  const auto entryOf = [](int body) {
    const std::vector<game::GalleryEntry>& entries = game::galleryEntries();
    const auto at = std::find_if(entries.begin(), entries.end(),
                                 [body](const game::GalleryEntry& e) { return e.type == body; });
    return at == entries.end() ? -1 : static_cast<int>(at - entries.begin());
  };
  f.hasCreature = [&f, entryOf](int body) { return f.openGallery && entryOf(body) >= 0; };
  f.showCreature = [this, &f, entryOf](int body) {
    const int entry = entryOf(body);
    if (!f.openGallery || entry < 0) return;
    f.openGallery();
    if (!gallery.gallery.isOpen) return;
    gallery.gallery.select(entry);
    f.screenGallery();
  };
}

void FrontendWiring::startFrom(int chapter, int scene) {
  start.hordeSize = 0;
  start.chapter = chapter;
  start.event = scene;
  asks.request = kStartChapter;
}

}  // namespace vesk
