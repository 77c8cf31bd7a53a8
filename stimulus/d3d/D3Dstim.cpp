// The presenter's layers: adapters and error texts, the device, surfaces and fills, the swap
// chain with its back buffer and the present.
#include "stimulus/d3d/D3Dstim.h"

#include "stimulus/d3d/D3DGdiSurface.h"

#include "afx/MessageBox.h"
#include "afxui/DC.h"
#include "afxui/Wnd.h"
#include "afxui/WndClass.h"
#include "d3d11gl/GLContextProvider.h"

#include <algorithm>
#include <new>

namespace {

// The message of string 1001, shown when the device cannot be made.
const char* const kNoDeviceText =
    "Unable to create Direct3D Device.  Please make sure your desktop color depth is 16 or 32 bit.";

// Highest level first: Direct3D takes the first entry the hardware supports. createDevice passes
// m_nFeatureLevels as the count, so that value must not exceed the seven entries here.
const D3D_FEATURE_LEVEL kFeatureLevels[] = {D3D_FEATURE_LEVEL_11_1, D3D_FEATURE_LEVEL_11_0, D3D_FEATURE_LEVEL_10_1,
                                            D3D_FEATURE_LEVEL_10_0, D3D_FEATURE_LEVEL_9_3,  D3D_FEATURE_LEVEL_9_2,
                                            D3D_FEATURE_LEVEL_9_1};

// The switch runs on the unsigned form because an HRESULT is signed and these codes have the top
// bit set. The texts are literals, so the caller frees nothing. A code without a case, such as
// 0x82000002, gets the general text.
const char* errorText(HRESULT code) {
  switch (static_cast<uint32_t>(code)) {
    case 0x82000001u:
      return "Could not initialize Direct3D. You may\nwant to check that the latest version of\nDirectX is correctly "
             "installed on your\nsystem.  Also make sure that this program\nwas compiled with header files that "
             "match\nthe installed DirectX DLLs.";
    case 0x82000003u: return "Could not find any compatible Direct3D\ndevices.";
    case 0x82000004u:
      return "This sample cannot run in a desktop\nwindow with the current display settings.\nPlease change your "
             "desktop settings to a\n16- or 32-bit display mode and re-run this\nsample.";
    case 0x82000005u: return "No hardware-accelerated Direct3D devices\nwere found.";
    case 0x82000006u:
      return "This sample requires functionality that is\nnot available on your Direct3D hardware\naccelerator.";
    case 0x82000007u:
      return "Your Direct3D hardware accelerator cannot\nrender into a window.\nPress F2 while the app is running to "
             "see a\nlist of available devices and modes.";
    case 0x82000008u:
      return "Your Direct3D hardware accelerator cannot\nrender into a window with the current\ndesktop display "
             "settings.\nPress F2 while the app is running to see a\nlist of available devices and modes.";
    case 0x82000009u:
      return "This sample requires functionality that is\nnot available on your Direct3D hardware\naccelerator with "
             "the current desktop display\nsettings.\nPress F2 while the app is running to see a\nlist of available "
             "devices and modes.";
    case 0x8200000Au:
      return "A D3D object has a non-zero reference\ncount (meaning things were not properly\ncleaned up).";
    case 0x8200000Bu: return "Could not load required media.";
    case 0x8200000Cu: return "Could not reset the Direct3D device.";
    case 0x8200000Du:
      return "Warning: Nothing will be rendered.\nThe reference rendering device was selected, but your\ncomputer "
             "only has a reduced-functionality reference device\ninstalled.  Install the DirectX SDK to get the "
             "full\nreference device.\n";
    case 0x8007000Eu: return "Not enough memory.";
    default: return "Generic application error. Enable\ndebug output for detailed information.";
  }
}

}  // namespace

// ---- CD3Dstim: adapters and error texts

CD3Dstim::CD3Dstim() = default;

CD3Dstim::~CD3Dstim() { cleanAdapterInfo(); }

// Two passes. The first only proves that adapters can be enumerated by index and keeps nothing;
// the second fills m_adapters in order of GPU preference and picks one. Returns the number kept, 0
// when IDXGIFactory6 cannot be had, or -1 when memory runs out. The window is not used.
int CD3Dstim::SetupHardware(CWnd*) {
  cleanAdapterInfo();
  m_bAdapterChosen = 0;
  m_nEnumMethod = 0;
  // -1 means no enumeration worked, 0 that adapters came by index, 1 that they came by GPU
  // preference.
  m_nOrdered = -1;
  m_pFactory = nullptr;
  m_hr = CreateDXGIFactory1(__uuidof(IDXGIFactory2), reinterpret_cast<void**>(m_pFactory.GetAddressOf()));
  if (SUCCEEDED(m_hr) && m_pFactory) {
    // Plain enumeration: adapters by index, their descriptions, outputs and modes; not kept.
    int found = 0;
    for (UINT i = 0;; ++i) {
      ComPtr<IDXGIAdapter1> adapter;
      // Running past the last adapter is reported as a failure, which is the normal end of the
      // loop.
      if (FAILED(m_pFactory->EnumAdapters1(i, adapter.GetAddressOf())) || !adapter) break;
      D3DStimAdapterInfo scratch;
      scratch.adapter = adapter;
      adapter->GetDesc1(&scratch.desc);
      try {
        readOutputs(scratch);
      } catch (const std::bad_alloc&) {
        return -1;
      }
      ++found;
    }
    if (found) m_nEnumMethod = 1, m_nOrdered = 0;
  }
  // The newer factory is asked for directly first, and only if that fails is it queried from the
  // factory already made.
  ComPtr<IDXGIFactory6> factory6;
  if (FAILED(CreateDXGIFactory1(__uuidof(IDXGIFactory6), reinterpret_cast<void**>(factory6.GetAddressOf()))) &&
      m_pFactory)
    m_pFactory.As(&factory6);
  if (!factory6) return int(m_adapters.size());
  int listed = 0;
  for (UINT i = 0;; ++i) {
    ComPtr<IDXGIAdapter1> adapter;
    if (FAILED(factory6->EnumAdapterByGpuPreference(i, DXGI_GPU_PREFERENCE_HIGH_PERFORMANCE, __uuidof(IDXGIAdapter1),
                                                    reinterpret_cast<void**>(adapter.GetAddressOf()))) ||
        !adapter)
      break;
    try {
      D3DStimAdapterInfo info;
      info.adapter = adapter;
      adapter->GetDesc1(&info.desc);
      readOutputs(info);
      // Each turn of the loop that gets this far appends exactly one entry, so the position in
      // m_adapters equals i; m_nChosenAdapter relies on that.
      m_adapters.push_back(std::move(info));
    } catch (const std::bad_alloc&) {
      // The adapters listed before the failure stay in m_adapters, and m_nEnumMethod still tells
      // of the first pass.
      return -1;
    }
    // Among equal memories the later adapter wins.
    const SIZE_T memory = m_adapters.back().desc.DedicatedVideoMemory;
    // m_bAdapterChosen is tested first because m_nChosenAdapter means nothing until an adapter was
    // taken. With memories of 8, 4 and 8 GB, index 0 is taken at once, index 1 loses, and index 2
    // replaces index 0.
    if (!m_bAdapterChosen || memory >= m_adapters[size_t(m_nChosenAdapter)].desc.DedicatedVideoMemory) {
      m_pAdapter = adapter;
      m_nChosenAdapter = int(i);
      m_bAdapterChosen = 1;
    }
    ++listed;
  }
  if (listed) m_nEnumMethod = 2, m_nOrdered = 1;
  return int(m_adapters.size());
}

// Appends one entry for each output of info.adapter, which must be set. An output without modes is
// listed too, with modeCount 0. Allocation can throw std::bad_alloc, which SetupHardware turns
// into -1.
void CD3Dstim::readOutputs(D3DStimAdapterInfo& info) {
  for (UINT o = 0;; ++o) {
    ComPtr<IDXGIOutput> output;
    if (FAILED(info.adapter->EnumOutputs(o, output.GetAddressOf())) || !output) break;
    D3DStimOutputInfo out;
    output->GetDesc(&out.desc);
    // The count first, then the array.
    UINT count = 0;
    if (SUCCEEDED(output->GetDisplayModeList(DXGI_FORMAT_R8G8B8A8_UNORM, DXGI_ENUM_MODES_INTERLACED, &count,
                                             nullptr)) &&
        count) {
      out.modes = std::make_unique<DXGI_MODE_DESC[]>(count);
      // The count goes in as the room in the array and comes back as the number written. If the
      // call fails, the count becomes 0, so that modeCount does not promise entries that were not
      // filled.
      if (FAILED(output->GetDisplayModeList(DXGI_FORMAT_R8G8B8A8_UNORM, DXGI_ENUM_MODES_INTERLACED, &count,
                                            out.modes.get())))
        count = 0;
    }
    out.modeCount = count;
    info.outputs.push_back(std::move(out));
  }
}

// Empties the list only: m_pAdapter holds its own reference and outlives it, and SetupHardware
// resets m_bAdapterChosen itself. Calling it on an empty list does nothing.
int CD3Dstim::cleanAdapterInfo() {
  for (D3DStimAdapterInfo& info : m_adapters) {
    info.adapter = nullptr;
    info.desc = {};
    for (D3DStimOutputInfo& out : info.outputs) {
      out.modes.reset();
      out.modeCount = 0;
    }
    info.outputs.clear();
  }
  m_adapters.clear();
  return 0;
}

// Hands the code back unchanged, so a caller can show the error and return it in one statement;
// m_hr is not touched.
HRESULT CD3Dstim::DisplayErrorMsg(HRESULT code, unsigned long) {
  MessageBoxW(nullptr, errorText(code), CString(u"D3DStim"), MB_OK | MB_ICONWARNING);
  return code;
}

// ---- CD3Dstim1D3D: the device

HRESULT CD3Dstim1D3D::createDevice() {
  // Held in locals until the call has succeeded, so a failure leaves m_pDevice and m_pContext as
  // they were.
  ComPtr<ID3D11Device> device;
  ComPtr<ID3D11DeviceContext> context;
  // A null adapter means the default one. Passing an explicit adapter here would also require
  // D3D_DRIVER_TYPE_UNKNOWN, since Direct3D rejects an adapter combined with the hardware type.
  m_hr = D3D11CreateDevice(nullptr, D3D_DRIVER_TYPE_HARDWARE, nullptr, m_nCreateFlags, kFeatureLevels,
                           m_nFeatureLevels, D3D11_SDK_VERSION, device.GetAddressOf(), &m_featureLevel,
                           context.GetAddressOf());
  if (FAILED(m_hr)) {
    // This level stands for "no device"; cleanStimStandard sets the same value.
    m_featureLevel = D3D_FEATURE_LEVEL_1_0_CORE;
    AfxMessageBox(kNoDeviceText, MB_OK);
    return m_hr;
  }
  m_pDevice = device;
  m_pContext = context;
  return m_hr;
}

int CD3Dstim1D3D::isD3DReady(CWnd* wnd) {
  // 1 means ready: the inverted answer would call a presenter without a device ready.
  if (!m_pDevice || !m_pContext) return 0;
  // A null window asks only whether the device exists; any other window must be the one being
  // presented to.
  return (!wnd || wnd == m_pTargetWnd) ? 1 : 0;
}

int CD3Dstim1D3D::getPresntSize(int* width, int* height) {
  // On a 0 return neither output is written. Otherwise the size is the one makeBackBuffer last
  // recorded in m_backDesc, not the window's present client size.
  if (!width || !height || !m_pDevice || !m_pContext) return 0;
  *width = int(m_backDesc.Width);
  *height = int(m_backDesc.Height);
  return 1;
}

// ---- CD3Dstim2D3DDevice: off-screen surfaces, fills and copies

CD3DSurfaceStimqv* CD3Dstim2D3DDevice::getOffScreenSurface(int, int) {
  if (!m_pDevice) return nullptr;
  D3D11_TEXTURE2D_DESC d{};
  // Taking the back buffer's size lets the surface pass the size check in blitOffScrnSurfce2DDVS.
  // The fields below are then overwritten, because the back buffer's own usage and flags do not
  // suit a separate texture. Both int arguments are ignored.
  if (m_pBackBuffer) {
    d = m_backDesc;
  } else {
    RECT r{0, 0, 0, 0};
    if (m_pTargetWnd) m_pTargetWnd->GetClientRect(&r);
    d.Width = UINT(std::max<LONG>(r.right - r.left, 0));
    d.Height = UINT(std::max<LONG>(r.bottom - r.top, 0));
  }
  d.MipLevels = 1;
  d.ArraySize = 1;
  // Must stay equal to the swap chain's format, or the copy to the back buffer is refused;
  // CD3DGdiSurface also accepts no other format.
  d.Format = DXGI_FORMAT_B8G8R8A8_UNORM;
  d.SampleDesc = {1, 0};
  d.Usage = D3D11_USAGE_DEFAULT;
  d.BindFlags = D3D11_BIND_SHADER_RESOURCE | D3D11_BIND_RENDER_TARGET;
  d.CPUAccessFlags = 0;
  // This flag needs a BGRA format and the render target binding, both set above.
  d.MiscFlags = D3D11_RESOURCE_MISC_GDI_COMPATIBLE;
  ComPtr<ID3D11Texture2D> texture;
  m_hr = m_pDevice->CreateTexture2D(&d, nullptr, texture.GetAddressOf());
  if (FAILED(m_hr)) return nullptr;
  auto surface = std::make_unique<CD3DSurfaceStimqv>();
  surface->setD3DSurface(texture.Get());
  // The list owns the surface; the caller only borrows the pointer and returns it through
  // releaseOffScreenSurface. It is listed before the unique_ptr lets go, so a throwing push_back
  // does not leak it.
  m_offScreen.push_back(surface.get());
  return surface.release();
}

int CD3Dstim2D3DDevice::releaseOffScreenSurface(CD3DSurfaceStimqv* surface) {
  // The pointer is looked up by value and not followed, so null, a surface from elsewhere or one
  // already taken off the list gives 0 instead of a bad delete.
  const auto it = std::find(m_offScreen.begin(), m_offScreen.end(), surface);
  if (!surface || it == m_offScreen.end()) return 0;
  m_offScreen.erase(it);
  delete surface;
  return 1;
}

// Every pointer handed out by getOffScreenSurface is invalid after this.
int CD3Dstim2D3DDevice::releaseAllOffScreenSurface() {
  for (CD3DSurfaceStimqv* s : m_offScreen) delete s;
  m_offScreen.clear();
  return 0;
}

int CD3Dstim2D3DDevice::blitOffScrnSurfce2DDVS(CD3DSurfaceStimqv* surface) {
  // The back buffer is made on demand when there is none yet.
  if (!m_pBackBuffer && (FAILED(makeBackBuffer()) || !m_pBackBuffer)) return 0;
  // A copy needs a whole surface of the back buffer's size and format, with no context out.
  if (!surface || !surface->texture() || surface->contextOut() || m_pDCBack || m_hdcBack) return 0;
  D3D11_TEXTURE2D_DESC d{};
  surface->texture()->GetDesc(&d);
  // CopyResource neither scales nor converts and returns no result, so a mismatch has to be caught
  // here.
  if (d.Width != m_backDesc.Width || d.Height != m_backDesc.Height || d.Format != m_backDesc.Format) return 0;
  m_pContext->CopyResource(m_pBackBuffer.Get(), surface->texture());
  // The GDI surface keeps its own copy of the pixels; without this notice the next context would
  // be compared with the old ones.
  if (m_pBackSurface) m_pBackSurface->noteChanged();
  return 1;
}

int CD3Dstim2D3DDevice::fillDDBacksurface(COLORREF colour, CD3DSurfaceStimqv*) {
  // 0 when nothing could be filled, 1 when filled: a failed interval fill must not read as done.
  if (!m_pContext || !m_pRenderTarget || m_pDCBack || m_hdcBack) return 0;
  // A COLORREF has red in its low byte, while the clear takes red, green, blue, alpha whatever the
  // texture's byte order. For 0x000080FF the values are 1.0, about 0.502, 0.0 and alpha 1.0.
  const FLOAT c[4] = {FLOAT(colour & 0xFF) / 255.0f, FLOAT((colour >> 8) & 0xFF) / 255.0f,
                      FLOAT((colour >> 16) & 0xFF) / 255.0f, 1.0f};
  m_pContext->ClearRenderTargetView(m_pRenderTarget.Get(), c);
  // Naming the colour lets the GDI surface fill its image the same way instead of reading the
  // texture back.
  if (m_pBackSurface) m_pBackSurface->noteFill(colour);
  return 1;
}

// Fetches the back buffer, then makes everything derived from it: the render target, the recorded
// description and a viewport over the whole buffer. Needed after a new swap chain and after each
// resize.
HRESULT CD3Dstim2D3DDevice::makeBackBuffer() {
  if (!m_pSwapChain || !m_pDevice || !m_pContext) return m_hr = DXGI_ERROR_INVALID_CALL;
  // The GDI surface and the view refer to the old buffer, so they go before the buffer is
  // replaced.
  m_pBackSurface.reset();
  m_pRenderTarget = nullptr;
  m_pBackBuffer = nullptr;
  m_hr = m_pSwapChain->GetBuffer(0, __uuidof(ID3D11Texture2D), reinterpret_cast<void**>(m_pBackBuffer.GetAddressOf()));
  if (FAILED(m_hr)) return m_hr;
  m_hr = m_pDevice->CreateRenderTargetView(m_pBackBuffer.Get(), nullptr, m_pRenderTarget.GetAddressOf());
  if (FAILED(m_hr)) return m_hr;
  ID3D11RenderTargetView* const views[] = {m_pRenderTarget.Get()};
  m_pContext->OMSetRenderTargets(1, views, nullptr);
  m_pBackBuffer->GetDesc(&m_backDesc);
  const D3D11_VIEWPORT viewport{0.0f, 0.0f, FLOAT(m_backDesc.Width), FLOAT(m_backDesc.Height), 0.0f, 1.0f};
  m_pContext->RSSetViewports(1, &viewport);
  return m_hr;
}

// ---- CD3Dstim3Swapchain: the swap chain, GDI on its back buffer and the present

namespace {

// What the DXGI layer asks of a swap chain's window: shown, and its client size.
bool stimWindowInfo(HWND hwnd, bool* visible, UINT* width, UINT* height) {
  // Finds only windows that already have a permanent CWnd; for any other handle the answer is
  // false and the outputs are left unset.
  CWnd* const wnd = CWnd::FromHandlePermanent(hwnd);
  if (!wnd) return false;
  RECT r{0, 0, 0, 0};
  wnd->GetClientRect(&r);
  *visible = wnd->IsWindowVisible() != FALSE;
  *width = UINT(std::max<LONG>(r.right - r.left, 0));
  *height = UINT(std::max<LONG>(r.bottom - r.top, 0));
  return true;
}

}  // namespace

// Goes from the device to its DXGI device, adapter and factory, because the swap chain has to come
// from the factory that the device belongs to. m_pAdapter and m_pFactory from SetupHardware are
// replaced on the way. Needs createDevice to have succeeded.
HRESULT CD3Dstim3Swapchain::createSwapChain() {
  m_hr = m_pDevice.As(&m_pDxgiDevice);
  if (FAILED(m_hr)) return m_hr;
  // At most one frame may be queued, which keeps the delay between a present and its display
  // short.
  m_pDxgiDevice->SetMaximumFrameLatency(1);
  ComPtr<IDXGIAdapter> adapter;
  m_hr = m_pDxgiDevice->GetAdapter(adapter.GetAddressOf());
  if (FAILED(m_hr)) return m_hr;
  m_hr = adapter.As(&m_pAdapter);
  if (FAILED(m_hr)) return m_hr;
  m_pFactory = nullptr;
  m_hr = m_pAdapter->GetParent(__uuidof(IDXGIFactory2), reinterpret_cast<void**>(m_pFactory.GetAddressOf()));
  if (FAILED(m_hr)) return m_hr;
  // The layer learns the window's client size and visibility through the window info.
  if (!d3d11gl::windowInfo()) d3d11gl::setWindowInfo(&stimWindowInfo);
  m_swapDesc = {};
  // Width and height 0: the window's client size.
  RECT r{0, 0, 0, 0};
  if (m_pTargetWnd) m_pTargetWnd->GetClientRect(&r);
  // A client area of 800 x 600 leaves both sizes at 0; one of 800 x 0 counts as having no area,
  // and both sizes are then taken from the screen.
  if (r.right - r.left <= 0 || r.bottom - r.top <= 0) {
    // Without a window (or one without a client area) DXGI has no size to take; a 1 x 1 buffer
    // would show every stimulus in one pixel, so the screen's size is asked for.
    m_swapDesc.Width = UINT(std::max(GetSystemMetrics(SM_CXSCREEN), 1));
    m_swapDesc.Height = UINT(std::max(GetSystemMetrics(SM_CYSCREEN), 1));
  }
  m_swapDesc.Format = DXGI_FORMAT_B8G8R8A8_UNORM;
  m_swapDesc.Stereo = FALSE;
  m_swapDesc.SampleDesc = {1, 0};
  m_swapDesc.BufferUsage = DXGI_USAGE_RENDER_TARGET_OUTPUT;
  m_swapDesc.BufferCount = 2;
  m_swapDesc.Scaling = DXGI_SCALING_NONE;
  // The flip model demands at least two buffers and no multisampling, so BufferCount and
  // SampleDesc above cannot be changed freely.
  m_swapDesc.SwapEffect = DXGI_SWAP_EFFECT_FLIP_SEQUENTIAL;
  m_swapDesc.AlphaMode = DXGI_ALPHA_MODE_UNSPECIFIED;
  // Allows a GDI context on the back buffer, which getBackbuffSurfaceHdc relies on.
  m_swapDesc.Flags = DXGI_SWAP_CHAIN_FLAG_GDI_COMPATIBLE;
  m_pSwapChain = nullptr;
  m_hr = m_pFactory->CreateSwapChainForHwnd(m_pDevice.Get(), m_pTargetWnd ? m_pTargetWnd->GetSafeHwnd() : nullptr,
                                            &m_swapDesc, nullptr, nullptr, m_pSwapChain.GetAddressOf());
  return m_hr;
}

HRESULT CD3Dstim3Swapchain::_06present() {
  if (!m_pSwapChain || !m_pContext) return m_hr = DXGI_ERROR_INVALID_CALL;
  // The back buffer's GDI context must be given back before a present.
  if (m_pDCBack || m_hdcBack) return m_hr = DXGI_ERROR_INVALID_CALL;
  // A flip-model present unbinds the back buffer, so the target is bound again on each call.
  ID3D11RenderTargetView* const views[] = {m_pRenderTarget.Get()};
  m_pContext->OMSetRenderTargets(1, views, nullptr);
  UINT interval = 0;
  if (m_bVSync) {
    // The clamped value is stored back: 0 becomes 1 and 7 becomes 4, the range that Present1
    // accepts for a synchronised flip. Without m_bVSync the interval stays 0 and the member is
    // left alone.
    m_nSyncInterval = std::clamp<UINT>(m_nSyncInterval, 1, 4);
    interval = m_nSyncInterval;
  }
  m_hr = m_pSwapChain->Present1(interval, 0, &m_presentParams);
  // After a failure m_nLastFlipUs still holds the time of an earlier frame, so the result must be
  // checked before that time is used.
  if (FAILED(m_hr)) return m_hr;
  // The frame is complete on the GPU before the flip is waited for, so that the flip time is
  // when it is really shown; the caller triggers on that time.
  if (d3d11gl::GLContextProvider* p = d3d11gl::currentProvider())
    if (auto finish = reinterpret_cast<void (*)()>(p->getProcAddress("glFinish"))) finish();
  m_nLastFlipUs = m_pFlipClock->waitFlip(interval);
  return m_hr;
}

// Asks for the present status without showing a frame, and appends a line to m_strStatus for three
// known results. Repeated calls add repeated lines.
HRESULT CD3Dstim3Swapchain::handPossibleLostDevice() {
  if (!m_pSwapChain) return m_hr;
  m_hr = m_pSwapChain->Present1(0, DXGI_PRESENT_TEST, &m_presentParams);
  // Occlusion is a success code, so a FAILED test would miss it; the exact value is compared.
  if (m_hr == DXGI_STATUS_OCCLUDED) m_strStatus += "\nD3D occluded, not visible!\n";
  else if (m_hr == DXGI_ERROR_DEVICE_REMOVED) m_strStatus += "\nD3D device removed!\n";
  else if (m_hr == DXGI_ERROR_INVALID_CALL) m_strStatus += "\nD3D Present test error \n";
  return m_hr;
}

// Repeated calls give the same handle until it is released. While it is out, fills, copies and
// presents are refused.
HDC CD3Dstim3Swapchain::getBackbuffSurfaceHdc() {
  if (m_hdcBack) return m_hdcBack;
  if (!m_pBackSurface) {
    if (!m_pBackBuffer) return nullptr;
    m_pBackSurface = CD3DGdiSurface::forTexture(m_pBackBuffer.Get(), &m_hr);
    if (!m_pBackSurface) return nullptr;
  }
  HDC hdc = nullptr;
  // No discard: GDI drawing goes on top of what the back buffer already holds.
  m_hr = m_pBackSurface->GetDC(FALSE, &hdc);
  if (FAILED(m_hr)) return nullptr;
  m_hdcBack = hdc;
  return m_hdcBack;
}

// Both handles are forgotten even if the upload fails; the outcome is then only in m_hr, as the
// return value is 1 regardless. A null dirty rectangle makes the GDI surface search the whole
// image for changes.
int CD3Dstim3Swapchain::releaseBackbuffSurfaceHdc(RECT* dirty) {
  if (m_pBackSurface && m_hdcBack) m_hr = m_pBackSurface->ReleaseDC(dirty);
  m_pDCBack = nullptr;
  m_hdcBack = nullptr;
  return 1;
}

CDC* CD3Dstim3Swapchain::getDCback(int releaseFirst) {
  if (releaseFirst) releaseDCback();
  if (m_pDCBack) return m_pDCBack;
  const HDC hdc = getBackbuffSurfaceHdc();
  if (!hdc) return nullptr;
  m_pDCBack = CDC::FromHandle(hdc);
  // Without a CDC nobody could give the handle back through releaseDCback, and it would block
  // later presents.
  if (!m_pDCBack) releaseBackbuffSurfaceHdc(nullptr);
  return m_pDCBack;
}

// Acts only on a context taken through getDCback; a bare handle from getBackbuffSurfaceHdc stays
// out and gives 0.
int CD3Dstim3Swapchain::releaseDCback() {
  if (!m_pDCBack) return 0;
  releaseBackbuffSurfaceHdc(nullptr);
  return 1;
}

// Queries the back buffer's GDI surface anew. 1 means there is no buffer or no surface; 0 means
// success or that a context is out and nothing was changed.
int CD3Dstim3Swapchain::d3dBufText2DxgiSurface() {
  if (!m_pBackBuffer) return 1;
  if (m_hdcBack) return 0;  // the surface in use stays
  HRESULT hr = S_OK;
  // m_pBackSurface still holds the present surface during the query, so the same object comes back
  // with its copy of the pixels; only its image is dropped below.
  auto surface = CD3DGdiSurface::forTexture(m_pBackBuffer.Get(), &hr);
  m_hr = hr;
  if (!surface) return 1;
  surface->dropImage();
  m_pBackSurface = std::move(surface);
  return int(hr);
}

int CD3Dstim3Swapchain::resizeSwnpChain4Wnd() {
  if (!m_pSwapChain) return 1;
  releaseDCback();
  // ResizeBuffers fails while anything still refers to a back buffer, so the binding, the GDI
  // surface, the view and the texture are all let go first.
  m_pContext->OMSetRenderTargets(0, nullptr, nullptr);
  m_pBackSurface.reset();
  m_pRenderTarget = nullptr;
  m_pBackBuffer = nullptr;
  // Width and height 0: the window's client size.
  m_hr = m_pSwapChain->ResizeBuffers(0, 0, 0, DXGI_FORMAT_UNKNOWN, 0);
  // The first attempt keeps the existing buffer count and format; the second states them outright.
  if (FAILED(m_hr)) m_hr = m_pSwapChain->ResizeBuffers(2, 0, 0, DXGI_FORMAT_B8G8R8A8_UNORM, 0);
  makeBackBuffer();
  return int(m_hr);
}

// ---- CD3Dstimqv

CD3Dstimqv::CD3Dstimqv() = default;

CD3Dstimqv::~CD3Dstimqv() { cleanStimStandard(); }

// Can be called again at any time, since the earlier state is torn down first. The device, the
// swap chain and the back buffer each need the one before; the first failure ends the sequence
// with its code, and what was already made stays until the next clean-up.
HRESULT CD3Dstimqv::initStimStandard(CWnd* first, CWnd* target, bool start) {
  m_pFirstWnd = first;
  m_pTargetWnd = target;
  m_bStart = start;
  cleanStimStandard();
  if (FAILED(createDevice())) return m_hr;
  if (FAILED(createSwapChain())) return m_hr;
  return makeBackBuffer();
}

// Takes things down in reverse order of dependence: contexts and surfaces, then the back buffer
// and swap chain, then the device. It tolerates missing parts, so a partly failed start or a
// second call is fine.
int CD3Dstimqv::cleanStimStandard() {
  releaseAllOffScreenSurface();
  releaseDCback();
  // Catches a bare handle, which releaseDCback above leaves out.
  releaseBackbuffSurfaceHdc(nullptr);
  if (m_pContext) m_pContext->OMSetRenderTargets(0, nullptr, nullptr);
  m_pBackSurface.reset();
  m_pRenderTarget = nullptr;
  m_pBackBuffer = nullptr;
  m_backDesc = {};
  m_pSwapChain = nullptr;
  m_pDxgiDevice = nullptr;
  m_pContext = nullptr;
  m_pDevice = nullptr;
  m_featureLevel = D3D_FEATURE_LEVEL_1_0_CORE;
  return 1;
}
