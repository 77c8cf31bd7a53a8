// The engine layers of the world and the camera: the world rotation and translation driven by the
// engine's arc ball (CM3D02Rsc03Coordinates), and the camera presets, distance, reshape, viewport
// and the view and projection matrices it gives the engine (CM3D02Rsc04WorldViewProjectTRS). The
// engine's arc ball and camera are those of its camera-and-arc-ball object.
#pragma once

#include "afx/HResult.h"
#include "render3d/d3d_11/M3D02Rsc01BufferSwapChain.h"

class CWnd;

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
  // The arc ball's translation (rotation) dialog titled "Setup 3D world translation" ("Setup 3D
  // world rotation"). 1.
  int setupWorldTranslate(CWnd* parent);
  int setupWorldRotate(CWnd* parent);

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
  // The camera's setup dialog; its result.
  int setupCamera(CWnd* parent);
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
