// The one-channel map's overlays drawn into a memory picture: the inverted selection block and
// cross lines, the selection's latency or index text with its sum, the band text, the info
// labels, the title of each source and the axes with their ticks and end labels.
#include "display/virtual_spectrum/VirtSpctmDraw.h"

#include "afxui/DC.h"
#include "display/virtual_spectrum/tests/SpctmDrawFixture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using spctmdraw::Bound;
using spctmdraw::Canvas;
using spctmdraw::kWhite;
using spctmdraw::textAt;

constexpr INT64 kT = 12, kB = 9;
constexpr COLORREF kBlack = RGB(0, 0, 0);

double value(INT64 t, INT64 b) { return static_cast<double>((7 * t + 13 * b) % 41 - 20) / 8.0; }

// A 12 x 9 channel named "ch-A", 200 samples per time point at 1000 Hz (time point t at 200 t
// ms after the trigger), bands 4, 6, ... 20 Hz; placed at (194, 154) with zoom 3 in 400 x 300.
struct Readouts : Bound {
  explicit Readouts(double firstHz = 4.0, double stepHz = 2.0) : Bound(kT, kB, firstHz, firstHz + 8 * stepHz) {
    CVirtChnlSpctmqv* s = set->getVirtChnlSpctm(0);
    INT64 rows = 0, cols = 0;
    SpctmTable table = s->getSpctmDataPtr(0, &rows, &cols);
    for (INT64 t = 0; t < kT; ++t)
      for (INT64 b = 0; b < kB; ++b) table[t][b] = value(t, b);
    s->setNameRawShow(CString("ch-A"));
    s->timeStep = 200;
    s->frequencyStep = stepHz;
    data->getMEGRecordInfoqv()->preTrigPts = 0;
    d.zoom = 3;
    d.refitPending = false;
    d.originX = 194;
    d.originY = 154;
    d.showSelect = false;
    d.showInfo = false;
    d.showTitle = false;
  }
  double latency(INT64 t) { return data->getLatencyMs4VirtSpctmTimePt(t); }
};

// The text's size in the drawer's font.
CSize extent(Canvas& c, CVirtSpctmDrawqv& d, const CString& text) {
  CFont* old = c.dc.SelectObject(&d.font);
  const CSize size = c.dc.GetTextExtent(text);
  c.dc.SelectObject(old);
  return size;
}

COLORREF inverted(COLORREF c) { return c ^ 0xFFFFFFu; }

CString text(const char* f, double a, double b) {
  CString s;
  s.Format(f, a, b);
  return s;
}

}  // namespace

// The selection block (2..5, 1..4) spans x 200..209 and y 142..151 and is inverted; with
// showSelect the cross lines at x 200 and y 151 are inverted once more over the whole rectangle,
// the latency text stands at (206, 0) and the band text right-aligned at the rectangle's right
// edge, centred on y 151. The latency text switches to seconds only when both ends exceed 1 s.
TEST(VirtSpctmOneReadouts, SelectionBlockLinesAndTexts) {
  struct Case {
    INT64 t0, t1;
    const char* format;
    double scale;
  };
  const Case cases[] = {
      {2, 5, "%0.3f->%0.3f ms (sum/points =  %0.3f/%d)", 1},
      {6, 8, "%0.3f->%0.3f s  (sum/points =  %0.3f/%d)", 1000},
      {4, 8, "%0.3f->%0.3f ms (sum/points =  %0.3f/%d)", 1},
  };
  for (const Case& c : cases) {
    Readouts r;
    ASSERT_EQ(r.set->setSelect(c.t0, c.t1, 1, 4), 1);
    Canvas plain(400, 300), canvas(400, 300);
    ASSERT_EQ(r.d.drawOneSpctmColumnWindView(&plain.dc, CRect(0, 0, 400, 300), 0), 1);
    ASSERT_EQ(r.d.drawOneSpctmColumnWindView(&canvas.dc, CRect(0, 0, 400, 300), 0), 1);
    ASSERT_EQ(r.d.drawOneSpctmSelectInfo(&canvas.dc, CRect(0, 0, 400, 300), 0), 1);
    const int x0 = static_cast<int>(194 + 3 * c.t0), x1 = static_cast<int>(194 + 3 * c.t1);
    // Without showSelect: only the block is inverted.
    for (int x = x0 - 1; x <= x1; ++x)
      for (int y = 141; y <= 152; ++y) {
        const bool in = x >= x0 && x < x1 && y >= 142 && y < 151;
        ASSERT_EQ(canvas.at(x, y), in ? inverted(plain.at(x, y)) : plain.at(x, y)) << x << ", " << y;
      }

    r.d.showSelect = true;
    Canvas full(400, 300);
    ASSERT_EQ(r.d.drawOneSpctmColumnWindView(&full.dc, CRect(0, 0, 400, 300), 0), 1);
    ASSERT_EQ(r.d.drawOneSpctmSelectInfo(&full.dc, CRect(0, 0, 400, 300), 0), 1);
    EXPECT_EQ(full.at(x0, 60), kBlack);                            // vertical line
    EXPECT_EQ(full.at(x0, 145), plain.at(x0, 145));                // inverted twice in the block
    EXPECT_EQ(full.at(x0 + 1, 145), inverted(plain.at(x0 + 1, 145)));
    EXPECT_EQ(full.at(10, 151), kBlack);                           // horizontal line
    EXPECT_EQ(full.at(x0 + 1, 151), inverted(plain.at(x0 + 1, 151)));
    EXPECT_EQ(full.at(x0 - 1, 60), kWhite);

    double sum = 0;
    for (INT64 t = c.t0; t <= c.t1; ++t)
      for (INT64 b = 1; b <= 4; ++b) sum += value(t, b);
    const int points = static_cast<int>((c.t1 - c.t0 + 1) * 4);
    CString latency;
    latency.Format(c.format, r.latency(c.t0) / c.scale, r.latency(c.t1) / c.scale, sum, points);
    EXPECT_TRUE(textAt(full, r.d, latency, x0 + 6, 0)) << static_cast<std::string>(latency.toUtf8());
    const CString band = text("%0.3f - %.3f Hz", 6.0, 12.0);
    const CSize size = extent(full, r.d, band);
    EXPECT_TRUE(textAt(full, r.d, band, 400 - size.cx, 151 - size.cy / 2));
  }
}

// Index readouts: the selection text with the time-point indexes; kHz bands above 1000 Hz.
TEST(VirtSpctmOneReadouts, IndexTextAndKilohertz) {
  Readouts r(1500.0, 250.0);
  r.d.showSelect = true;
  ASSERT_EQ(r.set->setSelect(3, 3, 2, 2), 1);
  Canvas canvas(400, 300);
  ASSERT_EQ(r.d.drawOneSpctmSelectInfo_Acum(&canvas.dc, CRect(0, 0, 400, 300), 0), 1);
  CString s;
  s.Format("%I64d->%I64d (sum/points =  %0.3f/%d)", INT64{3}, INT64{3}, value(3, 2), 1);
  EXPECT_TRUE(textAt(canvas, r.d, s, 194 + 9 + 6, 0));
  // One band: up to the next band's frequency.
  const CString band = text("%0.3f - %.3f kHz", 2.0, 2.25);
  const CSize size = extent(canvas, r.d, band);
  EXPECT_TRUE(textAt(canvas, r.d, band, 400 - size.cx, 148 - size.cy / 2));
}

// The info labels: the latencies of time point 0 and of the largest count 12 on the text line
// below the top, the second moved inside when it would begin beyond the right edge; the
// channel's first and last frequency at the base and the top of its bands. Index readouts
// write "Accum:0" and "12" and the set's band frequencies.
TEST(VirtSpctmOneReadouts, InfoLabels) {
  struct Case {
    double zoom;
    bool indexes;
  };
  for (const Case& c : {Case{10, false}, Case{20, false}, Case{10, true}}) {
    Readouts r;
    r.d.zoom = c.zoom;
    r.d.showInfo = true;
    Canvas canvas(400, 300);
    ASSERT_EQ(c.indexes ? r.d.drawOneSpctmSelectInfo_Acum(&canvas.dc, CRect(0, 0, 400, 300), 0)
                        : r.d.drawOneSpctmSelectInfo_RTcw(&canvas.dc, CRect(0, 0, 400, 300), 0),
              1);
    const CString first = c.indexes ? CString("Accum:0") : text("%0.3f ms", r.latency(0), 0);
    const CString last = c.indexes ? CString("12") : text("%0.3f s", r.latency(12) / 1000, 0);
    const int h = extent(canvas, r.d, first).cy;
    EXPECT_TRUE(textAt(canvas, r.d, first, 194, h)) << c.zoom;
    int x = static_cast<int>(194 + 12 * c.zoom);
    if (x > 400) x = 400 - extent(canvas, r.d, last).cx;
    EXPECT_TRUE(textAt(canvas, r.d, last, x, h)) << c.zoom;
    EXPECT_TRUE(textAt(canvas, r.d, CString("4.000 Hz"), 0, 154)) << c.zoom;
    const int top = static_cast<int>(154 - 9 * c.zoom);
    if (top >= 0) EXPECT_TRUE(textAt(canvas, r.d, CString("20.000 Hz"), 0, top)) << c.zoom;
  }
}

// The title at (0, 0) for each source, in both readouts; an empty title leaves the corner white.
TEST(VirtSpctmOneReadouts, TitlesOfEverySource) {
  struct Case {
    int source;
    bool indexes;
    const char* title;
  };
  const Case cases[] = {
      {0, false, "ch-A"},         {1, false, "All Spctral Mean"}, {2, false, "All Spctral  Min"},
      {3, false, "All Spctral  Max"}, {5, false, ""},             {1, true, "Global Mean"},
      {2, true, "Global Min"},    {3, true, "Global Max"},        {-1, true, "Unknown"},
  };
  for (const Case& c : cases) {
    Readouts r;
    r.d.showTitle = true;
    r.d.showSource = c.source;
    Canvas canvas(400, 300);
    ASSERT_EQ(c.indexes ? r.d.drawOneSpctmSelectInfo_Acum(&canvas.dc, CRect(0, 0, 400, 300), 0)
                        : r.d.drawOneSpctmSelectInfo(&canvas.dc, CRect(0, 0, 400, 300), 0),
              1);
    if (*c.title)
      EXPECT_TRUE(textAt(canvas, r.d, CString(c.title), 0, 0)) << c.title;
    else
      EXPECT_TRUE(canvas.all(0, 0, 150, 30, kWhite)) << c.source;
  }
  // The index readout names the trial's current channel for the channel source.
  Readouts r;
  r.d.showTitle = true;
  Canvas canvas(400, 300);
  ASSERT_EQ(r.d.drawOneSpctmSelectInfo_Acum(&canvas.dc, CRect(0, 0, 400, 300), 0), 1);
  EXPECT_TRUE(textAt(canvas, r.d, r.data->getTrialqv(-1)->getChannelName(-1), 0, 0));
}

// The axes: the time line 12 pixels below the base from originX to 12 zoom further, ticks 6
// pixels high every 10 ms of samples, the latencies of time points 0 and 12 below; the
// frequency line 12 pixels left of the map up to 9 bands, ticks every 10 bands, and the band
// frequencies right-aligned to it. Ticks less than a pixel apart are left out.
TEST(VirtSpctmOneReadouts, Axes) {
  struct Case {
    double zoom, rate, firstHz;
    std::vector<int> ticks;
    const char *low, *high;
  };
  const Case cases[] = {
      {10, 1000, 4, {100, 200}, "4.000 Hz", "20.000 Hz"},
      {1, 1000, 4, {100, 110}, "4.000 Hz", "20.000 Hz"},
      {10, 2000, 1500, {100}, "1.500 kHz", "1.516 kHz"},  // ticks 200 apart
      {1, 50, 4, {}, "4.000 Hz", "20.000 Hz"},
  };
  for (const Case& c : cases) {
    Readouts r(c.firstHz);
    r.data->getMEGRecordInfoqv()->sampleRate = c.rate;
    r.d.zoom = c.zoom;
    r.d.originX = 100;
    r.d.originY = 200;
    Canvas canvas(400, 300);
    ASSERT_EQ(r.d.drawOneSpctmMeasures(&canvas.dc, CRect(0, 0, 400, 300), 0), 1) << c.zoom;
    const int xe = static_cast<int>(100 + 12 * c.zoom);
    EXPECT_TRUE(canvas.all(100, 212, xe, 213, kBlack)) << c.zoom;
    EXPECT_EQ(canvas.at(xe, 212), kWhite) << c.zoom;
    for (int x = 100; x < xe; ++x) {
      bool tick = false;
      for (int t : c.ticks) tick = tick || t == x;
      EXPECT_EQ(canvas.all(x, 207, x + 1, 212, kBlack), tick) << c.zoom << " x " << x;
      EXPECT_EQ(canvas.at(x, 206), kWhite) << x;
    }
    const CString start = text("%0.3f ms", r.latency(0), 0);
    const CString end = text("%0.3f s", r.latency(12) / 1000, 0);
    const int h = extent(canvas, r.d, start).cy;
    // (At zoom 1 the end label covers the start label.)
    if (c.zoom >= 10) {
      EXPECT_TRUE(textAt(canvas, r.d, start, 100, 212 + h)) << c.zoom;
      EXPECT_TRUE(textAt(canvas, r.d, end, xe, 212 + h)) << c.zoom;
    }
    // Frequency axis at x = 88 from y 200 up to 200 - 9 zoom, one tick at the base.
    const int ye = static_cast<int>(200 - 9 * c.zoom);
    EXPECT_TRUE(canvas.all(88, ye + 1, 89, 201, kBlack)) << c.zoom;
    EXPECT_TRUE(canvas.all(88, 200, 94, 201, kBlack)) << c.zoom;
    EXPECT_EQ(canvas.at(94, 200), kWhite);
    if (c.zoom >= 10) {
      EXPECT_TRUE(textAt(canvas, r.d, CString(c.low), 88 - extent(canvas, r.d, CString(c.low)).cx, 200)) << c.low;
      EXPECT_TRUE(textAt(canvas, r.d, CString(c.high), 88 - extent(canvas, r.d, CString(c.high)).cx, ye))
          << c.high;
    }
  }
}

// showSpctmOne: the rectangle in backColor, the window view for view modes 0 and 1 and the peak
// view otherwise, then the selection and title over it; the same cells as the view alone.
TEST(VirtSpctmOneReadouts, ShowOneDrawsMapThenOverlays) {
  for (const int mode : {0, 1, 2, 5}) {
    Readouts r, alone;
    for (Readouts* x : {&r, &alone}) {
      x->d.viewMode = mode;
      x->d.backColor = RGB(10, 20, 30);
      x->set->setSelect(2, 5, 1, 4);
    }
    r.d.showTitle = true;
    Canvas canvas(400, 300), plain(400, 300);
    ASSERT_EQ(r.d.showSpctmOne(&canvas.dc, CRect(0, 0, 400, 300), 0), 1);
    plain.dc.FillSolidRect(0, 0, 400, 300, RGB(10, 20, 30));
    ASSERT_EQ(mode <= 1 ? alone.d.drawOneSpctmColumnWindView(&plain.dc, CRect(0, 0, 400, 300), 0)
                        : alone.d.drawOneSpctmColumnPeakView(&plain.dc, CRect(0, 0, 400, 300), 0),
              1);
    EXPECT_EQ(canvas.at(300, 250), RGB(10, 20, 30)) << mode;
    EXPECT_EQ(canvas.at(194, 154), plain.at(194, 154)) << mode;        // cell (0, 0)
    EXPECT_EQ(canvas.at(227, 130), plain.at(227, 130)) << mode;        // cell (11, 8)
    EXPECT_EQ(canvas.at(203, 145), inverted(plain.at(203, 145))) << mode;  // in the selection
    EXPECT_TRUE(textAt(canvas, r.d, CString("ch-A"), 0, 0)) << mode;
  }
}
