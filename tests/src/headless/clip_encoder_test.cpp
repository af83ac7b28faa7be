// The scene clip's encoder: its arguments as one vector, the rate factor's
// check, the frames through the pipe, and an encoder that dies.
#include "src/headless/clip_encoder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "tests/support/temp_dir.h"

namespace {

// The whole text must be a finite number: "18 -vf x" starts with one but falls back to 26, as do
// inf, nan, empty and unset. An accepted value keeps its spelling, so 20.5 stays "20.5".
TEST(ClipRateFactor, OnlyANumberIsTaken) {
  const struct {
    const char* value;
    const char* want;
  } cases[] = {{nullptr, "26"}, {"", "26"}, {"18", "18"}, {"20.5", "20.5"}, {"18 -vf x", "26"},
               {"abc", "26"},   {"inf", "26"}, {"nan", "26"}};
  for (const auto& c : cases) EXPECT_EQ(vesk::clipRateFactor(c.value), c.want) << (c.value ? c.value : "unset");
}

TEST(FfmpegClipArgs, TheOptionsInOrderAndThePathAsOneArgument) {
  EXPECT_EQ(vesk::ffmpegClipArgs("my clip; rm x.mp4", 992, 768, "26"),
            (std::vector<std::string>{"ffmpeg", "-y", "-loglevel", "error", "-f", "rawvideo", "-pix_fmt", "rgb24",
                                      "-s", "992x768", "-r", "30", "-i", "-", "-c:v", "libx264", "-preset", "slow",
                                      "-crf", "26", "-pix_fmt", "yuv420p", "-movflags", "+faststart",
                                      "my clip; rm x.mp4"}));
  // With a leading dash the encoder would read the path as an option; the "./" prefix names the
  // same file.
  EXPECT_EQ(vesk::ffmpegClipArgs("-y.mp4", 8, 8, "20").back(), "./-y.mp4") << "a path is never an option";
}

TEST(ClipEncoder, FramesReachTheEncodersInputWhole) {
  vesk::test::TempDir dir;
  const std::string file = (dir.path() / "frames.raw").string();
  vesk::ClipEncoder encoder;
  std::string error;
  // dd copies its standard input to the file unchanged, so the file's size tells how many bytes
  // came through the pipe.
  ASSERT_TRUE(encoder.start({"dd", "of=" + file, "status=none"}, error)) << error;
  const std::vector<std::uint8_t> frame(64 * 48 * 3, 0x5A);
  for (int i = 0; i < 40; ++i) ASSERT_TRUE(encoder.write(frame.data(), frame.size()));
  // The size is read only after close has returned dd's exit status, when dd has written
  // everything: 40 frames of 9216 bytes, 368640 in all.
  EXPECT_EQ(encoder.close(), 0);
  EXPECT_EQ(std::filesystem::file_size(file), 40 * frame.size());
}

TEST(ClipEncoder, AnEncoderThatDiesEndsTheClipNotTheProgram) {
  vesk::ClipEncoder encoder;
  std::string error;
  ASSERT_TRUE(encoder.start({"sh", "-c", "exit 3"}, error)) << error;
  const std::vector<std::uint8_t> frame(1 << 20, 1);
  bool ended = false;
  // The shell may still be running at the first write, so the failure may come at any of the 200
  // tries.
  for (int i = 0; i < 200 && !ended; ++i) ended = !encoder.write(frame.data(), frame.size());
  EXPECT_TRUE(ended) << "EPIPE, not SIGPIPE";
  EXPECT_TRUE(encoder.broken());
  EXPECT_FALSE(encoder.write(frame.data(), 1));
  EXPECT_EQ(encoder.close(), 3) << "its exit status";

  vesk::ClipEncoder missing;
  EXPECT_FALSE(missing.start({"vesk-no-such-encoder"}, error));
  EXPECT_NE(error.find("vesk-no-such-encoder"), std::string::npos) << error;
  // No child was started, so there is no exit status to give.
  EXPECT_EQ(missing.close(), -1);
}

}  // namespace
