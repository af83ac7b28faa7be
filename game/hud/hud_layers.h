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

namespace vesk::game {

class Hud;
class Runtime;

// Which cut-scene lines a frame shows: active drops the arcade's own lines
// from the 2D layer; draws says whether other lines are to be drawn.
struct SubPlan {
  bool active = false;
  bool draws = false;
};

class HudLayers {
 public:
  virtual ~HudLayers() = default;
  virtual SubPlan subPlan(Hud&, const Runtime&) { return {}; }
  virtual void loadPcSprites(Hud& hud);
  virtual void drawSubtitles(Hud&, const SubPlan&, int, int) {}
  virtual void drawPc2D(Hud& hud, const Runtime& rt, int winW, int winH);
  virtual void drawPlaceholder(Hud& hud, const Runtime& rt, int winW, int winH, int textSize);
  virtual void drawSeatHud(Hud& hud, const Runtime& rt, int winW, int winH);
  virtual void drawLivesCount(Hud& hud, const Runtime& rt, int winW, int winH);
  virtual void drawVrLeftRounds(Hud& hud, const Runtime& rt, int winW, int winH);
  virtual void drawModeHuds(Hud&, const Runtime&, int, int) {}
  virtual void drawPause(Hud& hud, int selected, int w, int h);
  virtual void drawSights(Hud& hud, const Runtime& rt, int winW, int winH,
                          const std::array<std::array<float, 2>, 4>& aims);
  // The Spanish release's cut of the English cells.
  virtual const std::uint8_t* spanishCut(Hud& hud, const Runtime& rt, const std::uint8_t* cells);
};

// The HUD's own layers.
HudLayers& defaultHudLayers();

}  // namespace vesk::game
