// "Advanced Settings for Time-Frequency Analysis".
#include "analysis/time_frequency/DlgTimFreqAnalyzAdvanceSettings.h"

#include "afx/MessageBox.h"
#include "analysis/time_frequency/MEGTimFreqAnalyz.h"
#include "analysis/time_frequency/TimFreqDialogLayout.h"

namespace {

using D = CDlgTimFreqAnalyzAdvanceSettings;
using namespace tfa::layout;

// The position in this array is the stored value: OnInitDialog adds the names in this order and
// OnKindChosen keeps the list index as tfDataKind, so "TFData RIP Phase" is 1. Inserting or
// reordering a name changes what a number already held by an analyser selects.
const char* const kKinds[] = {"TFData RIP Power",
                              "TFData RIP Phase",
                              "TFData RIP PS Phase",
                              "TFData RIP PS Real",
                              "TFData RIP PS Imagary",
                              "TFData RIP Kurtosis Power",
                              "TFData RIP Kurtosis PowerX",
                              "TFData RIP Kurtosis Phase",
                              "TFData RIP Kurtosis PhaseX",
                              "TFData RIP Skewness Power",
                              "TFData RIP Skewness PowerX",
                              "TFData RIP Skewness Phase",
                              "TFData RIP Skewness PhaseX",
                              "TFData RIP Standard Deviation Power",
                              "TFData RIP Standard Deviation PowerX",
                              "TFData RIP Standard Deviation Phase",
                              "TFData RIP Standard Deviation PhaseX"};

afxui::DialogTemplate makeTemplate() {
  afxui::DialogTemplate t;
  t.id = D::IDD;
  t.caption = "Advanced Settings for Time-Frequency Analysis";
  t.cx = 230;
  t.cy = 112;
  t.style = DS_MODALFRAME | DS_SHELLFONT | WS_POPUP | WS_CAPTION | WS_SYSMENU;
  t.controls = {
      check(D::IDC_FIX_SHIFT, 10, 10, 100, "Fix trigger shift"),
      check(D::IDC_ONE_TRIGGER, 120, 10, 100, "One trigger one trial"),
      check(D::IDC_MIX, 10, 28, 140, "Mix Active and Control States"),
      check(D::IDC_EDGE, 10, 46, 140, "Remove Edge Artifacts"),
      combo(D::IDC_KIND, 10, 64, 210),
      defaultButton(IDOK, 106, 90, 54, "OK"),
      button(IDCANCEL, 166, 90, 54, "Cancel"),
  };
  return t;
}

// Registers the template under IDD during static initialisation, before a dialog can be created
// from that id.
const afxui::DialogTemplateRegistration registerTemplate(makeTemplate());

}  // namespace

IMPLEMENT_DYNAMIC(CDlgTimFreqAnalyzAdvanceSettings, CDialogEx)

BEGIN_MESSAGE_MAP(CDlgTimFreqAnalyzAdvanceSettings, CDialogEx)
  ON_CBN_SELCHANGE(D::IDC_KIND, &D::OnKindChosen)
  ON_BN_CLICKED(D::IDC_MIX, &D::OnReadControls)
END_MESSAGE_MAP()

CDlgTimFreqAnalyzAdvanceSettings::CDlgTimFreqAnalyzAdvanceSettings(CWnd* parent) : CDialogEx(IDD, parent) {}

// The derived quantity has no value exchange here, only its control: its index travels through
// SetCurSel and GetCurSel. The four switches are exchanged as values.
void CDlgTimFreqAnalyzAdvanceSettings::DoDataExchange(CDataExchange* pDX) {
  CDialogEx::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_KIND, kindCombo);
  DDX_Check(pDX, IDC_FIX_SHIFT, fixTriggerShift);
  DDX_Check(pDX, IDC_ONE_TRIGGER, oneTriggerOneTrial);
  DDX_Check(pDX, IDC_MIX, mixActiveControl);
  DDX_Check(pDX, IDC_EDGE, rmvEdgeArtifact);
}

// The base call comes first because its data exchange attaches kindCombo, and the names must be in
// the list before one can be selected. A dialog made by showAdvancedSettings has no analyser yet
// at this point, so it starts at index 0 and gets the real values from the loadFromAnalyser call
// that follows.
BOOL CDlgTimFreqAnalyzAdvanceSettings::OnInitDialog() {
  CDialogEx::OnInitDialog();
  for (const char* kind : kKinds) kindCombo.AddString(kind);
  kindCombo.SetCurSel(analyser ? analyser->tfDataKind : 0);
  loadFromAnalyser();
  return TRUE;
}

bool CDlgTimFreqAnalyzAdvanceSettings::busy() {
  // An analyserBusy that was never set counts as not busy; calling an empty std::function would
  // throw.
  if (!analyserBusy || !analyserBusy()) return false;
  AfxMessageBox("A run is under way: its settings cannot change until it has ended!");
  return true;
}

// Works before the window exists too: then just the members are filled. Calling it again on a
// shown dialog replaces edits that were not confirmed with the analyser's values.
int CDlgTimFreqAnalyzAdvanceSettings::loadFromAnalyser() {
  if (analyser) {
    fixTriggerShift = analyser->fixTriggerShift;
    oneTriggerOneTrial = analyser->oneTriggerOneTrial;
    mixActiveControl = analyser->mixActiveControl;
    rmvEdgeArtifact = analyser->rmvEdgeArtifact;
    if (GetSafeHwnd()) kindCombo.SetCurSel(analyser->tfDataKind);
  }
  if (GetSafeHwnd()) UpdateData(FALSE);
  return 1;
}

void CDlgTimFreqAnalyzAdvanceSettings::OnOK() {
  if (!UpdateData(TRUE)) return;
  // The four switches reach the analyser here and nowhere else in the dialog, while the derived
  // quantity was already written by OnKindChosen. During a run the message appears and the
  // switches are not stored.
  if (analyser && !busy()) {
    analyser->fixTriggerShift = fixTriggerShift;
    analyser->oneTriggerOneTrial = oneTriggerOneTrial;
    analyser->mixActiveControl = mixActiveControl;
    analyser->rmvEdgeArtifact = rmvEdgeArtifact;
  }
  EndDialog(IDOK);
}

void CDlgTimFreqAnalyzAdvanceSettings::OnKindChosen() {
  CWaitCursor wait;
  // Picks up the check boxes first, since the UpdateData(FALSE) at the end would otherwise set
  // them back to older member values.
  if (IsWindowVisible()) UpdateData(TRUE);
  if (kindCombo.GetCount() <= 0 || kindCombo.GetCurSel() < 0 || !analyser) return;
  if (busy()) {
    // The list already shows the new choice when this handler runs, so a refused change has to be
    // turned back by hand. SetCurSel sends no CBN_SELCHANGE, so the handler is not entered again.
    kindCombo.SetCurSel(analyser->tfDataKind);
    return;
  }
  analyser->tfDataKind = kindCombo.GetCurSel();
  UpdateData(FALSE);
}

void CDlgTimFreqAnalyzAdvanceSettings::OnReadControls() { UpdateData(TRUE); }
