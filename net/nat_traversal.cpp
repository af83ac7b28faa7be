/*
 * Finds this PC's public address through STUN and opens a path to a peer by sending probes.
 * startStun resolves the server names on another thread; tick collects the result, sends the
 * requests and probes, and decides when discovery ends. onPacket takes in the answers that ask
 * later judges, and replies to probes. Apart from the name lookup, which returns its result
 * through a future, everything works on unlocked members, so the calls belong on one thread.
 */
#include "net/nat_traversal.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstring>

#include "net/crypto/crypto.h"
#include "net/session.h"

namespace vesk::net {

namespace {

constexpr int64_t kMs = 1'000'000;
constexpr int64_t kRequestGap = 500 * kMs;
constexpr int kRequestTries = 6;
// Six requests 500 ms apart leave at 0 to 2500 ms, so the last one has about a second to be
// answered.
constexpr int64_t kAskLimit = 3500 * kMs;
constexpr int64_t kSecondAnswerWait = 1000 * kMs;
constexpr int64_t kProbeGap = 150 * kMs;
constexpr int64_t kProbeWindow = 1000 * kMs;
constexpr int kProbeAnswersPerWindow = 64;
constexpr uint8_t kProbe = 1, kAnswer = 2;
constexpr size_t kPunchBytes = 16;
// The probe token when the random source gives none.
constexpr uint32_t kFallbackToken = 0x5EC7A11Du;

// The kind is byte 4 and the token bytes 5 to 8; the other seven stay zero.
std::array<uint8_t, kPunchBytes> punchPacket(uint8_t kind, const uint8_t* token4) {
  std::array<uint8_t, kPunchBytes> p{'V', 'K', 'P', 'N', kind};
  std::memcpy(p.data() + 5, token4, 4);
  return p;
}

std::string trimSpaces(const std::string& s) {
  const size_t first = s.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

}  // namespace

// Runs on the lookup thread, so it uses only its argument and local variables.
std::vector<Address> resolveStunServers(const std::string& serverList) {
  std::vector<Address> found;
  size_t at = 0;
  // Each pass moves one past a comma or the end, so the loop finishes after the last item. It also
  // stops at the fourth server, sparing further lookups.
  while (at <= serverList.size() && found.size() < NatTraversal::kMaxServers) {
    size_t comma = serverList.find(',', at);
    if (comma == std::string::npos) comma = serverList.size();
    const std::string item = trimSpaces(serverList.substr(at, comma - at));
    at = comma + 1;
    Address a;
    std::string error;
    if (!parseAddress(item, a, false, error) || a.ip == 0) continue;
    if (std::find(found.begin(), found.end(), a) == found.end()) found.push_back(a);
  }
  return found;
}

NatTraversal::NatTraversal() : clock(monotonicNs) {}

// Blocks until a running lookup ends, which can take as long as name resolution does. The clock,
// token and callbacks survive.
void NatTraversal::clear() {
  if (lookup.valid()) lookup.wait();
  lookup = {};
  servers.clear();
  targets.clear();
  allowed.clear();
  state = Off;
  publicAddress = {};
  strictNat = false;
  answers = 0;
  peerSeen = {};
}

void NatTraversal::init(SendFn sendFn, LogFn logFn) {
  clear();
  send = std::move(sendFn);
  log = std::move(logFn);
  uint8_t bytes[4];
  token = crypto::random(bytes, sizeof bytes)
              ? uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 |
                    uint32_t(bytes[3]) << 24
              : 0;
  // 0 marks a failed draw above, so a drawn 0 is replaced as well.
  if (token == 0) token = kFallbackToken;
}

void NatTraversal::reset() { clear(); }

void NatTraversal::startStun(const std::string& serverList) {
  if (serverList.empty() || serverList == "off") {
    state = Off;
    return;
  }
  // A new round of asking starts from nothing: answers of an earlier round
  // would otherwise finish it at once with an old address.
  servers.clear();
  publicAddress = {};
  strictNat = false;
  answers = 0;
  state = Resolving;
  startTime = clock();
  // std::async copies the list, so the caller's string may go away. Assigning over a lookup that
  // is still running waits for it to end.
  lookup = std::async(std::launch::async, resolveStunServers, serverList);
}

void NatTraversal::writeLog(const std::string& line) const {
  if (log) log(line);
}

void NatTraversal::tick() {
  const int64_t now = clock();
  // The zero wait only asks whether the result is there, so a frame never blocks on name
  // resolution.
  if (state == Resolving && lookup.valid() &&
      lookup.wait_for(std::chrono::seconds(0)) == std::future_status::ready) {
    const std::vector<Address> found = lookup.get();
    lookup = {};
    servers.clear();
    for (const Address& a : found) {
      Server s;
      s.address = a;
      // A server without a random transaction id is left out, as its answers are matched by that
      // id.
      if (crypto::random(s.txid.data(), s.txid.size())) servers.push_back(s);
    }
    // The time limit counts from here, so slow name resolution doesn't use it up.
    startTime = now;
    if (servers.empty()) {
      state = Failed;
      writeLog("STUN: no server could be found (no internet, or the names do not resolve)");
    } else {
      state = Asking;
    }
  }
  // Tests the state again rather than using else, so the first requests leave in the same tick
  // that ends the lookup.
  if (state == Asking) ask(now);

  for (PunchTarget& t : targets) {
    // An expired target is skipped but stays listed: punch can revive it, and onPacket still
    // recognises its address.
    if (now >= t.deadline || (t.lastProbe != 0 && now - t.lastProbe < kProbeGap)) continue;
    t.lastProbe = now;
    uint8_t tokenBytes[4] = {uint8_t(token), uint8_t(token >> 8), uint8_t(token >> 16),
                             uint8_t(token >> 24)};
    const auto probe = punchPacket(kProbe, tokenBytes);
    sendTo(t.address, probe.data(), probe.size());
  }
}

void NatTraversal::ask(int64_t now) {
  for (Server& s : servers) {
    if (s.answered || s.tries >= kRequestTries) continue;
    if (s.tries > 0 && now - s.lastSent < kRequestGap) continue;
    ++s.tries;
    s.lastSent = now;
    const std::vector<uint8_t> request = stunRequest(s.txid);
    sendTo(s.address, request.data(), request.size());
  }
  bool finish = false;
  if (answers == 0) {
    if (now - startTime > kAskLimit) {
      state = Failed;
      writeLog("STUN: no answer from the STUN servers");
    }
  } else if (answers == 1) {
    // A second answer is needed to notice a strict NAT, so one alone waits a little. A first
    // answer at 0.2 s finishes just after 1.2 s; one at 3 s finishes just after 3.5 s.
    finish = now - firstAnswer > kSecondAnswerWait || now - startTime > kAskLimit;
  } else {
    finish = true;
  }
  if (!finish) return;
  state = Known;
  std::string line = "STUN: got this PC's internet address (" + std::to_string(answers) + " server";
  if (answers > 1) line += 's';
  line += strictNat ? "; the port differs per server: a strict NAT)" : ")";
  writeLog(line);
}

void NatTraversal::punch(Address address, double seconds) {
  if (address.ip == 0 || address.port == 0) return;
  const int64_t deadline = clock() + int64_t(seconds * 1000.0) * kMs;
  auto it = std::find_if(targets.begin(), targets.end(),
                         [&](const PunchTarget& t) { return t.address == address; });
  // Refreshing keeps lastProbe, so repeated calls don't speed up the probes. A new target starts
  // with 0 and is probed on the next tick.
  if (it != targets.end()) it->deadline = deadline;
  else if (targets.size() < kMaxTargets) targets.push_back({address, deadline, 0});
  allow(address);
}

bool NatTraversal::punching() const {
  const int64_t now = clock();
  // The exact opposite of the deadline test in tick, so true means tick would still probe that
  // target.
  return std::any_of(targets.begin(), targets.end(),
                     [&](const PunchTarget& t) { return t.deadline > now; });
}

void NatTraversal::allow(Address address) {
  if (address.ip == 0 || allowed.size() >= kMaxAllowed) return;
  if (std::find(allowed.begin(), allowed.end(), address) == allowed.end())
    allowed.push_back(address);
}

void NatTraversal::sendTo(Address to, const uint8_t* bytes, size_t length) {
  // Allowed before sending, so that a reply can pass the simulated NAT.
  allow(to);
  if (send) send(to, bytes, length);
}

bool NatTraversal::isPunchPacket(const uint8_t* bytes, size_t n) {
  return n == kPunchBytes && std::memcmp(bytes, "VKPN", 4) == 0 &&
         (bytes[4] == kProbe || bytes[4] == kAnswer);
}

// False hands the datagram on to the session; true means it was consumed here.
bool NatTraversal::onPacket(Address from, const uint8_t* bytes, size_t n) {
  if (simulateNat && std::find(allowed.begin(), allowed.end(), from) == allowed.end())
    return true;
  // A STUN header alone takes 20 bytes, so anything shorter is either a 16-byte punch packet or
  // the session's.
  if (n < 20) {
    if (!isPunchPacket(bytes, n)) return false;
    // Set once, by a probe or an answer from a target; later packets don't change it until clear.
    if (peerSeen == Address{} &&
        std::any_of(targets.begin(), targets.end(),
                    [&](const PunchTarget& t) { return t.address == from; }))
      peerSeen = from;
    // Only probes get a reply. Replying to answers too would keep two PCs echoing each other
    // forever.
    if (bytes[4] == kProbe) {
      const int64_t now = clock();
      bool answer = true;
      // One window serves all senders: 64 probes are answered, and the 65th gets nothing until
      // more than a second has passed since the window began.
      if (now - probeWindowStart <= kProbeWindow) {
        if (probeAnswers >= kProbeAnswersPerWindow) answer = false;
        else ++probeAnswers;
      } else {
        probeWindowStart = now;
        probeAnswers = 1;
      }
      if (answer && send) {
        const auto reply = punchPacket(kAnswer, bytes + 5);
        // Uses send directly, so answering a probe doesn't take one of the 64 allowed places.
        send(from, reply.data(), reply.size());
      }
    }
    return true;
  }
  if (!isStunPacket(bytes, n)) return false;
  for (Server& s : servers) {
    // An answer counts once per server, and only from the address that was asked; repeated replies
    // can't raise the count.
    if (s.answered || !(s.address == from)) continue;
    Address mapped;
    if (stunParseResponse(bytes, n, s.txid, mapped) != 1) continue;
    s.answered = true;
    s.mapped = mapped;
    // The first answer sets the public address; later ones are only compared with it. The state
    // isn't checked, so a late answer can still set strictNat after Known.
    if (++answers == 1) {
      publicAddress = mapped;
      firstAnswer = clock();
    } else if (!(mapped == publicAddress)) {
      strictNat = true;
    }
  }
  // STUN that matched no server is consumed too, so the session never sees it.
  return true;
}

}  // namespace vesk::net
