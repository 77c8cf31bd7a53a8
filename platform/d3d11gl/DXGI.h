// The DXGI look-alike: one adapter named after the GL renderer, a factory for it, the swap
// chain whose back buffer is a render-target texture, and the Direct3D creation functions
// with their Windows signatures.
//
// The standard entry points (CreateDXGIFactory1, and D3D11CreateDevice without an adapter)
// work on the current context provider, which the window that is about to initialise its 3D
// engine sets; an adapter from a factory keeps the provider it was made on.
#pragma once

#include "d3d11gl/ComPtr.h"
#include "d3d11gl/D3D11.h"
#include "d3d11gl/D3D11Types.h"

#include "afx/Geometry.h"

namespace d3d11gl {
class GLContextProvider;
// The provider for the standard entry points; null clears it. The caller keeps it alive.
void setCurrentProvider(GLContextProvider* provider);
GLContextProvider* currentProvider();
}  // namespace d3d11gl

typedef void* HMODULE;

namespace d3d11gl {
// Shows a presented frame in its window: 32-bit BGRA pixels, rows packed, the bottom row first
// (the order of a bottom-up DIB).
using WindowPresenter = void (*)(HWND window, const void* bgraBottomUp, int width, int height);
// Used by Present when the provider has no framebuffer to show frames in (an offscreen
// context) and the chain has an output window; null (the default) keeps such frames in the
// back buffer only.
void setWindowPresenter(WindowPresenter presenter);
WindowPresenter windowPresenter();
}  // namespace d3d11gl

namespace d3d11gl {
// What the layer knows of a swap chain's output window: whether it is shown and its client
// size. False for a window the answerer does not know. A hidden window makes a test present
// report DXGI_STATUS_OCCLUDED; a width or height of 0 in a chain's description takes the client
// size. Null (the default) knows no window.
using WindowInfo = bool (*)(HWND window, bool* visible, UINT* width, UINT* height);
void setWindowInfo(WindowInfo info);
WindowInfo windowInfo();
}  // namespace d3d11gl

// The DXGI 1.2 and later records.
struct HMONITOR__;
typedef HMONITOR__* HMONITOR;

inline constexpr UINT DXGI_ENUM_MODES_INTERLACED = 0x1;
inline constexpr UINT DXGI_ENUM_MODES_SCALING = 0x2;

enum DXGI_SCALING { DXGI_SCALING_STRETCH = 0, DXGI_SCALING_NONE = 1, DXGI_SCALING_ASPECT_RATIO_STRETCH = 2 };

enum DXGI_ALPHA_MODE {
  DXGI_ALPHA_MODE_UNSPECIFIED = 0,
  DXGI_ALPHA_MODE_PREMULTIPLIED = 1,
  DXGI_ALPHA_MODE_STRAIGHT = 2,
  DXGI_ALPHA_MODE_IGNORE = 3,
};

enum DXGI_MODE_ROTATION {
  DXGI_MODE_ROTATION_UNSPECIFIED = 0,
  DXGI_MODE_ROTATION_IDENTITY = 1,
  DXGI_MODE_ROTATION_ROTATE90 = 2,
  DXGI_MODE_ROTATION_ROTATE180 = 3,
  DXGI_MODE_ROTATION_ROTATE270 = 4,
};

enum DXGI_GPU_PREFERENCE {
  DXGI_GPU_PREFERENCE_UNSPECIFIED = 0,
  DXGI_GPU_PREFERENCE_MINIMUM_POWER = 1,
  DXGI_GPU_PREFERENCE_HIGH_PERFORMANCE = 2,
};

struct DXGI_SWAP_CHAIN_DESC1 {
  UINT Width;
  UINT Height;
  DXGI_FORMAT Format;
  BOOL Stereo;
  DXGI_SAMPLE_DESC SampleDesc;
  UINT BufferUsage;
  UINT BufferCount;
  DXGI_SCALING Scaling;
  DXGI_SWAP_EFFECT SwapEffect;
  DXGI_ALPHA_MODE AlphaMode;
  UINT Flags;
};

struct DXGI_PRESENT_PARAMETERS {
  UINT DirtyRectsCount;
  RECT* pDirtyRects;
  RECT* pScrollRect;
  POINT* pScrollOffset;
};

struct DXGI_ADAPTER_DESC1 {
  WCHAR Description[128];
  UINT VendorId;
  UINT DeviceId;
  UINT SubSysId;
  UINT Revision;
  SIZE_T DedicatedVideoMemory;
  SIZE_T DedicatedSystemMemory;
  SIZE_T SharedSystemMemory;
  LUID AdapterLuid;
  UINT Flags;
};

struct DXGI_OUTPUT_DESC {
  WCHAR DeviceName[32];
  RECT DesktopCoordinates;
  BOOL AttachedToDesktop;
  DXGI_MODE_ROTATION Rotation;
  HMONITOR Monitor;
};

struct IDXGIObject : IUnknown {
  D3D11GL_INTERFACE(IDXGIObject, IUnknown)
  // The object's parent (the factory of an adapter), or E_NOINTERFACE.
  virtual HRESULT GetParent(REFIID riid, void** parent) = 0;
};

// A screen of the adapter; its parent is the adapter.
struct IDXGIOutput : IDXGIObject {
  D3D11GL_INTERFACE(IDXGIOutput, IDXGIObject)
  // The screen's name and its place on the desktop (attached, not rotated); the monitor handle
  // is output i + 1, as the window layer's EnumDisplayMonitors numbers the same screens.
  virtual HRESULT GetDesc(DXGI_OUTPUT_DESC* desc) = 0;
  // The screen's modes in a 32-bit format (R8G8B8A8 or B8G8R8A8): its current size and refresh
  // rate, progressive. A null array asks for the count; a count below the number of modes fills
  // that many and reports DXGI_ERROR_MORE_DATA. Other formats have no modes.
  virtual HRESULT GetDisplayModeList(DXGI_FORMAT format, UINT flags, UINT* count, DXGI_MODE_DESC* modes) = 0;
};

struct IDXGIAdapter : IDXGIObject {
  D3D11GL_INTERFACE(IDXGIAdapter, IDXGIObject)
  // Output i is Qt's screen i (the primary screen first); DXGI_ERROR_NOT_FOUND after the last
  // and for every index when no Qt application runs.
  virtual HRESULT EnumOutputs(UINT index, IDXGIOutput** output) = 0;
  // Description is GL_RENDERER; the memory sizes and ids are 0.
  virtual HRESULT GetDesc(DXGI_ADAPTER_DESC* desc) = 0;
};

struct IDXGIAdapter1 : IDXGIAdapter {
  D3D11GL_INTERFACE(IDXGIAdapter1, IDXGIAdapter)
  // GetDesc's record with flags 0 (a hardware adapter).
  virtual HRESULT GetDesc1(DXGI_ADAPTER_DESC1* desc) = 0;
};

// What a device of this layer also is; its parent is its adapter.
struct IDXGIDevice : IDXGIObject {
  D3D11GL_INTERFACE(IDXGIDevice, IDXGIObject)
  virtual HRESULT GetAdapter(IDXGIAdapter** adapter) = 0;
};

struct IDXGIDevice1 : IDXGIDevice {
  D3D11GL_INTERFACE(IDXGIDevice1, IDXGIDevice)
  // Frames that may wait in the present queue: 1 to 16 (else E_INVALIDARG); 3 by default.
  // The layer's Present finishes its copy before it returns, so no more than one ever waits.
  virtual HRESULT SetMaximumFrameLatency(UINT latency) = 0;
  virtual HRESULT GetMaximumFrameLatency(UINT* latency) = 0;
};
struct IDXGIDevice2 : IDXGIDevice1 {
  D3D11GL_INTERFACE(IDXGIDevice2, IDXGIDevice1)
};
struct IDXGIDevice3 : IDXGIDevice2 {
  D3D11GL_INTERFACE(IDXGIDevice3, IDXGIDevice2)
};
struct IDXGIDevice4 : IDXGIDevice3 {
  D3D11GL_INTERFACE(IDXGIDevice4, IDXGIDevice3)
};

struct IDXGISwapChain : IDXGIObject {
  D3D11GL_INTERFACE(IDXGISwapChain, IDXGIObject)
  // Shows the back buffer in the provider's framebuffer; a provider without one hands it to the
  // window presenter for the output window, or keeps it for read-back only when there is no
  // presenter or window. DXGI_PRESENT_TEST presents nothing and reports S_OK.
  virtual HRESULT Present(UINT syncInterval, UINT flags) = 0;
  // Buffer 0, the back buffer, as a texture or resource.
  virtual HRESULT GetBuffer(UINT index, REFIID riid, void** surface) = 0;
  // DXGI_ERROR_INVALID_CALL while a reference to the back buffer (a view included) is held
  // outside the chain. Width or height 0 take the window's client size where the window info
  // knows it; they, a format or a count of 0 otherwise keep the current ones.
  virtual HRESULT ResizeBuffers(UINT count, UINT width, UINT height, DXGI_FORMAT format, UINT flags) = 0;
  virtual HRESULT GetDesc(DXGI_SWAP_CHAIN_DESC* desc) = 0;
};

struct IDXGISwapChain1 : IDXGISwapChain {
  D3D11GL_INTERFACE(IDXGISwapChain1, IDXGISwapChain)
  // The description the chain was made with, its size as it is now.
  virtual HRESULT GetDesc1(DXGI_SWAP_CHAIN_DESC1* desc) = 0;
  // Present; dirty rectangles and scrolling are accepted and the whole buffer is shown.
  virtual HRESULT Present1(UINT syncInterval, UINT flags, const DXGI_PRESENT_PARAMETERS* parameters) = 0;
};

struct IDXGIFactory : IDXGIObject {
  D3D11GL_INTERFACE(IDXGIFactory, IDXGIObject)
  // Adapter 0 is the provider's; DXGI_ERROR_NOT_FOUND after it.
  virtual HRESULT EnumAdapters(UINT index, IDXGIAdapter** adapter) = 0;
  // A chain for a device of this layer; width or height 0 as for CreateSwapChainForHwnd. Refused (DXGI_ERROR_INVALID_CALL): no buffers, an
  // unknown or unsupported format, a flip model with fewer than two buffers.
  virtual HRESULT CreateSwapChain(IUnknown* device, DXGI_SWAP_CHAIN_DESC* desc, IDXGISwapChain** chain) = 0;
};

struct IDXGIFactory1 : IDXGIFactory {
  D3D11GL_INTERFACE(IDXGIFactory1, IDXGIFactory)
  // EnumAdapters as IDXGIAdapter1.
  virtual HRESULT EnumAdapters1(UINT index, IDXGIAdapter1** adapter) = 0;
};

struct IDXGIFactory2 : IDXGIFactory1 {
  D3D11GL_INTERFACE(IDXGIFactory2, IDXGIFactory1)
  // A windowed chain on the window; width or height 0 take the window's client size (from the
  // window info; 1 where it knows none).
  // A full-screen description is refused (the layer has windowed chains only); an output
  // restriction is accepted and has no effect. Refusals as for CreateSwapChain, and a stereo
  // chain.
  virtual HRESULT CreateSwapChainForHwnd(IUnknown* device, HWND window, const DXGI_SWAP_CHAIN_DESC1* desc,
                                         const void* fullscreenDesc, IDXGIOutput* restrictToOutput,
                                         IDXGISwapChain1** chain) = 0;
  // There are no core windows here: DXGI_ERROR_UNSUPPORTED.
  virtual HRESULT CreateSwapChainForCoreWindow(IUnknown* device, IUnknown* window, const DXGI_SWAP_CHAIN_DESC1* desc,
                                               IDXGIOutput* restrictToOutput, IDXGISwapChain1** chain) = 0;
};
struct IDXGIFactory3 : IDXGIFactory2 {
  D3D11GL_INTERFACE(IDXGIFactory3, IDXGIFactory2)
};
struct IDXGIFactory4 : IDXGIFactory3 {
  D3D11GL_INTERFACE(IDXGIFactory4, IDXGIFactory3)
};
struct IDXGIFactory5 : IDXGIFactory4 {
  D3D11GL_INTERFACE(IDXGIFactory5, IDXGIFactory4)
};
struct IDXGIFactory6 : IDXGIFactory5 {
  D3D11GL_INTERFACE(IDXGIFactory6, IDXGIFactory5)
  // The adapters in the order of the preference: the layer has one, so every order is the same.
  virtual HRESULT EnumAdapterByGpuPreference(UINT index, DXGI_GPU_PREFERENCE preference, REFIID riid,
                                             void** adapter) = 0;
};

// A factory on a provider (the layer's own form of CreateDXGIFactory1).
HRESULT D3D11GLCreateDXGIFactory(d3d11gl::GLContextProvider* provider, IDXGIFactory1** factory);

// On the current provider; E_FAIL when none is set.
HRESULT CreateDXGIFactory1(REFIID riid, void** factory);

// The device on the adapter's provider, or on the current provider without an adapter. As in
// Direct3D an adapter needs D3D_DRIVER_TYPE_UNKNOWN, and no adapter a hardware driver type;
// the SDK version must be D3D11_SDK_VERSION. Flags are accepted and ignored.
HRESULT D3D11CreateDevice(IDXGIAdapter* adapter, D3D_DRIVER_TYPE driverType, HMODULE software, UINT flags,
                          const D3D_FEATURE_LEVEL* levels, UINT levelCount, UINT sdkVersion, ID3D11Device** device,
                          D3D_FEATURE_LEVEL* obtained, ID3D11DeviceContext** context);

HRESULT D3D11CreateDeviceAndSwapChain(IDXGIAdapter* adapter, D3D_DRIVER_TYPE driverType, HMODULE software, UINT flags,
                                      const D3D_FEATURE_LEVEL* levels, UINT levelCount, UINT sdkVersion,
                                      const DXGI_SWAP_CHAIN_DESC* chainDesc, IDXGISwapChain** chain,
                                      ID3D11Device** device, D3D_FEATURE_LEVEL* obtained,
                                      ID3D11DeviceContext** context);
