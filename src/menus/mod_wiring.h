// The mod loader and the built-in mods bound into the start's mod hooks:
// the mod list, a folder's packs, the built-in visual mods switched and set
// by type, and the active texture packs handed to the renderer's store.
#pragma once

namespace vesk {

struct StartHooks;

void bindMods(StartHooks& hooks);

}  // namespace vesk

namespace vesk::game {
struct ModsSelfTests;
}

namespace vesk {

// The mods code's self-tests that --mods-test runs after the Mods page's.
game::ModsSelfTests modsSelfTests();

}  // namespace vesk
