// The engine's camera: a left-handed look-at view, a perspective projection with depth 0..1,
// the MEG and standard presets, the window's viewport, distance changes kept between the near
// and far planes, the view frustum, and the OpenGL convention (third view row negated).
#pragma once

#include "afx/Geometry.h"
#include "afx/HResult.h"
#include "dxmath/DirectXMath.h"

#include <memory>

class CDlgVPCamera;
class CFmd3Dqv;
class CWnd;

// The viewport rectangle and depth range, laid out as the device's viewport record.
struct CameraViewport {
  float TopLeftX, TopLeftY, Width, Height, MinDepth, MaxDepth;
};
static_assert(sizeof(CameraViewport) == 24);

class CETUPcamera {
 public:
  // Field of view pi/2, aspect 1, near 0, far 1, then the MEG preset without a window; viewport
  // (0, 0, 400, 600, 0, 1).
  CETUPcamera();

  // 0 and nothing changed when look-at - eye or up is zero or has an infinite component.
  int SetViewParams(const DirectX::XMFLOAT3& eye, const DirectX::XMFLOAT3& lookAt, const DirectX::XMFLOAT3& up);
  int SetProjParams(float fov, float aspect, float nearPlane, float farPlane);
  int setViewPtZ(float z);
  // Moves the eye along z; with the distance limit on it stays between the near and the far
  // distance in front of the origin (Direct3D) or behind it (OpenGL).
  int addViewDistanceZ(float dz);
  int initCameraPro(float eyeZ, float fov, float aspect, float nearPlane, float farPlane);
  // Eye (0, 0, -512), 45 degrees, near 1, far 1024, the window's client size (600 x 600
  // without a window). Returns 0.
  int initCamera4MEG(CWnd* window);
  // Eye (0, 0, -depth/2), near 1, far depth, otherwise as the MEG preset. Returns 0.
  int initCameraStd(CWnd* window, float depth);
  int buildProject();
  int buildView();
  int reshape(float width, float height);
  // E_FAIL for a null window, else 0.
  HRESULT setViewport(CWnd* window);
  int getViewFrustum();
  int setViewMtx4PortOpenGL(bool direct3D);
  int setLookAt2TR(DirectX::FXMVECTOR eye, DirectX::FXMVECTOR target, DirectX::FXMVECTOR up,
                   DirectX::XMVECTOR& translation, DirectX::XMVECTOR& rotation);
  int transRotat2ViewMtx(DirectX::FXMVECTOR translation, DirectX::FXMVECTOR rotation, DirectX::XMMATRIX& m);
  int identityView();
  int identityProject();
  int identityViewProject();

  const DirectX::XMFLOAT3& eye() const { return m_vEye; }
  const DirectX::XMFLOAT3& lookAt() const { return m_vLookAt; }
  const DirectX::XMFLOAT3& up() const { return m_vUp; }
  const DirectX::XMFLOAT3& lookDirection() const { return m_vLookDir; }
  const DirectX::XMFLOAT3& rightAxis() const { return m_vRight; }
  const DirectX::XMFLOAT4X4& viewMatrix() const { return m_mView; }
  const DirectX::XMFLOAT4X4& projMatrix() const { return m_mProj; }
  const DirectX::XMFLOAT4X4& cameraWorld() const { return m_mCameraWorld; }
  void setViewMatrix(const DirectX::XMFLOAT4X4& m) { m_mView = m; }
  void setProjMatrix(const DirectX::XMFLOAT4X4& m) { m_mProj = m; }
  // What the camera dialog edits besides the view and projection parameters.
  void setFovDegrees(float degrees) { m_fFovDegrees = degrees; }
  void setOpenGL(int on) { m_bOpenGL = on; }
  void setViewportRecord(const CameraViewport& viewport) { m_viewport = viewport; }
  void setClientRect(const RECT& rect) { m_rcClient = rect; }
  float fov() const { return m_fFOV; }
  float aspect() const { return m_fAspect; }
  float nearPlane() const { return m_fNearPlane; }
  float farPlane() const { return m_fFarPlane; }
  float fovDegrees() const { return m_fFovDegrees; }
  int distanceLimit() const { return m_bDistanceLimit; }
  void setDistanceLimit(int on) { m_bDistanceLimit = on; }
  int openGL() const { return m_bOpenGL; }
  const RECT& clientRect() const { return m_rcClient; }
  float viewportWidth() const { return m_fViewportWidth; }
  float viewportHeight() const { return m_fViewportHeight; }
  const CameraViewport& viewport() const { return m_viewport; }
  // Left, right, top, bottom, near, far; not normalised.
  const DirectX::XMFLOAT4* frustum() const { return m_frustum; }

 private:
  // The window's client rectangle (600 x 600 without one), height at least 1, and the aspect.
  void presetRect(CWnd* window);

  DirectX::XMFLOAT3 m_vEye, m_vLookAt, m_vUp;
  DirectX::XMFLOAT4X4 m_mView;
  DirectX::XMFLOAT3 m_vLookDir, m_vRight;
  DirectX::XMFLOAT4X4 m_mCameraWorld;
  float m_fFOV, m_fAspect, m_fNearPlane, m_fFarPlane;
  DirectX::XMFLOAT4X4 m_mProj;
  int m_bDistanceLimit = 1;
  float m_fFovDegrees = 45.0f;
  float m_fViewportWidth = 0.0f, m_fViewportHeight = 0.0f;
  RECT m_rcClient;
  CameraViewport m_viewport;
  DirectX::XMFLOAT4 m_frustum[6];
  int m_bOpenGL = 0;
};

// No archive of its own: no stored layout names the camera.
class CETUPcamera09File : public CETUPcamera {};

// The camera with its set-up dialog, which it owns: a copy takes the camera's values and starts
// without a dialog; the dialog goes with the camera it edits.
class CETUPcameraqv : public CETUPcamera09File {
 public:
  CETUPcameraqv();
  CETUPcameraqv(const CETUPcameraqv& other);
  CETUPcameraqv& operator=(const CETUPcameraqv& other);
  ~CETUPcameraqv();

  // Shows the modeless camera dialog (made on first use, owned by `window`) on this camera and
  // the engine, with the controls reloaded, in the foreground. 1.
  int setupCamera(CWnd* window, CFmd3Dqv* engine);
  CDlgVPCamera* cameraDialog() const { return m_pDlgCamera.get(); }

 private:
  std::unique_ptr<CDlgVPCamera> m_pDlgCamera;
};
