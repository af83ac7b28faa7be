// The waiting room: the handshakes, the LAN announcement and the roster
// until the game starts; and who plays which seat with which character.
#include <algorithm>

#include "game/netplay/net_game.h"
#include "game/netplay/net_text.h"
#include "net/text.h"

namespace vesk::net {

namespace {

double nowSeconds() { return static_cast<double>(monotonicNs()) / 1e9; }

// Rounds to whole milliseconds and caps before the cast, so a huge value cannot wrap: 12.6 gives
// 13, and 70000 gives 65535.
uint16_t roundTrip(const Session& s) { return static_cast<uint16_t>(std::min(s.rttMs + 0.5, 65535.0)); }

}  // namespace

// One turn of the waiting room, called again and again: -1 is a failure with its text in error, 0
// means keep waiting, and a positive value means that the game starts. The address work runs
// before the handshake, so a host found at a new address is used in the same turn.
int NetGame::poll(Settings& out, std::string& error, int waitMs) {
  if (!session.owner().socket.isOpen()) {
    error = "The online game is not open.";
    return -1;
  }
  natPoll();
  const int rc = session.handshake(out, error, waitMs);
  // Only a joiner that was punching and never heard from the host gets this text. The test relies
  // on the handshake's message beginning with "No answer"; other errors pass unchanged.
  if (rc < 0 && punching && !session.helloAnswered && !session.connected && error.rfind("No answer", 0) == 0)
    error =
        "Couldn't connect: your networks block direct connections (strict / carrier-grade NAT). Try UPnP / port "
        "forwarding, or let the other player host.";
  announce(false);
  if (session.options.host && !mapperShown && mapper.status.load() != PortMapper::kAsking && log) {
    mapperShown = true;
    logLine(mapper.message());
  }
  if (rc < 0) return -1;
  if (multi) return pollSeats();
  if (session.options.host) {
    // The friend's PC joined again and proved the password: the seat goes on
    // with its new link.
    if (session.rejoinSeen && session.released.empty()) {
      renewSession();
      // Clearing the time makes sendRosters() send at once instead of up to half a second later.
      rosterAt = -1;
    }
    sendRosters();
    return !session.released.empty() || alone ? 1 : 0;
  }
  if (session.rosterKnown && log) {
    // One bit for each occupied seat, so the line is logged only when the set changes. Seats 0 and
    // 1 give 3, and the joiner of a two-PC game then logs " 1 2 (this PC)".
    int mask = 0;
    for (int s = 0; s < 4; ++s)
      if (session.roster[s].occupied) mask |= 1 << s;
    if (mask != seatMask) {
      seatMask = mask;
      const int mine = session.multiPc ? session.mySeat : 1;
      std::string line = "the waiting room's seats:";
      for (int s = 0; s < 4; ++s)
        if (mask & (1 << s)) line += cat(" ", s + 1, s == mine ? " (this PC)" : "");
      logLine(line);
    }
  }
  if (rc == 0) return 0;
  // The joiner takes over the host's settings, including whether three or four PCs play. From here
  // seatChar(), bossMode() and survival() answer from them and no longer from the roster.
  settings = out;
  multi = out.pcs == 4;
  settingsKnown = true;
  return rc;
}

int NetGame::secondSeat() const {
  if (multi || session.multiPc) {
    // A joiner's second seat comes from the host: only a seat of 1 to 3 is one.
    const int seat = session.options.host ? pairs[0] : session.settings.secondSeat;
    return seat >= 1 && seat <= 3 ? seat : -1;
  }
  // With two PCs and four seats the host plays the even seats 0 and 2, and the joiner the odd
  // seats 1 and 3.
  if (settings.seats == 4) return session.options.host ? 2 : 3;
  return -1;
}

int NetGame::pcAt(int seat) const {
  if (seat == 0) return 0;
  if (seat < 0 || seat > 3) return -1;
  if (seatOwner[static_cast<size_t>(seat)] == 0) return 0;
  if (!multi) {
    // Two computers: the joiner plays the odd seats once it is in.
    if (seat % 2 == 0) return 0;
    return session.connected ? 1 : -1;
  }
  // A positive owner is the PC that plays this seat as its second one, 0 is the host, and a
  // negative one leaves the seat to the PC of the same number. With seatOwner[3] = 1, seat 3
  // belongs to PC 1, so present[0] decides whether it is played.
  const int pc = seatOwner[static_cast<size_t>(seat)] > 0 ? seatOwner[static_cast<size_t>(seat)] : seat;
  return present[static_cast<size_t>(pc - 1)] != 0 ? pc : -1;
}

int NetGame::seatChar(int seat) const {
  if (seat < 0 || seat > 3) return -1;
  const size_t s = static_cast<size_t>(seat);
  // Once the settings are known they alone decide, and -1 means that the game plays without
  // characters. Before that the host works the character out from its arguments and links, and a
  // joiner reads the roster.
  if (settingsKnown) return settings.pcMode || settings.pcChars[0] != 0 ? settings.pcChars[s] : -1;
  if (session.options.host && (args.pcMode || args.charSelect || charsChosen)) {
    int c;
    if (multi) {
      const int owner = seatOwner[s];
      const Session* e = pcSession(owner > 0 ? owner : seat);
      if (seat == 0 || owner == 0)
        c = seat == 0 ? args.pcChar1 : args.pcChar2;
      else if (!e || !e->connected)
        c = seat + 1;
      else
        c = owner > 0 ? e->peerChar2 : e->peerChar1;
    } else if (seat % 2 == 0)
      c = seat == 0 ? args.pcChar1 : args.pcChar2;
    else if (!session.connected)
      c = seat + 1;
    else
      c = seat == 1 ? session.peerChar1 : session.peerChar2;
    // A missing or unknown choice falls back to the seat's own number plus one: seat 2 with
    // character 0 plays character 3.
    return c >= 1 && c <= 19 ? c : seat + 1;
  }
  if (!session.options.host && session.rosterKnown) return session.roster[s].character;
  return -1;
}

int NetGame::bossMode() const {
  if (settingsKnown) return settings.bossMode;
  // PC Mode rules out Boss Mode, and both rule out Survival Mode below. hostStart() applies the
  // same order, so the room shows what will be started.
  if (session.options.host) return args.pcMode ? 0 : args.bossMode;
  return session.rosterKnown ? session.roster[0].bossMode : 0;
}

int NetGame::survival() const {
  if (settingsKnown) return settings.survivalArena;
  if (session.options.host)
    return args.pcMode || args.bossMode != 0 ? 0 : std::clamp(args.survival, 0, 16);
  return session.rosterKnown ? session.roster[0].survival : 0;
}

void NetGame::roster(RosterSeat* four) const {
  for (int s = 0; s < 4; ++s) four[s] = RosterSeat{};
  if (!session.options.host) {
    const int mine = session.multiPc ? session.mySeat : 1;
    if (session.rosterKnown) {
      for (int s = 0; s < 4; ++s) four[s] = session.roster[s];
    } else {
      // Until the host's first roster arrives, a joiner shows itself, and the host's seat once it
      // is connected.
      four[0].occupied = session.connected;
      four[mine].occupied = true;
      four[mine].name = session.options.name;
    }
    four[mine].roundTripMs = roundTrip(session);
    return;
  }
  four[0].occupied = true;
  four[0].name = session.options.name;
  if (multi) {
    for (int s = 1; s <= 3; ++s) {
      const int owner = seatOwner[static_cast<size_t>(s)];
      if (owner == 0) {
        four[s].occupied = true;
        four[s].name = session.options.name;
        four[s].owner = 0;
        continue;
      }
      const int pc = owner > 0 ? owner : s;
      const Session* e = pcSession(pc);
      // After the start a PC that is connected but not present does not count as playing, so its
      // seat shows as empty.
      if (!e || !e->connected || (started && present[static_cast<size_t>(pc - 1)] == 0)) continue;
      four[s].occupied = true;
      four[s].roundTripMs = roundTrip(*e);
      four[s].name = e->peerName;
      four[s].owner = pc != s ? pc : -1;
    }
  } else if (session.connected) {
    four[1].occupied = true;
    four[1].roundTripMs = roundTrip(session);
    four[1].name = session.peerName;
  }
  for (int s = 0; s < 4; ++s) four[s].character = seatChar(s);
  four[0].bossMode = bossMode();
  four[0].survival = survival();
}

void NetGame::sendRosters() {
  const double now = nowSeconds();
  if (rosterAt >= 0 && now - rosterAt < 0.5) return;
  rosterAt = now;
  RosterSeat four[4];
  roster(four);
  if (!multi) {
    session.sendRoster(four);
    return;
  }
  // Only a seat with a PC of its own has a link to send on. The host's second seat and a joiner's
  // second seat are skipped, since their PCs are served elsewhere.
  for (int s = 1; s <= 3; ++s)
    if (seatOwner[static_cast<size_t>(s)] < 0 && extra[static_cast<size_t>(s - 1)])
      extra[static_cast<size_t>(s - 1)]->sendRoster(four);
}

void NetGame::announce(bool force) {
  if (!session.options.host) return;
  LobbyGame g;
  g.address = {0, session.owner().socket.local().port};
  g.name = args.lanName.empty() ? "VESK game" : args.lanName;
  g.players = !session.connected || alone ? 1 : rejoinWait ? 1 : 2;
  // Each PC plays two seats in a four-seat game, so two connected PCs count as 4 players.
  if (settings.seats == 4) g.players = static_cast<uint8_t>(g.players * 2);
  g.seats = settings.seats;
  g.chapter = chapter;
  // The password goes on the LAN only when the host opened the game to it;
  // --lan-code keeps it out even then.
  if (args.lanShowCode && !args.lanCode && !normaliseCode(password).empty()) {
    g.needsCode = 0;
    g.code = password;
  } else {
    g.needsCode = 1;
  }
  // A host playing alone can still be joined. step() passes force, so a running game is listed as
  // full except while it waits for a player to come back.
  if (alone)
    g.full = 0;
  else if (force || rejoinWait)
    g.full = rejoinWait ? 0 : 1;
  else
    g.full = session.released.empty() ? 0 : 1;
  g.build = buildId();
  if (const uint32_t mapped = mapper.mappedAddress.load(); mapped != 0)
    g.publicIp = mapped;
  else if (traversal.state == NatTraversal::Known)
    g.publicIp = traversal.publicAddress.ip;
  // With three or four PCs the main session does not tell who is in, so the counts above are
  // replaced by the roster's.
  if (multi) {
    RosterSeat four[4];
    roster(four);
    g.players = 0;
    for (const RosterSeat& r : four) g.players = static_cast<uint8_t>(g.players + (r.occupied ? 1 : 0));
    g.seats = 4;
    g.full = g.players == 4 ? 1 : 0;
  }
  announcer.tick(g);
}

}  // namespace vesk::net
