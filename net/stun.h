#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "net/address.h"

// STUN Binding messages over UDP, without authentication, integrity or
// fingerprint attributes: all the transport needs to learn the address and
// port that a router shows to the internet.
namespace vesk::net {

inline constexpr uint32_t kStunCookie = 0x2112A442;
inline constexpr uint16_t kStunBindingRequest = 0x0001;
inline constexpr uint16_t kStunBindingSuccess = 0x0101;
inline constexpr uint16_t kStunMappedAddress = 0x0001;
inline constexpr uint16_t kStunXorMappedAddress = 0x0020;

using StunTxid = std::array<uint8_t, 12>;

// A 20-byte Binding request with no attributes.
std::vector<uint8_t> stunRequest(const StunTxid& txid);
// The header checks: at least 20 bytes, the two top bits of the type clear,
// the magic cookie, a length that is a multiple of 4 and fits in n.
bool isStunPacket(const uint8_t* bytes, size_t n);
// 1 when a Binding success response for txid carries a usable mapped address
// (XOR-MAPPED-ADDRESS before MAPPED-ADDRESS), written to mapped; 0 when it is
// not such a response, carries none, or the address or port is 0; -1 when an
// attribute runs past the end of the message.
int stunParseResponse(const uint8_t* bytes, size_t n, const StunTxid& txid, Address& mapped);
// The 32-byte success response to a Binding request reporting mapped in an
// XOR-MAPPED-ADDRESS, or empty for anything that is not a Binding request.
std::vector<uint8_t> stunResponse(const uint8_t* request, size_t n, Address mapped);

}  // namespace vesk::net
