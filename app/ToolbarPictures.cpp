// The pictures of the main and display toolbars' buttons: icons of the freedesktop theme for the
// standard actions, glyphs drawn with a DC for the program's own commands and for a system
// without the theme. Glyphs are laid out on a 16 x 16 grid scaled to the size asked for.
#include "app/MainFrm.h"

#include "afxui/DC.h"
#include "afxui/Gdi.h"
#include "afxui/WinApp.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <numbers>
#include <utility>
#include <vector>

namespace {

constexpr COLORREF kInk = RGB(45, 45, 55);
constexpr COLORREF kPaper = RGB(252, 252, 246);
constexpr COLORREF kBlue = RGB(30, 100, 215);
constexpr COLORREF kLightBlue = RGB(150, 190, 240);
constexpr COLORREF kRed = RGB(215, 40, 40);
constexpr COLORREF kGreen = RGB(30, 150, 70);
constexpr COLORREF kOrange = RGB(240, 140, 20);
constexpr COLORREF kYellow = RGB(250, 210, 70);
constexpr COLORREF kPaleYellow = RGB(255, 236, 150);
constexpr COLORREF kGrey = RGB(140, 140, 150);
constexpr COLORREF kHead = RGB(250, 228, 196);
constexpr COLORREF kNone = 0xFFFFFFFF;  // no fill, or no edge

using Points = std::initializer_list<std::pair<double, double>>;

// Drawing on the 16-unit grid of a glyph of `size` pixels.
class Grid {
 public:
  Grid(CDC& dc, int size) : m_dc(dc), m_size(size) {}
  int at(double v) const { return static_cast<int>(std::lround(v * m_size / 16.0)); }
  int stroke(double width) const { return std::max(1, static_cast<int>(std::lround(width * m_size / 16.0))); }

  // An open line through the points; the last point is drawn too.
  void line(COLORREF colour, Points points, double width = 1) {
    std::vector<POINT> p = toPixels(points);
    CPen pen(PS_SOLID, stroke(width), colour);
    CPen* old = m_dc.SelectObject(&pen);
    m_dc.Polyline(p.data(), static_cast<int>(p.size()));
    if (stroke(width) == 1 && !p.empty()) m_dc.SetPixel(p.back().x, p.back().y, colour);
    m_dc.SelectObject(old);
  }
  void shape(COLORREF edge, COLORREF fill, Points points) {
    std::vector<POINT> p = toPixels(points);
    select(edge, fill, [&] { m_dc.Polygon(p.data(), static_cast<int>(p.size())); });
  }
  void box(COLORREF edge, COLORREF fill, double l, double t, double r, double b) {
    select(edge, fill, [&] { m_dc.Rectangle(at(l), at(t), at(r), at(b)); });
  }
  void oval(COLORREF edge, COLORREF fill, double l, double t, double r, double b) {
    select(edge, fill, [&] { m_dc.Ellipse(at(l), at(t), at(r), at(b)); });
  }
  void fill(COLORREF colour, double l, double t, double r, double b) {
    m_dc.FillSolidRect(at(l), at(t), std::max(1, at(r) - at(l)), std::max(1, at(b) - at(t)), colour);
  }
  // A sine-like trace from x0 to x1 around y with the amplitude and the number of periods.
  void wave(COLORREF colour, double x0, double x1, double y, double amplitude, double periods, double width = 1) {
    std::vector<POINT> p;
    const int steps = std::max(8, at(x1) - at(x0));
    for (int i = 0; i <= steps; ++i) {
      const double x = x0 + (x1 - x0) * i / steps;
      const double v = y - amplitude * std::sin(2 * std::numbers::pi * periods * i / steps);
      p.push_back(POINT{at(x), at(v)});
    }
    CPen pen(PS_SOLID, stroke(width), colour);
    CPen* old = m_dc.SelectObject(&pen);
    m_dc.Polyline(p.data(), static_cast<int>(p.size()));
    m_dc.SelectObject(old);
  }
  // Part of a circle around (cx, cy), from angle `from` counter-clockwise to `to` (degrees).
  void arc(COLORREF colour, double cx, double cy, double radius, double from, double to, double width = 1) {
    std::vector<POINT> p;
    for (double d = from; d <= to + 1e-9; d += 10) {
      const double a = d * std::numbers::pi / 180;
      p.push_back(POINT{at(cx + radius * std::cos(a)), at(cy - radius * std::sin(a))});
    }
    CPen pen(PS_SOLID, stroke(width), colour);
    CPen* old = m_dc.SelectObject(&pen);
    m_dc.Polyline(p.data(), static_cast<int>(p.size()));
    m_dc.SelectObject(old);
  }
  // An arrow head pointing at (x, y) from the direction (dx, dy).
  void head(COLORREF colour, double x, double y, double dx, double dy, double length = 4) {
    head(colour, colour, x, y, dx, dy, length);
  }
  void head(COLORREF edge, COLORREF fill, double x, double y, double dx, double dy, double length) {
    const double n = std::hypot(dx, dy);
    const double ux = dx / n, uy = dy / n;
    shape(edge, fill,
          {{x, y},
           {x - length * ux + length * 0.6 * uy, y - length * uy - length * 0.6 * ux},
           {x - length * ux - length * 0.6 * uy, y - length * uy + length * 0.6 * ux}});
  }

 private:
  std::vector<POINT> toPixels(Points points) const {
    std::vector<POINT> p;
    for (const auto& [x, y] : points) p.push_back(POINT{at(x), at(y)});
    return p;
  }
  template <class Draw>
  void select(COLORREF edge, COLORREF fill, Draw draw) {
    CPen pen(edge == kNone ? PS_NULL : PS_SOLID, 1, edge == kNone ? 0 : edge);
    CBrush brush(fill == kNone ? 0 : fill);
    CPen* oldPen = m_dc.SelectObject(&pen);
    CGdiObject* oldBrush = fill == kNone ? m_dc.SelectStockObject(NULL_BRUSH) : m_dc.SelectObject(&brush);
    draw();
    m_dc.SelectObject(oldPen);
    m_dc.SelectObject(oldBrush);
  }

  CDC& m_dc;
  int m_size;
};

using Glyph = void (*)(Grid& g);

// ---- Standard actions (drawn when the theme is missing) ---------------------------------------

void drawNew(Grid& g) {
  g.shape(kInk, kPaper, {{3, 1}, {10, 1}, {13, 4}, {13, 15}, {3, 15}});
  g.line(kInk, {{10, 1}, {10, 4}, {13, 4}});
  g.box(kGreen, kGreen, 9, 9, 16, 11);
  g.box(kGreen, kGreen, 11.5, 6.5, 13.5, 13.5);
}

void drawOpen(Grid& g) {
  g.shape(kInk, kYellow, {{1, 3}, {6, 3}, {7, 5}, {14, 5}, {14, 14}, {1, 14}});
  g.shape(kInk, kPaleYellow, {{1, 14}, {4, 8}, {16, 8}, {14, 14}});
}

void drawSave(Grid& g) {
  g.shape(kInk, kBlue, {{1, 1}, {13, 1}, {15, 3}, {15, 15}, {1, 15}});
  g.box(kInk, kPaper, 4, 1, 12, 6);
  g.fill(kInk, 9, 2, 11, 5);
  g.box(kInk, kPaper, 3, 9, 13, 15);
}

void drawSeekBackward(Grid& g) {
  g.shape(kInk, kBlue, {{8, 3}, {8, 13}, {1, 8}});
  g.shape(kInk, kBlue, {{15, 3}, {15, 13}, {8, 8}});
}

void drawSeekForward(Grid& g) {
  g.shape(kInk, kBlue, {{1, 3}, {1, 13}, {8, 8}});
  g.shape(kInk, kBlue, {{8, 3}, {8, 13}, {15, 8}});
}

void drawStop(Grid& g) { g.box(kInk, kRed, 3, 3, 13, 13); }

// A circular arrow: most of a circle, its head at the open end.
void drawRefresh(Grid& g) {
  g.arc(kGreen, 8, 8.5, 5.5, 50, 330, 2);
  const double a = 50 * std::numbers::pi / 180;
  g.head(kInk, kGreen, 8 + 5.5 * std::cos(a) + 1.2, 8.5 - 5.5 * std::sin(a) + 1.8, 1, 1.6, 5.5);
}

// A magnifier with + or -, and a double arrow beside it for the axis it scales (time: across,
// amplitude: up and down).
void drawZoom(Grid& g, bool in, bool time) {
  g.oval(kInk, kLightBlue, 0, 0, 11, 11);
  g.line(kInk, {{9.5, 9.5}, {14.5, 14.5}}, 2.5);
  g.line(kInk, {{3, 5.5}, {8, 5.5}}, 1.5);
  if (in) g.line(kInk, {{5.5, 3}, {5.5, 8}}, 1.5);
  if (time) {
    g.line(kRed, {{1, 14.5}, {8, 14.5}});
    g.head(kRed, 0, 14.5, -1, 0, 2.5);
    g.head(kRed, 9, 14.5, 1, 0, 2.5);
  } else {
    g.line(kRed, {{14.5, 1}, {14.5, 8}});
    g.head(kRed, 14.5, 0, 0, -1, 2.5);
    g.head(kRed, 14.5, 9, 0, 1, 2.5);
  }
}

void drawZoomInTime(Grid& g) { drawZoom(g, true, true); }
void drawZoomOutTime(Grid& g) { drawZoom(g, false, true); }
void drawZoomInAmplitude(Grid& g) { drawZoom(g, true, false); }
void drawZoomOutAmplitude(Grid& g) { drawZoom(g, false, false); }

// ---- The program's own commands ----------------------------------------------------------------

void drawMoveSetup(Grid& g) {
  g.shape(kInk, kGreen, {{2, 1}, {2, 9}, {9, 5}});
  g.line(kInk, {{1, 12}, {15, 12}});
  g.box(kInk, kOrange, 9, 9.5, 12.5, 15);
  g.line(kGrey, {{12, 2}, {12, 7}});
  g.line(kGrey, {{15, 2}, {15, 7}});
}

// A band-pass response on its axes.
void drawFilter(Grid& g) {
  g.line(kInk, {{1, 1}, {1, 15}, {15, 15}});
  g.line(kBlue, {{2, 14}, {5, 4}, {11, 4}, {14, 14}}, 2);
}

// A bank of filters: three overlapping pass bands.
void drawMultiFilter(Grid& g) {
  g.line(kInk, {{0.5, 15}, {15.5, 15}});
  g.line(kRed, {{0.5, 14}, {2.5, 4}, {4.5, 4}, {6.5, 14}}, 1.5);
  g.line(kGreen, {{5, 14}, {7, 7}, {9, 7}, {11, 14}}, 1.5);
  g.line(kBlue, {{9.5, 14}, {11.5, 10}, {13.5, 10}, {15.5, 14}}, 1.5);
}

// The head seen from above: nose at the top, ears at the sides.
void drawHead(Grid& g) {
  g.shape(kInk, kHead, {{6.5, 2.5}, {8, 0}, {9.5, 2.5}});
  g.oval(kInk, kHead, 0, 6, 2.5, 10);
  g.oval(kInk, kHead, 13.5, 6, 16, 10);
  g.oval(kInk, kHead, 1.5, 1.5, 14.5, 15.5);
}

void drawContourMap(Grid& g) {
  drawHead(g);
  g.oval(kBlue, kNone, 3.5, 4, 12.5, 13.5);
  g.oval(kGreen, kNone, 5, 5.5, 11, 12);
  g.oval(kRed, kRed, 6.5, 7, 9.5, 10.5);
}

void drawMagneticMap(Grid& g) {
  drawHead(g);
  g.oval(kRed, kNone, 2.5, 4, 8.5, 10.5);
  g.oval(kRed, kRed, 4, 5.5, 7, 9);
  g.oval(kBlue, kNone, 7.5, 7, 13.5, 13.5);
  g.oval(kBlue, kBlue, 9, 8.5, 12, 12);
}

// The source-imaging workspace: a source with its moment in the head, over a grid.
void drawSourceWorkspace(Grid& g) {
  drawHead(g);
  g.line(kGrey, {{4, 8.5}, {12, 8.5}});
  g.line(kGrey, {{8, 4}, {8, 13}});
  g.oval(kRed, kRed, 4.5, 8, 8.5, 12);
  g.line(kRed, {{6.5, 10}, {11, 5}}, 1.5);
  g.head(kRed, 12, 4, 1, -1, 3.5);
}

// A wire cube with a source inside.
void drawViewer3D(Grid& g) {
  g.box(kBlue, kNone, 1, 5, 11, 15);
  g.box(kBlue, kNone, 5, 1, 15, 11);
  g.line(kBlue, {{1, 5}, {5, 1}});
  g.line(kBlue, {{10, 5}, {14, 1}});
  g.line(kBlue, {{1, 14}, {5, 10}});
  g.line(kBlue, {{10, 14}, {14, 10}});
  g.oval(kRed, kRed, 6, 6, 10, 10);
}

// A ruled page with a pencil.
void drawNote(Grid& g) {
  g.box(kInk, kPaper, 1, 1, 12, 16);
  for (double y : {4.0, 7.0, 10.0, 13.0}) g.line(kGrey, {{3, y}, {10, y}});
  g.line(kOrange, {{15, 4}, {8.5, 12.5}}, 3);
  g.line(kInk, {{8.5, 12.5}, {7.5, 14.5}}, 1.5);
}

// Three traces held together by a bracket.
void drawChannelGroup(Grid& g) {
  g.line(kInk, {{4, 1}, {1, 1}, {1, 15}, {4, 15}}, 1.5);
  g.wave(kBlue, 4, 15, 3.5, 1.5, 1.5);
  g.wave(kGreen, 4, 15, 8, 1.5, 1.5);
  g.wave(kRed, 4, 15, 12.5, 1.5, 1.5);
}

// A helmet of sensor coils.
void drawMegSensor(Grid& g) {
  g.shape(kInk, kLightBlue,
          {{0.5, 15}, {1, 10}, {2.5, 6}, {5, 3}, {8, 2}, {11, 3}, {13.5, 6}, {15, 10}, {15.5, 15}});
  for (const auto& [x, y] : {std::pair{3.0, 11.0}, {5.0, 6.5}, {8.0, 4.5}, {11.0, 6.5}, {13.0, 11.0}, {8.0, 10.0}})
    g.oval(kInk, kPaper, x - 1.6, y - 1.6, x + 1.6, y + 1.6);
}

void drawWaveform(Grid& g) {
  g.line(kGrey, {{1, 8}, {15, 8}});
  g.wave(kBlue, 1, 15, 8, 5.5, 1.5, 2);
}

// The plain layout: traces in a frame.
void drawNormalView(Grid& g) {
  g.box(kInk, kPaper, 0, 1, 16, 15);
  g.wave(kBlue, 2, 14, 4.5, 1, 2);
  g.wave(kBlue, 2, 14, 8, 1, 2);
  g.wave(kBlue, 2, 14, 11.5, 1, 2);
}

// Moving the traces across (time) or up and down (amplitude): a double arrow over a trace.
void drawMoveX(Grid& g) {
  g.wave(kBlue, 1, 15, 12.5, 2, 1.5);
  g.line(kInk, {{3, 5}, {13, 5}}, 2);
  g.head(kInk, 0.5, 5, -1, 0, 5);
  g.head(kInk, 15.5, 5, 1, 0, 5);
}

void drawMoveY(Grid& g) {
  g.wave(kBlue, 0, 16, 8, 2, 1.5);
  g.line(kInk, {{11, 3}, {11, 13}}, 2);
  g.head(kInk, 11, 0.5, 0, -1, 5);
  g.head(kInk, 11, 15.5, 0, 1, 5);
}

// A trace from one end of the trial to the other.
void drawWholeTrial(Grid& g) {
  g.line(kInk, {{1, 2}, {1, 14}}, 1.5);
  g.line(kInk, {{15, 2}, {15, 14}}, 1.5);
  g.wave(kBlue, 2, 14, 8, 4, 2.5, 1.5);
}

// A marked stretch of a trace.
void drawSelectMark(Grid& g) {
  g.fill(kPaleYellow, 5, 3, 11, 16);
  g.wave(kBlue, 0, 16, 10, 3, 1.5, 1.5);
  g.line(kRed, {{5, 1}, {5, 16}});
  g.shape(kRed, kRed, {{5, 0.5}, {10, 2.5}, {5, 4.5}});
}

struct Entry {
  UINT id;
  const char* themeIcon;  // null: the glyph only
  Glyph glyph;
};

const Entry kPictures[] = {
    // Main toolbar.
    {ID_FILE_NEW, "document-new", drawNew},
    {ID_FILE_OPEN, "document-open", drawOpen},
    {ID_FILE_SAVE, "document-save", drawSave},
    {157, nullptr, drawMoveSetup},
    {118, "media-seek-backward", drawSeekBackward},
    {120, "media-playback-stop", drawStop},
    {117, "media-seek-forward", drawSeekForward},
    {190, nullptr, drawFilter},
    {299, nullptr, drawMultiFilter},
    {152, nullptr, drawContourMap},
    {163, nullptr, drawMagneticMap},
    {284, nullptr, drawSourceWorkspace},
    {308, nullptr, drawViewer3D},
    {33013, nullptr, drawNote},
    // Display toolbar.
    {135, nullptr, drawChannelGroup},
    {155, nullptr, drawMegSensor},
    {267, "zoom-in", drawZoomInTime},
    {266, "zoom-out", drawZoomOutTime},
    {268, "zoom-in", drawZoomInAmplitude},
    {269, "zoom-out", drawZoomOutAmplitude},
    {130, nullptr, drawWaveform},
    {156, nullptr, drawNormalView},
    {139, nullptr, drawMoveX},
    {178, nullptr, drawMoveY},
    {138, nullptr, drawWholeTrial},
    {161, nullptr, drawSelectMark},
    {300, "view-refresh", drawRefresh},
};

}  // namespace

void CMainFrame::registerToolbarPictures(bool withTheme) {
  for (const Entry& e : kPictures) {
    const Glyph glyph = e.glyph;
    afxui::registerToolButtonPicture(e.id, {.themeIcon = withTheme ? e.themeIcon : nullptr,
                                            .glyph = [glyph](CDC& dc, int size) {
                                              Grid g(dc, size);
                                              glyph(g);
                                            }});
  }
}
