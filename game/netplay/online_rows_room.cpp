// The rows of the two waiting rooms: the host's (its code, who joined with
// their ping and character, the internet reachability, reply codes) and the
// joiner's (the status, its reply code, the host's game and the players).
#include "game/modes/boss_mode.h"
#include "game/modes/survival_arenas.h"
#include "game/netplay/online_menu.h"
#include "game/netplay/online_rows.h"
#include "util/utf8.h"

namespace vesk::net {

using game::Frontend;
using online_rows::charName;
using online_rows::kColumn;
using online_rows::row;

namespace {

// The host's advice for how friends reach it, by its reachability text.
std::string internetHelp(const OnlineMenu::Shown& s) {
  if (s.internet == "Hole punching")
    return "Your code holds your internet address: most routers let a friend in (else they send you a reply code)";
  if (s.internet.rfind("Open", 0) == 0)
    return "Your router opened the port: the code works over the internet and on your network";
  const std::size_t colon = s.lanAddress.rfind(':');
  const std::string port = colon == std::string::npos ? s.lanAddress : s.lanAddress.substr(colon + 1);
  const std::string address = colon == std::string::npos ? s.lanAddress : s.lanAddress.substr(0, colon);
  return "Internet: forward UDP " + port + " to this PC (" + address + "); joiners type address + password " + s.code;
}

}  // namespace

std::string OnlineMenu::playerRowValue(Frontend& f, int seat, const std::string& label, int second) const {
  if (!online()) return {};
  const Shown s = shown();
  const RosterSeat& r = s.seats[static_cast<std::size_t>(seat & 3)];
  if (!r.occupied) return "Waiting...";
  const int k = r.owner >= 0 ? r.owner : seat;
  const int m = s.host ? 0 : s.mySeat;
  std::string name = r.name.empty() ? "Player " + std::to_string(k + 1) : r.name;
  std::string chars;
  if (r.character >= 0) {
    chars = ", " + charName(r.character);
    if (second >= 0) {
      const RosterSeat& o = s.seats[static_cast<std::size_t>(second & 3)];
      if (o.character >= 0) chars += " + " + charName(o.character);
    }
  }
  std::string suffix;
  if (r.owner >= 0)
    suffix = (k == m ? " (you)" : "") + chars + ", P" + std::to_string(r.owner + 1) + "'s PC";
  else if (seat == 0)
    suffix = (s.host ? " (you)" : "") + chars + ", host";
  else
    suffix = (k == m ? " (you)" : "") + chars + ", " + std::to_string(r.roundTripMs) + " ms";
  if (measurable(f)) {
    int lw = 0, lh = 0;
    f.measure(label, online_rows::kValueStyle, lw, lh);
    const int room = lh > 0 ? kColumn - lw : kColumn;
    if (widthOf(f, name + suffix) > room) {
      while (name.size() >= 2 && widthOf(f, name + ".." + suffix) > room) online_rows::dropLastCharacter(name);
      name += "..";
    }
  }
  return name + suffix;
}

void OnlineMenu::rowsHosting(Frontend& f, std::vector<Frontend::Extra>& out) {
  const bool on = online();
  const Shown s = on ? shown() : Shown{};
  const std::string codeHelp =
      "Share this code only with friends: it is the password and contains your internet address";
  int lw = 0, lh = 0, cw = 0, ch = 0;
  f.measure("Your Code", online_rows::kValueStyle, lw, lh);
  f.measure(s.shareCode, online_rows::kValueStyle, cw, ch);
  if (lh <= 0) lw = 0;
  if (ch <= 0) cw = 0;
  const bool codeFits = lw == 0 || textMode || lw + cw + 16 < 449;
  out.push_back(row(
      "Your Code", [this, codeFits] { return online() && codeFits ? shown().shareCode : std::string(); },
      [this] { copyCode(); }, codeHelp));
  if (!codeFits) out.push_back(row(s.shareCode, {}, [this] { copyCode(); }, codeHelp));
  const auto copied = [this] { return online_rows::copiedNote(copiedAt, now()); };
  out.push_back(row("Copy Code", copied, [this] { copyCode(); }, "Copies the code: paste it in a chat with Ctrl+V"));
  if (on && s.seats[0].character >= 0)
    out.push_back(row(
        "PC Mode",
        [this] {
          const Shown t = shown();
          std::string v = "you: " + charName(t.seats[0].character);
          const RosterSeat& p3 = t.seats[2];
          const bool four = hostSettings && hostSettings().players == 4;
          if ((p3.occupied && p3.owner == 0 && p3.character >= 0) || (!t.fourPcs && four && p3.character >= 0))
            v += " + " + charName(p3.character);
          return v;
        },
        {}, "PC Mode: every player plays the character they picked (shown beside their name)"));
  const std::string whoHelp = "Who has joined (and their ping: under 80 ms is great)";
  if (on && s.fourPcs) {
    for (int n = 2; n <= 4; ++n) {
      const std::string label = "Player " + std::to_string(n);
      out.push_back(row(label, [this, &f, n, label] { return playerRowValue(f, n - 1, label, -1); }, {}, whoHelp));
    }
  } else {
    const bool pair = hostSettings && hostSettings().players == 4;
    const std::string label = pair ? "Players 2 + 4" : "Player 2";
    out.push_back(
        row(label, [this, &f, label, pair] { return playerRowValue(f, 1, label, pair ? 3 : -1); }, {}, whoHelp));
  }
  auto begin = [this](bool alone) {
    if (!game || !hostSettings) return;
    settings = hostSettings();
    if (alone) settings.players = 1;
    game->hostStart(settings);
  };
  const bool canStart = on && s.peerIn;
  out.push_back(row("Start Game", {}, canStart ? std::function<void()>([begin] { begin(false); }) : nullptr,
                    canStart ? "Everyone who joined plays now" : "Waits until a friend has joined"));
  if (!canStart)
    out.push_back(row("Play Alone", {}, on ? std::function<void()>([begin] { begin(true); }) : nullptr,
                      "Start now: friends can still join your running game with the code"));
  out.push_back(row(
      "Stop Hosting", {},
      [this, &f] {
        closeGame();
        startReady = false;
        sampleMode = false;
        page = Page::Host;
        f.rowsPage = 0;
        build(f);
      },
      "Closes your game (the code stops working)"));
  out.push_back(row(
      "Internet", [this] { return online() ? shown().internet : std::string(); }, {}, on ? internetHelp(s) : ""));
  const bool allIn = s.seats[1].occupied && s.seats[2].occupied && s.seats[3].occupied;
  if (on && s.lookup && (!s.peerIn || (s.fourPcs && !allIn))) {
    out.push_back(row("Reply Code", fieldValue(f, "Reply Code", replyBox), [this, &f] { startEdit(f, replyBox, 32); },
                      "Your friend's reply code (their Join page shows it when they cannot reach you), then Enter"));
    out.push_back(
        row("Paste Reply Code", {}, [this, &f] { pasteCode(f); },
            "Copy all your friends' reply codes from the chat at once and paste them here (Ctrl+V works too)"));
  }
  if (on && !s.natNote.empty()) addMessageRows(f, out, s.natNote);
  if (on && s.wrongCodes > 0)
    out.push_back(row(
        "Wrong Codes", [this] { return std::to_string(shown().wrongCodes) + " tried (20 = locked)"; }, {}, ""));
  if (!message.empty()) addMessageRows(f, out, message);
}

void OnlineMenu::rowsJoining(Frontend& f, std::vector<Frontend::Extra>& out) {
  const bool on = online();
  if (on) {
    const Shown s = shown();
    out.push_back(row("Status", [this] { return util::utf8Head(message, 34); }, {}, ""));
    if (!s.replyCode.empty()) {
      out.push_back(row(
          "Reply Code", [this] { return shown().replyCode; }, [this] { copyReply(); },
          "Send this to the host (privately): they paste it in their waiting room"));
      out.push_back(row(
          "Copy Reply Code",
          [this] { return online_rows::copiedNote(copiedAt, now()); },
          [this] { copyReply(); }, "Copies the reply code: paste it in a chat with Ctrl+V"));
    }
    if (!s.natNote.empty()) addMessageRows(f, out, s.natNote);
    if (!s.replyCode.empty() && s.strictNat) addMessageRows(f, out, "Your network may block direct connections.");
    if (!s.replyCode.empty())
      addMessageRows(f, out, "Share this code only with friends: it contains your internet address.");
    if (s.peerIn) {
      const RosterSeat& h = s.seats[0];
      std::string mode, help;
      if (h.character >= 0) {
        mode = "PC Mode";
        help = "The host's choice: each player plays the character beside their name";
      } else if (h.bossMode >= 2 && h.bossMode <= 6) {
        mode = std::string("Boss Mode: ") + game::kBossNames[static_cast<std::size_t>(h.bossMode - 2)];
        help = "The host's choice: the bosses only, against the clock; no continues";
      } else if (h.survival > 0) {
        const auto& arenas = game::survivalArenas();
        mode = h.survival > static_cast<int>(arenas.size())
                   ? "Survival: arena " + std::to_string(h.survival)
                   : "Survival: " + arenas[static_cast<std::size_t>(h.survival - 1)].title;
        help = "The host's choice: rounds of creatures, points for the shop between the rounds";
      }
      if (!mode.empty()) out.push_back(row("Game Mode", [mode] { return mode; }, {}, help));
      const int count = s.fourPcs ? 4 : 2;
      const bool onePerPc = s.players != 4 || s.fourPcs;
      for (int i = 0; i < count; ++i) {
        const std::string label = i == 0      ? std::string("Host")
                                  : onePerPc ? "Player " + std::to_string(i + 1)
                                             : "Players " + std::to_string(i + 1) + " + " + std::to_string(i + 3);
        const int second = onePerPc ? -1 : i + 2;
        out.push_back(row(label, [this, &f, i, label, second] { return playerRowValue(f, i, label, second); }, {}, ""));
      }
    }
  } else if (!message.empty()) {
    addMessageRows(f, out, message);
    out.push_back(row(" ", {}, {}, ""));
  }
  out.push_back(row(
      on ? "Cancel" : "Back", {},
      [this, &f] {
        closeGame();
        startReady = false;
        sampleMode = false;
        message.clear();
        show(f, Page::Join);
      },
      ""));
}

}  // namespace vesk::net
