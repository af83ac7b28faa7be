// The front end object: loading its two sprite sets, the look and the
// language switches that rebuild the current page, the remake width taken
// from the view's aspect, the gallery's view rectangle and the canvas size.
#include "game/frontend/frontend.h"

#include <algorithm>
#include <cmath>

#include "game/frontend/page_canvas.h"
#include "game/frontend_remake/gpu_layers.h"
#include "game/frontend/remake_layers.h"

namespace vesk::game {

namespace {

constexpr int kHeight = 480;
constexpr int kClassicWidth = 640;
constexpr int kRemakeWidthMax = 1200;
constexpr float kWidestAspect = 2.5f;

// The sprites the menus cannot do without, and the checks that tell a
// sprite file of another release (or a damaged one) from the 1998 one.
constexpr int kSized[] = {211, 249, 446};
constexpr int kFont[] = {446, 605, 35, 447};
constexpr int kFontHeight = 24;
constexpr int kCursor[] = {249, 211};
constexpr const char* kPicturesMissing = "SPRITE/SPR.RBH: the menu pictures are missing";
constexpr const char* kFilesNamed = "SPRITE/SPR.RBH and ART/STAGE1/CREATURE/BIGGER.VMC";
constexpr const char* kFontWrong =
    ": the menu font does not match the 1998 PC release's (another version, or damaged)";
constexpr const char* kCursorWrong =
    ": the menu cursor does not match the 1998 PC release's (another version, or damaged)";

// The pages that a change of look or of language builds again, by id; a
// page that is not listed is built only by its own callers.
struct PageBuild {
  int first, last;
  void (*build)(Frontend& f, int id);
};
const std::vector<PageBuild> kPageBuilds = {
    {Frontend::kMainMenu, Frontend::kMainMenu, [](Frontend& f, int) { f.screenMainMenu(); }},
    {Frontend::kOptions, Frontend::kOptions, [](Frontend& f, int) { f.screenOptions(); }},
    {Frontend::kBossMode, Frontend::kBossMode, [](Frontend& f, int) { f.screenBossMode(); }},
    {Frontend::kHighScores, Frontend::kHighScores, [](Frontend& f, int) { f.screenRanking(); }},
    {Frontend::kChapters, Frontend::kChapters, [](Frontend& f, int) { f.screenChapters(); }},
    {Frontend::kPcMode, Frontend::kPcMode, [](Frontend& f, int) { f.screenPcMode(); }},
    {Frontend::kGallery, Frontend::kGallery, [](Frontend& f, int) { f.screenGallery(); }},
    {Frontend::kScenes, Frontend::kScenes, [](Frontend& f, int) { f.screenScenes(); }},
    {Frontend::kJukebox, Frontend::kJukebox, [](Frontend& f, int) { f.screenJukebox(); }},
    {Frontend::kQuit, Frontend::kQuit, [](Frontend& f, int) { f.screenQuit(); }},
    {Frontend::kPlayers, Frontend::kPlayers, [](Frontend& f, int) { f.screenPlayers(); }},
    {Frontend::kBossTimesFirst, Frontend::kBossTimesLast,
     [](Frontend& f, int id) { f.screenBossTimes(id - 30, -1); }},
    {Frontend::kSettingsList, Frontend::kSettingsList, [](Frontend& f, int) { f.screenExtras(); }},
};

int roundedScaled(int units, float scale) {
  return int(std::lround(double(units) * double(scale)));
}

// A splash stage that shows a picture of its own takes the remake canvas.
bool customSplash(const Frontend& f) {
  return (f.splashStage == 0 || f.splashStage == 1) && !f.splashSlot[f.splashStage].pixels.empty();
}

}  // namespace

Frontend::Frontend() : layers(std::make_unique<RemakeLayers>()) {}

// Members go in reverse order of declaration; the widgets first, one by one
// from the last made to the first.
Frontend::~Frontend() {
  while (!widgets.empty()) widgets.pop_back();
}

bool Frontend::load(const std::string& pcDir, std::string& error) {
  if (!menuSprites.load(pcDir, error, 1, 0, "MENU")) return false;
  std::string titleError;
  if (!titleSprites.load(pcDir, titleError, 1, 0, "TITLE")) titleSprites = menuSprites;
  if (!std::all_of(std::begin(kSized), std::end(kSized),
                   [&](int n) { return menuSprites.width(n) > 0; })) {
    error = kPicturesMissing;
    return false;
  }
  if (!std::all_of(std::begin(kFont), std::end(kFont), [&](int n) {
        return menuSprites.drawable(n) && menuSprites.height(n) == kFontHeight;
      })) {
    error = std::string(kFilesNamed) + kFontWrong;
    return false;
  }
  if (!std::all_of(std::begin(kCursor), std::end(kCursor),
                   [&](int n) { return menuSprites.drawable(n); })) {
    error = std::string(kFilesNamed) + kCursorWrong;
    return false;
  }
  return true;
}

void Frontend::start() {
  attractWanted = false;
  clickAnim = -1;
  pointerX = pointerY = 5;
  clickFrame = clickState = 0;
  mainGroup = 0;
  // A new visit of the menus: the main menu is a page newly entered, which
  // places the keys' focus afresh, even when the menus were left from it
  // (the attract that the main menu started).
  pageName.clear();
  if (menuSound) {
    menuSound(1);
    menuSound(menuSong);
  }
  screenMainMenu();
}

bool Frontend::cdOpen() const {
  return listRow >= 0 && pageLook == 1 && pageId == kSettingsList && listTitle == rowsTitle;
}

bool Frontend::dropdownOpen() const { return (pageLook == 2 && ddRow >= 0 && ddKey == pageName) || cdOpen(); }

void Frontend::setStyle(int newStyle) {
  if (newStyle == style) return;
  style = newStyle;
  const int id = pageId;
  for (const PageBuild& p : kPageBuilds)
    if (id >= p.first && id <= p.last) {
      p.build(*this, id);
      return;
    }
}

void Frontend::langChanged() {
  colourCache.clear();
  emptyTextTiles();
  emptyLayers();
  // The sliding panels are drawn afresh in the new language, without a slide.
  if (gpu)
    for (GpuLayers::AnimPanel& p : gpu->animPanels) p.shownId = p.renderedKey = p.wantedId = p.contentKey = {};
  const int shown = style;
  style = -1;
  setStyle(shown);
}

int Frontend::remakeWidthFor(float aspect) {
  if (!(aspect > 0)) return kClassicWidth;
  const int w = aspect < 4.0f / 3.0f ? kClassicWidth
                                     : int(std::lround(std::min(aspect, kWidestAspect) * float(kHeight)));
  return std::clamp(w & ~1, kClassicWidth, kRemakeWidthMax);
}

void Frontend::setViewAspect(float aspect) {
  if (!(aspect > 0)) return;
  const int w = remakeWidthFor(aspect);
  if (w == remakeWidth) return;
  const int old = std::max(remakeWidth, 1);
  remakeWidth = w;
  if (pageLook != 2 || !remakeRebuild) return;
  pointerX = int(std::lround(double(pointerX) * w / old));
  const std::function<void()> rebuild = remakeRebuild;
  rebuild();
}

const int* Frontend::galleryRect() {
  // The remake Gallery page keeps its own view rectangle.
  if (pageLook >= 2 && pageId == kGallery && galleryView) return galleryViewRect;
  constexpr int kX = 158, kY = 44, kW = 474, kShortH = 262, kTallH = 338;
  const int r[4] = {galleryMirrored ? kClassicWidth - kX - kW : kX, kY, kW,
                    galleryShort ? kShortH : kTallH};
  std::copy(std::begin(r), std::end(r), galleryRectOut);
  return galleryRectOut;
}

bool Frontend::classicBackdrop() const {
  return style == 1 && pageLook == 1 &&
         (pageId == kScenes || (pageId == kGallery && !galleryOpaque && !galleryNoMenu));
}

int Frontend::canvasPixelsW() const {
  return customSplash(*this) ? roundedScaled(remakeWidth, scale) : pageCanvasW(*this);
}

int Frontend::canvasPixelsH() const {
  return customSplash(*this) ? roundedScaled(kHeight, scale) : pageCanvasH(*this);
}

}  // namespace vesk::game
