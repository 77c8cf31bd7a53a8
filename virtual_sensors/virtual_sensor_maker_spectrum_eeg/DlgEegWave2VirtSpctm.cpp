// The EEG virtual spectrum dialogs' templates and the facade that opens the one in use. The
// library also carries the templates of the EEG spectral maker (the controls of the MEG maker
// from sensor spectra) and of the position list's menu, which no code opens yet.
#include "virtual_sensors/virtual_sensor_maker_spectrum_eeg/DlgEegWave2VirtSpctm.h"

#include "ui/SettingsDialogParts.h"
#include "virtual_sensors/virtual_sensor_maker_spectrum/DlgSpctmVirtChnlSrc.h"
#include "virtual_sensors/virtual_sensor_maker_spectrum/DlgWave2VirtSpctm.h"
#include "virtual_sensors/virtual_sensor_maker_spectrum_eeg/EEGCellAsmWave2VirtSpctm.h"

namespace {

using D = CDlgEegWave2VirtSpctm;

// The controls of the MEG maker's dialog from waveforms; only the point's "Add" is narrower and
// "Get MSI Point" sits a little to the left.
std::vector<afxui::DialogControl> waveDialogControls() {
  std::vector<afxui::DialogControl> controls = wave2VirtSpctmControls();
  for (afxui::DialogControl& c : controls) {
    if (c.id == CDlgWave2VirtSpctm::IDC_POINT_ADD) c.cx = 44;
    if (c.id == D::IDC_GET_MSI_POINT) c.x = 298;
  }
  return controls;
}

const afxui::DialogTemplateRegistration registerWaveDialog({
    .id = D::IDD,
    .caption = "EEG Virtual Spectrum Makers (from Waveform)",
    .cx = 373,
    .cy = 362,
    .fontName = "MS Shell Dlg",
    .fontSize = 8,
    .style = kWave2VirtSpctmStyle,
    .controls = waveDialogControls()});

const afxui::DialogTemplateRegistration registerSpectralMaker({
    .id = D::IDD_SPECTRAL_MAKER,
    .caption = "EEG Virtual Spectral Maker",
    .cx = 443,
    .cy = 301,
    .fontName = "MS Shell Dlg",
    .fontSize = 8,
    .style = kVirtChnlSrcStyle,
    .controls = virtChnlSrcControls()});

const afxui::MenuTemplateRegistration registerMenu(
    {.id = D::IDR_MENU_VIRT_SPCTM, .items = {{0, "VirtSpctm", {{32771, "Edit", {}}, {32772, "Delete", {}}}}}});

}  // namespace

IMPLEMENT_DYNAMIC(CDlgEegWave2VirtSpctm, CDialogEx)

BEGIN_MESSAGE_MAP(CDlgEegWave2VirtSpctm, CDialogEx)
  ON_BN_CLICKED(D::IDC_GET_MSI_POINT, &D::OnGetMsiPoint)
END_MESSAGE_MAP()

CDlgEegWave2VirtSpctm::CDlgEegWave2VirtSpctm() : CDialogEx(IDD, nullptr) {}

CDlgEegWave2VirtSpctm::~CDlgEegWave2VirtSpctm() = default;

CEEGCellAsmWave2VirtSpctmqv::~CEEGCellAsmWave2VirtSpctmqv() { delete dialog; }

int CEEGCellAsmWave2VirtSpctmqv::showDlgCmpVirtSnsSpctm(CArrayMEDataSetqv*, C3DSelectqv*, CDialog*) {
  if (!settingsparts::modelessDialog(dialog, nullptr, false)) return 0;
  dialog->ShowWindow(SW_SHOWNORMAL);
  return 1;
}
