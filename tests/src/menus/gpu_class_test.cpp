// The GPU's class from GL's names, and the live attract's answer from it
// and the livebg setting, against the real renderer of Mesa.
#include "src/menus/gpu_class.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>

#include "render/gl.h"
#include "tests/support/gl_context.h"
#include "tests/support/log_capture.h"
#include "tests/support/run_tool.h"
#include "tests/support/temp_dir.h"

namespace vesk {
namespace {

// Checks weakGpu as a function of GL's two name strings, then gpuClassOfRenderer against a real
// context. The fixture loads the GL functions before each test and clears VESK_GPU_CLASS after it,
// so a forced class cannot reach the next test. gpuClassOfRenderer keeps what it finds in the
// MenuRate it is given, so a test that wants the class found anew passes a fresh one. The expected
// log lines suppose that Mesa's llvmpipe does the drawing.
TEST(WeakGpu, IntegratedAndSoftwareGraphicsAreWeak) {
  // Near names mark the borders: 680M is weak but 6800M is not, and Arc with a model such as A770
  // is a card while bare Arc is weak. The GTX 1650 row also names Intel UHD and Radeon Graphics,
  // and must still be a card.
  const struct {
    const char* vendor;
    const char* renderer;
    bool weak;
  } cases[] = {
      {"AMD", "AMD Radeon 780M Graphics", true},
      {"AMD", "AMD Radeon RX 7800 XT", false},
      {"Intel", "Intel(R) Arc(TM) A770 Graphics", false},
      {"Intel", "Intel(R) Arc(TM) B580 Graphics", false},
      {"Intel", "Intel(R) Arc(TM) Graphics", true},
      {"Intel", "Intel(R) Arc", true},
      {"Intel", "Intel Iris Xe Graphics", true},
      {"Intel Corporation", "NVIDIA GeForce GTX 1650 beside Intel UHD and Radeon Graphics", false},
      {"Mesa", "llvmpipe (LLVM 15.0.6, 256 bits)", true},
      {"NVIDIA Corporation", "softpipe", true},
      {"Google Inc.", "ANGLE (Google, Vulkan 1.3.0 (SwiftShader Device))", true},
      {"ATI Technologies Inc.", "AMD Radeon Pro 5500M", false},
      {"AMD", "AMD Radeon(TM) Graphics", true},
      {"AMD", "AMD Radeon Vega 8 Graphics", true},
      {"AMD", "AMD Custom GPU 0405 (radeonsi, vangogh, LLVM 15.0.6)", true},
      {"AMD", "680M", true},
      {"AMD", "AMD Radeon 680M (radeonsi)", true},
      {"AMD", "AMD Radeon 6800M Graphics", false},
      {"AMD", "AMD Radeon R9 390", false},
      {"AMD", nullptr, false},
      {nullptr, nullptr, false},
      {"Apple", "Apple M1", false},
  };
  // A missing renderer name counts as not weak, with or without a vendor; the message prints "-"
  // for a null.
  for (const auto& c : cases)
    EXPECT_EQ(weakGpu(c.vendor, c.renderer), c.weak) << (c.vendor ? c.vendor : "-") << " / "
                                                     << (c.renderer ? c.renderer : "-");
}

class GpuClassTest : public test::GlTest {
 protected:
  void SetUp() override {
    GlTest::SetUp();
    // Null means success. A failure here is fatal, so the test's body does not run without its GL
    // functions.
    ASSERT_EQ(gl::load(), nullptr);
  }
  void TearDown() override { unsetenv("VESK_GPU_CLASS"); }
  // Needs the current context: without one GetString may return null, from which no std::string
  // can be built.
  static std::string renderer() { return reinterpret_cast<const char*>(gl::GetString(GL_RENDERER)); }
};

TEST_F(GpuClassTest, MesasSoftwareRendererIsWeakAndLoggedOnce) {
  test::LogCapture log;
  MenuRate rate;
  EXPECT_FALSE(gpuClassOfRenderer(rate, 0, false));
  EXPECT_NE(renderer().find("llvmpipe"), std::string::npos) << renderer();
  EXPECT_EQ(rate.renderer, renderer());
  EXPECT_EQ(rate.gpuClass, 1);
  EXPECT_TRUE(rate.live30) << "a weak class marks the menus slow";
  EXPECT_EQ(log.lines(),
            std::vector<std::string>{std::string("live background: ") + renderer() + " (integrated / software graphics): Auto: off"});
  // The same rate goes in again, so the stored class is used: only the setting changes the answer,
  // and the log keeps its single line.
  EXPECT_TRUE(gpuClassOfRenderer(rate, 1, false)) << "On runs it on a weak GPU too";
  EXPECT_EQ(log.lines().size(), 1u) << "classed once";
}

// The renderer that Mesa's own glxinfo -B names on a real X display is the
// one the class reads from the test's context, and it is weak.
TEST_F(GpuClassTest, TheRendererIsTheOneGlxinfoNamesAndIsWeak) {
  test::TempDir dir;
  const std::string out = dir.file("glxinfo.txt");
  ASSERT_EQ(test::runTool({"xvfb-run", "-a", "-s", "-screen 0 640x480x24", "glxinfo", "-B"}, out), 0);
  std::string vendor, name;
  std::istringstream lines(test::readAll(out));
  for (std::string line; std::getline(lines, line);) {
    // The offsets are the prefixes' lengths, 22 and 24 characters, so only the name itself is
    // left.
    if (line.starts_with("OpenGL vendor string: ")) vendor = line.substr(22);
    if (line.starts_with("OpenGL renderer string: ")) name = line.substr(24);
  }
  ASSERT_FALSE(name.empty()) << test::readAll(out);
  EXPECT_EQ(name, renderer());
  EXPECT_TRUE(weakGpu(vendor.c_str(), name.c_str())) << vendor << " / " << name;
  test::LogCapture log;
  MenuRate rate;
  EXPECT_FALSE(gpuClassOfRenderer(rate, 0, false));
  EXPECT_TRUE(log.has("live background: " + name + " (integrated / software graphics): Auto: off"));
}

TEST_F(GpuClassTest, TheSettingTheForcedClassAndTheQuestSimulationsHeadset) {
  // "Weak" with a capital gives a card even on llvmpipe, so the match is exact. A livebg of 3 or
  // -1 is logged as Auto but does not run. questVr stops even On, while autoOff stops Auto alone.
  const struct {
    const char* forced;
    int livebg;
    bool questVr, autoOff, runs;
    const char* state;
  } cases[] = {
      {"Weak", 0, false, false, true, "a graphics card): Auto: on"},
      {"weak", 0, false, false, false, "integrated / software graphics): Auto: off"},
      {"card", 2, false, false, false, "a graphics card): Off"},
      {"card", 3, false, false, false, "a graphics card): Auto: on"},
      {"card", -1, false, false, false, "a graphics card): Auto: on"},
      {"weak", 1, false, false, true, "integrated / software graphics): On"},
      {"card", 1, true, false, false, "a graphics card): On"},
      {"card", 0, false, true, false, "a graphics card): Auto: on"},
      {"card", 1, false, true, true, "a graphics card): On"},
  };
  for (const auto& c : cases) {
    setenv("VESK_GPU_CLASS", c.forced, 1);
    test::LogCapture log;
    // A rate kept from the row before would still hold that row's class.
    MenuRate rate;
    rate.liveOff = c.autoOff;
    EXPECT_EQ(gpuClassOfRenderer(rate, c.livebg, c.questVr), c.runs) << c.forced << " " << c.livebg;
    EXPECT_TRUE(log.has(std::string("live background: ") + renderer() + " (" + c.state)) << c.forced << " " << c.livebg;
  }
}

}  // namespace
}  // namespace vesk
