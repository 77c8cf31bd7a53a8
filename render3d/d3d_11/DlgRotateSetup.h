// CDlgRotateSetup: three rotation angles shown in degrees and in radians, turned by the
// up-down controls in steps of the accuracy and written into the opener's targets (degree
// angles, radian angles, a rotation matrix), each optional.
#pragma once

#include "afxui/Controls.h"
#include "afxui/Dialog.h"
#include "dxmath/DirectXMath.h"

#include <vector>

inline constexpr UINT IDD_DLG_ROTATE_SETUP = 2998;

// What the rotation and position dialogs share: the up-down controls of x, y and z with the
// accuracy edit, and fields that follow one another.
struct AxisSpinControls {
  enum : int { IDC_SPIN_X = 109, IDC_SPIN_Y = 108, IDC_SPIN_Z = 110, IDC_ACCURACY = 4005 };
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
};

class CDlgRotateSetup : public CDialog, public AxisSpinControls {
  DECLARE_DYNAMIC(CDlgRotateSetup)
 public:
  enum { IDD = IDD_DLG_ROTATE_SETUP };
  enum : int { IDC_DEGREE_X = 138, IDC_DEGREE_Y = 139, IDC_DEGREE_Z = 140 };
  enum : int { IDC_RADIAN_X = 141, IDC_RADIAN_Y = 142, IDC_RADIAN_Z = 143 };
  enum : int { IDC_APPLY = 137, IDC_UPDATE = 144 };

  explicit CDlgRotateSetup(CWnd* parent = nullptr);

  // Degrees from the degree target, radians from the radian target (else from the degree
  // target); shown. 1.
  int resetControls();
  // The controls into the targets; 0 (nothing written) when a field does not parse.
  int applyControls();

  CWnd* m_pWnd = nullptr;  // redrawn by "Apply", not owned
  CString m_strTitle;
  DirectX::XMFLOAT3* m_pDegree = nullptr;  // the targets, not owned
  DirectX::XMFLOAT3* m_pRadian = nullptr;
  DirectX::XMMATRIX* m_pMatrix = nullptr;
  DirectX::XMFLOAT3 m_vDegree{0.0f, 0.0f, 0.0f};
  DirectX::XMFLOAT3 m_vRadian{0.0f, 0.0f, 0.0f};
  float m_fAccuracy = 1.0f;  // degrees per spin step
  CSpinButtonCtrl m_spin[3];  // x, y, z

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  // Runs after "Apply" or OK wrote the targets, before the redraw: an opener whose targets are
  // copies of its own values hands them on here, so the view follows the edit.
  virtual void onTargetsWritten() {}
  afx_msg void OnBnClickedApply();
  afx_msg void OnBnClickedUpdate();
  afx_msg void OnChangeDegree(UINT id);
  afx_msg void OnChangeRadian(UINT id);
  afx_msg void OnDeltaposSpin(NMHDR* header, LRESULT* result);
  DECLARE_MESSAGE_MAP()

 private:
  bool m_bShowing = true;  // the edits do not answer their change notices (until initialised)
};
