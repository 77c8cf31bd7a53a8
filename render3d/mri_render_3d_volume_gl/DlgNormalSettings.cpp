// The normal settings dialog: its template, loading from and applying to the volume's record.
#include "render3d/mri_render_3d_volume_gl/DlgNormalSettings.h"

#include "afxui/DataExchange.h"
#include "anatomy/analysis_data/AnaData9File.h"

using afxui::Control;

namespace {

using D = CDlgNormalSettings;

// Registers the dialog's template during static initialisation and moves a volume's raw normal,
// autofit flag and normal ratio between its record, the dialog's members and the controls.
// loadSettings goes from the record to the members and then to the controls; applySettings goes
// back from the controls through the members to the record and repaints the view. The volume and
// view pointers are set from outside, and both are tested for null before use.
const afxui::DialogTemplateRegistration registerNormalSettings({
    .id = IDD_NORMAL_SETTINGS,
    .caption = "Normal Settings",
    .cx = 90,
    .cy = 160,
    .fontName = "MS Sans Serif",
    .fontSize = 8,
    .controls = {
        {D::IDC_AUTOFIT, Control::CheckBox, "Autofit", 13, 4, 34, 10, WS_TABSTOP},
        {IDC_STATIC, Control::Text, "X", 7, 18, 54, 8},
        {D::IDC_NORMAL_X, Control::Edit, "", 7, 29, 54, 17, WS_TABSTOP},
        {D::IDC_SPIN_X, Control::Spin, "", 66, 28, 17, 18, UDS_ARROWKEYS},
        {IDC_STATIC, Control::Text, "Y", 7, 48, 54, 8},
        {D::IDC_NORMAL_Y, Control::Edit, "", 7, 57, 54, 17, WS_TABSTOP},
        {D::IDC_SPIN_Y, Control::Spin, "", 66, 56, 17, 18, UDS_ARROWKEYS},
        {IDC_STATIC, Control::Text, "Z", 7, 76, 54, 8},
        {D::IDC_NORMAL_Z, Control::Edit, "", 7, 85, 54, 17, WS_TABSTOP},
        {D::IDC_SPIN_Z, Control::Spin, "", 66, 84, 17, 18, UDS_ARROWKEYS},
        {IDC_STATIC, Control::Text, "Normal Ratio", 7, 106, 69, 11},
        {D::IDC_NORMAL_RATIO, Control::Edit, "", 7, 120, 67, 15, WS_TABSTOP},
        {D::IDC_APPLY, Control::PushButton, "Apply", 7, 139, 37, 14, WS_TABSTOP},
        {IDOK, Control::DefPushButton, "OK", 47, 139, 36, 14, WS_TABSTOP},
    }});

}  // namespace

IMPLEMENT_DYNAMIC(CDlgNormalSettings, CDialog)

BEGIN_MESSAGE_MAP(CDlgNormalSettings, CDialog)
  ON_BN_CLICKED(CDlgNormalSettings::IDC_APPLY, &CDlgNormalSettings::OnApply)
  ON_BN_CLICKED(CDlgNormalSettings::IDC_AUTOFIT, &CDlgNormalSettings::OnApply)
  ON_EN_CHANGE(CDlgNormalSettings::IDC_NORMAL_X, &CDlgNormalSettings::OnChangeValue)
  ON_EN_CHANGE(CDlgNormalSettings::IDC_NORMAL_Y, &CDlgNormalSettings::OnChangeValue)
  ON_EN_CHANGE(CDlgNormalSettings::IDC_NORMAL_Z, &CDlgNormalSettings::OnChangeValue)
  ON_NOTIFY(UDN_DELTAPOS, CDlgNormalSettings::IDC_SPIN_X, &CDlgNormalSettings::OnStepX)
  ON_NOTIFY(UDN_DELTAPOS, CDlgNormalSettings::IDC_SPIN_Y, &CDlgNormalSettings::OnStepY)
  ON_NOTIFY(UDN_DELTAPOS, CDlgNormalSettings::IDC_SPIN_Z, &CDlgNormalSettings::OnStepZ)
END_MESSAGE_MAP()

CDlgNormalSettings::CDlgNormalSettings(CWnd* parent) : CDialog(IDD, parent) {}

CDlgNormalSettings::~CDlgNormalSettings() = default;

BOOL CDlgNormalSettings::Create(CWnd* parent) { return CDialog::Create(IDD, parent); }

void CDlgNormalSettings::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_SPIN_Z, spinZ);
  DDX_Control(pDX, IDC_SPIN_Y, spinY);
  DDX_Control(pDX, IDC_SPIN_X, spinX);
  DDX_Control(pDX, IDC_NORMAL_Z, editZ);
  DDX_Control(pDX, IDC_NORMAL_Y, editY);
  DDX_Control(pDX, IDC_NORMAL_X, editX);
  DDX_Check(pDX, IDC_AUTOFIT, autoFit);
  DDX_Text(pDX, IDC_NORMAL_X, normalX);
  DDX_Text(pDX, IDC_NORMAL_Y, normalY);
  DDX_Text(pDX, IDC_NORMAL_Z, normalZ);
  DDX_Text(pDX, IDC_NORMAL_RATIO, normalRatio);
  // The range check has to follow the ratio's own DDX_Text directly, because a failed check
  // returns the focus to the edit exchanged last. Typing 0.05 makes UpdateData(TRUE) fail, and
  // applySettings then leaves the record alone, though the members exchanged above have already
  // taken their new values.
  DDV_MinMaxDouble(pDX, normalRatio, 0.1, 10.0);
}

BOOL CDlgNormalSettings::OnInitDialog() {
  // The base class runs the first data exchange, which attaches the edit and spin members to their
  // windows. loadSettings needs those windows to enable the controls, so it comes second.
  CDialog::OnInitDialog();
  loadSettings();
  return TRUE;
}

int CDlgNormalSettings::loadSettings() {
  if (!volume) return 1;
  // The volume must supply a record here; just the volume pointer itself may be null.
  const CRawVtxNmls& r = *volume->getRawVtxNmls();
  normalX = r.rawNormal[0];
  normalY = r.rawNormal[1];
  normalZ = r.rawNormal[2];
  autoFit = r.autoFit ? 1 : 0;
  normalRatio = r.normalScale;
  // Without a window the members are still filled, so loading before Create is allowed;
  // OnInitDialog loads again once the controls exist.
  if (GetSafeHwnd()) {
    const BOOL editable = autoFit == 0;
    for (CWnd* w : {static_cast<CWnd*>(&editX), static_cast<CWnd*>(&editY), static_cast<CWnd*>(&editZ),
                    static_cast<CWnd*>(&spinX), static_cast<CWnd*>(&spinY), static_cast<CWnd*>(&spinZ)}) {
      // A control member that is not attached to a window yet is passed over.
      if (w->GetSafeHwnd()) w->EnableWindow(editable);
    }
    showValues();
  }
  return 1;
}

int CDlgNormalSettings::applySettings() {
  if (volume) {
    // With a window, the controls are read first, and a failed validation leaves before both the
    // record and the repaint. Without one, the members are stored as they stand, so values set
    // from code can be applied too.
    if (GetSafeHwnd() && !UpdateData(TRUE)) return 1;
    CRawVtxNmls& r = *volume->getRawVtxNmls();
    r.rawNormal[0] = normalX;
    r.rawNormal[1] = normalY;
    r.rawNormal[2] = normalZ;
    // The check box value is an int for DDX_Check, while the record takes a yes or no.
    r.autoFit = autoFit != 0;
    r.normalScale = normalRatio;
  }
  // This stands outside the volume test, so the view is repainted even when there is no volume to
  // write to.
  if (view) view->InvalidateRect(nullptr, TRUE);
  return 1;
}

void CDlgNormalSettings::OnOK() {
  applySettings();
  EndDialog(IDOK);
}

// The Autofit box is routed here as well, so a click on it stores all the settings at once, not
// just the flag.
void CDlgNormalSettings::OnApply() { applySettings(); }

// Writing the edits sends their change notifications; reading the controls then would take the
// edits not yet written back over the new values, so those notifications are ignored.
void CDlgNormalSettings::showValues() {
  UpdateData(FALSE);
}

void CDlgNormalSettings::OnChangeValue() {
  UpdateData(TRUE);
}

void CDlgNormalSettings::step(double& value, NMHDR* header, LRESULT* result) {
  // A delta of -1 raises the value by 10 and a delta of 1 lowers it by 10, so 25 becomes 35 or 15.
  // Another delta leaves the value as it is but still goes on to the calls below. The result of 0
  // lets the spin control move its own position, which nothing here reads.
  const int delta = reinterpret_cast<NMUPDOWN*>(header)->iDelta;
  if (delta == -1) value += 10.0;
  else if (delta == 1) value -= 10.0;
  showValues();
  applySettings();
  *result = 0;
}

void CDlgNormalSettings::OnStepX(NMHDR* header, LRESULT* result) { step(normalX, header, result); }
void CDlgNormalSettings::OnStepY(NMHDR* header, LRESULT* result) { step(normalY, header, result); }
void CDlgNormalSettings::OnStepZ(NMHDR* header, LRESULT* result) { step(normalZ, header, result); }
