// The engine's camera-and-arc-ball object: its own arc ball and camera, the CPU record of the
// vertex stages' b0 buffer MeWorldViewProj and that buffer. Before a draw the renderers let it
// take the world from the arc ball and view and projection from the camera into the engine,
// write them transposed (as the shaders read them) into the record with an optional object
// scale, rotation and translation, and upload the record.
#pragma once

#include "afx/HResult.h"
#include "d3d11gl/ComPtr.h"
#include "d3d11gl/D3D11.h"
#include "render3d/d3d_11/ETUPcamera.h"
#include "render3d/d3d_11/MeWorldViewProj4CB.h"
#include "render3d/d3d_11/TRSmArchBall.h"

class CM3Dqv;

// Copies share the buffer and copy the values; the camera's and arc ball's dialogs stay with
// their own objects.
class CWorldViewProject4CameraArcBall {
 public:
  // Record initialised, no engine, last result 1.
  CWorldViewProject4CameraArcBall();
  CWorldViewProject4CameraArcBall(const CWorldViewProject4CameraArcBall&) = default;
  CWorldViewProject4CameraArcBall& operator=(const CWorldViewProject4CameraArcBall&) = default;
  virtual ~CWorldViewProject4CameraArcBall() = default;

  // Prepares the record: 1 without an engine, -1 when the engine has no immediate context, 1
  // after "Can't scale, rotate and translate object!" when `apply` is set without any of the
  // three vectors; else the arc ball's world, the camera's view and projection become the
  // engine's, go transposed into the record with the object switches set to `apply` and the
  // given vectors, the products are updated, and 0.
  int checkSetWvpObjSRT(int apply, const float* scale, const float* rotation, const float* translate);
  // A new 576-byte constant buffer from the prepared record, bound to slot 0 of the vertex stage
  // when `bind`. 1 when the record cannot be prepared, the creation's code when it fails, else 0.
  int makeCnstBuf4Wvp(int apply, const float* scale, const float* rotate, const float* translate, int bind);
  // The prepared record copied into the buffer, bound when `bind`. 1 when the record cannot be
  // prepared, else 0.
  int updateCnstBuf4Wvp(int apply, const float* scale, const float* rotate, const float* translate, int bind);

  CTRSmArchBallqv m_arcBall;
  CETUPcameraqv m_camera;
  ComPtr<ID3D11Buffer> m_pCBWorldViewProj;
  MeWorldViewProj4CB m_wvp;
  CM3Dqv* m_pEngine = nullptr;  // not owned
  int m_hr = 1;                 // the last result
};

class CWorldViewProject4CameraArcBall03Set : public CWorldViewProject4CameraArcBall {
 public:
  // The engine's world into the arc ball, its view and projection into the camera. 0.
  int getWorldViewProjMtx4Devic();
  // The record's object transform only. 0.
  int setConstBuf4Obj();
  // The view and projection of `camera` (the own camera when null) into the engine's; E_FAIL
  // without an engine, else 0.
  HRESULT setVPCamera(CETUPcameraqv* camera);
  // The own camera's view (projection) into the engine's. 0.
  int setView();
  int setProject();
};

class CWorldViewProject4CameraArcBallqv : public CWorldViewProject4CameraArcBall03Set {};
