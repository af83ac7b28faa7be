// The Gallery page in the remake look: the category column and the list of
// the category's entries on the left, the 3D view in the middle, the entry's
// paper file with its settings tabs and rows on the right and the button
// legend along the bottom. The file and the list are the two sliding layers
// of the page. Also the category column and the legend, which the remake
// Scenes page shares.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "game/frontend/frontend.h"
#include "game/frontend/gallery_text.h"
#include "game/frontend_remake/gallery_remake.h"
#include "game/frontend_remake/gpu_layers.h"

namespace vesk::game {
namespace {

// Indexed by the panel number, which remakeGallery clamps to 0..2. The order has to match the
// branches of panelRows and the codes 36, 37 and 38 that the tabs send.
const char* const kPanels[] = {"Viewer", "Blood", "Damage"};
constexpr int kLegendUpper = 428, kLegendLower = 450;  // the legend's rows
// Indexed by the entry's bloodColor, clamped to 0..5 in panelRows so that a value out of range
// still finds a name.
const char* const kColours[] = {"Red", "Green", "Blue", "Purple", "Yellow", "Custom"};
const char kOwnBlood[] = "The Gallery's own: Options and Mods keep theirs.";
const char kTabHelp[] =
    "The settings under the file: the viewer's, the blood's (the Gallery's own), the body parts' damage. Key: H";

// One settings row of the file.
struct Opt {
  std::string label, value, help;
  // Command codes for reGallerySend. Where both are the same number, the two arrows of the row do
  // the same thing.
  int forward = 0, back = 0;
  // A row that is not enabled is still shown with its help, but remakeGallery gives it no
  // handlers, so its codes are never sent.
  bool enabled = true;
};

// Builds the rows of one panel, top to bottom. Their number sets the height left for the paper
// file: each row takes 15 units from it.
std::vector<Opt> panelRows(const Frontend::GalleryText& t, int panel) {
  std::vector<Opt> rows;
  if (panel == 0) {
    // Two spaces and a bracket start a part that is left off the row: "Walk  (2/5)" shows as
    // "Walk". Without one, cut is npos and substr keeps the whole text.
    const std::size_t cut = t.motion.find("  (");
    rows.push_back({"Motion", t.motion.empty() ? "-" : t.motion.substr(0, cut),
                    "Its next motion (or damage step). Key: M (Shift+M back), pad: Y. Click < or > (or Left / Right)", 3,
                    30, !t.motion.empty()});
    rows.push_back({"Model", t.source,
                    t.bothSources ? "The arcade's or the PC release's models. Key: S. Click < or >"
                                  : "Only one model source is there",
                    2, 2, t.bothSources});
    rows.push_back({"Light", t.light,
                    "The light: the game's, or from the side (8 ways round). Key: L. Click < or > (or Left / Right)", 14,
                    31, true});
    rows.push_back({"Background", t.background,
                    "The stage: dark, the game's skies, plain colors, rooms. Key: B, pad: View. Click < or >", 7, 32,
                    true});
    rows.push_back({"Layout", "Remake", "The Gallery's other layouts: the portraits, the Classic page. Key: K. Click < or >",
                    15, 33, true});
  } else if (panel == 1) {
    const std::string own = kOwnBlood;
    rows.push_back({"Blood Color", kColours[std::clamp(t.bloodColor, 0, 5)],
                    "The blood's color on the model, its wounds and its blood. Key: G (Shift+G back). " + own, 40, 41,
                    true});
    const char* const channel[] = {"red", "green", "blue"};
    const char* const label[] = {"Custom Red", "Custom Green", "Custom Blue"};
    // Takes the bytes from the top down, red at bits 16-23: 0x204060 gives 32, 64 and 96. The
    // codes come in pairs, 42/43, 44/45 and 46/47.
    for (int i = 0; i < 3; ++i)
      rows.push_back({label[i], std::to_string((t.bloodRgb >> (16 - 8 * i)) & 0xFF),
                      std::string("The custom color's ") + channel[i] + ", by 16 (picks Custom). Click < or >",
                      42 + 2 * i, 43 + 2 * i, true});
    rows.push_back({"Ruvarad Ezavo", t.rainbow ? "On" : "Off", "The Ruvarad Ezavo mod's colors. Key: N. " + own, 48, 48,
                    true});
    rows.push_back({"Rainbow Colors", t.rainbowMode,
                    "Ruvarad Ezavo: all blood one color at a time, or each splash its own", 49, 49, t.rainbow});
    rows.push_back({"Rainbow Speed", t.rainbowSpeed, "Ruvarad Ezavo: how fast the colors change", 50, 51, t.rainbow});
    rows.push_back({"Creature Blood", t.creatureBlood,
                    "Ruvarad Ezavo: the creature's own wounds (its own color, cycling, or as painted)", 52, 53,
                    t.rainbow});
    rows.push_back({"Blood Particles", t.particles ? "On" : "Off",
                    "The blood burst of a new damage step, the drips from a cut part. Key: J. " + own, 54, 54, true});
  } else {
    bool any = false;
    // The three vectors are read in parallel, so the shortest one bounds the loop.
    const std::size_t parts = std::min({t.parts.size(), t.damage.size(), t.damageSteps.size()});
    for (std::size_t i = 0; i < parts; ++i) {
      const bool has = t.damageSteps[i] > 0;
      any = any || has;
      // Part i steps forward with 60 + i and back with 70 + i. The two ranges stay apart for up to
      // ten parts.
      rows.push_back({t.parts[i], t.damage[i],
                      has ? "The game's own damage models for this part, in the order shots bring them (Off: shot "
                            "away). Keys: Z the part, X its next state (Shift+X back). Click < or >"
                          : "The game has no damage models for this part of it",
                      60 + static_cast<int>(i), 70 + static_cast<int>(i), has});
    }
    // Can be clicked only if at least one part has damage steps, as there is nothing to make whole
    // otherwise.
    rows.push_back({"All Parts", "Whole", "Every part whole again. Key: Shift+Z", 59, 59, any});
  }
  return rows;
}

}  // namespace

// Derives the page's columns from the logical width: m is the margin, c the left column's width, f
// the file's width and F its left edge. A width of 854 gives m 30, c 162, f 256 and F 568; at 640
// the lower limits apply, giving 20, 128, 196 and 424.
GalleryMetrics galleryMetrics(int W) {
  GalleryMetrics g;
  g.m = W < 760 ? 20 : 30;
  g.c = std::min(176, std::max(128, static_cast<int>(0.19 * W)));
  g.f = std::min(280, std::max(196, static_cast<int>(0.3 * W)));
  g.F = W - g.m - g.f;
  return g;
}

// Records what a sliding layer is to show; nothing is painted here. The painter is kept and runs
// later, so it must own copies of its data. Slot 0 is the file and slot 1 the list; an empty id
// with a null painter stands for no content.
void Frontend::reSetLayer(int slot, const std::string& id, const std::string& signature, const int rect[4], int direction,
                          std::function<void()> painter) {
  GpuLayers::AnimPanel& p = layerState().animPanels[static_cast<std::size_t>(slot)];
  p.wantedId = id;
  p.contentKey = signature;
  std::copy(rect, rect + 4, p.rect);
  p.slideDir = direction;
  p.draw = std::move(painter);
}

// A label has no fields of its own for its look, so the colour goes into row, the alignment into
// id and the seed into drawKey. Code that walks the widgets must not read these as a row or an
// identifier.
Widget* Frontend::reLabel(int x, int y, int w, int h, const std::string& text, unsigned colour, int align, int seed) {
  Widget* label = rWidget(x, y, w, h, &Frontend::drawRText, text);
  label->row = static_cast<int>(colour);
  label->id = static_cast<std::int16_t>(align);
  label->drawKey = seed;
  return label;
}

void Frontend::reClick(Widget* w, std::function<void()> action) {
  setHandlers(
      w,
      [this, act = std::move(action)](Widget&) {
        walking = false;
        act();
      },
      &Frontend::hitRect);
  w->focusable = true;
}

// Runs a command and then rebuilds the page, so callers must read what they need from their
// widgets before the call. It clears walking itself because the row actions of remakeGallery reach
// it without going through reClick.
void Frontend::reGallerySend(int code) {
  walking = false;
  if (galleryCommand) {
    // Called through a copy, so that the function stays alive even if the command replaces
    // galleryCommand while it runs.
    const std::function<void(int)> command = galleryCommand;
    command(code);
  }
  // Code 6 is Back. After other codes the page is rebuilt only if the command has not moved on to
  // a different page.
  if (code == 6)
    screenMainMenu();
  else if (pageId == kGallery)
    screenGallery();
}

// Returns true if the wheel was used for the list. It only moves galleryListTop; the rows change
// when the page is next built. Lists of fewer than ten entries fit whole and are left alone.
bool Frontend::galleryListWheel(int wheel, int x, int y) {
  if (wheel == 0 || pageId != kGallery || pageLook < 2 || !galleryView || galleryListSize < 10) return false;
  const int* r = galleryListRect;
  if (x < r[0] - 4 || x >= r[0] + r[2] + 6 || y < r[1] - 14 || y >= r[1] + r[3] + 4) return false;
  // Undoes the category * 100000 + index packing of remakeGallery, which holds while an index
  // stays below 100000.
  const int n = galleryListSize, index = galleryListKey % 100000;
  // A negative top means the list follows the current entry. The same start as in remakeGallery is
  // worked out first, so that scrolling sets off from the rows on show: with 20 entries and index
  // 15 it is 11, and one wheel step up makes it 9.
  if (galleryListTop < 0) galleryListTop = index < 3 ? 0 : std::min(n - 9, index - 3);
  galleryListTop = std::clamp(galleryListTop - 2 * wheel, 0, n - 9);
  return true;
}

// Categories are numbered from 0, and a selected value equal to their count marks the "Cut-scenes"
// row below them.
void Frontend::reColumn(const GalleryText& text, int selected) {
  const GalleryMetrics g = galleryMetrics(logicalWidth);
  reLabel(g.m, 22, g.c, 22, "Gallery", 0xFFF2E6, 0, 11);
  rWidget(g.m, 50, g.c, 2, &Frontend::drawReRule, "");
  std::vector<std::string> names = text.categories;
  if (names.empty()) names.assign(std::begin(kGalleryCategoryNames), std::end(kGalleryCategoryNames));
  const int n = static_cast<int>(names.size());
  for (int j = 0; j <= n; ++j) {
    Widget* row = rWidget(g.m - 4, 60 + 22 * j, g.c + 4, 20, &Frontend::drawReCat,
                          j < n ? names[static_cast<std::size_t>(j)] : std::string("Cut-scenes"));
    row->drawKey = 31 + j;
    if (j < n) {
      row->row = j == selected ? 1 : 0;
      // Help is looked up for the first six categories only; further ones get an empty text.
      row->help = j <= 5 ? kGalleryCategoryHelp[j] : "";
      reClick(row, [this, j] { galleryCategory(j); });
    } else {
      // Two flags in one number: 1 for selected, 2 for no scenesCommand. The row takes a click
      // only when neither is set.
      row->row = (n == selected ? 1 : 0) + (scenesCommand ? 0 : 2);
      row->help = "The players' cut-scenes, played by the game itself: 1-4 players, arcade or PC models. Key: C";
      if (n != selected && scenesCommand)
        reClick(row, [this] {
          // The command is called directly because reGallerySend would rebuild the Gallery page
          // just before the Scenes page opens.
          if (galleryCommand) {
            const std::function<void(int)> command = galleryCommand;
            command(17);
          }
          screenScenes();
        });
    }
  }
}

// Lays the prompts out against the right edge, on one row or two, and returns the y of the topmost
// row used so that the caller knows where the legend begins.
int Frontend::reLegend(const std::vector<RePrompt>& prompts, int left, int right) {
  struct Kept {
    const RePrompt* prompt;
    int width;
  };
  std::vector<Kept> kept;
  for (const RePrompt& p : prompts) {
    // Keys are written "keyboard|pad", and one without a bar serves both. A pad half of "-" leaves
    // the prompt out in pad mode.
    const std::size_t bar = p.keys.find('|');
    const std::string keyboard = bar == std::string::npos ? p.keys : p.keys.substr(0, bar);
    const std::string pad = bar == std::string::npos ? p.keys : p.keys.substr(bar + 1);
    if (promptMode && pad == "-") continue;
    const std::string key = promptMode ? padKey(pad) : keyboard;
    const std::size_t icons = padIconsOf(key).size();
    // The width of the key's drawing: 15 for each pad icon, 15 for a ring key, else a box around
    // the text at least 19 wide. The label follows after a gap of 6.
    const float g = icons > 0 ? 15.0f * float(icons) : ringKey(key) ? 15.0f : std::max(19.0f, rTextWidth(key, 7) + 10);
    kept.push_back({&p, static_cast<int>(std::ceil(g + 6 + rTextWidth(p.label, 10))) + 2});
  }
  const int count = static_cast<int>(kept.size());
  const auto length = [&](int from, int to) {
    int sum = 0;
    for (int i = from; i < to; ++i) sum += kept[static_cast<std::size_t>(i)].width + (i > from ? 14 : 0);
    return sum;
  };
  int split = 0;  // the prompts on the upper row
  if (length(0, count) > right - left && count >= 2) {
    int best = -1;
    // Tries each place to break and keeps the one whose longer row is shortest. Widths 50, 60, 70
    // and 80 with gaps of 14 give 238, 164 and 208, so two prompts go on each row. A tie keeps the
    // earlier break.
    for (int s = 1; s <= count - 1; ++s) {
      const int longer = std::max(length(0, s), length(s, count));
      if (best < 0 || longer < best) {
        best = longer;
        split = s;
      }
    }
  }
  // Placed from the last prompt to the first, so x is the right edge of the next one. With split
  // at 0 the restart below is never reached.
  int x = right;
  for (int i = count - 1; i >= 0; --i) {
    if (i == split - 1) x = right;  // the upper row starts again at the right
    const Kept& k = kept[static_cast<std::size_t>(i)];
    x -= k.width;
    Widget* w = rWidget(x, i < split ? kLegendUpper : kLegendLower, k.width, 18, &Frontend::drawRePrompt, k.prompt->label);
    x -= 14;
    w->value = k.prompt->keys;
    w->kind = k.prompt->tag;
    w->drawKey = 950 + 3 * i;
    if (k.prompt->action) reClick(w, k.prompt->action);
  }
  return split > 0 ? kLegendUpper : kLegendLower;
}

void Frontend::remakeGallery(const GalleryText& t) {
  if (ddKey != "gallery") ddRow = -1;
  remakePage(kGallery, "gallery", true);
  remakeRebuild = [this] { screenGallery(); };
  galleryView = true;
  root->draw = &Frontend::drawReRoot;
  const int W = logicalWidth;
  const GalleryMetrics g = galleryMetrics(W);
  const int m = g.m, c = g.c, f = g.f, F = g.F;

  int* view = galleryViewRect;
  if (t.uiHidden) {
    view[0] = 0, view[1] = 0, view[2] = W, view[3] = 480;
  } else {
    // The view lies between the list and the file, or runs to the right margin when the file is
    // closed. At a width of 854 it starts at 204 and is 350 or 620 wide.
    view[0] = m + c + 12, view[1] = 26, view[3] = 400;
    view[2] = (t.infoShown ? F - 14 : W - m) - view[0];
  }
  hintX = view[0] + view[2] / 2;
  hintY = 8;
  hintWidth = std::max(view[2], 260) - 60;

  // The inner function holds the code by value, since the widgets call it long after this method
  // has returned.
  const auto send = [this](int code) { return [this, code] { reGallerySend(code); }; };
  // Back has to stay last: the branch for the hidden interface overwrites the last prompt. Prompts
  // with a null action are shown but take no click.
  std::vector<RePrompt> prompts = {
      {"Drag|RS", "Rotate", nullptr, 0},
      {"Wheel|LT/RT", "Zoom", nullptr, 0},
      {"R-Drag|LS", "Pan", nullptr, 0},
      {"L|-", "Light", send(14), 0},
      {"Space|X", t.playing ? "Pause" : "Play", send(4), 0},
      {"M|Y", "Next Motion", send(3), 0},
      {"T|Start", "Hide UI", send(11), 0},
      {"B|View", "Background", send(7), 0},
      {"H|-", "Blood / Damage", send(34), 0},
      {"Esc|B", "Back", send(6), 1},
  };
  const std::string counter = std::to_string(t.index + 1) + " / " + std::to_string(t.count);

  // Cleared before the early return below, so that no edges of an earlier build remain while the
  // interface is hidden.
  std::fill(std::begin(galleryEdges), std::end(galleryEdges), 0);
  if (t.uiHidden) {
    // Removed because code 11 is also what "Show UI" sends, on the prompt that takes Back's place.
    prompts.erase(std::remove_if(prompts.begin(), prompts.end(), [](const RePrompt& p) { return p.label == "Hide UI"; }),
                  prompts.end());
    prompts.back() = {"T/Esc|Start/B", "Show UI", send(11), 0};
    const int none[4] = {0, 0, 0, 0};
    // Both layers are emptied explicitly; otherwise they would keep the painters of the previous
    // build.
    reSetLayer(0, "", "", none, 1, nullptr);
    reSetLayer(1, "", "", none, -1, nullptr);
    reLabel(m, 426, 300, 16, t.name, 0xFFF2E6, 0, 13);
    reLabel(m, 448, 300, 9, t.group + "   " + counter, 0x8E867E, 0, 14);
    reLegend(prompts, m + 310, W - m);
    if (!t.problem.empty()) reLabel(0, 234, W, 12, t.problem, 0xC4BDB5, 1, 0);
    return;
  }

  reColumn(t, t.category);

  const int n = static_cast<int>(t.entries.size());
  // Category and index in one number. When it changes, the scrolled position is dropped and the
  // list follows the entry again.
  const int key = t.category * 100000 + t.index;
  if (galleryListKey != key) {
    galleryListKey = key;
    galleryListTop = -1;
  }
  galleryListSize = n;
  const int last = n >= 10 ? n - 9 : 0;
  // Keeps three entries above the current one where possible: of 20 entries, index 10 starts the
  // list at 7 and index 15 at 11, the last start that fills nine rows.
  int top = t.index < 3 ? 0 : std::min(last, t.index - 3);
  if (galleryListTop >= 0) top = std::min(galleryListTop, last);
  galleryListRect[0] = m - 4, galleryListRect[1] = 244, galleryListRect[2] = c + 8, galleryListRect[3] = 169;

  reLabel(m, 228, c, 10, t.group, tint(0xC8241A), 0, 41);
  reLabel(m, 228, c, 10, counter, 0x8E867E, 2, 42);
  rWidget(m, 243, c, 2, &Frontend::drawReRule, "");
  for (int j = 0; j < 9 && top + j < n; ++j) {
    const std::size_t e = static_cast<std::size_t>(top + j);
    // These widgets carry the clicks and help, while paintGalleryList paints the names. Both must
    // use the same nine rows, 17 apart from 250.
    Widget* row = rWidget(m - 4, 250 + 17 * j, c + 4, 16, &Frontend::drawReRow,
                          e < t.entryNames.size() ? t.entryNames[e] : std::string());
    row->drawKey = 300 + j;
    const bool current = top + j == t.index;
    row->help = current ? "Shown now" : "Show this one (Q / E: the one before / after)";
    // Sends the value stored in entries, not the place in the list; the 1000 keeps it clear of the
    // page's small command codes.
    if (!current) reClick(row, send(1000 + t.entries[e]));
  }
  {
    // The id changes with the category only. The signature also holds the index, the first row,
    // the accent colour and the names, so a change in the list shows there.
    const std::string id = "c" + std::to_string(t.category);
    std::string signature = id;
    signature.append("|").append(std::to_string(t.index)).append("|").append(std::to_string(top));
    signature.append("|").append(std::to_string(accentColour));
    for (const std::string& name : t.entryNames) signature.append("|").append(name);
    const int rect[4] = {m - 4, 244, c + 8, 169};
    reSetLayer(1, id, signature, rect, -1,
               [this, names = t.entryNames, index = t.index, top, n, m, c] { paintGalleryList(*this, names, index, top, n, m, c); });
  }
  if (n > 9)
    scrollBar(
        root, m + c - 6, 250, 7, 152, top, 9, n,
        [this](int first) {
          // The entry key is unchanged in the rebuild, so the position set here is kept.
          galleryListTop = first;
          screenGallery();
        },
        false);

  // Added after the hidden branch has returned, so these two prompts appear only together with the
  // list and the column.
  prompts.insert(prompts.begin(), {{"Q/E|LB/RB", "Entry", nullptr, 0}, {"Tab|L3", "Category", nullptr, 0}});
  galleryEdges[0] = m + c;
  galleryEdges[1] = t.infoShown ? F : 0;
  galleryEdges[2] = reLegend(prompts, m, W - m);

  if (!t.problem.empty()) reLabel(view[0], view[1] + view[3] / 2 - 6, view[2], 12, t.problem, 0xC4BDB5, 1, 51);

  if (!t.infoShown) {
    // Matches the width reLegend would give: a key box of 19, a gap of 6 and 2 to spare.
    const int d = static_cast<int>(std::ceil(rTextWidth("Show the file", 10) + 25)) + 2;
    Widget* show = rWidget(W - m - d, 26, d, 18, &Frontend::drawRePrompt, "Show the file");
    show->value = "I|-";
    show->drawKey = 52;
    reClick(show, send(12));
    const int none[4] = {0, 0, 0, 0};
    reSetLayer(0, "", "", none, 1, nullptr);
    return;
  }

  const int p = std::clamp(t.panel, 0, 2);
  const std::vector<Opt> rows = panelRows(t, p);
  const int k = static_cast<int>(rows.size());
  // The rows end just above 396 and grow upwards. Tabs, rule, layer and file bottom all subtract
  // the same 15 * k, so they move together: five rows start at 321 with the tabs at 303.
  const int Y = 396 - 15 * k;
  float x = static_cast<float>(F);
  for (int tab = 0; tab < 3; ++tab) {
    const float width = rTextWidth(kPanels[tab], 10) + 22;
    const int tx = static_cast<int>(x), tw = static_cast<int>(width);
    reLabel(tx, 378 - 15 * k, tw, 10, kPanels[tab], tab == p ? tint(0xC8241A) : 0x8E867E, 0, 59 + tab)->help = kTabHelp;
    // An undrawn widget over the label that takes the click, higher than the text and starting 6
    // to its left.
    Widget* area = rWidget(tx - 6, 372 - 15 * k, tw, 22, nullptr, "");
    area->help = kTabHelp;
    reClick(area, send(36 + tab));
    if (tab == p) rWidget(tx, 390 - 15 * k, static_cast<int>(width - 22), 1, &Frontend::drawReRule, "");
    x += width;
  }
  if (p == 2 && !t.damageNote.empty()) reLabel(F, 398, f, 8, t.damageNote, 0x8E867E, 0, 58);
  for (int z = 0; z < k; ++z) {
    const Opt& o = rows[static_cast<std::size_t>(z)];
    Widget* row = rWidget(F, Y + 15 * z, f, 14, &Frontend::drawReOpt, o.label);
    row->value = o.value;
    row->help = o.help;
    row->drawKey = 600 + 3 * z;
    row->row = o.enabled ? 4 : 1;
    if (!o.enabled) continue;
    const int forward = o.forward, back = o.back;
    // The strip from 11 left of the arrow's position to 6.6 right of it means back, the rest of
    // the row forward: with the arrow at 700, pointer positions 690 to 706 go back. The row is
    // read before the send, which rebuilds the page.
    reClick(row, [this, row, forward, back] {
      const float a = reOptLeftArrow(*row);
      const float px = static_cast<float>(pointerX);
      reGallerySend(px > a - 11 && px < a + 6.6f ? back : forward);
    });
    row->remakeActionA = [this, back](Widget&) { reGallerySend(back); };
    row->remakeActionB = [this, forward](Widget&) { reGallerySend(forward); };
  }

  GalleryCardCopy card;
  if (galleryCard) {
    if (const std::vector<std::uint8_t>* picture = galleryCard(); picture && picture->size() >= 4) {
      // The picture starts with its width and height, two bytes each with the low byte first, then
      // four bytes per pixel: bytes 64 and 1 make 320. A picture shorter than its size calls for
      // is left out.
      const int w = (*picture)[0] | (*picture)[1] << 8, h = (*picture)[2] | (*picture)[3] << 8;
      if (w > 0 && h > 0 && picture->size() >= std::size_t(w) * std::size_t(h) * 4 + 4) {
        card.width = w;
        card.height = h;
        card.pixels.assign(picture->begin() + 4, picture->begin() + 4 + std::ptrdiff_t(w) * h * 4);
      }
    }
  }
  const std::string id = "e" + t.key;
  // Gathers the entry's texts, the accent colour, whether there is a card, and Y, because the
  // number of settings rows changes the room the file is laid out in.
  std::string signature = id;
  signature.append("|").append(t.text).append("|").append(t.facts).append("|").append(t.where).append("|");
  signature.append(t.group).append(std::to_string(t.index)).append("/").append(std::to_string(t.count)).append("|");
  if (card.width > 0) signature.append("card");
  signature.append(std::to_string(accentColour)).append("|b").append(std::to_string(Y));
  // Eight units wider than the file on each side, and ending 14 below the bottom given to the
  // painter: with five rows, at 301 against 287.
  const int rect[4] = {F - 8, 20, f + 16, 356 - 15 * k};
  // The file ends above the settings tabs.
  const int bottom = std::min(m + 370, 362 - 15 * k);
  // The entry's text is captured by value and the card moved in, as the painter may run after both
  // are gone.
  reSetLayer(0, id, signature, rect, 1,
             [this, t, card = std::move(card), F, f, bottom] { paintGalleryFile(*this, t, card, F, f, bottom); });
}

}  // namespace vesk::game
