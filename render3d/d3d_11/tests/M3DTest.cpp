// The device layers of the engine object on the Direct3D look-alike: creation on the current
// context provider, the back buffer and viewport of the window's client area, resize, clearing,
// render states, and the texts and results when no context can be had.
#include "render3d/d3d_11/M3D.h"
#include "render3d/d3d_11/M3Dqv.h"
#include "render3d/d3d_11/tests/EngineOnProvider.h"

#include "afxui/Monitor.h"
#include "afxui/Wnd.h"
#include "afxui/WndClass.h"
#include "d3d11gl/tests/GlTestContext.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <iostream>
#include <sstream>
#include <memory>
#include <string>

namespace {

using d3d11gl::GLProfile;

using enginetest::EngineOnProvider;
using enginetest::initCore;
using enginetest::makeWindow;
using enginetest::pixels;
using Engine = CM3Dqv;

const CString kNoWindow("The window for 3D render (device) must be defined!");
const CString kNoDevice("Failed to create DirectX 11 Device.!?");

// A provider that never gives a current context.
class NoContextProvider final : public d3d11gl::GLContextProvider {
 public:
  bool makeCurrent() override { return false; }
  void* getProcAddress(const char*) override { return nullptr; }
  bool canPresent() const override { return false; }
  unsigned presentFramebuffer() const override { return 0; }
  GLProfile profile() const override { return GLProfile::Core; }
};

TEST_P(EngineOnProvider, CoreInitialisationMakesDeviceChainTargetsAndStatesOfTheClientArea) {
  init();
  Engine& e = *engine;
  CRect client;
  window.GetClientRect(&client);
  ASSERT_GT(client.Width(), 0);

  // One adapter, named after the GL renderer, in both lists: by index and, through the layer's
  // IDXGIFactory6, in high-performance order.
  ASSERT_EQ(e.m_vAdapterInfo.size(), 1u);
  ASSERT_EQ(e.m_vAdapterInfo1.size(), 1u);
  EXPECT_NE(e.m_vAdapterInfo[0]->desc.Description[0], u'\0');
  EXPECT_EQ(e.m_iAdapterChosen, 1);
  EXPECT_EQ(e.m_iAdapterListsFilled, 2);
  EXPECT_EQ(e.m_pAdapter, e.m_vAdapterInfo[0]->adapter);
  EXPECT_TRUE(e.m_pDxgiFactory1);
  EXPECT_TRUE(e.m_pDxgiFactory6);
  EXPECT_TRUE(e.m_pAdapter1);

  EXPECT_EQ(e.m_uFeatureLevel, 0xb000u);
  EXPECT_EQ(e.m_iDeviceInterfaceLevel, 0);  // no ID3D11Device4
  EXPECT_EQ(e.m_iSwapChainLevel, 1);        // the basic chain is also an IDXGISwapChain1
  EXPECT_TRUE(e.m_pd3dDevice && e.m_pImmediateContext && e.m_pSwapChain && e.m_pDxgiDevice);
  EXPECT_TRUE(e.m_pSwapChain1);
  EXPECT_EQ(e.m_pWndPresent, &window);
  EXPECT_EQ(e.m_rcWnd, client);

  // The chain, back buffer, depth buffer and viewport all have the client size.
  DXGI_SWAP_CHAIN_DESC sd{};
  ASSERT_EQ(e.m_pSwapChain->GetDesc(&sd), S_OK);
  EXPECT_EQ(sd.BufferDesc.Width, UINT(client.Width()));
  EXPECT_EQ(sd.BufferDesc.Height, UINT(client.Height()));
  EXPECT_EQ(sd.BufferDesc.Format, DXGI_FORMAT_R8G8B8A8_UNORM);
  EXPECT_EQ(sd.BufferCount, 2u);
  EXPECT_EQ(sd.OutputWindow, window.GetSafeHwnd());
  D3D11_TEXTURE2D_DESC bb{};
  EXPECT_EQ(e.getBackBuffSurfDesc(&bb), 1);
  EXPECT_EQ(bb.Width, UINT(client.Width()));
  EXPECT_EQ(bb.Height, UINT(client.Height()));
  EXPECT_EQ(e.getBackBuffer(), e.m_pBackBuffer.Get());
  ASSERT_TRUE(e.m_pDepthStencil && e.m_pDepthStencilView && e.m_pRenderTargetView);
  D3D11_TEXTURE2D_DESC ds{};
  e.m_pDepthStencil->GetDesc(&ds);
  EXPECT_EQ(ds.Width, bb.Width);
  EXPECT_EQ(ds.Height, bb.Height);
  EXPECT_EQ(ds.Format, DXGI_FORMAT_D24_UNORM_S8_UINT);
  EXPECT_EQ(ds.BindFlags, UINT(D3D11_BIND_DEPTH_STENCIL));
  UINT count = 1;
  D3D11_VIEWPORT vp{};
  e.m_pImmediateContext->RSGetViewports(&count, &vp);
  EXPECT_EQ(vp.Width, float(client.Width()));
  EXPECT_EQ(vp.Height, float(client.Height()));
  EXPECT_EQ(vp.MaxDepth, 1.0f);

  // The engine's render states: depth LESS with writes and no stencil; solid, no culling.
  D3D11_DEPTH_STENCIL_DESC dsd{};
  e.m_pDepthStencilState->GetDesc(&dsd);
  EXPECT_TRUE(dsd.DepthEnable);
  EXPECT_EQ(dsd.DepthWriteMask, D3D11_DEPTH_WRITE_MASK_ALL);
  EXPECT_EQ(dsd.DepthFunc, D3D11_COMPARISON_LESS);
  EXPECT_FALSE(dsd.StencilEnable);
  D3D11_RASTERIZER_DESC rd{};
  e.m_pRasterizerState->GetDesc(&rd);
  EXPECT_EQ(rd.FillMode, D3D11_FILL_SOLID);
  EXPECT_EQ(rd.CullMode, D3D11_CULL_NONE);
  EXPECT_FALSE(rd.FrontCounterClockwise);
  EXPECT_TRUE(rd.DepthClipEnable);
  EXPECT_EQ(messages.count(), 0u);
}

TEST_P(EngineOnProvider, ClearPaintsTheBackBufferInTheClearColour) {
  init();
  Engine& e = *engine;
  struct Case {
    short r, g, b;
    uint32_t rgba;  // bytes R, G, B, A in memory
  };
  for (const Case& c : {Case{255, 128, 0, 0xFF0080FFu}, Case{0, 0, 255, 0xFFFF0000u}, Case{10, 20, 30, 0xFF1E140Au}}) {
    EXPECT_EQ(e.setClearColor255(c.r, c.g, c.b), 1);
    EXPECT_EQ(e.checkSetRendTargetViews(0, 0), 0);
    for (uint32_t p : pixels(e.m_pd3dDevice.Get(), e.m_pImmediateContext.Get(), e.m_pBackBuffer.Get())) {
      ASSERT_EQ(p, c.rgba) << c.r << " " << c.g << " " << c.b;
    }
  }
  // The targets stay bound.
  ComPtr<ID3D11RenderTargetView> bound;
  ComPtr<ID3D11DepthStencilView> depth;
  e.m_pImmediateContext->OMGetRenderTargets(1, bound.GetAddressOf(), depth.GetAddressOf());
  EXPECT_EQ(bound, e.m_pRenderTargetView);
  EXPECT_EQ(depth, e.m_pDepthStencilView);
}

TEST_P(EngineOnProvider, ResizeRebuildsChainAndTargetsAtTheNewSizeAndAtLeastOnePixel) {
  init();
  Engine& e = *engine;
  struct Case {
    int width, height;
    UINT expectedWidth, expectedHeight;
  };
  for (const Case& c : {Case{100, 30, 100, 30}, Case{0, 0, 1, 1}, Case{-5, 7, 1, 7}, Case{17, 64, 17, 64}}) {
    ASSERT_TRUE(SUCCEEDED(e.resizeSwapChain2BkBufRndTgtDpthStncBufTgt(c.width, c.height))) << c.width;
    DXGI_SWAP_CHAIN_DESC sd{};
    e.m_pSwapChain->GetDesc(&sd);
    EXPECT_EQ(sd.BufferDesc.Width, c.expectedWidth);
    EXPECT_EQ(sd.BufferDesc.Height, c.expectedHeight);
    EXPECT_EQ(sd.BufferCount, 1u);
    D3D11_TEXTURE2D_DESC bb{}, ds{};
    e.m_pBackBuffer->GetDesc(&bb);
    e.m_pDepthStencil->GetDesc(&ds);
    EXPECT_EQ(bb.Width, c.expectedWidth);
    EXPECT_EQ(bb.Height, c.expectedHeight);
    EXPECT_EQ(ds.Width, c.expectedWidth);
    EXPECT_EQ(ds.Height, c.expectedHeight);
    EXPECT_EQ(e.m_viewport.Width, float(c.expectedWidth));
    EXPECT_EQ(e.m_viewport.Height, float(c.expectedHeight));
    ComPtr<ID3D11RenderTargetView> bound;
    ComPtr<ID3D11DepthStencilView> depth;
    e.m_pImmediateContext->OMGetRenderTargets(1, bound.GetAddressOf(), depth.GetAddressOf());
    EXPECT_EQ(bound, e.m_pRenderTargetView);
    EXPECT_EQ(depth, e.m_pDepthStencilView);
  }
  // The resized buffer clears and reads back like the first one.
  e.setClearColor255(0, 255, 0);
  EXPECT_EQ(e.checkSetRendTargetViews(0, 0), 0);
  const auto p = pixels(e.m_pd3dDevice.Get(), e.m_pImmediateContext.Get(), e.m_pBackBuffer.Get());
  ASSERT_EQ(p.size(), 17u * 64u);
  EXPECT_EQ(p.front(), 0xFF00FF00u);
  EXPECT_EQ(p.back(), 0xFF00FF00u);
}

TEST_P(EngineOnProvider, ViewportFollowsTheWindowOnlyWhenItsSizeDiffers) {
  init();
  Engine& e = *engine;
  // A viewport of the client size to the pixel is kept as it is (its offset included).
  CRect client;
  window.GetClientRect(&client);
  const D3D11_VIEWPORT shifted{3.0f, 2.0f, float(client.Width()) + 0.25f, float(client.Height()), 0.0f, 1.0f};
  e.m_pImmediateContext->RSSetViewports(1, &shifted);
  EXPECT_EQ(e.checkSetWndSz2ViewportSz(nullptr), 0);
  EXPECT_EQ(e.m_viewport.TopLeftX, 3.0f);
  EXPECT_EQ(e.m_viewport.Width, shifted.Width);
  // After the window changes size the viewport becomes the new client area at the origin.
  window.MoveWindow(0, 0, 90, 40);
  window.GetClientRect(&client);
  EXPECT_EQ(e.checkSetWndSz2ViewportSz(&window), 0);
  UINT count = 1;
  D3D11_VIEWPORT vp{};
  e.m_pImmediateContext->RSGetViewports(&count, &vp);
  EXPECT_EQ(vp.TopLeftX, 0.0f);
  EXPECT_EQ(vp.Width, float(client.Width()));
  EXPECT_EQ(vp.Height, float(client.Height()));
  EXPECT_EQ(e.m_viewport.Width, vp.Width);
}

TEST_P(EngineOnProvider, DeviceOnlyPathAndTheLaterInterfaceFallbacks) {
  Engine& e = *engine;
  ASSERT_EQ(e.checkWinds(&window, nullptr), 0);
  EXPECT_EQ(e._a00createDxgiFactoryAdapter(), 2);  // the adapter in both lists
  EXPECT_EQ(e._a011makeDvcCnt(), 0);
  EXPECT_EQ(e.m_uFeatureLevel, 0xb000u);
  EXPECT_EQ(e.m_iDeviceInterfaceLevel, 1);
  // The basic window chain of the fallback path asks for a format the runtime refuses; the
  // chain of IDXGIFactory6 for the window is made instead.
  EXPECT_EQ(e._a011dxgiFactory2Swapchain4Hwnd(&window, nullptr, 1), 0);
  EXPECT_FALSE(e.m_pSwapChain);
  EXPECT_TRUE(e.m_pSwapChain1);
  EXPECT_EQ(e.m_iSwapChainLevel, 1);
  EXPECT_EQ(e.m_hr, S_OK);
  // There are no core windows here.
  EXPECT_EQ(e._a011dxgiFactory2Swapchain4CoreWnd(&window, nullptr), 1);
  EXPECT_EQ(e.m_hr, DXGI_ERROR_UNSUPPORTED);
  // The DXGI device leads to the adapter and its factory.
  EXPECT_EQ(e._a02D3Device2dxgiDevice(), 0);
  EXPECT_TRUE(e.m_pDxgiDevice4);
  e.m_pAdapter = nullptr;
  e.m_pDxgiFactory1 = nullptr;
  EXPECT_EQ(e._a06querydxgiDevice2AdapterFactory(), 0);
  EXPECT_TRUE(e.m_pAdapter);
  EXPECT_TRUE(e.m_pDxgiFactory1);
  EXPECT_TRUE(e.m_pDxgiFactory6);
  // The trial creation keeps nothing.
  EXPECT_EQ(e.adapt2DvcCntSwpChn(e.m_pDxgiFactory1.Get(), e.m_pAdapter.Get(), 1), S_OK);
  EXPECT_EQ(e.adapt2DvcCntSwpChn(nullptr, e.m_pAdapter.Get(), 0), S_OK);
  EXPECT_EQ(e.adapt2DvcCntSwpChn(e.m_pDxgiFactory1.Get(), nullptr, 0), E_FAIL);
  // The report names the adapter.
  EXPECT_EQ(e._a09TrcDvc2dxgiDvcAdaptFactry(1), 0);
  DXGI_ADAPTER_DESC desc{};
  e.m_pAdapter->GetDesc(&desc);
  EXPECT_EQ(std::string(e.m_szAdapterName), CString(desc.Description).toUtf8().substr(0, 128));
  EXPECT_NE(e.m_szAdapterName[0], '\0');
  EXPECT_EQ(messages.count(), 1u);  // one box for the adapter's output, the screen
  EXPECT_EQ(e.restoreD3DDevice(), 1);
  EXPECT_FALSE(e.m_pd3dDevice);
}

TEST_P(EngineOnProvider, EnumerationKeepsEachOutputsDescriptionAndModes) {
  Engine& e = *engine;
  ASSERT_EQ(e.checkWinds(&window, nullptr), 0);
  std::ostringstream console;
  std::streambuf* previous = std::cout.rdbuf(console.rdbuf());
  const int records = e._a00createDxgiFactoryAdapter();
  std::cout.rdbuf(previous);
  ASSERT_EQ(records, 2);
  ASSERT_EQ(e.m_vAdapterInfo[0]->outputs.size(), e.m_vAdapterInfo1[0]->outputs.size());
  ASSERT_FALSE(e.m_vAdapterInfo[0]->outputs.empty()) << "the screen is an output";
  for (const auto* list : {&e.m_vAdapterInfo[0]->outputs, &e.m_vAdapterInfo1[0]->outputs}) {
    const D3DOUTPUTINFO& o = *list->front();
    // The primary screen as the window layer reports it: its monitor, name and size.
    MONITORINFOEXW info;
    ASSERT_TRUE(GetMonitorInfoW(o.desc.Monitor, &info));
    EXPECT_EQ(std::u16string(o.desc.DeviceName), std::u16string(info.szDevice));
    EXPECT_EQ(o.desc.DesktopCoordinates.right - o.desc.DesktopCoordinates.left,
              info.rcMonitor.right - info.rcMonitor.left);
    EXPECT_EQ(o.desc.Rotation, DXGI_MODE_ROTATION_IDENTITY);
    ASSERT_EQ(o.numModes, 1u);
    ASSERT_NE(o.modes, nullptr);
    EXPECT_EQ(o.modes[0].Width, UINT(info.rcMonitor.right - info.rcMonitor.left));
    EXPECT_EQ(o.modes[0].Height, UINT(info.rcMonitor.bottom - info.rcMonitor.top));
    EXPECT_EQ(o.modes[0].Format, DXGI_FORMAT_R8G8B8A8_UNORM);
  }
  // One rotation line per output of the GPU-preference list, on the narrow console stream (a wide
  // write would orient stdout wide and lose all narrow output after it).
  std::string expected;
  for (size_t i = 0; i < e.m_vAdapterInfo1[0]->outputs.size(); ++i) expected += "  - Rotation? none\n";
  EXPECT_EQ(console.str(), expected);
  // A second enumeration starts from empty lists.
  std::cout.rdbuf(console.rdbuf());
  EXPECT_EQ(e._a00createDxgiFactoryAdapter(), 2);
  std::cout.rdbuf(previous);
  EXPECT_EQ(e.m_vAdapterInfo.size(), 1u);
}

TEST_P(EngineOnProvider, DeviceLossTestPresentsNothingAndReportsALiveDevice) {
  Engine& e = *engine;
  e.m_hr = 12345;
  EXPECT_EQ(e.solveDeviceLost(), 12345);  // no chain: the stored result
  init();
  EXPECT_EQ(e.solveDeviceLost(), S_OK);
  EXPECT_EQ(e.m_hr, S_OK);
  EXPECT_TRUE(e.m_errMsgDeviceLost.m_strText.IsEmpty());
  EXPECT_EQ(e.deviceObjectInit(nullptr), 0);
  EXPECT_EQ(e.makeAdditionSwapChain(0, &window), e.m_pSwapChain.Get());
}

TEST_P(EngineOnProvider, ACopySharesTheDeviceAndReleasesOnlyItsOwnReferences) {
  init();
  Engine& e = *engine;
  auto refs = [](IUnknown* p) {
    p->AddRef();
    return p->Release();
  };
  const ULONG device = refs(e.m_pd3dDevice.Get());
  const ULONG chain = refs(e.m_pSwapChain.Get());
  {
    Engine copy(e);
    EXPECT_EQ(copy.m_pd3dDevice, e.m_pd3dDevice);
    EXPECT_EQ(copy.m_pSwapChain, e.m_pSwapChain);
    // The device is also the DXGI device, so the copy holds it through more than one field.
    const ULONG shared = refs(e.m_pd3dDevice.Get());
    EXPECT_GT(shared, device);
    // So is the chain, held also as its IDXGISwapChain1.
    EXPECT_EQ(refs(e.m_pSwapChain.Get()), chain + 2);
    EXPECT_TRUE(copy.m_vAdapterInfo.empty());  // the records stay with the original
    EXPECT_EQ(copy.m_pSurfaceCDC, nullptr);
    // Assigning the same references again changes no count.
    copy = e;
    EXPECT_EQ(refs(e.m_pd3dDevice.Get()), shared);
    EXPECT_EQ(refs(e.m_pSwapChain.Get()), chain + 2);
  }
  EXPECT_EQ(refs(e.m_pd3dDevice.Get()), device);
  EXPECT_EQ(refs(e.m_pSwapChain.Get()), chain);
  EXPECT_EQ(e.m_vAdapterInfo.size(), 1u);
  // With a device the font call is refused.
  EXPECT_EQ(e.makeFont(10, CString("Arial")), E_FAIL);
}

TEST_P(EngineOnProvider, ColourTexturesHoldTheirPixels) {
  init();
  Engine& e = *engine;
  ComPtr<ID3D11Texture2D> texture;
  ComPtr<ID3D11ShaderResourceView> view;
  ASSERT_EQ(e.makeColorTexShadRscView(0x80402010u, texture.GetAddressOf(), view.GetAddressOf()), S_OK);
  D3D11_TEXTURE2D_DESC td{};
  texture->GetDesc(&td);
  EXPECT_EQ(td.Width, 1u);
  EXPECT_EQ(td.Usage, D3D11_USAGE_IMMUTABLE);
  EXPECT_TRUE(view);

  const DWORD four[4] = {0xFF0000FFu, 0xFF00FF00u, 0xFFFF0000u, 0xFFFFFFFFu};
  ComPtr<ID3D11Texture2D> array;
  ComPtr<ID3D11ShaderResourceView> arrayView;
  ASSERT_EQ(e.makeColorArrayTexShadRscView(four, 2, 2, array.GetAddressOf(), arrayView.GetAddressOf()), S_OK);
  const auto p = pixels(e.m_pd3dDevice.Get(), e.m_pImmediateContext.Get(), array.Get());
  EXPECT_EQ(p, (std::vector<uint32_t>{four[0], four[1], four[2], four[3]}));
  // A second call replaces the texture and the view in the out arguments.
  ID3D11Texture2D* first = array.Get();
  array->AddRef();
  ASSERT_EQ(e.makeColorArrayTexShadRscView(four, 1, 1, array.GetAddressOf(), arrayView.GetAddressOf()), S_OK);
  EXPECT_NE(array.Get(), first);
  EXPECT_EQ(first->Release(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Profiles, EngineOnProvider, ::testing::Values(GLProfile::Core, GLProfile::Compatibility),
                         d3d11gltest::profileName);

// No GL is needed to see the engine refuse: no window, no provider, a provider without context.
TEST(M3D, WithoutAWindowTheEngineSaysSoOnce) {
  testsupport::MessageBoxRecorder messages;
  Engine e;
  EXPECT_EQ(e.checkWinds(nullptr, nullptr), 1);
  CWnd noHandle;
  EXPECT_EQ(e.checkWinds(&noHandle, nullptr), 1);
  EXPECT_EQ(e._a012makeDvcCntSwpChn4Hwnd(nullptr, nullptr), 1);
  EXPECT_EQ(messages.texts(), (std::vector<CString>{kNoWindow, kNoWindow, kNoWindow}));
  EXPECT_EQ(messages.types(), (std::vector<UINT>{MB_OK, MB_OK, MB_OK}));
  Engine fresh;
  EXPECT_EQ(fresh.checkSetWndSz2ViewportSz(nullptr), 1);
  EXPECT_EQ(fresh.deviceObjectInit(nullptr), E_FAIL);
}

TEST(M3D, WithoutACurrentContextNoDeviceIsMade) {
  CWnd window;
  makeWindow(window, 32, 32);
  NoContextProvider noContext;
  struct Case {
    const char* name;
    d3d11gl::GLContextProvider* provider;
    HRESULT combined;
  };
  for (const Case& c : {Case{"no provider", nullptr, E_FAIL}, Case{"no context", &noContext, DXGI_ERROR_UNSUPPORTED}}) {
    d3d11gl::setCurrentProvider(c.provider);
    testsupport::MessageBoxRecorder messages;
    Engine e;
    EXPECT_EQ(e._a00createDxgiFactoryAdapter(), c.provider ? 2 : 0) << c.name;  // both lists
    EXPECT_EQ(e._a012makeDvcCntSwpChn4Hwnd(&window, nullptr), c.combined) << c.name;
    EXPECT_FALSE(e.m_pd3dDevice) << c.name;
    EXPECT_FALSE(e.m_pSwapChain) << c.name;
    EXPECT_EQ(e._a011makeDvcCnt(), -1) << c.name;
    EXPECT_EQ(e.m_hr, c.combined) << c.name;
    EXPECT_EQ(e.m_uFeatureLevel, 0x1000u) << c.name;
    EXPECT_EQ(messages.texts(), (std::vector<CString>{kNoDevice})) << c.name;
    EXPECT_EQ(e._a02D3Device2dxgiDevice(), -1) << c.name;
    EXPECT_EQ(e._a06querydxgiDevice2AdapterFactory(), -1) << c.name;
    EXPECT_EQ(messages.last(), CString("Make DxgiDevice before querying adapter and factory!?")) << c.name;
    EXPECT_EQ(e.resizeSwapChain2BkBufRndTgtDpthStncBufTgt(10, 10), 0) << c.name;
    EXPECT_EQ(e.checkSetRendTargetViews(0, 0), E_FAIL) << c.name;
  }
  d3d11gl::setCurrentProvider(nullptr);
}

TEST(M3D, ConstructionSetsTheEngineSwitchesAndNoChain) {
  Engine e;
  EXPECT_EQ(e.m_iSpecular, 1);
  EXPECT_EQ(e.m_iNormalize, 1);
  EXPECT_EQ(e.m_iSwapChainLevel, -1);
  EXPECT_EQ(e.m_pWndPresent, nullptr);
  EXPECT_EQ(e.getBackBuffer(), nullptr);
  EXPECT_EQ(e.getBackBuffSurfDesc(), nullptr);
  EXPECT_EQ(e.getBackBuffSurfDesc(nullptr), 0);
  EXPECT_EQ(e.invalidateD3DDevice(), 0);
}

TEST(M3D, ClearColourFromBytesAndFromTheColourDialog) {
  Engine e;
  EXPECT_EQ(e.setClearColor255(255, 51, 0), 1);
  EXPECT_FLOAT_EQ(e.m_fClearColor[0], 1.0f);
  EXPECT_FLOAT_EQ(e.m_fClearColor[1], 0.2f);
  EXPECT_FLOAT_EQ(e.m_fClearColor[2], 0.0f);
  e.m_fClearColor[3] = 0.5f;
  testsupport::ColorDialogScript dialog;
  dialog.choose(RGB(0, 102, 255));
  dialog.cancel();
  EXPECT_EQ(e.setupColorBkStd(), 1);
  ASSERT_EQ(dialog.initialColors().size(), 1u);
  EXPECT_EQ(dialog.initialColors()[0], RGB(255, 51, 0));
  EXPECT_FLOAT_EQ(e.m_fClearColor[0], 0.0f);
  EXPECT_FLOAT_EQ(e.m_fClearColor[1], 0.4f);
  EXPECT_FLOAT_EQ(e.m_fClearColor[2], 1.0f);
  EXPECT_EQ(e.m_fClearColor[3], 1.0f);
  // Cancel keeps the colour.
  EXPECT_EQ(e.setupColorBkPro(), 1);
  EXPECT_FLOAT_EQ(e.m_fClearColor[1], 0.4f);
}

TEST(M3D, FormatBitDepths) {
  struct Case {
    D3DFORMAT format;
    int bits;
  };
  const Case cases[] = {
      {20, 24},  {21, 32},  {22, 32},  {31, 32},  {114, 32}, {D3DMakeFourCC('M', 'E', 'T', '1'), 32},
      {D3DMakeFourCC('Y', 'U', 'Y', '2'), 32},  {D3DMakeFourCC('U', 'Y', 'V', 'Y'), 32},
      {23, 16},  {40, 16},  {117, 16}, {D3DMakeFourCC('R', 'G', 'B', 'G'), 16}, {D3DMakeFourCC('G', 'R', 'G', 'B'), 16},
      {27, 8},   {52, 8},   {D3DMakeFourCC('D', 'X', 'T', '2'), 8}, {D3DMakeFourCC('D', 'X', 'T', '5'), 8},
      {36, 64},  {115, 64}, {116, 128}, {D3DMakeFourCC('D', 'X', 'T', '1'), 4},
      {0, 0},    {32, 0},   {118, 0},  {D3DMakeFourCC('D', 'X', 'T', '6'), 0},
  };
  for (const Case& c : cases) EXPECT_EQ(int(CM3D::D3DGetFormatBitDepth(c.format)), c.bits) << c.format;
  // The four-character codes are little-endian: "DXT1" is 0x31545844.
  EXPECT_EQ(D3DMakeFourCC('D', 'X', 'T', '1'), 0x31545844u);
}


// An adapter with one output and a known system memory, for the report's texts.
class OneOutputAdapter final : public IDXGIAdapter {
 public:
  struct Output final : IDXGIOutput {
    ULONG refs = 1;
    HRESULT QueryInterface(REFIID, void** out) override {
      *out = nullptr;
      return E_NOINTERFACE;
    }
    ULONG AddRef() override { return ++refs; }
    ULONG Release() override {
      const ULONG left = --refs;
      if (!left) delete this;
      return left;
    }
    HRESULT GetParent(REFIID, void** parent) override {
      *parent = nullptr;
      return E_NOINTERFACE;
    }
    HRESULT GetDesc(DXGI_OUTPUT_DESC* desc) override {
      *desc = DXGI_OUTPUT_DESC{};
      std::memcpy(desc->DeviceName, u"\\\\.\\DISPLAY2", 13 * sizeof(char16_t));
      desc->Monitor = reinterpret_cast<HMONITOR>(uintptr_t(0x1a2b));
      return S_OK;
    }
    HRESULT GetDisplayModeList(DXGI_FORMAT, UINT, UINT* count, DXGI_MODE_DESC*) override {
      *count = 0;
      return S_OK;
    }
  };
  HRESULT QueryInterface(REFIID, void** out) override {
    *out = nullptr;
    return E_NOINTERFACE;
  }
  ULONG AddRef() override { return ++refs; }
  ULONG Release() override {
    const ULONG left = --refs;
    if (!left) delete this;
    return left;
  }
  HRESULT GetParent(REFIID, void** parent) override {
    *parent = nullptr;
    return E_NOINTERFACE;
  }
  HRESULT EnumOutputs(UINT index, IDXGIOutput** output) override {
    *output = index == 0 ? new Output : nullptr;
    return index == 0 ? S_OK : DXGI_ERROR_NOT_FOUND;
  }
  HRESULT GetDesc(DXGI_ADAPTER_DESC* desc) override {
    *desc = DXGI_ADAPTER_DESC{};
    std::memcpy(desc->Description, u"Card", 5 * sizeof(char16_t));
    desc->DedicatedSystemMemory = SIZE_T(3) * 1048576 + 17;
    return S_OK;
  }
  ULONG refs = 1;
};

TEST(M3D, AdapterReportShowsOneBoxPerOutputWithTheMemoryAndMonitorLines) {
  testsupport::MessageBoxRecorder messages;
  Engine e;
  auto* adapter = new OneOutputAdapter;
  e.m_pAdapter = adapter;
  adapter->Release();
  EXPECT_EQ(e._a09TrcDvc2dxgiDvcAdaptFactry(0), 0);
  EXPECT_EQ(messages.count(), 0u);
  EXPECT_EQ(std::string(e.m_szAdapterName), "Card");
  EXPECT_EQ(e._a09TrcDvc2dxgiDvcAdaptFactry(1), 0);
  ASSERT_EQ(messages.count(), 1u);
  EXPECT_EQ(messages.last(), CString("Card\n  DedicatedSystemMemory: 3 MB \nMonitor Device Name : \\\\.\\DISPLAY2 Monitor: 0x00001a2b\n"));
}

}  // namespace
