// The live menu background in the session: the attract's run behind the
// remake look's pages (or its stills and slides), made with the front end's
// pass, stepped once a rendered menu frame before the front end draws,
// handed to the front end as its backdrop, and released with its GL targets
// when a game starts.
#pragma once

namespace vesk {
class LiveBackground;
struct FrontendWiring;
struct LoopHooks;
struct MenuPassHooks;
struct Session;

void installLivePass(MenuPassHooks& hooks, FrontendWiring& wiring, LoopHooks& loop);
// The session's live background; null before the menus' first frame.
LiveBackground* liveBackgroundOf(Session& session);

}  // namespace vesk
