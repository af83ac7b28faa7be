// The online pages without a second computer: the sample screens that the
// menu-screenshot tool photographs in every language, and the scripted test
// commands of an automatic run.
#include <array>
#include <string_view>

#include "game/modes/survival_arenas.h"
#include "game/netplay/online_menu.h"
#include "net/text.h"

namespace vesk::net {

namespace {

constexpr const char* kSamplePassword = "KXQ7M4TZ";
constexpr const char* kSampleJoinCode = "H7QK-2M9X-RT4V-WB6N";
constexpr const char* kSamplePublic = "203.0.113.47";
constexpr const char* kSampleReply = "Q4K7M-X2R9T-V6WBN-H3JPZ";
constexpr std::array<const char*, 4> kSampleNames = {"Corwin Vardell", "G", "Tamsel Pellam", "Quentin4Marlow77"};

struct Failure {
  const char* screen;
  const char* text;
};
constexpr std::array<Failure, 7> kFailures = {{
    {"fail-password", "Wrong code: the host refused it. Check the code with the host (or paste it)."},
    {"fail-full", "This game is full (no free seat, or it is running and not open for joining)."},
    {"fail-version", "The host has another version of VESK Ossuvane: both PCs need the same build."},
    {"fail-locked", "The host stopped taking players after too many wrong codes: the host has to host again."},
    {"fail-hostleft", "The host left (or the connection dropped). Ask the host to host again, then join again."},
    {"fail-start",
     "The two PCs' games are different at the start: both need the same VESK Ossuvane build and the same game files "
     "(arcade ROMs / PC files)."},
    {"fail-address",
     "That is not a code or an address. Type or paste the host's code (like ABCD-EFGH-JKMN-PQRS), or its address and "
     "port like 192.168.1.20:47800."},
}};

RosterSeat sampleSeat(int seat, int ping) {
  RosterSeat s;
  s.occupied = true;
  s.roundTripMs = static_cast<std::uint16_t>(ping);
  s.name = kSampleNames[static_cast<std::size_t>(seat & 3)];
  return s;
}

bool endsWith(std::string_view s, std::string_view tail) {
  return s.size() >= tail.size() && s.substr(s.size() - tail.size()) == tail;
}

std::vector<LobbyGame> sampleNetwork() {
  auto at = [](std::uint32_t last) { return Address{0xC0A80100u | last, 47800}; };
  LobbyGame mansion, old, busy;
  mansion.address = at(20);
  mansion.name = "Tamsel's Morthane Mansion!";
  mansion.players = 2;
  mansion.seats = 4;
  mansion.build = buildId();
  old.address = at(21);
  old.name = "Old build";
  old.build = 1;
  busy.address = at(22);
  busy.name = "G's game";
  busy.players = 2;
  busy.build = buildId();
  busy.full = 1;
  return {mansion, old, busy};
}

}  // namespace

bool OnlineMenu::preview(game::Frontend& frontend, const std::string& name) {
  closeGame();
  startReady = false;
  sampleMode = false;
  message.clear();
  sample = Shown{};
  sample.code = password = kSamplePassword;
  sample.shareCode = kSampleJoinCode;
  sample.lanAddress = "192.168.1.20:47800";
  sample.internet = std::string("Open: ") + kSamplePublic;
  const std::string noAnswer = std::string("No answer from ") + kSamplePublic + ":47800. " + reachHint(47800);

  // Suffixes change the screen of the name without them.
  auto withSuffix = [&](std::size_t length, const std::function<void()>& change) {
    if (!preview(frontend, name.substr(0, name.size() - length))) return false;
    change();
    show(frontend, page);
    return true;
  };
  if (endsWith(name, "-wide"))
    return withSuffix(5, [this] {
      for (int s = 0; s < 4; ++s) {
        RosterSeat& seat = sample.seats[static_cast<std::size_t>(s)];
        if (!seat.occupied) continue;
        seat.name = std::string(16, s % 2 == 0 ? 'W' : 'M');
        seat.roundTripMs = s == 0 ? 0 : 9999;
      }
      playerName = std::string(16, 'W');
      gameName = std::string(24, 'W');
      passwordBox = password = std::string(16, 'W');
    });
  if (name.size() >= 6 && name.compare(name.size() - 6, 5, "-surv") == 0) {
    const char d = name.back();
    if (d >= '0' && d <= '9')
      return withSuffix(6, [this, d] {
        arenaCount = static_cast<int>(game::survivalArenas().size());
        args.pcMode = false;
        args.bossMode = 0;
        args.survival = d - '0';
      });
  }
  if (endsWith(name, "-boss"))
    return withSuffix(5, [this] {
      sample.seats[0].bossMode = 6;
      args.pcMode = false;
      args.bossMode = 6;
    });
  if (endsWith(name, "-pc"))
    return withSuffix(3, [this] {
      const int chars[4] = {1, 5, 3, 6};
      for (int s = 0; s < 4; ++s) sample.seats[static_cast<std::size_t>(s)].character = chars[s];
      args.pcMode = true;
    });

  Page p = Page::Main;
  auto seat = [this](int s, int ping) { sample.seats[static_cast<std::size_t>(s)] = sampleSeat(s, ping); };
  if (name == "main") {
    p = Page::Main;
  } else if (name == "host" || name == "host-problem" || name == "host-locked") {
    p = Page::Host;
    if (name == "host-problem") message = "UDP port 47800 is already in use (is another copy of the game hosting?)";
    if (name == "host-locked")
      message =
          "Too many wrong codes were tried: nobody else can join now. Stop hosting and host again (you get a new code).";
  } else if (name == "hosting-punch" || name == "hosting-strict") {
    p = Page::Hosting;
    seat(0, 0);
    sample.lookup = 1;
    const bool strict = name == "hosting-strict";
    sample.internet = strict ? "Strict NAT" : "Hole punching";
    sample.natNote = strict ? "Your network may block direct connections." : "Waiting for your friend...";
    replyBox = kSampleReply;
  } else if (name == "hosting2") {
    p = Page::Hosting;
    seat(0, 0);
    seat(1, 38);
    sample.peerIn = 1;
  } else if (name == "hosting2-empty") {
    p = Page::Hosting;
    seat(0, 0);
    sample.internet = "Your network only";
  } else if (name.rfind("hosting", 0) == 0) {
    p = Page::Hosting;
    sample.fourPcs = sample.peerIn = 1;
    seat(0, 0);
    seat(1, 38);
    if (name == "hosting4-mix") {
      sample.seats[2] = sampleSeat(0, 0);
      sample.seats[2].owner = 0;
      sample.seats[3] = sampleSeat(1, 38);
      sample.seats[3].owner = 1;
    } else if (name == "hosting4-3") {
      seat(2, 142);
      seat(3, 999);
      sample.wrongCodes = 3;
      message = "Tamsel Pellam left. Seat 3 is free again.";
    }
  } else if (name == "joining2" || name == "joining4" || name == "joining4-mix") {
    p = Page::Joining;
    sample.host = 0;
    sample.peerIn = 1;
    sample.fourPcs = name != "joining2";
    sample.mySeat = name == "joining4" ? 3 : 1;
    seat(0, 0);
    seat(1, 61);
    if (name == "joining4") seat(3, 87);
    if (name == "joining4-mix") {
      seat(2, 90);
      sample.seats[3] = sampleSeat(1, 61);
      sample.seats[3].owner = 1;
    }
    message = "Waiting for the host to start";
  } else if (name == "joining-reply") {
    p = Page::Joining;
    sample.host = 0;
    sample.lookup = sample.strictNat = 1;
    sample.replyCode = kSampleReply;
    sample.natNote =
        "No direct answer yet: send this reply code to the host (they paste it in their waiting room). Waiting for "
        "your friend...";
    message = "Connecting...";
  } else if (name == "join" || name == "join-typing") {
    sampleMode = true;
    sampleLan = sampleNetwork();
    joinBox = kSampleJoinCode;
    passwordBox = kSamplePassword;
    show(frontend, Page::Join);
    if (name == "join-typing") startEdit(frontend, joinBox, 48);
    return true;
  } else if (name == "fail-punch") {
    p = Page::Joining;
    message =
        "Couldn't connect: your networks block direct connections (strict / carrier-grade NAT). Try UPnP / port "
        "forwarding, or let the other player host.";
  } else if (name == "fail-noanswer") {
    p = Page::Joining;
    message = noAnswer;
  } else {
    const Failure* f = nullptr;
    for (const Failure& each : kFailures)
      if (name == each.screen) f = &each;
    if (!f) return false;
    p = Page::Joining;
    message = f->text;
  }
  sampleMode = name.rfind("hosting", 0) == 0 || name.rfind("join", 0) == 0;
  show(frontend, p);
  return true;
}

const std::vector<std::string>& OnlineMenu::sampleScreens() {
  static const std::vector<std::string> names = {
      "main",           "host",          "host-problem", "host-locked", "hosting2",     "hosting2-empty", "hosting4-1",
      "hosting4-3",     "joining2",      "joining4",     "join",        "join-typing",  "fail-password",  "fail-full",
      "fail-version",   "fail-locked",   "fail-hostleft", "fail-start", "fail-address", "fail-noanswer"};
  return names;
}

void OnlineMenu::script(game::Frontend& frontend, const std::string& command) {
  auto hostPage = [&] {
    page = Page::Host;
    frontend.rowsPage = 0;
    build(frontend);
  };
  auto hostAlone = [&] {
    hostPage();
    startHost(frontend);
    if (!game || !hostSettings) return;
    settings = hostSettings();
    settings.players = 1;
    game->hostStart(settings);
  };
  if (command == "edit-name") {
    hostPage();
    gameName.clear();
    startEdit(frontend, gameName, 24);
  } else if (command == "pc-picks") {
    hostPage();
    args.pcMode = !args.pcMode;
    args.pcChar1 = (args.pcChar1 + 2) % 20;
    args.pcChar2 = (args.pcChar2 + 1) % 20;
    if (onChanged) onChanged();
  } else if (command == "boss-picks") {
    hostPage();
    if (args.bossMode == 0) args.pcMode = false;
    args.bossMode = args.bossMode >= 2 && args.bossMode < 6 ? args.bossMode + 1 : 2;
    if (onChanged) onChanged();
  } else if (command == "host-alone") {
    hostAlone();
  } else if (command == "host-alone-boss") {
    args.pcMode = false;
    args.bossMode = 2;
    hostAlone();
  } else if (command == "host-alone-survival") {
    args.pcMode = false;
    args.bossMode = 0;
    args.survival = 1;
    hostAlone();
  } else if (command == "host") {
    hostPage();
    startHost(frontend);
    autoStart = true;
  } else if (command.rfind("join:", 0) == 0) {
    show(frontend, Page::Join);
    const std::string rest = command.substr(5);
    const std::size_t bar = rest.find('|');
    joinBox = rest.substr(0, bar);
    passwordBox = bar == std::string::npos ? std::string() : rest.substr(bar + 1);
    joinTyped(frontend);
  } else if (command.rfind("join-lan:", 0) == 0) {
    show(frontend, Page::Join);
    testLanCode = command.substr(9);
  } else if (command == "join-lan-open") {
    show(frontend, Page::Join);
    testLanOpen = true;
  }
}

}  // namespace vesk::net
