// The session's own clockwork: pings and the round trip, the input-log
// transfer to a late joiner, the bye, the roster and the pump that resends
// settings, ready values and inputs.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "net/session.h"

namespace vesk::net {

namespace {
constexpr int64_t kMs = 1000000;
constexpr uint32_t kChunk = 1024;
}  // namespace

void Session::pump(int waitMs) {
  flushDelayed();
  receiveAll(waitMs);
  flushDelayed();
  if (!connected) return;
  if (options.host && !peerActive && !released.empty() && elapsed(settingsResentAt, 200 * kMs)) {
    sendSealed(17, released.data(), released.size());
    settingsResentAt = now();
  }
  periodic();
  // The ready value and the inputs each keep a clock of their own, so that
  // neither is held back by the other or by the rest of the traffic.
  if (readySet) {
    if (!peerStarted() && elapsed(readySentAt, 100 * kMs)) sendReady();
    if (elapsed(inputsSentAt, 15 * kMs)) sendInputs();
  }
  if (byeArmed && byeSends < 40 && (byeSends == 0 || elapsed(byeAt, 20 * kMs))) {
    ++byeSends;
    byeAt = now();
    uint8_t p[12];
    for (int i = 0; i < 4; ++i) p[i] = uint8_t(byeFrame >> (8 * i));
    for (int i = 0; i < 8; ++i) p[4 + i] = uint8_t(byeHash >> (8 * i));
    sendSealed(20, p, sizeof p);
    sendInputs();
  }
  if (options.fuzz > 0 && readySet && peerActive) fuzz();
}

void Session::periodic() {
  // A rejoin handshake that failed or never finished goes.
  if (rejoinPending && !rejoinPending->connected &&
      (!rejoinPending->replyCached || elapsed(rejoinPending->startedAt, kRejoinWaitNs)))
    rejoinPending.reset();
  if (options.host && connected && !released.empty()) sendLog();
  // Once the whole log is in, only a chunk sent again asks for an answer:
  // the host sends one only while it has not seen the last acknowledgement.
  const bool logWanted = settingsKnown && settings.logBytes != 0 && (logReceived < settings.logBytes || logAckDue);
  if (!options.host && logWanted && elapsed(logAt, 30 * kMs)) {
    // Bytes received without a gap from the start.
    uint32_t whole = 0;
    for (size_t c = 0; c < logChunks.size() && logChunks[c]; ++c)
      whole = std::min<uint32_t>(whole + kChunk, settings.logBytes);
    const uint8_t p[4] = {uint8_t(whole), uint8_t(whole >> 8), uint8_t(whole >> 16), uint8_t(whole >> 24)};
    sendSealed(25, p, sizeof p);
    logAt = now();
    logAckDue = false;
  }
  if (connected && elapsed(pingAt, 250 * kMs)) {
    const uint64_t t = uint64_t(now());
    uint8_t p[9];
    for (int i = 0; i < 8; ++i) p[i] = uint8_t(t >> (8 * i));
    p[8] = pausedOut;
    sendSealed(22, p, sizeof p);
    pingAt = now();
  }
}

void Session::sendLog() {
  const size_t size = logBuffer.size();
  if (size == 0 || logAcked >= size || !elapsed(logAt, 20 * kMs)) return;
  uint8_t p[4 + kChunk];
  size_t offset = logAcked;
  for (int burst = 0; burst < 32 && offset < size; ++burst, offset += kChunk) {
    const size_t n = std::min<size_t>(kChunk, size - offset);
    for (int i = 0; i < 4; ++i) p[i] = uint8_t(offset >> (8 * i));
    std::memcpy(p + 4, logBuffer.data() + offset, n);
    sendSealed(24, p, 4 + n);
  }
  logAt = now();
}

void Session::handleTimedPayload(uint8_t kind, const uint8_t* p, size_t n) {
  switch (kind) {
    case 20:
      if (n != 12) break;
      peerByeFrame = get32(p);
      peerByeHash = get64(p + 4);
      peerByeSeen = true;
      return;
    case 22: {
      if (n != 9) break;
      peerPaused = p[8];
      sendSealed(23, p, 8);
      return;
    }
    case 23: {
      if (n != 8) break;
      const int64_t d = now() - int64_t(get64(p));
      if (d < 0 || d > 10000 * kMs) break;
      const double sample = double(d) / 1e6;
      rttMs = rttSamples == 0 ? sample : 0.8 * rttMs + 0.2 * sample;
      rttLastMs = sample;
      ++rttSamples;
      return;
    }
    case 24: {
      const uint32_t total = settings.logBytes;
      if (options.host || !settingsKnown || total == 0 || n <= 4) break;
      const uint32_t offset = get32(p);
      if (offset % kChunk != 0 || offset >= total || n - 4 != std::min(kChunk, total - offset)) break;
      uint8_t& got = logChunks[offset / kChunk];
      logAckDue = true;
      if (got) return;
      std::memcpy(logBuffer.data() + offset, p + 4, n - 4);
      got = 1;
      logReceived += uint32_t(n - 4);
      return;
    }
    case 25:
      if (!options.host || n != 4) break;
      logAcked = std::max<uint32_t>(logAcked, std::min<uint64_t>(get32(p), logBuffer.size()));
      return;
    case 26:
      if (options.host || !decodeRoster(p, n, roster)) break;
      rosterKnown = true;
      return;
  }
  ++counts.malformed;
}

void Session::setPausedOut(uint8_t paused) {
  if (paused == pausedOut) return;
  pausedOut = paused;
  pingAt = kNever;
}

int Session::suggestedDelay() const {
  if (rttSamples == 0) return 3;
  const int x = int(std::ceil((rttMs * 0.5 + 12) / 16.666666666666668));
  return std::min(x < 3 ? 2 : x, 8);
}

void Session::bye(uint32_t frame, uint64_t hash) {
  byeArmed = true;
  byeFrame = frame;
  byeHash = hash;
  byeSends = 0;
}

bool Session::peerBye(uint32_t& frame, uint64_t& hash) const {
  frame = peerByeFrame;
  hash = peerByeHash;
  return peerByeSeen;
}

}  // namespace vesk::net
