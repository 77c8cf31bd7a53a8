// The signal dialog of the simulated driver: waveform list, frequency, amplitudes, the two
// randomisation switches, "Update" (driver to dialog) and "Apply" (dialog to driver).
#include "acquisition/me_acquisition_control_simulate/DlgSimulSignalSet.h"

#include <mutex>

#include "acquisition/me_acquisition_control_simulate/DeviceVirtual.h"
#include "acquisition/me_acquisition_control_simulate/DriverVirtual.h"
#include "afx/MessageBox.h"

namespace {

// The position in this array is the signal type number exchanged with the driver: Sine is 0 and
// Noise is 4. Reordering the names would change which waveform a stored number displays.
constexpr const char* kSignalNames[] = {"Sine", "Cosine", "Square", "Gaussian", "Noise"};

// Exists for the effect of its constructor, which registers the template during static
// initialisation, before a dialog with this IDD is created. The trigger amplitude field is
// read-only, so the user sees the value but cannot type one.
const afxui::DialogTemplateRegistration registerSimulSignal({
    .id = CDlgSimulSignalSet::IDD,
    .caption = "Simulation Signal Settings",
    .cx = 172, .cy = 189, .fontName = "MS Shell Dlg", .fontSize = 8,
    .style = DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU,
    .controls = {
        {IDC_STATIC, afxui::Control::Text, "Signal Type", 7, 9, 70, 8},
        {CDlgSimulSignalSet::kIdSignalType, afxui::Control::DropDownList, "", 82, 7, 83, 80},
        {IDC_STATIC, afxui::Control::Text, "Freqeuncy (Hz)", 7, 29, 70, 8},
        {CDlgSimulSignalSet::kIdFrequency, afxui::Control::Edit, "", 82, 27, 83, 14},
        {IDC_STATIC, afxui::Control::Text, "Amplitude MEG", 7, 47, 70, 8},
        {CDlgSimulSignalSet::kIdAmpMeg, afxui::Control::Edit, "", 82, 45, 83, 14},
        {IDC_STATIC, afxui::Control::Text, "Amplitude EEG", 7, 65, 70, 8},
        {CDlgSimulSignalSet::kIdAmpEeg, afxui::Control::Edit, "", 82, 63, 83, 14},
        {IDC_STATIC, afxui::Control::Text, "Amplitude Trig", 7, 83, 70, 8},
        {CDlgSimulSignalSet::kIdAmpTrig, afxui::Control::Edit, "", 82, 81, 83, 14, ES_READONLY},
        {IDC_STATIC, afxui::Control::Text, "Amplitude Other", 7, 101, 70, 8},
        {CDlgSimulSignalSet::kIdAmpOther, afxui::Control::Edit, "", 82, 99, 83, 14},
        {CDlgSimulSignalSet::kIdRdmAmpSns, afxui::Control::CheckBox, "Randomize Amplitude of Sensor", 7, 121, 158, 10},
        {CDlgSimulSignalSet::kIdRdmAmpSpatiotemporal, afxui::Control::CheckBox, "Randomize Amplitude Spatiotemporally", 7, 137, 158, 10},
        {CDlgSimulSignalSet::kIdUpdate, afxui::Control::PushButton, "Update", 7, 166, 50, 14},
        {CDlgSimulSignalSet::kIdApply, afxui::Control::PushButton, "Apply", 61, 166, 50, 14},
        {IDOK, afxui::Control::DefPushButton, "Exit", 115, 166, 50, 14},
    }});

}  // namespace

IMPLEMENT_DYNAMIC(CDlgSimulSignalSet, CDialog)

BEGIN_MESSAGE_MAP(CDlgSimulSignalSet, CDialog)
  ON_BN_CLICKED(kIdUpdate, &CDlgSimulSignalSet::OnUpdate)
  ON_BN_CLICKED(kIdApply, &CDlgSimulSignalSet::OnApply)
  ON_CBN_SELCHANGE(kIdSignalType, &CDlgSimulSignalSet::OnSelchangeSignalType)
END_MESSAGE_MAP()

CDlgSimulSignalSet::CDlgSimulSignalSet(CWnd* parent) : CDialog(IDD, parent) {}

// The signal type is absent here because the list selection is handled separately, by
// loadFromDriver and OnSelchangeSignalType.
void CDlgSimulSignalSet::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Text(pDX, kIdFrequency, m_dFrequency);
  DDX_Text(pDX, kIdAmpMeg, m_dAmpMeg);
  DDX_Text(pDX, kIdAmpEeg, m_dAmpEeg);
  DDX_Text(pDX, kIdAmpTrig, m_dAmpTrig);
  DDX_Text(pDX, kIdAmpOther, m_dAmpOther);
  DDX_Check(pDX, kIdRdmAmpSns, m_nRdmAmpSns);
  DDX_Check(pDX, kIdRdmAmpSpatiotemporal, m_nRdmAmpSpatiotemporal);
}

// The list must be filled before loadFromDriver runs, since that call selects an entry by index.
// Selecting entry 0 first leaves a valid choice on screen when no driver is attached.
BOOL CDlgSimulSignalSet::OnInitDialog() {
  CDialog::OnInitDialog();
  if (auto* list = static_cast<CComboBox*>(GetDlgItem(kIdSignalType))) {
    list->ResetContent();
    for (const char* name : kSignalNames) list->AddString(CString(name));
    list->SetCurSel(0);
  }
  loadFromDriver();
  return TRUE;
}

int CDlgSimulSignalSet::loadFromDriver() {
  if (!m_pDriver) return 0;
  {
    // The lock covers just the copying of the values, so they form one consistent set, and the
    // window calls below run without holding it.
    std::lock_guard lock(m_pDriver->m_mxSignal);
    m_dFrequency = m_pDriver->m_dFrequency;
    m_dAmpMeg = m_pDriver->m_dAmpMeg;
    m_dAmpEeg = m_pDriver->m_dAmpEeg;
    m_dAmpTrig = m_pDriver->m_dAmpTrig;
    m_dAmpOther = m_pDriver->m_dAmpOther;
    // Reduced to 0 or 1 because the check box exchange works with button states, where 2 would
    // mean indeterminate.
    m_nRdmAmpSns = m_pDriver->m_nRdmAmpSns ? 1 : 0;
    m_nRdmAmpSpatiotemporal = m_pDriver->m_nRdmAmpSpatiotemporal ? 1 : 0;
    m_nSignalType = m_pDriver->m_nSignalType;
  }
  // Before the window exists only the members are filled; OnInitDialog calls this method again
  // once the controls are there.
  if (GetSafeHwnd()) {
    UpdateData(FALSE);
    // Setting the selection from code sends no selection change message, so this does not write
    // the type back to the driver.
    if (auto* list = static_cast<CComboBox*>(GetDlgItem(kIdSignalType))) list->SetCurSel(m_nSignalType);
  }
  return 1;
}

// The signal type is not among the values written here, because OnSelchangeSignalType has already
// passed it on.
int CDlgSimulSignalSet::applyToDriver() {
  // A field that does not parse ends the call before the driver is touched, so the driver never
  // receives half of an edit. Without a window the members are applied as they stand.
  if (GetSafeHwnd() && !UpdateData(TRUE)) return 0;
  if (!m_pDriver) return 0;
  bool hasTrial;
  {
    std::lock_guard lock(m_pDriver->m_mxSignal);
    m_pDriver->m_dFrequency = m_dFrequency;
    m_pDriver->m_dAmpMeg = m_dAmpMeg;
    m_pDriver->m_dAmpEeg = m_dAmpEeg;
    m_pDriver->m_dAmpTrig = m_dAmpTrig;
    m_pDriver->m_dAmpOther = m_dAmpOther;
    m_pDriver->m_nRdmAmpSns = m_nRdmAmpSns;
    m_pDriver->m_nRdmAmpSpatiotemporal = m_nRdmAmpSpatiotemporal;
    // Noted under the lock and acted on after its release, so neither the message box nor the
    // drawing of factors happens while this method holds the mutex.
    hasTrial = m_pDriver->m_pTrial != nullptr;
  }
  // Writes the parsed numbers back, so the fields show what was stored rather than what was typed.
  if (GetSafeHwnd()) UpdateData(FALSE);
  // The factors are drawn for the generator's signal channels, the ones it scales.
  if (hasTrial) m_pDriver->randomAmpSns(CDeviceVirtual::kSignalChannels);
  else AfxMessageBox("No data trial!");
  // Reached with or without a trial: the settings are already in the driver, so the missing trial
  // produces a message but the result is still 1.
  if (m_pView && m_pView->GetSafeHwnd()) m_pView->Invalidate();
  return 1;
}

// Both handlers drop the result, so pressing Update without a driver leaves the dialog as it was.
void CDlgSimulSignalSet::OnUpdate() { loadFromDriver(); }
void CDlgSimulSignalSet::OnApply() { applyToDriver(); }

// A new waveform reaches the driver at once, without Apply, whereas the frequency and amplitudes
// wait for that button.
void CDlgSimulSignalSet::OnSelchangeSignalType() {
  auto* list = static_cast<CComboBox*>(GetDlgItem(kIdSignalType));
  if (!list) return;
  const int sel = list->GetCurSel();
  // A list without a selection reports a negative index, which must not be stored as a signal
  // type.
  if (sel < 0) return;
  m_nSignalType = sel;
  if (m_pDriver) {
    // Takes the same mutex as loading and applying, so the type cannot change while loadFromDriver
    // is copying the settings.
    std::lock_guard lock(m_pDriver->m_mxSignal);
    m_pDriver->m_nSignalType = sel;
  }
}

// "Exit" hides the modeless dialog; the driver keeps it for the next opening.
void CDlgSimulSignalSet::OnOK() { ShowWindow(SW_HIDE); }
