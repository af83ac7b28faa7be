// The remake look's frame compositor. A frame is the static page (the base:
// every widget that neither animates, floats above the rest nor is focused)
// plus its dynamic parts (animated, focused and floating widgets, the hint
// line). Two text keys made of everything that can change the picture decide
// what must be drawn again: while the base key holds, the base is kept; when
// it changes on a settings or jukebox page, only the widgets whose signature
// changed are drawn again; while the frame key holds, no part is drawn at
// all. In CPU mode the frame ends as one opaque picture over the backdrop
// with the hand on top; in layered mode as the layers the HUD composes.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <unordered_map>

#include "game/frontend_remake/compositor.h"

#include "game/frontend/frontend.h"
#include "game/frontend_remake/gpu_layers.h"
#include "game/frontend_remake/row_pool.h"
#include "lang/language.h"
#include "lang/line_break.h"

namespace vesk::game {
namespace {

constexpr int kHeight = 480;
constexpr std::uint32_t kHot = Hovered;

// The bytes of a draw member: equal members give equal bytes.
std::string memberBytes(void (Frontend::*draw)(Widget&)) {
  char bytes[sizeof draw];
  std::memcpy(bytes, &draw, sizeof draw);
  return std::string(bytes, sizeof draw);
}

// A number unique to the widget while it lives.
std::string identity(const Widget* w) { return std::to_string(reinterpret_cast<std::uintptr_t>(w)); }

// The frame's widgets by how they are drawn.
struct Lists {
  std::vector<Widget*> overlays;
  std::vector<std::pair<Widget*, bool>> live;  // with the hot bit they had
  std::vector<Widget*> highlighted;
};

// Depth first, a widget before its children; every hot bit is cleared, so
// that the base never shows a focus.
void classify(Widget* first, Lists& out) {
  for (Widget* w = first; w; w = w->next) {
    const bool hot = (w->flags & kHot) != 0;
    if (w->hiddenToo)
      out.overlays.push_back(w);
    else if (w->hidden)
      out.live.emplace_back(w, hot);
    else if (hot)
      out.highlighted.push_back(w);
    w->flags &= ~kHot;
    classify(w->firstChild, out);
  }
}

bool listed(const std::vector<Widget*>& list, const Widget* w) {
  return std::find(list.begin(), list.end(), w) != list.end();
}

void appendInts(std::string& s, std::initializer_list<int> values, const char* after) {
  for (const int v : values) s.append(std::to_string(v)).append(after);
}

// The page's signature: the root, then one entry for each of its children.
// `flat` tells whether no child of the root has children of its own.
std::vector<Frontend::StaticW> signatureOf(const Frontend& f, bool& flat) {
  std::vector<Frontend::StaticW> out;
  flat = true;
  const Widget* root = f.root;
  if (!root) return out;
  Frontend::StaticW top;
  top.key = "root";
  appendInts(top.key, {f.panelRect[0], f.panelRect[1], f.panelRect[2], f.panelRect[3]}, ",");
  top.key.append(std::to_string(root->row)).append("|");
  for (int i = 0; i < 5; ++i) {
    if (i) top.key.append(",");
    top.key.append(std::to_string(f.pageFrame[i]));
  }
  top.x1 = f.logicalWidth;
  top.y1 = kHeight;
  out.push_back(std::move(top));
  for (const Widget* c = root->firstChild; c; c = c->next) {
    if (c->firstChild) flat = false;
    Frontend::StaticW e;
    if (c->hidden) {
      e.key = "live";
      out.push_back(std::move(e));
      continue;
    }
    char numbers[160];
    std::snprintf(numbers, sizeof numbers, "|%d,%d,%d,%d|%d|%d|%d|%X|%X|%d%d", c->x, c->y, c->w, c->h, c->row,
                  c->drawKey, int(c->id), unsigned(c->flags & ~kHot), unsigned(c->tint), 0,
                  c->hiddenToo ? 1 : 0);
    e.key = memberBytes(c->draw);
    e.key.append(numbers).append(c->text).append("|").append(c->value);
    e.x0 = c->x - 24;
    e.y0 = c->y - 24;
    e.x1 = c->x + c->w + 24;
    e.y1 = c->y + c->h + 24;
    out.push_back(std::move(e));
  }
  return out;
}

// Entries of one list whose keys the other list cannot match one for one.
std::vector<const Frontend::StaticW*> unmatched(const std::vector<Frontend::StaticW>& from,
                                                const std::vector<Frontend::StaticW>& against) {
  std::unordered_map<std::string, int> left;
  for (const Frontend::StaticW& e : against) ++left[e.key];
  std::vector<const Frontend::StaticW*> out;
  for (const Frontend::StaticW& e : from) {
    auto it = left.find(e.key);
    if (it != left.end() && it->second > 0)
      --it->second;
    else
      out.push_back(&e);
  }
  return out;
}

bool startsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

}  // namespace

void Frontend::setOutputHeight(int height) {
  const int h = std::min(height >= 2 ? height : 1, 1440);
  scale = static_cast<float>(std::max(2.0, std::ceil(h / 480.0 * 4) / 4));
}

void Frontend::layer(const std::string& key, float x, float y, float w, float h,
                     const std::function<void()>& draw) {
  if (layered) {
    layerInto(key, x, y, w, h, draw);
    return;
  }
  draw();
}

HintLayout hintLayout(const std::string& text, int hintY, int width, bool translated,
                      const std::function<float(const std::string&)>& widthOf) {
  HintLayout out;
  const bool top = hintY <= 39;
  out.size = hintY < 40 ? 10 : 11;
  if (top || translated) {
    out.tooMany = top ? 4 : 3;
    out.lines = lang::wrapBy(text, static_cast<float>(width), widthOf);
  } else if (widthOf(text) <= static_cast<float>(width)) {
    out.lines = {text};
  } else {
    // Two lines split at the space nearest the middle, the first on a tie;
    // one word stays one line.
    const double middle = static_cast<double>(text.size()) / 2;
    std::size_t best = std::string::npos;
    for (std::size_t i = text.find(' '); i != std::string::npos; i = text.find(' ', i + 1))
      if (best == std::string::npos || std::fabs(double(i) - middle) < std::fabs(double(best) - middle))
        best = i;
    if (best == std::string::npos)
      out.lines = {text};
    else
      out.lines = {text.substr(0, best), text.substr(best + 1)};
  }
  if (top) {
    out.firstY = hintY - 4;
    out.step = out.size + 3;
  } else {
    out.firstY = out.lines.size() >= 2 ? hintY - 6 : hintY;
    out.step = out.size + 4;
  }
  return out;
}

std::string Frontend::overlayKey(const Widget& w) const {
  if (w.hidden) return {};
  std::string key = "o";
  // The height too: a room that changed its height is drawn again.
  appendInts(key, {w.x, w.y, w.w, w.h}, ",");
  key.append(std::to_string(w.row)).append(w.value);
  const int rows = previewRows ? static_cast<int>(previewRows->size()) : 0;
  if (!previewOwners.count(const_cast<Widget*>(&w)) || w.row < 0 || w.row >= rows) return key;
  const Extra& row = (*previewRows)[std::size_t(w.row)];
  if (!row.value) return key;
  key.append("P").append(std::to_string(previewGen)).append(row.value());
  // The large picture of the cycling pictures, one choice a second.
  if (!row.previewCaptions.empty()) {
    int current = -1;
    const unsigned n = static_cast<unsigned>(std::max<std::size_t>(1, previewChoicesShown(row, current).size()));
    key.append("F").append(std::to_string(clockMs / 1000 % n));
  }
  return key;
}

void Frontend::drawHintLine() {
  const float size = hintY < 40 ? 10.0f : 11.0f;
  const std::string text = !noTranslate && lang::on() ? lang::tr(hoverHelp) : hoverHelp;
  // `text` is translated already: measured as it is.
  const HintLayout l = hintLayout(text, hintY, hintWidth, lang::active(),
                                  [&](const std::string& s) { return rTextWidthRaw(s, size); });
  if (shotCheck && l.tooMany > 0 && static_cast<int>(l.lines.size()) >= l.tooMany)
    langOverflow(text, 0, 2 * logicalWidth, logicalWidth);
  const bool was = noTranslate;
  noTranslate = true;
  for (std::size_t i = 0; i < l.lines.size(); ++i)
    rText(l.lines[i], float(hintX), float(l.firstY + l.step * int(i)), size, 0xB4AAA2, 1, 0, 0, 3);
  noTranslate = was;
}

void Frontend::remakeRender() {
  // A settings page asked last frame to be built again with or without its
  // preview space: that comes before anything is drawn.
  if (rebuildRequest) {
    rebuildRequest = false;
    if (remakeRebuild) {
      const std::function<void()> rebuild = remakeRebuild;
      rebuild();
    }
  }
  const int W = static_cast<int>(std::lroundf(static_cast<float>(logicalWidth) * scale));
  const int H = static_cast<int>(std::lroundf(scale * kHeight));
  const std::size_t bytes = std::size_t(W) * std::size_t(H) * 4;
  frameW = W;
  frameH = H;
  mainTarget = target;
  const auto toMain = [&] {
    target = mainTarget;
    targetOrigin[0] = targetOrigin[1] = 0;
    targetSize[0] = W;
    targetSize[1] = H;
  };
  toMain();

  // The frame's colours: everything the CPU draws takes the accent. In
  // layered mode the rainbow blood mod's menu colour is the GPU's: the CPU
  // draws in the default red, which the GPU recolours to the smooth colour
  // of the moment, so the layers never change with it.
  rainbowOn = layered && menuRainbow && menuRainbow(0.0, rainbowRgb, true);
  accentColour = remakeBloodColour(rainbowOn);
  frameTint = accentColour;
  const bool backdropChanged = rBackground();
  if (rainbowOn) accentColour = kAccentRed;

  Lists lists;
  classify(root, lists);

  // A focused settings row with a preview wants the preview space; one
  // without wants it gone.
  if (!settingsRows.empty()) {
    bool row = false, withPreview = false;
    for (Widget* w : lists.highlighted)
      if (settingsRows.count(w)) {
        row = true;
        withPreview = withPreview || rowsWithPreview.count(w) != 0;
      }
    if (row && withPreview != previewsShown) {
      previewsShown = withPreview;
      rebuildRequest = true;
    }
  }

  std::string base = std::to_string(pageBuild);
  base.append("|").append(std::to_string(W)).append("x").append(std::to_string(H));
  if (promptMode)
    base.append("p").append(std::to_string(promptStyle));
  else
    base.append("k");
  base.append("b").append(std::to_string(buttonStyle));
  if (iconOutline) base.append("o");
  base.append(std::to_string(accentColour));
  if (layered)
    base.append("g");
  else
    base.append("s").append(std::to_string(splatterSeed));
  if (lang::active()) base.append("L").append(std::to_string(lang::gen()));

  if (base != baseKey || basePixels.size() != bytes) {
    bool flat = true;
    std::vector<StaticW> signature = signatureOf(*this, flat);
    std::string newPageKey = base.substr(base.find('|'));
    newPageKey.append("#").append(pageName);

    bool partial = flat && basePixels.size() == bytes && newPageKey == pageKey &&
                   (startsWith(pageName, "set|") || pageName == "jukebox") && !signature.empty() &&
                   !staticSignature.empty() && signature[0].key == staticSignature[0].key;
    int minX = 0x40000000, minY = 0x40000000, maxX = -0x40000000, maxY = -0x40000000;
    if (partial) {
      std::vector<const StaticW*> changed = unmatched(staticSignature, signature);
      for (const StaticW* e : unmatched(signature, staticSignature)) changed.push_back(e);
      for (const StaticW* e : changed) {
        if (e->x0 >= e->x1) continue;
        minX = std::min(minX, e->x0);
        minY = std::min(minY, e->y0);
        maxX = std::max(maxX, e->x1);
        maxY = std::max(maxY, e->y1);
      }
      partial = maxX - minX < logicalWidth * 9 / 10 || maxY - minY < 432;
    }
    baseKey = base;
    pageKey = newPageKey;
    staticSignature = std::move(signature);
    frameKey.clear();

    if (partial) {
      if (minX < maxX) {
        const auto lower = [](int v, float s, int most) {
          return std::clamp(static_cast<int>(static_cast<float>(v) * s), 0, most);
        };
        const auto upper = [](int v, float s, int most) {
          const int t = static_cast<int>(static_cast<float>(v) * s);
          return t < -1 ? 0 : std::min(t + 1, most);
        };
        const int px0 = lower(minX, scale, W), py0 = lower(minY, scale, H);
        const int px1 = upper(maxX, scale, W), py1 = upper(maxY, scale, H);
        const int tw = std::max(0, px1 - px0), th = std::max(0, py1 - py0);
        std::vector<std::uint8_t> tile(std::size_t(tw) * std::size_t(th) * 4, 0);
        target = &tile;
        targetOrigin[0] = px0;
        targetOrigin[1] = py0;
        targetSize[0] = tw;
        targetSize[1] = th;
        walking = true;
        stackReset();
        if (root && root->draw) drawW(*root);
        if (root && walking) {
          push(root);
          std::size_t i = 1;
          for (Widget* c = root->firstChild; c && walking && i < staticSignature.size(); c = c->next, ++i) {
            const StaticW& e = staticSignature[i];
            const bool overlaps = e.x1 > minX && e.x0 < maxX && e.y1 > minY && e.y0 < maxY;
            if (overlaps && c->draw && !c->hidden && !c->hiddenToo && (!(c->flags & Blink) || blinkPhase)) {
              drawW(*c);
              if (!walking) break;
            }
          }
        }
        walking = false;
        for (int row = 0; row < th; ++row)
          std::copy_n(tile.data() + std::size_t(row) * std::size_t(tw) * 4, std::size_t(tw) * 4,
                      basePixels.data() + (std::size_t(py0 + row) * std::size_t(W) + std::size_t(px0)) * 4);
        toMain();
        ++baseVersion;
        baseDirty[0] = px0;
        baseDirty[1] = py0;
        baseDirty[2] = px1;
        baseDirty[3] = py1;
      }
    } else {
      basePixels.assign(bytes, 0);
      target = &basePixels;
      walking = true;
      stackReset();
      drawWalk(root);
      walking = false;
      toMain();
      ++baseVersion;
      std::fill(std::begin(baseDirty), std::end(baseDirty), 0);
    }
  }

  std::string frame = base;
  frame.append("|").append(hoverHelp);
  for (const Widget* w : lists.highlighted) frame.append("|").append(identity(w));
  for (const auto& [w, hot] : lists.live)
    frame.append("|L").append(identity(w)).append(hot ? "+" : "-").append(std::to_string(w->row)).append(w->text);
  for (const Widget* w : lists.overlays) frame.append("|O").append(identity(w)).append(w->value);
  const int previewCount = previewRows ? static_cast<int>(previewRows->size()) : 0;
  if (!previewOwners.empty()) {
    if (previewGenHook && clockMs >= previewPollAt) {
      previewPollAt = clockMs + 333;
      // Pictures made again replace the kept ones.
      if (const int gen = previewGenHook(); gen != previewGen) {
        previewGen = gen;
        previewPictures.clear();
      }
    }
    frame.append("|P").append(std::to_string(previewGen));
    for (const auto& [preview, rowWidget] : previewOwners) {
      const int r = preview->row;
      if (listed(lists.highlighted, rowWidget) && r >= 0 && r < previewCount &&
          !(*previewRows)[std::size_t(r)].previewCaptions.empty())
        frame.append("|F").append(std::to_string(clockMs / 1000));
    }
  }

  const auto compose = [&] {
    composedPixels.resize(bytes);
    const bool backdrop = backdropRgb.size() == std::size_t(logicalWidth) * kHeight * 3;
    std::vector<int> column(std::size_t(std::max(W, 0)));
    for (int x = 0; x < W; ++x)
      column[std::size_t(x)] = std::min(static_cast<int>(static_cast<float>(x) / scale), logicalWidth - 1);
    forRows(0, H, static_cast<unsigned long>(W) * static_cast<unsigned long>(H), [&](int y) {
      const int by = std::min(static_cast<int>(static_cast<float>(y) / scale), kHeight - 1);
      const std::uint8_t* src = compositePixels.data() + std::size_t(y) * std::size_t(W) * 4;
      std::uint8_t* out = composedPixels.data() + std::size_t(y) * std::size_t(W) * 4;
      for (int x = 0; x < W; ++x, src += 4, out += 4) {
        static constexpr std::uint8_t kBlack[3] = {0, 0, 0};
        const std::uint8_t* b =
            backdrop ? backdropRgb.data() + (std::size_t(by) * std::size_t(logicalWidth) +
                                             std::size_t(column[std::size_t(x)])) * 3
                     : kBlack;
        const unsigned a = src[3];
        for (int c = 0; c < 3; ++c)
          out[c] = a == 0 ? b[c] : a == 255 ? src[c] : std::uint8_t((a * src[c] + (255 - a) * b[c] + 127) / 255);
        out[3] = 255;
      }
    });
  };
  const auto finish = [&] {
    if (!mainTarget) return;
    *mainTarget = composedPixels;
    if (pointerMode && !rangeHoldsPointer) {
      std::vector<std::uint8_t>* const was = canvas;
      canvas = mainTarget;
      drawHand(pointerX, pointerY);
      canvas = was;
    }
  };

  if (frame == frameKey) {
    if (layered) {
      publishLayers();
      return;
    }
    if (compositePixels.size() == bytes) {
      if (backdropChanged || composedPixels.size() != bytes) compose();
      finish();
      return;
    }
  }

  frameKey = frame;
  layerState().frameParts.clear();
  layerGeneration();
  if (!layered) {
    compositePixels = basePixels;
    target = &compositePixels;
  }
  stackReset();

  const bool settingsPage = startsWith(pageName, "set|");
  for (const auto& [w, hot] : lists.live) {
    std::string key;
    if (w != jukeboxTime && w != jukeboxBar)
      key.append("L").append(identity(w)).append(hot ? "+" : "-").append(std::to_string(w->row)).append(w->text);
    Widget* const widget = w;
    const bool wasHot = hot;
    layer(key, float(w->x - 40), float(w->y - 10), float(w->w + 80), float(w->h + 20), [this, widget, wasHot] {
      if (wasHot) widget->flags |= kHot;
      if (widget->draw) drawW(*widget);
      widget->flags &= ~kHot;
    });
  }
  for (Widget* w : lists.highlighted) {
    std::string key = "w";
    if (settingsPage) {
      key.append(memberBytes(w->draw));
      appendInts(key, {w->x, w->y, w->w, w->h, w->row, w->drawKey}, ",");
      key.append(std::to_string(w->id)).append(w->text).append("|").append(w->value);
    } else {
      key.append(identity(w));
    }
    layer(key, float(w->x - 48), float(w->y - 24), float(w->w + 96), float(w->h + 48), [this, w] {
      w->flags |= kHot;
      if (w->draw) drawW(*w);
      w->flags &= ~kHot;
    });
  }
  for (Widget* w : lists.overlays) {
    if (w->w < 1 || w->h < 1) continue;
    const auto owner = previewOwners.find(w);
    if (owner != previewOwners.end() && !listed(lists.highlighted, owner->second)) continue;
    layer(overlayKey(*w), float(w->x - 8), float(w->y - 8), float(w->w + 16), float(w->h + 16), [this, w] {
      if (w->draw) drawW(*w);
    });
  }
  if (!hoverHelp.empty())
    layer(std::string("h").append(hoverHelp), 0, float(hintY - 20), float(logicalWidth), float(500 - hintY),
          [this] { drawHintLine(); });
  ++partsVersion;
  toMain();

  if (layered) {
    publishLayers();
    return;
  }
  compose();
  finish();
}

}  // namespace vesk::game
