// The writer of recorded pictures on its own thread, and the halving of a
// picture it does.
#include "src/loop/picture_writer.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <future>
#include <optional>
#include <string>
#include <thread>

#include "render/png.h"
#include "tests/support/log_capture.h"
#include "tests/support/run_tool.h"
#include "tests/support/temp_dir.h"

namespace {

using vesk::test::TempDir;

// The longest int makes a name of 16 characters, which fits the buffer with room to spare.
std::string name(int i) {
  char text[32];
  std::snprintf(text, sizeof text, "p%d.png", i);
  return text;
}

// A picture that cannot be read is noted as a failure but does not end the test, so a caller
// checks the bytes before it indexes them.
std::vector<std::uint8_t> readPicture(const std::string& path, int& w, int& h) {
  std::vector<std::uint8_t> rgba;
  std::string error;
  EXPECT_TRUE(vesk::readPngRgba(path, w, h, rgba, error)) << path << ": " << error;
  return rgba;
}

// The mean is rounded by adding 2 before the whole-number division by 4, which the sums below
// spell out for each channel.
TEST(HalvedPicture, EachPixelTheRoundedMeanOfItsBlockAndOddEdgesDropped) {
  // 3 x 3: the last row and column are dropped.
  const std::vector<std::uint8_t> rgb = {0, 1, 255, 1, 2, 255, 9, 9, 9,   //
                                         1, 2, 254, 2, 2, 254, 9, 9, 9,   //
                                         9, 9, 9,   9, 9, 9,   9, 9, 9};
  EXPECT_EQ(vesk::halvedPicture(rgb, 3, 3), (std::vector<std::uint8_t>{1, 2, 255}))
      << "(0+1+1+2+2)/4 = 1, (1+2+2+2+2)/4 = 2, (255+255+254+254+2)/4 = 255";
  // A width of 1 halves to 0, so no block is left and the result is empty.
  EXPECT_TRUE(vesk::halvedPicture(rgb, 1, 3).empty());
}

TEST(PictureWriterThreads, EveryQueuedPictureIsWholeAfterTheFinish) {
  TempDir dir;
  vesk::PictureWriter writer(2);  // a short queue: the caller waits for the thread
  for (int i = 0; i < 24; ++i) {
    // Each picture has one flat value, at most 230, so it fits a byte. Halving keeps it, since (4v
    // + 2) / 4 = v, and the first byte tells the pictures apart at either size.
    std::vector<std::uint8_t> rgb(64 * 32 * 3, static_cast<std::uint8_t>(i * 10));
    writer.write({dir.file(name(i)), 64, 32, std::move(rgb), i % 2 == 0});
  }
  // The files are read straight after this, so it must not return before the queue is empty and
  // the last picture is written.
  writer.finish();
  for (int i = 0; i < 24; ++i) {
    int w = 0, h = 0;
    const std::vector<std::uint8_t> rgba = readPicture(dir.file(name(i)), w, h);
    EXPECT_EQ(w, i % 2 == 0 ? 32 : 64);
    EXPECT_EQ(h, i % 2 == 0 ? 16 : 32);
    // Indexing an empty vector is undefined, so an unreadable picture has to end the test here.
    ASSERT_FALSE(rgba.empty());
    EXPECT_EQ(rgba[0], i * 10);
  }
  EXPECT_EQ(writer.failures(), 0u);
  // The folder "missing" was never made, so the save fails. The write also shows that the writer
  // still takes pictures after a finish.
  writer.write({dir.file("missing/x.png"), 4, 4, std::vector<std::uint8_t>(48, 1), false});
  writer.finish();
  EXPECT_EQ(writer.failures(), 1u) << "a picture that cannot be written is counted, not fatal";
}

TEST(HalvedPicture, EqualsPillowsReduceOfTheEvenCrop) {
  // 801 x 7: the last column and row are left out, as Image.reduce(2) of
  // the picture cropped to 800 x 6 leaves them.
  constexpr int kW = 801, kH = 7;
  std::vector<std::uint8_t> rgb(static_cast<std::size_t>(kW) * kH * 3);
  std::uint32_t seed = 12345;
  for (std::uint8_t& v : rgb) {
    // Unsigned arithmetic wraps, so the bytes are the same in every run. They are taken from the
    // high bits because the low bits of such a generator repeat after a short period.
    seed = seed * 1103515245u + 12345u;
    v = static_cast<std::uint8_t>(seed >> 23);
  }
  TempDir dir;
  // The temporary stream closes at the end of this statement, so the file is complete before
  // Python opens it.
  std::ofstream(dir.file("in.rgb"), std::ios::binary)
      .write(reinterpret_cast<const char*>(rgb.data()), static_cast<std::streamsize>(rgb.size()));
  const char* script = R"(
import sys
from PIL import Image
w, h = int(sys.argv[3]), int(sys.argv[4])
img = Image.frombytes("RGB", (w, h), open(sys.argv[1], "rb").read())
open(sys.argv[2], "wb").write(img.crop((0, 0, w // 2 * 2, h // 2 * 2)).reduce(2).tobytes())
)";
  ASSERT_EQ(vesk::test::runDebianPython(script, {dir.file("in.rgb"), dir.file("out.rgb"), std::to_string(kW),
                                                 std::to_string(kH)}),
            0);
  const std::string pillow = vesk::test::readAll(dir.file("out.rgb"));
  const std::vector<std::uint8_t> ours = vesk::halvedPicture(rgb, kW, kH);
  ASSERT_EQ(ours.size(), 400u * 3u * 3u) << "801 wide gives 400";
  EXPECT_EQ(std::string(ours.begin(), ours.end()), pillow);
}

TEST(PictureWriterThreads, AnOfferToAFullQueueIsDroppedAndLogged) {
  // The first picture's save waits until the test lets it go, so the thread
  // stays on it while the queue fills: a queue of one, and the recording's
  // own of eight.
  for (const std::size_t capacity : {std::size_t{1}, std::size_t{0}}) {
    TempDir dir;
    // The promise holds the writer's thread inside the first save until set_value below, which
    // makes the full queue certain instead of a matter of timing.
    std::promise<void> slowDisk;
    const std::shared_future<void> diskReady = slowDisk.get_future().share();
    const vesk::PictureWriter::Save save = [&, diskReady](const std::string& path, int w, int h,
                                                           const std::vector<std::uint8_t>& rgb) {
      if (path == dir.file(name(0))) diskReady.wait();
      return vesk::writePng(path, w, h, rgb);
    };
    vesk::test::LogCapture log;
    std::optional<vesk::PictureWriter> writer;
    if (capacity == 0) writer.emplace(8, save);
    else writer.emplace(capacity, save);
    // A capacity of 0 in this loop stands for the queue of eight.
    const std::size_t queued = capacity == 0 ? 8 : capacity;
    const auto picture = [&](std::size_t i) {
      return vesk::PictureWriter::Picture{dir.file(name(static_cast<int>(i))), 4, 4, std::vector<std::uint8_t>(48, 7),
                                          false};
    };
    // offer refuses a picture when the queue is full, while write waits for room.
    EXPECT_TRUE(writer->offer(picture(0)));
    // The last of these waits until the thread took the first.
    for (std::size_t i = 1; i <= queued; ++i) writer->write(picture(i));
    // Picture 0 is in the thread's hands and the queue holds the rest: with a capacity of 1,
    // picture 1 is queued and 2 is refused; with 8, pictures 1 to 8 are queued and 9 is refused.
    EXPECT_FALSE(writer->offer(picture(queued + 1)));
    EXPECT_TRUE(log.has("recording: the writer is " + std::to_string(queued) + " pictures behind; " +
                        dir.file(name(static_cast<int>(queued + 1))) + " dropped"));
    // This has to come before the finish, which would otherwise wait for a save that never ends.
    slowDisk.set_value();
    writer->finish();
    for (std::size_t i = 0; i <= queued; ++i) {
      int w = 0, h = 0;
      // 4 x 4 pixels of four channels are 64 bytes, as the reader adds alpha to the three channels
      // written.
      EXPECT_EQ(readPicture(dir.file(name(static_cast<int>(i))), w, h).size(), 64u) << "queued picture " << i;
    }
    EXPECT_FALSE(std::filesystem::exists(dir.file(name(static_cast<int>(queued + 1)))));
  }
}

}  // namespace
