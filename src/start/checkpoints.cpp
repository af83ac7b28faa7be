/*
 * Reads checkpoints from text, one per line. readCheckpoints passes each line to checkpointOf and
 * drops those that yield none, so a malformed line is skipped silently.
 */
#include "src/start/checkpoints.h"

#include <cstdio>
#include <cstring>

namespace vesk {

std::optional<Checkpoint> checkpointOf(const char* line) {
  char name[96] = {}, kind[16] = {};
  int n[3] = {};
  // The number of fields read helps decide the form: "a mode 3 1 60" gives five, "a clear 60"
  // three.
  const int fields = std::sscanf(line, "%95s %15s %d %d %d", name, kind, &n[0], &n[1], &n[2]);
  if (fields < 3 || name[0] == '#') return std::nullopt;
  Checkpoint c;
  c.name = name;
  if (std::strcmp(kind, "mode") == 0 && fields == 5) {
    c.kind = Checkpoint::kMode;
    c.mode = n[0];
    c.subMode = n[1];
    c.frames = n[2];
  } else if (std::strcmp(kind, "event") == 0 && fields == 4) {
    // The event number itself becomes the kind: "a event 12 30" waits on event 12 with frames 30.
    c.kind = n[0];
    c.frames = n[1];
  } else if (std::strcmp(kind, "clear") == 0) {
    c.kind = Checkpoint::kClear;
    c.frames = n[0];
  } else {
    return std::nullopt;
  }
  return c;
}

std::vector<Checkpoint> readCheckpoints(const std::string& path) {
  std::vector<Checkpoint> list;
  std::FILE* f = std::fopen(path.c_str(), "r");
  if (!f) return list;
  char line[256];
  while (std::fgets(line, sizeof line, f))
    if (auto c = checkpointOf(line)) list.push_back(*c);
  std::fclose(f);
  return list;
}

}  // namespace vesk
