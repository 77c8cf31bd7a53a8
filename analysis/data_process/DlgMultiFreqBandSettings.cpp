// The multi-frequency band dialog: template, transfers with the analysis, bank builders, the
// standard band lists, stepping and the movie, and the best-contrast search.
#include "analysis/data_process/DlgMultiFreqBandSettings.h"

#include "afx/MessageBox.h"
#include "analysis/data_process/MultiFilterAnalyses.h"
#include "ui/SettingsDialogParts.h"
#include "dataset/datasetlist/ArrayMEDataSet.h"
#include "dataset/megdata/MEGDataqv.h"

#include <algorithm>

namespace {

using afxui::Control;
using D = CDlgMultiFreqBandSettings;

// Registers the dialog's layout during static initialization, then runs the dialog as an editor
// for a filter bank held by the analysis object. exchange(TRUE) copies the controls into members
// and exchange(FALSE) writes them back, while storeToAnalysis and loadFromAnalysis carry members
// to and from the analysis. Handlers that add or clear filters store first, change the bank, then
// rebuild the list and reload, so the change is made with what the user typed. The preview
// handlers step the analysis's current filter by button or by timer. m_exchanging marks the time
// when the dialog fills its own controls, so that the interval box's change message is not taken
// for typing.
const afxui::DialogTemplateRegistration registerMultiBand({
    .id = D::IDD,
    .caption = "Multiple Frequency Band Analyses",
    .cx = 639,
    .cy = 230,
    .fontName = "MS Shell Dlg",
    .fontSize = 8,
    .style = DS_SHELLFONT | WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME,
    .controls = {
        {D::IDC_ALGORITHM, Control::DropDownList, "", 7, 7, 80, 60, WS_VSCROLL},
        {D::IDC_CHECK_DATA, Control::PushButton, "Check Data...", 92, 6, 56, 14},
        {D::IDC_SETUP, Control::PushButton, "Setup Up", 152, 6, 46, 14},
        {IDC_STATIC, Control::Text, "Minimum (Hz)", 62, 26, 50, 8},
        {IDC_STATIC, Control::Text, "Maximum (Hz)", 116, 26, 50, 8},
        {D::IDC_LOW_ON, Control::CheckBox, "Low Pass", 7, 40, 50, 10},
        {D::IDC_LOW_MIN, Control::Edit, "", 62, 38, 48, 13, ES_AUTOHSCROLL},
        {D::IDC_LOW_MAX, Control::Edit, "", 116, 38, 48, 13, ES_AUTOHSCROLL},
        {D::IDC_HIGH_ON, Control::CheckBox, "High Pass", 7, 56, 50, 10},
        {D::IDC_HIGH_MIN, Control::Edit, "", 62, 54, 48, 13, ES_AUTOHSCROLL},
        {D::IDC_HIGH_MAX, Control::Edit, "", 116, 54, 48, 13, ES_AUTOHSCROLL},
        {IDC_STATIC, Control::Text, "Total Bands", 7, 73, 50, 8},
        {D::IDC_TOTAL_BANDS, Control::Edit, "", 62, 71, 48, 13, ES_AUTOHSCROLL},
        {D::IDC_RESET_BANK, Control::PushButton, "Reset Filter Bank", 7, 90, 70, 14},
        {D::IDC_ADD_MIN, Control::PushButton, "Add Band Min", 81, 90, 56, 14},
        {D::IDC_ADD_MAX, Control::PushButton, "Add Band Max", 141, 90, 56, 14},
        {D::IDC_ADD_BANK_A, Control::PushButton, "Add Multi-Band A", 7, 108, 70, 14},
        {D::IDC_ADD_BANK_B, Control::PushButton, "Add Multi-Band B", 81, 108, 70, 14},
        {D::IDC_LIST_KIND, Control::DropDownList, "", 170, 38, 90, 60, WS_VSCROLL},
        {D::IDC_BAND, Control::DropDownList, "", 170, 56, 90, 120, WS_VSCROLL},
        {IDC_STATIC, Control::GroupBox, "Multi-Filter Previewing", 7, 128, 256, 40},
        {D::IDC_MOVIE, Control::PushButton, "Start Movie", 13, 142, 50, 14},
        {D::IDC_PREVIOUS, Control::PushButton, "Previous", 67, 142, 40, 14},
        {D::IDC_NEXT, Control::PushButton, "Next", 111, 142, 40, 14},
        {D::IDC_CURRENT_ID, Control::Text, "Current ID", 155, 145, 50, 8},
        {IDC_STATIC, Control::Text, "Interval", 206, 134, 30, 8},
        {D::IDC_INTERVAL, Control::Edit, "", 206, 144, 50, 13, ES_AUTOHSCROLL},
        {D::IDC_NORMALIZE, Control::CheckBox, "Normalize Filtered Data", 7, 174, 100, 10},
        {IDC_STATIC, Control::Text, "Start", 52, 186, 40, 8},
        {IDC_STATIC, Control::Text, "End", 96, 186, 40, 8},
        {IDC_STATIC, Control::Text, "Active", 7, 198, 40, 8},
        {D::IDC_ACTIVE_START, Control::Edit, "", 52, 196, 40, 13, ES_AUTOHSCROLL},
        {D::IDC_ACTIVE_END, Control::Edit, "", 96, 196, 40, 13, ES_AUTOHSCROLL},
        {D::IDC_GET_ACTIVE, Control::PushButton, "Get Active", 140, 196, 44, 13},
        {IDC_STATIC, Control::Text, "Control", 7, 214, 40, 8},
        {D::IDC_CONTROL_START, Control::Edit, "", 52, 212, 40, 13, ES_AUTOHSCROLL},
        {D::IDC_CONTROL_END, Control::Edit, "", 96, 212, 40, 13, ES_AUTOHSCROLL},
        {D::IDC_GET_CONTROL, Control::PushButton, "Get Control", 140, 212, 44, 13},
        {D::IDC_BEST_SNR, Control::PushButton, "Best SNR", 190, 178, 44, 14},
        {IDC_STATIC, Control::Text, "HSNR ID", 190, 196, 30, 8},
        {D::IDC_BEST_INDEX, Control::Edit, "", 222, 194, 40, 13, ES_AUTOHSCROLL | ES_READONLY},
        {D::IDC_BEST_VALUE, Control::Edit, "", 222, 210, 40, 13, ES_AUTOHSCROLL | ES_READONLY},
        {D::IDC_BANK_LIST, Control::ListView, "", 270, 7, 362, 216, LVS_REPORT | LVS_SHOWSELALWAYS},
    }});

// These texts are also lookup keys: the combo's text goes to CMEGFilter::getStdBandPassFilter, so
// a changed label must still be one that function knows.
const char* const kFirstBands[] = {"Infra-slow < 0.1 Hz", "Slow 0.1-1 Hz", "Delta 1-4 Hz",
                                   "Theta 4-8 Hz",        "Alpha 8-13 Hz", "Beta 13-30 Hz"};
// Added after the gamma entries, which are the part of the list that depends on the chosen kind.
const char* const kLastBands[] = {"Spike 14-70 Hz", "Ripple 80-250 Hz", "Fast Ripple 250-500 Hz", "HFOs 80-600 Hz",
                                  "VHFOs > 600 Hz"};

}  // namespace

IMPLEMENT_DYNAMIC(CListMFreqSettings, CListCtrl)
BEGIN_MESSAGE_MAP(CListMFreqSettings, CListCtrl)
END_MESSAGE_MAP()

IMPLEMENT_DYNAMIC(CDlgMultiFreqBandSettings, CDialog)

BEGIN_MESSAGE_MAP(CDlgMultiFreqBandSettings, CDialog)
  ON_CBN_SELCHANGE(CDlgMultiFreqBandSettings::IDC_ALGORITHM, &CDlgMultiFreqBandSettings::OnAlgorithmChange)
  ON_BN_CLICKED(CDlgMultiFreqBandSettings::IDC_CHECK_DATA, &CDlgMultiFreqBandSettings::OnCheckData)
  ON_BN_CLICKED(CDlgMultiFreqBandSettings::IDC_SETUP, &CDlgMultiFreqBandSettings::OnSetup)
  ON_BN_CLICKED(CDlgMultiFreqBandSettings::IDC_RESET_BANK, &CDlgMultiFreqBandSettings::OnResetBank)
  ON_BN_CLICKED(CDlgMultiFreqBandSettings::IDC_ADD_MIN, &CDlgMultiFreqBandSettings::OnAddMin)
  ON_BN_CLICKED(CDlgMultiFreqBandSettings::IDC_ADD_MAX, &CDlgMultiFreqBandSettings::OnAddMax)
  ON_BN_CLICKED(CDlgMultiFreqBandSettings::IDC_ADD_BANK_A, &CDlgMultiFreqBandSettings::OnAddBankA)
  ON_BN_CLICKED(CDlgMultiFreqBandSettings::IDC_ADD_BANK_B, &CDlgMultiFreqBandSettings::OnAddBankB)
  ON_CBN_SELCHANGE(CDlgMultiFreqBandSettings::IDC_LIST_KIND, &CDlgMultiFreqBandSettings::OnListKindChange)
  ON_CBN_SELCHANGE(CDlgMultiFreqBandSettings::IDC_BAND, &CDlgMultiFreqBandSettings::OnBandChange)
  ON_BN_CLICKED(CDlgMultiFreqBandSettings::IDC_PREVIOUS, &CDlgMultiFreqBandSettings::OnPrevious)
  ON_BN_CLICKED(CDlgMultiFreqBandSettings::IDC_NEXT, &CDlgMultiFreqBandSettings::OnNext)
  ON_BN_CLICKED(CDlgMultiFreqBandSettings::IDC_MOVIE, &CDlgMultiFreqBandSettings::OnMovie)
  ON_WM_TIMER()
  ON_EN_CHANGE(CDlgMultiFreqBandSettings::IDC_INTERVAL, &CDlgMultiFreqBandSettings::OnIntervalChange)
  ON_BN_CLICKED(CDlgMultiFreqBandSettings::IDC_NORMALIZE, &CDlgMultiFreqBandSettings::OnReadControls)
  ON_BN_CLICKED(CDlgMultiFreqBandSettings::IDC_GET_ACTIVE, &CDlgMultiFreqBandSettings::OnGetActive)
  ON_BN_CLICKED(CDlgMultiFreqBandSettings::IDC_GET_CONTROL, &CDlgMultiFreqBandSettings::OnGetControl)
  ON_BN_CLICKED(CDlgMultiFreqBandSettings::IDC_BEST_SNR, &CDlgMultiFreqBandSettings::OnBestSnr)
  ON_WM_SIZE()
END_MESSAGE_MAP()

CDlgMultiFreqBandSettings::CDlgMultiFreqBandSettings(CWnd* parent) : CDialog(IDD, parent) {}

// Destroys the window while the derived object and its members are still whole. Left to the base
// destructor, the window would outlive the lists, combos and image lists that are attached to it.
CDlgMultiFreqBandSettings::~CDlgMultiFreqBandSettings() { DestroyWindow(); }

// The DDX_Control lines attach the member controls to their windows, so the combos and the list
// can be used only after the first exchange. In MFC a read stops at the first box whose text does
// not parse, and members listed below that box then keep their former values.
void CDlgMultiFreqBandSettings::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_ALGORITHM, algorithmCombo);
  DDX_Control(pDX, IDC_BANK_LIST, bankList);
  DDX_Control(pDX, IDC_MOVIE, movieButton);
  DDX_Control(pDX, IDC_LIST_KIND, listKindCombo);
  DDX_Control(pDX, IDC_BAND, bandCombo);
  DDX_Check(pDX, IDC_LOW_ON, lowPassOn);
  DDX_Text(pDX, IDC_LOW_MIN, lowPassMinHz);
  DDX_Text(pDX, IDC_LOW_MAX, lowPassMaxHz);
  DDX_Check(pDX, IDC_HIGH_ON, highPassOn);
  DDX_Text(pDX, IDC_HIGH_MIN, highPassMinHz);
  DDX_Text(pDX, IDC_HIGH_MAX, highPassMaxHz);
  DDX_Text(pDX, IDC_TOTAL_BANDS, totalBands);
  DDX_Text(pDX, IDC_INTERVAL, intervalMs);
  DDX_Text(pDX, IDC_CURRENT_ID, currentIdText);
  DDX_Check(pDX, IDC_NORMALIZE, normalizeOn);
  DDX_Text(pDX, IDC_ACTIVE_START, activeStart);
  DDX_Text(pDX, IDC_ACTIVE_END, activeEnd);
  DDX_Text(pDX, IDC_CONTROL_START, controlStart);
  DDX_Text(pDX, IDC_CONTROL_END, controlEnd);
  DDX_Text(pDX, IDC_BEST_INDEX, bestIndex);
  DDX_Text(pDX, IDC_BEST_VALUE, bestValue);
}

// The analysis pointer has to be set before the window is created for the bank to show at once;
// otherwise the list starts empty and fills at a later refillBankList.
BOOL CDlgMultiFreqBandSettings::OnInitDialog() {
  // Writing the interval box raises its change message, and OnIntervalChange would answer by
  // reading the controls back while they are still being filled. The flag stays set until the last
  // combo is ready.
  m_exchanging = true;
  // This runs the first exchange and attaches the member controls, so it has to come before the
  // combo and list calls below.
  CDialog::OnInitDialog();
  SetIcon(afxui::loadIcon(3248), TRUE);
  algorithmCombo.ResetContent();
  algorithmCombo.AddString("Basic");
  algorithmCombo.AddString("Butterworth");
  // Index 1 is Butterworth. It is a starting display that loadFromAnalysis replaces with the
  // analysis's own choice.
  algorithmCombo.SetCurSel(1);
  bankList.dialog = this;
  m_large.Create(32, 32, ILC_COLOR32, 2, 2);
  m_small.Create(16, 16, ILC_COLOR32, 2, 2);
  // The same icon is added twice to both lists, giving image indexes 0 and 1. The rows made by
  // refillBankList use index 0.
  for (CImageList* images : {&m_large, &m_small}) {
    images->Add(afxui::loadIcon(3248));
    images->Add(afxui::loadIcon(3248));
  }
  bankList.largeImages = &m_large;
  bankList.smallImages = &m_small;
  bankList.SetImageList(&m_large, LVSIL_NORMAL);
  bankList.SetImageList(&m_small, LVSIL_SMALL);
  bankList.SetExtendedStyle(bankList.GetExtendedStyle() | LVS_EX_ONECLICKACTIVATE | LVS_EX_TRACKSELECT);
  const char* const columns[] = {"Name", "HP Enable", "HP value", "LP Enable", "LP value"};
  // The columns must exist before refillBankList writes sub-items 1 to 4, and their order here
  // fixes what those numbers mean: 1 and 2 are the high pass, 3 and 4 the low pass.
  for (int i = 0; i < 5; ++i) bankList.InsertColumn(i, columns[i], LVCFMT_LEFT, 90);
  refillBankList();
  listKindCombo.ResetContent();
  for (const char* kind : {"Standard", "MultiFreq No 60Hz", "MultiFreq No 50Hz"}) listKindCombo.AddString(kind);
  listKindCombo.SetCurSel(0);
  fillStdBandCombo(0);
  m_exchanging = false;
  return TRUE;
}

// Hands m_exchanging to the shared helper; it is the same flag OnIntervalChange tests before
// acting.
BOOL CDlgMultiFreqBandSettings::exchange(BOOL save) { return settingsparts::exchange(*this, m_exchanging, save); }

int CDlgMultiFreqBandSettings::loadFromAnalysis() {
  // With a dataset list set, the dataset is fetched anew on every load, so a pointer assigned by
  // the owner lasts only while datasetList is null.
  if (datasetList) dataset = datasetList->getSessionData(-1);
  if (!analysis || !dataset) return 0;
  lowPassOn = analysis->lowPassOn;
  highPassOn = analysis->highPassOn;
  lowPassMinHz = analysis->lowPassMinHz;
  lowPassMaxHz = analysis->lowPassMaxHz;
  highPassMinHz = analysis->highPassMinHz;
  highPassMaxHz = analysis->highPassMaxHz;
  totalBands = analysis->totalBands;
  normalizeOn = analysis->normalizeOn;
  activeStart = analysis->activeStart;
  activeEnd = analysis->activeEnd;
  // The combo index is the algorithm value itself: 0 is Basic, 1 is Butterworth. Selecting by code
  // sends no selection-change message, so OnAlgorithmChange does not run from here.
  algorithmCombo.SetCurSel(analysis->algorithm);
  // Only the members were changed so far; this makes them visible. The interval and the control
  // window are not loaded above, so the boxes show what those members already hold.
  exchange(FALSE);
  return 1;
}

int CDlgMultiFreqBandSettings::storeToAnalysis() {
  // Reads the controls even when there is no analysis, so the members are refreshed although the
  // call then answers 0. The algorithm is not copied below because OnAlgorithmChange writes it
  // directly, and the control window is passed on by OnBestSnr.
  exchange(TRUE);
  if (!analysis) return 0;
  analysis->lowPassOn = lowPassOn;
  analysis->highPassOn = highPassOn;
  analysis->lowPassMinHz = lowPassMinHz;
  analysis->lowPassMaxHz = lowPassMaxHz;
  analysis->highPassMinHz = highPassMinHz;
  analysis->highPassMaxHz = highPassMaxHz;
  analysis->totalBands = totalBands;
  analysis->normalizeOn = normalizeOn;
  analysis->activeStart = activeStart;
  analysis->activeEnd = activeEnd;
  return 1;
}

// Clears the list and builds it again from the bank, so rows never have to be matched with filters
// that were added or removed. Without an analysis the list just stays empty, and the answer is 1
// either way.
int CDlgMultiFreqBandSettings::refillBankList() {
  if (!bankList.DeleteAllItems()) AfxMessageBox("Clean all items error");
  if (analysis) {
    bankList.bank = &analysis->filters;
    bankList.analysis = analysis;
    // The count is asked again on each pass. A null entry is skipped but still uses up its number.
    for (INT64 i = 0; i < analysis->checkMutltiFilter(); ++i) {
      CMEGFilterqv* f = analysis->filterAt(i);
      if (!f) continue;
      CString name;
      // The number after the colon is the filter's index in the bank, not its row. With entry 1
      // null, the names end in :0 and :2.
      name.Format("%s:%d", f->getCurrentFilterName(), static_cast<int>(i));
      // A failed insertion or sub-item update ends this filter's row; the later filters get theirs.
      const int row = bankList.InsertItem(static_cast<int>(i), name, 0);
      if (row < 0) continue;
      // Keeps the row the control reported instead of i, because the two can differ once an entry
      // has been skipped.
      f->listRow = row;
      CString hp, lp;
      hp.Format("%0.6f", f->settings.highPassHz);
      lp.Format("%0.6f", f->settings.lowPassHz);
      if (!bankList.SetItemText(row, 1, f->settings.highPassOn ? "Yes" : "No") || !bankList.SetItemText(row, 2, hp) ||
          !bankList.SetItemText(row, 3, f->settings.lowPassOn ? "Yes" : "No") || !bankList.SetItemText(row, 4, lp))
        continue;
    }
  }
  // The flags are ORed onto the present style, so repeated refills leave the result unchanged and
  // the style set in OnInitDialog is kept.
  bankList.SetExtendedStyle(bankList.GetExtendedStyle() | LVS_EX_FULLROWSELECT | LVS_EX_TWOCLICKACTIVATE |
                            LVS_EX_TRACKSELECT);
  return 1;
}

// Fills the combo with 6 low bands, the gamma part and 5 high bands: 13 entries for kinds 1 and 2,
// 12 for any other value. The kind is the index in listKindCombo.
int CDlgMultiFreqBandSettings::fillStdBandCombo(int kind) {
  bandCombo.ResetContent();
  for (const char* b : kFirstBands) bandCombo.AddString(b);
  // Both split kinds leave a gap around the mains frequency: kind 1 skips 55-65 Hz, kind 2 skips
  // 45-55 Hz.
  if (kind == 1) {
    bandCombo.AddString("Low GammaP60 30-55 Hz");
    bandCombo.AddString("High GammaP60 65-90 Hz");
  } else if (kind == 2) {
    bandCombo.AddString("Low GammaP50 30-45 Hz");
    bandCombo.AddString("High GammaP50 55-90 Hz");
  } else {
    bandCombo.AddString("Gamma 30-90 Hz");
  }
  for (const char* b : kLastBands) bandCombo.AddString(b);
  // Index 4 is "Alpha 8-13 Hz" for every kind, as the first six entries do not vary. Selecting it
  // by code sends no message, so OnBandChange does not add that band to the bank.
  bandCombo.SetCurSel(4);
  return 1;
}

// Writes the choice straight to the analysis, without waiting for a storeToAnalysis.
void CDlgMultiFreqBandSettings::OnAlgorithmChange() {
  const int selection = algorithmCombo.GetCurSel();
  if (selection < 0 || algorithmCombo.GetCount() < 2 || !analysis) return;
  if (selection == 0 || selection == 1)
    analysis->algorithm = selection;
  else
    AfxMessageBox("The filtering method has not been implementd!");
}

// The typed values are not stored first: after initFilter the dialog is reloaded, and the
// analysis's values replace edits that were not yet stored.
void CDlgMultiFreqBandSettings::OnCheckData() {
  if (analysis) analysis->initFilter();
  loadFromAnalysis();
}

void CDlgMultiFreqBandSettings::OnSetup() {
  if (analysis) analysis->setupFilter();
  loadFromAnalysis();
}

// Common path of the bank buttons. The order matters: the builder must see the ranges and band
// count just typed, and the list and boxes must be refreshed after it, since it may have changed
// both. Without an analysis the controls are read and nothing else happens.
template <class Build>
void CDlgMultiFreqBandSettings::build(Build b) {
  storeToAnalysis();
  if (!analysis) return;
  b(*analysis);
  refillBankList();
  loadFromAnalysis();
}

void CDlgMultiFreqBandSettings::OnResetBank() {
  build([](CMultiFilterAnalysesqv& a) { a.cleanMegFilter(); });
}
void CDlgMultiFreqBandSettings::OnAddMin() {
  build([](CMultiFilterAnalysesqv& a) { a.addMultiFiltBandMin(); });
}
void CDlgMultiFreqBandSettings::OnAddMax() {
  build([](CMultiFilterAnalysesqv& a) { a.addMultiFiltBandMax(); });
}
void CDlgMultiFreqBandSettings::OnAddBankA() {
  build([](CMultiFilterAnalysesqv& a) { a.addMultiFiltBankA(); });
}
void CDlgMultiFreqBandSettings::OnAddBankB() {
  build([](CMultiFilterAnalysesqv& a) { a.addMultiFiltBankB(); });
}

void CDlgMultiFreqBandSettings::OnListKindChange() {
  storeToAnalysis();
  const int kind = listKindCombo.GetCurSel();
  if (kind < 0 || listKindCombo.GetCount() < 2 || !analysis) return;
  // The band combo is refilled before the question, so answering No still leaves the new kind's
  // bands to be picked one at a time through OnBandChange.
  fillStdBandCombo(kind);
  if (AfxMessageBox("Add all filters?", MB_YESNO) != IDYES) return;
  if (bandCombo.GetCount() >= 2) {
    // Takes each entry by its text, so kind 1 looks up 13 bands. A name that is not found is
    // reported and the loop goes on with the next one.
    for (int i = 0; i < bandCombo.GetCount(); ++i) {
      CString name;
      bandCombo.GetLBText(i, name);
      int highOn = 0, lowOn = 0;
      double highHz = 0, lowHz = 0;
      if (CMEGFilter::getStdBandPassFilter(name, highOn, lowOn, highHz, lowHz))
        analysis->addBandPass(highOn, lowOn, highHz, lowHz);
      else
        AfxMessageBox("Can't find standard band pass filters");
    }
  }
  refillBankList();
  loadFromAnalysis();
}

// Picking a band adds it to the bank at once; there is no separate add button. An unknown name is
// reported and leaves the bank and the list as they were.
void CDlgMultiFreqBandSettings::OnBandChange() {
  storeToAnalysis();
  const int selection = bandCombo.GetCurSel();
  if (selection < 0 || bandCombo.GetCount() < 2 || !analysis) {
    loadFromAnalysis();
    return;
  }
  CString name;
  bandCombo.GetLBText(selection, name);
  int highOn = 0, lowOn = 0;
  double highHz = 0, lowHz = 0;
  if (!CMEGFilter::getStdBandPassFilter(name, highOn, lowOn, highHz, lowHz)) {
    AfxMessageBox("Can't find standard band pass filters");
    return;
  }
  analysis->addBandPass(highOn, lowOn, highHz, lowHz);
  refillBankList();
  loadFromAnalysis();
}

// Changes only the member text. The callers follow it with exchange(FALSE), which puts it on
// screen.
void CDlgMultiFreqBandSettings::showCurrentId() {
  if (analysis) currentIdText.Format("Current ID:%I64d", analysis->currentIndex);
}

void CDlgMultiFreqBandSettings::OnPrevious() {
  // Reading first keeps what the user has typed, because the exchange(FALSE) at the end rewrites
  // the boxes from the members.
  exchange(TRUE);
  if (!analysis) return;
  analysis->currentIndex -= 1;
  analysis->filterCurrent();
  // Formatted after filterCurrent, so the text shows the index as that call left it.
  showCurrentId();
  exchange(FALSE);
}

void CDlgMultiFreqBandSettings::OnNext() {
  exchange(TRUE);
  if (!analysis) return;
  // Unlike OnPrevious, the move to the next index is left to the analysis; the movie timer uses
  // the same call.
  analysis->filterNext();
  showCurrentId();
  exchange(FALSE);
}

void CDlgMultiFreqBandSettings::OnMovie() {
  // Also reads the interval box, so the timer below starts with the value now shown there.
  storeToAnalysis();
  if (movieRunning) {
    KillTimer(kMovieTimer);
    movieRunning = 0;
  } else {
    // An interval of 0 or less becomes 1 ms before the cast, which would turn a negative number
    // into a huge unsigned one. Windows itself raises periods under 10 ms to 10 ms.
    movieTimer = SetTimer(kMovieTimer, static_cast<UINT>(std::max<INT64>(intervalMs, 1)));
    movieRunning = 1;
  }
  movieButton.SetWindowText(movieRunning ? "Stop Movie" : "Play Movie");
}

// One tick is one OnNext step. Timers with another id go to the base class.
void CDlgMultiFreqBandSettings::OnTimer(UINT_PTR id) {
  if (id != kMovieTimer) {
    CDialog::OnTimer(id);
    return;
  }
  // The movie rewrites the boxes on every tick, so text being typed is read first or it would be
  // lost within one interval.
  exchange(TRUE);
  if (analysis && analysis->dataset) {
    analysis->filterNext();
    showCurrentId();
    exchange(FALSE);
    movieButton.SetWindowText(movieRunning ? "Stop Movie" : "Play Movie");
  } else {
    // With the analysis or its dataset gone, the movie ends itself and resets the flag and
    // caption, so that the next press of the button starts it again.
    KillTimer(kMovieTimer);
    movieRunning = 0;
    movieButton.SetWindowText("Play Movie");
  }
}

void CDlgMultiFreqBandSettings::OnIntervalChange() {
  // The box also sends this message when the dialog writes it. Acting on that would restart the
  // timer without any input from the user.
  if (m_exchanging) return;
  exchange(TRUE);
  // A running movie takes the new period with each keystroke: typing 250 into an empty box
  // restarts the timer with 2, 25 and then 250. A stopped movie only has its member updated.
  if (movieRunning) {
    KillTimer(kMovieTimer);
    movieTimer = SetTimer(kMovieTimer, static_cast<UINT>(std::max<INT64>(intervalMs, 1)));
  }
}

void CDlgMultiFreqBandSettings::OnReadControls() { exchange(TRUE); }

// Without a current trial the typed window stays as it is. A fetched one reaches the analysis with
// the next storeToAnalysis or OnBestSnr.
void CDlgMultiFreqBandSettings::OnGetActive() {
  exchange(TRUE);
  if (dataset && dataset->getCurrentTrialPt()) dataset->getSelect(activeStart, activeEnd);
  exchange(FALSE);
}

void CDlgMultiFreqBandSettings::OnGetControl() {
  exchange(TRUE);
  if (dataset && dataset->getCurrentTrialPt()) dataset->getSelect(controlStart, controlEnd);
  exchange(FALSE);
}

// Passes both time windows to the analysis and searches on the dialog's own thread, so movie ticks
// and clicks wait until it returns. The other settings are not stored here.
void CDlgMultiFreqBandSettings::OnBestSnr() {
  CWaitCursor wait;
  exchange(TRUE);
  if (!analysis) return;
  analysis->activeStart = activeStart;
  analysis->activeEnd = activeEnd;
  analysis->controlStart = controlStart;
  analysis->controlEnd = controlEnd;
  bestIndex = analysis->findFilter4BestSNR();
  // Read after the search has returned, so that the value belongs to the index on the line above.
  bestValue = analysis->bestValue;
  exchange(FALSE);
}

void CDlgMultiFreqBandSettings::OnSize(UINT type, int cx, int cy) {
  CDialog::OnSize(type, cx, cy);
  // Size messages can arrive while the window is being created, before the first exchange has
  // attached the list.
  if (!bankList.GetSafeHwnd()) return;
  // The list takes the client's width and height less 10; its top-left corner stays.
  bankList.SetWindowPos(nullptr, 0, 0, cx - 10, cy - 10, SWP_NOMOVE | SWP_NOZORDER);
}
