#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

// All of the netplay transport's cryptography: a password-authenticated key
// agreement (CPace over X25519 with an Elligator 2 generator), datagram
// sealing with XChaCha20-Poly1305, keyed BLAKE2b and the system's random source.
namespace vesk::net::crypto {

inline constexpr size_t kKeyBytes = 32;
inline constexpr size_t kNonceBytes = 24;
inline constexpr size_t kTagBytes = 16;
inline constexpr size_t kKeyMaterialBytes = 64;

// First input of the key hash.
inline constexpr char kKeyLabel[] = "VESK Ossuvane netplay v10 keys";

// One side of a key agreement. Owns its secret and wipes it when destroyed.
class Cpace {
 public:
  virtual ~Cpace() = default;
  // The 32-byte public key, sent to the other side in the clear.
  virtual const uint8_t* publicKey() const = 0;
  // 64 bytes of key material from the other side's key and a transcript that
  // both sides build alike; false (out64 untouched) for a low-order peer key.
  virtual bool derive(const uint8_t* peerPublic32, const void* transcript, size_t len,
                      uint8_t* out64) = 0;
};

// Seals and opens datagrams under one 32-byte key, wiped when destroyed.
class Aead {
 public:
  virtual ~Aead() = default;
  // out = plainLen bytes of ciphertext followed by the 16-byte tag.
  virtual bool seal(const uint8_t* nonce24, const void* ad, size_t adLen, const void* plain,
                    size_t plainLen, uint8_t* out) = 0;
  // sealed = ciphertext followed by the tag; writes sealedLen - 16 bytes to
  // out only when the tag verifies.
  virtual bool open(const uint8_t* nonce24, const void* ad, size_t adLen, const void* sealed,
                    size_t sealedLen, uint8_t* out) = 0;
};

// Whether online play can use cryptography here.
bool available();
// n bytes from the system's cryptographic random source; false when it fails.
bool random(void* buf, size_t n);
// Keyed BLAKE2b (key may be empty) with a digest of outLen bytes (1 to 64).
void blake2b(uint8_t* out, size_t outLen, const void* key, size_t keyLen, const void* msg,
             size_t msgLen);
// Zeros n bytes in a way the compiler keeps.
void wipe(void* p, size_t n);
// X25519(scalar, point); an all-zero result is written as such.
void x25519(uint8_t* out32, const uint8_t* scalar32, const uint8_t* point32);
// The Elligator 2 direct map of 32 bytes (top two bits ignored) to a
// Curve25519 u-coordinate.
void elligatorMap(uint8_t* curve32, const uint8_t* hidden32);

// One side of a key agreement for password and channel; empty on failure.
std::unique_ptr<Cpace> makeCpace(const void* password, size_t len, const char* channel);
std::unique_ptr<Aead> makeAead(const uint8_t* key32);

// Runs the known-answer and behaviour checks, calls report (when set) once per
// check and returns the number that failed.
int selfTest(void (*report)(bool ok, const char* text));

}  // namespace vesk::net::crypto
