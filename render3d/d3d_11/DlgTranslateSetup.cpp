// The position-and-direction dialog: spin steps of the accuracy that apply at once, the
// direction normalised for positions that carry one, and the translation matrix.
#include "render3d/d3d_11/DlgTranslateSetup.h"

#include "afxui/DataExchange.h"

#include <cmath>

using namespace DirectX;
using afxui::Control;

namespace {

// Lays out the dialog in one 134-unit column. The edit ids are computed as IDC_POSITION_X + i and
// IDC_NORMAL_X + i, so each triple of ids has to stay consecutive in x, y, z order; exchangeVector
// counts on the same order.
afxui::DialogTemplate translateTemplate() {
  using D = CDlgTranslateSetup;
  std::vector<afxui::DialogControl> rows;
  CDlgAxisSpinSetup::addSpinRows(rows, 134);
  rows.push_back({IDC_STATIC, Control::Text, "Accuracy", 34, 44, 34, 8});
  rows.push_back({D::IDC_ACCURACY, Control::Edit, "", 34, 54, 60, 13, ES_AUTOHSCROLL});
  const char* const axes[3] = {"X", "Y", "Z"};
  // Rows are 16 units apart, so the position edits sit at y 96, 112 and 128 and the last one ends
  // at 141, above the group box at 146.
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

// Constructed during static initialisation, so the template is registered under its id without a
// call from the dialog class.
const afxui::DialogTemplateRegistration registerTranslateSetup(translateTemplate());

// Returns a reference into `v`, so callers can assign through it. An axis other than 0 or 1 gives
// z, the -1 of spinAxis included, so that value has to be filtered out before it gets here.
float& axisOf(XMFLOAT3& v, int axis) { return axis == 0 ? v.x : axis == 1 ? v.y : v.z; }

// The vector divided by its length; a zero vector stays zero.
XMFLOAT3 normalised(const XMFLOAT3& v) {
  const float length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
  // Exact test against zero: it keeps the division from turning a zero vector into NaNs.
  if (length == 0.0f) return v;
  return XMFLOAT3(v.x / length, v.y / length, v.z / length);
}

// The target of a kind: the preferred one when it is given.
XMFLOAT3* either(XMFLOAT3* preferred, XMFLOAT3* other) { return preferred ? preferred : other; }

}  // namespace

IMPLEMENT_DYNAMIC(CDlgTranslateSetup, CDlgAxisSpinSetup)

BEGIN_MESSAGE_MAP(CDlgTranslateSetup, CDlgAxisSpinSetup)
  ON_BN_CLICKED(CDlgTranslateSetup::IDC_APPLY, &CDlgTranslateSetup::OnBnClickedApply)
  ON_BN_CLICKED(CDlgTranslateSetup::IDC_UPDATE, &CDlgTranslateSetup::OnBnClickedUpdate)
  ON_BN_CLICKED(CDlgTranslateSetup::IDC_POSIT_TO_DIR, &CDlgTranslateSetup::OnBnClickedPositToDir)
  ON_CONTROL_RANGE(EN_CHANGE, CDlgTranslateSetup::IDC_POSITION_X, CDlgTranslateSetup::IDC_POSITION_Z,
                   &CDlgTranslateSetup::OnChangeEdit)
  ON_CONTROL_RANGE(EN_CHANGE, CDlgTranslateSetup::IDC_NORMAL_X, CDlgTranslateSetup::IDC_NORMAL_Z,
                   &CDlgTranslateSetup::OnChangeEdit)
  ON_CONTROL_RANGE(EN_CHANGE, CDlgTranslateSetup::IDC_ACCURACY, CDlgTranslateSetup::IDC_ACCURACY,
                   &CDlgTranslateSetup::OnChangeEdit)
END_MESSAGE_MAP()

CDlgTranslateSetup::CDlgTranslateSetup(CWnd* parent)
    : CDlgAxisSpinSetup(IDD, parent, "Setup position/orientation") {}

// One function serves both directions: `pDX` decides whether the edits are read into the vectors
// or written from them.
void CDlgTranslateSetup::DoDataExchange(CDataExchange* pDX) {
  CDlgAxisSpinSetup::DoDataExchange(pDX);
  exchangeVector(pDX, IDC_POSITION_X, m_vPosition);
  exchangeVector(pDX, IDC_NORMAL_X, m_vDirection);
}

// A kind without a target keeps the value the dialog already holds.
int CDlgTranslateSetup::resetControls() {
  if (XMFLOAT3* position = either(m_pPositionB, m_pPositionA)) m_vPosition = *position;
  if (XMFLOAT3* direction = either(m_pDirectionA, m_pDirectionB)) m_vDirection = *direction;
  for (int axis = 0; axis < 3; ++axis) {
    // A coordinate beyond what an int holds is clamped first (converting it is undefined).
    const float v = std::fmax(-2147483648.0f, std::fmin(2147483520.0f, axisOf(m_vPosition, axis)));
    // The position is cut to 16 bits after the clamp, so 12.7 is set as 12 and 40000 as -25536.
    // The exact coordinate stays in m_vPosition, which is what spinStep changes.
    if (m_spin[axis].GetSafeHwnd()) m_spin[axis].SetPos(static_cast<short>(static_cast<int>(v)));
  }
  showValues(*this, m_bShowing);
  return 1;
}

// With position B given, a typed direction of (0, 3, 4) has length 5 and becomes (0, 0.6, 0.8).
// The edits are rewritten after that step, so they show the same numbers the target receives.
int CDlgTranslateSetup::applyControls() {
  if (!UpdateData(TRUE)) return 0;
  if (m_pPositionB) m_vDirection = normalised(m_vDirection);
  showValues(*this, m_bShowing);
  if (XMFLOAT3* position = either(m_pPositionB, m_pPositionA)) *position = m_vPosition;
  if (XMFLOAT3* direction = either(m_pDirectionA, m_pDirectionB)) *direction = m_vDirection;
  return 1;
}

// Reads the target, not m_vPosition, so applyControls has to run first for the matrix to hold the
// typed position. m_pMatrix is dereferenced without a test: the caller calls this only with a
// matrix target set.
void CDlgTranslateSetup::buildMatrix() {
  const XMFLOAT3* position = either(m_pPositionB, m_pPositionA);
  *m_pMatrix = position ? XMMatrixTranslation(position->x, position->y, position->z) : XMMatrixIdentity();
}

// Changes the dialog's own value only; showing it and writing it to the targets is left to the
// caller.
void CDlgTranslateSetup::spinStep(int axis, float step) { axisOf(m_vPosition, axis) += step; }

// Takes the direction from the origin to the position: (3, 0, 4) gives (0.6, 0, 0.8), and a
// position at the origin gives a zero direction. Only the fields and edits change here; the
// targets wait for applyControls.
void CDlgTranslateSetup::OnBnClickedPositToDir() {
  if (!UpdateData(TRUE)) return;
  m_vDirection = normalised(m_vPosition);
  showValues(*this, m_bShowing);
}

void CDlgTranslateSetup::OnChangeEdit(UINT) {
  // Keeps the fields in step with the typing, so a spin step adds to the number just typed. The
  // flag stops the edits that showValues rewrites from being read back halfway through.
  if (!m_bShowing) UpdateData(TRUE);
}
