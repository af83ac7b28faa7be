// The input test's later stretches of the second game, each in its own
// file: the start checks and the M key, the window edges with touch, pen and
// mouse, the shot flash and light-gun aids, Photo Mode and the end of the
// game, and the opening's cut-scene script. Events run at call point 0,
// checks at call point 1, each by test frame.
#pragma once

namespace vesk {
class InputTest;
struct Camera;
namespace game {
class Runtime;
}

namespace later {

// Frame 300: nothing of the earlier scenarios in the new game; frames 327
// and 328: the M key in play.
void startChecks(InputTest& test, game::Runtime& rt, int width, int height);

// Frames 1202 to 1442: four window shapes, triggers at their edge pixels.
constexpr int kEdgesFirst = 1202, kEdgesEnd = 1442;
void edgeEvents(InputTest& test, game::Runtime& rt, int width, int height);
void edgeChecks(InputTest& test, game::Runtime& rt, int width, int height);

// Frames 1170 and 1200: the case counts; 1443 to 1451: the shot flash, and
// at 1450 the aids drawn offscreen and decided by the settings.
void flashEvents(InputTest& test, game::Runtime& rt);
void flashChecks(InputTest& test, game::Runtime& rt, int width, int height);

// Frames 1867 to 1907: Photo Mode, then the game's end.
constexpr int kPhotoFirst = 1867, kPhotoEnd = 1907;
void photoEvents(InputTest& test, game::Runtime& rt, int width, int height);
void photoChecks(InputTest& test, game::Runtime& rt);
// Whether two cameras stand at one place and look one way (the field of
// view aside).
bool sameCamera(const Camera& a, const Camera& b);
// The two operations that keep Photo Mode out of an online game: the
// pause's item greyed as "Photo Mode (offline only)", and the key refused
// with a reason online but not offline.
bool photoModeRefusedOnline();

// The opening's cut-scene script: steps 0 to 8 in each pass of the start
// wait, step 9 in every game pass after it.
void openingWaitPass(InputTest& test, game::Runtime& rt);
void openingAfterWait(InputTest& test, game::Runtime& rt);

}  // namespace later
}  // namespace vesk
