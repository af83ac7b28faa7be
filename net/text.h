#pragma once

#include <cstdint>
#include <string>

namespace vesk::net {

// Crockford's base32 digits, a character's value being its index: passwords,
// share codes and reply codes are written with them.
inline constexpr char kAlphabet[] = "0123456789ABCDEFGHJKMNPQRSTVWXYZ";

// A password or code as typed, upper-cased without blanks and hyphens; empty
// when it holds anything else or is not 4 to 32 characters long.
std::string normaliseCode(const std::string& typed);
// A new random 8-character password in Crockford base32; empty when the
// random source fails.
std::string randomCode();
// At most 16 printable ASCII characters, trimmed of blanks at both ends.
std::string sanitiseName(const std::string& name);
// What the host's PC does to let this program's UDP port in: the
// firewall's wording of a Linux desktop.
std::string firewallHint(uint16_t port);
// The advice shown when the host cannot be reached.
std::string reachHint(uint16_t port);

}  // namespace vesk::net
