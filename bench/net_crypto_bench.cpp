// The netplay key agreement and datagram sealing, each against the bare
// primitives it is built from.
#include <benchmark/benchmark.h>
#include <sodium.h>

#include <cstring>
#include <vector>

#include "net/crypto/crypto.h"

namespace {

namespace crypto = vesk::net::crypto;

// Reference: the two X25519 operations an answered hello needs.
void BM_TwoX25519(benchmark::State& state) {
  uint8_t scalar[32], point[32] = {9}, out[32];
  crypto::random(scalar, sizeof scalar);
  for (auto _ : state) {
    crypto::x25519(out, scalar, point);
    crypto::x25519(point, scalar, out);
    benchmark::DoNotOptimize(point);
  }
}
BENCHMARK(BM_TwoX25519);

// One side of a key agreement: hash, Elligator map, two X25519 and the key hash.
void BM_MakeCpaceAndDerive(benchmark::State& state) {
  auto peer = crypto::makeCpace("ZQXJWVKY", 8, "VESK Ossuvane netplay v10");
  uint8_t transcript[121] = {}, keys[64];
  for (auto _ : state) {
    auto self = crypto::makeCpace("ZQXJWVKY", 8, "VESK Ossuvane netplay v10");
    benchmark::DoNotOptimize(self->derive(peer->publicKey(), transcript, sizeof transcript, keys));
  }
}
BENCHMARK(BM_MakeCpaceAndDerive);

void BM_ElligatorMap(benchmark::State& state) {
  uint8_t in[32], out[32];
  crypto::random(in, sizeof in);
  for (auto _ : state) {
    crypto::elligatorMap(out, in);
    in[0] ^= out[0];
    benchmark::DoNotOptimize(out);
  }
}
BENCHMARK(BM_ElligatorMap);

constexpr size_t kPayload = 1200 - 29;

// Reference: libsodium's combined XChaCha20-Poly1305 on the same bytes.
void BM_SodiumSealOpen1200(benchmark::State& state) {
  uint8_t key[32] = {1}, nonce[24] = {2}, header[13] = {3};
  std::vector<uint8_t> plain(kPayload, 7), sealed(kPayload + 16), out(kPayload);
  for (auto _ : state) {
    crypto_aead_xchacha20poly1305_ietf_encrypt(sealed.data(), nullptr, plain.data(), plain.size(),
                                               header, sizeof header, nullptr, nonce, key);
    benchmark::DoNotOptimize(crypto_aead_xchacha20poly1305_ietf_decrypt(
        out.data(), nullptr, nullptr, sealed.data(), sealed.size(), header, sizeof header, nonce, key));
  }
}
BENCHMARK(BM_SodiumSealOpen1200);

void BM_SealOpen1200(benchmark::State& state) {
  uint8_t key[32] = {1}, nonce[24] = {2}, header[13] = {3};
  auto aead = crypto::makeAead(key);
  std::vector<uint8_t> plain(kPayload, 7), sealed(kPayload + 16), out(kPayload);
  for (auto _ : state) {
    aead->seal(nonce, header, sizeof header, plain.data(), plain.size(), sealed.data());
    benchmark::DoNotOptimize(aead->open(nonce, header, sizeof header, sealed.data(), sealed.size(), out.data()));
  }
}
BENCHMARK(BM_SealOpen1200);

}  // namespace
