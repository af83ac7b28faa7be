#include "game/session/view_prefetch.h"

#include <SDL3/SDL.h>

#include <chrono>
#include <exception>
#include <utility>

#include "assets/vmc.h"
#include "game/mods/builtin_mods.h"
#include "game/settings/launch_config.h"

namespace vesk::game {
namespace {

constexpr int kMixedModels = 2;

bool prefetchOff() {
  static const bool off = SDL_getenv("VESK_NO_VIEW_PREFETCH") != nullptr;
  return off;
}

std::unique_ptr<GameView::Prepared> prepareView(const std::string& regions, const std::string& texsets,
                                                const std::string& dumps, int chapter, const std::string& pcDir,
                                                int blood, ModelMix mix, bool rainbowBlood) {
  return GameView::prepare(regions, texsets, dumps, chapter, pcDir, blood, true, mix, rainbowBlood);
}

}  // namespace

ModelMix modelMixOf(const LaunchConfig& settings, bool questMenus) {
  ModelMix mix;
  mix.mixed = settings.models == kMixedModels && !questMenus;
  mix.pcCategories = static_cast<std::uint8_t>(settings.mixedmodels & 0x3F);
  mix.mixExtras = settings.mixextras != 0;
  return mix;
}

ViewPrefetch::ViewPrefetch(Prepare prepare) : prepare_(prepare ? std::move(prepare) : Prepare(prepareView)) {}

ViewPrefetch::~ViewPrefetch() { finish(); }

std::string ViewPrefetch::keyOf(int chapter, const std::string& pcDir, int blood, ModelMix mix) {
  std::string key = std::to_string(chapter);
  key.append("|").append(pcDir).append("|").append(std::to_string(blood));
  if (pcDir.empty()) return key;
  if (mix.mixed) {
    key.append("|mix").append(std::to_string(mix.pcCategories));
    if (!mix.mixExtras) key.append("x");
  }
  if (rainbowBloodSettings().enabled != 0) key.append("|rainbow");
  if (const std::string spanish = pcSpanishTextures(); !spanish.empty()) key.append("|es=").append(spanish);
  return key;
}

void ViewPrefetch::start(const std::string& regions, const std::string& texsets, const std::string& dumps,
                         int chapter, const std::string& pcDir, int blood, ModelMix mix) {
  std::string key = keyOf(chapter, pcDir, blood, mix);
  if (static_cast<unsigned>(chapter) > 3 || key == key_ || prefetchOff()) return;
  if (result_.valid()) {
    if (result_.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return;
    result_.get();
  }
  key_ = std::move(key);
  // The rainbow blood switch and the Spanish texture file are read here, on
  // the main thread, as the key read them, and handed over as copies like
  // everything else: the HUD sets the program's Spanish file aside for a
  // moment while it compares its sprites, and the worker must not see that.
  const bool rainbow = rainbowBloodSettings().enabled != 0;
  result_ = std::async(std::launch::async, [prepare = prepare_, regions, texsets, dumps, chapter, pcDir, blood,
                                            mix, rainbow, spanish = pcSpanishTextures()]()
                                               -> std::unique_ptr<GameView::Prepared> {
    const SpanishTexturesKept kept(spanish);
    // A preparation that throws yields nothing: the chapter then loads on
    // the main thread as it would without a prefetch.
    try {
      return prepare(regions, texsets, dumps, chapter, pcDir, blood, mix, rainbow);
    } catch (const std::exception& e) {
      SDL_Log("view: chapter %d's world could not be prepared ahead: %s", chapter + 1, e.what());
      return nullptr;
    }
  });
  SDL_Log("view: chapter %d's world: preparing ahead", chapter + 1);
}

std::unique_ptr<GameView::Prepared> ViewPrefetch::take(int chapter, const std::string& pcDir, int blood,
                                                        ModelMix mix) {
  if (!result_.valid()) return nullptr;
  const bool same = keyOf(chapter, pcDir, blood, mix) == key_;
  key_.clear();
  std::unique_ptr<GameView::Prepared> prepared = result_.get();
  if (!same) return nullptr;
  return prepared;
}

void ViewPrefetch::finish() {
  if (result_.valid()) result_.get();
  key_.clear();
}

ViewPrefetch& viewPrefetch() {
  static ViewPrefetch prefetch;
  return prefetch;
}

}  // namespace vesk::game
