// The Mods page and a pack's own settings page. Which packs are on, and in
// which order, is kept in the settings' `mods` and `modsoff` lists; the rows
// hold only their pack's id and compute the order from the lists at every
// call, so the page always shows what the settings say.
#include <algorithm>
#include <cstddef>

#include "game/menu_pages/menu_pages.h"
#include "game/mods/mod_pack.h"
#include "game/settings/launch_config.h"
#include "util/utf8.h"

namespace vesk::game {
namespace {

constexpr std::size_t kNameBytes = 22, kAuthorBytes = 18;
constexpr const char* kUnkeptNote =
    "This mod's folder name cannot be kept in the settings: rename its folder to switch it";

bool listed(const LaunchConfig::Names& list, const std::string& id) {
  return std::any_of(list.begin(), list.end(),
                     [&id](const std::string& entry) { return sameModId(entry, id); });
}

// A pack of type "textures" that brings models and nothing of a texture pack.
bool modelPack(const ModPack& p) {
  return p.type == "textures" && (!p.modelRepls.empty() || !p.objFiles.empty()) &&
         p.textures.empty() && p.rules.empty() && p.blood < 0;
}

// `text` whole when it fits in `max` bytes, else its head of fewer bytes
// (never splitting a character) and ".".
std::string shortened(const std::string& text, std::size_t max) {
  if (text.size() <= max) return text;
  std::string head = util::utf8Head(text, max - 1);
  head += '.';
  return head;
}

const char* kindText(const ModPack& p) {
  if (p.type == "textures") return modelPack(p) ? "  Model pack" : "  Texture pack";
  if (p.type == "splash") return "  Splash screen";
  return "  Built-in mod";
}

std::string packHelp(const ModPack& p) {
  if (!p.description.empty()) return p.description;
  if (p.type == "textures") return modelPack(p) ? "A model pack" : "A texture pack";
  return p.name;
}

// The first entry whose pack id is exactly `id` (same bytes); end() none.
ModOrder::iterator entryOf(ModOrder& order, const std::string& id) {
  return std::find_if(order.begin(), order.end(),
                      [&id](const auto& entry) { return entry.first->id == id; });
}

// Whether the pack of `id` is on at position `from` of the order or later.
bool onFrom(const LaunchConfig& config, const std::vector<ModPack>& packs, const std::string& id,
            std::ptrdiff_t from) {
  ModOrder order = modOrder(config, packs);
  const auto at = entryOf(order, id);
  return at != order.end() && at - order.begin() >= from && at->second;
}

// Both lists rewritten from the order: the packs that are on into `mods`,
// the others into `modsoff`, as the packs spell their ids; an id the lists
// cannot keep is left out of both.
void writeBack(LaunchConfig& config, const ModOrder& order, const std::function<void()>& onChange) {
  config.mods.clear();
  config.modsOff.clear();
  for (const auto& [pack, on] : order)
    if (listSafeModId(pack->id)) (on ? config.mods : config.modsOff).push_back(pack->id);
  if (onChange) onChange();
}

}  // namespace

ModOrder modOrder(const LaunchConfig& config, const std::vector<ModPack>& packs) {
  ModOrder order;
  std::vector<bool> placed(packs.size(), false);
  for (const std::string& entry : config.mods)
    for (std::size_t i = 0; i < packs.size(); ++i)
      if (!placed[i] && sameModId(packs[i].id, entry)) {
        placed[i] = true;
        order.emplace_back(&packs[i], true);
      }
  for (std::size_t i = 0; i < packs.size(); ++i)
    if (!placed[i])
      order.emplace_back(&packs[i], packs[i].defaultOn && !listed(config.modsOff, packs[i].id));
  return order;
}

Rows menuModRows(LaunchConfig& config, const std::vector<ModPack>& packs,
                 std::function<void()> onChange,
                 std::function<void(const std::string& id)> openSettings) {
  Rows rows;
  const ModOrder order = modOrder(config, packs);
  const auto textures = std::count_if(order.begin(), order.end(), [](const auto& entry) {
    return entry.first->type == "textures";
  });
  for (std::size_t i = 0; i < order.size(); ++i) {
    const ModPack& pack = *order[i].first;
    const std::string id = pack.id;
    // A pack whose id the lists cannot keep shows its state but stays as it is.
    const bool kept = listSafeModId(id);
    const std::string help = packHelp(pack);
    Frontend::Extra& row = addRow(
        rows, shortened(pack.name, kNameBytes),
        [&config, &packs, id] { return std::string(onFrom(config, packs, id, 0) ? "On" : "Off"); },
        [&config, &packs, id, kept, onChange] {
          if (!kept) return;
          ModOrder now = modOrder(config, packs);
          const auto at = entryOf(now, id);
          if (at == now.end()) return;
          at->second = !at->second;
          writeBack(config, now, onChange);
        },
        help);
    row.rawLabel = true;
    if (!kept) row.note = [] { return std::string(kUnkeptNote); };
    if (!pack.author.empty() || !pack.version.empty()) {
      std::string kind = kindText(pack);
      if (!pack.author.empty()) {
        kind += ", by ";
        kind += shortened(pack.author, kAuthorBytes);
      }
      std::string version;
      if (!pack.version.empty()) {
        version = "v";
        version += pack.version;
      }
      addRow(rows, kind, [version] { return version; }, {}, help).rawLabel = true;
    }
    if (!pack.settings.empty() && kept)
      addRow(
          rows, "  Settings", [] { return std::string("Open"); },
          [id, openSettings] {
            if (openSettings) openSettings(id);
          },
          "This mod's own settings (saved on this PC)");
    if (i >= 1 && pack.type == "textures" && textures >= 2)
      addRow(
          rows, "  Move Up",
          [&config, &packs, id, kept] {
            return std::string(kept && onFrom(config, packs, id, 1) ? "Move" : "-");
          },
          [&config, &packs, id, kept, onChange] {
            if (!kept || !onFrom(config, packs, id, 1)) return;
            ModOrder now = modOrder(config, packs);
            const auto at = entryOf(now, id);
            std::iter_swap(at - 1, at);  // the one moved down keeps its flag
            writeBack(config, now, onChange);
          },
          "Move this mod up the load order: the first texture pack's pictures win");
  }
  if (order.size() < 2)
    addRow(
        rows, "More Mods", [] { return std::string("data\\mods"); }, {},
        "Mods go in the data\\mods folder; how to make one: docs/modding.md");
  return rows;
}

namespace {

// A pack's on flag as its settings page shows it: on when `mods` lists it,
// else off when `modsoff` does, else its default.
bool packOn(const LaunchConfig& config, const std::string& id, bool defaultOn) {
  if (listed(config.mods, id)) return true;
  if (listed(config.modsOff, id)) return false;
  return defaultOn;
}

// The stored value of a setting when it is one of its choices, else its
// default.
const std::string& currentChoice(const LaunchConfig& config, const std::string& key,
                                 const ModSetting& setting) {
  const auto it = config.modSettings.find(key);
  if (it != config.modSettings.end() &&
      std::find(setting.choices.begin(), setting.choices.end(), it->second) != setting.choices.end())
    return it->second;
  return setting.defaultValue;
}

}  // namespace

Rows menuModSettingRows(LaunchConfig& config, const ModPack& pack, std::function<void()> onChange) {
  Rows rows;
  const std::string id = pack.id;
  const bool defaultOn = pack.defaultOn;
  addRow(
      rows, pack.name,
      [&config, id, defaultOn] {
        return std::string(packOn(config, id, defaultOn) ? "On" : "Off");
      },
      [&config, id, defaultOn, onChange] {
        const bool was = packOn(config, id, defaultOn);
        const auto same = [&id](const std::string& entry) { return sameModId(entry, id); };
        std::erase_if(config.mods, same);
        std::erase_if(config.modsOff, same);
        (was ? config.modsOff : config.mods).push_back(id);
        if (onChange) onChange();
      },
      pack.description.empty() ? pack.name : pack.description)
      .rawLabel = true;
  for (const ModSetting& setting : pack.settings) {
    std::string key = id;
    key += '.';
    key += setting.key;
    // One step through the choices, wrapping at both ends; a stored value
    // that is not a choice steps from the first.
    const auto step = [&config, key, setting, onChange](int by) {
      const int n = static_cast<int>(setting.choices.size());
      if (n == 0) return;
      const auto it = std::find(setting.choices.begin(), setting.choices.end(),
                                currentChoice(config, key, setting));
      const int at = it == setting.choices.end() ? 0 : static_cast<int>(it - setting.choices.begin());
      config.modSettings[key] = setting.choices[static_cast<std::size_t>(((at + by) % n + n) % n)];
      if (onChange) onChange();
    };
    Frontend::Extra& row = addRow(
        rows, setting.label, [&config, key, setting] { return currentChoice(config, key, setting); },
        [step] { step(1); }, setting.help.empty() ? setting.label : setting.help);
    row.previous = [step] { step(-1); };
    row.items = setting.choices;
    row.chooseName = [&config, key, onChange](const std::string& choice) {
      config.modSettings[key] = choice;
      if (onChange) onChange();
    };
  }
  std::string prefix = id;
  prefix += '.';
  addRow(
      rows, "Defaults", [] { return std::string("Reset"); },
      [&config, prefix, onChange] {
        std::erase_if(config.modSettings,
                      [&prefix](const auto& entry) { return entry.first.starts_with(prefix); });
        if (onChange) onChange();
      },
      "This mod's settings back to the mod's own defaults");
  return rows;
}

}  // namespace vesk::game
