// What the input test's menu walks share: the classic walk's rows and
// extra checks, the menu music test, and the attract that the remake boot
// starts.
#pragma once

#include <string>

namespace vesk {
class InputTest;
namespace game {
class Audio;
class Frontend;
class Runtime;
}  // namespace game

// The label of the settings page that shows; empty on other pages.
std::string pageLabel(const game::Frontend& f);

// The rows of the classic walk, 30 front-end passes each.
int classicWalkRows();
// Whether a walk row holds before its check: the menus show and the hand
// still plays a click, which activates only once its animation has run its
// frames of clock time, however many passes that takes.
bool clickUnderWay(const InputTest& test);
// The extra check of a walk row of the kind, after its screen check.
void walkExtraCheck(InputTest& test, int kind);
// Whether the front end's menu song has a music track to play: a cue row
// that starts a track, and that track's file.
bool menuSongHasMusic(game::Audio& audio, int song);
// The attract that follows the remake boot's logo and story, at call points
// 0 and 1.
void bootAttractPass(InputTest& test, int point, game::Runtime& rt, int width, int height);

// The remake walk's canvas width for a window: the front end's own rule.
int remakeWidthFor(int width, int height);

// The remake walk's rows of the live background, the window churn, the
// boot and the autostart: each pass of the row (it may hold the row by
// taking a step back), and the condition at its check, which may write the
// row's own lines first; common is the row's check of the screen, page,
// focus and models. Kinds without a condition of their own pass.
void remakeRowPass(InputTest& test, game::Runtime& rt, int kind, int sub, int width, int height);
bool remakeRowCondition(InputTest& test, game::Runtime& rt, int kind, bool common, int width, int height);

}  // namespace vesk
