// The online pages' work: joining by code, share code, address or the
// network list, hosting, the reply codes of joiners that cannot reach the
// host, the per-frame step that polls the game, and the hand-over of a
// ready game to the program.
#include <algorithm>
#include <cctype>

#include "game/netplay/online_menu.h"
#include "net/address.h"
#include "net/codes.h"
#include "net/session.h"
#include "net/text.h"

namespace vesk::net {

namespace {

// Turns a typed, pasted or picked target into one NetGame, opened as joiner or as host, and steers
// it until the program takes it. joinTyped settles what to join, and startJoin and startHost
// replace the game in `game`. frame polls that game and sets startReady once it is ready, after
// which take moves it out. Failures end up as text in `message`, which the rebuilt rows show. A
// code held for the LAN list goes round again: joinTyped stores it in heldCode and frame later
// calls joinTyped with it.
constexpr std::int64_t kLanWait = 2'500'000'000;
constexpr std::size_t kMostPasted = 65536;
constexpr std::size_t kMostJoinText = 48;

// Strips spaces only, not tabs; blank text gives an empty string. For two spaces, "AB" and one
// space, a is 2 and the last letter is at 3, so 3 - 2 + 1 = 2 characters stay.
std::string trimmed(const std::string& s) {
  const std::size_t a = s.find_first_not_of(' ');
  if (a == std::string::npos) return {};
  return s.substr(a, s.find_last_not_of(' ') - a + 1);
}

// A network game that is the host of a code's address and port: the same
// port, and the address either its own or the public one it announces.
const LobbyGame* lanHostOf(const std::vector<LobbyGame>& games, const Address& code) {
  // The first match wins. The pointer leads into the given vector, so it is good only until that
  // list changes.
  for (const LobbyGame& g : games)
    if (g.address.port == code.port && (g.address.ip == code.ip || (g.publicIp != 0 && g.publicIp == code.ip)))
      return &g;
  return nullptr;
}

}  // namespace

// Closes the game before destroying it; does nothing without a game.
void OnlineMenu::closeGame() {
  if (game) game->close();
  game.reset();
}

// Codes are written with letters, digits and dashes, so one dot or colon is enough to tell an
// address.
bool OnlineMenu::boxIsAddress() const { return joinBox.find_first_of(".:") != std::string::npos; }

// Tries the readings in a fixed order: a complete join code, a VESK- share code, an address, and
// last an explanation of why the code is bad. An address must be tested before the explanations,
// since it fails as a code too.
void OnlineMenu::joinTyped(game::Frontend& frontend) {
  const std::string t = trimmed(joinBox);
  if (t.empty()) {
    message = "Type or paste the host's code first (Join Code).";
    build(frontend);
    return;
  }
  Address at;
  std::string pass;
  const int parsed = parseJoinCode(t, at, pass);
  if (parsed > 0) {
    // A game picked from the list beats the address inside the code, but only if the ports agree;
    // the IPs are not compared. Next comes a listed game that matches the code, and last the
    // code's own address.
    if (lanPick.ip != 0 && lanPick.port == at.port) {
      at = lanPick;
    } else if (const LobbyGame* g = lanHostOf(lan.games, at)) {
      at = g->address;
    } else if (!lanWaited && lanOpen && !isPrivateIp(at.ip) && now() - lanSince < kLanWait) {
      // The host may be on this network under its local address: wait a
      // moment for its announcement before going out over the internet.
      heldCode = t;
      // The wait counts from the opening of the list, not from the typing: a code entered 1 s
      // after opening is held for at most 1.5 s, and one entered after 2.5 s is not held.
      heldUntil = lanSince + kLanWait;
      message = "Looking for the host on your network...";
      build(frontend);
      return;
    }
    // The next code typed may wait for the list again.
    lanWaited = false;
    startJoin(frontend, at.str(), pass);
    return;
  }
  // Upper case serves the prefix test alone; the text joined keeps its letters. The cast matters
  // because toupper is undefined for negative char values.
  std::string upper = t;
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (upper.rfind("VESK-", 0) == 0) {
    startJoin(frontend, t, "");
    return;
  }
  if (boxIsAddress()) {
    if (!passwordBox.empty()) {
      // The typed address is the one joined: a game picked from the list
      // before does not redirect it.
      startJoin(frontend, t, passwordBox);
      return;
    }
    // An address carries no password, so the password box opens first. With joinOnAccept set,
    // endEdit calls back here once the box is accepted, and the filled passwordBox then leads to
    // startJoin.
    joinOnAccept = true;
    startEdit(frontend, passwordBox, 16);
    return;
  }
  switch (parsed) {
    case kCodeBadCharacter:
      message = "A code never has 0, O, 1, I or L: check those letters with the host.";
      break;
    case kCodeTooShort:
      message = "That code is too short: a code has 16 letters and digits (like ABCD-EFGH-JKMN-PQRS).";
      break;
    case kCodeTooLong:
      message = "That code is too long: a code has 16 letters and digits (like ABCD-EFGH-JKMN-PQRS).";
      break;
    default:
      message = "That code has a typo: check it with the host (or paste it).";
  }
  build(frontend);
}

void OnlineMenu::startJoin(game::Frontend& frontend, const std::string& target, const std::string& pass) {
  NetArgs a = args;
  // Works on a copy of args, so one attempt leaves nothing behind for the next. host is emptied
  // because the same arguments also serve hosting.
  a.host.clear();
  a.join = target;
  a.code = pass;
  a.netName = playerName;
  if (completeArgs) completeArgs(a);
  message = "Connecting...";
  rosterLogged = false;
  // Destroys the old game before the new one is constructed; the assignment alone would do it the
  // other way round.
  game.reset();
  game = std::make_unique<NetGame>();
  game->log = log;
  std::string error;
  if (!game->open(a, error)) {
    // The page still becomes Joining below, without a game, and shows the error there.
    game.reset();
    message = error;
  }
  page = Page::Joining;
  frontend.rowsPage = 0;
  build(frontend);
}

void OnlineMenu::startHost(game::Frontend& frontend) {
  NetArgs a = args;
  a.join.clear();
  // With port 7000 and no bind address this gives "7000"; with one, the address, a colon and 7000.
  a.host = args.bind.empty() ? std::string() : args.bind + ":";
  a.host += std::to_string(port);
  a.code = password;
  a.lanName = gameName;
  a.netName = playerName;
  if (completeArgs) completeArgs(a);
  // open writes its text straight into message, so an old one must go first.
  message.clear();
  copiedAt = 0;
  game.reset();
  game = std::make_unique<NetGame>();
  game->log = log;
  if (game->open(a, message)) {
    page = Page::Hosting;
    frontend.rowsPage = 0;
  } else {
    // The page stays as it was on failure. The rehosting in frame relies on this to tell success
    // from failure.
    game.reset();
  }
  build(frontend);
}

void OnlineMenu::useReply(game::Frontend& frontend, const std::string& text) {
  if (game) {
    std::string note;
    game->addReply(text, note);
    message = note;
  }
  // The game gets the whole text, while the box shows only the last reply code in it, rewritten in
  // its standard form. Text without a code leaves the box alone.
  const std::vector<ReplyCode> found = findReplyCodes(text);
  if (!found.empty()) replyBox = makeReplyCode(found.back());
  build(frontend);
}

// Picks up a reply code from the clipboard when the window regains focus, without a paste.
// Everything that does not fit is dropped silently, since the clipboard may hold something
// unrelated.
void OnlineMenu::focusGained(game::Frontend& frontend) {
  if (page != Page::Hosting || editing || !fromClipboard || !game || !game->session.options.host ||
      game->traversal.state == NatTraversal::Off)
    return;
  const std::string text = fromClipboard();
  if (text.size() > kMostPasted) return;
  const std::vector<ReplyCode> found = findReplyCodes(text);
  if (found.empty()) return;
  std::string note;
  // The wording of the note decides here: unless it contains "found", nothing on the page changes.
  // Rewording that note in addReply affects this test.
  if (!game->addReply(text, note) || note.find("found") == std::string::npos) return;
  message = note;
  replyBox = makeReplyCode(found.back());
  build(frontend);
}

// Returns true only if the current page took the paste; an open text box or a missing clipboard
// gives false.
bool OnlineMenu::pasteCode(game::Frontend& frontend) {
  if (editing || !fromClipboard) return false;
  if (page == Page::Join) {
    std::string kept;
    for (const char c : fromClipboard()) {
      const auto b = static_cast<unsigned char>(c);
      // Line breaks and non-ASCII bytes are skipped and do not count towards the 48 characters
      // kept. Leading spaces do count, as trimming comes afterwards.
      if (b < 32 || b > 126) continue;
      if (kept.size() >= kMostJoinText) break;
      kept.push_back(c);
    }
    joinBox = trimmed(kept);
    lanPick = {};  // a pasted code names its own host
    message.clear();
    build(frontend);
    return true;
  }
  if (page == Page::Hosting && game) {
    std::string text = fromClipboard();
    // An oversized paste is cut here, while focusGained ignores it whole.
    if (text.size() > kMostPasted) text.resize(kMostPasted);
    useReply(frontend, text);
    return true;
  }
  return false;
}

void OnlineMenu::copyCode() {
  if (game && toClipboard) {
    toClipboard(game->shareCode());
    copiedAt = now();
  } else if (!game && sampleMode) {
    copiedAt = now();
  }
}

void OnlineMenu::copyReply() {
  if (game && toClipboard) {
    const std::string code = game->replyCode();
    if (!code.empty()) toClipboard(code);
  }
  copiedAt = now();
}

// Leaves page and message alone, so a caller can set the text before or after it.
void OnlineMenu::cancel() {
  closeGame();
  startReady = false;
  sampleMode = false;
}

void OnlineMenu::closeLan() {
  if (!lanOpen) return;
  lan.close();
  lanOpen = false;
}

OnlineMenu::Shown OnlineMenu::shown() const {
  // Without a game the pages show the sample values.
  if (!game) return sample;
  const NetGame& g = *game;
  Shown s;
  s.host = g.session.options.host ? 1 : 0;
  const bool multiPc = g.multi || g.session.multiPc;
  s.fourPcs = (g.settings.seats == 4 || multiPc) ? 1 : 0;
  s.peerIn = g.peerIn() ? 1 : 0;
  // The host sits at seat 0. A joiner takes its seat from the session when several PCs play, and
  // is otherwise seat 1.
  s.mySeat = s.host ? 0 : (multiPc ? g.session.mySeat : 1);
  s.players = g.settings.players;
  // The lock is per address: the count shown is that of the address nearest to it.
  s.wrongCodes = 0;
  for (const WrongCodes& w : g.session.owner().wrongCodes) s.wrongCodes = std::max(s.wrongCodes, w.count);
  g.roster(s.seats.data());
  s.lookup = g.traversal.state != NatTraversal::Off ? 1 : 0;
  s.strictNat = g.traversal.strictNat ? 1 : 0;
  s.replyCode = g.replyCode();
  s.natNote = g.natNote();
  if (s.host) {
    s.code = g.shownCode();
    s.shareCode = g.shareCode();
    s.lanAddress = g.lanAddress().str();
    // Read once, so that the test and the text below agree even if the value changes meanwhile.
    // The text cuts the port off at the last colon. A router still being asked comes first, then a
    // mapped address, then the state of the traversal.
    const std::uint32_t mapped = g.mapper.mappedAddress.load();
    if (g.mapper.status.load() == PortMapper::kAsking)
      s.internet = "Asking the router...";
    else if (mapped != 0)
      s.internet = "Open: " + Address{mapped, 0}.str().substr(0, Address{mapped, 0}.str().rfind(':'));
    else if (g.traversal.state == NatTraversal::Known)
      s.internet = g.traversal.strictNat ? "Strict NAT" : "Hole punching";
    else if (g.traversal.state == NatTraversal::Resolving || g.traversal.state == NatTraversal::Asking)
      s.internet = "Getting your address...";
    else
      s.internet = "Your network only";
  }
  return s;
}

void OnlineMenu::frame(game::Frontend& frontend) {
  // The list is polled first, so the steps below see this frame's announcements.
  if (lanOpen) lan.poll(0);
  const std::vector<LobbyGame>& games = lan.games;
  // Finds the first listed game of the same build with a free place. With needCode it must also
  // need no code from the player and announce one itself.
  auto firstOpen = [&](bool needCode) -> const LobbyGame* {
    for (const LobbyGame& g : games)
      if (g.build == buildId() && !g.full && (!needCode || (g.needsCode == 0 && !g.code.empty()))) return &g;
    return nullptr;
  };
  if (!testLanCode.empty() && page == Page::Join && !game) {
    if (const LobbyGame* g = firstOpen(false)) {
      if (log) log("online test: the LAN list's \"" + g->name + "\" at " + redactLog(g->address.str()) + " clicked");
      // Set before joinTyped, which uses it in place of the code's address when the ports agree.
      lanPick = g->address;
      joinBox = testLanCode;
      testLanCode.clear();
      joinTyped(frontend);
    }
  }
  if (testLanOpen && page == Page::Join && !game) {
    if (const LobbyGame* g = firstOpen(true)) {
      if (log)
        log("online test: the LAN list's \"" + g->name + "\" at " + redactLog(g->address.str()) +
            " clicked (no code)");
      testLanOpen = false;
      lanPick = g->address;
      // startJoin takes its texts by reference; the copy keeps them independent of the list.
      const LobbyGame chosen = *g;
      startJoin(frontend, chosen.address.str(), chosen.code);
    }
  }
  if (!heldCode.empty() && page == Page::Join && !game) {
    Address at;
    std::string pass;
    const bool found = parseJoinCode(heldCode, at, pass) > 0 && lanHostOf(games, at) != nullptr;
    // A held code goes on as soon as its host is listed, or when the time is up.
    if (found || now() >= heldUntil) {
      joinBox = heldCode;
      // Emptied before joinTyped, which may fill it again.
      heldCode.clear();
      message.clear();
      // Marks the wait as used, so joinTyped goes on to join.
      lanWaited = true;
      joinTyped(frontend);
    }
  } else if (!heldCode.empty() && page != Page::Join) {
    // Leaving the Join page drops the held code, so it cannot start a join later.
    heldCode.clear();
  }
  if (autoStart && game && game->peerIn() && game->session.rttSamples >= 6 && game->session.released.empty() &&
      hostSettings) {
    settings = hostSettings();
    game->hostStart(settings);
  }
  if (game && !startReady) {
    std::string text;
    // Above zero means ready, below zero failed with the reason in text, and zero still under way.
    // Once startReady is set, polling here stops.
    const int r = game->poll(settings, text, 0);
    if (r > 0) {
      startReady = true;
    } else if (r < 0) {
      message = text;
      // rfind from position 0 is a prefix test, so this hint depends on the text starting with "No
      // answer". A listed game at the same IP shows that the host's PC can be heard on this
      // network.
      if (!game->session.options.host && text.rfind("No answer", 0) == 0) {
        for (const LobbyGame& g : games)
          if (g.address.ip == game->session.peer.ip) {
            message = "The host's PC is on your network but its game does not answer: on the host's PC " +
                      firewallHint(game->session.peer.port) + ", or trust this network in its firewall. Then try again.";
            break;
          }
      }
      if (log) log("online: " + message);
      // Comes after the message, which reads the session's peer. A failed host returns to the Host
      // page, while a joiner stays on Joining to read the reason.
      closeGame();
      if (page == Page::Hosting) page = Page::Host;
    } else if (page == Page::Hosting) {
      const bool multiPc = game->multi || game->session.multiPc;
      if (game->settings.seats == 4 || multiPc) {
        if (!game->roomNote.empty()) {
          message = game->roomNote;
          // Emptied once shown, so the same note does not overwrite later messages every frame.
          game->roomNote.clear();
        }
      } else if (game->peerIn() && game->session.silentSeconds() > 5.0) {
        // A copy, because cancel destroys the session that holds the name.
        const std::string name = game->session.peerName.empty() ? "Player 2" : game->session.peerName;
        if (log) log("player 2 left the waiting room; hosting again");
        cancel();
        // startHost changes the page only on success, so a failure leaves the player on the Host
        // page. Its message is set afterwards because startHost clears the old one.
        page = Page::Host;
        startHost(frontend);
        if (page == Page::Hosting) {
          message = name + " left the waiting room. Still hosting.";
        } else if (log) {
          log("online: " + message);  // why hosting again failed, shown on the Host page
        }
      }
    } else if (page == Page::Joining) {
      const bool in = game->peerIn();
      message = in ? "Waiting for the host to start" : "Connecting...";
      // The roster is logged once per join; startJoin resets the flag.
      if (in && game->session.rosterKnown && !rosterLogged) {
        rosterLogged = true;
        if (log) {
          const bool four = game->settings.seats == 4 || game->multi || game->session.multiPc;
          std::string line = "online: in the host's waiting room:";
          for (int s = 0; s < (four ? 4 : 2); ++s) {
            const RosterSeat& seat = game->session.roster[s];
            line += " [" + std::to_string(s + 1) + "] ";
            if (seat.occupied)
              line += (seat.name.empty() ? std::string("?") : seat.name) + " " + std::to_string(seat.roundTripMs) +
                      " ms";
            else
              line += "free";
          }
          log(line);
        }
      }
      if (in && game->session.silentSeconds() > 5.0) {
        message = "The host left (or the connection dropped). Ask the host to host again, then join again.";
        if (log) log("online: the host is gone");
        // The message survives cancel, and the Joining page shows it without a game. From here on
        // game is null.
        cancel();
      }
    }
  }
  game::Frontend& shownOn = textMode ? textFrontend() : frontend;
  if (!textMode && !active(frontend)) return;
  // Rows are made every frame but installed only when their signature changes.
  const std::string signature = signatureOf(makeRows(shownOn));
  if (signature != rowsSignature || (page == Page::Hosting && !game)) build(shownOn);
}

std::unique_ptr<NetGame> OnlineMenu::take(Settings& out) {
  // The host plays the record it released to its joiners: their mode,
  // seats and players.
  out = game && game->session.options.host ? game->settings : settings;
  // Players sit at the game started from the menus: a host waits for one
  // who drops, as in a windowed command-line game.
  if (game) game->interactive = true;
  startReady = false;
  wasHosting = page == Page::Hosting;
  page = Page::Main;
  closeLan();
  return std::move(game);
}

void OnlineMenu::startFailed(game::Frontend& frontend, const std::string& why) {
  cancel();
  // Set after cancel and before show, which builds the rows that display it. The page follows
  // wasHosting, since take has already reset page to Main.
  message = why.empty() ? "The online game could not start." : why;
  show(textMode ? textFrontend() : frontend, wasHosting ? Page::Host : Page::Joining);
}

}  // namespace vesk::net
