// The presenter on a headless output: GDI drawing on surfaces and on the back buffer, copies,
// fills and presents read back from the output's pixels, the failure paths and their texts.
#include "stimulus/d3d/D3Dstim.h"

#include "stimulus/d3d/StimOutput.h"

#include "afxui/DC.h"
#include "afxui/Wnd.h"
#include "afxui/WndClass.h"
#include "testsupport/TestSupport.h"

#include <QGuiApplication>
#include <QScreen>

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// One screen pixel in the byte order of screenPixels(), blue first. The defaulted comparison
// covers alpha as well, so a pixel of the right colour whose alpha is not 255 still differs from
// what bgraOf gives.
struct Bgra {
  uint8_t b, g, r, a;
  bool operator==(const Bgra&) const = default;
};
// GoogleTest finds this operator when it prints a failed comparison. The casts to int are needed
// because a uint8_t would be streamed as a character.
std::ostream& operator<<(std::ostream& os, const Bgra& p) {
  return os << "(b " << int(p.b) << ", g " << int(p.g) << ", r " << int(p.r) << ", a " << int(p.a) << ")";
}
// A COLORREF keeps red in its low byte, so the order turns round here: RGB(250, 128, 3) becomes b
// 3, g 128, r 250. The top byte of c is dropped and alpha is set to 255, the value an opaque
// screen pixel must have.
Bgra bgraOf(COLORREF c) { return {GetBValue(c), GetGValue(c), GetRValue(c), 255}; }

// A presenter on a stimulus window of the given size, presenting into a headless output.
class PresenterTest : public ::testing::Test {
 protected:
  // The output, the window and the expected back buffer share this one size. The window is a bare
  // WS_POPUP, so its client area has the same size as the window itself.
  static constexpr int kWidth = 1920;
  static constexpr int kHeight = 1080;

  // The order matters: the provider has to be current before initStimStandard, which fails without
  // one, and the window must exist because it is handed to that call. If no output can be made,
  // the test body is skipped, but GoogleTest still runs TearDown, so cleaning has to work on a
  // presenter that was never initialised.
  void SetUp() override {
    std::string reason;
    output = CStimHeadlessOutput::create(kWidth, kHeight, &reason);
    if (!output) GTEST_SKIP() << "no OpenGL context: " << reason;
    d3d11gl::setCurrentProvider(output.get());
    ASSERT_TRUE(window.CreateEx(0, AfxRegisterWndClass(0), CString("stimulus").GetString(), WS_POPUP, 0, 0, kWidth,
                                kHeight, nullptr, 0));
    // Frames on screen at once: these tests are about pixels, not timing.
    presenter.setFlipClock(&immediate);
    ASSERT_EQ(presenter.initStimStandard(nullptr, &window, true), S_OK);
  }
  // The presenter lets go of its device while the provider is still current. Only then is the
  // provider cleared, so that no pointer to the output is left behind when the fixture destroys
  // it.
  void TearDown() override {
    presenter.cleanStimStandard();
    d3d11gl::setCurrentProvider(nullptr);
  }

  // Rows lie top down without padding, four bytes to a pixel: (3, 3) starts at byte (3 * 1920 + 3)
  // * 4 = 23052. Nothing is checked here, so x and y must lie within the screen and the vector
  // must hold all of it.
  Bgra screenAt(const std::vector<uint8_t>& screen, int x, int y) const {
    const uint8_t* p = screen.data() + (size_t(y) * kWidth + size_t(x)) * 4;
    return {p[0], p[1], p[2], p[3]};
  }
  // Every pixel of the screen: `inside` within the rectangle, `outside` elsewhere.
  void expectScreen(const CRect& r, COLORREF inside, COLORREF outside) {
    // One read serves the whole loop. A wrong size stops this helper before screenAt can run past
    // the end of the vector.
    const std::vector<uint8_t> screen = output->screenPixels();
    ASSERT_EQ(screen.size(), size_t(kWidth) * kHeight * 4);
    int wrong = 0;
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) {
        // PtInRect leaves out the right and bottom edges, as FillSolidRect does: for a rectangle
        // 660, 100, 1260, 400 the last pixel inside is 1259, 399.
        const Bgra want = bgraOf(r.PtInRect(CPoint(x, y)) ? inside : outside);
        const Bgra got = screenAt(screen, x, y);
        // The count goes up for each differing pixel, but only the first three are printed. A
        // wholly wrong screen would otherwise report 2073600 failures.
        if (got != want && ++wrong <= 3) ADD_FAILURE() << "pixel " << x << "," << y << " is " << got << ", not " << want;
      }
    EXPECT_EQ(wrong, 0);
  }

  // Members are destroyed in reverse order, so the presenter goes before the clock and the window
  // it was given pointers to, and the output goes last. Keep the presenter at the end.
  std::unique_ptr<CStimHeadlessOutput> output;
  CWnd window;
  CSwapFlipClock immediate;
  CD3Dstimqv presenter;
};

TEST_F(PresenterTest, OffScreenSurfaceHasTheBackBufferSize) {
  int w = 0, h = 0;
  ASSERT_EQ(presenter.getPresntSize(&w, &h), 1);
  EXPECT_EQ(w, kWidth);
  EXPECT_EQ(h, kHeight);
  // The 100 by 100 asked for does not count: the surface comes back as 1920 by 1080, a size the
  // copy to the back buffer accepts.
  CD3DSurfaceStimqv* s = presenter.getOffScreenSurface(100, 100);
  ASSERT_NE(s, nullptr);
  ASSERT_EQ(s->getSurfaceSize(&w, &h), 1);
  EXPECT_EQ(w, kWidth);
  EXPECT_EQ(h, kHeight);
  // The two size queries treat null differently: the surface accepts missing pointers and still
  // reports 1, while the presenter returns 0 as soon as one of them is missing.
  EXPECT_EQ(s->getSurfaceSize(nullptr, nullptr), 1);
  EXPECT_EQ(presenter.getPresntSize(&w, nullptr), 0);
}

// The Fast path: a surface drawn through its DC before the run, copied and presented.
TEST_F(PresenterTest, SurfaceDrawnThroughItsContextIsWhatIsPresented) {
  CD3DSurfaceStimqv* s = presenter.getOffScreenSurface(0, 0);
  ASSERT_NE(s, nullptr);
  CDC* dc = s->getDC(1, 1);
  ASSERT_NE(dc, nullptr);
  const CRect square(660, 100, 1260, 400);
  dc->FillSolidRect(0, 0, kWidth, kHeight, RGB(10, 20, 30));
  dc->FillSolidRect(&square, RGB(250, 128, 3));
  EXPECT_EQ(s->releaseDC(), 1);
  // The first call gave the context back, so this one finds none out and reports 0.
  EXPECT_EQ(s->releaseDC(), 0);
  // The screen still shows the cleared back buffer until the copy.
  ASSERT_EQ(presenter.fillDDBacksurface(RGB(0, 0, 0), nullptr), 1);
  // The black fill just before makes a copy that did nothing visible: neither expected colour is
  // black, and expectScreen looks at all pixels.
  ASSERT_EQ(presenter.blitOffScrnSurfce2DDVS(s), 1);
  ASSERT_EQ(presenter._06present(), S_OK);
  expectScreen(square, RGB(250, 128, 3), RGB(10, 20, 30));
}

// With discard FALSE the surface's own pixels come back into the context; with discard the
// drawing starts from whatever the context held.
TEST_F(PresenterTest, SurfaceContextWithoutDiscardKeepsItsPixels) {
  CD3DSurfaceStimqv* s = presenter.getOffScreenSurface(0, 0);
  ASSERT_NE(s, nullptr);
  CDC* dc = s->getDC(1, 1);
  ASSERT_NE(dc, nullptr);
  // Blue is the stale picture. It must not be seen at the end, so any blue pixel on screen means
  // the context kept its old memory instead of the texture's pixels.
  dc->FillSolidRect(0, 0, kWidth, kHeight, RGB(0, 0, 255));
  s->releaseDC();
  // Another texture's pixels put under the surface, then drawn on without discarding.
  CD3DSurfaceStimqv* other = presenter.getOffScreenSurface(0, 0);
  CDC* odc = other->getDC(1, 1);
  odc->FillSolidRect(0, 0, kWidth, kHeight, RGB(0, 255, 0));
  other->releaseDC();
  // This copy changes the texture behind the context's back: the texture is green now, while the
  // last drawing made through the context was blue.
  presenter.immediateContext()->CopyResource(s->texture(), other->texture());
  s->getDxgiSurface(1);
  // Neither release-first nor discard is asked for, so the green has to be brought into the
  // context before drawing. The release then sends up green with a red 10 by 10 corner.
  dc = s->getDC(0, 0);
  ASSERT_NE(dc, nullptr);
  dc->FillSolidRect(0, 0, 10, 10, RGB(255, 0, 0));
  s->releaseDC();
  ASSERT_EQ(presenter.blitOffScrnSurfce2DDVS(s), 1);
  ASSERT_EQ(presenter._06present(), S_OK);
  expectScreen(CRect(0, 0, 10, 10), RGB(255, 0, 0), RGB(0, 255, 0));
}

// The Safe path: the back buffer's context holds what the back buffer shows (a fill, a copy),
// and what is drawn on it is presented.
TEST_F(PresenterTest, BackBufferContextDrawsOnWhatTheBackBufferHolds) {
  struct Case {
    const char* name;
    bool fromCopy;
  };
  // Both ways of preparing the back buffer leave the same plain colour, so one expectation serves
  // both. The second round also has to cover the white bar left by the first.
  for (const Case& c : {Case{"after a fill", false}, Case{"after a copy", true}}) {
    SCOPED_TRACE(c.name);
    if (c.fromCopy) {
      CD3DSurfaceStimqv* s = presenter.getOffScreenSurface(0, 0);
      CDC* sdc = s->getDC(1, 1);
      ASSERT_NE(sdc, nullptr);
      sdc->FillSolidRect(0, 0, kWidth, kHeight, RGB(90, 80, 70));
      s->releaseDC();
      ASSERT_EQ(presenter.blitOffScrnSurfce2DDVS(s), 1);
      // The surface goes away before the back buffer is drawn on, which shows that the copy does
      // not depend on its source afterwards.
      EXPECT_EQ(presenter.releaseOffScreenSurface(s), 1);
    } else {
      ASSERT_EQ(presenter.fillDDBacksurface(RGB(90, 80, 70), nullptr), 1);
    }
    CDC* dc = presenter.getDCback(0);
    ASSERT_NE(dc, nullptr);
    // Asking again while the context is out gives the same context, not a second one. One
    // releaseDCback is therefore enough, and the next one returns 0.
    EXPECT_EQ(presenter.getDCback(0), dc);
    const CRect bar(100, 500, 1800, 520);
    dc->FillSolidRect(&bar, RGB(255, 255, 255));
    // No present while the context is out.
    EXPECT_EQ(presenter._06present(), DXGI_ERROR_INVALID_CALL);
    EXPECT_EQ(presenter.releaseDCback(), 1);
    EXPECT_EQ(presenter.releaseDCback(), 0);
    // The refused present must leave the drawing alone: the bar was drawn before it and has to
    // appear now.
    ASSERT_EQ(presenter._06present(), S_OK);
    expectScreen(bar, RGB(255, 255, 255), RGB(90, 80, 70));
  }
}

TEST_F(PresenterTest, BackBufferContextWithReleaseFirstGivesTheFirstOneBack) {
  ASSERT_EQ(presenter.fillDDBacksurface(RGB(0, 0, 0), nullptr), 1);
  // Release-first is allowed when no context is out; it then simply hands one out.
  CDC* first = presenter.getDCback(1);
  ASSERT_NE(first, nullptr);
  first->FillSolidRect(0, 0, 50, 50, RGB(1, 2, 3));
  // Here release-first has work to do: it gives the first context back, which sends its square up.
  // The pointer in first is not used after this.
  CDC* second = presenter.getDCback(1);
  ASSERT_NE(second, nullptr);
  // The first context's drawing reached the back buffer when it was given back.
  second->FillSolidRect(50, 0, 50, 50, RGB(1, 2, 3));
  presenter.releaseDCback();
  ASSERT_EQ(presenter._06present(), S_OK);
  // The two 50 by 50 squares touch and make one 100 by 50 rectangle. If either drawing were lost,
  // its half would be black.
  expectScreen(CRect(0, 0, 100, 50), RGB(1, 2, 3), RGB(0, 0, 0));
}

TEST_F(PresenterTest, FillTakesTheColourRefBytesAsRedGreenBlue) {
  // Single channels show a swap of red and blue, and 0x00123456 shows the full order: red 0x56,
  // green 0x34, blue 0x12. The last value has only its top byte set and must come out as opaque
  // black.
  const COLORREF colours[] = {0x000000FF, 0x0000FF00, 0x00FF0000, 0x00808080, 0x00123456, 0xFF000000};
  for (COLORREF c : colours) {
    SCOPED_TRACE(c);
    ASSERT_EQ(presenter.fillDDBacksurface(c, nullptr), 1);
    ASSERT_EQ(presenter._06present(), S_OK);
    const std::vector<uint8_t> screen = output->screenPixels();
    EXPECT_EQ(screenAt(screen, 0, 0), bgraOf(c & 0xFFFFFF));
    // The first and the last pixel stand for the whole fill; expectScreen would compare the full
    // screen for each colour.
    EXPECT_EQ(screenAt(screen, kWidth - 1, kHeight - 1), bgraOf(c & 0xFFFFFF));
  }
}

TEST_F(PresenterTest, CopyRefusesWhatDoesNotFitTheBackBuffer) {
  EXPECT_EQ(presenter.blitOffScrnSurfce2DDVS(nullptr), 0);
  // A solid-colour surface is smaller and of another format.
  CD3DSurfaceStimqv* solid = presenter.getOffScreenSurface(0, 0);
  ASSERT_EQ(solid->makeSurface2color(presenter.device(), RGB(1, 2, 3), 64, 32), S_OK);
  EXPECT_EQ(presenter.blitOffScrnSurfce2DDVS(solid), 0);
  // A surface whose context is out is not copied.
  CD3DSurfaceStimqv* s = presenter.getOffScreenSurface(0, 0);
  // The same surface is refused with its context out and accepted after releaseDC, so the open
  // context alone causes the refusal, not size or format.
  ASSERT_NE(s->getDC(1, 1), nullptr);
  EXPECT_EQ(presenter.blitOffScrnSurfce2DDVS(s), 0);
  s->releaseDC();
  EXPECT_EQ(presenter.blitOffScrnSurfce2DDVS(s), 1);
}

TEST_F(PresenterTest, SolidColourSurfaceHoldsTheColourAsRgbaBytes) {
  CD3DSurfaceStimqv* s = presenter.getOffScreenSurface(0, 0);
  // The four bytes all differ, so each can be followed: red 0x56 comes first, then 0x34 and 0x12.
  // The top byte 0xAA must not turn up as alpha, which is expected to be 0.
  ASSERT_EQ(s->makeSurface2color(presenter.device(), 0xAA123456, 8, 4), S_OK);
  ASSERT_NE(s->shaderResourceView(), nullptr);
  int w = 0, h = 0;
  ASSERT_EQ(s->getSurfaceSize(&w, &h), 1);
  EXPECT_EQ(w, 8);
  EXPECT_EQ(h, 4);
  // The processor reads the pixels through a staging texture. CopyResource needs matching size and
  // format, so this description repeats the surface's 8 by 4 and R8G8B8A8.
  const D3D11_TEXTURE2D_DESC d{8, 4, 1, 1, DXGI_FORMAT_R8G8B8A8_UNORM, {1, 0}, D3D11_USAGE_STAGING, 0,
                               D3D11_CPU_ACCESS_READ, 0};
  ComPtr<ID3D11Texture2D> staging;
  ASSERT_EQ(presenter.device()->CreateTexture2D(&d, nullptr, staging.GetAddressOf()), S_OK);
  presenter.immediateContext()->CopyResource(staging.Get(), s->texture());
  D3D11_MAPPED_SUBRESOURCE m{};
  ASSERT_EQ(presenter.immediateContext()->Map(staging.Get(), 0, D3D11_MAP_READ, 0, &m), S_OK);
  const auto* p = static_cast<const uint8_t*>(m.pData);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 8; ++x) {
      // Rows are stepped by RowPitch because the driver may pad them beyond the 8 * 4 = 32 bytes
      // of pixels.
      const uint8_t* q = p + size_t(y) * m.RowPitch + size_t(x) * 4;
      EXPECT_EQ(q[0], 0x56);
      EXPECT_EQ(q[1], 0x34);
      EXPECT_EQ(q[2], 0x12);
      EXPECT_EQ(q[3], 0x00);
    }
  presenter.immediateContext()->Unmap(staging.Get(), 0);
  // Not a GDI surface: no context.
  EXPECT_EQ(s->getDC(1, 1), nullptr);
}

TEST_F(PresenterTest, OffScreenSurfacesAreOwnedByThePresenter) {
  CD3DSurfaceStimqv* a = presenter.getOffScreenSurface(0, 0);
  CD3DSurfaceStimqv* b = presenter.getOffScreenSurface(0, 0);
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  // This surface was not handed out by the presenter, so the presenter refuses to release it, just
  // as it refuses null.
  CD3DSurfaceStimqv stranger;
  EXPECT_EQ(presenter.releaseOffScreenSurface(&stranger), 0);
  EXPECT_EQ(presenter.releaseOffScreenSurface(nullptr), 0);
  EXPECT_EQ(presenter.releaseOffScreenSurface(a), 1);
  // After a release the caller's pointer is good for nothing but this lookup, which no longer
  // finds it and returns 0.
  EXPECT_EQ(presenter.releaseOffScreenSurface(a), 0);
  // A surface with a context out is destroyed cleanly with the rest.
  ASSERT_NE(b->getDC(1, 1), nullptr);
  // Success is 0 here, whereas releaseOffScreenSurface reports success with 1.
  EXPECT_EQ(presenter.releaseAllOffScreenSurface(), 0);
  EXPECT_EQ(presenter.releaseOffScreenSurface(b), 0);
}

TEST_F(PresenterTest, SyncIntervalIsClampedAndVerticalSyncOffPresentsAtOnce) {
  struct Case {
    UINT member;
    int vsync;
    UINT used;
  };
  // With vertical sync on, the member is held between 1 and 4: 0 is raised to 1, 3 stays, and 9
  // drops to 4. With it off, the interval used is 0 whatever the member says, here 2.
  const Case cases[] = {{0, 1, 1}, {1, 1, 1}, {3, 1, 3}, {9, 1, 4}, {2, 0, 0}};
  // Stands in for the flip clock and notes the interval it was asked to wait for. It starts at 99,
  // which no case expects, so a first present that skipped the clock would be noticed.
  struct Recorder : CStimFlipClock {
    unsigned last = 99;
    // The comma expression stores the interval and returns 0 at once, so the present does not
    // wait.
    uint64_t waitFlip(unsigned interval) override { return last = interval, 0; }
  } recorder;
  presenter.setFlipClock(&recorder);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "member " << c.member << ", vsync " << c.vsync);
    presenter.setSyncInterval(c.member);
    presenter.setVerticalSync(c.vsync);
    ASSERT_EQ(presenter._06present(), S_OK);
    EXPECT_EQ(recorder.last, c.used);
    // The getter is compared only with vertical sync on; with it off, the test leaves its value
    // open.
    if (c.vsync) {
      EXPECT_EQ(presenter.syncInterval(), c.used);
    }
  }
  // The recorder is a local of this test and is gone before TearDown runs, so the presenter must
  // not keep its address.
  presenter.setFlipClock(nullptr);
}

TEST_F(PresenterTest, ReadinessFollowsTheDevice) {
  CWnd other;
  // Null asks about the device alone. A window is accepted only if it is the one given to
  // initStimStandard.
  EXPECT_EQ(presenter.isD3DReady(nullptr), 1);
  EXPECT_EQ(presenter.isD3DReady(&window), 1);
  EXPECT_EQ(presenter.isD3DReady(&other), 0);
  // TearDown calls cleanStimStandard again, so it must also work when everything has already been
  // let go.
  EXPECT_EQ(presenter.cleanStimStandard(), 1);
  EXPECT_EQ(presenter.isD3DReady(nullptr), 0);
  EXPECT_EQ(presenter.fillDDBacksurface(RGB(1, 1, 1), nullptr), 0);
  EXPECT_EQ(presenter.getOffScreenSurface(0, 0), nullptr);
}

// The test present notes what it finds: a hidden stimulus window is occluded, a shown one adds
// nothing; nothing is presented either way.
TEST_F(PresenterTest, PresentTestNotesAnOccludedWindowAndNothingForAShownOne) {
  ASSERT_EQ(presenter.fillDDBacksurface(RGB(0, 0, 255), nullptr), 1);
  ASSERT_EQ(presenter._06present(), S_OK);
  // Blue is on screen and red now waits in the back buffer. If a test present showed anything, the
  // pixel read at the end would be red instead of blue.
  ASSERT_EQ(presenter.fillDDBacksurface(RGB(255, 0, 0), nullptr), 1);
  ASSERT_FALSE(window.IsWindowVisible());
  EXPECT_EQ(presenter.handPossibleLostDevice(), DXGI_STATUS_OCCLUDED);
  EXPECT_EQ(presenter.lastResult(), DXGI_STATUS_OCCLUDED);
  EXPECT_EQ(presenter.statusText(), CString("\nD3D occluded, not visible!\n"));
  window.ShowWindow(SW_SHOW);
  EXPECT_EQ(presenter.handPossibleLostDevice(), S_OK);
  // The text grows by appending: the S_OK result adds nothing, and the next occluded one puts a
  // second copy after the first.
  EXPECT_EQ(presenter.statusText(), CString("\nD3D occluded, not visible!\n"));
  window.ShowWindow(SW_HIDE);
  EXPECT_EQ(presenter.handPossibleLostDevice(), DXGI_STATUS_OCCLUDED);
  EXPECT_EQ(presenter.statusText(), CString("\nD3D occluded, not visible!\n\nD3D occluded, not visible!\n"));
  EXPECT_EQ(screenAt(output->screenPixels(), 3, 3), bgraOf(RGB(0, 0, 255))) << "a test present shows nothing";
}

// The chain is the window's flip chain as DXGI 1.2 makes it: client size, two BGRA buffers,
// no scaling, GDI compatible, on a device whose frame latency is 1.
TEST_F(PresenterTest, TheSwapChainIsTheWindowsFlipChainWithAFrameLatencyOfOne) {
  // This is the description that was asked for. Width and height of 0 mean the window's client
  // size, and GetDesc1 below gives what DXGI made of it, 1920 by 1080.
  const DXGI_SWAP_CHAIN_DESC1& d = presenter.swapChainDesc();
  EXPECT_EQ(d.Width, 0u);
  EXPECT_EQ(d.Height, 0u);
  EXPECT_EQ(d.Format, DXGI_FORMAT_B8G8R8A8_UNORM);
  EXPECT_FALSE(d.Stereo);
  EXPECT_EQ(d.BufferUsage, DXGI_USAGE_RENDER_TARGET_OUTPUT);
  EXPECT_EQ(d.BufferCount, 2u);
  EXPECT_EQ(d.Scaling, DXGI_SCALING_NONE);
  EXPECT_EQ(d.SwapEffect, DXGI_SWAP_EFFECT_FLIP_SEQUENTIAL);
  EXPECT_EQ(d.AlphaMode, DXGI_ALPHA_MODE_UNSPECIFIED);
  EXPECT_EQ(d.Flags, DXGI_SWAP_CHAIN_FLAG_GDI_COMPATIBLE);
  ASSERT_TRUE(presenter.swapChain());
  DXGI_SWAP_CHAIN_DESC1 made{};
  ASSERT_EQ(presenter.swapChain()->GetDesc1(&made), S_OK);
  EXPECT_EQ(made.Width, UINT(kWidth));
  EXPECT_EQ(made.Height, UINT(kHeight));
  DXGI_SWAP_CHAIN_DESC basic{};
  presenter.swapChain()->GetDesc(&basic);
  EXPECT_EQ(basic.OutputWindow, window.GetSafeHwnd());
  EXPECT_TRUE(basic.Windowed);
  ComPtr<IDXGIDevice4> dxgi;
  // The ComPtr takes a reference of its own on the borrowed device pointer and drops it at the end
  // of the test.
  ComPtr<ID3D11Device> device(presenter.device());
  ASSERT_EQ(device.As(&dxgi), S_OK);
  UINT latency = 0;
  ASSERT_EQ(dxgi->GetMaximumFrameLatency(&latency), S_OK);
  EXPECT_EQ(latency, 1u);
  // The factory is the adapter's parent.
  ASSERT_TRUE(presenter.adapter());
  ComPtr<IDXGIFactory2> parent;
  // GetParent returns a pointer with a reference added; parent owns it and releases it.
  ASSERT_EQ(presenter.adapter()->GetParent(__uuidof(IDXGIFactory2), reinterpret_cast<void**>(parent.GetAddressOf())),
            S_OK);
  EXPECT_EQ(parent.Get(), presenter.factory());
}

TEST_F(PresenterTest, ResizeKeepsTheWindowSizeAndARenderTarget) {
  EXPECT_EQ(presenter.resizeSwnpChain4Wnd(), S_OK);
  int w = 0, h = 0;
  ASSERT_EQ(presenter.getPresntSize(&w, &h), 1);
  EXPECT_EQ(w, kWidth);
  EXPECT_EQ(h, kHeight);
  // The fill needs a usable target, so filling and presenting after the resize prove that the
  // buffers were made again, not just that the size is right.
  ASSERT_EQ(presenter.fillDDBacksurface(RGB(7, 8, 9), nullptr), 1);
  ASSERT_EQ(presenter._06present(), S_OK);
  EXPECT_EQ(screenAt(output->screenPixels(), 5, 5), bgraOf(RGB(7, 8, 9)));
}

TEST_F(PresenterTest, AdapterEnumerationChoosesTheLayersAdapter) {
  EXPECT_EQ(presenter.SetupHardware(nullptr), 1);
  EXPECT_EQ(presenter.enumerationMethod(), 2);
  EXPECT_EQ(presenter.orderedFlag(), 1);
  EXPECT_EQ(presenter.adapterChosen(), 1);
  EXPECT_EQ(presenter.chosenAdapterIndex(), 0);
  ASSERT_EQ(presenter.adapters().size(), 1u);
  // This reference points into the presenter's list, and o below points into this record. Both are
  // used only before SetupHardware runs again and builds the list anew.
  const D3DStimAdapterInfo& a = presenter.adapters()[0];
  EXPECT_NE(a.desc.Description[0], 0);
  EXPECT_EQ(presenter.adapter(), a.adapter.Get());
  // Its outputs are the screens, each with the modes of R8G8B8A8 (count, then array).
  ASSERT_TRUE(qGuiApp);
  ASSERT_EQ(a.outputs.size(), size_t(QGuiApplication::screens().size()));
  const D3DStimOutputInfo& o = a.outputs[0];
  const QRect g = QGuiApplication::primaryScreen()->geometry();
  EXPECT_EQ(o.desc.DesktopCoordinates.right - o.desc.DesktopCoordinates.left, g.width());
  EXPECT_TRUE(o.desc.AttachedToDesktop);
  ASSERT_EQ(o.modeCount, 1u);
  ASSERT_TRUE(o.modes);
  EXPECT_EQ(o.modes[0].Format, DXGI_FORMAT_R8G8B8A8_UNORM);
  EXPECT_EQ(o.modes[0].Width, UINT(g.width()));
  EXPECT_EQ(o.modes[0].Height, UINT(g.height()));
  // A second run starts again: the same single record.
  EXPECT_EQ(presenter.SetupHardware(nullptr), 1);
  EXPECT_EQ(presenter.cleanAdapterInfo(), 0);
  EXPECT_TRUE(presenter.adapters().empty());
  // Without a factory nothing is found: the states of the start stay.
  d3d11gl::setCurrentProvider(nullptr);
  // The earlier success must not linger: the failed run puts the method back from 2 to 0, the
  // ordered flag from 1 to -1 and the chosen mark from 1 to 0.
  EXPECT_EQ(presenter.SetupHardware(nullptr), 0);
  EXPECT_EQ(presenter.enumerationMethod(), 0);
  EXPECT_EQ(presenter.orderedFlag(), -1);
  EXPECT_EQ(presenter.adapterChosen(), 0);
  EXPECT_TRUE(presenter.adapters().empty());
}

// Without a GL context the device cannot be made: string 1001, the failing result, and every
// later operation fails instead of drawing.
TEST(PresenterWithoutDevice, ShowsTheDeviceMessageAndFailsEveryOperation) {
  // The recorder catches the message box, so the test can count it and read its text without
  // anyone having to close it.
  testsupport::MessageBoxRecorder boxes;
  d3d11gl::setCurrentProvider(nullptr);
  CD3Dstimqv presenter;
  // The calls before initStimStandard check that an untouched presenter fails quietly: the count
  // of one box below includes them.
  EXPECT_EQ(presenter.isD3DReady(nullptr), 0);
  EXPECT_EQ(presenter.fillDDBacksurface(0x000000FF, nullptr), 0);
  const HRESULT hr = presenter.initStimStandard(nullptr, nullptr, false);
  EXPECT_TRUE(FAILED(hr));
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_EQ(boxes.last(),
            CString("Unable to create Direct3D Device.  Please make sure your desktop color depth is 16 or 32 bit."));
  EXPECT_EQ(presenter.getOffScreenSurface(0, 0), nullptr);
  EXPECT_EQ(presenter.fillDDBacksurface(0x000000FF, nullptr), 0);
  int w = -1, h = -1;
  EXPECT_EQ(presenter.getPresntSize(&w, &h), 0);
  EXPECT_EQ(presenter.getDCback(1), nullptr);
  EXPECT_EQ(presenter.blitOffScrnSurfce2DDVS(nullptr), 0);
  EXPECT_TRUE(FAILED(presenter._06present()));
  EXPECT_EQ(presenter.handPossibleLostDevice(), presenter.lastResult());
  // Here 1 means failure, unlike in the calls where 1 is success. It equals S_FALSE, so FAILED
  // would not catch it; compare with S_OK instead.
  EXPECT_EQ(presenter.resizeSwnpChain4Wnd(), 1);
  EXPECT_EQ(presenter.d3dBufText2DxgiSurface(), 1);
  EXPECT_EQ(presenter.isD3DReady(nullptr), 0);
}

TEST(PresenterMessages, ErrorCodesShowTheirTexts) {
  struct Case {
    // The code is kept unsigned because these values do not fit a signed HRESULT without
    // narrowing, which a braced list forbids. It is cast only for the call.
    uint32_t code;
    const char* text;
  };
  const Case cases[] = {
      {0x82000001u,
       "Could not initialize Direct3D. You may\nwant to check that the latest version of\nDirectX is correctly "
       "installed on your\nsystem.  Also make sure that this program\nwas compiled with header files that match\nthe "
       "installed DirectX DLLs."},
      {0x82000002u, "Generic application error. Enable\ndebug output for detailed information."},
      {0x82000003u, "Could not find any compatible Direct3D\ndevices."},
      {0x82000004u,
       "This sample cannot run in a desktop\nwindow with the current display settings.\nPlease change your desktop "
       "settings to a\n16- or 32-bit display mode and re-run this\nsample."},
      {0x82000005u, "No hardware-accelerated Direct3D devices\nwere found."},
      {0x82000006u, "This sample requires functionality that is\nnot available on your Direct3D hardware\naccelerator."},
      {0x82000007u,
       "Your Direct3D hardware accelerator cannot\nrender into a window.\nPress F2 while the app is running to see "
       "a\nlist of available devices and modes."},
      {0x82000008u,
       "Your Direct3D hardware accelerator cannot\nrender into a window with the current\ndesktop display "
       "settings.\nPress F2 while the app is running to see a\nlist of available devices and modes."},
      {0x82000009u,
       "This sample requires functionality that is\nnot available on your Direct3D hardware\naccelerator with the "
       "current desktop display\nsettings.\nPress F2 while the app is running to see a\nlist of available devices "
       "and modes."},
      {0x8200000Au, "A D3D object has a non-zero reference\ncount (meaning things were not properly\ncleaned up)."},
      {0x8200000Bu, "Could not load required media."},
      {0x8200000Cu, "Could not reset the Direct3D device."},
      {0x8200000Du,
       "Warning: Nothing will be rendered.\nThe reference rendering device was selected, but your\ncomputer only has "
       "a reduced-functionality reference device\ninstalled.  Install the DirectX SDK to get the full\nreference "
       "device.\n"},
      {0x8007000Eu, "Not enough memory."},
      {0x80004005u, "Generic application error. Enable\ndebug output for detailed information."},
  };
  testsupport::MessageBoxRecorder boxes;
  // The messages need no device, so this presenter is never initialised.
  CD3Dstimqv presenter;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.code);
    // DisplayErrorMsg hands back the code it was given, so a caller can show the text and return
    // the result in one step.
    EXPECT_EQ(uint32_t(presenter.DisplayErrorMsg(HRESULT(c.code), 0)), c.code);
    EXPECT_EQ(boxes.last(), CString(c.text));
    EXPECT_EQ(boxes.types().back(), UINT(MB_OK | MB_ICONWARNING));
    EXPECT_EQ(boxes.captions().back(), CString("D3DStim"));
  }
  // Each code shows exactly one box, 15 in all; a second box for any code would go unseen by the
  // checks of the last one.
  EXPECT_EQ(boxes.count(), std::size(cases));
}

TEST(PresenterReferences, CountUpAndDown) {
  CD3Dstimqv presenter;
  // The count starts at 0, and each call returns it as it stands after the change.
  EXPECT_EQ(presenter.addReference(), 1);
  EXPECT_EQ(presenter.addReference(), 2);
  EXPECT_EQ(presenter.removeReference(), 1);
  EXPECT_EQ(presenter.toggleFullscreen(), 0);
  EXPECT_EQ(presenter.releaseD3D(), 1);
}

}  // namespace
