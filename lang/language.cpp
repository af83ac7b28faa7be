/*
 * Answers for a program running in English with its built-in fonts: texts come back unchanged, no
 * font chain is offered and gen stays 0, so that only pxForCap computes anything, from the first
 * font's metrics.
 */
#include "lang/language.h"

#include <algorithm>

#include "render/text/ttf_text.h"

namespace vesk::lang {

std::string tr(const std::string& text) { return text; }

bool on() { return false; }

uint64_t gen() { return 0; }

const render::TtfText* fontFor(const std::string&) { return nullptr; }

const render::TtfText* anyFont() { return nullptr; }

float pxForCap(float px, const render::TtfText* font) {
  if (!font || font->fonts.empty() || !font->fonts[0] || font->fonts[0]->data.empty()) return px;
  const render::TtfFont& first = *font->fonts[0];
  return px * static_cast<float>(first.unitsPerEm) / static_cast<float>(std::max(first.capHeight, 1)) * 0.9f;
}

}  // namespace vesk::lang
