// CDlgVPCamera: the camera's eye, look-at and up points, projection values, viewport and
// OpenGL switch; "Apply" rebuilds the camera's view and projection and hands them to the
// engine, whose viewport and window size can be read and set from here.
#pragma once

#include "afxui/Dialog.h"
#include "dxmath/DirectXMath.h"
#include "render3d/d3d_11/ETUPcamera.h"

inline constexpr UINT IDD_DLG_VP_CAMERA = 4001;

class CDlgVPCamera : public CDialog {
  DECLARE_DYNAMIC(CDlgVPCamera)
 public:
  enum { IDD = IDD_DLG_VP_CAMERA };
  enum : int { IDC_EYE_X = 4018, IDC_EYE_Y = 4019, IDC_EYE_Z = 4020 };
  enum : int { IDC_LOOK_X = 4021, IDC_LOOK_Y = 4022, IDC_LOOK_Z = 4023 };
  enum : int { IDC_UP_X = 4024, IDC_UP_Y = 4025, IDC_UP_Z = 4026 };
  enum : int { IDC_FOV_DEGREE = 4027, IDC_FOV_RADIAN = 4028 };
  enum : int { IDC_ASPECT = 4029, IDC_WIDTH = 4030, IDC_HEIGHT = 4031, IDC_NEAR = 4032, IDC_FAR = 4033 };
  enum : int { IDC_VP_X = 4034, IDC_VP_W = 4035, IDC_VP_Y = 4036, IDC_VP_H = 4037 };
  enum : int { IDC_VP_DEPTH_MIN = 4038, IDC_VP_DEPTH_MAX = 4039, IDC_PORT_OPENGL = 4046 };
  enum : int { IDC_WINDOW_TEXT = 1002 };
  enum : int { IDC_UPDATE = 4003, IDC_APPLY = 4004, IDC_GET_VIEWPORT = 4005, IDC_SET_VIEWPORT = 4006 };
  enum : int { IDC_GET_WINDOW = 4007, IDC_RESTORE = 4008 };

  explicit CDlgVPCamera(CWnd* parent = nullptr);

  // The controls from the camera, the engine's view and projection saved; 0 without a camera.
  int resetControls();
  // The controls into the camera (width and height are only shown); 0 without a camera or when
  // a field does not parse. Eye, look-at and up that give no view, and projection values that
  // give no projection (field of view outside 0..pi, aspect not above 0, near equal to far),
  // are not taken: the camera keeps its own.
  int applyControls();

  CETUPcamera* m_pCamera = nullptr;  // not owned
  CFmd3Dqv* m_pEngine = nullptr;     // not owned

  DirectX::XMFLOAT3 m_vEye{0, 0, 0}, m_vLookAt{0, 0, 0}, m_vUp{0, 1, 0};
  float m_fFovDegrees = 45.0f, m_fFovRadians = 0.7853982f;
  float m_fAspect = 1.0f;
  int m_nWidth = 0, m_nHeight = 0;
  float m_fNear = 1.0f, m_fFar = 1024.0f;
  CameraViewport m_viewport{0, 0, 0, 0, 0, 1};
  int m_bOpenGL = 0;
  CString m_strWindow;
  // The engine's view and projection as the last resetControls found them ("Restore").
  DirectX::XMFLOAT4X4 m_mSavedView, m_mSavedProject;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  afx_msg void OnBnClickedUpdate();
  afx_msg void OnBnClickedApply();
  afx_msg void OnBnClickedGetViewport();
  afx_msg void OnBnClickedSetViewport();
  afx_msg void OnBnClickedGetWindow();
  afx_msg void OnBnClickedRestore();
  afx_msg void OnBnClickedPortOpenGL();
  afx_msg void OnChangeFovDegree();
  afx_msg void OnChangeFovRadian();
  DECLARE_MESSAGE_MAP()

 private:
  void redrawEngine();
  bool m_bShowing = true;  // field-of-view edits answer their change notices once initialised
};
