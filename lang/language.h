// The active language: language files under the data roots, their
// activation with their fonts and text direction, translation of every
// English text the program shows (exact texts and templates with named
// placeholders), the font stacks for text beyond the built-in fonts, and the
// recording of shown texts for a translator's template file.
//
// Every function may be called from any thread; the tables are guarded by one
// recursive lock. `tr` with nothing active and `fontFor` of ASCII take none.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace vesk::render {
class TtfText;
}

namespace vesk::lang {

// --- Data roots and the installed languages -------------------------------

// The data roots in precedence order, each standing for data/lang and
// data/fonts; set once at start-up.
void setDataDirs(const std::vector<std::string>& roots);
const std::vector<std::string>& dataDirs();

struct Info {
  std::string code;
  std::string name;
  std::string file;
  bool sample = false;
  std::string preview;
  std::string english;
};
// English first, then the files of each root sorted by name; a code listed
// from an earlier root hides the same code in later ones. Reads every file.
std::vector<Info> available();
// The own name of an installed language, else the code itself.
std::string displayName(const std::string& code);

// --- Activation --------------------------------------------------------------

// Activates a language ("" or "en": English). False, with English active and
// the reason in err, when its file is missing or unreadable; true with a font
// message in err when none of its named fonts loaded.
bool set(const std::string& code, std::string* err = nullptr);
// Reads the active language's file again.
bool reload(std::string* err = nullptr);
const std::string& code();
bool active();
// Whether texts must go through tr at all (a language or recording is on).
bool on();
// Changes whenever the language, its texts or its fonts are (re)loaded.
uint64_t gen();
// A language with a file, guessed from LANG; "" for none or English.
std::string autoPick();
// UTF-8 to Latin-1; false at the first character above U+00FF.
bool toLatin1(const std::string& utf8, std::string& out);

// --- Fonts -------------------------------------------------------------------

// The language's own stack when it can draw, else null.
const render::TtfText* font();
// The font chain to draw a text with, or null for the built-in fonts.
const render::TtfText* fontFor(const std::string& text);
// The active language's chain, else the font folder's; null for none.
const render::TtfText* anyFont();
float fontScale();
bool upperCase();
bool rtl();
// The pixel size to ask of `font` so that its capitals are `px` high:
// px x units per em / max(1, capital height) x 0.9 (x the language's scale
// for its own stack); px itself for a null or empty chain.
float pxForCap(float px, const render::TtfText* font);

// --- Translation -------------------------------------------------------------

// The translation of an English text in the active language, else the text.
std::string tr(const std::string& text);
// The translated template with each (name, value) placeholder filled.
std::string fmt(const std::string& tmpl, const std::vector<std::pair<std::string, std::string>>& values);
// The language's text for a cut-scene line, valid until the next activation.
const std::string* subtitle(int event, int line);
// Registers one of the program's templates for keyOf.
void addPattern(const std::string& tmpl);
const std::vector<std::string>& patterns();
// The registered template a text was built from, else the text.
std::string keyOf(const std::string& text);

// --- Recording and the template file ---------------------------------------

// Starts (a fresh list) or stops recording the texts that tr and fmt see.
void record(bool on);
// The recorded texts in first-shown order, without the noted lines.
const std::vector<std::string>& recorded();
// Notes the lines a text was wrapped into, so that they are not recorded as
// texts of their own; returns its argument.
const std::vector<std::string>& noteLines(const std::vector<std::string>& lines);
// Writes a language file holding the texts and the cut-scene lines (key
// "sub.<event>.<line>", English line), with the active translations.
bool exportFile(const std::string& path, const std::vector<std::string>& texts,
                const std::vector<std::pair<std::string, std::string>>& subs, std::string& err);

}  // namespace vesk::lang
