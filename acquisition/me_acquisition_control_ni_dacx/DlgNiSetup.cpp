// The NI setup dialog: template, refresh from the driver and the handlers, which change the
// driver's settings only while no acquisition runs.
#include "acquisition/me_acquisition_control_ni_dacx/DlgNiSetup.h"

#include "acquisition/me_acquisition_control_ni_dacx/MeDeviceNI9205.h"
#include "acquisition/me_acquisition_control_ni_dacx/MeNicDaq9171Driver.h"
#include "core/tables/AcquisitionLists.h"

namespace {

using D = CDlgNiSetupqv;
using afxui::Control;

// Registers the template under IDD, the id the dialog's constructor passes to its base. The
// control ids here must match those in DoDataExchange and the message map. The read-only edits
// (device type, samples per read, total channels) change only when code writes them.
const afxui::DialogTemplateRegistration registerNiSetup({
    .id = D::IDD,
    .caption = "Setup NI9205-cDAQ9171 for Data Acquisition",
    .cx = 328,
    .cy = 223,
    .controls =
        {
            {IDOK, Control::DefPushButton, "OK", 214, 202, 50, 14},
            {IDCANCEL, Control::PushButton, "Cancel", 271, 202, 50, 14},
            {D::kIdChnlGeom, Control::PushButton, "Chnl-Geom", 7, 202, 56, 14},
            {D::kIdOpenSetting, Control::PushButton, "OpenSetting", 68, 202, 56, 14},
            {D::kIdSaveSetting, Control::PushButton, "SaveSetting", 129, 202, 56, 14},
            {D::kIdDeviceType, Control::Edit, "", 7, 7, 150, 14, ES_AUTOHSCROLL | ES_READONLY},
            {IDC_STATIC, Control::Text, "NI Device List", 7, 27, 70, 8},
            {D::kIdDevice, Control::DropDownList, "", 80, 25, 77, 100, WS_VSCROLL | WS_TABSTOP},
            {IDC_STATIC, Control::Text, "Minimum Value", 7, 47, 70, 8},
            {D::kIdMinValue, Control::Edit, "", 80, 45, 77, 14, ES_AUTOHSCROLL},
            {IDC_STATIC, Control::Text, "Pin to Channel List", 7, 67, 70, 8},
            {D::kIdPin, Control::DropDownList, "", 80, 65, 77, 100, WS_VSCROLL | WS_TABSTOP},
            {IDC_STATIC, Control::Text, "Maximum Value", 7, 87, 70, 8},
            {D::kIdMaxValue, Control::Edit, "", 80, 85, 77, 14, ES_AUTOHSCROLL},
            {IDC_STATIC, Control::Text, "Sampling Rate (Hz)", 7, 107, 70, 8},
            {D::kIdRate, Control::DropDownList, "", 80, 105, 77, 100, WS_VSCROLL | WS_TABSTOP},
            {IDC_STATIC, Control::Text, "Sample(1Ttime, 1Channel)", 7, 127, 70, 8},
            {D::kIdSampsPerRead, Control::Edit, "", 80, 125, 77, 14, ES_AUTOHSCROLL | ES_READONLY},
            {D::kIdCreateTask, Control::PushButton, "Creat Task", 7, 147, 56, 14},
            {D::kIdCleanTask, Control::PushButton, "Clean Task", 68, 147, 56, 14},
            {IDC_STATIC, Control::Text, "Total Channels", 7, 169, 70, 8},
            {D::kIdTotalChannels, Control::Edit, "", 80, 167, 77, 14, ES_AUTOHSCROLL | ES_READONLY},
            {D::kIdUpdate, Control::PushButton, "Update", 129, 147, 50, 14},
            {D::kIdApply, Control::PushButton, "Apply", 184, 147, 50, 14},
            // The illustration (bitmap resource 8000) has no image here; the frame keeps its place.
            {D::kIdPicture, Control::Text, "", 170, 7, 151, 135},
        }});

}  // namespace

IMPLEMENT_DYNAMIC(CDlgNiSetupqv, CDialogEx)

BEGIN_MESSAGE_MAP(CDlgNiSetupqv, CDialogEx)
  ON_CBN_SELCHANGE(kIdRate, &CDlgNiSetupqv::OnSelchangeRate)
  ON_EN_CHANGE(kIdSampsPerRead, &CDlgNiSetupqv::OnChangeSampsPerRead)
  ON_BN_CLICKED(kIdUpdate, &CDlgNiSetupqv::OnUpdate)
  ON_BN_CLICKED(kIdApply, &CDlgNiSetupqv::OnApply)
  ON_BN_CLICKED(kIdCreateTask, &CDlgNiSetupqv::OnCreateTask)
  ON_BN_CLICKED(kIdCleanTask, &CDlgNiSetupqv::OnCleanTask)
  ON_BN_CLICKED(kIdOpenSetting, &CDlgNiSetupqv::OnOpenSetting)
  ON_BN_CLICKED(kIdSaveSetting, &CDlgNiSetupqv::OnSaveSetting)
  ON_BN_CLICKED(kIdChnlGeom, &CDlgNiSetupqv::OnChnlGeom)
END_MESSAGE_MAP()

void CDlgNiSetupqv::DoDataExchange(CDataExchange* pDX) {
  // Writing the fields changes the samples-per-read edit; that change is not the user's, and
  // reading the controls then would find the later edits still empty.
  const bool wasRefreshing = m_bRefreshing;
  // Only the writing direction raises the flag; a read leaves it as it was.
  if (!pDX->m_bSaveAndValidate) m_bRefreshing = true;
  // Puts the earlier value back on every way out, an exception included. It restores the saved
  // value rather than false, so an exchange nested in a refresh does not end that refresh's guard.
  struct Restore {
    bool& flag;
    bool value;
    ~Restore() { flag = value; }
  } restore{m_bRefreshing, wasRefreshing};
  CDialogEx::DoDataExchange(pDX);
  DDX_Text(pDX, kIdSampsPerRead, m_nSampsPerRead);
  DDX_Control(pDX, kIdRate, m_cmbRate);
  DDX_Control(pDX, kIdDevice, m_cmbDevice);
  DDX_Control(pDX, kIdPin, m_cmbPin);
  DDX_Text(pDX, kIdDeviceType, m_sDeviceType);
  DDX_Text(pDX, kIdMinValue, m_dMinValue);
  DDX_Text(pDX, kIdMaxValue, m_dMaxValue);
  DDX_Text(pDX, kIdTotalChannels, m_nTotalChannels);
}

// The base call runs the first data exchange, which attaches the combo boxes to their controls.
// refresh fills those boxes, so it has to come second.
BOOL CDlgNiSetupqv::OnInitDialog() {
  CDialogEx::OnInitDialog();
  if (m_pDriver) refresh();
  return TRUE;
}

// A null driver and a driver without a device 0 end in the same placeholder text, as does a link
// type outside the name table, so callers need no checks of their own.
CString CDlgNiSetupqv::deviceTypeName(CMeNicDaq9171Driverqv* driver) {
  CMeDeviceNI9205qv* device = driver ? driver->getDevice(0) : nullptr;
  if (!device) return "Device type?!";
  const int t = device->m_nLinkType;
  return t >= 0 && t < g_deviceModelCount ? g_deviceModels[t] : CString("Device type?!");
}

// Pulls everything from the driver into the dialog, so values typed but not applied are replaced
// by the driver's.
int CDlgNiSetupqv::refresh() {
  if (m_pDriver) {
    m_bRefreshing = true;
    m_pDriver->setupSampRate(m_cmbRate);
    m_pDriver->updateDeviceLIst(m_cmbDevice);
    m_pDriver->updatePin2ChnlList(m_cmbPin);
    // The guard can end here although the edits are not written yet: the UpdateData call below
    // goes through DoDataExchange, which raises it again for itself.
    m_bRefreshing = false;
    m_nSampsPerRead = m_pDriver->m_nSampsPerRead;
    m_dMaxValue = m_pDriver->m_dMaxVoltage;
    m_dMinValue = m_pDriver->m_dMinVoltage;
    m_nTotalChannels = m_pDriver->m_nChnlsInTask;
  }
  // Outside the driver test, so that a dialog without a driver shows the placeholder name.
  m_sDeviceType = deviceTypeName(m_pDriver);
  // Without a window only the members are updated; there are no controls to write yet.
  if (GetSafeHwnd()) UpdateData(FALSE);
  return 1;
}

// Writing text to an edit by code also sends this notice, hence the test of the flag. The values
// read go to the dialog's members, not to the driver.
void CDlgNiSetupqv::OnChangeSampsPerRead() {
  if (!m_bRefreshing) UpdateData(TRUE);
}

void CDlgNiSetupqv::OnSelchangeRate() {
  if (m_pDriver && !m_bRefreshing) m_pDriver->getSampRate(m_cmbRate);
}

// The order matters: fields that do not parse stop the action first, then a missing driver, and
// only then is the driver asked, which may show its refusal. Even after a refusal the members hold
// what was typed, until the next refresh.
bool CDlgNiSetupqv::takeFieldsUnlessAcquiring() {
  if (!UpdateData(TRUE) || !m_pDriver) return false;
  return !m_pDriver->refuseWhileAcquiring();
}

// Copies three values only; the sampling rate takes its own way to the driver through
// OnSelchangeRate.
void CDlgNiSetupqv::OnApply() {
  if (!takeFieldsUnlessAcquiring()) return;
  m_pDriver->m_nSampsPerRead = m_nSampsPerRead;
  m_pDriver->m_dMaxVoltage = m_dMaxValue;
  m_pDriver->m_dMinVoltage = m_dMinValue;
}

// The typed values are read into the dialog but not handed to the driver here; that is left to
// OnApply.
void CDlgNiSetupqv::OnCreateTask() {
  if (!takeFieldsUnlessAcquiring()) return;
  CMeDeviceNI9205qv* device = m_pDriver->getDevice(0);
  // No device gives -1, which lies below kFirstLink (9), so the range test below covers a missing
  // device and an unsuitable link type together.
  const int link = device ? device->m_nLinkType : -1;
  if (link < CMeDeviceNI9205::kFirstLink || link > CMeDeviceNI9205::kLastLink)
    m_pDriver->m_nChnlsInTask = 0;
  else
    m_pDriver->creatTask4PinChnlTimeClock(link);
  // Refilled in both cases, so that the list follows the task state just set, also when no task
  // was made.
  m_pDriver->updatePin2ChnlList(m_cmbPin);
}

// Reads the fields only as part of the common check, so a number that does not parse also keeps
// the task from being cleaned.
void CDlgNiSetupqv::OnCleanTask() {
  if (!takeFieldsUnlessAcquiring()) return;
  m_pDriver->stopCheckCleanTask();
}

void CDlgNiSetupqv::OnOpenSetting() {
  if (m_pDriver) m_pDriver->openChnlDataStd();
}

void CDlgNiSetupqv::OnSaveSetting() {
  if (m_pDriver) m_pDriver->saveChnlDataStd();
}

// The windows passed on are those stored in the driver, not this dialog. Without a device record
// the button does nothing.
void CDlgNiSetupqv::OnChnlGeom() {
  if (!m_pDriver) return;
  if (CMeDeviceNI9205qv* device = m_pDriver->getDevice(0))
    device->showDlgSnsManager(m_pDriver->m_pWndChnlGeomParent, m_pDriver->m_pDlgHostAcq);
}
