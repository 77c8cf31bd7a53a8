// The rotation dialog: degree and radian fields kept in step, spin steps of the accuracy that
// apply at once, and the rotation matrix Rx * Ry * Rz (row vectors) of the degree angles.
#include "render3d/d3d_11/DlgRotateSetup.h"

#include "afxui/DataExchange.h"

#include <cmath>

using namespace DirectX;
using afxui::Control;

namespace {

// Implements a shared base dialog with one spin control per axis and, on top of it, the rotation
// dialog. A spin click reads the fields, lets spinStep() change the values, shows them and calls
// apply(), which stores the targets, builds the matrix and redraws. Typing in a degree or radian
// field updates its partner through followField(). Writing to a field raises the same change
// notification as typing, so the m_bShowing flag marks the dialog's own writes and keeps the two
// fields from driving each other.
constexpr float kDegToRad = 0.017453292f;
// Both decimal spellings of this factor round to the same float, so typed and spun angles up to
// 360 degrees convert alike.
constexpr float kDegToRadSpin = 0.017453293f;
constexpr float kRadToDeg = 57.295776f;

// Runs while the registration object below is being initialised. The shared spin rows go in first,
// then the degree and radian columns at y = 106, 122 and 138, inside the group boxes that end at
// 160.
afxui::DialogTemplate rotateTemplate() {
  using D = CDlgRotateSetup;
  std::vector<afxui::DialogControl> rows;
  CDlgAxisSpinSetup::addSpinRows(rows, 146);
  const int degree[3] = {D::IDC_DEGREE_X, D::IDC_DEGREE_Y, D::IDC_DEGREE_Z};
  const int radian[3] = {D::IDC_RADIAN_X, D::IDC_RADIAN_Y, D::IDC_RADIAN_Z};
  const char* const axes[3] = {"X", "Y", "Z"};
  rows.push_back({IDC_STATIC, Control::GroupBox, "Degree", 7, 94, 64, 66});
  rows.push_back({IDC_STATIC, Control::GroupBox, "Radian", 75, 94, 64, 66});
  for (int i = 0; i < 3; ++i) {
    const int y = 106 + 16 * i;
    rows.push_back({IDC_STATIC, Control::Text, axes[i], 13, y + 2, 8, 8});
    rows.push_back({degree[i], Control::Edit, "", 23, y, 42, 13, ES_AUTOHSCROLL});
    rows.push_back({IDC_STATIC, Control::Text, axes[i], 81, y + 2, 8, 8});
    rows.push_back({radian[i], Control::Edit, "", 91, y, 42, 13, ES_AUTOHSCROLL});
  }
  rows.push_back({IDC_STATIC, Control::Text, "Accuracy", 13, 170, 34, 8});
  rows.push_back({D::IDC_ACCURACY, Control::Edit, "", 51, 168, 42, 13, ES_AUTOHSCROLL});
  rows.push_back({D::IDC_APPLY, Control::PushButton, "Apply", 7, 188, 64, 14});
  rows.push_back({D::IDC_UPDATE, Control::PushButton, "Update", 75, 188, 64, 14});
  rows.push_back({IDOK, Control::DefPushButton, "OK", 7, 209, 64, 14});
  rows.push_back({IDCANCEL, Control::PushButton, "Cancel", 75, 209, 64, 14});
  return {.id = IDD_DLG_ROTATE_SETUP, .caption = "Rotate  setting", .cx = 146, .cy = 230, .controls = rows};
}

const afxui::DialogTemplateRegistration registerRotateSetup(rotateTemplate());

// Returns a reference so that callers can write the component. Any index other than 0 or 1 gives
// z, so a -1 from spinAxis() must be filtered out beforehand.
float& axisOf(XMFLOAT3& v, int axis) { return axis == 0 ? v.x : axis == 1 ? v.y : v.z; }

// An angle reduced by whole turns while above 360 degrees, as one subtraction (a loop of
// subtractions never ends for a huge typed angle).
float reducedDegrees(float degrees) {
  // Written as a negated comparison so that a NaN is returned unchanged. Negative angles pass
  // through unreduced too.
  if (!(degrees > 360.0f)) return degrees;
  const float r = std::fmod(degrees, 360.0f);
  // Whole multiples end at 360, not 0: 720 gives 360, just as 360 itself stays 360, while 725
  // gives 5.
  return r == 0.0f ? 360.0f : r;
}

}  // namespace

IMPLEMENT_DYNAMIC(CDlgAxisSpinSetup, CDialog)

BEGIN_MESSAGE_MAP(CDlgAxisSpinSetup, CDialog)
  ON_NOTIFY(UDN_DELTAPOS, CDlgAxisSpinSetup::IDC_SPIN_X, &CDlgAxisSpinSetup::OnDeltaposSpin)
  ON_NOTIFY(UDN_DELTAPOS, CDlgAxisSpinSetup::IDC_SPIN_Y, &CDlgAxisSpinSetup::OnDeltaposSpin)
  ON_NOTIFY(UDN_DELTAPOS, CDlgAxisSpinSetup::IDC_SPIN_Z, &CDlgAxisSpinSetup::OnDeltaposSpin)
END_MESSAGE_MAP()

CDlgAxisSpinSetup::CDlgAxisSpinSetup(UINT templateId, CWnd* parent, const char* title)
    : CDialog(templateId, parent), m_strTitle(title) {}

int CDlgAxisSpinSetup::spinAxis(UINT_PTR id) {
  switch (id) {
    case IDC_SPIN_X: return 0;
    case IDC_SPIN_Y: return 1;
    case IDC_SPIN_Z: return 2;
    default: return -1;
  }
}

void CDlgAxisSpinSetup::addSpinRows(std::vector<afxui::DialogControl>& rows, int cx) {
  // Left edge of the right-hand column. With cx = 146 it is 120, and the X spin runs from 30 to
  // 116 between its two labels.
  const int right = cx - 26;
  rows.push_back({IDC_STATIC, Control::Text, "- X", 12, 12, 14, 8});
  rows.push_back({IDC_SPIN_X, Control::Spin, "", 30, 8, right - 34, 14, UDS_HORZ | UDS_ARROWKEYS});
  rows.push_back({IDC_STATIC, Control::Text, "+ X", right, 12, 14, 8});
  rows.push_back({IDC_STATIC, Control::Text, "+ Y", 12, 28, 14, 8});
  rows.push_back({IDC_SPIN_Y, Control::Spin, "", 14, 38, 11, 40, UDS_ARROWKEYS});
  rows.push_back({IDC_STATIC, Control::Text, "- Y", 12, 80, 14, 8});
  rows.push_back({IDC_STATIC, Control::Text, "+ Z", right, 28, 14, 8});
  rows.push_back({IDC_SPIN_Z, Control::Spin, "", right + 2, 38, 11, 40, UDS_ARROWKEYS});
  rows.push_back({IDC_STATIC, Control::Text, "- Z", right, 80, 14, 8});
}

void CDlgAxisSpinSetup::followField(CWnd& dialog, bool& showing, const float& source, float factor, int id,
                                    float& target) {
  // The source is a reference to a dialog member, so this UpdateData() refreshes it before the
  // multiplication below. Text that does not parse leaves the partner field as it is.
  if (showing || !dialog.UpdateData(TRUE)) return;
  target = source * factor;
  showing = true;
  // Writes the partner field alone. UpdateData(FALSE) would also rewrite the field being typed in
  // and disturb the entry.
  CDataExchange dx(&dialog, FALSE);
  DDX_Text(&dx, id, target);
  showing = false;
}

void CDlgAxisSpinSetup::showValues(CWnd& dialog, bool& showing) {
  // The previous state is restored instead of plain false, so a call made while the flag is
  // already set does not clear it early.
  const bool was = showing;
  showing = true;
  dialog.UpdateData(FALSE);
  showing = was;
}

// Relies on the y and z fields having the two ids right after firstId.
void CDlgAxisSpinSetup::exchangeVector(CDataExchange* pDX, int firstId, XMFLOAT3& v) {
  DDX_Text(pDX, firstId, v.x);
  DDX_Text(pDX, firstId + 1, v.y);
  DDX_Text(pDX, firstId + 2, v.z);
}

void CDlgAxisSpinSetup::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_SPIN_X, m_spin[0]);
  DDX_Control(pDX, IDC_SPIN_Y, m_spin[1]);
  DDX_Control(pDX, IDC_SPIN_Z, m_spin[2]);
  DDX_Text(pDX, IDC_ACCURACY, m_fAccuracy);
}

BOOL CDlgAxisSpinSetup::OnInitDialog() {
  CDialog::OnInitDialog();
  // An upward range: the "+" arrow of each axis raises its value.
  for (CSpinButtonCtrl& spin : m_spin) spin.SetRange32(-10000, 10000);
  SetWindowText(m_strTitle);
  resetControls();
  // Cleared after the first fill; from here on typed changes are followed.
  m_bShowing = false;
  return TRUE;
}

// The order matters: applyControls() stores the targets first, because buildMatrix() works from
// them, and the hook and the redraw come last, when the new values are in place.
void CDlgAxisSpinSetup::apply() {
  if (!applyControls()) return;
  if (m_pMatrix) buildMatrix();
  onTargetsWritten();
  if (m_pWnd) m_pWnd->InvalidateRect(nullptr, TRUE);
}

void CDlgAxisSpinSetup::OnOK() {
  if (!applyControls()) return;
  // OK runs the same hook as apply() but neither builds the matrix nor redraws.
  onTargetsWritten();
  EndDialog(IDOK);
}

void CDlgAxisSpinSetup::OnDeltaposSpin(NMHDR* header, LRESULT* result) {
  *result = 0;
  const int axis = spinAxis(header->idFrom);
  // Reading the fields first keeps typed values and a changed accuracy from being lost to the
  // step.
  if (axis < 0 || !UpdateData(TRUE)) return;
  // The click count is scaled by the accuracy: a delta of -1 with accuracy 5 moves the axis by -5.
  spinStep(axis, static_cast<float>(reinterpret_cast<NMUPDOWN*>(header)->iDelta) * m_fAccuracy);
  // Must come before apply(), which reads the fields again; without it the old text would
  // overwrite the step.
  showValues(*this, m_bShowing);
  apply();
}

IMPLEMENT_DYNAMIC(CDlgRotateSetup, CDlgAxisSpinSetup)

BEGIN_MESSAGE_MAP(CDlgRotateSetup, CDlgAxisSpinSetup)
  ON_BN_CLICKED(CDlgRotateSetup::IDC_APPLY, &CDlgRotateSetup::OnBnClickedApply)
  ON_BN_CLICKED(CDlgRotateSetup::IDC_UPDATE, &CDlgRotateSetup::OnBnClickedUpdate)
  ON_CONTROL_RANGE(EN_CHANGE, CDlgRotateSetup::IDC_DEGREE_X, CDlgRotateSetup::IDC_DEGREE_Z,
                   &CDlgRotateSetup::OnChangeDegree)
  ON_CONTROL_RANGE(EN_CHANGE, CDlgRotateSetup::IDC_RADIAN_X, CDlgRotateSetup::IDC_RADIAN_Z,
                   &CDlgRotateSetup::OnChangeRadian)
END_MESSAGE_MAP()

// The caption of the template is "Rotate  setting"; the title shown when the opener gives none
// is the dialog's own.
CDlgRotateSetup::CDlgRotateSetup(CWnd* parent) : CDlgAxisSpinSetup(IDD, parent, "Rotate Settings") {}

void CDlgRotateSetup::DoDataExchange(CDataExchange* pDX) {
  CDlgAxisSpinSetup::DoDataExchange(pDX);
  // The first ids suffice, since exchangeVector() takes the next two for y and z.
  exchangeVector(pDX, IDC_DEGREE_X, m_vDegree);
  exchangeVector(pDX, IDC_RADIAN_X, m_vRadian);
}

int CDlgRotateSetup::resetControls() {
  if (m_pDegree) m_vDegree = *m_pDegree;
  if (m_pRadian) {
    m_vRadian = *m_pRadian;
  } else if (m_pDegree) {
    // With no radian target the radians are derived from the degrees just loaded, so 90 shows as
    // about 1.5708. A given radian target takes precedence and is shown as it is.
    m_vRadian = XMFLOAT3(m_vDegree.x * kDegToRad, m_vDegree.y * kDegToRad, m_vDegree.z * kDegToRad);
  }
  showValues(*this, m_bShowing);
  return 1;
}

int CDlgRotateSetup::applyControls() {
  if (!UpdateData(TRUE)) return 0;
  if (m_pDegree) *m_pDegree = m_vDegree;
  if (m_pRadian) *m_pRadian = m_vRadian;
  return 1;
}

// apply() tests m_pMatrix before the call, so it is not tested again here. The angles come from
// the stored degree target, not from the dialog's members.
void CDlgRotateSetup::buildMatrix() {
  if (!m_pDegree) return;
  *m_pMatrix = XMMatrixRotationX(m_pDegree->x * kDegToRad) * XMMatrixRotationY(m_pDegree->y * kDegToRad) *
               XMMatrixRotationZ(m_pDegree->z * kDegToRad);
}

void CDlgRotateSetup::spinStep(int axis, float step) {
  float& degrees = axisOf(m_vDegree, axis);
  degrees += step;
  // Only the radian value is reduced: 350 plus a step of 15 shows 365 degrees and the radians of
  // 5, about 0.0873.
  axisOf(m_vRadian, axis) = reducedDegrees(degrees) * kDegToRadSpin;
}

void CDlgRotateSetup::OnChangeDegree(UINT id) {
  const int axis = static_cast<int>(id) - IDC_DEGREE_X;
  // The axis offset picks matching fields on both sides, which requires the degree ids and the
  // radian ids to run in x, y, z order.
  followField(*this, m_bShowing, axisOf(m_vDegree, axis), kDegToRad, IDC_RADIAN_X + axis, axisOf(m_vRadian, axis));
}

void CDlgRotateSetup::OnChangeRadian(UINT id) {
  const int axis = static_cast<int>(id) - IDC_RADIAN_X;
  followField(*this, m_bShowing, axisOf(m_vRadian, axis), kRadToDeg, IDC_DEGREE_X + axis, axisOf(m_vDegree, axis));
}
