// The menus' key and button tables: which key or pad button gives which
// action code on the pages that read their own input (Scenes, Gallery,
// Jukebox, name entry), and which keys the program leaves to the system.
#pragma once

#include <SDL3/SDL.h>

#include <optional>

namespace vesk {

// Keys the program never takes from the system: function keys it does not
// use, volume, media and application keys, and the modifiers.
bool isSystemKey(const SDL_KeyboardEvent& key);
// F11, or Return or keypad Enter with Alt: a press, not a repeat.
bool isFullscreenKey(const SDL_KeyboardEvent& key);

// Scenes page. Next and previous scene are 100 + the scene, wrapping over
// the page's count.
std::optional<int> scenesKeyCode(SDL_Keycode key, bool shift, int scene, int scenes);
std::optional<int> scenesPadCode(int button, int scene, int scenes);

// A pad trigger past 20,000 acts once; the trigger that acted last acts
// again only after it fell below 8,000 or the other one acted.
struct ScenesTrigger {
  int last = 0;  // +1 right, -1 left, 0 none
  // The trigger's new value: +1 or -1 when it acts now, else 0.
  int axis(int axis, int value);
};

// Jukebox page: a track to select or an action code for the page's hook.
struct JukeboxAct {
  enum Kind { kSelect, kCode } kind = kCode;
  int value = 0;  // the track, or the code
  bool operator==(const JukeboxAct&) const = default;
};
struct JukeboxView {
  int track = 0, tracks = 0, column = 0;  // the column is 0, 1 or 2
  bool playing = false, rtl = false;
};
// Nothing for a key outside the table or a repeat of a key that does not repeat.
std::optional<JukeboxAct> jukeboxKey(SDL_Keycode key, bool repeat, const JukeboxView& view);
std::optional<int> jukeboxPadCode(int button);

// Gallery page. The split case is the split layout with the page's focus
// flag clear.
struct GalleryAct {
  enum Kind {
    kOn,         // not the gallery's: goes on down the route
    kCode,       // an action code for the page's hook
    kGrid,       // an entry step among the current group's entries
    kGroup,      // the current entry's group plus or minus one
    kScenes,     // the selection saved, then the Scenes page
    kMotion,     // the next motion backwards
    kFlag,       // the gallery flag toggled, no rebuild
    kZoom,       // +1 in by 1.12, -1 out
  } kind = kOn;
  int value = 0;
  bool operator==(const GalleryAct&) const = default;
};
GalleryAct galleryKey(SDL_Keycode key, bool shift, bool split, bool focus);
GalleryAct galleryPad(int button, bool split, bool focus);

// Name entry: the code a key press gives; a key the pads made gives only
// Escape, as a delete (8).
std::optional<int> nameEntryCode(SDL_Keycode key, bool fromPad);

}  // namespace vesk
