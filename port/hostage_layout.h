// The hostages' addresses: the routines that their scenes hand over to by
// address, the work-memory words that several of their files share and the
// program ROM's scene table. A derives from it.
#pragma once

#include <cstdint>

namespace vesk::port {

struct HostageLayout {
  // Program ROM: one routine address a scene number.
  static constexpr std::uint32_t kHostageScenes = 0xC1580;

  // Routines a hostage moves to by storing their address: the frame of a
  // person whose scene is over, the fall after a shot or a strike, the turn
  // away before the end, the thank of scenes 2 and 6, the frame after a
  // strike, the pose-20 fall; the three end routines.
  static constexpr std::uint32_t kHostageSceneEnd = 0x5A970;
  static constexpr std::uint32_t kHostageDown = 0x5A9F0;
  static constexpr std::uint32_t kHostageLeave = 0x5A290;
  static constexpr std::uint32_t kHostageThank = 0x568B0;
  static constexpr std::uint32_t kHostageStruckWait = 0x5C3A0;
  static constexpr std::uint32_t kHostageShotFall = 0x5C870;
  static constexpr std::uint32_t kHostageEndWait = 0x5B4A0;
  static constexpr std::uint32_t kHostageEndCountdown = 0x5B4C0;
  static constexpr std::uint32_t kHostageEndRemove = 0x5B500;
  // The tasks a rescue makes: the gift that flies to its seat (968 bytes,
  // +747 the seat) and a voice message (968 bytes, cleared, +112 the id).
  static constexpr std::uint32_t kHostageGift = 0x1E200;
  static constexpr std::uint32_t kVoiceMessage = 0x9B380;

  // Work memory: hostages on stage now (16-bit); the length of the humans
  // list that the guard zombies pick their prey from.
  static constexpr std::uint32_t kPeoplePresent = 0x520794;
  static constexpr std::uint32_t kHumansCount = 0x520824;
};

}  // namespace vesk::port
