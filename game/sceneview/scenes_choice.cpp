/*
 * Turns a code from the page into a change of the shared SceneView, then builds the page's text
 * record from that same view. scenesChoice edits the view itself and reports through its result
 * only what the caller has to do. scenesText changes nothing in the view, so calling it after a
 * code shows the new choices.
 */
#include "game/sceneview/scenes_choice.h"

#include <algorithm>
#include <cstddef>

#include "game/sceneview/scene_view.h"

namespace vesk::game {
namespace {

constexpr int kRoles = 4;
constexpr int kPickLowest = kScenesPickActor - 100 * (kRoles - 1) - 99;

}  // namespace

ScenesOutcome scenesChoice(SceneView& view, int code, bool pcModels) {
  ScenesOutcome out;
  const int actors = static_cast<int>(SceneView::actors().size());
  if (code >= kScenesRow) {
    const int last = static_cast<int>(sceneEntries().size()) - 1;
    view.row = std::min(code - kScenesRow, last);
    view.message.clear();
  } else if (code >= kScenesNextActor && code < kScenesNextActor + kRoles) {
    view.castStep(code - kScenesNextActor, 1);
    out.castChanged = true;
  } else if (code >= kScenesPrevActor && code < kScenesPrevActor + kRoles) {
    view.castStep(code - kScenesPrevActor, -1);
    out.castChanged = true;
  } else if (code <= kScenesPickActor && code >= kPickLowest) {
    // The code packs role and actor as a distance below kScenesPickActor: -1203 gives n = 203, so
    // role 2 and actor 3. The branch's lower bound keeps the role within 0 to 3.
    const int n = kScenesPickActor - code;
    const int role = n / 100, actor = n % 100;
    if (actor < actors) {
      view.cast[role] = actor;
      out.castChanged = true;
    }
  } else if (code == kScenesPlayers) {
    // The clamp comes first, so a stray count still lands in 1 to 4: 4 goes to 1, and 0 goes to 2.
    view.players = std::clamp(view.players, 1, 4) % 4 + 1;
  } else if (code == kScenesModels) {
    if (pcModels) view.models = view.models == 1 ? 0 : 1;
  } else if (code == kScenesPlay) {
    out.play = true;
  } else if (code == kScenesCleanView) {
    view.cleanView = !view.cleanView;
  } else if (code == kScenesSubtitles) {
    view.subtitles = !view.subtitles;
  }
  return out;
}

Frontend::ScenesText scenesText(const SceneView& view, bool pcReady) {
  Frontend::ScenesText t;
  t.rows = sceneRowLabels();
  t.scene = std::clamp(view.row, 0, static_cast<int>(t.rows.size()) - 1);
  t.line = sceneLine(t.scene);
  t.message = view.message;
  t.players = view.players;
  t.pcModels = view.models == 1;
  t.pcReady = pcReady;
  t.cleanView = view.cleanView;
  t.subtitles = view.subtitles;
  for (const SceneView::Actor& a : SceneView::actors()) t.actors.emplace_back(a.label);
  for (int r = 0; r < kRoles; ++r) {
    t.roles.emplace_back(SceneView::roleName(r));
    t.cast.emplace_back(view.castLabel(r));
    const int a = view.cast[r];
    // An index outside the actor list is replaced by the role's own number.
    t.castIndex.push_back(a >= 0 && static_cast<std::size_t>(a) < t.actors.size() ? a : r);
  }
  return t;
}

}  // namespace vesk::game
