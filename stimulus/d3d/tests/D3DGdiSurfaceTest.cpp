// Partial uploads of GDI surfaces: after frames that change a part, several parts, the edges,
// all or none of a surface, the screen shows what the same drawing gives on a plain memory DC,
// and only the changed rows went up.
#include "stimulus/d3d/D3DGdiSurface.h"

#include "stimulus/d3d/D3Dstim.h"
#include "stimulus/d3d/StimOutput.h"

#include "afxui/DC.h"
#include "afxui/Gdi.h"
#include "afxui/Wnd.h"
#include "afxui/WndClass.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 200;
const CRect kWhole(0, 0, kWidth, kHeight);

std::string text(const CRect& r) {
  return "(" + std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
         std::to_string(r.bottom) + ")";
}
std::string text(const std::vector<CRect>& rs) {
  std::string s;
  for (const CRect& r : rs) s += text(r) + " ";
  return s.empty() ? "none" : s;
}

// A picture over the whole surface in colours the frames below never use (blue 7).
void drawBase(CDC& dc) {
  for (int y = 0; y < kHeight; y += 10) dc.FillSolidRect(0, y, kWidth, 10, RGB(y, 255 - y, 7));
  for (int x = 0; x < kWidth; x += 40) dc.FillSolidRect(x, 0, 3, kHeight, RGB(200, x / 2, 7));
}

// Writes two pixels through the bitmap's bits rather than through the DC's drawing.
void pokeBits(CDC& dc) {
  CBitmap* bitmap = dc.GetCurrentBitmap();
  std::vector<BYTE> bits(size_t(kWidth) * kHeight * 4);
  ASSERT_EQ(bitmap->GetBitmapBits(DWORD(bits.size()), bits.data()), bits.size());
  for (const CPoint p : {CPoint(5, 7), CPoint(300, 190)}) {
    BYTE* px = bits.data() + (size_t(p.y) * kWidth + size_t(p.x)) * 4;
    px[0] = 1, px[1] = 2, px[2] = 3;
  }
  ASSERT_EQ(bitmap->SetBitmapBits(DWORD(bits.size()), bits.data()), bits.size());
}

struct Frame {
  const char* what;
  int releaseFirst, discard;  // of getDC
  std::function<void(CDC&)> draw;
  std::optional<CRect> stated;  // given to releaseDC as the drawn rectangle
  std::vector<CRect> uploads;   // what the release is to upload
};

struct Case {
  const char* name;
  std::vector<Frame> frames;  // after the base picture (one whole upload)
};

void fill(CDC& dc, const CRect& r, COLORREF c) { dc.FillSolidRect(&r, c); }

const std::vector<Case>& cases() {
  static const std::vector<Case> all = {
      {"small rect",
       {{"kept pixels", 0, 0, [](CDC& dc) { fill(dc, CRect(100, 50, 120, 60), RGB(250, 0, 1)); }, {},
         {CRect(100, 50, 120, 60)}}}},
      {"two rects",
       {{"far apart", 0, 0,
         [](CDC& dc) {
           fill(dc, CRect(10, 10, 40, 20), RGB(0, 250, 1));
           fill(dc, CRect(200, 150, 230, 170), RGB(0, 0, 250));
         },
         {}, {CRect(10, 10, 40, 20), CRect(200, 150, 230, 170)}},
        {"side by side: one band", 0, 0,
         [](CDC& dc) {
           fill(dc, CRect(10, 30, 20, 40), RGB(9, 9, 9));
           fill(dc, CRect(300, 35, 310, 45), RGB(9, 9, 9));
         },
         {}, {CRect(10, 30, 310, 45)}}}},
      {"rects at the edges",
       {{"corners and a full row", 1, 0,
         [](CDC& dc) {
           fill(dc, CRect(0, 0, 5, 5), RGB(1, 1, 1));
           fill(dc, CRect(0, 100, kWidth, 101), RGB(2, 2, 2));
           fill(dc, CRect(kWidth - 5, kHeight - 5, kWidth, kHeight), RGB(3, 3, 3));
         },
         {}, {CRect(0, 0, 5, 5), CRect(0, 100, kWidth, 101), CRect(kWidth - 5, kHeight - 5, kWidth, kHeight)}}}},
      {"clipped rects",
       {{"beyond every side", 0, 0,
         [](CDC& dc) {
           dc.FillSolidRect(-20, -20, 50, 50, RGB(4, 4, 4));
           dc.FillSolidRect(kWidth - 30, kHeight - 30, 100, 100, RGB(5, 5, 5));
         },
         {}, {CRect(0, 0, 30, 30), CRect(kWidth - 30, kHeight - 30, kWidth, kHeight)}},
        {"a stated rectangle beyond the surface", 0, 0,
         [](CDC& dc) { dc.FillSolidRect(kWidth - 10, 60, 40, 10, RGB(6, 6, 6)); },
         CRect(kWidth - 10, 60, kWidth + 30, 70), {CRect(kWidth - 10, 60, kWidth, 70)}}}},
      {"whole surface",
       {{"new fill", 0, 1, [](CDC& dc) { fill(dc, kWhole, RGB(40, 50, 60)); }, {}, {kWhole}},
        {"the same fill again", 0, 1, [](CDC& dc) { fill(dc, kWhole, RGB(40, 50, 60)); }, {}, {}},
        {"a corner back", 0, 0, [](CDC& dc) { fill(dc, CRect(300, 0, 320, 2), RGB(7, 7, 7)); }, {},
         {CRect(300, 0, 320, 2)}}}},
      {"nothing changed",
       {{"no drawing", 0, 0, [](CDC&) {}, {}, {}},
        {"the same picture drawn again", 0, 1, drawBase, {}, {}}}},
      {"bits written directly",
       {{"two pixels", 0, 0, pokeBits, {}, {CRect(5, 7, 6, 8), CRect(300, 190, 301, 191)}}}},
      {"a fresh context is black",
       {{"small rect on black", 1, 1, [](CDC& dc) { fill(dc, CRect(50, 50, 70, 60), RGB(8, 8, 8)); }, {}, {kWhole}},
        {"the same again: nothing", 1, 1, [](CDC& dc) { fill(dc, CRect(50, 50, 70, 60), RGB(8, 8, 8)); }, {},
         {}}}},
      {"stated rectangles on fresh contexts",
       {{"first: the old picture goes", 1, 1, [](CDC& dc) { fill(dc, CRect(50, 50, 70, 60), RGB(8, 8, 8)); },
         CRect(50, 50, 70, 60), {kWhole}},
        {"second: the old rect and the new one", 1, 1,
         [](CDC& dc) { fill(dc, CRect(60, 100, 80, 120), RGB(9, 8, 8)); }, CRect(60, 100, 80, 120),
         {CRect(50, 50, 70, 60), CRect(60, 100, 80, 120)}},
        {"kept pixels with a statement", 0, 0, [](CDC& dc) { fill(dc, CRect(0, 0, 4, 4), RGB(9, 9, 8)); },
         CRect(0, 0, 4, 4), {CRect(0, 0, 4, 4)}}}},
  };
  return all;
}

class GdiSurfaceUploadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string reason;
    output = CStimHeadlessOutput::create(kWidth, kHeight, &reason);
    if (!output) GTEST_SKIP() << "no OpenGL context: " << reason;
    d3d11gl::setCurrentProvider(output.get());
    ASSERT_TRUE(window.CreateEx(0, AfxRegisterWndClass(0), CString("stimulus").GetString(), WS_POPUP, 0, 0, kWidth,
                                kHeight, nullptr, 0));
    presenter.setFlipClock(&immediate);
    ASSERT_EQ(presenter.initStimStandard(nullptr, &window, true), S_OK);
    ASSERT_TRUE(reference.CreateBitmap(kWidth, kHeight, 1, 32, nullptr));
    ASSERT_TRUE(referenceDc.CreateCompatibleDC(nullptr));
    referenceDc.SelectObject(&reference);
  }
  void TearDown() override {
    presenter.cleanStimStandard();
    d3d11gl::setCurrentProvider(nullptr);
  }

  // Every pixel on screen against the reference bitmap.
  void expectScreenIsReference() {
    const std::vector<uint8_t> screen = output->screenPixels();
    ASSERT_EQ(screen.size(), size_t(kWidth) * kHeight * 4);
    std::vector<BYTE> want(screen.size());
    ASSERT_EQ(reference.GetBitmapBits(DWORD(want.size()), want.data()), want.size());
    int wrong = 0;
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) {
        const size_t i = (size_t(y) * kWidth + size_t(x)) * 4;
        if (screen[i] == want[i] && screen[i + 1] == want[i + 1] && screen[i + 2] == want[i + 2] &&
            screen[i + 3] == 255)
          continue;
        if (++wrong <= 3)
          ADD_FAILURE() << "pixel " << x << "," << y << " is " << int(screen[i + 2]) << "," << int(screen[i + 1])
                        << "," << int(screen[i]) << " (a " << int(screen[i + 3]) << "), not " << int(want[i + 2])
                        << "," << int(want[i + 1]) << "," << int(want[i]);
      }
    EXPECT_EQ(wrong, 0);
  }

  // One frame on the surface and on the reference; then copied, presented and compared.
  void run(CD3DSurfaceStimqv* s, const Frame& f) {
    SCOPED_TRACE(f.what);
    CDC* dc = s->getDC(f.releaseFirst, f.discard);
    ASSERT_NE(dc, nullptr);
    // A context queried anew with discard starts black; any other holds the surface's pixels.
    if (f.releaseFirst && f.discard) referenceDc.FillSolidRect(&kWhole, RGB(0, 0, 0));
    f.draw(*dc);
    f.draw(referenceDc);
    ASSERT_EQ(s->releaseDC(f.stated ? &*f.stated : nullptr), 1);
    EXPECT_EQ(text(s->getDxgiSurface(0)->lastUpload()), text(f.uploads));
    ASSERT_EQ(presenter.blitOffScrnSurfce2DDVS(s), 1);
    ASSERT_EQ(presenter._06present(), S_OK);
    expectScreenIsReference();
  }

  std::unique_ptr<CStimHeadlessOutput> output;
  CWnd window;
  CSwapFlipClock immediate;
  CD3Dstimqv presenter;
  CBitmap reference;
  CDC referenceDc;
};

TEST_F(GdiSurfaceUploadTest, ScreenMatchesTheDrawingAndOnlyChangesGoUp) {
  for (const Case& c : cases()) {
    SCOPED_TRACE(c.name);
    CD3DSurfaceStimqv* s = presenter.getOffScreenSurface(0, 0);
    ASSERT_NE(s, nullptr);
    run(s, Frame{"base picture", 1, 1, drawBase, {}, {kWhole}});
    for (const Frame& f : c.frames) run(s, f);
    EXPECT_EQ(presenter.releaseOffScreenSurface(s), 1);
  }
}

// The frames of every case one after another on one surface: each starts from what the cases
// before left, so partial and whole uploads follow each other in many orders.
TEST_F(GdiSurfaceUploadTest, MixedFramesOnOneSurface) {
  CD3DSurfaceStimqv* s = presenter.getOffScreenSurface(0, 0);
  ASSERT_NE(s, nullptr);
  run(s, Frame{"base picture", 1, 1, drawBase, {}, {kWhole}});
  for (int round = 0; round < 2; ++round)
    for (const Case& c : cases()) {
      SCOPED_TRACE(c.name);
      for (Frame f : c.frames) {
        f.uploads.clear();  // what goes up depends on the frames before; only the screen counts
        CDC* dc = s->getDC(f.releaseFirst, f.discard);
        ASSERT_NE(dc, nullptr);
        if (f.releaseFirst && f.discard) referenceDc.FillSolidRect(&kWhole, RGB(0, 0, 0));
        f.draw(*dc);
        f.draw(referenceDc);
        ASSERT_EQ(s->releaseDC(f.stated ? &*f.stated : nullptr), 1);
        ASSERT_EQ(presenter.blitOffScrnSurfce2DDVS(s), 1);
        ASSERT_EQ(presenter._06present(), S_OK);
        SCOPED_TRACE(f.what);
        expectScreenIsReference();
      }
    }
}

// The back buffer's context: after a fill, after a copy, and again with nothing new, the screen
// holds the fill or the copy with the drawing over it; fills in the colour of the one before, in
// black and in another colour, with the bar moving, leave nothing of the bars before.
TEST_F(GdiSurfaceUploadTest, BackBufferDrawingAfterFillsAndCopies) {
  CD3DSurfaceStimqv* s = presenter.getOffScreenSurface(0, 0);
  ASSERT_NE(s, nullptr);
  CDC* sdc = s->getDC(1, 1);
  ASSERT_NE(sdc, nullptr);
  drawBase(*sdc);
  s->releaseDC();
  const CRect bar(20, 80, 300, 90), high(5, 3, 60, 40), low(250, 150, 320, 200);
  const COLORREF grey = RGB(90, 80, 70), black = RGB(0, 0, 0), blue = RGB(10, 20, 200);
  struct Step {
    const char* what;
    enum { Fill, Copy, None } before;
    bool stated;  // the handle given back with the bar as its dirty rectangle
    COLORREF fill;
    CRect bar;
  };
  const Step steps[] = {
      {"after a fill", Step::Fill, false, grey, bar},
      {"after a copy", Step::Copy, false, grey, bar},
      {"again", Step::None, false, grey, bar},
      {"a fill again", Step::Fill, false, grey, bar},
      {"a copy, the bar stated", Step::Copy, true, grey, bar},
      {"a fill, the bar stated", Step::Fill, true, grey, bar},
      {"the same fill, the bar elsewhere", Step::Fill, false, grey, high},
      {"the same fill, the bar elsewhere and stated", Step::Fill, true, grey, low},
      {"a black fill", Step::Fill, false, black, bar},
      {"a black fill, the bar elsewhere", Step::Fill, false, black, high},
      {"a black fill, the bar stated", Step::Fill, true, black, low},
      {"another colour", Step::Fill, false, blue, bar},
      {"another colour, the bar elsewhere", Step::Fill, false, blue, low},
      {"a copy over it", Step::Copy, false, blue, high},
      {"the colour again after the copy", Step::Fill, false, blue, bar},
      {"black again", Step::Fill, false, black, low},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    if (step.before == Step::Fill) {
      ASSERT_EQ(presenter.fillDDBacksurface(step.fill, nullptr), 1);
      referenceDc.FillSolidRect(&kWhole, step.fill);
    } else if (step.before == Step::Copy) {
      ASSERT_EQ(presenter.blitOffScrnSurfce2DDVS(s), 1);
      drawBase(referenceDc);
    }
    if (step.stated) {
      const HDC hdc = presenter.getBackbuffSurfaceHdc();
      ASSERT_NE(CDC::FromHandle(hdc), nullptr);
      CDC::FromHandle(hdc)->FillSolidRect(&step.bar, RGB(255, 255, 255));
      CRect dirty = step.bar;
      EXPECT_EQ(presenter.releaseBackbuffSurfaceHdc(&dirty), 1);
    } else {
      CDC* dc = presenter.getDCback(1);
      ASSERT_NE(dc, nullptr);
      dc->FillSolidRect(&step.bar, RGB(255, 255, 255));
      EXPECT_EQ(presenter.releaseDCback(), 1);
    }
    referenceDc.FillSolidRect(&step.bar, RGB(255, 255, 255));
    ASSERT_EQ(presenter._06present(), S_OK);
    expectScreenIsReference();
  }
}

// A texture has one GDI surface while it is held: a second query finds the same one.
TEST_F(GdiSurfaceUploadTest, OneGdiSurfacePerTexture) {
  CD3DSurfaceStimqv* s = presenter.getOffScreenSurface(0, 0);
  ASSERT_NE(s, nullptr);
  HRESULT hr = E_FAIL;
  const std::shared_ptr<CD3DGdiSurface> a = CD3DGdiSurface::forTexture(s->texture(), &hr);
  EXPECT_EQ(hr, S_OK);
  EXPECT_EQ(CD3DGdiSurface::forTexture(s->texture(), nullptr), a);
  EXPECT_EQ(s->getDxgiSurface(1), a.get());
  CD3DSurfaceStimqv* other = presenter.getOffScreenSurface(0, 0);
  EXPECT_NE(other->getDxgiSurface(0), a.get());
}

}  // namespace
