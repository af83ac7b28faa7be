#include "src/frontend/gallery_wiring.h"

#include <SDL3/SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>

#include "assets/texture_packs.h"
#include "game/frontend/frontend.h"
#include "game/frontend/gallery_text.h"
#include "game/mods/builtin_mods.h"
#include "game/session/session_helpers.h"
#include "game/settings/launch_config.h"
#include "render/gl.h"
#include "src/start/arcade_choice.h"
#include "src/start/dev_switches.h"
#include "src/frontend/frontend_session.h"
#include "src/frontend/frontend_wiring.h"
#include "src/frontend/gallery_shot.h"
#include "src/loop/main_loop.h"
#include "src/loop/menu_glue.h"
#include "src/menus/menu_pass.h"

namespace vesk {
namespace {

using game::Gallery;
using game::GalleryBlood;

constexpr int kCustomColour = 5;
constexpr double kMaxDt = 0.1;  // seconds: a stalled frame does not jump the view
constexpr int kThumbBudget = 3;  // thumbnails drawn a frame

int wrap(int value, int count) { return ((value % count) + count) % count; }

// The blood the Gallery starts with: the settings' colour and custom RGB
// ("VESK_GALLERY_BLOOD_RGB", hexadecimal, replaces the RGB), the rainbow
// mod's settings, and the blood particles switch as its gore.
GalleryBlood bloodFromSettings(const game::LaunchConfig& settings) {
  GalleryBlood b;
  b.color = std::clamp(settings.blood, 0, kCustomColour);
  b.rgb = static_cast<std::uint32_t>(settings.bloodrgb) & 0xFFFFFFu;
  if (const char* env = devSwitch("VESK_GALLERY_BLOOD_RGB"))
    b.rgb = static_cast<std::uint32_t>(std::strtoul(env, nullptr, 16)) & 0xFFFFFFu;
  const game::RainbowBloodSettings& rainbow = game::rainbowBloodSettings();
  b.rainbow = rainbow.enabled;
  b.together = rainbow.together;
  b.speed = rainbow.speed;
  b.creature = rainbow.creature;
  b.modValue = rainbow.hud;
  b.modFlag = rainbow.menu;
  b.gore = settings.bloodparticles != 0;
  return b;
}

// One custom channel (shift 16 red, 8 green, 0 blue) stepped in sixteenths:
// up to the next multiple of 16 (255 past 0xF0), down to the one below
// (0 from 16 and under); the colour becomes the custom one.
void stepChannel(GalleryBlood& b, int shift, int direction) {
  const int v = static_cast<int>((b.rgb >> shift) & 255);
  const int channel = direction > 0 ? ((v & 0xF0) <= 0xE0 ? (v & 0xF0) + 16 : 255)
                                    : (v > 16 ? ((v + 15) & ~15) - 16 : 0);
  b.rgb = (b.rgb & ~(0xFFu << shift)) | static_cast<std::uint32_t>(channel) << shift;
  b.color = kCustomColour;
}

bool bloodCode(Gallery& gallery, int code) {
  GalleryBlood b = gallery.blood;
  switch (code) {
    case 40: b.color = wrap(b.color + 1, 6); break;
    case 41: b.color = wrap(b.color - 1, 6); break;
    case 42: stepChannel(b, 16, 1); break;
    case 43: stepChannel(b, 16, -1); break;
    case 44: stepChannel(b, 8, 1); break;
    case 45: stepChannel(b, 8, -1); break;
    case 46: stepChannel(b, 0, 1); break;
    case 47: stepChannel(b, 0, -1); break;
    case 48: b.rainbow = !b.rainbow; break;
    case 49: b.together = !b.together; break;
    case 50: b.speed = game::galleryRainbowSpeedStep(b.speed, 1); break;
    case 51: b.speed = game::galleryRainbowSpeedStep(b.speed, -1); break;
    case 52: b.creature = wrap(b.creature + 1, 3); break;
    case 53: b.creature = wrap(b.creature - 1, 3); break;
    case 54:
    case 55: b.gore = !b.gore; break;
    default: return false;
  }
  // A colour chosen, or stepped, ends the rainbow.
  if (code <= 47) b.rainbow = false;
  gallery.setBlood(b);
  return true;
}

void damageCode(Gallery& gallery, int code) {
  if (code == 56) gallery.damagePart = wrap(gallery.damagePart + 1, Gallery::kRegions);
  else if (code == 57) gallery.stepDamage(gallery.damagePart, 1);
  else if (code == 58) gallery.stepDamage(gallery.damagePart, -1);
  else if (code == 59) gallery.resetDamage();
  else if (code >= 60 && code < 60 + Gallery::kRegions) {
    gallery.damagePart = code - 60;
    gallery.stepDamage(code - 60, 1);
  } else if (code >= 70 && code < 70 + Gallery::kRegions) {
    gallery.damagePart = code - 70;
    gallery.stepDamage(code - 70, -1);
  }
}

// The gallery's clocks and eased view moved on by the time since its last
// frame.
void advance(GalleryWiring& g) {
  const std::uint64_t now = SDL_GetTicksNS();
  const double dt = g.drawnAtNs ? std::min(kMaxDt, static_cast<double>(now - g.drawnAtNs) / 1e9) : 0.0;
  g.drawnAtNs = now;
  g.gallery.update(static_cast<float>(dt));
}

}  // namespace

game::Frontend::GalleryText galleryText(const GalleryWiring& g, int layout, bool pad) {
  const Gallery& gallery = g.gallery;
  game::Frontend::GalleryText t;
  const game::GalleryEntry& entry = game::galleryEntries()[gallery.current];
  t.name = gallery.name();
  t.group = gallery.group();
  t.text = gallery.text();
  t.motion = gallery.isOpen ? gallery.motionLabel() : "";
  t.source = gallery.sourceLabel();
  t.problem = gallery.message;
  t.where = gallery.where();
  t.facts = gallery.facts();
  t.background = game::galleryBackgroundName(gallery.background);
  t.index = gallery.indexInCategory();
  t.category = entry.category;
  t.count = gallery.countInCategory(entry.category);
  for (int c = 0; c < game::kGalleryCategoryCount; ++c) t.categories.push_back(game::galleryCategoryName(c));
  t.bothSources = gallery.arcade && gallery.pc;
  t.playing = gallery.playing;
  t.pad = pad;
  t.uiHidden = g.uiHidden;
  t.infoShown = g.fileShown;
  t.slowTurn = gallery.spin;
  t.light = gallery.lightLabel();
  t.layout = layout;
  t.textPage = g.textPage;
  const auto& entries = game::galleryEntries();
  for (int i = 0; i < game::kGalleryEntryCount; ++i)
    if (entries[i].category == entry.category) {
      t.entries.push_back(i);
      t.entryNames.push_back(entries[i].name);
    }
  t.key = gallery.key();
  t.bloodColor = gallery.blood.color;
  t.bloodRgb = static_cast<int>(gallery.blood.rgb & 0xFFFFFFu);
  t.rainbow = gallery.blood.rainbow;
  t.particles = gallery.blood.gore;
  t.rainbowMode = gallery.blood.together ? "Together" : "Each Splash";
  t.rainbowSpeed = game::galleryRainbowSpeedName(gallery.blood.speed);
  t.creatureBlood = game::galleryCreatureBloodName(gallery.blood.creature);
  t.bloodLabel = gallery.bloodLabel();
  for (int r = 0; r < Gallery::kRegions; ++r) {
    t.parts.push_back(game::galleryPartName(r));
    t.damage.push_back(gallery.damageLabel(r));
    t.damageSteps.push_back(gallery.damageSteps(r) + (gallery.partCanGo(r) ? 1 : 0));
  }
  t.part = gallery.damagePart;
  t.damageNote = gallery.damageNote();
  t.panel = g.panel;
  return t;
}

GalleryOutcome galleryAction(GalleryWiring& g, int code, int& layout, bool remake) {
  Gallery& gallery = g.gallery;
  GalleryOutcome out;
  if (code < 2 || code == 8 || code == 9 || code > 99) g.textPage = 0;
  if (code >= 40 && code <= 55) g.panel = 1;
  if (code >= 56 && code <= 79) g.panel = 2;
  const int category = game::galleryEntries()[gallery.current].category;
  switch (code) {
    case 0: gallery.step(-1); break;
    case 1: gallery.step(1); break;
    case 2: gallery.setSource(gallery.source == Source::Arcade ? Source::Pc : Source::Arcade); break;
    case 3: gallery.nextMotion(1); break;
    case 30: gallery.nextMotion(-1); break;
    case 4: gallery.playing = !gallery.playing; break;
    case 5: gallery.resetView(); break;
    case 6: out.leave = true; break;
    case 17: out.leave = out.keepOpen = true; break;
    case 7: gallery.cycleBackground(1); break;
    case 32: gallery.cycleBackground(-1); break;
    case 8: gallery.selectCategory(wrap(category - 1, game::kGalleryCategoryCount)); break;
    case 9: gallery.selectCategory(wrap(category + 1, game::kGalleryCategoryCount)); break;
    case 11:
      // The full view: a drag held over the page does not go on over it.
      g.uiHidden = !g.uiHidden;
      if (g.events) g.events->drag = {};
      break;
    case 12: g.fileShown = !g.fileShown; break;
    case 13: gallery.spin = !gallery.spin; break;
    case 14: gallery.light = (gallery.light + 1) % 9; break;
    case 31: gallery.light = (gallery.light + 8) % 9; break;
    case 15:
    case 33:
      // The classic look has two layouts: the portraits and its own page.
      layout = remake ? wrap(layout + (code == 15 ? 1 : -1), 3) : layout != 1 ? 1 : 0;
      out.layoutChanged = true;
      break;
    case 16: ++g.textPage; break;
    case 34: g.panel = wrap(g.panel + 1, 3); break;
    case 35: g.panel = wrap(g.panel - 1, 3); break;
    default:
      if (code >= 36 && code <= 38) g.panel = code - 36;
      else if (bloodCode(gallery, code)) break;
      else if (code >= 56 && code <= 79) damageCode(gallery, code);
      else if (code >= 100 && code < 100 + game::kGalleryCategoryCount) gallery.selectCategory(code - 100);
      else if (code >= 1000 && code < 1000 + game::kGalleryEntryCount) gallery.select(code - 1000);
      break;
  }
  if (out.leave && !out.keepOpen) gallery.close();
  return out;
}

bool galleryPaths(MainLoop& l, bool withPc, Gallery::Paths& paths, std::string& error) {
  Startup& s = l.s;
  if (!chooseArcadeRoms(s, error)) return false;
  paths.arcade = s.run.regions;
  paths.textures = s.run.texsets;
  paths.dumps = s.run.dumps;
  if (withPc) paths.pc = s.settings.pc;
  return true;
}

void FrontendWiring::bindGallery(MainLoop& l) {
  game::Frontend& f = *frontend;
  GalleryWiring& g = gallery;
  // A developer switch: the cut bodies start without their borrowed looks.
  if (devSwitchOn("VESK_GALLERY_CLAY")) g.gallery.untextured = true;
  // An open gallery shows again as it was left: its entry, blood and view.
  g.open = [this, &l, &g, &f] {
    // Before the opening: the entry it selects enters in the page's look.
    g.gallery.remakeLook = f.pageLook >= 2;
    if (!g.gallery.isOpen) {
      const game::LaunchConfig& settings = l.w.setupSettings;
      std::string error;
      Gallery::Paths paths;
      if (!galleryPaths(l, pcPassed, paths, error)) {
        SDL_Log("gallery: %s", error.c_str());
        return false;
      }
      // The PC models bleed as the running game does (with the game's own
      // colour, in a texture pack's colour when one gives it).
      paths.pcBlood = game::bloodColour(l.s.settings, texturePacks());
      g.gallery.setBlood(bloodFromSettings(settings));
      g.panel = 0;
      if (!g.gallery.selectKey(settings.gallery)) g.gallery.selectKey("t2");
      if (!g.gallery.open(paths, error)) {
        SDL_Log("gallery: %s", error.c_str());
        return false;
      }
      if (l.s.settings.models == 1 && g.gallery.pc) g.gallery.setSource(Source::Pc);
      g.gallery.background = std::clamp(settings.gallerybg, 0, game::kGalleryBackdropCount - 1);
    }
    g.uiHidden = false;
    g.drawnAtNs = SDL_GetTicksNS();
    return true;
  };
  // The menu's Gallery entry: the gallery opened, then its page built (the
  // entry's walk stops at the old menu's widgets). A gallery that cannot
  // open leaves the menu as it was; the reason is in the log.
  f.openGallery = [&g, &f] {
    if (!g.open || !g.open()) return;
    f.walking = false;
    f.screenGallery();
  };
  f.galleryCommand = [this, &l, &g](int code) {
    game::LaunchConfig& edited = l.w.setupSettings;
    int layout = edited.gallerylayout;
    // Leaving keeps the selection, in both records and in launcher.ini.
    const GalleryChoice choice{g.gallery.isOpen, g.gallery.key(), g.gallery.background};
    const GalleryOutcome out = galleryAction(g, code, layout, edited.menustyle == 1);
    if (out.layoutChanged) {
      edited.gallerylayout = l.s.settings.gallerylayout = layout;
      edited.save(l.s.settingsFolder + "launcher.ini");
      // The new layout has its menu points where the system cursor stood
      // in for the hand: the hand shows again.
      if (g.events) g.events->handBack();
      if (frontend) frontend->handHidden = false;
    }
    if (out.leave) gallerySelectionSave(choice, l.s.settings, edited, l.s.settingsFolder);
    if (code >= 1000 || (code >= 100 && code < 106) || code <= 1)
      edited.gallery = game::galleryEntries()[g.gallery.current].key;
    if (out.leave && !out.keepOpen && frontend) frontend->screenMainMenu();
  };
  // The pages' prompts follow the legend's device: pad buttons after pad
  // input. The entry's sentence is asked as the page is built, since the
  // view is drawn after the page: it comes and goes with its entry.
  f.galleryText = [&l, &g, &f] {
    g.gallery.frameReady();
    return galleryText(g, l.w.setupSettings.gallerylayout, f.promptMode != 0);
  };
  f.galleryCard = [&g]() -> const std::vector<std::uint8_t>* {
    int w = 0, h = 0;
    if (!g.gallery.isOpen || !g.gallery.card(w, h)) return nullptr;
    return &g.gallery.cards.at(g.gallery.key());
  };
  f.galleryThumb = [&g](int entry) { return g.gallery.thumb(entry); };
}

void makeGalleryThumbs(MainLoop& l, FrontendWiring& wiring) {
  if (!wiring.frontend || wiring.frontend->pageId != game::Frontend::kGallery) return;
  Gallery& gallery = wiring.gallery.gallery;
  if (!gallery.isOpen) return;
  gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
  gallery.makeThumbs(l.width, l.height, game::galleryEntries()[gallery.current].category, kThumbBudget);
}

void installGalleryPass(MenuPassHooks& hooks, FrontendWiring& wiring) {
  MenuHooks& menu = hooks.menu;
  Gallery& gallery = wiring.gallery.gallery;
  const auto ready = [&wiring] { return wiring.loop && wiring.frontend; };
  menu.galleryAction = [&wiring, ready](int code) {
    if (!ready()) return;
    const std::function<void(int)> command = wiring.frontend->galleryCommand;
    if (command) command(code);
  };
  menu.galleryNextMotion = [&gallery](int step) { gallery.nextMotion(step); };
  hooks.front.galleryShot = [&wiring, shot = std::optional<GalleryShot>()](MainLoop& l, const MenuView& v) mutable {
    static const char* const value = devSwitch("VESK_GALLERY_SHOT");
    if (!value) return;
    if (!shot) shot = parseGalleryShot(value, l.s.settingsFolder);
    galleryShotFrame(*shot, wiring, l, v.page);
  };
  menu.galleryFlag = [&gallery] { gallery.untextured = !gallery.untextured; };
  menu.galleryZoom = [&gallery](float factor) { gallery.zoom(factor); };
  menu.galleryTurn = [&gallery](float dx, float dy) { gallery.turn(dx, dy); };
  menu.galleryPan = [&gallery](float dx, float dy) { gallery.pan(dx, dy); };
  menu.galleryTurnNow = [&gallery](float dx, float dy) { gallery.turnNow(dx, dy); };
  menu.galleryPanPixels = [&gallery](float dx, float dy) { gallery.panPixels(dx, dy); };
  menu.galleryListWheel = [&wiring](int x, int y, int dir) {
    game::Frontend* f = wiring.frontend.get();
    if (!f || !f->galleryListWheel(dir, x, y)) return false;
    f->screenGallery();
    return true;
  };
  menu.systemCursor = [](bool shown) {
    if (shown) SDL_ShowCursor();
    else SDL_HideCursor();
  };
  menu.galleryClose = [&gallery] { gallery.close(); };
  // Leaving for the Scenes page keeps the entry and the backdrop in both
  // settings records and in launcher.ini.
  menu.gallerySelectionSave = [&wiring, &gallery, ready] {
    if (!ready()) return;
    MainLoop& l = *wiring.loop;
    gallerySelectionSave({gallery.isOpen, gallery.key(), gallery.background}, l.s.settings, l.w.setupSettings,
                         l.s.settingsFolder);
  };
  // The split layout's grid: an entry step within the selected entry's
  // group, chosen as the page's own entry pick is (its text from the first
  // page, the menus' record told).
  menu.galleryGrid = [&menu, &gallery](int step) {
    std::vector<int> categories;
    for (const game::GalleryEntry& e : game::galleryEntries()) categories.push_back(e.category);
    const int to = galleryStep(categories, gallery.current, step);
    if (to != gallery.current && menu.galleryAction) menu.galleryAction(1000 + to);
  };
  // Tab and the triggers of the Scenes page open the gallery where it left.
  menu.scenesGallery = [&wiring] {
    if (wiring.gallery.open) wiring.gallery.open();
  };
}

void galleryPanelEdges(Gallery& gallery, const game::Frontend& f, const MenuView& view, float pixelsPerPoint) {
  const bool remake = f.pageLook >= 2 && f.pageId == game::Frontend::kGallery;
  const auto at = [&](int units, float offset) {
    return remake && units > 0 ? (offset + static_cast<float>(units) * view.scale) * pixelsPerPoint : 0.0f;
  };
  gallery.panelLeft = at(f.galleryEdges[0], view.offsetX);
  gallery.panelRight = at(f.galleryEdges[1], view.offsetX);
  gallery.panelTop = at(f.galleryEdges[2], view.offsetY);
}

void drawGalleryView(MainLoop& l, FrontendWiring& wiring, const MenuPicture& picture) {
  if (!wiring.frontend || wiring.frontend->pageId != game::Frontend::kGallery) return;
  GalleryWiring& g = wiring.gallery;
  if (!g.gallery.isOpen) return;
  advance(g);
  game::Frontend& f = *wiring.frontend;
  g.gallery.remakeLook = f.pageLook >= 2;
  galleryPanelEdges(g.gallery, f, menuView(l, wiring, picture), l.pixelsPerPoint());
  // The page's view rectangle, in either look, where the page lies.
  const int* r = f.galleryRect();
  const game::WindowFit& at = picture.place;
  const auto px = [&at](int units, float from) { return static_cast<int>(std::lround(from + static_cast<float>(units) * at.scale)); };
  const int x = px(r[0], at.left), y = px(r[1], at.top);
  g.gallery.draw(l.width, l.height, x, y, px(r[0] + r[2], at.left) - x, px(r[1] + r[3], at.top) - y, -1, nullptr);
  gl::Viewport(0, 0, l.width, l.height);
}

void drawGallerySplit(Gallery& gallery, const std::vector<std::uint8_t>& canvas, int width, int height) {
  float scale = 1, columns[3], top = 0;
  Gallery::splitRect(static_cast<float>(width), static_cast<float>(height), scale, columns, top);
  gallery.draw(width, height, 0, static_cast<int>(top), width, static_cast<int>(480 * scale), -1, nullptr);
  gallery.drawSplit(canvas, width, height);
  gl::Viewport(0, 0, width, height);
}

bool drawGallerySplitPage(MainLoop& l, FrontendWiring& wiring, const std::vector<std::uint8_t>& canvas) {
  const game::Frontend* f = wiring.frontend.get();
  GalleryWiring& g = wiring.gallery;
  if (!f || f->pageId != game::Frontend::kGallery || !f->galleryPortraits || !g.gallery.isOpen) return false;
  advance(g);
  g.gallery.remakeLook = f->pageLook >= 2;
  galleryPanelEdges(g.gallery, *f, MenuView{}, 1);  // a classic page: no panels' shade
  drawGallerySplit(g.gallery, canvas, l.width, l.height);
  return true;
}

}  // namespace vesk
