// The VR scene: the one object through which the game is shown in a
// headset. It owns the back end, the live VR settings (and a copy of them as
// vr.ini and the overrides left them), the GL resources VR draws with beyond
// the game's own renderer, and the gun input gathered from the controllers.
// The main loop keeps one while VR runs; every GL call happens on the main
// thread with the game's context current.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "assets/draw_item.h"
#include "assets/world_meshes.h"
#include "render/gl.h"
#include "render/renderer.h"
#include "vr/vr_backend.h"
#include "vr/vr_gestures.h"
#include "vr/vr_math.h"
#include "vr/vr_rigid.h"
#include "vr/vr_settings.h"

namespace vesk::game {
class GameView;
class Hud;
class Runtime;
struct FrameSnapshot;
}  // namespace vesk::game

namespace vesk::vr {

// The game's models that stand for the gun hand and the empty left hand.
inline constexpr unsigned kGunHandModel = 0x719;
inline constexpr unsigned kLeftHandModel = 0x717;

class Scene {
 public:
  // The gun input handed out once a game tick; the main loop turns it into
  // the first seat's gun state.
  struct Aim {
    bool valid = false;
    float x = 0, y = 0;  // game 2D units, clamped to +-4000
    bool onScreen = false;
    std::int32_t pulls = 0;  // pulls that fire since the last take
    bool reload = false, reloadOff = false, reloadGun = false;
    bool triggerHeld = false, pullIgnored = false;
    bool join = false, select = false;
    std::int32_t weaponStep = 0;  // -1, 0 or +1
    bool dual = false;
    bool offValid = false;
    float offX = 0, offY = 0;
    bool offOnScreen = false;
    std::int32_t offPulls = 0;
    bool offPullIgnored = false, offTriggerHeld = false;
  };

  // Where a hand's ray meets the cinema screen, in game 2D units (x +-4000
  // by the ray's side when it misses the screen's plane); the muzzle and the
  // end point in metres of the player's space.
  struct ScreenAim {
    bool valid = false, hit = false, down = false;
    float x = 0, y = 0;
    float muzzle[3] = {0, 0, 0};
    float end[3] = {0, 0, 0};
  };

  // A body met in the draw list, for the fade-in of bodies first seen
  // outside the flat view: seconds on the fade-in clock, whether it fades,
  // and the runtime frame it was last listed in.
  struct Seen {
    double firstSeen = 0;
    bool fades = false;
    std::uint64_t lastFrame = 0;
  };

  // What the eye pass counts for the VR test run's report; never reset.
  struct Stats {
    std::int32_t testFrames = 0, cinemaFrames = 0;
    std::int32_t roundTrips = 0, roundTripsOver6 = 0, gunViewBlocked = 0, gunRayHits = 0;
    double errorSum = 0, worstError = 0;
    std::int32_t offRoundTrips = 0, offRayHits = 0;
    double offErrorSum = 0;
    std::int32_t aimOnScreenFrames = 0, takenAsOff = 0;
    std::int32_t cpuRays = 0, cpuRaysAgree = 0;
    std::int32_t cpuRayMisses[4] = {0, 0, 0, 0};  // CPU none, march none, CPU nearer, march nearer
    std::uint64_t cpuRayNs = 0;
    std::int32_t screenPlayFrames = 0, screenRoundTrips = 0, screenRoundTripsOver2 = 0;
    double screenErrorSum = 0, screenWorstError = 0;
    std::int32_t hudCreatureFrames = 0, hudNearerThanPanel = 0, hudNearerThanMin = 0;
    std::int32_t hudNearerThanDrawn = 0, hudPulledInFrames = 0;
    float hudNearest = 1e9f;
    std::int32_t fireballsMoved = 0, shotEffectsMoved = 0, fadeInBodies = 0, fadeInFrames = 0;
    double shotEffectMetres = 0;
    std::int32_t pitchHeldFrames = 0, vignetteCuts = 0, vignetteHalfFrames = 0;
    std::int32_t gunTrackedFrames = 0, gunLeftOfHeadFrames = 0;
  };

  // A hand's ray as the eye pass measured it: 0 the off hand, 1 the gun hand.
  struct HandRay {
    bool valid = false;
    float origin[3] = {0, 0, 0};
    float dir[3] = {0, 0, 1};
    float distance = 0;  // game units
    float point[3] = {0, 0, 0};
    std::int32_t pull = 0;
  };

  // What the main loop hands to frame for each rendered game frame.
  struct Frame {
    game::GameView* view = nullptr;
    game::Runtime* runtime = nullptr;
    game::Hud* hud = nullptr;  // may be null
    const game::FrameSnapshot* snapshot = nullptr;
    float alpha = 1;
    // Draws the game's 2D layer into the bound framebuffer of that size,
    // the first seat's sight left out (VR draws it in the world).
    std::function<void(int width, int height)> drawPanel;
    float screenHalfWidth = 248;  // units in which half the height is 192
    GLuint outputFbo = 0;
    int outputWidth = 0, outputHeight = 0;
    bool cutScene = false;  // a cut-scene plays inside the game mode
  };

  // What a menu-panel frame answers: the pointer in window units (y down)
  // and the edges of the trigger and the buttons this frame.
  struct MenuPointer {
    bool onPanel = false;
    float x = 0, y = 0;
    bool press = false, release = false, back = false, ok = false;
  };

  Scene() = default;
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;
  // GL objects must have been released by shutdown first.
  ~Scene() = default;

  // Reads vr.ini from the data folder and the overrides, starts the back end
  // and makes the sprite program; takes the back end only on success.
  bool init(std::unique_ptr<Backend>&& backend, const std::string& dataDir, std::string& error);
  bool makePrograms(std::string& error);
  // Shuts the back end down and releases every GL object.
  void shutdown();
  // Makes sure the HUD panel target exists at this size; leaves it bound.
  bool ensurePanel(int width, int height);
  // count vertices (five floats each) as a triangle strip; texture 0 is the
  // white texture; tint four floats, viewProj sixteen (column-major).
  void drawSprite(const float* vertices, int count, GLuint texture, int mode, const float* tint,
                  const float* viewProj);
  // How far the ray (o + t d) reaches before it passes behind the eye's
  // depth picture, bound for reading (width x height, drawn with the
  // column-major viewProj); -1 when it does not within maxDistance.
  float march(const float* origin, const float* dir, const float* viewProj, int width, int height,
              float maxDistance);
  // The distance along the ray (o + t d, d of unit length) to the nearest
  // surface of the world pieces in play or of the list's creature parts and
  // skinned bodies within maxDistance; -1 when none. VESK_AIM_GAP (1 the
  // middle, 2 the entry) counts a creature part's box crossed between its
  // triangles; VESK_AIM_BOXES counts every part as its box.
  float cpuRay(const WorldPieces* pieces, const std::vector<DrawItem>& items, const float* origin,
               const float* dir, float maxDistance) const;
  // The back end's frame, with the hands exchanged when left-handed so that
  // hands[1] is always the gun hand.
  void takeHands();
  // The frame's gun input from the measured rays and the controls, gathered
  // into aimInput: aimCamera is the game camera the aim maps through, the
  // screen view shows the whole game on the cinema screen, frameNumber is
  // the runtime's.
  void gunInput(const GameCamera& aimCamera, bool screenView, float screenHalfWidth,
                std::uint64_t frameNumber);
  // Sets the latches to the controls as they are, so that nothing held over
  // from the menus fires.
  void reseedLatches();
  // The input gathered since the last take; its one-shot fields are cleared.
  Aim takeAim();
  bool takeMenu();
  // The frame-gap watch, at the start of every VR frame: gaps over 50 ms
  // are counted, the longest kept with its phase, and logged.
  void noteFrame();
  void noteFrameAt(std::uint64_t nowNs);
  // The fades over the bound target: white true the white fade and the
  // cover, false the PC-style fade.
  void drawFades(bool white);
  // The eye's pose in seat space (the tracking space with z reversed, +z
  // ahead) and its view-projection matrix, column-major.
  void seatViewProj(int eye, Rigid& rigid, float* matrix) const;
  // One VR frame of the game: the HUD panel, the fades, the cinema or
  // immersive decision, the hands, the eyes through the view's item sink,
  // the back end's frame, the gun input and the spectator picture. Lives
  // in the game library beside the view it draws with.
  void frame(const Frame& frame);
  // One VR frame of the menus: the window's picture on a panel in front of
  // the player, pointed at with a controller.
  MenuPointer panelFrame(GLuint sourceFramebuffer, int pixelWidth, int pixelHeight, int windowWidth,
                         int windowHeight, game::GameView* view);
  // The flat picture of this frame (world, fades, HUD panel) into the
  // flat-picture target; sets flatMade.
  void flatPicture(game::GameView& view, const std::vector<DrawItem>& items, const Camera& camera,
                   float screenHalfWidth);
  // The flat picture on the cinema screen in front of the player, in both
  // eyes, with the sights, the beams and the hands.
  void drawCinema(game::GameView& view, const std::vector<DrawItem>& items, const Camera& camera,
                  float screenHalfWidth);
  // The flat picture letter-boxed in the desktop window (desktop view
  // "spectator").
  void presentSpectator(const Frame& frame);
  // The eye's framebuffer bound, its viewport set and cleared to the
  // backdrop, for flat screens drawn with depth test and culling off; the
  // eye's seat pose and matrix (seatViewProj). The framebuffer's name.
  GLuint flatEye(int eye, Rigid& pose, float* viewProj);
  // The hand models of the list into the bound eye framebuffer: the camera
  // moved to the eye's seat position (pose, from seatViewProj) scaled by
  // units_per_metre, its key band on, the eye's own view and field of view
  // standing in for the camera's, no colour clear.
  void drawEyeHands(Renderer& renderer, const RenderOptions& options, const std::vector<DrawItem>& items,
                    Camera camera, int eye, const Rigid& pose);
  // The player controls the game now.
  static bool playerInControl(game::Runtime& runtime);
  bool lost() const { return backend && backend->lost(); }
  bool exitAsked() const { return backend && backend->exitAsked(); }

  Settings settings;
  Settings loaded;  // settings as vr.ini and the overrides left them
  std::vector<std::string> overrides;  // "key=value", applied after vr.ini
  bool dual = false;
  bool laser = false;
  bool crosshair = false;
  bool leftHanded = false;
  bool testRun = false;
  AimResult gunAim, offAim;
  std::string phase = "start";
  std::int32_t gapCount = 0;
  double worstGap = 0;
  std::string worstPhase;
  std::unique_ptr<Backend> backend;
  FrameState state;
  std::string dataDir;
  GLuint program = 0;
  GLint locVp = -1, locTex = -1, locMode = -1, locTint = -1;
  GLuint vao = 0, vbo = 0;
  GLuint whiteTexture = 0;
  GLuint panelFbo = 0, panelTexture = 0;
  int panelWidth = 0, panelHeight = 0;
  bool depthReadback = true;
  std::vector<float> depthPixels;
  Aim aimInput;
  // A scripted run's aim: both guns at this arcade point, on the screen,
  // whatever the hands' rays meet (their pulls still count as the rays
  // decide).
  bool scriptedAim = false;
  float scriptedAimX = 0, scriptedAimY = 0;
  HandRay rays[2];
  ScreenAim screenAims[2];  // the gun hand's, the off hand's
  bool gunTriggerOn = false, gunPullLatched = false;
  bool offTriggerOn = false, offPullLatched = false;
  bool gunDownLatched = false, offDownLatched = false;
  bool offSqueezeOn = false, offSqueezeLatched = false;
  bool gunSqueezeOn = false, gunReloadLatched = false;
  bool joinLatched = false, selectLatched = false, menuLatched = false, stickLatched = false;
  bool menuPressed = false;
  // New gun-hand pulls by what they did: shot, reload, nothing.
  std::int32_t pullsShot = 0, pullsReload = 0, pullsIgnored = 0;
  ReloadGestures offGestures, gunGestures;
  std::int32_t controlRun = 0;
  // The target that the aim's depth is read from.
  GLuint aimDepthFbo = 0, aimDepthTexture = 0, aimDepthBuffer = 0;
  GLuint menuFbo = 0, menuTexture = 0;
  int menuWidth = 0, menuHeight = 0;
  bool menuMode = false;
  std::uint64_t lastFrameNs = 0;
  GLuint cinemaFbo = 0, cinemaTexture = 0, cinemaDepth = 0;
  int cinemaWidth = 0, cinemaHeight = 0;
  bool flatMade = false;
  const Frame* current = nullptr;  // the frame being drawn, during frame
  // The hands decision of the previous frame.
  bool firstPersonLast = false, handsLast = false;
  // The menu panel's latches: the pointing hand's trigger, back and ok.
  bool menuTriggerOn = false, menuBackLatched = false, menuOkLatched = false;
  // Test statistics of the frame and the menu panel.
  std::int32_t fadeFrames = 0, handsShownFrames = 0, handsOutsideControl = 0,
               handsHiddenInControl = 0, pausedFrames = 0, firstPersonFrames = 0;
  std::int32_t panelFrames = 0, panelHandFrames = 0;
  float whiteFade = 0, pcFade = 1.0f;
  std::int32_t cover = 0;

  // The eye pass's state from frame to frame: the yaw held while the camera
  // looks steeply, the previous seat for the turn vignette, the run of
  // frames without the game's own hands, and the overlay of each eye.
  float heldYaw = 0;
  bool heldYawValid = false;
  float lastForward[3] = {0, 0, 0}, lastPosition[3] = {0, 0, 0};
  std::int64_t lastTime = 0;  // display time, ns; 0 none yet
  float vignetteLevel = 0;
  std::int32_t noGameHandsRun = 0;
  std::vector<DrawItem> overlay;
  // The world adjustments: the HUD panel's distance (metres), the frame's
  // changed copy of the draw list with its moved placements, and the bodies
  // seen for the fade-in.
  HudDistance hudDistance;
  std::int64_t hudTime = 0;
  float hudDrawn = 0;
  std::vector<DrawItem> adjusted;
  std::vector<Placement> moved;
  std::map<std::uint32_t, Seen> seen;
  std::uint64_t seenFrame = 0;
  // The aim: the aim depth target's size, the cinema frame's beams and hands,
  // and the screen-view test's point under the preview cursor.
  int aimDepthWidth = 0, aimDepthHeight = 0;
  bool cinemaBeams = false;
  std::vector<DrawItem> cinemaHands;
  float screenTestX = 0, screenTestY = 0;
  bool screenTestSet = false;
  Stats stats;

  static constexpr int kSpriteVertices = 64;  // the sprite buffer's room
};

}  // namespace vesk::vr
