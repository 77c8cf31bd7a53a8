/*
 * Turns a window, a DXGI adapter and a Direct3D 11 device into a swap chain, and keeps the
 * viewport and clear colour that go with it. The window check comes first: it stores the render
 * window and its client rectangle, from which the swap-chain methods take their handle and size.
 * Enumeration fills the adapter and factory members, device creation uses the chosen adapter or
 * else the default hardware one, and the DXGI queries work back from the finished device. The
 * steps share their state through members: m_hr holds the HRESULT of a recent call, and the level
 * members tell which interface versions were obtained.
 */
#include "render3d/d3d_11/M3D.h"

#include "afx/MessageBox.h"
#include "afxui/CommonDialogs.h"
#include "afxui/Wnd.h"

#include <algorithm>
#include <iostream>
#include <string>
#include <vector>

namespace {

// Ordered from highest to lowest, because the runtime takes the first level that the adapter
// supports. A runtime that does not know 11_1 rejects the whole list with E_INVALIDARG, hence the
// second view of the array that starts one entry later and must be passed with a count of 6.
const D3D_FEATURE_LEVEL kSevenLevels[] = {
    D3D_FEATURE_LEVEL_11_1, D3D_FEATURE_LEVEL_11_0, D3D_FEATURE_LEVEL_10_1, D3D_FEATURE_LEVEL_10_0,
    D3D_FEATURE_LEVEL_9_3,  D3D_FEATURE_LEVEL_9_2,  D3D_FEATURE_LEVEL_9_1,
};
const D3D_FEATURE_LEVEL* const kSixLevels = kSevenLevels + 1;

const char kNoWindow[] = "The window for 3D render (device) must be defined!";
const char kNoDevice[] = "Failed to create DirectX 11 Device.!?";
const char kNoDxgiDevice[] = "Make DxgiDevice before querying adapter and factory!?";

HWND handleOf(const CWnd* wnd) { return wnd ? wnd->GetSafeHwnd() : nullptr; }

// A two-buffer flip-model chain of the window's size in BGRA.
DXGI_SWAP_CHAIN_DESC1 flipChainDesc(const CRect& window, DXGI_SCALING scaling, DXGI_ALPHA_MODE alpha) {
  // Flip-model chains need at least two buffers and no multisampling, so BufferCount and
  // SampleDesc cannot be lowered or raised freely here.
  DXGI_SWAP_CHAIN_DESC1 d{};
  d.Width = UINT(window.Width());
  d.Height = UINT(window.Height());
  d.Format = DXGI_FORMAT_B8G8R8A8_UNORM;
  d.SampleDesc = DXGI_SAMPLE_DESC{1, 0};
  d.BufferUsage = DXGI_USAGE_RENDER_TARGET_OUTPUT;
  d.BufferCount = 2;
  d.Scaling = scaling;
  d.SwapEffect = DXGI_SWAP_EFFECT_FLIP_SEQUENTIAL;
  d.AlphaMode = alpha;
  return d;
}

// The outputs of an adapter, each with its description and its display modes in R8G8B8A8; with
// reportRotation, a line on the console names the rotation of each output whose description was read.
template <class Record>
void addOutputs(IDXGIAdapter* adapter, Record* record, bool reportRotation) {
  // The output index runs until EnumOutputs fails, which is how the end of the list shows itself.
  for (UINT o = 0;; ++o) {
    ComPtr<IDXGIOutput> output;
    if (FAILED(adapter->EnumOutputs(o, output.GetAddressOf()))) break;
    auto* info = new D3DOUTPUTINFO;
    UINT count = 0;
    // The first call passes no array and only asks for the number of modes; the second fills an
    // array of that size.
    if (SUCCEEDED(output->GetDisplayModeList(DXGI_FORMAT_R8G8B8A8_UNORM, 0, &count, nullptr)) && count > 0) {
      info->modes = new DXGI_MODE_DESC[count]{};
      // With the count back at 0, numModes never announces entries that were not filled, although
      // the array stays attached to the record.
      if (FAILED(output->GetDisplayModeList(DXGI_FORMAT_R8G8B8A8_UNORM, 0, &count, info->modes))) count = 0;
    } else {
      count = 0;
    }
    info->numModes = count;
    if (SUCCEEDED(output->GetDesc(&info->desc)) && reportRotation) {
      // Indexed by the DXGI_MODE_ROTATION value, where 0 is unspecified and 1 is identity: a
      // Rotation of 2 prints "90 degrees". The range test below keeps other values out of the
      // array.
      static const char* const rotations[] = {"  - Rotation? unknown", "  - Rotation? none", "  - Rotation? 90 degrees",
                                              "  - Rotation? 180 degrees", "  - Rotation? 270 degrees"};
      const int r = int(info->desc.Rotation);
      // The narrow stream: a wide write orients stdout wide, and every later printf or std::cout on it is lost.
      if (r >= 0 && r <= 4) std::cout << rotations[r] << "\n";
    }
    // An output is recorded even when its modes or description could not be read, so positions in
    // the list match the DXGI output indices. The record now holds the raw pointer.
    record->outputs.push_back(info);
  }
}

}  // namespace

// ---- CM3D -------------------------------------------------------------------------------------

CM3D::CM3D() {
  m_iSpecular = 1;
  m_iNormalize = 1;
}

// The link is built from raw pointers that add no reference, so it has to be built again whenever
// the device or context is replaced.
void CM3D::linkMembers() {
  const D3dDeviceLink link{m_pd3dDevice.Get(), m_pImmediateContext.Get()};
  m_worldViewProj.m_pEngine = *m_self;
  m_light.m_pEngine = *m_self;
  m_light.m_d3d = link;
  m_light.m_pCamera = &m_worldViewProj.m_camera;
  m_material.m_pEngine = *m_self;
  m_material.m_d3d = link;
  m_outputMerg.m_pEngine = *m_self;
  m_outputMerg.m_d3d = link;
  m_texture.m_pM3D = this;
  m_effect.m_pLight = &m_light;
  m_effect.m_pMaterial = &m_material;
}

// A null argument means "keep what is stored", so later calls may pass nothing once the windows
// are known.
int CM3D::checkWinds(CWnd* renderWnd, CWnd* presentWnd) {
  if (renderWnd) m_pWnd = renderWnd;
  // Catches both a missing window object and one whose window has not been created yet.
  if (!handleOf(m_pWnd)) {
    AfxMessageBox(kNoWindow, MB_OK);
    return 1;
  }
  // The default is applied only while no present window is stored. After (A, null) both windows
  // are A; after a further (B, null) the render window is B and the present window is still A.
  if (presentWnd) {
    m_pWndPresent = presentWnd;
  } else if (!m_pWndPresent) {
    m_pWndPresent = m_pWnd;
  }
  // The swap-chain methods size their buffers from this rectangle, so it is read again on each
  // successful check.
  m_pWnd->GetClientRect(&m_rcWnd);
  return 0;
}

int CM3D::checkSetWndSz2ViewportSz(CWnd* wnd) {
  CWnd* w = wnd ? wnd : m_pWnd;
  if (!w) return 1;
  CRect client;
  w->GetClientRect(&client);
  if (m_pImmediateContext) {
    // In and out value: it goes in as the room in the array and comes back as the number of
    // viewports bound, so 0 leads to the setting path below.
    UINT count = 1;
    D3D11_VIEWPORT current{};
    m_pImmediateContext->RSGetViewports(&count, &current);
    // The viewport holds floats and is cut to whole pixels for the comparison: a width of 800.5
    // counts as equal to a client width of 800 and is then stored as it is.
    if (count >= 1 && int(current.Width) == client.Width() && int(current.Height) == client.Height()) {
      m_viewport = current;
      return 0;
    }
  }
  setViewportBbSz(float(client.Width()), float(client.Height()));
  return 0;
}

int CM3D::setViewportBbSz(float width, float height) {
  m_viewport = D3D11_VIEWPORT{0.0f, 0.0f, width, height, 0.0f, 1.0f};
  // Without a context the viewport is only remembered in the member; nothing applies it later by
  // itself in this method.
  if (m_pImmediateContext) m_pImmediateContext->RSSetViewports(1, &m_viewport);
  return 0;
}

int CM3D::setDxgiDvcFrmLatn(UINT latency) {
  ComPtr<IDXGIDevice1> device1;
  // When the interface is not offered, m_hr keeps its earlier value, and the return value is 1
  // either way.
  if (m_pDxgiDevice && SUCCEEDED(m_pDxgiDevice.As(&device1))) m_hr = device1->SetMaximumFrameLatency(latency);
  return 1;
}

int CM3D::setClearColor255(short red, short green, short blue) {
  // No clamping takes place: 255 gives 1.0 and 51 gives 0.2, but 510 would give 2.0. The alpha
  // element is left alone.
  m_fClearColor[0] = red / 255.0f;
  m_fClearColor[1] = green / 255.0f;
  m_fClearColor[2] = blue / 255.0f;
  return 1;
}

int CM3D::setupColorBkStd() {
  // The product is truncated, not rounded, and then limited to a byte: 0.5 becomes 127.5 and so
  // 127, while 2.0 ends at 255.
  auto channel = [](float v) { return std::clamp(int(v * 255.0f), 0, 255); };
  CColorDialog dialog(RGB(channel(m_fClearColor[0]), channel(m_fClearColor[1]), channel(m_fClearColor[2])), 0,
                      m_pWnd);
  // Cancelling leaves the clear colour exactly as it was, without the rounding to 8-bit steps that
  // an accepted colour goes through.
  if (dialog.DoModal() == IDOK) {
    const COLORREF c = dialog.GetColor();
    m_fClearColor[0] = GetRValue(c) / 255.0f;
    m_fClearColor[1] = GetGValue(c) / 255.0f;
    m_fClearColor[2] = GetBValue(c) / 255.0f;
    // The dialog knows no transparency, so an accepted colour is made opaque.
    m_fClearColor[3] = 1.0f;
  }
  return 1;
}

int CM3D::setupColorBkPro() { return setupColorBkStd(); }

// Gives bits per pixel, with 0 for a code that is not listed; callers must be ready for 0 before
// dividing by it. Four-character codes are packed with the first character in the lowest byte, so
// 'DXT1' is 0x31545844.
BYTE CM3D::D3DGetFormatBitDepth(D3DFORMAT format) {
  switch (format) {
    case 20: return 24;
    case 21: case 22: case 31: case 34: case 35: case 62: case 63: case 64: case 67: case 71: case 75:
    case 77: case 79: case 82: case 83: case 102: case 112: case 114:
    case D3DMakeFourCC('M', 'E', 'T', '1'): case D3DMakeFourCC('Y', 'U', 'Y', '2'):
    case D3DMakeFourCC('U', 'Y', 'V', 'Y'):
      return 32;
    case 23: case 24: case 25: case 26: case 29: case 30: case 40: case 51: case 60: case 61: case 70:
    case 73: case 80: case 81: case 101: case 111: case 117:
    case D3DMakeFourCC('R', 'G', 'B', 'G'): case D3DMakeFourCC('G', 'R', 'G', 'B'):
      return 16;
    case 27: case 28: case 41: case 50: case 52:
    case D3DMakeFourCC('D', 'X', 'T', '2'): case D3DMakeFourCC('D', 'X', 'T', '3'):
    case D3DMakeFourCC('D', 'X', 'T', '4'): case D3DMakeFourCC('D', 'X', 'T', '5'):
      return 8;
    case 36: case 110: case 113: case 115: return 64;
    case 116: return 128;
    // A block of 4 x 4 pixels takes 8 bytes, so 64 bits over 16 pixels make 4 bits each. The other
    // DXT codes use blocks of 16 bytes and therefore give 8.
    case D3DMakeFourCC('D', 'X', 'T', '1'): return 4;
    default: return 0;
  }
}

// ---- CM3D01Devices ----------------------------------------------------------------------------

int CM3D01Devices::_a00createDxgiFactoryAdapter() {
  // The loops below append to the lists, so an earlier run has to be cleared away first or its
  // records would be counted again.
  cleanAdapterInfo();
  m_iAdapterChosen = 0;
  m_iAdapterIndex = 0;
  m_iAdapterIndexGpuPreference = 0;
  m_iAdapterListsFilled = 0;
  m_iAdapterListInUse = -1;

  ComPtr<IDXGIFactory1> factory;
  m_hr = CreateDXGIFactory1(__uuidof(IDXGIFactory1), reinterpret_cast<void**>(factory.GetAddressOf()));
  if (factory) {
    SIZE_T best = 0;
    for (UINT i = 0;; ++i) {
      ComPtr<IDXGIAdapter> adapter;
      // DXGI_ERROR_NOT_FOUND marks the end of the adapters; the null test also ends the loop after
      // any other failure, which would otherwise repeat for ever.
      if (factory->EnumAdapters(i, adapter.GetAddressOf()) == DXGI_ERROR_NOT_FOUND || !adapter) break;
      auto* record = new D3DADAPTERINFO;
      record->adapter = adapter;
      adapter->GetDesc(&record->desc);
      addOutputs(adapter.Get(), record, false);
      // The first adapter is taken whatever its memory, even 0, and later ones win with more or
      // equal dedicated memory. With 8 GB, 2 GB and 8 GB the result is index 2, the last of the
      // equals.
      if (!m_iAdapterChosen || record->desc.DedicatedVideoMemory >= best) {
        best = record->desc.DedicatedVideoMemory;
        m_pAdapter = adapter;
        m_iAdapterIndex = INT32(i);
        m_iAdapterChosen = 1;
      }
      m_vAdapterInfo.push_back(record);
    }
    // The filled count goes to 1 here and to 2 after the second enumeration; the list in use
    // follows as 0 and then 1, and stays -1 when neither ran.
    m_iAdapterListsFilled = 1;
    m_iAdapterListInUse = 0;
  }
  m_pDxgiFactory1 = factory;

  ComPtr<IDXGIFactory6> factory6;
  // IDXGIFactory6 is first asked for directly and then as an interface of the factory just made.
  // Where both fail, the preference pass is skipped and the plain list remains in use.
  if (FAILED(CreateDXGIFactory1(__uuidof(IDXGIFactory6), reinterpret_cast<void**>(factory6.GetAddressOf()))) &&
      factory) {
    factory.As(&factory6);
  }
  if (factory6) {
    // A separate maximum and flag are needed because m_iAdapterChosen may already be set by the
    // first pass, which would stop this pass from accepting its first adapter unconditionally.
    SIZE_T best = 0;
    bool chosen = false;
    for (UINT i = 0;; ++i) {
      ComPtr<IDXGIAdapter1> adapter;
      if (factory6->EnumAdapterByGpuPreference(i, DXGI_GPU_PREFERENCE_HIGH_PERFORMANCE, __uuidof(IDXGIAdapter1),
                                               reinterpret_cast<void**>(adapter.GetAddressOf())) ==
              DXGI_ERROR_NOT_FOUND ||
          !adapter) {
        break;
      }
      auto* record = new D3DADAPTERINFO1;
      record->adapter = adapter;
      adapter->GetDesc1(&record->desc);
      addOutputs(adapter.Get(), record, true);
      if (!chosen || record->desc.DedicatedVideoMemory >= best) {
        best = record->desc.DedicatedVideoMemory;
        m_pAdapter1 = adapter;
        // This index counts in the order of GPU preference, so it must not be used with the plain
        // EnumAdapters order of m_iAdapterIndex.
        m_iAdapterIndexGpuPreference = INT32(i);
        chosen = true;
        m_iAdapterChosen = 1;
      }
      m_vAdapterInfo1.push_back(record);
    }
    m_iAdapterListsFilled = 2;
    m_iAdapterListInUse = 1;
  }
  m_pDxgiFactory6 = factory6;

  if (m_iAdapterChosen && m_pAdapter) {
    // Only fills the gap when the preference pass chose nothing. Otherwise the two members come
    // from separate passes and can name different adapters, while m_pAdapter4 follows m_pAdapter.
    if (!m_pAdapter1) m_pAdapter.As(&m_pAdapter1);
    m_pAdapter.As(&m_pAdapter4);
  }
  // An adapter found by both passes has a record in each list and counts twice: two adapters can
  // give 4.
  return int(m_vAdapterInfo.size() + m_vAdapterInfo1.size());
}

int CM3D01Devices::_a011makeDvcCnt() {
  // A start value below every level that is asked for: 0x1000 stays under the bound of 0x9100
  // (9_1) tested at the end until a successful try reports a real level.
  m_uFeatureLevel = D3D_FEATURE_LEVEL_1_0_CORE;
  m_iDeviceInterfaceLevel = 0;
  IDXGIAdapter* adapter = m_iAdapterChosen ? m_pAdapter.Get() : nullptr;
  // Direct3D 11 demands the UNKNOWN driver type together with an explicit adapter and rejects
  // HARDWARE there; without an adapter, HARDWARE selects the default one.
  const D3D_DRIVER_TYPE driver = adapter ? D3D_DRIVER_TYPE_UNKNOWN : D3D_DRIVER_TYPE_HARDWARE;
  struct Try {
    UINT flags;
    const D3D_FEATURE_LEVEL* levels;
    UINT count;
    bool returnLevel;
  };
  const Try tries[] = {{m_uCreateDeviceFlags, kSevenLevels, 7, true},
                       {m_uCreateDeviceFlags, kSixLevels, 6, true},
                       {m_uCreateDeviceFlags, nullptr, 0, true},
                       {0, nullptr, 0, false}};
  bool made = false;
  for (const Try& t : tries) {
    // GetAddressOf does not release what the pointer holds, so both are emptied before each try to
    // avoid leaking the previous device or context.
    m_pImmediateContext = nullptr;
    m_pd3dDevice = nullptr;
    D3D_FEATURE_LEVEL level = D3D_FEATURE_LEVEL(m_uFeatureLevel);
    m_hr = D3D11CreateDevice(adapter, driver, nullptr, t.flags, t.levels, t.count, D3D11_SDK_VERSION,
                             m_pd3dDevice.GetAddressOf(), t.returnLevel ? &level : nullptr,
                             m_pImmediateContext.GetAddressOf());
    if (SUCCEEDED(m_hr)) {
      if (t.returnLevel) m_uFeatureLevel = UINT(level);
      made = true;
      break;
    }
  }
  if (!made || m_uFeatureLevel < UINT(D3D_FEATURE_LEVEL_9_1)) {
    AfxMessageBox(kNoDevice, MB_OK);
    return -1;
  }
  const bool device4 = SUCCEEDED(m_pd3dDevice.As(&m_pd3dDevice4));
  const bool context4 = SUCCEEDED(m_pImmediateContext.As(&m_pImmediateContext4));
  // Level 4 is claimed only when device and context both offer their version-4 interface; one
  // alone leaves the level at 1.
  m_iDeviceInterfaceLevel = device4 && context4 ? 4 : 1;
  return 0;
}

int CM3D01Devices::_a012makeDvcCntSwpChn4Hwnd(CWnd* renderWnd, CWnd* presentWnd) {
  if (checkWinds(renderWnd, presentWnd)) return 1;
  // Both levels go to -1 before anything is created, so a failed call does not leave the levels of
  // an earlier device behind.
  m_iDeviceInterfaceLevel = -1;
  m_iSwapChainLevel = -1;
  m_sd = DXGI_SWAP_CHAIN_DESC{};
  m_sd.BufferDesc.Width = UINT(m_rcWnd.Width());
  m_sd.BufferDesc.Height = UINT(m_rcWnd.Height());
  m_sd.BufferDesc.RefreshRate = DXGI_RATIONAL{0, 0};
  m_sd.BufferDesc.Format = DXGI_FORMAT_R8G8B8A8_UNORM;
  m_sd.BufferDesc.ScanlineOrdering = DXGI_MODE_SCANLINE_ORDER_UNSPECIFIED;
  m_sd.BufferDesc.Scaling = DXGI_MODE_SCALING_UNSPECIFIED;
  m_sd.SampleDesc = DXGI_SAMPLE_DESC{1, 0};
  m_sd.BufferUsage = DXGI_USAGE_RENDER_TARGET_OUTPUT;
  m_sd.BufferCount = 2;
  m_sd.OutputWindow = handleOf(m_pWnd);
  m_sd.Windowed = TRUE;
  m_sd.SwapEffect = DXGI_SWAP_EFFECT_DISCARD;
  m_sd.Flags = 0;

  IDXGIAdapter* adapter = m_iAdapterChosen ? m_pAdapter.Get() : nullptr;
  const D3D_DRIVER_TYPE driver = adapter ? D3D_DRIVER_TYPE_UNKNOWN : D3D_DRIVER_TYPE_HARDWARE;
  // Each attempt starts from empty pointers and reads m_sd at the time of the call, which lets the
  // fallback below change the description and simply call again.
  auto create = [&](UINT flags, const D3D_FEATURE_LEVEL* levels, UINT count, UINT sdk, bool returnLevel) {
    m_pSwapChain = nullptr;
    m_pImmediateContext = nullptr;
    m_pd3dDevice = nullptr;
    D3D_FEATURE_LEVEL level = D3D_FEATURE_LEVEL(m_uFeatureLevel);
    m_hr = D3D11CreateDeviceAndSwapChain(adapter, driver, nullptr, flags, levels, count, sdk, &m_sd,
                                         m_pSwapChain.GetAddressOf(), m_pd3dDevice.GetAddressOf(),
                                         returnLevel ? &level : nullptr, m_pImmediateContext.GetAddressOf());
    if (SUCCEEDED(m_hr) && returnLevel) m_uFeatureLevel = UINT(level);
  };
  create(m_uCreateDeviceFlags, kSevenLevels, 7, m_uNumFeatureLevels, true);
  // Repeats without 11_1 only for E_INVALIDARG, the answer of a runtime that does not know that
  // level. Other errors go straight to the last try.
  if (m_hr == E_INVALIDARG) create(m_uCreateDeviceFlags, kSixLevels, 6, m_uNumFeatureLevels, true);
  if (FAILED(m_hr)) {
    // Last try: a single buffer of the window's size, the runtime's default levels.
    m_sd.BufferDesc.Width = 0;
    // A width and height of 0 make DXGI take the size from the output window.
    m_sd.BufferDesc.Height = 0;
    m_sd.BufferCount = 1;
    create(0, nullptr, 0, D3D11_SDK_VERSION, false);
    // This failure is returned as a negative HRESULT, unlike the 1 of the window check, so callers
    // should test for non-zero or use FAILED after ruling out the 1.
    if (FAILED(m_hr)) return m_hr;
  }
  m_iDeviceInterfaceLevel = 0;
  const bool device4 = SUCCEEDED(m_pd3dDevice.As(&m_pd3dDevice4));
  const bool context4 = SUCCEEDED(m_pImmediateContext.As(&m_pImmediateContext4));
  if (device4 && context4) m_iDeviceInterfaceLevel = 4;
  m_iSwapChainLevel = 0;
  // The queries run from the older to the newer interface, so the level ends at the highest one
  // obtained: 0, then 1, then 3.
  if (SUCCEEDED(m_pSwapChain.As(&m_pSwapChain1))) m_iSwapChainLevel = 1;
  if (SUCCEEDED(m_pSwapChain.As(&m_pSwapChain3))) m_iSwapChainLevel = 3;
  return m_hr;
}

int CM3D01Devices::_a011dxgiFactory2Swapchain4Hwnd(CWnd* renderWnd, CWnd* presentWnd, int factoryFromDevice) {
  if (checkWinds(renderWnd, presentWnd)) return 1;
  if (!m_pd3dDevice) return -1;
  ComPtr<IDXGIFactory1> factory = m_pDxgiFactory1;
  // Walks from the device to its DXGI device, its adapter and that adapter's factory. If any step
  // fails, the stored factory is used instead.
  if (factoryFromDevice) {
    ComPtr<IDXGIDevice> dxgiDevice;
    ComPtr<IDXGIAdapter> adapter;
    ComPtr<IDXGIFactory1> deviceFactory;
    if (SUCCEEDED(m_pd3dDevice.As(&dxgiDevice)) && SUCCEEDED(dxgiDevice->GetAdapter(adapter.GetAddressOf())) &&
        SUCCEEDED(adapter->GetParent(__uuidof(IDXGIFactory1), reinterpret_cast<void**>(deviceFactory.GetAddressOf())))) {
      factory = deviceFactory;
    }
  }
  m_iSwapChainLevel = -1;
  if (factory) {
    m_sd = DXGI_SWAP_CHAIN_DESC{};
    m_sd.BufferDesc.Width = UINT(m_rcWnd.Width());
    m_sd.BufferDesc.Height = UINT(m_rcWnd.Height());
    m_sd.BufferDesc.Format = DXGI_FORMAT_UNKNOWN;
    m_sd.SampleDesc = DXGI_SAMPLE_DESC{1, 0};
    m_sd.BufferUsage = DXGI_USAGE_RENDER_TARGET_OUTPUT;
    m_sd.BufferCount = 1;
    m_sd.OutputWindow = handleOf(m_pWnd);
    m_sd.Windowed = TRUE;
    m_sd.SwapEffect = DXGI_SWAP_EFFECT_FLIP_SEQUENTIAL;
    // The old basic chain is released before the call, so a failure leaves m_pSwapChain empty and
    // the level at -1.
    m_hr = factory->CreateSwapChain(m_pd3dDevice.Get(), &m_sd, m_pSwapChain.ReleaseAndGetAddressOf());
    if (SUCCEEDED(m_hr)) m_iSwapChainLevel = 0;
  }
  if (m_pDxgiFactory6) {
    m_pSwapChain1 = nullptr;
    m_sd1 = flipChainDesc(m_rcWnd, DXGI_SCALING_STRETCH, DXGI_ALPHA_MODE_UNSPECIFIED);
    m_hr = m_pDxgiFactory6->CreateSwapChainForHwnd(m_pd3dDevice.Get(), handleOf(m_pWnd), &m_sd1, nullptr, nullptr,
                                                   m_pSwapChain1.GetAddressOf());
    if (SUCCEEDED(m_hr)) m_iSwapChainLevel = 1;
  }
  // One successful creation is enough to go on. The method can therefore succeed although m_hr
  // holds the failure of the other creation.
  if (m_iSwapChainLevel == -1) return -1;
  if (!m_pSwapChain1 && m_pSwapChain) {
    m_hr = m_pSwapChain.As(&m_pSwapChain1);
    // The basic chain works without the newer interface, so this counts as success with level 0
    // and a failed m_hr.
    if (FAILED(m_hr)) return 0;
  }
  if (SUCCEEDED(m_pSwapChain1.As(&m_pSwapChain3))) m_iSwapChainLevel = 3;
  return 0;
}

int CM3D01Devices::_a011dxgiFactory2Swapchain4CoreWnd(CWnd* renderWnd, CWnd* presentWnd) {
  if (checkWinds(renderWnd, presentWnd)) return 1;
  if (!m_pDxgiFactory6) return -1;
  m_sd1 = flipChainDesc(m_rcWnd, DXGI_SCALING_NONE, DXGI_ALPHA_MODE_PREMULTIPLIED);
  m_sd1.Flags = DXGI_SWAP_CHAIN_FLAG_FOREGROUND_LAYER;
  // The view's own window serves as the core window of the swap chain.
  m_hr = m_pDxgiFactory6->CreateSwapChainForCoreWindow(m_pd3dDevice.Get(), nullptr, &m_sd1, nullptr,
                                                       m_pSwapChain1.ReleaseAndGetAddressOf());
  // Results differ by stage: -1 without the factory, 1 when the creation fails, and otherwise the
  // HRESULT of the IDXGISwapChain3 query. A negative value from that query still leaves
  // m_pSwapChain1 set.
  if (FAILED(m_hr)) return 1;
  m_hr = m_pSwapChain1.As(&m_pSwapChain3);
  return m_hr;
}

int CM3D01Devices::_a02D3Device2dxgiDevice() {
  if (!m_pd3dDevice) return -1;
  m_hr = m_pd3dDevice.As(&m_pDxgiDevice);
  if (FAILED(m_hr)) m_hr = m_pd3dDevice.As(&m_pDxgiDevice);
  if (FAILED(m_hr)) return m_hr;
  // IDXGIDevice4 is optional: the device, its version-4 interface and the DXGI device are asked in
  // turn, and the result stays 0 when none of them offers it.
  if (FAILED(m_pd3dDevice.As(&m_pDxgiDevice4)) && !(m_pd3dDevice4 && SUCCEEDED(m_pd3dDevice4.As(&m_pDxgiDevice4)))) {
    m_pDxgiDevice.As(&m_pDxgiDevice4);
  }
  return 0;
}

int CM3D01Devices::_a06querydxgiDevice2AdapterFactory() {
  // _a02D3Device2dxgiDevice has to succeed before this call, as it sets the member tested here.
  if (!m_pDxgiDevice) {
    AfxMessageBox(kNoDxgiDevice, MB_OK);
    return -1;
  }
  ComPtr<IDXGIAdapter> adapter;
  m_hr = m_pDxgiDevice->GetParent(__uuidof(IDXGIAdapter), reinterpret_cast<void**>(adapter.GetAddressOf()));
  // GetAdapter is a second way to the same object, for the case that asking for the parent fails.
  if (FAILED(m_hr)) m_hr = m_pDxgiDevice->GetAdapter(adapter.ReleaseAndGetAddressOf());
  if (adapter) {
    // The adapter the device really runs on replaces the one picked by enumeration. The adapter
    // indices are not updated, so they may no longer describe m_pAdapter.
    m_pAdapter = adapter;
    m_pAdapter.As(&m_pAdapter1);
    m_pAdapter.As(&m_pAdapter4);
    ComPtr<IDXGIFactory1> factory;
    m_hr = m_pAdapter->GetParent(__uuidof(IDXGIFactory1), reinterpret_cast<void**>(factory.GetAddressOf()));
    if (factory) {
      // The factory is replaced along with the adapter so that later swap chains come from the
      // factory behind this device.
      m_pDxgiFactory1 = factory;
      m_pDxgiFactory1.As(&m_pDxgiFactory6);
    }
  }
  return 0;
}

int CM3D01Devices::_a09TrcDvc2dxgiDvcAdaptFactry(int show) {
  ComPtr<IDXGIDevice> dxgiDevice;
  ComPtr<IDXGIAdapter> adapter;
  ComPtr<IDXGIFactory1> factory;
  if (m_pd3dDevice && SUCCEEDED(m_pd3dDevice.As(&dxgiDevice)) &&
      SUCCEEDED(dxgiDevice->GetAdapter(adapter.GetAddressOf()))) {
    adapter->GetParent(__uuidof(IDXGIFactory1), reinterpret_cast<void**>(factory.GetAddressOf()));
  }
  // The stored adapter has precedence; the one reached through the device serves only when none is
  // stored. With neither, the method ends before it touches the name.
  IDXGIAdapter* chosen = m_pAdapter ? m_pAdapter.Get() : adapter.Get();
  if (!chosen) return 0;
  DXGI_ADAPTER_DESC desc{};
  m_hr = chosen->GetDesc(&desc);
  const CString name(desc.Description);
  const std::string utf8 = name.toUtf8();
  // The limit counts bytes, not characters: the description can have up to 128 wide characters and
  // grow in UTF-8, while the array has 129 bytes including the terminator.
  const size_t n = std::min<size_t>(utf8.size(), 128);
  std::copy_n(utf8.begin(), n, m_szAdapterName);
  m_szAdapterName[n] = '\0';
  for (UINT o = 0;; ++o) {
    ComPtr<IDXGIOutput> output;
    if (FAILED(chosen->EnumOutputs(o, output.GetAddressOf()))) break;
    UINT count = 0;
    std::vector<DXGI_MODE_DESC> modes;
    if (SUCCEEDED(m_hr = output->GetDisplayModeList(DXGI_FORMAT_R8G8B8A8_UNORM, 0, &count, nullptr)) && count > 0) {
      modes.resize(count);
      m_hr = output->GetDisplayModeList(DXGI_FORMAT_R8G8B8A8_UNORM, 0, &count, modes.data());
    }
    DXGI_OUTPUT_DESC outputDesc{};
    m_hr = output->GetDesc(&outputDesc);
    if (show) {
      // The text is built anew for each output, so a machine with two monitors shows two boxes one
      // after the other.
      CString text(m_szAdapterName), line;
      text += "\n";
      // 1048576 bytes make one MB, with the rest cut off: 268435456 bytes print as 256.
      line.Format("  DedicatedSystemMemory: %Iu MB \n", size_t(desc.DedicatedSystemMemory / 1048576));
      text += line;
      // The string is kept in a variable because Format reads its characters through the bare
      // pointer from c_str().
      const std::string device = CString(outputDesc.DeviceName).toUtf8();
      line.Format("Monitor Device Name : % s Monitor: 0x%0.8Ix\n", device.c_str(),
                  size_t(reinterpret_cast<uintptr_t>(outputDesc.Monitor)));
      text += line;
      AfxMessageBox(text, MB_OK);
    }
  }
  return 0;
}

HRESULT CM3D01Devices::adapt2DvcCntSwpChn(IDXGIFactory* factory, IDXGIAdapter* adapter, int twoStep) {
  if (!adapter) return E_FAIL;
  DXGI_SWAP_CHAIN_DESC sd{};
  // The size comes from the last window check, so checkWinds must have run before a trial makes
  // sense.
  sd.BufferDesc.Width = UINT(m_rcWnd.Width());
  sd.BufferDesc.Height = UINT(m_rcWnd.Height());
  sd.BufferDesc.RefreshRate = DXGI_RATIONAL{60, 1};
  sd.BufferDesc.Format = DXGI_FORMAT_R8G8B8A8_UNORM;
  sd.SampleDesc = DXGI_SAMPLE_DESC{1, 0};
  sd.BufferUsage = DXGI_USAGE_RENDER_TARGET_OUTPUT;
  sd.BufferCount = 1;
  sd.OutputWindow = handleOf(m_pWnd);
  sd.Windowed = TRUE;
  sd.SwapEffect = DXGI_SWAP_EFFECT_DISCARD;
  // Local owners: device, context and chain are released on return, and only m_hr remains of the
  // trial.
  ComPtr<ID3D11Device> device;
  ComPtr<ID3D11DeviceContext> context;
  ComPtr<IDXGISwapChain> chain;
  D3D_FEATURE_LEVEL level = D3D_FEATURE_LEVEL_1_0_CORE;
  if (twoStep) {
    m_hr = D3D11CreateDevice(adapter, D3D_DRIVER_TYPE_UNKNOWN, nullptr, m_uCreateDeviceFlags, kSevenLevels, 7,
                             D3D11_SDK_VERSION, device.GetAddressOf(), &level, context.GetAddressOf());
    // The two-step way needs the factory and reports E_FAIL without one, even if the device was
    // made. The one-call way ignores the factory.
    if (SUCCEEDED(m_hr)) m_hr = factory ? factory->CreateSwapChain(device.Get(), &sd, chain.GetAddressOf()) : E_FAIL;
  } else {
    m_hr = D3D11CreateDeviceAndSwapChain(adapter, D3D_DRIVER_TYPE_UNKNOWN, nullptr, m_uCreateDeviceFlags,
                                         kSevenLevels, 7, m_uNumFeatureLevels, &sd, chain.GetAddressOf(),
                                         device.GetAddressOf(), &level, context.GetAddressOf());
  }
  return m_hr;
}

HRESULT CM3D01Devices::solveDeviceLost() {
  // The test present of IDXGISwapChain1, or of the basic chain when there is no other.
  HRESULT hr;
  if (m_pSwapChain1) {
    hr = m_pSwapChain1->Present1(0, DXGI_PRESENT_TEST, nullptr);
  } else if (m_pSwapChain) {
    hr = m_pSwapChain->Present(0, DXGI_PRESENT_TEST);
  } else {
    // Without a chain there is nothing to test, so the last stored result is handed back
    // unchanged.
    return m_hr;
  }
  m_hr = hr;
  // DXGI_STATUS_OCCLUDED is a success code, so SUCCEEDED is true for it and callers have to
  // compare the value itself. Texts are appended, so repeated tests lengthen the message; codes
  // not named here add no text but are returned.
  if (hr == DXGI_STATUS_OCCLUDED) {
    m_errMsgDeviceLost.m_strText += "\nD3D occluded, not visible!\n";
  } else if (hr == DXGI_ERROR_DEVICE_REMOVED) {
    m_errMsgDeviceLost.m_strText += "\nD3D device removed!\n";
  } else if (hr == DXGI_ERROR_INVALID_CALL) {
    m_errMsgDeviceLost.m_strText += "\nD3D Present test error \n";
  }
  return m_hr;
}

int CM3D01Devices::restoreD3DDevice() {
  m_pd3dDevice = nullptr;
  return 1;
}

int CM3D01Devices::deviceObjectInit(CWnd* wnd) {
  CWnd* w = wnd ? wnd : m_pWnd;
  if (!w) return E_FAIL;
  CRect client;
  w->GetClientRect(&client);
  // A minimised window has an empty client area and so gives E_FAIL. Only the height is tested;
  // the width does not matter here.
  return client.Height() <= 0 ? E_FAIL : 0;
}
