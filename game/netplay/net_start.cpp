// Starting the game on the host, the console connection before the window
// opens, and closing what opening started outside the session.
#include <algorithm>
#include <cstdio>

#include "game/modes/boss_mode.h"
#include "game/netplay/net_game.h"
#include "game/netplay/net_text.h"
#include "net/text.h"

namespace vesk::net {

namespace {

double nowSeconds() { return static_cast<double>(monotonicNs()) / 1e9; }
std::string wholeMs(double ms) { return std::to_string(static_cast<long long>(ms + 0.5)); }

std::string joined(const uint8_t* chars) {
  std::string out;
  for (int s = 0; s < 4; ++s) out += cat(s ? ", " : "", chars[s]);
  return out;
}

}  // namespace

NetGame::NetGame() = default;

NetGame::~NetGame() {
  close();
  for (StunMock& m : stunMocks) m.stop();
  traversal.reset();
  mapper.stop();
}

void NetGame::close() {
  announcer.close();
  mapper.stop();
}

// Completes s, its own copy, into the record that will be played, then goes one of three ways:
// several PCs through hostStartMulti(), alone at once, or released to the one joiner. The chosen
// record ends up in settings.
void NetGame::hostStart(Settings s) {
  if (args.delay == 0) {
    const int d = session.suggestedDelay();
    // A delay of 0 asks for the one suggested by the link. With rollback on, it is capped at 2
    // because prediction covers the rest: a suggestion of 5 gives 2 with a window and 5 without.
    s.inputDelay = static_cast<uint8_t>(window >= 1 ? std::min(d, 2) : d);
  }
  chapter = s.chapter;
  s.pcMode = args.pcMode;
  if (!settingsKnown) {
    if (args.pcMode) {
      s.bossMode = 0;
      s.survivalArena = 0;
    } else {
      s.bossMode = static_cast<uint8_t>(args.bossMode);
      s.survivalArena =
          args.bossMode != 0 || args.survival < 0 ? 0 : static_cast<uint8_t>(std::min(args.survival, 16));
    }
  } else {
    // A later start keeps the modes of the first one, whatever the arguments say.
    s.bossMode = settings.bossMode;
    s.survivalArena = settings.survivalArena;
  }
  if (!args.pcMode) {
    // This must be settled before the loop below, because seatChar() reads charsChosen on the
    // host.
    charsChosen = args.charSelect || (session.connected && (session.peerChar1 != 0 || session.peerChar2 != 0));
    if (multi)
      for (const auto& e : extra)
        charsChosen = charsChosen || (e && e->connected && (e->peerChar1 != 0 || e->peerChar2 != 0));
    // Boss Mode plays no characters: picks a joiner brought stay out of its
    // settings, which the joiners would refuse with characters in them.
    charsChosen = charsChosen && s.bossMode == 0;
  }
  for (int seat = 0; seat < 4; ++seat)
    s.pcChars[seat] = static_cast<uint8_t>(args.pcMode || charsChosen ? std::max(seatChar(seat), 0) : 0);
  if (!args.pcMode) s.continues = 0, s.freePlay = false;
  if (s.survivalArena != 0) {
    s.survivalCap = static_cast<uint8_t>(std::clamp<int>(s.survivalCap, 1, 64));
    s.survivalCut = s.survivalCut ? 1 : 0;
    // Only the two lowest bits are kept, so 7 becomes 3.
    s.survivalFlags &= 3;
    logLine(cat("Survival Mode: arena ", s.survivalArena, ", seed ", s.survivalSeed));
  } else {
    // Without an arena these fields get fixed values, so leftovers in the given settings do not
    // reach the record.
    s.survivalSeed = 0x484F5244;
    s.survivalCap = 24;
    s.survivalCut = true;
    s.survivalSmgWave = s.survivalWeaponsWave = s.survivalFlags = 0;
  }
  // Set only after the character loop. Earlier, seatChar() would have answered from the old
  // settings instead of the arguments and the joiners' choices.
  settingsKnown = true;
  if (s.bossMode >= 2 && s.bossMode <= 6)
    logLine(std::string("Boss Mode: ") + game::kBossNames[static_cast<size_t>(s.bossMode - 2)]);
  if (s.pcMode)
    logLine(cat("PC Mode: characters ", joined(s.pcChars), "; continues ", s.continues, s.freePlay ? ", free play" : ""));
  else if (charsChosen)
    logLine(cat("Character Select: characters ", joined(s.pcChars)));

  if (multi) {
    hostStartMulti(s);
    return;
  }
  if (!session.connected) {
    s.players = 1;
    settings = s;
    alone = true;
    // No handshake sets up the session here, so the delay, the seats and the first frame are set
    // by hand.
    session.inputDelay = s.inputDelay;
    session.seatsPerPc = s.seats < 4 ? 1 : (session.multiPc ? 1 : 2);
    session.startAt(0);
    logLine(cat("playing alone, open for player 2 to join (input delay ", s.inputDelay, " frames)"));
    return;
  }
  settings = s;
  session.release(s);
  logLine(cat("starting: round trip ", wholeMs(session.rttMs), " ms, input delay ", s.inputDelay, " frames"));
}

bool NetGame::connect(const NetArgs& given, Settings& s, std::string& error, int timeoutSeconds) {
  NetArgs a = given;
  // "lan" takes the first open game on the network and "lan:NAME" only one with that name. "lan:"
  // with nothing after it counts as "lan". Without a timeout the search lasts 10 s.
  if (a.join == "lan" || a.join.rfind("lan:", 0) == 0) {
    Address at{0, kLobbyPort};
    if (!a.lobby.empty() && !parseAddress(a.lobby, at, false, error)) return false;
    LobbyListener listener;
    listener.log = log;
    if (!listener.start(at, error)) return false;
    const std::string wanted = a.join.size() > 4 ? a.join.substr(4) : std::string();
    const double until = nowSeconds() + (timeoutSeconds > 0 ? timeoutSeconds : 10);
    bool found = false;
    while (!found && nowSeconds() < until) {
      listener.poll(50);
      for (const LobbyGame& g : listener.games) {
        // Full games and those of another build are passed over, since they could not be joined.
        if (g.full != 0 || g.build != buildId() || (!wanted.empty() && g.name != wanted)) continue;
        // The found address replaces the join text, so open() handles it like a typed one. A
        // password the player gave wins over the one announced.
        a.join = g.address.str();
        if (a.code.empty() && g.needsCode == 0) a.code = g.code;
        logLine("found \"" + g.name + "\" on the LAN at " + a.join +
                (g.needsCode == 0 ? " (open on the LAN: no code needed)" : ""));
        found = true;
        break;
      }
    }
    if (!found) {
      error = "no game found on the LAN";
      return false;
    }
  }
  if (!open(a, error)) return false;
  const bool host = session.options.host;
  if (host && a.startAlone) {
    hostStart(s);
    s = settings;
    return true;
  }
  const double t0 = nowSeconds();
  double connectedAt = -1;
  for (;;) {
    const int rc = poll(s, error, 20);
    if (rc < 0) return false;
    if (rc > 0) break;
    if (host && multi) {
      int in = 0, samples = 99;
      for (const auto& e : extra)
        if (e && e->connected) ++in, samples = std::min(samples, e->rttSamples);
      if (in >= std::max(a.wait, 1)) {
        if (connectedAt < 0) connectedAt = nowSeconds();
        // The delay is suggested from the measured link, so the start waits for more than 3
        // round-trip samples, or 2 s if they are slow to come. The link with the fewest samples
        // decides. The loop then goes on until poll() reports the start.
        if (samples > 3 || nowSeconds() - connectedAt > 2) hostStart(s);
      }
    } else if (host && session.connected) {
      if (connectedAt < 0) connectedAt = nowSeconds();
      if (session.rttSamples > 3 || nowSeconds() - connectedAt > 2) hostStart(s);
    }
    // The limit counts from the end of open(), and 0 or less waits without end.
    if (timeoutSeconds > 0 && nowSeconds() - t0 > timeoutSeconds) {
      error = host ? cat("nobody joined in ", timeoutSeconds, " s")
                   : cat("no answer from the host in ", timeoutSeconds, " s. ", reachHint(session.peer.port));
      return false;
    }
  }
  // The host plays the record it released to its joiners, as they do.
  if (host) s = settings;
  if (host && multi) {
    // The PC numbers start at 1 and the arrays at 0, while players are counted with the host as 1:
    // PC 1 is at index 0 and is logged as player 2.
    for (int k = 1; k <= 3; ++k)
      if (present[static_cast<size_t>(k - 1)] != 0) {
        const Session& e = *extra[static_cast<size_t>(k - 1)];
        logLine(cat("connected: player ", k + 1, " at ", e.peer.str(), ", round trip ", wholeMs(e.rttMs), " ms"));
      }
    return true;
  }
  logLine(cat("connected: ", host ? "player 2 at " : "the host at ", session.peer.str(), ", round trip ",
              wholeMs(session.rttMs), " ms, input delay ", session.inputDelay, " frames"));
  return true;
}

}  // namespace vesk::net
