// PC Mode's portraits of the extra characters (7 to 19), for which the PC
// edition has no pictures: each character's body rendered by the gallery and
// turned into a big portrait of 160 x 160 and a small one of 24 x 24, both
// opaque RGBA with rows from the top; their cache folder of PNG files with a
// version stamp; and a check sheet of PC Mode's portrait sprites.
//
// Developer switches: VESK_PM_PORTRAIT_HEAD (the view, read at every call),
// VESK_PM_PORTRAIT_ADJ (the per-type adjustments, read once) and
// VESK_PM_PORTRAIT_MOTIONS (the motion prefix, read once).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vesk::assets {
class PcSprites;
}

namespace vesk::game {

class Frontend;
class Gallery;

constexpr int kPmPortraitBig = 160, kPmPortraitSmall = 24;

// The view a character's portrait is rendered with and where its small
// portrait is cut from.
struct PmPortraitView {
  float fov = 30;
  float zoom = 2.73f;
  float panX = -0.065f, panY = -0.114f;
  float yaw = 0, pitch = 0;  // degrees
  float headTurn[3] = {25, 0, 0};
  std::int32_t poseFrame = 1;
  float lightYaw = 300;  // degrees
  float lightRise = 0.8f;
  float armTurn[2] = {-18, 0};
  std::int32_t cropX = 30, cropY = 2;  // the small portrait's top-left in the render
};

// The view for a body type: the defaults, VESK_PM_PORTRAIT_HEAD
// ("fov,zoom,panx,pany,yaw,pitch,head x,y,z,pose frame,light yaw,light
// rise,arm x,y", as far as it parses), then the type's adjustment rows.
PmPortraitView camFor(int type);

// Whether a 160 x 160 render shows enough of a body in its upper middle
// (more than 426 pixels of alpha 129 or more in columns 40..119, rows 0..79)
// to be a portrait, not just legs.
bool pmRenderAccepted(const std::vector<std::uint8_t>& render);
// The big portrait of a 160 x 160 render: graded colours over the
// background (RGB), faded into it at the edges.
std::vector<std::uint8_t> pmBigPortrait(const std::vector<std::uint8_t>& render, const std::uint8_t background[3]);
// The small portrait: 4 x 4 blocks of the render from (cropX, cropY),
// graded, over the background colour (RGB).
std::vector<std::uint8_t> pmSmallPortrait(const std::vector<std::uint8_t>& render, int cropX, int cropY,
                                          const std::uint8_t background[3]);

// Renders character c's portraits with the open gallery; pcModels tries the
// PC edition's models first. False (big and small untouched) for a
// character outside 7..19, a closed gallery, no source or no accepted
// render. The gallery's framing is put back; its source stays as last set.
bool pmPortraitMake(Gallery& gallery, const assets::PcSprites& sprites, int c, bool pcModels,
                    std::vector<std::uint8_t>& big, std::vector<std::uint8_t>& small);

std::string bigPath(const std::string& folder, int c);
std::string smallPath(const std::string& folder, int c);
// Writes character c's two pictures into the folder (made when missing),
// and after character 19's the version stamp; false when a picture could
// not be written.
bool pmPortraitSave(const std::string& folder, int c, const std::vector<std::uint8_t>& big,
                    const std::vector<std::uint8_t>& small);
// Hands the cached pictures of characters 7 to 19 to the front end; false
// when the stamp is not this version's or a picture is missing, damaged or
// of another size (the characters before it stay set).
bool pmPortraitsLoad(Frontend& frontend, const std::string& folder);
// A 1176 x 744 RGB picture of the built-in characters' portraits and the
// extra characters' ones, written as PNG to path.
bool pmPortraitSheet(const Frontend& frontend, const std::string& path);

}  // namespace vesk::game
