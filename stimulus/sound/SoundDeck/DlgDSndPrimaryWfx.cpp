// The primary-format dialog: its template and the three number lists.
#include "stimulus/sound/SoundDeck/DlgDSndPrimaryWfx.h"

#include "stimulus/sound/sound_process/SndGenerateWave.h"

#include <cstdlib>

namespace {

using afxui::Control;

// Offers the primary buffer's format as three drop-down lists. presetFormatLists selects the
// entries nearest to a given format by fixed rules, and formatFromLists builds a PCM format from
// the selected texts. Both are static and take the dialog as a parameter, which is how the buffer
// configuration dialog uses them on its own lists. Here m_wfx feeds the lists at start and
// receives the result on OK.
const afxui::DialogTemplateRegistration registerPrimaryWfx({
    .id = IDD_DLG_DSND_PRIMARY_WFX,
    .caption = "Setup direct sound primary format",
    .cx = 180,
    .cy = 96,
    .fontName = "MS Sans Serif",
    .fontSize = 8,
    .style = DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU,
    .controls = {
        {0, Control::Text, "Channel", 14, 10, 60, 8},
        {IDC_COMBO_DSND_CHANNELS, Control::DropDown, "", 90, 8, 70, 60, WS_VSCROLL | WS_TABSTOP},
        {0, Control::Text, "Sampling rate", 14, 28, 60, 8},
        {IDC_COMBO_DSND_SAMPLE_RATE, Control::DropDown, "", 90, 26, 70, 60, WS_VSCROLL | WS_TABSTOP},
        {0, Control::Text, "Bits per sample", 14, 46, 60, 8},
        {IDC_COMBO_DSND_BITS, Control::DropDown, "", 90, 44, 70, 60, WS_VSCROLL | WS_TABSTOP},
        {IDOK, Control::DefPushButton, "OK", 30, 72, 50, 14, WS_TABSTOP},
        {IDCANCEL, Control::PushButton, "Cancel", 100, 72, 50, 14, WS_TABSTOP},
    }});

// A list with no text gives 0, because strtoul finds no digits.
DWORD listNumber(const CWnd& dialog, int id) {
  const std::string text = dialog.GetDlgItemText(id).toUtf8();
  return static_cast<DWORD>(std::strtoul(text.c_str(), nullptr, 10));
}

void fill(CWnd& dialog, int id, std::initializer_list<const char*> items, const char* selected) {
  auto* list = static_cast<CComboBox*>(dialog.GetDlgItem(id));
  if (!list) return;
  list->ResetContent();
  // The position counted while adding serves as the list index. That holds because these combo
  // boxes are created without CBS_SORT; a sorted list would put "16" before "8" and select the
  // wrong entry. When no item matches, the first is selected.
  int index = 0, chosen = 0;
  for (const char* item : items) {
    list->AddString(CString(item));
    // Wrapping the item in a std::string compares the characters; comparing the two pointers would
    // not.
    if (std::string(item) == selected) chosen = index;
    ++index;
  }
  list->SetCurSel(chosen);
}

}  // namespace

IMPLEMENT_DYNAMIC(CDlgDSndPrimaryWfx, CDialog)

CDlgDSndPrimaryWfx::CDlgDSndPrimaryWfx(CWnd* parent) : CDialog(IDD, parent) {}

CDlgDSndPrimaryWfx::~CDlgDSndPrimaryWfx() = default;

// The default format (2 channels, 22050 Hz, 16 bits) selects index 1 in each list. A format of 6
// channels, 48000 Hz and 24 bits ends up as "1", "44100" and "8".
void CDlgDSndPrimaryWfx::presetFormatLists(CWnd& dialog, const WAVEFORMATEX& wfx) {
  fill(dialog, IDC_COMBO_DSND_BITS, {"8", "16"}, wfx.wBitsPerSample == 16 ? "16" : "8");
  fill(dialog, IDC_COMBO_DSND_CHANNELS, {"1", "2"}, wfx.nChannels == 2 ? "2" : "1");
  const char* rate = wfx.nSamplesPerSec == 11025 ? "11025" : wfx.nSamplesPerSec == 22050 ? "22050" : "44100";
  fill(dialog, IDC_COMBO_DSND_SAMPLE_RATE, {"11025", "22050", "44100"}, rate);
}

WAVEFORMATEX CDlgDSndPrimaryWfx::formatFromLists(const CWnd& dialog) {
  return sndgen::pcmFormat(static_cast<WORD>(listNumber(dialog, IDC_COMBO_DSND_CHANNELS)), listNumber(dialog, IDC_COMBO_DSND_SAMPLE_RATE),
                           static_cast<WORD>(listNumber(dialog, IDC_COMBO_DSND_BITS)));
}

BOOL CDlgDSndPrimaryWfx::OnInitDialog() {
  CDialog::OnInitDialog();
  presetFormatLists(*this, m_wfx);
  return TRUE;
}

void CDlgDSndPrimaryWfx::OnOK() {
  // Read while the lists still exist, before the base call closes the dialog; Cancel does not come
  // through here and keeps the caller's format.
  m_wfx = formatFromLists(*this);
  CDialog::OnOK();
}
