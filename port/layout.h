// The arcade program's memory layout: the addresses that the game logic and
// its host share between their files. The game-logic class is a template over
// the layout; the live game uses A.
//
// An address of work memory (0x500000-0x5FFFFF) that two files use is named
// here once, grouped by subject; a file's private addresses stay in that file.
// Words are 32-bit unless a line says otherwise.
#pragma once

#include <cstdint>

#include "port/body_layout.h"
#include "port/hostage_layout.h"
#include "port/prop_layout.h"

namespace vesk::port {

struct A : BodyLayout, HostageLayout, PropLayout {
  // Work memory: 1 MB from its base.
  static constexpr std::uint32_t kWorkRam = 0x500000;
  static constexpr std::uint32_t kWorkRamBytes = 0x100000;
  // The game heap: a permanent list head, the blocks, a permanent end mark.
  static constexpr std::uint32_t kHeapBase = 0x543B00;
  static constexpr std::uint32_t kHeapEnd = 0x600000;
  // The task system.
  static constexpr std::uint32_t kTaskSerial = 0x5122A4;
  static constexpr std::uint32_t kCurrentTask = 0x5122A8;
  static constexpr std::uint32_t kCurrentGroup = 0x512330;
  static constexpr std::uint32_t kTaskTag = 0x80018691;  // in every live task record
  // Program routines with a fixed role in the task system.
  static constexpr std::uint32_t kGroupStart = 0x14CE0;  // runs a group's start list
  static constexpr std::uint32_t kGroupEnd = 0x14E70;    // ends a walk
  static constexpr std::uint32_t kNoExit = 0x14E90;      // the default exit routine
  static constexpr std::uint32_t kTaskUnlink = 0x15110;  // removes an exited task
  // The scratch area of local_alloc, mapped by the host.
  static constexpr std::uint32_t kLocalScratch = 0x700000;

  // Modes: the mode word (16-bit: 3 the attract demo, 4 the game, 5 game
  // over), the mode's sub-mode word (16-bit; is_demo reads 32 bits), and the
  // status flags, whose bit 1 every mode change sets.
  static constexpr std::uint32_t kMode = 0x51F494;
  static constexpr std::uint32_t kSubMode = 0x51F4C8;
  static constexpr std::uint32_t kModeFlags = 0x51F564;
  // Frame counters: the game's (blinking and animation), the sprite frame
  // (bit 0 blinks), and a second one that a chapter start clears.
  static constexpr std::uint32_t kFrameCounter = 0x51F428;
  static constexpr std::uint32_t kSpriteFrame = 0x51F420;
  static constexpr std::uint32_t kFrameCounter2 = 0x51F794;
  // The character set word; 7 prints the seats' scores as text too.
  static constexpr std::uint32_t kCharacterSet = 0x51F42C;
  // The region byte (0 the main region's texts and sprites), set from the
  // cabinet setting at boot.
  static constexpr std::uint32_t kRegion = 0x51F791;
  // The arcade random numbers' state.
  static constexpr std::uint32_t kRandState = 0x53E380;

  // The players: a 204-byte record a seat (+0 the player state, 5 in play;
  // +8 the score), seats 0 and 1 in one place, seats 2 and 3 in another.
  static constexpr std::uint32_t kSeats = 0x51F284;
  static constexpr std::uint32_t kSeatsExtra = 0x50C104;
  static constexpr std::uint32_t kSeatBytes = 204;
  // A byte every 204 from here: the seat a record speaks for (boot clears
  // seat 0's).
  static constexpr std::uint32_t kSeatNumbers = 0x51F280;
  // The players' input source (1 while the arcade's own recorded streams
  // feed the attract demo and the lesson, 0 for live guns) and the shot state
  // byte (2 on a live input frame).
  static constexpr std::uint32_t kDemoPlayback = 0x51F5E8;
  static constexpr std::uint32_t kShotState = 0x51F5EC;
  // The cut scenes' letterbox bars: the state asked for and the state they
  // are in (bytes), which are also the HUD's phase (1 to 6) of this frame
  // and of the previous one; and the done flag of the bars' moves (a byte,
  // nonzero: the start prompts are drawn in the seats' frames).
  static constexpr std::uint32_t kLetterboxTarget = 0x51F4B4;
  static constexpr std::uint32_t kLetterboxState = 0x51F4B5;
  static constexpr std::uint32_t kLetterboxDone = 0x512080;
  // The chapter end's go-ahead word: 1 when the chapter end may proceed.
  static constexpr std::uint32_t kChapterEndGo = 0x53E0B0;
  // The seats' frames of invulnerability left (words; seats 2 and 3 in the
  // four-seat region).
  static constexpr std::uint32_t kInvuln = 0x51F5E0;
  static constexpr std::uint32_t kInvulnExtra = 0x50C348;
  // The difficulty adjustment of play (a signed byte; -1 for every hit a
  // player takes); the seat in play while only one plays (a byte).
  static constexpr std::uint32_t kDifficultyAdjust = 0x51F618;
  static constexpr std::uint32_t kLoneSeat = 0x51F700;
  // The screen shake after a hit: frames left, and the view's offsets
  // (words).
  static constexpr std::uint32_t kShakeTimer = 0x51F60C;
  static constexpr std::uint32_t kShakeX = 0x51F610;
  static constexpr std::uint32_t kShakeY = 0x51F614;
  // Players in play and players present (16-bit each; the event scripts test
  // the second), and the four credit words of the coin logic.
  static constexpr std::uint32_t kPlayersInPlay = 0x51F4A0;
  static constexpr std::uint32_t kPlayersPresent = 0x51F4A4;
  // Set when a waiting seat has just joined (or come back into play).
  static constexpr std::uint32_t kSeatJoined = 0x51F430;
  // The players present when the play ended (16-bit), read as the row of the
  // seats' body offsets; bytes: seat 0's and seat 1's end of play is to be
  // booked.
  static constexpr std::uint32_t kPresentAtEnd = 0x51F4A8;
  static constexpr std::uint32_t kPlayEndBooked = 0x51F9B0;
  // The ending's window: the left and right edges of the view in screen
  // pixels, which the picture panel moves.
  static constexpr std::uint32_t kEndingWindowLeft = 0x53E394;
  static constexpr std::uint32_t kEndingWindowRight = 0x53E398;
  static constexpr std::uint32_t kCredits = 0x51F4B8;
  // Coins and starts: free play (1), separate credits a seat (nonzero; else
  // only the first credit word counts), the credits a start and a continue
  // cost (0 to 5), all set from the settings at boot; the seats' life slots
  // (10 bytes a seat: a lit byte and a loss-animation counter a slot); the
  // start lamps (16-bit, 28 bytes a seat: bit 0 lit).
  static constexpr std::uint32_t kFreePlay = 0x51FDB8;
  static constexpr std::uint32_t kSeparateCredits = 0x51FDBC;
  static constexpr std::uint32_t kStartPrice = 0x51F604;
  static constexpr std::uint32_t kContinuePrice = 0x51F608;
  static constexpr std::uint32_t kLifeSlots = 0x51F5C0;
  static constexpr std::uint32_t kStartLamps = 0x51F4E0;
  // Two words of the running mode that every mode change clears.
  static constexpr std::uint32_t kModeWordA = 0x51F338;
  static constexpr std::uint32_t kModeWordB = 0x51F404;
  // The four-seat region (0x50C000-0x50CD1F, seats 2 and 3): its magic word
  // once prepared ("4CP4") and the substitution marker (a byte, 1 while the
  // character set word is 3 for play by seats 2 and 3 alone).
  static constexpr std::uint32_t kCoopMagic = 0x50C000;
  static constexpr std::uint32_t kCoopStamp = 0x34504334;
  static constexpr std::uint32_t kCoopSubstituted = 0x50C00C;
  // The 14 body slots: record addresses of the people on stage, 0 when free.
  static constexpr std::uint32_t kBodySlots = 0x51F440;
  // The body types of seats 0 and 1 (a word each).
  static constexpr std::uint32_t kSeatBodyTypes = 0x51F438;
  // Set by the car as it stops; the first cut scene of the seats waits for it.
  static constexpr std::uint32_t kCarStopped = 0x543390;
  // The most lives any seat starts with and the lives a seat starts with
  // (bytes), from the lives setting.
  static constexpr std::uint32_t kMostLives = 0x51F5B0;
  static constexpr std::uint32_t kStartLives = 0x51F5B1;
  // The difficulty setting (16-bit, 0 to 4) and the game logic's difficulty
  // value made from it at a chapter start (16-bit, signed).
  static constexpr std::uint32_t kDifficultySetting = 0x51F490;
  static constexpr std::uint32_t kDifficultyValue = 0x51F492;
  // The two rescue counters (16-bit each).
  static constexpr std::uint32_t kRescueCounters = 0x51F424;
  // The seat a researcher's rescue credits (0, 1, 2 a random seat, other
  // none); the human entries of the people list, packed from the front.
  static constexpr std::uint32_t kRescuerWord = 0x5207B0;
  static constexpr std::uint32_t kHumansList = 0x520830;
  // The camera's position in the world (three floats).
  static constexpr std::uint32_t kCameraPosition = 0x51F250;
  // The camera's sub-mode (the camera-drive mode that the event scripts set)
  // and the next one, which becomes current at the end of a camera frame.
  static constexpr std::uint32_t kCameraDriveMode = 0x51F630;
  // The camera record's current job (a routine address).
  static constexpr std::uint32_t kCameraJob = 0x51EAFC;
  static constexpr std::uint32_t kCameraNextDriveMode = 0x51F634;
  // The slot-2 follow case (0 to 5) and the in-game camera's behaviour.
  static constexpr std::uint32_t kCameraFollowCase = 0x51F63C;
  static constexpr std::uint32_t kCameraBehaviour = 0x51F640;
  // The enemy-left byte: an enemy left the stage, or the camera may move on.
  static constexpr std::uint32_t kEnemyLeft = 0x51F64D;
  // The camera's heading as the creatures read it (32-bit).
  static constexpr std::uint32_t kCameraYaw = 0x51EAC0;
  // The launch speed (float) and angle of a leap or a throw, set and read
  // in one frame.
  static constexpr std::uint32_t kLaunchSpeed = 0x5433D8, kLaunchAngle = 0x5433DC;
  // A tumbling body's eight box corners, 12 bytes each, as the host geometry
  // of PC Mode writes them.
  static constexpr std::uint32_t kTumbleCorners = 0x5434C0;
  // The corner a box rocks about (three floats).
  static constexpr std::uint32_t kTumblePivot = 0x5434B0;

  // The chapter's world: the camera's zone (byte); the zone table in use
  // (50 bytes a zone, placement indices ended by 0xFF) and each stage's own
  // table in the program data; the world table (24 bytes a placement index:
  // +0 the ID, +16 the fade mode, +20 the model list) and each chapter's in
  // the program data; the light in camera space (3 floats); per placement
  // index 0-79 the position in its model list and its fade level.
  static constexpr std::uint32_t kCameraZone = 0x51FDD4;
  static constexpr std::uint32_t kZoneTable = 0x5430B0;
  static constexpr std::uint32_t kStageZoneTables = 0xC0BB0;
  static constexpr std::uint32_t kWorldTable = 0x5430B4;
  static constexpr std::uint32_t kChapterWorldTables = 0xC0BD0;
  // The cut scenes' messages: 96-byte records of two lines (line 1 from byte
  // 1, line 2 from byte 49; at +46 the frames left of the event when line 2
  // shows), and each event's length in frames, 12 bytes an event.
  static constexpr std::uint32_t kMessages = 0xCB300, kMessagesEnd = 0xD1300, kMessageBytes = 96;
  static constexpr std::uint32_t kLine2Left = 46;
  static constexpr std::uint32_t kEventFrames = 0xCADD2;
  static constexpr std::uint32_t kWorldLight = 0x5430C0;
  static constexpr std::uint32_t kPlacementListPos = 0x5430D0;
  static constexpr std::uint32_t kPlacementFade = 0x543210;

  // The running chapter: its number (byte, 0 is chapter 1) and its area, the
  // event number within it (byte); the head of its task group.
  static constexpr std::uint32_t kChapter = 0x51F9D1;
  static constexpr std::uint32_t kArea = 0x51F9D0;
  // The chapter-ended byte (the prologue's end request in the attract).
  static constexpr std::uint32_t kChapterEnded = 0x51F9D2;
  // The events played in each chapter (16 signed bytes a chapter, a
  // negative byte ends the list) and the entry count of the current one.
  static constexpr std::uint32_t kSceneHistory = 0x520720;
  static constexpr std::uint32_t kSceneHistoryLength = 16;
  static constexpr std::uint32_t kSceneHistoryCount = 0x520790;
  static constexpr std::uint32_t kChapterGroup = 0x53E080;
  // Play frames of the chapter, the chapter timer's enable word and the timer.
  static constexpr std::uint32_t kPlayFrames = 0x51F9D4;
  static constexpr std::uint32_t kChapterTimerOn = 0x51F9D8;
  static constexpr std::uint32_t kChapterTimer = 0x51F9DC;
  // The play clock, counted while its enable word is set.
  static constexpr std::uint32_t kPlayClock = 0x520714;
  static constexpr std::uint32_t kPlayClockOn = 0x520718;
  // The word the event operation BSFT sets (16-bit): while it is not 0 the
  // play clock stands and the hits players take leave the difficulty alone.
  static constexpr std::uint32_t kClockHold = 0x520798;
  // Hostages rescued in the chapter (16-bit).
  static constexpr std::uint32_t kHostagesRescued = 0x520796;
  // The event script: 256 item flag bytes, the event index byte and the
  // address of the operation being run.
  static constexpr std::uint32_t kItemFlags = 0x51E940;
  static constexpr std::uint32_t kEventIndex = 0x520704;
  static constexpr std::uint32_t kScriptOp = 0x52092C;
  // Program ROM: the routine of each event operation, by its number.
  static constexpr std::uint32_t kEventOperations = 0xC6510;
  // The interpreter's words: the pointer at which the loop last started an
  // operation, the current operation number, the wait flag (non-zero ends
  // the frame's loop), the route flag (byte), and the seat-in-play word that
  // the waits test.
  static constexpr std::uint32_t kScriptLast = 0x520930;
  static constexpr std::uint32_t kScriptOpNumber = 0x520914;
  static constexpr std::uint32_t kScriptWait = 0x520918;
  static constexpr std::uint32_t kRouteFlag = 0x51F270;
  static constexpr std::uint32_t kSeatInPlay = 0x543494;
  // Scene skipping: the skip flag (the rest of the scene is being skipped),
  // the skippable flag (a player may skip the stretch), the scene-skipped
  // flag, and the skip-request byte that a trigger pull sets while shots are
  // not live.
  static constexpr std::uint32_t kSkipping = 0x51F9E0;
  static constexpr std::uint32_t kSkippable = 0x520944;
  static constexpr std::uint32_t kSceneSkipped = 0x520948;
  static constexpr std::uint32_t kSkipRequest = 0x51F5F4;
  // The inline lists of the last CLTB and KGTB operations, each followed by
  // the last word the room lists copied from it.
  static constexpr std::uint32_t kRoomListA = 0x520934;
  static constexpr std::uint32_t kRoomListB = 0x52093C;
  // A byte the scripts set (NCHGCF) and a scene's start sets to 1.
  static constexpr std::uint32_t kSceneByte = 0x51FDD5;
  // The recorded input streams' read pointers: the lesson's and the attract
  // demo's.
  static constexpr std::uint32_t kLessonStream = 0x51F5F8;
  static constexpr std::uint32_t kDemoStream = 0x51F600;
  // Shooting: shots live (0 during scenes, where a pull asks for a skip),
  // ammunition in use, and the quiet flag (no shot effects and sounds).
  static constexpr std::uint32_t kShotsLive = 0x51F5F0;
  static constexpr std::uint32_t kAmmoInUse = 0x51F4B0;
  static constexpr std::uint32_t kQuiet = 0x51E8D8;
  // The shot resolution's 256 hit records of 36 bytes, sort pairs {key,
  // record} and the count of the shot being tested; the room-lists task, whose bytes +96 and +97 count the
  // stage's two scenery lists of polygon sets.
  static constexpr std::uint32_t kHitRecords = 0x53F070;
  static constexpr std::uint32_t kSortPairs = 0x53E870;
  static constexpr std::uint32_t kHitCount = 0x542074;  // hit records of the shot being tested
  static constexpr std::uint32_t kRoomTask = 0x520650;
  static constexpr std::uint32_t kSceneryListA = 0x51FE50;
  static constexpr std::uint32_t kSceneryListB = 0x520250;
  // The hit context of an enemy's frame: the part hit (a byte, the hit kind's
  // context of the last model step) and the damage its parts took (16-bit).
  static constexpr std::uint32_t kHitPart = 0x51FDB0;
  static constexpr std::uint32_t kFrameDamage = 0x51FDB2;
  // The enemies' shared words: the seat-target bytes (a byte a seat: an
  // enemy has chosen it), the group count of types 30 and 84, the byte the
  // event operation ATCMD sets (a lone player may be attacked from both
  // attack places), and the float of the high floor (bit-23 enemies stand
  // 15 below it).
  static constexpr std::uint32_t kSeatTargets = 0x5209A0;
  static constexpr std::uint32_t kGroupCount = 0x51FE34;
  static constexpr std::uint32_t kBothPlacesAttack = 0x51FE30;
  static constexpr std::uint32_t kHighFloor = 0x51EAB4;
  // The people list's slot records, 44 bytes a slot (an object's +742): +4
  // and +28 words, +40 flags (bit 2 while the slot's scripted enemy plays a
  // hit reaction).
  static constexpr std::uint32_t kSlotRecords = 0x51FB40;
  static constexpr std::uint32_t kSlotRecordBytes = 44;
  // The camera slots (340 bytes each; +100 the eye height, so slot 0's is
  // the high floor, +116 the angle about z) and the current slot's index.
  static constexpr std::uint32_t kCameraSlots = 0x51EA50;
  static constexpr std::uint32_t kCameraSlotBytes = 340;
  static constexpr std::uint32_t kCameraSlot = 0x51F620;
  // The seats' hit pop-up records (8 bytes a seat: +0 showing, +1 timer,
  // +2 x base, +3 kind, +4 the players when shown).
  static constexpr std::uint32_t kPopups = 0x51F480;
  // The attack place table: 16 entries of 20 bytes (+0 used, +4 the holder,
  // +8 the place's point x, y, z); places 0 and 1 are the attack places, 2
  // to 13 the waiting places, 14 and 15 overflow entries of the renumbering.
  // The queue operations keep to places 0 to 12.
  static constexpr std::uint32_t kAttackPlaces = 0x51F9F0;
  // The attackers listed this frame (13 entries of 8 bytes: +0 the distance
  // key, +4 the object), their count, the sort's buffer, and the count the
  // list had at the end of the previous frame.
  static constexpr std::uint32_t kAttackerList = 0x53E1C0;
  static constexpr std::uint32_t kAttackerCount = 0x53E230;
  static constexpr std::uint32_t kAttackerSort = 0x53E240;
  static constexpr std::uint32_t kAttackersBefore = 0x53E1B0;
  // The seed of the arcade's second random generator (the pack coin).
  static constexpr std::uint32_t kCrandSeed = 0x543AF0;
  // Enemies on the stage and enemies still fighting (16-bit each).
  static constexpr std::uint32_t kEnemyCount = 0x51FB30;
  static constexpr std::uint32_t kLiveEnemies = 0x520792;
  // The creatures leaping or diving at the players now (32-bit): bats, frogs
  // and the flying boss raise and lower it and keep their attacks within it.
  static constexpr std::uint32_t kAttackers = 0x5207A0;
  // The drips and vomit stream drawn over the dripping creatures' bodies:
  // a drip state byte per body role (0xFF idle, else the running drip's
  // frame; roles 2, 3 and 7 drip), the vomit state (5 vomiting, 6 once the
  // stream has run 40 frames) and the stream's frame count (signed). One set
  // for every creature that drips.
  static constexpr std::uint32_t kDrips = 0x543430, kVomitState = 0x543438, kVomitFrame = 0x543439;
  // The Hangedman on the stage now (its object; the swarm bats and the
  // captives follow it) and, in the ROM, the swarm's dive limits: rows of five
  // words by the players in play less one, a column by the boss's wave +800.
  static constexpr std::uint32_t kHangedman = 0x5433A0;
  static constexpr std::uint32_t kSwarmLimits = 0xC1120;
  // Stage flags the Hangedman raises: the fly-by has reached the camera
  // (the route spot's sparks end with it), the swarm bats are to fly off.
  static constexpr std::uint32_t kHangedmanReached = 0x51E9F3, kBatsLeave = 0x51EA05;
  // The agile creatures' status table (a word a status index: the state a
  // creature chose, -1 none) and their knives in flight (32-bit).
  static constexpr std::uint32_t kAgileStatus = 0x5207A8;
  static constexpr std::uint32_t kKnivesInFlight = 0x5207B4;
  // The moving room object's position now and in the frame before (three
  // floats each), which creatures riding it follow.
  static constexpr std::uint32_t kRoomObjectAt = 0x51E920, kRoomObjectBefore = 0x51E92C;
  // Camera paths: the current path (32-bit), the frames left on it (signed).
  static constexpr std::uint32_t kCameraPath = 0x51FE20;
  static constexpr std::uint32_t kCameraFramesLeft = 0x51F648;
  // The path walk of the scripted modes: its frame and end frame (signed),
  // its time (a float) and the path pose it moves (12 words laid out like a
  // camera slot's first ones: eye, angles, look point, second angles); the
  // pose's look point is the in-game camera's forward point. The word that
  // gives the mode-7 walk the path's height instead of the floor's.
  static constexpr std::uint32_t kCameraWalkFrame = 0x5209DC;
  static constexpr std::uint32_t kCameraWalkEnd = 0x5209E0;
  static constexpr std::uint32_t kCameraWalkTime = 0x5209EC;
  static constexpr std::uint32_t kCameraPathPose = 0x5209F0;
  static constexpr std::uint32_t kCameraWalkHeight = 0x520A24;
  // The in-game camera: the turn-back flag (a byte), the finish mode (a
  // signed byte, set by the script), the look weight and its override
  // (signed 16-bit, -1 none) and the camera-drive mark (1 once a seat
  // camera-drive mode is set up). kCameraHold at 1 forces behaviour 6.
  static constexpr std::uint32_t kCameraTurnBack = 0x51F64C;
  static constexpr std::uint32_t kCameraFinish = 0x51F64E;
  static constexpr std::uint32_t kCameraLookWeight = 0x51F654;
  static constexpr std::uint32_t kCameraLookOverride = 0x51F656;
  static constexpr std::uint32_t kCameraDriven = 0x51F658;
  // The turn to a point: the turn request, the return request and the
  // turn-active flag (bytes). The target pose (laid out like a slot's first
  // nine words): the path's eye and look point the camera eases toward; its
  // look point is the attack target.
  static constexpr std::uint32_t kCameraTurnRequest = 0x51F64F;
  static constexpr std::uint32_t kCameraReturnRequest = 0x51F650;
  static constexpr std::uint32_t kCameraTurnActive = 0x51F651;
  static constexpr std::uint32_t kCameraTargetPose = 0x51F6AC;
  // The camera job ring: its 16 entries, the run state, the job counter, the
  // read and the write index; and the camera mode word and the next one (2 the in-game
  // camera, stopped for a fight).
  static constexpr std::uint32_t kCameraRing = 0x5208D0;  // 16 job record addresses
  static constexpr std::uint32_t kCameraRun = 0x520910;
  static constexpr std::uint32_t kCameraJobs = 0x52091C;
  static constexpr std::uint32_t kCameraRingRead = 0x520920;
  static constexpr std::uint32_t kCameraRingWrite = 0x520924;
  static constexpr std::uint32_t kCameraMode = 0x51F628;
  static constexpr std::uint32_t kCameraNextMode = 0x51F62C;
  // The number of the loaded texture area.
  static constexpr std::uint32_t kTextureArea = 0x51F9B4;
  // The depth list of hittable objects: 256 entries of 12 bytes (+0 the depth
  // key, +4 the object), and its entry count.
  static constexpr std::uint32_t kDepthList = 0x541470;
  static constexpr std::uint32_t kDepthCount = 0x542070;
  // The boss life bar record: +0 up (byte), +6 the maximum (16-bit).
  static constexpr std::uint32_t kLifeBarUp = 0x543530;
  static constexpr std::uint32_t kLifeBarMaximum = 0x543536;
  // The boss registered for four-seat co-op: the seats counted (byte), the
  // addresses of its hit points and full hit points, and its full hit
  // points when registered.
  static constexpr std::uint32_t kBossCounted = 0x50C00E;
  static constexpr std::uint32_t kBossLife = 0x50C010, kBossLife2 = 0x50C014, kBossBase = 0x50C018;
  // Ror Azavedu: its 17 plate counters, the part of each role, the armour
  // hit word of the frame with the hit's position (three floats), and the
  // matrix each role class was last drawn with (48 bytes a class).
  static constexpr std::uint32_t kChariotPlates = 0x543A00;
  static constexpr std::uint32_t kChariotParts = 0x543A50;
  static constexpr std::uint32_t kChariotArmourHit = 0x5439E0;
  static constexpr std::uint32_t kChariotHitPosition = 0x5439F0;
  static constexpr std::uint32_t kChariotPartMatrices = 0x543650;
  // The Hermit: the address of its record; the camera word that its fight on
  // the wall sets to 2 (0 again once it is on the floor).
  static constexpr std::uint32_t kHermit = 0x543634;
  static constexpr std::uint32_t kHermitCamera = 0x51EBA0;
  // 1 while a boss's title card flies the camera: the in-game camera holds.
  static constexpr std::uint32_t kCameraHold = 0x51FE24;
  // The life the bar shows (signed 16-bit).
  static constexpr std::uint32_t kLifeBarShown = 0x54353A;
  // The continue count-down of a game's last seats, in 1/4096 steps.
  static constexpr std::uint32_t kContinueCountdown = 0x52071C;
  // The game-over route map's hold, counted down to 0.
  static constexpr std::uint32_t kGameOverHold = 0x5433E4;

  // Palettes and fades: the 32 slots of the vertical-blank callback list (0 a
  // free slot); the fade generation, raised by every fade start, and the fade
  // level (0 white .. 32 the source colours).
  static constexpr std::uint32_t kVblankList = 0x511FE0;
  // The next texture palette list to upload (a count, then its colour words).
  static constexpr std::uint32_t kTexturePaletteNext = 0x511F04;
  // Two images of palette bank 2: the one the palette restore copies back,
  // and the grey one the bank-2 upload copies.
  static constexpr std::uint32_t kBank2Saved = 0x51CCB0;
  static constexpr std::uint32_t kBank2Grey = 0x51D4B0;
  static constexpr std::uint32_t kFadeGeneration = 0x517CA0;
  static constexpr std::uint32_t kFadeLevel = 0x517CA4;
  // The palettes the fades work on: the source (planes at +0x1000) and the
  // faded copy (the same layout) that the fades and the ending's curve write.
  static constexpr std::uint32_t kPaletteSource = 0x512CA0;
  static constexpr std::uint32_t kPaletteFaded = 0x517CB0;
  // The uploads to colour memory: the full-palette request (16-bit) and its
  // counter; the colour-row request (0 while a routine rewrites the palettes,
  // 1 when done; the host reads its first byte) and its counter.
  static constexpr std::uint32_t kPaletteUploadRequest = 0x51F706;
  static constexpr std::uint32_t kPaletteUploads = 0x517CA8;
  static constexpr std::uint32_t kRowUploadRequest = 0x51E8C4;
  static constexpr std::uint32_t kRowUploads = 0x517CAC;
  // 16-bit flags: a fade is running; the faded palette is in use; the flush
  // to colour memory is held; the grey picture is up.
  static constexpr std::uint32_t kFadeRunning = 0x51F702;
  static constexpr std::uint32_t kFadedInUse = 0x51F704;
  static constexpr std::uint32_t kFlushHeld = 0x51F9EE;
  static constexpr std::uint32_t kGreyUp = 0x51F9AC;
  // The blood colour index byte (0..3); the program's colour word of each
  // index, and its list of the rainbow's colours (up to 90 words).
  static constexpr std::uint32_t kBlood = 0x51F9C0;
  static constexpr std::uint32_t kBloodColours = 0xAB110;
  static constexpr std::uint32_t kWaveColours = 0xAB120;
  // Sprite banks: 128 bank records of 16 bytes (+0 the first slot, -1 not
  // loaded; +10 the keep flag, 16-bit) and the 256 palettes of 16 colour
  // words of the 2D layer, palette p at 32 p.
  static constexpr std::uint32_t kSpriteBanks = 0x5123F0;
  static constexpr std::uint32_t kSpritePalettes = 0x515CA0;
  // The 2D layer's words: the image of its 16 register bytes that the frame
  // copies to the board, and a frame counter the 2D step raises (the prompts
  // blink by it).
  static constexpr std::uint32_t kLayerRegisterImage = 0x51E8F4;
  static constexpr std::uint32_t kSpriteClock = 0x51F560;
  // The text cursor of the printf (column, row; the left margin a newline
  // returns to) and the attribute or-ed into its cells, which the screen
  // reset clears with the three words after it.
  static constexpr std::uint32_t kTextColumn = 0x51F770;
  static constexpr std::uint32_t kTextRow = 0x51F774;
  static constexpr std::uint32_t kTextMargin = 0x51F9E8;
  static constexpr std::uint32_t kTextAttribute = 0x5123E0;
  // The animated colour words, copied into palette bank 2 from its word 1021
  // downward, and the animated colour of index 959.
  static constexpr std::uint32_t kPaletteAnimWords = 0x520664;
  static constexpr std::uint32_t kPaletteAnim959 = 0x5206E0;
  // The attract loop. The demo's run word (0 once its recorded play ends),
  // its clock and the index of the demo row to play next; the prologue's
  // task group and clock; the how-to-play screen's run word (the lesson
  // ends the screen by clearing it), the lesson's stage (byte), frame and
  // step counters (16-bit), life and shot icons (bytes); the ranking
  // screen's page timer and page (byte: 0, 5, then 10 to end).
  static constexpr std::uint32_t kDemoRunning = 0x53DE94;
  static constexpr std::uint32_t kDemoClock = 0x53DE90;
  static constexpr std::uint32_t kDemoIndex = 0x51F9BC;
  static constexpr std::uint32_t kPrologueGroup = 0x5123B0;
  static constexpr std::uint32_t kPrologueClock = 0x5123B4;
  static constexpr std::uint32_t kLessonRun = 0x53E0C4;
  static constexpr std::uint32_t kLessonStage = 0x53E0C8;
  static constexpr std::uint32_t kLessonFrames = 0x53E0CA;
  static constexpr std::uint32_t kLessonSteps = 0x53E0CC;
  static constexpr std::uint32_t kLessonLives = 0x53E0CE;
  static constexpr std::uint32_t kLessonShots = 0x53E0CF;
  static constexpr std::uint32_t kRankingPageTimer = 0x51E8B4;
  static constexpr std::uint32_t kRankingPage = 0x51E8B8;
  // The title screen's clock: frames since it began (its picture is whole
  // from 180 on).
  static constexpr std::uint32_t kTitleClock = 0x512294;
  // The recorded input streams advance while this word is set.
  static constexpr std::uint32_t kStreamAdvance = 0x51F5FC;
  // The title screen's trigger bits of players 1 and 2 (bit 0 of 16-bit
  // words); nonzero 16-bit: the title stops the sounds before it starts.
  static constexpr std::uint32_t kTitleTrigger1 = 0x51F518;
  static constexpr std::uint32_t kTitleTrigger2 = 0x51F534;
  static constexpr std::uint32_t kTitleSoundsStop = 0x51F778;
  // Two bytes a screen sets for the 2D frame step: its kind and whether the
  // 2D layer is on. In a chapter the event scripts set them as the sky kind
  // and the sky mode (0 no sky, 2 a still sky, else a turning one).
  static constexpr std::uint32_t kScreenKind = 0x51F77A;
  static constexpr std::uint32_t kScreenLayerOn = 0x51F77B;
  // The START prompt records, 12 bytes each (16-bit fields: +0 shown, +2
  // drawn, +4 blink kind, +6 countdown, +8 and +10 the credit words last
  // seen): player 1's, a second, player 2's at +0x20 and a fourth; the
  // words that follow each pair.
  static constexpr std::uint32_t kStartPrompts = 0x51E860;
  // The coin logic's words (16-bit): the coin seen, then the two coin words
  // that hold 127 in free play.
  static constexpr std::uint32_t kCoinWords = 0x51E824;
  // The players' name blocks of the name entry, 12 bytes a seat (seats 0
  // and 1); +9 is the seat's place in the ranking.
  static constexpr std::uint32_t kNameBlocks = 0x520AF0;
  // The camera's heading (two words before its position).
  static constexpr std::uint32_t kCameraHeading = 0x51F260;
};

}  // namespace vesk::port
