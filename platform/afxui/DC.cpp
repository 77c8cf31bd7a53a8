// CDC on QImage: GDI's pixel rules (last point of a line left out, right and bottom edges
// outside a rectangle, styled cosmetic pens, mix modes per pixel), text through QPainter, and
// the paint path of windows. The bitmap transfers are in DCTransfer.cpp.
#include "afxui/DC.h"

#include "afxui/Ui.h"
#include "afxui/Wnd.h"
#include "afxui/detail/DCState.h"
#include "afxui/detail/GdiImpl.h"
#include "afxui/detail/WindowImpl.h"

#include <QEvent>
#include <QFontMetrics>
#include <QHash>
#include <QGuiApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPolygon>

#include <algorithm>
#include <climits>
#include <atomic>
#include <memory>
#include <cmath>
#include <mutex>
#include <unordered_map>
#include <vector>

using namespace afxui::detail;


namespace {

// Handles are plain numbers from an atomic counter, not addresses: the first is 0x30001, the next
// 0x30002. The atomic step gives two threads different values, and a deleted DC's number does not
// come back, so a stale handle is not found in the registry instead of naming a newer DC.
HDC newDCHandle() {
  static std::atomic<uintptr_t> next{0x30000};
  return reinterpret_cast<HDC>(next.fetch_add(1) + 1);
}

// The DC object of each live handle (CDC::FromHandle); DCs are made on any thread.
struct DCRegistry {
  // Guards dcs only, not the CDC objects it points to. A pointer found under the lock stays valid
  // only as long as its owner keeps that DC, which callers of CDC::FromHandle have to ensure.
  std::mutex mutex;
  std::unordered_map<HDC, CDC*> dcs;
};
DCRegistry& dcRegistry() {
  static DCRegistry r;
  return r;
}
// Needs m_hDC to be set already, since the handle is the map key; CreateCompatibleDC and
// attachWindow both assign it just before this call.
void registerDC(CDC* dc) {
  DCRegistry& r = dcRegistry();
  std::lock_guard<std::mutex> lock(r.mutex);
  r.dcs[dc->m_hDC] = dc;
}
// An attached wrapper does not own the handle, so only the DC registered under it forgets it.
void forgetDC(HDC handle, const CDC* dc) {
  if (!handle) return;
  DCRegistry& r = dcRegistry();
  std::lock_guard<std::mutex> lock(r.mutex);
  auto it = r.dcs.find(handle);
  if (it != r.dcs.end() && it->second == dc) r.dcs.erase(it);
}

// A binary mix mode (R2_*) of pen colour p and destination d; the codes are 1 + a truth table
// over (pen bit, destination bit).
QRgb mix2(int rop2, QRgb p, QRgb d) {
  // Each set bit of the table adds one product of the four possible bit pairs, and all bits of the
  // pixel are worked out at once. R2_XORPEN is 7, so the table is 6 (binary 0110): pairs (0,1) and
  // (1,0) are kept, giving (~p & d) | (p & ~d). R2_COPYPEN is 13, table 12 (1100), which reduces
  // to p.
  const unsigned table = static_cast<unsigned>(rop2 - 1) & 15u;
  QRgb r = 0;
  for (unsigned pb = 0; pb < 2; ++pb)
    for (unsigned db = 0; db < 2; ++db)
      if (table & (1u << ((pb << 1) | db))) r |= (pb ? p : ~p) & (db ? d : ~d);
  return 0xFF000000u | (r & kRgbMask);
}

// Dash patterns of cosmetic pens (on, off, ... in pixels).
const std::vector<int>& dashPattern(UINT style) {
  // The periods are 24, 6, 24 and 24. cosmeticLine wraps its running counter at 24 << 20, so the
  // period of a new pattern must divide that number, or a dash would jump where the counter wraps.
  static const std::vector<int> none, dash{18, 6}, dot{3, 3}, dashDot{9, 6, 3, 6}, dashDotDot{9, 3, 3, 3, 3, 3};
  switch (style & PS_STYLE_MASK) {
    case PS_DASH: return dash;
    case PS_DOT: return dot;
    case PS_DASHDOT: return dashDot;
    case PS_DASHDOTDOT: return dashDotDot;
    default: return none;
  }
}

// Whether the pixel at position n of a styled line is "on".
bool patternOn(const std::vector<int>& pattern, int n) {
  // An empty pattern means a solid line; returning here also avoids a division by a zero period
  // below.
  if (pattern.empty()) return true;
  int period = 0;
  for (int v : pattern) period += v;
  // Entries alternate on and off, starting with on. With {9, 6, 3, 6} and n = 40, k is 16; taking
  // off 9 and then 6 leaves 1, which falls in the entry of index 2, so the pixel is on. n must not
  // be negative.
  int k = n % period;
  for (size_t i = 0; i < pattern.size(); ++i) {
    if (k < pattern[i]) return i % 2 == 0;
    k -= pattern[i];
  }
  return true;
}


// Fonts need the application object; without one (a tool without windows) text is not drawn.
bool haveFonts() { return QGuiApplication::instance() != nullptr; }

// A negative count means the text ends at its null character; otherwise exactly count code units
// are taken. Null text gives an empty string whatever the count is.
QString qText(LPCTSTR text, int count) {
  if (!text) return QString();
  if (count < 0) {
    count = 0;
    while (text[count]) ++count;
  }
  return QString::fromUtf16(text, count);
}

// The window surface of a window handle, made (or resized) to the widget's client size.
std::shared_ptr<BitmapData> surfaceOf(WindowImpl* impl) {
  if (!impl || !impl->widget) return nullptr;
  QWidget* w = impl->widget;
  // At least 1 by 1, because a QImage with a zero side is a null image that cannot be painted on.
  const QSize size(std::max(1, w->width()), std::max(1, w->height()));
  auto& s = impl->surface;
  if (!s || s->image.size() != size) {
    auto fresh = std::make_shared<BitmapData>();
    fresh->image = QImage(size, QImage::Format_RGB32);
    fresh->image.fill(w->palette().color(w->backgroundRole()).rgb());
    // On a change of size the old picture is kept at the top left, and newly exposed parts show
    // the background colour. A DC made earlier still holds the old data through its own shared
    // pointer, so its later drawing does not reach the new surface.
    if (s) {
      QPainter p(&fresh->image);
      p.drawImage(0, 0, s->image);
    }
    s = std::move(fresh);
  }
  return s;
}

// The paint events being delivered as WM_PAINT (innermost last).
struct PaintContext {
  WindowImpl* impl = nullptr;
  QRect area;
  bool defaulted = false;  // the message reached DefWindowProc: the widget paints itself
  // Set by CDC::attachWindow when a paint DC takes this context. Together with defaulted it tells
  // the paint filter whether the surface or the widget's own painting is to be shown.
  bool dcMade = false;
};
// The pointers refer to locals of PaintFilter::eventFilter, which pushes one before it delivers
// WM_PAINT and pops it right after, so an entry is valid only while its message is being handled.
// There is no lock: this is state of the user-interface thread.
std::vector<PaintContext*>& paintContexts() {
  static std::vector<PaintContext*> v;
  return v;
}

// Searches from the innermost event outwards, because painting one window can cause a paint event
// of another, or of the same one, before the first has finished.
PaintContext* contextOf(WindowImpl* impl) {
  auto& v = paintContexts();
  for (auto it = v.rbegin(); it != v.rend(); ++it)
    if ((*it)->impl == impl) return *it;
  return nullptr;
}

// Delivers the paint events of windows whose object has a message map as WM_PAINT; OnPaint
// paints the window's surface, which then goes to the screen.
class PaintFilter : public QObject {
 public:
  // Returning true ends the event here; returning false lets the widget's own paintEvent run.
  // Windows without a permanent object, and widgets other than the one their WindowImpl names, are
  // passed on untouched.
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::Paint) return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    WindowImpl* impl = widget ? implOfWidget(widget) : nullptr;
    if (!impl || impl->widget != widget || !impl->permanent) return false;
    const QRect area = static_cast<QPaintEvent*>(event)->rect();
    // Only a client DC's drawing to show: the surface holds the whole picture already.
    const bool sameSize = impl->surface && impl->surface->image.size() == widget->size();
    // This is the second half of CDC::detachWindow, which sets surfaceShown and asks for an
    // update. Copying the surface is then enough, and OnPaint is not run again. A pending
    // needsPaint or a changed size makes the picture outdated, so those cases take the full route.
    if (impl->surfaceShown && !impl->needsPaint && sameSize) {
      impl->surfaceShown = false;
      QPainter p(widget);
      p.drawImage(area, impl->surface->image, area);
      return true;
    }
    PaintContext ctx;
    ctx.impl = impl;
    ctx.area = area;
    // The handle is kept because the handler may destroy the window during deliver; impl is looked
    // up again from it afterwards instead of being used as it stands.
    const HWND handle = impl->handle;
    // Both flags are cleared before the message goes out, so a request made while OnPaint runs
    // remains set for the next paint event.
    impl->needsPaint = false;
    impl->surfaceShown = false;
    paintContexts().push_back(&ctx);
    deliver(handle, WM_PAINT, 0, 0);
    paintContexts().pop_back();
    impl = implOf(handle);
    if (!impl || !impl->widget) return true;
    // Without a handler that painted, the widget paints itself.
    if ((ctx.defaulted && !ctx.dcMade) || !impl->surface) return false;
    // This point is also reached when the handler made a paint DC and then called the default
    // handling: dcMade outweighs defaulted, and the drawing on the surface is what appears.
    QPainter p(widget);
    p.drawImage(area, impl->surface->image, area);
    return true;
  }
};

}  // namespace

namespace afxui::detail {

// One filter object serves all widgets and lives until the program ends. It can be shared because
// it has no fields; what belongs to a single paint event is in PaintContext, and what belongs to a
// window is in WindowImpl.
void installPaintHook(QWidget* widget) {
  static PaintFilter* filter = new PaintFilter;
  widget->installEventFilter(filter);
}

// Does nothing outside a paint event of that window. An unknown handle gives a null impl, which
// matches no context because the filter pushes only contexts with a window.
void noteDefaultPaint(HWND handle) {
  if (PaintContext* ctx = contextOf(implOf(handle))) ctx->defaulted = true;
}

}  // namespace afxui::detail

// ---- The pixel engine -----------------------------------------------------------------------

namespace {

// Floor and ceiling of a / b for b > 0.
long long floorDiv(long long a, long long b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }
// Integer division in C++ rounds towards zero, which would be wrong for lines that start left of
// or above the bounds. floorDiv(-7, 2) is -4 and ceilDiv(-7, 2) is -3, while ceilDiv(7, 2) is 4.
long long ceilDiv(long long a, long long b) { return -floorDiv(-a, b); }

// A short-lived helper made for one drawing call. It refers to the DC's state, so pen, brush and
// mix mode are read when used, but bounds is fixed at construction and does not follow a later
// change of clip or target. The state must have a target.
struct Engine {
  DCState& s;
  QImage& img;
  QRect bounds;  // drawable device rectangle
  // Null until row() is first called. Code that computes addresses from bits itself, as
  // cosmeticLine and wideLine do, must call row(0) beforehand.
  uchar* bits = nullptr;
  qsizetype stride = 0;

  explicit Engine(DCState& state) : s(state), img(state.target->image) {
    bounds = img.rect();
    if (s.hasClip) bounds &= s.clip;
  }

  QRgb* row(int y) {
    if (!bits) {
      bits = img.bits();  // detaches a shared image once, not per pixel
      stride = img.bytesPerLine();
    }
    // The stride counts bytes, so the offset is added to the byte pointer before the cast. y is
    // not checked here; callers pass rows of the image only.
    return reinterpret_cast<QRgb*>(bits + stride * y);
  }

  void put(int x, int y, QRgb colour, int rop2) {
    if (!bounds.contains(x, y)) return;
    QRgb* line = row(y);
    line[x] = rop2 == R2_COPYPEN ? (0xFF000000u | colour) : mix2(rop2, colour, line[x]);
  }

  // Takes long long so that coordinates beyond the int range can be tested before they are
  // narrowed for solidInside.
  bool inside(long long x, long long y) const {
    return x >= bounds.left() && x <= bounds.right() && y >= bounds.top() && y <= bounds.bottom();
  }

  // The common case of a solid line that starts and ends inside: the same walk without clipping.
  void solidInside(int x0, int y0, int x1, int y1) {
    const QRgb pen = 0xFF000000u | qrgbOf(s.pen.lopnColor);
    QRgb* p = row(y0) + x0;
    const int adx = std::abs(x1 - x0), ady = std::abs(y1 - y0);
    // Steps are counted in pixels, so the byte stride is divided by the 4 bytes of a pixel; an
    // upward line gets a negative row step.
    const qsizetype xs = x1 > x0 ? 1 : -1, ys = (y1 > y0 ? 1 : -1) * (stride / 4);
    if (adx >= ady) {
      // Starting at half of the doubled threshold rounds to the nearest row. From (0, 0) to (5,
      // 2), rem goes 5, 9, 13 (becomes 3, down a row), 7, 11 (becomes 1, down a row), giving the
      // pixels (0,0), (1,0), (2,1), (3,1), (4,2). The end point (5,2) is left out.
      int rem = adx;
      for (int i = 0; i < adx; ++i) {
        *p = pen;
        p += xs;
        rem += 2 * ady;
        if (rem >= 2 * adx) {
          rem -= 2 * adx;
          p += ys;
        }
      }
    } else {
      int rem = ady;
      for (int i = 0; i < ady; ++i) {
        *p = pen;
        p += ys;
        rem += 2 * adx;
        if (rem >= 2 * ady) {
          rem -= 2 * ady;
          p += xs;
        }
      }
    }
  }

  // A width-1 line from (x0, y0) to (x1, y1), device coordinates, without its last point; the
  // pixels are those of Bresenham's walk, but only the part inside the bounds is visited. Along
  // the major axis pixel i lies i steps from the start; the minor axis has moved
  // floor((2 * minor * i + major) / (2 * major)) steps by then, which is what the walk's error
  // term gives, so the walk can start where the line enters the bounds.
  void cosmeticLine(long long x0, long long y0, long long x1, long long y1) {
    const long long adx = std::llabs(x1 - x0), ady = std::llabs(y1 - y0);
    const long long n = std::max(adx, ady);
    // The phase before this line is saved for its own dashes, and the shared counter moves on by
    // the full length before the early returns. A line that lies wholly outside the bounds
    // therefore still advances the pattern for the one after it.
    const int counter = s.styleCounter;
    // Kept below a multiple of every pattern's period (24 pixels), so the phase survives.
    s.styleCounter = static_cast<int>((static_cast<long long>(counter) + n) % (24LL << 20));
    if (n == 0 || bounds.isEmpty()) return;
    // The bounds are a rectangle, so when both ends are inside, every point between them is too
    // and no step needs clipping.
    if (s.rop2 == R2_COPYPEN && (s.pen.lopnStyle & PS_STYLE_MASK) == PS_SOLID && inside(x0, y0) && inside(x1, y1)) {
      solidInside(static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x1), static_cast<int>(y1));
      return;
    }
    const bool xMajor = adx >= ady;
    const long long major = xMajor ? adx : ady, minor = xMajor ? ady : adx;
    // From here on, names with m belong to the major axis and names with n to the minor one:
    // start, direction and limits. The clipping below is then written once for both orientations,
    // and x and y return only when the first pixel is located.
    const long long m0 = xMajor ? x0 : y0, n0 = xMajor ? y0 : x0;
    const long long ms = (xMajor ? x1 > x0 : y1 > y0) ? 1 : -1;
    const long long ns = (xMajor ? y1 > y0 : x1 > x0) ? 1 : -1;
    const long long mLo = xMajor ? bounds.left() : bounds.top(), mHi = xMajor ? bounds.right() : bounds.bottom();
    const long long nLo = xMajor ? bounds.top() : bounds.left(), nHi = xMajor ? bounds.bottom() : bounds.right();
    // Steps whose major coordinate is inside.
    long long i0 = ms > 0 ? mLo - m0 : m0 - mHi;
    long long i1 = ms > 0 ? mHi - m0 : m0 - mLo;
    i0 = std::max(i0, 0LL);
    // The last permitted step is n - 1, not n, which is how the end point is left out.
    i1 = std::min(i1, n - 1);
    // Steps whose minor coordinate is inside: minor steps k within [kLo, kHi].
    const long long kLo = ns > 0 ? nLo - n0 : n0 - nHi;
    const long long kHi = ns > 0 ? nHi - n0 : n0 - nLo;
    // A horizontal or vertical line stays at minor step 0, so it is visible throughout or not at
    // all; the divisions by 2 * minor in the other branch would be by zero.
    if (minor == 0) {
      if (kLo > 0 || kHi < 0) return;
    } else {
      // Solves the minor step formula for i. With major 5 and minor 2, step 1 is first reached at
      // i >= (10 - 5) / 4 = 1.25, so at i = 2.
      i0 = std::max(i0, ceilDiv(2 * major * kLo - major, 2 * minor));
      // The last i is the one before minor step kHi + 1 begins. With major 5, minor 2 and kHi 1
      // that is ceil((20 - 5) / 4) - 1 = 3.
      i1 = std::min(i1, ceilDiv(2 * major * (kHi + 1) - major, 2 * minor) - 1);
    }
    if (i0 > i1) return;

    const std::vector<int>& pattern = dashPattern(s.pen.lopnStyle);
    const QRgb pen = 0xFF000000u | qrgbOf(s.pen.lopnColor), bk = 0xFF000000u | qrgbOf(s.bkColor);
    const bool opaque = s.bkMode == OPAQUE;
    const int rop2 = s.rop2;
    int period = 0;
    for (int v : pattern) period += v;
    row(0);
    const long long twoMajor = 2 * major, twoMinor = 2 * minor;
    const long long num = twoMinor * i0 + major;
    // Restores the error term the walk would have had on arriving at i0. For major 5, minor 2 and
    // i0 = 2, num is 13, so rem is 3 and k0 is 1, the same as after two steps from the start.
    long long rem = num % twoMajor;
    const long long k0 = num / twoMajor;
    // Pixel pointer and its steps along the two axes.
    const long long x = xMajor ? m0 + ms * i0 : n0 + ns * k0;
    const long long y = xMajor ? n0 + ns * k0 : m0 + ms * i0;
    QRgb* p = reinterpret_cast<QRgb*>(bits + stride * y) + x;
    const qsizetype majorStep = xMajor ? ms : ms * stride / 4;
    const qsizetype minorStep = xMajor ? ns * stride / 4 : ns;
    const long long count = i1 - i0 + 1;
    // Solid copying needs neither pattern nor mixing, so the loop is kept free of those tests.
    if (!period && rop2 == R2_COPYPEN) {
      for (long long i = 0; i < count; ++i) {
        *p = pen;
        p += majorStep;
        rem += twoMinor;
        if (rem >= twoMajor) {
          rem -= twoMajor;
          p += minorStep;
        }
      }
      return;
    }
    for (long long i = i0; i <= i1; ++i) {
      QRgb colour = pen;
      bool draw = true;
      // The phase uses i, counted from the true start of the line, not from where it enters the
      // bounds, so dashes do not shift when the clip changes. With PS_DOT, counter 0 and i = 100,
      // the position is 100 % 6 = 4, a gap. Gaps take the background colour in OPAQUE mode and are
      // skipped otherwise.
      if (period && !patternOn(pattern, static_cast<int>((static_cast<long long>(counter) + i) % period))) {
        colour = bk;
        draw = opaque;
      }
      if (draw) *p = rop2 == R2_COPYPEN ? colour : mix2(rop2, colour, *p);
      p += majorStep;
      rem += twoMinor;
      if (rem >= twoMajor) {
        rem -= twoMajor;
        p += minorStep;
      }
    }
  }

  // The pixels of a wide line with round ends: those within width / 2 of the segment, sampled at
  // the pixel (odd widths) or half a pixel right of and below it (even widths), so that a line of
  // width w covers w pixels across. Calls span(y, xFrom, xTo) for each row's run inside the bounds.
  template <class Span>
  void capsuleSpans(double x0, double y0, double x1, double y1, int width, Span&& span) const {
    // The half-pixel offset makes even widths come out exact. For a horizontal line at y = 10,
    // width 4 has r = 2 and o = 0.5 and covers rows 8 to 11; width 3 has r = 1.5 and o = 0 and
    // covers rows 9 to 11.
    const double r = width / 2.0, o = width % 2 == 0 ? 0.5 : 0.0;
    const double dx = x1 - x0, dy = y1 - y0, len2 = dx * dx + dy * dy;
    // Limited to the bounds while still a double, because converting a double outside the int
    // range to int is undefined.
    const int top = static_cast<int>(std::max<double>(bounds.top(), std::ceil(std::min(y0, y1) - r - o)));
    const int bottom = static_cast<int>(std::min<double>(bounds.bottom(), std::floor(std::max(y0, y1) + r - o)));
    for (int py = top; py <= bottom; ++py) {
      const double y = py + o;
      // lo > hi stands for an empty run, so the first part that touches the row sets both ends.
      double lo = HUGE_VAL, hi = -HUGE_VAL;
      // The two end discs.
      for (const double* e : {&x0, &x1}) {
        // h is the square of half the chord that this row cuts from the end disc; a negative value
        // means the row misses the disc.
        const double ey = e == &x0 ? y0 : y1, h = r * r - (y - ey) * (y - ey);
        if (h < 0) continue;
        const double w = std::sqrt(h);
        lo = std::min(lo, *e - w);
        hi = std::max(hi, *e + w);
      }
      // The band between them: projection within the segment, distance within r.
      if (len2 > 0) {
        double a = -HUGE_VAL, b = HUGE_VAL;
        // Narrows [a, b] to the x values that meet one linear condition. With coef 0 the condition
        // does not depend on x: it either holds for the whole row or empties the range by setting
        // a to infinity.
        const auto within = [&](double coef, double rest, double from, double to) {
          // from <= coef * x + rest <= to
          if (coef == 0) {
            if (rest < from || rest > to) a = HUGE_VAL;
            return;
          }
          double u = (from - rest) / coef, v = (to - rest) / coef;
          if (u > v) std::swap(u, v);
          a = std::max(a, u);
          b = std::min(b, v);
        };
        // First condition: the projection on the segment's direction lies between its two ends,
        // scaled by the squared length so that no division is needed.
        within(dx, dy * (y - y0) - dx * x0, 0, len2);
        const double len = std::sqrt(len2);
        // Second condition: the cross product, which is the distance from the line times its
        // length, stays within r * len on either side.
        within(dy, -dx * (y - y0) - dy * x0, -r * len, r * len);
        if (a <= b) {
          lo = std::min(lo, a);
          hi = std::max(hi, b);
        }
      }
      if (lo > hi) continue;
      const int from = static_cast<int>(std::max<double>(bounds.left(), std::ceil(lo - o)));
      const int to = static_cast<int>(std::min<double>(bounds.right(), std::floor(hi - o)));
      if (from <= to) span(py, from, to);
    }
  }

  // A wide solid line through device points, the segments joined round; under a mix mode every
  // covered pixel is mixed once.
  void wideLine(const std::vector<QPoint>& pts, bool closed) {
    const int w = penWidth();
    const QRgb pen = 0xFF000000u | qrgbOf(s.pen.lopnColor);
    // pts must not be empty, as size() - 1 is unsigned and would wrap. A closed line has one more
    // segment, which the modulo below leads back to the first point.
    const size_t segments = closed ? pts.size() : pts.size() - 1;
    row(0);
    // When copying, painting the overlap of two segments twice leaves the same colour, so spans
    // are written directly.
    if (s.rop2 == R2_COPYPEN) {
      for (size_t i = 0; i < segments; ++i) {
        const QPoint a = pts[i], b = pts[(i + 1) % pts.size()];
        capsuleSpans(a.x(), a.y(), b.x(), b.y(), w, [&](int y, int from, int to) {
          QRgb* line = reinterpret_cast<QRgb*>(bits + stride * y);
          std::fill(line + from, line + to + 1, pen);
        });
      }
      return;
    }
    QRect area;
    for (const QPoint& p : pts) area |= QRect(p, p);
    area = area.adjusted(-w, -w, w, w) & bounds;
    if (area.isEmpty()) return;
    // Under a mix mode the overlap at joints would be mixed twice, and with R2_XORPEN it would
    // vanish. Coverage is therefore collected in a mask of one byte per pixel, and the mixing
    // follows in a separate pass.
    std::vector<char> covered(static_cast<size_t>(area.width()) * static_cast<size_t>(area.height()), 0);
    for (size_t i = 0; i < segments; ++i) {
      const QPoint a = pts[i], b = pts[(i + 1) % pts.size()];
      capsuleSpans(a.x(), a.y(), b.x(), b.y(), w, [&](int y, int from, int to) {
        for (int x = std::max(from, area.left()); x <= std::min(to, area.right()); ++x)
          covered[static_cast<size_t>(y - area.top()) * area.width() + (x - area.left())] = 1;
      });
    }
    for (int y = area.top(); y <= area.bottom(); ++y) {
      QRgb* line = reinterpret_cast<QRgb*>(bits + stride * y);
      for (int x = area.left(); x <= area.right(); ++x)
        if (covered[static_cast<size_t>(y - area.top()) * area.width() + (x - area.left())])
          line[x] = mix2(s.rop2, pen, line[x]);
    }
  }

  // Paints with QPainter (device coordinates, no antialiasing); under a mix mode other than
  // R2_COPYPEN the shape is painted on a layer first and mixed into the image pixel by pixel.
  template <class Fn>
  void painted(QRect area, Fn&& fn) {
    // area must enclose all that fn paints, since the layer used for mix modes is no larger than
    // that. fn draws in device coordinates in both cases; for the layer, the translation below
    // moves them to its corner.
    area &= bounds;
    if (area.isEmpty()) return;
    if (s.rop2 == R2_COPYPEN) {
      QPainter p(&img);
      p.setRenderHint(QPainter::Antialiasing, false);
      p.setClipRect(bounds);
      fn(p);
      return;
    }
    QImage layer(area.size(), QImage::Format_ARGB32);
    layer.fill(Qt::transparent);
    {
      QPainter p(&layer);
      p.setRenderHint(QPainter::Antialiasing, false);
      p.translate(-area.topLeft());
      fn(p);
    }
    // Only fully opaque layer pixels are mixed. Untouched parts and the gaps of a hatch in
    // TRANSPARENT mode have alpha 0 and leave the destination as it is.
    for (int y = 0; y < layer.height(); ++y) {
      const auto* src = reinterpret_cast<const QRgb*>(layer.constScanLine(y));
      for (int x = 0; x < layer.width(); ++x)
        if (qAlpha(src[x]) == 255) put(area.left() + x, area.top() + y, src[x] & kRgbMask, s.rop2);
    }
  }

  QBrush qbrush() const {
    switch (s.brush.lbStyle) {
      case BS_SOLID: return QBrush(QColor(qrgbOf(s.brush.lbColor)));
      case BS_HATCHED: {
        QImage tile(8, 8, QImage::Format_ARGB32);
        // In TRANSPARENT mode the gaps between hatch lines are left see-through, so what lies
        // below remains visible.
        const QRgb bk = s.bkMode == OPAQUE ? qrgbOf(s.bkColor) : qRgba(0, 0, 0, 0);
        for (int y = 0; y < 8; ++y)
          for (int x = 0; x < 8; ++x) tile.setPixel(x, y, hatchOn(s.brush.lbHatch, x, y) ? qrgbOf(s.brush.lbColor) : bk);
        QBrush b(tile);
        // The 8 by 8 tile is anchored to the viewport origin, not to the shape, so the hatches of
        // neighbouring shapes line up and the pattern moves along with the origin.
        b.setTransform(QTransform::fromTranslate(s.origin.x, s.origin.y));
        return b;
      }
      default: return QBrush(Qt::NoBrush);
    }
  }

  bool hasPen() const { return (s.pen.lopnStyle & PS_STYLE_MASK) != PS_NULL; }
  bool hasBrush() const { return s.brush.lbStyle != BS_NULL; }
  // A pen of width 0 counts as one pixel wide, which sends it through cosmeticLine.
  int penWidth() const { return std::max<int>(1, s.pen.lopnWidth.x); }

  QPen widePen() const {
    QPen p(QColor(qrgbOf(s.pen.lopnColor)));
    p.setWidth(penWidth());
    p.setCapStyle(Qt::RoundCap);
    p.setJoinStyle(Qt::RoundJoin);
    return p;
  }

  // A connected line through device points (closed: back to the first).
  void polyline(const std::vector<QPoint>& pts, bool closed) {
    if (pts.size() < 2 || !hasPen()) return;
    if (penWidth() == 1) {
      // Each piece omits its end point and the next piece draws it as its start, so shared corners
      // are drawn once, which matters under a mix mode. An open line ends without its last pixel;
      // a closed one gets it from the final piece.
      for (size_t i = 0; i + 1 < pts.size(); ++i) cosmeticLine(pts[i].x(), pts[i].y(), pts[i + 1].x(), pts[i + 1].y());
      if (closed) cosmeticLine(pts.back().x(), pts.back().y(), pts.front().x(), pts.front().y());
      return;
    }
    wideLine(pts, closed);
  }
};

}  // namespace

// ---- CDC: life and selection ----------------------------------------------------------------

CDC::CDC() : d(std::make_shared<DCState>()) {
  // The state holds both the object, which SelectObject returns as the previous one, and its
  // attributes, which the drawing code reads. There is no handle or target yet;
  // CreateCompatibleDC, attachWindow or Attach supplies them.
  d->penObj = stockPen(BLACK_PEN);
  d->pen = d->penObj->logPen();
  d->brushObj = stockBrush(WHITE_BRUSH);
  d->brush = d->brushObj->logBrush();
  d->fontObj = stockFont(SYSTEM_FONT);
  d->font = d->fontObj->logFont();
}

// Only removes the registry entry. Showing a window DC's drawing is done by DeleteDC, which the
// destructors of CPaintDC and CClientDC call before this one runs.
CDC::~CDC() { forgetDC(m_hDC, this); }

CDC* CDC::FromHandle(HDC handle) {
  if (!handle) return nullptr;
  DCRegistry& r = dcRegistry();
  std::lock_guard<std::mutex> lock(r.mutex);
  auto it = r.dcs.find(handle);
  return it == r.dcs.end() ? nullptr : it->second;
}

BOOL CDC::CreateCompatibleDC(CDC*) {
  if (m_hDC) return FALSE;
  // As in GDI, a new memory DC has a 1 by 1 monochrome bitmap selected, so drawing reaches a
  // single pixel until a real bitmap is selected. The argument is not used.
  d->defaultBitmap = std::make_unique<CBitmap>();
  d->defaultBitmap->CreateBitmap(1, 1, 1, 1, nullptr);
  d->bitmapObj = d->defaultBitmap.get();
  d->target = d->defaultBitmap->m_data;
  m_hDC = newDCHandle();
  registerDC(this);
  return TRUE;
}

BOOL CDC::DeleteDC() {
  if (!m_hDC) return FALSE;
  // m_own is set only while the object is attached to another DC's handle. In that case deleting
  // just detaches, and the DC that made the handle stays usable.
  if (m_own) return Detach() ? TRUE : FALSE;
  // Comes first because it needs d->window and the surface to be still in place. Likewise forgetDC
  // has to run before m_hDC is cleared, since it searches by the handle.
  detachWindow();
  d->target.reset();
  d->bitmapObj = nullptr;
  d->defaultBitmap.reset();
  forgetDC(m_hDC, this);
  m_hDC = nullptr;
  return TRUE;
}

// The wrapper shares the whole state of the registered DC: a pen selected or a clip set through
// either object applies to both. Its own state waits in m_own until Detach. It fails if this
// object already has a handle or the handle is unknown.
BOOL CDC::Attach(HDC handle) {
  if (m_hDC || !handle) return FALSE;
  std::shared_ptr<DCState> shared;
  {
    DCRegistry& r = dcRegistry();
    std::lock_guard<std::mutex> lock(r.mutex);
    auto it = r.dcs.find(handle);
    if (it == r.dcs.end()) return FALSE;
    shared = it->second->d;
  }
  m_own = std::move(d);
  d = std::move(shared);
  m_hDC = handle;
  return TRUE;
}

// Undoes Attach only. For a DC that made its own handle it returns null and changes nothing.
HDC CDC::Detach() {
  if (!m_own) return nullptr;
  d = std::move(m_own);
  m_own.reset();
  HDC handle = m_hDC;
  m_hDC = nullptr;
  return handle;
}

// Null or an object without a handle leaves the selection alone. The attributes are taken over at
// this moment, and the returned pointer is what callers pass back to restore the old pen.
CPen* CDC::SelectObject(CPen* pen) {
  if (!pen || !pen->m_hObject) return nullptr;
  CPen* previous = d->penObj;
  d->penObj = pen;
  d->pen = pen->logPen();
  return previous;
}

CBrush* CDC::SelectObject(CBrush* brush) {
  if (!brush || !brush->m_hObject) return nullptr;
  CBrush* previous = d->brushObj;
  d->brushObj = brush;
  d->brush = brush->logBrush();
  return previous;
}

CFont* CDC::SelectObject(CFont* font) {
  if (!font || !font->m_hObject) return nullptr;
  CFont* previous = d->fontObj;
  d->fontObj = font;
  d->font = font->logFont();
  return previous;
}

CBitmap* CDC::SelectObject(CBitmap* bitmap) {
  // Only a memory DC takes a bitmap.
  if (!bitmap || !bitmap->m_hObject || !bitmap->m_data || !m_hDC || d->window) return nullptr;
  CBitmap* previous = d->bitmapObj;
  d->bitmapObj = bitmap;
  // The target shares the bitmap's pixel data, so drawing on the DC shows up in the bitmap
  // directly. The previous bitmap is returned without its data being touched.
  d->target = bitmap->m_data;
  return previous;
}

CGdiObject* CDC::SelectObject(CGdiObject* object) {
  if (auto* p = dynamic_cast<CPen*>(object)) return SelectObject(p);
  if (auto* b = dynamic_cast<CBrush*>(object)) return SelectObject(b);
  if (auto* f = dynamic_cast<CFont*>(object)) return SelectObject(f);
  if (auto* m = dynamic_cast<CBitmap*>(object)) return SelectObject(m);
  return nullptr;
}

// Pens, brushes and fonts are tried in turn, and the first stock function that knows the index
// decides the kind of object.
CGdiObject* CDC::SelectStockObject(int index) {
  if (CPen* p = stockPen(index)) return SelectObject(p);
  if (CBrush* b = stockBrush(index)) return SelectObject(b);
  if (CFont* f = stockFont(index)) return SelectObject(f);
  return nullptr;
}

CPen* CDC::GetCurrentPen() const { return d->penObj; }
CBrush* CDC::GetCurrentBrush() const { return d->brushObj; }
CFont* CDC::GetCurrentFont() const { return d->fontObj; }
CBitmap* CDC::GetCurrentBitmap() const { return d->bitmapObj; }

// Returns the new depth, counted from 1, which can be given to RestoreDC. The dash phase in
// styleCounter is not among the saved values.
int CDC::SaveDC() {
  if (!m_hDC) return 0;
  d->saved.push_back({d->bitmapObj, d->target, d->penObj, d->pen, d->brushObj, d->brush, d->fontObj, d->font,
                      d->textColor, d->bkColor, d->bkMode, d->textAlign, d->rop2, d->position, d->origin,
                      d->stretchMode, d->hasClip, d->clip});
  return static_cast<int>(d->saved.size());
}

BOOL CDC::RestoreDC(int savedDC) {
  const int levels = static_cast<int>(d->saved.size());
  // Negative numbers count back from the latest save. With three levels, -1 gives level 3 and
  // leaves two; a positive 1 restores the first save and drops all three. 0 gives FALSE.
  const int level = savedDC < 0 ? levels + 1 + savedDC : savedDC;
  if (level < 1 || level > levels) return FALSE;
  // Copied, not referenced, because the resize on the next line destroys the entry.
  const DCState::Saved s = d->saved[static_cast<size_t>(level - 1)];
  d->saved.resize(static_cast<size_t>(level - 1));
  d->bitmapObj = s.bitmapObj;
  d->target = s.target;
  d->penObj = s.penObj;
  d->pen = s.pen;
  d->brushObj = s.brushObj;
  d->brush = s.brush;
  d->fontObj = s.fontObj;
  d->font = s.font;
  d->textColor = s.textColor;
  d->bkColor = s.bkColor;
  d->bkMode = s.bkMode;
  d->textAlign = s.textAlign;
  d->rop2 = s.rop2;
  d->stretchMode = s.stretchMode;
  d->position = s.position;
  d->origin = s.origin;
  d->hasClip = s.hasClip;
  d->clip = s.clip;
  return TRUE;
}

int CDC::GetDeviceCaps(int index) const {
  switch (index) {
    case LOGPIXELSX:
    case LOGPIXELSY: return 96;
    case BITSPIXEL: return 32;
    case PLANES: return 1;
    // The size of the drawing target, not of the screen: the selected bitmap for a memory DC, the
    // client surface for a window DC.
    case HORZRES: return d->target ? d->target->image.width() : 0;
    case VERTRES: return d->target ? d->target->image.height() : 0;
    default: return 0;
  }
}

// ---- CDC: attributes ------------------------------------------------------------------------

COLORREF CDC::SetTextColor(COLORREF color) { return std::exchange(d->textColor, color); }
COLORREF CDC::GetTextColor() const { return d->textColor; }
COLORREF CDC::SetBkColor(COLORREF color) { return std::exchange(d->bkColor, color); }
COLORREF CDC::GetBkColor() const { return d->bkColor; }
int CDC::SetBkMode(int mode) {
  if (mode != TRANSPARENT && mode != OPAQUE) return 0;
  return std::exchange(d->bkMode, mode);
}
int CDC::GetBkMode() const { return d->bkMode; }
UINT CDC::SetTextAlign(UINT flags) { return std::exchange(d->textAlign, flags); }
UINT CDC::GetTextAlign() const { return d->textAlign; }
int CDC::SetROP2(int mode) {
  // Codes run from 1 to 16, so 0 can report a refused mode without being mistaken for a previous
  // one. The current mode is then kept.
  if (mode < R2_BLACK || mode > R2_WHITE) return 0;
  return std::exchange(d->rop2, mode);
}
int CDC::GetROP2() const { return d->rop2; }

// The origin is added to coordinates as each call draws. The clip is stored in device coordinates,
// so moving the origin later does not move it.
CPoint CDC::SetViewportOrg(int x, int y) { return std::exchange(d->origin, CPoint(x, y)); }
CPoint CDC::GetViewportOrg() const { return d->origin; }

int CDC::IntersectClipRect(int left, int top, int right, int bottom) {
  // Corners may come in either order, and the right and bottom edges are exclusive while QRect's
  // are inclusive: 10 to 20 becomes pixels 10 to 19.
  QRect r(QPoint(std::min(left, right) + d->origin.x, std::min(top, bottom) + d->origin.y),
          QPoint(std::max(left, right) + d->origin.x - 1, std::max(top, bottom) + d->origin.y - 1));
  d->clip = d->hasClip ? (d->clip & r) : r;
  // Stays set even when the intersection is empty, so that nothing is drawn afterwards. Further
  // calls can only shrink the area; RestoreDC brings an earlier clip back.
  d->hasClip = true;
  return d->clip.isEmpty() ? NULLREGION : SIMPLEREGION;
}

int CDC::IntersectClipRect(LPCRECT rect) {
  return rect ? IntersectClipRect(rect->left, rect->top, rect->right, rect->bottom) : 0;
}

// ---- CDC: lines -----------------------------------------------------------------------------

CPoint CDC::MoveTo(int x, int y) {
  // A new figure starts its dash pattern afresh, whereas successive LineTo calls carry it on.
  d->styleCounter = 0;
  return std::exchange(d->position, CPoint(x, y));
}

CPoint CDC::GetCurrentPosition() const { return d->position; }

BOOL CDC::LineTo(int x, int y) {
  if (!d->target) return FALSE;
  Engine e(*d);
  const CPoint o = d->origin;
  if (e.hasPen()) {
    if (e.penWidth() == 1)
      e.cosmeticLine(static_cast<long long>(d->position.x) + o.x, static_cast<long long>(d->position.y) + o.y,
                     static_cast<long long>(x) + o.x, static_cast<long long>(y) + o.y);
    else
      e.polyline({QPoint(d->position.x + o.x, d->position.y + o.y), QPoint(x + o.x, y + o.y)}, false);
  }
  // The position moves even with a null pen. The end pixel was left out of this line, and a
  // following LineTo begins with it.
  d->position = CPoint(x, y);
  return TRUE;
}

BOOL CDC::Polyline(const POINT* points, int count) {
  if (!d->target || !points || count < 2) return FALSE;
  Engine e(*d);
  std::vector<QPoint> pts;
  for (int i = 0; i < count; ++i) pts.emplace_back(points[i].x + d->origin.x, points[i].y + d->origin.y);
  // The figure has a dash phase of its own. Putting the counter back lets a sequence of LineTo
  // calls continue as if Polyline had not been called; the current position is not changed either.
  const int saved = d->styleCounter;
  d->styleCounter = 0;
  e.polyline(pts, false);
  d->styleCounter = saved;
  return TRUE;
}

BOOL CDC::PolylineTo(const POINT* points, int count) {
  if (!d->target || !points || count < 1) return FALSE;
  Engine e(*d);
  const CPoint o = d->origin;
  // A wide line is passed on as a whole, starting from the current position, so that its joints
  // are mixed only once.
  if (e.hasPen() && e.penWidth() > 1) {
    std::vector<QPoint> pts;
    pts.reserve(static_cast<size_t>(count) + 1);
    pts.emplace_back(d->position.x + o.x, d->position.y + o.y);
    for (int i = 0; i < count; ++i) pts.emplace_back(points[i].x + o.x, points[i].y + o.y);
    e.wideLine(pts, false);
  } else if (e.hasPen()) {
    // The lines of as many LineTo calls, with the pattern running on from one to the next.
    long long x = static_cast<long long>(d->position.x) + o.x, y = static_cast<long long>(d->position.y) + o.y;
    for (int i = 0; i < count; ++i) {
      const long long nx = static_cast<long long>(points[i].x) + o.x, ny = static_cast<long long>(points[i].y) + o.y;
      e.cosmeticLine(x, y, nx, ny);
      x = nx;
      y = ny;
    }
  }
  d->position = CPoint(points[count - 1].x, points[count - 1].y);
  return TRUE;
}

// ---- CDC: shapes ----------------------------------------------------------------------------

BOOL CDC::Rectangle(int left, int top, int right, int bottom) {
  if (!d->target) return FALSE;
  Engine e(*d);
  QRect r(QPoint(std::min(left, right), std::min(top, bottom)), QPoint(std::max(left, right) - 1, std::max(top, bottom) - 1));
  r.translate(d->origin.x, d->origin.y);
  if (r.isEmpty()) return TRUE;
  const bool pen = e.hasPen();
  const int w = e.penWidth();
  if (e.hasBrush()) {
    // Without a pen the filled area loses its right and bottom pixel, as in GDI.
    QRect inside = pen ? r.adjusted(1, 1, -1, -1) : r.adjusted(0, 0, -1, -1);
    // The fill keeps clear of the pen. For Rectangle(0, 0, 10, 10) the outline runs along pixels 0
    // and 9; a pen of width 1 leaves 1 to 8 to the brush, and one of width 3 covers -1 to 1 and 8
    // to 10, leaving 2 to 7.
    if (pen && w > 1) inside = r.adjusted(w / 2 + 1, w / 2 + 1, -(w / 2 + 1), -(w / 2 + 1));
    QBrush b = e.qbrush();
    if (!inside.isEmpty()) e.painted(inside, [&](QPainter& p) { p.fillRect(inside, b); });
  }
  if (pen) {
    const int sc = d->styleCounter;
    d->styleCounter = 0;
    e.polyline({r.topLeft(), r.topRight(), r.bottomRight(), r.bottomLeft()}, true);
    d->styleCounter = sc;
  }
  return TRUE;
}

BOOL CDC::Rectangle(LPCRECT rect) { return rect ? Rectangle(rect->left, rect->top, rect->right, rect->bottom) : FALSE; }

BOOL CDC::Ellipse(int left, int top, int right, int bottom) {
  if (!d->target) return FALSE;
  Engine e(*d);
  QRect r(QPoint(std::min(left, right), std::min(top, bottom)), QPoint(std::max(left, right) - 1, std::max(top, bottom) - 1));
  r.translate(d->origin.x, d->origin.y);
  if (r.isEmpty()) return TRUE;
  const int w = e.penWidth();
  QBrush b = e.hasBrush() ? e.qbrush() : QBrush(Qt::NoBrush);
  QPen pen = e.hasPen() ? e.widePen() : QPen(Qt::NoPen);
  // Width 0 is Qt's cosmetic pen, always one pixel wide.
  if (e.hasPen() && w == 1) pen.setWidth(0);
  // The area is widened by the pen width, because the outline reaches beyond the rectangle and a
  // mix mode's layer would cut it off.
  e.painted(r.adjusted(-w, -w, w, w), [&](QPainter& p) {
    p.setPen(pen);
    p.setBrush(b);
    // Qt draws the outline from left to left + width, so one is taken off: for pixels 0 to 9 the
    // rectangle has width 9 and the far edge falls on pixel 9.
    p.drawEllipse(QRectF(r.left(), r.top(), r.width() - 1, r.height() - 1));
  });
  return TRUE;
}

BOOL CDC::Ellipse(LPCRECT rect) { return rect ? Ellipse(rect->left, rect->top, rect->right, rect->bottom) : FALSE; }

BOOL CDC::Polygon(const POINT* points, int count) {
  if (!d->target || !points || count < 2) return FALSE;
  Engine e(*d);
  std::vector<QPoint> pts;
  QPolygon poly;
  for (int i = 0; i < count; ++i) {
    pts.emplace_back(points[i].x + d->origin.x, points[i].y + d->origin.y);
    poly << pts.back();
  }
  if (e.hasBrush()) {
    QBrush b = e.qbrush();
    e.painted(poly.boundingRect(), [&](QPainter& p) {
      p.setPen(Qt::NoPen);
      p.setBrush(b);
      p.drawPolygon(poly, Qt::OddEvenFill);
    });
  }
  const int sc = d->styleCounter;
  d->styleCounter = 0;
  e.polyline(pts, true);
  d->styleCounter = sc;
  return TRUE;
}

void CDC::FillRect(LPCRECT rect, CBrush* brush) {
  if (!d->target || !rect || !brush || !brush->m_hObject || brush->logBrush().lbStyle == BS_NULL) return;
  // FillRect ignores the mix mode and paints with the brush given, not the selected one.
  const LOGBRUSH saved = d->brush;
  // The engine reads brush and mode from the state, so both are replaced for the duration of the
  // call and put back at the end. A return added in between would have to restore them too.
  const int savedRop = d->rop2;
  d->brush = brush->logBrush();
  d->rop2 = R2_COPYPEN;
  Engine e(*d);
  QRect r(QPoint(std::min(rect->left, rect->right), std::min(rect->top, rect->bottom)),
          QPoint(std::max(rect->left, rect->right) - 1, std::max(rect->top, rect->bottom) - 1));
  r.translate(d->origin.x, d->origin.y);
  QBrush b = e.qbrush();
  if (!r.isEmpty()) e.painted(r, [&](QPainter& p) { p.fillRect(r, b); });
  d->brush = saved;
  d->rop2 = savedRop;
}

void CDC::FrameRect(LPCRECT rect, CBrush* brush) {
  if (!rect) return;
  const CRect r(*rect);
  if (r.IsRectEmpty()) return;
  const CRect sides[4] = {CRect(r.left, r.top, r.right, r.top + 1), CRect(r.left, r.bottom - 1, r.right, r.bottom),
                          CRect(r.left, r.top, r.left + 1, r.bottom), CRect(r.right - 1, r.top, r.right, r.bottom)};
  // The strips overlap at the corners, which does not show because FillRect copies whatever the
  // mix mode is.
  for (const CRect& s : sides) FillRect(&s, brush);
}

void CDC::FillSolidRect(LPCRECT rect, COLORREF color) {
  if (!rect) return;
  // The background colour stays changed after the call, as with MFC's FillSolidRect, and affects
  // later opaque text and dashes.
  SetBkColor(color);
  CBrush brush(color);
  FillRect(rect, &brush);
}

void CDC::FillSolidRect(int x, int y, int cx, int cy, COLORREF color) {
  // The far corner is clamped to the int range instead of wrapping.
  const auto corner = [](int a, int b) {
    return static_cast<int>(std::clamp<long long>(static_cast<long long>(a) + b, INT_MIN, INT_MAX));
  };
  const CRect r(x, y, corner(x, cx), corner(y, cy));
  FillSolidRect(&r, color);
}

void CDC::Draw3dRect(LPCRECT rect, COLORREF topLeft, COLORREF bottomRight) {
  if (rect) Draw3dRect(rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top, topLeft, bottomRight);
}

void CDC::Draw3dRect(int x, int y, int cx, int cy, COLORREF topLeft, COLORREF bottomRight) {
  FillSolidRect(x, y, cx - 1, 1, topLeft);
  FillSolidRect(x, y, 1, cy - 1, topLeft);
  // A negative extent selects the pixels before the given coordinate, as FillRect puts the edges
  // in order. With x = 0 and cx = 10 this fills column 9. The first two strips stop one pixel
  // short, so the top right and bottom left corners take the bottomRight colour.
  FillSolidRect(x + cx, y, -1, cy, bottomRight);
  FillSolidRect(x, y + cy, cx, -1, bottomRight);
}

void CDC::DrawFocusRect(LPCRECT rect) {
  if (!rect || rect->right <= rect->left || rect->bottom <= rect->top) return;
  auto invert = [this, rect](int x, int y) {
    // Every other pixel is inverted, counted from the rectangle's corner. Inverting 255 - c once
    // more gives c, so a second call with the same rectangle removes the frame.
    if (((x - rect->left + y - rect->top) & 1) != 0) return;
    const COLORREF c = GetPixel(x, y);
    if (c != CLR_INVALID) SetPixelV(x, y, RGB(255 - GetRValue(c), 255 - GetGValue(c), 255 - GetBValue(c)));
  };
  const int right = rect->right - 1, bottom = rect->bottom - 1;
  for (int x = rect->left; x <= right; ++x) {
    invert(x, rect->top);
    // For a rectangle one row high, top and bottom are the same row, and a second inversion would
    // undo the first. The column loop has the same guard and skips the corners, which this loop
    // has handled.
    if (bottom != rect->top) invert(x, bottom);
  }
  for (int y = rect->top + 1; y < bottom; ++y) {
    invert(rect->left, y);
    if (right != rect->left) invert(right, y);
  }
}

COLORREF CDC::SetPixel(int x, int y, COLORREF color) {
  if (!d->target) return CLR_INVALID;
  Engine e(*d);
  const int dx = x + d->origin.x, dy = y + d->origin.y;
  // A point outside the clip is refused just like one outside the image. The mix mode does not
  // apply: the colour is copied.
  if (!e.bounds.contains(dx, dy)) return CLR_INVALID;
  e.put(dx, dy, qrgbOf(color), R2_COPYPEN);
  return color & 0x00FFFFFF;
}

BOOL CDC::SetPixelV(int x, int y, COLORREF color) { return SetPixel(x, y, color) != CLR_INVALID; }

COLORREF CDC::GetPixel(int x, int y) const {
  if (!d->target) return CLR_INVALID;
  const QImage& img = d->target->image;
  const int dx = x + d->origin.x, dy = y + d->origin.y;
  // Reading is limited by the image alone, so pixels outside the clip can still be read.
  if (!img.rect().contains(dx, dy)) return CLR_INVALID;
  return colorrefOf(img.pixel(dx, dy));
}

// ---- CDC: text ------------------------------------------------------------------------------

namespace {

// The Qt font of a logical font with its metrics and the widths of texts measured with it.
// Making the font and shaping a text for its width cost more than drawing it, and a view draws
// the same names and values again on every repaint, so each thread keeps the last few fonts.
struct TextFont {
  LOGFONT key;
  QFont font;
  // Built from font, so it has to stay declared after it: members are initialised in the order of
  // their declaration.
  QFontMetrics metrics;
  QHash<QString, int> widths;
  explicit TextFont(const LOGFONT& lf) : key(lf), font(qfontOf(lf)), metrics(font) {}
  int width(const QString& text) {
    auto it = widths.constFind(text);
    if (it != widths.constEnd()) return *it;
    // Keeps a font used with ever-changing texts, such as running values, from growing the table
    // without limit. Dropping everything only costs measuring again.
    if (widths.size() > 4096) widths.clear();
    const int w = metrics.horizontalAdvance(text);
    widths.insert(text, w);
    return w;
  }
  int height() const { return metrics.ascent() + metrics.descent(); }
};

// Compares the whole face name array, including what follows its terminator. A difference there
// merely makes a second cache entry for the same font.
bool sameFont(const LOGFONT& a, const LOGFONT& b) {
  return a.lfHeight == b.lfHeight && a.lfWidth == b.lfWidth && a.lfEscapement == b.lfEscapement &&
         a.lfOrientation == b.lfOrientation && a.lfWeight == b.lfWeight && a.lfItalic == b.lfItalic &&
         a.lfUnderline == b.lfUnderline && a.lfStrikeOut == b.lfStrikeOut && a.lfCharSet == b.lfCharSet &&
         a.lfOutPrecision == b.lfOutPrecision && a.lfClipPrecision == b.lfClipPrecision &&
         a.lfQuality == b.lfQuality && a.lfPitchAndFamily == b.lfPitchAndFamily &&
         std::equal(a.lfFaceName, a.lfFaceName + LF_FACESIZE, b.lfFaceName);
}

TextFont& textFont(const LOGFONT& lf) {
  thread_local std::vector<std::unique_ptr<TextFont>> fonts;  // the most recently used first
  for (size_t i = 0; i < fonts.size(); ++i)
    if (sameFont(fonts[i]->key, lf)) {
      // Moves the entry found to the front and keeps the order of the others: [A, B, C] with i = 2
      // becomes [C, A, B].
      if (i) std::rotate(fonts.begin(), fonts.begin() + static_cast<std::ptrdiff_t>(i), fonts.begin() + static_cast<std::ptrdiff_t>(i) + 1);
      return *fonts.front();
    }
  // The last entry is the one unused for longest. The entries are held by pointer, so a returned
  // reference survives reordering, but it ends when its font is pushed out by calls with eight
  // other fonts.
  if (fonts.size() >= 8) fonts.pop_back();
  fonts.insert(fonts.begin(), std::make_unique<TextFont>(lf));
  return *fonts.front();
}

// Draws one line of text with its top-left cell corner at (x, y) in device coordinates.
void drawTextLine(DCState& s, const QString& text, QPointF topLeft, const QRect* clip, double angle = 0,
                  QPointF pivot = QPointF()) {
  QImage& img = s.target->image;
  QPainter p(&img);
  QRect bounds = img.rect();
  if (s.hasClip) bounds &= s.clip;
  if (clip) bounds &= *clip;
  // Set before the rotation, so the clip stays an upright rectangle in device coordinates while
  // the text turns.
  p.setClipRect(bounds);
  if (angle != 0) {
    p.translate(pivot);
    p.rotate(angle);
    p.translate(-pivot);
  }
  TextFont& tf = textFont(s.font);
  p.setFont(tf.font);
  if (s.bkMode == OPAQUE) p.fillRect(QRectF(topLeft, QSizeF(tf.width(text), tf.height())), QColor(qrgbOf(s.bkColor)));
  p.setPen(QColor(qrgbOf(s.textColor)));
  // drawText expects the baseline, hence the ascent is added to the top of the cell.
  p.drawText(QPointF(topLeft.x(), topLeft.y() + tf.metrics.ascent()), text);
}

}  // namespace

BOOL CDC::TextOut(int x, int y, const CString& text) { return TextOut(x, y, text.GetString(), text.GetLength()); }

BOOL CDC::TextOut(int x, int y, LPCTSTR text, int count) {
  if (!d->target || !haveFonts()) return FALSE;
  const QString q = qText(text, count);
  const bool updateCP = (d->textAlign & TA_UPDATECP) != 0;
  // With TA_UPDATECP the arguments x and y are ignored and the current position is used instead.
  if (updateCP) {
    x = d->position.x;
    y = d->position.y;
  }
  TextFont& tf = textFont(d->font);
  const QFontMetrics& fm = tf.metrics;
  const int width = tf.width(q);
  // TA_CENTER and TA_BASELINE contain the bits of TA_RIGHT and TA_BOTTOM, so they serve as masks
  // for the horizontal and vertical choice, and the results must be compared as whole values
  // instead of being tested bit by bit.
  const UINT h = d->textAlign & TA_CENTER;
  const UINT v = d->textAlign & TA_BASELINE;
  double left = h == TA_CENTER ? x - width / 2.0 : h == TA_RIGHT ? x - width : x;
  double top = v == TA_BASELINE ? y - fm.ascent() : v == TA_BOTTOM ? y - fm.ascent() - fm.descent() : y;
  const QPointF pivot(x + d->origin.x, y + d->origin.y);
  // lfEscapement is in tenths of a degree counterclockwise, while QPainter turns clockwise for
  // positive angles: 900 becomes -90. The turn is about the reference point, not the corner of the
  // text.
  drawTextLine(*d, q, QPointF(left + d->origin.x, top + d->origin.y), nullptr, -d->font.lfEscapement / 10.0, pivot);
  // The position moves on by the text's width, or back by it for right-aligned text, so that the
  // next TextOut joins on. Centred text leaves it in place.
  if (updateCP && h == TA_LEFT) d->position.x += width;
  if (updateCP && h == TA_RIGHT) d->position.x -= width;
  return TRUE;
}

int CDC::DrawText(const CString& text, LPRECT rect, UINT format) {
  return DrawText(text.GetString(), text.GetLength(), rect, format);
}

int CDC::DrawText(LPCTSTR text, int count, LPRECT rect, UINT format) {
  if (!rect || !haveFonts()) return 0;
  QString q = qText(text, count);
  if (!(format & DT_NOPREFIX)) {
    QString out;
    for (int i = 0; i < q.size(); ++i) {
      // Skipping the ampersand keeps the character after it: "A&&B" becomes "A&B" and "&File"
      // becomes "File". An ampersand at the very end has nothing to mark and is kept.
      if (q[i] == u'&' && i + 1 < q.size()) ++i;  // "&&" is one ampersand, "&x" an underlined x
      out += q[i];
    }
    q = out;
  }
  if (format & DT_EXPANDTABS) q.replace(u'\t', QStringLiteral("        "));
  TextFont& tf = textFont(d->font);
  const QFontMetrics& fm = tf.metrics;
  const int lineHeight = tf.height();
  const int rectWidth = rect->right - rect->left;
  QStringList lines;
  if (format & DT_SINGLELINE) {
    QString one = q;
    one.remove(u'\r');
    one.replace(u'\n', u' ');
    lines << one;
  } else {
    QString t = q;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(u'\r', u'\n');
    for (const QString& para : t.split(u'\n')) {
      if (!(format & DT_WORDBREAK)) {
        lines << para;
        continue;
      }
      // Greedy breaks at spaces; a word wider than the rectangle stands on its own line.
      QString current;
      for (const QString& word : para.split(u' ')) {
        QString trial = current.isEmpty() ? word : current + u' ' + word;
        // The test for an empty line lets a single overlong word through instead of producing an
        // empty line before it.
        if (!current.isEmpty() && fm.horizontalAdvance(trial) > rectWidth) {
          lines << current;
          current = word;
        } else {
          current = trial;
        }
      }
      // Adds what remains of the paragraph. An empty paragraph gives one empty line, so blank
      // lines keep their height.
      lines << current;
    }
  }
  if ((format & DT_END_ELLIPSIS) && (format & DT_SINGLELINE)) lines[0] = fm.elidedText(lines[0], Qt::ElideRight, rectWidth);
  int maxWidth = 0;
  for (const QString& l : lines) maxWidth = std::max(maxWidth, fm.horizontalAdvance(l));
  const int height = lineHeight * static_cast<int>(lines.size());
  if (format & DT_CALCRECT) {
    // Only measures, and works without a target. Wrapped text keeps the given width unless a
    // single word is wider; otherwise the right edge is moved to the widest line.
    if (!(format & DT_WORDBREAK) || maxWidth > rectWidth) rect->right = rect->left + maxWidth;
    rect->bottom = rect->top + height;
    return height;
  }
  if (!d->target) return 0;
  int top = rect->top;
  if (format & DT_SINGLELINE) {
    if (format & DT_VCENTER) top = rect->top + (rect->bottom - rect->top - lineHeight) / 2;
    else if (format & DT_BOTTOM) top = rect->bottom - lineHeight;
  }
  // The rectangle's right and bottom edges are exclusive, hence the - 1 for QRect. This clip is
  // applied on top of the DC's own.
  QRect clip(QPoint(rect->left + d->origin.x, rect->top + d->origin.y),
             QPoint(rect->right - 1 + d->origin.x, rect->bottom - 1 + d->origin.y));
  for (int i = 0; i < lines.size(); ++i) {
    const int w = fm.horizontalAdvance(lines[i]);
    int left = rect->left;
    if (format & DT_CENTER) left = rect->left + (rectWidth - w) / 2;
    else if (format & DT_RIGHT) left = rect->right - w;
    drawTextLine(*d, lines[i], QPointF(left + d->origin.x, top + i * lineHeight + d->origin.y),
                 (format & DT_NOCLIP) ? nullptr : &clip);
  }
  return height;
}

CSize CDC::GetTextExtent(const CString& text) const { return GetTextExtent(text.GetString(), text.GetLength()); }

CSize CDC::GetTextExtent(LPCTSTR text, int count) const {
  if (!haveFonts()) return CSize(0, 0);
  TextFont& tf = textFont(d->font);
  // The height is that of a full line even for empty text, whose width is 0.
  return CSize(tf.width(qText(text, count)), tf.height());
}

BOOL CDC::GetTextMetrics(TEXTMETRIC* metrics) const {
  if (!metrics || !haveFonts()) return FALSE;
  QFontMetrics fm(qfontOf(d->font));
  metrics->tmAscent = fm.ascent();
  metrics->tmDescent = fm.descent();
  metrics->tmHeight = fm.ascent() + fm.descent();
  metrics->tmExternalLeading = fm.leading();
  // The part of the cell height that exceeds the font's pixel size, held at 0 for fonts whose cell
  // is smaller.
  metrics->tmInternalLeading = std::max(0, metrics->tmHeight - qfontOf(d->font).pixelSize());
  metrics->tmAveCharWidth = fm.averageCharWidth();
  metrics->tmMaxCharWidth = fm.maxWidth();
  metrics->tmWeight = d->font.lfWeight;
  return TRUE;
}

// ---- Window DCs -----------------------------------------------------------------------------

void CDC::attachWindow(CWnd* window, bool paint) {
  // Windows are painted on the user-interface thread only; elsewhere the DC stays empty.
  if (!afxui::isUiThread()) return;
  WindowImpl* impl = window ? implOf(window->m_hWnd) : nullptr;
  if (!impl || !impl->widget) return;
  // A paint DC made outside a WM_PAINT of its window finds no context and then behaves like a
  // client DC.
  PaintContext* ctx = paint ? contextOf(impl) : nullptr;
  // Has to be read before surfaceOf, which creates the surface.
  const bool fresh = !impl->surface;
  std::shared_ptr<BitmapData> surface = surfaceOf(impl);
  if (!surface) return;
  if (fresh && !ctx) {
    // A client DC on a window not painted through the layer yet starts from what it shows.
    QImage shown = impl->widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
    // The grabbed picture can differ in size, for instance on a screen with a device pixel ratio
    // other than 1; the surface then keeps its plain background.
    if (shown.size() == surface->image.size()) surface->image = shown;
  }
  d->target = surface;
  d->window = impl->handle;
  m_hDC = newDCHandle();
  registerDC(this);
  if (ctx) {
    ctx->dcMade = true;
    // The area to paint is cleared to the window's background first (WM_ERASEBKGND).
    QPainter p(&surface->image);
    p.fillRect(ctx->area, impl->widget->palette().color(impl->widget->backgroundRole()));
    // Drawing is confined to the area just cleared. The rest of the surface still holds the
    // earlier picture and must not be painted over.
    d->clip = ctx->area;
    d->hasClip = true;
  }
}

void CDC::detachWindow() {
  if (!d->window) return;
  WindowImpl* impl = implOf(d->window);
  // During WM_PAINT the filter copies the surface to the screen itself once the handler returns.
  // Otherwise an update is requested, which the filter answers with a plain copy. The window is
  // looked up by handle because it may be gone by now.
  if (impl && impl->widget && !contextOf(impl)) {
    impl->surfaceShown = true;
    impl->widget->update();
  }
  d->window = nullptr;
  d->target.reset();
}

CPaintDC::CPaintDC(CWnd* window) : m_pWnd(window) {
  attachWindow(window, true);
  m_ps.hdc = m_hDC;
  WindowImpl* impl = window ? implOf(window->m_hWnd) : nullptr;
  if (PaintContext* ctx = impl ? contextOf(impl) : nullptr) {
    // QRect's right and bottom are the last pixels inside, while RECT's edges are exclusive, so 1
    // is added: an area of pixels 0 to 99 gives a right edge of 100.
    m_ps.rcPaint = RECT{ctx->area.left(), ctx->area.top(), ctx->area.right() + 1, ctx->area.bottom() + 1};
  } else if (impl && impl->widget) {
    m_ps.rcPaint = RECT{0, 0, impl->widget->width(), impl->widget->height()};
  }
}

CPaintDC::~CPaintDC() { DeleteDC(); }

CClientDC::CClientDC(CWnd* window) : m_pWnd(window) { attachWindow(window, false); }

CClientDC::~CClientDC() { DeleteDC(); }

namespace afxui {

BOOL renderWindow(CWnd* window, CBitmap& bitmap) {
  if (!isUiThread()) return FALSE;
  WindowImpl* impl = window ? implOf(window->m_hWnd) : nullptr;
  if (!impl || !impl->widget) return FALSE;
  QImage shown = impl->widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
  // The bitmap's previous content is given up here, so when CreateBitmap fails the caller is left
  // without the old picture as well.
  bitmap.DeleteObject();
  if (!bitmap.CreateBitmap(shown.width(), shown.height(), 1, 32, nullptr)) return FALSE;
  BitmapAccess::data(bitmap)->image = shown;
  return TRUE;
}

}  // namespace afxui
