// The layers of the HUD frame that stand at fixed places of `Hud::draw`:
// the subtitle plan and its lines, the PC-sprite picture and its
// placeholder, the seat and mode HUDs, the pause box, the sights and the
// Spanish cut. This base runs the HUD's own layers (the PC-sprite picture,
// its placeholder, the seat HUD, the lives count and second-gun rounds, the pause box,
// the sights, the Spanish cut) and draws nothing for the others until each
// is in place. Tests put a recorder in its place.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace vesk::game {

class Hud;
class Runtime;

// One cut-scene line the HUD draws: its text, size in percent and place (0
// the default, 1 bottom, 2 top, 3 at placeY percent of the height).
struct SubDraw {
  std::string text;
  int sizePercent = 100;
  int place = 0;
  float placeY = 0;
  bool operator==(const SubDraw&) const = default;
};

// Which cut-scene lines a frame shows: hideArcadeLines drops the arcade's
// own lines from the 2D layer; draws are the lines the HUD draws instead.
struct SubPlan {
  bool hideArcadeLines = false;
  std::vector<SubDraw> draws;
};

class HudLayers {
 public:
  virtual ~HudLayers() = default;
  virtual SubPlan subPlan(Hud& hud, const Runtime& rt);
  virtual void loadPcSprites(Hud& hud);
  virtual void drawSubtitles(Hud& hud, const std::vector<SubDraw>& lines, int w, int h);
  virtual void drawPc2D(Hud& hud, const Runtime& rt, int winW, int winH);
  virtual void drawPlaceholder(Hud& hud, const Runtime& rt, int winW, int winH, int textSize);
  virtual void drawSeatHud(Hud& hud, const Runtime& rt, int winW, int winH);
  virtual void drawLivesCount(Hud& hud, const Runtime& rt, int winW, int winH);
  virtual void drawVrLeftRounds(Hud& hud, const Runtime& rt, int winW, int winH);
  virtual void drawModeHuds(Hud& hud, const Runtime& rt, int winW, int winH);
  // One line of score text (Hud::scoreText).
  virtual float scoreText(Hud& hud, const Runtime& rt, std::vector<std::uint8_t>& pic, int w, int h,
                          const std::string& text, float x, float y, int scale, int align, const std::uint8_t* rgb,
                          bool measureOnly);
  virtual void drawPause(Hud& hud, int selected, int w, int h);
  virtual void drawSights(Hud& hud, const Runtime& rt, int winW, int winH,
                          const std::array<std::array<float, 2>, 4>& aims);
  // The Spanish release's cut of the English cells.
  virtual const std::uint8_t* spanishCut(Hud& hud, const Runtime& rt, const std::uint8_t* cells);
};

// The HUD's own layers.
HudLayers& defaultHudLayers();

}  // namespace vesk::game
