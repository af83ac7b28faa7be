// The splash screens' pictures: a splash mod's own "logo" (the first stage)
// and "splash" (the second), read from its folder.
#pragma once

#include <string>

#include "game/frontend/frontend.h"

namespace vesk::game {

// Fills both custom splash slots of `fe` from the picture files of `folder`
// (the first of .png, .jpg, .jpeg, .PNG, .JPG, .JPEG that opens, for each)
// and says in `report` what it read or why not; returns the pictures read.
int loadSplashFolder(Frontend& fe, const std::string& folder, std::string& report);

}  // namespace vesk::game
