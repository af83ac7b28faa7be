// The addresses of the bodies: the words that body building, posing, drawing,
// damage and teardown share in work memory, and the tables of the data ROM
// they read. A derives from it, so the game logic writes L::kBodyOwner.
#pragma once

#include <cstdint>

namespace vesk::port {

struct BodyLayout {
  // The object whose body a routine is building, typing or drawing; part
  // routines take the owner from it.
  static constexpr std::uint32_t kBodyOwner = 0x51FE2C;
  // The creature type of the object being set up (the hit-context word).
  static constexpr std::uint32_t kCreatureType = 0x51FDB4;
  // The three skin buffers' addresses; each holds one 840-byte record a body slot.
  static constexpr std::uint32_t kSkinBuffers = 0x51FDC8;
  static constexpr std::uint32_t kSkinRecordBytes = 840;
  // A model's hit sphere, 16 bytes: centre x, y, z in the model's space and
  // the radius, filled at boot.
  static constexpr std::uint32_t kHitSpheres = 0x520B10;

  // The nodes cut off by the last detach, ended by a 0 word: at most 15 and
  // the end mark, before the frame's cut request (16-bit) and the hit spheres.
  static constexpr std::uint32_t kDetached = 0x520AA0;
  static constexpr std::uint32_t kDetachedMost = 15;
  static constexpr std::uint32_t kCutRequest = 0x520AE0;
  // The layer-1 and layer-2 poses that part drawing reads the joints' angles
  // from; the reference-part flag (16-bit) that a part hook raises for the
  // part whose place is the object's reference point.
  static constexpr std::uint32_t kPosePointer = 0x53E3A0;
  static constexpr std::uint32_t kPosePointer2 = 0x53E3A4;
  static constexpr std::uint32_t kReferencePart = 0x520AE2;
  // Flags of a node (+212): angles in accumulated form; follows layer 1 only.
  static constexpr std::uint8_t kNodeAccumulated = 0x10;
  static constexpr std::uint8_t kNodeLayerOne = 0x20;
  // Shadows: the light's angles about x and y; the cache of the last rebuild
  // (the two angles, then the plane's nx, ny, nz and d); the 12 words of the
  // last projection, which the host records with every shadow draw.
  static constexpr std::uint32_t kShadowLight = 0x520A80;
  static constexpr std::uint32_t kShadowCache = 0x520A88;
  static constexpr std::uint32_t kShadowPlane = 0x520A90;
  static constexpr std::uint32_t kShadowMatrix = 0x51FDF0;
  // Shot effects: the first model of the shot flash by style (a word
  // each); four-seat co-op's rings of the streaks and the shot flashes of
  // seats 2 and 3, four entries {task, seat | frame counter << 8} and the
  // byte of the next entry each.
  static constexpr std::uint32_t kShotFlashModels = 0xCA738;
  static constexpr std::uint32_t kStreakRing = 0x50C4E0;
  static constexpr std::uint32_t kStreakRingNext = 0x50C01C;
  static constexpr std::uint32_t kShotFlashRing = 0x50CD00;
  static constexpr std::uint32_t kShotFlashRingNext = 0x50C01D;
  // A word of the program ROM: the address of the geometrizer's data port.
  static constexpr std::uint32_t kGeoDataPort = 0x790;
  // The geometrizer's command ports with the words that select a matrix load
  // and a model draw through the data port; the model descriptors (16 bytes
  // a model) in the data ROM.
  static constexpr std::uint32_t kMatrixSelect = 0x8000B0, kMatrixSelectWord = 0xB0B;
  static constexpr std::uint32_t kBlockDraw = 0x800010, kBlockDrawWord = 0x101;
  static constexpr std::uint32_t kModelDescriptors = 0x2E73530;
  // The default floor height (f32).
  static constexpr std::uint32_t kDefaultFloor = 0x51EA40;
  // The room's bounds (f32): x minimum, x maximum, then at +16 and +20 z
  // minimum and z maximum (also the depth limit in front of the camera).
  static constexpr std::uint32_t kRoomBounds = 0x51FE38;
  // Routines of the bodies' tasks: a flying severed piece; a floor splat.
  static constexpr std::uint32_t kSeveredPartFall = 0x69730;
  static constexpr std::uint32_t kFloorSplatTask = 0x45230;

  // Data ROM, by body type: the body definition's address, the joint count,
  // the layer bit of the top parts (byte), the skin template number (16-bit,
  // -1 none).
  static constexpr std::uint32_t kBodyDefs = 0xC7240;
  static constexpr std::uint32_t kJointCounts = 0xC73C0;
  static constexpr std::uint32_t kLayerBits = 0x118000;
  static constexpr std::uint32_t kSkinTemplateOf = 0x20E40;
  // By motion: the frame data's address and the frame count.
  static constexpr std::uint32_t kMotionFrames = 0xC7540;
  static constexpr std::uint32_t kMotionLengths = 0xC7FD0;
  // A byte a motion: not 0 when it gives its flagged parts' angles in
  // accumulated form.
  static constexpr std::uint32_t kMotionForms = 0x7C6F0;
  // By creature type (the scale also by body type): the body's scale and its
  // whole-body shot radius; the part table, 248 bytes a type and 8 a joint
  // (byte 2 hits a damage step, byte 3 the role, byte 4 the hit class).
  static constexpr std::uint32_t kBodyScales = 0x118060;
  static constexpr std::uint32_t kBodyRadii = 0x1181E0;
  static constexpr std::uint32_t kPartTable = 0x1184E0;
  // By creature type: a blown-off part's model by damage step (512 bytes a
  // type), and the hit-sphere lists (900 bytes a type, 20 an entry from
  // joint 1 on, +0 the joint's model as the body starts).
  static constexpr std::uint32_t kBlowOffModels = 0x11E008;
  static constexpr std::uint32_t kHitSphereLists = 0x1359B0;
  // Skin templates: 1600 bytes each, and the size word c of each (a copy is
  // 10c + 7 words); the heroine's two blocks of extra skin data.
  static constexpr std::uint32_t kSkinTemplates = 0x2F803A0;
  static constexpr std::uint32_t kSkinTemplateSizes = 0x2F8D220;
  static constexpr std::uint32_t kHeroineSkin1 = 0x21640;
  static constexpr std::uint32_t kHeroineSkin2 = 0x216BC;
  // Drawing: the routine of each draw kind (object+104); by body type the
  // height added to the reference point (and the table used with object+967
  // bit 0x08), the role of the reference part and the shadow-model list (a
  // model a joint, 0 none); the last-enemy point (3 x f32). The light sets
  // are the props' (kLightSets).
  static constexpr std::uint32_t kDrawKinds = 0xC6690;
  static constexpr std::uint32_t kHeightOffsets = 0x76770;
  static constexpr std::uint32_t kHeightOffsetsAlt = 0x14A5B0;
  static constexpr std::uint32_t kReferenceRoles = 0x14A430;
  static constexpr std::uint32_t kShadowModelLists = 0x14BA80;
  static constexpr std::uint32_t kLastEnemyPoint = 0x51FDE0;
  // The draw kinds that the drawing runs itself: one model, a posed body.
  static constexpr std::uint32_t kDrawModel = 0x67F60;
  static constexpr std::uint32_t kDrawBody = 0x37720;
  // The part draw hook that body_init gives every body.
  static constexpr std::uint32_t kPartDrawHook = 0x9CE60;
  // The body type of the heroine.
  static constexpr std::int32_t kHeroineBody = 34;
};

}  // namespace vesk::port
