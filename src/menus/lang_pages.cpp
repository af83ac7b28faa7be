/*
 * Builds a list of pages, each a screen number, a name and a setup function that is run later on a
 * Frontend. A gallery setup only installs a text callback, so its sample record is made when the
 * front end asks for it; an online setup has one shared OnlineMenu fill the front end directly.
 * The gallery samples come from the real catalogue, with fixed texts where a running game would
 * supply its state.
 */
#include "src/menus/lang_pages.h"

#include <cstring>
#include <string>

#include "game/gallery/gallery_catalogue.h"
#include "game/netplay/online_menu.h"

namespace vesk {
namespace {

using game::Frontend;

constexpr int kGalleryScreen = 17;
constexpr int kOnlineScreen = 120;
constexpr int kBodyParts = 5;
constexpr int kCustomBlood = 5;
constexpr int kPanelBloodRgb = 0x30C0FF;
constexpr int kDamageSteps = 2;
constexpr const char* kPanelEntry = "t11";
// The damage labels of the panel preview, one a body part.
constexpr const char* kStates[kBodyParts] = {"Damage 1", "Off", "Whole", "Damage 3", "Whole"};

// The catalogue's texts may be null, and building a std::string from a null pointer is undefined.
const char* orEmpty(const char* text) { return text ? text : ""; }

// The online menu that fills the online page's samples, made the first
// time the pages are built and kept for the process.
net::OnlineMenu& tourOnline() {
  // The online pages' setups hold a reference to this object, so it has to outlive any list of
  // pages; a static local does.
  static net::OnlineMenu menu;
  return menu;
}

// A setup that gives the gallery page the record of `preview`, in place of
// whatever text hook the front end had.
game::LangPage galleryPage(std::string name, std::function<Frontend::GalleryText()> preview) {
  return {kGalleryScreen, std::move(name), [preview = std::move(preview)](Frontend& f) {
            f.galleryText = preview;
            return true;
          }};
}

}  // namespace

Frontend::GalleryText galleryPreview(int index) {
  const std::vector<game::GalleryEntry>& entries = game::galleryEntries();
  // at() throws std::out_of_range for an index outside the catalogue; a negative one turns into a
  // huge size_t and throws too.
  const game::GalleryEntry& e = entries.at(static_cast<std::size_t>(index));
  Frontend::GalleryText t;
  t.name = orEmpty(e.name);
  t.group = orEmpty(game::galleryCategoryName(e.category));
  t.text = orEmpty(e.text);
  t.where = orEmpty(e.where);
  t.facts = orEmpty(e.facts);
  t.motion = "1 / 12:  Walk  (z_walk_g)";
  t.source = "Arcade";
  t.background = orEmpty(game::galleryBackgroundName(0));
  t.light = "Game";
  t.category = e.category;
  for (int c = 0; c < game::kGalleryCategoryCount; ++c) t.categories.emplace_back(orEmpty(game::galleryCategoryName(c)));
  for (std::size_t j = 0; j < entries.size(); ++j) {
    if (entries[j].category != e.category) continue;
    // The position within the category, not the catalogue: it is taken before the push, when the
    // list holds just the earlier entries. With categories 0, 1, 1, 1 and index 3 it is 2.
    if (static_cast<int>(j) == index) t.index = static_cast<int>(t.entries.size());
    t.entries.push_back(static_cast<int>(j));
    t.entryNames.emplace_back(orEmpty(entries[j].name));
  }
  t.count = static_cast<int>(t.entries.size());
  t.key = orEmpty(e.key);
  t.infoShown = true;
  return t;
}

Frontend::GalleryText galleryPreviewPanel(int panel) {
  const std::vector<game::GalleryEntry>& entries = game::galleryEntries();
  int index = 0;
  // Entries without a key are passed over, as strcmp must not be given null.
  for (std::size_t j = 0; j < entries.size(); ++j)
    if (entries[j].key && std::strcmp(entries[j].key, kPanelEntry) == 0) {
      index = static_cast<int>(j);
      break;
    }
  // Starts from the plain preview and then adds only what the panels show, so both samples share
  // the entry's texts and lists.
  Frontend::GalleryText t = galleryPreview(index);
  t.bloodColor = kCustomBlood;
  t.bloodRgb = kPanelBloodRgb;
  t.rainbow = true;
  t.particles = true;
  t.rainbowMode = "Each Splash";
  t.rainbowSpeed = "Normal";
  t.creatureBlood = "Rainbow Cycle";
  t.bloodLabel = "Rainbow";
  // The three lists run in parallel, one element for each body part; kStates must keep kBodyParts
  // labels.
  for (int p = 0; p < kBodyParts; ++p) {
    t.parts.emplace_back(orEmpty(game::galleryPartName(p)));
    t.damage.emplace_back(kStates[p]);
    t.damageSteps.push_back(kDamageSteps);
  }
  t.panel = panel;
  return t;
}

std::vector<game::LangPage> langTourPages() {
  std::vector<game::LangPage> pages;
  const std::vector<game::GalleryEntry>& entries = game::galleryEntries();
  // The lambda takes i by value because it runs long after the loop has ended.
  for (std::size_t i = 0; i < entries.size(); ++i)
    pages.push_back(galleryPage(std::string("gallery_").append(orEmpty(entries[i].key)),
                                [i] { return galleryPreview(static_cast<int>(i)); }));
  for (const int panel : {1, 2})
    pages.push_back(galleryPage(std::string("gallery_panel").append(std::to_string(panel)), [panel] { return galleryPreviewPanel(panel); }));
  net::OnlineMenu& online = tourOnline();
  // The state is copied into the setup, since the loop's string may be gone when the page is
  // shown; the menu is only referred to, as it lasts for the process.
  for (const std::string& state : net::OnlineMenu::sampleScreens())
    pages.push_back({kOnlineScreen, "online_" + state,
                     [&online, state](Frontend& f) { return online.preview(f, state); }});
  return pages;
}

}  // namespace vesk
