// The arcade sound board in the audio object: rendered inside the output's
// callback, or ahead of it by a board thread into the ring, with its
// commands applied at the frame where they fall due. A fake device thread
// can pull the mixer in place of an output device.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "game/audio/audio.h"

namespace vesk::game {

namespace {

// Produces the board's sound for the mixer in one of two ways. Without a board thread, mixBoard
// renders on the spot and commands go straight to the board. With one, boardCommand queues them in
// the ring, boardLoop applies them and renders up to a target ahead of the consumer, and takeBoard
// collects the result. Whatever changes the board holds boardMutex_ and resets the ring before
// letting go, so that the two stay in step.
constexpr int kMostAheadMs = 180;
constexpr std::uint64_t kChunk = 256;       // frames the board thread renders at a time
constexpr int kSkipChunk = 4410;            // 100 ms
// One period lasts as long as kFakeFrames at 44100 Hz; the two must change together.
constexpr std::uint64_t kFakePeriodNs = 10 * SDL_NS_PER_MS;
constexpr int kFakeFrames = 441;
constexpr float kBoardGain = 5.5f;

// Rounds to the nearest millisecond: 250 frames are 5.67 ms and give 6.
std::string underrunMs(std::uint64_t frames) { return std::to_string((frames * 1000 + 22050) / Audio::kRate); }

}  // namespace

// Must not be called while its threads run: assigning to a std::thread that is still joinable ends
// the program. stopThreads makes another start possible.
void Audio::startRing(bool ringTest, bool fakeDevice) {
  int ahead = 0;
  if (const char* text = std::getenv("VESK_AUDIO_AHEAD_MS"); text && !ringTest) {
    // Text that is no number counts as 0, which means no board thread; 100 ms become 4410 frames.
    const int ms = std::clamp(std::atoi(text), 0, kMostAheadMs);
    ahead = ms * kRate / 1000;
  }
  {
    std::lock_guard<std::mutex> hold(ringMutex_);
    ringTest_ = ringTest;
    threaded_ = ringTest || ahead > 0;
    demand_ = 0;
    ring_.start(ahead, ringTest);
    workCv_.notify_all();
    dataCv_.notify_all();
  }
  // Set before the threads start, as both leave their loops once they read false.
  running_ = true;
  if (threaded_) boardThread_ = std::thread(&Audio::boardLoop, this);
  if (fakeDevice) {
    const char* seconds = std::getenv("VESK_AUDIO_FAKE_DEVICE");
    fakeSeconds_ = seconds ? seconds : "";
    fakeEndNs_ = SDL_GetTicksNS() + static_cast<std::uint64_t>(std::max(0, std::atoi(fakeSeconds_.c_str()))) *
                                        SDL_NS_PER_SECOND;
    fakeThread_ = std::thread(&Audio::fakeDeviceLoop, this);
  }
  const std::string output = fakeDevice ? ", output: the fake device" : ringTest ? ", output: the WAV" : "";
  if (threaded_)
    say("audio: the arcade board runs ahead on its own thread (" + std::to_string(ahead * 1000 / kRate) + " ms)" +
        output);
  else if (fakeDevice)
    say("audio: the arcade board runs in the output's callback" + output);
}

// The caller must not hold boardMutex_ or ringMutex_: the board thread may need either before it
// sees running_ and can be joined.
void Audio::stopThreads() {
  {
    std::lock_guard<std::mutex> hold(ringMutex_);
    // Changed under the lock so that a waiting thread cannot miss it between testing its condition
    // and going to sleep.
    running_ = false;
    workCv_.notify_all();
    dataCv_.notify_all();
  }
  if (fakeThread_.joinable()) fakeThread_.join();
  if (boardThread_.joinable()) boardThread_.join();
  {
    std::lock_guard<std::mutex> hold(ringMutex_);
    // Cleared only after the join; from here commands go straight to the board and mixBoard
    // renders by itself.
    threaded_ = false;
    ringTest_ = false;
  }
  // Logs what the board thread had not yet reported.
  if (const std::uint64_t pending = ring_.underrunReport.exchange(0))
    say("audio: underrun " + underrunMs(pending) + " ms");
  if (const std::uint64_t count = ring_.underruns.load())
    say("audio: " + std::to_string(count) + " underruns, " + std::to_string(ring_.underrunTotal.load() * 1000 / kRate) +
        " ms in all");
}

bool Audio::startBoard(const std::vector<std::uint8_t>& program, const std::vector<std::uint8_t>& samplesRom,
                       std::string& err) {
  std::lock_guard<std::recursive_mutex> mixer(mixer_);
  bool ok;
  {
    std::lock_guard<std::mutex> board(boardMutex_);
    if (!board_) board_ = std::make_unique<audio::SoundBoard>();
    ok = board_->load(program, samplesRom, err);
    // The ring is reset while boardMutex_ is still held. The board thread keeps that lock from
    // rendering to writing, so no chunk of the old program can land in the ring afterwards. After
    // a failed load, boardLoaded_ keeps that thread idle and frees a consumer waiting in
    // takeBoard.
    std::lock_guard<std::mutex> ring(ringMutex_);
    ring_.reset();
    boardLoaded_ = ok;
    workCv_.notify_all();
    dataCv_.notify_all();
  }
  boardOn = ok;
  if (ok) boardPaused_ = false;
  return ok;
}

void Audio::resetBoard() {
  std::lock_guard<std::recursive_mutex> mixer(mixer_);
  // Forgotten even without a running board, so that setMusicOn does not bring back a song from
  // before the reset.
  boardSong_ = 0;
  if (boardOn && board_) {
    std::lock_guard<std::mutex> board(boardMutex_);
    board_->reset();
    std::lock_guard<std::mutex> ring(ringMutex_);
    ring_.reset();
    workCv_.notify_all();
    dataCv_.notify_all();
  }
  boardPaused_ = false;
}

// Only the flag and the song change: the board object and the board thread stay, and startBoard
// loads into the same object again.
void Audio::stopBoard() {
  std::lock_guard<std::recursive_mutex> mixer(mixer_);
  boardOn = false;
  boardSong_ = 0;
}

void Audio::boardSend(std::uint32_t code) {
  // The board's own command queue has a lock; the board is made before
  // boardOn is first set and lives as long as this object.
  if (!boardCommand(code)) board_->command(code);
}

void Audio::sayBoardSong(const char* what) const {
  char line[96];
  std::snprintf(line, sizeof line, "sound: the board's song 0x%06X %s", boardSong_, what);
  say(line);
}

void Audio::setMusicOn(bool on) {
  // The switch is stored even when there is nothing to send; setting it to the value it already
  // has sends nothing.
  if (musicOn.exchange(on) == on || !boardOn || boardSong_ == 0) return;
  sayBoardSong(on ? "again (Music: On)" : "stopped (Music: Off)");
  boardSend(on ? boardSong_ : kSongStop);
  // A piece played once is over, or stopped here: it is not played again.
  if (!on && isOnceSong(boardSong_)) boardSong_ = 0;
}

bool Audio::boardCommand(std::uint32_t code) {
  std::lock_guard<std::mutex> hold(ringMutex_);
  // False leaves the command to the caller; boardSend then gives it to the board directly.
  if (!threaded_) return false;
  ring_.queue(code);
  workCv_.notify_all();
  return true;
}

std::uint64_t Audio::boardSamples() {
  std::lock_guard<std::recursive_mutex> mixer(mixer_);
  if (!boardOn || !board_) return 0;
  // With both locks held no chunk is between render and write, so the two counts agree. Frames
  // still in the ring are not yet delivered: 100000 run with 4410 waiting gives 95590.
  std::lock_guard<std::mutex> board(boardMutex_);
  std::lock_guard<std::mutex> ring(ringMutex_);
  return board_->samplesRun() - (threaded_ ? ring_.fill() : 0);
}

void Audio::boardSkip(int frames) {
  std::lock_guard<std::recursive_mutex> mixer(mixer_);
  if (!boardOn || frames <= 0 || !board_) return;
  std::lock_guard<std::mutex> board(boardMutex_);
  std::vector<std::uint32_t> queued;
  {
    // Commands still waiting in the ring are applied before the skip, all at its start. The ring
    // lock is dropped for the rendering, so boardCommand need not wait for a long seek, while
    // boardMutex_ keeps the board thread out.
    std::lock_guard<std::mutex> ring(ringMutex_);
    ring_.takeAll(queued);
  }
  for (std::uint32_t code : queued) board_->command(code);
  std::vector<float> discard(2 * kSkipChunk);
  // 10000 frames run as 4410, 4410 and 1180.
  for (int left = frames; left > 0; left -= kSkipChunk) {
    const int n = std::min(left, kSkipChunk);
    board_->render(discard.data(), n, 0.0f);
  }
  std::lock_guard<std::mutex> ring(ringMutex_);
  ring_.reset();
  workCv_.notify_all();
  dataCv_.notify_all();
}

Audio::RingState Audio::ringState() {
  std::lock_guard<std::mutex> hold(ringMutex_);
  return {threaded_, ring_.ahead(), ring_.produced(), ring_.consumed(), ring_.fill(), ring_.underruns.load()};
}

void Audio::mixBoard(float* out, int frames) {
  const auto floats = static_cast<size_t>(frames) * 2;
  if (boardMix_.size() < floats) boardMix_.resize(floats);
  // Cleared because the buffer is reused: without a board the last block would be mixed again.
  std::fill(boardMix_.begin(), boardMix_.begin() + static_cast<std::ptrdiff_t>(floats), 0.0f);
  bool threaded;
  {
    // Copied and released at once, since takeBoard locks the same mutex, which is not recursive.
    std::lock_guard<std::mutex> ring(ringMutex_);
    threaded = threaded_;
  }
  if (threaded) {
    takeBoard(boardMix_.data(), frames);
  } else {
    std::lock_guard<std::mutex> board(boardMutex_);
    if (board_) board_->render(boardMix_.data(), frames, 1.0f);
  }
  const float set = boardGain.load(std::memory_order_relaxed);
  // The default effects gain of 0.8 gives 5.5 and 0.4 gives 2.75; a boardGain of 0 or more takes
  // the place of that ratio.
  const float g = (set >= 0 ? set : sfxGain.load(std::memory_order_relaxed) / 0.8f) * kBoardGain;
  float peak = 0;
  for (size_t i = 0; i < floats; ++i) {
    peak = std::max(peak, std::fabs(boardMix_[i]));
    out[i] += boardMix_[i] * g;
  }
  boardPeak.store(peak, std::memory_order_relaxed);
}

void Audio::takeBoard(float* out, int frames) {
  std::unique_lock<std::mutex> hold(ringMutex_);
  if (ringTest_) {
    // startRing sets no ahead time for the ring test, so this demand alone moves boardLoop's
    // target. The wait also ends on a stop or an unloaded board, which would otherwise leave the
    // consumer stuck.
    demand_ = frames;
    workCv_.notify_all();
    dataCv_.wait(hold, [&] {
      return ring_.fill() >= static_cast<std::uint64_t>(frames) || !running_ || !boardLoaded_;
    });
    demand_ = 0;
  }
  ring_.take(out, frames);
  // Taking frames moves the target on, so the board thread may have work again.
  workCv_.notify_all();
}

void Audio::boardLoop() {
  SDL_SetCurrentThreadPriority(SDL_THREAD_PRIORITY_HIGH);
  std::vector<float> chunk(2 * kChunk);
  std::vector<std::uint32_t> due;
  while (running_) {
    // Logged here with no lock held, so that a slow log does not hold up the output.
    if (const std::uint64_t frames = ring_.underrunReport.exchange(0))
      say("audio: underrun " + underrunMs(frames) + " ms (" + std::to_string(ring_.underruns.load()) + " so far)");
    // Call only under ringMutex_, which guards demand_. With 44100 frames consumed and 4410 ahead,
    // the thread renders up to 48510.
    const auto target = [&] {
      return ring_.consumed() + static_cast<std::uint64_t>(ring_.ahead() + demand_);
    };
    {
      std::unique_lock<std::mutex> ring(ringMutex_);
      workCv_.wait(ring, [&] {
        return !running_ || ring_.underrunReport != 0 ||
               (boardLoaded_ && ring_.produced() < target() && ring_.room());
      });
    }
    if (!running_) break;
    std::lock_guard<std::mutex> board(boardMutex_);
    std::unique_lock<std::mutex> ring(ringMutex_);
    // The wait's lock was let go so that boardMutex_ could be taken first, as the lock order asks.
    // A reset, a reload or a skip may have come between, so everything is tested again; a wake for
    // an underrun report alone also turns back here.
    if (!boardLoaded_ || !board_ || target() <= ring_.produced() || !ring_.room()) continue;
    due.clear();
    ring_.takeDue(due);
    const std::uint64_t n = ring_.chunkEnd(target(), kChunk) - ring_.produced();
    // The consumer can take frames and commands can be queued while the board renders. boardMutex_
    // stays held until the chunk is written.
    ring.unlock();
    for (std::uint32_t code : due) board_->command(code);
    std::fill(chunk.begin(), chunk.begin() + static_cast<std::ptrdiff_t>(2 * n), 0.0f);
    board_->render(chunk.data(), static_cast<int>(n), 1.0f);
    ring.lock();
    ring_.write(chunk.data(), n);
    dataCv_.notify_all();
  }
}

void Audio::fakeDeviceLoop() {
  SDL_SetCurrentThreadPriority(SDL_THREAD_PRIORITY_TIME_CRITICAL);
  std::vector<float> out(2 * kFakeFrames);
  const std::uint64_t begin = SDL_GetTicksNS();
  std::uint64_t next = begin, periods = 0, late = 0, lateNs = 0, worstNs = 0, slowestNs = 0;
  while (running_) {
    const std::uint64_t now = SDL_GetTicksNS();
    if (next > now) SDL_DelayPrecise(next - now);
    const std::uint64_t pull = SDL_GetTicksNS();
    mix(out.data(), kFakeFrames);
    const std::uint64_t end = SDL_GetTicksNS();
    slowestNs = std::max(slowestNs, end - pull);
    ++periods;
    // Counted from the planned time, not the actual one, so small delays do not add up. The new
    // value is also the deadline of the pull just made.
    next += kFakePeriodNs;
    if (end > next) {
      ++late;
      lateNs += end - next;
      worstNs = std::max(worstNs, end - next);
      // A late pull restarts the schedule instead of being made up in a burst: begun at 0 and
      // ended at 13 ms, it is 3 ms late and the next starts at 23 ms.
      next = end + kFakePeriodNs;
    }
  }
  char line[256];
  std::snprintf(line, sizeof line,
                "audio: fake device %.1f s, %llu periods: %llu late (%.1f ms in all, worst %.2f ms), slowest pull "
                "%.2f ms; board ring underruns %llu (%.1f ms)",
                static_cast<double>(SDL_GetTicksNS() - begin) / 1e9, static_cast<unsigned long long>(periods),
                static_cast<unsigned long long>(late), static_cast<double>(lateNs) / 1e6,
                static_cast<double>(worstNs) / 1e6, static_cast<double>(slowestNs) / 1e6,
                static_cast<unsigned long long>(ring_.underruns.load()),
                static_cast<double>(ring_.underrunTotal.load()) * 1000.0 / kRate);
  say(line);
}

}  // namespace vesk::game
