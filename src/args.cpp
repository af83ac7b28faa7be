/*
 * Looks through the arguments twice, first for the version request and then for anything else, so
 * the run goes on only when no argument was given.
 */
#include "src/args.h"

#include <cstring>

#include "util/version.h"

namespace vesk {

int parseCommandLine(int argc, char** argv, std::FILE* out, std::FILE* err) {
  // --version anywhere wins over every other argument.
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--version") == 0) {
      std::fprintf(out, "Dunmarrow: Ossuvane %s\n", kVersion);
      return 0;
    }
  }
  for (int i = 1; i < argc; ++i) {
    std::fprintf(err, "unknown option %s (see the comment at the top of src/main)\n", argv[i]);
    return 1;
  }
  return -1;
}

}  // namespace vesk
