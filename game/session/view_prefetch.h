// The next chapter's world, prepared on a worker thread while the menus or a
// chapter-clear screen run, and handed to the main thread when that chapter
// begins. Only the file and CPU half of a load (GameView::prepare) runs on
// the worker; GameView::finish stays on the main thread. A request is known
// by its key text, and a prepared world goes only to a request of the same
// key: one for another key is waited for and thrown away.
#pragma once

#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <string>

#include "game/view/game_view.h"

namespace vesk::game {

class LaunchConfig;

// The model mix the game view is given: mixing on for models 2 outside the
// quest menus, the mixed categories (six bits) and the mixed extras.
ModelMix modelMixOf(const LaunchConfig& settings, bool questMenus);

class ViewPrefetch {
 public:
  // The work the worker does; GameView::prepare by default (tests give a
  // double). It is called with copies and must touch nothing else.
  using Prepare = std::function<std::unique_ptr<GameView::Prepared>(
      const std::string& regions, const std::string& texsets, const std::string& dumps, int chapter,
      const std::string& pcDir, int blood, ModelMix mix, bool rainbowBlood)>;

  explicit ViewPrefetch(Prepare prepare = {});
  ~ViewPrefetch();  // waits for a running worker
  ViewPrefetch(const ViewPrefetch&) = delete;
  ViewPrefetch& operator=(const ViewPrefetch&) = delete;

  // "chapter|pcDir|blood", then with a PC folder: "|mix<categories>" and
  // "x" without the extras when models are mixed, "|rainbow" while the
  // rainbow blood mod is on and "|es=<file>" while Spanish texture pages
  // replace the text pages. The switch and the file are read at the call,
  // on the main thread: a world made before either changed is another
  // request's.
  static std::string keyOf(int chapter, const std::string& pcDir, int blood, ModelMix mix);

  // Starts preparing the world of chapter (0 to 3) unless it is already the
  // pending key, VESK_NO_VIEW_PREFETCH is set, or an older worker still
  // runs (then this request is dropped). Never blocks.
  void start(const std::string& regions, const std::string& texsets, const std::string& dumps, int chapter,
             const std::string& pcDir, int blood, ModelMix mix);
  // The prepared world of the request, waiting for the worker when it
  // still runs; null when nothing is pending, the pending work is another
  // key's, or the preparation failed.
  std::unique_ptr<GameView::Prepared> take(int chapter, const std::string& pcDir, int blood, ModelMix mix);
  // Waits for and drops any pending work and forgets the key.
  void finish();

  const std::string& key() const { return key_; }
  bool pending() const { return result_.valid(); }
  // The pending work is done: a take now does not wait.
  bool ready() const {
    return pending() && result_.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
  }

 private:
  Prepare prepare_;
  std::string key_;
  std::future<std::unique_ptr<GameView::Prepared>> result_;
};

// The session's one prefetch, alive for the whole run.
ViewPrefetch& viewPrefetch();

}  // namespace vesk::game
