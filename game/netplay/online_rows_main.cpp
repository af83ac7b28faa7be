// The rows of the online pages before a game exists: the main page, the
// host's choices and the join page with its network game list; the text
// field values, the pad hint and the pages' Back action.
#include <array>

#include "game/modes/boss_mode.h"
#include "game/modes/survival_arenas.h"
#include "game/netplay/online_menu.h"
#include "game/netplay/online_rows.h"
#include "net/text.h"
#include "port/game.h"
#include "util/utf8.h"

namespace vesk::net {

using game::Frontend;
using online_rows::charName;
using online_rows::kColumn;
using online_rows::row;

namespace online_rows {

std::string charName(int n) {
  static constexpr std::array<const char*, 7> kNames = {"No Player", "Vardell", "G",         "Vardell 2",
                                                        "G 2",       "Tamsel",  "Researcher"};
  if (n >= 0 && n < static_cast<int>(kNames.size())) return kNames[static_cast<std::size_t>(n)];
  if (n >= 7 && n <= 19) return port::Game<port::A>::pm_table(n).name;
  return {};
}

Frontend::Extra row(std::string label, std::function<std::string()> value, std::function<void()> choose,
                    std::string help) {
  Frontend::Extra r;
  r.label = std::move(label);
  r.value = std::move(value);
  r.activate = std::move(choose);
  r.help = std::move(help);
  return r;
}

std::string copiedNote(std::int64_t copiedAt, std::int64_t now) {
  return copiedAt != 0 && now - copiedAt < 2'000'000'000 ? "Copied!" : "";
}

void dropLastCharacter(std::string& text) {
  std::size_t cut = text.empty() ? 0 : text.size() - 1;
  while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
  text.resize(cut);
}

}  // namespace online_rows

namespace {

std::string pickName(int n, int seat) {
  if (n >= 1 && n <= 19) return charName(n);
  return seat == 0 ? "Auto" : "Auto (" + charName(seat) + ")";
}

int stepCharacter(int n) { return n < 19 ? n + 1 : 0; }

// The name a value column of `room` pixels holds, cut at its end with "..".
std::string fitName(Frontend& f, std::string name, int room) {
  if (OnlineMenu::widthOf(f, name) <= room) return name;
  while (name.size() >= 2 && OnlineMenu::widthOf(f, name + "..") > room) online_rows::dropLastCharacter(name);
  return name + "..";
}

}  // namespace

std::function<std::string()> OnlineMenu::fieldValue(Frontend& f, const std::string& label, std::string& field) {
  return [this, &f, label, &field]() -> std::string {
    std::string v = field;
    if (editing == &field)
      v += "_";
    else if (v.empty())
      return "-";
    if (!measurable(f)) return v;
    int lw = 0, lh = 0;
    f.measure(label, online_rows::kValueStyle, lw, lh);
    const int room = lh > 0 ? kColumn - lw : kColumn;
    if (widthOf(f, v) <= room) return v;
    // The end stays visible: that is where the cursor is.
    while (v.size() >= 2 && widthOf(f, ".." + v) > room) v = util::utf8Tail(v, v.size() - 1);
    return ".." + v;
  };
}

std::function<void()> OnlineMenu::pageBack(Frontend& f) {
  return [this, &f] {
    if (editing) {
      endEdit(f, false);
      return;
    }
    if (page != Page::Main) {
      cancel();
      message.clear();
      show(f, page == Page::Hosting ? Page::Host : page == Page::Joining ? Page::Join : Page::Main);
      return;
    }
    closeLan();
    if (onClose) {
      const std::function<void()> close = onClose;
      close();
    }
  };
}

std::vector<Frontend::Extra> OnlineMenu::makeRows(Frontend& f) {
  std::vector<Frontend::Extra> out;
  switch (page) {
    case Page::Main:
      rowsMain(f, out);
      break;
    case Page::Host:
      rowsHost(f, out);
      break;
    case Page::Hosting:
      rowsHosting(f, out);
      break;
    case Page::Join:
      rowsJoin(f, out);
      break;
    case Page::Joining:
      rowsJoining(f, out);
      break;
  }
  if (editing) out.push_back(row("Pad", [] { return std::string("Up Dn letter  Rt next  Lt del"); }, {}, ""));
  return out;
}

void OnlineMenu::rowsMain(Frontend& f, std::vector<Frontend::Extra>& out) {
  out.push_back(row(
      "Host a Game", {},
      [this, &f] {
        message.clear();
        page = Page::Host;
        f.rowsPage = 0;
        build(f);
      },
      "Start a game: you get a code to give your friends"));
  out.push_back(row(
      "Join a Game", {},
      [this, &f] {
        lanPick = {};
        message.clear();
        show(f, Page::Join);
      },
      "Join a friend's game: type or paste the code they gave you"));
  out.push_back(row("Your Name", fieldValue(f, "Your Name", playerName),
                    [this, &f] { startEdit(f, playerName, 16); }, "Your name in the waiting rooms (up to 16 letters)"));
  out.push_back(row(
      "In-game Info",
      [this] { return std::string(infoMode == 0 ? "Off" : infoMode == 2 ? "Detailed" : "Small (Ping)"); },
      [this] {
        infoMode = (infoMode + 1) % 3;
        if (onChanged) onChanged();
      },
      "In play: the ping at the bottom of the screen (F3 switches Small / Detailed / Off)"));
  out.push_back(row(
      "Address Lookup", [this] { return std::string(args.stun == "off" ? "Off" : "On"); },
      [this] {
        if (args.stun != "off")
          args.stun = "off";
        else
          args.stun = savedStun.empty() ? NetArgs::defaultStun() : savedStun;
        if (onChanged) onChanged();
      },
      "On: a public STUN server tells your PC its internet address, so codes work without port forwarding"));
}

void OnlineMenu::rowsHost(Frontend& f, std::vector<Frontend::Extra>& out) {
  out.push_back(row(
      "Start Hosting", {},
      [this, &f] {
        if (args.code.empty() || normaliseCode(args.code).empty()) password = randomCode();
        startHost(f);
      },
      "Opens your game and shows the code your friends type to join"));
  out.push_back(row(
      "4P Online", [this] { return std::string(args.pcs == 4 ? "Up to 4 PCs" : "2 PCs"); },
      [this] { args.pcs = args.pcs == 4 ? 2 : 4; },
      "Up to 4 PCs: one or two players each. 2 PCs: one friend (with 4 players: two on each PC)"));
  if (args.pcs == 4)
    out.push_back(row(
        "Your Seats", [this] { return std::string(args.seats == 2 ? "2 (P1 + P3)" : "1 (P1)"); },
        [this] { args.seats = args.seats == 2 ? 1 : 2; }, "2: two people play on this PC (Player 2 input plays P3)"));
  if (args.survival > arenaCount) args.survival = 0;
  out.push_back(row(
      "Game Mode",
      [this] {
        return std::string(args.survival != 0   ? "Survival"
                           : args.bossMode != 0 ? "Boss Mode"
                           : args.pcMode        ? "PC Mode"
                                                : "Arcade");
      },
      [this] {
        if (args.survival != 0) {
          args.survival = 0;
        } else if (args.bossMode != 0) {
          args.bossMode = 0;
          args.survival = arenaCount > 0 ? 1 : 0;
        } else if (args.pcMode) {
          args.pcMode = false;
          args.bossMode = 6;
        } else {
          args.pcMode = true;
        }
        if (onChanged) onChanged();
      },
      arenaCount > 0 ? "PC Mode: the 1998 PC port's mode. Boss Mode: the bosses, against the clock. Survival: rounds "
                       "of creatures"
                     : "PC Mode: the 1998 PC port's mode (characters; Continues). Boss Mode: the bosses only, against "
                       "the clock"));
  if (args.survival != 0 && arenaCount >= 2)
    out.push_back(row(
        "Survival Arena",
        [this] {
          const auto& arenas = game::survivalArenas();
          const int i = args.survival - 1;
          return i >= 0 && i < static_cast<int>(arenas.size()) ? arenas[static_cast<std::size_t>(i)].title
                                                              : std::string();
        },
        [this] {
          args.survival = args.survival < arenaCount ? args.survival + 1 : 1;
          if (onChanged) onChanged();
        },
        "Where everyone fights the rounds"));
  if (args.bossMode != 0)
    out.push_back(row(
        "Boss",
        [this] {
          const int i = std::clamp(args.bossMode, 2, 6) - 2;
          return std::string(game::kBossNames[static_cast<std::size_t>(i)]);
        },
        [this] {
          args.bossMode = args.bossMode < 6 ? args.bossMode + 1 : 2;
          if (onChanged) onChanged();
        },
        "The boss everyone fights (All Bosses: the four in a row); no continues"));
  if (args.pcMode) {
    out.push_back(row(
        "Your Character", [this] { return pickName(args.pcChar1, 1); },
        [this] {
          args.pcChar1 = stepCharacter(args.pcChar1);
          if (onChanged) onChanged();
        },
        "Your PC Mode character (friends pick their own on their PCs)"));
    const bool second = args.pcs == 4 ? args.seats == 2 : (hostSettings && hostSettings().players == 4);
    if (second)
      out.push_back(row(
          "P3 Character", [this] { return pickName(args.pcChar2, 3); },
          [this] {
            args.pcChar2 = stepCharacter(args.pcChar2);
            if (onChanged) onChanged();
          },
          "The PC Mode character of this PC's second player (P3)"));
  }
  out.push_back(row("Game Name", fieldValue(f, "Game Name", gameName), [this, &f] { startEdit(f, gameName, 24); },
                    "The name players on your network see in their list"));
  if (!message.empty()) addMessageRows(f, out, message);
}

void OnlineMenu::rowsJoin(Frontend& f, std::vector<Frontend::Extra>& out) {
  out.push_back(row(
      "Join Code", fieldValue(f, "Join Code", joinBox),
      [this, &f] {
        lanPick = {};
        joinOnAccept = true;
        startEdit(f, joinBox, 48);
      },
      "Type the host's code (16 letters, dashes optional), then Enter"));
  out.push_back(row("Paste Code", {}, [this, &f] { pasteCode(f); }, "Pastes a code you copied (Ctrl+V works too)"));
  if (boxIsAddress())
    out.push_back(row("Password", fieldValue(f, "Password", passwordBox),
                      [this, &f] { startEdit(f, passwordBox, 16); }, "The host's password (on the host's Internet line)"));
  out.push_back(row("Join", {}, [this, &f] { joinTyped(f); }, "Connects to the host"));
  out.push_back(row(
      "Your Seats", [this] { return std::to_string(args.seats); }, [this] { args.seats = args.seats == 2 ? 1 : 2; },
      "2: two people play on this PC (a game of up to 4 PCs, when two seats are free)"));
  auto joinChar = [](int n) { return n >= 1 && n <= 19 ? charName(n) : std::string("Auto"); };
  out.push_back(row(
      "Your Character", [this, joinChar] { return joinChar(args.pcChar1); },
      [this] {
        args.pcChar1 = stepCharacter(args.pcChar1);
        if (onChanged) onChanged();
      },
      "Your character when the host plays PC Mode (Auto: Vardell / G / Vardell 2 / G 2 by seat)"));
  if (args.seats == 2)
    out.push_back(row(
        "2nd Character", [this, joinChar] { return joinChar(args.pcChar2); },
        [this] {
          args.pcChar2 = stepCharacter(args.pcChar2);
          if (onChanged) onChanged();
        },
        "The PC Mode character of this PC's second player"));

  const std::vector<LobbyGame>& games = sampleMode ? sampleLan : lan.games;
  if (games.empty()) {
    out.push_back(row(
        "Your Network", [this] { return std::string(lanOpen ? "No games yet" : "Not available"); }, {},
        "Games hosted on your network show up here"));
  }
  const bool fit = measurable(f);
  for (std::size_t i = 0; i < games.size() && i < 3; ++i) {
    const LobbyGame g = games[i];
    const bool ours = g.build == buildId();
    std::string status;
    if (!ours)
      status = "other version";
    else if (g.full)
      status = g.players < g.seats ? "playing" : "full";
    else
      status = "Ch " + std::to_string(g.chapter + 1) + "  " + std::to_string(g.players) + "/" +
               std::to_string(g.seats);
    std::string name = util::utf8Head(g.name, 24);
    if (fit) name = fitName(f, name, kColumn - widthOf(f, status));
    const bool withCode = g.needsCode == 0 && !g.code.empty();
    std::function<void()> choose;
    if (ours && !g.full)
      choose = [this, &f, g, withCode] {
        lanPick = g.address;
        if (withCode) {
          startJoin(f, g.address.str(), g.code);
        } else {
          joinOnAccept = true;
          startEdit(f, joinBox, 48);
        }
      };
    out.push_back(row(name, [status] { return status; }, std::move(choose),
                      !ours     ? "Another version of the game: both PCs need the same build"
                      : g.full  ? "Already playing, no free seat"
                      : withCode ? "On your network: click to join (no code needed)"
                                 : "On your network: click, type its code, Enter"));
  }
  if (!message.empty()) addMessageRows(f, out, message);
}

}  // namespace vesk::net
