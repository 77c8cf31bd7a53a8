// The capabilities dialog: its template and the text of the capability record.
#include "stimulus/sound/SoundDeck/DlgDSndCaps.h"

namespace {

// Hands the dialog template to afxui through a static object and turns a DSCAPS record into
// readable text for that template's rich edit box. The caller fills m_dsCaps before the dialog
// opens. OnInitDialog then passes the record to capsText and puts the result in the box. Nothing
// is read back, so OK and Cancel leave the record as it was.
const afxui::DialogTemplateRegistration registerCaps({
    .id = IDD_DLG_DSND_CAPS,
    .caption = "Direct sound capabilities",
    .cx = 240,
    .cy = 220,
    .fontName = "MS Sans Serif",
    .fontSize = 8,
    .style = DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU,
    .controls = {
        {IDC_RICHEDIT_DSND_CAPS, afxui::Control::RichEdit, "", 7, 7, 226, 180,
         ES_MULTILINE | ES_AUTOVSCROLL | ES_READONLY | WS_VSCROLL | WS_TABSTOP},
        {IDOK, afxui::Control::DefPushButton, "OK", 60, 196, 50, 14, WS_TABSTOP},
        {IDCANCEL, afxui::Control::PushButton, "Cancel", 130, 196, 50, 14, WS_TABSTOP},
    }});

}  // namespace

IMPLEMENT_DYNAMIC(CDlgDSndCaps, CDialog)

CDlgDSndCaps::CDlgDSndCaps(CWnd* parent) : CDialog(IDD, parent) {}

CDlgDSndCaps::~CDlgDSndCaps() = default;

// Static and free of window access, so the text can be built from any DSCAPS without opening a
// dialog. dwSize and dwFlags have no row, so the driver flags do not appear.
CString CDlgDSndCaps::capsText(const DSCAPS& c) {
  // Pairs each format with its value, so the order of the rows is the order of the text and a new
  // field needs just one more row.
  const struct {
    const char* format;
    DWORD value;
  } lines[] = {
      {"dwFreeHw3DAllBuffers:%d \n", c.dwFreeHw3DAllBuffers},
      {"dwFreeHw3DStaticBuffers: %d \n", c.dwFreeHw3DStaticBuffers},
      {"dwFreeHw3DStreamingBuffers: %d \n", c.dwFreeHw3DStreamingBuffers},
      {"dwFreeHwMemBytes: %d \n", c.dwFreeHwMemBytes},
      {"dwFreeHwMixingAllBuffers: %d \n", c.dwFreeHwMixingAllBuffers},
      {"dwFreeHwMixingStaticBuffers: %d \n", c.dwFreeHwMixingStaticBuffers},
      {"dwFreeHwMixingStreamingBuffers: %d \n", c.dwFreeHwMixingStreamingBuffers},
      {"dwMaxContigFreeHwMemBytes: %d \n", c.dwMaxContigFreeHwMemBytes},
      {"dwMaxHw3DAllBuffers: %d \n", c.dwMaxHw3DAllBuffers},
      {"dwMaxHw3DStaticBuffers: %d \n", c.dwMaxHw3DStaticBuffers},
      {"dwMaxHw3DStreamingBuffers: %d \n", c.dwMaxHw3DStreamingBuffers},
      {"dwMaxHwMixingAllBuffers: %d \n", c.dwMaxHwMixingAllBuffers},
      {"dwMaxHwMixingStaticBuffers: %d \n", c.dwMaxHwMixingStaticBuffers},
      {"dwMaxHwMixingStreamingBuffers: %d \n", c.dwMaxHwMixingStreamingBuffers},
      {"dwMaxSecondarySampleRate: %d \n", c.dwMaxSecondarySampleRate},
      {"dwMinSecondarySampleRate: %d \n", c.dwMinSecondarySampleRate},
      {"dwPlayCpuOverheadSwBuffers: %d \n", c.dwPlayCpuOverheadSwBuffers},
      {"dwPrimaryBuffers: %d \n", c.dwPrimaryBuffers},
      {"dwTotalHwMemBytes: %d \n", c.dwTotalHwMemBytes},
      {"dwUnlockTransferRateHwBuffers: %d \n", c.dwUnlockTransferRateHwBuffers},
  };
  CString text("***DirectSound Capabilities***\n");
  CString line;
  for (const auto& l : lines) {
    // The cast gives Format the int that %d reads; a DWORD passed through the variable arguments
    // would be a different type.
    line.Format(l.format, static_cast<int>(l.value));
    text += line;
  }
  return text;
}

BOOL CDlgDSndCaps::OnInitDialog() {
  CDialog::OnInitDialog();
  // A record that nobody filled is zero from its initializer and shows as a list of zeros.
  SetDlgItemText(IDC_RICHEDIT_DSND_CAPS, capsText(m_dsCaps));
  return TRUE;
}
