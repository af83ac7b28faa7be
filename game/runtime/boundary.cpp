/*
 * Keeps two sets of counts: one by address or name, which decides what is logged and feeds the
 * totals, and one in hits_ for the report. unported() and missing() both log the first crossing of
 * a key and then pass each crossing to hit(). writeReport() reads only hits_, while
 * unportedTotal() reads only the counts by address, so the two need not agree.
 */
#include "game/runtime/boundary.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "util/file_io.h"

namespace vesk::game {
namespace {

std::string hex(std::uint32_t address) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%X", address);
  return text;
}

// Routines reached every frame whose missing members do no harm.
constexpr std::uint32_t kHarmless[] = {0x6290, 0x33F50, 0x4B300, 0x9B600};

}  // namespace

std::string Boundary::routineName(std::uint32_t address) const {
  std::string text = hex(address);
  if (auto it = names_.find(address); it != names_.end()) text += " " + it->second;
  return text;
}

Boundary::Hit& Boundary::hit(const std::string& key, std::uint32_t address, const char* kind) {
  Hit& h = hits_[key];
  // Only the first call fills in kind, address and frame; a later call under the same key with
  // another kind just raises the count.
  if (h.calls++ == 0) {
    h.kind = kind;
    h.address = address;
    h.firstFrame = frameNumber_;
  }
  return h;
}

void Boundary::unported(std::uint32_t address) {
  if (unportedCounts_[address]++ == 0) log("routine not ported: " + routineName(address));
  // The key is the bare name, so two addresses that share a name share one row, though
  // unportedCounts_ keeps them apart.
  std::string key;
  if (auto it = names_.find(address); it != names_.end()) {
    key = it->second;
  } else {
    char text[24];
    std::snprintf(text, sizeof text, "sub_%X", address);
    key = text;
  }
  hit(key, address, "unported");
}

std::uint64_t Boundary::unportedTotal() const {
  std::uint64_t total = 0;
  for (const auto& [address, count] : unportedCounts_)
    if (std::find(std::begin(kHarmless), std::end(kHarmless), address) == std::end(kHarmless))
      total += count;
  return total;
}

void Boundary::missing(const char* name, std::uint32_t address) {
  const std::string key = name;
  if (missingCounts_[key]++ == 0) log("boundary not implemented: " + key);
  if (address == 0) {
    for (const auto& [a, n] : names_) {
      if (n == key) {
        address = a;
        break;
      }
    }
  }
  // When no address was found, a blank in the key makes it "partial"; "coop4_reset" has none and
  // is a "stub".
  const char* kind = address == 0 && key.find(' ') != std::string::npos ? "partial" : "stub";
  hit(key, address, kind);
}

bool Boundary::writeReport(const std::string& path, const std::string& title) const {
  std::vector<std::pair<std::string, Hit>> rows(hits_.begin(), hits_.end());
  // The rows start in key order, and the stable sort keeps that order among equal counts.
  std::stable_sort(rows.begin(), rows.end(),
                   [](const auto& a, const auto& b) { return a.second.calls > b.second.calls; });
  const std::uint64_t frames = frameNumber_;
  const double rateFrames = frames ? static_cast<double>(frames) : 1.0;
  std::string text = "### " + title + "\n\n" + std::to_string(frames) + " frames, " + std::to_string(rows.size()) +
                     " entries.\n\n"
                     "| # | routine | address | kind | calls | per 1,000 frames | first frame |\n"
                     "|---|---|---|---|---|---|---|\n";
  int number = 0;
  for (const auto& [key, h] : rows) {
    char rate[32];
    // 30 calls in 600 frames print as 50.0; before the first frame the divisor is 1, not 0.
    std::snprintf(rate, sizeof rate, "%.1f", static_cast<double>(h.calls) * 1000.0 / rateFrames);
    text += "| " + std::to_string(++number) + " | " + key + " | " + (h.address ? hex(h.address) : "-") + " | " +
            h.kind + " | " + std::to_string(h.calls) + " | " + rate + " | " + std::to_string(h.firstFrame) + " |\n";
  }
  // The report replaces the last one whole: a run killed while writing it
  // leaves the last report, not half of this one.
  std::string error;
  if (replaceFile(path, text, error)) return true;
  log("boundary report: cannot write " + path);
  return false;
}

}  // namespace vesk::game
