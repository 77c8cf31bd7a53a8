// The four-slider colour dialogs of the OpenGL base: a colour (CDlgGLColorSetting), the
// material's ambient and diffuse together (CDlgMaterialAmbientDiffuse) and the light model's
// global ambient with its switches (CDlgLightModel). Each writes live and repaints the view.
#pragma once

#include "afxui/afxui.h"
#include "render3d/gl/Grgba.h"

class CLightModel;

inline constexpr UINT IDD_GL_COLOR_SETTING = 101;
inline constexpr UINT IDD_GL_LIGHT_MODEL = 104;
inline constexpr UINT IDD_GL_MATERIAL_AMBIENT_DIFFUSE = 109;

// A colour component as a slider position of 0..255: times 255, cut to a whole number; below 0
// (or NaN) gives 0 and above 1 gives 255.
int glSliderOf(double component);

// What the three share: sliders 107..111 (red, green, blue, alpha) of 0..255 and the window
// repainted without erase.
class CDlgGLSliders : public CDialog {
  DECLARE_DYNAMIC(CDlgGLSliders)
 public:
  enum : int { IDC_RED = 107, IDC_GREEN = 108, IDC_BLUE = 109, IDC_ALPHA = 111 };

  CDlgGLSliders(UINT templateId, CWnd* parent, const char* title);

  CWnd* viewWindow = nullptr;  // not owned
  CString m_strTitle;          // shown instead of the caption when not empty
  int m_slider[4] = {255, 255, 255, 255};

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  // The positions to show at opening.
  virtual void showColor() = 0;
  // A slider moved (the controls are read first).
  virtual void sliderMoved() = 0;
  void setSliders(double r, double g, double b, double a);
  float sliderValue(int i) const { return static_cast<float>(m_slider[i]) / 255.0f; }
  void repaint();
  afx_msg void OnHScroll(UINT code, UINT pos, CScrollBar* bar);
  DECLARE_MESSAGE_MAP()
};

class CDlgGLColorSetting : public CDlgGLSliders {
  DECLARE_DYNAMIC(CDlgGLColorSetting)
 public:
  enum { IDD = IDD_GL_COLOR_SETTING };
  enum : int { IDC_BOTH_FACES = 114 };
  explicit CDlgGLColorSetting(CWnd* parent = nullptr);

  CGrgba* color = nullptr;  // not owned; red, green and blue follow the sliders
  int m_bothFaces = 0;      // "Front and back faces", read by the opener after OK

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  void showColor() override;
  void sliderMoved() override;
};

class CDlgMaterialAmbientDiffuse : public CDlgGLSliders {
  DECLARE_DYNAMIC(CDlgMaterialAmbientDiffuse)
 public:
  enum { IDD = IDD_GL_MATERIAL_AMBIENT_DIFFUSE };
  explicit CDlgMaterialAmbientDiffuse(CWnd* parent = nullptr);

  CGrgba* ambient = nullptr;  // shown; both take all four components
  CGrgba* diffuse = nullptr;

 protected:
  void showColor() override;
  void sliderMoved() override;
};

class CDlgLightModel : public CDlgGLSliders {
  DECLARE_DYNAMIC(CDlgLightModel)
 public:
  enum { IDD = IDD_GL_LIGHT_MODEL };
  enum : int { IDC_LOCAL_VALUE = 129, IDC_TWO_SIDES_VALUE = 130, IDC_LOCAL_VIEW = 156, IDC_TWO_SIDES = 157,
               IDC_APPLY = 120 };
  explicit CDlgLightModel(CWnd* parent = nullptr);

  CLightModel* model = nullptr;  // not owned
  int m_localValue = 0, m_twoSidesValue = 0;
  int m_localView = 0, m_twoSides = 0;

  // The controls into the model (ambient red, green, blue and both switches), the window
  // repainted, the switches shown; with the wait cursor.
  void apply();

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  void showColor() override;
  void sliderMoved() override { apply(); }
  afx_msg void OnApply() { apply(); }
  DECLARE_MESSAGE_MAP()
};
