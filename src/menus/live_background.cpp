/*
 * Runs the game's attract as a moving picture behind the menus and fills the front end's record
 * with the textures to show. The call made for a menu frame turns the settings into a key, has the
 * world for that key prepared in a task, ticks it and draws it into one of three textures, and
 * then picks what the record shows. Worlds, loads, stills and failures are remembered by key, so a
 * changed setting appears as a mismatch and starts a new load. Cuts and new worlds come in by a
 * fade, which keeps the old picture's texture out of use until it ends.
 */
#include "src/menus/live_background.h"

#include <SDL3/SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "game/mods/builtin_mods.h"
#include "game/settings/launch_config.h"
#include "game/session/session_helpers.h"
#include "game/session/view_prefetch.h"
#include "render/png.h"
#include "render/renderer.h"
#include "src/start/dev_switches.h"
#include "src/menus/menu_governors.h"
#include "src/start/run_options.h"

namespace vesk {
namespace {

// A blood code with this bit carries an RGB colour in its low 24 bits; codes without it are plain
// setting values.
constexpr int kColourMark = 0x1000000;
constexpr std::uint64_t kFadeNs = 500'000'000ULL;
constexpr int kMaxWeakLines = 1080;
// Ticks a call: fast-forwarding or capturing, and keeping time.
constexpr int kFastTicks = 8, kTimedTicks = 4;
// Frames a mode shows before its pictures count (mode 9: the title's).
constexpr std::uint64_t kShowAfter = 12, kShowAfterTitle = 206;
constexpr int kTitleMode = 9;
// A shown picture more than this many game frames after the last one counts as a new shot and is
// faded in.
constexpr std::uint64_t kCutWithin = 8;
constexpr const char* kTargetLabel = "live attract target";

const char* modelsWord(const std::string& pcFolder) { return pcFolder.empty() ? "arcade" : "PC"; }

bool isColour(int code) { return (code & kColourMark) != 0; }

}  // namespace

int liveTicksOf(const char* value) {
  const int n = value ? std::atoi(value) : 0;
  return n >= 2 ? n : 1;
}

// The last comma splits the value, so a folder name may itself hold commas: "a,b,30" gives the
// folder "a,b" and 30. "shots,0" gives 1, because draw divides by the number.
void liveDumpOf(const char* value, std::string& folder, int& every) {
  folder.clear();
  every = 60;
  if (!value || !*value) return;
  const std::string text = value;
  const std::size_t comma = text.rfind(',');
  folder = text.substr(0, comma);
  if (comma != std::string::npos) every = std::max(1, std::atoi(text.c_str() + comma + 1));
}

int liveSkipOf(const char* value) { return std::max(0, value ? std::atoi(value) : 0); }

LiveSwitches LiveSwitches::read(bool inputTest) {
  LiveSwitches s;
  s.off = devSwitchOn("VESK_NO_LIVE_ATTRACT");
  liveDumpOf(devSwitch("VESK_LIVE_DUMP"), s.dumpFolder, s.dumpEvery);
  s.fixed = (devSwitchOn("VESK_MENU_SHOT") || devSwitchOn("VESK_LIVE_DUMP") || inputTest) &&
            !devSwitchOn("VESK_MENU_PERF");
  s.fixedTicks = liveTicksOf(devSwitch("VESK_LIVE_TICKS"));
  s.noHold = devSwitchOn("VESK_LIVE_NO_HOLD");
  s.trace = devSwitchOn("VESK_LIVE_TRACE");
  s.noSnapshots = startSwitches().bugs4Before;
  return s;
}

// The mix tag goes into both the key and the file names, so two mixes never share a world or a
// still. With mixedmodels 5 it is "_mix5", or "_mix5x" when the extras are off. The mix's own flag
// is then set from the tag, which keeps the view and the names in agreement.
LiveIdentity liveIdentityOf(const game::LaunchConfig& c, bool pcUsable, bool questMenus, int bloodCode) {
  LiveIdentity id;
  id.pcFolder = game::viewPcDirOf(c, pcUsable, questMenus);
  id.mix = game::modelMixOf(c, questMenus);
  if (c.models == 2 && !questMenus && !id.pcFolder.empty()) {
    id.mixTag = "_mix" + std::to_string(c.mixedmodels & 63);
    if (!c.mixextras) id.mixTag += 'x';
  }
  id.mix.mixed = !id.mixTag.empty();
  id.blood = bloodCode;
  return id;
}

std::string liveKeyOf(const std::string& pcFolder, int blood, const std::string& mixTag) {
  std::string key = pcFolder;
  key += '|';
  key += std::to_string(blood);
  key += mixTag;
  return key;
}

// The wait runs from the last change, not from the first. With colour A in use and B first seen at
// 1000 ms, A comes back up to 1799 ms and B from 1800 ms; a colour C at 1500 ms moves that to 2300
// ms. Plain codes, and the very first code, are taken at once.
int BloodDebounce::adjust(int code, std::uint64_t nowMs) {
  if (code != seen) {
    seen = code;
    since = nowMs;
  }
  if (isColour(code) && used >= 0 && nowMs - since < kHoldMs) code = used;
  used = code;
  return code;
}

// Both sides shrink by the same factor, so the shape stays: 3840 by 2160 on a weak GPU becomes
// 1920 by 1080. At least one pixel remains for a window of size zero.
std::array<int, 2> liveTargetSize(int width, int height, bool weak) {
  double scale = 1;
  if (weak && height > kMaxWeakLines) scale = static_cast<double>(kMaxWeakLines) / height;
  return {std::max(1, static_cast<int>(std::lround(width * scale))),
          std::max(1, static_cast<int>(std::lround(height * scale)))};
}

LiveBackground::LiveBackground(LiveStills& stills, LiveHooks hooks, LiveSwitches switches)
    : stills_(stills), hooks_(std::move(hooks)), sw_(std::move(switches)) {}

LiveBackground::~LiveBackground() { releaseLiveWorld(false); }

// A preparation cannot be cancelled, so get blocks until it ends and the world it returns is
// destroyed here. With keepTargets the last live picture stays on show, and the next world's first
// picture fades from it. Clearing runningKey_ is what lets the next visible call load again, even
// for the same key.
void LiveBackground::releaseLiveWorld(bool keepTargets) {
  if (prep_.valid()) prep_.get();
  loadingKey_.clear();
  runningKey_.clear();
  world_.reset();
  justStarted_ = true;
  modeSeen_ = -1;
  if (keepTargets) return;
  dropTarget();
  liveShown_ = false;
  fadeFrom_ = -1;
  fading_ = false;
  record = BackgroundRecord{};
}

void LiveBackground::dropTarget() {
  if (fbo_ != 0) gl::DeleteFramebuffers(1, &fbo_);
  if (depth_ != 0) gl::DeleteRenderbuffers(1, &depth_);
  for (GLuint& t : textures_)
    if (t != 0) gl::DeleteTextures(1, &t);
  fbo_ = depth_ = 0;
  textures_ = {};
  targetW_ = targetH_ = 0;
}

// The GL names are made once and only their storage is renewed when the size changes. Three
// textures are needed: the one shown, the one being faded from and a free one to draw into. New
// storage has no defined content, so the shown picture and any fade are forgotten.
bool LiveBackground::makeTarget(int width, int height) {
  if (fbo_ == 0) {
    gl::GenFramebuffers(1, &fbo_);
    gl::GenTextures(3, textures_.data());
    gl::GenRenderbuffers(1, &depth_);
  }
  for (GLuint t : textures_) {
    gl::BindTexture(GL_TEXTURE_2D, t);
    // The name debuggers and GL traces show.
    if (gl::ObjectLabel) gl::ObjectLabel(GL_TEXTURE, t, -1, kTargetLabel);
    gl::texTag(kTargetLabel);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    gl::TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  }
  gl::BindTexture(GL_TEXTURE_2D, 0);
  gl::BindFramebuffer(GL_FRAMEBUFFER, fbo_);
  gl::BindRenderbuffer(GL_RENDERBUFFER, depth_);
  gl::RenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
  gl::FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
  gl::BindRenderbuffer(GL_RENDERBUFFER, 0);
  targetW_ = width;
  targetH_ = height;
  liveShown_ = fading_ = false;
  fadeFrom_ = -1;
  return true;
}

// Must run before shown_ moves on, since the picture shown now becomes the one faded from. Without
// a live picture the fade starts from the still, or from texture 0 when there is none. fadeFrom_
// keeps draw off that texture while the fade lasts.
void LiveBackground::startFade(std::uint64_t now) {
  if (liveShown_) {
    fadeFrom_ = shown_;
    fadeTex_ = textures_[static_cast<std::size_t>(shown_)];
    fadeW_ = targetW_;
    fadeH_ = targetH_;
  } else {
    fadeFrom_ = -1;
    const bool still = stills_.stillReady(key_);
    fadeTex_ = still ? stills_.stillTexture() : 0;
    fadeW_ = still ? stills_.still().width : 0;
    fadeH_ = still ? stills_.still().height : 0;
  }
  fading_ = true;
  fadeStart_ = now;
}

// The order matters: the key is settled first, then the stills, then the choice between live and
// slides, then loading, ticking and drawing, and the record last. settings and rate are
// dereferenced at once, so both must be set before the first call.
void LiveBackground::liveBackground(bool visible, int width, int height) {
  const auto began = std::chrono::steady_clock::now();
  auto finished = [&] {
    mainMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - began).count();
  };
  mainMs = 0;
  const game::LaunchConfig& c = *in.settings;
  const MenuRate& rate = *in.rate;
  if (sw_.off || c.menustyle != 1 || !in.frontendBuilt) {
    if (world_ || prep_.valid() || fbo_ != 0) releaseLiveWorld(false);
    record.hold = false;
    return;
  }

  // Who is shown: a colour being dragged waits, and the arcade view tints
  // its blood itself, so every colour is one world there.
  id_ = liveIdentityOf(c, in.pcUsable, in.questMenus, in.bloodCode);
  int blood = blood_.adjust(in.bloodCode, hooks_.nowMs());
  // With arcade models every colour becomes the same code, so the key does not change and no new
  // world is loaded while a slider moves. The true colour goes straight to the running world
  // without the 800 ms wait; -1 restores the setting's own.
  if (id_.pcFolder.empty()) {
    if (isColour(blood)) blood = kColourMark;
    if (world_) world_->bloodColour(isColour(in.bloodCode) ? in.bloodCode & 0xFFFFFF : -1);
  }
  id_.blood = blood;
  key_ = liveKeyOf(id_.pcFolder, blood, id_.mixTag);
  stills_.mixTag(id_.mixTag);
  const auto fileBlood = static_cast<std::uint32_t>(blood);

  const bool live = hooks_.liveOn();
  // True comes back only in the call that uploaded the still. It then fades in from nothing,
  // unless a live picture is already on show.
  if (stills_.loadStill(key_, failed_, id_.pcFolder, fileBlood) && !liveShown_) {
    fading_ = true;
    fadeTex_ = 0;
    fadeW_ = fadeH_ = 0;
    fadeFrom_ = -1;
    fadeStart_ = hooks_.nowNs();
  }
  stills_.slides(key_, id_.pcFolder, fileBlood, live);

  capture_ = false;
  // With the live attract off, a world runs only to take missing slides. Once they are taken, or
  // if this key failed, everything is released and the slideshow fills the record alone.
  if (!live) {
    capture_ = stills_.captureWanted(key_, id_.pcFolder, fileBlood) && key_ != failed_;
    if (!capture_) {
      if (world_ || prep_.valid() || fbo_ != 0) releaseLiveWorld(false);
      stills_.showSlides(hooks_.nowNs(), key_, record);
      finished();
      return;
    }
  }

  // A key that failed is not tried again on the next frame. Releasing first waits for a
  // preparation of the old key, so two never run at once, and keeps the targets for the fade.
  if (visible && key_ != runningKey_ && key_ != loadingKey_ && key_ != failed_) {
    releaseLiveWorld(true);
    std::string error;
    if (in.regions.empty() && !hooks_.chooseArcadeRoms(in.regions, in.texsets, in.dumps, error)) {
      SDL_Log("live attract: no arcade files (%s): the hall picture", error.c_str());
      failed_ = key_;
      record.hold = false;
      return;
    }
    loadingKey_ = key_;
    prep_ = std::async(std::launch::async, hooks_.prepare, in.regions, in.texsets, in.dumps, id_.pcFolder, blood,
                       id_.mix, game::rainbowBloodSettings().enabled != 0);
    SDL_Log("live attract: loading (%s models)", modelsWord(id_.pcFolder));
  }

  // The zero wait only polls, so a menu frame does not stall on the load.
  if (prep_.valid() && prep_.wait_for(std::chrono::seconds(0)) == std::future_status::ready) {
    LivePrep p = prep_.get();
    // The world is filed under the key it was prepared for, not under key_. If the settings
    // changed while the background was hidden, the next visible call sees the difference and
    // starts over.
    const std::string runKey = std::move(loadingKey_);
    loadingKey_.clear();
    std::string error = p.error;
    if (!p.world || !p.world->finish(error)) {
      SDL_Log("live attract: cannot start (%s): the hall picture", error.c_str());
      failed_ = runKey;
    } else {
      world_ = std::move(p.world);
      runningKey_ = runKey;
      justStarted_ = true;
      modeSeen_ = -1;
      world_->begin(c, !id_.pcFolder.empty(), in.questMenus);
      modeChanges_ = 0;
      runStart_ = world_->frame();
      for (int n = liveSkipOf(devSwitch("VESK_LIVE_SKIP")); n > 0; --n) world_->tick(false);
      schedule_ = hooks_.nowNs();
      SDL_Log("live attract: running (%s models)", modelsWord(id_.pcFolder));
    }
  }

  if (world_ && visible) {
    world_->viewSettings(c);
    const std::uint64_t period = hooks_.tickPeriod();
    const std::uint64_t now = hooks_.nowNs();
    // The mode's age is counted in game frames since modeEntry_, so the first frames after a mode
    // change are run but not shown.
    auto showable = [this] {
      const int mode = world_->mode();
      return mode >= 2 && world_->frame() - modeEntry_ >= (mode == kTitleMode ? kShowAfterTitle : kShowAfter);
    };
    // Blending needs ticks paced by the clock and a picture fit to show, so fixed ticking,
    // capturing and fast-forwarding all do without. The old snapshot is dropped then, or it could
    // be blended in later.
    const bool snapshots = c.smooth && !sw_.noSnapshots && !rate.live30 && !sw_.fixed && !capture_ && showable();
    if (!snapshots) world_->dropSnapshot();
    int ticks = 0;
    bool reset = false;
    // Three limits apply. Before a picture can be shown, and while capturing, up to kFastTicks run
    // without regard to the clock. Fixed ticking runs its set number. Otherwise at most
    // kTimedTicks run, each once its due time is no more than a quarter period ahead: with a 16 ms
    // period, a tick due in 4 ms runs now and one due in 5 ms waits.
    for (;;) {
      const bool before = showable();
      if (!before || capture_) {
        if (ticks >= kFastTicks) {
          reset = !before;
          break;
        }
      } else if (sw_.fixed) {
        if (ticks >= sw_.fixedTicks) break;
      } else if (ticks >= kTimedTicks || schedule_ > now + period / 4) {
        break;
      }
      world_->tick(snapshots);
      ++ticks;
      const int mode = world_->mode();
      // modeSeen_ is -1 at a run's start, so entering the first mode sets modeEntry_ but does not
      // count as a change. The slide numbers depend on that count.
      if (mode != modeSeen_) {
        if (modeSeen_ != -1) ++modeChanges_;
        modeSeen_ = mode;
        modeEntry_ = world_->frame();
      }
      // The targets stay, so the last picture remains while the same key is loaded again by the
      // next visible call.
      if (const LiveWorld::End end = world_->ended(); end != LiveWorld::End::None) {
        SDL_Log("live attract: the attract ended (%s): again",
                end == LiveWorld::End::GameOver ? "game over" : "chapter end");
        releaseLiveWorld(true);
        finished();
        return;
      }
      schedule_ += period;
      // Stops at the first frame that may be shown, so that it is drawn rather than run past, and
      // the clock starts afresh from it.
      if (!before && showable()) {
        reset = true;
        break;
      }
    }
    // After a fast-forward or a stall of more than four periods the backlog is dropped; otherwise
    // the attract would race to catch up.
    if (reset || now > schedule_ + 4 * period) schedule_ = now;
    float factor = -1;
    bool redraw = false;
    if (snapshots) {
      const double p = period == 0 ? 1.0 : static_cast<double>(period);
      // schedule_ is the next tick's due time. The factor runs from 0, when that is one and a
      // quarter periods ahead, to 1, when the tick may run. With a 16 ms period and the next tick
      // 12 ms ahead it is (16 + 4 - 12) / 16 = 0.5.
      factor = static_cast<float>(std::clamp((static_cast<double>(now + period + period / 4) -
                                              static_cast<double>(schedule_)) / p, 0.0, 1.0));
      std::uint64_t snap = 0;
      // Without a new tick a redraw is worthwhile only if the snapshot is of the frame just before
      // the current one, so that there are two neighbours to blend.
      redraw = ticks == 0 && liveShown_ && world_->snapshotOf(snap) && snap + 1 == world_->frame();
    }
    if ((ticks > 0 || redraw) && world_->mode() >= 2)
      draw(rate.gpuClass == 1, rate.live30, factor, width, height);
    if (capture_ && world_ &&
        stills_.endCaptureRun(id_.pcFolder, fileBlood, modeChanges_, static_cast<int>(world_->frame() - runStart_))) {
      capture_ = false;
      releaseLiveWorld(false);
    }
  }

  if (capture_) stills_.showSlides(hooks_.nowNs(), key_, record);
  else display(hooks_.nowNs());
  finished();
}

void LiveBackground::draw(bool weak, bool slow, float factor, int width, int height) {
  // At the slow rate every second picture is skipped, but not before a first one is on show.
  if (!capture_ && slow && liveShown_) {
    halfRate_ = !halfRate_;
    if (halfRate_) return;
  }
  const auto [w, h] = liveTargetSize(width, height, weak);
  if (w != targetW_ || h != targetH_ || fbo_ == 0) makeTarget(w, h);
  // With three textures and at most two taken, one is free: shown 0 and fading from 1 gives 2.
  int index = 0;
  while (index == shown_ || index == fadeFrom_) ++index;
  gl::BindFramebuffer(GL_FRAMEBUFFER, fbo_);
  gl::FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D,
                           textures_[static_cast<std::size_t>(index)], 0);
  if (gl::CheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
    return;
  }
  gl::Viewport(0, 0, targetW_, targetH_);
  const LiveWorld::Drawn drawn = world_->draw(targetW_, targetH_, factor);
  const int mode = world_->mode();
  const std::uint64_t frame = world_->frame();
  const bool showable = frame - modeEntry_ >= (mode == kTitleMode ? kShowAfterTitle : kShowAfter);
  // A held picture is drawn but not put on show: shown_ stays, so the older picture remains and
  // the next draw reuses this texture.
  const bool held = !sw_.noHold && (drawn.models == 0 || drawn.cover != 0);
  if (sw_.trace)
    SDL_Log("live trace: frame %llu mode %d calls %llu bodies %zu draws %zu showable %d cover %X white %d held %d "
            "blend %.3f",
            static_cast<unsigned long long>(frame), mode, static_cast<unsigned long long>(drawn.calls), drawn.bodies,
            drawn.models, showable ? 1 : 0, static_cast<unsigned>(drawn.cover), drawn.white, held ? 1 : 0,
            static_cast<double>(factor));
  if (drawn.calls > 0 && showable && !held) {
    const std::array<float, 12> camera = world_->camera();
    const bool sameShot = !justStarted_ && liveShown_ && mode == lastMode_ && frame <= lastFrame_ + kCutWithin;
    if (!sameShot || game::GameView::cameraCut(lastCamera_.data(), camera.data())) startFade(hooks_.nowNs());
    const bool readOnly = game::LaunchConfig::readOnly;
    // The start's still comes from a run's first shown picture, and only if that is in the title
    // mode. It is taken again when the saved one has another size.
    if (justStarted_ && mode == kTitleMode && !readOnly &&
        (!stills_.stillReady(key_) || stills_.still().width != targetW_ || stills_.still().height != targetH_))
      stills_.captureStill(id_.pcFolder, static_cast<std::uint32_t>(id_.blood), targetW_, targetH_,
                           Renderer::readBack(targetW_, targetH_));
    justStarted_ = false;
    // This also runs while the attract is live, so missing slides are collected then too. The
    // read-back is passed as a function because it is needed only when a slide is due.
    stills_.captureSlides(key_, id_.pcFolder, static_cast<std::uint32_t>(id_.blood),
                          static_cast<int>(frame - modeEntry_), modeChanges_, targetW_, targetH_,
                          [this] { return Renderer::readBack(targetW_, targetH_); });
    shown_ = index;
    liveShown_ = true;
    lastCamera_ = camera;
    lastMode_ = mode;
    lastFrame_ = frame;
  }
  ++pictures_;
  if (!sw_.dumpFolder.empty() && pictures_ % static_cast<std::uint64_t>(sw_.dumpEvery) == 0) dump();
  gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
}

void LiveBackground::dump() {
  std::error_code ec;
  std::filesystem::create_directories(sw_.dumpFolder, ec);
  char name[96];
  std::snprintf(name, sizeof name, "/live_%06llu_m%d_s%u.png", static_cast<unsigned long long>(world_->frame()),
                world_->mode(), static_cast<unsigned>(world_->subMode()));
  writePng(sw_.dumpFolder + name, targetW_, targetH_, Renderer::readBack(targetW_, targetH_));
}

// The blend eases in and out: a quarter of the way through it is about 0.16, halfway 0.5. At the
// end fadeFrom_ is cleared, which frees that texture for draw.
void LiveBackground::display(std::uint64_t now) {
  float blend = 1;
  if (fading_) {
    const float f = std::min(1.0f, static_cast<float>(static_cast<double>(now - fadeStart_) / kFadeNs));
    blend = (3 - 2 * f) * f * f;
    if (f >= 1) {
      fading_ = false;
      fadeFrom_ = -1;
    }
  }
  const GLuint liveTex = liveShown_ ? textures_[static_cast<std::size_t>(shown_)] : 0;
  const bool still = stills_.stillReady(key_);
  auto show = [&](GLuint texture, bool hold, bool isStill) {
    record.texture = texture;
    record.hold = hold;
    record.width = isStill ? stills_.still().width : targetW_;
    record.height = isStill ? stills_.still().height : targetH_;
  };
  // Texture 0 without hold lets the front end's own picture show, as for a failed key with no live
  // picture. While something is still coming, the last live picture is preferred, then the still,
  // and with neither hold keeps the front end's picture back.
  if (key_ == failed_) show(liveTex, false, false);
  else if (prep_.valid()) {
    if (liveShown_) show(liveTex, liveTex == 0, false);
    else if (still) show(stills_.stillTexture(), false, true);
    else show(0, true, false);
  } else if (liveShown_) show(liveTex, world_ && liveTex == 0, false);
  else if (!world_) show(0, false, false);
  else if (still) show(stills_.stillTexture(), false, true);
  else show(0, true, false);
  if (fading_) {
    record.previous = fadeTex_;
    record.previousWidth = fadeW_;
    record.previousHeight = fadeH_;
    record.blend = blend;
  } else {
    record.previous = 0;
    record.previousWidth = record.previousHeight = 0;
    record.blend = 1;
  }
}

}  // namespace vesk
