// The row of category tabs at the top of the settings pages: one text
// widget per category name, spread across the page, the current one lit.
#include <algorithm>
#include <string>
#include <vector>

#include "game/frontend/frontend.h"
#include "lang/language.h"

namespace vesk::game {

namespace {

// Measures all category names first, then lays them out as one centred row of widgets under the
// parent. Activating a tab passes its index to openCategory.
constexpr std::uint32_t kTabFont = 0x20000;

}  // namespace

void Frontend::tabStrip(Widget* parent, int y, int current) {
  const int n = static_cast<int>(tabNames.size());
  if (n == 0) return;
  std::vector<int> widths(std::size_t(n), 0);
  int height = 0, total = 0;
  for (int i = 0; i < n; ++i) {
    measure(tabNames[std::size_t(i)], kTabFont, widths[std::size_t(i)], height);
    total += widths[std::size_t(i)];
  }
  int gap = 0;
  if (n > 1) {
    // Leaves 16 units free at each side when the names fit. Five names totalling 400 on a 640 page
    // give 208 / 4 = 52, capped to 36, so x starts at 48. Crowded names get a gap of 8 and may run
    // past both edges.
    gap = (logicalWidth - total - 32) / (n - 1);
    if (gap < 9) gap = 8;
    gap = std::min(gap, 36);
  }
  int x = (logicalWidth - (n - 1) * gap - total) / 2;
  for (int i = 0; i < n; ++i) {
    const std::string& name = tabNames[std::size_t(i)];
    const int width = widths[std::size_t(i)];
    Widget* tab = widgetNew();
    // Right-to-left languages mirror the position, so the first tab is rightmost.
    setRect(tab, lang::rtl() ? logicalWidth - width - x : x, y, width, height);
    tab->text = name;
    tab->id = -1;
    tab->flags = kTabFont | OwnText | TextMark | 0x0002;
    const bool lit = i == current;
    tab->draw = lit ? &Frontend::drawTextLit : &Frontend::drawText;
    tab->help = lit ? name + " settings (this page)"
                    : std::string("Open the ").append(name).append(" settings");
    setHandlers(
        tab,
        [this, i](Widget&) {
          walking = false;
          if (openCategory) {
            // Called through a copy, which stays alive even if the call replaces openCategory.
            const auto open = openCategory;
            open(i);
          }
        },
        &Frontend::hitText);
    addChild(parent, tab);
    x += width + gap;
  }
}

}  // namespace vesk::game
