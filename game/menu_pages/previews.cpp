/*
 * Turns a choice on a settings row into a picture in three steps: a name such as "blood_3" becomes
 * a key, the key leads to a still on disk, and the still is read and, for the base and bridge
 * kinds, combined with a crosshair and a colour. A key is text split by '|', written by previewKey
 * and parsed again by previewKeyFile and previewRender, so its field order must change in all
 * three together. Decoded stills stay in a map behind a mutex, which the render calls share.
 */
#include "game/menu_pages/previews.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <mutex>
#include <string_view>

#include "game/hud/previews.h"
#include "game/hud/sight_art.h"
#include "game/menu_pages/menu_pages.h"
#include "game/settings/launch_config.h"
#include "render/png.h"
#include "util/leading_int.h"

namespace vesk::game {
namespace {

constexpr const char* kSourceWords[] = {"arcade", "pc"};
// Indexed by PreviewKind, so the order must follow that enum.
constexpr const char* kKindStems[] = {"/base_", "/bridge_", "/marks_", "/transp_"};
// The transparency mode each choice of the Transparency row shows.
constexpr int kMode[] = {2, 2, 1, 0};

// A still as read, with the write time of its file.
struct Still {
  std::filesystem::file_time_type written;
  std::vector<std::uint8_t> pixels;
  int width = 0, height = 0;
};

// The stills read so far, by file; never trimmed (there are a dozen or so).
std::mutex gStillsLock;
// The caller must hold gStillsLock for as long as it uses the map or an entry in it.
std::map<std::string, Still>& stills() {
  static std::map<std::string, Still> store;
  return store;
}

int number(std::string_view text) { return util::leadingInt(text).value_or(0); }

// The kind of a key's picture, by its first field.
int kindOf(std::string_view key) {
  if (key.starts_with("models|")) return kPreviewBridge;
  if (key.starts_with("marks|")) return kPreviewMarks;
  if (key.starts_with("transp|")) return kPreviewTransparency;
  return kPreviewBase;
}

// The key of a "models" or "blood" picture: the base, a number, a colour
// and player 1's sight, which is drawn into the picture.
std::string sightKey(const char* base, int n, std::uint32_t rgb, const SeatSight& sight) {
  // The number fields fit in 96 bytes even at their widest; the custom set's name has no such
  // limit, so it is appended outside the buffer.
  char text[96];
  std::snprintf(text, sizeof text, "%s|%d|%06X|%d,%d,%d,%d,", base, n, static_cast<unsigned>(rgb),
                sight.style, sight.size, sight.thickness, sight.colour);
  std::string key = text;
  key += sight.custom;
  return key;
}

}  // namespace

void previewed(Rows& rows, const MenuHooks& hooks, const std::string& name) {
  if (!hooks.previewSource) return;
  // The hook and the name are captured by value, so the row does not depend on the caller's
  // objects. A negative entry asks for the empty name.
  rows.back().preview = [source = hooks.previewSource, name](int i) {
    return source(i < 0 ? std::string() : name + "_" + std::to_string(i));
  };
}

std::string previewBaseFile(const std::string& folder, int source, int kind, int variant) {
  std::string name = folder + kKindStems[kind] + kSourceWords[source == kPreviewPc ? 1 : 0];
  // Only marks and transparency stills have variants: source 1, kind 2, variant 0 gives
  // "/marks_pc_0.png".
  if (kind >= kPreviewMarks) {
    name += '_';
    name += std::to_string(variant);
  }
  return name + ".png";
}

std::string previewKey(const std::string& name, const LaunchConfig& settings, bool pcUsable) {
  const std::size_t bar = name.find('_');
  if (bar == std::string::npos) return {};
  const std::string_view base = std::string_view(name).substr(0, bar);
  // A negative choice is none of them.
  const unsigned n = static_cast<unsigned>(number(std::string_view(name).substr(bar + 1)));
  const int pc = pcUsable && settings.models == 1 ? 1 : 0;
  const SeatSight& sight = settings.sights[0];
  // Here the choice itself is the source field, so each entry shows its own models whichever are
  // in use.
  if (base == "models" && n < 2) return sightKey("models", static_cast<int>(n), 0, sight);
  if (base == "blood" && n <= 5)
    return sightKey("blood", pc, previewBloodRgb(static_cast<int>(n), settings.bloodrgb), sight);
  if (base == "marks" && n < 2) return "marks|" + std::to_string(pc) + "|" + std::to_string(n);
  // Choices 0 and 1 both map to mode 2 and so share the key "transp|0|2". With the PC models in
  // use there is no picture.
  if (base == "transp" && n <= 3 && !pc) return "transp|0|" + std::to_string(kMode[n]);
  return {};
}

std::string previewKeyFile(const std::string& folder, const std::string& key) {
  const std::size_t bar = key.find('|');
  if (bar == std::string::npos) return {};
  const std::string_view rest = std::string_view(key).substr(bar + 1);
  const std::size_t second = rest.find('|');
  const int kind = kindOf(key);
  // For the base and bridge kinds the third field is a colour, not a variant, so it is not read as
  // one.
  const int n = second == std::string_view::npos || kind <= kPreviewBridge
                    ? 0
                    : number(rest.substr(second + 1));
  return previewBaseFile(folder, number(rest), kind, n);
}

bool previewRender(const std::string& key, const std::string& folder, const LaunchConfig& settings,
                   const MenuHooks& hooks, std::vector<std::uint8_t>& pixels, int& width,
                   int& height) {
  const std::size_t bar = key.find('|');
  if (bar == std::string::npos) return false;
  const int source = number(std::string_view(key).substr(bar + 1));
  const std::size_t second = key.find('|', bar + 1);
  // The hex digits end at the next '|', so "blood|1|FF0000|..." gives 0xFF0000.
  const auto colour = static_cast<std::uint32_t>(
      second == std::string::npos ? 0 : std::strtoul(key.c_str() + second + 1, nullptr, 16));
  const int kind = kindOf(key);

  const std::string file = previewKeyFile(folder, key);
  std::error_code error;
  const std::filesystem::file_time_type written = std::filesystem::last_write_time(file, error);
  // Checked before the map, so a still deleted from disk is not served from memory.
  if (error) return false;
  PreviewImg still;
  {
    const std::lock_guard<std::mutex> lock(gStillsLock);
    auto at = stills().find(file);
    // Any difference in time counts, so a file replaced by an older one is read again too.
    if (at == stills().end() || at->second.written != written) {
      Still read{written, {}, 0, 0};
      std::string failure;
      // A failed read leaves the map as it was, and the next call tries again.
      if (!readPngRgba(file, read.width, read.height, read.pixels, failure) || read.width <= 0)
        return false;
      at = stills().insert_or_assign(file, std::move(read)).first;
    }
    // A copy, so the work below runs outside the lock and the final move cannot empty the stored
    // still.
    still = {at->second.pixels, at->second.width, at->second.height};
  }
  if (kind == kPreviewBase || kind == kPreviewBridge) {
    const std::vector<CustomSight> sets =
        hooks.customSights ? hooks.customSights() : std::vector<CustomSight>();
    const assets::PcSprites* sprites = hooks.pcSprites ? hooks.pcSprites() : nullptr;
    SightArt art;
    // The sight comes from the settings, not from the key, so both must describe the same state or
    // the picture will not match its key.
    seatSightArt(settings.sights[0], source == kPreviewPc, sprites, sets, 0, 2 * still.h, art,
                 nullptr);
    still = previewCompose(still, colour, art, kind);
  }
  if (still.w <= 0) return false;
  pixels = std::move(still.pixels);
  width = still.w;
  height = still.h;
  return true;
}

}  // namespace vesk::game
