// The menu front end: one object that owns the current page's widget tree,
// knows which page is shown and in which look, takes one frame of menu input
// at a time and draws the page on the CPU into an RGBA picture that the
// program shows over the 3D view. Everything that leaves the menus goes
// through a callback the program sets once; an empty callback is a feature
// this run does not offer. Main thread only.
//
// The members are spread over several files by subject (the object and its
// pages, the widget tree, the frame cycle, classic text, the pointer, the
// pages themselves); each section below names its subject.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "assets/pc_sprites.h"
#include "game/frontend/frontend_input.h"
#include "game/frontend/jukebox_page.h"

namespace vesk::render {
class TtfText;
}

namespace vesk::game {

class Frontend;
struct SightArt;

// One node of a page's widget tree. Behaviour is two member pointers of the
// front end and one callback; there are no widget subclasses.
struct Widget {
  int kind = 0;  // 1: the page's Back widget
  std::uint32_t flags = 0;
  int x = 0, y = 0;  // relative to the parent's frame
  int w = 0, h = 0;  // 0: the parent's size
  std::int16_t id = -1;       // PC label number, or MENU sprite number
  std::int16_t hoverId = -1;  // image widgets: the sprite while hovered
  std::string text;
  Widget* firstChild = nullptr;
  Widget* next = nullptr;
  int row = 0;
  std::string help;
  bool spreadHover = false;
  bool focusable = false;
  int drawKey = 0;
  std::string value;
  std::function<void(Widget&)> remakeActionA, remakeActionB;
  std::uint32_t tint = 0;  // 0x00RRGGBB, 0 none
  bool preTranslated = false;
  bool rtlMirror = false;
  float textScale = 1.0f;
  int maxTextWidth = 0;
  bool fitWithTrueType = false;
  bool hidden = false, hiddenToo = false;
  std::function<void(Widget&)> onActivate;
  void (Frontend::*draw)(Widget&) = nullptr;
  bool (Frontend::*hit)(Widget&, int x, int y) = nullptr;
};

// Widget flags.
enum WidgetFlag : std::uint32_t {
  AlignRight = 0x0004,
  AlignBottom = 0x0010,
  CentreX = 0x0020,
  CentreY = 0x0040,
  ImageMark = 0x0080,
  TextMark = 0x0100,
  Active = 0x0800,
  UsesId = 0x1000,
  OwnText = 0x2000,
  Blink = 0x4000,
  Hovered = 0x40000,
};

class Frontend {
 public:
  // Nested types, each defined with its subject.
  // A text the language check found too wide for its box.
  struct Overflow {
    std::string text;  // as drawn
    int amount = 0;    // pixels beyond the limit, -1 for text that is not UTF-8
    std::string where;  // "screen <id>", with " (<page title>)" when titled
  };
  struct MainItem;
  // One row of a high-score or best-time table. A blank row (past the end
  // of a table) is the default record.
  struct RankRow {
    std::string name;
    std::string detail;  // e.g. a best time as m:ss:hh; "-" or empty: none
    std::int32_t value = 0;       // the score, or the time in milliseconds
    std::int32_t character = -1;  // PC Mode character, -1 on other tables
    bool twoColumns = false;      // shown as name and detail only
  };
  // One settings row: texts and callbacks bound to the settings being
  // edited. An empty callback is a feature the row does not have.
  struct Extra {
    std::string label;
    std::function<std::string()> value;
    std::function<void()> activate;
    std::string help;
    std::function<std::string()> note;
    std::function<bool()> experimental;
    std::function<void()> previous;
    std::vector<std::string> items;
    std::function<void(const std::string&)> chooseName;
    bool rawLabel = false;
    bool noArrows = false;
    std::function<int()> index;
    std::function<void(int)> setIndex;
    std::function<bool(int)> itemDisabled;
    std::function<bool(int choice, int, int, SightArt&)> itemArt;
    std::function<int()> number;
    std::function<void(int)> setNumber;
    std::int32_t numberMax = 100;
    std::int32_t numberStep = 10;
    std::function<std::uint32_t()> colour;
    std::function<std::string(int)> preview;
    std::vector<std::int32_t> previewItems;
    std::vector<std::string> previewCaptions;
  };
  // A vertical scroll bar of the page: its box in canvas units, the first
  // item shown, how many show at once and how many there are.
  struct ScrollBar {
    int x = 0, y = 0, w = 0, h = 0;
    int pos = 0;
    int visible = 1;  // above 0
    int total = 2;    // above visible
    std::function<void(int first)> onScroll;
  };
  // A horizontal slider bar: its box in canvas units and a value from 0 to
  // max in steps of step.
  struct SliderBar {
    int x = 0, y = 0, w = 0, h = 0;
    int value = 0;
    int max = 1;   // above 0
    int step = 1;  // at least 1
    std::function<void(int value)> onChange;
  };
  // A settings row as the settings list page shows it: its box in canvas
  // units and its index in `rows`.
  struct RowRect {
    int x = 0, y = 0, w = 0, h = 0;
    int row = 0;
  };
  struct GalleryText;
  struct ScenesText;
  using JukeboxText = game::JukeboxText;
  struct RemakeLayers;

  // One frame of the layout stack: the widget that opened it (null for the
  // root) and its absolute box.
  struct LayoutFrame {
    Widget* widget = nullptr;
    int x = 0, y = 0, w = 0, h = 0;
  };

  // Page ids.
  enum Page : int {
    kMainMenu = 1,
    kOptions = 2,
    kCreatureTest = 5,
    kCheat = 6,
    kBossMode = 7,
    kHighScores = 8,
    kChapters = 9,
    kNameEntry = 15,
    kPcMode = 16,
    kGallery = 17,
    kScenes = 19,
    kJukebox = 20,
    kQuit = 21,
    kPlayers = 22,
    kBossTimesFirst = 32,
    kBossTimesLast = 36,
    kSettingsList = 100,
  };

  Frontend();
  ~Frontend();
  Frontend(const Frontend&) = delete;
  Frontend& operator=(const Frontend&) = delete;

  // --- The object, its pages and callbacks -------------------------------
  bool load(const std::string& pcDir, std::string& error);
  void start();
  bool cdOpen() const;
  // A drop-down list is open on the page shown: a remake list opened on this
  // page, or the classic settings list's (`cdOpen`).
  bool dropdownOpen() const;
  void setStyle(int style);
  void langChanged();
  void setViewAspect(float aspect);
  // The remake canvas's width in units for a window's aspect: 640 below
  // 4:3, else the aspect (at most 2.5) times 480, even, at most the widest.
  static int remakeWidthFor(float aspect);
  const int* galleryRect();
  bool classicBackdrop() const;
  int canvasPixelsW() const;
  int canvasPixelsH() const;
  // The settings list page's drop-down list, as far as `cdOpen` reads it:
  // the row whose list is open (-1 none) and the page title it was opened
  // under. The list page itself keeps the rest of its state.
  int listRow = -1;
  std::string listTitle;

  // --- The widget tree, the layout stack and the walks --------------------
  Widget* widgetNew();
  void addChild(Widget* parent, Widget* child);
  void freeTree();
  void setRect(Widget* w, int x, int y, int width, int height);
  void setLabel(Widget* w, int label, std::uint32_t style);
  void setText(Widget* w, const std::string& text, std::uint32_t style);
  void setImage(Widget* w, int sprite, int hoverSprite, std::uint32_t style);
  void setHandlers(Widget* w, std::function<void(Widget&)> callback, bool (Frontend::*hitTest)(Widget&, int, int));
  void stackReset();
  void push(Widget* w);
  void absRect(const Widget* w, int& x, int& y, int& width, int& height) const;
  void hoverWalk(Widget* first);
  void drawWalk(Widget* first);
  void activateWalk(Widget* first);
  void drawW(Widget& w);
  void activate();
  bool hitText(Widget& w, int x, int y);
  bool hitRect(Widget& w, int x, int y);
  bool hitImage(Widget& w, int x, int y);
  void drawImage(Widget& w);
  void blit(int sprite, int x, int y);
  void drawMirrored(int sprite, int x, int y);
  bool widgetCentre(const std::string& text, int& x, int& y);
  std::string focusText();

  // --- The frame cycle ----------------------------------------------------
  void update(const FrontendInput& in, unsigned now);
  void frame(std::vector<std::uint8_t>& picture);
  void render(std::vector<std::uint8_t>& picture);
  void escapeKey();
  // The hand's frame; `inputMs` is the `inputClock` time of its idle attract.
  void pointerFrame(const FrontendInput& in, unsigned inputMs);
  void clickFrames(unsigned now);
  void splashStart(unsigned now, bool second, bool onlyWithPicture);
  void splashTick(const FrontendInput& in, unsigned now);
  void secretCodes(const FrontendInput& in);  // the hidden codes of the main menu

  // --- Splash screens -----------------------------------------------------
  void setCustomSplash(int slot, std::vector<std::uint8_t> pixels, int w, int h);
  void splashCustomDraw(std::vector<std::uint8_t>& canvas);
  void splashRemake(std::vector<std::uint8_t>& canvas);

  // --- Classic text, glyphs and the label table ---------------------------
  static std::string label(int id);
  int glyph(unsigned char c, unsigned style) const;
  void measure(const std::string& text, unsigned style, int& w, int& h);
  void measureRaw(const std::string& text, unsigned style, int& w, int& h);
  void drawText(Widget& w);
  void drawTextLit(Widget& w);
  void drawSmall(const std::string& text, int y, bool dim);
  void drawSmallRaw(const std::string& text, int y, bool dim);
  // The TrueType pixel size for a classic style whose line is h high.
  static float classicEm(unsigned style, int h, const render::TtfText* font);
  // UTF-8 as single bytes: code points below 256 as themselves, others "?".
  static std::string pcBytes(const std::string& text);
  void ttfDraw(const std::string& text, unsigned style, int x, int y, int lineHeight, float narrow, bool dim,
               const render::TtfText* font);
  std::uint32_t fontColour(unsigned style);
  void langOverflow(const std::string& text, int x, int width, int boxWidth);
  void recordTexts();
  int experimentalTag(Widget* parent, int x, int y, int right);

  // --- The pointer hand, the help line and the tab strip ------------------
  void drawCursor();
  void drawHand(int x, int y);
  void drawHelp();
  std::string hintFor();
  // The page's hint line, small, centred and dimmed at y 469; while a VR
  // prompt style is shown, with that controller's button names.
  void drawHint();
  void tabStrip(Widget* parent, int y, int current);

  // --- Settings rows -------------------------------------------------------
  // Sets row `row` of `rows` to its choice `item`: nothing for a choice that
  // is not there or is disabled; else by position, by name, or by stepping
  // the row until its value names the choice.
  static void pickChoice(std::vector<Extra>& rows, int row, int item);

  // --- The settings list page ---------------------------------------------
  // Builds the page from `rows`, `rowsTitle`, `rowsCategory` and `rowsBack`,
  // after `addRows` adapted the rows; every handler of the page builds it
  // again, so what it shows always comes from the rows' callbacks.
  void screenExtras();
  // Opens the drop-down list of a row's choices (on the row's page).
  void openList(int row);
  void cdClose();
  // The page's own part of a frame's input: the pointer, the right click
  // that opens or closes a row's list, and the wheel.
  void settingsListInput(const FrontendInput& in);
  void drawSwatch(Widget& w);
  // The page state that outlives its builds: the title of the last build,
  // the first choice shown in the open list (-1: placed afresh around the
  // current choice) and the boxes of the rows shown.
  std::string shownTitle;
  int listTop = 0;
  std::vector<RowRect> rowRects;

  // --- Pictures of a settings row's choices --------------------------------
  // The picture of a choice of row `row` of `artRows` (null for none), made
  // by the row's `itemArt` and kept under `artKey`, so that a change of the
  // values it depends on makes new pictures.
  std::shared_ptr<const SightArt> rowArt(int row, int choice, int seat, int height);
  void drawCItemIcon(Widget& w);
  // A crosshair picture in the classic canvas with its hotspot at (cx, cy),
  // shrunk to fit a box of `box` units.
  void cSightArt(const SightArt& art, int cx, int cy, int box);
  const std::vector<Extra>* artRows = nullptr;
  std::string artKey;
  int rangeSeat = 0;  // the seat whose sight the crosshair pictures show
  std::map<std::string, std::shared_ptr<const SightArt>> artCache;

  // --- Scroll bars and slider bars -----------------------------------------
  void scrollBar(Widget* parent, int x, int y, int w, int h, int pos, int visible, int total,
                 std::function<void(int)> onScroll, bool append);
  void sliderBar(Widget* parent, int x, int y, int w, int h, int value, int max, int step,
                 std::function<void(int)> onChange);
  static void sbThumb(const ScrollBar& b, int& top, int& length);
  bool scrollBarInput(const FrontendInput& in);
  void drawCScroll(Widget& w);
  void drawCSlider(Widget& w);
  // The remake look's bars: a dark rounded track with a red thumb, and a
  // red-filled track with a light knob.
  void drawRScroll(Widget& w);
  void drawRSlider(Widget& w);
  void freeBars();
  // One 0xRRGGBB pixel blended into the classic canvas at alpha (0 to 1).
  void rangePut(int x, int y, unsigned colour, float alpha);

  // --- Page builders -------------------------------------------------------
  void screenMainMenu();
  void screenBossMode();
  void screenRanking();
  void screenChapters();
  void screenNameEntry(const std::string& scoreText, int seat);
  void screenQuit();
  void screenPlayers();
  // Makes `w` clickable: the action runs with the walk stopped, since it may
  // replace the page.
  void setAction(Widget* w, std::function<void()> action,
                 bool (Frontend::*hitTest)(Widget&, int, int) = &Frontend::hitText);
  // The main menu's entries, shared by both looks, and its version tag.
  std::vector<MainItem> mainMenuItems();
  std::string mainMenuHead();
  void addVersionTag();
  // The players question and its choices, shared by both looks.
  void askPlayers(const std::string& title, std::function<void()> start, std::function<void()> back);
  std::string pickSeatText(int seat) const;
  void pickPlayers(int n, bool placeHandAgain);
  void pickSeat(int seat);
  void pickStart();
  void screenBossTimes(int boss, int from);

  // --- Chapters, ranking and boss pages -----------------------------------
  void addBossArrows(Widget* parent, int boss);
  void drawCBox(Widget& w);

  // --- The classic Options page and its volume sliders ------------------
  void screenOptions();
  // Steps option `type` by `dir` (+1 or -1) and calls nothing: 0 difficulty,
  // 1 starting lives, 2 continues, 3 auto reload, 4 blood colour, 5 sound
  // effects volume, 6 music volume, 100 most lives.
  void optionsStep(int type, int dir);
  // The shown text of option `type` (the types of `optionsStep`).
  std::string optionsValue(int type) const;
  // The remake look's rows of the Options page, bound to the same values.
  std::vector<Extra> optionsRows();
  bool hitSlider(Widget& w, int x, int y);
  void clickSlider(Widget& w);
  void drawSlider(Widget& w);

  // --- The Jukebox page ----------------------------------------------------
  // Builds the page from a fresh record of `jukeboxText`; every control
  // sends its action code through `jukeboxCommand`, and the page is built
  // again after it.
  void screenJukebox();
  // Once a frame while the page is shown: nothing when the record shows the
  // same, else an update in place where the page allows one, else a build.
  void refreshJukebox();
  // The live widgets of a remake page updated from `t`; false when the page
  // must be built again.
  bool jukeboxInPlace(const JukeboxText& t);
  // The progress bar (value 0 to 1000) or, for a negative value, the panel
  // behind the now-playing lines.
  void drawJukeboxBar(Widget& w);
  // What every control of the page ends in: the action code goes to
  // `jukeboxCommand`, then the main menu follows leaving, else the page is
  // built again while it is still the one shown.
  void jukeboxSend(int code);
  // A click on the bar `w`: a seek to the pointer's column.
  void jukeboxSeek(Widget& w);
  JukeboxSigs jukeboxSigs;
  // The page's Info switch: labels and details shown; kept for the run.
  bool jukeboxInfo = false;
  // A remake page's live widgets: the time text, the bar, the list rows
  // with their row numbers; none after any change of page.
  Widget* jukeboxTime = nullptr;
  Widget* jukeboxBar = nullptr;
  std::vector<std::pair<Widget*, int>> jukeboxRows;

  // --- The Gallery and Scenes pages ----------------------------------------
  // Page 17 frames the gallery's 3D view, page 19 chooses a cut-scene to
  // replay. Both are built from a fresh `galleryText` / `scenesText` record
  // (gallery_text.h) at every build; every control sends one action code
  // through `galleryCommand` / `scenesCommand` and then builds the page again
  // (or opens the main menu). The pages keep no state of their own beyond
  // the few members at the end of this section.
  void screenGallery();
  void screenScenes();
  // The category column of both pages: a row per name and "Cut-scenes".
  void galleryColumn(Widget* parent, const std::vector<std::string>& names, int selected);
  // A category row's click: the gallery opened when it is not (from the
  // Scenes page), the category chosen, the Gallery page built.
  void galleryCategory(int category);
  // What every coded control of the classic pages ends in.
  void gallerySend(int code);
  void scenesSend(int code);
  // Makes the widget's box fully transparent in the classic canvas, so that
  // the 3D view under the menu shows through.
  void drawHole(Widget& w);
  // Mirrors the root's children left to right for a right-to-left language.
  void mirrorPage(Widget* root);
  // `text`, translated when translation applies, broken into lines: by the
  // language's display columns when a language file is in use, else by
  // `breaker`.
  using LineBreaker = std::vector<std::string> (*)(const std::string&, std::size_t);
  std::vector<std::string> wrapTr(const std::string& text, std::size_t width, LineBreaker breaker) const;
  // The gallery's portraits layout on the classic canvas, added to `root`.
  void screenGalleryRemake(const GalleryText& text, Widget* root);

  // The canvas painters of the portraits layout: a translucent panel
  // (`kind` its 0xAARRGGBB colour, `id` 0 plain, 1 torn edges, 2 bordered),
  // an entry's thumbnail tile (`kind` the entry, `id` bit 0 selected), the
  // card picture in a frame and a row of page dots (`kind` the count, `id`
  // the current one).
  void drawFill(Widget& w);
  void drawTile(Widget& w);
  void drawCard(Widget& w);
  void drawDots(Widget& w);
  // The remake painters of the Gallery and Scenes pages: a rule fading to
  // the right, a category row (`row` bit 0 selected, bit 1 dimmed), a list
  // row's hover, a key prompt (`value` "key|pad"), a settings row (`value`
  // the value; `row` bit 0 dimmed, bit 2 arrows), a button (`row` 1 the
  // primary one) and the Scenes page root's edge shading.
  void drawReRule(Widget& w);
  void drawReCat(Widget& w);
  void drawReRow(Widget& w);
  void drawRePrompt(Widget& w);
  void drawReOpt(Widget& w);
  void drawReButton(Widget& w);
  void drawReRoot(Widget& w);
  // The x of the left arrow's centre of a `drawReOpt` row.
  float reOptLeftArrow(Widget& w);
  // `text` shortened with ".." until it is at most `room` units wide at
  // `size`, cut only at UTF-8 character starts.
  std::string reFit(const std::string& text, float size, float room) const;

  // The remake look's Gallery and Scenes pages. One prompt of a button
  // legend: the key and the pad button ("key|pad", pad "-": none), what it
  // does, its click (empty: none) and the widget number (1: the back one).
  struct RePrompt {
    std::string keys;
    std::string label;
    std::function<void()> action;
    int tag = 0;
  };
  void remakeGallery(const GalleryText& text);
  void remakeScenes(const ScenesText& scenes, const GalleryText& gallery);
  // The category column ("Cut-scenes" is the row after the last category)
  // and the button legend, right-aligned at `right` within `left`..`right`,
  // on one row or, when it does not fit, two; the legend's top is returned.
  void reColumn(const GalleryText& text, int selected);
  int reLegend(const std::vector<RePrompt>& prompts, int left, int right);
  // What every coded control of the remake pages (and of the classic Scenes
  // page) ends in: the code to its hook, then the main menu for the page's
  // back code, else the page built again while it is still the one shown.
  void reGallerySend(int code);
  void reScenesSend(int code);
  // A remake text widget painted by `drawRText`; a click on the widget's
  // box (which also makes it take the focus).
  Widget* reLabel(int x, int y, int w, int h, const std::string& text, unsigned colour, int align, int seed);
  void reClick(Widget* w, std::function<void()> action);
  // Sets sliding layer `slot` (0 the file, 1 the list): what it shows (its
  // identity; a change slides it), its content signature (a change paints it
  // again), its rectangle in logical units, the slide's direction and its
  // painter. An empty identity and signature show nothing.
  void reSetLayer(int slot, const std::string& id, const std::string& signature, const int rect[4], int direction,
                  std::function<void()> painter);
  // Turns a mouse wheel notch (+1 up) over the remake Gallery page's list
  // into list scrolling, two rows a notch; false when the wheel is not the
  // list's. The caller builds the page again.
  bool galleryListWheel(int wheel, int x, int y);
  // The remake Gallery page's 3D view rectangle, and its entry list: the
  // first row shown (-1: follow the current entry), the entry it was kept
  // for (category * 100000 + index), its size and its rows' rectangle.
  int galleryViewRect[4] = {0, 0, 0, 0};
  int galleryListTop = -1, galleryListKey = -1, galleryListSize = 0;
  int galleryListRect[4] = {0, 0, 0, 0};
  // The edges of the remake Gallery page's panels around the view, for its
  // shade: the column's right edge, the file's left edge (0 while it is
  // hidden) and the legend's top; all 0 with the controls hidden.
  int galleryEdges[3] = {0, 0, 0};
  // The remake Scenes page's list: the first line shown, the scene it was
  // chosen for (-2: none yet) and the last start line; the actor list's
  // rectangle as the layers' painters leave it out, and each role row's
  // rectangle.
  int sceneTop = 0, sceneFor = -2, sceneLast = 0;
  int sceneListRect[4] = {0, 0, 0, 0};

  // The Scenes page: the role whose actor list is open (-1 none) and the
  // list's first shown row (-1: centred on the role's actor); whether the
  // VESK_SCENES_LIST switch was read.
  int scenesRole = -1;
  int scenesActorTop = -1;
  bool scenesListSwitchRead = false;
  // The portraits layout is shown.
  bool galleryPortraits = false;

  // --- The cheat page and the creature test page -------------------------
  void screenCheat();
  void screenCreatureTest();

  // --- The name entry page ------------------------------------------------
  void drawNameField(Widget& w);
  void nameKey(int code);
  void nameDone();

  // --- The remake look: what the core and the main loop keep for it -------
  // The front end's clock in milliseconds, advanced by every update.
  unsigned clockMs = 0;
  // Set by the main loop each frame: the remake frame goes to the GPU as
  // layers; clear, it ends as one picture in the canvas.
  bool layered = false;
  // The mouse or a gun has been used since the last key: the hand shows and
  // moves freely.
  bool pointerMode = false;
  // The button legend's device, kept current from the last input device and
  // the Button Icons setting: pad prompts (1) or key prompts (0), and the
  // pad's prompt style.
  std::uint8_t promptMode = 0;
  int promptStyle = 0;
  // Set by the program each frame before `update`: the prompt style of the
  // VR controllers while a headset session runs, else 0. From 1 it wins
  // over the last device and the Button Icons setting.
  int vrStyle = 0;
  // Set only by the screenshot harness: the legend keeps the device and
  // style it was given, whatever the input or the settings say.
  bool promptsLocked = false;
  // The Button Style setting (0 Plume icons, 1 Tolva icons, 2 or more drawn
  // buttons) and the Icon Outline setting.
  int buttonStyle = 0;
  std::uint8_t iconOutline = 0;
  // The Button Icons setting: 0 the last device's own prompts, else the pad
  // style (or the keyboard) always shown.
  int buttonIcons = 0;

  // --- The remake look: the draw target, pixel writes and colours ----------
  // Every remake primitive writes through the draw target in whole-canvas
  // pixels: pixel (x, y) lands at (x, y) - targetOrigin of `target` and is
  // dropped outside targetSize, so the same drawing lands in the canvas or
  // in an off-screen tile.
  std::vector<std::uint8_t>* target = nullptr;
  int targetOrigin[2] = {0, 0};
  int targetSize[2] = {0, 0};
  // The frame's blood colour; art drawn in red takes its hue through `tint`.
  static constexpr unsigned kAccentRed = 0xA00C08;
  unsigned accentColour = kAccentRed;
  // One pixel blended source-over (straight alpha) at canvas pixel (x, y).
  void rBlend(int x, int y, unsigned colour, float alpha);
  // `colour` with its red part moved to the accent's hue; greys stay grey.
  unsigned tint(unsigned colour) const;
  // The same rule toward any accent, for pictures made off the front end.
  static unsigned tintWith(unsigned colour, unsigned accent);
  // A sprite's RGBA pixels, fetched once and kept while the front end lives
  // (empty for a sprite the set lacks).
  const std::vector<std::uint8_t>& glyphImage(int sprite) const;
  mutable std::map<int, std::vector<std::uint8_t>> glyphImages;

  // --- The remake look: canvas drawing -------------------------------------
  // Positions and sizes are logical units, turned into canvas pixels with
  // `scale`; pixels outside the draw target are dropped.
  // A w x h RGBA picture scaled bilinearly into the rectangle (x, y, dw, dh)
  // at opacity `alpha`; the picture's alpha only masks (0 absent, else
  // present).
  void rImage(const std::vector<std::uint8_t>& rgba, int w, int h, float x, float y, float dw,
              float dh, float alpha);
  // The same at full opacity through an averaging box filter, for pictures
  // much larger than their rectangle.
  void rImageSoft(const std::vector<std::uint8_t>& rgba, int w, int h, float x, float y, float dw,
                  float dh);
  // An antialiased chevron centred at (x, y), half-extent |size|: pointing
  // down for size > 0, up for size < 0.
  void rChevron(float x, float y, float size, unsigned colour, float alpha);
  // A distressed hand print in the box x +- 0.6 size, y +- 0.6 size: red and
  // nearly opaque when `on`, else faint grey.
  void rHand(float x, float y, float size, bool on);
  // The ink for `colour` on the light paper: tinted, and darkened to a
  // luminance of at most 105.
  unsigned paperInk(unsigned colour) const;

  // --- The remake look: frame compositor -----------------------------------
  // One entry of a page's static signature: what a child of the root looks
  // like, and the area in logical units (x1, y1 exclusive) it may paint; an
  // entry with x0 not below x1 paints nothing.
  struct StaticW {
    std::string key;
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  };
  // The pixel scale from the window height: 2 to 3 in quarter steps.
  void setOutputHeight(int height);
  // One frame of a remake page: one finished picture in `target` (CPU
  // mode), or the layers of `remakeLayers` (layered mode).
  void remakeRender();
  // A dynamic part of the frame: drawn at once in CPU mode; in layered mode
  // drawn into a layer of its own over the rectangle (logical units), or
  // taken from the layer cache under a non-empty key.
  void layer(const std::string& key, float x, float y, float w, float h, const std::function<void()>& draw);
  // The help of the focused widget as the hint line, centred on hintX.
  void drawHintLine();
  // The layer key of a floating widget: its box, its row and value, and for
  // a settings preview the picture generation, the row's value and, while
  // the pictures cycle, which is large this second. Empty for a live one.
  std::string overlayKey(const Widget& w) const;
  // Ruvarad Ezavo colours the menu this frame: the CPU draws in the default
  // red and the GPU recolours it to `frameTint`.
  bool rainbowOn = false;
  unsigned frameTint = kAccentRed;
  // The rainbow blood mod's menu colour at a time (seconds), as red, green
  // and blue 0-1 in `rgb`, smoothly or in its steps; false while the mod or
  // its menu option is off (unset: off). The layered frame's colour of the
  // mod, asked at time 0, lands in `rainbowRgb`.
  std::function<bool(double seconds, float* rgb, bool smooth)> menuRainbow;
  float rainbowRgb[3] = {0, 0, 0};
  // The canvas of the frame being drawn, its size in pixels.
  std::vector<std::uint8_t>* mainTarget = nullptr;
  int frameW = 0, frameH = 0;
  // The static page as last drawn: its keys, its signature, its pixels
  // (transparent where nothing is), its version and the canvas rectangle
  // x0, y0, x1, y1 of the last partial redraw (all 0 after a full one).
  std::string baseKey, pageKey;
  std::vector<StaticW> staticSignature;
  std::vector<std::uint8_t> basePixels;
  std::uint64_t baseVersion = 0;
  int baseDirty[4] = {0, 0, 0, 0};
  // The key of the last drawn dynamic layers and their version; in CPU mode
  // the base with those layers, and that over the backdrop.
  std::string frameKey;
  std::uint64_t partsVersion = 0;
  std::vector<std::uint8_t> compositePixels, composedPixels;

  // --- The remake look: GPU layers -----------------------------------------
  // The layered frame's state: the record handed to the HUD, the frame's
  // parts, the layer cache, the splatter job, the hand sprite and the
  // animated panels (game/frontend_remake/gpu_layers.h), made on first use.
  struct GpuLayers;
  std::unique_ptr<GpuLayers> gpu;
  GpuLayers& layerState();
  // The record of the last layered frame, for Hud::drawRemake.
  const RemakeLayers& remakeLayers();
  // The layered half of `layer`, the cache's generation rule (applied
  // before the dynamic layers are drawn) and the end of a layered frame.
  void layerInto(const std::string& key, float x, float y, float w, float h, const std::function<void()>& draw);
  void layerGeneration();
  void publishLayers();
  // The splatter picture made off the main thread, one job at a time: takes
  // a finished job's picture without waiting, then starts `make` for `key`
  // when the finished picture is for another key and no job runs.
  void splatterTick(const std::string& key, int w, int h, std::function<std::vector<std::uint8_t>()> make);
  // The page splatter for `width` logical units drawn w x h canvas pixels,
  // with the splatter seed and the accent colour, through `splatterTick`
  // into `out` (none until the first job is done).
  void splatterInto(RemakeLayers& out, int width, int w, int h);
  // The two animated panels of the Gallery and Scenes pages, rendered and
  // slid once a layered frame while the gallery view is up.
  void reAnimate();
  // Set by the remake Gallery and Scenes pages while their model view is up.
  bool galleryView = false;
  // The layered frame as the HUD composes it on the GPU (always made).
  std::unique_ptr<RemakeLayers> layers;

  // --- The remake look: text -----------------------------------------------
  // A picture rendered once and copied afterwards: a text tile (x, y: its
  // offset from the text's pixel origin) or a cached layer (x, y: its canvas
  // pixel position). Pixels in the canvas format, transparent where nothing
  // was drawn.
  struct TextTile {
    int x = 0, y = 0, w = 0, h = 0;
    std::vector<std::uint8_t> pixels;
  };
  using Tile = TextTile;
  // Draws a UTF-8 English text (translated here) with its left edge at x
  // after alignment (0 left, 1 centred on x, 2 right-aligned on x) and its
  // top at y, the baseline at y + size, size being the capital height; wear
  // is the grain strength, seed the grain's and the letters' jitter seed;
  // flags 1 a dark outline, 2 a drop shadow.
  void rText(const std::string& text, float x, float y, float size, unsigned colour, int align, float wear,
             int seed, int flags);
  // The width in units of a text at a size, laid out as rText lays it out:
  // untranslated, and translated first.
  float rTextWidthRaw(const std::string& text, float size) const;
  float rTextWidth(const std::string& text, float size) const;
  // Draws the layer kept under `key`, rendering it first by calling `draw`
  // with the draw target pointed at an empty tile over the rectangle grown
  // by `pad` on each side; `draw` draws in canvas coordinates as usual.
  void rCached(const std::string& key, float x, float y, float w, float h, float pad,
               const std::function<void()>& draw);
  // Copies a tile onto the draw target with its top-left pixel at canvas
  // pixel (x, y): opaque tile pixels and pixels over empty ones are copied,
  // translucent ones blended, empty ones skipped.
  void rBlitTile(const Tile& tile, int x, int y);
  // Empties the layer cache (a language change, new blood pictures).
  void emptyLayers();
  // The text tiles by text and style, and the bytes their pixels hold;
  // emptied whole at their limit and by a language change, whose font and
  // capitals rule a tile's key does not hold.
  std::unordered_map<std::string, TextTile> textTiles;
  std::uint64_t textTileBytes = 0;
  void emptyTextTiles();
  // The cached layers by key, with the canvas size (pixel width * 4096 +
  // pixel height), accent colour and splatter seed they were made for.
  std::map<std::string, Tile> layerTiles;
  long layerCanvas = -1;
  unsigned layerAccent = 0, layerSeed = 0;
  // Above 0 while a layer is being rendered: a layered drawing called inside
  // draws straight into the current target.
  int layerDepth = 0;


  // --- The remake look: paper and torn edges -------------------------------
  // A light torn paper sheet with its drop shadow over the rectangle (x, y,
  // w, h): `seed` shapes every noise of it, `tilt` shears it (each column
  // moves down by its distance from the centre times tilt), `kind` picks the
  // paper: 0 cream with a red stain rising from the bottom, 1 beige, other
  // values grey.
  void rPaper(float x, float y, float w, float h, int seed, float tilt, int kind);
  // A dark torn panel over the rectangle, lit softly from the top, darker at
  // its edges, soaked with blood from the bottom when `bloody`, at opacity
  // `alpha`.
  void rTorn(float x, float y, float w, float h, int seed, bool bloody, float alpha);

  // --- The remake look: blood art ------------------------------------------
  // One splash picture of the arcade's art: where it has pixels and how
  // bright each is against the picture's brightest, rows top to bottom.
  struct BloodArt {
    int width = 0, height = 0;       // in texels; 0 while the picture is absent
    std::vector<std::uint8_t> cover;  // 255 where the picture has a pixel, else 0
    std::vector<std::uint8_t> shade;  // 0 to 255; 0 where cover is 0
  };
  // The folder of the arcade region files (empty: none known). Naming one
  // while the pictures in use are the PC edition's loads them again.
  void setArcadeRegions(const std::string& folder);
  // The six pictures, once: from the arcade program's data when all six
  // decode, else the PC edition's sprites 1150 to 1155.
  void loadBloodArt();
  // Picture `art` (0 to 5) centred on (x, y) in logical units, `size` units
  // high and `stretch` times its own proportions wide, turned by `angle`
  // radians (clockwise on the canvas), mirrored when `flip` is set, with
  // opacity `alpha` and brightness `bright`, in the accent's hue.
  void rBlood(int art, float x, float y, float size, float angle, float alpha, bool flip, float stretch,
              float bright);
  // The blood colour of the moment, 0xRRGGBB: the rainbow's at the clock
  // while `menuRainbow` answers (smoothly or in its steps), else the chosen
  // colour, each scaled to a brightest channel of 176, or the blood
  // choice's own colour. (`bloodColour` is the classic Options page's blood
  // choice.)
  unsigned remakeBloodColour(bool smooth) const;
  BloodArt bloodArt[6];
  bool bloodArtLoaded = false;  // a load has been made, good or not
  bool bloodArtArcade = false;  // all six came from the arcade data
  std::string arcadeRegions;

  // --- The remake look: blood splatters ------------------------------------
  // The page splatter of `splatterSeed` (only its low 16 bits choose the
  // arrangement; 0 is the undisturbed one): a stain soaking from the top
  // corners and side edges, fifteen splashes with spatter, streaks and
  // drips, a spray and six long drips from the top edge.
  // A new seed, never 0 nor the current one: cue 32 plays and
  // `seedChanged` is told.
  void newSplatter();
  // The current page's splatter blended into the draw target, inside the
  // canvas-pixel rectangle [x0, x1) x [y0, y1).
  void rSplatter(int x0, int y0, int x1, int y1);
  // The finished splatter of a page `width` units wide at `scale`, in
  // `colour`'s hue: RGBA (straight alpha), transparent where there is no
  // blood and over the page's centre below its top band. Any thread.
  static std::vector<std::uint8_t> splatterLayer(int width, float scale, unsigned seed, unsigned colour);

  // --- The remake look: page shell -----------------------------------------
  // Starts a page: the old tree is freed, the page state set afresh, and a
  // new root covers the page, drawn as the torn panel (`drawRPanel`).
  void remakeBegin(int id, const std::string& name);
  // As remakeBegin, with a root that draws the page art and the page frame.
  void remakePage(int id, const std::string& name, bool quiet);
  // A new child of the root with a box, a draw member and a text.
  Widget* rWidget(int x, int y, int w, int h, void (Frontend::*drawMember)(Widget&),
                  const std::string& text);
  // A menu strip; without an action it is a plain strip that takes no focus.
  Widget* rStripButton(int x, int y, int w, int h, const std::string& label,
                       const std::string& help, std::function<void()> action, int seed);
  // The root of a shell page: the torn panel over `panelRect` by the panel
  // style (`row`), with blood running from its bottom edge.
  void drawRPanel(Widget& w);
  // The root of a page with art: the page art, faded at its edges, and the
  // torn page frame.
  void drawRPage(Widget& w);
  // A menu strip by its style (`row`): a normal strip, a plain strip, a
  // heading, or a compact tile (selected or not); lit while focused.
  void drawRStrip(Widget& w);
  // A centred label in the colour `row`, shrunk to `maxTextWidth`.
  void drawRLabel(Widget& w);
  // The grey lettering of strips and cards that do nothing.
  static constexpr unsigned kPlainInk = 0x5E5650;
  // Switches the page's tab: the page's own tab hook, else tab 0 is the
  // Options page and tab n the settings category n - 1.
  void remakeTab(int tab);
  // The page's text name, which tells pages apart ("main0", "quit", ...), and
  // whether it differs from the previous page's.
  std::string pageName;
  bool pageChanged = false;
  std::uint32_t pageBuild = 0;  // one more for every page built
  int panelRect[4] = {0, 0, 0, 0};  // x, y, w, h of the torn panel
  // The hint line: its centre, its top and the width it wraps at.
  int hintX = 427, hintY = 458, hintWidth = 554;
  int pageFrame[5] = {0, 0, 0, 0, 0};  // x, y, w, h and torn kind; w 0: none
  int pageArt = -1;  // the sprite drawn across the page, -1 none
  bool quietBackdrop = false;  // the backdrop takes its quieter red
  bool gridNav = false;  // the focus moves in two dimensions
  int tabCount = 0;      // with `tabIndex`: the tabs that the page keys switch
  bool tabsReversed = false;  // the tabs run right to left
  Widget* defaultWidget = nullptr;  // where two-dimensional moves start from

  // --- The remake look: focus navigation -----------------------------------
  // The focus is the hand's point: the focused widget is the focusable child
  // of the root under (pointerX, pointerY). One frame of keyboard, pad and
  // wheel navigation; it may clear the input's click and select when it
  // takes a click for itself.
  void remakeNav(FrontendInput& input, unsigned nowMs);
  // Moves the focus by `step` entries in reading order (top to bottom, then
  // left to right); 0 keeps the entry under the hand or takes the first.
  void remakeFocus(int step);
  // Moves the focus to the nearest entry in the direction (dx, dy).
  void remakeFocusDir(int dx, int dy);
  // The sound of a focus move, a tab or a row step: counted, then cue 28.
  void navCue();
  int cueCount = 0;
  // The directions held at the last frame (up, down, left, right) and the
  // time (`inputClock`) at which each held one fires again.
  bool navHeld[4] = {false, false, false, false};
  unsigned navRepeatAt[4] = {0, 0, 0, 0};
  // The time that decides what input does — a held direction's repeat, the
  // main menu's idle fade and its attract: the clock's, or in a scripted run
  // (`timeByFrames`) the frames' (`updateCount`) at 60 a second, so that how
  // fast the machine draws them does not change a script's walk.
  unsigned inputClock(unsigned nowMs) const;
  bool timeByFrames = false;

  // --- The remake look: main menu, quit and players pages ------------------
  // The main menu of the current group, the quit question and the players
  // question in the remake look; each is its own rebuild.
  void remakeMainMenu();
  void remakeQuit();
  void remakePlayers();
  bool restoreFocus = false;  // a main-menu entry's action is running
  // While a main-menu entry's action runs: the heading of the group it was
  // chosen in (empty on the top level), where the next group's focus goes.
  std::string focusName;

  // --- The remake look: button prompts and pad glyphs ----------------------
  // The page's button legend in its bottom right corner: Accept, Back (Quit
  // on the main menu's top level, the page's Escape target elsewhere but on
  // the main menu and the quit page) and, with `pageKeys`, the tab keys.
  void remakePrompts(Widget* parent, bool pageKeys, std::function<void()> back);
  // Draw member of one legend line: the button of the last input device
  // (icon, drawn symbol, or key cap with its text) and the action's name.
  void drawRPrompt(Widget& w);
  // A word of generic pad buttons ("A", "LB/RB") in the current pad's names.
  std::string padKey(const std::string& word) const;
  // The glyph is drawn on a round cap.
  bool ringKey(const std::string& glyph) const;
  // The icon files (below the icon folder, without ".png") of each
  // '/'-separated part of a word; empty unless every part has one.
  std::vector<std::string> padIconsOf(const std::string& word) const;
  // The icon-pack pictures of a word centred at (x, y), half-size r; false
  // when the word has no icons.
  bool rPadGlyph(const std::string& word, float x, float y, float r);
  // The drawn face-button, arrow or menu symbol of a glyph in the square of
  // half-size r around (x, y); false for a glyph without one.
  bool rPadSymbol(const std::string& glyph, float x, float y, float r);
  // An empty key cap in the box, round or with corners of radius 3.
  void rKeyCap(float x, float y, float w, float h, bool circular);
  // The legend's device from a frame of input and the Button Icons setting.
  void promptDevice(const FrontendInput& in);
  // The prompt-icon folder, set once at start; empty: no icons.
  static std::string promptIconDir;

  // --- The remake look: backdrop -------------------------------------------
  // Behind every remake page: PC sprite 209, slowly drifting and breathing,
  // greyed, darkened, tinted towards the accent colour and shaded by a
  // vignette. CPU mode draws it at one RGB pixel a logical unit into
  // `backdropRgb`, which the compositor scales up under the page; layered
  // mode only describes it in `layers` for the GPU.
  // Refreshes the backdrop for this frame; true when CPU mode drew a new
  // `backdropRgb` (always false in layered mode). The first call also loads
  // the title logo and the wordmark.
  bool rBackground();
  // The tint's three colour multipliers and three addends (0-255 scale) for
  // the current accent colour; the quiet tint when `strong` is false.
  void backdropTint(bool strong, float mul[3], float add[3]) const;
  // The same for an accent colour.
  static void backdropTintFor(unsigned accent, bool strong, float mul[3], float add[3]);
  // Whether the page shown takes the strong tint: any but the main menu,
  // its quit question and a page that asks for the quiet one.
  bool backdropStrong() const;
  // The backdrop and splatter layers at `remakeWidth` for the classic
  // Gallery and Scenes pages, which the main loop draws under their canvas.
  RemakeLayers* backdropLayers();
  // The backdrop at `remakeWidth`, letterboxed into w x h RGB pixels.
  std::vector<std::uint8_t> backdropPicture(int w, int h);
  // Draw member of the classic Gallery and Scenes pages' backdrop widget:
  // the page canvas becomes a shade of alpha 150 over the backdrop layers,
  // fading out over the 48 units at the left and right edges.
  void drawBackdropShade(Widget& w);
  // A classic page's backdrop while the live picture's pixels are here (the
  // paused game's, behind the in-game settings): that picture cut to the
  // page, graded with the quiet tint, opaque over the whole canvas.
  void drawLiveBackdrop();
  // Loads `previewBg` once: the first of `previewBgFiles` that reads, else
  // sprite 209.
  void loadPreviewBg();
  // Sprite 209's RGBA pixels (empty until the first rBackground), the title
  // logo (sprite 212) and the wordmark picture; a width of 0 is missing.
  std::vector<std::uint8_t> backdropArt;
  std::vector<std::uint8_t> logoPixels;
  int logoW = 0, logoH = 0;
  std::vector<std::uint8_t> wordmarkPixels;
  int wordmarkW = 0, wordmarkH = 0;
  // The wordmark's PNG file, set once at start (empty: none).
  static inline std::string wordmarkFile;
  // One darkening factor a logical unit (255 none), made for vignetteWidth.
  std::vector<std::uint8_t> vignette;
  int vignetteWidth = 0;
  // CPU mode's finished backdrop, logicalWidth x 480 pixels of R, G, B,
  // rows top to bottom; its key (width, 50 ms step, strength; all ones
  // forces a redraw) and the accent colour it was drawn with.
  std::vector<std::uint8_t> backdropRgb;
  std::uint64_t backdropKey = ~std::uint64_t{0};
  std::uint32_t backdropKeyAccent = 0;
  // The settings previews' base picture: candidate files (filled by the
  // wiring), the picture (RGBA), its size and whether loading was tried.
  std::vector<std::string> previewBgFiles;
  std::vector<std::uint8_t> previewBg;
  int previewBgW = 0, previewBgH = 0;
  bool previewBgTried = false;
  // The live menu background, set by the session each frame it runs (and
  // each frame of the in-game settings, with the paused game's picture): the
  // current picture's GPU texture and size (0 none), the picture it fades
  // from, the current one's opacity over it, and whether a live picture is
  // coming (the backdrop is the dark fill until it arrives).
  unsigned liveTexture = 0;
  int liveW = 0, liveH = 0;
  // The current picture's RGBA pixels, bottom row first, when the program
  // keeps them in memory too (the paused game's picture); null otherwise.
  // CPU mode and the classic pages draw it in place of sprite 209.
  const std::uint8_t* livePixels = nullptr;
  unsigned liveFromTexture = 0;
  int liveFromW = 0, liveFromH = 0;
  float liveFade = 1;
  bool liveWaiting = false;

  // --- The remake look: settings previews ----------------------------------
  // Preview widget -> its row widget; the rows the previews' `row` indexes;
  // the pictures' generation, its hook and the next time it is asked.
  std::map<Widget*, Widget*> previewOwners;
  const std::vector<Extra>* previewRows = nullptr;
  std::function<int()> previewGenHook;
  int previewGen = 0;
  unsigned previewPollAt = 0;
  // One preview picture: RGBA, rows top first (width 0: it could not be
  // read), and, in the record of a set's first picture, the zoom window
  // chosen for the set, by window size and picture keys.
  struct PreviewPic {
    std::vector<std::uint8_t> pixels;
    int width = 0, height = 0;
    std::map<std::string, std::pair<int, int>> crops;
  };
  // The pictures by key (a PNG path, or "mem:" and a name `previewRender`
  // makes); emptied whole when the preview generation changes.
  std::map<std::string, PreviewPic> previewPictures;
  // The preview under the focused row (`row` indexes `previewRows`): a
  // strip of the choices' pictures, or the pictures in turn beside the
  // enlarged detail where they differ most.
  void drawRPreview(Widget& w);
  // The choices a row's preview shows, in order, and in `current` its
  // current choice (by index, else by value; among the shown when the row
  // lists them; -1 unknown). The detail arrangement cycles through them.
  static std::vector<int> previewChoicesShown(const Extra& row, int& current);
  // A sight picture with its hotspot at (x, y), shrunk so that its larger
  // drawn side is at most `maxSize` units (0 or less: its own size).
  void rSightArt(const SightArt& art, float x, float y, float maxSize);

  // --- The remake look: settings page --------------------------------------
  // Builds a settings list page from `rows` (kept alive and unchanged by the
  // caller while the page shows): the category tabs (category 0 the Options
  // page, k the settings category k - 1, negative a single title tab), the
  // rows that fit with the more-above and more-below arrows and a scroll bar,
  // sliders and swatches. Every change builds the page again through
  // `remakeRebuild` with the same arguments.
  void remakeSettings(const std::string& title, std::vector<Extra>* rows, int category,
                      std::function<void()> back);
  // A tab (`row` 1: the current one), a settings row (`row` 1: disabled;
  // `drawKey` 0 plain, 1 experimental, 2 information only) and a chevron
  // arrow (`row` 0 up, else down).
  void drawRTab(Widget& w);
  void drawRRow(Widget& w);
  void drawRArrow(Widget& w);
  // The first row shown (kept across builds, reset on a newly entered page),
  // whether the hot row's preview shows, the row widgets of the page and
  // those whose preview may show.
  int settingsTop = 0;
  bool previewsShown = false;
  std::set<const Widget*> settingsRows, rowsWithPreview;
  // A rebuild the next frame makes before it draws.
  bool rebuildRequest = false;

  // --- The remake look: drop-down lists ------------------------------------
  // A choice row's list of choices over the settings page: the row whose
  // list is open (-1 none), the page key it belongs to, whether it has just
  // opened (the focus then goes to the current choice), the first choice
  // shown (-1: placed around the current one), its box and its rows.
  int ddRow = -1;
  std::string ddKey;
  bool ddOpened = false;
  int ddTop = -1;
  int ddRect[4] = {0, 0, 0, 0};
  const std::vector<Extra>* ddList = nullptr;
  // Adds the open list's widgets at the end of the root's children; the
  // settings page's sheet is `px`, `pw` wide, with `rowsBase` row places.
  void ddBuild(std::vector<Extra>* rows, int px, int pw, int rowsBase);
  // Closes the open list, builds the page again and gives the focus back to
  // the list's row; nothing without an open list.
  void ddClose();
  void drawRDrop(Widget& w);
  void drawRDropItem(Widget& w);

  // --- The remake look: chapter and Boss Mode pages ------------------------
  // The Chapter Select page and the Boss Mode page: a card for each chapter
  // or boss; a chosen card asks for the players, then starts through the
  // chapter or boss hook.
  void remakeChapters();
  void remakeBossMode();
  // A picture card: dark paper, the sprite (its lit one while focused), a
  // name plate with the title and a subtitle under it; `row` 1 draws it
  // locked, greyed and faint.
  void drawRCard(Widget& w);
  // The sprite `id` fitted into the box, centred across and at its top;
  // `row` 1 draws it at most at half size.
  void drawRSprite(Widget& w);
  // A label at the left and its value at the right, `row` units high (15
  // for 0 or less).
  void drawRStat(Widget& w);
  // A chevron pointing left (`row` 0) or right, red while focused when it
  // does something, grey when `drawKey` is 1.
  void drawRSide(Widget& w);

  // --- The remake look: ranking and best-times pages -----------------------
  // The high-score page of table `rankingTable`, and the best times of a
  // boss (2 to 6) with row `highlight` (0 to 9, -1 none) lit.
  void remakeRanking();
  void remakeBossTimes(int boss, int highlight);
  // A table row: the first column at the left, the further columns of
  // `value` (split at "|") at the right, an optional portrait `id`; `row`
  // bit 0 lights the row, bit 1 stripes it.
  void drawRScore(Widget& w);
  // A dark box with a two-unit border in the colour `row`.
  void drawRFrame(Widget& w);
  // A list row: title and note, lit while focused or selected (`row` bit
  // 0), laid out right to left when `rtlMirror` is set.
  void drawRJRow(Widget& w);
  // A progress bar, `row` in thousandths.
  void drawRJBar(Widget& w);
  // A dark torn box.
  void drawRBox(Widget& w);
  // A line of text as high as the box, aligned by `id` (1 centre, 2 right,
  // else left), in the colour `row`, red while focused when it does
  // something.
  void drawRText(Widget& w);

  // --- The remake look: Jukebox page --------------------------------------
  // The Jukebox page of the remake look from a fresh record, or only its
  // live widgets (the time, the bar, the shown rows) updated when nothing
  // else of what it shows has changed.
  void remakeJukebox();

  // --- PC Mode: character select -------------------------------------------
  // Page 16 in both looks. Before a PC Mode game each seat picks the
  // character it plays: two panels with a Start entry for one or two seats,
  // or four panels with a Ready toggle and a computer teammate per seat, the
  // game starting by itself once every seat that takes part is ready. The
  // same page is the Character Select of an arcade game: picks only, ended
  // by Start (the picks) or Default Characters. The page only edits the
  // picks below; the start callbacks read them.
  // Opens PC Mode's page for `players` seats (2 in an online game): with
  // three or more, seats 2 to 4 flagged in `cpu` (null: none) become ready
  // computer teammates with a character drawn from `seed`.
  void pcModeOpen(int players, const bool cpu[4], unsigned seed);
  // Opens the Character Select for 1 to 4 players.
  void charSelectOpen(int players);
  // Builds the page in the current look.
  void screenPcMode();
  void remakePcMode();
  // One seat action on the four-panel page (0 previous character, 1 next,
  // 2 toggle Ready, 4 toggle the computer teammate, 3 and others not
  // ready); an action the seat's state does not allow changes nothing.
  void pcModeSeat(int seat, int action);
  // Steps a seat's character (direction below 0: the one before) and builds
  // the page again.
  void pcModeStep(int seat, int direction);
  // The four-panel PC Mode page may start: seat 1 is ready and every other
  // seat is ready or has no player.
  bool pcModeAllReady() const;
  // One classic panel of the two-panel and the four-panel layout.
  void pcModePanel(Widget* panel, int seat);
  void pcModePanel4(Widget* panel, int seat);
  // One remake panel with its top-left corner at (x, y).
  void remakePcPanel(int seat, int x, int y);
  void remakePcPanel4(int seat, int x, int y);
  // The classic four-panel seat's frame, two pixels wide in the colour
  // `row`, and its portrait drawn at half size.
  void drawFrame(Widget& w);
  void drawHalfImage(Widget& w);
  // The seats' frame colours, 0xRRGGBB.
  static constexpr unsigned kColour[4] = {0xD02020, 0x2858E0, 0x20B030, 0xE0C020};
  // Each seat's character (0 no player, 1 to 6 built in, 7 to 19 the
  // extra characters), and on the four-panel page whether it is ready and
  // whether the computer plays it.
  int pcPick[4] = {1, 0, 0, 0};
  std::uint8_t pcReady[4] = {0, 0, 0, 0};
  std::uint8_t pcCpu[4] = {0, 0, 0, 0};
  int pcPanels = 2;  // 2 or 4 panels
  // The page is the Character Select (1) rather than PC Mode (0), and the
  // Character Select's number of seats.
  std::uint8_t charSelectMode = 0;
  int charSelectPlayers = 1;
  // PC Mode starts with the picks; the Character Select ends, asking for
  // the arcade's default characters (true) or the picks (false).
  std::function<void()> onPcModeStart;
  std::function<void(bool defaults)> onCharSelectStart;

  // --- PC Mode: character texts and portraits ------------------------------
  // Sets `w`'s text to character `ch`'s name fitted into `room` units: in
  // the large centred font when it fits there, else in the small one (the
  // widget then 7 units lower), shortened when even that is too wide.
  void pcNameText(Widget* w, int ch, int room);
  // The fitting of a name behind `pcNameText` and the score table's
  // character column: the large and small styles, and the margin the small
  // text keeps inside `room`. The widget's maxTextWidth becomes `room`.
  void pcNameFit(Widget* w, const std::string& name, int room, std::uint32_t large, std::uint32_t small,
                 int margin);
  // The lines that say what an extra character (7 to 19) plays as; none for
  // the others.
  std::vector<std::string> pcExtraNotes(int ch) const;
  // The sprite number of a character's big or small portrait; 0 while an
  // extra character has none.
  int pcPortraitId(int ch, bool small) const;
  // Stores a picture made for an extra character (7 to 19) as its portrait;
  // ignored for the others.
  void setPcPortrait(int ch, bool small, int width, int height, std::vector<std::uint8_t> pixels);
  // New portraits were stored: the page on show is built again when it shows
  // portraits.
  void pcPortraitsChanged();
  // The PC Mode table's four columns on the classic high-score page: name,
  // stage, score, and the character with its small portrait.
  void pcModeRankColumns(Widget* parent, const std::vector<RankRow>& rows);

  // --- The Firing Range page -----------------------------------------------
  // A practice range under the rows of the "Firing Range" settings page:
  // four round targets that every player shoots at with their own pointer
  // (the mouse, a light gun, a pad or keys), with holes, hits and points.
  // Positions are page units; times the menu clock in milliseconds.
  // A target: its centre as fractions of the range's width and height, when
  // it was hit (0 standing), by whom (-1 none) and for how many points.
  struct RangeTarget {
    float x = 0.5f, y = 0.5f;
    std::uint32_t hitTime = 0;
    int hitBy = -1;
    int points = 0;
  };
  // A missed shot's hole, in fractions of the range, and its shooter.
  struct RangeHole {
    float x = 0, y = 0;
    int player = 0;
  };
  // A player's pointer this frame, written by the main loop: there at all,
  // where, and whether it fired.
  struct RangePointer {
    bool present = false;
    float x = 0, y = 0;
    bool fire = false;
  };
  // A player's sight as the frame shows it.
  struct RangeAim {
    bool shown = false;
    float x = 0, y = 0;
  };
  // Embeds the range over (x, y, w, h) under `host`; the targets keep their
  // places across builds.
  void rangeWidgets(Widget* host, int x, int y, int w, int h);
  // One frame of the range: sights, shots and targets standing up again; a
  // click that shoots is taken from `input`.
  void rangeTick(FrontendInput& input, unsigned now);
  void rangeShot(int player, float x, float y);
  // Gives target i a new place, away from the others, and stands it up.
  void rangePlace(int i);
  // The range widgets' boxes and signatures from the state.
  void rangeLayout();
  // The player's sight picture for a canvas height (kept), or null.
  const SightArt* rangeSight(int player, int height);
  // Scores, holes and targets back to the start.
  void rangeReset();
  // Target i's centre (i held to 0-3).
  void rangeTargetAt(int i, float& x, float& y) const;
  // No drop-down list of this page is open: the range takes input.
  bool rangeLive() const;
  void drawRangeBg(Widget& w);
  void drawRangeTarget(Widget& w);
  void drawRangeSight(Widget& w);
  int rangeRect[4] = {0, 0, 0, 0};
  bool rangeOn = false;  // the current page has a range
  // The menu pointer aims on the live range this frame: no hand.
  bool rangeHoldsPointer = false;
  bool rangePlaced = false;  // the targets were placed since the last reset
  std::uint32_t rangeSeed = 12345;
  std::uint32_t rangeNow = 0;
  RangeTarget rangeTargets[4];
  std::vector<RangeHole> rangeHoles;  // oldest first
  int rangeHits[4] = {0, 0, 0, 0}, rangeShots[4] = {0, 0, 0, 0}, rangeScore[4] = {0, 0, 0, 0};
  std::uint32_t rangeShotAt[4] = {0, 0, 0, 0};  // 0: never
  RangePointer rangeIn[4];
  RangeAim rangeAim[4];
  int rangeMouseSeat = 0;  // whose sight the menu pointer moves
  int rangeFlash = 0;      // the other sights' flashes: 1 full, 2 short, 3 none
  bool rangeKeys = false;  // the keys aim instead of moving the focus
  std::map<std::string, std::shared_ptr<SightArt>> rangeArt;
  // Background, targets 0-3, sights 0-3; null while no range is built.
  Widget* rangeParts[9] = {};

  // --- Members, in the order the program and the pages rely on ------------
  int style = 0;  // 0 Classic PC, 1 Remake
  bool gpuLayers = false;
  bool shotCheck = false;
  std::vector<Overflow> overflows;

  // Callbacks 1 to 4.
  std::function<bool()> canAskPlayers;
  std::function<void(int& players, int seats[4])> getSeats;
  std::function<void(int players, const int seats[4])> setSeats;
  std::function<void(int code)> sessionAction;

  bool pcModeByAction = false, bossModeByAction = false, highScoresOn = true, optionsOn = true;

  // Callbacks 5 to 9.
  std::function<void()> openCoop;
  std::function<void()> openBossMode;
  std::function<void()> openPcMode;
  std::function<void()> requestAction48;
  std::function<void(bool)> startPractice;

  bool typingBlocked = false, coopBlocked = false, vrHeadsetHint = false;

  // Callbacks 10 to 22.
  std::function<std::string()> whizzoText;
  std::function<void()> whizzoStep;
  std::function<std::string()> arenaText;
  std::function<void()> arenaStep;
  std::function<void()> startSurvival;
  std::function<void(int)> pickArena;
  std::function<void()> startHorde;
  std::function<std::string()> hordeSizeText;
  std::function<void()> hordeSizeStep;
  std::function<void(int)> setHordeSize;
  std::function<GalleryText()> galleryText;
  // The gallery's pictures, lent while a page is drawn (null: none): an
  // entry's 50 x 70 RGBA thumbnail, and the current entry's card picture as
  // a 16-bit little-endian width and height followed by its RGBA pixels.
  std::function<const std::vector<std::uint8_t>*(int entry)> galleryThumb;
  std::function<const std::vector<std::uint8_t>*()> galleryCard;

  bool handHidden = false;
  float handAlpha = 1.0f;

  // Callbacks 23 to 29.
  std::function<void(int)> galleryCommand;
  std::function<void()> openGallery;
  std::function<ScenesText()> scenesText;
  std::function<void(int)> scenesCommand;
  std::function<JukeboxText()> jukeboxText;
  std::function<void(int)> jukeboxCommand;
  std::function<void()> openJukebox;

  bool chapterOpen[5] = {true, true, true, true, true};

  // Callbacks 30 and 31.
  std::function<void(int chapter)> startChapter;
  std::function<std::vector<RankRow>()> rankRows;

  std::vector<std::string> rankingTables;

  // Callback 32.
  std::function<std::vector<RankRow>(int table)> rankRowsFor;

  int rankingTable = 0;

  // Callbacks 35 to 38, with the menu song between the last two.
  std::function<void(int)> setChoice;
  std::function<std::vector<RankRow>(int boss)> bossTimeRows;
  std::function<void(const std::string& name)> nameEntered;
  int menuSong = 22;
  std::function<void(int code)> menuSound;

  // The classic Options page's values.
  int difficulty = 2, livesCode = 9, bloodColour = 0, sfxVolume = 100, musicVolume = 100;
  // The blood choice the values were given: the page's commit stores the
  // blood only when the player's choice differs from it, so a colour the
  // page cannot show (custom, or a texture pack's) stays until changed.
  int bloodGiven = 0;
  bool autoReload = false;
  int continues = 5;
  // Set while a game runs: added to the help of the lines whose settings
  // the game takes only from its next game.
  std::string optionsNote;
  std::uint32_t customBlood = 0xFFFFFFFFu;
  unsigned splatterSeed = 0;

  // Callbacks 39 to 43.
  std::function<void(unsigned)> seedChanged;
  std::function<void()> settingsChanged;
  std::function<void()> openControls;
  std::function<std::string()> optionsText;
  std::function<void()> openResolution;

  // Callback 45 (44, the settings pictures' generation, is `previewGenHook`).
  std::function<bool(const std::string& key, std::vector<std::uint8_t>& rgba, int& w, int& h)> previewRender;

  std::vector<Extra> rows;

  // Callbacks 46 to 48.
  std::function<void(std::vector<Extra>&, const std::string&)> addRows;
  std::function<bool(int seat, int, SightArt&)> seatSightArt;
  std::function<std::string()> rangeText;

  std::string rowsTitle = "More Options";
  std::function<void()> rowsBack;  // callback 49
  int rowsPage = 0;
  std::vector<std::string> tabNames;
  std::function<void(int category)> openCategory;  // callback 50
  int rowsCategory = -1;
  std::function<void(int, int, bool)> startWith;  // callback 51
  bool freeplay = false;

  // Callbacks 52 to 55.
  std::function<void(bool)> setFlagSetting;
  std::function<void()> openPcModePage;
  std::function<bool(int kind)> hasCreature;
  std::function<void(int kind)> showCreature;

  std::vector<Extra> optionRows;
  int logicalWidth = 640;
  int pageLook = 1;  // 1 classic page, 2 remake page
  float scale = 2.0f;

  // The remake look's state that the core reads.
  int remakeWidth = 854;
  float fade = 0, fadeEased = 0;
  unsigned fadeLastTime = 0, fadeActivity = 0;
  bool fadeHold = true;
  std::function<void()> remakeRebuild;  // callback 56
  int tabIndex = -1;  // the page's current tab, -1: a page without tabs
  std::function<bool(int)> remakeRowHook;  // callback 57: scrolls the page's list by rows

  // The players question.
  std::string playersTitle;
  std::function<void()> playersYes, playersNo;  // callbacks 58 and 59
  int players = 1;
  int seatKind[4] = {0, 0, 0, 0};
  int seatLevel[4] = {2, 2, 2, 2};
  bool placeHand = false;

  // The page's bars and the drags that outlive its rebuilds.
  std::vector<ScrollBar> scrollBars;
  std::vector<SliderBar> sliderBars;
  int scrollDrag = -1;  // the scroll bar being dragged, -1 none
  int scrollGrab = 0;   // from the thumb's top to the pointer
  int sliderDrag = -1;  // the slider bar being dragged, -1 none

  std::string pageTitle;
  std::vector<LayoutFrame> layoutStack;
  bool walking = false;
  bool blinkPhase = true;
  std::map<int, std::uint32_t> colourCache;
  bool noTranslate = false;
  bool galleryOpaque = false;
  std::vector<std::string> recorded;
  assets::PcSprites menuSprites, titleSprites;
  std::vector<std::uint8_t>* canvas = nullptr;
  std::vector<std::unique_ptr<Widget>> widgets;
  Widget* root = nullptr;
  int pageId = 0;

  // The frame cycle's state.
  int pointerX = 5, pointerY = 5;
  int clickFrame = 0, clickState = 0;
  int clickAnim = -1;
  unsigned clickStamp = 0;
  bool clickSoundDue = false;
  bool heldUp = false, heldDown = false, heldLeft = false, heldRight = false;
  int speedUp = 0, speedDown = 0, speedLeft = 0, speedRight = 0;  // 16.16
  int activateNow = 0;
  int updateCount = 0;
  unsigned idleSince = 0;
  bool idleReset = true;
  bool attractWanted = false;
  bool splashOnlyWithPicture = false;
  int splashStage = -1;
  unsigned splashStartTime = 0;
  int splashSprite = 161;
  // A custom splash picture (empty: the stage shows its TITLE picture) and
  // its copy as last fitted into a canvas of scaledWidth x scaledHeight.
  struct SplashSlot {
    std::vector<std::uint8_t> pixels;
    std::vector<std::uint8_t> scaled;
    int width = 0, height = 0;
    int scaledWidth = 0, scaledHeight = 0;
  };
  SplashSlot splashSlot[2];
  std::map<int, std::vector<std::uint8_t>> splashCache;  // TITLE picture -> 640 x 480
  std::string hoverHelp;

  // The gallery's placement.
  bool galleryMirrored = false;
  int galleryMirrorRect[4] = {0, 0, 0, 0};
  bool galleryNoMenu = false, galleryShort = true;
  int galleryRectOut[4] = {0, 0, 0, 0};

  int rowPitch = 32;
  bool cheatShown = false;
  int mainGroup = 0;
  static constexpr int kExtrasGroup = 2;  // the main menu's Extras list
  bool creatureTestShown = false;
  char codeWindow[9] = "00000000";
  int cheatStage = 0;  // the cheat page's stage, 0 to 3
  int cheatScene = 0;  // the scene of that stage
  int testBody = 0;    // the creature test page's PC body, 0 to 93
  int testYaw = 0;     // and its yaw in degrees

  // The name entry page: the name typed so far and the index the next
  // character goes in at.
  std::string typedName;
  int nameCaret = 0;

  std::function<void(int)> remakeTabChanged;  // callback 60: the page's own tab switch
};

}  // namespace vesk::game
