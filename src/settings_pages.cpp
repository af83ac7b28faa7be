// The settings pages of the front end and the rows' menu callbacks: a page
// of rows opened on the settings list page, and what the rows tell the
// program of a changed language, menu look, menu song or voice.
#include "game/checks/spanish_release.h"
#include "game/menu_pages/menu_pages.h"
#include "game/settings/launch_config.h"
#include "game/settings/setting_codecs.h"
#include "src/frontend_wiring.h"
#include "src/main_loop.h"
#include "src/mod_start.h"

namespace vesk {

void FrontendWiring::openList(game::Rows rows, const std::string& title, int category,
                              std::function<void()> back) {
  game::Frontend& f = *frontend;
  f.rows = std::move(rows);
  f.rowsTitle = title;
  f.rowsCategory = category;
  f.rowsBack = std::move(back);
  f.screenExtras();
}

void FrontendWiring::bindSettingsPages(MainLoop& l) {
  game::Frontend& f = *frontend;
  game::LaunchConfig& edited = l.w.setupSettings;
  coopPage = [this, &edited, &f] {
    openList(game::menuCoopRows(edited, hooks), "Co-op", -1, [&f] { f.screenMainMenu(); });
  };
  f.openCoop = coopPage;

  hooks.menuMusicChanged = [this, &l, &edited, &f] {
    if (l.overGame) return;
    f.menuSong = game::menuSongOf(edited.menumusic).code;
    if (edited.music != 0 && f.menuSound) f.menuSound(f.menuSong);
  };
  hooks.spanishVoiceAvailable = [&l, &edited] {
    return !game::spanishVoiceDir(edited.pc, edited.spanishpc, l.s.root).empty();
  };
  hooks.languageChanged = [this, &l, &f] {
    f.langChanged();
    applyModOptions(l.s);
    spanishFiles(l.s.audio.get(), l.s.settings, audioPcFolder, l.s.root);
  };
  hooks.menuStyleChanged = [&f, &edited] { f.setStyle(edited.menustyle); };
}

}  // namespace vesk
