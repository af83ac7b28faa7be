// The typing mode's pages on the settings list page: its options (from the
// Gameplay category's "Keyfright 0" row), the word packs, the variants and
// the typing statistics.
#include "game/menu_pages/menu_pages.h"
#include "game/settings/launch_config.h"
#include "game/typing/typing_pack.h"
#include "src/frontend/frontend_wiring.h"
#include "src/typing/typing_session.h"

namespace vesk {
namespace {

constexpr int kGameplayPage = 3;

}  // namespace

// The openers of the three sub-pages, and the packs the Word Packs page
// last found (it owns them while the page shows them).
game::TypingPages gQwelPages;
std::vector<game::TypingPack> gQwelPackList;

void FrontendWiring::bindTypingPages(game::LaunchConfig& edited) {
  const auto changed = [this] { game::applyEdit(hooks); };
  const auto back = [this] {
    if (hooks.openTypingPage) hooks.openTypingPage();
  };
  hooks.openTypingPage = [this, &edited, changed] {
    openList(game::qwelMenuRows(edited, changed, gQwelPages), "Keyfright 0", -1,
             [this] { openCategory(kGameplayPage); });
  };
  gQwelPages.packs = [this, &edited, changed, back] {
    openList(game::qwelPackRows(edited, changed, gQwelPackList), "Word Packs", -1, back);
  };
  gQwelPages.mutators = [this, &edited, changed, back] {
    openList(game::qwelMutatorRows(edited, changed), "Mutators", -1, back);
  };
  gQwelPages.stats = [this, back] {
    openList(game::qwelStatsRows(gQwelSession, gQwelLife, qwelStatsRead, qwelStatsSave),
             "Typing Statistics", -1, back);
  };
}

}  // namespace vesk
