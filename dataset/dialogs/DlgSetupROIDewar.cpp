// The dewar region dialog: its template, the exchange of the nine values with the dataset and
// the extents that follow the typed limits.
#include "dataset/dialogs/DlgSetupROIDewar.h"

#include "dataset/megdata/MEGDataqv.h"

#include <cmath>

namespace {

using D = CDlgSetupROIDewar;
using afxui::Control;

// Lets the user view and edit a box in sensor space, moving nine numbers between the edit fields,
// the dialog's members and the dataset's region. Get runs from dataset to members to fields; Set
// and OK run the other way through the validating exchange. Typing in a minimum or maximum
// rewrites that axis's extent at once. The dialog's own writes raise the same change notifications
// as typing, so a flag set around them keeps them from being taken as edits. Without a dataset the
// fields work on the members alone.
const afxui::DialogTemplateRegistration registerRoiDewar({
    .id = D::IDD,
    .caption = "Setup Region of Interest in Sensor  Space",
    .cx = 233,
    .cy = 109,
    .fontName = "MS Shell Dlg",
    .fontSize = 8,
    .style = DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU,
    .controls = {
        {IDC_STATIC, Control::Text, "Minimim", 60, 9, 40, 8},
        {IDC_STATIC, Control::Text, "Maximum", 114, 9, 40, 8},
        {IDC_STATIC, Control::Text, "Dimension", 170, 9, 40, 8},
        {IDC_STATIC, Control::Text, "X(Sagittal)", 7, 24, 46, 8},
        {D::IDC_X_MIN, Control::Edit, "", 55, 21, 46, 14, ES_AUTOHSCROLL},
        {D::IDC_X_MAX, Control::Edit, "", 110, 21, 46, 14, ES_AUTOHSCROLL},
        {D::IDC_X_SIZE, Control::Edit, "", 165, 21, 46, 14, ES_AUTOHSCROLL | ES_READONLY},
        {IDC_STATIC, Control::Text, "Y(Axial)", 7, 45, 46, 8},
        {D::IDC_Y_MIN, Control::Edit, "", 55, 42, 46, 14, ES_AUTOHSCROLL},
        {D::IDC_Y_MAX, Control::Edit, "", 110, 42, 46, 14, ES_AUTOHSCROLL},
        {D::IDC_Y_SIZE, Control::Edit, "", 165, 42, 46, 14, ES_AUTOHSCROLL | ES_READONLY},
        {IDC_STATIC, Control::Text, "Z(Coronal)", 7, 66, 46, 8},
        {D::IDC_Z_MIN, Control::Edit, "", 55, 63, 46, 14, ES_AUTOHSCROLL},
        {D::IDC_Z_MAX, Control::Edit, "", 110, 63, 46, 14, ES_AUTOHSCROLL},
        {D::IDC_Z_SIZE, Control::Edit, "", 165, 63, 46, 14, ES_AUTOHSCROLL | ES_READONLY},
        {D::IDC_GET_ROI, Control::PushButton, "Get ROI", 7, 88, 50, 14},
        {D::IDC_SET_ROI, Control::PushButton, "Set ROI", 62, 88, 50, 14},
        {IDOK, Control::DefPushButton, "OK", 119, 88, 50, 14},
        {IDCANCEL, Control::PushButton, "Cancel", 176, 88, 50, 14},
    }});

// A double as data exchange shows it.
CString shownNumber(double value) {
  // Fifteen significant digits hide binary rounding noise: 0.3 - 0.1 shows as 0.2, not as
  // 0.19999999999999998.
  CString s;
  s.Format("%.*g", 15, value);
  return s;
}

}  // namespace

IMPLEMENT_DYNAMIC(CDlgSetupROIDewar, CDialog)

BEGIN_MESSAGE_MAP(CDlgSetupROIDewar, CDialog)
  ON_BN_CLICKED(CDlgSetupROIDewar::IDC_GET_ROI, &CDlgSetupROIDewar::OnBnClickedGetRoi)
  ON_BN_CLICKED(CDlgSetupROIDewar::IDC_SET_ROI, &CDlgSetupROIDewar::OnBnClickedSetRoi)
  ON_EN_CHANGE(CDlgSetupROIDewar::IDC_X_MIN, &CDlgSetupROIDewar::OnChangeX)
  ON_EN_CHANGE(CDlgSetupROIDewar::IDC_X_MAX, &CDlgSetupROIDewar::OnChangeX)
  ON_EN_CHANGE(CDlgSetupROIDewar::IDC_Y_MIN, &CDlgSetupROIDewar::OnChangeY)
  ON_EN_CHANGE(CDlgSetupROIDewar::IDC_Y_MAX, &CDlgSetupROIDewar::OnChangeY)
  ON_EN_CHANGE(CDlgSetupROIDewar::IDC_Z_MIN, &CDlgSetupROIDewar::OnChangeZ)
  ON_EN_CHANGE(CDlgSetupROIDewar::IDC_Z_MAX, &CDlgSetupROIDewar::OnChangeZ)
END_MESSAGE_MAP()

CDlgSetupROIDewar::CDlgSetupROIDewar(CWnd* parent) : CDialog(IDD, parent) {}

void CDlgSetupROIDewar::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Text(pDX, IDC_X_MIN, m_dMinX);
  DDX_Text(pDX, IDC_X_MAX, m_dMaxX);
  DDX_Text(pDX, IDC_X_SIZE, m_dSizeX);
  DDX_Text(pDX, IDC_Y_MIN, m_dMinY);
  DDX_Text(pDX, IDC_Y_MAX, m_dMaxY);
  DDX_Text(pDX, IDC_Y_SIZE, m_dSizeY);
  DDX_Text(pDX, IDC_Z_MIN, m_dMinZ);
  DDX_Text(pDX, IDC_Z_MAX, m_dMaxZ);
  DDX_Text(pDX, IDC_Z_SIZE, m_dSizeZ);
}

BOOL CDlgSetupROIDewar::OnInitDialog() {
  // The base call makes the first UpdateData(FALSE). Without the flag, writing the X maximum would
  // trigger a recompute that replaces m_dSizeX before its own turn in the exchange.
  m_bShowing = true;
  CDialog::OnInitDialog();
  m_bShowing = false;
  return TRUE;
}

// Load and save walk this one table, so the two directions cannot drift apart. A further value
// needs a row here, a larger bound here and in the header, and a DDX line.
const std::pair<double CDlgSetupROIDewar::*, double CDewarRegion::*> CDlgSetupROIDewar::kRoiFields[9] = {
    {&CDlgSetupROIDewar::m_dMinX, &CDewarRegion::minX},   {&CDlgSetupROIDewar::m_dMaxX, &CDewarRegion::maxX},
    {&CDlgSetupROIDewar::m_dMinY, &CDewarRegion::minY},   {&CDlgSetupROIDewar::m_dMaxY, &CDewarRegion::maxY},
    {&CDlgSetupROIDewar::m_dMinZ, &CDewarRegion::minZ},   {&CDlgSetupROIDewar::m_dMaxZ, &CDewarRegion::maxZ},
    {&CDlgSetupROIDewar::m_dSizeX, &CDewarRegion::sizeX}, {&CDlgSetupROIDewar::m_dSizeY, &CDewarRegion::sizeY},
    {&CDlgSetupROIDewar::m_dSizeZ, &CDewarRegion::sizeZ},
};

int CDlgSetupROIDewar::loadRoiSettings() {
  // Without a dataset the members keep their values and are just shown again.
  if (m_pMEGData) {
    const CDewarRegion& region = m_pMEGData->getDewarRegion();
    for (const auto& [field, bound] : kRoiFields) this->*field = region.*bound;
  }
  // The flag matters here because the boxes are rewritten one by one. If 0..10 replaces a shown
  // 5..8, writing the 0 would trigger a recompute that reads 0 and the old 8, and would put 8 over
  // the loaded 10 before it is shown.
  m_bShowing = true;
  UpdateData(FALSE);
  m_bShowing = false;
  return 1;
}

int CDlgSetupROIDewar::saveRoiSettings() {
  // All nine fields have to read as numbers before the dataset is touched. Fields exchanged ahead
  // of the failing one have already reached their members by then.
  if (!UpdateData(TRUE)) return 0;
  if (m_pMEGData) {
    // Working on a copy hands the dataset all values in one call, and a region member that the
    // table does not list would keep its value.
    CDewarRegion region = m_pMEGData->getDewarRegion();
    for (const auto& [field, bound] : kRoiFields) region.*bound = this->*field;
    m_pMEGData->setDewarRegion(region);
  }
  return 1;
}

int CDlgSetupROIDewar::redrawPreview() {
  // This only marks the window; the painting follows with its next paint message, when the dataset
  // already holds the new region.
  if (m_pRedrawWnd) m_pRedrawWnd->Invalidate(TRUE);
  return 1;
}

void CDlgSetupROIDewar::OnBnClickedGetRoi() {
  loadRoiSettings();
  redrawPreview();
}

void CDlgSetupROIDewar::OnBnClickedSetRoi() {
  // The repaint follows even when a field did not validate; the dataset then still holds its
  // former region.
  saveRoiSettings();
  redrawPreview();
}

void CDlgSetupROIDewar::OnOK() {
  // A field that does not validate keeps the dialog open, as the standard OK does.
  if (!saveRoiSettings()) return;
  CDialog::OnOK();
}

void CDlgSetupROIDewar::recomputeExtent(int minId, int maxId, int sizeId, double& minimum, double& maximum,
                                        double& extent) {
  // Notifications raised by the dialog's own writes end here; only typing goes on.
  if (m_bShowing) return;
  CString minText, maxText;
  // The two boxes are read directly because UpdateData(TRUE) would complain about a half-typed
  // number at each keystroke.
  GetDlgItemText(minId, minText);
  GetDlgItemText(maxId, maxText);
  double low = 0, high = 0;
  // Both limits must parse and be finite before a member changes, so an extent such as infinity
  // minus infinity cannot arise. Until then the previous extent stays on screen.
  if (!afx::parseDouble(minText, low) || !afx::parseDouble(maxText, high) || !std::isfinite(low) ||
      !std::isfinite(high)) {
    return;
  }
  // The three references are the members of one axis. Limits of -20.5 and 35 store both values and
  // give an extent of 55.5.
  minimum = low;
  maximum = high;
  extent = maximum - minimum;
  // Only the extent is written back, so that the limit being typed keeps its text as typed.
  m_bShowing = true;
  SetDlgItemText(sizeId, shownNumber(extent));
  m_bShowing = false;
}

// Both limit boxes of an axis lead to the same handler, since the extent depends on the pair
// whichever one was typed in.
void CDlgSetupROIDewar::OnChangeX() { recomputeExtent(IDC_X_MIN, IDC_X_MAX, IDC_X_SIZE, m_dMinX, m_dMaxX, m_dSizeX); }
void CDlgSetupROIDewar::OnChangeY() { recomputeExtent(IDC_Y_MIN, IDC_Y_MAX, IDC_Y_SIZE, m_dMinY, m_dMaxY, m_dSizeY); }
void CDlgSetupROIDewar::OnChangeZ() { recomputeExtent(IDC_Z_MIN, IDC_Z_MAX, IDC_Z_SIZE, m_dMinZ, m_dMaxZ, m_dSizeZ); }
