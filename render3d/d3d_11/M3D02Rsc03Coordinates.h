// The matrix work of the engine's coordinate and world-view-projection layers: the world
// matrix from the arc ball, the view and projection from a camera, presets, distance changes,
// reshapes and viewports, and the copy back from the engine into its arc ball and camera. The
// engine object keeps its matrices in M3DWorldViewProj and calls these; applying a viewport to
// the device and binding the b0 buffer stay with the engine's device layer.
#pragma once

#include "afx/HResult.h"
#include "dxmath/DirectXMath.h"
#include "render3d/d3d_11/ETUPcamera.h"
#include "render3d/d3d_11/TRSmArchBall.h"

class CWnd;

// The engine's own world, view and projection (row vectors, untransposed) and its viewport.
struct M3DWorldViewProj {
  M3DWorldViewProj();
  DirectX::XMFLOAT4X4 world, view, project;
  CameraViewport viewport;
  int normalize = 0;  // the rasteriser's normalise switch
};

namespace m3dlayers {

// The ball takes the window (the render window when null) and the radius. Returns 1.
int initArcball4MouseMove(CTRSmArchBall& ball, CWnd* window, CWnd* renderWindow, float radius);
// Returns 0.
int resetWorldArchBall(CTRSmArchBall& ball);
// The ball recomputes its world matrix, which becomes the engine's. Returns 1.
int setWorldTRS(CTRSmArchBall02Xway& ball, M3DWorldViewProj& engine);

// The camera's MEG preset with the window (the render window when null); its result.
int initCamera4MEG(CETUPcamera& camera, CWnd* window, CWnd* renderWindow);
// The camera's view and projection become the engine's. Returns 0.
HRESULT setVPCamera(const CETUPcamera& camera, M3DWorldViewProj& engine);
// The camera's distance change, then setVPCamera. Returns 0.
int addViewDistanceZ(CETUPcamera& camera, float dz, M3DWorldViewProj& engine);
// Viewport (0, 0, width, height, 0, 1) for the engine, the camera's reshape. Returns 0.
int reshape(CETUPcamera& camera, int width, int height, M3DWorldViewProj& engine);
int setView(const CETUPcamera& camera, M3DWorldViewProj& engine);
int setProject(const CETUPcamera& camera, M3DWorldViewProj& engine);
int switchRSnormalize(M3DWorldViewProj& engine);
// The camera's viewport from the window (the render window when null); when that succeeds it
// becomes the engine's viewport. Always E_FAIL, as the engine has always answered.
HRESULT setViewPort(CETUPcamera& camera, CWnd* window, CWnd* renderWindow, M3DWorldViewProj& engine);
// The engine's world back into the ball, its view and projection into the camera; with the
// eye-follows-camera switch on, the light block's eye position becomes the camera's eye.
// Returns 1.
int getWorldViewProjMtx4Devic(const M3DWorldViewProj& engine, CTRSmArchBall02Xway& ball, CETUPcamera& camera,
                              bool eyeFollowsCamera, DirectX::XMFLOAT4& lightEye);

}  // namespace m3dlayers

#include "render3d/d3d_11/M3D02Rsc01BufferSwapChain.h"

// The world of the engine: its arc ball (the one of the camera-and-arc-ball object) turns and
// moves the scene.
class CM3D02Rsc03Coordinates : public CM3D02Rsc02aBkBufTexRgtView {
 public:
  CM3D02Rsc03Coordinates() = default;
  CM3D02Rsc03Coordinates(const CM3D02Rsc03Coordinates&) = default;
  CM3D02Rsc03Coordinates& operator=(const CM3D02Rsc03Coordinates&) = default;
  ~CM3D02Rsc03Coordinates() override = default;

  // The arc ball takes the window (the render window when null) and the radius. 1.
  int _03InitArcball4MouseMove(CWnd* window, float radius);
  // 0.
  int resetWorldArchBall();
  // The given arc ball (the engine's when null) recomputes its matrix, which becomes the
  // engine's world. 1.
  int setWorldTRS(CTRSmArchBallqv* ball);

  CTRSmArchBallqv& arcBall() { return m_worldViewProj.m_arcBall; }
  CETUPcameraqv& camera() { return m_worldViewProj.m_camera; }
};

// The camera of the engine: presets, distance, reshape and viewport, and the view and
// projection matrices it gives the engine.
class CM3D02Rsc04WorldViewProjectTRS : public CM3D02Rsc03Coordinates {
 public:
  CM3D02Rsc04WorldViewProjectTRS() = default;
  CM3D02Rsc04WorldViewProjectTRS(const CM3D02Rsc04WorldViewProjectTRS&) = default;
  CM3D02Rsc04WorldViewProjectTRS& operator=(const CM3D02Rsc04WorldViewProjectTRS&) = default;
  ~CM3D02Rsc04WorldViewProjectTRS() override = default;

  // The camera's MEG preset with the window (the render window when null); its result.
  int _03InitCamera4MEG(CWnd* window);
  // The view and projection of `camera` (the engine's own when null) become the engine's;
  // E_FAIL when the camera-and-arc-ball object has no engine, else 0.
  HRESULT setVPCamera(CETUPcameraqv* camera);
  // The camera's distance change, then setVPCamera(null). 0.
  int addViewDistanceZ(float dz);
  // Viewport (0, 0, width, height, 0, 1), applied when a context exists, and the camera's
  // reshape. 0.
  int reshape(int width, int height);
  int setView();
  int setProject();
  int switchRSnormalize();
  // The camera's viewport from the window (the render window when null); when that succeeds
  // and a context exists it becomes the engine's. Always E_FAIL.
  HRESULT setViewPort(CWnd* window);
  // The engine's matrices back into the arc ball and camera; the light block's eye becomes the
  // camera's eye when it follows the camera. 1.
  int getWorldViewProjMtx4Devic();
  // The record's object transform, and its buffer bound to slot 0 of the vertex stage; the last
  // result.
  int setConstBuf4Obj();

 protected:
  // The light block's eye position = (camera eye, 1) when the light follows the camera.
  void eyeFollowsCamera();
};
