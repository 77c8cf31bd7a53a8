// The engine's base object: its fields after construction, the display-mode list, the processor
// checks, the picking ray test and the surface DC and text entry points.
#include "render3d/d3d_11/Fmd3D.h"

#include "d3d11gl/GLContextProvider.h"

#include "afxui/Controls.h"
#include "afxui/DC.h"
#include "afxui/DialogTemplate.h"
#include "afxui/Monitor.h"
#include "afxui/Wnd.h"
#include "afxui/WndClass.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace DirectX;

namespace {

// The tests use the engine's base object without creating a device, so they cover what works
// before or without one: default fields, display modes, processor checks, ray picking and the
// surface DC. Screens and the OpenGL provider come from process-wide settings that a test replaces
// and puts back afterwards. The DC tests store a handle in the engine directly and then follow it
// through getDC, getHdc and the release calls, which return 1 when they had something to release
// and 0 otherwise.
TEST(Fmd3D, FieldsAfterConstructionHaveTheirDefaults) {
  CFmd3Dqv e;
  EXPECT_FALSE(e.m_pDxgiFactory1);
  EXPECT_FALSE(e.m_pDxgiFactory6);
  EXPECT_EQ(e.m_iAdapterChosen, 0);
  EXPECT_EQ(e.m_iAdapterListsFilled, -1);
  EXPECT_FALSE(e.m_pAdapter);
  EXPECT_FALSE(e.m_pAdapter1);
  EXPECT_FALSE(e.m_pAdapter4);
  EXPECT_EQ(e.m_iAdapterIndex, 0);
  EXPECT_EQ(e.m_iAdapterIndexGpuPreference, 0);
  EXPECT_TRUE(e.m_vAdapterInfo.empty());
  EXPECT_TRUE(e.m_vAdapterInfo1.empty());
  EXPECT_FALSE(e.m_pDxgiDevice);
  EXPECT_EQ(e.m_uCreateDeviceFlags, 0u);
  EXPECT_EQ(e.m_uNumFeatureLevels, 7u);
  EXPECT_EQ(e.m_uFeatureLevel, 0x1000u);
  EXPECT_EQ(e.m_iDeviceInterfaceLevel, 0);
  EXPECT_FALSE(e.m_pd3dDevice);
  EXPECT_FALSE(e.m_pImmediateContext);
  EXPECT_EQ(e.m_iSpare2, 1);
  EXPECT_FALSE(e.m_pSwapChain);
  EXPECT_FALSE(e.m_pSwapChain1);
  EXPECT_FALSE(e.m_pSwapChain3);
  EXPECT_EQ(e.m_sd.BufferDesc.Width, 0u);
  EXPECT_EQ(e.m_sd.BufferCount, 0u);
  EXPECT_EQ(e.m_sd1.Width, 0u);
  EXPECT_FALSE(e.m_pBackBuffer);
  EXPECT_FALSE(e.m_pDepthStencil);
  EXPECT_FALSE(e.m_pRenderTargetView);
  EXPECT_FALSE(e.m_pDepthStencilView);
  EXPECT_FALSE(e.m_pDepthStencilState);
  EXPECT_FALSE(e.m_pRasterizerState);
  EXPECT_EQ(e.m_iFillMode, 3);
  EXPECT_EQ(e.m_iCullMode, 1);
  EXPECT_EQ(e.m_iFrontCounterClockwise, 0);
  const float black[4] = {0.0f, 0.0f, 0.0f, 1.0f};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(e.m_fClearColor[i], black[i]) << i;
  EXPECT_EQ(e.m_pSurfaceCDC, nullptr);
  EXPECT_EQ(e.m_iSetting, 2);
  EXPECT_EQ(e.m_iSettings[0], 1);
  EXPECT_EQ(e.m_iSettings[1], 1);
  EXPECT_EQ(e.m_iSettings[2], 4);
  EXPECT_EQ(e.m_fDepthClear, 1.0f);
  EXPECT_EQ(e.m_uStencilClear, 0u);
  EXPECT_EQ(e.m_llSpare4, 0);
  EXPECT_EQ(e.m_pWnd, nullptr);
  EXPECT_EQ(e.m_rcWnd, CRect(0, 0, 0, 0));
  EXPECT_EQ(e.m_iVerticalSync, 0);
  EXPECT_EQ(e.m_iSyncInterval, 1);
  EXPECT_EQ(e.m_iQueryRefreshRate, 0);
  EXPECT_EQ(e.m_iCoreInitialised, 0);
  EXPECT_EQ(e.m_hr, 0);
  // The colour map is built by its own constructor.
  EXPECT_EQ(e.m_index2Color.intValueB, 1);
  // The expected value is read from a separately built map, so this check keeps holding if the
  // map's own table changes.
  EXPECT_EQ(e.m_index2Color.rgbaNpPositive[0][3], CM3DIndex2Colorqv().rgbaNpPositive[0][3]);
}

// The display modes come from the primary screen: the window system gives only its current mode.
class DisplayModes : public ::testing::Test {
 protected:
  // The combo box is a child window, so the parent has to exist first.
  void SetUp() override {
    ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(0), CString("p").GetString(), WS_POPUP, 0, 0, 200, 100,
                                nullptr, 0));
    ASSERT_TRUE(combo.Create(WS_CHILD | CBS_DROPDOWN, CRect(0, 0, 150, 80), &parent, 100));
  }
  // The test monitors are global; left in place, they would be seen by later tests.
  void TearDown() override { afxui::clearTestMonitors(); }
  std::vector<CString> lines() {
    std::vector<CString> out;
    for (int i = 0; i < combo.GetCount(); ++i) {
      CString s;
      combo.GetLBText(i, s);
      out.push_back(s);
    }
    return out;
  }
  // The parent is declared before the combo box so that it is destroyed after it.
  CWnd parent;
  CComboBox combo;
};

TEST_F(DisplayModes, ListsRegistryCurrentAndValidModeOfThePrimaryScreenAndSelectsTheCurrentOne) {
  // The second screen has another size and rate, so a line with 1280x1024 or 60Hertz would show
  // that the wrong screen was asked.
  afxui::setTestMonitors({{CRect(0, 0, 1920, 1080), CRect(0, 0, 1920, 1040), CString("\\\\.\\DISPLAY1"), 75},
                          {CRect(1920, 0, 3200, 1024), CRect(1920, 0, 3200, 1024), CString("\\\\.\\DISPLAY2"), 60}});
  // An entry left from earlier proves that the list is emptied before it is filled.
  combo.AddString("stale");
  CFmd3D e;
  EXPECT_EQ(e.getCurrentDisplayMode(combo), 1);
  // The numbers follow the mode indices of Win32's EnumDisplaySettings: -2 for the registry
  // settings, -1 for the current ones, and from 0 the modes the screen offers. With a single known
  // mode, all three lines show the same size and rate.
  EXPECT_EQ(lines(), (std::vector<CString>{"Registry Mode:-2 1920x1080 32Bit 75Hertz",
                                           "Current Mode:-1 1920x1080 32Bit 75Hertz",
                                           "Valid Mode:0 1920x1080 32Bit 75Hertz"}));
  EXPECT_EQ(combo.GetCurSel(), 1);
  // The box has an edit field of its own, so its text is checked as well as the selected index.
  CString text;
  combo.GetWindowText(text);
  EXPECT_EQ(text, CString("Current Mode:-1 1920x1080 32Bit 75Hertz"));
}

TEST_F(DisplayModes, WithoutAScreenTheListIsEmpty) {
  afxui::setTestMonitors({});
  combo.AddString("stale");
  CFmd3D e;
  // The result is 1 even though no mode was found, so a caller has to look at the number of
  // entries.
  EXPECT_EQ(e.getCurrentDisplayMode(combo), 1);
  EXPECT_EQ(combo.GetCount(), 0);
}

namespace {
// A provider without a GL context: enough for the factory, its adapter and the outputs.
class NoContextProvider final : public d3d11gl::GLContextProvider {
 public:
  // Whatever needs a context is answered with failure here, so the test below passes only while
  // the factory, adapter and output calls manage without OpenGL.
  bool makeCurrent() override { return false; }
  void* getProcAddress(const char*) override { return nullptr; }
  bool canPresent() const override { return false; }
  unsigned presentFramebuffer() const override { return 0; }
  d3d11gl::GLProfile profile() const override { return d3d11gl::GLProfile::Core; }
};
}  // namespace

// The rate of output 0's mode of that size, asked only with the switch on; 0/1 for a size no
// mode has and when no factory can be made.
TEST(Fmd3D, RefreshRateIsTheRateOfOutputZerosModeOfThatSize) {
  NoContextProvider provider;
  // The provider is a local object behind a global pointer, so the one registered before is kept
  // to be put back at the end.
  d3d11gl::GLContextProvider* const previous = d3d11gl::currentProvider();
  d3d11gl::setCurrentProvider(&provider);
  ComPtr<IDXGIFactory1> factory;
  ASSERT_TRUE(SUCCEEDED(CreateDXGIFactory1(__uuidof(IDXGIFactory1), reinterpret_cast<void**>(factory.GetAddressOf()))));
  ComPtr<IDXGIAdapter> adapter;
  ASSERT_TRUE(SUCCEEDED(factory->EnumAdapters(0, adapter.GetAddressOf())));
  ComPtr<IDXGIOutput> output;
  if (FAILED(adapter->EnumOutputs(0, output.GetAddressOf()))) {
    // GTEST_SKIP leaves the function at once, so the provider is put back first; otherwise the
    // global pointer would refer to a destroyed object.
    d3d11gl::setCurrentProvider(previous);
    GTEST_SKIP() << "no screen";
  }
  DXGI_OUTPUT_DESC desc{};
  ASSERT_TRUE(SUCCEEDED(output->GetDesc(&desc)));
  // The size is the difference of the edges, because a screen's rectangle need not start at 0 on
  // the desktop.
  const int width = desc.DesktopCoordinates.right - desc.DesktopCoordinates.left;
  const int height = desc.DesktopCoordinates.bottom - desc.DesktopCoordinates.top;
  CFmd3D e;
  e.m_iQueryRefreshRate = 1;
  const DXGI_RATIONAL rate = e.queryRefreshRate(width, height);
  EXPECT_GT(rate.Numerator, 0u);
  EXPECT_GT(rate.Denominator, 0u);
  // The first case has the right size but the switch off; the other two miss the size by one
  // pixel, which shows that the nearest mode is not taken. The answer 0/1 keeps the denominator
  // usable for a division.
  const struct {
    int on, width, height;
  } zero[] = {{0, width, height}, {1, width + 1, height}, {1, width, height + 1}};
  for (const auto& z : zero) {
    e.m_iQueryRefreshRate = z.on;
    const DXGI_RATIONAL r = e.queryRefreshRate(z.width, z.height);
    EXPECT_EQ(r.Numerator, 0u) << z.on << " " << z.width << "x" << z.height;
    EXPECT_EQ(r.Denominator, 1u) << z.on << " " << z.width << "x" << z.height;
  }
  // Size and switch are the ones that gave a real rate above, so the missing provider alone causes
  // the 0/1. The factory the test still holds does not help, as the engine has to make its own.
  d3d11gl::setCurrentProvider(nullptr);
  e.m_iQueryRefreshRate = 1;
  const DXGI_RATIONAL none = e.queryRefreshRate(width, height);
  EXPECT_EQ(none.Numerator, 0u);
  EXPECT_EQ(none.Denominator, 1u);
  d3d11gl::setCurrentProvider(previous);
}

TEST(Fmd3D, ProcessorChecksAndInitCheckNeedAWindowWithAHandle) {
  CFmd3D e;
  // SSE and SSE2 are part of every x86-64 processor.
  EXPECT_EQ(e.checkDirectXMathSupport(), 1);
  EXPECT_EQ(e.checkCpuFeature(6), 1);   // PF_XMMI_INSTRUCTIONS_AVAILABLE
  EXPECT_EQ(e.checkCpuFeature(10), 1);  // PF_XMMI64_INSTRUCTIONS_AVAILABLE
  // This feature reports a processor defect, so 0 is the normal answer, and it shows that the
  // function does not simply return 1 for every number.
  EXPECT_EQ(e.checkCpuFeature(0), 0);   // PF_FLOATING_POINT_PRECISION_ERRATA
  // AVX2 is not part of every x86-64 processor, so the expected value is taken from the machine
  // that runs the test.
  EXPECT_EQ(e.checkCpuFeature(40), __builtin_cpu_supports("avx2") ? 1 : 0);

  EXPECT_EQ(e.initCheck(), 0);
  // A CWnd on which no window was created has no handle, so a non-null m_pWnd alone is not enough
  // for the check.
  CWnd noHandle;
  e.m_pWnd = &noHandle;
  EXPECT_EQ(e.initCheck(), 0);
  EXPECT_EQ(e.m_iCoreInitialised, 0);
  CWnd window;
  ASSERT_TRUE(window.CreateEx(0, AfxRegisterWndClass(0), CString("w").GetString(), WS_POPUP, 0, 0, 64, 48, nullptr, 0));
  e.m_pWnd = &window;
  EXPECT_EQ(e.initCheck(), 1);
  // initCheck is more than a query: on success it also sets this flag, which the two failed calls
  // before left at 0.
  EXPECT_EQ(e.m_iCoreInitialised, 1);
}

// The triangle (0,0,0), (1,0,0), (0,1,0) in the plane z = 0.
TEST(Fmd3D, RayTriangleTestHitsInFrontOfTheOriginAndOnTheEdges) {
  const D3DVTX_TRI tri{{{0, 0, 0, 1}, {1, 0, 0, 1}, {0, 1, 0, 1}}};
  // The test point (2e-5, 2e-5) lies well inside this triangle, at u = v = 0.2, so only its small
  // size can cause the miss.
  const D3DVTX_TRI tiny{{{0, 0, 0, 1}, {1e-4f, 0, 0, 1}, {0, 1e-4f, 0, 1}}};
  struct Case {
    const char* name;
    const D3DVTX_TRI* triangle;
    XMFLOAT3 origin, direction;
    int result;
    XMFLOAT3 hit;
  };
  // The triangle's edges are the unit x and y axes, so u and v equal the x and y of the point
  // where the ray meets the plane. A hit needs u >= 0, v >= 0 and u + v <= 1, and a distance
  // strictly above 0: (0.5, 0.5) still hits, (0.75, 0.75) sums to 1.5 and misses. The direction
  // need not have length 1; with (0, 0, 2) the distance is 0.5 and the point is the same. Both
  // faces count.
  const Case cases[] = {
      {"inside", &tri, {0.25f, 0.25f, -1}, {0, 0, 1}, 1, {0.25f, 0.25f, 0}},
      {"long direction", &tri, {0.25f, 0.25f, -1}, {0, 0, 2}, 1, {0.25f, 0.25f, 0}},
      {"from the back side", &tri, {0.2f, 0.3f, 2}, {0, 0, -1}, 1, {0.2f, 0.3f, 0}},
      {"oblique", &tri, {0, 0, -1}, {0.5f, 0.25f, 1}, 1, {0.5f, 0.25f, 0}},
      {"edge u = 0", &tri, {0, 0.5f, -1}, {0, 0, 1}, 1, {0, 0.5f, 0}},
      {"edge u + v = 1", &tri, {0.5f, 0.5f, -1}, {0, 0, 1}, 1, {0.5f, 0.5f, 0}},
      {"pointing away", &tri, {0.25f, 0.25f, -1}, {0, 0, -1}, 0, {}},
      {"origin on the triangle", &tri, {0.25f, 0.25f, 0}, {0, 0, 1}, 0, {}},
      {"outside", &tri, {0.75f, 0.75f, -1}, {0, 0, 1}, 0, {}},
      {"parallel to the plane", &tri, {-1, 0.25f, 0}, {1, 0, 0}, 0, {}},
      // a = e1 . (d x e2) = 1e-8, below the picking epsilon although the library would hit it.
      {"determinant below 1e-7", &tiny, {2e-5f, 2e-5f, -1}, {0, 0, 1}, 0, {}},
  };
  CFmd3D e;
  for (const Case& c : cases) {
    // The value 9 occurs in no expected hit, so finding it afterwards proves that a miss left the
    // caller's vector alone.
    const XMVECTOR sentinel = XMVectorSet(9, 9, 9, 9);
    XMVECTOR hit = sentinel;
    const int r = e.rayIntersectsTriangle(XMLoadFloat3(&c.origin), XMLoadFloat3(&c.direction), c.triangle, hit);
    EXPECT_EQ(r, c.result) << c.name;
    XMFLOAT4 h;
    XMStoreFloat4(&h, hit);
    if (c.result) {
      EXPECT_NEAR(h.x, c.hit.x, 1e-6) << c.name;
      EXPECT_NEAR(h.y, c.hit.y, 1e-6) << c.name;
      EXPECT_NEAR(h.z, c.hit.z, 1e-6) << c.name;
    } else {
      EXPECT_EQ(h.x, 9.0f) << c.name << ": the hit point is not written on a miss";
    }
  }
}

TEST(Fmd3Dqv, AStoredSurfaceDcIsWrappedAndReleased) {
  // The bitmap is declared before the DC it is selected into, so it is destroyed after it. A new
  // memory DC has only a one-pixel monochrome bitmap, so without this one the painting below could
  // not be checked.
  CBitmap bitmap;
  ASSERT_TRUE(bitmap.CreateCompatibleBitmap(nullptr, 3, 1));
  CDC memory;
  ASSERT_TRUE(memory.CreateCompatibleDC(nullptr));
  memory.SelectObject(&bitmap);
  memory.FillSolidRect(0, 0, 3, 1, RGB(255, 255, 255));

  CFmd3Dqv e;
  e.m_hSurfaceDC = memory.GetSafeHdc();
  // The first argument asks for a renewal and the second allows a wrapper to be created. With both
  // 0 the call only returns a wrapper that already exists.
  EXPECT_EQ(e.getDC(0, 0), nullptr) << "without create no wrapper is made";
  CDC* dc = e.getDC(0, 1);
  ASSERT_NE(dc, nullptr);
  EXPECT_EQ(dc->GetSafeHdc(), memory.GetSafeHdc());
  // The engine keeps the wrapper and hands out the same pointer each time, so callers must not
  // delete it, and it is of no use after releaseDC.
  EXPECT_EQ(e.getDC(0, 1), dc) << "the wrapper held is returned again";
  dc->SetPixel(1, 0, RGB(255, 0, 0));
  EXPECT_EQ(bitmap.pixel(1, 0), RGB(255, 0, 0)) << "the wrapper paints on the stored DC's surface";

  EXPECT_EQ(e.releaseDC(), 1);
  EXPECT_EQ(e.m_pSurfaceCDC, nullptr);
  EXPECT_EQ(e.m_hSurfaceDC, nullptr);
  // Wrapper and handle are both gone after the first release, so a second call finds nothing to do
  // and returns 0.
  EXPECT_EQ(e.releaseDC(), 0);
  // The wrapper only borrows the handle. Had it deleted the DC on release, the handle would no
  // longer lead back to the object that owns it.
  EXPECT_EQ(CDC::FromHandle(memory.GetSafeHdc()), &memory) << "releasing the wrapper leaves the DC it wrapped";
  EXPECT_EQ(memory.GetPixel(1, 0), RGB(255, 0, 0));

  // Renew drops the wrapper and the handle, so no new wrapper is made.
  e.m_hSurfaceDC = memory.GetSafeHdc();
  ASSERT_NE(e.getDC(0, 1), nullptr);
  EXPECT_EQ(e.getDC(1, 1), nullptr);
  EXPECT_EQ(e.m_pSurfaceCDC, nullptr);
  EXPECT_EQ(e.m_hSurfaceDC, nullptr);

  // A handle no DC holds cannot be wrapped.
  e.m_hSurfaceDC = reinterpret_cast<HDC>(uintptr_t(0x5));
  EXPECT_EQ(e.getDC(0, 1), nullptr);
  EXPECT_EQ(e.m_pSurfaceCDC, nullptr);
  // The made-up handle is cleared so that the engine's destructor does not find it.
  e.m_hSurfaceDC = nullptr;

  // The engine's destructor releases a wrapper it still holds, leaving the DC it wrapped.
  {
    // The inner block ends this engine's life before the check below, while the wrapped DC still
    // exists.
    CFmd3Dqv held;
    held.m_hSurfaceDC = memory.GetSafeHdc();
    ASSERT_NE(held.getDC(0, 1), nullptr);
  }
  EXPECT_EQ(CDC::FromHandle(memory.GetSafeHdc()), &memory);
}

TEST(Fmd3Dqv, SurfaceDcAndTextEntryPointsDrawNothing) {
  CFmd3Dqv e;
  // With no handle stored, the calls return null or 0, even when getDC is allowed to create a
  // wrapper.
  EXPECT_EQ(e.getHdc(0, 0), nullptr);
  EXPECT_EQ(e.releaseHdc(), 0);
  EXPECT_EQ(e.getDC(0, 1), nullptr);
  EXPECT_EQ(e.getDC(1, 1), nullptr);
  EXPECT_EQ(e.releaseDC(), 0);
  // A stored DC handle is forgotten on renew and by releaseHdc.
  CDC memory;
  ASSERT_TRUE(memory.CreateCompatibleDC(nullptr));
  e.m_hSurfaceDC = memory.GetSafeHdc();
  EXPECT_EQ(e.getHdc(0, 0), memory.GetSafeHdc());
  // A renewal forgets the stored handle and, without a device to supply another, returns null. The
  // handle has to be stored again before releaseHdc has something to release.
  EXPECT_EQ(e.getHdc(1, 0), nullptr);
  e.m_hSurfaceDC = memory.GetSafeHdc();
  EXPECT_EQ(e.releaseHdc(), 1);
  EXPECT_EQ(e.m_hSurfaceDC, nullptr);
  // Without a device no font is refused; text is never drawn.
  EXPECT_EQ(e.makeFont(12, CString("Arial")), 0);
  EXPECT_EQ(e.makeFontDefault(), 0);
  EXPECT_EQ(e.drawText(CString("x"), CRect(0, 0, 10, 10)), 0);
  EXPECT_EQ(e.drawTextx(CString("x"), CRect(0, 0, 10, 10), 0xFFFFFFFFu, 0x00FF00u), 0);
  // An empty text, an empty rectangle and zero colours give the same 0 as real text, so the result
  // tells nothing about the arguments.
  EXPECT_EQ(e.drawTextx(CString(), CRect(), 0, 0), 0);
}

}  // namespace
