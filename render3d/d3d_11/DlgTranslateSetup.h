// CDlgTranslateSetup: a position and a direction, moved by the up-down controls in steps of the
// accuracy and written into the opener's targets (two positions, two directions, a
// translation matrix), each optional.
#pragma once

#include "render3d/d3d_11/DlgRotateSetup.h"

inline constexpr UINT IDD_DLG_TRANSLATE_SETUP = 2997;

class CDlgTranslateSetup : public CDlgAxisSpinSetup {
  DECLARE_DYNAMIC(CDlgTranslateSetup)
 public:
  enum { IDD = IDD_DLG_TRANSLATE_SETUP };
  enum : int { IDC_POSITION_X = 133, IDC_POSITION_Y = 134, IDC_POSITION_Z = 135 };
  enum : int { IDC_NORMAL_X = 137, IDC_NORMAL_Y = 138, IDC_NORMAL_Z = 139 };
  enum : int { IDC_APPLY = 136, IDC_UPDATE = 140, IDC_POSIT_TO_DIR = 141 };

  explicit CDlgTranslateSetup(CWnd* parent = nullptr);

  // Position from position B (else A), direction from direction A (else B); the up-down
  // controls take the coordinates as 16-bit integers. 1.
  int resetControls() override;
  // The direction is normalised first when position B is given.
  int applyControls() override;

  // The targets, not owned. Position B and direction A are used when both of a kind are given.
  DirectX::XMFLOAT3* m_pPositionA = nullptr;
  DirectX::XMFLOAT3* m_pDirectionB = nullptr;
  DirectX::XMFLOAT3* m_pPositionB = nullptr;
  DirectX::XMFLOAT3* m_pDirectionA = nullptr;
  DirectX::XMFLOAT3 m_vPosition{0.0f, 0.0f, 0.0f};
  DirectX::XMFLOAT3 m_vDirection{0.0f, 0.0f, 0.0f};

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  // The translation by position B (else A); the identity without either.
  void buildMatrix() override;
  void spinStep(int axis, float step) override;
  afx_msg void OnBnClickedPositToDir();
  afx_msg void OnChangeEdit(UINT id);
  DECLARE_MESSAGE_MAP()
};
