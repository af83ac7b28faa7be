// What text drawing asks of the active language each frame: translation,
// the generation that tells cached drawings they are stale, and the font
// chains for text beyond the built-in fonts.
//
// The language files, their activation and the font folder are not part of
// the program yet, so English is always the language in use: texts pass
// unchanged, the generation stays 0 and no font chain is offered, which
// sends every text to the built-in fonts.
#pragma once

#include <cstdint>
#include <string>

namespace vesk::render {
class TtfText;
}

namespace vesk::lang {

// The translation of an English text in the active language, else the text.
std::string tr(const std::string& text);
// Whether texts must go through tr at all.
bool on();
// Changes whenever the language, its texts or its fonts are (re)loaded.
uint64_t gen();
// The font chain to draw a text with, or null for the built-in fonts.
const render::TtfText* fontFor(const std::string& text);
// The active language's chain, else the font folder's; null for none.
const render::TtfText* anyFont();
// The pixel size to ask of `font` so that its capitals are `px` high:
// px x units per em / max(1, capital height) x 0.9 with the first font's
// figures; px itself for a null or empty chain or a first font without data.
float pxForCap(float px, const render::TtfText* font);

}  // namespace vesk::lang
