// The eye pass: one VR frame drawn for both eyes from the game view's draw
// list. The frame installs it as the game view's item sink for one draw;
// the view builds the frame's list and hands it here instead of drawing it.
// The pass places the world around the player's tracked space (the seat),
// poses the hands and guns, aims them, and draws either the cinema screen
// or, into each eye, the world, the hands, the beams and sights, the HUD
// panel, the fades and the turn vignette.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "assets/draw_item.h"
#include "assets/world_meshes.h"
#include "render/gl.h"
#include "render/renderer.h"
#include "vr/vr_math.h"
#include "vr/vr_rigid.h"
#include "vr/vr_scene.h"

namespace vesk::vr {

// What the pass reads of the game view and the runtime, gathered by the
// game's side of the frame (vesk::game::vrEyeGame fills it from a GameView
// and a Runtime). Callbacks left empty are skipped.
struct EyeGame {
  Renderer* renderer = nullptr;
  const RenderOptions* options = nullptr;
  const Camera* camera = nullptr;          // the view's interpolated camera
  const Camera* cameraOverride = nullptr;  // used instead when not null
  const WorldPieces* pieces = nullptr;     // the stage's world for the CPU ray
  // Places a game model in a hand slot (0 to 3); false when it is not loaded.
  std::function<bool(int slot, std::uint32_t model, const float* rotation, const float* position,
                     DrawItem& item)>
      placedItem;
  // The frame's cinema screen and the desktop spectator picture, drawn from
  // the unchanged game list with the camera.
  std::function<void(const std::vector<DrawItem>& list, const Camera& camera, float screenHalfWidth)>
      drawCinema, flatPicture;
  std::uint64_t frameNumber = 0;  // the runtime's game frames
  std::uint16_t mode = 0;         // the game's mode word (4 while playing)
  std::uint32_t subMode = 0;      // its sub-mode word
  float seatAim[2] = {0, 0};      // the first seat's aim point, game 2D units
};

struct EyePass {
  EyeGame game;
  Scene* scene = nullptr;
  Rigid seat;                          // out: this frame's seat
  float cameraUp[3] = {0, 1, 0};       // out: the seat's up axis
  float unitsPerMetre = 10;            // game units in a metre
  bool handsShown = false;             // the hands and guns are drawn
  Scene::HandRay handRays[2];          // in and out: 0 the off gun, 1 the gun hand's
  bool dual = false;                   // two pistols this frame
  bool firstPersonCheck = false;       // look for the game's own hand models
  bool cinemaFrame = false;            // the game is shown on the cinema screen
  float screenHalfWidth = 248;         // half the 2D screen's width (192 its half height)
  bool screenView = false;             // the setting view is "screen"
  bool aimActive = false;              // beams and sights may be shown
  float runtimeCamPos[3] = {0, 0, 0};  // the runtime's own camera in the world
  float runtimeCamRot[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  GameCamera aimCamera;                // what aim results are measured against
  float worldUp[3] = {0, 1, 0};
  float cameraPitch = 0;  // the runtime camera's pitch, radians
  bool sightShown = false;
  float sightAspect = 1.0f;
  GLuint sightTexture = 0;

  // The draw hook: the game view's list of this frame, read only.
  void operator()(const std::vector<DrawItem>& drawList);

  // The steps of the pass, in its order.
  // The seat from the camera: the yaw held while it looks steeply, the
  // pitch limited (level with follow = "level").
  void placeSeat(const Camera& camera);
  // The turn vignette's level from the seat's turn since the last pass.
  void turnVignette();
  // The guns' and the empty hand's placements in the world, and the rays.
  void poseHands();
  // The world adjustments of an immersive frame: the HUD panel's distance,
  // the fireballs and shot effects moved, the fade-in; the list to draw.
  const std::vector<DrawItem>& adjustWorld(const std::vector<DrawItem>& drawList, const Camera& camera);
  void hudStep(const std::vector<DrawItem>& drawList, const Camera& camera);
  const std::vector<DrawItem>& pushEffects(const std::vector<DrawItem>& drawList, const Camera& camera);
  const std::vector<DrawItem>& fadeIn(const std::vector<DrawItem>& drawList, const std::vector<DrawItem>& world,
                                      const Camera& camera);
  // The distance along a world ray to the first surface by the setting
  // aim_depth, or a value <= 0 for none.
  float aimDepth(const float* origin, const float* dir, float maxDistance);
  // The rays' depths, aims and pulls, the desktop cursor, the ground probe
  // and the test run's round trips, during the first eye; true when it drew
  // into a target of its own.
  bool aimFirstEye(const Camera& eyeCamera);
  // Where a gun (placed in the player's space) meets the cinema screen.
  void screenAimOf(const Rigid& gun, Scene::ScreenAim& out) const;
  // The cinema frame's screen aims and hands.
  void cinemaAim();

  // Working state of one pass.
  const std::vector<DrawItem>* drawList_ = nullptr;
  const std::vector<DrawItem>* world_ = nullptr;
  Rigid gunWorld_, offGunWorld_, emptyWorld_;  // the hand models in the world
  bool emptyShown_ = false;
  std::vector<DrawItem> handItems_;
  VrEye eyeView_;
  Rigid eyeWorld_;          // the eye drawn now, in the world
  float eyeViewProj_[16] = {};
  int pictureWidth_ = 0, pictureHeight_ = 0;  // the depth picture marched
};

// The seat's mappings: a tracked point (metres) into the world, a tracked
// orientation into a world rotation (row by row, columns the local axes),
// and a tracked pose as a world placement. The default seat gives the
// player's own space.
void seatPoint(const Rigid& seat, float unitsPerMetre, const float* tracked, float* out);
void seatRotation(const Rigid& seat, const float* quaternion, float* out);
Rigid seatPose(const Rigid& seat, float unitsPerMetre, const Pose& pose);
// The local placement carried by a placement: rotation a.r b.r, position
// a.p + a.r b.p.
Rigid carry(const Rigid& a, const Rigid& b);
// The gun model's muzzle and the point 1.0 behind it on the barrel, placed.
void gunMuzzle(const Rigid& gun, float* muzzle, float* behind);
// The bounding sphere of an item's model box under its placement.
void boundingSphere(const DrawItem& item, float* centre, float& radius);
// The distance from the seat's plane to the nearest creature part (kind 1,
// fade at least 0.05) within the flat view's slopes sx and sy ahead of the
// seat, measured to its bounding sphere; -1 when none.
float nearestCreature(const std::vector<DrawItem>& list, const Rigid& seat, float sx, float sy);

}  // namespace vesk::vr
