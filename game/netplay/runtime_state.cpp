#include "game/netplay/runtime_state.h"

#include <cstdio>
#include <cstring>
#include <optional>
#include <tuple>

#include "game/netplay/state_hash.h"
#include "game/runtime/runtime.h"

namespace vesk::net {

namespace {

using Logic = port::Game<port::A>;
using game::Runtime;

template <auto M>
struct MemberOf;
template <class C, class T, T C::*M>
struct MemberOf<M> {
  using type = T;
};

// Copies of a list of members of the runtime (its own and the game
// logic's); assignment reuses the vectors' and maps' storage.
template <auto... M>
struct Members {
  std::tuple<typename MemberOf<M>::type...> copy;
  void save(Runtime& rt) {
    [&]<size_t... I>(std::index_sequence<I...>) {
      ((std::get<I>(copy) = rt.*M), ...);
    }(std::index_sequence_for<decltype(M)...>{});
  }
  void restore(Runtime& rt) const {
    [&]<size_t... I>(std::index_sequence<I...>) {
      ((rt.*M = std::get<I>(copy)), ...);
    }(std::index_sequence_for<decltype(M)...>{});
  }
};

// The game logic's state outside emulated memory.
using LogicState = Members<
    &Logic::coop4, &Logic::playerScenes, &Logic::sceneCount, &Logic::teamFlash,
    &Logic::survivalRunning, &Logic::seatPromptOff, &Logic::bossMode, &Logic::bossNextOn,
    &Logic::bossEvents, &Logic::bossEvent4Count, &Logic::magicianDeaths, &Logic::stagedDefeat,
    &Logic::bossDeathFlag, &Logic::pcMode, &Logic::seatCharacters, &Logic::charsOn, &Logic::pcmStack,
    &Logic::pcmIndex, &Logic::cameraPathScratch, &Logic::pcCameraPaths, &Logic::bodyPoseCopies,
    &Logic::bodyDrawMatrix, &Logic::molbHeightOffset, &Logic::pmStored, &Logic::crandSeed,
    &Logic::dogPacksExtra, &Logic::chariotLanded, &Logic::actScriptLoop, &Logic::magicianFadeSteps,
    &Logic::fullRoundsOverride, &Logic::noScoring, &Logic::weaponSeats, &Logic::weaponBlasts,
    &Logic::weaponShots, &Logic::weaponPending, &Logic::weaponAims, &Logic::weaponCounts,
    &Logic::blastTarget, &Logic::blastPercents, &Logic::netState, &Logic::frameNumber,
    &Logic::extraBodySlots, &Logic::extraBodySlotTable, &Logic::seatWords, &Logic::reserved,
    &Logic::continues, &Logic::credits, &Logic::creditsSeen, &Logic::freePlay, &Logic::shotFrame,
    &Logic::bloodCount, &Logic::giftCount, &Logic::peopleShot, &Logic::localScratch, &Logic::frogHop,
    &Logic::msClock, &Logic::pmMotionImage, &Logic::entryZeroRequest,
    &Logic::pcReloadStart, &Logic::seatHits, &Logic::lastHitObject, &Logic::seatsThatHit,
    &Logic::lastKiller, &Logic::boundStops, &Logic::cameraNesting>;

// The runtime's own state that a frame changes.
using HostState = Members<
    &Runtime::gunInput, &Runtime::shotsOnScreen, &Runtime::shotsOffScreen, &Runtime::startPresses,
    &Runtime::inputFrames, &Runtime::startLatch, &Runtime::startDelay, &Runtime::titleCodeClock,
    &Runtime::startStepFrame, &Runtime::bossMode, &Runtime::survival,
    &Runtime::weapons, &Runtime::cardLatch, &Runtime::retryChapter,
    &Runtime::retryRescue, &Runtime::retryInPlay, &Runtime::retryScore, &Runtime::retryLives,
    &Runtime::letterbox, &Runtime::attractBegun, &Runtime::rankingAtEnd, &Runtime::nameKeys,
    &Runtime::nameKey, &Runtime::pcNameModels, &Runtime::seatMostRounds, &Runtime::seatMostLives,
    &Runtime::castTypes, &Runtime::charDressFlag, &Runtime::carMarks, &Runtime::camera,
    &Runtime::frameNumber, &Runtime::voiceFrame, &Runtime::gameEnded, &Runtime::startedChapter,
    &Runtime::startedMidChapter, &Runtime::hostagesSeen, &Runtime::whiteFade, &Runtime::brightWord,
    &Runtime::brightness, &Runtime::whiteIndex, &Runtime::fadeMark, &Runtime::fadeFrom,
    &Runtime::fadeTo, &Runtime::fadeStart, &Runtime::fadeFrames, &Runtime::fade,
    &Runtime::greyActive, &Runtime::routeChoices, &Runtime::area, &Runtime::horde,
    &Runtime::cellSprite, &Runtime::cellClip, &Runtime::cellSide, &Runtime::cellKind,
    &Runtime::textMask, &Runtime::cellTexts, &Runtime::subtitleLines, &Runtime::scene4pRecords,
    &Runtime::scene4pCount, &Runtime::scene4pScene, &Runtime::scene4pFrame, &Runtime::mirrorPairs,
    &Runtime::mirrorFixes, &Runtime::mirrorMade, &Runtime::survivalMusic, &Runtime::magicianColour,
    &Runtime::modeBeforeSet, &Runtime::seatNotices, &Runtime::clearState, &Runtime::rank4State,
    &Runtime::savedTable, &Runtime::savedPath, &Runtime::booted2d, &Runtime::guardPc, &Runtime::guardFrames,
    &Runtime::guardUnported, &Runtime::pmStageKept, &Runtime::inAttract, &Runtime::prologueFirst,
    &Runtime::startPlayers, &Runtime::startSeat2, &Runtime::soloSeat2, &Runtime::livesOutSeats,
    &Runtime::depthObjects>;

// What the view and the 2D layers cache by a revision counter: the loaded
// colour rows, the grey palette and the animated palette. A restore puts
// the saved counters back and then moves each on by one, so that whatever
// was drawn from the state being left is made again.
using ViewState = Members<&Runtime::rowEntries, &Runtime::bloodRows, &Runtime::rowGeneration,
                          &Runtime::sepia, &Runtime::greyGeneration, &Runtime::paletteAnim,
                          &Runtime::paletteAnimGeneration>;

}  // namespace

// The geometrizer's capture: the command being filled, its words so far,
// the light and the matrix it last took, and the focal length.
struct GeoCapture {
  using Registers = Members<&Runtime::geoCommand, &Runtime::geoParams, &Runtime::geoCount, &Runtime::geoLight,
                            &Runtime::geoLightCount, &Runtime::geoMatrix, &Runtime::focal>;
};

namespace {

bool inSnapshotRange(std::uint32_t base) { return base >= port::A::kWorkRam && base <= 0x1FFFFFF; }

using Regions = decltype(RuntimeState::regions);

// The memory's regions in the snapshot range are those of the record, in
// the same order and of the same sizes.
bool sameRegions(const port::Mem& mem, const Regions& regions) {
  std::size_t n = 0;
  for (const port::Mem::Region& r : mem.regions) {
    if (!inSnapshotRange(r.base)) continue;
    if (n == regions.size() || regions[n].first != r.base || regions[n].second.size() != r.size) return false;
    ++n;
  }
  return n == regions.size();
}

// Copies the pages of a region whose stamps are above `since`, each run of
// them in one piece, from one block to the other; `written`, when given,
// takes the copy as a write to the region's pages.
void copyWritten(const port::Mem::Region& r, std::uint64_t since, std::uint8_t* to, const std::uint8_t* from,
                 port::Mem* written = nullptr) {
  constexpr std::uint32_t kPage = port::Mem::kPageSize;
  const auto pages = static_cast<std::uint32_t>(r.stamps.size());
  for (std::uint32_t i = 0; i < pages;) {
    if (r.stamps[i] <= since) {
      ++i;
      continue;
    }
    const std::uint32_t first = i;
    while (i < pages && r.stamps[i] > since) ++i;
    std::memcpy(to + first * kPage, from + first * kPage, (i - first) * kPage);
    if (written) written->wrote(r.base + first * kPage, (i - first) * kPage);
  }
}

}  // namespace

struct RuntimeState::Values {
  LogicState logic;
  HostState host;
  ViewState view;
  GeoCapture::Registers geo;
  std::optional<port::Gxu> gxu;  // the geometry coprocessor model
};

RuntimeState::RuntimeState() = default;
RuntimeState::RuntimeState(RuntimeState&& other) noexcept
    : valid(other.valid),
      regions(std::move(other.regions)),
      values(std::move(other.values)),
      memory(other.memory),
      stamp(other.stamp) {
  other.valid = false;
}
RuntimeState& RuntimeState::operator=(RuntimeState&& other) noexcept {
  valid = other.valid;
  regions = std::move(other.regions);
  values = std::move(other.values);
  memory = other.memory;
  stamp = other.stamp;
  other.valid = false;
  return *this;
}
RuntimeState::~RuntimeState() = default;

void RuntimeState::save(game::Runtime& rt) {
  const std::uint64_t now = rt.mem.stamp();
  if (valid && memory == rt.mem.serial() && sameRegions(rt.mem, regions)) {
    std::size_t n = 0;
    for (const port::Mem::Region& r : rt.mem.regions)
      if (inSnapshotRange(r.base)) copyWritten(r, stamp, regions[n++].second.data(), r.bytes.get());
  } else {
    std::size_t n = 0;
    for (const port::Mem::Region& r : rt.mem.regions) {
      if (!inSnapshotRange(r.base)) continue;
      if (n == regions.size()) regions.emplace_back();
      regions[n].first = r.base;
      regions[n].second.assign(r.bytes.get(), r.bytes.get() + r.size);
      ++n;
    }
    regions.resize(n);
  }
  memory = rt.mem.serial();
  stamp = now;
  if (!values) values = std::make_unique<Values>();
  values->logic.save(rt);
  values->host.save(rt);
  values->view.save(rt);
  values->geo.save(rt);
  if (values->gxu)
    *values->gxu = rt.gxu;
  else
    values->gxu.emplace(rt.gxu);
  valid = true;
}

void RuntimeState::restore(game::Runtime& rt) const {
  if (!valid) return;
  if (memory == rt.mem.serial() && sameRegions(rt.mem, regions)) {
    // The pages written since the save are the only ones that differ; the
    // copy back writes them again, for the other records of this memory.
    rt.mem.stamp();
    std::size_t n = 0;
    for (const port::Mem::Region& r : rt.mem.regions)
      if (inSnapshotRange(r.base)) copyWritten(r, stamp, r.bytes.get(), regions[n++].second.data(), &rt.mem);
  } else {
    for (const auto& [base, bytes] : regions)
      for (port::Mem::Region& r : rt.mem.regions)
        if (r.base == base && r.size == bytes.size()) {
          std::memcpy(r.bytes.get(), bytes.data(), bytes.size());
          rt.mem.wrote(r.base, r.size);
          break;
        }
  }
  values->logic.restore(rt);
  values->host.restore(rt);
  values->view.restore(rt);
  values->geo.restore(rt);
  ++rt.rowGeneration;
  ++rt.greyGeneration;
  ++rt.paletteAnimGeneration;
  rt.gxu = *values->gxu;
}

namespace {

// The runs of the probe: seats 0 and 1 cleared each frame, seat 0 pulling
// and pressing start every fifth frame at a moving point; the state hash
// after each frame, and a hash of every snapshot region at the end.
std::vector<std::uint64_t> probeRun(Runtime& rt, int frames, std::uint64_t& regionsHash) {
  std::vector<std::uint64_t> hashes;
  for (int i = 0; i < frames; ++i) {
    for (int seat = 0; seat < 2; ++seat) rt.gunInput[static_cast<size_t>(seat)] = {};
    if (i % 5 == 0) {
      rt.gunInput[0].onScreen = 1;
      rt.gunInput[0].fire = 1;
      rt.gunInput[0].x = static_cast<float>((7 * i) % 200 - 100);
    }
    rt.frame();
    hashes.push_back(stateHash(rt.mem));
  }
  Hasher all;
  for (const port::Mem::Region& r : rt.mem.regions)
    if (inSnapshotRange(r.base)) all.bytes(r.bytes.get(), r.size & ~31u);
  regionsHash = all.fold();
  return hashes;
}

}  // namespace

bool rollbackProbe(game::Runtime& rt, int frames) {
  RuntimeState saved;
  saved.save(rt);
  const std::uint64_t start = rt.frameNumber;
  const auto kept = rt.logLine;
  std::uint64_t m1 = 0, m2 = 0;
  const std::vector<std::uint64_t> a = probeRun(rt, frames, m1);
  saved.restore(rt);
  rt.logLine = [](const std::string&) {};
  const std::vector<std::uint64_t> b = probeRun(rt, frames, m2);
  rt.logLine = kept;
  int differs = -1;
  for (int i = 0; i < frames && differs < 0; ++i)
    if (a[static_cast<size_t>(i)] != b[static_cast<size_t>(i)]) differs = i;
  if (differs < 0 && m1 != m2) differs = frames;
  if (differs < 0)
    std::printf("ROLLBACK probe at frame %llu: the same after the restore\n",
                static_cast<unsigned long long>(start));
  else
    std::printf("ROLLBACK probe at frame %llu: differs from frame +%d\n",
                static_cast<unsigned long long>(start), differs);
  return differs >= 0;
}

}  // namespace vesk::net
