/*
 * Adapts the game's scene view to the viewer interface that the headless run drives, and fills the
 * hook tables through which the command line reaches scenes, actors and casts. A viewer takes its
 * players, models and cast when it is made, but its scene only in begin; the other calls pass
 * straight to the one view it owns.
 */
#include "src/menus/scene_view_wiring.h"

#include <algorithm>

#include "game/runtime/runtime.h"
#include "game/sceneview/scene_view.h"
#include "src/start/entry_hooks.h"
#include "src/start/startup.h"

namespace vesk {
namespace {

// The viewer as the headless run sees it.
class SceneViewerOf final : public SceneViewer {
 public:
  explicit SceneViewerOf(const SceneRequest& request) {
    view_.players = std::clamp(request.players, 1, 4);
    // Any value other than 1 means the arcade models, while a player count out of range is pulled
    // in: 7 becomes 4.
    view_.models = request.models == 1 ? 1 : 0;
    if (!view_.castFrom(request.cast)) view_.castFrom("");
  }
  void begin(game::Runtime& rt, int entry) override {
    const int rows = static_cast<int>(game::sceneEntries().size());
    // An entry out of range picks the nearest row, so with 10 rows entry 12 becomes row 9. scene()
    // later indexes the table with this row unchecked.
    view_.row = std::clamp(entry, 0, rows - 1);
    view_.begin(rt);
  }
  void seek(game::Runtime& rt, double budgetMs, const std::function<void(game::Runtime&)>& frame) override {
    view_.seek(rt, budgetMs, frame);
  }
  void afterFrame(game::Runtime& rt) override { view_.afterFrame(rt); }
  void replay(game::Runtime& rt) override { view_.replay(rt); }
  bool endingScene() const override { return view_.endingScene(); }
  // A plain cast: the two enumerations must keep the same values in the same order.
  State state() const override { return static_cast<State>(view_.state); }
  std::string message() const override { return view_.message; }
  Scene scene() const override {
    const game::SceneEntry& e = game::sceneEntries()[static_cast<std::size_t>(view_.row)];
    Scene s;
    s.chapter = e.chapter;
    s.number = e.scene;
    s.players = view_.players;
    s.name = e.title;
    s.pcModels = view_.models == 1;
    s.startFrame = view_.startFrame;
    s.watchFrom = view_.watchFrame;
    return s;
  }
  // Once the playback has seen the scene start, the players' guns rest.
  bool started(const game::Runtime&) const override { return view_.running; }
  game::FreeCam* freeCam() override { return &view_.freeCam; }

 private:
  game::SceneView view_;
};

}  // namespace

std::unique_ptr<SceneViewer> makeSceneViewer(const SceneRequest& request) {
  return std::make_unique<SceneViewerOf>(request);
}

void installSceneViewer(EntryHooks& entry, HeadlessHooks& headless) {
  // Emptied first, as the actors are below, so that installing twice does not double the rows.
  entry.sceneEntries.clear();
  for (const game::SceneEntry& e : game::sceneEntries()) entry.sceneEntries.push_back({e.chapter, e.scene, e.route});
  // The command line names the chapter 0-based.
  entry.sceneEntryOf = [](int chapter, int scene) { return game::sceneEntryOf(chapter + 1, scene); };
  entry.actors.clear();
  for (const game::SceneView::Actor& a : game::SceneView::actors()) entry.actors.emplace_back(a.key);
  entry.castFrom = [](const std::string& list, std::string& cast) {
    // A throwaway view parses the list. When it refuses, cast stays untouched; otherwise cast
    // receives the view's own spelling of it.
    game::SceneView view;
    if (!view.castFrom(list)) return false;
    cast = view.castString();
    return true;
  };
  headless.sceneViewer = makeSceneViewer;
}

}  // namespace vesk
