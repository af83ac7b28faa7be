/*
 * Runs the key agreement, sealing and hashing on libsodium and draws random bytes from the kernel.
 * makeCpace hashes the password and channel into a curve generator through elligatorMap, then
 * multiplies it by a fresh secret to get the public key; derive later turns the peer's key and a
 * shared transcript into 64 bytes of key material. makeAead wraps a 32-byte key for seal and open.
 * The factories, blake2b and x25519 go through sodiumReady first, so libsodium is initialised
 * before its primitives run.
 */
#include "net/crypto/crypto.h"

#include <sodium.h>
#include <sys/random.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace vesk::net::crypto {

namespace {

// sodium_init gives 0 the first time, 1 when already initialised and -1 on failure; the static
// makes it run once, even with several threads.
bool sodiumReady() {
  static const bool ready = sodium_init() >= 0;
  return ready;
}

// Compares in constant time, because derive passes the secret shared point through here.
bool isZero32(const uint8_t* p) {
  static const uint8_t zero[32] = {};
  return crypto_verify_32(p, zero) == 0;
}

// Appends a field as its length (2 bytes, little-endian) and its bytes.
void appendLv(std::vector<uint8_t>& buf, const void* bytes, size_t len) {
  // A length of 300 becomes 2C 01. The prefix keeps "ab" + "c" distinct from "a" + "bc"; lengths
  // above 65535 would be cut, so makeCpace rejects them beforehand.
  buf.push_back(uint8_t(len));
  buf.push_back(uint8_t(len >> 8));
  const auto* b = static_cast<const uint8_t*>(bytes);
  buf.insert(buf.end(), b, b + len);
}

class MonoCpace final : public Cpace {
 public:
  ~MonoCpace() override { wipe(secret_, sizeof secret_); }

  const uint8_t* publicKey() const override { return public_; }

  bool derive(const uint8_t* peerPublic32, const void* transcript, size_t len,
              uint8_t* out64) override {
    uint8_t shared[32];
    x25519(shared, secret_, peerPublic32);
    // A low-order peer key gives zero whatever our secret is, so keys hashed from it would be
    // predictable.
    if (isZero32(shared)) {
      wipe(shared, sizeof shared);
      return false;
    }
    crypto_generichash_blake2b_state state;
    crypto_generichash_blake2b_init(&state, nullptr, 0, kKeyMaterialBytes);
    crypto_generichash_blake2b_update(&state, reinterpret_cast<const uint8_t*>(kKeyLabel),
                                      sizeof kKeyLabel - 1);
    crypto_generichash_blake2b_update(&state, shared, sizeof shared);
    crypto_generichash_blake2b_update(&state, static_cast<const uint8_t*>(transcript), len);
    crypto_generichash_blake2b_final(&state, out64, kKeyMaterialBytes);
    wipe(&state, sizeof state);
    wipe(shared, sizeof shared);
    return true;
  }

  // makeCpace fills both directly, hence no private section here.
  uint8_t secret_[32];
  uint8_t public_[32];
};

class MonoAead final : public Aead {
 public:
  explicit MonoAead(const uint8_t* key32) { std::memcpy(key_, key32, sizeof key_); }
  ~MonoAead() override { wipe(key_, sizeof key_); }

  bool seal(const uint8_t* nonce24, const void* ad, size_t adLen, const void* plain, size_t plainLen,
            uint8_t* out) override {
    crypto_aead_xchacha20poly1305_ietf_encrypt_detached(
        out, out + plainLen, nullptr, static_cast<const uint8_t*>(plain), plainLen,
        static_cast<const uint8_t*>(ad), adLen, nullptr, nonce24, key_);
    return true;
  }

  bool open(const uint8_t* nonce24, const void* ad, size_t adLen, const void* sealed,
            size_t sealedLen, uint8_t* out) override {
    // Without this the subtraction below would wrap round to a huge length.
    if (sealedLen < kTagBytes) return false;
    const auto* c = static_cast<const uint8_t*>(sealed);
    const size_t n = sealedLen - kTagBytes;
    // Checked first without an output so that a forgery leaves out untouched.
    if (crypto_aead_xchacha20poly1305_ietf_decrypt_detached(
            nullptr, nullptr, c, n, c + n, static_cast<const uint8_t*>(ad), adLen, nonce24, key_) != 0)
      return false;
    return crypto_aead_xchacha20poly1305_ietf_decrypt_detached(
               out, nullptr, c, n, c + n, static_cast<const uint8_t*>(ad), adLen, nonce24, key_) == 0;
  }

 private:
  uint8_t key_[32];
};

}  // namespace

bool available() { return sodiumReady(); }

bool random(void* buf, size_t n) {
  auto* p = static_cast<uint8_t*>(buf);
  while (n > 0) {
    // getrandom may return fewer bytes than asked or be interrupted by a signal, so the loop
    // continues until n is used up.
    const ssize_t got = getrandom(p, n, 0);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return false;
    p += got;
    n -= size_t(got);
  }
  return true;
}

void blake2b(uint8_t* out, size_t outLen, const void* key, size_t keyLen, const void* msg,
             size_t msgLen) {
  sodiumReady();
  crypto_generichash_blake2b(out, outLen, static_cast<const uint8_t*>(msg), msgLen,
                             keyLen ? static_cast<const uint8_t*>(key) : nullptr, keyLen);
}

void wipe(void* p, size_t n) { sodium_memzero(p, n); }

void x25519(uint8_t* out32, const uint8_t* scalar32, const uint8_t* point32) {
  sodiumReady();
  // libsodium refuses (and may leave out unwritten) when the result is all
  // zero; that result is the zero block itself.
  uint8_t result[32] = {};
  if (crypto_scalarmult_curve25519(result, scalar32, point32) != 0) wipe(result, sizeof result);
  std::memcpy(out32, result, sizeof result);
  wipe(result, sizeof result);
}

std::unique_ptr<Cpace> makeCpace(const void* password, size_t len, const char* channel) {
  static constexpr char kTag[] = "CPace255";
  const size_t channelLen = std::strlen(channel);
  if (!sodiumReady() || len > 0xFFFF || channelLen > 0xFFFF) return nullptr;
  std::vector<uint8_t> framed;
  // Three 2-byte lengths plus the fields. The reserve keeps the appends from reallocating, which
  // would free a copy of the password unwiped.
  framed.reserve(6 + sizeof kTag + len + channelLen);
  appendLv(framed, kTag, sizeof kTag - 1);
  appendLv(framed, password, len);
  appendLv(framed, channel, channelLen);
  uint8_t h[32], generator[32];
  blake2b(h, sizeof h, nullptr, 0, framed.data(), framed.size());
  wipe(framed.data(), framed.size());
  elligatorMap(generator, h);
  wipe(h, sizeof h);
  auto cpace = std::make_unique<MonoCpace>();
  // The outcome is tested only after the generator is wiped, so both paths clear it.
  const bool drawn = random(cpace->secret_, sizeof cpace->secret_);
  x25519(cpace->public_, cpace->secret_, generator);
  wipe(generator, sizeof generator);
  if (!drawn || isZero32(cpace->public_)) return nullptr;  // the destructor wipes the secret
  return cpace;
}

std::unique_ptr<Aead> makeAead(const uint8_t* key32) {
  sodiumReady();
  return std::make_unique<MonoAead>(key32);
}

}  // namespace vesk::net::crypto
