// The settings pages of the front end and the rows' menu callbacks: a
// category or sub-page opened on the settings list page, the reset
// confirmation, and what the rows tell the program of a changed language,
// menu look, menu song or voice.
#include "game/checks/spanish_release.h"
#include "game/menu_pages/menu_pages.h"
#include "game/settings/launch_config.h"
#include "game/settings/setting_codecs.h"
#include "src/frontend/frontend_wiring.h"
#include "src/loop/main_loop.h"
#include "src/start/mod_start.h"

namespace vesk {
namespace {

// Categories run from 0 to 5; the sub-pages are numbered from 100, outside that range, so that one
// int can tell confirmReset which kind of page asked.
constexpr int kVideoPage = 0, kAudioPage = 1, kControlsPage = 2, kGameplayPage = 3, kSystemPage = 5;
constexpr int kAdvancedPage = 100, kRangePage = 101, kMixedPage = 102;
constexpr int kCategories = 6;

}  // namespace

// The way onto the settings list page for categories, sub-pages and the reset question alike.
// Callers pass the category's number for a category and -1 for a page that is none.
void FrontendWiring::openList(game::Rows rows, const std::string& title, int category,
                              std::function<void()> back) {
  game::Frontend& f = *frontend;
  f.rows = std::move(rows);
  f.rowsTitle = title;
  f.rowsCategory = category;
  f.rowsBack = std::move(back);
  // Comes last, when all four fields already describe the new page.
  f.screenExtras();
}

// The callbacks bound here keep references to the loop's settings and to the front end, so both
// must outlive them. Each opener builds its rows anew from those settings.
void FrontendWiring::bindSettingsPages(MainLoop& l) {
  game::Frontend& f = *frontend;
  game::LaunchConfig& edited = l.w.setupSettings;
  openCategory = [this, &edited](int n) {
    openList(game::menuCategoryRows(n, edited, hooks), game::menuCategoryName(n), n, {});
  };
  f.openCategory = openCategory;
  f.openControls = [this] { openCategory(kControlsPage); };
  for (int n = 0; n < kCategories; ++n) f.tabNames.emplace_back(game::menuCategoryName(n));
  // Makes a back action for a sub-page: back(kVideoPage) opens nothing yet, it returns a function
  // that opens category 0 when called.
  const auto back = [this](int category) { return [this, category] { openCategory(category); }; };
  hooks.openMixedModelsPage = [this, &edited, back] {
    openList(game::menuMixedRows(edited, hooks), "Mixed Models", -1, back(kVideoPage));
  };
  hooks.openAdvancedPage = [this, &edited, back] {
    openList(game::menuAdvancedRows(edited, hooks), "Advanced", -1, back(kGameplayPage));
  };
  // The range is reset on every opening, also when Cancel in confirmReset leads back here.
  hooks.openRangePage = [this, &edited, &f, back] {
    f.rangeReset();
    openList(game::menuRangeRows(edited, hooks, rangeSeat), "Firing Range", -1, back(kVideoPage));
  };
  hooks.openLanguagePage = [this, &edited, back] {
    openList(game::menuLanguageRows(edited, hooks), "Language", -1, back(kSystemPage));
  };
  coopPage = [this, &edited, &f] {
    openList(game::menuCoopRows(edited, hooks), "Co-op", -1, [&f] { f.screenMainMenu(); });
  };
  f.openCoop = coopPage;
  hooks.openResetPage = [this](int page) { confirmReset(page); };
  bindLightGunPage(l);
  bindWiimotePages();
  bindDisplay(l);
  bindCrtPage(l);
  bindSteamPage(l);
  bindTypingPages(edited);

  // The song is stored even with the music off, but started only when music is not 0 and a sound
  // callback is set.
  hooks.menuMusicChanged = [&l, &edited, &f] {
    if (l.overGame) return;
    f.menuSong = game::menuSongOf(edited.menumusic).music;
    if (edited.music != 0 && f.menuSound) f.menuSound(f.menuSong);
  };
  hooks.spanishVoiceAvailable = [&l, &edited] {
    return !game::spanishVoiceDir(edited.pc, edited.spanishpc, l.s.root).empty();
  };
  hooks.languageChanged = [&l, &f, &edited] {
    f.langChanged();
    applyModOptions(l.s);
    spanishFiles(l.s.audio.get(), edited, l.s.root);
  };
  hooks.menuStyleChanged = [&f, &edited] { f.setStyle(edited.menustyle); };
  bindKeyPages(l);
  bindPadPages();
}

void FrontendWiring::confirmReset(int page) {
  // Back where the page came from: its sub-page, else its category.
  const auto back = [this, page] {
    // A sub-page that can be reset needs its own branch here, as any other number is taken for a
    // category: 101 reopens Firing Range, 3 opens Gameplay.
    if (page == kAdvancedPage)
      hooks.openAdvancedPage();
    else if (page == kRangePage)
      hooks.openRangePage();
    else if (page == kMixedPage)
      hooks.openMixedModelsPage();
    else
      openCategory(page);
  };
  game::Rows rows(2);
  rows[0].label = "Reset";
  rows[0].help = "Put every setting on this page back to its default";
  rows[0].activate = [this, page, back] {
    MainLoop& l = *loop;
    game::LaunchConfig& edited = l.w.setupSettings;
    // Resetting changes only the stored values, so the look, display mode or menu song is applied
    // after it, from the new settings. The page is reopened last and so shows the defaults.
    game::menuReset(edited, page);
    if (page == kVideoPage) {
      frontend->setStyle(edited.menustyle);
      applyDisplayMode(l.w.window, edited);
    } else if (page == kAudioPage) {
      hooks.menuMusicChanged();
    }
    hooks.commit();
    back();
  };
  rows[1].label = "Cancel";
  rows[1].help = "Keep the settings as they are";
  rows[1].activate = back;
  openList(std::move(rows), "Reset to Defaults?", -1, back);
}

}  // namespace vesk
