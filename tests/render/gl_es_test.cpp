// The OpenGL ES layer: the shader translation, checked by the Khronos
// reference compiler, and the loader with its wrappers on a real OpenGL ES
// 3.0 context (Mesa offscreen, through EGL).
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "render/fullscreen.h"
#include "render/gl.h"
#include "tests/render/renderer_fixture.h"
#include "tests/render/shader_sources.h"
#include "tests/support/gl_context.h"
#include "tests/support/log_capture.h"

namespace {

// Checks the shader translation as plain text and through glslang, then calls the gl:: pointers
// that loadES installs on an OpenGL ES context. The current context and those pointers are shared
// by the whole process, so the fixture loads them anew before each test and returns to the desktop
// ones after it. Tests act through gl:: and look at the outcome through raw driver pointers or
// framebuffer reads. Buffer textures are expected to be 2D textures 2048 texels wide, which is why
// so many sizes here are multiples of 2048 texels. The last test draws one stage on both contexts
// and compares the bytes.
const std::string kEsHeader =
    "#version 300 es\nprecision highp float;\nprecision highp int;\nprecision highp sampler2D;\n"
    "precision highp usampler2D;\nprecision highp isampler2D;\nprecision highp sampler2DArray;\n"
    "precision highp usampler2DArray;\nprecision highp sampler3D;\n";
// The texel index is split into a column (low 11 bits) and a row (the rest), as 2048 is 2^11.
// Index 4100 is column 4 of row 2. The function is expected in the output only when the source
// declares a samplerBuffer.
const std::string kFetch =
    "vec4 vesk_tb(highp sampler2D s, int i) { return texelFetch(s, ivec2(i & 2047, i >> 11), 0); }\n";

// The rewrite is textual: a fetch changes only where the name of a declared buffer sampler
// directly follows the parenthesis and a comma directly follows the name. So uKeys is left alone
// although it begins with uK, and a fetch inside a comment is changed too. Text that does not open
// with a complete "#version 330" line comes back as it was.
TEST(GlEsShaderText, TranslatesTheVersionLineAndBufferSamplers) {
  struct Case {
    const char* what;
    std::string desktop, es;
  } cases[] = {
      {"two buffer samplers",
       "#version 330 core\nuniform samplerBuffer uA;\nuniform samplerBuffer uB_2;\n"
       "vec4 f(int t) { return texelFetch(uA, t * 4) + texelFetch(uB_2,t) + texelFetch(uA, 1); }\n",
       kEsHeader + kFetch +
           "#line 2\nuniform highp sampler2D uA;\nuniform highp sampler2D uB_2;\n"
           "vec4 f(int t) { return vesk_tb(uA, t * 4) + vesk_tb(uB_2,t) + vesk_tb(uA, 1); }\n"},
      {"a fetch before its sampler's declaration",
       "#version 330\n// texelFetch(uK, i)\nuniform samplerBuffer uK;uniform samplerBuffer uL;\n",
       kEsHeader + kFetch +
           "#line 2\n// vesk_tb(uK, i)\nuniform highp sampler2D uK;uniform highp sampler2D uL;\n"},
      {"no buffer sampler", "#version 330 core\nuniform sampler2D uT;\nvoid main() {}\n",
       kEsHeader + "#line 2\nuniform sampler2D uT;\nvoid main() {}\n"},
      {"a blank before the comma or after the parenthesis",
       "#version 330 core\nuniform samplerBuffer uK;\nvec4 a = texelFetch(uK , 1);\n"
       "vec4 b = texelFetch( uK, 1);\nvec4 c = texelFetch(uKeys, 1);\n",
       kEsHeader + kFetch +
           "#line 2\nuniform highp sampler2D uK;\nvec4 a = texelFetch(uK , 1);\n"
           "vec4 b = texelFetch( uK, 1);\nvec4 c = texelFetch(uKeys, 1);\n"},
      {"the version line alone", "#version 330 core\n", kEsHeader + "#line 2\n"},
      {"version 410", "#version 410 core\nuniform samplerBuffer uK;\n",
       "#version 410 core\nuniform samplerBuffer uK;\n"},
      {"no line feed", "#version 330 core", "#version 330 core"},
      {"text before the version", " #version 330\nx\n", " #version 330\nx\n"},
      {"empty", "", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(gl::esShaderText(c.desktop), c.es) << c.what;
}

TEST(GlEsShaderText, CompilerMessagesKeepTheDesktopLineNumbers) {
  vesk::test::TempDir dir;
  const std::string broken = gl::esShaderText(
      "#version 330 core\nuniform samplerBuffer uK;\nout vec4 o;\nvoid main() {\n  o = nope;\n}\n");
  std::string log;
  EXPECT_FALSE(vesk::test::glslangAccepts(dir, "broken.frag", broken, log));
  EXPECT_NE(log.find(":5: 'nope'"), std::string::npos) << log;
}

// The ES half of the world shader's check: every stage the program
// compiles, translated, is valid GLSL ES 3.00.
TEST(GlEsShaderText, EveryStageTranslatedIsValidGlslEs300) {
  vesk::test::TempDir dir;
  for (const vesk::test::ShaderStage& stage : vesk::test::everyShaderStage()) {
    const std::string es = gl::esShaderText(stage.source);
    // rfind from position 0 is a starts-with test. It comes first because esShaderText returns
    // text it does not recognise unchanged, which would otherwise reach the compiler as desktop
    // GLSL.
    ASSERT_EQ(es.rfind("#version 300 es\n", 0), 0u) << stage.name;
    std::string log;
    EXPECT_TRUE(vesk::test::glslangAccepts(dir, stage.name, es, log)) << stage.name << "\n" << log;
  }
}

using vesk::test::GlContext;
using vesk::test::LogCapture;

// Calls the layer does not wrap, taken straight from the driver to look at
// what the wrappers left in GL.
struct Driver {
  PFNGLGETINTEGERVPROC getIntegerv;
  PFNGLGETFLOATVPROC getFloatv;
  PFNGLISENABLEDPROC isEnabled;
  PFNGLGETTEXLEVELPARAMETERIVPROC getTexLevelParameteriv;  // ES 3.1, which Mesa has
  // This pointer and the next are not called; they are compared with gl:: to show that a wrapper
  // took their place.
  PFNGLSHADERSOURCEPROC shaderSource;
  PFNGLTEXIMAGE2DPROC texImage2D;
};

// F cannot be deduced from the argument, so callers name the pointer type. The result is null when
// the driver does not know the name.
template <typename F>
F driver(const char* name) {
  return reinterpret_cast<F>(SDL_GL_GetProcAddress(name));
}

// The layer switched in on a real OpenGL ES context; every test ends with the
// desktop context current and its pointers loaded again, as the other suites
// of the process expect them.
class GlEsLayer : public vesk::test::GlTest {
 protected:
  static void SetUpTestSuite() {
    GlTest::SetUpTestSuite();
    es_ = std::make_unique<GlContext>();
    // A null es_ marks the failure, and esError_ keeps the reason for SetUp to report in each
    // test.
    if (!es_->create(kWidth, kHeight, esError_, true)) es_.reset();
  }
  static void TearDownTestSuite() {
    es_.reset();
    GlTest::TearDownTestSuite();
  }
  void SetUp() override {
    GlTest::SetUp();
    ASSERT_TRUE(es_) << "no OpenGL ES context: " << esError_;
    ASSERT_TRUE(SDL_GL_MakeCurrent(es_->window(), es_->context()));
    ASSERT_EQ(gl::load(), nullptr);  // the desktop pointers first: the wrappers must replace them
    ASSERT_EQ(gl::loadES(), nullptr);
    // Filled in the member order of Driver, with the ES context already current.
    d_ = {driver<PFNGLGETINTEGERVPROC>("glGetIntegerv"), driver<PFNGLGETFLOATVPROC>("glGetFloatv"),
          driver<PFNGLISENABLEDPROC>("glIsEnabled"),
          driver<PFNGLGETTEXLEVELPARAMETERIVPROC>("glGetTexLevelParameteriv"),
          driver<PFNGLSHADERSOURCEPROC>("glShaderSource"), driver<PFNGLTEXIMAGE2DPROC>("glTexImage2D")};
    gl::Viewport(0, 0, kWidth, kHeight);
  }
  // The error check comes first because GetError asks the current context, and after the switch
  // that is the desktop one. A test that provokes a GL error on purpose therefore has to fetch it
  // itself. The custom lookup is dropped before the pointers load again. gl() is the base
  // fixture's desktop context; before :: the same word names the namespace.
  void TearDown() override {
    EXPECT_EQ(gl::GetError(), static_cast<GLenum>(GL_NO_ERROR));
    gl::setProcLookup(nullptr);
    SDL_GL_MakeCurrent(gl()->window(), gl()->context());
    ASSERT_EQ(gl::load(), nullptr);
  }

  GLint integer(GLenum name) const {
    // GL leaves the variable alone when it refuses a query, so -1 shows that nothing was written.
    GLint v = -1;
    d_.getIntegerv(name, &v);
    return v;
  }

  // A buffer shown by a buffer texture, made the way the renderer makes its
  // sort keys.
  void makeBufferTexture(GLuint& buffer, GLuint& texture, const std::vector<float>& data) {
    gl::GenBuffers(1, &buffer);
    gl::BindBuffer(GL_TEXTURE_BUFFER, buffer);
    gl::BufferData(GL_TEXTURE_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(),
                   GL_DYNAMIC_DRAW);
    gl::GenTextures(1, &texture);
    gl::BindTexture(GL_TEXTURE_BUFFER, texture);
    // TexBuffer acts on the texture bound at this moment, so it must come between the two
    // BindTexture calls. The buffer already has its data by then; an empty vector makes a buffer
    // of 0 bytes.
    gl::TexBuffer(GL_TEXTURE_BUFFER, GL_RGBA32F, buffer);
    gl::BindTexture(GL_TEXTURE_BUFFER, 0);
    gl::BindBuffer(GL_TEXTURE_BUFFER, 0);
  }

  // Binds the buffer texture as the 2D texture that the layer keeps behind it and returns its
  // height. The width is checked on the way, so each caller also tests the 2048 texel row. The
  // previous 2D binding is put back for the caller.
  int rowsOf(GLuint texture) {
    const GLint saved = integer(GL_TEXTURE_BINDING_2D);
    gl::BindTexture(GL_TEXTURE_2D, texture);
    GLint width = 0, height = 0;
    d_.getTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
    d_.getTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &height);
    gl::BindTexture(GL_TEXTURE_2D, static_cast<GLuint>(saved));
    EXPECT_EQ(width, 2048);
    return height;
  }

  // The texels of a 2D texture level 0, read through a framebuffer: floats
  // for an RGBA32F texture, bytes widened to int for an RGBA8 one.
  template <typename T>
  std::vector<T> texels(GLuint texture, int width, int height, GLenum type) {
    // T and type have to agree, float with GL_FLOAT and unsigned char with GL_UNSIGNED_BYTE;
    // nothing here checks it. Calling this leaves the default framebuffer bound.
    GLuint fbo = 0;
    gl::GenFramebuffers(1, &fbo);
    gl::BindFramebuffer(GL_FRAMEBUFFER, fbo);
    gl::FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    EXPECT_EQ(gl::CheckFramebufferStatus(GL_FRAMEBUFFER), static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE));
    // Four values per texel: 2048 x 3 texels give 24576.
    std::vector<T> out(static_cast<std::size_t>(width) * height * 4);
    gl::ReadPixels(0, 0, width, height, GL_RGBA, type, out.data());
    gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
    gl::DeleteFramebuffers(1, &fbo);
    return out;
  }

  static std::unique_ptr<GlContext> es_;
  static std::string esError_;
  Driver d_{};
};

std::unique_ptr<GlContext> GlEsLayer::es_;
std::string GlEsLayer::esError_;

TEST_F(GlEsLayer, LoaderWrapsWhatEsLacksAndNamesTheDepthClamp) {
  const std::string version = reinterpret_cast<const char*>(gl::GetString(GL_VERSION));
  EXPECT_EQ(version.rfind("OpenGL ES 3.", 0), 0u) << version;
  const char* extensions = reinterpret_cast<const char*>(gl::GetString(GL_EXTENSIONS));
  const bool clamp = extensions && std::strstr(extensions, "GL_EXT_depth_clamp");
  LogCapture log;
  // SetUp has loaded the layer already. It is loaded again with the capture in place so that its
  // one log line can be compared.
  ASSERT_EQ(gl::loadES(), nullptr);
  EXPECT_EQ(log.lines(), (std::vector<std::string>{std::string("OpenGL ES: depth clamp ") +
                                                   (clamp ? "on (GL_EXT_depth_clamp)" : "unavailable")}));
  // What ES lacks or treats differently must be a wrapper, so these pointers differ from the
  // driver's own.
  EXPECT_NE(gl::ShaderSource, d_.shaderSource);
  EXPECT_NE(gl::TexImage2D, d_.texImage2D);
  EXPECT_EQ(gl::Viewport, driver<PFNGLVIEWPORTPROC>("glViewport")) << "what ES has is called directly";
  EXPECT_EQ(gl::TexParameteri, driver<PFNGLTEXPARAMETERIPROC>("glTexParameteri"));
  EXPECT_FALSE(gl::isES()) << "the layer is not switched in on this platform";

  // Depth clamping reaches GL only where the driver has it.
  gl::Enable(GL_DEPTH_CLAMP);
  // Without the extension the driver does not know this enum: isEnabled answers false and raises
  // an error. The GetError calls around here fetch such errors, or TearDown would report them.
  EXPECT_EQ(d_.isEnabled(GL_DEPTH_CLAMP) == GL_TRUE, clamp);
  gl::GetError();
  gl::Disable(GL_DEPTH_CLAMP);
  gl::GetError();
  // The depth range in floats.
  gl::DepthRange(0.25, 1.0 / 256);
  // The wrapper takes doubles while ES has a float call only. 0.25 and 1/256 are exact in both
  // types, so rounding cannot blur the comparison.
  float range[2] = {};
  d_.getFloatv(GL_DEPTH_RANGE, range);
  EXPECT_FLOAT_EQ(range[0], 0.25f);
  EXPECT_FLOAT_EQ(range[1], 1.0f / 256);
  // The context is shared by the suite, so the default range is put back.
  gl::DepthRange(0, 1);
  // Queries answer at once, with nothing measured.
  GLuint ids[3] = {};
  gl::GenQueries(3, ids);
  EXPECT_EQ(std::vector<GLuint>(ids, ids + 3), (std::vector<GLuint>{1, 2, 3}));
  gl::BeginQuery(GL_TIME_ELAPSED, ids[0]);
  gl::EndQuery(GL_TIME_ELAPSED);
  GLint available = 0;
  // 99 and the 0 above are values the calls must overwrite, so an answer that writes nothing
  // fails.
  GLuint64 elapsed = 99;
  gl::GetQueryObjectiv(ids[0], GL_QUERY_RESULT_AVAILABLE, &available);
  gl::GetQueryObjectui64v(ids[0], GL_QUERY_RESULT, &elapsed);
  EXPECT_EQ(available, 1);
  EXPECT_EQ(elapsed, 0u);
  // Object labels are the driver's own from ES 3.2 on.
  if (gl::versionNumber(version.c_str()) >= 32) {
    EXPECT_EQ(gl::ObjectLabel, driver<PFNGLOBJECTLABELPROC>("glObjectLabel"));
    GLuint texture = 0;
    gl::GenTextures(1, &texture);
    // GenTextures only reserves a name; the first bind creates the object that a label can be put
    // on.
    gl::BindTexture(GL_TEXTURE_2D, texture);
    // A length of -1 means that the label ends at its null character.
    gl::ObjectLabel(GL_TEXTURE, texture, -1, "es target");
    char label[16] = {};
    driver<PFNGLGETOBJECTLABELPROC>("glGetObjectLabel")(GL_TEXTURE, texture, sizeof label, nullptr, label);
    EXPECT_STREQ(label, "es target");
    gl::BindTexture(GL_TEXTURE_2D, 0);
    gl::DeleteTextures(1, &texture);
  }
}

// The lookup is a plain function pointer without a context argument, so the test passes the names
// to hide through this global. Null slots are skipped.
const char* gHidden[3] = {};
// Returning null is how a driver reports an entry point it does not have.
SDL_FunctionPointer hiding(const char* name) {
  for (const char* hidden : gHidden)
    if (hidden && std::strcmp(name, hidden) == 0) return nullptr;
  return SDL_GL_GetProcAddress(name);
}

// Answers null for the extension list alone and passes other names to the driver, so the version
// string can still be read. APIENTRY must match the driver's calling convention, because the
// loader calls this as glGetString.
const GLubyte* APIENTRY nullExtensions(GLenum name) {
  return name == GL_EXTENSIONS ? nullptr : driver<PFNGLGETSTRINGPROC>("glGetString")(name);
}
SDL_FunctionPointer withoutExtensions(const char* name) {
  return std::strcmp(name, "glGetString") == 0 ? reinterpret_cast<SDL_FunctionPointer>(nullExtensions)
                                               : SDL_GL_GetProcAddress(name);
}

TEST_F(GlEsLayer, LoaderStandsInForWhatEsMayLackAndNamesTheFirstMissing) {
  struct Case {
    const char* hidden[3];
    const char* missing;  // null: loaded
  } cases[] = {
      {{"glDepthRange", "glTexBuffer", "glGetQueryObjectui64v"}, nullptr},
      {{"glGenQueries", "glBeginQuery", "glEndQuery"}, nullptr},
      {{"glGetQueryObjectiv", "glObjectLabel"}, nullptr},
      {{"glGetIntegerv", "glDepthRangef"}, "glDepthRangef"},
      {{"glGetIntegerv"}, "glGetIntegerv"},
      {{"glReadPixels", "glViewport"}, "glViewport"},
      {{"glGetQueryObjectui64v", "glTexImage3D"}, "glTexImage3D"},
  };
  for (const Case& c : cases) {
    // A case with fewer than three names has null in the remaining slots. Copying the whole array
    // therefore also clears the names of the case before.
    std::memcpy(gHidden, c.hidden, sizeof gHidden);
    gl::setProcLookup(hiding);
    LogCapture log;
    const char* missing = gl::loadES();
    // STREQ accepts two null pointers as equal, which is the loaded case.
    EXPECT_STREQ(missing, c.missing) << c.hidden[0];
    if (!c.missing) {
      // The stand-ins take the place of the missing ones.
      EXPECT_NE(gl::DepthRange, nullptr);
      EXPECT_NE(gl::TexBuffer, nullptr);
      EXPECT_NE(gl::GetQueryObjectui64v, nullptr);
      EXPECT_NE(gl::ObjectLabel, nullptr) << "labels name nothing, but can be called";
      EXPECT_EQ(log.count("OpenGL ES: depth clamp "), 1);
    } else {
      EXPECT_EQ(log.count("OpenGL ES: depth clamp "), 0) << "no line for a loader that failed";
    }
  }
  // A driver that lists no extensions has no depth clamp.
  std::memset(gHidden, 0, sizeof gHidden);
  gl::setProcLookup(withoutExtensions);
  LogCapture log;
  EXPECT_EQ(gl::loadES(), nullptr);
  EXPECT_EQ(log.lines(), (std::vector<std::string>{"OpenGL ES: depth clamp unavailable"}));
  gl::setProcLookup(nullptr);
}

// A row is 2048 texels of 16 bytes, 32768 bytes or 8192 floats. 32769 bytes still hold 8192 whole
// floats and need one row, while 32772 hold 8193 and need two. An empty buffer still gets one row.
TEST_F(GlEsLayer, BufferDataTakesWholeRowsOf2048Texels) {
  struct Case {
    GLsizeiptr bytes;
    int rows;
  } cases[] = {{0, 1}, {3, 1}, {4, 1}, {32768, 1}, {32769, 1}, {32772, 2}, {3 * 32768, 3}};
  GLuint buffer = 0, texture = 0;
  makeBufferTexture(buffer, texture, {});
  for (const Case& c : cases) {
    // Bytes 0, 1, 2, ... make float i from bytes 4i..4i+3.
    std::vector<unsigned char> data(static_cast<std::size_t>(c.bytes));
    for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<unsigned char>(i * 7 + 1);
    gl::BindBuffer(GL_TEXTURE_BUFFER, buffer);
    gl::BufferData(GL_TEXTURE_BUFFER, c.bytes, data.empty() ? nullptr : data.data(), GL_DYNAMIC_DRAW);
    gl::BindBuffer(GL_TEXTURE_BUFFER, 0);
    ASSERT_EQ(rowsOf(texture), c.rows) << c.bytes;
    const std::vector<float> got = texels<float>(texture, 2048, c.rows, GL_FLOAT);
    // Zeros beyond the data: the unused rest of the last row has to be cleared, not left as it
    // was.
    std::vector<float> want(got.size(), 0.0f);
    // Rounds down to whole floats, so 32769 bytes compare as 32768 and 3 bytes as none.
    if (c.bytes >= 4) std::memcpy(want.data(), data.data(), static_cast<std::size_t>(c.bytes) / 4 * 4);
    // Compared as bits, since the floats are built from arbitrary bytes.
    EXPECT_EQ(std::memcmp(got.data(), want.data(), got.size() * sizeof(float)), 0) << c.bytes;
  }
  // A negative size is refused and keeps what the buffer held.
  const std::vector<float> before = texels<float>(texture, 2048, 3, GL_FLOAT);
  gl::BindBuffer(GL_TEXTURE_BUFFER, buffer);
  // Nothing here fetches an error, so the refusal must not leave one in GL for TearDown to find.
  gl::BufferData(GL_TEXTURE_BUFFER, -4, nullptr, GL_DYNAMIC_DRAW);
  gl::BindBuffer(GL_TEXTURE_BUFFER, 0);
  EXPECT_EQ(rowsOf(texture), 3);
  EXPECT_EQ(texels<float>(texture, 2048, 3, GL_FLOAT), before);
  gl::DeleteBuffers(1, &buffer);
  gl::DeleteTextures(1, &texture);
}

// The storage is two rows, 16384 floats, and offsets are in bytes. The first case starts at byte
// 32760, float 8190, and puts two floats in each row. An update that does not fit is dropped
// whole, not cut to the part that would fit. want builds up over the cases, so each check also
// shows that earlier updates survived.
TEST_F(GlEsLayer, BufferSubDataUpdatesTheRowsItTouchesInsideTheStorageOnly) {
  GLuint buffer = 0, texture = 0;
  makeBufferTexture(buffer, texture, std::vector<float>(2 * 8192, 0.0f));
  std::vector<float> want(2 * 8192, 0.0f);
  struct Case {
    const char* what;
    GLintptr offset;
    std::vector<float> data;
    bool taken;
  } cases[] = {
      {"across the row boundary", (8192 - 2) * 4, {1, 2, 3, 4}, true},
      {"ending at the end of the storage", (2 * 8192 - 4) * 4, {5, 6, 7, 8}, true},
      {"one float past the end", (2 * 8192 - 3) * 4, {9, 9, 9, 9}, false},
      {"far past the end", 1 << 20, {9}, false},
      {"before the start", -4, {9, 9}, false},
      {"nothing", 0, {}, false},
  };
  for (const Case& c : cases) {
    gl::BindBuffer(GL_TEXTURE_BUFFER, buffer);
    gl::BufferSubData(GL_TEXTURE_BUFFER, c.offset, static_cast<GLsizeiptr>(c.data.size() * sizeof(float)),
                      c.data.data());
    gl::BindBuffer(GL_TEXTURE_BUFFER, 0);
    if (c.taken) std::copy(c.data.begin(), c.data.end(), want.begin() + c.offset / 4);
    EXPECT_EQ(texels<float>(texture, 2048, 2, GL_FLOAT), want) << c.what;
  }
  // Two floats and a half: the partial float is not copied.
  const float three[3] = {10, 11, 12};
  gl::BindBuffer(GL_TEXTURE_BUFFER, buffer);
  // Ten bytes are two floats and two bytes over, so the third float of the texture must keep its
  // value.
  gl::BufferSubData(GL_TEXTURE_BUFFER, 0, 10, three);
  want[0] = 10;
  want[1] = 11;
  EXPECT_EQ(texels<float>(texture, 2048, 2, GL_FLOAT), want);

  // A deleted buffer, and one never given data, take nothing.
  gl::DeleteBuffers(1, &buffer);
  gl::BindBuffer(GL_TEXTURE_BUFFER, buffer);
  gl::BufferSubData(GL_TEXTURE_BUFFER, 0, 4, three);
  // A name the test has not generated or given storage.
  gl::BindBuffer(GL_TEXTURE_BUFFER, buffer + 100);
  gl::BufferSubData(GL_TEXTURE_BUFFER, 0, 4, three);
  gl::BindBuffer(GL_TEXTURE_BUFFER, 0);
  EXPECT_EQ(texels<float>(texture, 2048, 2, GL_FLOAT), want);
  gl::DeleteTextures(1, &texture);
}

// A row of 3 RGB pixels is 9 bytes, and the pack alignment rounds that up to the next row's start:
// 12 for 4, 10 for 2, 16 for 8. A caller's buffer is laid out for that stride, so the wrapper must
// write at it and leave the gap untouched.
TEST_F(GlEsLayer, RgbReadBackKeepsThePackAlignmentsRowPadding) {
  gl::ClearColor(0.2f, 0.4f, 0.6f, 1.0f);
  gl::Clear(GL_COLOR_BUFFER_BIT);
  struct Case {
    int alignment;
    std::size_t stride;
  } cases[] = {{4, 12}, {1, 9}, {2, 10}, {8, 16}};
  for (const Case& c : cases) {
    gl::PixelStorei(GL_PACK_ALIGNMENT, c.alignment);
    // 0xEE marks bytes that must not be written; none of the three colour values equals it.
    std::vector<unsigned char> px(2 * c.stride, 0xEE);
    gl::ReadPixels(5, 7, 3, 2, GL_RGB, GL_UNSIGNED_BYTE, px.data());
    for (std::size_t row = 0; row < 2; ++row)
      for (std::size_t i = 0; i < c.stride; ++i) {
        // The clear colour as bytes: 0.2, 0.4 and 0.6 of 255 are 51, 102 and 153.
        const unsigned char want = i >= 9 ? 0xEE : i % 3 == 0 ? 51 : i % 3 == 1 ? 102 : 153;
        EXPECT_EQ(px[row * c.stride + i], want) << "alignment " << c.alignment << " row " << row << " byte " << i;
      }
    EXPECT_EQ(integer(GL_PACK_ALIGNMENT), c.alignment) << "the program's alignment is put back";
  }
  // An alignment GL refuses changes nothing.
  gl::PixelStorei(GL_PACK_ALIGNMENT, 0);
  // Fetching the error here also keeps it from TearDown's check.
  EXPECT_EQ(gl::GetError(), static_cast<GLenum>(GL_INVALID_VALUE));
  std::vector<unsigned char> px(2 * 16, 0xEE);
  gl::ReadPixels(5, 7, 3, 2, GL_RGB, GL_UNSIGNED_BYTE, px.data());
  // Byte 16 opens the second row, because the last accepted alignment is still 8.
  EXPECT_EQ(px[16], 51) << "rows still 16 bytes apart";
  // Back to GL's default, as later tests read through the same context.
  gl::PixelStorei(GL_PACK_ALIGNMENT, 4);
}

TEST_F(GlEsLayer, RgbTexturesAreWidenedToRgba) {
  // 3 x 2 pixels, rows of 9 bytes padded to the unpack alignment.
  auto rows = [](std::size_t stride) {
    // 0x77 fills the padding, so a wrapper that ignores the row stride would bring it into the
    // second row's colours.
    std::vector<unsigned char> data(2 * stride, 0x77);
    for (std::size_t y = 0; y < 2; ++y)
      for (std::size_t i = 0; i < 9; ++i) data[y * stride + i] = static_cast<unsigned char>(10 * y + i + 1);
    return data;
  };
  // The same picture as RGBA: pixel 1 of row 1 is 14, 15, 16. Opaque is what widening must add;
  // alpha 0 makes data that could not come from widening.
  auto expected = [](bool opaque) {
    std::vector<unsigned char> rgba;
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < 3; ++x) {
        for (int k = 0; k < 3; ++k) rgba.push_back(static_cast<unsigned char>(10 * y + 3 * x + k + 1));
        rgba.push_back(opaque ? 255 : 0);
      }
    return rgba;
  };
  struct Case {
    GLint internalFormat;
    int alignment;
    std::size_t stride;
  } cases[] = {{GL_RGBA8, 4, 12}, {GL_RGBA, 1, 9}, {GL_SRGB8_ALPHA8, 8, 16}, {GL_RGB8, 4, 12}, {GL_RGB, 2, 10}};
  for (const Case& c : cases) {
    GLuint texture = 0;
    gl::GenTextures(1, &texture);
    gl::BindTexture(GL_TEXTURE_2D, texture);
    gl::PixelStorei(GL_UNPACK_ALIGNMENT, c.alignment);
    // The temporary vector lives until the end of this statement, and GL has copied the pixels by
    // then.
    gl::TexImage2D(GL_TEXTURE_2D, 0, c.internalFormat, 3, 2, 0, GL_RGB, GL_UNSIGNED_BYTE, rows(c.stride).data());
    EXPECT_EQ(gl::GetError(), static_cast<GLenum>(GL_NO_ERROR)) << std::hex << c.internalFormat;
    EXPECT_EQ(integer(GL_UNPACK_ALIGNMENT), c.alignment);
    EXPECT_EQ(texels<unsigned char>(texture, 3, 2, GL_UNSIGNED_BYTE), expected(true)) << std::hex << c.internalFormat;
    gl::DeleteTextures(1, &texture);
  }

  // Storage only, then a sub-image of RGB bytes and one of RGBA bytes.
  GLuint texture = 0;
  gl::GenTextures(1, &texture);
  gl::BindTexture(GL_TEXTURE_2D, texture);
  // The loop leaves alignment 2 set, while the rows below are 12 bytes apart and need 4.
  gl::PixelStorei(GL_UNPACK_ALIGNMENT, 4);
  // Null pixels reserve storage and leave the texels undefined, so the sub-image that follows has
  // to cover the whole texture before it is read.
  gl::TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 3, 2, 0, GL_RGB, GL_UNSIGNED_BYTE, nullptr);
  gl::TexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 3, 2, GL_RGB, GL_UNSIGNED_BYTE, rows(12).data());
  EXPECT_EQ(texels<unsigned char>(texture, 3, 2, GL_UNSIGNED_BYTE), expected(true));
  const std::vector<unsigned char> clear = expected(false);
  // RGBA bytes must pass through as they are; the zero alphas would turn to 255 if they were
  // widened too.
  gl::TexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 3, 2, GL_RGBA, GL_UNSIGNED_BYTE, clear.data());
  EXPECT_EQ(texels<unsigned char>(texture, 3, 2, GL_UNSIGNED_BYTE), clear);
  gl::DeleteTextures(1, &texture);
}

TEST_F(GlEsLayer, TextureLogNamesEachUploadOnceAndEveryFailure) {
  // The variable is set around this load alone. That is enough to turn the log on for the test,
  // and later loads do not see it.
  setenv("VESK_TEX_LOG", "1", 1);
  ASSERT_EQ(gl::loadES(), nullptr);
  unsetenv("VESK_TEX_LOG");
  GLuint texture = 0;
  gl::GenTextures(1, &texture);
  gl::BindTexture(GL_TEXTURE_2D, texture);
  // 48 bytes, a tightly packed 4 x 4 RGB picture, and more than enough for the smaller uploads
  // below.
  const std::vector<unsigned char> rgb(4 * 4 * 3, 9);
  const std::string id = '#' + std::to_string(texture);
  LogCapture log;
  gl::texTag("hud test");
  gl::TexImage2D(GL_TEXTURE_2D, 0, GL_RGB8, 4, 4, 0, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
  // The same tagged upload twice must give one line.
  for (int i = 0; i < 2; ++i) {
    // A tag serves one upload, so it is set again each time. The untagged failure further down is
    // therefore logged with "?".
    gl::texTag("hud test");
    gl::TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 4, 4, 0, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
  }
  // This upload and the sub-image after it succeed without a tag, and the expected log has no line
  // for them.
  gl::TexImage2D(GL_TEXTURE_2D, 1, GL_RGBA8, 2, 2, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgb.data());
  gl::TexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 2, 2, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
  // Offset 3 plus width 2 passes the edge of the 4 texel level, so GL answers 0x0501, invalid
  // value. The logger must have fetched that error, since TearDown expects none.
  gl::TexSubImage2D(GL_TEXTURE_2D, 0, 3, 3, 2, 2, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
  EXPECT_EQ(log.lines(),
            (std::vector<std::string>{
                "menu tex: hud test TexImage2D " + id + " 4x4 ifmt 0x8051 fmt 0x1907 type 0x1401 level 0 ok (0x0000)",
                "menu tex: hud test TexImage2D " + id +
                    " 4x4 ifmt 0x1908 fmt 0x1907 type 0x1401 (RGB widened to RGBA8) level 0 ok (0x0000)",
                "menu tex: ? TexSubImage2D " + id +
                    " 2x2 ifmt 0x0000 fmt 0x1907 type 0x1401 (RGB widened to RGBA8) level 1 err (0x0501)"}));
  gl::DeleteTextures(1, &texture);
}

TEST_F(GlEsLayer, BufferSamplerProgramDrawsTheBuffersTexels) {
  const char* fragment = "#version 330 core\n"
                         "uniform samplerBuffer uKeys;\n"
                         "uniform int uIndex;\n"
                         "out vec4 oColor;\n"
                         "void main() { oColor = texelFetch(uKeys, uIndex); }\n";
  // Set for this load alone, as with the texture log.
  setenv("VESK_GLES_DUMP", "1", 1);
  ASSERT_EQ(gl::loadES(), nullptr);
  unsetenv("VESK_GLES_DUMP");
  LogCapture log;
  auto compile = [](GLenum kind, const char* source) {
    const GLuint s = gl::CreateShader(kind);
    // A negative length tells GL that the string ends at its null character, so the wrapper must
    // not take it as a byte count.
    const GLint length = -1;
    gl::ShaderSource(s, 1, &source, &length);
    gl::CompileShader(s);
    EXPECT_TRUE(gl::shaderLog(s, "es test"));
    return s;
  };
  const GLuint vs = compile(GL_VERTEX_SHADER, vesk::kFullScreenVertex);
  const GLuint fs = compile(GL_FRAGMENT_SHADER, fragment);
  std::string dumped = "ES shader:\n" + gl::esShaderText(fragment);
  dumped.pop_back();  // SDL drops a message's last line feed
  EXPECT_TRUE(log.has(dumped));
  const GLuint program = gl::CreateProgram();
  gl::AttachShader(program, vs);
  gl::AttachShader(program, fs);
  gl::LinkProgram(program);
  ASSERT_TRUE(gl::programLog(program, "es test"));
  // The shaders stay alive while attached, so deleting them now leaves them to go with the
  // program.
  gl::DeleteShader(vs);
  gl::DeleteShader(fs);

  // Texel i holds (i % 256, i / 256 % 256, 7, 255) / 255.
  std::vector<float> keys(3 * 8192);
  for (std::size_t i = 0; i < keys.size() / 4; ++i) {
    keys[4 * i] = static_cast<float>(i % 256) / 255;
    keys[4 * i + 1] = static_cast<float>(i / 256 % 256) / 255;
    keys[4 * i + 2] = 7.0f / 255;
    keys[4 * i + 3] = 1;
  }
  GLuint buffer = 0, texture = 0;
  makeBufferTexture(buffer, texture, keys);
  // A 2D texture on the unit before the buffer texture comes back after it.
  GLuint picture = 0;
  gl::GenTextures(1, &picture);
  // Both textures are bound on unit 3. The layer shows a buffer texture through the 2D binding, so
  // it covers picture there until the buffer binding is set back to 0.
  gl::ActiveTexture(GL_TEXTURE3);
  gl::BindTexture(GL_TEXTURE_2D, picture);
  gl::BindTexture(GL_TEXTURE_BUFFER, texture);
  GLuint vao = 0;
  gl::GenVertexArrays(1, &vao);
  gl::BindVertexArray(vao);
  gl::UseProgram(program);
  // Uniform1i writes to the program in use, so UseProgram has to come before it.
  gl::Uniform1i(gl::GetUniformLocation(program, "uKeys"), 3);
  // Draws with the program, vertex array and texture left bound above, then reads one pixel from
  // the middle of the window. The fragment colour does not depend on the position, so one pixel is
  // enough.
  auto drawn = [&](int index) {
    gl::Uniform1i(gl::GetUniformLocation(program, "uIndex"), index);
    gl::DrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    unsigned char px[4] = {};
    gl::ReadPixels(kWidth / 2, kHeight / 2, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, px);
    return std::vector<int>(px, px + 4);
  };
  // The indices sit on both sides of the row ends: 2047 closes row 0, 2048 opens row 1, and 6143
  // is the last texel, drawn as 255, 23, 7, 255.
  for (int index : {0, 5, 2047, 2048, 2049, 4095, 4096, 6143})
    EXPECT_EQ(drawn(index), (std::vector<int>{index % 256, index / 256 % 256, 7, 255})) << index;
  // Sub-data reaches the drawing.
  const float changed[4] = {1, 0, 0, 1};
  gl::BindBuffer(GL_TEXTURE_BUFFER, buffer);
  // A texel is 16 bytes, so this changes exactly texel 4100, in row 2. Its neighbour 4101 is drawn
  // afterwards to show that it kept its colour.
  gl::BufferSubData(GL_TEXTURE_BUFFER, 4100 * 16, sizeof changed, changed);
  gl::BindBuffer(GL_TEXTURE_BUFFER, 0);
  EXPECT_EQ(drawn(4100), (std::vector<int>{255, 0, 0, 255}));
  EXPECT_EQ(drawn(4101), (std::vector<int>{4101 % 256, 16, 7, 255}));

  // Unit 3 must still be active here, because both the unbind and the query speak of the active
  // unit.
  gl::BindTexture(GL_TEXTURE_BUFFER, 0);
  EXPECT_EQ(integer(GL_TEXTURE_BINDING_2D), static_cast<GLint>(picture));
  gl::ActiveTexture(GL_TEXTURE0);
  gl::UseProgram(0);
  gl::BindVertexArray(0);
  gl::DeleteVertexArrays(1, &vao);
  gl::DeleteProgram(program);
  gl::DeleteBuffers(1, &buffer);
  for (GLuint t : {texture, picture}) gl::DeleteTextures(1, &t);
}

TEST_F(GlEsLayer, ATextureShowsTheBufferItWasGivenLast) {
  GLuint first = 0, second = 0, texture = 0;
  makeBufferTexture(first, texture, std::vector<float>(8192, 1.0f));
  gl::GenBuffers(1, &second);
  gl::BindBuffer(GL_TEXTURE_BUFFER, second);
  gl::BufferData(GL_TEXTURE_BUFFER, 8192 * sizeof(float), std::vector<float>(8192, 2.0f).data(), GL_DYNAMIC_DRAW);
  gl::BindTexture(GL_TEXTURE_BUFFER, texture);
  // Giving the texture a second buffer has to replace its link to the first one, not add to it.
  gl::TexBuffer(GL_TEXTURE_BUFFER, GL_RGBA32F, second);
  gl::BindTexture(GL_TEXTURE_BUFFER, 0);
  // New data for the buffer the texture showed before leave it alone.
  gl::BindBuffer(GL_TEXTURE_BUFFER, first);
  // The value 3 differs from both earlier fills, so a write that followed the old link would show
  // in the texture.
  gl::BufferData(GL_TEXTURE_BUFFER, 8192 * sizeof(float), std::vector<float>(8192, 3.0f).data(), GL_DYNAMIC_DRAW);
  gl::BindBuffer(GL_TEXTURE_BUFFER, 0);
  EXPECT_EQ(texels<float>(texture, 2048, 1, GL_FLOAT), std::vector<float>(8192, 2.0f));
  for (GLuint b : {first, second}) gl::DeleteBuffers(1, &b);
  gl::DeleteTextures(1, &texture);
}

// The driver's side of the translation: every stage compiles on ES through
// the wrapper and links with its partner.
TEST_F(GlEsLayer, EveryStageCompilesAndLinksOnTheEsDriver) {
  std::map<std::string, GLuint> compiled;
  for (const vesk::test::ShaderStage& stage : vesk::test::everyShaderStage()) {
    // An empty vertex name marks a vertex stage; a fragment stage names its partner there.
    const bool vertex = stage.vertex.empty();
    const GLuint s = gl::CreateShader(vertex ? GL_VERTEX_SHADER : GL_FRAGMENT_SHADER);
    const char* text = stage.source.c_str();
    gl::ShaderSource(s, 1, &text, nullptr);
    gl::CompileShader(s);
    EXPECT_TRUE(gl::shaderLog(s, stage.name.c_str())) << stage.name;
    compiled[stage.name] = s;
    if (vertex) continue;
    const GLuint program = gl::CreateProgram();
    // at() throws for a name not compiled yet, so everyShaderStage() has to list a vertex stage
    // before the fragment stages that use it.
    gl::AttachShader(program, compiled.at(stage.vertex));
    gl::AttachShader(program, s);
    gl::LinkProgram(program);
    EXPECT_TRUE(gl::programLog(program, stage.name.c_str())) << stage.name;
    gl::DeleteProgram(program);
  }
  // Deleted at the end because one vertex shader may be the partner of several fragment stages.
  for (const auto& [name, s] : compiled) gl::DeleteShader(s);
}

// The renderer itself through the layer: an arcade frame under Arcade Sort
// (sort keys in a buffer texture, shade sheets, luma and translation
// tables, the set's palette, an RGB read-back) comes out of the ES context
// as it does out of the desktop one, through the program's variants as
// through its general programs.
TEST_F(GlEsLayer, TheRendererDrawsTheDesktopsFrame) {
  using namespace vesk;
  using namespace vesk::test;
  StageData stage;
  stage.source = Source::Arcade;
  stage.textureSets.push_back(ArcadeTables::set());
  Vertex shaded{};
  shaded.flags = kTextured;
  shaded.rect[2] = shaded.rect[3] = 2;
  shaded.color[0] = 4, shaded.color[1] = 9, shaded.color[2] = 17, shaded.color[3] = 3;
  shaded.pal = 1024;
  shaded.lodCoef = 31;
  Vertex flat{};
  flat.pal = 2;
  // The shaded quad is nearer than the flat one on the left, but their keys
  // say the opposite; a small flat quad without keys is nearest of all.
  const Mesh meshes[] = {keyedAt(quad(10, -10 * kAspect, 10 * kAspect, -10, 10, 2, 2, shaded), 50),
                         keyedAt(quad(20, -20 * kAspect, 0, -20, 20, 1, 1, flat), 5),
                         quad(5, 0, 5 * kAspect, -5, 0, 1, 1, flat)};
  // All three models are in the stage before any draw item takes a model's address.
  for (std::uint32_t id = 1; id <= 3; ++id) {
    Model& m = stage.models[id];
    m.id = id;
    m.name = 'm' + std::to_string(id);
    m.meshes.push_back(meshes[id - 1]);
  }
  Placement identity;
  std::vector<DrawItem> items;
  for (std::uint32_t id = 1; id <= 3; ++id) {
    DrawItem d;
    d.stage = &stage;
    d.model = &stage.models.at(id);
    d.placement = &identity;
    d.variant = -1;
    items.push_back(d);
  }
  // Runs the renderer's whole life on whichever context is current, so no GL object of one context
  // is used on the other. The draw depth is a setting outside the renderer and is put back to 0,
  // and the stage is released so that the second run can upload it afresh.
  auto frame = [&] {
    Renderer renderer;
    std::string error;
    EXPECT_TRUE(renderer.init(error)) << error;
    renderer.upload(stage);
    setDrawDepth(1);
    Camera camera = straightAhead();
    camera.keyBand = 0;
    const std::vector<std::uint8_t> image = renderer.drawToImage(items, camera, kW, kH, RenderOptions{});
    // The same renderer draws again with its general programs, and the image must match byte for
    // byte.
    renderer.generalPrograms = true;
    EXPECT_EQ(renderer.drawToImage(items, camera, kW, kH, RenderOptions{}), image);
    setDrawDepth(0);
    renderer.release(stage);
    renderer.shutdown();
    return image;
  };
  const std::vector<std::uint8_t> es = frame();
  // The ES frame came first because SetUp left that context current. Before the second run both
  // the context and the pointers must change, or desktop drawing would go through the ES wrappers.
  SDL_GL_MakeCurrent(gl()->window(), gl()->context());
  ASSERT_EQ(gl::load(), nullptr);
  const std::vector<std::uint8_t> desktop = frame();
  // pixel() reads into this image, so its size is settled first.
  ASSERT_EQ(desktop.size(), std::size_t(kW * kH * 3));
  const Rgb keyedNear = ArcadeTables::colour(63, 20, 21, 22);
  // These two checks show that the desktop image has the expected content, so that the comparison
  // at the end cannot pass on two equally empty frames.
  EXPECT_EQ(pixel(desktop, 2, 2).r, keyedNear.r) << "the keys decide";
  EXPECT_NE(pixel(desktop, kW - 2, 2).r, keyedNear.r);
  EXPECT_EQ(es, desktop);
}

}  // namespace
