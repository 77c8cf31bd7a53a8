// The position-and-direction dialog: spin steps of the accuracy that apply at once, the
// direction normalised for positions that carry one, and the translation matrix.
#include "render3d/d3d_11/DlgTranslateSetup.h"

#include "afxui/DataExchange.h"

#include <cmath>

using namespace DirectX;
using afxui::Control;

namespace {

afxui::DialogTemplate translateTemplate() {
  using D = CDlgTranslateSetup;
  std::vector<afxui::DialogControl> rows;
  AxisSpinControls::addSpinRows(rows, 134);
  rows.push_back({IDC_STATIC, Control::Text, "Accuracy", 34, 44, 34, 8});
  rows.push_back({D::IDC_ACCURACY, Control::Edit, "", 34, 54, 60, 13, ES_AUTOHSCROLL});
  const char* const axes[3] = {"X", "Y", "Z"};
  for (int i = 0; i < 3; ++i) {
    rows.push_back({IDC_STATIC, Control::Text, axes[i], 10, 98 + 16 * i, 8, 8});
    rows.push_back({D::IDC_POSITION_X + i, Control::Edit, "", 20, 96 + 16 * i, 104, 13, ES_AUTOHSCROLL});
  }
  rows.push_back({IDC_STATIC, Control::GroupBox, "Normal (direction)", 7, 146, 120, 56});
  for (int i = 0; i < 3; ++i) {
    rows.push_back({IDC_STATIC, Control::Text, axes[i], 12, 158 + 14 * i, 8, 8});
    rows.push_back({D::IDC_NORMAL_X + i, Control::Edit, "", 22, 156 + 14 * i, 100, 12, ES_AUTOHSCROLL});
  }
  rows.push_back({D::IDC_APPLY, Control::PushButton, "Apply", 7, 206, 38, 12});
  rows.push_back({D::IDC_UPDATE, Control::PushButton, "Update", 48, 206, 38, 12});
  rows.push_back({D::IDC_POSIT_TO_DIR, Control::PushButton, "Posit To Dir (Nml)", 89, 206, 38, 12});
  rows.push_back({IDOK, Control::DefPushButton, "OK", 7, 222, 56, 13});
  rows.push_back({IDCANCEL, Control::PushButton, "Cancel", 71, 222, 56, 13});
  return {.id = IDD_DLG_TRANSLATE_SETUP, .caption = "Location setting", .cx = 134, .cy = 239, .controls = rows};
}

const afxui::DialogTemplateRegistration registerTranslateSetup(translateTemplate());

float& axisOf(XMFLOAT3& v, int axis) { return axis == 0 ? v.x : axis == 1 ? v.y : v.z; }

// The vector divided by its length; a zero vector stays zero.
XMFLOAT3 normalised(const XMFLOAT3& v) {
  const float length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
  if (length == 0.0f) return v;
  return XMFLOAT3(v.x / length, v.y / length, v.z / length);
}

}  // namespace

IMPLEMENT_DYNAMIC(CDlgTranslateSetup, CDialog)

BEGIN_MESSAGE_MAP(CDlgTranslateSetup, CDialog)
  ON_BN_CLICKED(CDlgTranslateSetup::IDC_APPLY, &CDlgTranslateSetup::OnBnClickedApply)
  ON_BN_CLICKED(CDlgTranslateSetup::IDC_UPDATE, &CDlgTranslateSetup::OnBnClickedUpdate)
  ON_BN_CLICKED(CDlgTranslateSetup::IDC_POSIT_TO_DIR, &CDlgTranslateSetup::OnBnClickedPositToDir)
  ON_CONTROL_RANGE(EN_CHANGE, CDlgTranslateSetup::IDC_POSITION_X, CDlgTranslateSetup::IDC_POSITION_Z,
                   &CDlgTranslateSetup::OnChangeEdit)
  ON_CONTROL_RANGE(EN_CHANGE, CDlgTranslateSetup::IDC_NORMAL_X, CDlgTranslateSetup::IDC_NORMAL_Z,
                   &CDlgTranslateSetup::OnChangeEdit)
  ON_CONTROL_RANGE(EN_CHANGE, CDlgTranslateSetup::IDC_ACCURACY, CDlgTranslateSetup::IDC_ACCURACY,
                   &CDlgTranslateSetup::OnChangeEdit)
  ON_NOTIFY(UDN_DELTAPOS, CDlgTranslateSetup::IDC_SPIN_X, &CDlgTranslateSetup::OnDeltaposSpin)
  ON_NOTIFY(UDN_DELTAPOS, CDlgTranslateSetup::IDC_SPIN_Y, &CDlgTranslateSetup::OnDeltaposSpin)
  ON_NOTIFY(UDN_DELTAPOS, CDlgTranslateSetup::IDC_SPIN_Z, &CDlgTranslateSetup::OnDeltaposSpin)
END_MESSAGE_MAP()

CDlgTranslateSetup::CDlgTranslateSetup(CWnd* parent)
    : CDialog(IDD, parent), m_strTitle("Setup position/orientation") {}

void CDlgTranslateSetup::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_SPIN_X, m_spin[0]);
  DDX_Control(pDX, IDC_SPIN_Y, m_spin[1]);
  DDX_Control(pDX, IDC_SPIN_Z, m_spin[2]);
  DDX_Text(pDX, IDC_ACCURACY, m_fAccuracy);
  DDX_Text(pDX, IDC_POSITION_X, m_vPosition.x);
  DDX_Text(pDX, IDC_POSITION_Y, m_vPosition.y);
  DDX_Text(pDX, IDC_POSITION_Z, m_vPosition.z);
  DDX_Text(pDX, IDC_NORMAL_X, m_vDirection.x);
  DDX_Text(pDX, IDC_NORMAL_Y, m_vDirection.y);
  DDX_Text(pDX, IDC_NORMAL_Z, m_vDirection.z);
}

BOOL CDlgTranslateSetup::OnInitDialog() {
  CDialog::OnInitDialog();
  for (CSpinButtonCtrl& spin : m_spin) spin.SetRange32(-10000, 10000);
  SetWindowText(m_strTitle);
  resetControls();
  m_bShowing = false;
  return TRUE;
}

int CDlgTranslateSetup::resetControls() {
  if (m_pPositionB) {
    m_vPosition = *m_pPositionB;
  } else if (m_pPositionA) {
    m_vPosition = *m_pPositionA;
  }
  if (m_pDirectionA) {
    m_vDirection = *m_pDirectionA;
  } else if (m_pDirectionB) {
    m_vDirection = *m_pDirectionB;
  }
  for (int axis = 0; axis < 3; ++axis) {
    // A coordinate beyond what an int holds is clamped first (converting it is undefined).
    const float v = std::fmax(-2147483648.0f, std::fmin(2147483520.0f, axisOf(m_vPosition, axis)));
    if (m_spin[axis].GetSafeHwnd()) m_spin[axis].SetPos(static_cast<short>(static_cast<int>(v)));
  }
  showValues(*this, m_bShowing);
  return 1;
}

int CDlgTranslateSetup::applyControls() {
  if (!UpdateData(TRUE)) return 0;
  if (m_pPositionB) m_vDirection = normalised(m_vDirection);
  showValues(*this, m_bShowing);
  if (m_pPositionB) {
    *m_pPositionB = m_vPosition;
  } else if (m_pPositionA) {
    *m_pPositionA = m_vPosition;
  }
  if (m_pDirectionA) {
    *m_pDirectionA = m_vDirection;
  } else if (m_pDirectionB) {
    *m_pDirectionB = m_vDirection;
  }
  return 1;
}

void CDlgTranslateSetup::OnBnClickedApply() {
  if (!applyControls()) return;
  if (m_pMatrix) {
    const XMFLOAT3* position = m_pPositionB ? m_pPositionB : m_pPositionA;
    *m_pMatrix = position ? XMMatrixTranslation(position->x, position->y, position->z) : XMMatrixIdentity();
  }
  onTargetsWritten();
  if (m_pWnd) m_pWnd->InvalidateRect(nullptr, TRUE);
}

void CDlgTranslateSetup::OnBnClickedUpdate() { resetControls(); }

void CDlgTranslateSetup::OnBnClickedPositToDir() {
  if (!UpdateData(TRUE)) return;
  m_vDirection = normalised(m_vPosition);
  showValues(*this, m_bShowing);
}

void CDlgTranslateSetup::OnOK() {
  if (!applyControls()) return;
  onTargetsWritten();
  EndDialog(IDOK);
}

void CDlgTranslateSetup::OnChangeEdit(UINT) {
  if (!m_bShowing) UpdateData(TRUE);
}

void CDlgTranslateSetup::OnDeltaposSpin(NMHDR* header, LRESULT* result) {
  *result = 0;
  const int axis = spinAxis(header->idFrom);
  if (axis < 0 || !UpdateData(TRUE)) return;
  axisOf(m_vPosition, axis) += static_cast<float>(reinterpret_cast<NMUPDOWN*>(header)->iDelta) * m_fAccuracy;
  showValues(*this, m_bShowing);
  OnBnClickedApply();
}
