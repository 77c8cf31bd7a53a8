// The sensor-coil and electrode 3D settings dialogs of the sensor and source 3D control.
#include "render3d/meg_sensor_source_3d_d3d/DlgSensor3Dsetup.h"

#include "afxui/DataExchange.h"
#include "dataset/megdata/MEGDataqv.h"
#include "render3d/meg_sensor_source_3d_d3d/StatD3DMqv.h"

using afxui::Control;

namespace {

using D = CDlgSensor3Dsetup;

// Builds one layout for both dialogs; meg changes only texts, ids and the extra coil check box.
// Each row goes straight into the control list in the order written here, and a control id used
// here must match the one DoDataExchange or the message map uses.
afxui::DialogTemplate setupTemplate(bool meg) {
  std::vector<afxui::DialogControl> rows;
  // The text starts 2 below the row's y, which centres its height of 8 against the edit field's 13
  // on the same row.
  auto label = [&](const char* text, int y) { rows.push_back({IDC_STATIC, Control::Text, text, 7, y + 2, 80, 8}); };
  auto edit = [&](int id, int y) { rows.push_back({id, Control::Edit, "", 90, y, 50, 13, ES_AUTOHSCROLL}); };
  auto check = [&](int id, const char* text, int x, int y) {
    rows.push_back({id, Control::CheckBox, text, x, y, 90, 10, WS_TABSTOP});
  };
  label(meg ? "Coil Size" : "Electrode Size", 7);
  edit(D::IDC_SIZE, 7);
  check(D::IDC_ALL_CHANNELS, meg ? "Show All Sensors" : "Show All Electrodes ", 7, 25);
  if (meg) check(CDlgMegSnsCoil3Dsetup::IDC_SHOW_ALL_COILS, "Show All Coils", 100, 25);
  check(D::IDC_SELECT_MARK, "Show Select Mark", 7, 39);
  check(D::IDC_SHOW_DIRECTION, meg ? "Show Coil Direction" : "Show Direction", 100, 39);
  label("Line Size", 55);
  edit(D::IDC_LINE_SIZE, 55);
  label("Line Length", 71);
  edit(D::IDC_LINE_LENGTH, 71);
  label(meg ? "Sensor-Fan Distance" : "Electrode-Fan Distance", 87);
  edit(D::IDC_FAN_DISTANCE, 87);
  label(meg ? "Max Fan-Sensor" : "Max Fan-Electrode", 103);
  edit(D::IDC_MAX_FAN, 103);
  check(D::IDC_SHOW_CONNECT, "Show Connect", 7, 121);
  check(D::IDC_CONNECT_COLOUR, "Show Connect Color", 100, 121);
  label("Connect Line Size", 135);
  edit(D::IDC_CONNECT_SIZE, 135);
  check(D::IDC_SHOW_CONTOUR, "Show Contour Map", 7, 153);
  // The two kinds need different ids: the MEG template already gives 3004 to "Show All Coils", so
  // its button is 3015, while the EEG button is 3004.
  const int toggle = meg ? CDlgMegSnsCoil3Dsetup::IDC_TOGGLE_STYLE : CDlgEegElectrode3Dsetup::IDC_TOGGLE_STYLE;
  rows.push_back({toggle, Control::PushButton, "Toggle Style", 100, 151, 60, 14});
  rows.push_back({D::IDC_UPDATE, Control::PushButton, "Update", 7, 171, 45, 14});
  rows.push_back({D::IDC_APPLY, Control::PushButton, "Apply", 55, 171, 45, 14});
  rows.push_back({IDOK, Control::DefPushButton, "OK", 103, 171, 45, 14});
  rows.push_back({IDCANCEL, Control::PushButton, "Cancel", 151, 171, 45, 14});
  return {.id = meg ? IDD_DLG_MEG_SNS_COIL_3D : IDD_DLG_EEG_ELECTRODE_3D,
          .caption = meg ? "Sensor Coils 3D Settings" : "Electrode 3D Settings",
          .cx = 203,
          .cy = 192,
          .controls = rows};
}

// Both templates are built during static initialization, so setupTemplate must not rely on globals
// that other source files initialize at run time.
const afxui::DialogTemplateRegistration registerMegSetup(setupTemplate(true));
const afxui::DialogTemplateRegistration registerEegSetup(setupTemplate(false));

}  // namespace

// The derived dialogs have no map of their own, so clicks from both arrive here and the handlers
// sort them by m_iKind.
BEGIN_MESSAGE_MAP(CDlgSensor3Dsetup, CDialog)
  ON_BN_CLICKED(CDlgSensor3Dsetup::IDC_UPDATE, &CDlgSensor3Dsetup::OnBnClickedUpdate)
  ON_BN_CLICKED(CDlgSensor3Dsetup::IDC_APPLY, &CDlgSensor3Dsetup::OnBnClickedApply)
  ON_BN_CLICKED(3004, &CDlgSensor3Dsetup::OnBnClicked3004)
  ON_BN_CLICKED(CDlgMegSnsCoil3Dsetup::IDC_TOGGLE_STYLE, &CDlgSensor3Dsetup::OnBnClickedToggleStyle)
END_MESSAGE_MAP()

CDlgSensor3Dsetup::CDlgSensor3Dsetup(UINT id, int kind, CStatD3DMqv* control)
    : CDialog(id, nullptr), m_pControl(control), m_iKind(kind) {}

void CDlgSensor3Dsetup::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Text(pDX, IDC_SIZE, m_fSize);
  DDX_Check(pDX, IDC_ALL_CHANNELS, m_bAllChannels);
  // In the EEG dialog 3004 is a push button with no check state to exchange, hence the test.
  if (m_iKind == 0) DDX_Check(pDX, CDlgMegSnsCoil3Dsetup::IDC_SHOW_ALL_COILS, m_bShowAllCoils);
  DDX_Check(pDX, IDC_SELECT_MARK, m_bSelectMark);
  DDX_Check(pDX, IDC_SHOW_DIRECTION, m_bShowDirection);
  DDX_Text(pDX, IDC_LINE_SIZE, m_fLineSize);
  DDX_Text(pDX, IDC_LINE_LENGTH, m_fLineLength);
  DDX_Text(pDX, IDC_FAN_DISTANCE, m_dFanDistance);
  DDX_Text(pDX, IDC_MAX_FAN, m_nMaxFan);
  DDX_Check(pDX, IDC_SHOW_CONNECT, m_bShowConnect);
  DDX_Check(pDX, IDC_CONNECT_COLOUR, m_bConnectColour);
  DDX_Text(pDX, IDC_CONNECT_SIZE, m_dConnectSize);
}

BOOL CDlgSensor3Dsetup::OnInitDialog() {
  CDialog::OnInitDialog();
  loadValues();
  return TRUE;
}

// Also works before the window exists: the members are filled and only the display step is left
// out. Returns 0 only without a control.
int CDlgSensor3Dsetup::loadValues() {
  if (!m_pControl) return 0;
  CStatD3DMqv& c = *m_pControl;
  const bool meg = m_iKind == 0;
  m_bAllChannels = meg ? c.m_iAllMegChnl : c.m_iAllEegChnl;
  m_bShowAllCoils = c.m_iShowAllCoils;
  m_bSelectMark = meg ? c.m_iShowMegSelMark : c.m_iShowEegSelMark;
  m_dFanDistance = meg ? c.m_dMaxMegFanDist : c.m_dMaxEegFanDist;
  m_nMaxFan = meg ? c.m_snsFanMeg.m_nMaxMegFanVtx : c.m_snsFanEeg.m_nMaxEegFanVtx;
  // Read m_pMEGData after this call, not before, since the call may change which dataset is
  // current.
  c.updateMEGData();
  // Without a dataset these seven members keep what they held, on a first load the header's
  // defaults such as size 6.
  if (const CMEGDataqv* data = c.m_pMEGData) {
    const CDatasetDisplay& d = data->getDisplaySettings();
    m_fSize = float(meg ? d.sensors.coilSize3D : d.electrodes.size);
    // Of the dataset's values only the size is separate for each kind. Direction, line and connect
    // settings are shared, so applying them in one dialog changes what the other loads.
    m_bShowDirection = d.kept.afterSensorSwitches[1];
    m_fLineLength = float(d.sensors.directionMarkSizes3D[0]);
    m_fLineSize = float(d.sensors.directionMarkSizes3D[1]);
    m_bShowConnect = d.sensors.showConnect3D;
    m_bConnectColour = d.sensors.showConnectColour3D;
    m_dConnectSize = d.sensors.connectLineSize3D;
  }
  if (GetSafeHwnd()) UpdateData(FALSE);
  return 1;
}

int CDlgSensor3Dsetup::applyValues() {
  if (!m_pControl) return 0;
  // A failed parse returns before anything reaches the control or the dataset. Without a window
  // the members are applied as they stand.
  if (GetSafeHwnd() && !UpdateData(TRUE)) return 0;
  CStatD3DMqv& c = *m_pControl;
  const bool meg = m_iKind == 0;
  (meg ? c.m_iAllMegChnl : c.m_iAllEegChnl) = m_bAllChannels;
  // The EEG dialog has no such check box, so it must leave the control's value alone.
  if (meg) c.m_iShowAllCoils = m_bShowAllCoils;
  (meg ? c.m_iShowMegSelMark : c.m_iShowEegSelMark) = m_bSelectMark;
  (meg ? c.m_dMaxMegFanDist : c.m_dMaxEegFanDist) = m_dFanDistance;
  (meg ? c.m_snsFanMeg.m_nMaxMegFanVtx : c.m_snsFanEeg.m_nMaxEegFanVtx) = m_nMaxFan;
  c.updateMEGData();
  if (CMEGDataqv* data = c.m_pMEGData) {
    // Edits a full copy, so settings this dialog does not show survive when the whole structure is
    // written back.
    CDatasetDisplay d = data->getDisplaySettings();
    (meg ? d.sensors.coilSize3D : d.electrodes.size) = m_fSize;
    d.kept.afterSensorSwitches[1] = m_bShowDirection;
    d.sensors.directionMarkSizes3D[0] = m_fLineLength;
    d.sensors.directionMarkSizes3D[1] = m_fLineSize;
    d.sensors.showConnect3D = m_bShowConnect;
    d.sensors.showConnectColour3D = m_bConnectColour;
    d.sensors.connectLineSize3D = m_dConnectSize;
    data->setDisplaySettings(d);
  }
  // The fans are made again for the new distances and capacity; without a dataset the rebuild
  // fails quietly.
  if (meg) {
    // Has to come after the distance and capacity are stored above, because the rebuild uses them.
    // The rebuild's result is ignored, so applyValues still returns 1 if it fails.
    c.cleanTriMegSnsVtx();
    c.triMegSnsFan11initx(c.m_pMEGData);
  } else {
    c.cleanTriEegEltVtx();
    c.triEegEltFan11initx(c.m_pMEGData);
  }
  repaintControl();
  return 1;
}

int CDlgSensor3Dsetup::toggleStyle() {
  if (!m_pControl) return 0;
  // Any value other than 1 becomes 1, so a 2 would go to 1, then 0, then 1. The switch is common
  // to both kinds and changes at once, without "Apply"; "Cancel" does not restore it.
  m_pControl->m_iSurfaceStyle = m_pControl->m_iSurfaceStyle == 1 ? 0 : 1;
  repaintControl();
  return 1;
}

void CDlgSensor3Dsetup::repaintControl() {
  // Only marks the window for repainting, without erasing the background; a control that has no
  // window yet is skipped.
  if (m_pControl && m_pControl->GetSafeHwnd()) m_pControl->Invalidate(FALSE);
}

// Reloading overwrites edits that have not been applied.
void CDlgSensor3Dsetup::OnBnClickedUpdate() { loadValues(); }

void CDlgSensor3Dsetup::OnBnClickedApply() { applyValues(); }

// A click on the MEG check box with this id also lands here and must do nothing; its state is read
// on "Apply".
void CDlgSensor3Dsetup::OnBnClicked3004() {
  if (m_iKind == 1) toggleStyle();
}

void CDlgSensor3Dsetup::OnBnClickedToggleStyle() {
  if (m_iKind == 0) toggleStyle();
}

// Only "Apply" writes the values.
void CDlgSensor3Dsetup::OnOK() { EndDialog(IDOK); }
