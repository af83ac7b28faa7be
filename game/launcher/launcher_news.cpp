// The what's-new page and the notes box it shares with the update page.
#include "game/launcher/launcher_news.h"

#include <algorithm>

#include "game/launcher/launcher.h"
#include "game/launcher/launcher_widgets.h"
#include "lang/language.h"
#include "lang/line_break.h"

namespace vesk::game {
namespace {

// Searching backwards from position 0 can match only at the very start, so the rest of the text is
// not scanned.
bool startsWith(const std::string& text, const char* head) { return text.rfind(head, 0) == 0; }

// `what` must not be empty: an empty string is found at 0 every time and the loop would not end.
void removeAll(std::string& text, const std::string& what) {
  for (std::size_t at; (at = text.find(what)) != std::string::npos;) text.erase(at, what.size());
}

}  // namespace

// Joins lines that were wrapped in the source text, so that notesLines can wrap them to the box.
// The lines "- one", "  two", "", "> a", "> b" become the entries "- one two", "" and "a b".
std::vector<std::string> notesEntries(const std::string& notes) {
  std::vector<std::string> entries;
  // What the previous line was: 0 nothing or a blank, 1 a heading or a
  // comment, 2 text or a bullet, 3 a quote.
  int state = 0;
  std::size_t start = 0;
  // The test includes the end of the text, so empty notes give one empty entry, and a final line
  // break adds an empty entry at the end.
  while (start <= notes.size()) {
    std::size_t end = notes.find('\n', start);
    if (end == std::string::npos) end = notes.size();
    std::string line = notes.substr(start, end - start);
    const bool last = end == notes.size();
    start = end + 1;
    // Without this, a blank line in a text with CRLF line ends would count as text and join two
    // paragraphs.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.find_first_not_of(' ') == std::string::npos) {
      entries.emplace_back();
      state = 0;
    } else if (line[0] == '>') {
      // A line of only marks finds no other character, and npos would make substr throw; min turns
      // it into an empty rest, which ends the quote like a blank line.
      const std::string rest = line.substr(std::min(line.size(), line.find_first_not_of("> ")));
      if (rest.empty()) {
        entries.emplace_back();
        state = 0;
      } else {
        if (state == 3) {
          entries.back() += ' ';
          entries.back() += rest;
        } else {
          entries.push_back(rest);
        }
        state = 3;
      }
    } else if (line[0] == '#') {
      entries.push_back(line);
      // State 1 keeps the text below a heading from being joined to it.
      state = 1;
    } else {
      const std::string t = line.substr(line.find_first_not_of(' '));
      const bool bullet = startsWith(t, "- ") || startsWith(t, "* ");
      const bool comment = startsWith(line, "<!--");
      if (state == 2 && !bullet && !comment) {
        entries.back() += ' ';
        entries.back() += t;
      } else {
        // Stored with its indent, from which notesLines knows a nested line: "  - x" is later
        // shown as "- x" behind three spaces.
        entries.push_back(line);
        state = comment ? 1 : 2;
      }
    }
    if (last) break;
  }
  return entries;
}

std::vector<NotesLine> notesLines(const std::vector<std::string>& entries, const Painter& p) {
  std::vector<NotesLine> lines;
  for (std::string entry : entries) {
    // The marks go before the tests below, so that an entry of marks alone becomes a gap and
    // widths are measured on the text as shown.
    removeAll(entry, "**");
    removeAll(entry, "`");
    if (entry.empty()) {
      // drawNotes gives a line twice its size in height, so a blank entry is a gap of 8 units.
      lines.push_back({"", 4});
      continue;
    }
    if (startsWith(entry, "# ") || startsWith(entry, "<!--")) continue;
    std::string kept = entry, marker;
    float size = 8.5f;
    if (startsWith(entry, "## ") || startsWith(entry, "### ")) {
      kept = entry.substr(entry.find(' ') + 1);
      size = 11;
    } else if (startsWith(entry, "- ") || startsWith(entry, "* ")) {
      kept = entry.substr(2);
      marker = "-  ";
    } else if (startsWith(entry, "  ")) {
      // Nothing but spaces may be left once the marks are gone ("  ```"):
      // the entry is then an empty indented line.
      kept = entry.substr(std::min(entry.size(), entry.find_first_not_of(' ')));
      marker = "   ";
    }
    // Room for the marker is kept on every line, even one without it. The text starts at 68, so
    // 824 ends it at 892, just left of the scroll bar at 894.
    const float width = 824 - p.textW("-  ", size);
    const auto wrapped = lang::wrapBy(kept, width, [&](const std::string& s) { return p.textW(s, size); });
    for (std::size_t i = 0; i < wrapped.size(); ++i) {
      // Lines after the first get as many spaces as the marker has characters, which sets them in
      // under the bullet's text.
      std::string text = i == 0 ? marker : std::string(marker.size(), ' ');
      text += wrapped[i];
      lines.push_back({std::move(text), size});
    }
  }
  return lines;
}

// The text is laid out before anything is drawn from it, because its full height sets the scroll
// range.
void Launcher::drawNotes(Widgets& w) {
  Painter& p = w.p;
  const float hb = mode == Update ? 300.0f : 370.0f;
  const std::string* notes = &whatsNew;
  if (mode == Update) {
    notes = &update.notes;
    p.text(lang::tr("Update available"), 48, 98, 16, 0x000000);
    p.text(lang::fmt("Version {new} is out (you have {old}).", {{"new", update.tag}, {"old", version}}), 48, 124,
           9.5f, 0x404040);
  } else {
    p.text(lang::fmt("What's new in {v}", {{"v", version}}), 48, 98, 16, 0x000000);
  }
  w.sunkenBox(48, 140, 864, hb);

  const std::vector<NotesLine> lines = notesLines(notesEntries(*notes), p);
  float total = 0;
  for (const NotesLine& line : lines) total += 2 * line.size;
  const float visible = hb - 24;
  // On the update page 276 units are visible, so 20 lines of size 8.5 are 340 high and scrollMax
  // is 64. Text that fits gives 0.
  scrollMax = std::max(0, static_cast<int>(total - visible));
  // Clamped again here because the text may be shorter than the one scroll was last limited for.
  scroll = std::clamp(scroll, 0, scrollMax);
  float top = 154 - static_cast<float>(scroll);
  for (const NotesLine& line : lines) {
    const float height = 2 * line.size;
    // Only whole lines are drawn, since nothing clips them: on the update page they must lie
    // between 144 and 436, inside the box from 140 to 440.
    if (!line.text.empty() && top >= 144 && top + height <= 136 + hb)
      p.text(line.text, 68, top + 1.4f * line.size, line.size, line.size > 9 ? 0x000000 : 0x404040);
    top += height;
  }
  if (scrollMax > 0) {
    p.fill(894, 142, 16, hb - 4, 0xF4F4F4);
    const float track = hb - 8;
    // The thumb's share of the track is the visible share of the text, but at least 30 units. With
    // 276 of 340 visible and a track of 292 it is about 237 high, and at full scroll it ends at
    // 436, the end of the track.
    const float thumb = std::max(30.0f, visible * track / total);
    const float thumbTop = 144 + static_cast<float>(scroll) * (track - thumb) / static_cast<float>(scrollMax);
    p.fill(894, thumbTop, 16, thumb, 0xE1E1E1);
    w.raisedEdges(p.px(894), p.px(thumbTop), p.px(894 + 16), p.px(thumbTop + thumb));
  }
  if (mode != Update) {
    w.button("Continue", 782, 556, 130, 30, 20, true, true);
    return;
  }
  float y = 458;
  // Read once, so that all the branches below judge the same state even if the download moves on
  // meanwhile.
  const int state = download ? download->state.load() : 0;
  if (state == 1) {
    w.progressBar(48, y, 864, download->progress.load());
    const std::uint64_t got = download->received.load(), all = download->total.load();
    // A total of 0 means the size is not known, so only the amount received is shown.
    p.text(all == 0 ? mb(got) : lang::fmt("{got} of {all}", {{"got", mb(got)}, {"all", mb(all)}}), 48, 490, 8.5f,
           0x404040);
  } else if (!updateMessage.empty() || state == 3) {
    p.mark(4, 48, y, 11, 0xB00000);
    // An empty updateMessage gets here only with state 3, which needs a download, so the pointer
    // is not null.
    w.paragraph(updateMessage.empty() ? download->message() : updateMessage, 68, y, 844, 9, 0xB00000);
  } else {
    w.paragraph(lang::tr("On Linux and macOS the game does not update itself: get the new version from the download "
                         "page."),
                48, y, 864, 9, 0x808080);
  }
  w.button("Not now", 48, 556, 130, 30, 18, !busy(), false);
  w.button("Download page", 742, 556, 170, 30, 19, true, true);
}

}  // namespace vesk::game
