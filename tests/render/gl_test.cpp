// The loader and the desktop back end on a real context (Mesa offscreen).
#include "render/gl.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "tests/support/gl_context.h"
#include "tests/support/log_capture.h"

namespace {

using vesk::test::GlTest;
using vesk::test::LogCapture;

// Runs the OpenGL loader, its debug log and its context creation against the fixture's real Mesa
// context, replacing single driver answers with fakes where Mesa cannot show a case. SetUp fills
// the global gl:: pointers, and the tests then call through them or swap them. Those pointers, the
// lookup, the debug switch and the message counters are shared by the whole process, so tests
// restore what they change and compare counters by difference. TearDown makes the fixture's
// context current again and reloads, which lets a test end with a foreign lookup or no current
// context. The plain TEST cases need no context.
class GlLoader : public GlTest {
 protected:
  void SetUp() override {
    GlTest::SetUp();
    ASSERT_EQ(gl::load(), nullptr);
  }
  // Puts the fixture's context back after a test made its own.
  void TearDown() override {
    // The lookup goes back before load(), which resolves the pointers through it. The context must
    // be current by then too, since the driver is asked through it.
    gl::setProcLookup(nullptr);
    SDL_GL_MakeCurrent(gl()->window(), gl()->context());
    ASSERT_EQ(gl::load(), nullptr);
  }
};

TEST_F(GlLoader, FillsEveryEntryPointFromTheContext) {
  int loaded = 0, missing = 0;
// The list expands this once for each entry point. The conditional picks one of the two counters
// as an lvalue, so a null pointer raises missing and any other raises loaded.
#define VESK_GL_FN(name, type) (gl::name ? loaded : missing) += 1;
#include "render/gl_functions.inc"
#undef VESK_GL_FN
  EXPECT_EQ(loaded, 86) << "Mesa's OpenGL 4.5 has the optional ones too";
  EXPECT_EQ(missing, 0);
  // The pointers reach the driver: a cleared colour reads back.
  gl::ClearColor(0, 1, 0, 1);
  gl::Clear(GL_COLOR_BUFFER_BIT);
  unsigned char px[4] = {};
  // The buffer starts at zero, so the 255 in green can only come from the read. The zero in red
  // shows that the clear colour's channels arrived in order.
  gl::ReadPixels(1, 1, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, px);
  EXPECT_EQ(px[0], 0);
  EXPECT_EQ(px[1], 255);
}

TEST_F(GlLoader, DriverLineNamesTheDriverAndPassesOnMesa) {
  // The strings as the driver gives them, read past the loader.
  auto getString = reinterpret_cast<PFNGLGETSTRINGPROC>(SDL_GL_GetProcAddress("glGetString"));
  // The driver must answer with a string here, because std::string cannot be built from a null
  // pointer.
  auto s = [&](GLenum n) { return std::string(reinterpret_cast<const char*>(getString(n))); };
  LogCapture log;
  EXPECT_TRUE(gl::logDriver("graphics"));
  // Comparing the whole log also proves that no warning follows the driver line.
  EXPECT_EQ(log.lines(), (std::vector<std::string>{"graphics: OpenGL " + s(GL_VERSION) + "; " +
                                                   s(GL_VENDOR) + "; " + s(GL_RENDERER) +
                                                   "; GLSL " + s(GL_SHADING_LANGUAGE_VERSION)}));
  std::printf("%s\n", log.lines().at(0).c_str());
}

// Null is a valid setting: the fake then answers like a driver that gives no version.
const char* gFakeVersion = nullptr;
// Each name but the version answers "x", so the rest of the logged line is known beforehand.
const GLubyte* APIENTRY fakeGetString(GLenum name) {
  if (name != GL_VERSION) return reinterpret_cast<const GLubyte*>("x");
  return reinterpret_cast<const GLubyte*>(gFakeVersion);
}

TEST_F(GlLoader, VersionTextsAreReadFromTheirFirstDigit) {
  struct Case {
    const char* version;
    int number;
  } cases[] = {{"OpenGL ES 3.0 Vendor 7.1", 30}, {"4.1", 41}, {"3.3.0 NVIDIA 535", 33},
               {"2.1", 21}, {"version four", -1}, {"4", -1}, {"", -1}};
  // The number is major times ten plus minor: "OpenGL ES 3.0 Vendor 7.1" gives 30, and the later
  // 7.1 is ignored. A text without a digit, or with a major number alone such as "4", gives -1.
  for (const Case& c : cases) EXPECT_EQ(gl::versionNumber(c.version), c.number) << c.version;

  const auto real = gl::GetString;
  // The pointer itself is replaced, so logDriver() gets the fake text without another load().
  gl::GetString = fakeGetString;
  struct Verdict {
    const char* version;
    bool ok;
  } verdicts[] = {{"4.1", true}, {"3.3", true}, {"3.2", false}, {"2.1", false}, {nullptr, false}};
  // The limit lies between 3.2 and 3.3. A fresh capture in each round keeps one verdict's warning
  // from satisfying the next.
  for (const Verdict& v : verdicts) {
    gFakeVersion = v.version;
    LogCapture log;
    EXPECT_EQ(gl::logDriver("graphics"), v.ok) << (v.version ? v.version : "null");
    // A null version is logged as a question mark, in the driver line and in the warning alike.
    const std::string shown = v.version ? v.version : "?";
    EXPECT_TRUE(log.has("graphics: OpenGL " + shown + "; x; x; GLSL x"));
    // The warning must be present exactly when the verdict is false, so this checks its absence
    // for 3.3 and 4.1 as well.
    EXPECT_EQ(log.has("WARNING: the graphics driver reports OpenGL " + shown +
                      "; the game needs OpenGL 3.3. Update the graphics driver (from NVIDIA, AMD "
                      "or Intel); if the game misbehaves, start it with \"Play (Safe Mode).bat\""),
              !v.ok);
  }
  gl::GetString = real;
}

// A driver of OpenGL 3.3 whose extensions are the test's, the rest Mesa's.
const char* gFakeExtension = nullptr;
const GLubyte* APIENTRY fakeVersion33(GLenum name) {
  return reinterpret_cast<const GLubyte*>(name == GL_VERSION ? "3.3 (Core Profile)" : "x");
}
// With one extension reported, only index 0 is valid, which is why fakeStringi can ignore its
// index.
void APIENTRY fakeIntegerv(GLenum name, GLint* out) { *out = name == GL_NUM_EXTENSIONS ? 1 : 0; }
const GLubyte* APIENTRY fakeStringi(GLenum, GLuint) { return reinterpret_cast<const GLubyte*>(gFakeExtension); }
// Only the three queries that describe the driver are faked. All other names resolve to Mesa's
// functions, so load() can still succeed.
SDL_FunctionPointer driver33(const char* name) {
  const std::string n = name;
  if (n == "glGetString") return reinterpret_cast<SDL_FunctionPointer>(fakeVersion33);
  if (n == "glGetIntegerv") return reinterpret_cast<SDL_FunctionPointer>(fakeIntegerv);
  if (n == "glGetStringi") return reinterpret_cast<SDL_FunctionPointer>(fakeStringi);
  return SDL_GL_GetProcAddress(name);
}

TEST_F(GlLoader, ObjectLabelsOnlyWhereTheDriverOffersThem) {
  // Mesa must offer the function at first, or a null pointer further down would prove nothing
  // about the extension check.
  ASSERT_NE(gl::ObjectLabel, nullptr) << "Mesa's OpenGL 4.5";
  gl::setProcLookup(driver33);
  struct Case {
    const char* extension;
    bool labels;
  } cases[] = {{"GL_ARB_debug_output", false}, {"GL_KHR_debug", true}, {"GL_KHR_debugger", false}};
  // Each round loads again, so a pointer from the round before must also be cleared.
  // "GL_KHR_debugger" begins with the right name and must still not count: the whole name has to
  // match.
  for (const Case& c : cases) {
    gFakeExtension = c.extension;
    EXPECT_EQ(gl::load(), nullptr) << "an optional entry point is never missing";
    EXPECT_EQ(gl::ObjectLabel != nullptr, c.labels) << c.extension;
  }
}

TEST_F(GlLoader, DebugOutputCountsAndLogsARealDriverError) {
  gl::setDebug(true);
  LogCapture log;
  gl::debugInit();
  EXPECT_TRUE(log.has("GL debug: on (KHR_debug messages and shader logs into this log)"));
  // The counters keep what earlier tests added, so only the differences from here mean anything.
  const auto errors = gl::gDebugErrors.load(), serious = gl::debugProblems();
  // This value names no capability, so the driver raises GL_INVALID_ENUM. The counts are read
  // straight after the call, so the message must have arrived by the time it returns.
  gl::Enable(0x1234);
  EXPECT_EQ(gl::gDebugErrors.load(), errors + 1);
  EXPECT_EQ(gl::debugProblems(), serious + 1);
  EXPECT_EQ(log.count("GL debug: error (high, id "), 1);
  EXPECT_TRUE(log.has("GL debug: error (high, id 1): GL_INVALID_ENUM in glEnable(0x1234)"))
      << (log.lines().empty() ? "" : log.lines().back());
  // The bad call also set the context's error flag. Reading it clears it, so that no later check
  // finds this error.
  gl::GetError();
  gl::Disable(GL_DEBUG_OUTPUT);
  gl::setDebug(false);
}

TEST_F(GlLoader, FramebufferWithoutAttachmentsIsReportedIncomplete) {
  GLuint fbo = 0;
  gl::GenFramebuffers(1, &fbo);
  gl::BindFramebuffer(GL_FRAMEBUFFER, fbo);
  LogCapture log;
  EXPECT_FALSE(gl::framebufferOk("crt"));
  // The default framebuffer is bound again before the delete, and the last check of the test
  // relies on it being complete.
  gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
  gl::DeleteFramebuffers(1, &fbo);
  EXPECT_EQ(log.lines(), (std::vector<std::string>{
                             "graphics: this driver cannot draw into the crt framebuffer (status "
                             "0x8CD7): that feature is turned off"}));
  EXPECT_TRUE(gl::framebufferOk("screen"));
}

// Returns the shader even if compiling failed, so that the caller can pass it to shaderLog(). The
// caller deletes it. The null length array means that the source ends at its zero byte.
GLuint compile(GLenum kind, const char* source) {
  const GLuint s = gl::CreateShader(kind);
  gl::ShaderSource(s, 1, &source, nullptr);
  gl::CompileShader(s);
  return s;
}

TEST_F(GlLoader, ShaderAndProgramLogsSpeakOnFailureOnly) {
  LogCapture log;
  const GLuint good = compile(GL_VERTEX_SHADER, "#version 330 core\nvoid main() { gl_Position = vec4(0); }\n");
  EXPECT_TRUE(gl::shaderLog(good, "plain"));
  EXPECT_TRUE(log.lines().empty());

  const GLuint bad = compile(GL_FRAGMENT_SHADER, "#version 330 core\nvoid main() { nope(); }\n");
  EXPECT_FALSE(gl::shaderLog(bad, "broken"));
  ASSERT_EQ(log.lines().size(), 1u);
  const std::string line = log.lines()[0];
  // rfind with position 0 matches only at the start of the line.
  EXPECT_EQ(line.rfind("shader broken: FAILED: ", 0), 0u) << line;
  EXPECT_NE(line.back(), '\n');

  const GLuint program = gl::CreateProgram();
  gl::AttachShader(program, good);
  // A shader that did not compile makes the link fail, which gives programLog() its failure.
  gl::AttachShader(program, bad);
  gl::LinkProgram(program);
  EXPECT_FALSE(gl::programLog(program, "world"));
  EXPECT_EQ(log.count("program world: FAILED: "), 1);
  gl::DeleteProgram(program);
  gl::DeleteShader(good);
  gl::DeleteShader(bad);
}

TEST(GlDebugMessages, CountedByKindLoggedThreeTimesAndSummarised) {
  gl::setDebug(true);
  LogCapture log;
  const auto warnings = gl::gDebugWarnings.load(), notes = gl::gDebugNotes.load();
  const auto serious = gl::debugProblems();
  const std::size_t kinds = gl::debugKinds();
  // Only the first message has length 0, and its text must still be logged whole, without its line
  // break. The other four pass -1, for a text that ends at its zero byte. Of the five, three are
  // logged and the third says that repeats go silent.
  for (int i = 0; i < 5; ++i)
    gl::debugMessage(GL_DEBUG_SOURCE_API, GL_DEBUG_TYPE_PERFORMANCE, 7, GL_DEBUG_SEVERITY_MEDIUM,
                     i == 0 ? 0 : -1, i == 0 ? "slow path\r\n" : "later text", nullptr);
  EXPECT_EQ(log.lines(), (std::vector<std::string>{
                             "GL debug: performance (medium, id 7): slow path",
                             "GL debug: performance (medium, id 7): later text",
                             "GL debug: performance (medium, id 7): later text (repeats are "
                             "counted, not logged)"}));
  EXPECT_EQ(gl::gDebugWarnings.load(), warnings + 5);
  EXPECT_EQ(gl::debugProblems(), serious) << "performance is no problem";

  log.clear();
  // The length 5 cuts "note!trailing" to "note!", which the summary shows later.
  for (int i = 0; i < 4; ++i)
    gl::debugMessage(GL_DEBUG_SOURCE_API, GL_DEBUG_TYPE_OTHER, 8, GL_DEBUG_SEVERITY_NOTIFICATION,
                     5, "note!trailing", nullptr);
  for (GLenum type : {GL_DEBUG_TYPE_MARKER, GL_DEBUG_TYPE_PUSH_GROUP, GL_DEBUG_TYPE_POP_GROUP})
    gl::debugMessage(GL_DEBUG_SOURCE_APPLICATION, type, 9, GL_DEBUG_SEVERITY_HIGH, -1, "m", nullptr);
  // An unknown type is logged as "other" and a null text as an empty one.
  gl::debugMessage(GL_DEBUG_SOURCE_API, 0x1234, 10, GL_DEBUG_SEVERITY_LOW, 0, nullptr, nullptr);
  // An unknown severity is shown as "note", yet the message is logged and counted as a warning,
  // unlike a real notification.
  gl::debugMessage(GL_DEBUG_SOURCE_API, GL_DEBUG_TYPE_PORTABILITY, 11, 0x1111, 3, "abcdef", nullptr);
  EXPECT_EQ(log.lines(), (std::vector<std::string>{"GL debug: other (low, id 10): ",
                                                   "GL debug: portability (note, id 11): abc"}));
  EXPECT_EQ(gl::gDebugNotes.load(), notes + 4) << "notes are counted, never logged";
  // Five performance messages and the two with ids 10 and 11 make seven.
  EXPECT_EQ(gl::gDebugWarnings.load(), warnings + 7);
  EXPECT_EQ(gl::debugProblems(), serious + 1);
  // The four new kinds are ids 7, 8, 10 and 11.
  EXPECT_EQ(gl::debugKinds(), kinds + 4) << "markers and groups make no kind";

  log.clear();
  gl::debugSummary();
  const auto lines = log.lines();
  // A heading and two kinds are the least there can be; kinds from earlier tests may add lines.
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(lines[0].rfind("GL debug: ", 0), 0u);
  EXPECT_NE(lines[0].find(" kinds of messages"), std::string::npos);
  // A kind keeps the text of its first message: "slow path", not the "later text" of the other
  // four.
  EXPECT_TRUE(log.has("GL debug: 5 x performance id 7: slow path"));
  EXPECT_TRUE(log.has("GL debug: 4 x other id 8: note!"));
  EXPECT_EQ(log.count("GL debug: 1 x"), 0) << "kinds seen three times or less are left out";

  gl::setDebug(false);
  log.clear();
  gl::debugSummary();
  EXPECT_TRUE(log.lines().empty());
}

TEST(GlDebugSwitch, OnlyAValueBeginningWithOneSwitchesItOn) {
  struct Case {
    const char* value;
    bool on;
  } cases[] = {{nullptr, false}, {"", false}, {"0", false}, {"yes", false},
               {"1", true},      {"10", true}, {"1abc", true}};
  for (const Case& c : cases) EXPECT_EQ(gl::debugWanted(c.value), c.on) << (c.value ? c.value : "unset");
  gl::setDebug(true);
  EXPECT_TRUE(gl::debugEnabled());
  gl::setDebug(false);
  EXPECT_FALSE(gl::debugEnabled());
}

TEST(GlBackends, KeysAndTheirNumbers) {
  struct Case {
    const char* key;
    int backend;
  } cases[] = {{"OpenGL", 1}, {"opengl", 1}, {"GL", 1},  {"D3D", 2},    {"DirectX", 2},
               {"angle", 2},  {"AUTO", 0},   {"Auto", 0}, {"vulkan", -1}, {"", -1},
               {nullptr, -1}, {"gl ", -1}};
  // Case does not matter, but the rest must match exactly: "gl " with its trailing space is
  // refused.
  for (const Case& c : cases) EXPECT_EQ(gl::backendFromKey(c.key), c.backend) << (c.key ? c.key : "null");
  EXPECT_STREQ(gl::backendKey(1), "gl");
  EXPECT_STREQ(gl::backendKey(2), "angle");
  for (int b : {0, 7, -1}) EXPECT_STREQ(gl::backendKey(b), "auto");
  EXPECT_FALSE(gl::angleAvailable());
  EXPECT_FALSE(gl::isES());
  gl::setShaderCacheFile("/tmp/prefs/angle_shaders.bin");
  EXPECT_EQ(gl::shaderCacheFile(), "/tmp/prefs/angle_shaders.bin");
}

TEST_F(GlLoader, AttributesAndWindowPreparation) {
  auto attr = [](SDL_GLAttr a) {
    int v = -1;
    SDL_GL_GetAttribute(a, &v);
    return v;
  };
  SDL_GL_ResetAttributes();
  gl::setDebug(true);
  gl::contextAttributes();
  EXPECT_EQ(attr(SDL_GL_CONTEXT_MAJOR_VERSION), 3);
  EXPECT_EQ(attr(SDL_GL_CONTEXT_MINOR_VERSION), 3);
  EXPECT_EQ(attr(SDL_GL_CONTEXT_PROFILE_MASK), SDL_GL_CONTEXT_PROFILE_CORE);
  EXPECT_EQ(attr(SDL_GL_DEPTH_SIZE), 24);
  // (SDL reads the double-buffer setting back from the current context, an
  // offscreen one here, so it is not checked.)
  EXPECT_EQ(attr(SDL_GL_CONTEXT_FLAGS), SDL_GL_CONTEXT_DEBUG_FLAG);
  gl::setDebug(false);
  gl::contextAttributes();
  // The flags are written with debug off too, otherwise the debug flag from the first call would
  // remain.
  EXPECT_EQ(attr(SDL_GL_CONTEXT_FLAGS), 0);

  // A left-over ES request is undone only for desktop OpenGL.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_SetHint("SDL_OPENGL_ES_DRIVER", "1");
  // Neither 0 nor 2 may touch the ES request; only 1, desktop OpenGL, undoes the hint and the
  // profile.
  gl::prepareWindow(0);
  gl::prepareWindow(2);
  EXPECT_TRUE(SDL_GetHintBoolean("SDL_OPENGL_ES_DRIVER", false));
  EXPECT_EQ(attr(SDL_GL_CONTEXT_PROFILE_MASK), SDL_GL_CONTEXT_PROFILE_ES);
  gl::prepareWindow(1);
  EXPECT_STREQ(SDL_GetHint("SDL_OPENGL_ES_DRIVER"), "0");
  EXPECT_EQ(attr(SDL_GL_CONTEXT_PROFILE_MASK), SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_ResetHint("SDL_OPENGL_ES_DRIVER");
  gl::contextAttributes();
}

TEST_F(GlLoader, ContextCreationSucceedsOrSaysWhy) {
  SDL_Window* window = gl()->window();
  std::string error = "stale";
  LogCapture log;
  gl::contextAttributes();
  // Back end 2 is asked for, but its libraries are absent, so the call succeeds with OpenGL and
  // must empty the stale error.
  SDL_GLContext made = gl::createContext(window, 2, error);
  ASSERT_NE(made, nullptr) << error;
  EXPECT_EQ(error, "");
  EXPECT_EQ(window, gl()->window());
  EXPECT_EQ(SDL_GL_GetCurrentContext(), made);
  EXPECT_EQ(gl::backendInUse(), "OpenGL");
  EXPECT_TRUE(log.has("renderer: DirectX (ANGLE) chosen, but libEGL.dll / libGLESv2.dll are not "
                      "beside the game: OpenGL"));
  // The fixture's context becomes current before the new one is destroyed, so the current context
  // is not the one deleted.
  SDL_GL_MakeCurrent(window, gl()->context());
  SDL_GL_DestroyContext(made);

  setenv("VESK_GL_FAIL", "", 1);
  EXPECT_EQ(gl::createContext(window, 1, error), nullptr);
  unsetenv("VESK_GL_FAIL");
  EXPECT_EQ(error, "OpenGL 3.3: unavailable (VESK_GL_FAIL)");
  EXPECT_EQ(SDL_GL_GetCurrentContext(), gl()->context()) << "SDL was not touched";
}

// Hides a single required function and passes all others on to SDL.
SDL_FunctionPointer withoutTexBuffer(const char* name) {
  return std::strcmp(name, "glTexBuffer") == 0 ? nullptr : SDL_GL_GetProcAddress(name);
}

TEST_F(GlLoader, AMissingEntryPointGivesTheContextUp) {
  SDL_Window* window = gl()->window();
  std::string error;
  gl::setProcLookup(withoutTexBuffer);
  EXPECT_EQ(gl::load(), std::string("glTexBuffer"));
  EXPECT_NE(gl::BufferSubData, nullptr) << "pointers before it stay loaded";
  // createContext() loads through the same lookup, so it meets the same gap after its context
  // exists and has to give that context up.
  EXPECT_EQ(gl::createContext(window, 1, error), nullptr);
  EXPECT_EQ(error, "OpenGL 3.3 function missing: glTexBuffer");
  EXPECT_EQ(SDL_GL_GetCurrentContext(), nullptr) << "no context is left current";
}

}  // namespace
