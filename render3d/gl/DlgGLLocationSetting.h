// The small modal dialogs of the OpenGL base: coordinates (CDlgGLLocationSetting), rotation
// angles (CDlgRotationSetting), one number (CDlgNumberInput) and the point style
// (CDlgPointSet). Typed values take effect through "Apply"; OK only closes.
#pragma once

#include "afxui/afxui.h"
#include "render3d/gl/Grgba.h"

class CGLPoint;

inline constexpr UINT IDD_GL_LOCATION_SETTING = 102;
inline constexpr UINT IDD_GL_ROTATION_SETTING = 103;
inline constexpr UINT IDD_GL_NUMBER_INPUT = 105;
inline constexpr UINT IDD_GL_POINT_SET = 112;

// What the coordinate and rotation dialogs share: the point edited, the window repainted
// without erase, three up-down controls (109 x, 108 y, 110 z) and three edits of decimals.
class CDlgGLAxes : public CDialog {
  DECLARE_DYNAMIC(CDlgGLAxes)
 public:
  enum : int { IDC_SPIN_X = 109, IDC_SPIN_Y = 108, IDC_SPIN_Z = 110 };

  CDlgGLAxes(UINT templateId, CWnd* parent, const char* title, int range, int firstEdit);

  CGxyz* point = nullptr;      // not owned
  CWnd* viewWindow = nullptr;  // not owned
  CString m_strTitle;
  double m_value[3] = {0, 0, 0};  // what the edits show

  // The three up-down controls to the point's coordinates, cut to whole numbers.
  void setSpins();

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void repaint();
  // An arrow of axis 0..2 pressed; `pos` is the position before the step.
  virtual void spinStep(int axis, int pos, int delta) = 0;
  afx_msg void OnDeltaposSpin(NMHDR* header, LRESULT* result);
  DECLARE_MESSAGE_MAP()

 private:
  int m_range;
  int m_firstEdit;
};

class CDlgGLLocationSetting : public CDlgGLAxes {
  DECLARE_DYNAMIC(CDlgGLLocationSetting)
 public:
  enum { IDD = IDD_GL_LOCATION_SETTING };
  enum : int { IDC_X = 133, IDC_Y = 134, IDC_Z = 135, IDC_APPLY = 136 };
  explicit CDlgGLLocationSetting(CWnd* parent = nullptr);

 protected:
  void spinStep(int axis, int pos, int delta) override;
  afx_msg void OnApply();
  DECLARE_MESSAGE_MAP()
};

class CDlgRotationSetting : public CDlgGLAxes {
  DECLARE_DYNAMIC(CDlgRotationSetting)
 public:
  enum { IDD = IDD_GL_ROTATION_SETTING };
  enum : int { IDC_BASE = 111, IDC_ONE_DIRECTION = 112, IDC_APPLY = 137, IDC_X = 138, IDC_Y = 139, IDC_Z = 140 };
  explicit CDlgRotationSetting(CWnd* parent = nullptr);

  double m_baseDegree = 10.0;
  int m_oneDirection = 1;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  void spinStep(int axis, int pos, int delta) override;
  afx_msg void OnApply();
  DECLARE_MESSAGE_MAP()
};

class CDlgNumberInput : public CDialog {
  DECLARE_DYNAMIC(CDlgNumberInput)
 public:
  enum { IDD = IDD_GL_NUMBER_INPUT };
  enum : int { IDC_NUMBER = 115, IDC_APPLY = 132 };
  explicit CDlgNumberInput(CWnd* parent = nullptr);

  float* number = nullptr;     // not owned
  CWnd* viewWindow = nullptr;  // not owned
  CString m_strTitle;
  float m_number = 0.0f;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  afx_msg void OnApply();
  DECLARE_MESSAGE_MAP()
};

class CDlgPointSet : public CDialog {
  DECLARE_DYNAMIC(CDlgPointSet)
 public:
  enum { IDD = IDD_GL_POINT_SET };
  enum : int { IDC_SMOOTH = 150, IDC_SIZE = 151, IDC_SIZE_LABEL = 152, IDC_APPLY = 120 };
  explicit CDlgPointSet(CWnd* parent = nullptr);

  CGLPoint* glPoint = nullptr;  // not owned
  CWnd* viewWindow = nullptr;   // not owned
  CString m_strSizeLabel{"Size(1 - 10)"};
  int m_size = 1;    // 1..100
  int m_smooth = 0;

  // The controls into the point (smoothing and size) and the window repainted; nothing when
  // the size is not a whole number of 1..100.
  void apply();

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  afx_msg void OnApply() { apply(); }
  DECLARE_MESSAGE_MAP()
};
