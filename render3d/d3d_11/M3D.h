// The engine layers over CFmd3Dqv that turn a window into a Direct3D surface: window checks,
// viewport and clear colour (CM3D), and adapter enumeration, device and swap-chain creation and
// the device-loss test (CM3D01Devices).
//
// CM3D also owns the engine's camera-and-arc-ball object, light set, material, output-merger
// settings and texture holder; CM3D00GO adds the built-in scene objects behind their switches.
#pragma once

#include "afx/Geometry.h"
#include "afx/Types.h"
#include "render3d/d3d_11/D3dErrMsg.h"
#include "render3d/d3d_11/Fmd3D.h"
#include "render3d/d3d_11/MEffect.h"
#include "render3d/d3d_11/MLight.h"
#include "render3d/d3d_11/MMaterial.h"
#include "render3d/d3d_11/MMesh.h"
#include "render3d/d3d_11/MOutputMerg.h"
#include "render3d/d3d_11/MShader.h"
#include "render3d/d3d_11/MTexture.h"
#include "render3d/d3d_11/ShapeT.h"
#include "render3d/d3d_11/ShapeTqvArrowXYZ.h"
#include "render3d/d3d_11/ShapeTqvLighters.h"
#include "render3d/d3d_11/WorldViewProject4CameraArcBall.h"

class CM3Dqv;
class CWnd;

typedef DWORD D3DFORMAT;

// A member that each engine object has for itself: a copy of the engine starts with a fresh one
// (the shapes own their meshes; links point at their own engine), and an assigned engine keeps
// its own.
template <class T>
class PerEngine {
 public:
  PerEngine() = default;
  PerEngine(const PerEngine&) {}
  PerEngine& operator=(const PerEngine&) { return *this; }
  T& operator*() { return value_; }
  const T& operator*() const { return value_; }
  T* operator->() { return &value_; }
  const T* operator->() const { return &value_; }

 private:
  T value_{};
};

constexpr DWORD D3DMakeFourCC(char a, char b, char c, char d) {
  return DWORD(BYTE(a)) | (DWORD(BYTE(b)) << 8) | (DWORD(BYTE(c)) << 16) | (DWORD(BYTE(d)) << 24);
}

class CM3D : public CFmd3Dqv {
 public:
  CM3D();
  CM3D(const CM3D&) = default;
  CM3D& operator=(const CM3D&) = default;
  ~CM3D() override = default;

  // 0 when a render window with a handle is given or stored (the present window defaults to it
  // and the client rectangle is read); else 1 after "The window for 3D render (device) must be
  // defined!".
  int checkWinds(CWnd* renderWnd, CWnd* presentWnd);
  // The viewport equals the client area of the window (or the stored render window); it is
  // applied only when the context's viewport differs to the pixel. 1 when no window is known.
  int checkSetWndSz2ViewportSz(CWnd* wnd);
  // Viewport (0, 0, width, height, 0, 1), applied when a context exists; 0.
  int setViewportBbSz(float width, float height);
  // SetMaximumFrameLatency on the DXGI device when it offers IDXGIDevice1; 1.
  int setDxgiDvcFrmLatn(UINT latency);
  // Clear colour = value / 255 for each; 1.
  int setClearColor255(short red, short green, short blue);
  // The colour dialog for the clear colour, owned by the render window; 1.
  int setupColorBkStd();
  int setupColorBkPro();
  static BYTE D3DGetFormatBitDepth(D3DFORMAT format);
  // The engine's own camera and world arc ball, for views and dialogs that edit them in place.
  CETUPcameraqv* getCamera() { return &m_worldViewProj.m_camera; }
  CTRSmArchBallqv* getArcball4AllRotateTranslate() { return &m_worldViewProj.m_arcBall; }

  int checkDepthBackBufferFormats() { return 0; }
  int checkDepthFormat() { return 0; }
  int checkDepthFormat4MEG() { return 0; }
  int checkTextureFormat() { return 0; }
  int getDisplayMode() { return 0; }
  int getHardwareCap() { return 0; }

  CWnd* m_pWndPresent = nullptr;
  D3D11_VIEWPORT m_viewport{};
  // Swap-chain level: -1 none, 0 basic chain only, 1 IDXGISwapChain1 known, 3 IDXGISwapChain3.
  INT32 m_iSwapChainLevel = -1;
  CD3dErrMsgqv m_errMsg;
  // Texts of the device-loss test.
  CD3dErrMsgqv m_errMsgDeviceLost;
  CMShaderqv m_shader;
  // The engine's own camera and arc ball with the b0 buffer, light set (b2), material (b1),
  // colour sources (b3), textures and the effect holder; released in the reverse order.
  CWorldViewProject4CameraArcBallqv m_worldViewProj;
  CMLightqv m_light;
  CMMaterialqv m_material;
  CMOutputMergqv m_outputMerg;
  CMTextureqv m_texture;
  CMEffectqv m_effect;

 protected:
  // Points the members above at the complete engine and its current device and context; the
  // engine runs it whenever it makes their buffers, so copies and new devices are followed.
  void linkMembers();
  // The complete engine this object is, set by its constructor (null for a bare layer).
  PerEngine<CM3Dqv*> m_self;
  friend class CM3Dqv;
};

// The built-in scene objects: the coordinate axes (on), the axis tori (off) and the test mesh
// (off), a spare shape and the light markers. The render layer reads the switches and makes and
// draws the objects; they are empty until then.
class CM3D00GO : public CM3D {
 public:
  CM3D00GO() = default;
  CM3D00GO(const CM3D00GO&) = default;
  CM3D00GO& operator=(const CM3D00GO&) = default;
  ~CM3D00GO() override = default;

  PerEngine<CShapeTqvLighters> m_lighters;
  INT32 m_bShowTorus = 0;
  PerEngine<CShapeTqvTorus> m_torus;
  INT32 m_bShowXYZ = 1;
  PerEngine<CShapeTqv> m_shape;
  PerEngine<CShapeTqvArrowXYZ> m_axes;
  INT32 m_bShowMesh = 0;
  CMMeshqv m_mesh;

 protected:
  // Binds a built-in shape to this engine, its light set and its camera-and-arc-ball object.
  void bindShape(CShapeT& shape);
  // The shape was made for this engine on its current device.
  bool madeHere(const CShapeT& shape) const;

  // The device the mesh was made on: it is made once per device.
  PerEngine<ID3D11Device*> m_meshMadeOn;
};

class CM3D01Devices : public CM3D00GO {
 public:
  CM3D01Devices() = default;
  CM3D01Devices(const CM3D01Devices&) = default;
  CM3D01Devices& operator=(const CM3D01Devices&) = default;
  ~CM3D01Devices() override = default;

  // The adapters of the DXGI factory (and of the GPU-preference enumeration when a factory
  // offers it) into the adapter lists; the number of records.
  int _a00createDxgiFactoryAdapter();
  // Device and context only, trying the level lists in turn; -1 after "Failed to create DirectX
  // 11 Device.!?".
  int _a011makeDvcCnt();
  // Device, context and swap chain in one call; the last HRESULT.
  int _a012makeDvcCntSwpChn4Hwnd(CWnd* renderWnd, CWnd* presentWnd);
  // A swap chain for the existing device; -1 without device or when no chain was made.
  int _a011dxgiFactory2Swapchain4Hwnd(CWnd* renderWnd, CWnd* presentWnd, int factoryFromDevice);
  // A core-window chain needs IDXGIFactory6: -1 without it.
  int _a011dxgiFactory2Swapchain4CoreWnd(CWnd* renderWnd, CWnd* presentWnd);
  int _a02D3Device2dxgiDevice();
  int _a06querydxgiDevice2AdapterFactory();
  // The adapter and monitor report, in message boxes when show is non-zero; 0.
  int _a09TrcDvc2dxgiDvcAdaptFactry(int show);
  // Trial creation on one adapter; keeps nothing; E_FAIL for a null adapter.
  HRESULT adapt2DvcCntSwpChn(IDXGIFactory* factory, IDXGIAdapter* adapter, int twoStep);
  // Presents nothing and appends the state of the device to the device-loss texts.
  HRESULT solveDeviceLost();
  int restoreD3DDevice();
  int deviceObjectInit(CWnd* wnd);

  int deviceObjectRestore() { return 0; }
  int resetDevice() { return 0; }
  int traceCreatParam() { return 0; }
  virtual int invalidateD3DDevice() { return 0; }

  // The adapter name of the last report, as multibyte text.
  char m_szAdapterName[129] = {};
};
