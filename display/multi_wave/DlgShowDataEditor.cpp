// The wave data editor.
#include "display/multi_wave/DlgShowDataEditor.h"

#include "afx/MessageBox.h"
#include "afxui/DialogTemplate.h"
#include "dataset/channel/MDChannelqv.h"
#include "display/multi_wave/DlgMultiWaveViewer.h"
#include "display/multi_wave/WaveDataChnl.h"

#include <new>

using E = CDlgShowDataEditor;

namespace {

using afxui::Control;

// Apply has its own ID and handler and leaves the dialog open, while IDOK applies the same way and
// then closes. Cancel goes to the base class and does not run apply.
const afxui::DialogTemplateRegistration registerEditor({
    .id = E::IDD,
    .caption = "Settings for Multiple Wave Viewer",
    .cx = 220,
    .cy = 120,
    .fontName = "MS Shell Dlg",
    .fontSize = 8,
    .style = DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU,
    .controls =
        {
            {0, Control::Text, "Name", 10, 10, 60, 8},
            {E::IDC_NAME, Control::Edit, "", 80, 8, 130, 12, ES_AUTOHSCROLL | WS_TABSTOP},
            {0, Control::Text, "Shift", 10, 26, 60, 8},
            {E::IDC_SHIFT, Control::Edit, "", 80, 24, 130, 12, ES_AUTOHSCROLL | WS_TABSTOP},
            {0, Control::Text, "Scale", 10, 42, 60, 8},
            {E::IDC_SCALE, Control::Edit, "", 80, 40, 130, 12, ES_AUTOHSCROLL | WS_TABSTOP},
            {0, Control::Text, "Sample Rate", 10, 58, 60, 8},
            {E::IDC_SAMPLE_RATE, Control::Edit, "", 80, 56, 130, 12, ES_AUTOHSCROLL | WS_TABSTOP},
            {0, Control::Text, "Pre-Trig Points", 10, 74, 60, 8},
            {E::IDC_PRE_TRIG, Control::Edit, "", 80, 72, 130, 12, ES_AUTOHSCROLL | WS_TABSTOP},
            {E::IDC_APPLY, Control::PushButton, "Apply", 10, 98, 50, 14, WS_TABSTOP},
            {IDOK, Control::DefPushButton, "OK", 100, 98, 50, 14, WS_TABSTOP},
            {IDCANCEL, Control::PushButton, "Cancel", 160, 98, 50, 14, WS_TABSTOP},
        },
});

}  // namespace

IMPLEMENT_DYNAMIC(CDlgShowDataEditor, CDialogEx)

BEGIN_MESSAGE_MAP(CDlgShowDataEditor, CDialogEx)
  ON_BN_CLICKED(E::IDC_APPLY, &E::OnApply)
END_MESSAGE_MAP()

CDlgShowDataEditor::CDlgShowDataEditor(CWnd* parent) : CDialogEx(IDD, parent) {}

// Text that does not parse as a number makes UpdateData(TRUE) fail, and OnApply and OnOK then
// return before the wave is touched.
void CDlgShowDataEditor::DoDataExchange(CDataExchange* pDX) {
  CDialogEx::DoDataExchange(pDX);
  DDX_Text(pDX, IDC_NAME, waveName);
  DDX_Text(pDX, IDC_SHIFT, shift);
  DDX_Text(pDX, IDC_SCALE, scale);
  DDX_Text(pDX, IDC_SAMPLE_RATE, sampleRate);
  DDX_Text(pDX, IDC_PRE_TRIG, preTrigPts);
}

BOOL CDlgShowDataEditor::OnInitDialog() {
  // Has to precede the base call, which copies the members into the fields; set afterwards, the
  // name would not appear.
  if (wave) waveName = wave->name;
  CDialogEx::OnInitDialog();
  SetIcon(afxui::loadIcon(21004), TRUE);
  return TRUE;
}

// Returns 0 before anything is changed when there is no wave, no samples or no memory. A wave
// without a channel skips the sample work but is still renamed and returns 1.
int CDlgShowDataEditor::applyToWave() {
  if (!wave) return 0;
  if (CMDChannelqv* c = wave->channel) {
    const INT64 n = c->getTotalSample();
    const double* in = c->getDataWave();
    if (!in || n < 1) return 0;
    // A shift of any size, either sign, is taken modulo the wave's length: turning |shift| > n into
    // n - 1 would roll a large negative shift the wrong way.
    const INT64 s = ((shift % n) + n) % n;
    // A second buffer is needed because the roll reads samples from both ends; writing in place
    // would overwrite values still to be read. The nothrow form returns null on failure, which is
    // tested below.
    double* out = new (std::nothrow) double[static_cast<size_t>(n)];
    if (!out) {
      AfxMessageBox("Is memory enough?!");
      return 0;
    }
    // A positive shift moves the wave towards its start and wraps it round. With n = 5 and shift =
    // 2, out[0] takes in[2] and out[3] takes in[0]. A shift of -1 becomes 4, so out[0] takes
    // in[4]. As i and s are both below n, one subtraction is enough to wrap k.
    for (INT64 i = 0; i < n; ++i) {
      INT64 k = i + s;
      if (k >= n) k -= n;
      out[i] = in[k] * scale;
    }
    c->setSizeData(n, out);
  }
  wave->name = waveName;
  if (stepControl) stepControl->movieStep = movieStep;
  return 1;
}

void CDlgShowDataEditor::apply() {
  // A wave whose samples cannot be rewritten (none, or no memory for them) ends the apply there:
  // nothing is renamed or redrawn. Without a wave the display is still redrawn.
  const bool applied = applyToWave() != 0;
  // GetSafeHwnd skips a display whose window does not exist, since Invalidate needs one.
  if ((applied || !wave) && redrawControl && redrawControl->GetSafeHwnd()) redrawControl->Invalidate(TRUE);
}

void CDlgShowDataEditor::OnApply() {
  if (!UpdateData(TRUE)) return;
  apply();
}

// Rejected input keeps the dialog open so that the user can correct it.
void CDlgShowDataEditor::OnOK() {
  if (!UpdateData(TRUE)) return;
  apply();
  CDialogEx::EndDialog(IDOK);
}
