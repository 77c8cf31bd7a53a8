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
