// The picture's gamma: its words in the settings and on the command line,
// the process-wide value, and the last full-screen pass that applies it (on
// the GPU to the finished frame, on the CPU to screenshots).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace vesk {

// The gamma x 100, 60..200; 100 until set (no change).
int gamma100();
void setGamma100(int value);

// A gamma in hundredths, 60..200 in steps of 5, from a text such as "1.3" or
// "130"; -1 for a text that does not start with a finite number.
int gammaParse(const char* text);
// Formats a gamma in hundredths as "%d.%02d" into the buffer; returns it.
char* gammaText(int value, char (&buffer)[8]);

// Applies the gamma in place to the colour of a framebuffer (0: the
// window's), w x h from its corner. No GL call at gamma 100. Needs the GL
// context; leaves GL_FRAMEBUFFER_SRGB as it finds it, which must be off.
void gammaApply(unsigned framebuffer, int width, int height);
// Applies the gamma to the first three bytes of every whole pixel.
void gammaImage(std::vector<std::uint8_t>& pixels, int bytesPerPixel);

// The pass's fragment stage (GLSL 330), over the full-screen vertex stage.
extern const char* const kGammaFragment;

}  // namespace vesk
