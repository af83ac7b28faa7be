// libFuzzer target: the records carried inside sealed netplay packets. The
// first byte picks the record (roster, game settings, input log, one seat's
// input); the rest is its bytes. Whatever decodes must encode to the same
// bytes again. An input log's runs of equal frames may be cut anywhere, so
// its bytes are compared when they are cut where the frames change, and
// every log must survive its own encoding unchanged.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "net/wire.h"

namespace {

using namespace vesk::net;
using Bytes = std::vector<uint8_t>;

void require(bool holds) {
  if (!holds) std::abort();
}

// The seat records that an input log carries for one frame.
Bytes frameRecords(const Frame& f, bool four) {
  Bytes out;
  for (int slot = 0; slot < 4; slot += four ? 1 : 2) putSeat(out, f[slot / 2].seat[slot % 2]);
  return out;
}

// The log with every run as long as the frames stay the same (at most 65,535).
Bytes encodeLog(bool four, const std::vector<Frame>& frames, const std::vector<uint32_t>& marks,
                bool& capped) {
  Bytes out{'V', uint8_t(four ? '4' : 'L')};
  put32(out, unsigned(frames.size()));
  put16(out, unsigned(marks.size()));
  for (uint32_t m : marks) put32(out, m);
  capped = false;
  for (size_t i = 0; i < frames.size();) {
    const Bytes records = frameRecords(frames[i], four);
    size_t run = 1;
    while (i + run < frames.size() && run < 65535 && frameRecords(frames[i + run], four) == records)
      ++run;
    capped |= run == 65535;
    put16(out, unsigned(run));
    out.insert(out.end(), records.begin(), records.end());
    i += run;
  }
  return out;
}

void inputLog(const Bytes& log) {
  std::vector<Frame> frames;
  std::vector<uint32_t> marks;
  if (!decodeInputLog(log, kMaxLogFrames, frames, marks)) {
    require(frames.size() <= kMaxLogFrames);
    return;
  }
  const bool four = log[1] == '4';
  bool capped = false;
  const Bytes again = encodeLog(four, frames, marks, capped);
  std::vector<Frame> frames2;
  std::vector<uint32_t> marks2;
  require(decodeInputLog(again, uint32_t(frames.size()), frames2, marks2));
  require(marks2 == marks && frames2.size() == frames.size());
  for (size_t i = 0; i < frames.size(); ++i)
    require(frameRecords(frames2[i], four) == frameRecords(frames[i], four));
  if (again.size() == log.size() && !capped) require(again == log);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const uint8_t* p = data + 1;
  const size_t n = size - 1;
  switch (data[0] % 4) {
    case 0: {
      RosterSeat four[4];
      if (decodeRoster(p, n, four)) require(encodeRoster(four) == Bytes(p, p + n));
      break;
    }
    case 1: {
      Settings s;
      if (decodeSettings(p, n, s)) require(encodeSettings(s) == Bytes(p, p + n));
      break;
    }
    case 2:
      inputLog(Bytes(p, p + n));
      break;
    case 3:
      if (n == kSeatBytes) {
        const SeatInput seat = readSeat(p);
        Bytes out;
        putSeat(out, seat);
        require(out == Bytes(p, p + n));
        if (seatValid(seat)) require(std::isfinite(seat.x) && std::isfinite(seat.y));
      }
      break;
  }
  return 0;
}
