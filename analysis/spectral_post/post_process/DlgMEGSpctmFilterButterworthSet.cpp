// "Butterworth Filter  Settings".
#include "analysis/spectral_post/post_process/DlgMEGSpctmFilterButterworthSet.h"

#include "afx/MessageBox.h"
#include "analysis/spectral_post/post_process/SpctmFilterDialogShare.h"
#include "dataset/datasetlist/ArrayMEDataSet.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/spectrum/SpctmTrial.h"
#include "dataset/trial/MDTrialqv.h"

namespace {

using D = CDlgMEGSpctmFilterButterworthSet;
using namespace spctmfilterdlg;

// A radio group starts at the button with WS_GROUP, and DDX_Radio numbers the buttons from there.
// Their order is therefore part of the data: 60 Hz, 50 Hz and Other are 0, 1 and 2 in
// m_powerChoice. Moving a radio or its WS_GROUP changes what a stored choice means.
afxui::DialogTemplate makeTemplate() {
  afxui::DialogTemplate t;
  t.id = D::IDD;
  t.caption = "Butterworth Filter  Settings";
  // The size is in dialog units, and the rows keep a margin of 7: the Exit button starts at 239
  // and is 54 wide, which ends at 293 of 300.
  t.cx = 300;
  t.cy = 224;
  t.style = DS_MODALFRAME | DS_SHELLFONT | WS_POPUP | WS_CAPTION | WS_SYSMENU;
  // Each pair of edges and the power-line stage have their labels above their edits.
  t.controls = {
      radio(D::IDC_CLASSIC, 7, 7, 45, "Classic", WS_GROUP),
      radio(D::IDC_HIGH_PERFORMANCE, 55, 7, 70, "High Performace"),
      radio(D::IDC_HIGH_QUALITY, 128, 7, 60, "High Quality"),
      check(D::IDC_LOW_PASS, 7, 25, 60, "Low Pass"),       edit(D::IDC_LOW_HZ, 70, 23, 50),
      text(D::IDC_LOW_STATIC, 125, 25, 80, ""),
      check(D::IDC_HIGH_PASS, 7, 41, 60, "High Pass"),     edit(D::IDC_HIGH_HZ, 70, 39, 50),
      text(D::IDC_HIGH_STATIC, 125, 41, 80, ""),
      text(-1, 70, 55, 50, "Low Edge (Hz)"),               text(-1, 125, 55, 50, "High Edge(Hz)"),
      check(D::IDC_BAND_PASS, 7, 67, 60, "Band Pass"),     edit(D::IDC_BAND_LOW, 70, 65, 50),
      edit(D::IDC_BAND_HIGH, 125, 65, 50),
      text(-1, 70, 79, 50, "Low Edge"),                    text(-1, 125, 79, 50, "High Edge"),
      check(D::IDC_NOTCH, 7, 91, 60, "Notch"),
      edit(D::IDC_NOTCH_LOW, 70, 89, 50),                  edit(D::IDC_NOTCH_HIGH, 125, 89, 50),
      text(-1, 70, 103, 50, "Center(Hz)"),                 text(-1, 125, 103, 50, "Width (Hz)"),
      text(-1, 180, 103, 40, "Harmonic"),
      check(D::IDC_POWER, 7, 115, 60, "Power  Noise"),     edit(D::IDC_POWER_CENTRE, 70, 113, 50),
      edit(D::IDC_POWER_WIDTH, 125, 113, 50),              edit(D::IDC_HARMONICS, 180, 113, 30),
      radio(D::IDC_60HZ, 70, 129, 40, "60 Hz", WS_GROUP),
      radio(D::IDC_50HZ, 113, 129, 40, "50 Hz"),
      radio(D::IDC_OTHER, 156, 129, 40, "Other"),
      check(D::IDC_DC, 7, 147, 70, "Apply DC-Offset"),
      radio(D::IDC_WHOLE_TRIAL, 80, 147, 50, "Whole trial", WS_GROUP),
      radio(D::IDC_RANGE, 133, 147, 40, "Range"),
      edit(D::IDC_RANGE_BEGIN, 80, 161, 50),               text(D::IDC_BEGIN_STATIC, 80, 175, 50, ""),
      edit(D::IDC_RANGE_END, 135, 161, 50),                text(D::IDC_END_STATIC, 135, 175, 50, ""),
      check(D::IDC_ALL_TRIALS, 7, 189, 50, "All Trials"),
      check(D::IDC_LOAD_RAW, 60, 189, 65, "Load Raw Data"),
      button(D::IDC_GET_DATA, 130, 187, 50, "Get Data"),
      button(D::IDC_DEFAULT, 7, 205, 50, "Default"),
      button(D::IDC_DESIGN, 62, 205, 50, "Design"),
      {D::IDC_START, Control::PushButton, "Start", 180, 205, 54, 14, WS_TABSTOP},
      {IDOK, Control::DefPushButton, "Exit", 239, 205, 54, 14, WS_TABSTOP},
  };
  return t;
}

// Registered during static initialization, before a dialog is built from IDD at run time.
const afxui::DialogTemplateRegistration registerTemplate(makeTemplate());

}  // namespace

IMPLEMENT_DYNAMIC(CDlgMEGSpctmFilterButterworthSet, CDialogEx)

BEGIN_MESSAGE_MAP(CDlgMEGSpctmFilterButterworthSet, CDialogEx)
  ON_BN_CLICKED(D::IDC_START, &D::OnStart)
  ON_BN_CLICKED(D::IDC_DESIGN, &D::OnDesign)
  ON_BN_CLICKED(D::IDC_GET_DATA, &D::OnGetData)
  ON_BN_CLICKED(D::IDC_60HZ, &D::On60Hz)
  ON_BN_CLICKED(D::IDC_50HZ, &D::On50Hz)
  ON_BN_CLICKED(D::IDC_OTHER, &D::OnRedisplay)
END_MESSAGE_MAP()

CDlgMEGSpctmFilterButterworthSet::CDlgMEGSpctmFilterButterworthSet(CWnd* parent) : CDialogEx(IDD, parent) {}

// One list serves both directions: UpdateData(TRUE) moves controls into members and
// UpdateData(FALSE) members into controls. No ranges are checked here; frequencies and widths are
// brought within limits by holdInLimits.
void CDlgMEGSpctmFilterButterworthSet::DoDataExchange(CDataExchange* pDX) {
  CDialogEx::DoDataExchange(pDX);
  DDX_Radio(pDX, IDC_CLASSIC, m_quality);
  DDX_Radio(pDX, IDC_60HZ, m_powerChoice);
  DDX_Radio(pDX, IDC_WHOLE_TRIAL, m_rangeMode);
  DDX_Check(pDX, IDC_LOW_PASS, m_lowOn);
  DDX_Check(pDX, IDC_HIGH_PASS, m_highOn);
  DDX_Check(pDX, IDC_BAND_PASS, m_bandOn);
  DDX_Check(pDX, IDC_NOTCH, m_notchOn);
  DDX_Check(pDX, IDC_POWER, m_powerOn);
  DDX_Text(pDX, IDC_LOW_HZ, m_lowHz);
  DDX_Text(pDX, IDC_HIGH_HZ, m_highHz);
  DDX_Text(pDX, IDC_BAND_LOW, m_bandLow);
  DDX_Text(pDX, IDC_BAND_HIGH, m_bandHigh);
  DDX_Text(pDX, IDC_NOTCH_LOW, m_notchLow);
  DDX_Text(pDX, IDC_NOTCH_HIGH, m_notchHigh);
  DDX_Text(pDX, IDC_POWER_CENTRE, m_powerCentre);
  DDX_Text(pDX, IDC_POWER_WIDTH, m_powerWidth);
  DDX_Text(pDX, IDC_HARMONICS, m_harmonics);
  DDX_Check(pDX, IDC_DC, m_dc);
  DDX_Text(pDX, IDC_RANGE_BEGIN, m_rangeBegin);
  DDX_Text(pDX, IDC_RANGE_END, m_rangeEnd);
  DDX_Check(pDX, IDC_ALL_TRIALS, m_allTrials);
  DDX_Check(pDX, IDC_LOAD_RAW, m_loadRaw);
}

// The base OnOK is not called, as it would end the dialog. The window is only hidden, so the
// object and its settings stay available for the next showing.
void CDlgMEGSpctmFilterButterworthSet::OnOK() {
  UpdateData(TRUE);
  applyToFilter();
  ShowWindow(SW_HIDE);
}

// Once this returns true, callers use m_pFilter, m_pMEGData and m_pSpctmTrial without testing
// them, so it has to run before any code that needs them.
bool CDlgMEGSpctmFilterButterworthSet::takeData() { return spctmfilterdlg::takeData(*this); }

// Works on the members only: callers first read the controls or load settings, and afterwards
// write the members back with UpdateData(FALSE).
void CDlgMEGSpctmFilterButterworthSet::holdInLimits(bool notchHighAsWidth) {
  CDigitFiltCoefMak01Butterworth02ctfqv& b = m_pFilter->m_butterworth;
  // Has to come first, because the limits depend on the sampling rate and the corrections and the
  // statics below use them.
  b.initCtfButterworthFilter4SmplRate(m_rate);
  b.correctFilterRange(m_lowHz);
  b.correctFilterRange(m_highHz);
  b.correctFilterRange(m_bandLow);
  b.correctFilterRange(m_bandHigh);
  b.correctFilterRange(m_notchLow);
  if (notchHighAsWidth) {
    b.correctFilterWidth(m_notchHigh);
  } else {
    b.correctFilterRange(m_notchHigh);
    b.correctFilterRange(m_powerCentre);
  }
  b.correctFilterWidth(m_powerWidth);
  // The members are already corrected here; only the statics need a window, so refresh() can also
  // run before one exists.
  if (!GetSafeHwnd()) return;
  CString s;
  s.Format("%f Hz", b.freqMax);
  SetDlgItemText(IDC_LOW_STATIC, s);
  s.Format("%f Hz", b.freqMin);
  SetDlgItemText(IDC_HIGH_STATIC, s);
}

void CDlgMEGSpctmFilterButterworthSet::holdRange() {
  // Time points count from 0, so 200 points give 199 as the last. m_pSpctmTrial must have been set
  // by takeData().
  const INT64 last = m_pSpctmTrial->m_timePt - 1;
  if (m_rangeBegin < 0) m_rangeBegin = 0;
  if (m_rangeEnd > 0) m_rangeEnd = last;
  if (!GetSafeHwnd()) return;
  CString s;
  s.Format("%d Point", 0);
  SetDlgItemText(IDC_BEGIN_STATIC, s);
  s.Format("%lld Point", static_cast<long long>(last));
  SetDlgItemText(IDC_END_STATIC, s);
}

// The order matters: settings are loaded into the members, the members are brought within limits,
// and only then are they shown. Without spectra it returns 0 before writing any control.
int CDlgMEGSpctmFilterButterworthSet::refresh() {
  if (!takeData()) return 0;
  const CFilterDcLtSettingqv& s = m_pFilter->m_setting;
  spctmfilterdlg::filtersFrom(*this, s);
  // A choice outside the three radios shows as "Other".
  m_powerChoice = s.powerLineChoice < 0 || s.powerLineChoice > 2 ? 2 : s.powerLineChoice;
  spctmfilterdlg::offsetFrom(*this, s);
  // The values within the designer's limits for the rows' rate.
  holdInLimits(false);
  holdRange();
  if (GetSafeHwnd()) UpdateData(FALSE);
  return 1;
}

// Brings what was typed within the limits for the current rate and shows the result. Coefficients
// are not computed here; start() does that from the settings that applyToFilter stores.
void CDlgMEGSpctmFilterButterworthSet::OnDesign() {
  if (GetSafeHwnd() && !UpdateData(TRUE)) return;
  if (!takeData()) return;
  holdInLimits(true);
  UpdateData(FALSE);
}

// Recomputes the current trial's spectra and then shows the filter settings held by the dataset,
// where refresh() shows those of m_pFilter. They reach m_pFilter only with the next Start or Exit.
void CDlgMEGSpctmFilterButterworthSet::OnGetData() {
  if (GetSafeHwnd() && !UpdateData(TRUE)) return;
  if (!takeData()) return;
  if (CMDTrialqv* trial = m_pMEGData->getCurrentTrialPt())
    m_pMEGData->computTrialSpctmAllClassDataType(trial, false, false, false, false);
  // Taken again because the computation may have changed the spectra, and the limits and range
  // below depend on their rate and length.
  takeData();
  const CFilterDcLtSettingqv& s = *m_pMEGData->getFilterDcLtSettingqv();
  spctmfilterdlg::filtersFrom(*this, s);
  m_powerChoice = s.powerLineChoice < 0 || s.powerLineChoice > 2 ? 2 : s.powerLineChoice;
  spctmfilterdlg::offsetFrom(*this, s);
  holdInLimits(true);
  holdRange();
  UpdateData(FALSE);
}

// The controls are read first because UpdateData(FALSE) rewrites all of them: without the read,
// values typed since the last exchange would be lost. If a field can't be read, nothing is
// changed.
void CDlgMEGSpctmFilterButterworthSet::On60Hz() {
  if (!UpdateData(TRUE)) return;
  m_powerCentre = 60;
  UpdateData(FALSE);
}

void CDlgMEGSpctmFilterButterworthSet::On50Hz() {
  if (!UpdateData(TRUE)) return;
  m_powerCentre = 50;
  UpdateData(FALSE);
}

void CDlgMEGSpctmFilterButterworthSet::OnRedisplay() {
  if (UpdateData(TRUE)) UpdateData(FALSE);
}

// Called by Exit and Start to pass the members on. Without a filter or spectra it returns quietly
// and the stored settings stay as they were.
void CDlgMEGSpctmFilterButterworthSet::applyToFilter() {
  if (!m_pFilter || !takeData()) return;
  CFilterDcLtSettingqv& s = m_pFilter->m_setting;
  // Marks the settings as belonging to the Butterworth filter; the moving-average dialog stores 0
  // here.
  s.filterAlgorithm = 1;
  s.sampleRateHz = m_rate;
  s.totalSamples = m_pSpctmTrial->m_timePt;
  spctmfilterdlg::filtersTo(*this, s);
  spctmfilterdlg::offsetTo(*this, s);
}

// Runs the filter in this call on the interface thread and returns the filter's result, or 0 when
// the run can't begin or there is nothing to do. From the successful claim on, the code has to
// reach setProcessing(0), so an early return added in between would leave the dataset marked as
// busy.
int CDlgMEGSpctmFilterButterworthSet::start() {
  if (GetSafeHwnd() && !UpdateData(TRUE)) return 0;
  // A dataset that is being processed is not read: its current trial may be changing.
  CMEGDataqv* listed = m_pDataSetList ? m_pDataSetList->getSessionData(m_pDataSetList->getCurrentID()) : nullptr;
  if (listed && listed->getProcessing()) {
    AfxMessageBox("The dataset is being processed: try again when it has finished!");
    return 0;
  }
  if (!takeData()) return 0;
  // The earlier test only looked at the flag; this call takes it, and a refusal means that another
  // run holds the dataset.
  if (!m_pMEGData->claimProcessing()) {
    AfxMessageBox("The dataset is being processed: try again when it has finished!");
    return 0;
  }
  CWaitCursor wait;
  SetWindowText("Filtering in progress, please wait!");
  // Exit and Start stay disabled until the run is over. The casts give both ids one type, which
  // the braced list needs.
  for (int id : {static_cast<int>(IDOK), static_cast<int>(IDC_START)})
    if (CWnd* w = GetDlgItem(id)) w->EnableWindow(FALSE);
  // Before the design, which works from the settings stored here.
  applyToFilter();
  // The callback holds this dialog's pointer, so it is removed after the run and can't be called
  // once the dialog is gone.
  m_pFilter->m_progress = [this](const CString& text) { SetWindowText(text); };
  int rc = 0;
  // A design that fails still lets the DC offset be removed when it is asked for.
  if (m_pFilter->setCheckButterworthFilterCoeff(m_rate) && m_pFilter->computeCoefButterworth()) {
    rc = m_pFilter->filterOffsetMEGData(m_pMEGData, m_allTrials);
  } else if (m_dc) {
    rc = m_pFilter->offsetMEGData(m_pMEGData, m_allTrials);
  }
  m_pMEGData->setProcessing(0);
  m_pFilter->m_progress = nullptr;
  if (m_pView) m_pView->Invalidate();
  // Reloads the members and controls from the filter's settings, with the limits for the data as
  // it now stands.
  refresh();
  for (int id : {static_cast<int>(IDOK), static_cast<int>(IDC_START)})
    if (CWnd* w = GetDlgItem(id)) w->EnableWindow(TRUE);
  SetWindowText("Filtering has been done!");
  return rc;
}
