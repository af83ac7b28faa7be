// The world of a chapter that begins during a game: the one prepared ahead
// on a worker when it matches, else loaded on the main thread; and the
// preparation of the next chapter's world while the chapter-clear screen
// runs.
#pragma once

#include <memory>
#include <string>

#include "game/view/game_view.h"
#include "src/start/world_choices.h"

namespace vesk {
namespace game {
class Runtime;
}
struct MainLoop;
struct Startup;

// A new view of chapter (0-3) with the running game's settings; prepared
// tells whether it came from the prefetch. Null with the error when it
// cannot be made.
std::unique_ptr<game::GameView> chapterView(MainLoop& l, int chapter, bool& prepared,
                                            std::string& error);

// Once a game frame, after its audio: while the chapter-clear screen of the
// first three chapters runs in a game with a view, the next chapter's world
// is prepared ahead (an equal request does nothing).
void prefetchNextChapter(MainLoop& l);
// The same for the runtime of a run whose view is elsewhere.
void prefetchNextChapter(const Startup& s, const game::Runtime& rt, bool hasView);

}  // namespace vesk
