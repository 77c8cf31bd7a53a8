// The device information dialog: its template, the device list and the chosen index.
#include "stimulus/sound/SoundDeck/DlgDSndInitInfo.h"

#include "stimulus/sound/SoundDeck/DirectSndDevice.h"

#include <algorithm>
#include <cstdlib>

namespace {

using afxui::Control;

// Shows the sound devices of an enumeration and returns the index of the one the user picks.
// OnInitDialog fills the id list and the information box from m_pDeviceInfo, both in the same
// order, so an id in the list matches the "DeviceID" line in the text. OnOK turns the selected
// text back into a number. The device list belongs to the caller and must outlive the opening of
// the dialog.
const afxui::DialogTemplateRegistration registerInitInfo({
    .id = IDD_DLG_DSND_INIT_INFO,
    .caption = "Direct sound device information",
    .cx = 280,
    .cy = 200,
    .fontName = "MS Sans Serif",
    .fontSize = 8,
    .style = DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU,
    .controls = {
        {0, Control::Text, "Direct sound device ID", 7, 9, 80, 8},
        {IDC_COMBO_DSND_DEVICE_ID, Control::DropDown, "", 90, 7, 80, 80, WS_VSCROLL | WS_TABSTOP},
        {0, Control::Text, "Available devices", 180, 9, 60, 8},
        {IDC_EDIT_DSND_DEVICE_NUMBER, Control::Edit, "", 242, 7, 30, 12, ES_READONLY | WS_TABSTOP},
        {IDC_RICHEDIT_DSND_DEVICE_INFO, Control::RichEdit, "", 7, 26, 266, 146,
         ES_MULTILINE | ES_AUTOVSCROLL | ES_READONLY | WS_VSCROLL | WS_TABSTOP},
        {IDOK, Control::DefPushButton, "OK", 80, 178, 50, 14, WS_TABSTOP},
        {IDCANCEL, Control::PushButton, "Cancel", 150, 178, 50, 14, WS_TABSTOP},
    }});

// A GUID in its registry form: {XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}.
CString guidText(const GUID& g) {
  CString s;
  // Data1 is an unsigned long on Windows, so it is cast to the unsigned that %X reads; the Data4
  // bytes are promoted to int by the call itself.
  s.Format("{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}", static_cast<unsigned>(g.Data1),
           static_cast<unsigned>(g.Data2), static_cast<unsigned>(g.Data3), g.Data4[0], g.Data4[1], g.Data4[2],
           g.Data4[3], g.Data4[4], g.Data4[5], g.Data4[6], g.Data4[7]);
  return s;
}

// Bounds the loops over the device arrays: a count of -1 becomes 0, and one above kMaxDevices
// becomes kMaxDevices.
int deviceCount(const CDSndDeviceInfoqv& info) {
  return std::clamp(info.m_deviceNumber, 0, CDSndDeviceInfoqv::kMaxDevices);
}

}  // namespace

IMPLEMENT_DYNAMIC(CDlgDSndInitInfo, CDialog)

CDlgDSndInitInfo::CDlgDSndInitInfo(CWnd* parent) : CDialog(IDD, parent) {}

CDlgDSndInitInfo::~CDlgDSndInitInfo() = default;

// Needs no window. An empty device list gives an empty text.
CString CDlgDSndInitInfo::deviceText(const CDSndDeviceInfoqv& info) {
  CString text, line;
  for (int i = 0; i < deviceCount(info); ++i) {
    line.Format("DeviceID: %d \n", i);
    text += line;
    line.Format("GUID: %s \n", guidText(info.m_guid[i]));
    text += line;
    line.Format("%s \n", info.m_description[i]);
    text += line;
    line.Format("%s \n \n", info.m_module[i]);
    text += line;
  }
  return text;
}

BOOL CDlgDSndInitInfo::OnInitDialog() {
  CDialog::OnInitDialog();
  // Without a device list the controls stay empty, and OK then reports -1.
  if (!m_pDeviceInfo) return TRUE;
  auto* list = static_cast<CComboBox*>(GetDlgItem(IDC_COMBO_DSND_DEVICE_ID));
  CString entry;
  for (int i = 0; i < deviceCount(*m_pDeviceInfo); ++i) {
    // The leading spaces only indent the entry; strtol in OnOK skips them.
    entry.Format("          %d", i);
    if (list) list->AddString(entry);
  }
  if (list) list->SetCurSel(0);
  // Shows the count as enumerated, not the clamped one, so it can exceed the number of entries in
  // the list.
  SetDlgItemInt(IDC_EDIT_DSND_DEVICE_NUMBER, static_cast<UINT>(m_pDeviceInfo->m_deviceNumber));
  SetDlgItemText(IDC_RICHEDIT_DSND_DEVICE_INFO, deviceText(*m_pDeviceInfo));
  return TRUE;
}

void CDlgDSndInitInfo::OnOK() {
  const std::string text = GetDlgItemText(IDC_COMBO_DSND_DEVICE_ID).toUtf8();
  char* end = nullptr;
  const long v = std::strtol(text.c_str(), &end, 10);
  // An end pointer that has not moved means that no digits were found. An indented "2" gives 2,
  // while an empty text, a negative number or one from kMaxDevices up gives -1.
  const bool number = end != text.c_str() && v >= 0 && v < CDSndDeviceInfoqv::kMaxDevices;
  m_nDeviceIndex = number ? static_cast<int>(v) : -1;
  CDialog::OnOK();
}
