// Where each sound command of the game goes: to the arcade board while it
// plays, else to its row of the PC edition's cue table; the Reload Voice
// setting and the Spanish voices cut across both. Trace lines go to the
// standard output.
#include <cctype>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>

#include "game/audio/audio.h"

namespace vesk::game {

namespace {

constexpr int kReloadVoiceRow = 161;
constexpr int kSpanishSample = 53;
constexpr int kOnceTrackA = 11, kOnceTrackB = 13;  // the tracks that do not loop
constexpr std::uint32_t kOwnCommand = 0xBE5000;  // main's own, row 7 on the PC path
constexpr std::uint32_t kAlsoRowOne = 0xA01005;
constexpr std::uint32_t kFirstSong = 0xA01000, kLastSong = 0xA0100E;  // MUSIC_ADV1 to MUSIC_STG4BOSS_3

constexpr const char* kKindNames[] = {"none", "sample", "stop", "track", "file", "command"};
constexpr const char* kDubbed[] = {"GOO1_2", "HEL1_2", "HELP",   "HELP2",  "KILLM2", "NONONO",
                                   "NO_2",   "NO_F3",  "OHNO",   "OHNO_2", "TELEPH", "THAN_2"};

bool playsOnce(int row) { return row == kOnceTrackA || row == kOnceTrackB; }

// VESK_MUTE_CODE, read once: a code that is dropped entirely.
std::uint32_t muteCode() {
  // strtoul with base 0 takes decimal, 0x and leading-zero octal. Unset or unreadable text gives
  // 0, which route takes as no code to drop.
  static const std::uint32_t code = [] {
    const char* text = std::getenv("VESK_MUTE_CODE");
    return text ? static_cast<std::uint32_t>(std::strtoul(text, nullptr, 0)) : 0u;
  }();
  return code;
}

}  // namespace

void Audio::trace(const char* format, ...) const {
  if (!traceSound) return;
  va_list ap;
  va_start(ap, format);
  std::vprintf(format, ap);
  va_end(ap);
}

void Audio::cue(std::uint32_t code) { route(code, false); }

void Audio::cueAsked(std::uint32_t code) { route(code, true); }

// asked matters only for a board song while musicOn is false: a song that was asked for is sent
// all the same, and one that was not is held back.
void Audio::route(std::uint32_t code, bool asked) {
  if (muteCode() != 0 && muteCode() == code) return;
  ++codeCounts[code];
  const auto found = codeToCue_.find(code);
  const int row = found == codeToCue_.end() ? -1 : found->second;
  const auto frame = static_cast<unsigned long long>(traceFrame);
  trace("[sound %llu] 0x%06X -> %s\n", frame, code,
        row < 0 ? "no PC cue" : ("cue " + std::to_string(row) + " " + describe(row)).c_str());
  if (!reloadVoice && row == kReloadVoiceRow) {
    trace("[sound %llu] 0x%06X -> left out (Reload Voice: Off)\n", frame, code);
    return;
  }
  if (boardOn) {
    // A dubbed line goes to the PC path even while the board is on, since the Spanish recording is
    // a PC file or a sample in the PC bank.
    if (!voiceDir_.empty() && row >= 0 && static_cast<size_t>(row) < cues.size() && isVoiceCue(row)) {
      trace("[sound %llu] 0x%06X -> the Spanish voice (cue %d), not the board\n", frame, code, row);
      pcCue(row);
      return;
    }
    if (code == kSongStop) {
      // Only the remembered song is cleared here; the stop itself is still sent to the board
      // below.
      boardSong_ = 0;
    } else if (isBoardSong(code)) {
      // Remembered before the music test, so boardSong_ keeps the code of a held-back song unless
      // it is one that plays once.
      boardSong_ = code;
      if (!musicOn && !asked) {
        sayBoardSong("left out (Music: Off)");
        // The piece played once would be over by the time the music is on.
        if (isOnceSong(code)) boardSong_ = 0;
        return;
      }
    }
    boardSend(code);
    return;
  }
  // The first code plays row 7 and ends there. The second plays row 1 and then goes on to the row
  // that codeToCue_ gives it, if there is one.
  if (code == kOwnCommand || code == kAlsoRowOne) {
    const int own = code == kOwnCommand ? 7 : 1;
    trace("[sound %llu] 0x%06X -> cue %d %s (QARNE's own)\n", frame, code, own, describe(own).c_str());
    pcCue(own);
    if (code == kOwnCommand) return;
  }
  // An arcade code without a row is reported the first time only, as insert succeeds once for each
  // code.
  if (row >= 0) {
    pcCue(row);
  } else if (code >= 0xA00001 && code <= 0xA0FFFF && codesWithoutCue.insert(code).second) {
    char line[64];
    std::snprintf(line, sizeof line, "sound: arcade code 0x%06X has no PC cue", code);
    say(line);
  }
}

void Audio::pcCue(int row) {
  if (row < 0 || static_cast<size_t>(row) >= cues.size() || (row == kReloadVoiceRow && !reloadVoice)) return;
  ++rowCounts[row];
  const Cue& c = cues[static_cast<size_t>(row)];
  const int slot = c.value & 0xFFFF;
  switch (c.kind) {
    case 1:
      if (!play(slot, nullptr, 0)) failedRows.insert(row);
      break;
    case 2:
      stopSample(c.value);
      break;
    case 4: {
      const std::vector<std::uint8_t>* sound = loadOneShot(c.name);
      // The load comes first, so a file that cannot be read stops nothing and just marks the row
      // as failed.
      if (sound) stopSample(c.value);
      if (!sound || !play(slot, sound->data(), static_cast<std::uint32_t>(sound->size()))) failedRows.insert(row);
      break;
    }
    case 3:
      // A value of -1 starts no track. Rows 11 and 13 are passed on as not looping.
      if (c.value != -1) playTrack(c.value, !playsOnce(row));
      break;
    case 5:
      if (c.value == 1) stopMusic();
      // Values other than 1, 2, 3 and 7 do nothing.
      if (c.value == 2 || c.value == 3 || c.value == 7) stopAll();
      break;
    default:  // nothing to play
      break;
  }
}

bool Audio::isBoardSong(std::uint32_t code) { return code >= kFirstSong && code <= kLastSong; }

bool Audio::isOnceSong(std::uint32_t code) const {
  const auto found = codeToCue_.find(code);
  return isBoardSong(code) && found != codeToCue_.end() && playsOnce(found->second);
}

// Unknown codes and rows outside the table all become -1, so callers can index cues after one
// test. While cues is empty every code gives -1.
int Audio::pcCueOf(std::uint32_t code) const {
  const auto found = codeToCue_.find(code);
  if (found == codeToCue_.end() || found->second < 0 || static_cast<size_t>(found->second) >= cues.size()) return -1;
  return found->second;
}

// Counts the row that stops the music as well as those of the track kind; isMusicStart leaves out
// the stop and tracks of value -1.
bool Audio::isMusicCode(std::uint32_t code) const {
  const int row = pcCueOf(code);
  if (row < 0) return false;
  const Cue& c = cues[static_cast<size_t>(row)];
  return c.kind == 3 || (c.kind == 5 && c.value == 1);
}

bool Audio::isMusicStart(std::uint32_t code) const {
  const int row = pcCueOf(code);
  return row >= 0 && cues[static_cast<size_t>(row)].kind == 3 && cues[static_cast<size_t>(row)].value != -1;
}

bool Audio::isVoiceCue(int row) const {
  if (row < 0 || static_cast<size_t>(row) >= cues.size()) return false;
  const Cue& c = cues[static_cast<size_t>(row)];
  return (c.kind == 4 && isDubbedFile(c.name)) || (c.kind == 1 && c.value == kSpanishSample);
}

// name is the stem without its O_ prefix and extension, in upper or lower case. The numbered ones
// run from VOC02 to VOC88 without VOC04, with exactly two digits: voc12 passes, VOC4 and VOC89 do
// not.
bool Audio::isDubbedFile(const std::string& name) {
  std::string up = name;
  for (char& ch : up) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  for (const char* d : kDubbed)
    if (up == d) return true;
  if (up.size() != 5 || up.compare(0, 3, "VOC") != 0 || !std::isdigit(static_cast<unsigned char>(up[3])) ||
      !std::isdigit(static_cast<unsigned char>(up[4])))
    return false;
  const int n = (up[3] - '0') * 10 + (up[4] - '0');
  return n >= 2 && n <= 88 && n != 4;
}

std::string Audio::describe(int row) const {
  if (row < 0 || static_cast<size_t>(row) >= cues.size()) return "?";
  const Cue& c = cues[static_cast<size_t>(row)];
  // A file name from the cue table can be longer than this; snprintf then cuts the text to fit.
  char text[96];
  if (c.kind == 4)
    std::snprintf(text, sizeof text, "file O_%s (slot %d)", c.name.c_str(), c.value & 0xFFFF);
  else
    std::snprintf(text, sizeof text, "%s %d", c.kind >= 0 && c.kind <= 5 ? kKindNames[c.kind] : "type?", c.value);
  return text;
}

}  // namespace vesk::game
