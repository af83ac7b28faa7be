// The input test's fields of the second game's later stretches: the
// opening's cut-scene script, the window edges with touch, pen and mouse,
// the shot flash and light-gun aids, Photo Mode, the start checks and the
// pad and binding case runners.
#pragma once

namespace vesk {

struct LaterGameFields {};

}  // namespace vesk
