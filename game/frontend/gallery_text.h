// The records the Gallery and Scenes pages are built from. The program's
// gallery-text and scenes-text callbacks return one by value for every build
// of a page; the pages only read them. Also the byte-counting line breaker
// the pages' texts are wrapped with.
#pragma once

#include <string>
#include <vector>

#include "game/frontend/frontend.h"
#include "game/gallery/gallery_catalogue.h"

namespace vesk::game {

struct Frontend::GalleryText {
  std::string name;        // the current entry's display name
  std::string group;       // its category's name
  std::string text;        // its description
  std::string motion;      // the motion shown; empty while the gallery is closed
  std::string source;      // "Arcade" or "PC"
  std::string problem;     // why the model cannot be shown; empty when it can
  std::string where;       // where in the game the entry is met
  std::string facts;
  std::string background;  // the viewer's backdrop
  int index = 0;           // 0-based place in its category
  int count = 0;           // entries in the category
  int category = 0;        // 0 to 5
  std::vector<std::string> categories;
  bool bothSources = false;
  bool playing = true;     // false: held on its frame
  bool pad = false;        // the last menu input came from a gamepad
  bool uiHidden = false;   // Full view: the page hidden, the model fills the window
  bool infoShown = true;   // the info panel under the model
  bool slowTurn = false;
  std::string light;       // "Game" or a side
  int layout = 0;          // 0 the remake page, 1 the portraits, 2 the classic page
  std::vector<int> entries;  // gallery entry indexes of the category
  int textPage = 0;          // the portraits layout's page of the description
  std::vector<std::string> entryNames;  // display names of `entries`
  std::string key;         // the current entry's key
  int bloodColor = 0;      // 0 Red, 1 Green, 2 Blue, 3 Purple, 4 Yellow, 5 Custom
  int bloodRgb = 0xFFFFFF;  // the custom colour, 0xRRGGBB
  bool rainbow = false;
  bool particles = true;
  std::string rainbowMode;    // "Together" or "Each Splash"
  std::string rainbowSpeed;   // "Still", "Slow", "Normal", "Fast"
  std::string creatureBlood;
  std::string bloodLabel;     // "Rainbow" or the colour's name
  std::vector<std::string> parts;   // the five body parts' names
  std::vector<std::string> damage;  // each part's damage label
  std::vector<int> damageSteps;     // each part's damage steps
  int part = 0;                     // the chosen body part
  std::string damageNote;
  int panel = 0;  // the remake page's settings panel, 0 to 2

  // " #RRGGBB" for a custom colour without rainbow, else empty.
  std::string bloodHex() const;
};

struct Frontend::ScenesText {
  std::vector<std::string> rows;  // one label per cut-scene, in scene order
  std::string line;               // the chosen scene's description
  std::string message;            // the viewer's last message
  int scene = 0;                  // the chosen scene's index in `rows`
  int players = 4;                // 1 to 4
  bool pcModels = false;
  bool pcReady = true;            // the PC files passed their check
  bool cleanView = true;
  bool subtitles = true;
  std::vector<std::string> roles;  // the four roles' names
  std::vector<std::string> cast;   // each role's actor
  std::vector<std::string> actors;  // every actor that can play a role
  std::vector<int> castIndex;       // each role's actor in `actors`
};

// The category rows' help texts (the names, used when a record names none,
// are the catalogue's kGalleryCategoryNames).
extern const char* const kGalleryCategoryHelp[kGalleryCategoryCount];

// `text` broken at white space into lines of at most `width` bytes; a word
// longer than that stands alone, uncut. A blank text gives no lines.
std::vector<std::string> wrapText(const std::string& text, std::size_t width);

}  // namespace vesk::game
