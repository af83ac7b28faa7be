/*
 * Makes the settings pages' pictures a slice at a time while the menus run. settingsPictures is
 * called again and again: it picks a source and starts a worker, polls until the worker's world is
 * ready, then ticks that world within a time budget and captures pictures at chosen frames. Plan 0
 * runs the attract, plans 1 and 2 Chapter 1; after a plan's last frame either another plan starts
 * with the same view or everything is released, and the next call picks again.
 */
#include "src/menus/preview_run.h"

#include <SDL3/SDL.h>

#include <algorithm>
#include <chrono>
#include <filesystem>

#include "game/hud/previews.h"
#include "game/settings/launch_config.h"
#include "render/png.h"

namespace vesk {

PreviewRun::PreviewRun(PreviewHooks hooks, PreviewFrames frames)
    : hooks_(std::move(hooks)), frames_(frames) {}

PreviewRun::~PreviewRun() { releasePreviewWorld(); }

void PreviewRun::releasePreviewWorld() {
  // get waits for a worker still running and drops its result, so no preparation goes on behind
  // the release.
  if (prep_.valid()) prep_.get();
  view_.reset();
  host_.reset();
  source_ = -1;
  if (fbo_ != 0) gl::DeleteFramebuffers(1, &fbo_);
  if (texture_ != 0) gl::DeleteTextures(1, &texture_);
  if (depth_ != 0) gl::DeleteRenderbuffers(1, &depth_);
  // With the names and the size at zero a second release deletes nothing, and the next target call
  // makes new objects and allocates their storage again.
  fbo_ = texture_ = depth_ = 0;
  width_ = height_ = 0;
}

bool PreviewRun::pcAvailable() const { return in.pcUsable && !in.settings->pc.empty(); }

std::string PreviewRun::report() const {
  // The PC pictures count only when they can be made: with PC files at hand and just the arcade
  // set finished the line says 1 of 2.
  int ready = previewFilesReady(in.folder, game::kPreviewArcade, -1) ? 1 : 0, apply = 1;
  if (pcAvailable()) {
    ++apply;
    ready += previewFilesReady(in.folder, game::kPreviewPc, -1) ? 1 : 0;
  }
  char line[64];
  std::snprintf(line, sizeof line, "settings pictures: %d of %d made in ", ready, apply);
  return std::string(line) + in.folder + "\n";
}

void PreviewRun::previewWorker(bool view) {
  const std::string pcFolder = source_ == game::kPreviewPc ? in.settings->pc : std::string();
  // async copies its arguments, so the inputs may change while the worker runs. The future has to
  // be kept: dropping it would wait for the worker on the spot.
  prep_ = std::async(std::launch::async, hooks_.prepare, in.regions, in.texsets, in.dumps, pcFolder, view);
}

bool PreviewRun::pick() {
  source_ = pickPreviewSource(in.folder, done_, pcAvailable());
  if (source_ < 0) return false;
  std::string error;
  // The files are chosen once and kept in the inputs. If that fails both sources are given up, the
  // PC one too.
  if (in.regions.empty() && !hooks_.chooseArcadeRoms(in.regions, in.texsets, in.dumps, error)) {
    SDL_Log("settings pictures: no arcade files (%s)", error.c_str());
    done_ = {true, true};
    cannotRender_ = true;
    source_ = -1;
    return false;
  }
  plan_ = previewPlan(in.folder, source_);
  runStart_ = hooks_.nowNs();
  runMs_ = 0;
  // The first worker of a source makes a view as well; later plans ask for a world alone and keep
  // the view.
  previewWorker(true);
  SDL_Log("settings pictures: rendering the %s models' frames (in this game, in the background)",
          source_ == game::kPreviewPc ? "PC" : "arcade");
  return true;
}

bool PreviewRun::take() {
  // get leaves the future empty, which is how the next call knows to go on to the frames.
  PrvPrep p = prep_.get();
  std::string error = p.error;
  bool ok = p.host != nullptr;
  if (ok && !view_) {
    view_ = std::move(p.view);
    ok = view_ && view_->finish(error);
  }
  if (!ok) {
    SDL_Log("settings pictures: cannot render (%s)", error.c_str());
    // Marked before the release, which sets source_ back to -1.
    done_[static_cast<std::size_t>(source_)] = true;
    cannotRender_ = true;
    releasePreviewWorld();
    return false;
  }
  host_ = std::move(p.host);
  host_->begin(plan_, source_ == game::kPreviewPc);
  // Frames are counted from here: a world that begins at frame 40 and stands at 100 has run 60.
  runFrame_ = host_->frame();
  progress_ = 0;
  return true;
}

bool PreviewRun::settingsPictures() {
  // Taken first, so that collecting the worker's result counts against this call's tick budget.
  const std::uint64_t began = hooks_.nowNs();
  if (!settingsPicturesAllowed(in.frontendBuilt)) return false;
  if (!started_) {
    started_ = true;
    checkPreviewSource(in.folder, previewSourceText(in.settings->arcade, in.settings->pc));
  }
  if (!host_ && !prep_.valid()) return pick();
  if (prep_.valid()) {
    // A wait of zero seconds only asks, so the menu frame is not held up; true tells the caller
    // the run is still going.
    if (prep_.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return true;
    if (!take()) return false;
  }
  work(began);
  return true;
}

bool PreviewRun::target(int width, int height) {
  if (fbo_ == 0) {
    gl::GenFramebuffers(1, &fbo_);
    gl::GenTextures(1, &texture_);
    gl::GenRenderbuffers(1, &depth_);
  }
  gl::BindFramebuffer(GL_FRAMEBUFFER, fbo_);
  // The storage is made again only when the size changes, as between the small drawing and the
  // full-size captures.
  if (width != width_ || height != height_) {
    gl::BindTexture(GL_TEXTURE_2D, texture_);
    gl::TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    gl::BindTexture(GL_TEXTURE_2D, 0);
    gl::BindRenderbuffer(GL_RENDERBUFFER, depth_);
    gl::RenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    gl::BindRenderbuffer(GL_RENDERBUFFER, 0);
    gl::FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture_, 0);
    gl::FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
    width_ = width;
    height_ = height;
  }
  if (gl::CheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) return false;
  gl::Viewport(0, 0, width, height);
  return true;
}

std::vector<std::uint8_t> PreviewRun::drawn(int width, int height, int marks) {
  // An incomplete framebuffer gives an empty picture instead of a read-back.
  if (!target(width, height)) return {};
  view_->draw(*host_, width, height, marks);
  return hooks_.readBack(width, height);
}

void PreviewRun::save(int kind, int variant, const std::vector<std::uint8_t>& rgb, int frame) {
  const game::PreviewImg crop = game::previewCropFx(rgb, kWidth, kHeight, kind);
  const std::string file = game::previewBaseFile(in.folder, source_, kind, variant);
  if (crop.w > 0 && writePngRgba(file, crop.w, crop.h, crop.pixels)) {
    SDL_Log("settings pictures: %s saved (Chapter 1 frame %d)", file.c_str(), frame);
    ++made_;
  } else {
    // A picture that cannot be cropped or written ends the work on this source, so it is not tried
    // again on each later call.
    done_[static_cast<std::size_t>(source_)] = true;
  }
}

void PreviewRun::dump(const std::vector<std::uint8_t>& rgb, int frame) const {
  std::error_code error;
  std::filesystem::create_directories(frames_.dumpFolder, error);
  // Alpha is filled with 255 and the colours copied over it: 6 bytes in become 8 out. A tail
  // shorter than three bytes is left out.
  std::vector<std::uint8_t> rgba(rgb.size() / 3 * 4, 255);
  for (std::size_t i = 0, o = 0; i + 2 < rgb.size(); i += 3, o += 4) std::copy_n(&rgb[i], 3, &rgba[o]);
  writePngRgba(previewDumpFile(frames_.dumpFolder, source_, frame), kWidth, kHeight, rgba);
}

void PreviewRun::work(std::uint64_t began) {
  const std::vector<int> targets = previewTargets(in.folder, source_, plan_, frames_);
  // back needs at least one target, so the list must not be empty.
  const int last = targets.back();
  const bool dumping = plan_ == 1 && !frames_.dumpFolder.empty();
  const int stop = previewStopFrame(targets, progress_, dumping, frames_.dumpFrom);
  // Cut off at 0 before the cast, since a negative setting would turn into a huge unsigned count.
  // With 100, counts 0 to 99 tick with the first argument true; plan 0 never does, plan 2 always.
  const std::uint64_t fireUntil = plan_ == 0 ? 0 : static_cast<std::uint64_t>(std::max(0, frames_.fireUntil));
  std::uint64_t count = host_->frame() - runFrame_;
  const bool late = hooks_.nowNs() - began >= kTickBudgetNs;
  const int ticks = tickWithin(began, kTickBudgetNs, hooks_.nowNs, count, static_cast<std::uint64_t>(stop),
                               [&] { host_->tick(count < fireUntil || plan_ == 2, count); });
  const std::size_t src = static_cast<std::size_t>(source_);
  bool captured = false;
  if (count >= static_cast<std::uint64_t>(stop)) {
    captured = true;
    progress_ = static_cast<std::uint64_t>(stop);
    // Drawn before the variants below, so the base and bridge crops come from the frame as it
    // normally looks.
    const std::vector<std::uint8_t> picture = drawn(kWidth, kHeight, -1);
    if (dumping) dump(picture, stop);
    if (plan_ == 1 && stop == frames_.marks && !previewFilesReady(in.folder, source_, game::kPreviewMarks))
      for (int variant : {0, 1}) save(game::kPreviewMarks, variant, drawn(kWidth, kHeight, variant), stop);
    if (stop == frames_.transparency && !previewFilesReady(in.folder, source_, game::kPreviewTransparency)) {
      // The world's own setting is put back after the three variants, so later frames do not run
      // with the last of them.
      const int kept = host_->transparency();
      for (int variant : {0, 1, 2}) {
        host_->setTransparency(variant);
        save(game::kPreviewTransparency, variant, drawn(kWidth, kHeight, -1), stop);
      }
      host_->setTransparency(kept);
    }
    if ((plan_ == 0 && stop == last) ||
        (plan_ != 0 && stop == frames_.bridge && !previewFilesReady(in.folder, source_, game::kPreviewBridge))) {
      const game::PreviewImg crop = game::previewCrop(picture, kWidth, kHeight, plan_ != 0 ? 1 : 0);
      const std::string file = game::previewBaseFile(in.folder, source_, plan_ != 0 ? game::kPreviewBridge : game::kPreviewBase, 0);
      if (crop.w > 0 && writePngRgba(file, crop.w, crop.h, crop.pixels)) {
        SDL_Log("settings pictures: %s saved (%s frame %d; %.0f ms after the run's start, %.0f ms of it the menu "
                "frames' work)",
                file.c_str(), plan_ == 0 ? "attract" : "Chapter 1", stop,
                static_cast<double>(hooks_.nowNs() - runStart_) / 1e6, runMs_);
        ++made_;
      } else {
        done_[src] = true;
      }
    }
  } else if (!late && ticks > 0 && plan_ == 0 && target(kSmallWidth, kSmallHeight)) {
    // Between the attract's captures the view is drawn small and not read back; a call that came
    // in late or ticked nothing skips it.
    view_->draw(*host_, kSmallWidth, kSmallHeight, -1);
  }
  // Back to the default framebuffer, or the menus' next drawing would land in the preview's.
  gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
  runMs_ += static_cast<double>(hooks_.nowNs() - began) / 1e6;
  if (!captured) return;
  if (stop != last) {
    // More frames were due, but a failed save gave the source up, so the world goes now.
    if (done_[src]) releasePreviewWorld();
    return;
  }
  const bool marksOrBridge = !previewFilesReady(in.folder, source_, game::kPreviewBridge) ||
                             !previewFilesReady(in.folder, source_, game::kPreviewMarks);
  const bool transparency = !previewFilesReady(in.folder, source_, game::kPreviewTransparency);
  // After the attract, missing marks or bridge pictures lead to plan 1; if just the transparency
  // ones are missing it is plan 2. Plan 1 goes on to plan 2 once its own pictures are there and
  // the transparency ones are not.
  if (!done_[src] && ((plan_ == 0 && (marksOrBridge || transparency)) || (plan_ == 1 && transparency))) {
    // With no world and a new worker running, the next calls poll again as they did at the start.
    host_.reset();
    plan_ = marksOrBridge ? 1 : 2;
    previewWorker(false);
  } else {
    releasePreviewWorld();
  }
}

}  // namespace vesk
