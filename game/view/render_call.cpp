// The end of a frame's draw: the items marked for the renderer's mixed
// sort keys, the frame's options from the runtime and the cosmetic mods
// (grey scenes, transparency, blood colour and rainbow blood), the palette
// animation sent when it changed, and the hand-off to the VR scene's sink or
// to the renderer.
#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "game/mods/builtin_mods.h"
#include "game/view/game_view.h"
#include "port/layout.h"

namespace vesk::game {
namespace {

using A = port::A;

constexpr std::uint32_t kBank2Last = 0x18027FE;  // palette bank 2, word 1023
constexpr std::uint16_t kFlag = 0x8000;
constexpr int kTransparencyAuto = 3;
constexpr int kRainbowSyncEntry = 1009;
constexpr int kRainbowColours = 90;
constexpr std::uint16_t kGameOverMode = 5;

int channel(std::uint16_t word, int c) { return (word >> (5 * c)) & 31; }

// A colour word as the grey scenes show it: an even grey level in all three
// channels, flagged.
std::uint16_t greyWord(std::uint16_t word) {
  const int g = ((channel(word, 0) + channel(word, 1) + channel(word, 2)) * 86 / 256) & 30;
  return static_cast<std::uint16_t>(kFlag | (g * 0x421));
}

}  // namespace

void GameView::renderFrame(const Runtime& runtime, int width, int height) {
  port::Mem& mem = runtime.mem;
  const RainbowBloodSettings& rainbowMod = rainbowBloodSettings();

  // 1. The sort keys of mixed sources.
  if (mixed)
    for (DrawItem& item : frameItems) {
      if (item.stage->source == Source::Arcade)
        item.keyless = worldPc;
      else
        item.pcKeyed = !worldPc;
    }

  // 2. Developer switches.
  if (std::getenv("VESK_NO_CULL")) options.cull = 0;
  if (std::getenv("VESK_NO_MIP")) options.mip = 0;
  if (std::getenv("VESK_NO_LIGHT")) options.lighting = 0;

  // 3. The listing of a chosen frame.
  listDrawn(runtime);

  // 4. Grey scenes.
  options.grey = runtime.greyActive && !std::getenv("VESK_NO_GREY");
  if (options.grey) std::memcpy(options.sepia, runtime.sepia.data(), sizeof options.sepia);

  // 5. Transparency.
  const int transparency = runtime.transparency;
  options.transparency = transparency == kTransparencyAuto ? (!pcStage || mixed ? 2 : 1) : transparency;
  options.transparencyAuto = transparency == kTransparencyAuto && mixed;
  options.pcBilinear = runtime.pcRenderer;

  // 6. Blood colour and rainbow blood.
  const bool pcRainbow = pcStage && pcConfig && (pcConfig->blood & (1u << 25)) != 0;
  const int blood = !rainbowMod.enabled && arcadeModels ? customBlood : -1;
  customWoundBlood() = blood;
  if (rainbowMod.enabled) {
    options.rainbow = rainbowMod.together ? 2 : 1;
    const double phase = rainbowMod.speed * static_cast<double>(runtime.frameNumber) / 60.0;
    options.rainbowPhase = static_cast<float>(phase - std::floor(phase));
    if (rainbowMod.speed > 0.4f) {
      const double c = (static_cast<double>(mem.u32(A::kFrameCounter)) - 24) / 135 + 1;
      options.rainbowPhase = static_cast<float>(c - std::floor(c));
      if (arcadeModels) options.rainbowSync = kRainbowSyncEntry;
    }
  } else {
    options.rainbow = pcRainbow ? 2 : blood >= 0 ? 3 : 0;
    options.rainbowPhase = 0;
  }
  if (options.rainbow == 1 || options.rainbow == 2)
    for (int i = 0; i < kRainbowColours; ++i) {
      const std::uint16_t word = mem.u16(A::kWaveColours + 2 * static_cast<std::uint32_t>(i));
      bool bright = false;
      for (int c = 0; c < 3; ++c) {
        options.rainbowTable[i][c] = static_cast<float>(channel(word, c)) / 31.0f;
        bright = bright || channel(word, c) == 31;
      }
      options.rainbowGame = bright;
      if (!bright) break;
    }
  if (blood >= 0)
    for (int c = 0; c < 3; ++c) options.bloodRgb[c] = static_cast<float>((blood >> (16 - 8 * c)) & 0xFF) / 255.0f;
  options.bloodRowMask = 0;
  if (rainbowMod.enabled && arcadeModels)
    for (int row : runtime.bloodRows)
      if (row >= 0 && row < 32) options.bloodRowMask |= 1 << row;

  // 7. A game over shows no items.
  if (mem.u16(A::kMode) == kGameOverMode && mem.u32(A::kSubMode) >= 4) frameItems.clear();

  // 8. The blood entry of the palette animation, and the animation.
  if (arcadeModels) sendPaletteAnimation(runtime);

  // 9. Hand-off.
  if (itemSink)
    itemSink(frameItems);
  else
    renderer.draw(frameItems, cameraOverride ? *cameraOverride : camera, width, height, options);
}

void GameView::sendPaletteAnimation(const Runtime& runtime) {
  static const bool animationOff = std::getenv("VESK_NO_PALANIM") != nullptr;
  port::Mem& mem = runtime.mem;
  std::uint16_t custom = 0;
  if (customBlood >= 0) {
    const int red = (customBlood >> 16) & 0xFF, green = (customBlood >> 8) & 0xFF, blue = customBlood & 0xFF;
    custom = static_cast<std::uint16_t>(kFlag | (blue >> 3) << 10 | (green >> 3) << 5 | (red >> 3));
  }
  auto tableWord = [&](std::uint32_t k) { return mem.u16(A::kBloodColours + 2 * k); };
  const std::uint16_t base = kFlag | tableWord(mem.u8(A::kBlood) & 3);
  const std::uint16_t greyBase = greyWord(base);
  std::uint16_t cur = base;
  if (mem.host(kBank2Last) && (mem.u16(kBank2Last) & kFlag) != 0) cur = mem.u16(kBank2Last);
  for (std::uint32_t k = 0; k < 4; ++k) {
    const std::uint16_t t = tableWord(k), flagged = kFlag | t;
    if (flagged == base) continue;
    if (cur == flagged)
      cur = base;
    else if (cur == greyWord(t))
      cur = greyBase;
  }
  std::uint16_t entry = cur;
  if (std::getenv("VESK_NO_BLOOD_ENTRY"))
    entry = 0;
  else if (custom != 0)
    entry = cur == greyBase && cur != base ? greyWord(custom) : custom;
  const int generation = animationOff ? 0 : runtime.paletteAnimGeneration;
  if (entry == bloodEntrySent && generation == paletteAnimSent) return;
  bloodEntrySent = entry;
  paletteAnimSent = generation;
  std::array<std::uint16_t, 1024> words{};
  if (!animationOff)
    for (std::size_t i = 0; i < words.size(); ++i)
      if ((runtime.paletteAnim[i] & kFlag) != 0) words[i] = runtime.paletteAnim[i];
  words[1023] = entry;
  renderer.setPaletteAnimation(words.data());
}

}  // namespace vesk::game
