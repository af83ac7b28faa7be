// The rules by which a settings row's members show and act, and the one way
// a row is set to a picked choice, whatever setting it edits.
#include "game/frontend/settings_row.h"

#include <string_view>

namespace vesk::game {

int rowChoice(const Frontend::Extra& row, const std::string& value) {
  const int count = static_cast<int>(row.items.size());
  if (row.index) {
    const int i = row.index();
    return i >= 0 && i < count ? i : -1;
  }
  if (!row.value) return -1;
  for (int i = count - 1; i >= 0; --i)
    if (row.items[i] == value) return i;
  return -1;
}

std::string experimentalHelp(const std::string& help) {
  constexpr std::string_view kMark = "Experimental";
  if (help.starts_with(kMark)) return help;
  std::string line(kMark);
  line.append(": ").append(help);
  const std::size_t first = kMark.size() + 2;
  if (help.size() >= 2 && help[0] >= 'A' && help[0] <= 'Z' && help[1] >= 'a' && help[1] <= 'z')
    line[first] = static_cast<char>(help[0] - 'A' + 'a');
  return line;
}

RowState rowState(const Frontend::Extra& row) {
  RowState s;
  if (row.value) s.value = row.value();
  if (row.note) s.note = row.note();
  s.experimental = row.experimental && row.experimental();
  s.usable = row.activate && s.note.empty();
  if (!s.note.empty())
    s.help = s.note;
  else
    s.help = s.experimental ? experimentalHelp(row.help) : row.help;
  s.choice = rowChoice(row, s.value);
  const int choices = static_cast<int>(row.items.size());
  s.list = s.usable && choices >= 2 && row.value;
  s.slider = s.usable && row.number && row.numberMax > 0;
  s.swatch = s.usable && row.colour && !s.value.empty();
  s.preview = row.preview && choices >= 2;
  return s;
}

void Frontend::pickChoice(std::vector<Extra>& rows, int row, int item) {
  if (row < 0 || row >= static_cast<int>(rows.size())) return;
  const Extra& r = rows[row];
  const int count = static_cast<int>(r.items.size());
  if (item < 0 || item >= count) return;
  if (r.itemDisabled && r.itemDisabled(item)) return;
  // The row's callbacks may refill the rows while they run (a choice that
  // opens another page), so everything they need is copied first.
  if (r.setIndex) {
    const auto setIndex = r.setIndex;
    setIndex(item);
    return;
  }
  const std::string name = r.items[item];
  if (r.chooseName) {
    const auto chooseName = r.chooseName;
    chooseName(name);
    return;
  }
  if (!r.value || !r.activate) return;
  const auto value = r.value;
  const auto step = r.activate;
  for (int i = 0; i < count && value() != name; ++i) step();
}

}  // namespace vesk::game
