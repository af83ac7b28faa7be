// The Language page: one row for each installed language, in its own script
// with its English name beside it, and a note on the Spanish edition's files
// while the menus are in Spanish.
#include <string_view>

#include "game/menu_pages/menu_pages.h"
#include "game/settings/launch_config.h"
#include "lang/language.h"
#include "render/text/bidi.h"

namespace vesk::game {
namespace {

// U+200E LEFT-TO-RIGHT MARK: keeps a right-to-left name's English name in
// brackets on the right in a left-to-right menu.
constexpr std::string_view kLtrMark = "\xE2\x80\x8E";

std::string spanishNote(const LaunchConfig& config, const MenuHooks& hooks) {
  if (hooks.spanishVoiceAvailable && hooks.spanishVoiceAvailable()) {
    if (config.models != 0) return {};
    return "With the arcade models PRESS START BUTTON, FREE PLAY, the reload hint, two staff roll "
           "cards and the "
           "signs in the 3D world stay in English; choose PC models for those.";
  }
  return "The Spanish voices, signs and cards need your Spanish PC copy (the setup's Extras page).";
}

}  // namespace

std::string menuLanguageName(const std::string& name, const std::string& english) {
  if (english.empty() || english == name) return name;
  std::string label = render::hasRtl(name) && !lang::rtl() ? std::string(kLtrMark) : std::string();
  return label.append(name).append(" (").append(english).append(")");
}

bool isMenuLanguageName(const std::string& text) {
  std::string_view rest = text;
  if (rest.starts_with(kLtrMark)) rest.remove_prefix(kLtrMark.size());
  for (const lang::Info& info : lang::available())
    if (!info.english.empty() && rest == info.name + " (" + info.english + ")") return true;
  return false;
}

Rows menuLanguageRows(LaunchConfig& config, const MenuHooks& hooks) {
  Rows rows;
  for (const lang::Info& info : lang::available()) {
    Frontend::Extra& row = rows.emplace_back();
    row.label = menuLanguageName(info.name, info.english);
    row.rawLabel = true;
    // rawLabel keeps the front end from translating the value, so the row
    // translates its two words itself, in the language now in use.
    row.value = [code = info.code, sample = info.sample] {
      if (code == lang::code()) return lang::tr("Current");
      return sample ? lang::tr("Sample") : std::string();
    };
    row.activate = [&config, hooks, code = info.code] {
      config.lang = code;
      lang::set(code);
      if (hooks.languageChanged) hooks.languageChanged();
      applyEdit(hooks);
      // Built again, so that "Current" and every text follow the new language.
      if (hooks.openLanguagePage) hooks.openLanguagePage();
    };
    row.help = info.preview.empty() ? info.name : info.preview;
  }
  if (lang::code() == "es") {
    if (std::string note = spanishNote(config, hooks); !note.empty()) {
      Frontend::Extra& row = rows.emplace_back();
      row.label = row.help = note;
      row.note = [note] { return note; };
    }
  }
  return rows;
}

}  // namespace vesk::game
