// What the start-up asks of parts of the program that are built apart: each
// hook is filled by the part that owns it, all of them by the program's
// wiring (wireProgram).
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "net/net_args.h"
#include "net/wire.h"
#include "src/start/boot_hooks.h"
#include "src/start/mod_start.h"
#include "util/slots.h"

namespace vesk {
namespace audio {
class SoundBoard;
}
namespace game {
class LaunchConfig;
class Runtime;
}  // namespace game
struct RunOptions;

// A sound code's measured length on the sound board.
struct SoundLength {
  double total = 0, intro = 0, loop = 0;  // seconds
  bool loops = false;
  std::string text;  // "1.20 s, once", "loops: intro ..."
};

// The online game of a command-line --host or --join.
class OnlineGame {
 public:
  virtual ~OnlineGame() = default;
  // The session's values once it is connected; the game speed as the
  // setting holds it (1 60 Hz, 0 the arcade's rate).
  struct Session {
    int players = 1, boss4p = 0, enemy4p = 0, gamespeed = -1;
    int survivalArena = 0;  // 1-based, 0 none
    std::array<int, 4> pcChars{};
    // This computer's first seat (0 on the host), and whether every
    // computer plays one seat.
    int ownSeat = 0;
    bool onePerPc = false;
  };
  // False with the reason; a peer that refused names "refused", "1998 PC
  // files" or "arcade ROMs" in it. The host sends the game's settings; a
  // joiner receives the host's into them.
  virtual bool connect(const net::NetArgs& args, net::Settings& settings, std::string& reason,
                       int timeoutSeconds) = 0;
  virtual Session session() const = 0;
  // Before the first pass: the game is ready to play online; false with the
  // reason.
  virtual bool ready(game::Runtime& runtime, std::string& error, int timeoutSeconds) = 0;
  // At the end of the run: a game that reached its stop frame is settled and
  // compared with the peers (the result line), any other is left.
  virtual std::string finish(game::Runtime& runtime, int timeoutMs) = 0;
  virtual void leave(int timeoutMs) = 0;
  // While the game runs: whether every peer's input is in, settling for at
  // most a time, a restart marked for the peers, the pause told to them, and
  // the connection served while no tick runs.
  virtual bool settled() const { return true; }
  virtual void settle(game::Runtime&, int /*timeoutMs*/) {}
  virtual void markRestart() {}
  virtual void setPaused(bool) {}
  virtual void idle() {}
  // Each tick: this computer's input for the network frame goes out and
  // the frame's inputs come in (0: the frame runs, then after; 1 waiting
  // for the other computers; 2 the online game ended, its message set),
  // and after the frame its check with the peers.
  virtual int step(game::Runtime&, const std::function<net::Input()>& /*local*/, int /*waitMs*/) { return 0; }
  virtual void after(game::Runtime&) {}
  // The host waits for players who left; it goes on without them.
  virtual bool dropWaiting() const { return false; }
  virtual void dropContinue() {}
  // A joiner that entered a game already running: the host's frames before
  // it (0 none), the host's input log with the frames at which the host
  // restarted its game (false with the reason when it does not decode), a
  // frame's inputs written into the runtime, and where the joiner entered.
  virtual bool joiner() const { return false; }
  virtual std::uint64_t lateJoinFrames() const { return 0; }
  virtual bool joinLog(std::vector<net::Frame>&, std::vector<std::uint64_t>&, std::string&) { return true; }
  virtual void applyInputs(game::Runtime&, const net::Frame&) {}
  virtual void joinedAt(std::uint64_t) {}
  // What this computer's input for a network frame needs: the seat of its
  // second local player (-1 none), whether the seats follow the plain layout
  // (the host's seats 1 and 3, then the joiner's 2 and 4) rather than one of
  // the others, the current network frame with the input delay, and whether
  // the game is where only the host decides a cut-scene skip.
  virtual int secondSeat() const { return -1; }
  // Whether the game is one of three or four computers, and its seats that
  // no computer plays (a bit a seat).
  virtual bool manyComputers() const { return false; }
  virtual int freeSeats() const { return 0; }
  virtual bool plainSeats() const { return true; }
  virtual std::uint64_t frame() const { return 0; }
  virtual int inputDelay() const { return 0; }
  virtual bool onlyHostSkips(game::Runtime&) const { return false; }
  // What the notes over the game show: the game's message (empty: none),
  // whether the game ended,
  // the link statistics' lines and the round trip (its level 0 to 2 and
  // whether it lags; nothing before a first measurement).
  struct Link {
    int ms = 0, level = 0;
    bool lagging = false, measured = false;
  };
  virtual std::string message() const { return {}; }
  virtual bool ended() const { return false; }
  // What a headless run's online step asks: this computer's first seat (0
  // on the host; a joiner's own seat among four PCs, else 1), the text
  // naming the computer or seat that paused (empty: none) and how long the
  // link has been silent.
  virtual int firstSeat() const { return session().ownSeat; }
  virtual std::string pausedText() const { return {}; }
  virtual double silentSeconds() const { return 0; }
  virtual std::string stats() const { return {}; }
  virtual Link link() const { return {}; }

  std::function<void(const std::string&)> log;
  // Where the host's player sees the game's password and join code, which
  // the log leaves out; empty when no player sees the console.
  std::function<void(const std::string&)> console;
  bool interactive = false;
  // The frames a headless run (--frames) was asked for, set before ready;
  // -1 in a windowed run.
  long long runFrames = -1;
  // On the host, the inputs of the seats its CPU players play, written
  // into each frame's input; empty when it plays none.
  std::function<void(game::Runtime& runtime, std::uint64_t frame, net::Frame& input)> hostSeats;
};

struct StartHooks {
  using Tool = std::function<int(const RunOptions& run, const game::LaunchConfig& settings)>;

  // The sound tools: a code's length on a loaded board, and the length file
  // of one of the jukebox's four parts (the result: the codes measured, or
  // negative when the part failed).
  std::function<SoundLength(audio::SoundBoard& board, std::uint32_t code, bool music)>
      measureArcade;
  std::function<int(const std::vector<std::uint8_t>& program,
                    const std::vector<std::uint8_t>& samples, const std::string& file, int part,
                    int parts, const std::function<void(std::uint32_t code, const SoundLength&,
                                                        const std::string& note)>& progress)>
      measureArcadeFile;
  std::function<std::string(const std::string& cache, int part)> lengthsFile;

  // The OpenXR check of --vr-check; its exit code.
  std::function<int()> vrCheck;
  // The mod loader and the built-in mods.
  ModParts modParts;

  // Tool modes that need the settings; each returns the run's exit code.
  Tool steam, checkFiles, setupShot, uninstall, setupTest, qwelPracticeTest, langTool,
      frontendShot, jukeboxTest;
  // The desktop shortcut: 0 made, 1 it exists already, else failed; the
  // message says which.
  std::function<int(const std::string& folder, bool desktop, const std::string& pc, bool replace,
                    std::string& message)>
      createShortcut;
  // The texture and model exports: the count written, negative with the
  // reason.
  std::function<int(const std::string& dir, bool pc, const std::string& regions,
                    const std::string& pcDir, std::string& reason)>
      exportTextures;
  std::function<int(const std::string& dir, bool pc, const std::string& regions,
                    const std::string& pcDir, const std::vector<std::uint32_t>& ids,
                    std::string& reason)>
      exportModels;

  // The online game of the command line.
  std::function<std::unique_ptr<OnlineGame>()> onlineGame;

  // The modes the game boot prepares and starts.
  BootHooks boot;
};
VESK_SLOTS(StartHooks, measureArcade, measureArcadeFile, lengthsFile, vrCheck, modParts, steam,
           checkFiles, setupShot, uninstall, setupTest, qwelPracticeTest, langTool, frontendShot,
           jukeboxTest, createShortcut, exportTextures, exportModels, onlineGame, boot)

}  // namespace vesk
