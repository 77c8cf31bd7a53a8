// The record settings dialog's template, its two exclusive limits and the format it builds.
#include "stimulus/sound/SoundDeck/DlgDSndCapturePro.h"

#include "stimulus/sound/sound_process/SndGenerateWave.h"

#include <cstdlib>

namespace {

using afxui::Control;

// Lets the user limit a recording by time or by size and choose its PCM format. The check boxes
// and the two number fields travel through DoDataExchange, while the format lists are filled by
// initRecordFormatLists and read back by recordFormatFromLists when OK is pressed. Both list
// helpers take a plain CWnd, so they work on any dialog that has combo boxes with the same three
// ids. OnSizeLimited and OnTimeLimited keep the enabled state of the controls in step with the
// boxes, at start and after a click.
const afxui::DialogTemplateRegistration registerCapturePro({
    .id = IDD_DLG_DSND_CAPTURE_PRO,
    .caption = "Direct sound record professional dialog",
    .cx = 236,
    .cy = 150,
    .fontName = "MS Sans Serif",
    .fontSize = 8,
    .style = DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU,
    .controls = {
        {IDC_CHECK_TIME_LIMITED, Control::CheckBox, "Time limited record", 7, 9, 90, 10, WS_TABSTOP},
        {IDC_EDIT_RECORD_SECONDS, Control::Edit, "", 100, 7, 60, 14, ES_AUTOHSCROLL | ES_NUMBER | WS_TABSTOP},
        {0, Control::Text, "Seconds", 165, 9, 40, 8},
        {IDC_CHECK_SIZE_LIMITED, Control::CheckBox, "Size limited record", 7, 28, 90, 10, WS_TABSTOP},
        {IDC_EDIT_RECORD_BYTES, Control::Edit, "", 100, 26, 60, 14, ES_AUTOHSCROLL | ES_NUMBER | WS_TABSTOP},
        {0, Control::Text, "Bytes", 165, 28, 40, 8},
        {0, Control::Text, "Channel", 7, 50, 50, 8},
        {IDC_COMBO_CHANNEL, Control::DropDown, "", 7, 60, 60, 60, CBS_SORT | WS_TABSTOP},
        {0, Control::Text, "Sampling rate", 80, 50, 60, 8},
        {IDC_COMBO_SAMPLING_RATE, Control::DropDown, "", 80, 60, 60, 60, CBS_SORT | WS_TABSTOP},
        {0, Control::Text, "Bits per sample", 153, 50, 60, 8},
        {IDC_COMBO_BITS_PER_SAMPLE, Control::DropDown, "", 153, 60, 60, 60, CBS_SORT | WS_TABSTOP},
        {IDC_CHECK_TIME_CRITICAL, Control::CheckBox, "Time critical", 7, 86, 60, 10, WS_TABSTOP},
        {IDC_CHECK_DIRECT_RECORD, Control::CheckBox, "Direct record", 80, 86, 60, 10, WS_TABSTOP},
        {IDC_CHECK_RECORD_NEW, Control::CheckBox, "Record new", 153, 86, 60, 10, WS_TABSTOP},
        {IDOK, Control::DefPushButton, "OK", 50, 125, 50, 14, WS_TABSTOP},
        {IDCANCEL, Control::PushButton, "Cancel", 136, 125, 50, 14, WS_TABSTOP},
    }});

// Reads the leading decimal digits of the control's text; an empty or non-numeric text gives 0.
UINT listNumber(CWnd& dialog, int id) {
  CString text;
  dialog.GetDlgItemText(id, text);
  return static_cast<UINT>(std::strtoul(text.toUtf8().c_str(), nullptr, 10));
}

}  // namespace

WAVEFORMATEX recordFormatFromLists(CWnd& dialog) {
  return sndgen::pcmFormat(static_cast<WORD>(listNumber(dialog, IDC_COMBO_CHANNEL)), listNumber(dialog, IDC_COMBO_SAMPLING_RATE),
                           static_cast<WORD>(listNumber(dialog, IDC_COMBO_BITS_PER_SAMPLE)));
}

void initRecordFormatLists(CWnd& dialog) {
  struct List {
    int id;
    std::vector<const char*> items;
    const char* chosen;
  } lists[] = {{IDC_COMBO_CHANNEL, {"1", "2"}, "2"},
               {IDC_COMBO_SAMPLING_RATE, {"11025", "22050", "44100"}, "44100"},
               {IDC_COMBO_BITS_PER_SAMPLE, {"8", "16"}, "16"}};
  // The lists are filled here and not in the template, and a dialog that lacks one of the boxes
  // still gets the others.
  for (const List& l : lists) {
    auto* box = static_cast<CComboBox*>(dialog.GetDlgItem(l.id));
    if (!box) continue;
    // Emptying the box first keeps a second call from doubling its entries.
    box->ResetContent();
    for (const char* item : l.items) box->AddString(CString(item));
    // The template gives these boxes CBS_SORT, so the insertion index cannot be used for the
    // selection. For the bits list, "8" is added before "16" but text order puts "16" at index 0,
    // and the search finds it there.
    box->SetCurSel(box->FindStringExact(-1, CString(l.chosen)));
  }
}

IMPLEMENT_DYNAMIC(CDlgDSndCapturePro, CDialog)

BEGIN_MESSAGE_MAP(CDlgDSndCapturePro, CDialog)
  ON_BN_CLICKED(IDC_CHECK_TIME_LIMITED, &CDlgDSndCapturePro::OnTimeLimited)
  ON_BN_CLICKED(IDC_CHECK_SIZE_LIMITED, &CDlgDSndCapturePro::OnSizeLimited)
END_MESSAGE_MAP()

CDlgDSndCapturePro::CDlgDSndCapturePro(CWnd* parent) : CDialog(IDD, parent) {}

CDlgDSndCapturePro::~CDlgDSndCapturePro() = default;

// Runs in both directions: members to controls at start, controls to members on UpdateData(TRUE).
// The format lists are left out because OnOK reads them itself.
void CDlgDSndCapturePro::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Check(pDX, IDC_CHECK_TIME_LIMITED, m_bTimeLimited);
  DDX_Check(pDX, IDC_CHECK_SIZE_LIMITED, m_bSizeLimited);
  DDX_Text(pDX, IDC_EDIT_RECORD_SECONDS, m_nSeconds);
  DDX_Text(pDX, IDC_EDIT_RECORD_BYTES, m_nBytes);
  DDX_Check(pDX, IDC_CHECK_DIRECT_RECORD, m_bDirectRecord);
  DDX_Check(pDX, IDC_CHECK_RECORD_NEW, m_bRecordNew);
}

BOOL CDlgDSndCapturePro::OnInitDialog() {
  CDialog::OnInitDialog();
  initRecordFormatLists(*this);
  // Must follow the base call, which puts the members into the check boxes that the two handlers
  // read. With the defaults (size 1, time 0) this enables the bytes field and disables the seconds
  // field and the time box.
  OnSizeLimited();
  // Skipped when the size limit is on. If both members were set, running both handlers would
  // disable both check boxes and the user could clear neither; this way the size box stays usable.
  if (!m_bSizeLimited) OnTimeLimited();
  return TRUE;
}

// The two limits exclude each other: checking one disables the other and its field.
void CDlgDSndCapturePro::OnSizeLimited() {
  const BOOL on = IsDlgButtonChecked(IDC_CHECK_SIZE_LIMITED) ? TRUE : FALSE;
  GetDlgItem(IDC_EDIT_RECORD_BYTES)->EnableWindow(on);
  if (on) GetDlgItem(IDC_EDIT_RECORD_SECONDS)->EnableWindow(FALSE);
  // Clearing the size box makes the time box available again, but the seconds field waits until
  // the time box is checked.
  GetDlgItem(IDC_CHECK_TIME_LIMITED)->EnableWindow(!on);
}

void CDlgDSndCapturePro::OnTimeLimited() {
  const BOOL on = IsDlgButtonChecked(IDC_CHECK_TIME_LIMITED) ? TRUE : FALSE;
  GetDlgItem(IDC_EDIT_RECORD_SECONDS)->EnableWindow(on);
  if (on) GetDlgItem(IDC_EDIT_RECORD_BYTES)->EnableWindow(FALSE);
  GetDlgItem(IDC_CHECK_SIZE_LIMITED)->EnableWindow(!on);
}

void CDlgDSndCapturePro::OnOK() {
  // A refused number keeps the dialog open and m_wfx unchanged. The exchange covers both number
  // fields, even a disabled one, so the check flags tell which limit applies.
  if (!UpdateData(TRUE)) return;
  m_wfx = recordFormatFromLists(*this);
  // Closes directly because the exchange has already been done above.
  EndDialog(IDOK);
}
