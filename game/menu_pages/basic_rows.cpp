// The pieces that the rows of every settings page are built from: a plain
// row, the row that switches one setting on and off, and the apply step
// after a change.
#include "game/menu_pages/menu_pages.h"

namespace vesk::game {

void applyEdit(const MenuHooks& hooks) {
  if (hooks.commit) hooks.commit();
}

Frontend::Extra& addRow(Rows& rows, std::string label, std::function<std::string()> value,
                        std::function<void()> activate, std::string help) {
  Frontend::Extra& row = rows.emplace_back();
  row.label = std::move(label);
  row.value = std::move(value);
  row.activate = std::move(activate);
  row.help = std::move(help);
  return row;
}

Frontend::Extra& switchRow(Rows& rows, const char* label, std::uint8_t& flag, const char* help,
                           const MenuHooks& hooks) {
  return addRow(
      rows, label, [&flag] { return std::string(flag ? "On" : "Off"); },
      [&flag, hooks] {
        flag ^= 1;
        applyEdit(hooks);
      },
      help);
}

}  // namespace vesk::game
