/*
 * Walks argv once from left to right, matches each word against a table of names and lets the
 * matching row's function write into Options. A row that wants a value takes it through the shared
 * Args cursor, which moves the walk on as well, so a value taken this way is not looked up as an
 * option. Rows run in the order given, so a later option overwrites an earlier one for the same
 * field.
 */
#include "src/viewer/viewer_options.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>

namespace vesk::viewer {

namespace {

// The argument reader of one command line. A value option at the end reads
// an empty text.
struct Args {
  int argc;
  const char* const* argv;
  int i = 1;
  std::string nextArg() {
    // At the end i stays put; otherwise it is left on the value, and the loop in parseOptions
    // steps past it.
    if (i + 1 >= argc) return {};
    return argv[++i];
  }
};

struct OptionRow {
  const char* name;
  std::function<void(Args&, Options&)> apply;
};

// The current size fills the gaps: "800" changes only the width, and unreadable text changes
// nothing.
void readSize(const std::string& text, Options& o) {
  int w = o.width, h = o.height;
  const int n = std::sscanf(text.c_str(), "%dx%d", &w, &h);
  if (n >= 1) o.width = w;
  if (n >= 2) o.height = h;
}

const OptionRow kOptions[] = {
    {"--root", [](Args& a, Options& o) { o.root = a.nextArg(); }},
    {"--pc", [](Args& a, Options& o) { o.pc = a.nextArg(); }},
    {"--regions", [](Args& a, Options& o) { o.regions = a.nextArg(); }},
    {"--dumps", [](Args& a, Options& o) { o.dumps = a.nextArg(); }},
    {"--texsets", [](Args& a, Options& o) { o.texsets = a.nextArg(); }},
    {"--chapter", [](Args& a, Options& o) { o.chapter = std::atoi(a.nextArg().c_str()); }},
    {"--source", [](Args& a, Options& o) { o.source = parseSource(a.nextArg()); }},
    {"--cam", [](Args& a, Options& o) { o.cam = a.nextArg(); }},
    {"--size", [](Args& a, Options& o) { readSize(a.nextArg(), o); }},
    {"--shots", [](Args& a, Options& o) { o.shots = a.nextArg(); }},
    {"--out", [](Args& a, Options& o) { o.out = a.nextArg(); }},
    {"--dump-colors", [](Args&, Options& o) { o.colors = false; }},
    {"--dump-palette", [](Args&, Options& o) { o.colors = false; }},
    {"--poses", [](Args& a, Options& o) { o.poses = a.nextArg(); }},
    {"--selftest", [](Args&, Options& o) { o.selftest = true; }},
    {"--windowed", [](Args&, Options& o) { o.windowed = true; }},
    {"--fullscreen", [](Args&, Options& o) { o.windowed = false; }},
    {"--fps", [](Args& a, Options& o) { o.fps = std::atoi(a.nextArg().c_str()); }},
};

}  // namespace

Source parseSource(const std::string& text) { return text == "arcade" ? Source::Arcade : Source::Pc; }

bool parseOptions(int argc, const char* const* argv, Options& out, std::string& unknown) {
  Args args{argc, argv};
  for (; args.i < argc; ++args.i) {
    const OptionRow* row = nullptr;
    for (const OptionRow& r : kOptions)
      if (std::strcmp(argv[args.i], r.name) == 0) row = &r;
    // Options before the unknown one have already been written to out.
    if (!row) {
      unknown = argv[args.i];
      return false;
    }
    row->apply(args, out);
  }
  return true;
}

}  // namespace vesk::viewer
