/*
 * Turns a text of shots into gun input, one tick at a time. load() checks the file's size, reads
 * it whole and hands the text to parse(), which appends to the event list. step() then walks that
 * list with a cursor that only moves forward, so events must stand in rising frame order to be
 * played.
 */
#include "src/headless/gun_replay.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "game/runtime/runtime.h"

namespace vesk {
namespace {

// Player 1's lives in its player record.
constexpr std::uint32_t kSeatLives = 12;

// The next white-space separated word of text from at, empty at the end.
std::string word(const std::string& text, std::size_t& at) {
  while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at]))) ++at;
  const std::size_t from = at;
  while (at < text.size() && !std::isspace(static_cast<unsigned char>(text[at]))) ++at;
  return text.substr(from, at - from);
}

// The word must be used up to its end and fit the type: "12" passes, "12a" and "1.5" fail. errno
// is cleared first because strtoll sets it on overflow but does not reset it.
bool wholeNumber(const std::string& w, long long& v) {
  if (w.empty()) return false;
  errno = 0;
  char* end = nullptr;
  v = std::strtoll(w.c_str(), &end, 10);
  return errno == 0 && end == w.c_str() + w.size();
}

bool finiteNumber(const std::string& w, float& v) {
  if (w.empty()) return false;
  errno = 0;
  char* end = nullptr;
  v = std::strtof(w.c_str(), &end);
  return errno == 0 && end == w.c_str() + w.size() && std::isfinite(v);
}

}  // namespace

std::size_t GunReplay::parse(const std::string& text, std::string& error) {
  std::size_t at = 0, read = 0;
  for (;;) {
    const std::string first = word(text, at);
    if (first.empty()) break;
    // Missing words at the end of the text come back empty and fail the number checks, so a
    // cut-off last event is reported and not stored.
    const std::string wx = word(text, at), wy = word(text, at), won = word(text, at);
    GunReplayEvent e;
    long long frame = 0, on = 0;
    if (!wholeNumber(first, frame) || !finiteNumber(wx, e.x) || !finiteNumber(wy, e.y) || !wholeNumber(won, on) ||
        on < INT32_MIN || on > INT32_MAX) {
      error = "event " + std::to_string(read + 1) +
              " is not four numbers (frame, x, y, on-screen); the events before it stay";
      break;
    }
    e.frame = frame;
    e.onScreen = static_cast<std::int32_t>(on);
    events.push_back(e);
    ++read;
  }
  return read;
}

bool GunReplay::load(const char* path, std::FILE* out) {
  if (!path || !*path) return false;
  std::string error;
  std::size_t read = 0;
  std::error_code ec;
  const std::uintmax_t size = std::filesystem::file_size(path, ec);
  if (ec) {
    error = std::string("cannot read the file (") + ec.message() + ")";
  } else if (size > kGunReplayMaxBytes) {
    error = "the file is " + std::to_string(size) + " bytes, more than a replay can hold (" +
            std::to_string(kGunReplayMaxBytes) + ")";
  } else {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    // An empty file sets the fail state on the string stream, not on the file stream tested below,
    // so it counts as 0 events without an error.
    if (in) text << in.rdbuf();
    if (!in || (in.bad())) {
      error = std::string("cannot read the file (") + std::strerror(errno) + ")";
    } else {
      read = parse(text.str(), error);
    }
  }
  if (!error.empty()) std::fprintf(out, "gun replay %s: %s\n", path, error.c_str());
  std::fprintf(out, "gun replay %s: %zu events\n", path, read);
  return true;
}

void GunReplay::step(game::Runtime& rt, std::int64_t gameFrame0, std::uint64_t frameBefore) {
  // Input is cleared on every tick, so a shot's trigger lasts for one tick.
  for (int seat = 0; seat < 2; ++seat) rt.gunInput[static_cast<std::size_t>(seat)] = {};
  const std::uint32_t lives = rt.seat_record(0) + kSeatLives;
  // Compared as signed, so a count that has dropped below zero is lifted as well.
  if (livesMin > 0 && static_cast<std::int32_t>(rt.mem.u32(lives)) < livesMin)
    rt.mem.set32(lives, static_cast<std::uint32_t>(livesMin));
  if (gameFrame0 < 0) return;
  // The tick about to run makes frame frameBefore + 1. With gameFrame0 at 100, frameBefore 99
  // gives target 0 and frameBefore 104 gives target 5.
  const std::int64_t target = static_cast<std::int64_t>(frameBefore) - gameFrame0 + 1;
  while (next < events.size() && events[next].frame < target) ++next;
  // The cursor stays on a played event and the next tick's loop passes it. Of two events with the
  // same frame the first is played and the second skipped.
  if (next >= events.size() || events[next].frame != target) return;
  const GunReplayEvent& e = events[next];
  game::Runtime::GunInput& gun = rt.gunInput[0];
  gun.fire = 1;
  gun.onScreen = e.onScreen == 1 ? 1 : 0;
  gun.x = e.x;
  gun.y = e.y;
}

}  // namespace vesk
