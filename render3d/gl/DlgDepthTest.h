// CDlgDepthTest: the depth-test switch and function of an OpenGL view, set live.
#pragma once

#include "afxui/afxui.h"
#include "render3d/gl/GL4d.h"

#include <GL/gl.h>

inline constexpr UINT IDD_GL_DEPTH_TEST = 108;

class CDlgDepthTest : public CDialog {
  DECLARE_DYNAMIC(CDlgDepthTest)
 public:
  enum { IDD = IDD_GL_DEPTH_TEST };
  enum : int { IDC_NEVER = 140, IDC_LESS = 141, IDC_EQUAL = 142, IDC_LEQUAL = 143, IDC_GREATER = 144,
               IDC_NOTEQUAL = 145, IDC_GEQUAL = 146, IDC_ALWAYS = 147, IDC_ENABLE = 139 };
  explicit CDlgDepthTest(CWnd* parent = nullptr);

  // The view's two settings are edited.
  void setView(CGL4d3Operator* view) {
    depthTest = view ? &view->depthTest : nullptr;
    depthFunction = view ? &view->depthFunction : nullptr;
  }

  int* depthTest = nullptr;         // not owned
  GLenum* depthFunction = nullptr;  // not owned
  CWnd* viewWindow = nullptr;       // not owned
  int m_enable = 0;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  afx_msg void OnEnable();
  afx_msg void OnFunction(UINT id);
  DECLARE_MESSAGE_MAP()
};
