// The Direct3D stimulus presenter: device, swap chain of the stimulus window, its back buffer
// with a GDI context, off-screen surfaces, colour fills, copies and the present that waits for
// the flip. The layers CD3Dstim ... CD3Dstim3Swapchain each add operations; CD3Dstimqv is the
// complete class that hosts hold. One thread at a time uses it (no locks).
#pragma once

#include "stimulus/d3d/D3DSurfaceStim.h"
#include "stimulus/d3d/StimFlipClock.h"

#include "afx/Geometry.h"
#include "afx/String.h"
#include "afx/Types.h"
#include "d3d11gl/DXGI.h"

#include <cstdint>
#include <memory>
#include <vector>

class CDC;
class CWnd;
class CD3DGdiSurface;

// One display output of an adapter and its modes (of DXGI_FORMAT_R8G8B8A8_UNORM, interlaced
// ones included).
struct D3DStimOutputInfo {
  DXGI_OUTPUT_DESC desc{};
  UINT modeCount = 0;
  std::unique_ptr<DXGI_MODE_DESC[]> modes;
};

// One adapter found by SetupHardware in high-performance order.
struct D3DStimAdapterInfo {
  ComPtr<IDXGIAdapter1> adapter;
  DXGI_ADAPTER_DESC1 desc{};
  std::vector<D3DStimOutputInfo> outputs;
};

class CD3Dstim {
 public:
  CD3Dstim();
  ~CD3Dstim();
  CD3Dstim(const CD3Dstim&) = delete;
  CD3Dstim& operator=(const CD3Dstim&) = delete;

  // Enumerates the adapters (by index, then in high-performance order, keeping the records of
  // the latter) and chooses the one with the most dedicated memory; the number of adapter
  // records, -1 when one cannot be made.
  int SetupHardware(CWnd* wnd);
  int cleanAdapterInfo();
  // Shows the text for a Direct3D error code ("D3DStim", a warning) and returns the code.
  HRESULT DisplayErrorMsg(HRESULT code, unsigned long type);
  int addReference() { return ++m_nReference; }
  int removeReference() { return --m_nReference; }

  // Read access for hosts and tests.
  const std::vector<D3DStimAdapterInfo>& adapters() const { return m_adapters; }
  int enumerationMethod() const { return m_nEnumMethod; }
  int orderedFlag() const { return m_nOrdered; }
  int adapterChosen() const { return m_bAdapterChosen; }
  int chosenAdapterIndex() const { return m_nChosenAdapter; }
  const CString& statusText() const { return m_strStatus; }
  HRESULT lastResult() const { return m_hr; }
  UINT syncInterval() const { return m_nSyncInterval; }
  void setSyncInterval(UINT interval) { m_nSyncInterval = interval; }
  int verticalSync() const { return m_bVSync; }
  void setVerticalSync(int on) { m_bVSync = on; }
  D3D_FEATURE_LEVEL featureLevel() const { return m_featureLevel; }
  ID3D11Device* device() const { return m_pDevice.Get(); }
  ID3D11DeviceContext* immediateContext() const { return m_pContext.Get(); }
  ID3D11Texture2D* backBuffer() const { return m_pBackBuffer.Get(); }
  IDXGIAdapter1* adapter() const { return m_pAdapter.Get(); }
  IDXGIFactory2* factory() const { return m_pFactory.Get(); }
  IDXGISwapChain1* swapChain() const { return m_pSwapChain.Get(); }
  const DXGI_SWAP_CHAIN_DESC1& swapChainDesc() const { return m_swapDesc; }

 protected:
  // The outputs of the record's adapter with their descriptions and modes.
  static void readOutputs(D3DStimAdapterInfo& info);

  int m_bAdapterChosen = 0;
  int m_nEnumMethod = -1;
  int m_nOrdered = 0;
  int m_nChosenAdapter = 0;
  std::vector<D3DStimAdapterInfo> m_adapters;
  ComPtr<IDXGIFactory2> m_pFactory;
  ComPtr<IDXGIAdapter1> m_pAdapter;
  ComPtr<IDXGIDevice4> m_pDxgiDevice;
  UINT m_nSyncInterval = 1;
  DXGI_SWAP_CHAIN_DESC1 m_swapDesc{};
  ComPtr<IDXGISwapChain1> m_pSwapChain;
  std::shared_ptr<CD3DGdiSurface> m_pBackSurface;
  HDC m_hdcBack = nullptr;
  CDC* m_pDCBack = nullptr;  // the back buffer's memory DC while out (owned by its GDI surface)
  UINT m_nCreateFlags = D3D11_CREATE_DEVICE_BGRA_SUPPORT;
  UINT m_nFeatureLevels = 7;
  D3D_FEATURE_LEVEL m_featureLevel = D3D_FEATURE_LEVEL_1_0_CORE;
  ComPtr<ID3D11Device> m_pDevice;
  ComPtr<ID3D11DeviceContext> m_pContext;
  D3D11_TEXTURE2D_DESC m_backDesc{};
  ComPtr<ID3D11Texture2D> m_pBackBuffer;
  ComPtr<ID3D11RenderTargetView> m_pRenderTarget;
  DXGI_PRESENT_PARAMETERS m_presentParams{};  // no dirty rectangles, no scroll
  int m_bVSync = 1;
  bool m_bStart = false;
  CWnd* m_pFirstWnd = nullptr;
  CWnd* m_pTargetWnd = nullptr;
  int m_nReference = 0;
  std::vector<CD3DSurfaceStimqv*> m_offScreen;
  CString m_strStatus;
  HRESULT m_hr = 0;
  // When presented frames reach the screen (a virtual vertical blank unless the host sets
  // another clock) and when the last one did.
  CVirtualVBlank m_defaultFlipClock;
  CStimFlipClock* m_pFlipClock = &m_defaultFlipClock;
  uint64_t m_nLastFlipUs = 0;
};

// The device.
class CD3Dstim1D3D : public CD3Dstim {
 public:
  // 1 when device and context exist and the window is null or the target window; else 0.
  int isD3DReady(CWnd* wnd);
  // 1 and the back buffer's size when both pointers are given and the device exists; else 0.
  int getPresntSize(int* width, int* height);
  int toggleFullscreen() { return 0; }
  int releaseD3D() { return 1; }

 protected:
  HRESULT createDevice();
};

// Off-screen surfaces, fills and copies on the device.
class CD3Dstim2D3DDevice : public CD3Dstim1D3D {
 public:
  // A surface of the back buffer's size (the arguments are not used); owned by the presenter.
  CD3DSurfaceStimqv* getOffScreenSurface(int width, int height);
  int releaseOffScreenSurface(CD3DSurfaceStimqv* surface);
  int releaseAllOffScreenSurface();
  // Copies a prepared surface onto the back buffer: 1; 0 on failure.
  int blitOffScrnSurfce2DDVS(CD3DSurfaceStimqv* surface);
  // Clears the back buffer to the colour: 1; 0 without device or back buffer.
  int fillDDBacksurface(COLORREF colour, CD3DSurfaceStimqv* surface);

 protected:
  // Buffer 0 of the swap chain, its render-target view bound, its description and viewport.
  HRESULT makeBackBuffer();
};

// The swap chain, its back buffer, GDI on it and the present.
class CD3Dstim3Swapchain : public CD3Dstim2D3DDevice {
 public:
  // Presents the back buffer at the next vertical blank and returns once the frame is on screen
  // (its flip time in getLastFlipTimeUs); the result of the present.
  HRESULT _06present();
  HRESULT handPossibleLostDevice();
  CDC* getDCback(int releaseFirst);
  int releaseDCback();
  HDC getBackbuffSurfaceHdc();
  // A dirty rectangle says that nothing outside it was drawn (only it is uploaded); null: the
  // whole buffer may have changed.
  int releaseBackbuffSurfaceHdc(RECT* dirty);
  int d3dBufText2DxgiSurface();
  int resizeSwnpChain4Wnd();

  // The flip time of the last present, microseconds on the afx clock, and in the milliseconds
  // of timeGetTime(): the moment a stimulus onset's trigger belongs to.
  uint64_t getLastFlipTimeUs() const { return m_nLastFlipUs; }
  DWORD getLastFlipTime() const { return DWORD(m_nLastFlipUs / 1000); }
  // The clock that says when a frame is on screen; null puts the built-in 60 Hz virtual
  // vertical blank back. The caller keeps the clock alive.
  void setFlipClock(CStimFlipClock* clock) { m_pFlipClock = clock ? clock : &m_defaultFlipClock; }

 protected:
  HRESULT createSwapChain();
};

class CD3Dstimqv : public CD3Dstim3Swapchain {
 public:
  CD3Dstimqv();
  ~CD3Dstimqv();
  // Device, swap chain on the target window, back buffer and view; the first failing result.
  HRESULT initStimStandard(CWnd* first, CWnd* target, bool start);
  int cleanStimStandard();
};
