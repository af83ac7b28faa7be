/*
 * Builds and reads the STUN Binding messages that tell a peer its address as seen from outside.
 * The asking side sends stunRequest and passes what comes back, with the same transaction id, to
 * stunParseResponse; the answering side turns a request into a reply with stunResponse. Both
 * readers call isStunPacket first, and their later reads at fixed header offsets depend on it.
 * Integers are big-endian on the wire, and nothing is kept between calls.
 */
#include "net/stun.h"

#include <algorithm>

namespace vesk::net {

namespace {

uint16_t be16(const uint8_t* p) { return uint16_t(p[0] << 8 | p[1]); }
uint32_t be32(const uint8_t* p) {
  return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}
void put16(std::vector<uint8_t>& out, uint16_t v) {
  out.push_back(uint8_t(v >> 8));
  out.push_back(uint8_t(v));
}
void put32(std::vector<uint8_t>& out, uint32_t v) {
  put16(out, uint16_t(v >> 16));
  put16(out, uint16_t(v));
}

}  // namespace

std::vector<uint8_t> stunRequest(const StunTxid& txid) {
  std::vector<uint8_t> out;
  out.reserve(20);
  put16(out, kStunBindingRequest);
  put16(out, 0);
  put32(out, kStunCookie);
  out.insert(out.end(), txid.begin(), txid.end());
  return out;
}

bool isStunPacket(const uint8_t* bytes, size_t n) {
  // The size test must stay first, since the cookie read reaches byte 7.
  if (n < 20 || bytes[0] >= 64 || be32(bytes + 4) != kStunCookie) return false;
  const uint16_t length = be16(bytes + 2);
  // Bytes after the declared length are tolerated: a length of 12 needs n to be 32 or more.
  return (length & 3) == 0 && 20 + size_t(length) <= n;
}

int stunParseResponse(const uint8_t* bytes, size_t n, const StunTxid& txid, Address& mapped) {
  if (!isStunPacket(bytes, n) || be16(bytes) != kStunBindingSuccess ||
      !std::equal(txid.begin(), txid.end(), bytes + 8))
    return 0;
  // The walk ends where the header says, not at n, so trailing bytes are not taken for attributes.
  const size_t end = 20 + size_t(be16(bytes + 2));
  bool plainFound = false, xorFound = false;
  Address plain, xored;
  for (size_t at = 20; at < end;) {
    if (end - at < 4) return -1;
    const uint16_t type = be16(bytes + at);
    const size_t length = be16(bytes + at + 2);
    const uint8_t* value = bytes + at + 4;
    if (length > end - at - 4) return -1;
    // Family 0x01 is IPv4. Other families, short values and unknown types are stepped over, not
    // refused.
    if ((type == kStunMappedAddress || type == kStunXorMappedAddress) && length >= 8 &&
        value[1] == 0x01) {
      Address a{be32(value + 4), be16(value + 2)};
      // The XOR form hides the port under the cookie's upper half: port 5000 (0x1388) travels as
      // 0x329A, and 0x329A ^ 0x2112 gives 0x1388 again.
      if (type == kStunXorMappedAddress) {
        a.port ^= uint16_t(kStunCookie >> 16);
        a.ip ^= kStunCookie;
        xored = a;
        xorFound = true;
      } else {
        plain = a;
        plainFound = true;
      }
    }
    // The value is padded to a multiple of 4; padding past the end is the
    // end of the walk.
    at += 4 + ((length + 3) & ~size_t(3));
  }
  if (!plainFound && !xorFound) return 0;
  // Chosen after the whole walk, so the order of the two attributes in the message does not
  // matter.
  mapped = xorFound ? xored : plain;
  return mapped.ip != 0 && mapped.port != 0 ? 1 : 0;
}

std::vector<uint8_t> stunResponse(const uint8_t* request, size_t n, Address mapped) {
  if (!isStunPacket(request, n) || be16(request) != kStunBindingRequest) return {};
  std::vector<uint8_t> out;
  out.reserve(32);
  put16(out, kStunBindingSuccess);
  // One attribute: 4 bytes of type and length, then 8 of value.
  put16(out, 12);
  put32(out, kStunCookie);
  // The request's transaction id goes back unchanged; stunParseResponse drops a reply whose id
  // differs.
  out.insert(out.end(), request + 8, request + 20);
  put16(out, kStunXorMappedAddress);
  put16(out, 8);
  out.push_back(0);
  out.push_back(0x01);
  put16(out, uint16_t(mapped.port ^ (kStunCookie >> 16)));
  put32(out, mapped.ip ^ kStunCookie);
  return out;
}

}  // namespace vesk::net
