// The session's lockstep: the released settings, neutral first frames, the
// rings of submitted and received inputs, the input packets with their
// redundancy and acknowledgement, sampled state hashes and the ready values.
#include <algorithm>
#include <bit>
#include <cstring>

#include "net/session.h"

namespace vesk::net {

namespace {

constexpr int64_t kMs = 1000000;
constexpr int64_t kAhead = 256;  // remote inputs or hashes this far beyond frameMark are refused

// Overwrites whatever the slot held; the stored frame number is what later tells the new entry
// from the one 512 frames older.
void neutral(std::array<RingEntry, Session::kRing>& ring, int64_t frame) {
  ring[size_t(frame) % Session::kRing] = RingEntry{frame, {}};
}

// A slot is shared by all frames equal modulo kRing, so only the stored number proves that a frame
// is present. The test for a negative frame matters because free entries carry -1: without it,
// frame -1 would map to slot 511 and seem to be held in a fresh ring.
bool holds(const std::array<RingEntry, Session::kRing>& ring, int64_t frame) {
  return frame >= 0 && ring[size_t(frame) % Session::kRing].frame == frame;
}

bool holds(const std::array<HashEntry, Session::kRing>& table, int64_t frame) {
  return table[size_t(frame) % Session::kRing].frame == frame;
}

}  // namespace

void Session::release(const Settings& s) {
  // Settings are released once; a non-empty buffer turns every later call into a no-op, and pump()
  // and handlePayload() resend that same buffer.
  if (!options.host || !released.empty()) return;
  released = encodeSettings(s);
  settings = s;
  seatsPerPc = s.seats < 4 ? 1 : multiPc ? 1 : 2;
  inputDelay = s.inputDelay;
  hashEvery = s.hashEvery;
  if (s.startFrame > 0) {
    // A joiner entering a running game: its first delayed frames are neutral
    // and the host resends its own inputs from the joining frame.
    const int64_t first = s.startFrame;
    firstFrame = s.startFrame;
    // With startFrame 1000 and inputDelay 3, frames 1000 to 1002 become neutral and lastRemote
    // reaches at least 1002. peerAcked drops to 999, so the next input packets start again at
    // frame 1000 as far as their window allows.
    for (int64_t f = first; f < first + inputDelay; ++f) neutral(remoteRing, f);
    lastRemote = std::max(lastRemote, first + inputDelay - 1);
    peerAcked = first - 1;
    frameMark = s.startFrame;
    // Until the joiner's first ready value or input packet sets this again, pump() keeps resending
    // the settings.
    peerActive = false;
  } else {
    initLockstep();
  }
  if (connected) sendSealed(17, released.data(), released.size());
}

// Both PCs fill the same frames without any traffic. With firstFrame 0 and inputDelay 3, frames 0
// to 2 are neutral and count as acknowledged, so they are not sent, and the first frame submit()
// accepts is 3.
void Session::initLockstep() {
  const int64_t first = firstFrame;
  for (int64_t f = first; f < first + inputDelay; ++f) {
    neutral(localRing, f);
    neutral(remoteRing, f);
  }
  lastLocal = lastRemote = peerAcked = first + inputDelay - 1;
  frameMark = firstFrame;
}

// Unlike initLockstep(), this leaves the remote side empty: lastRemote is frame - 1, so the peer's
// inputs are needed from this very frame on.
void Session::startAt(uint32_t frame) {
  firstFrame = frame;
  for (int64_t f = frame; f < int64_t(frame) + inputDelay; ++f) neutral(localRing, f);
  lastLocal = peerAcked = int64_t(frame) + inputDelay - 1;
  lastRemote = int64_t(frame) - 1;
  frameMark = frame;
}

// lastRemote moves only over frames held without a gap, so a frame filled beyond a gap counts once
// the gap closes.
void Session::fillRemote(uint32_t frame) {
  neutral(remoteRing, frame);
  while (holds(remoteRing, lastRemote + 1)) ++lastRemote;
  frameMark = std::max(frameMark, frame);
}

void Session::seedLocal(uint32_t frame, const std::vector<Input>& list) {
  // At most 256 entries, half the ring, are taken. An empty list leaves lastLocal at frame - 1, so
  // submit() then expects the frame itself.
  const size_t n = std::min<size_t>(list.size(), 256);
  for (size_t i = 0; i < n; ++i) localRing[(frame + i) % kRing] = RingEntry{int64_t(frame + i), {list[i], {}}};
  lastLocal = int64_t(frame) + int64_t(n) - 1;
  peerAcked = lastRemote = int64_t(frame) - 1;
  frameMark = frame;
}

void Session::seedFull(uint32_t frame, const std::vector<Frame>& list) {
  const size_t n = std::min<size_t>(list.size(), 256);
  for (size_t i = 0; i < n; ++i)
    localRing[(frame + i) % kRing] = RingEntry{int64_t(frame + i), {list[i][0], list[i][1]}};
  lastLocal = int64_t(frame) + int64_t(n) - 1;
  // The seeded frames count as unacknowledged. The remote ring, lastRemote and frameMark stay as
  // they are, unlike in seedLocal().
  peerAcked = int64_t(frame) - 1;
}

void Session::submit(uint32_t frame, const Input& input) {
  // Only the next frame in order is taken; a repeat or a jump is dropped silently. This keeps the
  // local run unbroken, which sendInputs() relies on, as it reads the ring without checking frame
  // numbers.
  if (int64_t(frame) != lastLocal + 1) return;
  localRing[frame % kRing] = RingEntry{frame, {input, {}}};
  lastLocal = frame;
  sendInputs();
}

void Session::submitFull(uint32_t frame, const Input full[2]) {
  if (int64_t(frame) != lastLocal + 1) return;
  localRing[frame % kRing] = RingEntry{frame, {full[0], full[1]}};
  lastLocal = frame;
  sendInputs();
}

bool Session::localInput(uint32_t frame, Input& out) {
  // The mark rises even when the input is missing. It follows the frame the game asks for and so
  // moves the range of remote frames that receiveInputs() accepts.
  frameMark = std::max(frameMark, frame);
  if (!holds(localRing, frame)) return false;
  out = localRing[frame % kRing].in[0];
  return true;
}

bool Session::remoteInput(uint32_t frame, Input& out) const {
  if (!holds(remoteRing, frame)) return false;
  out = remoteRing[frame % kRing].in[0];
  return true;
}

bool Session::remoteFull(uint32_t frame, Input full[2]) const {
  if (!holds(remoteRing, frame)) return false;
  full[0] = remoteRing[frame % kRing].in[0];
  full[1] = remoteRing[frame % kRing].in[1];
  return true;
}

bool Session::inputs(uint32_t frame, Input both[2]) {
  frameMark = std::max(frameMark, frame);
  if (!holds(localRing, frame) || !holds(remoteRing, frame)) return false;
  // The host's input is entry 0 and the joiner's entry 1 on both PCs, so both get the same pair in
  // the same order.
  const int mine = options.host ? 0 : 1;
  both[mine] = localRing[frame % kRing].in[0];
  both[1 - mine] = remoteRing[frame % kRing].in[0];
  return true;
}

void Session::frameHash(uint32_t frame, uint64_t h) {
  if (frame % hashEvery != 0) return;
  // Folds the halves together for the wire: 0x0000000100000002 becomes 3.
  const uint32_t folded = uint32_t(h ^ (h >> 32));
  localHashes[frame % kRing] = HashEntry{frame, folded};
  // The queue keeps the 16 newest hashes and drops the oldest. Every input packet carries the
  // whole queue, so a hash survives the loss of single datagrams.
  if (hashQueueSize == 16) {
    std::memmove(hashQueue, hashQueue + 1, sizeof hashQueue[0] * 15);
    --hashQueueSize;
  }
  hashQueue[hashQueueSize++] = HashSlot{frame, folded};
  // Whichever hash of a frame comes second triggers the comparison: here if the peer's came first,
  // else in receiveInputs().
  if (holds(remoteHashes, frame)) {
    ++hashesCompared;
    const uint32_t theirs = remoteHashes[frame % kRing].hash;
    if (theirs != folded) recordDesync(frame, folded, theirs);
  }
}

void Session::recordDesync(uint32_t frame, uint32_t ours, uint32_t theirs) {
  // The earliest differing frame wins: after 120, a report for 90 replaces it and one for 100 is
  // ignored.
  if (desync && frame >= desyncFrame) return;
  desync = true;
  desyncFrame = frame;
  ourHash = ours;
  peerHash = theirs;
}

void Session::setReady(uint64_t value) {
  ready = value;
  readySet = true;
  sendReady();
}

void Session::sendReady() {
  uint8_t p[8];
  for (int i = 0; i < 8; ++i) p[i] = uint8_t(ready >> (8 * i));
  sendSealed(18, p, sizeof p);
  readySentAt = now();
}

bool Session::peerStarted() const {
  // A PC submits the frames after the first inputDelay ones only once its
  // start check passed. The host of a late joiner may have submitted one
  // frame more before it (it runs inputDelay frames ahead of the joining
  // frame), so there the answer is the frame after that.
  const bool lateJoiner = !options.host && settings.startFrame > 0;
  // With firstFrame 1000 and inputDelay 3 the answer turns true at lastRemote 1003, or 1004 for a
  // late joiner.
  return lastRemote >= int64_t(firstFrame) + inputDelay + (lateJoiner ? 1 : 0);
}

bool Session::peerReady(uint64_t& out) const {
  // Zero doubles as "no value yet", so it is never reported as ready; out is written even when the
  // result is false.
  out = peerReadyValue;
  return peerReadyValue != 0 && peerActive;
}

namespace {

// Seat records per frame and most frames per packet of a link.
struct Shape {
  int records;
  int window;
};

Shape sendShape(const Session& s) {
  // More records per frame mean fewer frames per packet, which keeps every shape within the buffer
  // of sendInputs().
  if (s.options.host && s.multiPc) return {4, 24};
  const int r = s.multiPc ? s.clientSeats : s.seatsPerPc;
  return {r, r == 1 ? 64 : 40};
}

// Must mirror what sendShape() gives on the other PC; otherwise the length check in
// receiveInputs() rejects the packets.
int receiveRecords(const Session& s) {
  if (s.options.host) return s.multiPc ? s.clientSeats : s.seatsPerPc;
  return s.multiPc ? 4 : s.seatsPerPc;
}

// Record r of a frame, in wire order: records 0 and 1 of Input 0, then of Input 1.
SeatInput& record(RingEntry& e, int r) { return e.in[r / 2].seat[r % 2]; }

}  // namespace

void Session::sendInputs() {
  if (!connected || !sendKey) return;
  const Shape shape = sendShape(*this);
  // Repeats everything not yet acknowledged, up to the window. With lastLocal 110 and window 64,
  // peerAcked 100 gives frames 101 to 110, while peerAcked 20 gives only 47 to 110.
  const int64_t first = std::max(peerAcked + 1, lastLocal - shape.window + 1);
  // A count of 0 still makes a packet, since the acknowledgement and the hashes have to travel
  // too.
  const int64_t count = lastLocal < first ? 0 : lastLocal - first + 1;
  // The largest packet: 10 + 9 * 4 * 24 + 1 + 8 * 16 bytes.
  uint8_t p[1032];
  size_t n = 0;
  auto put = [&](uint64_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) p[n++] = uint8_t(v >> (8 * i));
  };
  put(options.host ? 0 : multiPc ? mySeat : 1, 1);
  put(uint32_t(lastRemote), 4);
  put(first < 0 ? 0 : uint32_t(first), 4);
  put(uint64_t(count), 1);
  for (int64_t f = first; f < first + count; ++f) {
    RingEntry& e = localRing[size_t(f) % kRing];
    for (int r = 0; r < shape.records; ++r) {
      const SeatInput& s = record(e, r);
      put(s.buttons, 1);
      put(std::bit_cast<uint32_t>(s.x), 4);
      put(std::bit_cast<uint32_t>(s.y), 4);
    }
  }
  put(uint64_t(hashQueueSize), 1);
  for (int i = 0; i < hashQueueSize; ++i) {
    put(hashQueue[i].frame, 4);
    put(hashQueue[i].hash, 4);
  }
  sendSealed(19, p, n);
  inputsSentAt = now();
}

void Session::receiveInputs(const uint8_t* p, size_t n) {
  const int expected = options.host ? (multiPc ? options.seat : 1) : 0;
  const size_t records = size_t(receiveRecords(*this));
  if (n <= 10) {
    ++counts.malformed;
    return;
  }
  // The acknowledgement is signed: -1 is "nothing yet", anything lower is junk.
  const int64_t ack = int32_t(get32(p + 1));
  const int64_t first = get32(p + 5);
  const size_t count = p[9];
  const size_t frameBytes = kSeatBytes * records;
  // The length is tested before the hash count is read, because that byte lies behind the records.
  // Five frames of one 9-byte record and two hashes must give exactly 11 + 45 + 16 = 72 bytes.
  bool bad = p[0] != expected || count > 64 || ack < -1 || n < 11 + frameBytes * count;
  const size_t hashes = bad ? 0 : p[10 + frameBytes * count];
  bad = bad || hashes > 16 || n != 11 + frameBytes * count + 8 * hashes ||
        first + int64_t(count) > 0xFFFFFFF0ll;
  // Every record is checked before any state changes, so a malformed packet leaves no half-applied
  // frames.
  for (size_t i = 0; !bad && i < count * records; ++i) bad = !seatValid(readSeat(p + 10 + kSeatBytes * i));
  if (bad) {
    ++counts.malformed;
    return;
  }
  peerActive = true;
  // Clamped to what was really submitted, and never lowered, so a late datagram cannot undo a
  // newer acknowledgement.
  peerAcked = std::max(peerAcked, std::min(lastLocal, ack));
  const int64_t before = lastRemote;
  for (size_t i = 0; i < count; ++i) {
    const int64_t f = first + int64_t(i);
    if (f <= before) continue;
    // With frameMark 1000, frame 1256 is the last one taken; it reuses the slot of frame 744. The
    // frames after a refused one lie further ahead still, hence the break.
    if (f > int64_t(frameMark) + kAhead) {
      ++counts.window;
      break;
    }
    RingEntry e{f, {}};
    for (size_t r = 0; r < records; ++r) record(e, int(r)) = readSeat(p + 10 + frameBytes * i + kSeatBytes * r);
    remoteRing[size_t(f) % kRing] = e;
  }
  while (holds(remoteRing, lastRemote + 1)) ++lastRemote;
  const uint8_t* h = p + 11 + frameBytes * count;
  for (size_t i = 0; i < hashes; ++i, h += 8) {
    const int64_t frame = get32(h);
    const uint32_t hash = get32(h + 4);
    if (frame > int64_t(frameMark) + kAhead || frame + kAhead < int64_t(frameMark)) continue;
    // The first hash received for a frame stands, so the repeats in later packets are not compared
    // or counted again.
    if (holds(remoteHashes, frame)) continue;
    remoteHashes[size_t(frame) % kRing] = HashEntry{frame, hash};
    if (holds(localHashes, frame)) {
      ++hashesCompared;
      const uint32_t ours = localHashes[size_t(frame) % kRing].hash;
      if (ours != hash) recordDesync(uint32_t(frame), ours, hash);
    }
  }
}

void Session::receiveSettings(const uint8_t* p, size_t n) {
  // The host repeats the settings until it hears from this PC; a second copy must not reset a
  // lockstep already under way.
  if (options.host || settingsKnown) return;
  Settings s;
  if (!decodeSettings(p, n, s)) {
    ++counts.malformed;
    error = "The host's game settings could not be read (another version?).";
    return;
  }
  settings = s;
  multiPc = s.pcs == 4;
  mySeat = multiPc ? s.seat : 1;
  clientSeats = multiPc && s.secondSeat ? 2 : 1;
  seatsPerPc = multiPc || s.seats < 4 ? 1 : 2;
  inputDelay = s.inputDelay;
  hashEvery = s.hashEvery;
  if (s.startFrame > 0) {
    logBuffer.assign(s.logBytes, 0);
    // One flag per 1024-byte chunk, rounded up: 2500 bytes need 3.
    logChunks.assign((s.logBytes + 1023) / 1024, 0);
    logReceived = 0;
  } else {
    initLockstep();
  }
  settingsKnown = true;
  connected = true;
}

void Session::handlePayload(uint8_t kind, const uint8_t* p, size_t n) {
  switch (kind) {
    case 16:
      if (!options.host) {
        ++counts.malformed;
      } else if (connected && !peerActive) {
        // The joiner has not yet got what it needs: answer its join again.
        if (released.empty()) {
          const uint8_t seat = uint8_t(options.seat);
          sendSealed(21, &seat, 1);
        } else {
          sendSealed(17, released.data(), released.size());
        }
      }
      return;
    case 17: receiveSettings(p, n); return;
    case 18:
      if (n != 8) {
        ++counts.malformed;
        return;
      }
      peerReadyValue = get64(p);
      peerActive = true;
      // Answers a peer that still repeats its value. The 50 ms limit keeps two PCs from setting
      // off each other's replies without pause.
      if (readySet && !peerStarted() && elapsed(readySentAt, 50 * kMs)) sendReady();
      return;
    case 19: receiveInputs(p, n); return;
    case 21:
      if (options.host || n != 1 || p[0] >= 4) {
        ++counts.malformed;
        return;
      }
      // Seat 0 only confirms the link. Once the settings are known, their seat stands and a late
      // copy of this message changes nothing.
      if (p[0] != 0 && !settingsKnown) {
        multiPc = true;
        mySeat = p[0];
      }
      connected = true;
      return;
    case 20: case 22: case 23: case 24: case 25: case 26: handleTimedPayload(kind, p, n); return;
    default: ++counts.malformed;
  }
}

}  // namespace vesk::net
