// The "Online Co-op" pages: hosting a game and handing out its code, or
// joining one by code, share code, address or the local-network list, and
// the two waiting rooms that follow. The menu owns the online game being set
// up, steps it once a frame while the pages are shown and hands it to the
// program once it is ready. It draws nothing itself: each page is a list of
// the front end's settings rows, shown by the front end or, in the setup
// window, as plain text lines. Main thread only.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/frontend/frontend.h"
#include "game/netplay/net_game.h"
#include "net/lobby.h"
#include "net/net_args.h"
#include "net/wire.h"

namespace vesk::net {

class OnlineMenu {
 public:
  enum class Page { Main = 0, Host = 1, Hosting = 2, Join = 3, Joining = 4 };

  // What the rows show of the online game (or of the sample screens).
  struct Shown {
    std::uint8_t host = 1;
    std::uint8_t fourPcs = 0;
    std::uint8_t peerIn = 0;
    int mySeat = 0;
    int players = 2;
    int wrongCodes = 0;
    std::array<RosterSeat, 4> seats{};
    std::string code;
    std::string shareCode;
    std::string lanAddress;
    std::string internet;
    std::uint8_t lookup = 0;
    std::uint8_t strictNat = 0;
    std::string replyCode;
    std::string natNote;
  };

  // One row of the pages as a line of text (the setup window's form).
  struct TextRow {
    std::string label;
    std::string value;
    bool active = false;
  };

  OnlineMenu();
  ~OnlineMenu();
  OnlineMenu(const OnlineMenu&) = delete;
  OnlineMenu& operator=(const OnlineMenu&) = delete;

  // --- callbacks the program gives; an empty one is skipped
  std::function<Settings()> hostSettings;
  std::function<void(const std::string&)> toClipboard;
  std::function<std::string()> fromClipboard;
  std::function<void(const std::string&)> log;
  std::function<void(NetArgs&)> completeArgs;

  NetArgs args;
  std::string gameName = "VESK game";
  std::string playerName = "Player";
  int infoMode = 1;  // in-game information: 0 off, 1 small (ping), 2 detailed
  std::function<void()> onChanged;
  std::uint16_t port = 47800;
  int arenaCount = 0;
  std::string savedStun;

  Page page = Page::Main;
  std::function<void()> onClose;
  std::unique_ptr<NetGame> game;
  LobbyListener lan;
  bool lanOpen = false;
  std::string password;
  std::string joinBox;
  std::string passwordBox;
  std::string message;
  std::int64_t copiedAt = 0;  // steady-clock ns; 0 never
  Address lanPick;
  std::string replyBox;
  std::string* editing = nullptr;
  std::string editUndo;
  std::size_t editLimit = 32;
  bool startReady = false;
  bool joinOnAccept = false;
  bool autoStart = false;
  bool wasHosting = false;
  bool rosterLogged = false;
  std::string testLanCode;
  bool testLanOpen = false;
  std::string heldCode;
  std::int64_t lanSince = 0;
  std::int64_t heldUntil = 0;
  bool lanWaited = false;
  Settings settings;
  std::string rowsSignature;
  bool textMode = false;
  std::vector<game::Frontend::Extra> rows;
  std::function<void()> backAction;
  bool sampleMode = false;
  Shown sample;
  std::vector<LobbyGame> sampleLan;

  // --- showing the pages
  bool active(const game::Frontend& frontend) const;
  static game::Frontend& textFrontend();
  void open(game::Frontend& frontend, std::function<void()> close);
  void openText(std::function<void()> close);
  void show(game::Frontend& frontend, Page p);
  void build(game::Frontend& frontend);
  std::vector<TextRow> textRows() const;
  void clickText(int row);
  void backText();
  static std::string signatureOf(const std::vector<game::Frontend::Extra>& list);

  // --- the text box
  void startEdit(game::Frontend& frontend, std::string& field, std::size_t limit);
  void typed(const std::string& text);
  void pick(int direction);
  void pickNext();
  void backspace();
  void endEdit(game::Frontend& frontend, bool accept);

  // --- joining and hosting
  void joinTyped(game::Frontend& frontend);
  bool boxIsAddress() const;
  void startJoin(game::Frontend& frontend, const std::string& target, const std::string& pass);
  void startHost(game::Frontend& frontend);
  void useReply(game::Frontend& frontend, const std::string& text);
  void focusGained(game::Frontend& frontend);
  bool pasteCode(game::Frontend& frontend);
  void copyCode();
  void copyReply();
  void cancel();
  // Closes the list of games on the network, if open.
  void closeLan();
  std::unique_ptr<NetGame> take(Settings& out);
  void startFailed(game::Frontend& frontend, const std::string& why);
  Shown shown() const;
  void frame(game::Frontend& frontend);

  // --- sample screens and test commands
  // Shows a sample screen; false for an unknown name (after the reset).
  bool preview(game::Frontend& frontend, const std::string& name);
  // The screens the menu-screenshot tool shows, in order.
  static const std::vector<std::string>& sampleScreens();
  // Runs one scripted test command; an unknown one does nothing.
  void script(game::Frontend& frontend, const std::string& command);

  // --- the rows of the current page
  std::vector<game::Frontend::Extra> makeRows(game::Frontend& frontend);

  // Whether texts can be measured (not in text mode and the front end has a
  // font); the width of a text in the row-value style, 0 when unmeasurable.
  bool measurable(game::Frontend& frontend) const;
  static int widthOf(game::Frontend& frontend, const std::string& text);
  // Adds a text as label-only rows, wrapped to the row width.
  void addMessageRows(game::Frontend& frontend, std::vector<game::Frontend::Extra>& out,
                      const std::string& text) const;
  // The steady clock in ns (replaceable by tests).
  std::function<std::int64_t()> clock;
  std::int64_t now() const;

 private:
  void rowsMain(game::Frontend& f, std::vector<game::Frontend::Extra>& out);
  void rowsHost(game::Frontend& f, std::vector<game::Frontend::Extra>& out);
  void rowsJoin(game::Frontend& f, std::vector<game::Frontend::Extra>& out);
  void rowsHosting(game::Frontend& f, std::vector<game::Frontend::Extra>& out);
  void rowsJoining(game::Frontend& f, std::vector<game::Frontend::Extra>& out);
  std::function<void()> pageBack(game::Frontend& f);
  // A getter showing a text field, cut at its start to fit beside its label.
  std::function<std::string()> fieldValue(game::Frontend& f, const std::string& label, std::string& field);
  std::string playerRowValue(game::Frontend& f, int seat, const std::string& label, int second) const;
  bool online() const { return game != nullptr || sampleMode; }
  void closeGame();
};

}  // namespace vesk::net
