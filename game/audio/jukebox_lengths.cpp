// Measured arcade lengths written into the catalogue's arcade rows: their
// times, their loop flag and a short text after the row's own detail.
#include <cstdio>

#include "game/audio/jukebox.h"
#include "game/audio/jukebox_text.h"

namespace vesk::game {

namespace {

// A repeat shorter than this is a repeating sound, not a song with a loop.
constexpr double kLongLoop = 2.0;

std::string seconds(double s) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f s", s);
  return text;
}

}  // namespace

void Jukebox::setArcadeLengths(const Lengths& map, bool nowMeasuring) {
  if (&map != &lengths) lengths = map;
  measuring = nowMeasuring;
  for (auto& list : lists[kArcade])
    for (JukeboxItem& row : list) {
      row.detail = row.baseDetail;
      row.length = row.intro = row.loop = 0;
      const auto it = lengths.find(row.code);
      if (it == lengths.end()) {
        if (measuring) row.detail += ", length: being measured";
        continue;
      }
      const ArcadeLength& m = it->second;
      if (m.loops) {
        row.loops = true;
        if (m.loop > 0 && m.loop < kLongLoop) {
          row.loop = m.loop;
          row.detail += ", loops (every " + seconds(m.loop) + ")";
        } else if (m.loop >= kLongLoop) {
          row.intro = m.intro;
          row.loop = m.loop;
          row.length = m.intro + m.loop;
          row.detail += ", " + minutesSeconds(row.length) + ", loops (intro " + seconds(m.intro) + ", loop " +
                        minutesSeconds(m.loop) + ")";
        } else {
          row.detail += ", goes on";
        }
      } else if (m.total > 0) {
        row.loops = false;
        row.length = m.total;
        row.detail += ", " + (m.total >= 10 ? minutesSeconds(m.total) : seconds(m.total));
      }
    }
}

}  // namespace vesk::game
