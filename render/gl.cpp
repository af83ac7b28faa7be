/*
 * Fills the gl:: function pointers and does the work around them: context attributes, debug
 * messages, the driver report and the checks on shaders, programs and framebuffers.
 * contextAttributes() has to run before the context is made, and load() after it, since the later
 * functions call through the loaded pointers. debugInit() then hooks debugMessage() into the
 * driver; it counts into atomics and a mutex-guarded map, which debugSummary() reads back.
 * compileStage() and linkStages() report through the shared helper logStatus() and turn a failure
 * into 0 plus a log text.
 */
#include "render/gl.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace gl {

// The function list is expanded here into null pointer definitions. load() includes the same list
// with other macro bodies, so an entry added to the list is defined and loaded without further
// edits here.
#define VESK_GL_FN(name, type) type name = nullptr;
#include "render/gl_functions.inc"
#undef VESK_GL_FN

// Atomic because the callback may run on a driver thread. gDebugSerious overlaps the others: an
// error raises both gDebugErrors and gDebugSerious.
std::atomic<std::uint64_t> gDebugErrors{0}, gDebugWarnings{0}, gDebugNotes{0}, gDebugSerious{0};

namespace {

ProcLookup gLookup = nullptr;
// -1 is undecided, 0 off, 1 on.
int gDebugOn = -1;

// One kind of message: how often it came, and the first non-empty text it came with.
struct Seen {
  std::uint64_t count = 0;
  std::string text;
};
std::mutex gDebugMutex;
std::map<std::string, Seen> gDebugSeen;

const char* typeWord(GLenum type) {
  switch (type) {
    case GL_DEBUG_TYPE_ERROR: return "error";
    case GL_DEBUG_TYPE_DEPRECATED_BEHAVIOR: return "deprecated";
    case GL_DEBUG_TYPE_UNDEFINED_BEHAVIOR: return "undefined behaviour";
    case GL_DEBUG_TYPE_PORTABILITY: return "portability";
    case GL_DEBUG_TYPE_PERFORMANCE: return "performance";
    default: return "other";
  }
}

const char* severityWord(GLenum severity) {
  switch (severity) {
    case GL_DEBUG_SEVERITY_HIGH: return "high";
    case GL_DEBUG_SEVERITY_MEDIUM: return "medium";
    case GL_DEBUG_SEVERITY_LOW: return "low";
    default: return "note";
  }
}

// The info log of a shader or program, without trailing blanks and line ends.
template <typename GetIv, typename GetLog>
bool logStatus(GLuint object, GLenum statusName, GetIv getIv, GetLog getLog, const char* kind,
               const char* label) {
  // Stays 0, and so counts as a failure, if the query writes nothing.
  GLint status = 0;
  getIv(object, statusName, &status);
  // With debugging off, a success costs no log query. With it on, the driver's notes on a success
  // are logged too.
  if (!debugEnabled() && status) return true;
  GLint length = 0;
  getIv(object, GL_INFO_LOG_LENGTH, &length);
  // The length includes the terminating zero, so 1 means an empty log.
  if (length > 1) {
    std::vector<char> text(static_cast<std::size_t>(length) + 1, '\0');
    getLog(object, length, nullptr, text.data());
    std::string s(text.data());
    while (!s.empty() && (s.back() == ' ' || s.back() == '\n' || s.back() == '\r')) s.pop_back();
    if (!s.empty())
      SDL_Log("%s %s: %s: %s", kind, label, status ? "notes" : "FAILED", s.c_str());
  }
  return status != 0;
}

}  // namespace

void setProcLookup(ProcLookup lookup) { gLookup = lookup; }

SDL_FunctionPointer procAddress(const char* name) {
  return gLookup ? gLookup(name) : SDL_GL_GetProcAddress(name);
}

namespace {

// Whether the driver offers the entry points of OpenGL 4.3's debugging: by
// its version, or KHR_debug among its extensions.
bool debugLabelsOffered() {
  // GetString is already loaded here, because load() calls this after its pass over the required
  // entries.
  const auto* version = reinterpret_cast<const char*>(GetString(GL_VERSION));
  if (version && versionNumber(version) >= 43) return true;
  // A core profile refuses GL_EXTENSIONS in glGetString, so the names are read one at a time by
  // index. A "4.2" driver gives 42 above and gets here.
  PFNGLGETINTEGERVPROC getIntegerv = nullptr;
  PFNGLGETSTRINGIPROC getStringi = nullptr;
  if (!lookUp("glGetIntegerv", getIntegerv) || !lookUp("glGetStringi", getStringi)) return false;
  GLint count = 0;
  getIntegerv(GL_NUM_EXTENSIONS, &count);
  for (GLint i = 0; i < count; ++i) {
    const auto* name = reinterpret_cast<const char*>(getStringi(GL_EXTENSIONS, static_cast<GLuint>(i)));
    if (name && std::strcmp(name, "GL_KHR_debug") == 0) return true;
  }
  return false;
}

}  // namespace

const char* load() {
  if (isES()) return loadES();
// Optional pointers are cleared first, so that none survives from an earlier context whose driver
// offered it.
#define VESK_GL_OPTIONAL_FN(name, type) name = nullptr;
#define VESK_GL_FN(name, type) \
  if (!lookUp("gl" #name, name)) return "gl" #name;
#include "render/gl_functions.inc"
#undef VESK_GL_FN
#undef VESK_GL_OPTIONAL_FN
  // A lookup finds a name the driver does not implement too: only one that
  // it offers is taken.
  if (debugLabelsOffered()) {
// In this second pass required entries expand to nothing. A failed optional lookup is not an
// error: the pointer stays null, so callers have to test it.
#define VESK_GL_FN(name, type)
#define VESK_GL_OPTIONAL_FN(name, type) lookUp("gl" #name, name);
#include "render/gl_functions.inc"
#undef VESK_GL_OPTIONAL_FN
#undef VESK_GL_FN
  }
  return nullptr;
}

bool debugWanted(const char* value) { return value && value[0] == '1'; }

bool debugEnabled() {
  if (gDebugOn < 0) gDebugOn = debugWanted(SDL_getenv("VESK_GL_DEBUG")) ? 1 : 0;
  return gDebugOn == 1;
}

void setDebug(bool on) { gDebugOn = on ? 1 : 0; }

void contextAttributes() {
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  // The debug flag is fixed when a context is created; a later setDebug() does not change an
  // existing one.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, debugEnabled() ? SDL_GL_CONTEXT_DEBUG_FLAG : 0);
}

void APIENTRY debugMessage(GLenum, GLenum type, GLuint id, GLenum severity, GLsizei length,
                             const GLchar* text, const void*) {
  // Markers and groups are annotations, not reports, so they leave before any counter moves.
  if (type == GL_DEBUG_TYPE_MARKER || type == GL_DEBUG_TYPE_PUSH_GROUP ||
      type == GL_DEBUG_TYPE_POP_GROUP)
    return;
  std::string msg;
  // A positive length is the byte count of the text; otherwise the text is read up to its
  // terminating zero.
  if (text) msg = length > 0 ? std::string(text, static_cast<std::size_t>(length)) : text;
  while (!msg.empty() && (msg.back() == '\r' || msg.back() == '\n')) msg.pop_back();

  // The type is tested before the severity, so an error counts as an error whatever its severity.
  if (type == GL_DEBUG_TYPE_ERROR)
    ++gDebugErrors;
  else if (severity == GL_DEBUG_SEVERITY_NOTIFICATION)
    ++gDebugNotes;
  else
    ++gDebugWarnings;
  // Performance and other messages stay out of this count: a medium performance message raises
  // gDebugWarnings alone.
  if (type == GL_DEBUG_TYPE_ERROR || type == GL_DEBUG_TYPE_DEPRECATED_BEHAVIOR ||
      type == GL_DEBUG_TYPE_UNDEFINED_BEHAVIOR || type == GL_DEBUG_TYPE_PORTABILITY)
    ++gDebugSerious;

  const char* word = typeWord(type);
  std::uint64_t count;
  {
    // The count is copied out under the lock, and logging happens after its release.
    std::lock_guard lock(gDebugMutex);
    // The key holds type and id only, for example "error id 1280"; messages that differ just in
    // source, severity or text share an entry.
    Seen& seen = gDebugSeen[std::string(word) + " id " + std::to_string(id)];
    if (seen.text.empty()) seen.text = msg;
    count = ++seen.count;
  }
  // The first three of a kind are logged, the third with the remark on repeats. From the fourth on
  // they are only counted, and debugSummary() lists them.
  if (severity == GL_DEBUG_SEVERITY_NOTIFICATION || count > 3) return;
  SDL_Log("GL debug: %s (%s, id %u): %s%s", word, severityWord(severity), id, msg.c_str(),
          count == 3 ? " (repeats are counted, not logged)" : "");
}

std::size_t debugKinds() {
  std::lock_guard lock(gDebugMutex);
  return gDebugSeen.size();
}

void debugInit() {
  if (!debugEnabled()) return;
  PFNGLDEBUGMESSAGECALLBACKPROC callback = nullptr;
  PFNGLDEBUGMESSAGECONTROLPROC control = nullptr;
  if (!lookUp("glDebugMessageCallback", callback)) lookUp("glDebugMessageCallbackARB", callback);
  if (!lookUp("glDebugMessageControl", control)) lookUp("glDebugMessageControlARB", control);
  if (!callback) {
    SDL_Log("GL debug: this driver has no KHR_debug / ARB_debug_output (only glGetError is checked)");
    return;
  }
  Enable(GL_DEBUG_OUTPUT);
  // Synchronous output makes the driver call back before the GL call at fault returns, so a
  // breakpoint in debugMessage() shows the caller.
  Enable(GL_DEBUG_OUTPUT_SYNCHRONOUS);
  callback(debugMessage, nullptr);
  // Low-severity messages start out disabled in GL; this turns on every source, type and severity.
  if (control) control(GL_DONT_CARE, GL_DONT_CARE, GL_DONT_CARE, 0, nullptr, GL_TRUE);
  // Enabling GL_DEBUG_OUTPUT can raise an error where only the ARB extension exists. Draining the
  // queue keeps it from being blamed on a later call.
  while (GetError() != GL_NO_ERROR) {
  }
  SDL_Log("GL debug: on (KHR_debug messages and shader logs into this log)");
}

std::uint64_t debugProblems() { return gDebugSerious.load(); }

void debugSummary() {
  if (!debugEnabled()) return;
  std::vector<std::string> lines;
  {
    std::lock_guard lock(gDebugMutex);
    char head[160];
    std::snprintf(head, sizeof head, "GL debug: %llu errors, %llu warnings, %llu notes, %zu kinds of messages",
                  static_cast<unsigned long long>(gDebugErrors.load()),
                  static_cast<unsigned long long>(gDebugWarnings.load()),
                  static_cast<unsigned long long>(gDebugNotes.load()), gDebugSeen.size());
    lines.emplace_back(head);
    for (const auto& [key, seen] : gDebugSeen)
      if (seen.count > 3)
        lines.push_back("GL debug: " + std::to_string(seen.count) + " x " + key + ": " + seen.text);
  }
  for (const std::string& line : lines) SDL_Log("%s", line.c_str());
}

// "4.6.0" gives 46, and "OpenGL ES 3.2" skips to the 3 and gives 32. The text must not be null.
// The cast below matters because isdigit is undefined for negative char values.
int versionNumber(const char* version) {
  const char* p = version;
  while (*p && !std::isdigit(static_cast<unsigned char>(*p))) ++p;
  int major = 0, minor = 0;
  if (std::sscanf(p, "%d.%d", &major, &minor) != 2) return -1;
  return major * 10 + minor;
}

bool logDriver(const char* label) {
  auto text = [](GLenum name) {
    const GLubyte* s = GetString(name);
    return s ? reinterpret_cast<const char*>(s) : "?";
  };
  const char* version = text(GL_VERSION);
  SDL_Log("%s: OpenGL %s; %s; %s; GLSL %s", label, version, text(GL_VENDOR), text(GL_RENDERER),
          text(GL_SHADING_LANGUAGE_VERSION));
  // An unreadable version arrives as "?", becomes -1 and so takes the warning path.
  if (versionNumber(version) >= (isES() ? 30 : 33)) return true;
  SDL_Log("WARNING: the graphics driver reports OpenGL %s; the game needs OpenGL 3.3. Update the "
          "graphics driver (from NVIDIA, AMD or Intel); if the game misbehaves, start it with "
          "\"Play (Safe Mode).bat\"",
          version);
  return false;
}

bool shaderLog(GLuint shader, const char* label) {
  return logStatus(shader, GL_COMPILE_STATUS, GetShaderiv, GetShaderInfoLog, "shader", label);
}

bool programLog(GLuint program, const char* label) {
  return logStatus(program, GL_LINK_STATUS, GetProgramiv, GetProgramInfoLog, "program", label);
}

namespace {

template <typename GetLog>
std::string infoLog(GLuint object, GetLog getLog, int logBytes) {
  // At least one zero byte is kept, so a logBytes of 0 or less yields an empty string.
  std::vector<char> text(static_cast<std::size_t>(std::max(logBytes, 1)), '\0');
  getLog(object, static_cast<GLsizei>(text.size()), nullptr, text.data());
  return text.data();
}

}  // namespace

GLuint compileStage(GLenum kind, const char* source, const char* label, int logBytes, std::string& log) {
  const GLuint s = CreateShader(kind);
  ShaderSource(s, 1, &source, nullptr);
  CompileShader(s);
  if (shaderLog(s, label)) return s;
  // The log has to be read before the shader is deleted. On success the caller's log is left
  // untouched.
  log = infoLog(s, GetShaderInfoLog, logBytes);
  DeleteShader(s);
  return 0;
}

GLuint linkStages(GLuint vertex, GLuint fragment, const char* label, int logBytes, std::string& log) {
  const GLuint p = CreateProgram();
  AttachShader(p, vertex);
  AttachShader(p, fragment);
  LinkProgram(p);
  const bool linked = programLog(p, label);
  // Shaders still attached are only marked for deletion and go away with the program. This happens
  // whether or not the link worked, so the caller must not use either name again.
  DeleteShader(vertex);
  DeleteShader(fragment);
  if (linked) return p;
  log = infoLog(p, GetProgramInfoLog, logBytes);
  DeleteProgram(p);
  return 0;
}

bool framebufferOk(const char* what) {
  // Looks at whatever is bound to GL_FRAMEBUFFER, so the caller binds the one to be checked first.
  const GLenum status = CheckFramebufferStatus(GL_FRAMEBUFFER);
  if (status == GL_FRAMEBUFFER_COMPLETE) return true;
  SDL_Log("graphics: this driver cannot draw into the %s framebuffer (status 0x%X): that feature is "
          "turned off",
          what, status);
  return false;
}

}  // namespace gl
