// The picture reader of Windows program files on a valid program linked by
// mingw's tools: three icon images that ImageMagick made (48, 32 and 16
// pixels, 32 bits), a 320 x 240 bitmap and a megabyte of other data, as a
// program's resources hold. The largest icon (what the window shows), the
// icon group rebuilt as an .ico and the first bitmap, each against reading
// the program's bytes.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "bench/against_the_bytes.h"
#include "peicon/peicon.h"
#include "tests/support/pe_program.h"
#include "tests/support/run_tool.h"
#include "tests/support/temp_dir.h"

namespace {

struct Program {
  vesk::test::TempDir dir;
  std::string path;  // empty when a tool failed

  Program() {
    const std::string ico = dir.file("icon.ico"), bmp = dir.file("pic.bmp");
    const std::string blob = dir.write("blob.bin", std::string(1 << 20, '\x5A'));
    if (vesk::test::runTool({"convert", "-size", "48x48", "gradient:red-blue", "-define",
                             "icon:auto-resize=48,32,16", ico}) != 0 ||
        vesk::test::runTool({"convert", "-size", "320x240", "gradient:green-yellow", "BMP3:" + bmp}) != 0 ||
        !vesk::test::linkResourceProgram(dir, "QARNE.EXE",
                                         "1 ICON \"" + ico + "\"\n1 BITMAP \"" + bmp + "\"\n2 RCDATA \"" + blob + "\"\n"))
      return;
    path = dir.file("QARNE.EXE");
  }
};

const Program& program() {
  static const Program p;
  return p;
}

template <class Reader>
void onTheProgram(benchmark::State& state, Reader reader) {
  if (program().path.empty()) {
    state.SkipWithError("convert or mingw's tools failed");
    return;
  }
  vesk::bench::againstTheBytes(state, {program().path}, [&] { return reader(program().path); });
}

void BM_LargestIconOfAProgram(benchmark::State& state) {
  onTheProgram(state, [](const std::string& path) {
    peicon::Rgba icon;
    return peicon::largestImage(path, icon) && icon.width == 48;
  });
}
BENCHMARK(BM_LargestIconOfAProgram);

void BM_IcoOfAProgram(benchmark::State& state) {
  onTheProgram(state, [](const std::string& path) {
    std::vector<std::uint8_t> ico;
    return peicon::extractIco(path, ico);
  });
}
BENCHMARK(BM_IcoOfAProgram);

void BM_FirstBitmapOfAProgram(benchmark::State& state) {
  onTheProgram(state, [](const std::string& path) {
    std::vector<std::uint8_t> file;
    peicon::Rgba picture;
    return peicon::readFile(path, file) && peicon::firstBitmap(std::move(file), picture) && picture.width == 320;
  });
}
BENCHMARK(BM_FirstBitmapOfAProgram);

}  // namespace
