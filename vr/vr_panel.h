// The flat shapes that VR shows in seat space (+z ahead): where a pointing
// ray meets a flat panel, the ribbon of a beam turned to face the eye, the
// quads of a panel and of a ring, the world-to-eye matrix of an eye, and
// the letter-boxed place of a picture in a window.
#pragma once

#include "render/gl.h"
#include "vr/vr_rigid.h"

namespace vesk::vr {

// Where the ray origin + t dir meets the plane z = distance of a panel
// centred on the seat's axis, halfWidth x halfHeight: `crosses` when it
// meets the plane in front (dir.z above 0.001 and t positive), `onPanel`
// when that point lies on the panel; u runs left to right and v top to
// bottom over the panel, 0 to 1.
struct PanelHit {
  bool crosses = false, onPanel = false;
  float point[3] = {0, 0, 0};
  float u = 0, v = 0;
};
PanelHit panelHit(const float* origin, const float* dir, float distance, float halfWidth,
                  float halfHeight);

// A strip of four vertices (five floats each) from start to end, half
// wide on either side, its side across the beam and the line of sight from
// the eye: start - side, start + side, end - side, end + side with texture
// coordinates (0, 0), (1, 0), (0, 1), (1, 1).
void facingRibbon(const float* start, const float* end, float half, const float* eye,
                  float* vertices);
// A strip of four vertices of the rectangle centred on (x, y) at depth z,
// half sizes hw and hh, texture coordinates from the lower left.
void flatQuad(float x, float y, float z, float hw, float hh, float* vertices);

// The column-major 4 x 4 world-to-eye matrix of an eye whose orientation
// (the rotation of `pose`) stands at `position`: the transposed rotation
// and the negated rotated position, last row 0 0 0 1.
void eyeViewMatrix(const Rigid& pose, const float* position, float* matrix);

// The picture pictureW x pictureH scaled to fit the window and centred.
struct Letterbox {
  int x = 0, y = 0, width = 0, height = 0;
};
Letterbox letterbox(int windowW, int windowH, int pictureW, int pictureH);

}  // namespace vesk::vr

namespace vesk::vr {

// A new RGBA8 picture texture of that size, left bound: linear filtering
// with linear mipmaps, clamped to the edge.
GLuint pictureTexture(int width, int height);

}  // namespace vesk::vr
