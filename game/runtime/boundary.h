#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "game/runtime/routine_names.h"

namespace vesk::game {

// Where the running game crossed the edge of what this build has: routines
// without a member ("unported"), hooks not implemented ("stub", "partial"),
// replacement routines used ("stand-in") and scripts pushed on ("guard").
// Each kind of crossing is logged once, counted every time, and written on
// request as a Markdown table.
class Boundary {
 public:
  struct Hit {
    const char* kind = nullptr;
    std::uint32_t address = 0;
    std::uint64_t calls = 0;
    std::uint64_t firstFrame = 0;
  };

  using LogLine = std::function<void(const std::string&)>;

  // The runtime's log callback and frame count, read at each use.
  Boundary(const LogLine& logLine, const std::uint64_t& frameNumber)
      : logLine_(logLine), frameNumber_(frameNumber) {}

  RoutineNameMap& names() { return names_; }
  const RoutineNameMap& names() const { return names_; }

  // "0x%X" of the address, then a blank and its name when it has one.
  std::string routineName(std::uint32_t address) const;

  Hit& hit(const std::string& key, std::uint32_t address, const char* kind);
  // A routine without a member was reached.
  void unported(std::uint32_t address);
  // Calls of routines without a member, but for those reached every frame
  // without harm.
  std::uint64_t unportedTotal() const;
  // A hook or case this build does not implement was reached; the address is
  // looked up by name when it is 0.
  void missing(const char* name, std::uint32_t address);

  // Writes the report, replacing the file; false (and a log line) when the
  // file cannot be written.
  bool writeReport(const std::string& path, const std::string& title) const;

  const std::map<std::string, Hit>& hits() const { return hits_; }
  const std::map<std::string, std::uint64_t>& missingCounts() const { return missingCounts_; }
  const std::map<std::uint32_t, std::uint64_t>& unportedCounts() const { return unportedCounts_; }

 private:
  void log(const std::string& line) const {
    if (logLine_) logLine_(line);
  }

  const LogLine& logLine_;
  const std::uint64_t& frameNumber_;
  RoutineNameMap names_;
  std::map<std::string, std::uint64_t> missingCounts_;
  std::map<std::uint32_t, std::uint64_t> unportedCounts_;
  std::map<std::string, Hit> hits_;
};

}  // namespace vesk::game
