// The rag-doll mod: the bodies of creatures that die in the running game fall
// and slide as point masses joined by distance constraints (Verlet physics),
// simulated on the host. The game logic runs untouched: the mod reads the
// game's task and body-part records and edits the frame's draw lists after
// the game logic has filled them.
//
// World units, y up, one simulation step per game frame.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include "game/runtime/draw_model.h"
#include "game/runtime/runtime.h"

namespace vesk::game {

struct RagdollWalls;

namespace ragdoll {

// Twelve floats: a 3x3 block row by row (column c is the c-th axis, with its
// scale), then the translation; a point p maps to M p + t. The runtime's
// matrices list the block by columns: fromRuntime and toRuntime transpose it.
using Mat = std::array<float, 12>;
using Vec = std::array<float, 3>;

Mat identity();
Mat mul(const Mat& a, const Mat& b);
// The inverse of an affine matrix; the identity when the block is singular
// (|det| below 1e-12).
Mat inverse(const Mat& m);
Vec apply(const Mat& m, const Vec& p);
Mat fromRuntime(const std::array<float, 12>& m);
std::array<float, 12> toRuntime(const Mat& m);
bool finite(const Mat& m);
inline Vec translation(const Mat& m) { return {m[9], m[10], m[11]}; }
inline Vec sub(const Vec& a, const Vec& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
inline float dot(const Vec& a, const Vec& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
float length(const Vec& a);

}  // namespace ragdoll

class Ragdolls {
 public:
  using Mat = ragdoll::Mat;
  using Vec = ragdoll::Vec;
  using U = std::uint32_t;

  // The pose of one body in one game frame: each part's world matrix, the
  // order in which the parts were first drawn, and whether the body is a
  // loose creature (no skeleton of body-part records; made-up part ids).
  struct Pose {
    std::map<U, Mat> mats;
    std::vector<U> order;
    bool loose = false;
  };
  // One rigid piece: four points from `first` (origin and the tips of the
  // three axes) that rebuild its matrix.
  struct Part {
    U id = 0;
    std::int32_t parent = -1;
    std::int32_t first = 0;
    std::array<float, 3> scale{1, 1, 1};
    bool mirrored = false;
    Mat mat{};
  };
  // A distance constraint: kind 0 keeps `rest`, kind 1 only keeps the points
  // at least `rest` apart.
  struct Con {
    std::int32_t a = 0, b = 0;
    float rest = 0;
    std::uint8_t kind = 0;
  };
  // A model or skin of the body as the game drew it, the part it follows and
  // its matrix relative to the game's world matrix of that part.
  struct Cached {
    DrawModel model;
    std::int32_t part = 0;
    Mat rel{};
  };
  struct CachedSkin {
    Runtime::SkinDraw skin;
    std::int32_t partA = 0, partB = 0;
    Mat relA{}, relB{};
  };
  struct Rag {
    U task = 0;
    U identity = 0;
    std::int32_t type = -1;
    std::int32_t number = 0;
    bool loose = false;
    bool followFloor = false;
    bool gameDying = false;
    std::int32_t age = 0;
    std::int32_t released = 0;
    std::int32_t quietSteps = 0;
    std::int32_t wallHits = 0;
    std::int32_t bodyHits = 0;
    bool asleep = false;
    float floor = 0;
    float radius = 1.0f;
    float size = 17.0f;
    std::vector<Part> parts;
    std::vector<Vec> points;
    std::vector<Vec> prevPoints;
    std::vector<Con> cons;
    std::vector<Cached> cached;
    std::vector<CachedSkin> cachedSkins;

    Rag() = default;
    Rag(Rag&&) = default;
    Rag& operator=(Rag&&) = default;
    Rag(const Rag&) = delete;
    Rag& operator=(const Rag&) = delete;
  };
  // A player's shot: its frame, the camera position and a unit direction
  // (or zero) in world space.
  struct Shot {
    std::uint64_t frame = 0;
    Vec origin{};
    Vec dir{};
  };
  // A body part as last drawn, for keeping severed parts on while
  // dismemberment is off.
  struct Seen {
    Mat world = ragdoll::identity();
    U parent = 0;
    U slot = 0;
    std::uint64_t lastFrame = ~std::uint64_t{0};
    std::vector<std::pair<DrawModel, Mat>> models;
  };
  struct SeenBody {
    U identity = 0;
    std::uint64_t lastFrame = 0;
    std::map<U, Seen> parts;
    std::vector<U> order;
  };

  static constexpr std::size_t kMaxRags = 32;

  std::vector<Rag> rags;  // oldest first
  std::map<U, std::map<U, Mat>> lastPoses;
  std::set<std::pair<U, U>> lastFlashes;
  std::vector<Shot> shots;
  std::uint64_t lastFrame = 0;
  bool started = false;
  std::int32_t chapter = -1;
  std::int32_t nextNumber = 1;
  std::map<std::int32_t, bool> humanTypes;
  std::map<U, SeenBody> seenBodies;
  const RagdollWalls* walls = nullptr;
  std::vector<const float*> wallTris;
  std::vector<const float*> groundTris;

  // Bodies.
  bool human(const Runtime& runtime, int type);
  bool humanSkeleton(const Runtime& runtime, int type) const;
  bool looseCreature(const Runtime& runtime, U task) const;
  bool dying(const Runtime& runtime, U task) const;
  void create(const Runtime& runtime, U task, const Pose& pose);
  void rebuild(Rag& rag) const;
  static bool trace();

  // Physics.
  void step(Rag& rag);
  void gatherWalls(const Rag& rag);
  bool groundUnder(float x, float z, float limit, float& height) const;
  void keepOffWalls(Rag& rag, const std::vector<Vec>& before);
  void collideBodies();
  void push(Rag& rag, int part, const Vec& d, float strength);

  // The once-per-game-frame driver, and a screen point on a rag doll for the
  // autofire aid.
  void frame(Runtime& runtime);
  bool aim(const Runtime& runtime, int pick, float& x, float& y) const;
  // Drops every rag doll and the per-body records (the mod switched off);
  // the frame counters, numbers and type answers stay.
  void clear();

 private:
  // What one call of the driver builds and its steps share.
  struct FrameWork {
    Mat camera{};
    Mat cameraInv{};
    bool isNew = false;
    std::map<U, Pose> poses;
    std::vector<std::pair<U, U>> owners;
    std::map<U, std::map<U, Mat>> reduced;
  };
  // The environment switches of the body-kinds trace and of a run without
  // walls, read once.
  static bool kindsSwitch();
  static bool noWallsSwitch();
  void kindsTrace(const Runtime& runtime) const;
  void goreFrame(Runtime& runtime, const FrameWork& work);
  void ownersAndPoses(Runtime& runtime, FrameWork& work);
  std::vector<Shot> detectShots(Runtime& runtime, const FrameWork& work);
  void applyShots(const Runtime& runtime, const std::vector<Shot>& fresh, const std::vector<std::int32_t>& created);
  int hitTest(const Rag& rag, const Shot& shot, float& best) const;
  void shotOnPart(const Runtime& runtime, Rag& rag, int part, const Shot& shot);
  void ragTrace(const Runtime& runtime, const Rag& rag) const;
  void draw(Runtime& runtime, const FrameWork& work);
};

}  // namespace vesk::game
