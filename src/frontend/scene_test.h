// VESK_SCENE_TEST, the cut-scene viewer's scripted check: while the viewer
// shows a scene in the game screen, a step machine drives it with the
// window's own events (keys, a focus loss, a mouse drag and wheel, a virtual
// pad), takes its pictures "scene_<step>.png" in the check's folder and
// prints what the viewer did; back on the Cut-scenes page, the page's 20th
// frame is pictured and the run ends.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>

namespace vesk {
namespace game {
struct VPad;
}
struct LoopHooks;
struct MainLoop;
struct MenuPassHooks;
struct SceneViewSession;

class SceneTest {
 public:
  // folder: the pictures' folder; dualSense: the pad step's pad is a
  // DualSense (VESK_SCENE_PAD "ps") instead of an Xbox pad.
  SceneTest(std::string folder, bool dualSense);
  ~SceneTest();
  SceneTest(const SceneTest&) = delete;
  SceneTest& operator=(const SceneTest&) = delete;

  // One drawn game pass: the next step when its wait is over. The steps
  // count drawn passes and game frames, one step a pass at most, so a slow
  // pass never skips one.
  void pass(MainLoop& l, SceneViewSession& viewer);
  // One menu frame after the splashes (page: the page shown): once the
  // steps are done, the Cut-scenes page's 20th frame is pictured and the
  // run ends.
  void menuFrame(MainLoop& l, int page);
  // The virtual pad goes, closed and detached (the game was left or the run
  // ends while it was attached).
  void padOff();

 private:
  enum class Wait { kFrames, kPasses, kOver, kOverAgain };
  struct Step {
    Wait wait;
    int count;  // game frames or passes since the step before
    void (SceneTest::*act)(MainLoop&, SceneViewSession&);
  };
  static const Step kSteps[];

  void hint(MainLoop& l, SceneViewSession& v);
  void loseFocus(MainLoop& l, SceneViewSession& v);
  void focusLost(MainLoop& l, SceneViewSession& v);
  void afterFocus(MainLoop& l, SceneViewSession& v);
  void pause(MainLoop& l, SceneViewSession& v);
  void paused(MainLoop& l, SceneViewSession& v);
  void actors(MainLoop& l, SceneViewSession& v);
  void mouseCam(MainLoop& l, SceneViewSession& v);
  void drag(MainLoop& l, SceneViewSession& v);
  void mouseCamLine(MainLoop& l, SceneViewSession& v);
  void attachPad(MainLoop& l, SceneViewSession& v);
  void holdPad(MainLoop& l, SceneViewSession& v);
  void releasePad(MainLoop& l, SceneViewSession& v);
  void padCamLine(MainLoop& l, SceneViewSession& v);
  void detachPad(MainLoop& l, SceneViewSession& v);
  void over(MainLoop& l, SceneViewSession& v);
  void overAgain(MainLoop& l, SceneViewSession& v);

  // The picture "scene_<name>.png" of this pass.
  void picture(MainLoop& l, const char* name) const;
  void keys(const MainLoop& l, std::initializer_list<const char*> names) const;

  std::string folder_;
  bool dualSense_;
  std::size_t next_ = 0;  // the step waited for
  int passes_ = 0;        // drawn passes while the viewer showed the scene
  bool started_ = false;  // the scene was seen to play
  bool leftOver_ = false;  // the scene played again since the last step
  // The frame and pass of the last step and of the one before it.
  std::uint64_t frameAt_ = 0, frameBefore_ = 0;
  int passAt_ = 0;
  std::unique_ptr<game::VPad> pad_;
  float camFrom_[3] = {}, forward_[3] = {}, up_[3] = {};  // the free camera as the pad took it
  int pageFrames_ = -1;  // the Cut-scenes page's frames after the last step; -1 before
};

// The check's hooks while VESK_SCENE_TEST is set: the game screen's drawn
// passes, the menus' frames after the splashes, and every leaving of the
// game (the pad goes with it).
void installSceneTest(SceneViewSession& viewer, MenuPassHooks& menus, LoopHooks& loop);

}  // namespace vesk
