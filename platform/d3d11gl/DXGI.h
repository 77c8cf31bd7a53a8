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

struct IDXGIObject : IUnknown {
  D3D11GL_INTERFACE(IDXGIObject, IUnknown)
  // The object's parent (the factory of an adapter), or E_NOINTERFACE.
  virtual HRESULT GetParent(REFIID riid, void** parent) = 0;
};

struct IDXGIOutput : IDXGIObject {
  D3D11GL_INTERFACE(IDXGIOutput, IDXGIObject)
};

struct IDXGIAdapter : IDXGIObject {
  D3D11GL_INTERFACE(IDXGIAdapter, IDXGIObject)
  // Outputs are not listed yet: DXGI_ERROR_NOT_FOUND for every index.
  virtual HRESULT EnumOutputs(UINT index, IDXGIOutput** output) = 0;
  // Description is GL_RENDERER; the memory sizes and ids are 0.
  virtual HRESULT GetDesc(DXGI_ADAPTER_DESC* desc) = 0;
};

// What a device of this layer also is; its parent is its adapter.
struct IDXGIDevice : IDXGIObject {
  D3D11GL_INTERFACE(IDXGIDevice, IDXGIObject)
  virtual HRESULT GetAdapter(IDXGIAdapter** adapter) = 0;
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
  // outside the chain. Width, height, format or count 0 keep the current ones.
  virtual HRESULT ResizeBuffers(UINT count, UINT width, UINT height, DXGI_FORMAT format, UINT flags) = 0;
  virtual HRESULT GetDesc(DXGI_SWAP_CHAIN_DESC* desc) = 0;
};

struct IDXGIFactory : IDXGIObject {
  D3D11GL_INTERFACE(IDXGIFactory, IDXGIObject)
  // Adapter 0 is the provider's; DXGI_ERROR_NOT_FOUND after it.
  virtual HRESULT EnumAdapters(UINT index, IDXGIAdapter** adapter) = 0;
  // A chain for a device of this layer. Refused (DXGI_ERROR_INVALID_CALL): no buffers, an
  // unknown or unsupported format, a flip model with fewer than two buffers.
  virtual HRESULT CreateSwapChain(IUnknown* device, DXGI_SWAP_CHAIN_DESC* desc, IDXGISwapChain** chain) = 0;
};

struct IDXGIFactory1 : IDXGIFactory {
  D3D11GL_INTERFACE(IDXGIFactory1, IDXGIFactory)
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
