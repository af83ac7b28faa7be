// The settings pictures in the session: the run that makes the settings
// pages' base pictures, made on the menus' first frame, given its share of
// each front-end frame, and released when a game starts. Each picture it
// makes raises the front end's picture generation, so open pages show it.
#pragma once

namespace vesk {
class PreviewRun;
struct FrontendWiring;
struct LoopHooks;
struct MenuPassHooks;
struct Session;

void installPreviewPass(MenuPassHooks& hooks, FrontendWiring& wiring, LoopHooks& loop);
// The session's settings-pictures run; null before the menus' first frame.
PreviewRun* previewRunOf(Session& session);

}  // namespace vesk
