#include "tests/support/arcade_regions.h"

#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace vesk::test {

namespace {

constexpr std::uint64_t kPlacementTables[4] = {0xBEF00, 0xBFEA0, 0xC0640, 0xC0A90};
constexpr std::uint64_t kZonePointers = 0xC0BB0;
constexpr std::uint64_t kZoneTables = 0x1F0000;  // where the builder lays zone records
constexpr std::uint64_t kBlockListTable = 0xAB0B0;
constexpr std::uint64_t kBlockListArea = 0xAB000;
constexpr std::uint64_t kSkeletonTable = 0xC7240;
constexpr std::uint64_t kPartCountTable = 0xC73C0;
constexpr std::uint64_t kMotionTable = 0xC7540;
constexpr std::uint64_t kFrameCountTable = 0xC7FD0;
constexpr std::uint64_t kFreeJointTable = 0x7C6F0;
constexpr std::uint64_t kSecondLayerTable = 0x118000;
constexpr std::uint64_t kBodyNameTable = 0xC8A60;
constexpr std::uint64_t kMotionNameTable = 0xC8BE0;
constexpr std::uint64_t kPartTable = 0x1184E0;
constexpr std::uint64_t kTextTiles = 0xEF3870;   // in the data region, 32 bytes a character
constexpr std::uint64_t kTextColours = 0x168A0;  // in the program region, 16 colour words
// The chapter's start list (routines, 0-ended), the routine that starts a
// chapter's event script, the event operations' routines by number, and
// the event lists (per chapter its areas, per area its events, per event
// its script) with the builder's own lists and script after them.
constexpr std::uint64_t kStartList = 0xAB210;
constexpr std::uint32_t kScriptStart = 0x66A10;
constexpr std::uint64_t kEventOperations = 0xC6510;
constexpr std::uint64_t kEventLists = 0xE0000;
constexpr std::uint64_t kAreaList = 0x1E0000, kEventList = 0x1E0100, kScript = 0x1E0300;
// The builder's script takes at most this many words; what a fixture lays
// beside it starts at kAfterScript.
constexpr std::uint64_t kScriptWords = 64, kAfterScript = kScript + 4 * kScriptWords;
constexpr int kChapters = 8, kAreas = 64, kEvents = 128;
// The camera's tables: its modes' routines, its slots' routines, its jobs'
// start routines. Its task's start routine, its job runner, the event
// operations CCTB (a camera job) and WAIT_FRM, and the program's empty
// routine.
constexpr std::uint64_t kCameraModeRoutines = 0xAB3E0, kCameraSlotRoutines = 0xAB4F0, kCameraJobStarts = 0xB00E0;
constexpr std::uint32_t kCameraStart = 0x2B3A0, kRunJobs = 0x2B2F0, kCameraJob = 0x66C90, kWaitFrames = 0x66D60;
constexpr std::uint32_t kEmpty = 0x347A0;
constexpr std::uint32_t kForever = 0x7FFFFFFF;  // frames WAIT_FRM waits
// The fight's tables and routines: the spawn routine by kind, the slug's
// start; its operation numbers, and its slugs' spawn records after the
// script.
constexpr std::uint32_t kSpawnRoutines = 0xAFDE0, kSlugStart = 0x61FD0;
enum : std::uint32_t { kOpSpawn = 1, kOpCameraJob = 2, kOpWaitFrames = 3, kOpNextEvent = 4 };
constexpr std::uint32_t kRecords = kAfterScript, kRecordBytes = 40;

void save(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + path);
}

}  // namespace

ArcadeRegions::ArcadeRegions()
    : program(2u << 20), data(16u << 20), polygons(1u << 20), textures(1u << 20) {
  for (int s = 0; s < 4; ++s) {
    placements(s, {});
    put32(program, kZonePointers + 4 * s, 0xFFFFFF00u);  // no zone rows
  }
  blockLists({{{1}, {5, 6}, {8}, {12}, {}}});
}

void ArcadeRegions::put8(std::vector<std::uint8_t>& r, std::uint64_t at, std::uint8_t v) { r.at(at) = v; }
void ArcadeRegions::put16(std::vector<std::uint8_t>& r, std::uint64_t at, std::uint16_t v) {
  put8(r, at, static_cast<std::uint8_t>(v));
  put8(r, at + 1, static_cast<std::uint8_t>(v >> 8));
}
void ArcadeRegions::put32(std::vector<std::uint8_t>& r, std::uint64_t at, std::uint32_t v) {
  put16(r, at, static_cast<std::uint16_t>(v));
  put16(r, at + 2, static_cast<std::uint16_t>(v >> 16));
}
void ArcadeRegions::putF(std::vector<std::uint8_t>& r, std::uint64_t at, float v) {
  std::uint32_t bits;
  std::memcpy(&bits, &v, 4);
  put32(r, at, bits);
}
void ArcadeRegions::putBytes(std::vector<std::uint8_t>& r, std::uint64_t at,
                             const std::vector<std::uint8_t>& b) {
  if (at + b.size() > r.size()) throw std::out_of_range("region write past the end");
  std::memcpy(r.data() + at, b.data(), b.size());
}

std::vector<std::uint8_t> ArcadeRegions::stream(const Corner& p, const Corner& q,
                                                const std::vector<Polygon>& polys) {
  std::vector<std::uint8_t> s(4 * (6 + 10 * polys.size() + 1));
  std::uint64_t at = 0;
  auto corner = [&](const Corner& c) {
    for (float f : c) putF(s, (at++) * 4, f);
  };
  corner(p);
  corner(q);
  for (const Polygon& poly : polys) {
    put32(s, (at++) * 4, poly.header);
    corner(poly.normal);
    corner(poly.a);
    corner(poly.b);
  }
  return s;  // the last word stays 0: the end header
}

void ArcadeRegions::model(std::uint32_t number, std::uint32_t streamWord,
                          const std::vector<std::uint8_t>& s, std::uint32_t uvStart,
                          std::uint32_t headerStart, std::uint32_t limit, bool exists) {
  putBytes(polygons, 4ull * streamWord, s);
  const std::uint64_t rec = 0xE73530 + 16ull * number;
  put32(data, rec, uvStart);
  put32(data, rec + 4, headerStart);
  put32(data, rec + 8, (streamWord & 0x7FFFFF) | (exists ? 1u << 23 : 0));
  put32(data, rec + 12, limit);
}

void ArcadeRegions::textureWords(std::uint32_t wordIndex, const std::vector<std::uint16_t>& words) {
  for (std::size_t i = 0; i < words.size(); ++i) put16(textures, 2 * (wordIndex + i), words[i]);
}

void ArcadeRegions::blockLists(const std::array<std::vector<std::uint32_t>, 5>& lists) {
  for (std::uint64_t at = kBlockListArea; at < kBlockListTable; ++at) program[at] = 0;
  std::uint64_t at = kBlockListArea;
  for (int k = 0; k < 5; ++k) {
    put32(program, kBlockListTable + 4 * k, static_cast<std::uint32_t>(at));
    for (std::uint32_t w : lists[k]) {
      put32(program, at, w);
      at += 4;
    }
    at += 4;  // a zero word between lists, ignored by the reader
  }
  if (at > kBlockListTable) throw std::out_of_range("block lists too long");
}

void ArcadeRegions::placements(int stage, const std::vector<Row>& rows) {
  std::uint64_t at = kPlacementTables[stage];
  for (const Row& r : rows) {
    put32(program, at, r.model);
    putF(program, at + 4, r.x);
    putF(program, at + 8, r.y);
    putF(program, at + 12, r.z);
    at += 24;
  }
  put32(program, at, 0xFFFFFFFFu);
}

void ArcadeRegions::zoneRows(int stage, const std::vector<std::vector<std::uint8_t>>& records) {
  const std::uint64_t table = kZoneTables + 0x1000ull * stage;
  put32(program, kZonePointers + 4 * stage, static_cast<std::uint32_t>(table));
  for (std::size_t r = 0; r < 64; ++r) {
    std::vector<std::uint8_t> rec(50, 0xFF);
    if (r < records.size()) std::copy(records[r].begin(), records[r].end(), rec.begin());
    putBytes(program, table + 50 * r, rec);
  }
}

void ArcadeRegions::objectName(std::size_t i, std::uint32_t dataOffset, const std::string& name) {
  put32(data, 0xEE4EB0 + 4 * i, kDataBase + dataOffset);
  std::vector<std::uint8_t> bytes = {'P', 'N', '_'};
  bytes.insert(bytes.end(), name.begin(), name.end());
  bytes.push_back(0);
  putBytes(data, dataOffset, bytes);
}

void ArcadeRegions::blockPalette(int block, std::uint32_t programOffset,
                                 const std::vector<std::uint16_t>& words) {
  put32(program, 0xA9960 + 4ull * block, programOffset);
  put16(program, programOffset, static_cast<std::uint16_t>(words.size()));
  for (std::size_t k = 0; k < words.size(); ++k) put16(program, programOffset + 2 + 2 * k, words[k]);
}

namespace {

std::uint32_t putNode(std::vector<std::uint8_t>& program, std::uint32_t at, const ArcadeRegions::Node& n) {
  ArcadeRegions::put32(program, at, n.model);
  for (int i = 0; i < 3; ++i) ArcadeRegions::putF(program, at + 4 + 4 * i, n.offset[std::size_t(i)]);
  ArcadeRegions::put32(program, at + 16, n.flags);
  ArcadeRegions::put32(program, at + 20, std::uint32_t(n.part));
  ArcadeRegions::put32(program, at + 24, std::uint32_t(n.children.size()));
  std::uint32_t next = at + 28 + 4 * std::uint32_t(n.children.size());
  for (std::size_t c = 0; c < n.children.size(); ++c) {
    ArcadeRegions::put32(program, at + 28 + 4 * c, next);
    next = putNode(program, next, n.children[c]);
  }
  return next;
}

void putName(std::vector<std::uint8_t>& program, std::uint64_t entry, std::uint32_t at, const std::string& name) {
  ArcadeRegions::put32(program, entry, at);
  std::vector<std::uint8_t> bytes(name.begin(), name.end());
  bytes.push_back(0);
  ArcadeRegions::putBytes(program, at, bytes);
}

}  // namespace

std::uint32_t ArcadeRegions::skeleton(int type, std::int32_t partCount, std::uint32_t programOffset,
                                      const Node& root, std::uint8_t secondLayer) {
  put32(program, kSkeletonTable + 4ull * type, programOffset);
  put32(program, kPartCountTable + 4ull * type, std::uint32_t(partCount));
  put8(program, kSecondLayerTable + std::uint64_t(type), secondLayer);
  return putNode(program, programOffset, root);
}

void ArcadeRegions::motion(int j, std::uint32_t address, std::int32_t frames, bool freeJoints) {
  put32(program, kMotionTable + 4ull * j, address);
  put32(program, kFrameCountTable + 4ull * j, std::uint32_t(frames));
  put8(program, kFreeJointTable + std::uint64_t(j), freeJoints ? 1 : 0);
}

void ArcadeRegions::motionFrames(std::uint32_t address, const std::vector<Frame>& frames) {
  std::vector<std::uint8_t>& region = (address >> 24) == 2 ? data : program;
  std::uint64_t at = (address >> 24) == 2 ? address - kDataBase : address;
  for (const Frame& f : frames) {
    for (int i = 0; i < 3; ++i) putF(region, at + 4 * std::uint64_t(i), f.root[std::size_t(i)]);
    for (std::size_t c = 0; c < f.angles.size(); ++c)
      for (int k = 0; k < 3; ++k) put16(region, at + 12 + 6 * c + 2 * std::uint64_t(k), std::uint16_t(f.angles[c][std::size_t(k)]));
    at += (6 * f.angles.size() + 15) & ~std::size_t(3);
  }
}

void ArcadeRegions::bodyName(int type, std::uint32_t programOffset, const std::string& name) {
  putName(program, kBodyNameTable + 4ull * type, programOffset, name);
}

void ArcadeRegions::motionName(int j, std::uint32_t programOffset, const std::string& name) {
  putName(program, kMotionNameTable + 4ull * j, programOffset, name);
}

void ArcadeRegions::partClasses(int type, int part, const std::array<std::int8_t, 8>& classes) {
  for (int k = 0; k < 8; ++k)
    put8(program, kPartTable + 248ull * type + 8ull * part + std::uint64_t(k), std::uint8_t(classes[std::size_t(k)]));
}

void ArcadeRegions::attractOrder(const std::vector<std::pair<int, int>>& next) {
  // The next-mode tables' pointers, one a region, all at one order here.
  constexpr std::uint32_t kTables = 0xA9630, kOrder = 0xA9700;
  for (std::uint32_t region = 0; region < 8; ++region) put32(program, kTables + 4 * region, kOrder);
  for (const auto& [mode, following] : next)
    put8(program, kOrder + static_cast<std::uint32_t>(mode), static_cast<std::uint8_t>(following));
}

void ArcadeRegions::solidTextTiles() {
  put16(program, kTextColours + 2, 0x7FFF);
  for (std::uint64_t ch = ' '; ch <= '~'; ++ch)
    for (std::uint64_t word = 0; word < 16; ++word) put16(data, kTextTiles + 32 * ch + 2 * word, 0x1111);
}

void ArcadeRegions::startScript(const std::vector<std::uint32_t>& operations,
                                const std::vector<std::uint32_t>& script,
                                const std::vector<std::uint32_t>& starters) {
  if (script.size() > kScriptWords) throw std::logic_error("an event script longer than the builder lays out");
  const std::vector<std::uint32_t>& started = starters.empty() ? std::vector<std::uint32_t>{kScriptStart} : starters;
  for (std::size_t k = 0; k < started.size(); ++k) put32(program, kStartList + 4 * k, started[k]);
  put32(program, kStartList + 4 * started.size(), 0);
  for (std::size_t n = 0; n < operations.size(); ++n) put32(program, kEventOperations + 4 * (n + 1), operations[n]);
  for (int c = 0; c < kChapters; ++c) put32(program, kEventLists + 4 * std::uint64_t(c), kAreaList);
  for (int a = 0; a < kAreas; ++a) put32(program, kAreaList + 4 * std::uint64_t(a), kEventList);
  for (int e = 0; e < kEvents; ++e) put32(program, kEventList + 4 * std::uint64_t(e), kScript);
  for (std::size_t k = 0; k < script.size(); ++k) put32(program, kScript + 4 * k, script[k]);
}

void ArcadeRegions::openingScene() {
  constexpr std::uint32_t kScene = 0;
  constexpr std::uint32_t kFirstStep = 0x4BAB0;  // the scene's first step routine
  // The set-ups the camera's reset runs, the scenes' first steps, the scene
  // job's start routine.
  constexpr std::uint64_t kSetups = 0xAB460, kSceneTable = 0xC0C60;
  constexpr std::uint32_t kSceneJob = 0x2CF80;
  constexpr std::uint32_t kSceneJobType = 18;  // one parameter: the scene
  constexpr std::uint32_t kCameraMode = 1;     // the camera's reset sets it
  // Chapter 1's own areas, events and script, after the builder's.
  constexpr std::uint64_t kSceneAreas = kAfterScript, kSceneEvents = kSceneAreas + 4 * kAreas;
  constexpr std::uint64_t kSceneScript = kSceneEvents + 4 * kEvents;

  // Every chapter's script waits (operation 2); chapter 1's first queues the
  // scene job (operation 1). The chapter's start starts the event script,
  // then the camera's task.
  startScript({kCameraJob, kWaitFrames}, {2, kForever}, {kScriptStart, kCameraStart});
  for (int a = 0; a < kAreas; ++a) put32(program, kSceneAreas + 4 * std::uint64_t(a), kSceneEvents);
  for (int e = 0; e < kEvents; ++e) put32(program, kSceneEvents + 4 * std::uint64_t(e), kSceneScript);
  const std::uint32_t script[] = {1, kSceneJobType, kScene, 2, kForever};
  for (std::size_t k = 0; k < std::size(script); ++k) put32(program, kSceneScript + 4 * k, script[k]);
  put32(program, kEventLists, kSceneAreas);
  put32(program, kCameraModeRoutines + 4 * kCameraMode, kRunJobs);
  for (std::uint32_t slot = 0; slot < 6; ++slot) put32(program, kCameraSlotRoutines + 4 * slot, kEmpty);
  put32(program, kSetups, kEmpty);                          // mode 0, sub-mode 0
  put32(program, kSetups + 36 * kCameraMode + 4, kEmpty);  // mode 1, sub-mode 1
  put32(program, kCameraJobStarts + 4 * kSceneJobType, kSceneJob);
  put32(program, kSceneTable + 4 * kScene, kFirstStep);
}

void ArcadeRegions::fight() {
  // The program's tables: the seat states, the game over map's start list,
  // and the camera's scripted set-ups and frames.
  constexpr std::uint32_t kSeatStates = 0xA8790, kMapStarters = 0xC5440;
  constexpr std::uint32_t kScriptedSetups = 0xAB4A8, kScriptedFrames = 0xAB3F0;
  // Each seat state's routine and whether a seat in it is out of the game:
  // 1 continued, 2 rejoining, 3 joining, 4 out of lives, 5 in play, 6 game
  // over, 7 idle, 9 waiting.
  const struct {
    std::uint32_t state, routine;
    bool out;
  } states[] = {{0, 0x347A0, true},  {1, 0x4F80, false}, {2, 0x4FE0, false}, {3, 0x4FF0, false}, {4, 0x5260, true},
                {5, 0x50B0, false},  {6, 0x5470, true},  {7, 0x55B0, true},  {8, 0x347A0, true},  {9, 0x5620, true}};
  for (const auto& s : states) {
    put32(program, kSeatStates + 8 * s.state, s.routine);
    put8(program, kSeatStates + 8 * s.state + 4, s.out ? 1 : 0);
  }
  // The game over's route map: its route task, which ends the map, and a
  // route of one step on every row of every chapter (a segment, then the
  // end of the row's list).
  put32(program, kMapStarters, 0x5D4D0);
  constexpr std::uint32_t kSegments = 0xC1810, kSegmentRowBytes = 192, kSegmentRows = 4 * 20;
  for (std::uint32_t at = kSegments - kSegmentRowBytes; at < kSegments + kSegmentRowBytes * kSegmentRows;
       at += kSegmentRowBytes) {
    put16(program, at + 4, 1);
    put16(program, at + 12, 0xFFFF);
  }
  // Routines: the spawn and next-event operations; camera job 33 and its
  // idle frame.
  constexpr std::uint32_t kSpawn = 0x315C0, kNextEvent = 0x67A90;
  constexpr std::uint32_t kFightJob = 0x2CEF0, kIdle = 0x2C050;
  constexpr std::uint32_t kSlug = 141;
  // The script: the camera job (type 33, two parameter words: mode 0), the
  // spawn of the two slugs, a wait of 150 frames (past a hit's
  // invulnerability), then the next event, which is this script again. The
  // chapter's start makes the players', camera, attack-slot and event tasks.
  startScript({kSpawn, kCameraJob, kWaitFrames, kNextEvent},
              {kOpCameraJob, 33, 0, 0, kOpSpawn, kRecords, kRecords + kRecordBytes, 0xFFFFFFFFu, kOpWaitFrames, 150,
               kOpNextEvent},
              {0x5D30, kCameraStart, 0x31D40, kScriptStart});
  // The camera runs its jobs; job 33 in scripted mode 0 turns to the fight
  // and leaves the camera where it is.
  put32(program, kCameraModeRoutines + 4, kRunJobs);
  put32(program, kCameraSlotRoutines, kEmpty);
  put32(program, kCameraJobStarts + 4 * 33, kFightJob);
  put32(program, kScriptedSetups, kEmpty);
  put32(program, kScriptedFrames, kIdle);
  put32(program, kSpawnRoutines + 4 * kSlug, kSlugStart);
  // The slugs' records: the kind, 20 in front of the camera (which looks
  // along x), no placement by the matrix, one point of life, and set-up 0
  // or 1: with two players the first leaps at seat 2, the second (60 frames
  // later) at seat 1; with one, both at the player.
  for (std::uint32_t setup = 0; setup < 2; ++setup) {
    const std::uint32_t record = kRecords + kRecordBytes * setup;
    put32(program, record, kSlug);
    putF(program, record + 8, -20.0f);
    put16(program, record + 34, 1);
    put8(program, record + 37, static_cast<std::uint8_t>(setup));
  }
}

void ArcadeRegions::chapterOneBoss() {
  fight();
  // The extended spawn ENTBE as operation 5, after the fight's four.
  constexpr std::uint32_t kOpSpawnExtended = 5, kSpawnExtended = 0x319C0;
  // The boss's kind and its entry routine; the area of chapter 1 where the
  // boss's time attack starts.
  constexpr std::uint32_t kBoss = 140, kBossEntry = 0x97880, kBossArea = 19;
  // The camera's path job and its start routine, the fight's job; the path
  // and the title card's.
  constexpr std::uint32_t kPathJob = 64, kPathStart = 0x2CAD0, kFightJob = 33, kPath = 1, kTitlePath = 32;
  // Chapter 1's areas, the boss area's events, its script, the boss's
  // spawn record with its act script, after the fight's records.
  constexpr std::uint64_t kChapterAreas = kAfterScript + 0x100, kBossEvents = kChapterAreas + 4 * kAreas;
  constexpr std::uint64_t kBossScript = kBossEvents + 4 * kEvents;
  constexpr std::uint64_t kRecord = kBossScript + 0x100, kActScripts = kRecord + 0x40, kActs = kActScripts + 0x10;

  put32(program, kEventOperations + 4 * kOpSpawnExtended, kSpawnExtended);
  put32(program, kCameraJobStarts + 4 * kPathJob, kPathStart);
  put32(program, kSpawnRoutines + 4 * kBoss, kBossEntry);
  for (int a = 0; a < kAreas; ++a) put32(program, kChapterAreas + 4 * std::uint64_t(a), kEventList);
  put32(program, kChapterAreas + 4 * kBossArea, kBossEvents);
  put32(program, kBossEvents, kBossScript);
  for (int e = 1; e < kEvents; ++e) put32(program, kBossEvents + 4 * std::uint64_t(e), kScript);
  put32(program, kEventLists, kChapterAreas);
  // The boss first, so that its title card waits when the camera comes to
  // frame 390; the path job (from frame 0 to 395 on path 1, no flags), then
  // the fight.
  const std::uint32_t script[] = {kOpSpawnExtended, kRecord, 0xFFFFFFFFu,
                                  kOpWaitFrames,    2,
                                  kOpCameraJob,     kPathJob, 0, 395, kPath, 0,
                                  kOpCameraJob,     kFightJob, 0, 0,
                                  kOpWaitFrames,    250,
                                  kOpNextEvent};
  for (std::size_t k = 0; k < std::size(script); ++k) put32(program, kBossScript + 4 * k, script[k]);
  // The record: the kind, no flags, on the floor 20 in front of the camera,
  // 480 points of life; the spawn parameters: armour and hold hit points,
  // no distance or point table, and act script 0, whose one entry (act 10)
  // keeps the boss standing.
  put32(program, kRecord, kBoss);
  putF(program, kRecord + 8, -20.0f);
  put16(program, kRecord + 32, 480);
  put16(program, kRecord + 36, 200);
  put16(program, kRecord + 38, 100);
  put32(program, kRecord + 48, kActScripts);
  put32(program, kActScripts, kActs);
  put16(program, kActs + 8, 10);
  put16(program, kActs + 16, 0xFFFF);
  // The path: every channel a block of two keys (frames -1 and 1000) of one
  // value, the eye at the origin, the look point at x -20.
  copro.assign(0x400, 0);
  constexpr std::uint32_t kChannels = 40, kStill = 48, kAhead = 60;
  put32(copro, 4 * kPath, kChannels);
  put32(copro, 4 * kTitlePath, kChannels);
  for (std::uint32_t j = 0; j < 8; ++j) put32(copro, 4 * (kChannels + j), j == 3 ? kAhead : kStill);
  for (const auto& [block, value] : {std::pair{kStill, 0.0f}, std::pair{kAhead, -20.0f}}) {
    put32(copro, 4 * block, 1);  // two keys, no search depth
    putF(copro, 4 * (block + 1), -1.0f);
    putF(copro, 4 * (block + 2), value);
    putF(copro, 4 * (block + 5), 1000.0f);
    putF(copro, 4 * (block + 6), value);
  }
}

std::uint32_t ArcadeRegions::programWord(std::uint64_t at) const {
  return std::uint32_t(program.at(at)) | std::uint32_t(program.at(at + 1)) << 8 |
         std::uint32_t(program.at(at + 2)) << 16 | std::uint32_t(program.at(at + 3)) << 24;
}

void ArcadeRegions::appendStarter(std::uint32_t routine) {
  std::uint64_t end = kStartList;
  while (programWord(end) != 0) end += 4;
  put32(program, end, routine);
  put32(program, end + 4, 0);
}

void ArcadeRegions::inputTask() {
  constexpr std::uint32_t kInputStart = 0x5DA0;
  appendStarter(kInputStart);
}

void ArcadeRegions::shootableFight() {
  fight();
  // Routines: camera job 32, which puts the camera at a pose of its table;
  // the letterbox task's start.
  constexpr std::uint32_t kPoseJob = 0x2CA30, kLetterboxStart = 0x44AF0;
  // The poses: eye x, y, z and angles about x, y, z, six words each.
  constexpr std::uint64_t kPoses = 0xAB550;
  constexpr std::uint32_t kQuarterTurn = 0x4000;
  // Pose 0: at the origin, a quarter turn about y, looking along -x.
  put32(program, kPoses + 16, kQuarterTurn);
  put32(program, kCameraJobStarts + 4 * 32, kPoseJob);
  inputTask();
  appendStarter(kLetterboxStart);
  // The pose job (two parameter words: one frame, pose 0) before the fight's
  // own script.
  const std::uint32_t poseJob[] = {kOpCameraJob, 32, 1, 0};
  std::vector<std::uint32_t> script;
  for (std::uint64_t k = 0; k + std::size(poseJob) < kScriptWords; ++k) script.push_back(programWord(kScript + 4 * k));
  for (std::size_t k = 0; k < std::size(poseJob); ++k) put32(program, kScript + 4 * k, poseJob[k]);
  for (std::size_t k = 0; k < script.size(); ++k) put32(program, kScript + 4 * (std::size(poseJob) + k), script[k]);
}

void ArcadeRegions::endingAfterChapter4() {
  // The game mode's sub-mode routines: 7 the ending's start, 8 its frames.
  constexpr std::uint64_t kSubModeRoutines = 0xAB1E0;
  constexpr std::uint32_t kEndingStart = 0x35160, kEnding = 0x352A0;
  // The ending's starter list, the route tables (a word a chapter: its
  // 16-byte rows; type 2 goes on to the next sub-list), the default
  // ranking table, the name entry's starter list, its board's models and
  // the banned names.
  constexpr std::uint64_t kEndingStarters = 0xAC280, kRouteTables = 0xAAF80, kDefaultTable = 0xAA4A0;
  constexpr std::uint64_t kNameStarters = 0xC5470, kBoardModels = 0xC5480, kBanned = 0x5E520;
  constexpr std::uint32_t kNameRoutines[] = {0x5D7B0, 0x5D7D0, 0x5DE10, 0x5DF20, 0x5E180};
  constexpr std::uint32_t kEnd = 0xFFFFFFFFu;
  constexpr int kChapter4 = 3, kEndingChapter = 6;
  // Their lists, after what the fight lays beside its script.
  constexpr std::uint64_t kLists = kAfterScript + 0x100;
  constexpr std::uint64_t kChapter4Areas = kLists, kChapter4Events = kLists + 0x10;
  constexpr std::uint64_t kEndingAreas = kLists + 0x20, kEndingEvents = kLists + 0x30, kEndingScript = kLists + 0x40;
  constexpr std::uint64_t kRoutes = kLists + 0x50;

  put32(program, kSubModeRoutines + 4 * 7, kEndingStart);
  put32(program, kSubModeRoutines + 4 * 8, kEnding);
  // Chapter 4: one area whose events are the fight (the first event) and
  // the end of the list; its route goes on to the next area, which is none.
  put32(program, kEventLists + 4 * kChapter4, kChapter4Areas);
  put32(program, kChapter4Areas, kChapter4Events);
  put32(program, kChapter4Areas + 4, kEnd);
  for (std::uint64_t e = 0; e < 2; ++e) put32(program, kChapter4Events + 4 * e, kScript);
  put32(program, kChapter4Events + 8, kEnd);
  put32(program, kRoutes, 2);
  put32(program, kRouteTables + 4 * kChapter4, kRoutes);
  // The ending: its starter list starts the event script, whose one event
  // goes on to the next at once; the same route ends the list.
  put32(program, kEndingStarters, kScriptStart);
  put32(program, kEndingStarters + 4, 0);
  put32(program, kEventLists + 4 * kEndingChapter, kEndingAreas);
  put32(program, kEndingAreas, kEndingEvents);
  put32(program, kEndingAreas + 4, kEnd);
  for (std::uint64_t e = 0; e < 2; ++e) put32(program, kEndingEvents + 4 * e, kEndingScript);
  put32(program, kEndingEvents + 8, kEnd);
  put32(program, kEndingScript, kOpNextEvent);
  put32(program, kRouteTables + 4 * kEndingChapter, kRoutes);
  // The default table: "VSK" with 1000 down to 100 points, grade 7.
  for (std::uint64_t r = 0; r < 10; ++r) {
    const std::uint64_t row = kDefaultTable + 12 * r;
    putBytes(program, row, {'V', 'S', 'K', 0});
    put32(program, row + 4, 7);
    put32(program, row + 8, static_cast<std::uint32_t>(1000 - 100 * r));
  }
  // The name entry: its tasks, the board's letters A to Z, the marks . - ? !,
  // backspace, blank and END, and no banned name.
  for (std::size_t k = 0; k < std::size(kNameRoutines); ++k) put32(program, kNameStarters + 4 * k, kNameRoutines[k]);
  put32(program, kNameStarters + 4 * std::size(kNameRoutines), 0);
  std::uint32_t board = 0;
  for (std::uint32_t c = 'A'; c <= 'Z'; ++c) put32(program, kBoardModels + 4 * board++, 2714 + c);
  for (std::uint32_t m = 2762; m <= 2768; ++m) put32(program, kBoardModels + 4 * board++, m);
  put8(program, kBanned, 0xFF);
}

void ArcadeRegions::survivalArena() {
  fight();
  // The routine of WAIT_ENNUM, operation 5 of the script, which waits for
  // the count of creatures to fall to its operand.
  constexpr std::uint32_t kWaitCount = 0x66D00, kOpWaitCount = 5;
  // The slug's paths, nine (x, z) points a set-up.
  constexpr std::uint32_t kSlugPaths = 0xC5590, kPathPoints = 9;
  constexpr std::uint32_t kStanding = 0;  // a standing kind, the one the arena's rounds spawn
  // Chapter 1's areas, area 1's events, their script (of 16 words at most)
  // and its spawn record, after the fight's records.
  constexpr std::uint32_t kArenaAreas = kRecords + 2 * kRecordBytes, kArenaEvents = kArenaAreas + 4 * kAreas;
  constexpr std::uint32_t kArenaScript = kArenaEvents + 4 * kEvents, kArenaRecord = kArenaScript + 4 * 16;
  const std::uint32_t script[] = {kOpCameraJob, 33, 0, 0, kOpSpawn, kArenaRecord, 0xFFFFFFFFu,
                                  kOpWaitCount, 0, kOpNextEvent};
  put32(program, kEventOperations + 4 * kOpWaitCount, kWaitCount);
  put32(program, kEventLists, kArenaAreas);
  for (int a = 0; a < kAreas; ++a)
    put32(program, kArenaAreas + 4 * std::uint64_t(a), a == 1 ? kArenaEvents : static_cast<std::uint32_t>(kEventList));
  for (int e = 0; e < kEvents; ++e) put32(program, kArenaEvents + 4 * std::uint64_t(e), kArenaScript);
  for (std::size_t k = 0; k < std::size(script); ++k) put32(program, kArenaScript + 4 * k, script[k]);
  // The standing creature: 150 in front of the camera, one point of life.
  put32(program, kArenaRecord, kStanding);
  putF(program, kArenaRecord + 8, -150.0f);
  put16(program, kArenaRecord + 34, 1);
  put32(program, kSpawnRoutines + 4 * kStanding, kSlugStart);
  // Both set-ups' paths run straight along x from 100 in front of the
  // camera to 20 in front of it.
  for (std::uint32_t setup = 0; setup < 2; ++setup)
    for (std::uint32_t k = 0; k < kPathPoints; ++k)
      putF(program, kSlugPaths + 72 * setup + 8 * k, -100.0f + 10.0f * static_cast<float>(k));
  // The part records' groups, each ended at its first row: the boot's walk
  // of a group without its end runs on into the rows after it, where it
  // would take these records' words for part numbers.
  constexpr std::uint32_t kPartRecords = 0x1359B0, kPartGroups = 94, kPartGroupBytes = 900;
  for (std::uint32_t g = 0; g < kPartGroups; ++g) put32(program, kPartRecords + kPartGroupBytes * g, 0xFFFFFFFFu);
}

void ArcadeRegions::write(const std::string& dir) const {
  save(dir + "/maincpu.bin", program);
  save(dir + "/main_data.bin", data);
  save(dir + "/polygons.bin", polygons);
  save(dir + "/textures.bin", textures);
  if (!copro.empty()) save(dir + "/copro_data.bin", copro);
}

}  // namespace vesk::test
