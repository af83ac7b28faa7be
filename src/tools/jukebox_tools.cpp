/*
 * Connects the jukebox's length measuring to the start-up's hooks and carries out the jukebox
 * self-test. The hooks turn the jukebox's own length record into a SoundLength on the way out. The
 * self-test starts its audio, tries the arcade board, waits for the lengths job when the board
 * came up, and then hands over to the jukebox's test with a callback that starts the board again.
 */
#include "src/tools/jukebox_tools.h"

#include <SDL3/SDL.h>

#include <cstdio>

#include "game/audio/audio.h"
#include "game/audio/jukebox.h"
#include "src/start/arcade_choice.h"
#include "src/start/audio_start.h"
#include "src/menus/lengths_job.h"
#include "src/loop/loop_clock.h"
#include "src/start/startup.h"

namespace vesk {

void bindJukeboxTools(StartHooks& hooks) {
  hooks.measureArcade = [](audio::SoundBoard& board, std::uint32_t code, bool music) {
    const game::Jukebox::ArcadeLength l = game::Jukebox::measureArcade(board, code, music);
    return SoundLength{l.total, l.intro, l.loop, l.loops, l.text()};
  };
  hooks.lengthsFile = game::Jukebox::lengthsFile;
  hooks.measureArcadeFile = [](const std::vector<std::uint8_t>& program,
                               const std::vector<std::uint8_t>& samples, const std::string& file,
                               int part, int parts,
                               const std::function<void(std::uint32_t, const SoundLength&,
                                                        const std::string&)>& progress) {
    return game::Jukebox::measureArcadeFile(
        program, samples, file, part, parts,
        [&progress](std::uint32_t code, const game::Jukebox::ArcadeLength& l, const std::string& note) {
          progress(code, SoundLength{l.total, l.intro, l.loop, l.loops, l.text()}, note);
        });
  };
}

int jukeboxTestRun(Startup& s, LoopClock* clock, const char* programFolder) {
  game::Audio audio;
  audio.log = [](const std::string& line) { SDL_Log("[sound] %s", line.c_str()); };
  audio.packageDir = s.root;
  audio.musicNumbering = s.settings.musicnumbering;
  std::string error;
  if (!audio.init(s.settings.pc, false, error)) {
    std::fprintf(s.err, "jukebox test: %s\n", error.c_str());
    return 1;
  }
  // The board is started only when ROMs were chosen. Failure of either step is printed and the
  // test goes on without the board.
  const bool board = chooseArcadeRoms(s, error) && startBoardFromRoms(s, audio, error);
  if (!board) std::fprintf(s.out, "jukebox test: no arcade sound board (%s)\n", error.c_str());
  // This first start shows whether the board works. It is stopped before the lengths are awaited,
  // and the test brings it back through restartBoard.
  audio.stopBoard();
  if (board) {
    LengthsJob job;
    job.start(s.settingsFolder, s.run.regions, s.settings.arcade, programFolder ? programFolder : SDL_GetBasePath());
    WindowClock window(nullptr);  // only its time and its sleeps
    // Lengths that never came are no test of the jukebox: the run ends.
    if (!awaitArcadeLengths(job, clock ? *clock : window, s.settingsFolder, s.out)) return 1;
  }
  // Holds s and audio by reference, so it must not be kept beyond this call.
  const auto restartBoard = [&s, &audio] {
    std::string ignored;
    return startBoardFromRoms(s, audio, ignored);
  };
  // Any nonzero result becomes 2, which keeps 1 for runs that did not get as far as the test.
  return game::Jukebox::test(audio, board, restartBoard, s.run.jukeboxTest, s.settingsFolder) != 0 ? 2 : 0;
}

}  // namespace vesk
