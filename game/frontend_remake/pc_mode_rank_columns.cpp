// The PC Mode table on the classic high-score page: four columns of ten
// rows, the name, the stage, the score, and the character's name with its
// small portrait at the right.
#include <algorithm>
#include <string>
#include <vector>

#include "game/frontend/frontend.h"
#include "game/frontend_remake/pc_characters.h"

namespace vesk::game {

namespace {

constexpr int kColumnX[4] = {64, 208, 352, 512};
constexpr int kTop = 96, kColumnW = 80, kColumnH = 400, kRowH = 26, kShownRows = 10;
constexpr std::uint32_t kNameStyle = 0x20002, kRightStyle = 0x20004, kSmallRight = 0x800004,
                        kPortraitStyle = 0x100004;
constexpr float kTextScale = 0.8f;
constexpr int kCellTextWidth = 128;
// The character's name may reach this far past its cell, under the portrait
// column's gap.
constexpr int kNameOverhang = 48;
// The gap between the character's name and its portrait.
constexpr int kPortraitGap = 4;

Widget* child(Frontend& f, Widget* parent, int x, int y, int w, int h) {
  Widget* c = f.widgetNew();
  f.setRect(c, x, y, w, h);
  f.addChild(parent, c);
  return c;
}

}  // namespace

void Frontend::pcModeRankColumns(Widget* parent, const std::vector<RankRow>& rows) {
  Widget* columns[4];
  for (int c = 0; c < 4; ++c) columns[c] = child(*this, parent, kColumnX[c], kTop, kColumnW, kColumnH);
  const int shown = std::min(static_cast<int>(rows.size()), kShownRows);
  for (int j = 0; j < shown; ++j) {
    const RankRow& row = rows[std::size_t(j)];
    const int y = kRowH * j;
    const std::string texts[3] = {row.name, row.detail, std::to_string(row.value)};
    const std::uint32_t styles[3] = {kNameStyle, kRightStyle, kRightStyle};
    for (int c = 0; c < 3; ++c) {
      Widget* cell = child(*this, columns[c], 0, y, kColumnW, kRowH);
      setText(cell, texts[c], styles[c]);
      cell->textScale = kTextScale;
      cell->maxTextWidth = kCellTextWidth;
    }

    const int portrait = pcPortraitId(row.character, true);
    const int portraitW = menuSprites.width(portrait);
    Widget* name = child(*this, columns[3], 0, y, portraitW > 0 ? kColumnW - kPortraitGap - portraitW : kColumnW,
                         kRowH);
    pcNameFit(name, row.character == 0 ? "No Player" : pcCharacter(row.character).name,
              name->w + kNameOverhang, kRightStyle, kSmallRight, 0);
    name->textScale = kTextScale;
    if (portraitW > 0)
      setImage(child(*this, columns[3], kColumnW - portraitW, y, portraitW, kRowH), portrait, -1, kPortraitStyle);
  }
}

}  // namespace vesk::game
