// The classic main menu: its entries in seven groups (the top level and six
// sub-menus), built afresh from the front end's state on every page build,
// and the page that shows the current group.
#include "game/frontend/main_menu.h"

#include <algorithm>
#include <cstddef>
#include <utility>

#include "game/frontend/frontend.h"
#include "game/menu_pages/quest_menus.h"
#include "game/modes/horde.h"
#include "game/modes/survival_arenas.h"
#include "lang/language.h"
#include "util/version.h"

namespace vesk::game {
namespace {

constexpr std::uint32_t kMenuFont = 0x20000, kGreyed = 0x80000, kSmallFont = 0x800000;
constexpr int kMaxArenas = 8;
constexpr const char* kArenaHelp =
    "Endless rounds, points to spend between them, cut creatures; own high scores";
constexpr const char* kTypingHelp =
    "Experimental / Proof of Concept: type the words over the enemies to shoot them (keyboard)";
constexpr const char* kNotInVr = "Not available in VR";
constexpr const char* kExperimental = "Experimental / Proof of Concept";
constexpr const char* kBackToMenu = "Back to the main menu (Escape)";
constexpr const char* kBackToModes = "Back to More Modes (Escape)";

// An action that calls one of the front end's callbacks as it is at the time
// of the click: a copy, so that the callback may rebuild the menu while it
// runs; nothing when it is empty by then.
template <typename F, typename... A>
std::function<void()> callOnClick(Frontend* fe, F Frontend::*callback, A... args) {
  // The returned function is never empty, even when the callback is. An entry that should be
  // greyed without its callback needs its own test before this is called.
  return [fe, callback, args...] {
    const F copy = fe->*callback;
    if (copy) copy(args...);
  };
}

// Chooses an entry of a cyclic choice: by its index through `set`, else by
// stepping until `text` gives its name, at most `rounds` reads.
void chooseCyclic(const std::function<void(int)>& set, const std::function<std::string()>& text,
                  const std::function<void()>& step, int index, const std::string& name,
                  int rounds) {
  // `index` and `name` have to mean the same choice, as either may be the one used. When stepping,
  // a name that never turns up ends after `rounds` steps, with the choice wherever the last step
  // left it.
  if (set) {
    set(index);
    return;
  }
  // With neither route available the current choice simply stays.
  if (!text || !step) return;
  for (int round = 0; round < rounds && text() != name; ++round) step();
}

}  // namespace

// A negative `label` means the item carries its own text. From 0 to 99 the name comes from the
// label table; higher numbers give an empty name.
std::string Frontend::MainItem::name() const {
  if (label < 0) return text;
  return label <= 99 ? Frontend::label(label) : std::string();
}

// Lists the entries of the group in `mainGroup`. An empty action is how an entry says it is
// unavailable: the page greys it and gives it no click. Code entries have to come after all
// others, because the page splits the list at the first of them.
std::vector<Frontend::MainItem> Frontend::mainMenuItems() {
  std::vector<MainItem> items;
  const auto add = [&items](int label, std::string text, std::string help,
                            std::function<void()> action, std::string tag = {}) {
    MainItem item;
    item.label = label;
    item.text = std::move(text);
    item.help = std::move(help);
    item.action = std::move(action);
    item.tag = std::move(tag);
    items.push_back(std::move(item));
  };
  const auto addHeading = [&items](std::string text) {
    MainItem item;
    item.text = std::move(text);
    item.heading = true;
    items.push_back(std::move(item));
  };
  const auto addCodeEntry = [&items](std::string text, std::function<void()> action) {
    MainItem item;
    item.text = std::move(text);
    item.action = std::move(action);
    item.codeEntry = true;
    items.push_back(std::move(item));
  };
  const auto openGroup = [this](int group) -> std::function<void()> {
    return [this, group] {
      mainGroup = group;
      screenMainMenu();
    };
  };
  const auto requestSession = [this](int code) {
    return callOnClick(this, &Frontend::sessionAction, code);
  };
  // Shows whichever group `mainGroup` still holds, so coming back from the players question leads
  // to the sub-menu it was asked from.
  const auto backToMenu = [this] { screenMainMenu(); };
  const auto askFirst = [this, backToMenu](std::string title,
                                           std::function<void()> start) -> std::function<void()> {
    // Wrapping an empty `start` would make a callable action and the entry would look available;
    // returning an empty one keeps it greyed.
    if (!start) return {};
    return [this, title = std::move(title), start = std::move(start), backToMenu] {
      std::string shown = title;
      // The level is read at the click, not when the list is built, so the question shows the
      // setting of that moment. The literal title serves as the key here and has to match the one
      // passed for the Arcade entry.
      if (title == "Arcade" && whizzoText) {
        const std::string level = whizzoText();
        if (level != "Off") shown.append(" - Whizzo Mode ").append(level);
      }
      askPlayers(shown, start, backToMenu);
    };
  };
  // Picks one survival arena or horde size, then asks the players question.
  const auto pickThen =
      [this, backToMenu](
          std::function<void(int)> Frontend::*set, std::function<std::string()> Frontend::*text,
          std::function<void()> Frontend::*step, int rounds, int index, std::string name,
          std::string title, std::function<void()> Frontend::*start) -> std::function<void()> {
    // Holds pointers to the members, not the callbacks, so all of them are looked up at the click.
    // The choice is set before the question is asked and is not undone if the player goes back.
    return [=, this] {
      chooseCyclic(this->*set, this->*text, this->*step, index, name, rounds);
      askPlayers(title, callOnClick(this, start), backToMenu);
    };
  };

  switch (mainGroup) {
    case 1:  // More Modes
      addHeading("More Modes");
      if (startSurvival && arenaText) add(-1, "Survival", kArenaHelp, openGroup(5));
      if (hordeSizeText)
        add(-1, "Horde",
            "Experimental / Proof of Concept: the arcade game with many more zombies at once; own "
            "high scores",
            openGroup(6), kExperimental);
      {
        std::function<void()> boss;
        // The direct callback comes first, and the session's action 2 stands in for it. With
        // neither, `boss` stays empty and the entry is listed but greyed.
        if (openBossMode)
          boss = callOnClick(this, &Frontend::openBossMode);
        else if (bossModeByAction)
          boss = requestSession(2);
        // The help is chosen while `boss` still holds its action; the next statement moves it
        // away, after which it can no longer be tested.
        const char* help =
            boss ? "Fight the bosses one by one" : "Boss Mode: coming (not ported yet)";
        add(66, {}, help, std::move(boss));
      }
      if (requestAction48 && !menuQuest) {
        std::function<void()> typing;
        // Sub-menu 3 is offered if there is a practice to start; otherwise the entry starts the
        // mode at once. When blocked, the action stays empty and the help gives the reason.
        if (!typingBlocked)
          typing = startPractice ? openGroup(3) : callOnClick(this, &Frontend::requestAction48);
        add(-1, "Keyfright 0", typingBlocked ? kNotInVr : kTypingHelp, std::move(typing),
            kExperimental);
      }
      if (whizzoText)
        add(-1, std::string("Whizzo Mode: ").append(whizzoText()),
            "Faster play, own high scores (click: next preset)", [this] {
              // The page is built again after the step because the entry's own name contains the
              // preset.
              if (const auto step = whizzoStep) step();
              screenMainMenu();
            });
      add(-1, "Back", kBackToMenu, openGroup(0));
      break;
    case kExtrasGroup:
      addHeading("Extras");
      // Entries of this group stay in the list without their callback, greyed, so that the help
      // can say what is lacking.
      add(-1, "Gallery",
          openGallery ? "The characters and creatures in 3D" : "Gallery: needs the arcade files",
          openGallery ? callOnClick(this, &Frontend::openGallery) : nullptr);
      add(-1, "Jukebox",
          openJukebox ? "The music, sound effects and voices"
                      : "Jukebox: no sound files or sound device",
          openJukebox ? callOnClick(this, &Frontend::openJukebox) : nullptr);
      add(67, {}, "The top 10 tables",
          highScoresOn ? std::function<void()>([this] { screenRanking(); }) : nullptr);
      add(-1, "Back", kBackToMenu, openGroup(0));
      break;
    case 3:  // the typing mode
      addHeading("Keyfright 0");
      add(-1, "Play", kTypingHelp,
          requestAction48 ? callOnClick(this, &Frontend::requestAction48) : nullptr);
      // The flag passed on is what separates the two practices: false for the chosen word packs,
      // true for the missed words. Neither entry tests `startPractice`, as More Modes opens this
      // group only when it is set.
      add(-1, "Practice: Word Packs",
          "Words float across the screen, no attacks: the word packs you chose (Options)",
          callOnClick(this, &Frontend::startPractice, false));
      add(-1, "Practice: Your Misses", "The same with the words you missed most (your statistics)",
          callOnClick(this, &Frontend::startPractice, true));
      add(-1, "Back", kBackToModes, openGroup(1));
      break;
    case 4: {  // Story Mode
      addHeading("Story Mode");
      add(1, {}, "The whole game from Chapter 1, as the arcade",
          askFirst("Arcade", requestSession(0)));
      std::function<void()> pcMode;
      // Chosen as for Boss Mode, with session action 1 as the second route. An empty result passes
      // through `askFirst` as empty, so the entry is greyed.
      if (openPcMode)
        pcMode = callOnClick(this, &Frontend::openPcMode);
      else if (pcModeByAction)
        pcMode = requestSession(1);
      const char* pcHelp =
          pcMode ? "The PC version's own mode" : "PC Mode: coming (not ported yet)";
      add(2, {}, pcHelp, askFirst("PC Mode", std::move(pcMode)));
      add(-1, "Chapter Select", "Start at any chapter", [this] { screenChapters(); });
      if (!menuQuest) {
        std::function<void()> coop;
        // The entry stays listed without an action both when co-op is blocked and when no callback
        // is set.
        if (!coopBlocked && openCoop) coop = callOnClick(this, &Frontend::openCoop);
        add(-1, "Co-op", coopBlocked ? kNotInVr : "2 players, 4 players or online",
            std::move(coop));
      }
      add(-1, "Back", kBackToMenu, openGroup(0));
      break;
    }
    case 5: {  // Survival arenas
      addHeading("Survival");
      const std::vector<SurvivalArena>& arenas = survivalArenas();
      // At most eight arenas are listed, which with the heading and Back makes ten entries, the
      // last ending at y 440 with the page's 24-unit step.
      const int count = std::min(static_cast<int>(arenas.size()), kMaxArenas);
      for (int i = 0; i < count; ++i) {
        const std::string& title = arenas[static_cast<std::size_t>(i)].title;
        // Sixteen reads are twice the most arenas listed, so stepping can pass through all of them
        // from any starting point.
        add(-1, title, kArenaHelp,
            startSurvival
                ? pickThen(&Frontend::pickArena, &Frontend::arenaText, &Frontend::arenaStep, 16, i,
                           title, std::string("Survival - ").append(title),
                           &Frontend::startSurvival)
                : nullptr);
      }
      add(-1, "Back", kBackToModes, openGroup(1));
      break;
    }
    case 6:  // Horde sizes
      addHeading("Horde");
      // Sizes count from 1, and the same number goes to `sizeName` and `setHordeSize`, unlike the
      // arenas, whose index starts at 0.
      for (int size = 1; size <= 3; ++size) {
        const std::string name = HordeMode::sizeName(size);
        add(-1, name, "How many more creatures: Low 2x, Normal 3x, High 4x",
            startHorde ? pickThen(&Frontend::setHordeSize, &Frontend::hordeSizeText,
                                  &Frontend::hordeSizeStep, 4, size, name,
                                  std::string("Horde - ").append(name), &Frontend::startHorde)
                       : nullptr);
      }
      add(-1, "Back", kBackToModes, openGroup(1));
      break;
    default:  // the top level
      add(-1, "Story Mode", "Arcade, PC Mode, Chapter Select, Co-op", openGroup(4));
      add(-1, "More Modes", "Survival, Horde, Boss Mode and more", openGroup(1));
      add(-1, "Extras", "Gallery, Jukebox, High Scores", openGroup(kExtrasGroup));
      add(6, {}, "Difficulty, lives, volumes and all settings",
          optionsOn ? std::function<void()>([this] { screenOptions(); }) : nullptr);
      add(7, {}, "Leave the game (asks first)", [this] { screenQuit(); });
      // An unknown group number also shows the top level, but the code entries need `mainGroup` to
      // be exactly 0.
      if (mainGroup == 0 && cheatShown) {
        // Building the list also writes state: the stage is brought into 0 to 3 before the cheat
        // page can be opened from here.
        cheatStage = std::clamp(cheatStage, 0, 3);
        addCodeEntry("Cheat", [this] { screenCheat(); });
        addCodeEntry("Edit Char Stats",
                     openPcModePage ? callOnClick(this, &Frontend::openPcModePage) : nullptr);
        if (creatureTestShown) addCodeEntry("Creature Test", [this] { screenCreatureTest(); });
      }
      break;
  }
  return items;
}

// Gives a sub-menu's heading, or the first entry at the top level. It builds the full list to do
// so, so it follows `mainGroup` as it is now.
std::string Frontend::mainMenuHead() {
  const std::vector<MainItem> items = mainMenuItems();
  return items.empty() ? std::string() : items.front().name();
}

// Shows the group in `mainGroup` and does not change it, so a caller that wants another group sets
// it first. The classic page throws the old widget tree away and builds a new one.
void Frontend::screenMainMenu() {
  // The PC Mode page opened from here again is PC Mode's, not a Character
  // Select that a game's start left behind.
  charSelectMode = 0;
  if (style == 1) {
    remakeMainMenu();
    return;
  }
  pageId = kMainMenu;
  idleReset = true;
  freeTree();
  recorded.clear();
  root = widgetNew();
  setImage(root, 211, -1, 0x20000A);
  Widget* list = widgetNew();
  addChild(root, list);
  setRect(list, 0, 200, 0, 280);

  const std::vector<MainItem> items = mainMenuItems();
  const auto firstCode =
      std::find_if(items.begin(), items.end(), [](const MainItem& i) { return i.codeEntry; });
  // Without code entries the search ends at `items.end()`, and this is then the full count.
  const std::size_t ordinary = static_cast<std::size_t>(firstCode - items.begin());
  const bool codes = ordinary < items.size();
  // Fewer entries stand further apart: up to six use 32 units and start 8 lower, seven or eight
  // use 28, more use 24.
  int step = 24;
  if (ordinary <= 6) {
    setRect(list, 0, 208, 0, 272);
    step = 32;
  } else if (ordinary <= 8) {
    step = 28;
  }

  // One entry: its content, greyed when it does nothing, and its click.
  const auto entry = [this, list](const MainItem& item, int y) {
    Widget* w = widgetNew();
    addChild(list, w);
    setRect(w, 0, y, 0, 24);
    // Headings have no action either, so they are excluded from the greying explicitly.
    const std::uint32_t style = kMenuFont | CentreX | (!item.action && !item.heading ? kGreyed : 0);
    if (item.label >= 0) {
      setLabel(w, item.label, style);
    } else {
      setText(w, item.text, style);
      // Own texts are noted in `recorded`; names that come from the label table are not.
      recorded.push_back(item.text);
    }
    if (item.action) setAction(w, item.action);
    return w;
  };

  int y = 0;
  for (std::size_t i = 0; i < ordinary; ++i, y += step) {
    const MainItem& item = items[i];
    Widget* w = entry(item, y);
    // While code entries are on the page, the ordinary entries carry no help text.
    if (!codes) w->help = item.help;
    if (item.heading) w->draw = &Frontend::drawTextLit;
    // The mark goes to the last ordinary entry, such as Back, even if code entries follow it.
    if (i + 1 == ordinary) w->kind = 1;
    if (item.tag.empty()) continue;
    // The tag stands 8 units beside the centred entry text, and is left out
    // where it would pass x 636.
    int nameW = 0, nameH = 0, tagW = 0, tagH = 0;
    measure(item.name(), kMenuFont, nameW, nameH);
    measure(item.tag, kSmallFont, tagW, tagH);
    const int half = nameW / 2;
    // The text is centred on x 320, so 328 is the centre plus the gap of 8. A name 200 wide puts
    // the tag at 428 and leaves room for a tag of up to 208.
    if (half + tagW + 328 > 636) continue;
    Widget* tag = widgetNew();
    addChild(list, tag);
    // Right to left the tag is mirrored: its right edge stands at 312 - `half`, 8 units before the
    // text.
    setRect(tag, lang::rtl() ? 312 - half - tagW : half + 328, y + 8, tagW, tagH);
    setText(tag, item.tag, kSmallFont);
    recorded.push_back(item.tag);
  }
  // The loop leaves `y` one step past the last ordinary entry, so taking the step off puts the
  // code entries 35 below that entry whatever the spacing. Five entries at 32 end with `y` 160,
  // and the first code entry goes to 163.
  y = y - step + 35;
  for (std::size_t i = ordinary; i < items.size(); ++i, y += 25) entry(items[i], y);
  addVersionTag();
}

void Frontend::addVersionTag() {
  // The remake look's tag: at the top right, right-aligned, in a warm grey.
  if (pageLook >= 2) {
    // The box starts 212 units before the right edge and is 200 wide, which leaves a margin of 12
    // on any canvas width.
    Widget* tag = rWidget(logicalWidth - 212, 6, 200, 14, &Frontend::drawRText, kVersion);
    tag->id = 2;
    tag->row = 0x8A827A;
    tag->preTranslated = true;
    recorded.emplace_back(kVersion);
    return;
  }
  Widget* w = widgetNew();
  addChild(root, w);
  setRect(w, 6, 466, 200, 12);
  setText(w, kVersion, kSmallFont);
  w->preTranslated = true;
  recorded.emplace_back(kVersion);
}

}  // namespace vesk::game
