// The remake Gallery page's file of the current entry: its name (shrunk,
// wrapped or split off its bracketed part to fit the column), a rule, its
// group and place in the category, its description, its facts as label and
// value rows with the notes that are no rows, and a boss's card picture.
// What does not fit the column is cut in a fixed order: the rows go from two
// lines to one, the card shrinks, then description lines and the notes go.
#include <algorithm>
#include <string>
#include <vector>

#include "game/frontend/frontend.h"
#include "game/frontend_remake/gallery_remake.h"
#include "lang/language.h"
#include "lang/line_break.h"
#include "util/restore.h"

namespace vesk::game {
namespace {

constexpr int kEffects = 3;  // outline and shadow
constexpr unsigned kLight = 0xFFF2E6, kGrey = 0x8E867E;
constexpr float kStackedRow = 29, kSingleRow = 17;
constexpr float kLineStep = 16.5f, kNoteStep = 13;

// Sets the front end's no-translation flag until the scope ends, then puts
// back what it was.
struct Untranslated {
  util::Restore<bool> keep;
  explicit Untranslated(Frontend& f) : keep(f.noTranslate) { f.noTranslate = true; }
};

std::string translated(const Frontend& f, const std::string& text) {
  return lang::on() && !f.noTranslate ? lang::tr(text) : text;
}

bool startsWith(const std::string& text, const char* head) { return text.rfind(head, 0) == 0; }

// One fact sentence turned into a row or a note by its first matching form.
void sortFact(const std::string& sentence, std::vector<GalleryFile::Stat>& rows, std::vector<std::string>& notes) {
  struct Form {
    const char* head;
    const char* label;
  };
  static const Form kForms[] = {{"Type ", "Type"}, {"Hit points ", "Hit points"}};
  for (const Form& form : kForms)
    if (startsWith(sentence, form.head)) {
      rows.push_back({form.label, sentence.substr(std::string(form.head).size())});
      return;
    }
  static const std::string kDeveloper = "Developer name ";
  if (startsWith(sentence, kDeveloper.c_str())) {
    if (sentence.find('(') == std::string::npos)
      rows.push_back({"Developer name", sentence.substr(kDeveloper.size())});
    else
      notes.emplace_back("A developers' name: no official one is known");
    return;
  }
  if (startsWith(sentence, "BO_")) {
    rows.push_back({"Developer name", sentence});
    return;
  }
  if (startsWith(sentence, "U: ")) {
    notes.push_back("Key U: " + sentence.substr(3));
    return;
  }
  if (const std::size_t colon = sentence.find(": "); colon != std::string::npos && colon <= 23) {
    rows.push_back({sentence.substr(0, colon), sentence.substr(colon + 2)});
    return;
  }
  notes.push_back(sentence);
}

// The facts cut into sentences at each ". ", each without its trailing
// full stops and spaces; empty ones are dropped.
std::vector<std::string> sentences(const std::string& facts) {
  std::vector<std::string> out;
  std::size_t from = 0;
  while (from <= facts.size()) {
    const std::size_t cut = facts.find(". ", from);
    std::string s = facts.substr(from, cut == std::string::npos ? std::string::npos : cut - from);
    while (!s.empty() && (s.back() == '.' || s.back() == ' ')) s.pop_back();
    if (!s.empty()) out.push_back(std::move(s));
    if (cut == std::string::npos) break;
    from = cut + 2;
  }
  return out;
}

// Blends `colour` over the canvas pixels of the logical rectangle's rows
// y0..y1 and columns x0..x1, at the alpha `alpha` gives for a logical x.
template <typename Alpha>
void blendRect(Frontend& f, float x0, float y0, float x1, float y1, unsigned colour, Alpha alpha) {
  const float s = f.scale;
  for (int py = static_cast<int>(s * y0); py < static_cast<int>(s * y1); ++py)
    for (int px = static_cast<int>(s * x0); px < static_cast<int>(s * x1); ++px)
      f.rBlend(px, py, colour, alpha(float(px) / s));
}

}  // namespace

std::vector<std::string> wrapLines(Frontend& f, const std::string& text, float size, float width) {
  const std::string shown = translated(f, text);
  const Untranslated raw(f);
  std::vector<std::string> lines;
  if (lang::active()) {
    lines = lang::wrapBy(shown, width, [&f, size](const std::string& part) { return f.rTextWidthRaw(part, size); });
  } else {
    std::string line;
    std::size_t from = 0;
    while (from <= shown.size()) {
      const std::size_t space = shown.find(' ', from);
      const std::string word = shown.substr(from, space == std::string::npos ? std::string::npos : space - from);
      if (!word.empty()) {
        std::string candidate = line;
        if (!candidate.empty()) candidate.append(" ");
        candidate.append(word);
        if (!line.empty() && f.rTextWidth(candidate, size) > width) {
          lines.push_back(line);
          line = word;
        } else {
          line = std::move(candidate);
        }
      }
      if (space == std::string::npos) break;
      from = space + 1;
    }
    if (!line.empty()) lines.push_back(line);
  }
  return lang::noteLines(lines);
}

GalleryFile layoutGalleryFile(Frontend& f, const Frontend::GalleryText& t, int cardW, int cardH, int X, int W,
                              int bottom) {
  GalleryFile out;
  const float x = float(X), w = float(W), end = float(bottom);
  const auto text = [&out](std::string s, float tx, float ty, float size, unsigned colour, int align, int seed,
                           bool raw) { out.texts.push_back({std::move(s), tx, ty, size, colour, align, seed, raw}); };

  // The title, with a bracketed part of a name too wide moved under it.
  std::string title = t.name, subtitle;
  if (const std::size_t bracket = t.name.find(" ("); bracket != std::string::npos && f.rTextWidth(t.name, 28) > w) {
    title = t.name.substr(0, bracket);
    subtitle = t.name.substr(bracket + 1);
  }
  float size = 28;
  if (const float wide = f.rTextWidth(title, 28); wide > w) {
    size = 28 * w / wide * 0.96f;
    if (size < 16) size = 19;
  }
  const std::vector<std::string> titleLines =
      f.rTextWidth(title, size) > w ? wrapLines(f, title, size, w) : std::vector<std::string>{translated(f, title)};
  float y = 34;
  for (const std::string& line : titleLines) {
    text(line, x, y, size, kLight, 0, 71, true);
    y += size + 6;
  }
  if (!subtitle.empty()) {
    text(subtitle, x, y - 2, 12, 0xC4BDB5, 0, 72, false);
    y += 16;
  }

  out.ruleY = y;
  y += 10;
  text(t.group, x, y, 10, f.tint(0xD0281C), 0, 73, false);
  std::string counter = std::to_string(t.index + 1);
  counter.append(" / ").append(std::to_string(t.count));
  text(counter, x + w, y, 10, kGrey, 2, 74, false);

  // The facts: rows and notes.
  if (!t.where.empty()) out.rows.push_back({"Appears", t.where});
  std::vector<std::string> notes;
  for (const std::string& sentence : sentences(t.facts)) sortFact(sentence, out.rows, notes);
  y += 22;
  std::vector<std::string> description = wrapLines(f, t.text, 11, w);
  std::vector<std::string> noteLines;
  for (const std::string& note : notes)
    for (std::string& line : wrapLines(f, note + ".", 9.5f, w)) noteLines.push_back(std::move(line));

  // Fitting: the rows' form, the card's size, the description's length.
  const bool card = cardW > 0 && cardH > 0;
  const float n = float(out.rows.size()), N = float(noteLines.size());
  float cw = 0, ch = 0, f0 = 1;
  if (card) {
    const float k = std::min({0.58f * w / float(cardW), 130.0f / float(cardH), 3.0f});
    cw = k * float(cardW);
    ch = k * float(cardH);
    f0 = std::min(1.0f, std::min({w / float(cardW), 92.0f / float(cardH), 1.6f}) * 0.5f / k);
  }
  out.stacked = card;
  float rowsH = n * (out.stacked ? kStackedRow : kSingleRow);
  const float notesH = N == 0 ? 0 : N * kNoteStep + 6;
  const auto block = [&] { return card ? std::max(rowsH, ch + 22) : rowsH; };
  const auto need = [&] { return float(description.size()) * kLineStep + notesH + 12 + block(); };
  if (card && need() > end - y) {
    if (out.rows.empty()) {
      rowsH = 0;
      out.stacked = false;
    } else {
      const bool allFit = std::all_of(out.rows.begin(), out.rows.end(), [&](const GalleryFile::Stat& r) {
        return f.rTextWidth(r.label, 8.5f) + 14 + f.rTextWidth(r.value, 10) <= w - f0 * cw - 12;
      });
      if (allFit) {
        out.stacked = false;
        rowsH = n * kSingleRow;
      }
    }
  }
  if (card && need() > end - y) {
    const float excess = need() - (end - y);
    const float shrink = std::clamp((ch - excess) / ch, f0, 1.0f);
    cw *= shrink;
    ch *= shrink;
  }
  while (!description.empty() && float(description.size()) * kLineStep + y + 12 + block() > end) {
    description.pop_back();
    if (!description.empty()) description.back().append(" ..");
  }

  // The description, and the notes when they all fit.
  for (const std::string& line : description) {
    text(line, x, y, 11, 0xCDC5BD, 0, 75, true);
    y += kLineStep;
  }
  if (float ny = y + 6; !noteLines.empty() && N * kNoteStep + ny + 12 + block() <= end) {
    for (const std::string& line : noteLines) {
      text(line, x, ny, 9.5f, kGrey, 0, 76, true);
      ny += kNoteStep;
    }
    y = ny;
  }

  // The rows, every one of them, beside the card.
  const float column = card ? w - cw - 12 : w;
  y += 12;
  const float blockTop = y;
  for (const GalleryFile::Stat& row : out.rows) {
    text(row.label, x, y + 1, 8.5f, kGrey, 0, 77, false);
    const float room = out.stacked ? column : column - f.rTextWidth(row.label, 8.5f) - 14;
    std::string value = translated(f, row.value);
    {
      const Untranslated raw(f);
      value = f.reFit(value, 10, room);
    }
    if (out.stacked) {
      text(value, x, y + 12, 10, kLight, 0, 78, true);
      out.separators.push_back({y + 26, column});
      y += kStackedRow;
    } else {
      text(value, x + column, y, 10, kLight, 2, 78, true);
      out.separators.push_back({y + 14, column});
      y += kSingleRow;
    }
  }

  if (card) {
    const float cardTop = blockTop + 14;
    if (ch > 0 && cardTop + ch > end) {
      const float k = std::max(end - blockTop - 14, 0.0f) / ch;
      cw *= k;
      ch *= k;
    }
    out.card = {x + w - cw, cardTop, cw, ch};
    text("Weak point", out.card.x, blockTop, 8.5f, kGrey, 0, 79, false);
  }
  return out;
}

void paintGalleryFile(Frontend& f, const Frontend::GalleryText& t, const GalleryCardCopy& card, int X, int W,
                      int bottom) {
  const GalleryFile file = layoutGalleryFile(f, t, card.width, card.height, X, W, bottom);
  const float x = float(X), w = float(W);
  // The rule under the title, fading to the right.
  blendRect(f, x, file.ruleY + 2, x + w, file.ruleY + 3.2f, f.tint(0xB8140C), [x, w](float at) {
    const float u = 1 - (at - x) / w;
    return 0.9f * u * u + 0.08f;
  });
  for (const GalleryFile::Separator& line : file.separators) {
    const float s = f.scale;
    const int py = static_cast<int>(s * line.y);
    for (int px = static_cast<int>(s * x); px < static_cast<int>(s * (x + line.width)); ++px)
      f.rBlend(px, py, 0xFFFFFF, 0.1f);
  }
  if (card.width > 0 && card.height > 0) {
    const GalleryFile::Box& b = file.card;
    blendRect(f, b.x - 1, b.y - 1, b.x + b.w + 1, b.y + b.h + 1, 0x000000, [](float) { return 0.6f; });
    f.rImage(card.pixels, card.width, card.height, b.x, b.y, b.w, b.h, 1);
  }
  const bool was = f.noTranslate;
  for (const GalleryFile::Text& item : file.texts) {
    f.noTranslate = was || item.raw;
    f.rText(item.text, item.x, item.y, item.size, item.colour, item.align, 0, item.seed, kEffects);
  }
  f.noTranslate = was;
}

}  // namespace vesk::game
