// The "Basic" (moving-average) spectral filter dialog.
#include "analysis/spectral_post/post_process/DlgMEGSpctmFilterMovAvrgSet.h"

#include "afx/MessageBox.h"
#include "analysis/spectral_post/post_process/SpctmFilterDialogShare.h"
#include "dataset/datasetlist/ArrayMEDataSet.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/spectrum/SpctmTrial.h"
#include "dataset/trial/MDTrialqv.h"

#include <algorithm>

namespace {

using D = CDlgMEGSpctmFilterMovAvrgSet;
using namespace spctmfilterdlg;

// DDX_Radio numbers the buttons from the one with WS_GROUP, so the order of the radios fixes the
// values of m_method, m_powerChoice and m_rangeMode: Virel, 60 Hz and Whole trial are 0. A radio
// put between them shifts the numbers after it.
afxui::DialogTemplate makeTemplate() {
  afxui::DialogTemplate t;
  t.id = D::IDD;
  t.caption = "Filter  ";
  // In dialog units. Exit starts at 269 and is 54 wide, so it ends at 323 and leaves the margin of
  // 7 that the left column has too.
  t.cx = 330;
  t.cy = 220;
  t.style = DS_MODALFRAME | DS_SHELLFONT | WS_POPUP | WS_CAPTION | WS_SYSMENU;
  t.controls = {
      radio(D::IDC_VIREL, 7, 7, 45, "Virel", WS_GROUP),
      radio(D::IDC_KAISER, 55, 7, 45, "Kaiser"),
      radio(D::IDC_FOURIER, 103, 7, 45, "Fourier"),
      check(D::IDC_LOW_PASS, 7, 25, 75, "Low pass filter"),
      edit(D::IDC_LOW_HZ, 85, 23, 50),
      text(D::IDC_LOW_STATIC, 140, 25, 70, ""),
      check(D::IDC_HIGH_PASS, 7, 41, 75, "High pass filter"),
      edit(D::IDC_HIGH_HZ, 85, 39, 50),
      text(D::IDC_HIGH_STATIC, 140, 41, 70, ""),
      check(D::IDC_BAND_PASS, 7, 61, 75, "Band Pass"),
      text(-1, 85, 51, 50, "Low Edge (Hz)"),
      edit(D::IDC_BAND_LOW, 85, 59, 50),
      text(-1, 140, 51, 50, "High Edge(Hz)"),
      edit(D::IDC_BAND_HIGH, 140, 59, 50),
      text(-1, 85, 74, 50, "Low Edge (Hz)"),
      text(-1, 140, 74, 50, "High Edge (Hz)"),
      check(D::IDC_NOTCH, 7, 85, 75, "Notch pass filter"),
      edit(D::IDC_NOTCH_LOW, 85, 83, 50),
      edit(D::IDC_NOTCH_HIGH, 140, 83, 50),
      check(D::IDC_POWER, 7, 103, 75, "Power  Noise"),
      text(-1, 85, 95, 50, "Center (Hz)"),
      edit(D::IDC_POWER_CENTRE, 85, 103, 50),
      text(-1, 140, 95, 50, "Width (Hz)"),
      edit(D::IDC_POWER_WIDTH, 140, 103, 50),
      text(-1, 195, 95, 40, "Harmonic"),
      edit(D::IDC_HARMONICS, 195, 103, 30),
      radio(D::IDC_60HZ, 85, 119, 40, "60 Hz", WS_GROUP),
      radio(D::IDC_50HZ, 128, 119, 40, "50 Hz"),
      radio(D::IDC_OTHER, 171, 119, 40, "Other"),
      text(-1, 7, 137, 45, "Repetition"),
      edit(D::IDC_REPETITION, 55, 135, 30),
      text(-1, 92, 137, 25, "Order"),
      edit(D::IDC_ORDER, 120, 135, 30),
      text(-1, 157, 137, 40, "Transition"),
      edit(D::IDC_TRANSITION, 200, 135, 40),
      check(D::IDC_DC, 7, 155, 70, "Apply DC-Offset"),
      radio(D::IDC_WHOLE_TRIAL, 80, 155, 50, "Whole trial", WS_GROUP),
      radio(D::IDC_RANGE, 133, 155, 40, "Range"),
      text(-1, 176, 147, 64, "Start Data Point"),
      edit(D::IDC_RANGE_BEGIN, 176, 155, 45),
      text(-1, 246, 147, 64, "End Data Point"),
      edit(D::IDC_RANGE_END, 246, 155, 45),
      check(D::IDC_ALL_TRIALS, 7, 175, 50, "All Trials"),
      check(D::IDC_LOAD_RAW, 60, 175, 65, "Load Raw Data"),
      button(D::IDC_GET_DATA, 130, 173, 50, "Get Data"),
      button(D::IDC_DEFAULT, 7, 199, 50, "Default"),
      button(D::IDC_DESIGN, 62, 199, 50, "Design"),
      button(D::IDC_START, 210, 199, 54, "Start"),
      {IDOK, Control::DefPushButton, "Exit", 269, 199, 54, 14, WS_TABSTOP},
  };
  return t;
}

// Runs during static initialization, so the template is known before a dialog is constructed with
// its IDD.
const afxui::DialogTemplateRegistration registerTemplate(makeTemplate());

}  // namespace

IMPLEMENT_DYNAMIC(CDlgMEGSpctmFilterMovAvrgSet, CDialogEx)

BEGIN_MESSAGE_MAP(CDlgMEGSpctmFilterMovAvrgSet, CDialogEx)
  ON_BN_CLICKED(D::IDC_START, &D::OnStart)
  ON_BN_CLICKED(D::IDC_DESIGN, &D::OnDesign)
  ON_BN_CLICKED(D::IDC_DEFAULT, &D::OnDefault)
  ON_BN_CLICKED(D::IDC_GET_DATA, &D::OnGetData)
  ON_BN_CLICKED(D::IDC_LOW_PASS, &D::OnStageSwitched)
  ON_BN_CLICKED(D::IDC_HIGH_PASS, &D::OnStageSwitched)
  ON_BN_CLICKED(D::IDC_BAND_PASS, &D::OnStageSwitched)
  ON_BN_CLICKED(D::IDC_NOTCH, &D::OnStageSwitched)
  ON_BN_CLICKED(D::IDC_60HZ, &D::On60Hz)
  ON_BN_CLICKED(D::IDC_50HZ, &D::On50Hz)
  ON_BN_CLICKED(D::IDC_VIREL, &D::OnRedisplay)
  ON_BN_CLICKED(D::IDC_OTHER, &D::OnRedisplay)
  ON_EN_CHANGE(D::IDC_BAND_LOW, &D::OnReadControls)
  ON_EN_CHANGE(D::IDC_BAND_HIGH, &D::OnReadControls)
  ON_EN_CHANGE(D::IDC_NOTCH_LOW, &D::OnReadControls)
  ON_EN_CHANGE(D::IDC_NOTCH_HIGH, &D::OnReadControls)
  ON_EN_CHANGE(D::IDC_POWER_CENTRE, &D::OnReadControls)
  ON_EN_CHANGE(D::IDC_POWER_WIDTH, &D::OnReadControls)
  ON_EN_CHANGE(D::IDC_HARMONICS, &D::OnReadControls)
  ON_EN_CHANGE(D::IDC_REPETITION, &D::OnReadControls)
  ON_EN_CHANGE(D::IDC_ORDER, &D::OnReadControls)
  ON_EN_CHANGE(D::IDC_TRANSITION, &D::OnReadControls)
  ON_EN_CHANGE(D::IDC_RANGE_BEGIN, &D::OnRangeBeginTyped)
  ON_EN_CHANGE(D::IDC_RANGE_END, &D::OnRangeEndTyped)
  ON_EN_KILLFOCUS(D::IDC_LOW_HZ, &D::OnLowPassLeft)
  ON_EN_KILLFOCUS(D::IDC_HIGH_HZ, &D::OnHighPassLeft)
END_MESSAGE_MAP()

CDlgMEGSpctmFilterMovAvrgSet::CDlgMEGSpctmFilterMovAvrgSet(CWnd* parent) : CDialogEx(IDD, parent) {}

// Used in both directions by read() and write(). A DDV check applies to the control exchanged just
// before it, so each has to stay directly after its DDX line. A value out of range makes
// UpdateData(TRUE) fail: a repetition of 0 or an order of 11 makes read() return false, and the
// handlers then stop.
void CDlgMEGSpctmFilterMovAvrgSet::DoDataExchange(CDataExchange* pDX) {
  CDialogEx::DoDataExchange(pDX);
  DDX_Radio(pDX, IDC_VIREL, m_method);
  DDX_Check(pDX, IDC_LOW_PASS, m_lowOn);
  DDX_Text(pDX, IDC_LOW_HZ, m_lowHz);
  DDX_Check(pDX, IDC_HIGH_PASS, m_highOn);
  DDX_Text(pDX, IDC_HIGH_HZ, m_highHz);
  DDX_Check(pDX, IDC_BAND_PASS, m_bandOn);
  DDX_Text(pDX, IDC_BAND_LOW, m_bandLow);
  DDX_Text(pDX, IDC_BAND_HIGH, m_bandHigh);
  DDX_Check(pDX, IDC_NOTCH, m_notchOn);
  DDX_Text(pDX, IDC_NOTCH_LOW, m_notchLow);
  DDX_Text(pDX, IDC_NOTCH_HIGH, m_notchHigh);
  // Checked whether or not the notch stage is switched on, as the exchange does not depend on
  // m_notchOn.
  DDV_MinMaxDouble(pDX, m_notchHigh, 0.0000001, 1e300);
  DDX_Check(pDX, IDC_POWER, m_powerOn);
  DDX_Text(pDX, IDC_POWER_CENTRE, m_powerCentre);
  DDX_Text(pDX, IDC_POWER_WIDTH, m_powerWidth);
  DDX_Text(pDX, IDC_HARMONICS, m_harmonics);
  DDX_Radio(pDX, IDC_60HZ, m_powerChoice);
  DDX_Text(pDX, IDC_REPETITION, m_repetition);
  DDV_MinMaxInt(pDX, m_repetition, 1, 100);
  DDX_Text(pDX, IDC_ORDER, m_order);
  DDV_MinMaxInt(pDX, m_order, 1, 10);
  DDX_Text(pDX, IDC_TRANSITION, m_transition);
  DDX_Check(pDX, IDC_DC, m_dc);
  DDX_Radio(pDX, IDC_WHOLE_TRIAL, m_rangeMode);
  DDX_Text(pDX, IDC_RANGE_BEGIN, m_rangeBegin);
  DDX_Text(pDX, IDC_RANGE_END, m_rangeEnd);
  DDX_Check(pDX, IDC_ALL_TRIALS, m_allTrials);
  DDX_Check(pDX, IDC_LOAD_RAW, m_loadRaw);
}

// The base class fills the edits here, and each filled edit sends EN_CHANGE. With m_writing set,
// the handlers' read() refuses, so they don't read a dialog that is only half filled.
BOOL CDlgMEGSpctmFilterMovAvrgSet::OnInitDialog() {
  m_writing = true;
  CDialogEx::OnInitDialog();
  m_writing = false;
  // Only now, as the controls exist and the stage flags have been shown.
  enableStages();
  return TRUE;
}

// If a field can't be read, the dialog stays open so that the entry can be corrected. Otherwise it
// is only hidden; the base OnOK, which would end it, is not called.
void CDlgMEGSpctmFilterMovAvrgSet::OnOK() {
  if (!applyToFilter()) return;
  ShowWindow(SW_HIDE);
}

// The gate in front of the handlers. It is false while write() fills the controls, true without a
// window because the members are then the only values, and otherwise tells whether all the fields
// could be read and passed their checks.
bool CDlgMEGSpctmFilterMovAvrgSet::read() {
  if (m_writing || !GetSafeHwnd()) return !m_writing;
  return UpdateData(TRUE) != FALSE;
}

// Counterpart of read(). Setting an edit's text sends EN_CHANGE at once, inside UpdateData, so
// m_writing has to be set before it and cleared after it. Without the flag, a handler would read
// the controls back while some still hold old text, and overwrite members not yet shown.
void CDlgMEGSpctmFilterMovAvrgSet::write() {
  if (!GetSafeHwnd()) return;
  m_writing = true;
  UpdateData(FALSE);
  m_writing = false;
  enableStages();
}

// Adds m_points to what the shared function takes, so the row count always comes from the same
// spectrum as the other data. When it returns false, m_points keeps its earlier value.
bool CDlgMEGSpctmFilterMovAvrgSet::takeData() {
  if (!spctmfilterdlg::takeData(*this)) return false;
  m_points = m_pSpctmTrial->m_timePt;
  return true;
}

// Only the edits of the low, high, band and notch stages follow their check boxes; those of the
// power-line stage stay enabled. It uses the members, so they must be up to date: write() has just
// shown them, and OnStageSwitched reads them first.
void CDlgMEGSpctmFilterMovAvrgSet::enableStages() {
  // The flags are ints from the check boxes, so any value but 0 enables the edit.
  auto enable = [this](int id, int on) {
    if (CWnd* w = GetDlgItem(id)) w->EnableWindow(on ? TRUE : FALSE);
  };
  enable(IDC_LOW_HZ, m_lowOn);
  enable(IDC_HIGH_HZ, m_highOn);
  enable(IDC_BAND_LOW, m_bandOn);
  enable(IDC_BAND_HIGH, m_bandOn);
  enable(IDC_NOTCH_LOW, m_notchOn);
  enable(IDC_NOTCH_HIGH, m_notchOn);
}

void CDlgMEGSpctmFilterMovAvrgSet::setStatics() {
  CString s;
  s.Format(">= %0.1f Hz", m_rate / 2);
  SetDlgItemText(IDC_LOW_STATIC, s);
  // The test for points avoids a division by zero. With a rate of 1000 and 500 points this shows
  // 4.0 Hz.
  s.Format("<= %0.1f Hz", m_points > 0 ? 2 * m_rate / static_cast<double>(m_points) : 0.0);
  SetDlgItemText(IDC_HIGH_STATIC, s);
}

// Loads the filter's settings into the members and shows them. Unlike in the Butterworth dialog,
// missing spectra bring up a message.
int CDlgMEGSpctmFilterMovAvrgSet::refresh() {
  if (!takeData()) {
    AfxMessageBox("Is there any spectral data?!");
    return 0;
  }
  CFilterDcLtSettingqv& s = m_pFilter->m_setting;
  // Rate and length are stored before the initialization below, so that it works with those of the
  // current data. As s refers to the filter's own settings, the lines after it read whatever the
  // initialization left there.
  s.sampleRateHz = m_rate;
  s.totalSamples = m_points;
  m_pFilter->initFilter4MoveAvrgFilter();
  m_method = 0;
  spctmfilterdlg::filtersFrom(*this, s);
  m_repetition = s.movAvgRepeat;
  m_order = s.filterOrder;
  m_transition = s.transitionHz;
  spctmfilterdlg::offsetFrom(*this, s);
  // Holds the high-pass frequency at two steps of rate over points or more: with a rate of 1000
  // and 500 points, 1 Hz becomes 4 Hz. Without points there is no such limit, and the division is
  // skipped.
  if (m_points > 0 && m_highHz < 2 * m_rate / static_cast<double>(m_points)) m_highHz = 2 * m_rate / static_cast<double>(m_points);
  // Half the sampling rate is the highest frequency the samples can represent.
  if (m_lowHz > m_rate / 2) m_lowHz = m_rate / 2;
  if (GetSafeHwnd()) {
    setStatics();
    CString caption;
    caption.Format("Basic Filter for data: Sampling Rate =%0.1f Points=%lld", m_rate, static_cast<long long>(m_points));
    SetWindowText(caption);
  }
  write();
  return 1;
}

// Runs on each change of the edit, so also when write() fills it; read() is false then, and no
// message appears for values the program sets itself. The total is tested first: with 100 points
// and an end of 99, a typed 150 becomes 99 and then passes the second test.
void CDlgMEGSpctmFilterMovAvrgSet::OnRangeBeginTyped() {
  if (!read()) return;
  if (m_rangeBegin > m_points) {
    AfxMessageBox("The mimimum of the range must be smaller than the total samples!");
    m_rangeBegin = m_points - 1;
  }
  if (m_rangeBegin > m_rangeEnd) {
    AfxMessageBox("The minimum of the range must be smaller than the maximum of the range!");
    m_rangeBegin = m_rangeEnd - 1;
  }
}

// Both values are brought within the number of points before they are compared with each other, so
// the last test works on the values that will be kept. With an end of 40 and a begin of 50, the
// begin becomes 39.
void CDlgMEGSpctmFilterMovAvrgSet::OnRangeEndTyped() {
  if (!read()) return;
  if (m_rangeEnd < 1) m_rangeEnd = 1;
  if (m_rangeBegin > m_points) m_rangeBegin = m_points;
  if (m_rangeEnd > m_points) {
    AfxMessageBox("The maximum of the range must be smaller than the total samples!");
    m_rangeEnd = m_points;
  }
  if (m_rangeEnd < m_rangeBegin) {
    AfxMessageBox("The minimum of the range must be smaller than the maximum of the range!");
    m_rangeBegin = m_rangeEnd - 1;
  }
}

// Returns false only when the controls can't be read. A missing filter or missing spectra give
// true with nothing stored, so that Exit can still hide the dialog; start() therefore tests the
// pointers itself.
bool CDlgMEGSpctmFilterMovAvrgSet::applyToFilter() {
  if (GetSafeHwnd() && !read()) return false;
  if (!m_pFilter || !takeData()) return true;
  CFilterDcLtSettingqv& s = m_pFilter->m_setting;
  // Marks the settings as those of the moving-average filter; the Butterworth dialog stores 1.
  s.filterAlgorithm = 0;
  s.sampleRateHz = m_rate;
  s.totalSamples = m_points;
  spctmfilterdlg::filtersTo(*this, s);
  s.movAvgRepeat = m_repetition;
  s.filterOrder = m_order;
  s.transitionHz = m_transition;
  spctmfilterdlg::offsetTo(*this, s);
  return true;
}

// Filters the current or all trials within this call and returns the filter's result, or 0 if the
// run can't begin. After the claim there must be no return before setProcessing(0), or later runs
// on the dataset would be refused.
int CDlgMEGSpctmFilterMovAvrgSet::start() {
  // A dataset that is being processed is not read: its current trial may be changing.
  CMEGDataqv* listed = m_pDataSetList ? m_pDataSetList->getSessionData(m_pDataSetList->getCurrentID()) : nullptr;
  if (listed && listed->getProcessing()) {
    AfxMessageBox("MEG data processing in progress...");
    return 0;
  }
  if (!applyToFilter() || !m_pFilter || !m_pMEGData) return 0;
  // The test above only reads the flag of the listed dataset; the claim takes it for this run, on
  // the dataset that applyToFilter has just taken.
  if (!m_pMEGData->claimProcessing()) {
    AfxMessageBox("MEG data processing in progress...");
    return 0;
  }
  CWaitCursor wait;
  SetWindowText("Please wait for filtering!");
  // Neither button can be pressed again until the loop below enables them. The casts are needed
  // because a braced list must have one type.
  for (int id : {static_cast<int>(IDOK), static_cast<int>(IDC_START)})
    if (CWnd* w = GetDlgItem(id)) w->EnableWindow(FALSE);
  // Shows the filter's progress in the caption. The lambda holds this dialog's pointer, so it is
  // removed as soon as the run is over.
  m_pFilter->m_progress = [this](const CString& text) { SetWindowText(text); };
  int rc = 0;
  // Uses the settings stored by applyToFilter above. Without usable coefficients the DC offset can
  // still be removed alone; if that isn't asked for either, rc stays 0.
  if (m_pFilter->setComputeCoefMoveAvrg() > 0) {
    rc = m_pFilter->filterOffsetMEGData(m_pMEGData, m_allTrials);
  } else if (m_dc) {
    rc = m_pFilter->offsetMEGData(m_pMEGData, m_allTrials);
  }
  m_pFilter->m_progress = nullptr;
  m_pMEGData->setProcessing(0);
  if (m_pView) m_pView->Invalidate();
  for (int id : {static_cast<int>(IDOK), static_cast<int>(IDC_START)})
    if (CWnd* w = GetDlgItem(id)) w->EnableWindow(TRUE);
  SetWindowText("Filtering has been done!");
  return rc;
}

void CDlgMEGSpctmFilterMovAvrgSet::OnDesign() {
  // The design is of the filter's settings, those the last Start or Exit applied; what was
  // typed since reaches the filter with the next of them.
  if (!read() || !m_pFilter || !m_pMEGData) return;
  m_pFilter->setComputeCoefMoveAvrg();
  write();
}

// Sets the members and shows them; the filter gets them from applyToFilter at the next Start or
// Exit. The read comes first so that fields without a default here, such as the transition, keep
// what was typed.
void CDlgMEGSpctmFilterMovAvrgSet::OnDefault() {
  if (!read() || !takeData()) return;
  m_harmonics = 3;
  m_repetition = 2;
  m_order = 1;
  m_rangeBegin = 0;
  m_notchLow = 55;
  m_notchHigh = 65;
  m_powerCentre = 60;
  m_powerWidth = 5;
  // A quarter of the sampling rate, so 250 Hz for a rate of 1000.
  m_lowHz = m_rate / 4;
  // One step of rate over points, 2 Hz for a rate of 1000 and 500 points. Without points the
  // present value is kept, which avoids a division by zero.
  m_highHz = m_points > 0 ? m_rate / static_cast<double>(m_points) : m_highHz;
  // The last index of the trial's samples, counted from 0.
  m_rangeEnd = m_pMEGData->getMEGRecordInfoqv()->samplesPerTrial - 1;
  write();
}

// Recomputes the current trial's spectra and shows the settings stored with the dataset instead of
// those in m_pFilter.
void CDlgMEGSpctmFilterMovAvrgSet::OnGetData() {
  if (!read() || !takeData()) return;
  if (CMDTrialqv* trial = m_pMEGData->getCurrentTrialPt())
    m_pMEGData->computTrialSpctmAllClassDataType(trial, false, false, false, false);
  // Repeated because the computation may have changed the spectra; m_points has to match them.
  takeData();
  const CFilterDcLtSettingqv& s = *m_pMEGData->getFilterDcLtSettingqv();
  spctmfilterdlg::filtersFrom(*this, s);
  m_rangeBegin = s.rangeStartSample;
  m_rangeEnd = s.rangeEndSample;
  m_loadRaw = s.loadRawData;
  write();
}

// If the read fails, the edits stay as they were enabled, since the flags can't be relied on then.
void CDlgMEGSpctmFilterMovAvrgSet::OnStageSwitched() {
  if (read()) enableStages();
}

// Reads first, because write() rewrites every control and would otherwise drop what was typed. The
// radio just clicked reaches m_powerChoice with the same read.
void CDlgMEGSpctmFilterMovAvrgSet::On60Hz() {
  if (!read()) return;
  m_powerCentre = 60;
  write();
}

void CDlgMEGSpctmFilterMovAvrgSet::On50Hz() {
  if (!read()) return;
  m_powerCentre = 50;
  write();
}

// Takes over the clicked choice and shows all values again in the form the exchange gives them.
// Other leaves the power-line centre as typed.
void CDlgMEGSpctmFilterMovAvrgSet::OnRedisplay() {
  if (read()) write();
}

// Runs when a cut-off edit loses the focus, not on each key, so a half-typed number is not
// corrected under the user's hands. lowPass tells which edit was left.
void CDlgMEGSpctmFilterMovAvrgSet::cutOffLeft(bool lowPass) {
  // Without points the step below would divide by zero.
  if (m_writing || !read() || m_points <= 0) return;
  // The limits are rounded to float and held as double, so a corrected cut-off takes the rounded
  // value.
  const double nyquist = static_cast<float>(m_rate / 2);
  const double step = static_cast<float>(m_rate / static_cast<double>(m_points));
  // Both edits check both cut-offs; they differ in which one gives way when the band closes.
  if (m_lowHz > nyquist) m_lowHz = nyquist;
  if (m_lowHz < step) m_lowHz = step + 1;
  if (m_highHz > nyquist) m_lowHz = nyquist - 1;
  if (m_highHz < step) m_highHz = step;
  // The low-pass frequency has to lie above the high-pass one, and the edit just left wins. With
  // 30 typed as low pass and a high pass of 40, the high pass becomes 29; if the high-pass edit
  // was left with these values, the low pass becomes 41.
  if (m_lowHz <= m_highHz) {
    if (lowPass)
      m_highHz = m_lowHz - 1;
    else
      m_lowHz = m_highHz + 1;
  }
  write();
}
