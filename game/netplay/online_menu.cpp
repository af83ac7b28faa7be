// The online pages' frame: opening, going to a page, building and installing
// its rows, the setup window's text lines, the message rows and the text box.
#include "game/netplay/online_menu.h"

#include <algorithm>
#include <cctype>
#include <utility>

#include "lang/language.h"
#include "lang/line_break.h"
#include "net/codes.h"
#include "net/session.h"
#include "net/text.h"
#include "util/utf8.h"

namespace vesk::net {

namespace {

// Keeps the online pages as a list of rows: build makes them, records their signature and installs
// them in the Frontend. In text mode they stay in this object, where textRows reads them and
// clickText and backText run their actions. A text box is a pointer, `editing`, to the string
// being changed; typing and pad steps alter it in place. endEdit keeps the result or restores the
// saved copy, then rebuilds the page or goes on to a join or a reply code.
constexpr const char* kTitle = "Online Co-op";
constexpr unsigned kValueStyle = 0x20000;
constexpr int kMessageWidth = 448;
constexpr std::size_t kUnmeasuredLine = 90;

// The characters the pad steps through in a text box.
constexpr std::string_view kPadSet = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-.: ";

// The first UTF-8 character of a text, with its continuation bytes.
std::string firstCharacter(const std::string& text) {
  // Bytes of the form 10xxxxxx continue a character: for C3 A9, n starts at 1, A9 & C0 is 80, and
  // n becomes 2. Empty text gives an empty string.
  std::size_t n = text.empty() ? 0 : 1;
  while (n < text.size() && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) ++n;
  return text.substr(0, n);
}

}  // namespace

OnlineMenu::OnlineMenu() = default;
OnlineMenu::~OnlineMenu() = default;

std::int64_t OnlineMenu::now() const { return clock ? clock() : monotonicNs(); }

bool OnlineMenu::active(const game::Frontend& frontend) const {
  // The title that build sets is what tells these pages from other lists on the same Frontend
  // page.
  return frontend.pageId == game::Frontend::kSettingsList && frontend.rowsTitle == kTitle;
}

game::Frontend& OnlineMenu::textFrontend() {
  static game::Frontend* own = new game::Frontend();  // kept until the program ends
  return *own;
}

void OnlineMenu::open(game::Frontend& frontend, std::function<void()> close) {
  textMode = false;
  onClose = std::move(close);
  // Chosen on the first opening and kept afterwards, so the password stays the same when the menu
  // is reopened.
  if (password.empty()) {
    const std::string given = normaliseCode(args.code);
    password = given.empty() ? randomCode() : given;
  }
  // A game still held brings back its own page instead of the main one.
  show(frontend, game ? (game->session.options.host ? Page::Hosting : Page::Joining) : Page::Main);
}

void OnlineMenu::openText(std::function<void()> close) {
  open(textFrontend(), std::move(close));
  // Set after open, which clears it; the second build then makes the rows for text mode.
  textMode = true;
  build(textFrontend());
}

void OnlineMenu::show(game::Frontend& frontend, Page p) {
  page = p;
  frontend.rowsPage = 0;
  // The list starts once and stays open across page changes until closeLan.
  if (p == Page::Join && !lanOpen && !sampleMode) {
    Address at{0, kLobbyPort};
    if (!args.lobby.empty()) {
      std::string ignored;
      Address given;
      // A lobby argument that cannot be parsed leaves the default port in use.
      if (parseAddress(args.lobby, given, false, ignored)) at = given;
    }
    std::string error;
    lan.log = log;
    lanOpen = lan.start(at, error);
    // joinTyped measures its wait for the host from this moment.
    lanSince = now();
    if (!lanOpen && log) log("the LAN list is not available: " + error);
  }
  build(frontend);
}

void OnlineMenu::build(game::Frontend& frontend) {
  rows = makeRows(frontend);
  // frame compares fresh rows with this signature, so it must always describe the rows just made.
  rowsSignature = signatureOf(rows);
  backAction = pageBack(frontend);
  if (textMode) return;
  frontend.rows = rows;
  frontend.rowsTitle = kTitle;
  frontend.rowsBack = backAction;
  frontend.screenExtras();
}

std::string OnlineMenu::signatureOf(const std::vector<game::Frontend::Extra>& list) {
  std::string s;
  for (const auto& row : list) {
    s += row.label;
    // The separators keep label "AB" without a value apart from label "A" with value "B". Of an
    // action only its presence counts, so swapping one action for another does not cause a rebuild
    // by itself.
    s += '\x01';
    if (row.value) s += row.value();
    s += row.activate ? '+' : '-';
    s += '\x02';
  }
  return s;
}

std::vector<OnlineMenu::TextRow> OnlineMenu::textRows() const {
  std::vector<TextRow> out;
  out.reserve(rows.size());
  for (const auto& row : rows) out.push_back({row.label, row.value ? row.value() : std::string(), bool(row.activate)});
  return out;
}

void OnlineMenu::clickText(int row) {
  if (row < 0 || row >= static_cast<int>(rows.size())) return;
  // A copy, because the action may call build, which replaces rows and would destroy the function
  // while it runs. backText copies for the same reason.
  const std::function<void()> action = rows[static_cast<std::size_t>(row)].activate;
  if (!action) return;
  action();
  build(textFrontend());
}

void OnlineMenu::backText() {
  if (backAction) {
    const std::function<void()> action = backAction;
    action();
  }
}

bool OnlineMenu::measurable(game::Frontend& frontend) const {
  if (textMode) return false;
  int w = 0, h = 0;
  // A zero size means there is nothing to measure with, and message lines are then limited by
  // bytes instead.
  frontend.measure("A", kValueStyle, w, h);
  return w > 0 && h > 0;
}

int OnlineMenu::widthOf(game::Frontend& frontend, const std::string& text) {
  int w = 0, h = 0;
  frontend.measure(text, kValueStyle, w, h);
  return h > 0 ? w : 0;
}

void OnlineMenu::addMessageRows(game::Frontend& frontend, std::vector<game::Frontend::Extra>& out,
                                const std::string& text) const {
  const bool measured = measurable(frontend);
  std::vector<std::string> lines;
  bool translated = false;
  if (measured && lang::on() && lang::active()) {
    const std::string shown = lang::tr(text);
    translated = true;
    // wrapBy gets a yes or no dressed as a width: 0 always fits and 1e9 never does.
    lines = lang::wrapBy(shown, kMessageWidth, [&](const std::string& line) {
      return widthOf(frontend, line) <= kMessageWidth ? 0.0f : 1e9f;
    });
  } else {
    auto fits = [&](const std::string& line) {
      if (!measured) return line.size() <= kUnmeasuredLine;
      int w = 0, h = 0;
      frontend.measureRaw(line, kValueStyle, w, h);
      // Text without a height counts as fitting; otherwise it would be split character by
      // character.
      return h <= 0 || w <= kMessageWidth;
    };
    std::vector<std::string> words;
    for (std::size_t at = 0; at <= text.size();) {
      // min turns "not found" into the end of the text. For "a", two spaces and "b", the second
      // space gives end == at and adds no word, so runs of spaces collapse.
      const std::size_t end = std::min(text.find(' ', at), text.size());
      if (end > at) words.push_back(text.substr(at, end - at));
      at = end + 1;
    }
    std::string line;
    for (std::size_t i = 0; i < words.size(); ++i) {
      std::string word = words[i];
      const std::string longer = line.empty() ? word : line + " " + word;
      if (fits(longer)) {
        line = longer;
        continue;
      }
      if (!line.empty()) {
        lines.push_back(line);
        line.clear();
        // The word gets a line of its own first and is split only if that is too narrow.
        if (fits(word)) {
          line = word;
          continue;
        }
      }
      // A word too wide even alone: its longest fitting head (one
      // character at least) is a line, the rest goes on as the next word.
      std::string head = firstCharacter(word);
      for (std::string longerHead = head; longerHead.size() < word.size();) {
        // Grows by whole UTF-8 characters, so a cut never falls inside one.
        longerHead += firstCharacter(word.substr(longerHead.size()));
        if (!fits(longerHead)) break;
        head = longerHead;
      }
      if (head.size() >= word.size()) {
        line = word;
        continue;
      }
      lines.push_back(head);
      words[i] = word.substr(head.size());
      // Revisits the same index with the shortened word. At index 0 the unsigned value wraps round
      // and the loop's ++i brings it back to 0.
      --i;
    }
    if (!line.empty()) lines.push_back(line);
    lang::noteLines(lines);
  }
  for (const std::string& l : lines) {
    game::Frontend::Extra row;
    row.label = l;
    row.rawLabel = translated;
    out.push_back(std::move(row));
  }
}

// --- the text box

void OnlineMenu::startEdit(game::Frontend& frontend, std::string& field, std::size_t limit) {
  // Points at the caller's string, which must outlive the edit; editUndo holds the text that
  // cancelling restores.
  editing = &field;
  editUndo = field;
  editLimit = limit;
  build(frontend);
}

void OnlineMenu::typed(const std::string& text) {
  if (!editing) return;
  for (const char c : text) {
    const auto b = static_cast<unsigned char>(c);
    // Only printable ASCII enters a box, so one byte is one character for the limit and for
    // backspace.
    if (b < 32 || b > 126) continue;
    if (editing->size() >= editLimit) break;
    editing->push_back(c);
  }
}

void OnlineMenu::pick(int direction) {
  if (!editing) return;
  if (editing->empty()) {
    editing->push_back('A');
    return;
  }
  const char last = static_cast<char>(std::toupper(static_cast<unsigned char>(editing->back())));
  std::size_t at = kPadSet.find(last);
  if (at == std::string_view::npos) at = 0;
  const std::size_t n = kPadSet.size();
  // Wraps round at both ends: of 40 characters, back from A is (0 + 39) % 40 = 39, the space, and
  // forward from there is A again. Adding n first keeps the unsigned index from going below zero.
  at = direction >= 1 ? (at + 1) % n : (at + n - 1) % n;
  editing->back() = kPadSet[at];
}

void OnlineMenu::pickNext() {
  if (!editing || editing->size() >= editLimit) return;
  // Repeats the last character, so that stepping goes on from there.
  editing->push_back(editing->empty() ? 'A' : editing->back());
}

void OnlineMenu::backspace() {
  if (editing && !editing->empty()) editing->pop_back();
}

void OnlineMenu::endEdit(game::Frontend& frontend, bool accept) {
  if (!editing) return;
  std::string* box = editing;
  bool joinNow = false;
  if (accept)
    joinNow = (box == &passwordBox && joinOnAccept) || (box == &joinBox && !joinBox.empty());
  else
    *box = editUndo;
  if (box == &playerName) {
    // Runs on cancel too, so the name is never left empty; onChanged is called only on accept.
    playerName = sanitiseName(playerName);
    if (playerName.empty()) playerName = "Player";
    if (accept && onChanged) onChanged();
  }
  if (accept && box == &replyBox && !replyBox.empty()) {
    joinOnAccept = false;
    editing = nullptr;
    // A copy, since useReply may rewrite replyBox.
    const std::string text = replyBox;
    useReply(frontend, text);
    return;
  }
  // Cleared before joinTyped, which may open the password box and set both fields anew; clearing
  // them afterwards would close that box.
  editing = nullptr;
  joinOnAccept = false;
  if (joinNow)
    joinTyped(frontend);
  else
    build(frontend);
}

}  // namespace vesk::net
