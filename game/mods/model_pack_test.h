// The built-in self-test of the model packs: a small mod folder with good
// and broken OBJ, glTF and GLB files and a mod.ini naming them, read by the
// pack reader and built over a made-up stage by a store of its own.
#pragma once

namespace vesk {

// Prints one "mods test: model packs: " line per check on the standard
// output, adds the checks run to checks; the number failed.
int modelPackTest(int& checks);

}  // namespace vesk
