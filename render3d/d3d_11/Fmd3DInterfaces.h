// The later DXGI and Direct3D 11 interface versions and records that the engine asks for. The
// device layer implements none of them, so every QueryInterface for one answers E_NOINTERFACE
// and the engine takes its paths for the base interfaces; they are declared so that the engine
// holds its references as the Windows headers name them.
#pragma once

#include "afx/Geometry.h"
#include "d3d11gl/D3D11.h"
#include "d3d11gl/DXGI.h"

inline constexpr UINT DXGI_ENUM_MODES_INTERLACED = 1;
inline constexpr UINT DXGI_SWAP_CHAIN_FLAG_FOREGROUND_LAYER = 128;

enum DXGI_MODE_ROTATION {
  DXGI_MODE_ROTATION_UNSPECIFIED = 0,
  DXGI_MODE_ROTATION_IDENTITY = 1,
  DXGI_MODE_ROTATION_ROTATE90 = 2,
  DXGI_MODE_ROTATION_ROTATE180 = 3,
  DXGI_MODE_ROTATION_ROTATE270 = 4,
};

enum DXGI_SCALING {
  DXGI_SCALING_STRETCH = 0,
  DXGI_SCALING_NONE = 1,
  DXGI_SCALING_ASPECT_RATIO_STRETCH = 2,
};

enum DXGI_ALPHA_MODE {
  DXGI_ALPHA_MODE_UNSPECIFIED = 0,
  DXGI_ALPHA_MODE_PREMULTIPLIED = 1,
  DXGI_ALPHA_MODE_STRAIGHT = 2,
  DXGI_ALPHA_MODE_IGNORE = 3,
};

enum DXGI_GPU_PREFERENCE {
  DXGI_GPU_PREFERENCE_UNSPECIFIED = 0,
  DXGI_GPU_PREFERENCE_MINIMUM_POWER = 1,
  DXGI_GPU_PREFERENCE_HIGH_PERFORMANCE = 2,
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

struct HMONITOR__;
struct DXGI_OUTPUT_DESC {
  WCHAR DeviceName[32];
  RECT DesktopCoordinates;
  BOOL AttachedToDesktop;
  DXGI_MODE_ROTATION Rotation;
  HMONITOR__* Monitor;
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

struct IDXGIAdapter1 : IDXGIAdapter {
  D3D11GL_INTERFACE(IDXGIAdapter1, IDXGIAdapter)
  virtual HRESULT GetDesc1(DXGI_ADAPTER_DESC1* desc) = 0;
};

struct IDXGIAdapter4 : IDXGIAdapter1 {
  D3D11GL_INTERFACE(IDXGIAdapter4, IDXGIAdapter1)
};

struct IDXGIDevice1 : IDXGIDevice {
  D3D11GL_INTERFACE(IDXGIDevice1, IDXGIDevice)
  virtual HRESULT SetMaximumFrameLatency(UINT latency) = 0;
};

struct IDXGIDevice4 : IDXGIDevice1 {
  D3D11GL_INTERFACE(IDXGIDevice4, IDXGIDevice1)
};

struct IDXGISwapChain1 : IDXGISwapChain {
  D3D11GL_INTERFACE(IDXGISwapChain1, IDXGISwapChain)
  virtual HRESULT Present1(UINT syncInterval, UINT flags, const DXGI_PRESENT_PARAMETERS* parameters) = 0;
};

struct IDXGISwapChain3 : IDXGISwapChain1 {
  D3D11GL_INTERFACE(IDXGISwapChain3, IDXGISwapChain1)
};

struct IDXGIFactory6 : IDXGIFactory1 {
  D3D11GL_INTERFACE(IDXGIFactory6, IDXGIFactory1)
  virtual HRESULT EnumAdapterByGpuPreference(UINT index, DXGI_GPU_PREFERENCE preference, REFIID riid,
                                             void** adapter) = 0;
  virtual HRESULT CreateSwapChainForHwnd(IUnknown* device, HWND window, const DXGI_SWAP_CHAIN_DESC1* desc,
                                         const void* fullscreenDesc, IDXGIOutput* restrictToOutput,
                                         IDXGISwapChain1** chain) = 0;
  virtual HRESULT CreateSwapChainForCoreWindow(IUnknown* device, IUnknown* window, const DXGI_SWAP_CHAIN_DESC1* desc,
                                               IDXGIOutput* restrictToOutput, IDXGISwapChain1** chain) = 0;
};

struct ID3D11Device4 : ID3D11Device {
  D3D11GL_INTERFACE(ID3D11Device4, ID3D11Device)
};

struct ID3D11DeviceContext4 : ID3D11DeviceContext {
  D3D11GL_INTERFACE(ID3D11DeviceContext4, ID3D11DeviceContext)
};
