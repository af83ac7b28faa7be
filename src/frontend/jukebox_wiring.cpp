/*
 * Connects the session's jukebox to the front end through callbacks and to the menu pass through
 * hooks. Opening the page quiets the audio, builds the catalogue, takes in the cached track
 * lengths and, where needed, starts measuring; the update hook then rereads the lengths about once
 * a second while measuring lasts. Action codes change the jukebox or the volume settings, and the
 * page's record is read back from that same state. bindJukebox has to run with the audio running
 * before the page can open, because an empty openJukebox marks the page as unavailable.
 */
#include "src/frontend/jukebox_wiring.h"

#include <SDL3/SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "game/audio/audio.h"
#include "game/frontend/frontend.h"
#include "game/frontend/jukebox_codes.h"
#include "game/settings/launch_config.h"
#include "lang/language.h"
#include "src/start/arcade_choice.h"
#include "render/gl.h"
#include "render/renderer.h"
#include "src/start/audio_start.h"
#include "src/start/dev_switches.h"
#include "src/frontend/frontend_wiring.h"
#include "src/loop/main_loop.h"
#include "src/menus/menu_music.h"
#include "src/menus/menu_pass.h"
#include "src/loop/present.h"

namespace vesk {
namespace {

using game::Jukebox;

constexpr int kVolumeStep = 5;
constexpr std::uint64_t kLengthsEveryNs = 1'000'000'000;
constexpr int kPcSounds = 2;  // the `sound` setting of the PC edition's sounds

// The lengths measured so far into the catalogue. The children that have
// ended are reaped (without waiting) before the files are read, so that the
// reading that ends the measuring has every child's last lines.
void takeLengths(JukeboxWiring& j, const std::string& settingsFolder) {
  // Kept as its own statement: C++ leaves the evaluation order of call arguments open, so inside
  // the call below the files could be read first.
  const bool measuring = j.lengths.running();
  j.jukebox.setArcadeLengths(Jukebox::readArcadeLengthsAll(settingsFolder), measuring);
}

// Whether the cache holds every length measured from the session's sound
// images by this build: the files' header key is the images' hash, the
// cache's version and the chip variant. Images that cannot be read leave
// the measuring to the workers, which say why.
bool lengthsCurrent(Startup& s) {
  std::string error;
  if (!soundImagesRead(s, error)) return false;
  const std::string key = Jukebox::romKey(s.soundImages.program, s.soundImages.samples);
  bool complete = false;
  Jukebox::readArcadeLengthsAll(s.settingsFolder, &complete, &key);
  return complete;
}

}  // namespace

// Example: "arcade,2,7" gives the arcade source, category 2, track 7, the default 60 frames and
// the default file. The indexing relies on five fields coming back, blank where the text has none.
JukeboxShot parseJukeboxShot(const std::string& value, const std::string& settingsFolder) {
  const std::vector<std::string> fields = switchFields(value, 5);
  JukeboxShot shot;
  shot.source = fields[0] == "arcade" ? Jukebox::kArcade : Jukebox::kPc;
  // atoi turns text that is not a number into 0, so "x" selects category 0, while 9 is clamped to
  // 2.
  shot.category = std::clamp(std::atoi(fields[1].c_str()), 0, 2);
  shot.track = std::max(std::atoi(fields[2].c_str()), 0);
  // A blank field keeps the default; "0" or a word becomes 1.
  if (!fields[3].empty()) shot.frames = std::max(std::atoi(fields[3].c_str()), 1);
  shot.file = fields[4].empty() ? settingsFolder + "/private/screenshots/jukebox.png" : fields[4];
  return shot;
}

// Called once per menu frame with the state kept in shot.seen: the first call opens the page and
// returns, later calls count frames, and the last one takes the picture and ends the loop.
void jukeboxShotFrame(JukeboxShot& shot, FrontendWiring& wiring, MainLoop& l, int page) {
  game::Frontend* f = wiring.frontend.get();
  if (!f) return;
  if (shot.seen < 0) {
    if (!f->openJukebox) {
      std::fputs("JUKEBOX SHOT: no Jukebox (no sound)\n", l.s.out);
      l.exitCode = 1;
      l.running = false;
      return;
    }
    // Opening comes first because it rebuilds the lists; source and category are then set before
    // play, since the track is a row within them.
    f->openJukebox();
    Jukebox& box = wiring.jukebox.jukebox;
    box.setSource(shot.source);  // the arcade source only with its board
    box.setCategory(shot.category);
    box.play(shot.track);
    f->screenJukebox();
    shot.seen = 0;
    return;
  }
  // The short circuit keeps frames of other pages out of the count. With frames at 60, the first
  // 59 calls on the page return here and the 60th goes on.
  if (page != kJukeboxPage || ++shot.seen < shot.frames) return;
  // The error code only keeps this from throwing; a folder that could not be made shows up as a
  // failed write below.
  std::error_code ec;
  std::filesystem::create_directories(std::filesystem::path(shot.file).parent_path(), ec);
  gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
  const Jukebox& box = wiring.jukebox.jukebox;
  if (writeShot(shot.file, false, l.width, l.height, Renderer::readBack(l.width, l.height)).empty()) {
    l.exitCode = 1;  // the writer logged it: a missing picture fails the check
  } else {
    std::fprintf(l.s.out, "JUKEBOX SHOT: %s (%s; %s)\n", shot.file.c_str(), box.nowText().c_str(),
                 box.timeText().c_str());
  }
  std::fflush(l.s.out);
  l.running = false;
}

// The callbacks are cleared first, so without sound they stay empty. Those set below hold
// references to the loop, its audio object and this wiring, which must outlive them; a replaced
// audio object needs a new bind.
void FrontendWiring::bindJukebox(MainLoop& l) {
  game::Frontend& f = *frontend;
  f.openJukebox = nullptr;
  f.jukeboxText = nullptr;
  f.jukeboxCommand = nullptr;
  Startup& s = l.s;
  if (!s.audio || !s.audioRunning) return;
  game::Audio& audio = *s.audio;
  game::LaunchConfig& edited = l.w.setupSettings;
  JukeboxWiring& j = jukebox;
  Jukebox& box = j.jukebox;

  f.openJukebox = [this, &l, &s, &audio, &edited, &j, &box, &f] {
    music.audio = &audio;
    music.stop();
    audio.stopMusic();
    audio.stopAll();
    audio.pause(false);
    audio.resetBoard();

    // Reset on each opening so that leaving stops the board only if this visit started it.
    j.boardStarted = false;
    box.startBoard = [&s, &audio, &j] {
      std::string error;
      if (startBoardFromRoms(s, audio, error)) {
        j.boardStarted = true;
        return true;
      }
      SDL_Log("jukebox: no arcade sound board (%s)", error.c_str());
      return false;
    };

    // The arcade source: the running board, else the arcade files found
    // or built now.
    bool available = true;
    // A running board needs no files. Otherwise they are chosen when either the regions or the
    // arcade setting is empty; failure still opens the page, with the arcade source marked
    // unavailable.
    if (!audio.boardOn && (s.run.regions.empty() || s.settings.arcade.empty())) {
      std::string error;
      available = chooseArcadeRoms(s, error);
      if (!available) SDL_Log("jukebox: the arcade sounds are not there (%s)", error.c_str());
    }
    box.build(audio, available);
    // The lengths are measured once a run, unless the cache holds them all
    // for these sound images and this build.
    if (available && !j.lengths.started() && !lengthsCurrent(s))
      j.lengths.start(s.settingsFolder, s.run.regions, s.settings.arcade);
    // Read even when no measuring was started, so cached lengths reach the catalogue just built.
    takeLengths(j, s.settingsFolder);
    j.lengthsReadAt = l.clock.now();

    box.musicVolume = edited.musicvolume;
    box.effectsVolume = edited.sfxvolume;
    // Only the first opening picks the source here, from whether the board is running; later ones
    // leave the source alone.
    if (!j.opened) {
      j.opened = true;
      box.source = audio.boardOn ? Jukebox::kArcade : Jukebox::kPc;
    }
    box.select(box.cursor);
    j.openedAt = l.clock.now();
    f.screenJukebox();
  };

  f.jukeboxText = [&box, &edited] {
    game::JukeboxText t;
    t.categories = {Jukebox::categoryName(Jukebox::kMusic), "Effects",
                    Jukebox::categoryName(Jukebox::kVoices)};
    t.category = box.category;
    const std::vector<game::JukeboxItem>& list = box.lists[box.source][box.category];
    for (const game::JukeboxItem& item : list) t.rows.emplace_back(item.name, item.label);
    t.cursor = box.cursor;
    const game::JukeboxItem* now = box.nowItem();
    // The playing row is marked only in the list it belongs to: with row 4 of the music playing,
    // the effects list gets -1.
    t.playing =
        now && box.nowSource == box.source && box.nowCategory == box.category ? box.nowIndex : -1;
    t.source = box.source == Jukebox::kPc ? "PC" : "Arcade";
    t.canSwitchSource = box.hasBoard;
    t.now = box.nowText();
    t.time = box.timeText();
    // The playing item's detail wins even when another list is shown; with nothing playing it is
    // the cursor's, and an empty list leaves it blank.
    if (now) {
      t.detail = now->detail;
    } else if (box.cursor >= 0 && static_cast<std::size_t>(box.cursor) < list.size()) {
      t.detail = list[static_cast<std::size_t>(box.cursor)].detail;
    }
    t.mode = Jukebox::modeName(box.mode);
    t.progress = box.progress();
    t.musicVolume = edited.musicvolume;
    t.effectsVolume = edited.sfxvolume;
    return t;
  };

  // Codes carrying a value are a base plus an offset, and each range is open at the top, so the
  // bases must be tested from the highest down.
  f.jukeboxCommand = [&s, &audio, &edited, &j, &box, &f](int code) {
    // setting refers to a field of edited, so the copies below pick up the new value. They are
    // made before settingsChanged runs. Example: 98 + 5 is clamped to 100.
    const auto volume = [&](int& setting, int step) {
      setting = std::clamp(setting + step, 0, 100);
      f.musicVolume = edited.musicvolume;
      f.sfxVolume = edited.sfxvolume;
      if (f.settingsChanged) f.settingsChanged();
      box.musicVolume = edited.musicvolume;
      box.effectsVolume = edited.sfxvolume;
      box.volumesChanged();
    };
    if (code >= game::kJukeboxFirstSeek) {
      // The offset is in thousandths: 250 past the base seeks to 0.25.
      box.seek((code - game::kJukeboxFirstSeek) / 1000.0);
    } else if (code >= game::kJukeboxFirstRow) {
      box.play(code - game::kJukeboxFirstRow);
    } else if (code >= game::kJukeboxFirstCategory) {
      box.setCategory(code - game::kJukeboxFirstCategory);
    } else {
      switch (code) {
        case game::kJukeboxPrevious:
          box.step(-1);
          break;
        case game::kJukeboxPlay:
          box.play(box.cursor);
          break;
        case game::kJukeboxStop:
          box.stop();
          break;
        case game::kJukeboxNext:
          box.step(1);
          break;
        case game::kJukeboxLoopMode:
          box.mode = (box.mode + 1) % 4;
          break;
        case game::kJukeboxSource:
          box.setSource(box.source == Jukebox::kPc ? Jukebox::kArcade : Jukebox::kPc);
          break;
        case game::kJukeboxLeave:
          box.stop();
          audio.silence();
          // The board keeps running when it was already on before the page, or when the sound
          // setting is not the PC one.
          if (j.boardStarted && s.settings.sound == kPcSounds) audio.stopBoard();
          j.boardStarted = false;
          if (f.menuSound) {
            // The copy keeps the callable alive should a call replace menuSound while it runs.
            const std::function<void(int)> song = f.menuSound;
            song(1);
            song(f.menuSong);
          }
          break;
        case game::kJukeboxMusicDown:
          volume(edited.musicvolume, -kVolumeStep);
          break;
        case game::kJukeboxMusicUp:
          volume(edited.musicvolume, kVolumeStep);
          break;
        case game::kJukeboxEffectsDown:
          volume(edited.sfxvolume, -kVolumeStep);
          break;
        case game::kJukeboxEffectsUp:
          volume(edited.sfxvolume, kVolumeStep);
          break;
        case game::kJukeboxPageBefore:
          // The row is passed unclamped: from cursor 3 this asks for -7.
          box.select(box.cursor - 10);
          break;
        case game::kJukeboxPageNext:
          box.select(box.cursor + 10);
          break;
        default:
          break;
      }
    }
  };
}

JukeboxView jukeboxView(const FrontendWiring& wiring) {
  const Jukebox& box = wiring.jukebox.jukebox;
  JukeboxView v;
  v.track = box.cursor;
  v.tracks = static_cast<int>(box.lists[box.source][box.category].size());
  v.column = box.category;
  // True whichever list the playing item is in, unlike the row index in jukeboxText.
  v.playing = box.nowItem() != nullptr;
  v.rtl = lang::rtl();
  return v;
}

void installJukeboxPass(MenuPassHooks& hooks, FrontendWiring& wiring) {
  FrontPassHooks& front = hooks.front;
  // Evaluated at each call, so the hooks can be installed before the loop and front end exist and
  // do nothing until the page can be opened. The hooks capture it by value, as it is local to this
  // function.
  const auto ready = [&wiring] {
    return wiring.loop && wiring.frontend && wiring.frontend->openJukebox;
  };
  Jukebox& box = wiring.jukebox.jukebox;
  // While the output goes to a WAV file the page's music moves a frame a pass.
  front.jukeboxStream = [&wiring] {
    const game::Audio* audio = wiring.loop ? wiring.loop->s.audio.get() : nullptr;
    return audio && audio->capturing();
  };
  front.jukeboxUpdate = [&wiring, &box, ready](double dt) {
    if (!ready()) return;
    JukeboxWiring& j = wiring.jukebox;
    MainLoop& l = *wiring.loop;
    const std::uint64_t now = l.clock.now();
    // The interval counts from the last reading, including the one made on opening. takeLengths
    // refreshes the measuring flag, which ends the rereading once the children are done.
    if (j.jukebox.measuring && now - j.lengthsReadAt >= kLengthsEveryNs) {
      takeLengths(j, l.s.settingsFolder);
      j.lengthsReadAt = now;
    }
    box.update(dt);
  };
  front.refreshJukebox = [&wiring, ready] {
    if (ready()) wiring.frontend->refreshJukebox();
  };
  front.jukeboxStop = [&box] {
    if (box.nowItem()) box.stop();
  };
  MenuHooks& menu = hooks.menu;
  menu.jukeboxAction = [&wiring, ready](int code) {
    if (ready() && wiring.frontend->jukeboxCommand) wiring.frontend->jukeboxCommand(code);
  };
  menu.jukeboxSelect = [&box](int row) { box.select(row); };
  // The shot lives inside the mutable lambda, so its frame count lasts from call to call and the
  // switch is parsed only once.
  front.jukeboxShot = [&wiring, shot = std::optional<JukeboxShot>()](MainLoop& l, const MenuView& v) mutable {
    static const char* const value = devSwitch("VESK_JUKEBOX_SHOT");
    if (!value) return;
    if (!shot) shot = parseJukeboxShot(value, l.s.settingsFolder);
    jukeboxShotFrame(*shot, wiring, l, v.page);
  };
  menu.screenJukebox = [&wiring, ready] {
    if (ready()) wiring.frontend->screenJukebox();
  };
}

}  // namespace vesk
