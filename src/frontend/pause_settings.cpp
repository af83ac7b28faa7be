// The front end over a paused game: the classic Options page shows the
// game's values, the rows of every settings page are adapted to a running
// game (what cannot change now is held, what waits for the next game says
// so), and leaving for the pause takes that away again.
#include "game/menu_pages/menu_pages.h"
#include "src/frontend/frontend_wiring.h"
#include "src/loop/game_hooks.h"
#include "src/menus/live_backdrop.h"

namespace vesk {

bool FrontendWiring::openOverGame(const InGameSettings& open) {
  if (!frontend) return false;
  game::Frontend& f = *frontend;
  f.difficulty = open.difficulty;
  f.livesCode = open.lives;
  f.bloodColour = f.bloodGiven = open.blood;
  f.sfxVolume = open.sfxvolume;
  f.musicVolume = open.musicvolume;
  f.autoReload = open.autoreload;
  f.continues = open.continues;
  f.optionsNote = open.note;
  if (open.backdrop) overGameBackdrop(*open.backdrop);
  f.addRows = [online = open.online](game::Rows& rows, const std::string& page) {
    game::menuInGameRows(rows, page, online);
  };
  f.screenOptions();
  return true;
}

void FrontendWiring::overGameBackdrop(const PauseBackdrop& backdrop) {
  if (!frontend) return;
  BackgroundRecord picture;
  picture.texture = backdrop.texture;
  picture.width = backdrop.width;
  picture.height = backdrop.height;
  if (backdrop.pixels.size() >= std::size_t(backdrop.width) * std::size_t(backdrop.height) * 4)
    picture.pixels = backdrop.pixels.data();
  liveBackdropInputs(picture, *frontend);
}

void FrontendWiring::closeOverGame() {
  if (!frontend) return;
  liveBackdropInputs(BackgroundRecord{}, *frontend);
  frontend->addRows = nullptr;
  frontend->optionsNote.clear();
}

}  // namespace vesk
