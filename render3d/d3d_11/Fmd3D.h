// The first layers of the engine object: the whole DXGI and Direct3D 11 state of one 3D view
// (CFmd3D) and the GDI surface and text entry points over it (CFmd3Dqv).
#pragma once

#include "afx/Geometry.h"
#include "afx/String.h"
#include "afx/Types.h"
#include "core/colour/M3DIndex2Color.h"
#include "d3d11gl/ComPtr.h"
#include "d3d11gl/D3D11.h"
#include "d3d11gl/DXGI.h"
#include "dxmath/DirectXMath.h"
#include "render3d/d3d_11/Fmd3DInterfaces.h"

#include <cstdint>
#include <vector>

class CComboBox;
class CDC;
class CWnd;
struct HDC__;
typedef HDC__* HDC;

// One output of an adapter with its display modes (the array is owned).
struct D3DOUTPUTINFO {
  DXGI_OUTPUT_DESC desc{};
  INT32 flag = 0;
  UINT numModes = 0;
  DXGI_MODE_DESC* modes = nullptr;
};

// One adapter of the DXGI 1.1 enumeration.
struct D3DADAPTERINFO {
  ComPtr<IDXGIAdapter> adapter;
  DXGI_ADAPTER_DESC desc{};
  INT32 flag = 0;
  std::vector<D3DOUTPUTINFO*> outputs;
};

// One adapter of the enumeration by GPU preference.
struct D3DADAPTERINFO1 {
  ComPtr<IDXGIAdapter1> adapter;
  DXGI_ADAPTER_DESC1 desc{};
  INT32 flag = 0;
  std::vector<D3DOUTPUTINFO*> outputs;
};

// One triangle for picking; only x, y and z of each corner are used.
struct D3DVTX_TRI {
  float v[3][4];
};

// Fields without a value of their own start at zero (the matrices at the identity), so that
// copies never read indeterminate values; the engine layers set them before use.
class CFmd3D {
 public:
  CFmd3D();
  // Shares every COM reference and copies the values; the adapter records stay with the object
  // that enumerated them (a copy's lists are empty) and a copy starts without a surface DC
  // wrapper.
  CFmd3D(const CFmd3D& other);
  CFmd3D& operator=(const CFmd3D& other);
  ~CFmd3D();

  // Frees every adapter and output record and empties both lists; 0.
  int cleanAdapterInfo();
  // The display modes of the primary display as lines of the combo box (registry, current, then
  // the valid modes); 1.
  int getCurrentDisplayMode(CComboBox& combo);
  // The refresh rate of the last display mode of that size; 0/1 when the query switch is off or
  // no mode has the size.
  DXGI_RATIONAL queryRefreshRate(int width, int height);
  // 1, and the core-initialised flag set, when the target window exists and the processor passes
  // checkDirectXMathSupport; else 0.
  int initCheck();
  // 1 when the processor reports SSE and SSE2.
  int checkDirectXMathSupport();
  // IsProcessorFeaturePresent for the Win32 feature code.
  int checkCpuFeature(UINT feature);
  // Möller-Trumbore with epsilon 1e-7: 1 and the hit point when the ray meets the triangle in
  // front of its origin, else 0 (hit not written).
  int rayIntersectsTriangle(DirectX::FXMVECTOR origin, DirectX::FXMVECTOR direction, const D3DVTX_TRI* triangle,
                            DirectX::XMVECTOR& hit);

  // Factories and adapters.
  ComPtr<IDXGIFactory1> m_pDxgiFactory1;
  ComPtr<IDXGIFactory6> m_pDxgiFactory6;
  INT32 m_iAdapterChosen = 0;
  INT32 m_iAdapterListsFilled = -1;
  INT32 m_iAdapterListInUse = -1;
  ComPtr<IDXGIAdapter> m_pAdapter;
  ComPtr<IDXGIAdapter1> m_pAdapter1;
  ComPtr<IDXGIAdapter4> m_pAdapter4;
  INT32 m_iAdapterIndex = 0;
  INT32 m_iAdapterIndexGpuPreference = 0;
  std::vector<D3DADAPTERINFO*> m_vAdapterInfo;
  std::vector<D3DADAPTERINFO1*> m_vAdapterInfo1;
  // Device.
  ComPtr<IDXGIDevice> m_pDxgiDevice;
  ComPtr<IDXGIDevice4> m_pDxgiDevice4;
  UINT m_uCreateDeviceFlags = 0;
  // Seven feature levels are requested; the value is also the SDK version handed to creation.
  UINT m_uNumFeatureLevels = 7;
  UINT m_uFeatureLevel = D3D_FEATURE_LEVEL_1_0_CORE;
  INT32 m_iDeviceInterfaceLevel = 0;
  INT32 m_iSpare0 = 0;
  ComPtr<ID3D11Device> m_pd3dDevice;
  ComPtr<ID3D11Device4> m_pd3dDevice4;
  ComPtr<ID3D11DeviceContext> m_pImmediateContext;
  ComPtr<ID3D11DeviceContext4> m_pImmediateContext4;
  INT32 m_iSpare1 = 0;
  INT32 m_iSpare2 = 1;
  // The basic swap chain (IDXGISwapChain) of the window.
  ComPtr<IDXGISwapChain> m_pSwapChain;
  ComPtr<IDXGISwapChain1> m_pSwapChain1;
  ComPtr<IDXGISwapChain3> m_pSwapChain3;
  DXGI_SWAP_CHAIN_DESC m_sd{};
  DXGI_SWAP_CHAIN_DESC1 m_sd1{};
  D3D11_TEXTURE2D_DESC m_descBackBuffer{};
  ComPtr<ID3D11Texture2D> m_pBackBuffer;
  ComPtr<ID3D11Texture2D> m_pDepthStencil;
  ComPtr<ID3D11RenderTargetView> m_pRenderTargetView;
  ComPtr<ID3D11DepthStencilView> m_pDepthStencilView;
  DXGI_PRESENT_PARAMETERS m_presentParameters{};
  // States.
  ComPtr<ID3D11DepthStencilState> m_pDepthStencilState;
  ComPtr<ID3D11RasterizerState> m_pRasterizerState;
  D3D11_RASTERIZER_DESC m_rasterizerDesc{};
  INT32 m_iFillMode = D3D11_FILL_SOLID;
  INT32 m_iCullMode = D3D11_CULL_NONE;
  INT32 m_iFrontCounterClockwise = 0;
  // Frame values.
  DirectX::XMMATRIX m_World;
  DirectX::XMMATRIX m_View;
  DirectX::XMMATRIX m_Projection;
  float m_fClearColor[4] = {0.0f, 0.0f, 0.0f, 1.0f};
  INT32 m_iSpare3 = 0;
  CDC* m_pSurfaceCDC = nullptr;
  HDC m_hSurfaceDC = nullptr;
  INT32 m_iSetting = 2;
  INT32 m_iSpecular = 0;
  INT32 m_iNormalize = 0;
  INT32 m_iSettings[3] = {1, 1, 4};
  float m_fDepthClear = 1.0f;
  UINT m_uStencilClear = 0;
  int64_t m_llSpare4 = 0;
  CWnd* m_pWnd = nullptr;
  CRect m_rcWnd;
  CM3DIndex2Colorqv m_index2Color;
  // The two state values: the vertical-sync switch (0) and the sync interval (1).
  INT32 m_iVerticalSync = 0;
  INT32 m_iSyncInterval = 1;
  INT32 m_iQueryRefreshRate = 0;
  INT32 m_iCoreInitialised = 0;
  INT32 m_iSpare5 = 0;
  int64_t m_llSpare6 = 0;
  HRESULT m_hr = 0;
  INT32 m_iSpare7 = 0;
  INT32 m_iSpare8 = 0;

 private:
  void copyFrom(const CFmd3D& other);
};

class CFmd3Dqv : public CFmd3D {
 public:
  CFmd3Dqv();
  CFmd3Dqv(const CFmd3Dqv& other) : CFmd3D(other) {}
  CFmd3Dqv& operator=(const CFmd3Dqv& other);
  virtual ~CFmd3Dqv();

  // Forgets a held surface DC when renew is set; returns the surface DC.
  HDC getHdc(int renew, int unused);
  int releaseHdc();
  // The CDC wrapper of the surface DC, made on request when a DC is held; else null.
  CDC* getDC(int renew, int create);
  int releaseDC();
  // No fonts or text are drawn over the scene: E_FAIL when the device exists, else 0.
  int makeFont(int size, CString face);
  int makeFontDefault();
  int drawText(CString text, CRect area);
  int drawTextx(CString text, CRect area, DWORD format, DWORD colour);
};
