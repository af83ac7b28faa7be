// PC Mode's portraits of the extra characters in the session: the source
// they follow (the PC edition's models or the arcade's), their cache folder
// in the settings folder, the second gallery that renders them one
// character a front-end pass, and their check sheet.
#pragma once

#include <string>

namespace vesk {
struct FrontendWiring;
struct MenuPassHooks;

// The cache folder of a source (0 the arcade models, 1 the PC edition's)
// under the settings folder (which ends with its separator).
std::string pcPortraitFolder(const std::string& settingsFolder, int source);
void installPcPortraitPass(MenuPassHooks& hooks, FrontendWiring& wiring);

}  // namespace vesk
