// CDlgRotateSetup: three rotation angles shown in degrees and in radians, turned by the
// up-down controls in steps of the accuracy and written into the opener's targets (degree
// angles, radian angles, a rotation matrix), each optional.
#pragma once

#include "afxui/Controls.h"
#include "afxui/Dialog.h"
#include "dxmath/DirectXMath.h"

#include <vector>

inline constexpr UINT IDD_DLG_ROTATE_SETUP = 2998;

// What the rotation and position dialogs share: the title, the redraw window, a matrix target,
// three up-down controls that step x, y and z by the accuracy and apply at once, and OK that
// applies the controls and ends.
class CDlgAxisSpinSetup : public CDialog {
  DECLARE_DYNAMIC(CDlgAxisSpinSetup)
 public:
  enum : int { IDC_SPIN_X = 109, IDC_SPIN_Y = 108, IDC_SPIN_Z = 110, IDC_ACCURACY = 4005 };

  CDlgAxisSpinSetup(UINT templateId, CWnd* parent, const char* title);

  // The controls from the targets; shown.
  virtual int resetControls() = 0;
  // The controls into the targets; 0 (nothing written) when a field does not parse.
  virtual int applyControls() = 0;

  // The x, y or z index of one of the three up-down controls, -1 for another id.
  static int spinAxis(UINT_PTR id);
  // The template rows of the three up-down controls and their labels ("- X" left and "+ X"
  // right of the horizontal one, "+ Y" over and "- Y" under the left one, "+ Z" and "- Z" at
  // the right one), across a dialog `cx` wide.
  static void addSpinRows(std::vector<afxui::DialogControl>& rows, int cx);
  // A typed field that another follows: UpdateData(TRUE), then `target` := `source` x `factor`,
  // shown in the edit `id` alone (the edit being typed in keeps its text, and the shown one
  // does not convert back while `showing`). Nothing while `showing` or when a field does not
  // parse.
  static void followField(CWnd& dialog, bool& showing, const float& source, float factor, int id, float& target);
  // UpdateData(FALSE) with `showing` set, so that the edits it rewrites do not answer.
  static void showValues(CWnd& dialog, bool& showing);
  // x, y and z exchanged with the edits `firstId`, `firstId` + 1 and `firstId` + 2.
  static void exchangeVector(CDataExchange* pDX, int firstId, DirectX::XMFLOAT3& v);

  CString m_strTitle;
  CWnd* m_pWnd = nullptr;                  // redrawn by "Apply", not owned
  DirectX::XMMATRIX* m_pMatrix = nullptr;  // target, not owned
  float m_fAccuracy = 1.0f;                // per spin step
  CSpinButtonCtrl m_spin[3];               // x, y, z

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  // "Apply": the controls into the targets, the matrix target built, onTargetsWritten, and the
  // redraw window redrawn with erase.
  void apply();
  virtual void buildMatrix() = 0;
  // A spin step on an axis: `step` (the arrow's delta x the accuracy) added to its value.
  virtual void spinStep(int axis, float step) = 0;
  // Runs after "Apply" or OK wrote the targets, before the redraw: an opener whose targets are
  // copies of its own values hands them on here, so the view follows the edit.
  virtual void onTargetsWritten() {}
  afx_msg void OnDeltaposSpin(NMHDR* header, LRESULT* result);
  afx_msg void OnBnClickedApply() { apply(); }
  afx_msg void OnBnClickedUpdate() { resetControls(); }
  DECLARE_MESSAGE_MAP()

  bool m_bShowing = true;  // the edits do not answer their change notices (until initialised)
};

class CDlgRotateSetup : public CDlgAxisSpinSetup {
  DECLARE_DYNAMIC(CDlgRotateSetup)
 public:
  enum { IDD = IDD_DLG_ROTATE_SETUP };
  enum : int { IDC_DEGREE_X = 138, IDC_DEGREE_Y = 139, IDC_DEGREE_Z = 140 };
  enum : int { IDC_RADIAN_X = 141, IDC_RADIAN_Y = 142, IDC_RADIAN_Z = 143 };
  enum : int { IDC_APPLY = 137, IDC_UPDATE = 144 };

  explicit CDlgRotateSetup(CWnd* parent = nullptr);

  // Degrees from the degree target, radians from the radian target (else from the degree
  // target). 1.
  int resetControls() override;
  int applyControls() override;

  DirectX::XMFLOAT3* m_pDegree = nullptr;  // the targets, not owned
  DirectX::XMFLOAT3* m_pRadian = nullptr;
  DirectX::XMFLOAT3 m_vDegree{0.0f, 0.0f, 0.0f};
  DirectX::XMFLOAT3 m_vRadian{0.0f, 0.0f, 0.0f};

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  // Rx * Ry * Rz (row vectors) of the degree target; nothing without one.
  void buildMatrix() override;
  // The degrees unreduced, the radians from the degrees reduced below 360.
  void spinStep(int axis, float step) override;
  afx_msg void OnChangeDegree(UINT id);
  afx_msg void OnChangeRadian(UINT id);
  DECLARE_MESSAGE_MAP()
};
