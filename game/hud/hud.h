// The HUD: everything drawn over (and, for the board's 2D layer, under) the
// 3D world of a game frame. One object for the whole run, made after the GL
// context exists; it reads the runtime and the emulated memory and never
// writes them. Main thread only, GL context current.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "assets/pc_sprites.h"
#include "game/frontend/remake_layers.h"
#include "game/hud/hud_layers.h"
#include "game/hud/mode_view.h"
#include "game/hud/sight_catalogue.h"
#include "game/hud/sprite_pictures.h"
#include "game/hud/window_fit.h"
#include "render/overlay.h"
#include "render/recolour.h"

namespace vesk::game {

class Runtime;

// What VR shows of the frame's fades: the white flash (0-1), the sides of
// the cover picture (0 none, 1 black, 2 white) and the PC edition's fade.
struct ScreenFade {
  float white = 0;
  int coverSides = 0;
  float pcFade = 1;
};

// The widths of a w x h window's frame: the arcade's 4:3 frame, the frame
// (w capped by the aspect setting) and the wide width (at most 16:9).
struct FrameWidths {
  int frame4x3 = 0, fw = 0, wideW = 0;
  // The wide rules apply only past a pixel of rounding.
  bool wide() const { return wideW > frame4x3 + 1; }
};
FrameWidths frameWidths(int w, int h, float frameAspect);
// How far a side panel's pw x ph picture, scaled to the window height h and
// centred, moves to put its edge on the edge of a frame fw wide: half the
// frame less half the scaled picture, in fractions of a pixel.
float panelShift(int fw, int h, int pw, int ph);

// A pw x ph picture whose six texels at 1/8, 1/2 and 7/8 of the height on
// both edge columns are opaque (alpha 128 or more): it fills its frame.
bool edgesOpaque(const std::vector<std::uint8_t>& pic, int pw, int ph);

class Hud {
 public:
  // The window clear colour of drawUnder.
  using Rgb = std::array<float, 3>;
  // The seats' aim points in window pixels.
  using Aims = std::array<std::array<float, 2>, 4>;

  Hud();

  // The overlays, the HUD program and its texture; false with the reason.
  bool init(std::string& error);
  // The picture into the one HUD texture, drawn as a quad scaled to the
  // window height (to fit both sides with `fit`), centred and shifted by
  // xShift; wideMode 1 stretches it to wideW, 2 fills wideW with its edge
  // texels, 3 crops it to wideW.
  void upload(const std::vector<std::uint8_t>& rgba, int pw, int ph, int winW, int winH,
              float xShift, bool fit, int wideMode, int wideW);
  // The frame over the world.
  void draw(const Runtime& rt, int w, int h, const Aims& aims, bool showLines,
            const std::vector<std::string>& lines);
  // The lines at the window's top-left, at scale 2 from a height of 720.
  void drawLines(int w, int h, const std::vector<std::string>& lines);
  // An opaque full-width band of window rows y0 to y1 (from the top).
  void fillRect(const std::uint8_t rgb[3], int winW, int winH, int y0, int y1);
  // Clears the side bars (bit 0 left, bit 1 right) outside a centred frame
  // of frameW (the 4:3 frame when 0) in the grey (0-1).
  static void blackSides(int w, int h, float grey, int sides, int frameW);
  // The side bars the ending's pictures need: 0 none, 1 left, 2 right, 3 both.
  int endingCard(const Runtime& rt, int pw, int ph) const;
  // The PC edition's screen fade over the window: towards black below 1,
  // brightening above.
  void pcFadeDraw(float level, int w, int h);
  // Non-zero (the cover cell & 0xAD; 0x8D the white-sided cover) while the
  // full-screen cover picture is up.
  static int coverShown(const Runtime& rt);
  static ScreenFade screenFade(const Runtime& rt);
  // Play is in a cut-scene.
  static bool inCutscene(const Runtime& rt);
  // The text chapter-clear card of the PC data without PC sprites.
  static std::vector<std::string> chapterCardLines(const Runtime& rt);
  // The PC look: the PC edition's 2D art stands for the arcade's (with the
  // models mixed by category, the HUD row's choice in play, the world row's
  // on the full-screen 2D screens).
  static bool pcLook(const Runtime& rt);
  // The HUD's art is the PC edition's: the HUD row with the models mixed by
  // category, else the models' choice.
  static bool pcHudArt(const Runtime& rt);
  // A cell word of the runtime's cell planes (0 outside them).
  static std::uint32_t planeCell(const Runtime& rt, int plane, int index);
  // A full-screen wide card is among the cells of plane 2.
  static bool wideCardShown(const Runtime& rt);

  // The arcade 2D layer. Under the world: true when it cleared the frame
  // and drew the layer's under-world part.
  bool drawUnder(const Runtime& rt, int w, int h, const Rgb& clearRgb);
  void drawArcade2D(const Runtime& rt, int w, int h);
  // One pass of the layer: over the world, or under it reusing what
  // drawUnder composed; true when it drew.
  bool drawArcadePass(const Runtime& rt, int w, int h, bool over, bool reuse);
  // The effects on composed pictures, in this order: smooth hit marks, the
  // swapped seat labels, the rainbow mod.
  void translucent2D(const Runtime& rt, const std::uint8_t* cells, bool over,
                     std::vector<std::uint8_t>* const* pics, int n);
  void labelLook2D(const Runtime& rt, std::vector<std::uint8_t>* const* pics, int n);
  void rainbow2D(const Runtime& rt, const std::uint8_t* cells, bool over,
                 std::vector<std::uint8_t>* const* pics, int n);
  // The screens that VR shows on its flat panel.
  static bool vrScreen2D(const Runtime& rt);
  bool vrAttract2D(const Runtime& rt) const;
  // The Spanish release's art in the arcade layers: the codes its pages
  // change; the frame's cells with those cut out (the cells given when none
  // is); the layers of the cell block whose bits are set in the mask composed
  // into out with the cut pictures put back, true when anything was drawn.
  void findEsSprites();
  const std::uint8_t* spanishCut(const Runtime& rt, const std::uint8_t* cells);
  bool composeEs(const Runtime& rt, const std::uint8_t* cells, bool over, int mask,
                 std::vector<std::uint8_t>& out, const std::uint8_t* sideCells = nullptr,
                 int sideValue = 0);

  // The layers composed without the Spanish art.
  bool composePlain(const Runtime& rt, const std::uint8_t* cells, bool over, int mask,
                    std::vector<std::uint8_t>& out, const std::uint8_t* sideCells, int sideValue);

  // The cell filters: each returns its input or one of the HUD's 64 KB copies
  // with the change.
  const std::uint8_t* filteredTiles(const Runtime& rt);
  const std::uint8_t* withoutP2Notice(const Runtime& rt, const std::uint8_t* cells);
  const std::uint8_t* codenameTiles(const Runtime& rt, const std::uint8_t* cells);
  static bool p2Notice(const Runtime& rt, int seat, std::uint32_t& code, int& col, int& row);
  // The picture of the first or second seat's pop-up while it is up, with
  // the cell of its top-left corner.
  static bool popupShown(const Runtime& rt, int seat, std::uint32_t& code, int& col, int& row);
  // The hit notice of the third or fourth seat (2 or 3) while it shows: the
  // first or second seat's pop-up picture of its kind, with the cell where
  // the game would put that seat's pop-up.
  static bool seatNoticeShown(const Runtime& rt, int seat, std::uint32_t& code, int& col, int& row);
  static bool blueNotice(const Runtime& rt, int seat);
  int labelSwapSeat(const Runtime& rt, std::uint32_t cell) const;
  static int bossCodenameCell(std::uint32_t code);

  // Wide pictures: 0 none, 1 a 4:3 picture to stretch, 2 wide cards, 3 the
  // chapter-clear screen; with the wide width.
  int wideScreen(const Runtime& rt, int w, int h, int& wideW) const;
  // The layers of the mask composed from the cells as they are, without the
  // Spanish art: the background that tileExtend widens.
  bool composeLayers(const Runtime& rt, const std::uint8_t* cells, bool over, int mask,
                     std::vector<std::uint8_t>& out);
  // Widens a picture by its own tile pattern to wideW and draws it; false
  // when it has no pattern.
  bool tileExtend(const std::vector<std::uint8_t>& pic, int pw, int ph, int winW, int winH,
                  int wideW, bool sidesOnly);

  // The PC edition's 2D art. The folder and blood colour code the sprites
  // load from; the same folder and code again load nothing.
  void setPcDir(const std::string& dir, int blood);
  // Loads the sprites of pcDir; a failure leaves them empty, with the
  // reason in the placeholder note.
  void loadPcSprites();
  // The frame's 2D screen from the PC sprites: every cell of the board's
  // layers as its PC sprite at 10/8 of its place, the score rows, the name
  // entry's screen, the message line, the continue count and the demo line.
  void drawPc2D(const Runtime& rt, int winW, int winH);
  // A text line of the PC picture shown through an overlay in place of
  // sprites (a language is active): x its centre, y its top, in the
  // picture's units.
  struct PcLine {
    std::string text;
    int x = 0, y = 0;
  };
  // The first two lines through pcLineOverlays; more are dropped.
  void drawPcLines(const std::vector<PcLine>& lines, int winW, int winH);
  // The first two seats' labels of a just drawn PC picture in the colours
  // of the character each seat plays.
  void labelLookPc(const Runtime& rt, std::vector<std::uint8_t>& pic, unsigned code, int x, int y);
  // The pause box for a w x h window, in the PC menu fonts or as overlay
  // text, with its items' rectangles; the item whose rectangle holds a point
  // of the 640 x 480 space, -1 none.
  void drawPause(int selected, int w, int h);
  int pauseItemAt(float x, float y) const;
  // One line of score text into a w x h RGBA picture, anchored at its top
  // left (align 0), top centre (1) or top right (2), at an integer scale;
  // ASCII in the score font (the arcade's text tiles, or the PC font with
  // VESK_SURVIVAL_PC_FONT), anything else in the language's TrueType font.
  // Its width; with measureOnly nothing is drawn or reported.
  float scoreText(const Runtime& rt, std::vector<std::uint8_t>& pic, int w, int h, const std::string& text,
                  float x, float y, int scale, int align, const std::uint8_t* rgb, bool measureOnly);
  // The lives count of the first two seats with six lives or more, and the
  // VR second gun's rounds.
  void drawLivesCount(const Runtime& rt, int winW, int winH);
  void drawVrLeftRounds(const Runtime& rt, int winW, int winH);
  // The third and fourth seats' HUD in four-seat co-op, and the first two
  // seats' notices in blue.
  void drawSeatHud(const Runtime& rt, int winW, int winH);
  // The extra modes' layers, each while its mode shows: the boss clock,
  // survival, horde and the typing mode's note.
  void drawModeHuds(const Runtime& rt, int winW, int winH);
  void drawBossClock(const Runtime& rt, int w, int h);
  void drawSurvival(const Runtime& rt, int w, int h, int unused);
  void drawHorde(const Runtime& rt, int w, int h);
  void drawQwelNote(const Runtime& rt, int w, int h);

  // Cut-scene subtitles. The frame's plan (the same when asked twice in a
  // frame); the tracked events; the language's lines of the arcade lines on
  // screen; the lines drawn into the 1280 x 960 subtitle picture (made again
  // only when they change) and uploaded.
  using SubDraw = game::SubDraw;
  using SubPlan = game::SubPlan;
  SubPlan subPlan(const Runtime& rt);
  void subTrack(const Runtime& rt);
  std::vector<std::string> subLines(const Runtime& rt);
  // The language's lines, or the arcade's redrawn at a size other than 100 %.
  SubPlan originalPlan(const Runtime& rt);
  void drawSubtitles(const std::vector<SubDraw>& lines, int w, int h);
  // The HUD's own text HUD for the PC look without PC sprites.
  void drawPlaceholder(const Runtime& rt, int winW, int winH, int textSize);

  // The sights. Makes the seat's texture match its settings (a failure is
  // kept under its settings and not retried); true when it can be drawn.
  bool buildSeatSight(int seat, bool pcModels, int height, int colourSeat);
  void drawSight(int seat, int winW, int winH, float x, float y);
  // Every seat in play at its aim point; seatInPlay says which were.
  void drawSights(const Runtime& rt, int winW, int winH, const Aims& aims);
  // The seat's sight texture and its width-to-height ratio for VR; false
  // when no sight is shown.
  bool vrSight(const Runtime& rt, int seat, int height, unsigned& texture, float& aspect);
  // {left, top, width, height} of a w x h sprite sight at (x, y) of a
  // window windowHeight pixels high.
  static void sightRect(int w, int h, int windowHeight, float x, float y, float out[4]);
  // The seat is in play and may aim; the seat whose colours it shows.
  bool seatAims(const Runtime& rt, int seat) const;
  static int colourSeatOf(const Runtime& rt, int seat);

  // The remake look's menu layers, drawn on the GPU (uploads only on a
  // change, full-screen layers through their tile masks). The bytes handed
  // to uploads and the window pixels the quads covered, counted for the
  // frame statistics; fullLayers draws the layers whole (the mask check).
  // The page's logicalWidth x 480 units lie where `place` puts them.
  void drawRemake(const Frontend::RemakeLayers& layers, int windowW, int windowH, const WindowFit& place);
  // Which 32 x 32 tiles of a w x h picture hold visible pixels (w -1 makes
  // it rebuild).
  struct TileMask {
    int w = 0, h = 0, tilesW = 0, tilesH = 0;
    std::vector<std::uint8_t> tiles;
  };
  static std::uint64_t remakeUploadBytes, remakeFillPixels;
  static bool fullLayers;
  // The milliseconds of the splatter's cross-fade; the steady clock when null.
  std::int64_t (*remakeClock)() = nullptr;

  // Settings, written by the caller from the running settings.
  bool wideView = true;
  bool smoothHitMarks = false;
  bool codenamesOnly = false;
  bool wideSides = false;
  float frameAspect = 0;
  bool widen2D = true;
  std::array<bool, 4> sightShown = {true, true, true, true};
  std::array<SeatSight, 4> seatSights;
  bool showCrosshairs = true;
  int cutsceneCrosshairs = 2;  // 0 hide, 1 subtle, 2 show
  std::vector<std::string> crosshairDirs;
  std::array<bool, 4> seatCpuLabel = {};
  // Frame flags, written by the caller before each frame.
  int pauseSel = -1;
  std::vector<std::string> pauseLines;
  int pauseDimItem = -1;
  // Written by drawPause: per item {x0, y0, x1, y1} in the 640 x 480 space.
  std::vector<std::array<float, 4>> pauseItemRects;
  bool hideHud = false;
  bool hideGameText = false;
  bool noBars = false;
  bool noFades = false;
  int rankWas = -1;
  bool showQwelNote = false;
  bool hideSights = false;

  // The canvas of a seat's picture (the seat HUD, the lives count, the
  // second gun).
  std::vector<std::uint8_t> seatPic;
  // The third and fourth seats' labels, made once, by seat, look (arcade,
  // PC) and source (the second seat's label, the first's); the frame each
  // seat's reload sign came up at (0 none).
  std::array<std::array<std::array<SeatImg, 2>, 2>, 2> seatLabels;
  std::array<std::uint64_t, 2> reloadBlinkStart = {};
  // Written by drawSights: the seats in play.
  std::array<bool, 4> seatInPlay = {};

  // The layers that other parts of the HUD draw at their places in the frame.
  HudLayers* layers;

  std::array<Overlay, 2> seatLabel;
  Overlay linesOverlay;
  std::array<Overlay, 4> textSight;
  std::array<Overlay, 4> placeholder;
  Overlay chapterCard;
  std::array<Overlay, 4> cpuLabel;
  std::array<Overlay, 2> pcLineOverlays;
  Overlay pauseOverlay;

  unsigned program = 0, vao = 0, texture = 0;
  int locRect = -1, locTint = -1, locFaint = -1, locUV = -1;

  // The frame's composed 2D picture (496 x 384, or 640 x 480 in the PC look);
  // scratch that the flash uses too.
  std::vector<std::uint8_t> pic2D;
  assets::PcSprites pcSprites;
  bool pcSpritesTried = false;
  std::string pcDir;
  int pcBlood = 0;
  // The PC picture's side pictures (left, right), the stretched layers'
  // second picture and the scratch of the half-transparent hit marks.
  std::array<std::vector<std::uint8_t>, 2> pcSidePics;
  std::vector<std::uint8_t> wideExtraPic, pcBlendPic;
  // The Spanish texture file the sprites were loaded with, and the one the
  // Spanish cells were last searched for ("-": search again).
  std::string esTexturesLoaded, esSearchKey;
  // A Spanish picture of the frame: its layer, the arcade place of its first
  // visible cell, its PC sprite, piece word, side and pass bit.
  struct EsCut {
    int layer = 0, x = 0, y = 0, sprite = 0;
    std::uint32_t piece = 0;
    std::uint8_t side = 0, front = 0;
  };
  std::vector<EsCut> esCuts;
  // The frame's cells with the cuts, a composed layer, a layer's Spanish
  // pictures at the PC scale; per arcade code whether the Spanish pages draw
  // it, and their pictures by PC sprite; the last trace printed.
  std::vector<std::uint8_t> esLayers, esLayerPic, esPcPic, esDrawn;
  std::map<int, std::vector<std::uint8_t>> esPictures;
  std::string esTraceLast;
  // The subtitle plan's flag, from the plan to the subtitles of a frame.
  bool subActive = false;
  // A cut-scene event as tracked: the frame it started, the frame it ended.
  struct SubEvent {
    std::uint64_t start = 0, end = 0;
    bool ended = false;
  };
  std::map<int, SubEvent> subEvents;
  std::uint64_t subFrame = 0;
  // The table's texts and the line keys that show them, built once.
  std::map<std::string, std::vector<int>> subTextIndex;
  bool subIndexBuilt = false;
  std::vector<std::uint8_t> subPic;
  std::vector<SubDraw> subDrawn;
  // What the extra modes show, taken from the runtime's modes each frame
  // before their layers are drawn.
  ModeView modeView;
  // The runtime frame whose PC picture drawUnder drew under the world.
  std::int64_t underFrame = -1;
  // Work pictures of the 2D layer: the side composition (middle, left,
  // right), the effects' pictures, the label sprites (per slot: the arcade
  // layer's, the PC path's), the cell filters' copies, the tile extension's.
  std::array<std::vector<std::uint8_t>, 3> sidePics;
  std::vector<std::uint8_t> hitMarkPic, rainbowKinds, rainbowPic;
  std::array<std::array<SeatImg, 2>, 2> labelSprite;
  std::vector<std::uint8_t> filteredCells, noNoticeCells, codenameCells;
  std::vector<std::uint8_t> layersCopy, widePic, extendPic;
  // Per seat: the colour seat its labels were coloured for, the rainbow
  // tint of the frame, the sight texture with the settings key it was made
  // for and the art's numbers; the sights' fade and size of the frame.
  std::array<int, 4> labelSeat = {0, 1, 2, 3};
  std::array<std::uint8_t, 4> seatRainbow = {};
  std::array<std::array<float, 3>, 4> seatRgb = {};
  std::array<unsigned, 4> sightTex = {};
  std::array<std::string, 4> sightKey;
  std::array<bool, 4> sightReady = {}, sightIsSprite = {};
  std::array<int, 4> sightW = {}, sightH = {}, sightDrawW = {}, sightDrawH = {}, sightHotX = {},
                     sightHotY = {};
  float sightFaint = 0, sightScale = 1;
  // The widened picture is kept for the picture and window it was made for:
  // its key, its width (-1 no pattern, -2 nothing to add) and work buffers.
  std::uint64_t extendKey = 0;
  int extendWidth = 0;
  std::vector<std::uint32_t> extendWords;
  std::vector<std::uint16_t> extendDistances;
  // The remake layers' programs, uniforms and textures; what was last
  // uploaded of each layer; the splatter's pair and fade; the masks.
  unsigned progBackdrop = 0, progLayer = 0;
  int bdRect = -1, bdUV = -1, bdGrey = -1, bdMul = -1, bdAdd = -1, bdFade = -1, bdAlpha = -1;
  int lyRect = -1, lyAlpha = -1, lyShadow = -1, lyTintOn = -1, lyTint = -1;
  unsigned texBackdrop = 0, texStatic = 0, texHand = 0;
  std::array<unsigned, 2> texSlide = {};
  std::vector<unsigned> partTex, animPartTex;
  struct BackdropKey {
    std::uintptr_t stamp = 0;
    const std::uint8_t* pixels = nullptr;
    int w = 0, h = 0;
    bool operator==(const BackdropKey&) const = default;
  };
  BackdropKey seenBackdrop;
  std::optional<std::uint64_t> seenBase, seenSplatter, seenParts, seenAnim;
  std::optional<int> seenHand;
  int seenBaseW = 0, seenBaseH = 0;
  int slideIndex = 0;
  bool slideFading = false;
  std::int64_t slideTime = 0;
  TileMask staticMask;
  std::array<TileMask, 2> slideMask;
  std::vector<std::uint8_t> remakeScratch, remakeRows;
  // A failed link is tried again only after the objects were made again.
  bool remakeLinkFailed = false;

 private:
  // Clears the sides outside a centred frame of width f in grey c.
  void clearSides(int w, int h, int f, float c) const;
  void drawFlash(const Runtime& rt, int w, int h, int fw);
  void drawBars(const Runtime& rt, int w, int h);
  // Side clearing of the frame; the side mode 2 when the wide cards cleared
  // the sides.
  int frameSides(const Runtime& rt, int w, int h);
  void draw2D(const Runtime& rt, int w, int h, int sidesMode, int scale);
  void endingSides(const Runtime& rt, int w, int h, int pw, int ph, int sidesMode);
  void drawChapterCard(const Runtime& rt, int w, int h, int scale);
  // A layer premultiplied into a texture; every key of the remake layers
  // forgotten.
  void remakeUpload(unsigned tex, const std::uint8_t* rgba, int w, int h, const char* tag, bool mipmaps,
                    bool solidAlpha);
  void remakeForget();
};

// The ramp that recolours the blue art of seat 2 or 3 (the rainbow mod's
// colour when its HUD value asks for it).
Recolour seatHudRecolour(const Runtime& rt, int seat);

// While set, score text is drawn inside a dark outline (the survival HUD
// sets it around its texts).
extern bool gGlyphOutline;

// The HUD program's unit quad as a 4-vertex strip, blending as set.
void drawQuad(unsigned vao);

// The HUD program's stages.
extern const char* const kHudVertex;
extern const char* const kHudFragment;
// The HUD program from two stage sources, 0 with "hud shader: " and the
// compile log, or "hud shader link failed".
unsigned hudProgram(const char* vertex, const char* fragment, std::string& error);

}  // namespace vesk::game
