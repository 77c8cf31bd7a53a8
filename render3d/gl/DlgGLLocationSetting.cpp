// The coordinate, rotation, number and point dialogs: templates, up-down steps, Apply.
#include "render3d/gl/DlgGLLocationSetting.h"

#include "afxui/DataExchange.h"
#include "render3d/gl/GLPoint.h"
#include "render3d/gl/GLViewRepaint.h"

#include <cmath>
#include <vector>

using afxui::Control;

namespace {

// The three up-down controls and their labels, then the three edits from firstEdit on, each
// with its axis letter.
std::vector<afxui::DialogControl> axisRows(int firstEdit, std::vector<afxui::DialogControl> rows) {
  using D = CDlgGLAxes;
  // X has a horizontal up-down control, Y and Z have vertical ones, with the minus and plus labels
  // at the matching ends. As with the colour sliders, these rows go behind the ones handed in.
  rows.push_back({IDC_STATIC, Control::Text, "- X", 7, 12, 14, 8});
  rows.push_back({D::IDC_SPIN_X, Control::Spin, "", 24, 8, 40, 14, UDS_HORZ | UDS_ARROWKEYS});
  rows.push_back({IDC_STATIC, Control::Text, "+ X", 67, 12, 14, 8});
  rows.push_back({IDC_STATIC, Control::Text, "+ Y", 90, 4, 14, 8});
  rows.push_back({D::IDC_SPIN_Y, Control::Spin, "", 90, 13, 12, 24, UDS_ARROWKEYS});
  rows.push_back({IDC_STATIC, Control::Text, "- Y", 90, 38, 14, 8});
  rows.push_back({IDC_STATIC, Control::Text, "+ Z", 115, 4, 14, 8});
  rows.push_back({D::IDC_SPIN_Z, Control::Spin, "", 115, 13, 12, 24, UDS_ARROWKEYS});
  rows.push_back({IDC_STATIC, Control::Text, "- Z", 115, 38, 14, 8});
  const char* const axes[3] = {"X", "Y", "Z"};
  for (int i = 0; i < 3; ++i) {
    rows.push_back({IDC_STATIC, Control::Text, axes[i], 7, 54 + 16 * i, 8, 8});
    // The three edits take the ids firstEdit, firstEdit + 1 and firstEdit + 2, so a dialog must
    // keep its X, Y and Z ids consecutive. They are 16 units apart: the Z edit is at 52 + 32 = 84.
    rows.push_back({firstEdit + i, Control::Edit, "", 18, 52 + 16 * i, 80, 13, ES_AUTOHSCROLL});
  }
  return rows;
}

const afxui::DialogTemplateRegistration registerLocation({
    .id = IDD_GL_LOCATION_SETTING,
    .caption = "Location setting",
    .cx = 150,
    .cy = 124,
    .controls = axisRows(CDlgGLLocationSetting::IDC_X,
                         {{CDlgGLLocationSetting::IDC_APPLY, Control::PushButton, "Apply", 104, 82, 40, 14, WS_TABSTOP},
                          {IDOK, Control::DefPushButton, "OK", 7, 104, 50, 14, WS_TABSTOP},
                          {IDCANCEL, Control::PushButton, "Cancel", 94, 104, 50, 14, WS_TABSTOP}})});

// "Base degree" is the angle that one unit of an up-down step adds; see
// CDlgRotationSetting::spinStep.
const afxui::DialogTemplateRegistration registerRotation({
    .id = IDD_GL_ROTATION_SETTING,
    .caption = "Rotate  setting",
    .cx = 150,
    .cy = 150,
    .controls = axisRows(CDlgRotationSetting::IDC_X,
                         {{CDlgRotationSetting::IDC_ONE_DIRECTION, Control::CheckBox, "One direction", 7, 104, 60, 10,
                           WS_TABSTOP},
                          {IDC_STATIC, Control::Text, "Base degree", 70, 104, 40, 8},
                          {CDlgRotationSetting::IDC_BASE, Control::Edit, "", 110, 102, 34, 13, ES_AUTOHSCROLL},
                          {CDlgRotationSetting::IDC_APPLY, Control::PushButton, "Apply", 104, 82, 40, 14, WS_TABSTOP},
                          {IDOK, Control::DefPushButton, "OK", 7, 130, 50, 14, WS_TABSTOP},
                          {IDCANCEL, Control::PushButton, "Cancel", 94, 130, 50, 14, WS_TABSTOP}})});

const afxui::DialogTemplateRegistration registerNumber({
    .id = IDD_GL_NUMBER_INPUT,
    .caption = "Number input",
    .cx = 150,
    .cy = 60,
    .controls = {
        {CDlgNumberInput::IDC_NUMBER, Control::Edit, "", 7, 8, 90, 13, ES_AUTOHSCROLL},
        {CDlgNumberInput::IDC_APPLY, Control::PushButton, "Apply", 104, 7, 40, 14, WS_TABSTOP},
        {IDOK, Control::DefPushButton, "OK", 7, 38, 50, 14, WS_TABSTOP},
        {IDCANCEL, Control::PushButton, "Cancel", 94, 38, 50, 14, WS_TABSTOP},
    }});

const afxui::DialogTemplateRegistration registerPoint({
    .id = IDD_GL_POINT_SET,
    .caption = "Point setting",
    .cx = 150,
    .cy = 80,
    .controls = {
        {CDlgPointSet::IDC_SMOOTH, Control::CheckBox, "Smooth", 7, 10, 50, 10, WS_TABSTOP},
        {CDlgPointSet::IDC_SIZE_LABEL, Control::Text, "Size(1 - 10)", 70, 4, 70, 8},
        {CDlgPointSet::IDC_SIZE, Control::Edit, "", 70, 14, 40, 13, ES_AUTOHSCROLL},
        {CDlgPointSet::IDC_APPLY, Control::PushButton, "Apply", 7, 34, 40, 14, WS_TABSTOP},
        {IDOK, Control::DefPushButton, "OK", 7, 58, 50, 14, WS_TABSTOP},
        {IDCANCEL, Control::PushButton, "Cancel", 94, 58, 50, 14, WS_TABSTOP},
    }});

// Returns a reference so that callers can assign through it. Axis 0 is x, 1 is y and any other
// number is z.
double& axisOf(CGxyz& p, int axis) { return axis == 0 ? p.x : axis == 1 ? p.y : p.z; }

// A coordinate as an up-down position: cut to a whole number and held in the control's range.
int spinPositionOf(double v, int range) {
  // The negated test sends NaN in here as well, where it becomes 0. The limits are checked before
  // the cast because converting a double that does not fit an int is undefined. With a range of
  // 5210, -6000.5 gives -5210, while 12.9 gives 12 and -12.9 gives -12.
  if (!(v > -range)) return std::isnan(v) ? 0 : -range;
  if (v > range) return range;
  return static_cast<int>(v);
}

}  // namespace

// The three up-down controls share one handler, which works out the axis from the id and leaves
// the effect to the virtual spinStep().
IMPLEMENT_DYNAMIC(CDlgGLAxes, CDialog)

BEGIN_MESSAGE_MAP(CDlgGLAxes, CDialog)
  ON_NOTIFY(UDN_DELTAPOS, CDlgGLAxes::IDC_SPIN_X, &CDlgGLAxes::OnDeltaposSpin)
  ON_NOTIFY(UDN_DELTAPOS, CDlgGLAxes::IDC_SPIN_Y, &CDlgGLAxes::OnDeltaposSpin)
  ON_NOTIFY(UDN_DELTAPOS, CDlgGLAxes::IDC_SPIN_Z, &CDlgGLAxes::OnDeltaposSpin)
END_MESSAGE_MAP()

CDlgGLAxes::CDlgGLAxes(UINT templateId, CWnd* parent, const char* title, int range, int firstEdit)
    : CDialog(templateId, parent), m_strTitle(title), m_range(range), m_firstEdit(firstEdit) {}

void CDlgGLAxes::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  // Relies on the same consecutive edit ids as axisRows().
  for (int i = 0; i < 3; ++i) DDX_Text(pDX, m_firstEdit + i, m_value[i]);
}

BOOL CDlgGLAxes::OnInitDialog() {
  CDialog::OnInitDialog();
  // The range runs both ways from 0 and must be in place before setSpins() sends positions that
  // depend on it.
  for (int id : {IDC_SPIN_X, IDC_SPIN_Y, IDC_SPIN_Z})
    static_cast<CSpinButtonCtrl*>(GetDlgItem(id))->SetRange32(-m_range, m_range);
  // The edits take the coordinates whole, with fraction and beyond the range if need be; only the
  // up-down positions are cut. With no point the members keep their values.
  if (point) {
    m_value[0] = point->x;
    m_value[1] = point->y;
    m_value[2] = point->z;
  }
  setSpins();
  if (!m_strTitle.IsEmpty()) SetWindowText(m_strTitle);
  UpdateData(FALSE);
  return TRUE;
}

// Puts each up-down control at the whole-number position of its coordinate, or at 0 when there is
// no point. It reads *point, not m_value, so a caller must store new values there first.
void CDlgGLAxes::setSpins() {
  const int ids[3] = {IDC_SPIN_X, IDC_SPIN_Y, IDC_SPIN_Z};
  for (int i = 0; i < 3; ++i) {
    const int pos = point ? spinPositionOf(axisOf(*point, i), m_range) : 0;
    static_cast<CSpinButtonCtrl*>(GetDlgItem(ids[i]))->SetPos(pos);
  }
}

void CDlgGLAxes::repaint() { glRepaintView(viewWindow); }

// A result of 0 lets the control carry out its move; a nonzero one would hold it back. The
// notification's header is the first member of NMUPDOWN, which is what makes the cast valid.
void CDlgGLAxes::OnDeltaposSpin(NMHDR* header, LRESULT* result) {
  *result = 0;
  const auto* step = reinterpret_cast<NMUPDOWN*>(header);
  const int axis = header->idFrom == IDC_SPIN_X ? 0 : header->idFrom == IDC_SPIN_Y ? 1 : 2;
  spinStep(axis, step->iPos, step->iDelta);
}

IMPLEMENT_DYNAMIC(CDlgGLLocationSetting, CDlgGLAxes)

BEGIN_MESSAGE_MAP(CDlgGLLocationSetting, CDlgGLAxes)
  ON_BN_CLICKED(CDlgGLLocationSetting::IDC_APPLY, &CDlgGLLocationSetting::OnApply)
END_MESSAGE_MAP()

CDlgGLLocationSetting::CDlgGLLocationSetting(CWnd* parent)
    : CDlgGLAxes(IDD, parent, "Setup the local coordinate system", 5210, IDC_X) {}

// Takes the reported position as the coordinate itself and ignores the delta. Positions are whole
// numbers, so a fraction applied earlier, such as 12.7, is lost on this axis, while the other two
// axes keep theirs.
void CDlgGLLocationSetting::spinStep(int axis, int pos, int) {
  if (point) axisOf(*point, axis) = pos;
  repaint();
}

// If one of the edits does not parse, the point, the controls and the view all stay as they are.
void CDlgGLLocationSetting::OnApply() {
  if (!UpdateData(TRUE)) return;
  if (point) *point = CGxyz(m_value[0], m_value[1], m_value[2]);
  // The up-down controls follow the typed coordinates, so that later steps go on from there. A
  // coordinate beyond 5210 is stored whole, but its control stops at the end of the range.
  setSpins();
  repaint();
}

IMPLEMENT_DYNAMIC(CDlgRotationSetting, CDlgGLAxes)

BEGIN_MESSAGE_MAP(CDlgRotationSetting, CDlgGLAxes)
  ON_BN_CLICKED(CDlgRotationSetting::IDC_APPLY, &CDlgRotationSetting::OnApply)
END_MESSAGE_MAP()

CDlgRotationSetting::CDlgRotationSetting(CWnd* parent)
    : CDlgGLAxes(IDD, parent, "Setup 3D graphic rotation system", 3600, IDC_X) {}

// The base class exchanges the three angles; the step size and the switch are added here, so that
// one UpdateData covers all of them.
void CDlgRotationSetting::DoDataExchange(CDataExchange* pDX) {
  CDlgGLAxes::DoDataExchange(pDX);
  DDX_Check(pDX, IDC_ONE_DIRECTION, m_oneDirection);
  DDX_Text(pDX, IDC_BASE, m_baseDegree);
}

void CDlgRotationSetting::spinStep(int axis, int, int delta) {
  // The base degree and the switch as they stand; a field that does not parse stops the step.
  if (!UpdateData(TRUE) || !point) return;
  // The step is relative: with a base of 5, a delta of -1 takes 5 from the angle. It starts from
  // *point, so numbers typed into the axis edits but not applied do not count. The sum is neither
  // wrapped at 360 nor held in the control's range.
  axisOf(*point, axis) += delta * m_baseDegree;
  // One direction keeps a rotation about the stepped axis alone. From (10, 20, 30), a Y step of +1
  // with base 5 gives (0, 25, 0).
  if (m_oneDirection) {
    for (int other = 0; other < 3; ++other)
      if (other != axis) axisOf(*point, other) = 0;
  }
  repaint();
  // The UpdateData(TRUE) above filled m_value from the edits, so it is loaded again from the point
  // before the edits are refreshed.
  m_value[0] = point->x;
  m_value[1] = point->y;
  m_value[2] = point->z;
  UpdateData(FALSE);
}

// The up-down controls need no new positions here, because spinStep() uses only their delta. The
// three angles are taken as typed, even when the one-direction switch is on.
void CDlgRotationSetting::OnApply() {
  if (!UpdateData(TRUE)) return;
  if (point) *point = CGxyz(m_value[0], m_value[1], m_value[2]);
  repaint();
}

IMPLEMENT_DYNAMIC(CDlgNumberInput, CDialog)

BEGIN_MESSAGE_MAP(CDlgNumberInput, CDialog)
  ON_BN_CLICKED(CDlgNumberInput::IDC_APPLY, &CDlgNumberInput::OnApply)
END_MESSAGE_MAP()

CDlgNumberInput::CDlgNumberInput(CWnd* parent) : CDialog(IDD, parent), m_strTitle("Please input the proper number") {}

void CDlgNumberInput::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Text(pDX, IDC_NUMBER, m_number);
}

// With no number attached the edit shows what m_number already holds. The member must be filled
// before UpdateData(FALSE) sends it to the control.
BOOL CDlgNumberInput::OnInitDialog() {
  CDialog::OnInitDialog();
  if (number) m_number = *number;
  if (!m_strTitle.IsEmpty()) SetWindowText(m_strTitle);
  UpdateData(FALSE);
  return TRUE;
}

void CDlgNumberInput::OnApply() {
  // Text that does not parse ends the call here, so *number keeps its last good value.
  if (!UpdateData(TRUE)) return;
  if (number) *number = m_number;
  glRepaintView(viewWindow);
}

IMPLEMENT_DYNAMIC(CDlgPointSet, CDialog)

BEGIN_MESSAGE_MAP(CDlgPointSet, CDialog)
  ON_BN_CLICKED(CDlgPointSet::IDC_APPLY, &CDlgPointSet::OnApply)
  ON_BN_CLICKED(CDlgPointSet::IDC_SMOOTH, &CDlgPointSet::OnApply)
END_MESSAGE_MAP()

CDlgPointSet::CDlgPointSet(CWnd* parent) : CDialog(IDD, parent) {}

void CDlgPointSet::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Check(pDX, IDC_SMOOTH, m_smooth);
  DDX_Text(pDX, IDC_SIZE, m_size);
  // The check follows the exchange of the same field, so that a failure is tied to the size edit.
  // By then m_size already holds the rejected number, but apply() stops before it reaches glPoint.
  DDV_MinMaxInt(pDX, m_size, 1, 100);
  // The label is exchanged as well, so m_strSizeLabel takes the place of the template's text once
  // the dialog is shown.
  DDX_Text(pDX, IDC_SIZE_LABEL, m_strSizeLabel);
}

// Nothing is read from glPoint here. The controls show m_smooth, m_size and m_strSizeLabel as they
// stand, so these have to be set before the dialog opens.
BOOL CDlgPointSet::OnInitDialog() {
  CDialog::OnInitDialog();
  UpdateData(FALSE);
  return TRUE;
}

// Both settings are written together, and only after the size has parsed and lies within 1 to 100.
// The view is repainted even when no glPoint is attached.
void CDlgPointSet::apply() {
  if (!UpdateData(TRUE)) return;
  if (glPoint) {
    glPoint->smooth = m_smooth;
    glPoint->pointSize = static_cast<float>(m_size);
  }
  glRepaintView(viewWindow);
}
