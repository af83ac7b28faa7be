// The world of a chapter that begins during a game: the one prepared ahead
// on a worker when it matches, else loaded on the main thread.
#pragma once

#include <memory>
#include <string>

namespace vesk {
namespace game {
class GameView;
}
struct MainLoop;

// A new view of chapter (0-3) with the running game's settings; prepared
// tells whether it came from the prefetch. Null with the error when it
// cannot be made.
std::unique_ptr<game::GameView> chapterView(MainLoop& l, int chapter, bool& prepared, std::string& error);

}  // namespace vesk
