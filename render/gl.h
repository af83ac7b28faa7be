// The program's one door to OpenGL: function pointers for the 3.3 core entry
// points it uses, loaded through SDL once a context exists, plus the driver
// report, shader and framebuffer checks and the debug-message counters.
// Drawing code calls OpenGL only through these pointers, never through a
// linked library, so a back end can put its own functions in their place.
#pragma once

#include <GL/glcorearb.h>
#include <SDL3/SDL.h>

#include <atomic>
#include <cstdint>
#include <string>

namespace gl {

#define VESK_GL_FN(name, type) extern type name;
#include "render/gl_functions.inc"
#undef VESK_GL_FN

// Loads every entry point; null when all were found, else the OpenGL name of
// the first missing one (those before it stay loaded).
const char* load();

// How load() looks a name up: SDL_GL_GetProcAddress unless replaced (null
// puts SDL's back).
using ProcLookup = SDL_FunctionPointer (*)(const char* name);
void setProcLookup(ProcLookup lookup);
// A name looked up that way; null when the driver lacks it.
SDL_FunctionPointer procAddress(const char* name);
// The same into a pointer of the function's type; false when it is missing.
template <typename F>
bool lookUp(const char* name, F& out) {
  out = reinterpret_cast<F>(procAddress(name));
  return out != nullptr;
}

// GL debugging: from VESK_GL_DEBUG, decided once, until setDebug.
bool debugEnabled();
// Whether a value of VESK_GL_DEBUG switches debugging on: it begins with '1'.
bool debugWanted(const char* value);
void setDebug(bool on);

// SDL's GL attributes for the next context: 3.3 core, 24-bit depth, double
// buffered, the debug flag while debugging is on.
void contextAttributes();

// Installs the debug-message callback (debugging on only; context current).
void debugInit();
std::uint64_t debugProblems();
// Logs the counters and the kinds of messages seen more than three times.
void debugSummary();

// The callback that debugInit installs; it may run on a driver thread.
void APIENTRY debugMessage(GLenum source, GLenum type, GLuint id, GLenum severity,
                             GLsizei length, const GLchar* text, const void* user);

extern std::atomic<std::uint64_t> gDebugErrors, gDebugWarnings, gDebugNotes, gDebugSerious;
// Number of distinct kinds of debug messages seen.
std::size_t debugKinds();

// Logs "<label>: OpenGL <version>; <vendor>; <renderer>; GLSL <version>";
// false with a warning when the driver is below 3.3 (3.0 on ES).
bool logDriver(const char* label);
// major x 10 + minor of a version text, read from its first digit; -1 when it
// holds no "%d.%d" there.
int versionNumber(const char* version);

bool shaderLog(GLuint shader, const char* label);
bool programLog(GLuint program, const char* label);
// One compiled stage, its status logged through shaderLog under the label;
// 0 when it fails, with at most logBytes - 1 bytes of its info log in log.
GLuint compileStage(GLenum kind, const char* source, const char* label, int logBytes, std::string& log);
// The program linked from two compiled stages, which it deletes, its status
// logged through programLog under the label; 0 when the link fails, with at
// most logBytes - 1 bytes of its info log in log.
GLuint linkStages(GLuint vertex, GLuint fragment, const char* label, int logBytes, std::string& log);
// Whether the bound framebuffer is complete; else logs why the feature that
// needed it is switched off.
bool framebufferOk(const char* what);

// Back ends. 0 automatic, 1 desktop OpenGL, 2 OpenGL ES through ANGLE; -1 a
// key that is missing or unknown.
const char* backendKey(int backend);
int backendFromKey(const char* key);
bool angleAvailable();
bool isES();
void prepareWindow(int backend);
// Makes and loads the context for the window (current on success); null with
// a sentence in error. The window may be replaced by a back end.
SDL_GLContext createContext(SDL_Window*& window, int backend, std::string& error);
std::string backendInUse();
void setShaderCacheFile(const std::string& path);
const std::string& shaderCacheFile();

// The OpenGL ES 3.0 layer, for a context that is an ES one: loads the entry
// points (those ES may lack are stood in for) and puts wrappers in the place
// of the calls that differ on ES: buffer textures become 2048-texel-wide
// RGBA32F 2D textures, RGB pixel transfers are widened to RGBA, queries
// answer at once, and shader sources are translated. Null on success, else
// the OpenGL name of the first missing entry point.
const char* loadES();
// A GLSL 330 source as GLSL ES 3.00: the version line becomes the ES header
// with its precisions, buffer samplers become 2D samplers fetched through
// vesk_tb, and "#line 2" keeps the desktop line numbers. A source that does
// not begin "#version 330" is returned unchanged.
std::string esShaderText(const std::string& source);
// Label of the next texture upload that the ES layer logs (VESK_TEX_LOG).
void texTag(const char* label);

}  // namespace gl
