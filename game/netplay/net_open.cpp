// Opening an online game: the address or code and the password checked,
// the session started with hole punching in its packet path, STUN started,
// and on the host the LAN announcement, the port mapping and the codes.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "game/netplay/net_game.h"
#include "game/netplay/net_text.h"
#include "net/address.h"
#include "net/codes.h"
#include "net/text.h"
#include "util/file_io.h"

namespace vesk::net {

namespace {

double nowSeconds() { return static_cast<double>(monotonicNs()) / 1e9; }

// The first line of a file of at most 255 bytes; empty when it is missing.
std::string firstLine(const std::string& path) {
  // The read stops at 255 bytes, so a longer first line comes back cut. A file that starts with a
  // line break gives an empty string, just as a missing one does, and open() takes both to mean
  // that the code is not there yet.
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return {};
  char buffer[256];
  const size_t n = std::fread(buffer, 1, 255, f);
  std::fclose(f);
  std::string text(buffer, n);
  const size_t end = text.find_first_of("\r\n");
  return end == std::string::npos ? text : text.substr(0, end);
}


// Reads blocks of 4096 bytes until the text is longer than 65535, so with full blocks it stops
// after 16 of them, at 65536 bytes. A missing file gives an empty text, which natPoll() passes
// over.
std::string readAll(const std::string& path) {
  std::string text;
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return text;
  char block[4096];
  size_t n;
  while (text.size() <= 65535 && (n = std::fread(block, 1, sizeof block, f)) > 0) text.append(block, n);
  std::fclose(f);
  return text;
}

// True while the public address is still being looked up. The codes wait for this to end, since
// one made earlier could hold only the LAN address.
bool asking(int state) { return state == NatTraversal::Resolving || state == NatTraversal::Asking; }

}  // namespace

void NetGame::logLine(const std::string& line) const {
  if (log) log(line);
}

// A code file holds the password: it is written whole, for this user only,
// so a reader never sees half of it.
void NetGame::writeLine(const std::string& path, const std::string& line) const {
  std::string error;
  if (!replacePrivateFile(path, line + "\n", error)) logLine("cannot write " + path + ": " + error);
}

bool NetGame::open(const NetArgs& given, std::string& error) {
  NetArgs a = given;
  // A join text of "@" and a path names a file that holds the code. A lone "@" is too short for
  // that and goes on to be parsed as it stands.
  if (a.join.size() >= 2 && a.join[0] == '@') {
    const std::string file = a.join.substr(1);
    a.join.clear();
    // The file is tried every 50 ms for 30 s, so a joiner may start before the host has written
    // its code. The calling thread is blocked meanwhile.
    const double until = nowSeconds() + 30;
    while ((a.join = firstLine(file)).empty() && nowSeconds() < until)
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    if (a.join.empty()) {
      error = "no code in " + file;
      return false;
    }
  }
  openedAt = nowSeconds();
  args = a;
  // A window of 0 means no running ahead, so no ring of saved states is needed. From 1 up, step()
  // predicts and rolls back, and the ring must have its slots before the first frame.
  window = std::clamp(a.rollback, 0, kMaxWindow);
  ring.clear();
  if (window >= 1) ring.resize(kRingSlots);

  const bool host = !a.host.empty();
  Options o;
  o.host = host;
  o.lossPercent = a.lossPercent;
  o.delayMs = a.delayMs;
  o.fuzz = a.fuzz;
  o.seats = a.seats;
  o.name = a.netName;
  o.pcChar1 = a.pcChar1;
  o.pcChar2 = a.pcChar2;
  o.timeout = a.timeout;
  o.romDigest = a.romDigest;
  o.pcDigest = a.pcDigest;
  o.samePcFiles = host && (a.bossMode != 0 || a.pcMode);
  o.log = log;
  std::string pass = a.code;

  bool parsed = false;
  if (!host) {
    std::string codePassword;
    // The share code is tried first because it brings both the address and the password, and its
    // password replaces one given apart. A host has no code to read, so its text goes straight to
    // the address parser.
    if (parseShareCode(a.join, o.address, codePassword)) {
      parsed = true;
      if (!codePassword.empty()) pass = codePassword;
    }
  }
  if (!parsed) {
    std::string why;
    if (!parseAddress(host ? a.host : a.join, o.address, host, why)) {
      if (host) {
        error = why;
      } else if (why.find("resolve") != std::string::npos) {
        // The port is cut off at the last colon, so "myhost:47800" is reported as "myhost".
        const size_t colon = a.join.rfind(':');
        error = cat("Cannot find the host \"", colon == std::string::npos ? a.join : a.join.substr(0, colon),
                    "\": check the address (or use the code).");
      } else {
        error =
            "That is not a code or an address. Type or paste the host's code (like ABCD-EFGH-JKMN-PQRS), or its "
            "address and port like 192.168.1.20:47800.";
      }
      return false;
    }
  }
  // An ip of 0 is fine for a host, which then listens on all its interfaces, but a joiner needs a
  // real address to send to.
  if (!host && o.address.ip == 0) {
    error = "The host's address is missing: type or paste the host's code, or address:port.";
    return false;
  }
  if (!pass.empty()) {
    // From here on only the normalised form is used, and an empty result means the text broke the
    // rule in the message. The length check below counts that form too: "ABCD-EFG" has 7
    // characters, not 8, and gets the warning.
    pass = normaliseCode(pass);
    if (pass.empty()) {
      error = "The password must be 4-32 letters or digits (dashes and spaces are ignored).";
      return false;
    }
    if (pass.size() < 8) logLine("warning: a password shorter than 8 characters is easier to guess (fine on a LAN)");
  } else if (!host) {
    error = "Type the host's password (or use the host's code: it holds the password).";
    return false;
  } else {
    pass = randomCode();
  }
  password = pass;
  o.password = pass;
  // Only the host can know this from its arguments. A joiner learns the number of PCs from the
  // settings it receives in poll().
  multi = a.pcs == 4 && host;
  o.multi = multi;

  char line[96];
  // The longest text is 16 + 16 + 11 + 16 + 7 = 66 characters, so the 96 bytes hold it with its
  // end mark.
  std::snprintf(line, sizeof line, "game data: ROMs %016llx, PC files %016llx%s",
                static_cast<unsigned long long>(a.romDigest), static_cast<unsigned long long>(a.pcDigest),
                a.pcDigest == 0 ? " (none)" : "");
  logLine(line);

  bool stun = !(a.stun == "off" || a.stun.empty());
  if (stun) {
    // A host bound to one given address asks no STUN server unless mocks are set. A joiner heading
    // for a private address needs no public one either, so there STUN stays on only for mocks or a
    // server on 127.x. A joiner heading for a public address keeps it on.
    if (host)
      stun = o.address.ip == 0 || !a.stunMock.empty();
    else if (isPrivateIp(o.address.ip) && a.stunMock.empty())
      stun = a.stun.rfind("127.", 0) == 0;
  }
  punching = !host && stun;
  // The player may have to carry a reply code to the host by hand, which takes time. A timeout of
  // 30 becomes 90, one of 120 stays, and 0 is left alone.
  if (punching && o.timeout > 0) o.timeout = std::max(o.timeout, 90);

  // The hook must be in the options before session.start() receives them. It captures this object,
  // as the send function below does, so the object must stay at its address while the session
  // runs.
  o.packetHook = [this](const Address& from, const uint8_t* bytes, size_t length) {
    return traversal.onPacket(from, bytes, length);
  };
  options = o;
  if (!session.start(o, error)) return false;
  // STUN requests and punches leave through the session's own socket. A NAT maps each local port
  // by itself, so an address learned through another socket would not fit the game's packets.
  traversal.init(
      [this](Address to, const uint8_t* bytes, size_t length) { session.owner().socket.send(to, bytes, length); },
      log);
  traversal.simulateNat = a.simNat;

  std::string servers = a.stun;
  if (!a.stunMock.empty()) {
    servers.clear();
    size_t at = 0;
    for (int k = 0; k < 2 && at <= a.stunMock.size(); ++k) {
      const size_t comma = a.stunMock.find(',', at);
      const std::string entry = a.stunMock.substr(at, comma == std::string::npos ? std::string::npos : comma - at);
      at = comma == std::string::npos ? a.stunMock.size() + 1 : comma + 1;
      const long port = std::strtol(entry.c_str(), nullptr, 10);
      const size_t plus = entry.find('+');
      const int offset = plus == std::string::npos ? 0 : std::atoi(entry.c_str() + plus + 1);
      std::string why;
      if (port >= 1 && port <= 65535 && stunMocks[k].start(static_cast<uint16_t>(port), offset, why)) {
        if (!servers.empty()) servers += ",";
        servers += cat("127.0.0.1:", port);
      } else {
        logLine("--stun-mock " + entry + ": " + why);
      }
    }
  }
  if (stun) traversal.startStun(servers);
  if (punching) {
    traversal.punch(o.address, 10);
    logLine("hole punching: trying the host directly and punching toward it");
  }

  if (multi) {
    ownRing.assign(kFullSlots, Full{});
    fullRing.assign(kFullSlots, Full{});
    for (int s = 1; s <= 3; ++s) renewSeat(s);
    // With two seats here the host plays seat 2 itself: its owner becomes PC 0 and its link is
    // marked taken. The links are stored at seat - 1, hence extra[1].
    if (a.seats == 2) {
      pairs[0] = 2;
      seatOwner[2] = 0;
      extra[1]->taken = true;
    }
  }
  if (!host) {
    logLine(cat("joining ", o.address.str(), " ..."));
    return true;
  }
  if (!a.noLan) {
    // The announcement is broadcast to the whole local network unless --lobby names another
    // target.
    Address to{0xFFFFFFFFu, kLobbyPort};
    if (!a.lobby.empty()) {
      std::string why;
      if (!parseAddress(a.lobby, to, false, why)) {
        error = "--lobby: " + why;
        return false;
      }
    }
    std::string why;
    if (!announcer.start(to, why)) logLine("the LAN list will not show this game: " + why);
  }
  PortMapper::Mode mode = PortMapper::Mode::On;
  // The dry run is tested first, so it wins even when the host is bound to one address, which
  // otherwise turns the mapping off.
  if (a.upnp == "dry-run")
    mode = PortMapper::Mode::DryRun;
  else if (o.address.ip != 0 || a.upnp == "off")
    mode = PortMapper::Mode::Off;
  // The port is read back from the socket, so this has to come after session.start().
  mapper.start(session.owner().socket.local().port, mode);
  // The password, and the join code that holds it, stay out of the log: a
  // log is shared more easily than the code is meant to be. The code goes
  // to the --code-out file, and the online pages and a console host's
  // terminal show both.
  logLine(cat("hosting on UDP ", lanAddress().str(),
              "; password and join code not logged (--code-out writes the code to a file)"));
  mapperShown = false;
  return true;
}

std::string NetGame::shownCode() const {
  if (password.size() != 8) return password;
  return password.substr(0, 4) + "-" + password.substr(4);
}

// A socket bound to all interfaces reports ip 0, which nobody can join, so this PC's LAN address
// takes its place while the port stays.
Address NetGame::lanAddress() const {
  Address a = session.owner().socket.local();
  if (a.ip == 0) a.ip = localLanAddress();
  return a;
}

std::string NetGame::shareCode() const {
  Address best = lanAddress();
  // The router's mapping comes first, then the address STUN found, then the LAN one. The mapping
  // replaces only the ip and keeps the local port; the STUN address brings its own port, which a
  // NAT may have changed.
  if (const uint32_t mapped = mapper.mappedAddress.load(); mapped != 0)
    best.ip = mapped;
  else if (traversal.state == NatTraversal::Known && traversal.publicAddress.ip != 0)
    best = traversal.publicAddress;
  return makeShareCode(best, password);
}

std::string NetGame::replyCode() const {
  if (session.options.host || !punching || session.helloAnswered || session.connected) return {};
  // The direct attempt gets 3 s to succeed before the player is bothered with a reply code.
  if (nowSeconds() - openedAt < 3) return {};
  if (asking(traversal.state)) return {};
  ReplyCode code;
  if (traversal.state == NatTraversal::Known && traversal.publicAddress.ip != 0)
    code.publicAddress = traversal.publicAddress;
  code.lanAddress = {localLanAddress(), session.owner().socket.local().port};
  // Without a public address the code is of use only to a host on the same private network.
  if (code.publicAddress.ip == 0 && !isPrivateIp(code.lanAddress.ip)) return {};
  return makeReplyCode(code);
}

bool NetGame::addReply(const std::string& text, std::string& note) {
  if (!session.options.host) return false;
  const std::vector<ReplyCode> found = findReplyCodes(text);
  int fresh = 0;
  for (const ReplyCode& c : found) {
    // Codes are compared in their rebuilt form, so the same code pasted again with other spacing
    // is not punched twice. A repeat still returns true; false means that no code was found or
    // that this PC is not the host.
    const std::string canonical = makeReplyCode(c);
    if (std::find(replies.begin(), replies.end(), canonical) != replies.end()) continue;
    replies.push_back(canonical);
    // Both addresses are tried, as the friend may sit behind the same router as the host.
    traversal.punch(c.publicAddress, 10);
    traversal.punch(c.lanAddress, 10);
    ++fresh;
  }
  if (fresh == 0) {
    if (found.empty()) {
      note = "No reply code found in what you pasted (a reply code: 20 letters and digits, from your friend's Join page).";
      return false;
    }
    note = replies.size() >= 2 ? "Waiting for your friends..." : "Waiting for your friend...";
    return true;
  }
  repliedAt = nowSeconds();
  logLine(cat("hole punching: ", fresh, " reply code", fresh > 1 ? "s" : "", " pasted, punching for 10 s"));
  note = fresh == 1 ? "1 reply code found: punching..." : std::to_string(fresh) + " reply codes found: punching...";
  return true;
}

std::string NetGame::natNote() const {
  if (session.options.host) {
    // The punching lasts 10 s and the note 2 s longer. Only after that, with nobody in, does the
    // test of repliedAt below report the failure.
    if (repliedAt >= 0 && nowSeconds() - repliedAt <= 12)
      return replies.size() >= 2 ? "Waiting for your friends..." : "Waiting for your friend...";
    if (peerIn()) return {};
    if (asking(traversal.state)) return "Getting your address...";
    if (repliedAt >= 0)
      return "Couldn't connect: your networks block direct connections (strict / carrier-grade NAT). Try UPnP / "
             "port forwarding, or let the other player host.";
    if (traversal.strictNat && mapper.status.load() != PortMapper::kDryRunDone)
      return "Your network may block direct connections.";
    return {};
  }
  if (!punching || session.helloAnswered || session.connected) return {};
  if (asking(traversal.state)) return "Getting your address...";
  if (!replyCode().empty())
    return "No direct answer yet: send this reply code to the host (they paste it in their waiting room). Waiting "
           "for your friend...";
  return {};
}

void NetGame::natPoll() {
  traversal.tick();
  if (!session.options.host) {
    // The host's packets may come from another port than its code names, so the session follows
    // the address that really answered.
    const Address seen = traversal.peerSeen;
    if (seen.ip != 0 && !(seen == session.peer) && session.retarget(seen))
      logLine("hole punching: the host answered at another address; connecting there");
    if (!args.replyOut.empty() && !replyWritten) {
      const std::string code = replyCode();
      if (!code.empty()) {
        writeLine(args.replyOut, code);
        replyWritten = true;
      }
    }
    return;
  }
  if (!args.codeOut.empty() && !codeWritten && !asking(traversal.state)) {
    writeLine(args.codeOut, shareCode());
    codeWritten = true;
  }
  if (console && !codeShown && !asking(traversal.state)) {
    console("password " + shownCode() + "; join code " + shareCode());
    codeShown = true;
  }
  if (!args.replyFrom.empty() && nowSeconds() - replyReadAt >= 0.5) {
    replyReadAt = nowSeconds();
    const std::string text = readAll(args.replyFrom);
    // The file is read every half second, but only a changed text is parsed, or the same note
    // would be logged each time.
    if (!text.empty() && text != replyText) {
      replyText = text;
      std::string note;
      addReply(text, note);
      logLine("hole punching: " + note);
    }
  }
}

bool NetGame::peerIn() const {
  if (!multi) return session.connected;
  for (const auto& e : extra)
    if (e && e->connected) return true;
  return false;
}

}  // namespace vesk::net
