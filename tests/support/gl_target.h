// A framebuffer of any size with an RGBA8 colour texture and a depth
// buffer, bound while it lives, read back with its top row first (as the
// window shows it).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "render/gl.h"

namespace vesk::test {

class GlTarget {
 public:
  GlTarget(int w, int h) : w_(w), h_(h) {
    gl::GenFramebuffers(1, &fbo_);
    gl::BindFramebuffer(GL_FRAMEBUFFER, fbo_);
    gl::GenTextures(1, &colour_);
    gl::BindTexture(GL_TEXTURE_2D, colour_);
    gl::TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    gl::FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colour_, 0);
    gl::GenRenderbuffers(1, &depth_);
    gl::BindRenderbuffer(GL_RENDERBUFFER, depth_);
    gl::RenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
    gl::FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
    gl::Viewport(0, 0, w, h);
  }
  ~GlTarget() {
    gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
    gl::DeleteFramebuffers(1, &fbo_);
    gl::DeleteTextures(1, &colour_);
    gl::DeleteRenderbuffers(1, &depth_);
  }
  GlTarget(const GlTarget&) = delete;
  GlTarget& operator=(const GlTarget&) = delete;

  bool complete() const {
    return gl::CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  }
  // Clears to an opaque colour (0-255 each).
  void clear(int r, int g, int b) const {
    gl::Viewport(0, 0, w_, h_);
    gl::ClearColor(static_cast<float>(r) / 255.0f, static_cast<float>(g) / 255.0f,
                   static_cast<float>(b) / 255.0f, 1);
    gl::Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
  // The picture, RGBA, top row first.
  std::vector<std::uint8_t> rgba() const {
    std::vector<std::uint8_t> up(std::size_t(w_) * std::size_t(h_) * 4), out(up.size());
    gl::PixelStorei(GL_PACK_ALIGNMENT, 1);
    gl::ReadPixels(0, 0, w_, h_, GL_RGBA, GL_UNSIGNED_BYTE, up.data());
    const std::size_t row = std::size_t(w_) * 4;
    for (int y = 0; y < h_; ++y)
      std::copy_n(up.begin() + static_cast<std::ptrdiff_t>(std::size_t(h_ - 1 - y) * row), row,
                  out.begin() + static_cast<std::ptrdiff_t>(std::size_t(y) * row));
    return out;
  }
  // The 24-bit depth stored at window pixel (x, y), row 0 at the bottom.
  static std::uint32_t depth(int x, int y) {
    std::uint32_t d = 0;
    gl::PixelStorei(GL_PACK_ALIGNMENT, 1);
    gl::ReadPixels(x, y, 1, 1, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, &d);
    return d >> 8;
  }
  unsigned framebuffer() const { return fbo_; }
  int width() const { return w_; }
  int height() const { return h_; }

 private:
  int w_, h_;
  unsigned fbo_ = 0, colour_ = 0, depth_ = 0;
};

// Channel k of pixel (x, y) of a top-first RGBA picture w pixels wide.
inline int channelAt(const std::vector<std::uint8_t>& pic, int w, int x, int y, int k) {
  return pic[(std::size_t(y) * std::size_t(w) + std::size_t(x)) * 4 + std::size_t(k)];
}

}  // namespace vesk::test
