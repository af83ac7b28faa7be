// The setup window's widgets: paragraphs, sunken boxes, progress bars,
// buttons, check-box rows, text shortening and the file boxes. They keep no
// state: what they show comes from their arguments and the window's hover,
// press and drop fields; a clickable widget adds its rectangle to the pass's
// hot list, and the rectangle added last wins a click.
#pragma once

#include <string>
#include <vector>

#include "game/launcher/launcher.h"
#include "game/launcher/launcher_paint.h"

namespace vesk::game {

struct Widgets {
  Painter& p;
  const Launcher& l;
  std::vector<Launcher::Hot> hots;  // picture pixels, in the order added

  // Wrapped lines from x, the cursor (a baseline minus size) advancing by
  // 1.9 x size a line.
  void paragraph(const std::string& text, float x, float& y, float width, float size, std::uint32_t colour);
  void sunkenBox(float x, float y, float w, float h);
  void progressBar(float x, float y, float w, float fraction);
  // The text shortened with "..." to maxW, keeping its end or its start.
  std::string elide(const std::string& text, float maxW, float size, bool keepEnd) const;
  void button(const std::string& caption, float x, float y, float w, float h, int id, bool enabled,
              bool isDefault);
  void checkRow(bool checked, const std::string& label, const std::string& note, int id, bool enabled,
                float& y);
  void hotRect(float x, float y, float w, float h, int id);
  void zoneBox(const Launcher::Zone& zone, int column, int zoneIndex, const std::string& title,
               const std::string& subtitle, int boxId, int folderId, bool musicHints);
  // The double sunken bevel of a logical rectangle.
  void sunkenEdges(float x, float y, float w, float h);
  // The raised double bevel on pixel bounds.
  void raisedEdges(int x0, int y0, int x1, int y1);
};

}  // namespace vesk::game
