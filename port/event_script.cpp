// The event-script interpreter: a chapter's first script, the event task that
// steps it once a game frame, and the switch from an operation's routine
// address to the operation.
//
// A script is a run of little-endian words: an operation number (an index
// into the operation table), then its operands. Each operation moves the
// script pointer itself; a waiting one sets the wait flag, which ends the
// frame's loop, and is run again next frame with the flag still set.
#include <bit>

#include "port/game.h"

namespace vesk::port {

std::atomic<std::uint8_t> gAttractGore{0};

namespace {

constexpr std::uint32_t kOperationTable = A::kEventOperations;
constexpr std::uint32_t kAlternateTable = 0xAC1C0;  // what ET1P and ET2P run when the count matches
constexpr std::uint32_t kEventTask = 0x66AC0;
constexpr std::uint32_t kEventRun = 0x66AD0;
constexpr std::uint32_t kEnd = 0xFFFFFFFF;  // ends every list inside a script
// A skip scans at most this many words for the end of its block.
constexpr std::uint32_t kBlockWords = 0x10000;

// The operations the switch carries itself.
enum : std::uint32_t {
  kET1P = 0x31500,
  kET2P = 0x31560,
  kENTB = 0x315C0,
  kENTB2 = 0x31870,
  kENTB3 = 0x31900,
  kENTBE = 0x319C0,
  kWAIT = 0x67A80,
  kCCTB = 0x66C90,
  kRNWCJ = 0x677F0,
  kWLTB = 0x66B60,
  kBGTB = 0x66C60,
  kBSFT = 0x66FB0,
  kSHDWLT = 0x67010,
  kSKYKD = 0x67070,
  kSKYTB = 0x670A0,
  kFKRTB = 0x670D0,
  kCHGSM = 0x67100,
  kNCHGCF = 0x67130,
  kGGCOL = 0x67350,
  kGGSET = 0x67380,
  kTEXCHG = 0x67450,
  kSNDON = 0x67860,
  kATCMD = 0x67890,
  kCLRGFST = 0x67920,
  kWAIT_ENNUM = 0x66D00,
  kWAIT_FRM = 0x66D60,
  kWAIT_ITEM = 0x66DF0,
  kWAIT_CAMJOB = 0x66E60,
  kWAIT_CAMFRM = 0x66EC0,
  kWAIT_ENALV = 0x66F50,
  kSKIP = 0x679F0,
  kSKPETO = 0x67950,
  kSKPETU = 0x679A0,
  kGMTMF = 0x678C0,
  kGMTAD = 0x678F0,
  kEV3JP1 = 0x67A40,
  kITEMON = 0x67830,
  kCLTB = 0x66BE0,
  kKGTB = 0x66C20,
  kNEXTEV = 0x67A90,
  kSCNINIT = 0x675C0,
  kCAMDR = 0x67160,
  kCAMDR2 = 0x67220,
  kREMFRM = 0x677C0,
  kCGMFNSH = 0x67040,
  kPYPMD = 0x66FE0,
  kEmpty = 0x347A0,  // the program's empty routine
};

// The attract demo's two extra corpses at one operation of chapter 6's
// script, which only a gore setting adds.
constexpr std::uint32_t kGorePointer = 0xFDC64;
constexpr std::uint32_t kGoreRecords[] = {0xFE310, 0xFE340};
constexpr std::uint32_t kKind118Entry = 0xAFFB8;
constexpr std::uint32_t kKind118Corpse = 0x5C0A0;
constexpr std::int16_t kGoreMode = 9;
constexpr std::int8_t kGoreChapter = 5;

}  // namespace

template <class L>
void Game<L>::evt_chapter_start() {
  task_create(kEventTask, 32);
  mem.set8(L::kRouteFlag, 0);
  const bool zero = mem.s16(L::kMode) == 3 || entryZeroRequest != 0;
  mem.set8(L::kEventIndex, zero ? 0 : 1);
  entryZeroRequest = 0;
  const U areas = mem.u32(evt_event_lists() + 4 * static_cast<U>(mem.s8(L::kChapter)));
  const U events = mem.u32(areas + 4 * static_cast<U>(mem.s8(L::kArea)));
  const U script = mem.u32(events + 4 * static_cast<U>(mem.s8(L::kEventIndex)));
  mem.set32(L::kScriptLast, 0);
  mem.set32(L::kCameraRingWrite, 0);
  mem.set32(L::kCameraRingRead, 0);
  mem.set32(L::kCameraJobs, 0);
  mem.set32(L::kScriptWait, 0);
  mem.set32(L::kSkippable, 0);
  mem.set32(L::kCameraRun, 2);
  mem.set32(L::kSkipping, 0);
  mem.set32(L::kScriptOp, script);
}

template <class L>
void Game<L>::evt_task(U task) {
  mem.set32(task, kEventRun);
}

template <class L>
void Game<L>::evt_run(U) {
  const auto seatIn = [&](I seat) {
    const U r = player_rec(seat);
    return mem.s32(r + 12) > 0 && mem.u32(r) == 5;
  };
  const bool in = seatIn(0) || seatIn(1) || is_demo() != 0 || (coop4_on() && (seatIn(2) || seatIn(3)));
  mem.set32(L::kSeatInPlay, in ? 1 : 0);
  for (I n = 0;; ++n) {
    if (n == kScriptOpsPerFrame) {
      // A script that neither moves nor waits: the frame ends here, and the
      // operation runs again next frame.
      ++boundStops;
      return;
    }
    const U p = mem.u32(L::kScriptOp);
    const U op = mem.u32(p);
    if (p != mem.u32(L::kScriptLast)) {
      mem.set32(L::kScriptLast, p);
      evt_attract_restore(p);
    }
    mem.set32(L::kScriptOpNumber, op);
    evt_call(mem.u32(kOperationTable + 4 * op));
    if (mem.u32(L::kScriptWait) != 0) return;
  }
}

template <class L>
void Game<L>::evt_call(U routine) {
  // ET1P and ET2P hand over to their alternate operation when the number of
  // players matches; an alternate table that names them again is followed
  // only so far.
  for (I depth = 0; depth < kScriptNesting; ++depth) {
    switch (routine) {
      case kET1P:
      case kET2P:
        if (mem.s16(L::kPlayersPresent) != (routine == kET1P ? 1 : 2)) return evt_skip_block();
        routine = mem.u32(kAlternateTable + 4 * mem.u32(L::kScriptOpNumber));
        continue;
      case kENTB: return evt_ENTB();
      case kENTB2: return evt_ENTB2();
      case kENTB3: return evt_ENTB3();
      case kENTBE: return evt_ENTBE();
      case kWAIT: return evt_WAIT();
      case kCCTB: return evt_CCTB();
      case kRNWCJ: return evt_RNWCJ();
      case kWLTB: return evt_WLTB();
      case kBGTB: return evt_BGTB();
      case kBSFT: return evt_BSFT();
      case kSHDWLT: return evt_SHDWLT();
      case kSKYKD: return evt_SKYKD();
      case kSKYTB: return evt_SKYTB();
      case kFKRTB: return evt_FKRTB();
      case kCHGSM: return evt_CHGSM();
      case kNCHGCF: return evt_NCHGCF();
      case kGGCOL: return evt_GGCOL();
      case kGGSET: return evt_GGSET();
      case kTEXCHG: return evt_TEXCHG();
      case kSNDON: return evt_SNDON();
      case kATCMD: return evt_ATCMD();
      case kCLRGFST: return evt_CLRGFST();
      case kWAIT_ENNUM: return evt_WAIT_ENNUM();
      case kWAIT_FRM: return evt_WAIT_FRM();
      case kWAIT_ITEM: return evt_WAIT_ITEM();
      case kWAIT_CAMJOB: return evt_WAIT_CAMJOB();
      case kWAIT_CAMFRM: return evt_WAIT_CAMFRM();
      case kWAIT_ENALV: return evt_WAIT_ENALV();
      case kSKIP: return evt_SKIP();
      case kSKPETO: return evt_SKPETO();
      case kSKPETU: return evt_SKPETU();
      case kGMTMF: return evt_GMTMF();
      case kGMTAD: return evt_GMTAD();
      case kEV3JP1: return evt_EV3JP1();
      case kITEMON: return evt_ITEMON();
      case kCLTB: return evt_CLTB();
      case kKGTB: return evt_KGTB();
      case kNEXTEV: return evt_NEXTEV();
      case kSCNINIT: return evt_SCNINIT();
      case kCAMDR: return evt_CAMDR();
      case kCAMDR2: return evt_CAMDR2();
      case kREMFRM: return evt_REMFRM();
      case kCGMFNSH: return evt_CGMFNSH();
      case kPYPMD: return evt_PYPMD();
      case kEmpty: return;
      default: return call_routine(routine, 0);
    }
  }
  ++boundStops;
}

template <class L>
void Game<L>::evt_ET1P() {
  evt_call(kET1P);
}

template <class L>
void Game<L>::evt_ET2P() {
  evt_call(kET2P);
}

template <class L>
void Game<L>::evt_WAIT() {
  mem.set32(L::kScriptWait, 1);
}

template <class L>
void Game<L>::evt_skip_block() {
  evt_skip_past_end(mem.u32(L::kScriptOp) + 4);
}

template <class L>
void Game<L>::evt_skip_past_end(U from) {
  for (U k = 0; k < kBlockWords; ++k) {
    if (mem.u32(from + 4 * k) == kEnd) return mem.set32(L::kScriptOp, from + 4 * k + 4);
  }
  // No end in reach: the pointer stays, and the frame's bound ends the loop.
}

template <class L>
void Game<L>::evt_skip1() {
  mem.set32(L::kScriptOp, mem.u32(L::kScriptOp) + 8);
}

template <class L>
void Game<L>::evt_attract_restore(U pointer) {
  if (pointer != kGorePointer || gAttractGore.load(std::memory_order_relaxed) == 0) return;
  if (mem.s16(L::kMode) != kGoreMode || mem.s8(L::kChapter) != kGoreChapter) return;
  if (mem.u32(kKind118Entry) != kKind118Corpse) return;
  for (U record : kGoreRecords)
    if (mem.u32(record) != 118) return;
  Gxu::Out out;
  const U one = 1;
  copro(116, &one, 1, out);
  for (U record : kGoreRecords) evt_entb_record(record);
  copro(6, nullptr, 0, out);
}

template <class L>
void Game<L>::pc_point_transform(F x, F y, F z, F& ox, F& oy, F& oz) {
  const auto& m = pm_cur().m;
  ox = m[0] * x + m[1] * y + m[2] * z + m[9];
  oy = m[3] * x + m[4] * y + m[5] * z + m[10];
  oz = m[6] * x + m[7] * y + m[8] * z + m[11];
}

template void Game<A>::evt_chapter_start();
template void Game<A>::evt_task(U);
template void Game<A>::evt_run(U);
template void Game<A>::evt_call(U);
template void Game<A>::evt_skip_past_end(U);
template void Game<A>::evt_ET1P();
template void Game<A>::evt_ET2P();
template void Game<A>::evt_WAIT();
template void Game<A>::evt_skip_block();
template void Game<A>::evt_skip1();
template void Game<A>::evt_attract_restore(U);
template void Game<A>::pc_point_transform(F, F, F, F&, F&, F&);

}  // namespace vesk::port
