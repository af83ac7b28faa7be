// How a pack's custom models are drawn: with the depth buffer or in the
// arcade's sort order, as its depth key says or by the automatic rule, and
// the self-test that runs a pack's mod.ini through to a stage's depth modes.
#pragma once

#include "game/mods/mod_pack.h"

namespace vesk {

// The pack's depth when set (0 or 1); on auto 0 for a custom model (drawn
// with the depth buffer), else -1 (the game's own setting decides).
int modDepthFor(const ModPack& pack, bool customModel);

// Prints "mods test: depth: ..." lines on the standard output; the number
// of failed checks.
int modDepthTest();

}  // namespace vesk
