// The Mods page's self-test (--mods-test): the rows of three sample packs,
// built once, driven as the front end drives them, each click checked
// against the load order the settings lists give. Needs no window, no game
// data and no settings file.
#include <cstdio>
#include <string>
#include <vector>

#include "game/menu_pages/menu_pages.h"
#include "game/mods/mod_pack.h"
#include "game/settings/launch_config.h"

namespace vesk::game {
namespace {

// With no author, version or settings, a sample pack gets no kind or settings row, and `defaultOn`
// false leaves it off until the `mods` list names it.
ModPack samplePack(const char* id, const char* name, const char* type) {
  ModPack p;
  p.id = id;
  p.name = name;
  p.type = type;
  p.defaultOn = false;
  return p;
}

// Holds references only, so the packs, settings and rows must outlive it; `checks` and `failed`
// run on across all steps.
struct PageTest {
  std::FILE* out;
  const std::vector<ModPack>& packs;
  LaunchConfig& settings;
  Rows& rows;
  int checks = 0, failed = 0;

  bool on(const ModOrder& order, const char* id) const {
    for (const auto& [pack, isOn] : order)
      if (pack->id == id) return isOn;
    return false;
  }
  // Reads the flags from a freshly computed load order, not from the rows, so a click counts only
  // if it reached the settings lists. Several wrong flags still make one failed check.
  void state(const char* message, bool example, bool ragdoll, bool hd) {
    ++checks;
    const ModOrder order = modOrder(settings, packs);
    const bool e = on(order, "example"), r = on(order, "ragdoll"), h = on(order, "hd");
    const bool bad = e != example || r != ragdoll || h != hd;
    if (bad) ++failed;
    std::fprintf(out, "mods test: %-44s example %s ragdoll %s hd %s%s\n", message, e ? "on " : "off",
                 r ? "on " : "off", h ? "on " : "off", bad ? "   FAILED" : "");
  }
  // Labels may repeat, so the first row that also has the wanted callback is taken.
  const Frontend::Extra* row(const std::string& label, bool withValue) const {
    for (const Frontend::Extra& r : rows)
      if (r.label == label && (withValue ? static_cast<bool>(r.value) : static_cast<bool>(r.activate)))
        return &r;
    return nullptr;
  }
  // A missing row is passed over silently; the `state` call after each click expects a changed
  // flag and so reports it.
  void click(const std::string& label) const {
    if (const Frontend::Extra* r = row(label, false)) r->activate();
  }
  std::string value(const std::string& label) const {
    const Frontend::Extra* r = row(label, true);
    return r ? r->value() : std::string();
  }
};

}  // namespace

int modsPageTest(std::FILE* out, const ModsSelfTests& more) {
  const std::vector<ModPack> packs = {samplePack("example", "Example: Green Blood", "textures"),
                                      samplePack("hd", "HD Pack", "textures"),
                                      samplePack("ragdoll", "Ragdoll", "ragdoll")};
  LaunchConfig settings;
  // The rows are built once and kept. The first click moves "ragdoll" from third to first in the
  // load order, so a row bound to a position instead of an id would now show or switch another
  // pack.
  Rows rows = menuModRows(settings, packs, {}, {});
  PageTest t{out, packs, settings, rows};
  t.state("at the start (defaults: all off)", false, false, false);
  t.click("Ragdoll");
  t.state("Ragdoll clicked", false, true, false);
  // Each row shows its own pack: the switched-on rag dolls, the example off.
  ++t.checks;
  const std::string ragdoll = t.value("Ragdoll");
  const std::string example = ragdoll == "On" ? t.value("Example: Green Blood") : std::string();
  if (ragdoll != "On" || example != "Off") {
    ++t.failed;
    std::fputs("mods test: the rows show another mod's value   FAILED\n", out);
  }
  t.click("Ragdoll");
  t.state("Ragdoll clicked again", false, false, false);
  t.click("HD Pack");
  t.state("HD Pack clicked", false, false, true);
  t.click("Ragdoll");
  t.state("Ragdoll clicked (HD on)", false, true, true);
  t.click("Example: Green Blood");
  t.state("Example clicked", true, true, true);
  // Before this click `mods` holds hd, ragdoll, example; afterwards ragdoll, example, with hd in
  // `modsoff`.
  t.click("HD Pack");
  t.state("HD Pack clicked (off)", true, true, false);
  if (more.depth) {
    // `depth` returns only its failures, so its five checks are added here, while `modelPack`
    // raises the count itself through the reference.
    t.checks += 5;
    t.failed += more.depth();
  }
  if (more.modelPack) t.failed += more.modelPack(t.checks);
  std::fprintf(out, "mods test: %d checks, %d failed\n", t.checks, t.failed);
  return t.failed;
}

}  // namespace vesk::game
