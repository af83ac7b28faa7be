// The remake look's blood in the session: where the menus find the arcade
// region files whose splash pictures they draw.
#pragma once

#include <string>

namespace vesk {

struct Startup;

// The run's regions folder once it is settled (--regions or a game start),
// else the folder the arcade check builds in the settings folder when it
// holds a program file; empty when neither is known.
std::string menuRegionsGuess(const Startup& s);

}  // namespace vesk
