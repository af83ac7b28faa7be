#pragma once

#include <string>
#include <vector>

#include "net/address.h"

// The codes that players pass to each other by hand: a join code (host
// address, a port of 47800-47803 and the 8-character password, with a check
// digit), a share code for any other host and password, and a reply code
// that tells a host where a joiner can be reached.
namespace vesk::net {

struct ReplyCode {
  Address publicAddress;  // as a STUN server saw the joiner, or 0.0.0.0:0
  Address lanAddress;     // on the joiner's own network, or 0.0.0.0:0
  bool operator==(const ReplyCode&) const = default;
};

// "XXXX-XXXX-XXXX-XXXX", or empty when the address is 0, the port is not
// 47800-47803 or the password is not 8 upper-case base32 characters.
std::string makeJoinCode(Address host, const std::string& password);
// What parseJoinCode gives.
inline constexpr int kCodeOk = 1;
inline constexpr int kCodeTooShort = -1;
inline constexpr int kCodeBadCharacter = -2;
inline constexpr int kCodeTooLong = -3;
inline constexpr int kCodeCheckFailed = -4;
// Reads a join code typed with any case, blanks and dashes; host and password
// are written only on success.
int parseJoinCode(const std::string& text, Address& host, std::string& password);
// The join code when one can be made, else "VESK-" + 12 characters + "-" +
// the password.
std::string makeShareCode(Address host, const std::string& password);
// Accepts a join code or a share code.
bool parseShareCode(const std::string& text, Address& host, std::string& password);
// "XXXXX-XXXXX-XXXXX-XXXXX".
std::string makeReplyCode(const ReplyCode& code);
// 1 success; 0 not 20 code characters; -1 a character that is not base32;
// -2 the check, the version or the addresses are wrong. out is written only
// on success.
int parseReplyCode(const std::string& text, ReplyCode& out);
// Every distinct reply code in a pasted text, in the order first found.
std::vector<ReplyCode> findReplyCodes(const std::string& text);

}  // namespace vesk::net
