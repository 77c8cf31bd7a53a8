// The light dialogs: the position of one light (CDlgLightPosition, modal) and all the
// parameters of the light a view shows (CDlgLightsCtl, modeless, kept for the view's life).
#pragma once

#include "afxui/afxui.h"

class CGLightqv;

inline constexpr UINT IDD_GL_LIGHT_POSITION = 106;
inline constexpr UINT IDD_GL_LIGHTS_CTL = 107;

class CDlgLightPosition : public CDialog {
  DECLARE_DYNAMIC(CDlgLightPosition)
 public:
  enum { IDD = IDD_GL_LIGHT_POSITION };
  enum : int { IDC_SPIN_X = 128, IDC_SPIN_Y = 127, IDC_SPIN_Z = 126, IDC_X = 116, IDC_Y = 117, IDC_Z = 118, IDC_W = 119,
               IDC_DIRECTIONAL = 106, IDC_APPLY = 120 };
  explicit CDlgLightPosition(CWnd* parent = nullptr);

  CGLightqv* light = nullptr;  // not owned
  CWnd* viewWindow = nullptr;  // not owned
  CString m_strTitle;
  int m_value[4] = {0, 0, 0, 0};  // x, y, z, w as the edits show them
  int m_directional = 0;

  // The controls from the light.
  void refresh();
  // The controls into the light; an unchecked "Directional light" gives w 1, or the w typed
  // when `typedW`. The window is repainted. 0 when a field does not parse.
  int apply(bool typedW);

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  afx_msg void OnApply() { apply(false); }
  afx_msg void OnDirectional() { apply(true); }
  afx_msg void OnDeltaposSpin(NMHDR* header, LRESULT* result);
  DECLARE_MESSAGE_MAP()

 private:
  void setSpins();
};

class CDlgLightsCtl : public CDialog {
  DECLARE_DYNAMIC(CDlgLightsCtl)
 public:
  enum { IDD = IDD_GL_LIGHTS_CTL };
  enum : int { IDC_AMBIENT = 121, IDC_DIFFUSE = 122, IDC_SPECULAR = 123, IDC_POSITION = 124, IDC_DIRECTION = 126,
               IDC_APPLY = 160, IDC_LIGHT_ON = 125, IDC_CONSTANT = 155, IDC_LINEAR = 156, IDC_QUADRATIC = 157,
               IDC_SPOT_ENABLE = 127, IDC_SPOT_CUTOFF = 158, IDC_EXPONENT = 159 };
  explicit CDlgLightsCtl(CWnd* parent = nullptr);

  CGLightqv* light = nullptr;  // not owned; the view may hand another at any time
  CWnd* viewWindow = nullptr;  // not owned
  CString m_strTitle{"Set light parameters"};

  int m_lightOn = 0;
  double m_constant = 1, m_linear = 0, m_quadratic = 0;
  int m_spotEnabled = 0;
  double m_spotCutoff = 180, m_exponent = 0;

  // The controls and the window title from the light.
  void refresh();
  // The controls into the light, the switch applied with setLightOn, the window repainted. A
  // cut-off above 90 other than 180 is reported and becomes 90. 0 when a field does not parse.
  int apply();

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  // OK and Cancel hide the dialog; the view shows it again.
  void OnOK() override { ShowWindow(SW_HIDE); }
  void OnCancel() override { ShowWindow(SW_HIDE); }
  afx_msg void OnAmbient();
  afx_msg void OnDiffuse();
  afx_msg void OnSpecular();
  afx_msg void OnPosition();
  afx_msg void OnDirection();
  afx_msg void OnLightOn();
  afx_msg void OnApply() { apply(); }
  afx_msg void OnSpotEnable();
  DECLARE_MESSAGE_MAP()

 private:
  void repaint();
};
