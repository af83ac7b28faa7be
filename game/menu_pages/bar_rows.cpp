#include <algorithm>

#include "game/menu_pages/menu_pages.h"
#include "game/settings/launch_config.h"

namespace vesk::game {

namespace {

constexpr int kLowest = 10;    // percent
constexpr int kHighest = 300;  // percent

}  // namespace

void percentRow(Rows& rows, const MenuHooks& hooks, const char* label, int& value,
                const char* help) {
  Frontend::Extra& row = rows.emplace_back();
  row.label = label;
  row.help = help;
  const auto shown = [&value] { return std::clamp(value, kLowest, kHighest); };
  row.value = [shown] { return std::to_string(shown()).append("%"); };
  // Forward and back move to the next multiple of 10 and wrap at the ends; a
  // stored value off the steps comes onto them at its first step.
  row.activate = [&value, hooks] {
    value = value >= kHighest ? kLowest : std::clamp(value - value % 10 + 10, kLowest, kHighest);
    applyEdit(hooks);
  };
  row.previous = [&value, hooks] {
    value = value <= kLowest ? kHighest : std::clamp((value - 1) / 10 * 10, kLowest, kHighest);
    applyEdit(hooks);
  };
  indexed(
      rows, namesOf(30, [](int i) { return std::to_string(10 * i + 10).append("%"); }),
      [shown] { return (shown() - kLowest) / 10; },
      [&value, hooks](int i) {
        value = 10 * i + 10;
        applyEdit(hooks);
      });
  Frontend::Extra& bar = rows.back();
  bar.number = shown;
  bar.setNumber = [&value, hooks](int x) {
    const int n = (x + 5) / 10;
    value = n < 2 ? kLowest : std::min(10 * n, kHighest);
    applyEdit(hooks);
  };
  bar.numberMax = kHighest;
}

void colorBarRow(Rows& rows, LaunchConfig& config, const MenuHooks& hooks, const char* label,
                 int shift) {
  Frontend::Extra& row = rows.emplace_back();
  row.label = label;
  row.help = "The custom blood color's amount of this color (0-255): drag the bar";
  const auto channel = [&config, shift] { return (config.bloodrgb >> shift) & 0xFF; };
  // Writes one channel and leaves the other two as they were.
  const auto store = [&config, hooks, shift](int ch) {
    config.bloodrgb = (config.bloodrgb & ~(0xFF << shift)) | (ch << shift);
    applyEdit(hooks);
  };
  row.value = [channel] { return std::to_string(channel()); };
  // Steps of 16, forward wrapping to 0 after 240, back stopping at 0.
  row.activate = [channel, store] { store((channel() + 16) & 0xF0); };
  row.previous = [channel, store] {
    const int ch = channel();
    store(ch == 0 ? 0 : (ch + 15) / 16 * 16 - 16);
  };
  row.number = channel;
  row.setNumber = [store](int x) { store(std::clamp(x, 0, 255)); };
  row.numberMax = 255;
  row.numberStep = 1;
  row.note = [&config]() -> std::string {
    return config.blood == 5 ? "" : "Choose Blood Color: Custom first";
  };
}

}  // namespace vesk::game
