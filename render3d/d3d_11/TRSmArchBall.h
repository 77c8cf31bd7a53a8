// The arc ball of the 3D views: left drags on a virtual sphere become rotation quaternions,
// right and middle drags translations, and keys and setters change the world rotation angles
// and translation. The world matrix combines the drag rotation with the key angles, so a left
// drag turns every view that takes its world matrix from the ball.
#pragma once

#include "afx/HResult.h"
#include "afx/String.h"
#include "afx/Types.h"
#include "afxui/MessageMap.h"
#include "dxmath/DirectXMath.h"

class CWnd;

class CTRSmArchBall {
 public:
  CTRSmArchBall();

  // reset, then clears the drag points and the offset, takes the size of the stored window (or
  // of the foreground window when none is stored; 0 x 0 without either), radius 0.9 and the
  // centre of that size.
  void Init();
  // Identity quaternions and matrices, no drag, radius and translation radius 1, key steps
  // 10 and 10, world translation and angles 0, world scale 1. Returns 1.
  int reset();
  int SetWindow(int width, int height, float radius);
  // Keeps the radius and the window; E_FAIL for a null window (size kept), else the size of
  // its client rectangle (centre kept) and 0.
  HRESULT setWindowX(CWnd* window, float radius);

  // The point of the unit sphere under a window point; beyond the rim, on the rim (z 0).
  DirectX::XMFLOAT3 ScreenToVector(float x, float y) const;
  // (from x to, from . to): the turn by twice the angle between the points.
  static DirectX::XMFLOAT4 QuatFromBallPoints(const DirectX::XMFLOAT3& from, const DirectX::XMFLOAT3& to);

  void OnBegin(int x, int y);
  void OnMove(int x, int y);
  void OnEnd();
  // The window's mouse messages: left button turns, right button moves in the screen plane,
  // middle button moves in depth. 1 when the message was used, else 0.
  LRESULT HandleMouseMessages(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam);

  // The matrix of the current quaternion, rebuilt first.
  const DirectX::XMFLOAT4X4* GetRotationMatrix();
  const DirectX::XMFLOAT4X4* GetTranslationMatrix() const { return &m_mTranslation; }
  const DirectX::XMFLOAT4X4* GetTranslationDeltaMatrix() const { return &m_mTranslationDelta; }
  DirectX::XMFLOAT4 GetQuatNow() const { return m_qNow; }
  void SetQuatNow(const DirectX::XMFLOAT4& q);
  bool IsBeingDragged() const { return m_bDrag != 0; }
  void SetTranslationRadius(float radius) { m_fRadiusTranslation = radius; }
  float GetRadius() const { return m_fRadius; }
  int GetWidth() const { return m_nWidth; }
  int GetHeight() const { return m_nHeight; }
  void SetOffset(int x, int y) { m_nOffsetX = x; m_nOffsetY = y; }

  // The ball's 32-byte pose block: an eye position, then a rotation quaternion, written by the
  // shapes as a fixed viewpoint; nothing here reads it. Copies copy it.
  alignas(16) DirectX::XMFLOAT4 m_pose[2] = {};

 protected:
  DirectX::XMFLOAT4X4 m_mRotation;
  DirectX::XMFLOAT4X4 m_mTranslation;
  DirectX::XMFLOAT4X4 m_mTranslationDelta;
  int m_nOffsetX = 0, m_nOffsetY = 0;
  int m_nWidth = 0, m_nHeight = 0;
  float m_fCenterX = 0.0f, m_fCenterY = 0.0f;
  float m_fRadius = 0.9f;
  float m_fRadiusTranslation = 1.0f;
  DirectX::XMFLOAT4 m_qDown;
  DirectX::XMFLOAT4 m_qNow;
  int m_bDrag = 0;
  int m_nLastMouseX = 0, m_nLastMouseY = 0;
  DirectX::XMFLOAT3 m_vDownPt;
  DirectX::XMFLOAT3 m_vCurrentPt;

  // The world part, kept by the next layer; reset here so that one reset clears everything.
  float m_fWorldTx = 0.0f, m_fWorldTy = 0.0f, m_fWorldTz = 0.0f;
  float m_fWorldRx = 0.0f, m_fWorldRy = 0.0f, m_fWorldRz = 0.0f;
  float m_fWorldSx = 1.0f, m_fWorldSy = 1.0f, m_fWorldSz = 1.0f;  // stored, not applied
  float m_fKeyRotateStep = 10.0f;
  float m_fKeyTranslateStep = 10.0f;
  DirectX::XMFLOAT4X4 m_mWorldRT;

  CWnd* m_pWnd = nullptr;  // not owned
};

class CTRSmArchBall02Xway : public CTRSmArchBall {
 public:
  int getRotateWorld(float& x, float& y, float& z) const;
  // Angles in degrees; rebuilds the rotation matrix from them.
  int setRotateWorld(float x, float y, float z);
  int getTransltWorld(float& x, float& y, float& z) const;
  int setTransltWorld(float x, float y, float z);
  // Rotation matrix = Rz(z) x Rx(x) x Ry(y) of the world angles.
  int updateRotateMtx();
  int updateTranslateMtx();
  // World matrix = Rz x Rx x Ry of the angles, then the drag rotation, then the translation.
  int updateMtxRT();
  // Escape clears the angles; Page Up/Down turn about z, left/right about y, up/down about x.
  int keyRotate(UINT key);
  // Escape clears the translation; Page Up/Down move in z, left/right in x, up/down in y.
  int keyTranslate(UINT key);

  const DirectX::XMFLOAT4X4* getWorldMtxRT() const { return &m_mWorldRT; }
  // The world matrix as the engine hands it back (it then stands until the next updateMtxRT).
  void setWorldMtxRT(const DirectX::XMFLOAT4X4& m) { m_mWorldRT = m; }
  float getKeyRotateStep() const { return m_fKeyRotateStep; }
  float getKeyTranslateStep() const { return m_fKeyTranslateStep; }
  void setKeySteps(float rotate, float translate) {
    m_fKeyRotateStep = rotate;
    m_fKeyTranslateStep = translate;
  }
};

// No archive of its own: no stored layout names the arc ball.
class CTRSmArchBall09File : public CTRSmArchBall02Xway {};

class CTRSmArchBallqv : public CTRSmArchBall09File {
 public:
  // The modal translation dialog on the world translation and the translation matrix, titled
  // `title`; the view window follows every "Apply" and spin step. 1 when it ends with OK, else
  // 0. The second argument is not used.
  int setupTranslate(CWnd* parent, void* unused, CString title);
  // The modal rotation dialog on the world rotation angles (degrees) and the rotation matrix,
  // as setupTranslate.
  int setupRotate(CWnd* parent, void* unused, CString title);
};
