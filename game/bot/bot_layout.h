// The records of the running game that the CPU player reads: the fields of
// an object's task record and the routines it tells apart by address.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "port/mem.h"

namespace vesk::game::bot {

// Object record.
inline constexpr std::uint32_t kRoutine = 0;
inline constexpr std::uint32_t kHitBoxOwner = 24;  // the armoured boss's hit box: its boss
inline constexpr std::uint32_t kCamX = 56, kCamY = 60, kCamZ = 64;
inline constexpr std::uint32_t kPartHits = 108;  // bit 0: shots are tested against the body's parts
inline constexpr std::uint32_t kLife = 112, kFullLife = 114;
inline constexpr std::uint32_t kRadius = 144;
inline constexpr std::uint32_t kBody = 200, kBodyType = 204;
inline constexpr std::uint32_t kAttackPlace = 743;
inline constexpr std::uint32_t kArmour = 892;  // the armoured boss's body: its armour record
inline constexpr std::uint32_t kCaptor = 912;  // a hostage's captor

// Part node.
inline constexpr std::uint32_t kPartModel = 0, kPartChildren = 36, kPartCount = 52, kPartRole = 56, kPartOwner = 64,
                               kPartX = 92, kPartY = 96, kPartZ = 100, kPartRadius = 116;

// Routines.
inline constexpr std::uint32_t kSpitFlight = 0x63200;
inline constexpr std::uint32_t kBarrageShot = 0x74150;
inline constexpr std::uint32_t kArmouredBoss = 0x97D20;
inline constexpr std::uint32_t kArmourBreak = 0x97FE0;
inline constexpr std::uint32_t kBossHitBox = 0x993A0;

// A player record's state word and rounds left.
inline constexpr std::uint32_t kPlayerState = 0, kRounds = 61;

// The object is in the list.
inline bool inList(const std::vector<std::uint32_t>& list, std::uint32_t object) {
  return std::find(list.begin(), list.end(), object) != list.end();
}

// Knocked down: it has a full life and no life left.
inline bool knockedDown(port::Mem& m, std::uint32_t object) {
  return m.s16(object + kFullLife) > 0 && m.s16(object + kLife) <= 0;
}

}  // namespace vesk::game::bot
