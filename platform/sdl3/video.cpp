/*
 * Puts SDL3's window and OpenGL calls on top of SDL2's. An SDL3 window pointer here is the SDL2
 * pointer under another type, so calls cast it and hand it on, while window flags and OpenGL
 * attributes are translated on the way. Where SDL2 returns 0 for success, the result becomes true;
 * where it returns nothing but SDL3 wants a bool, the function checks its pointer argument itself
 * and then reports true.
 */
#include "platform/sdl3/sdl2.h"

namespace vesk::sdl3 {
namespace {

::SDL_Window* w2(SDL_Window* w) { return reinterpret_cast<::SDL_Window*>(w); }

// Window flags: SDL3 full screen is SDL2's desktop full screen, and high pixel
// density is SDL2's high-DPI permission; the other bits are the same in both.
Uint32 flagsToSdl2(SDL_WindowFlags f) {
  // SDL3's flags are 64 bits wide and SDL2's 32, so the cast drops the upper half.
  Uint32 out = static_cast<Uint32>(f & ~(SDL_WINDOW_FULLSCREEN | SDL_WINDOW_HIGH_PIXEL_DENSITY));
  if (f & SDL_WINDOW_FULLSCREEN) out |= ::SDL_WINDOW_FULLSCREEN_DESKTOP;
  if (f & SDL_WINDOW_HIGH_PIXEL_DENSITY) out |= ::SDL_WINDOW_ALLOW_HIGHDPI;
  return out;
}

SDL_WindowFlags flagsFromSdl2(Uint32 f) {
  // SDL2's desktop full screen is two bits, 0x1001, of which 0x1 is plain full screen. Both are
  // cleared and 0x1 alone decides below, so either SDL2 mode reads as SDL3 full screen. The shown
  // bit, 0x4, has to go because SDL3 uses the same bit for an occluded window.
  SDL_WindowFlags out = f & ~static_cast<Uint32>(::SDL_WINDOW_FULLSCREEN_DESKTOP |
                                                 ::SDL_WINDOW_SHOWN | ::SDL_WINDOW_ALLOW_HIGHDPI);
  if (f & ::SDL_WINDOW_FULLSCREEN) out |= SDL_WINDOW_FULLSCREEN;
  if (f & ::SDL_WINDOW_ALLOW_HIGHDPI) out |= SDL_WINDOW_HIGH_PIXEL_DENSITY;
  return out;
}

// Goes by name and not by value: SDL2 has one more enumerator after the minor version, so from
// SDL_GL_CONTEXT_FLAGS on the numbers are one apart and a cast would pick the wrong attribute. On
// false `out` is left unset, so callers must test the result before using it.
bool attrToSdl2(SDL_GLAttr a, ::SDL_GLattr& out) {
  switch (a) {
    case SDL_GL_RED_SIZE:
      out = ::SDL_GL_RED_SIZE;
      return true;
    case SDL_GL_GREEN_SIZE:
      out = ::SDL_GL_GREEN_SIZE;
      return true;
    case SDL_GL_BLUE_SIZE:
      out = ::SDL_GL_BLUE_SIZE;
      return true;
    case SDL_GL_ALPHA_SIZE:
      out = ::SDL_GL_ALPHA_SIZE;
      return true;
    case SDL_GL_BUFFER_SIZE:
      out = ::SDL_GL_BUFFER_SIZE;
      return true;
    case SDL_GL_DOUBLEBUFFER:
      out = ::SDL_GL_DOUBLEBUFFER;
      return true;
    case SDL_GL_DEPTH_SIZE:
      out = ::SDL_GL_DEPTH_SIZE;
      return true;
    case SDL_GL_STENCIL_SIZE:
      out = ::SDL_GL_STENCIL_SIZE;
      return true;
    case SDL_GL_ACCUM_RED_SIZE:
      out = ::SDL_GL_ACCUM_RED_SIZE;
      return true;
    case SDL_GL_ACCUM_GREEN_SIZE:
      out = ::SDL_GL_ACCUM_GREEN_SIZE;
      return true;
    case SDL_GL_ACCUM_BLUE_SIZE:
      out = ::SDL_GL_ACCUM_BLUE_SIZE;
      return true;
    case SDL_GL_ACCUM_ALPHA_SIZE:
      out = ::SDL_GL_ACCUM_ALPHA_SIZE;
      return true;
    case SDL_GL_STEREO:
      out = ::SDL_GL_STEREO;
      return true;
    case SDL_GL_MULTISAMPLEBUFFERS:
      out = ::SDL_GL_MULTISAMPLEBUFFERS;
      return true;
    case SDL_GL_MULTISAMPLESAMPLES:
      out = ::SDL_GL_MULTISAMPLESAMPLES;
      return true;
    case SDL_GL_ACCELERATED_VISUAL:
      out = ::SDL_GL_ACCELERATED_VISUAL;
      return true;
    case SDL_GL_RETAINED_BACKING:
      out = ::SDL_GL_RETAINED_BACKING;
      return true;
    case SDL_GL_CONTEXT_MAJOR_VERSION:
      out = ::SDL_GL_CONTEXT_MAJOR_VERSION;
      return true;
    case SDL_GL_CONTEXT_MINOR_VERSION:
      out = ::SDL_GL_CONTEXT_MINOR_VERSION;
      return true;
    case SDL_GL_CONTEXT_FLAGS:
      out = ::SDL_GL_CONTEXT_FLAGS;
      return true;
    case SDL_GL_CONTEXT_PROFILE_MASK:
      out = ::SDL_GL_CONTEXT_PROFILE_MASK;
      return true;
    case SDL_GL_SHARE_WITH_CURRENT_CONTEXT:
      out = ::SDL_GL_SHARE_WITH_CURRENT_CONTEXT;
      return true;
    case SDL_GL_FRAMEBUFFER_SRGB_CAPABLE:
      out = ::SDL_GL_FRAMEBUFFER_SRGB_CAPABLE;
      return true;
    case SDL_GL_CONTEXT_RELEASE_BEHAVIOR:
      out = ::SDL_GL_CONTEXT_RELEASE_BEHAVIOR;
      return true;
    case SDL_GL_CONTEXT_RESET_NOTIFICATION:
      out = ::SDL_GL_CONTEXT_RESET_NOTIFICATION;
      return true;
    case SDL_GL_CONTEXT_NO_ERROR:
      out = ::SDL_GL_CONTEXT_NO_ERROR;
      return true;
    case SDL_GL_FLOATBUFFERS:
      out = ::SDL_GL_FLOATBUFFERS;
      return true;
    // SDL2 has no counterpart, so the callers report it as unknown.
    case SDL_GL_EGL_PLATFORM:
      return false;
  }
  // Reached by a number outside the enumeration. As the switch has no default label, a compiler's
  // switch warning can point out an enumerator missing above.
  return false;
}

}  // namespace

const char* SDL_GetCurrentVideoDriver(void) { return sdl2::SDL_GetCurrentVideoDriver(); }

// SDL3 passes no position, so SDL2 is told to leave the placing to the system. A null from SDL2
// stays null through the cast.
SDL_Window* SDL_CreateWindow(const char* title, int w, int h, SDL_WindowFlags flags) {
  return reinterpret_cast<SDL_Window*>(sdl2::SDL_CreateWindow(
      title, SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, w, h, flagsToSdl2(flags)));
}

void SDL_DestroyWindow(SDL_Window* window) {
  // Has to come first: once SDL2 has freed the window, a new one may get the same address and
  // would meet the old one's record.
  forgetWindowMode(window);
  sdl2::SDL_DestroyWindow(w2(window));
}
SDL_WindowID SDL_GetWindowID(SDL_Window* window) { return sdl2::SDL_GetWindowID(w2(window)); }
SDL_Window* SDL_GetWindowFromID(SDL_WindowID id) {
  return reinterpret_cast<SDL_Window*>(sdl2::SDL_GetWindowFromID(id));
}
SDL_WindowFlags SDL_GetWindowFlags(SDL_Window* window) {
  return flagsFromSdl2(sdl2::SDL_GetWindowFlags(w2(window)));
}

bool SDL_SetWindowIcon(SDL_Window* window, SDL_Surface* icon) {
  if (!window) return SDL_SetError("Invalid window");
  if (!icon) return SDL_SetError("Parameter 'icon' is invalid");
  // `reserved` holds the SDL2 surface that wrap() in surface.cpp put there. SDL2 makes its own
  // copy of the icon, so the caller may destroy it afterwards.
  sdl2::SDL_SetWindowIcon(w2(window), static_cast<::SDL_Surface*>(icon->reserved));
  return true;
}

bool SDL_SetWindowTitle(SDL_Window* window, const char* title) {
  if (!window) return SDL_SetError("Invalid window");
  sdl2::SDL_SetWindowTitle(w2(window), title);
  return true;
}

const char* SDL_GetWindowTitle(SDL_Window* window) {
  if (!window) {
    SDL_SetError("Invalid window");
    // An empty string spares callers a null check. An untitled window gives the same, so the error
    // set above is what tells the two apart.
    return "";
  }
  return sdl2::SDL_GetWindowTitle(w2(window));
}

bool SDL_SetWindowMinimumSize(SDL_Window* window, int min_w, int min_h) {
  if (!window) return SDL_SetError("Invalid window");
  sdl2::SDL_SetWindowMinimumSize(w2(window), min_w, min_h);
  return true;
}

bool SDL_SetWindowResizable(SDL_Window* window, bool resizable) {
  if (!window) return SDL_SetError("Invalid window");
  sdl2::SDL_SetWindowResizable(w2(window), resizable ? SDL_TRUE : SDL_FALSE);
  return true;
}

bool SDL_GetWindowMinimumSize(SDL_Window* window, int* w, int* h) {
  if (!window) return SDL_SetError("Invalid window");
  sdl2::SDL_GetWindowMinimumSize(w2(window), w, h);
  return true;
}

bool SDL_GetWindowSize(SDL_Window* window, int* w, int* h) {
  if (!window) return SDL_SetError("Invalid window");
  // These are window coordinates, which can differ from the pixels that SDL_GetWindowSizeInPixels
  // reports: at a density of 2, an 800 by 600 window has 1600 by 1200 pixels.
  sdl2::SDL_GetWindowSize(w2(window), w, h);
  return true;
}

bool SDL_SetWindowSize(SDL_Window* window, int w, int h) {
  if (!window) return SDL_SetError("Invalid window");
  // True means that the request was handed on; the window system may still settle on another size.
  sdl2::SDL_SetWindowSize(w2(window), w, h);
  return true;
}

bool SDL_GetWindowSizeInPixels(SDL_Window* window, int* w, int* h) {
  if (!window) return SDL_SetError("Invalid window");
  sdl2::SDL_GetWindowSizeInPixels(w2(window), w, h);
  return true;
}

bool SDL_ShowWindow(SDL_Window* window) {
  if (!window) return SDL_SetError("Invalid window");
  sdl2::SDL_ShowWindow(w2(window));
  return true;
}

bool SDL_HideWindow(SDL_Window* window) {
  if (!window) return SDL_SetError("Invalid window");
  sdl2::SDL_HideWindow(w2(window));
  return true;
}

bool SDL_SetWindowMouseGrab(SDL_Window* window, bool grabbed) {
  if (!window) return SDL_SetError("Invalid window");
  sdl2::SDL_SetWindowMouseGrab(w2(window), grabbed ? ::SDL_TRUE : ::SDL_FALSE);
  return true;
}

bool SDL_GetWindowMouseGrab(SDL_Window* window) {
  // A null window reads as not grabbed, and no error is set for it.
  return window && sdl2::SDL_GetWindowMouseGrab(w2(window)) == ::SDL_TRUE;
}

bool SDL_GL_LoadLibrary(const char* path) { return sdl2::SDL_GL_LoadLibrary(path) == 0; }
SDL_FunctionPointer SDL_GL_GetProcAddress(const char* proc) {
  return reinterpret_cast<SDL_FunctionPointer>(sdl2::SDL_GL_GetProcAddress(proc));
}
bool SDL_GL_ExtensionSupported(const char* extension) {
  return sdl2::SDL_GL_ExtensionSupported(extension) == ::SDL_TRUE;
}
void SDL_GL_ResetAttributes(void) { sdl2::SDL_GL_ResetAttributes(); }

// SDL uses these values when it creates a window or context, so they must be set before that.
bool SDL_GL_SetAttribute(SDL_GLAttr attr, int value) {
  ::SDL_GLattr a;
  if (!attrToSdl2(attr, a)) return SDL_SetError("Unknown OpenGL attribute");
  return sdl2::SDL_GL_SetAttribute(a, value) == 0;
}

bool SDL_GL_GetAttribute(SDL_GLAttr attr, int* value) {
  ::SDL_GLattr a;
  // With an unknown attribute `*value` is not written.
  if (!attrToSdl2(attr, a)) return SDL_SetError("Unknown OpenGL attribute");
  return sdl2::SDL_GL_GetAttribute(a, value) == 0;
}

SDL_GLContext SDL_GL_CreateContext(SDL_Window* window) {
  return static_cast<SDL_GLContext>(sdl2::SDL_GL_CreateContext(w2(window)));
}
// A null context releases the one that is current.
bool SDL_GL_MakeCurrent(SDL_Window* window, SDL_GLContext context) {
  return sdl2::SDL_GL_MakeCurrent(w2(window), context) == 0;
}
SDL_GLContext SDL_GL_GetCurrentContext(void) {
  return static_cast<SDL_GLContext>(sdl2::SDL_GL_GetCurrentContext());
}
// -1 asks for adaptive sync, which a driver may refuse; the false returned then lets the caller
// try 1 instead.
bool SDL_GL_SetSwapInterval(int interval) { return sdl2::SDL_GL_SetSwapInterval(interval) == 0; }
bool SDL_GL_GetSwapInterval(int* interval) {
  // SDL2 hands the interval back as its result, and -1 there means adaptive sync and not failure,
  // so the result below is stored untested.
  if (!interval) return SDL_SetError("Parameter 'interval' is invalid");
  *interval = sdl2::SDL_GL_GetSwapInterval();
  return true;
}
bool SDL_GL_SwapWindow(SDL_Window* window) {
  if (!window) return SDL_SetError("Invalid window");
  sdl2::SDL_GL_SwapWindow(w2(window));
  return true;
}
bool SDL_GL_DestroyContext(SDL_GLContext context) {
  // SDL2's delete returns nothing, so a null context has to be reported here.
  if (!context) return SDL_SetError("Parameter 'context' is invalid");
  sdl2::SDL_GL_DeleteContext(context);
  return true;
}

}  // namespace vesk::sdl3
