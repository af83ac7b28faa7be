// The pointer-driven bars of the pages: scroll bars (a vertical track whose
// thumb shows and moves the visible part of a longer list) and slider bars
// (a horizontal track whose knob sets a number). A bar is a record in the
// front end's lists plus a widget that draws it; the records never change a
// value themselves: they hand the new position or value to their callback
// and the page rebuilds itself with new bars. The thumb arithmetic is
// integer and shared by drawing and input, so both agree to the pixel.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <utility>

#include "game/frontend/frontend.h"

namespace vesk::game {

namespace {

// The classic bars' colours.
constexpr std::uint8_t kTrackEdge = 80, kTrack = 32, kThumbEdge = 96, kThumb = 176;
constexpr std::uint8_t kThumbDragged[3] = {240, 208, 48};
constexpr unsigned kSliderFilled = 0xF0D030, kSliderEmpty = 0x484848;
constexpr unsigned kKnobEdge = 0x303030, kKnob = 0xF0F0F0;

constexpr int kClickSound = 28;

// The slider value at pointer column x.
int sliderValueAt(const Frontend::SliderBar& s, int x) {
  const double room = s.w < 10 ? 1.0 : s.w - 8;
  const double t = std::clamp((x - s.x - 4) / room, 0.0, 1.0);
  const long n = std::lround(s.max * t / s.step);
  return std::clamp(static_cast<int>(n * s.step), 0, s.max);
}

// The first visible item when the thumb's top is at t.
int scrollPosAt(const Frontend::ScrollBar& b, int t) {
  int top, length;
  Frontend::sbThumb(b, top, length);
  const int d = b.h - length < 2 ? 1 : b.h - length;
  const int span = b.total - b.visible;
  const long p = std::lround(static_cast<double>(span) * (t - b.y) / d);
  return static_cast<int>(std::clamp<long>(p, 0, span));
}

// Hands a changed number to a copy of the bar's callback: the callback may
// rebuild the page, which frees the bar that holds it.
void report(const std::function<void(int)>& callback, int now, int before) {
  if (now == before || !callback) return;
  const auto copy = callback;
  copy(now);
}

void putGrey(std::uint8_t* p, std::uint8_t grey) {
  p[0] = p[1] = p[2] = grey;
  p[3] = 255;
}

void putRgb(std::uint8_t* p, unsigned rgb) {
  p[0] = static_cast<std::uint8_t>(rgb >> 16);
  p[1] = static_cast<std::uint8_t>(rgb >> 8);
  p[2] = static_cast<std::uint8_t>(rgb);
  p[3] = 255;
}

}  // namespace

void Frontend::sbThumb(const ScrollBar& b, int& top, int& length) {
  const int total = b.total < 2 ? 1 : b.total;
  length = std::max(std::min(b.h, 12), b.h * b.visible / total);
  const int span = b.total - b.visible < 2 ? 1 : b.total - b.visible;
  top = b.y + std::clamp(b.pos, 0, span) * (b.h - length) / span;
}

void Frontend::scrollBar(Widget* parent, int x, int y, int w, int h, int pos, int visible,
                         int total, std::function<void(int)> onScroll, bool append) {
  if (h <= 8 || visible <= 0 || visible >= total) return;
  ScrollBar b{x, y, w, h, std::clamp(pos, 0, total - visible), visible, total, std::move(onScroll)};
  Widget* bar = widgetNew();
  setRect(bar, x, y, w, h);
  bar->row = static_cast<int>(scrollBars.size());
  // The remake look caches a widget's drawing by this key among others, so
  // a moved bar must change it.
  bar->drawKey = total + 1000 * b.pos;
  bar->flags |= TextMark;
  bar->draw = pageLook == 1 ? &Frontend::drawCScroll : &Frontend::drawRScroll;
  scrollBars.push_back(std::move(b));
  if (!append || !parent->firstChild) {
    addChild(parent, bar);
    return;
  }
  Widget* last = parent->firstChild;
  while (last->next) last = last->next;
  last->next = bar;
}

void Frontend::sliderBar(Widget* parent, int x, int y, int w, int h, int value, int max, int step,
                         std::function<void(int)> onChange) {
  if (w <= 19 || max <= 0) return;
  SliderBar s{x, y, w, h, std::clamp(value, 0, max), max, std::max(step, 1), std::move(onChange)};
  Widget* bar = widgetNew();
  setRect(bar, x, y, w, h);
  bar->row = static_cast<int>(sliderBars.size());
  bar->drawKey = value;
  bar->value = std::to_string(s.value);
  bar->flags |= TextMark;
  bar->draw = pageLook == 1 ? &Frontend::drawCSlider : &Frontend::drawRSlider;
  // Remake pages draw their sliders over the page every frame.
  bar->hiddenToo = pageLook != 1;
  sliderBars.push_back(std::move(s));
  addChild(parent, bar);
}

void Frontend::freeBars() {
  scrollBars.clear();
  sliderBars.clear();
}

bool Frontend::scrollBarInput(const FrontendInput& in) {
  const int x = in.pointerMoved ? in.pointerX : pointerX;
  const int y = std::max(in.pointerMoved ? in.pointerY : pointerY, 0);
  const auto movePointer = [&] {
    pointerX = std::clamp(x, 0, logicalWidth - 3);
    pointerY = std::min(y, 477);
  };

  if (sliderDrag >= 0) {
    if (!in.buttonHeld || sliderDrag >= static_cast<int>(sliderBars.size())) {
      sliderDrag = -1;
      return false;
    }
    if (in.pointerMoved) {
      movePointer();
      const SliderBar& s = sliderBars[sliderDrag];
      report(s.onChange, sliderValueAt(s, x), s.value);
    }
    return true;
  }

  if (in.select && in.click) {
    for (int i = 0; i < static_cast<int>(sliderBars.size()); ++i) {
      const SliderBar& s = sliderBars[i];
      if (x < s.x - 3 || x >= s.x + s.w + 3 || y < s.y || y >= s.y + s.h) continue;
      sliderDrag = i;
      report(s.onChange, sliderValueAt(s, x), s.value);
      if (menuSound) menuSound(kClickSound);
      return true;
    }
    if (scrollDrag < 0) {
      for (int i = 0; i < static_cast<int>(scrollBars.size()); ++i) {
        const ScrollBar& b = scrollBars[i];
        if (x < b.x - 4 || x >= b.x + b.w + 4 || y < b.y || y >= b.y + b.h) continue;
        scrollDrag = i;
        int top, length;
        sbThumb(b, top, length);
        if (y < top || y >= top + length) {
          // A press on the track puts the thumb's middle under the pointer.
          scrollGrab = length / 2;
          report(b.onScroll, scrollPosAt(b, y - scrollGrab), b.pos);
        } else {
          scrollGrab = y - top;
        }
        if (menuSound) menuSound(kClickSound);
        return true;
      }
      return false;
    }
  }

  if (scrollDrag >= 0) {
    if (!in.buttonHeld || scrollDrag >= static_cast<int>(scrollBars.size())) {
      scrollDrag = -1;
      return false;
    }
    if (in.pointerMoved) {
      movePointer();
      const ScrollBar& b = scrollBars[scrollDrag];
      report(b.onScroll, scrollPosAt(b, y - scrollGrab), b.pos);
    }
    return true;
  }
  return false;
}

void Frontend::drawCScroll(Widget& w) {
  if (!canvas || w.row < 0 || w.row >= static_cast<int>(scrollBars.size())) return;
  const ScrollBar& b = scrollBars[w.row];
  const int width = logicalWidth;
  const int height = std::min<int>(480, canvas->size() / (4 * width));
  int top, length;
  sbThumb(b, top, length);
  const bool dragged = scrollDrag == w.row;
  for (int j = std::max(b.y, 0); j < std::min(b.y + b.h, height); ++j) {
    const bool thumb = j >= top && j < top + length;
    for (int i = std::max(b.x, 0); i < std::min(b.x + b.w, width); ++i) {
      std::uint8_t* p = canvas->data() + (static_cast<std::size_t>(j) * width + i) * 4;
      const bool edge = i == b.x || i == b.x + b.w - 1;
      if (thumb && dragged) {
        std::copy_n(kThumbDragged, 3, p);
        p[3] = 255;
      } else if (thumb) {
        putGrey(p, edge ? kThumbEdge : kThumb);
      } else {
        putGrey(p, edge ? kTrackEdge : kTrack);
      }
    }
  }
}

void Frontend::drawCSlider(Widget& w) {
  if (!canvas || w.row < 0 || w.row >= static_cast<int>(sliderBars.size())) return;
  const SliderBar& s = sliderBars[w.row];
  const int width = logicalWidth;
  const int height = std::min<int>(480, canvas->size() / (4 * width));
  const int knob = s.x + (s.w - 6) * s.value / s.max + 3;
  const int cy = s.y + s.h / 2;
  for (int j = cy - 1; j <= cy + 1; ++j)
    for (int i = s.x + 3; i <= s.x + s.w - 3; ++i)
      if (i < knob - 2 || i > knob + 2) rangePut(i, j, i <= knob ? kSliderFilled : kSliderEmpty, 1);
  for (int j = std::max(cy - 5, 0); j <= std::min(cy + 5, height - 1); ++j)
    for (int i = std::max(knob - 2, 0); i <= std::min(knob + 2, width - 1); ++i) {
      const bool edge = i == knob - 2 || i == knob + 2 || j == cy - 5 || j == cy + 5;
      putRgb(canvas->data() + (static_cast<std::size_t>(j) * width + i) * 4,
             edge ? kKnobEdge : kKnob);
    }
}

}  // namespace vesk::game
