/*
 * Declares windows, displays and OpenGL contexts in SDL3's shape. Windows are opaque handles that
 * can also be found by id, and displays are named by id. For OpenGL, attributes are set first,
 * then a window with the OpenGL flag is created, then its context, and each frame ends with a
 * swap. Most calls that can fail return true on success, the reverse of SDL2's 0, and hand results
 * back through pointers.
 */
#pragma once
#include <SDL3/SDL_pixels.h>
#include <SDL3/SDL_rect.h>
#include <SDL3/SDL_stdinc.h>

namespace vesk::sdl3 {

struct SDL_Window;
// Only pointers to it are used here, so this header does not need SDL_surface.h.
struct SDL_Surface;
// A distinct struct type makes passing a window where a context belongs a compile error; SDL2's
// context is a plain void*.
struct SDL_GLContextState;
using SDL_GLContext = SDL_GLContextState*;
using SDL_WindowID = Uint32;
using SDL_DisplayID = Uint32;

using SDL_WindowFlags = Uint64;
// Bits that combine with |. Many match SDL2's, but not all: 0x4 is OCCLUDED here and SHOWN in
// SDL2, and ALWAYS_ON_TOP is 0x10000 here against 0x8000 there, so a flag word can't pass between
// the two unchanged.
inline constexpr SDL_WindowFlags SDL_WINDOW_FULLSCREEN = 0x0000000000000001ull;
inline constexpr SDL_WindowFlags SDL_WINDOW_OPENGL = 0x0000000000000002ull;
inline constexpr SDL_WindowFlags SDL_WINDOW_OCCLUDED = 0x0000000000000004ull;
inline constexpr SDL_WindowFlags SDL_WINDOW_HIDDEN = 0x0000000000000008ull;
inline constexpr SDL_WindowFlags SDL_WINDOW_BORDERLESS = 0x0000000000000010ull;
inline constexpr SDL_WindowFlags SDL_WINDOW_RESIZABLE = 0x0000000000000020ull;
inline constexpr SDL_WindowFlags SDL_WINDOW_MINIMIZED = 0x0000000000000040ull;
inline constexpr SDL_WindowFlags SDL_WINDOW_MAXIMIZED = 0x0000000000000080ull;
inline constexpr SDL_WindowFlags SDL_WINDOW_MOUSE_GRABBED = 0x0000000000000100ull;
inline constexpr SDL_WindowFlags SDL_WINDOW_INPUT_FOCUS = 0x0000000000000200ull;
inline constexpr SDL_WindowFlags SDL_WINDOW_MOUSE_FOCUS = 0x0000000000000400ull;
inline constexpr SDL_WindowFlags SDL_WINDOW_HIGH_PIXEL_DENSITY = 0x0000000000002000ull;
inline constexpr SDL_WindowFlags SDL_WINDOW_MOUSE_CAPTURE = 0x0000000000004000ull;
inline constexpr SDL_WindowFlags SDL_WINDOW_ALWAYS_ON_TOP = 0x0000000000010000ull;

// The numbering leaves out SDL2's SDL_GL_CONTEXT_EGL, so values after CONTEXT_MINOR_VERSION (18)
// differ: CONTEXT_FLAGS is 19 here and 20 in SDL2. Attributes have to be matched by name, not
// cast.
enum SDL_GLAttr {
  SDL_GL_RED_SIZE,
  SDL_GL_GREEN_SIZE,
  SDL_GL_BLUE_SIZE,
  SDL_GL_ALPHA_SIZE,
  SDL_GL_BUFFER_SIZE,
  SDL_GL_DOUBLEBUFFER,
  SDL_GL_DEPTH_SIZE,
  SDL_GL_STENCIL_SIZE,
  SDL_GL_ACCUM_RED_SIZE,
  SDL_GL_ACCUM_GREEN_SIZE,
  SDL_GL_ACCUM_BLUE_SIZE,
  SDL_GL_ACCUM_ALPHA_SIZE,
  SDL_GL_STEREO,
  SDL_GL_MULTISAMPLEBUFFERS,
  SDL_GL_MULTISAMPLESAMPLES,
  SDL_GL_ACCELERATED_VISUAL,
  SDL_GL_RETAINED_BACKING,
  SDL_GL_CONTEXT_MAJOR_VERSION,
  SDL_GL_CONTEXT_MINOR_VERSION,
  SDL_GL_CONTEXT_FLAGS,
  SDL_GL_CONTEXT_PROFILE_MASK,
  SDL_GL_SHARE_WITH_CURRENT_CONTEXT,
  SDL_GL_FRAMEBUFFER_SRGB_CAPABLE,
  SDL_GL_CONTEXT_RELEASE_BEHAVIOR,
  SDL_GL_CONTEXT_RESET_NOTIFICATION,
  SDL_GL_CONTEXT_NO_ERROR,
  SDL_GL_FLOATBUFFERS,
  SDL_GL_EGL_PLATFORM,
};

// Values for SDL_GL_CONTEXT_PROFILE_MASK. The two FLAG constants below belong to
// SDL_GL_CONTEXT_FLAGS, so CORE and DEBUG_FLAG can both be 1 without clashing.
inline constexpr int SDL_GL_CONTEXT_PROFILE_CORE = 0x0001;
inline constexpr int SDL_GL_CONTEXT_PROFILE_COMPATIBILITY = 0x0002;
inline constexpr int SDL_GL_CONTEXT_PROFILE_ES = 0x0004;
inline constexpr int SDL_GL_CONTEXT_DEBUG_FLAG = 0x0001;
inline constexpr int SDL_GL_CONTEXT_FORWARD_COMPATIBLE_FLAG = 0x0002;

// Markers passed as x or y in place of a coordinate.
inline constexpr int SDL_WINDOWPOS_UNDEFINED = 0x1FFF0000;
inline constexpr int SDL_WINDOWPOS_CENTERED = 0x2FFF0000;
// The display id goes in the low 16 bits, below the marker: centred on display 2 is 0x2FFF0002. An
// id above 0xFFFF would spill into the marker.
inline constexpr int SDL_WINDOWPOS_UNDEFINED_DISPLAY(SDL_DisplayID id) { return static_cast<int>(0x1FFF0000u | id); }
inline constexpr int SDL_WINDOWPOS_CENTERED_DISPLAY(SDL_DisplayID id) { return static_cast<int>(0x2FFF0000u | id); }

struct SDL_DisplayModeData;

// One display mode. Display ids start at 1 (0 is no display) and stay the
// same for a display while the program runs.
struct SDL_DisplayMode {
  SDL_DisplayID displayID;
  SDL_PixelFormat format;
  int w;
  int h;
  float pixel_density;
  float refresh_rate;
  // The refresh rate as a fraction, which can hold 60000/1001 exactly where the float only comes
  // near 59.94.
  int refresh_rate_numerator;
  int refresh_rate_denominator;
  SDL_DisplayModeData* internal;
};

const char* SDL_GetCurrentVideoDriver(void);

// Takes no position, unlike SDL2's call; SDL_SetWindowPosition places the window.
SDL_Window* SDL_CreateWindow(const char* title, int w, int h, SDL_WindowFlags flags);
void SDL_DestroyWindow(SDL_Window* window);
SDL_WindowID SDL_GetWindowID(SDL_Window* window);
// The window of that id; null when there is none.
SDL_Window* SDL_GetWindowFromID(SDL_WindowID id);
SDL_WindowFlags SDL_GetWindowFlags(SDL_Window* window);
bool SDL_SetWindowTitle(SDL_Window* window, const char* title);
// The window's icon, copied from the surface.
bool SDL_SetWindowIcon(SDL_Window* window, SDL_Surface* icon);
const char* SDL_GetWindowTitle(SDL_Window* window);
bool SDL_GetWindowSize(SDL_Window* window, int* w, int* h);
bool SDL_SetWindowSize(SDL_Window* window, int w, int h);
bool SDL_SetWindowMinimumSize(SDL_Window* window, int min_w, int min_h);
bool SDL_SetWindowResizable(SDL_Window* window, bool resizable);
bool SDL_GetWindowMinimumSize(SDL_Window* window, int* w, int* h);
// The size in pixels, which is what glViewport needs. On a high-density display it can exceed
// SDL_GetWindowSize: 2560 against 1280, for instance.
bool SDL_GetWindowSizeInPixels(SDL_Window* window, int* w, int* h);
bool SDL_ShowWindow(SDL_Window* window);
bool SDL_HideWindow(SDL_Window* window);

// Displays. Lists and arrays are freed with SDL_free; modes returned by
// pointer stay owned by the layer.
SDL_DisplayID* SDL_GetDisplays(int* count);
SDL_DisplayID SDL_GetPrimaryDisplay(void);
const char* SDL_GetDisplayName(SDL_DisplayID displayID);
bool SDL_GetDisplayBounds(SDL_DisplayID displayID, SDL_Rect* rect);
// The bounds less what the desktop keeps for itself, such as a task bar or dock.
bool SDL_GetDisplayUsableBounds(SDL_DisplayID displayID, SDL_Rect* rect);
const SDL_DisplayMode* SDL_GetDesktopDisplayMode(SDL_DisplayID displayID);
// Can differ from the desktop mode while a full-screen window has switched the display.
const SDL_DisplayMode* SDL_GetCurrentDisplayMode(SDL_DisplayID displayID);
SDL_DisplayMode** SDL_GetFullscreenDisplayModes(SDL_DisplayID displayID, int* count);
// Writes the match into the caller's struct, so there is nothing to free.
bool SDL_GetClosestFullscreenDisplayMode(SDL_DisplayID displayID, int w, int h, float refresh_rate,
                                         bool include_high_density_modes, SDL_DisplayMode* closest);
SDL_DisplayID SDL_GetDisplayForWindow(SDL_Window* window);

// Full screen: with a mode set the window takes that display mode; without
// one (null) it covers the display at the desktop's size.
bool SDL_SetWindowFullscreenMode(SDL_Window* window, const SDL_DisplayMode* mode);
const SDL_DisplayMode* SDL_GetWindowFullscreenMode(SDL_Window* window);
// Enters or leaves full screen; the mode set above only chooses how it looks.
bool SDL_SetWindowFullscreen(SDL_Window* window, bool fullscreen);
bool SDL_SetWindowBordered(SDL_Window* window, bool bordered);
bool SDL_SetWindowPosition(SDL_Window* window, int x, int y);
bool SDL_GetWindowPosition(SDL_Window* window, int* x, int* y);
bool SDL_RestoreWindow(SDL_Window* window);
bool SDL_MaximizeWindow(SDL_Window* window);
bool SDL_RaiseWindow(SDL_Window* window);
// Waits for the window's pending changes (SDL2 applies them at once).
bool SDL_SyncWindow(SDL_Window* window);
bool SDL_SetWindowMouseGrab(SDL_Window* window, bool grabbed);
bool SDL_GetWindowMouseGrab(SDL_Window* window);
// Pixels per window unit: 2.0 when a window 1280 wide has 2560 pixels across.
float SDL_GetWindowPixelDensity(SDL_Window* window);
float SDL_GetWindowDisplayScale(SDL_Window* window);

bool SDL_GL_LoadLibrary(const char* path);
// The result has a generic type and must be cast to the function's real signature before it is
// called.
SDL_FunctionPointer SDL_GL_GetProcAddress(const char* proc);
bool SDL_GL_ExtensionSupported(const char* extension);
void SDL_GL_ResetAttributes(void);
// Takes effect on windows and contexts created afterwards, so set attributes before
// SDL_CreateWindow.
bool SDL_GL_SetAttribute(SDL_GLAttr attr, int value);
bool SDL_GL_GetAttribute(SDL_GLAttr attr, int* value);
SDL_GLContext SDL_GL_CreateContext(SDL_Window* window);
// Binds the context to the calling thread; OpenGL calls made there then go to this window.
bool SDL_GL_MakeCurrent(SDL_Window* window, SDL_GLContext context);
SDL_GLContext SDL_GL_GetCurrentContext(void);
// Applies to the current context: 0 swaps at once, 1 waits for the vertical retrace, -1 asks for
// adaptive sync.
bool SDL_GL_SetSwapInterval(int interval);
// The interval comes back through the pointer because -1 is a valid setting; the return value
// tells only success.
bool SDL_GL_GetSwapInterval(int* interval);
bool SDL_GL_SwapWindow(SDL_Window* window);
bool SDL_GL_DestroyContext(SDL_GLContext context);

}  // namespace vesk::sdl3
