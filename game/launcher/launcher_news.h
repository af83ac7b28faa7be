// Release notes on the what's-new and update pages: a small Markdown subset
// (headings, bullets, quotes, bold and code marks, HTML comments) split into
// blocks and laid out as lines of a size.
#pragma once

#include <string>
#include <vector>

#include "game/launcher/launcher_paint.h"

namespace vesk::game {

struct NotesLine {
  std::string text;
  float size = 8.5f;  // the cap height; the line takes twice that
};

// The notes' blocks: a paragraph, a bullet item with the lines that continue
// it, a heading, a quote or a blank (an empty text).
std::vector<std::string> notesEntries(const std::string& notes);
// The blocks as lines wrapped for the notes box, measured with the painter.
std::vector<NotesLine> notesLines(const std::vector<std::string>& entries, const Painter& p);

}  // namespace vesk::game
