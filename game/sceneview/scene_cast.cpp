// The cut-scene viewer's cast: who plays each of the scene's four player
// roles, its text form and its hand-over to the running game.
#include <cctype>
#include <iterator>

#include "game/runtime/runtime.h"
#include "game/sceneview/scene_view.h"

namespace vesk::game {
namespace {

// A cast entry is an index into this table. The first four rows must stay the roles' own actors,
// in role order, because an index equal to the role counts as the default. Keys must be lower
// case, since castFrom lowers its text before comparing. It also accepts the index as a number, so
// reordering rows changes what such a text means.
constexpr SceneView::Actor kActors[] = {
    {"Vardell", 2, "vardell"},
    {"G", 13, "g"},
    {"Player 3", 14, "p3"},
    {"Player 4", 15, "p4"},
    {"Tamsel", 34, "tamsel"},
    {"Researcher", 17, "r1"},
    {"Researcher (2)", 19, "r2"},
    {"Researcher (3)", 20, "r3"},
    {"Researcher (4)", 21, "r4"},
    {"Researcher (5)", 22, "r5"},
    {"Researcher (6)", 49, "r6"},
    {"Researcher (woman)", 23, "w1"},
    {"Researcher (woman, 2)", 25, "w2"},
    {"Researcher (woman, 3)", 26, "w3"},
    {"Researcher (woman, 4)", 27, "w4"},
    {"Dr. Morthane", 60, "morthane"},
    {"Dr. Morthane (Dead)", 78, "morthane2"},
    {"Tamsel (zombie)", 67, "ztamsel"},
};
constexpr int kActorCount = static_cast<int>(std::size(kActors));
constexpr const char* kRoles[] = {"Vardell's part", "G's part", "Player 3's part", "Player 4's part"};
constexpr int kRoles4 = 4;

// A role's actor, its own one when the entry is out of the table.
int actorOf(const int (&cast)[4], int role) {
  const int a = cast[role];
  return a >= 0 && a < kActorCount ? a : role;
}

int clampRole(int role) { return role < 0 ? 0 : role > 3 ? 3 : role; }

// The actor an item names: its key or its number in decimal.
int actorNamed(const std::string& item) {
  for (int j = 0; j < kActorCount; ++j)
    if (item == kActors[j].key || item == std::to_string(j)) return j;
  return -1;
}

}  // namespace

const std::vector<SceneView::Actor>& SceneView::actors() {
  static const std::vector<Actor> table(std::begin(kActors), std::end(kActors));
  return table;
}

const char* SceneView::roleName(int role) { return kRoles[clampRole(role)]; }

void SceneView::castStep(int role, int direction) {
  // A negative role becomes a huge unsigned number, so this one test refuses both ends.
  if (static_cast<unsigned>(role) >= kRoles4) return;
  const int now = actorOf(cast, role);
  // Stepping back adds 17 rather than subtracting 1, which keeps the sum from going negative:
  // actor 0 gives 17 % 18 = 17, the last row, and a step forward from there gives 0.
  cast[role] = (now + (direction >= 0 ? 1 : kActorCount - 1)) % kActorCount;
}

bool SceneView::castDefault() const {
  for (int r = 0; r < kRoles4; ++r)
    if (actorOf(cast, r) != r) return false;
  return true;
}

const char* SceneView::castLabel(int role) const { return kActors[actorOf(cast, clampRole(role))].label; }

std::vector<std::string> SceneView::castLines() const {
  std::vector<std::string> out{"ACTORS  Up / Down role  Left / Right actor  A close"};
  for (int r = 0; r < kRoles4; ++r) {
    std::string line = r == castRole ? "> " : "";
    line.append(roleName(r)).append(": < ").append(castLabel(r)).append(" >");
    out.push_back(std::move(line));
  }
  return out;
}

std::string SceneView::castString() const {
  std::string out;
  for (int r = 0; r < kRoles4; ++r) {
    if (r > 0) out.push_back(',');
    out.append(kActors[actorOf(cast, r)].key);
  }
  return out;
}

// An empty text gives the default cast, and items past the fourth are ignored. An unknown name
// ends the reading with false; roles read before it keep their new actors, the others stay their
// own.
bool SceneView::castFrom(const std::string& text) {
  for (int r = 0; r < kRoles4; ++r) cast[r] = r;
  std::size_t pos = 0;
  for (int r = 0; r < kRoles4 && pos <= text.size(); ++r) {
    const std::size_t comma = text.find(',', pos);
    std::string item = text.substr(pos, comma == std::string::npos ? std::string::npos : comma - pos);
    // One past the size ends the loop after the last item, while a trailing comma leaves pos at
    // the size and yields one more, empty item.
    pos = comma == std::string::npos ? text.size() + 1 : comma + 1;
    for (char& c : item) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (item.empty() || item == "-") continue;
    while (!item.empty() && std::isspace(static_cast<unsigned char>(item.back()))) item.pop_back();
    std::size_t lead = 0;
    while (lead < item.size() && std::isspace(static_cast<unsigned char>(item[lead]))) ++lead;
    item.erase(0, lead);
    if (item == "researcher") item = "w3";
    const int j = actorNamed(item);
    if (j < 0) return false;
    cast[r] = j;
  }
  return true;
}

void SceneView::applyCast(Runtime& rt) const {
  const bool on = state != kIdle;
  if (!on && rt.castFlag == 0) return;
  if (on) {
    const bool was = rt.castFlag != 0;
    rt.castFlag = 1;
    bool changed = false;
    for (int r = 0; r < kRoles4; ++r) {
      const int a = actorOf(cast, r);
      // A role in its own hands is passed as -1, not as its body: role 0 with actor 4 gives 34,
      // but role 1 with actor 1 gives -1 although its row says 13.
      const int body = a == r ? -1 : kActors[a].body;
      auto& slot = rt.castTypes[static_cast<std::size_t>(r)];
      if (slot != body) changed = true;
      slot = body;
    }
    // With the cast already on and each slot unchanged, repeated calls stop here and skip the
    // update and the swap.
    if (was && !changed) return;
  } else {
    rt.castFlag = 0;
    rt.castTypes = {-1, -1, -1, -1};
  }
  rt.actor_areas_update();
  rt.actor_reswap();
}

}  // namespace vesk::game
