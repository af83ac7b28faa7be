// The creature gallery's fixed catalogue: its 70 entries in list order, the
// six categories, the colour looks that dress a body outside its own chapter,
// the nine backdrops and the small name tables of the gallery's settings.
// Everything is constant data built on first use.
#pragma once

#include <cstdint>
#include <vector>

namespace vesk::game {

struct GalleryEntry {
  const char* key = nullptr;   // "t" and the body type, or a word for the others
  const char* name = nullptr;
  std::int32_t category = 0;   // 0..5
  std::int32_t type = -1;      // arcade body type, -1 for a still model
  std::int32_t chapter = 0;    // 0..3, the chapter whose stage holds the models
  const char* motions = nullptr;  // motion-name prefixes (bodies)
  const char* where = nullptr;
  const char* facts = nullptr;
  const char* text = nullptr;
  const char* models = nullptr;  // hexadecimal model numbers (still models)
  std::int32_t area = 0;         // texture area of a still model's look
  const char* look = nullptr;    // colour rows of a still model's look
  bool untextured = false;       // drawn with a borrowed look
  float yaw = 0;                 // facing, degrees
  float pitch = 0;               // reset view pitch, degrees; 0 the default
};

// A texture area and the colour rows ("row:set row:set ...") a body is drawn
// with; no rows when rows is null or empty.
struct GalleryLook {
  std::int32_t area = 0;
  const char* rows = nullptr;
};

// The look of a body the game never dresses, with the facts line shown for it.
struct CutLook {
  std::int32_t type = 0;
  std::int32_t area = 0;
  const char* rows = nullptr;
  const char* note = nullptr;
};

struct Backdrop {
  const char* name = nullptr;
  std::int32_t chapter = -1;  // -1 for a plain colour
  std::int32_t area = 0;
  std::int32_t skyModels[2] = {0, 0};
  float skyDrop = 0;
  float colour[3] = {0, 0, 0};
  bool room = false;
  float roomPos[3] = {0, 0, 0};
  float roomYaw = 0;
};

constexpr int kGalleryEntryCount = 70;
constexpr int kGalleryCategoryCount = 6;
constexpr int kGalleryBackdropCount = 9;

const std::vector<GalleryEntry>& galleryEntries();
// The six built-in category names; "" for a category out of range.
extern const char* const kGalleryCategoryNames[kGalleryCategoryCount];
const char* galleryCategoryName(int category);
// The look of a body type ("VESK_GALLERY_LOOK" = "type:area:rows" overrides
// one type's); area 0 and no rows when there is none.
GalleryLook galleryLook(int type);
const CutLook* galleryCutLook(int type);
// The backdrop of an index clamped into 0..8.
const Backdrop& galleryBackdrop(int index);
int galleryBackgroundCount();
const char* galleryBackgroundName(int index);
const char* galleryBloodColorName(int index);
const char* galleryRainbowSpeedName(float speed);
float galleryRainbowSpeedStep(float speed, int direction);
const char* galleryCreatureBloodName(int index);
const char* galleryPartName(int part);
// The chapter an entry is loaded and drawn from ("VESK_GALLERY_STAGE", read
// once, puts every entry in one chapter).
int entryChapter(const GalleryEntry& entry);

}  // namespace vesk::game
