// Setting up the renderer: its world programs and its own textures; the
// animated palette.
#include <SDL3/SDL.h>

#include <cstdlib>
#include <cstdint>
#include <string>

#include "render/gl.h"
#include "render/renderer.h"

namespace vesk {

namespace {

// Uploaded when setPaletteAnimation gets null, so the texture then holds zeros rather than
// undefined contents.
const std::uint16_t kNoAnimation[1024] = {};

}  // namespace

bool Renderer::init(std::string& error) {
  // Only the presence of either variable counts: a value of "0" turns this on as well.
  sortFragDepth_ = std::getenv("VESK_SORT_FRAGDEPTH") || std::getenv("VESK_SORT_EXACT");
  const char* shift = std::getenv("VESK_BAND_SHIFT");
  const bool bandShift = shift && shift[0] == '1';
  // Runs before any texture is made, so a failed init returns with none of them created.
  if (!programs_.init(sortFragDepth_ ? "#define SORT_FRAGDEPTH 1\n" : "",
                      bandShift ? "#define KEY_BAND_FRAG 1\n#define BAND_SHIFT_TEST 1\nuniform float uBandShift;\n"
                                : "#define KEY_BAND_FRAG 1\n",
                      error))
    return false;

  gl::ActiveTexture(GL_TEXTURE3);
  gl::PixelStorei(GL_UNPACK_ALIGNMENT, 1);
  gl::GenTextures(1, &palAnimTex_);
  // Leaves unit 0 active, so the cover texture bound further down cannot displace the palette
  // texture, which stays bound on unit 3.
  setPaletteAnimation(nullptr);
  makeSpareTextures();

  gl::GenTextures(1, &coverTex_);
  gl::BindTexture(GL_TEXTURE_2D, coverTex_);
  gl::TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  gl::BindTexture(GL_TEXTURE_2D, 0);
  coverW_ = coverH_ = 1;
  return true;
}

// A non-null `words` must point at 1024 values, since the upload reads them all. The call ends on
// unit 0 whatever unit was active before.
void Renderer::setPaletteAnimation(const std::uint16_t* words) {
  gl::ActiveTexture(GL_TEXTURE3);
  gl::BindTexture(GL_TEXTURE_2D, palAnimTex_);
  gl::PixelStorei(GL_UNPACK_ALIGNMENT, 1);
  gl::TexImage2D(GL_TEXTURE_2D, 0, GL_R16UI, 1024, 1, 0, GL_RED_INTEGER, GL_UNSIGNED_SHORT,
                 words ? words : kNoAnimation);
  // Integer textures cannot be filtered linearly, and the default minifying filter wants mipmaps
  // that are not there.
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  gl::ActiveTexture(GL_TEXTURE0);
}

}  // namespace vesk
