/*
 * Turns the line-by-line report of a file check into the short verdict a box shows: a state (2
 * accepted, 3 accepted with a note, 4 refused), a title and a few lines. The report is read by the
 * prefixes of its lines and the placement hint by its opening words, so both must arrive in
 * English and are translated only on the way out. In both checks the order of the tests decides
 * which reason the player sees. spanishVerdict works on a finished verdict instead of a report.
 */
#include "game/launcher/verdicts.h"

#include <filesystem>

#include "game/checks/placement_hint.h"
#include "lang/language.h"
#include "util/ascii.h"

namespace vesk::game {
namespace {

using lang::fmt;
using lang::tr;

Verdict notRevisionA() {
  return {4, tr("Not Revision A: MAME's \"vesk\" set is needed"),
          {tr("The original release (vesko) and prototypes do not work.")}};
}

}  // namespace

// Takes the file name out of a report line: the text after the first run of blanks, up to ":" or "
// (", whichever comes first. "MISSING  A B.WAV (x): y" gives "A B.WAV". npos is the largest value,
// so min also works when just one of the two marks is found.
std::string namedFile(const std::string& line) {
  const std::size_t blank = line.find(' ');
  if (blank == std::string::npos) return line;
  const std::size_t start = line.find_first_not_of(' ', blank);
  if (start == std::string::npos) return "";
  std::string rest = line.substr(start);
  const std::size_t end = std::min(rest.find(':'), rest.find(" ("));
  if (end != std::string::npos) rest.erase(end);
  return rest;
}

Verdict arcadeVerdict(const std::string& path, const CheckReport& report) {
  if (report.ok) return {2, tr("All 29 ROM files match (Revision A)"), {}};
  int missing = 0;
  std::string firstMissing;
  bool onlyRevisionA = true, wrong = false;
  for (const std::string& line : report.lines) {
    if (line.starts_with("WRONG")) wrong = true;
    if (!line.starts_with("MISSING")) continue;
    if (missing++ == 0) firstMissing = line;
    // Stays true while each missing file's line has both marks. One other missing file is enough
    // to rule this explanation out.
    if (line.find("epr-1969") == std::string::npos || line.find("a.") == std::string::npos) onlyRevisionA = false;
  }
  const std::string hint = placementHint(path, true);
  // Tested ahead of WRONG lines and counts, so a misplaced PC game is named as such and not
  // reported as a bad ROM set.
  if (hint.starts_with("That is the PC game")) return {4, tr("This is the PC game, not the arcade ROMs"), {}};
  if (wrong) return notRevisionA();
  // The name counts only after the check has failed: a complete set called vesko.zip was already
  // accepted above.
  const std::string name = util::asciiLower(std::filesystem::path(path).filename().string());
  if (name.starts_with("veskp") || name.starts_with("vesko")) return notRevisionA();
  // All 29 missing, or none missing in a failed report, falls through to the general answer. Three
  // missing files that all carry the marks mean the wrong revision; five such files are reported
  // as 5 of 29 missing.
  if (missing >= 1 && missing <= 28) {
    if (missing < 5 && onlyRevisionA) return notRevisionA();
    return {4, fmt("{n} of 29 ROM files are missing", {{"n", std::to_string(missing)}}),
            {fmt("{file} is missing", {{"file", namedFile(firstMissing)}})}};
  }
  Verdict v{4, tr("No arcade ROM files found here"), {}};
  if (!hint.empty()) v.lines.push_back(tr(hint));
  return v;
}

Verdict pcVerdict(const std::string& path, const CheckReport& report) {
  int missing = 0, wrong = 0;
  bool exeMissing = false;
  std::string firstMissing, firstWrong, note;
  std::vector<std::string> remarks;
  for (const std::string& line : report.lines) {
    if (line.starts_with("MISSING")) {
      if (missing++ == 0) firstMissing = line;
      if (line.find("QARNE.EXE") != std::string::npos) exeMissing = true;
    } else if (line.starts_with("WRONG")) {
      if (wrong++ == 0) firstWrong = line;
    } else if (line.starts_with("PC files: ") && line.find(" match the 1998") == std::string::npos) {
      // 10 is the length of "PC files: ". If several such lines come, the last one stays.
      note = line.substr(10);
    } else if (line.starts_with("PC files:") || line.starts_with("Music (") || line.starts_with("moved") ||
               line.starts_with("Some PC files") || line.starts_with("DIFFERS") || line.starts_with("note")) {
      // counted elsewhere or shown only in the log
    } else {
      // A line of an unknown kind becomes a remark, which turns an accepted game from state 2 into
      // state 3. A new kind of log-only line must be added to the branch above.
      remarks.push_back(line);
    }
  }
  // The report's notes go first because at most two remarks are shown.
  remarks.insert(remarks.begin(), report.notes.begin(), report.notes.end());
  if (report.ok) {
    if (remarks.empty()) return {2, tr("The 1998 PC game: all files match"), {}};
    Verdict v{3, tr("Accepted, with a note:"), {tr(remarks[0])}};
    if (remarks.size() > 1) v.lines.push_back(tr(remarks[1]));
    return v;
  }
  if (missing == 0 && wrong == 0 && !note.empty()) return {4, tr(note), {}};
  const std::string hint = placementHint(path, false);
  if (hint.starts_with("Those are the arcade ROMs")) return {4, tr("These are the arcade ROMs, not the PC game"), {}};
  // Comes before the counts: with the program present and 40 or more files missing, this folder
  // would otherwise be called the demo.
  if (hint.starts_with("Only QARNE.EXE"))
    return {4, tr("Only QARNE.EXE is here (a no-CD patch?)"),
            {tr("The whole PC game is needed: drop its folder, CD image or zip.")}};
  if (missing >= 40 && exeMissing) {
    Verdict v{4, tr("No PC game files found here"), {}};
    if (!hint.empty()) v.lines.push_back(tr(hint));
    return v;
  }
  if (missing >= 40) return {4, tr("This is the PC demo: the full 1998 PC game is needed"), {}};
  if (missing > 0) {
    // One missing and two wrong files make 3 problems. A single problem is already named in the
    // title, so its line stays empty.
    const int problems = missing + wrong;
    return {4, fmt("{file} is missing", {{"file", namedFile(firstMissing)}}),
            {problems >= 2 ? fmt("{n} files missing or different (all of them: settings\\vesk.log)",
                                 {{"n", std::to_string(problems)}})
                           : std::string()}};
  }
  return {4, fmt("{file} is not the 1998 PC version's file", {{"file", namedFile(firstWrong)}}), {}};
}

// A refusal keeps its title as the first line, but its own lines are dropped. States other than 2,
// 3 and 4 pass through unchanged, and a game that passed the check is still refused when it is not
// the Spanish release.
Verdict spanishVerdict(const Verdict& v, bool spanishRelease) {
  if (v.state == 4)
    return {4,
            lang::tr("Not a usable Spanish copy: it will not be used"),
            {v.message,
             lang::tr("You can go on without it: everything else works, only the Spanish voices and pictures stay off."),
             lang::tr("Drop the installed Spanish game, or its CD image, here.")}};
  if (v.state != 2 && v.state != 3) return v;
  if (spanishRelease)
    return {2,
            lang::tr("The Spanish PC release (Castilian Spanish, Spain)"),
            {lang::tr("Spanish voices: yes (Options > Audio > Voice: Auto with Español, or Spanish)."),
             lang::tr("Spanish signs and cards: with the language Español and the PC models (the arcade models keep "
                      "some in English).")}};
  return {4,
          lang::tr("This is not the Spanish PC release"),
          {lang::tr("This box takes the 2003 Spanish CD (Castilian Spanish, Spain). Your US / EU PC game goes on the "
                    "Game files page.")}};
}

}  // namespace vesk::game
