// The settings pictures in the session: the run that makes the settings
// pages' base pictures, made on the menus' first frame, given its share of
// each front-end frame, and released when a game starts. Each picture it
// makes raises the front end's picture generation, so open pages show it.
#pragma once

#include <string>

namespace vesk {
namespace game {
class LaunchConfig;
struct MenuHooks;
}
class PreviewRun;
struct FrontendWiring;
struct LoopHooks;
struct MenuPassHooks;
struct Session;

void installPreviewPass(MenuPassHooks& hooks, FrontendWiring& wiring, LoopHooks& loop);
// The session's settings-pictures run; null before the menus' first frame.
PreviewRun* previewRunOf(Session& session);
// VESK_PREVIEW_OUT: the picture of each settings row's preview that the
// settings give, made from the stills in previews, written into out as
// "preview_<name>.png" (names like "models_1", "transp_2"); false when a
// picture could not be written (each failure is logged).
bool writeSettingsPictures(const std::string& out, const std::string& previews, const game::LaunchConfig& settings,
                           bool pcUsable, const game::MenuHooks& hooks);

}  // namespace vesk
