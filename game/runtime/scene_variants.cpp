// The placement variants of the four-player cut scenes: the scene picks
// (a letter a scene, set by the player), the default letters, the built-in
// definitions and the developer's own (VESK_SCENE4P_DEF), and the seat
// texts read into plans for the placement.
#include "game/runtime/scene_variants.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>

#include "game/runtime/runtime.h"

namespace vesk::game {

namespace {

// Turns a scene number into placements for the two extra bodies of a four-player cut scene. A
// letter is settled first, from the picks text or else the scene's default, and it then selects a
// definition, where the developer's own text comes before the built-in table. The definition is
// split at its bar, each half is parsed into a seat plan, and both plans go to the placement
// together. Letter A, or a letter with no definition, places nothing here and is reported as
// false. The parsed picks persist between calls and are rebuilt only when their text changes.
constexpr const char* kBesideRest = "out:6,away:6 | out:6,away:6";
constexpr const char* kFacingRest = "src:2,hold:0,out:8,away:8 | src:2,hold:0,out:4,away:14";
constexpr const char* kDelayedRest = "delay:20,out:6,away:6 | delay:40,out:6,away:6";
constexpr const char* kTrailing = "src:2,delay:8,out:8,away:9 | src:2,delay:16,out:15,away:18";
constexpr const char* kFixedTrailing = "src:2,delay:8,out:8,away:9,fix | src:2,delay:16,out:15,away:18,fix";
// Both seats off is still a definition, so a scene using it hands over two hidden plans and
// reports true, unlike letter A, which reports false.
constexpr const char* kNone = "off | off";

// The letter of a scene without a pick; A is the simple placement.
char defaultLetter(int scene) {
  switch (scene) {
    case 0: case 2: case 12: case 17: case 18: return 'F';
    case 3: case 4: case 6: case 7: case 8: case 9: case 10: case 14: case 15: return 'G';
    case 19: return 'H';
    default: return 'A';
  }
}

// A value truncated towards zero, held within int's range.
int truncated(float v) {
  // NaN fails every comparison, so it enters this branch too; v == v tells it apart and gives 0.
  // The range checks must precede the cast, because converting an out-of-range float to int is
  // undefined.
  if (!(v > static_cast<float>(INT_MIN))) return v == v ? INT_MIN : 0;
  // INT_MAX as a float rounds up to 2147483648, so whatever passes this test is below that and
  // fits an int.
  if (!(v < static_cast<float>(INT_MAX))) return INT_MAX;
  return static_cast<int>(v);
}

// Strips spaces only, not tabs; a text of nothing but spaces becomes empty.
std::string trimmed(const std::string& s) {
  const std::size_t first = s.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

// The pieces of a text between separators.
std::vector<std::string> pieces(const std::string& text, char separator) {
  std::vector<std::string> out;
  // The <= makes an empty text yield one empty piece, and a trailing separator a last empty one:
  // "a,b," gives "a", "b" and "". Callers have to cope with empty pieces. The last piece moves at
  // past the size, which ends the loop.
  for (std::size_t at = 0; at <= text.size();) {
    const std::size_t end = std::min(text.find(separator, at), text.size());
    out.push_back(text.substr(at, end - at));
    at = end + 1;
  }
  return out;
}

}  // namespace

// The size is repeated in the header's declaration, so adding or removing a row means changing
// both. Too small a count fails to compile, while too large a one pads the table with rows whose
// text is null.
const std::array<SceneVariant, 86> kVariants{{
    {0, 'B', "delay:20,out:5,away:13 | delay:40,out:6,away:17"},
    {2, 'B', "src:2,out:-3,away:9 | src:2,out:-7,away:14"},
    {6, 'B', "src:2,out:4,away:2 | src:2,out:-6,away:10"},
    {7, 'B', "src:2,out:9,away:6 | src:2,out:6,away:4"},
    {9, 'B', "src:2,out:7,away:6 | src:2,out:-8,away:0"},
    {10, 'B', "src:2,out:6,away:10 | src:2,out:-3,away:8"},
    {11, 'B', "src:2,out:9,away:10 | src:2,out:-4,away:12"},
    {12, 'B', "src:2,out:8,away:14 | src:2,out:-2,away:26"},
    {3, 'B', kBesideRest},
    {4, 'B', kBesideRest},
    {8, 'B', kBesideRest},
    {14, 'B', kBesideRest},
    {15, 'B', kBesideRest},
    {17, 'B', kBesideRest},
    {18, 'B', kBesideRest},
    {0, 'C', "hold:436,out:5,away:13 | hold:436,out:6,away:17,yaw:30"},
    {2, 'C', "src:1,out:-5,away:7 | src:2,out:-4,away:3"},
    {6, 'C', "src:2,yaw:180,out:4,away:2 | src:2,yaw:180,out:-6,away:10"},
    {7, 'C', "src:2,yaw:180,out:9,away:6 | src:2,yaw:180,out:6,away:4"},
    {9, 'C', "src:2,yaw:180,out:7,away:6 | src:2,yaw:180,out:-8,away:0"},
    {10, 'C', "src:2,yaw:180,out:6,away:10 | src:2,yaw:180,out:-3,away:8"},
    {11, 'C', "src:2,yaw:180,out:9,away:10 | src:2,yaw:180,out:-4,away:12"},
    {12, 'C', "src:2,yaw:180,out:8,away:14 | src:2,yaw:180,out:-2,away:26"},
    {3, 'C', kFacingRest},
    {4, 'C', kFacingRest},
    {8, 'C', kFacingRest},
    {14, 'C', kFacingRest},
    {15, 'C', kFacingRest},
    {17, 'C', kFacingRest},
    {18, 'C', kFacingRest},
    {2, 'D', "src:1,delay:25,out:-5,away:7 | src:1,delay:50,out:-9,away:16"},
    {6, 'D', "delay:15,out:4,away:2 | delay:30,out:-6,away:10"},
    {7, 'D', "delay:15,out:9,away:6 | delay:30,out:6,away:4"},
    {9, 'D', "delay:15,out:7,away:6 | delay:30,out:-8,away:0"},
    {10, 'D', "delay:15,out:6,away:10 | delay:30,out:-3,away:8"},
    {11, 'D', "delay:15,out:9,away:10 | delay:30,out:-4,away:12"},
    {12, 'D', "delay:15,out:8,away:14 | delay:30,out:-2,away:26"},
    {3, 'D', kDelayedRest},
    {4, 'D', kDelayedRest},
    {8, 'D', kDelayedRest},
    {14, 'D', kDelayedRest},
    {15, 'D', kDelayedRest},
    {17, 'D', kDelayedRest},
    {18, 'D', kDelayedRest},
    {19, 'E', kTrailing},
    {0, 'E', kTrailing},
    {2, 'E', kTrailing},
    {3, 'E', kTrailing},
    {4, 'E', kTrailing},
    {6, 'E', kTrailing},
    {7, 'E', kTrailing},
    {8, 'E', kTrailing},
    {9, 'E', kTrailing},
    {10, 'E', kTrailing},
    {11, 'E', kTrailing},
    {12, 'E', kTrailing},
    {14, 'E', kTrailing},
    {15, 'E', kTrailing},
    {17, 'E', kTrailing},
    {18, 'E', kTrailing},
    {0, 'F', kFixedTrailing},
    {3, 'F', kFixedTrailing},
    {14, 'F', kFixedTrailing},
    {2, 'F', "src:2,delay:10,out:-3,away:9,fix | src:2,delay:20,out:-7,away:14,fix"},
    {4, 'F', "src:2,delay:6,out:-1,away:22,fix | src:1,delay:12,out:-1,away:22,fix,gap:9"},
    {6, 'F', "src:2,delay:10,out:-3,away:10,fix | src:2,delay:20,out:-8,away:16,fix"},
    {7, 'F', "src:2,delay:8,out:9,away:1,fix | src:2,delay:16,out:17,away:2,fix"},
    {8, 'F', "src:2,delay:6,out:9,away:3,fix | src:1,delay:6,out:9,away:3,fix"},
    {9, 'F', "src:2,delay:8,out:-23,away:5,fix | src:2,delay:16,out:-29,away:-2,fix"},
    {10, 'F', kNone},
    {18, 'F', kNone},
    {11, 'F', "src:2,delay:8,out:-9,away:-2,fix | src:2,delay:16,out:-4,away:10,fix"},
    {12, 'F', "src:2,delay:8,out:8,away:6,fix | src:2,delay:16,out:-3,away:20,fix"},
    {15, 'F', "src:1,delay:14,wx:6,wz:-22 | src:1,delay:28,wx:-4,wz:-30"},
    {17, 'F', "src:2,delay:8,wx:7,wz:14 | src:1,delay:16,wx:-5,wz:26"},
    {19, 'F', "src:2,delay:8,wx:-22.3,wz:3 | src:2,delay:16,wx:8.8,wz:-2.6"},
    {3, 'G', "src:2,delay:10,out:8,away:9,fix | src:2,delay:24,out:15,away:18,fix"},
    {4, 'G', "src:2,delay:8,out:-1,away:22,fix | src:1,delay:22,out:-1,away:22,fix,gap:9"},
    {6, 'G', "src:2,delay:10,wx:-3,wz:9 | src:2,delay:20,wx:-11,wz:8"},
    {7, 'G', "src:2,delay:10,wx:3.3,wz:8.4 | src:2,delay:20,wx:-4,wz:-19"},
    {8, 'G', "src:2,delay:6,wx:-8,wz:-1 | src:2,delay:14,wx:-16,wz:-4"},
    {9, 'G', "src:2,delay:6,wx:-4,wz:21 | src:2,delay:12,wx:0,wz:8"},
    {10, 'G', "hold:0,out:7,away:10 | out:-3,away:8"},
    {14, 'G', "src:2,delay:8,wx:12,wz:-1.5 | src:2,delay:18,wx:-22,wz:-9"},
    {15, 'G', "src:1,delay:14,wx:6.5,wz:-17 | src:1,delay:28,wx:7,wz:10"},
    {19, 'H', "src:2,delay:8,wx:-7.15,wz:4 | src:2,delay:16,wx:7.15,wz:-4,mirror"},
}};

// Starts from the SeatPlan defaults and lets each token overwrite its field, so a later token
// beats an earlier one with the same key. An empty text leaves the seat off. An unknown token
// changes no other field but still turns the seat on.
SeatPlan parseSeat(const std::string& text) {
  SeatPlan plan;
  for (const std::string& piece : pieces(text, ',')) {
    const std::string token = trimmed(piece);
    if (token.empty()) continue;
    plan.on = true;
    // Ends the parse: tokens after "off" are ignored, while values set before it stay in the plan.
    if (token == "off") {
      plan.on = false;
      break;
    }
    if (token == "fix") plan.fix = true;
    if (token == "mirror") plan.mirror = true;
    const std::size_t colon = token.find(':');
    if (colon == std::string::npos) continue;
    const std::string key = token.substr(0, colon);
    const char* value = token.c_str() + colon + 1;
    if (key == "hide") {
      // Shot numbers, each optionally followed by one plus sign.
      for (const char* p = value;;) {
        char* end = nullptr;
        // strtol skips leading blanks and leaves end at p when it finds no number, which stops the
        // loop. "hide:3+5" stores 3, steps over the plus, stores 5 and stops at the end of the
        // text.
        const long shot = std::strtol(p, &end, 10);
        if (end == p) break;
        // long is wider than int on some platforms, so the number is clamped before it is
        // narrowed.
        plan.hide.push_back(static_cast<int>(std::clamp<long>(shot, INT_MIN, INT_MAX)));
        p = *end == '+' ? end + 1 : end;
      }
      continue;
    }
    // A value without a number reads as 0. Counts and record numbers use the truncated form, so
    // "delay:8.9" gives 8, while distances and angles keep their fraction.
    const float v = std::strtof(value, nullptr);
    const int whole = truncated(v);
    // The text counts players from 1 and the plan from 0: "src:2" stores 1 and "src:1" stores 0.
    // The seat's own body (-1) is reached only by leaving the key out.
    if (key == "src") plan.src = whole >= 2 ? 1 : 0;
    else if (key == "delay") plan.delay = std::max(whole, 0);
    else if (key == "hold") plan.hold = std::max(whole, 0);
    else if (key == "cam") plan.cam = std::max(whole, 0);
    else if (key == "from") plan.from = whole;
    else if (key == "until") plan.until = whole;
    else if (key == "out") plan.out = v;
    else if (key == "up") plan.up = v;
    else if (key == "away") plan.away = v;
    else if (key == "yaw") plan.yaw = v;
    else if (key == "gap") plan.gap = v < 0 ? 0 : v;
    else if (key == "wx" || key == "wz") {
      (key == "wx" ? plan.wx : plan.wz) = v;
      // Either world coordinate switches on both flags; the one not given stays 0.
      plan.fix = plan.world = true;
    }
  }
  return plan;
}

// Returns true once two plans have been handed to the placement, and false when this scene has no
// variant to apply.
bool Runtime::coop4_scene_variant(I scene) {
  if (scene < 0) return false;
  // Read once, on the first call, so later changes to this variable go unnoticed. If it is set,
  // even to an empty text, it replaces scenePicks entirely.
  static const std::optional<std::string> env = [] {
    const char* v = std::getenv("VESK_SCENE4P");
    return v != nullptr ? std::optional<std::string>(v) : std::nullopt;
  }();
  static std::map<int, char> picks;
  static std::string pickedFrom;
  const std::string& text = env ? *env : scenePicks;
  // Both texts start empty, so empty picks need no parse and leave the map empty, which means
  // default letters throughout.
  if (text != pickedFrom) {
    pickedFrom = text;
    picks.clear();
    // "4:g,6:C" picks G for scene 4 and C for scene 6. Malformed pieces and scenes outside 0 to 19
    // are skipped, and a repeated scene keeps its last letter.
    for (const std::string& piece : pieces(text, ',')) {
      int s = 0;
      char c = 0;
      if (std::sscanf(piece.c_str(), " %d:%c", &s, &c) == 2 && s >= 0 && s <= 19)
        picks[s] = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
  }
  const auto pick = picks.find(scene);
  const char letter = pick != picks.end() ? pick->second : defaultLetter(scene);
  if (letter == 'A') return false;

  std::string definition;
  // Unlike the picks, this is read on every call. An entry such as "4G=src:2,delay:8 | off" counts
  // only while G is the letter in force for scene 4, and the last match wins. Since the letter
  // need not exist in the table, new ones can be tried this way.
  if (const char* own = std::getenv("VESK_SCENE4P_DEF"); own != nullptr && *own != 0)
    for (const std::string& entry : pieces(own, ';')) {
      int s = 0;
      char c = 0;
      if (std::sscanf(entry.c_str(), " %d%c=", &s, &c) == 2 && s == scene &&
          std::toupper(static_cast<unsigned char>(c)) == letter) {
        const std::size_t equals = entry.find('=');
        definition = equals == std::string::npos ? entry : entry.substr(equals + 1);
      }
    }
  // Reached also when the developer's entry has nothing after its equals sign, so the built-in
  // text applies then.
  if (definition.empty())
    for (const SceneVariant& v : kVariants)
      if (v.scene == scene && v.letter == letter) definition = v.text;
  if (definition.empty()) return false;
  // Without a bar the whole text goes to body 3, and body 4 gets an empty text, which parses as
  // off.
  const std::size_t bar = definition.find('|');
  const std::array<SeatPlan, 2> plans{parseSeat(definition.substr(0, bar)),
                                      parseSeat(bar == std::string::npos ? std::string() : definition.substr(bar + 1))};
  scene4p_place(scene, plans);
  return true;
}

}  // namespace vesk::game
