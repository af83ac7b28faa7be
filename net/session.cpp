// The session's link: start, sealing, the replay window, the handshake that
// admits a joiner, refusals, the routing of a four-PC host's root, the loss
// and delay simulation and the fuzz test.
#include "net/session.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>

#include "net/text.h"

namespace vesk::net {

namespace {

constexpr uint8_t kMagic[4] = {'V', 'N', 'P', '1'};
constexpr int64_t kMs = 1000000;
// A hello uses 55 bytes (magic 4, kind 1, version 2, random 16, public key 32) and is padded with
// zeros to 120. The reply adds the joiner's 16 random bytes, 71 in all, so it is smaller than the
// hello it answers. The sealed header is magic, kind and an 8-byte sequence number.
constexpr size_t kHelloBytes = 120, kReplyBytes = 71, kHeaderBytes = 13;
// The shortest sealed join: header, a payload with an empty name, the tag.
constexpr size_t kSealedJoin = kHeaderBytes + 26 + crypto::kTagBytes;

bool hasMagic(const uint8_t* p) { return std::memcmp(p, kMagic, 4) == 0; }

// The nonce of a sealed datagram: prefix, sequence number, 12 zero bytes.
void makeNonce(uint8_t nonce[24], uint32_t prefix, uint64_t seq) {
  // A nonce must not repeat under one key, so the sequence number has to grow with each sealed
  // datagram; the prefix tells the two directions apart.
  std::memset(nonce, 0, 24);
  for (int i = 0; i < 4; ++i) nonce[i] = uint8_t(prefix >> (8 * i));
  for (int i = 0; i < 8; ++i) nonce[4 + i] = uint8_t(seq >> (8 * i));
}

uint64_t xorshift(uint64_t& x) {
  x ^= x << 13;
  x ^= x >> 7;
  x ^= x << 17;
  return x;
}

}  // namespace

int64_t monotonicNs() {
  using namespace std::chrono;
  return duration_cast<nanoseconds>(steady_clock::now().time_since_epoch()).count();
}

std::string refusalText(uint8_t code) {
  switch (code) {
    case 1: return "Wrong code: the host refused it. Check the code with the host (or paste it).";
    case 2: return "This game is full (no free seat, or it is running and not open for joining).";
    case 3: return "The host has another version of VESK Ossuvane: both PCs need the same build.";
    case 4:
      return "The host stopped taking players after too many wrong codes: the host has to host again.";
    case 5: case 6: case 7: case 8: return dataRefusal(code, true);
    default: return "The host refused the connection.";
  }
}

std::string dataRefusal(uint8_t code, bool joinerSide) {
  struct Texts {
    const char* joiner;
    const char* host;
  };
  static const Texts kTexts[4] = {
      {"The host's arcade ROMs are different from this PC's: both PCs need the same ROM set (MAME's vesk).",
       "its arcade ROMs are different from this PC's (both PCs need the same ROM set)"},
      {"The host uses the 1998 PC files for PC Mode / Boss Mode; this PC doesn't have them. Choose the PC "
       "game folder in the launcher, or ask the host for an Arcade game.",
       "this game uses the 1998 PC files (PC Mode / Boss Mode) and that PC doesn't have them"},
      {"This PC uses the 1998 PC files for PC Mode / Boss Mode; the host doesn't have them. The host can "
       "choose its PC game folder in the launcher, or host an Arcade game.",
       "that PC uses the 1998 PC files for PC Mode / Boss Mode and this PC doesn't have them"},
      {"The host's 1998 PC files are different from this PC's (another QARNE.EXE or ROVIRA.RBH): PC Mode / "
       "Boss Mode need the same PC files on both PCs.",
       "its 1998 PC files are different from this PC's (another QARNE.EXE or ROVIRA.RBH)"},
  };
  // Codes 5 to 8 are looked up here and the rest go to refusalText, which sends 5 to 8 back, so
  // the two ranges must stay matched or the calls would never end. Code 6 gives kTexts[1].
  if (code < 5 || code > 8) return refusalText(code);
  return joinerSide ? kTexts[code - 5].joiner : kTexts[code - 5].host;
}

Session::~Session() {
  // The pending session has this one or its parent as its own parent, and its destructor walks
  // that parent's children, so it goes while they still exist. The loop below then clears this
  // session's slot, which the root would otherwise go on routing to; the parent must outlive its
  // children.
  rejoinPending.reset();
  if (parent)
    for (Session*& child : parent->children)
      if (child == this) child = nullptr;
}

// The session whose socket, clock, wrong-code table and hello and refusal limits are used. The
// lookup goes one step up, which is why rejoinHello hands on owner() and not this.
Session& Session::owner() { return parent ? *parent : *this; }
const Session& Session::owner() const { return parent ? *parent : *this; }

int64_t Session::now() { return owner().clock(); }

// kNever counts as elapsed, so a timer that was never set fires at once.
bool Session::elapsed(int64_t since, int64_t ns) { return since == kNever || now() - since >= ns; }

void Session::log(const std::string& line) const {
  if (options.log) options.log(line);
}

bool Session::start(const Options& opts, std::string& err) {
  options = opts;
  options.name = sanitiseName(opts.name);
  startedAt = now();
  if (!crypto::available()) {
    err = "online play is not available on this system";
    return false;
  }
  if (options.password.empty()) {
    err = "no session code";
    return false;
  }
  cpace = crypto::makeCpace(options.password.data(), options.password.size(), kChannel);
  if (!cpace || !crypto::random(myRandom, sizeof myRandom)) {
    err = "the key exchange could not start";
    return false;
  }
  constexpr uint32_t kLoopback = 0x7F000001;
  const Address bindTo = options.host ? options.address
                         : options.address.ip == kLoopback ? Address{kLoopback, 0}
                                                           : Address{};
  multiPc = options.multi;
  if (options.host) rng ^= uint64_t(options.seat) * 0x4E9AFF92BFA0BCBull + 0x2545F4914F6CDD1Dull;
  else rng ^= 0x4A8BE9229ED9BA3Aull;
  if (parent && options.host) return true;
  if (!socket.open(bindTo, err)) return false;
  if (!options.host) peer = options.address;
  return true;
}

bool Session::startShared(const Options& opts, Session& root, std::string& err) {
  // Set before start, which needs the parent to read the clock and to skip opening a socket. multi
  // is cleared in the copy because handle treats a session with it as the root; multiPc still
  // marks the seat as part of a larger game.
  parent = &root;
  Options copy = opts;
  copy.multi = false;
  if (!start(copy, err)) return false;
  multiPc = true;
  if (options.seat >= 1 && options.seat <= 3) root.children[options.seat - 1] = this;
  return true;
}

bool Session::deriveKeys(crypto::Cpace& c, const uint8_t* peerPublic, const uint8_t* r1,
                         const uint8_t* k1, const uint8_t* r2, const uint8_t* k2,
                         std::unique_ptr<crypto::Aead>& recv, std::unique_ptr<crypto::Aead>& send) {
  // Both sides must feed in the same bytes, so the joiner's random and public key come first on
  // either PC, whoever calls. The parts start at 0, 25, 41, 73 and 89 and fill 121 bytes.
  uint8_t transcript[25 + 16 + 32 + 16 + 32];
  std::memcpy(transcript, kChannel, 25);
  std::memcpy(transcript + 25, r1, 16);
  std::memcpy(transcript + 41, k1, 32);
  std::memcpy(transcript + 73, r2, 16);
  std::memcpy(transcript + 89, k2, 32);
  uint8_t keys[crypto::kKeyMaterialBytes];
  if (!c.derive(peerPublic, transcript, sizeof transcript, keys)) return false;
  // The first half seals joiner-to-host traffic, the second host-to-joiner.
  auto toHost = crypto::makeAead(keys), toJoiner = crypto::makeAead(keys + 32);
  crypto::wipe(keys, sizeof keys);
  if (options.host) recv = std::move(toHost), send = std::move(toJoiner);
  else recv = std::move(toJoiner), send = std::move(toHost);
  return recv && send;
}

bool Session::sendSealed(uint8_t kind, const void* payload, size_t length) {
  if (!sendKey || length + kHeaderBytes + crypto::kTagBytes > kMaxSealed) return false;
  // Counting up before use makes the first number 1, as openSealed rejects 0.
  ++sendCounter;
  uint8_t datagram[kMaxSealed];
  std::memcpy(datagram, kMagic, 4);
  datagram[4] = kind;
  for (int i = 0; i < 8; ++i) datagram[5 + i] = uint8_t(sendCounter >> (8 * i));
  uint8_t nonce[24];
  makeNonce(nonce, sendPrefix, sendCounter);
  sendKey->seal(nonce, datagram, kHeaderBytes, payload, length, datagram + kHeaderBytes);
  const size_t total = length + kHeaderBytes + crypto::kTagBytes;
  sendRaw(peer, datagram, total);
  if (options.fuzz > 0 && kept.size() < 32) kept.emplace_back(datagram, datagram + total);
  return true;
}

// Checks go from cheap to costly: size, replay window, then the seal. recvHighest, recvWindow and
// authRecvAt change after the seal has opened, so a forged datagram cannot move the window or make
// a silent peer look alive.
bool Session::openSealed(crypto::Aead* key, uint32_t prefix, const uint8_t* datagram, size_t length,
                         bool checkReplay, uint8_t* out, size_t& outLength) {
  const uint64_t seq = length >= kHeaderBytes ? get64(datagram + 5) : 0;
  if (length < kHeaderBytes + crypto::kTagBytes + 1 || length > kMaxSealed || seq == 0) {
    ++counts.malformed;
    return false;
  }
  // Bit k of recvWindow stands for number recvHighest - k. With recvHighest at 100, number 37 is
  // bit 63 and can still arrive late, while 36 is 64 behind and is refused whether it was seen or
  // not.
  if (checkReplay && seq <= recvHighest &&
      (recvHighest - seq >= 64 || ((recvWindow >> (recvHighest - seq)) & 1))) {
    ++counts.replay;
    return false;
  }
  uint8_t nonce[24];
  makeNonce(nonce, prefix, seq);
  if (!key || !key->open(nonce, datagram, kHeaderBytes, datagram + kHeaderBytes,
                         length - kHeaderBytes, out)) {
    ++counts.unauth;
    return false;
  }
  if (seq > recvHighest) {
    const uint64_t shift = seq - recvHighest;
    // Going from 100 to 103 shifts the old bits up by three and sets bit 0 for 103. A jump of 64
    // or more leaves nothing of the old window, and shifting a 64-bit value that far is undefined
    // in C++.
    recvWindow = shift >= 64 ? 1 : (recvWindow << shift) | 1;
    recvHighest = seq;
  } else {
    recvWindow |= uint64_t(1) << (recvHighest - seq);
  }
  authRecvAt = now();
  ++counts.received;
  outLength = length - kHeaderBytes - crypto::kTagBytes;
  return true;
}

void Session::sendRaw(const Address& to, const uint8_t* bytes, size_t length) {
  ++counts.sent;
  // A loss of 10 drops the draws 0 to 9 out of 0 to 99. The datagram is already counted as sent,
  // so the counter includes simulated losses.
  if (options.lossPercent > 0 && xorshift(rng) % 100 < uint64_t(options.lossPercent)) return;
  if (options.delayMs > 0) {
    // The bytes are copied, since the caller's buffer may be gone when they fall due. One fixed
    // delay keeps the queue in order of due time, so flushDelayed can stop at the first entry not
    // yet due.
    delayed.push_back({now() + int64_t(options.delayMs) * kMs, to, {bytes, bytes + length}});
    return;
  }
  owner().socket.send(to, bytes, length);
}

void Session::flushDelayed() {
  if (rejoinPending) rejoinPending->flushDelayed();
  while (!delayed.empty() && delayed.front().due <= now()) {
    owner().socket.send(delayed.front().to, delayed.front().bytes.data(), delayed.front().bytes.size());
    delayed.pop_front();
  }
}

void Session::receiveAll(int waitMs) {
  // The socket belongs to the owner, so a call on one seat's session reads and routes packets for
  // all seats. The loop waits for the first datagram alone and takes at most 256, so a flood
  // cannot hold the caller.
  Session& o = owner();
  uint8_t buffer[2048];
  Address from;
  for (int i = 0; i < 256; ++i) {
    // An empty datagram is one too: handle counts it malformed and the
    // loop goes on, so a stream of them cannot hide the peer's packets.
    const int n = o.socket.recv(buffer, sizeof buffer, from, i == 0 ? waitMs : 0);
    if (n < 0) break;
    if (o.options.packetHook && o.options.packetHook(from, buffer, size_t(n))) continue;
    if (size_t(n) > kMaxSealed) ++o.counts.malformed;
    else o.handle(from, buffer, size_t(n));
  }
}

void Session::handle(const Address& from, const uint8_t* bytes, size_t length) {
  if (length < 5 || !hasMagic(bytes)) {
    ++counts.malformed;
    return;
  }
  if (options.multi) handleRoot(from, bytes, length);
  else if (options.host) handleHost(from, bytes, length);
  else handleJoiner(from, bytes, length);
}

// A packet goes first to the seat whose peer, pending joiner or pending rejoin has its address.
// From other addresses a hello is taken: it goes to a free seat, then to a connected seat whose PC
// seems to be coming back, and is otherwise refused as full.
void Session::handleRoot(const Address& from, const uint8_t* bytes, size_t length) {
  for (Session* c : children)
    if (c && ((c->connected && c->peer == from) || (c->replyCached && c->pending == from) ||
              c->forRejoin(from, bytes[4]))) {
      c->handleHost(from, bytes, length);
      return;
    }
  // A join from an address with no handshake may come from a joiner that missed its refusal, so
  // the seat that refused it repeats the answer.
  if (bytes[4] != 1 || length != kHelloBytes) {
    if (bytes[4] == 16)
      for (Session* c : children)
        if (c && c->refuseAgain(from)) break;
    ++counts.stranger;
    return;
  }
  if (wrongCodesFrom(from) >= kWrongCodeLimit) {
    refuse(from, 4);
    ++counts.refused;
    return;
  }
  auto free = [](const Session* c) { return c && !c->connected && !c->taken; };
  // Seats without a handshake under way are tried first, so a second joiner does not push out the
  // first. When each free seat has one, the next loop offers the newcomer the first such seat, so
  // abandoned handshakes cannot block the game.
  for (Session* c : children)
    if (free(c) && !c->replyCached) return c->handleHost(from, bytes, length);
  for (Session* c : children)
    if (free(c)) return c->handleHost(from, bytes, length);
  for (Session* c : children)
    if (c && c->rejoinHello(from, bytes)) return;
  refuse(from, 2);
  ++counts.stranger;
}

void Session::handleHost(const Address& from, const uint8_t* bytes, size_t length) {
  const uint8_t kind = bytes[4];
  if (kind != 1 && forRejoin(from, kind)) {
    toRejoin(from, bytes, length);
    return;
  }
  if (kind == 1) {
    if (length != kHelloBytes) ++counts.malformed;
    else if (!connected) answerHello(from, bytes);
    else if (rejoinHello(from, bytes)) return;
    else if (from == peer) ++counts.malformed;
    else {
      refuse(from, 2);
      ++counts.stranger;
    }
    return;
  }
  if (kind < 16) {
    ++counts.malformed;
    return;
  }
  if (!connected) {
    admitJoin(from, bytes, length);
    return;
  }
  if (!(from == peer)) {
    ++counts.stranger;
    return;
  }
  uint8_t payload[kMaxSealed];
  size_t n = 0;
  if (openSealed(recvKey.get(), recvPrefix, bytes, length, true, payload, n))
    handlePayload(kind, payload, n);
}

void Session::answerHello(const Address& from, const uint8_t* hello) {
  if (get16(hello + 5) != kProtocolVersion) {
    refuse(from, 3);
    return;
  }
  // The joiner repeats its hello every 250 ms until it hears an answer. The same reply has to go
  // out again, as fresh keys would not match a reply that is already on its way.
  if (replyCached && from == pending && std::memcmp(hello + 7, joinerRandom, 16) == 0) {
    sendRaw(from, reply, size_t(replyLength));
    return;
  }
  if (wrongCodesFrom(from) >= kWrongCodeLimit) {
    refuse(from, 4);
    ++counts.refused;
    return;
  }
  if (!helloAllowed()) {
    ++counts.refused;
    return;
  }
  // A new agreement is made aside and replaces the pending one only when the
  // joiner's key is accepted, so a bad hello cannot spoil a handshake under way.
  uint8_t hostRandom[16];
  auto fresh = crypto::makeCpace(options.password.data(), options.password.size(), kChannel);
  if (!fresh || !crypto::random(hostRandom, sizeof hostRandom)) return;
  std::unique_ptr<crypto::Aead> recv, send;
  const uint8_t* joinerPublic = hello + 23;
  if (!deriveKeys(*fresh, joinerPublic, hello + 7, joinerPublic, hostRandom, fresh->publicKey(), recv,
                  send)) {
    ++counts.malformed;
    return;
  }
  cpace = std::move(fresh);
  pendingRecv = std::move(recv);
  pendingSend = std::move(send);
  std::memcpy(joinerRandom, hello + 7, 16);
  pending = from;
  replyCached = true;
  std::memcpy(reply, kMagic, 4);
  reply[4] = 2;
  reply[5] = uint8_t(kProtocolVersion), reply[6] = uint8_t(kProtocolVersion >> 8);
  std::memcpy(reply + 7, hostRandom, 16);
  std::memcpy(reply + 23, cpace->publicKey(), 32);
  // The joiner's random bytes go back at offset 55, where handleJoiner compares them with its own
  // to tie the reply to its hello.
  std::memcpy(reply + 55, joinerRandom, 16);
  replyLength = int(kReplyBytes);
  sendRaw(from, reply, kReplyBytes);
  log("a player at " + logAddr(from) + " is joining");
}

void Session::admitJoin(const Address& from, const uint8_t* datagram, size_t length) {
  if (!(replyCached && from == pending)) {
    refuseAgain(from);
    ++counts.stranger;
    return;
  }
  // Only a datagram shaped as a sealed join costs a wrong code when it does
  // not open: that is how a wrong password shows. Anything else is junk,
  // dropped as malformed with the pending handshake left as it was.
  if (datagram[4] != 16 || length < kSealedJoin || length > kSealedJoin + 16 || get64(datagram + 5) == 0) {
    ++counts.malformed;
    return;
  }
  // New keys come with numbers that start at 1 again, so the window starts empty. The join then
  // enters it, so the same datagram is a replay once the link is up.
  recvHighest = recvWindow = 0;
  uint8_t p[kMaxSealed];
  size_t n = 0;
  if (!openSealed(pendingRecv.get(), 1, datagram, length, false, p, n)) {
    const int tried = countWrongCode(from);
    refuse(from, 1);
    // The joiner sends its join again until it hears the refusal.
    refusedAt = from;
    refusedCode = 1;
    log("refused " + logAddr(from) + ": wrong password (" + std::to_string(tried) + " of " +
        std::to_string(kWrongCodeLimit) + ")");
    // The pending keys go after one failed try, so each further guess at the password needs a new
    // hello and counts against the address.
    replyCached = false;
    pendingRecv.reset();
    pendingSend.reset();
    return;
  }
  // kSealedJoin guarantees 26 bytes of payload, so p[6] exists. The tests run left to right, with
  // the name length checked before it is used as an index. A 3-byte name makes n 29 and puts the
  // seats at p[10], the two characters at p[11] and p[12] and the digests at p[13] and p[21].
  const size_t nameLength = p[6];
  const bool valid = get16(p) == kProtocolVersion && std::memcmp(p + 2, "VESK", 4) == 0 &&
                     nameLength <= 16 && n == nameLength + 26 &&
                     (p[7 + nameLength] == 1 || p[7 + nameLength] == 2) && p[8 + nameLength] <= 19 &&
                     p[9 + nameLength] <= 19;
  if (!valid) {
    ++counts.malformed;
    return;
  }
  const uint8_t* q = p + 7 + nameLength;
  peerName = sanitiseName(std::string(reinterpret_cast<const char*>(p + 7), nameLength));
  const uint64_t rom = get64(q + 3), pc = get64(q + 11);
  uint8_t code = 0;
  // A zero ROM digest on either side skips that test. The PC files are compared when samePcFiles
  // is set: 6 when the joiner has none, 7 when this PC has none, 8 when both have some that
  // differ.
  if (rom && options.romDigest && rom != options.romDigest) code = 5;
  else if (options.samePcFiles && pc != options.pcDigest)
    code = pc == 0 ? 6 : options.pcDigest == 0 ? 7 : 8;
  if (code) {
    refuse(from, code);
    refusedAt = from;
    refusedCode = code;
    log("refused " + logAddr(from) + (peerName.empty() ? "" : " (" + peerName + ")") + ": " +
        dataRefusal(code, false));
    replyCached = false;
    pendingRecv.reset();
    pendingSend.reset();
    return;
  }
  peerSeats = q[0];
  peerChar1 = q[1];
  peerChar2 = q[2];
  recvKey = std::move(pendingRecv);
  sendKey = std::move(pendingSend);
  sendPrefix = 2;
  recvPrefix = 1;
  peer = from;
  connected = true;
  replyCached = false;
  authRecvAt = now();
  const int player = options.seat ? options.seat + 1 : 2;
  if (rejoining)
    log("player " + std::to_string(player) + "'s PC is joining again from " + logAddr(from) +
        ": its seat back at once");
  else
    log("player " + std::to_string(player) + (peerName.empty() ? "" : " (" + peerName + ")") +
        " joined from " + logAddr(from));
  if (!released.empty()) {
    sendSealed(17, released.data(), released.size());
  } else {
    const uint8_t seat = uint8_t(options.seat);
    sendSealed(21, &seat, 1);
  }
}

void Session::handleJoiner(const Address& from, const uint8_t* bytes, size_t length) {
  if (!(from == peer)) {
    ++counts.stranger;
    return;
  }
  const uint8_t kind = bytes[4];
  if (kind == 2) {
    // One reply is accepted; a late duplicate must not replace keys already in use.
    if (length != kReplyBytes || helloAnswered || std::memcmp(bytes + 55, myRandom, 16) != 0) {
      ++counts.malformed;
      return;
    }
    if (get16(bytes + 5) != kProtocolVersion) {
      error = refusalText(3);
      return;
    }
    std::unique_ptr<crypto::Aead> recv, send;
    if (!deriveKeys(*cpace, bytes + 23, myRandom, cpace->publicKey(), bytes + 7, bytes + 23, recv, send)) {
      ++counts.malformed;
      return;
    }
    recvKey = std::move(recv);
    sendKey = std::move(send);
    sendPrefix = 1;
    recvPrefix = 2;
    // From here handshake sends joins instead of hellos, and kNever makes the first go out on the
    // next call.
    helloAnswered = true;
    handshakeSentAt = kNever;
    return;
  }
  // A refusal is not sealed, so once connected it is counted and ignored; otherwise a forged one
  // could end a running game.
  if (kind == 9) {
    if (length != 6) ++counts.malformed;
    else if (connected) ++counts.refused;
    else error = refusalText(bytes[5]);
    return;
  }
  if (kind < 16 || !recvKey) {
    ++counts.malformed;
    return;
  }
  uint8_t payload[kMaxSealed];
  size_t n = 0;
  if (openSealed(recvKey.get(), 2, bytes, length, true, payload, n)) handlePayload(kind, payload, n);
}

bool Session::refuseAgain(const Address& from) {
  if (!refusedCode || !(from == refusedAt)) return false;
  refuse(from, refusedCode, true);
  return true;
}

void Session::refuse(const Address& to, uint8_t code, bool again) {
  Session& o = owner();
  // The first answer to a wrong code goes out at once; other refusals share one limit of one per
  // 200 ms over all seats, kept in the owner.
  if (code != 1 || again) {
    if (!o.elapsed(o.refusedSentAt, 200 * kMs)) return;
    o.refusedSentAt = now();
  }
  const uint8_t datagram[6] = {kMagic[0], kMagic[1], kMagic[2], kMagic[3], 9, code};
  sendRaw(to, datagram, sizeof datagram);
}

bool Session::helloAllowed() {
  Session& o = owner();
  if (o.elapsed(o.helloWindowAt, 1000 * kMs)) {
    o.helloWindowAt = now();
    o.helloCount = 0;
  }
  // The count is shared by all seats: the 17th hello within a second is turned away.
  return ++o.helloCount <= 16;
}

int Session::wrongCodesFrom(const Address& from) const {
  // Matches the IP address without the port, so trying again from a new port keeps the count.
  for (const WrongCodes& w : owner().wrongCodes)
    if (w.count && w.ip == from.ip) return w.count;
  return 0;
}

int Session::countWrongCode(const Address& from) {
  auto& table = owner().wrongCodes;
  for (WrongCodes& w : table)
    if (w.count && w.ip == from.ip) return ++w.count;
  // A new address takes a free entry, or that of the address with the fewest.
  WrongCodes& slot = *std::min_element(table.begin(), table.end(),
                                       [](const WrongCodes& a, const WrongCodes& b) { return a.count < b.count; });
  slot = {from.ip, 1};
  return 1;
}

bool Session::rejoinHello(const Address& from, const uint8_t* hello) {
  // A seat can be claimed back when its peer has been silent for a second and the hello comes from
  // the same IP address. rejoining stops a pending session from opening one of its own.
  if (!options.host || !connected || rejoining || from.ip != peer.ip || authRecvAt == kNever ||
      !elapsed(authRecvAt, 1000 * kMs) || get16(hello + 5) != kProtocolVersion)
    return false;
  // The same random bytes from the peer's address are a late copy of the hello that made this
  // link, not a return.
  if (from == peer && std::memcmp(hello + 7, joinerRandom, 16) == 0) return false;
  // Nothing of the authenticated link changes on a hello, which anybody can
  // send: a session of its own answers it, sharing the socket, and only a
  // join sealed with the password there gives the seat to its PC.
  if (rejoinPending && rejoinPending->connected) return true;
  if (!rejoinPending) {
    rejoinPending = std::make_unique<Session>();
    Session& p = *rejoinPending;
    p.parent = &owner();
    p.options = options;
    p.startedAt = now();
    p.multiPc = multiPc;
    p.rng = rng ^ 0x5851F42D4C957F2Dull;
    p.rejoining = true;
  }
  toRejoin(from, hello, kHelloBytes);
  return true;
}

bool Session::forRejoin(const Address& from, uint8_t kind) const {
  const Session* p = rejoinPending.get();
  if (!p || !((p->replyCached && p->pending == from) || (p->connected && p->peer == from))) return false;
  // From the peer's own address only a join can be the new handshake's.
  return !(connected && from == peer) || kind == 16;
}

void Session::toRejoin(const Address& from, const uint8_t* bytes, size_t length) {
  rejoinPending->handleHost(from, bytes, length);
  if (rejoinPending->connected) rejoinSeen = true;
}

std::unique_ptr<Session> Session::takeRejoin() {
  if (!rejoinPending || !rejoinPending->connected) return nullptr;
  rejoinPending->rejoining = false;
  return std::move(rejoinPending);
}

// Moves an accepted link into this session, with the socket passed separately because a session
// that shares its parent's has none of its own. The counter and the window must come along with
// the keys: a counter back at 0 would repeat nonces, and an empty window would accept old
// datagrams again.
void Session::takeLink(Session& p, UdpSocket&& own) {
  options = p.options;
  socket = std::move(own);
  startedAt = p.startedAt;
  multiPc = p.multiPc;
  rng = p.rng;
  peer = p.peer;
  connected = p.connected;
  peerSeats = p.peerSeats;
  peerChar1 = p.peerChar1;
  peerChar2 = p.peerChar2;
  peerName = p.peerName;
  recvKey = std::move(p.recvKey);
  sendKey = std::move(p.sendKey);
  sendPrefix = p.sendPrefix;
  recvPrefix = p.recvPrefix;
  sendCounter = p.sendCounter;
  recvHighest = p.recvHighest;
  recvWindow = p.recvWindow;
  authRecvAt = p.authRecvAt;
  counts = p.counts;
  delayed = std::move(p.delayed);
  rttMs = p.rttMs;
  rttLastMs = p.rttLastMs;
  rttSamples = p.rttSamples;
}

void Session::sendHello() {
  uint8_t hello[kHelloBytes] = {};
  std::memcpy(hello, kMagic, 4);
  hello[4] = 1;
  hello[5] = uint8_t(kProtocolVersion), hello[6] = uint8_t(kProtocolVersion >> 8);
  std::memcpy(hello + 7, myRandom, 16);
  std::memcpy(hello + 23, cpace->publicKey(), 32);
  sendRaw(peer, hello, sizeof hello);
}

void Session::sendJoin() {
  std::vector<uint8_t> p;
  p.reserve(26 + 16);
  put16(p, kProtocolVersion);
  p.insert(p.end(), {'V', 'E', 'S', 'K'});
  const std::string name = options.name.substr(0, 16);
  p.push_back(uint8_t(name.size()));
  p.insert(p.end(), name.begin(), name.end());
  p.push_back(options.seats == 2 ? 2 : 1);
  // Out-of-range characters become 0, as the host would drop the whole join for them.
  auto character = [](int c) { return uint8_t(c >= 1 && c <= 19 ? c : 0); };
  p.push_back(character(options.pcChar1));
  p.push_back(character(options.pcChar2));
  put64(p, options.romDigest);
  put64(p, options.pcDigest);
  sendSealed(16, p.data(), p.size());
}

// One step of the handshake, to be called until it returns something other than 0: 1 is done, -1
// is failure with the reason in err. A joiner sends its hello every 250 ms until answered and then
// its join at the same pace until connected, which makes up for lost datagrams.
int Session::handshake(Settings& out, std::string& err, int waitMs) {
  if (!options.host && !connected && elapsed(handshakeSentAt, 250 * kMs)) {
    if (!helloAnswered) sendHello();
    else sendJoin();
    handshakeSentAt = now();
  }
  // timeout is in seconds: 20 gives 20,000,000,000 ns, more than a 32-bit int holds, hence the
  // cast before the multiplication. 0 sets no limit.
  if (!options.host && !connected && error.empty() && options.timeout > 0 &&
      now() - startedAt > int64_t(options.timeout) * 1000 * kMs) {
    error = helloAnswered
                ? "The host answered but the connection did not finish (packets lost on the way?). Try again."
                : "No answer from " + peer.str() + ". " + reachHint(peer.port);
  }
  flushDelayed();
  receiveAll(waitMs);
  periodic();
  if (settingsKnown) out = settings;
  if (!error.empty()) {
    err = error;
    return -1;
  }
  // Wrong codes never end hosting: they lock out only the address that tried them.
  if (options.host) return connected ? 1 : 0;
  const bool logDone = settings.logBytes == 0 || logReceived == settings.logBytes;
  return connected && settingsKnown && logDone ? 1 : 0;
}

bool Session::retarget(const Address& address) {
  // After the host's answer the keys belong to that host, so the address is fixed. startedAt is
  // left alone, so changing the address does not extend the timeout.
  if (options.host || connected || helloAnswered || address.ip == 0) return false;
  if (address == peer) return true;
  peer = address;
  handshakeSentAt = kNever;
  return true;
}

double Session::silentSeconds() const {
  if (authRecvAt == kNever) return 0;
  return double(owner().clock() - authRecvAt) / 1e9;
}

std::string Session::counters() const {
  char text[320];
  std::snprintf(text, sizeof text,
                "sent=%llu received=%llu dropped_malformed=%llu dropped_unauth=%llu dropped_replay=%llu "
                "dropped_stranger=%llu dropped_window=%llu dropped_refused=%llu hashes_compared=%u",
                (unsigned long long)counts.sent, (unsigned long long)counts.received,
                (unsigned long long)counts.malformed, (unsigned long long)counts.unauth,
                (unsigned long long)counts.replay, (unsigned long long)counts.stranger,
                (unsigned long long)counts.window, (unsigned long long)counts.refused, hashesCompared);
  return text;
}

void Session::sendRoster(const RosterSeat* four) {
  if (!connected || !sendKey) return;
  const auto bytes = encodeRoster(four);
  sendSealed(26, bytes.data(), bytes.size());
}

void Session::fuzz() {
  // At most eight datagrams go out per call, until options.fuzz has counted down to 0. The
  // remaining count picks the shape: 13 drops to 12, and 12 % 8 is 4, a kept datagram with one bit
  // flipped.
  for (int i = 0; i < 8 && options.fuzz > 0; ++i) {
    --options.fuzz;
    const uint64_t x = xorshift(rng);
    uint8_t buffer[1600];
    for (size_t b = 0; b < sizeof buffer; ++b) buffer[b] = uint8_t(7 * b + 31 * (x >> (b % 56)));
    size_t length = (x >> 8) % 1500;
    const uint8_t* data = buffer;
    std::vector<uint8_t> copy;
    auto shaped = [&](uint8_t kind, size_t n) {
      std::memcpy(buffer, kMagic, 4);
      buffer[4] = kind;
      length = n;
    };
    switch (options.fuzz % 8) {
      case 0: break;
      case 1: shaped(uint8_t(x >> 20), std::max<size_t>(length, 5)); break;
      case 2: shaped(1, kHelloBytes); break;
      case 6: shaped(19, 69); break;
      case 7: shaped(19, 1500); break;
      default:  // 3 replayed, 4 one bit flipped, 5 cut short
        if (kept.empty()) {
          std::memcpy(buffer, kMagic, 4);
          length = std::max<size_t>(length, 4);
          break;
        }
        copy = kept[(x >> 24) % kept.size()];
        if (options.fuzz % 8 == 4) copy[(x >> 32) % copy.size()] ^= uint8_t(1 << ((x >> 50) % 8));
        if (options.fuzz % 8 == 5) copy.resize((x >> 16) % copy.size());
        data = copy.data();
        length = copy.size();
    }
    // Sent past sendRaw, so the sent counter and the loss and delay simulation do not see these.
    owner().socket.send(peer, data, length);
  }
}

}  // namespace vesk::net
