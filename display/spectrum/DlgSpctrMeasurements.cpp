// The spectral measurement window: its template, the measurement rows, the headers and the
// saved log.
#include "display/spectrum/DlgSpctrMeasurements.h"

#include "afx/File.h"
#include "afx/MessageBox.h"
#include "afx/SafeSave.h"
#include "afxui/CommonDialogs.h"
#include "afxui/DataExchange.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/spectrum/SpctmTrial.h"
#include "dataset/trial/MDTrialqv.h"
#include "display/spectrum/StaticSpctm1C.h"

#include <algorithm>
#include <vector>

using D = CDlgSpctrMeasurements;

namespace {

using afxui::Control;

// Measures a time and frequency window of a trial's spectrum and appends the results as text rows
// to an editable log that can be saved. Data comes either from a caller, through take, or from the
// attached control, through resolveData. A measurement first refuses a dataset in processing, then
// reads the boxes, converts points to milliseconds and hertz, appends its rows to m_log and shows
// the members. Since the log box is exchanged like the other fields, it must be read before rows
// are added, or the user's own edits are lost.
const afxui::DialogTemplateRegistration registerMeasurements({
    .id = D::IDD,
    .caption = "Spectral Measurement",
    .cx = 510,
    .cy = 235,
    .fontName = "MS Shell Dlg",
    .fontSize = 8,
    .style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME,
    .controls = {
        {D::IDC_MODE, Control::DropDownList, "", 7, 7, 105, 100},
        {D::IDC_SPECTRAL_CHANNEL, Control::CheckBox, "Spectral Channel", 7, 24, 75, 10},
        {D::IDC_PRECISE, Control::CheckBox, "Precise", 7, 36, 50, 10},
        {IDC_STATIC, Control::Text, "Time(point)", 150, 4, 45, 8},
        {IDC_STATIC, Control::Text, "Time(Ms)", 200, 4, 50, 8},
        {IDC_STATIC, Control::Text, "Freq(point)", 255, 4, 45, 8},
        {IDC_STATIC, Control::Text, "Freq(Hz)", 305, 4, 50, 8},
        {IDC_STATIC, Control::Text, "Begin", 120, 16, 25, 8},
        {IDC_STATIC, Control::Text, "End", 120, 32, 25, 8},
        {D::IDC_TIME_BEGIN, Control::Edit, "", 150, 14, 45, 12, ES_AUTOHSCROLL},
        {D::IDC_TIME_END, Control::Edit, "", 150, 30, 45, 12, ES_AUTOHSCROLL},
        {D::IDC_TIME_BEGIN_MS, Control::Edit, "", 200, 14, 50, 12, ES_AUTOHSCROLL | ES_READONLY},
        {D::IDC_TIME_END_MS, Control::Edit, "", 200, 30, 50, 12, ES_AUTOHSCROLL | ES_READONLY},
        {D::IDC_FREQ_BEGIN, Control::Edit, "", 255, 14, 45, 12, ES_AUTOHSCROLL},
        {D::IDC_FREQ_END, Control::Edit, "", 255, 30, 45, 12, ES_AUTOHSCROLL},
        {D::IDC_FREQ_BEGIN_HZ, Control::Edit, "", 305, 14, 50, 12, ES_AUTOHSCROLL | ES_READONLY},
        {D::IDC_FREQ_END_HZ, Control::Edit, "", 305, 30, 50, 12, ES_AUTOHSCROLL | ES_READONLY},
        {D::IDC_SET_SELECT, Control::PushButton, "Set Select...", 365, 4, 50, 12},
        {D::IDC_DATA_INFO, Control::PushButton, "Data Info...", 365, 18, 50, 12},
        {D::IDC_ALL_SENSORS, Control::PushButton, "All Sensors", 365, 32, 50, 12},
        {D::IDC_UPDATE, Control::PushButton, "Update", 420, 4, 40, 12},
        {D::IDC_SAVE, Control::PushButton, "Save", 420, 18, 40, 12},
        {D::IDC_RESET, Control::PushButton, "Reset", 420, 32, 40, 12},
        {IDOK, Control::DefPushButton, "Exit", 465, 4, 40, 12},
        {D::IDC_LOG, Control::RichEdit, "", 7, 50, 496, 178, ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN | WS_VSCROLL},
    }});

// The position in this list is m_mode: 0 gives one row of minimum, mean, maximum and RMS, 1 to 3 a
// value per frequency in the window, 4 to 6 the same three measures under the whole-grid columns.
// The header switches and the ranges tested in measureWindow depend on this order.
const char* const kModeNames[] = {"Select MMMR",     "Select Freq Amax", "Select Freq Amean", "Select Freq RMS",
                                  "All Freq Amax",   "All Freq Amean",   "All Freq RMS"};

// These prefixes match the two row layouts of appendValuesRow: four window limits, or a single
// point count. A change to a row format needs the same change here.
const char* const kWindowColumns = "Dataset_Name Trial_Number      TimeB   TimeE   FreqB   FreqE   ";
const char* const kAllColumns = "Dataset_Name Trial_Number      All_points   ";

}  // namespace

IMPLEMENT_DYNAMIC(CDlgSpctrMeasurements, CDialogEx)
BEGIN_MESSAGE_MAP(CDlgSpctrMeasurements, CDialogEx)
  ON_CBN_SELCHANGE(CDlgSpctrMeasurements::IDC_MODE, &CDlgSpctrMeasurements::OnSelchangeMode)
  ON_EN_CHANGE(CDlgSpctrMeasurements::IDC_TIME_BEGIN, &CDlgSpctrMeasurements::OnChangeTime)
  ON_EN_CHANGE(CDlgSpctrMeasurements::IDC_TIME_END, &CDlgSpctrMeasurements::OnChangeTime)
  ON_EN_CHANGE(CDlgSpctrMeasurements::IDC_FREQ_BEGIN, &CDlgSpctrMeasurements::OnChangeFreq)
  ON_EN_CHANGE(CDlgSpctrMeasurements::IDC_FREQ_END, &CDlgSpctrMeasurements::OnChangeFreq)
  ON_BN_CLICKED(CDlgSpctrMeasurements::IDC_SET_SELECT, &CDlgSpctrMeasurements::OnSetSelect)
  ON_BN_CLICKED(CDlgSpctrMeasurements::IDC_DATA_INFO, &CDlgSpctrMeasurements::OnDataInfo)
  ON_BN_CLICKED(CDlgSpctrMeasurements::IDC_ALL_SENSORS, &CDlgSpctrMeasurements::OnAllSensors)
  ON_BN_CLICKED(CDlgSpctrMeasurements::IDC_UPDATE, &CDlgSpctrMeasurements::OnUpdate)
  ON_BN_CLICKED(CDlgSpctrMeasurements::IDC_SAVE, &CDlgSpctrMeasurements::OnSave)
  ON_BN_CLICKED(CDlgSpctrMeasurements::IDC_RESET, &CDlgSpctrMeasurements::OnReset)
  ON_WM_SIZE()
END_MESSAGE_MAP()

CDlgSpctrMeasurements* CDlgSpctrMeasurements::shared(bool create) {
  // One window serves all callers. With create false this only looks it up and may return null.
  // The pointer is set after Create has succeeded, so a failed attempt is deleted and a later call
  // can try again.
  static CDlgSpctrMeasurements* dialog = nullptr;
  if (!dialog && create) {
    auto* made = new CDlgSpctrMeasurements();
    if (made->Create(IDD)) dialog = made;
    else delete made;
  }
  return dialog;
}

// Column headings for the rows of a mode, used when the log is restarted and, through infoHeader,
// when headings are added to it.
CString CDlgSpctrMeasurements::modeHeader(int mode) {
  const CString measures = "Dataset_Name Trial_Number      TimeB   TimeE   FreqB   FreqE  TimeB(ms) TimeE(ms) "
                           "FreqB(Hz), FreqE(Hz)  Minimum   Mean  Maximum   RMS  \n\n";
  switch (mode) {
    case 0: return measures;
    case 1: return CString(kWindowColumns) + "Peak_For_Each_Freq  \n\n";
    case 2: return CString(kWindowColumns) + "Mean_For_Each_Freq  \n\n";
    case 3: return CString(kWindowColumns) + "RMS_For_Each_Freq  \n\n";
    case 4: return CString(kAllColumns) + "Peak_For_Each_Freq  \n\n";
    case 5: return CString(kAllColumns) + "Mean_For_Each_Freq  \n\n";
    case 6: return CString(kAllColumns) + "RMS_For_Each_Freq  \n\n";
    default: return CString("Unknown Mode \n\n");
  }
}

// The text of a newly opened window: a plain title for modes 1 to 6, but the column headings for
// mode 0.
CString CDlgSpctrMeasurements::initialHeader(int mode) {
  switch (mode) {
    case 0: return modeHeader(0);
    case 1: return CString("Selected Frequency Maximum (absolute value)\n\n");
    case 2: return CString("Selected Frequency Mean (absolute value)\n\n");
    case 3: return CString("Selected Frequency Root-mean-squre (RMS) \n\n");
    case 4: return CString("All Frequency Max (absolute value)\n\n");
    case 5: return CString("All Frequency Mean (absolute value)\n\n");
    case 6: return CString("All Frequency Root-Mean-Squre (RMS value)\n\n");
    default: return CString("Unknown Mode \n\n");
  }
}

CString CDlgSpctrMeasurements::infoHeader(int mode) {
  if (mode == 0) return modeHeader(0);
  // The leading line break sets the headings apart from rows already in the log.
  return CString("\n ") + modeHeader(mode);
}

void CDlgSpctrMeasurements::DoDataExchange(CDataExchange* pDX) {
  CDialogEx::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_MODE, m_modeCombo);
  // The log is bound twice: as a control, so that OnSize can move it, and as text below, so that
  // m_log follows what the user types.
  DDX_Control(pDX, IDC_LOG, m_logControl);
  DDX_Text(pDX, IDC_TIME_BEGIN, m_timeBegin);
  DDX_Text(pDX, IDC_TIME_END, m_timeEnd);
  DDX_Text(pDX, IDC_FREQ_BEGIN, m_freqBegin);
  DDX_Text(pDX, IDC_FREQ_END, m_freqEnd);
  DDX_Text(pDX, IDC_TIME_BEGIN_MS, m_timeBeginMs);
  DDX_Text(pDX, IDC_TIME_END_MS, m_timeEndMs);
  DDX_Text(pDX, IDC_FREQ_BEGIN_HZ, m_freqBeginHz);
  DDX_Text(pDX, IDC_FREQ_END_HZ, m_freqEndHz);
  DDX_Text(pDX, IDC_LOG, m_log);
  DDX_Check(pDX, IDC_SPECTRAL_CHANNEL, m_spectralChannelsOnly);
  DDX_Check(pDX, IDC_PRECISE, m_precise);
}

BOOL CDlgSpctrMeasurements::OnInitDialog() {
  // Attaches the combo, which must happen before the mode names are added.
  CDialogEx::OnInitDialog();
  SetIcon(afxui::loadIcon(2005), TRUE);
  for (const char* name : kModeNames) m_modeCombo.AddString(CString(name));
  m_modeCombo.SetCurSel(m_mode);
  m_log = initialHeader(m_mode);
  UpdateData(FALSE);
  return TRUE;
}

void CDlgSpctrMeasurements::showMembers() { UpdateData(FALSE); }

// Reads the boxes first, so that the last typed window and log text are in the members when the
// dialog closes.
void CDlgSpctrMeasurements::OnOK() {
  UpdateData(TRUE);
  CDialogEx::OnOK();
}

// The pointers are fetched from the attached control on each call because its current trial may
// have changed. Without a control they are cleared, including those a caller passed to take. Group
// mode, kind and type are not touched and keep their last values.
bool CDlgSpctrMeasurements::resolveData() {
  if (!m_attached) {
    m_dataSets = nullptr;
    m_dataset = nullptr;
    m_trial = nullptr;
    return false;
  }
  m_attached->checkCurrentTrial();
  m_dataSets = m_attached->m_dataSets;
  m_dataset = m_attached->m_crntData;
  m_trial = m_attached->m_crntTrial;
  return m_trial != nullptr;
}

// The pointers are borrowed, and the next resolveData replaces or clears them.
void CDlgSpctrMeasurements::take(CArrayMEDataSetqv* dataSets, CMEGDataqv* data, CMDTrialqv* trial, int groupMode,
                                 int kind, int type) {
  m_dataSets = dataSets;
  m_dataset = data;
  m_trial = trial;
  m_groupMode = groupMode;
  m_kind = kind;
  m_type = type;
}

void CDlgSpctrMeasurements::updateLatencies() {
  // Without a dataset the millisecond boxes keep their former values.
  if (m_dataset) m_dataset->getTrialSpctmGivenTime2LatencyMsec(m_timeBegin, m_timeEnd, m_timeBeginMs, m_timeEndMs,
                                                               m_kind, m_type);
}

void CDlgSpctrMeasurements::updateFrequencies() {
  // A trial may have no spectrum of this kind; the hertz boxes then stay unchanged.
  CSpctmTrialqv* s = m_trial ? m_trial->getSpctmTrial(false, m_kind) : nullptr;
  if (s) s->getTrialSpctmGivenFreqID4Hz(m_freqBegin, m_freqEnd, m_freqBeginHz, m_freqEndHz);
}

// Makes the buffer for modes 1 to 6, one value per frequency point with both ends included. With
// 100 frequency points, a typed window of 10 to 200 becomes 10 to 99 and needs 90 values. The
// limits are corrected in the members, so the row and the boxes show the window actually used.
bool CDlgSpctrMeasurements::prepareValues() {
  CSpctmTrialqv* s = m_trial ? m_trial->getSpctmTrial(false, m_kind) : nullptr;
  // A typed window beyond the spectrum is held to its frequency points before the buffer is
  // made: the values exist only there.
  if (s && m_freqEnd >= s->m_freqPt) m_freqEnd = s->m_freqPt - 1;
  if (m_freqBegin < 0) m_freqBegin = 0;
  const INT64 length = m_freqEnd - m_freqBegin + 1;
  // A begin beyond the end is refused here. The upper bound of 16777216 values matters when there
  // is no spectrum to limit the typed end, since the allocation would otherwise follow whatever
  // was typed.
  if (length <= 0 || length > (INT64(1) << 24)) return false;
  if (static_cast<INT64>(m_values.size()) != length) m_values.assign(static_cast<size_t>(length), 0.0);
  else std::fill(m_values.begin(), m_values.end(), 0.0);
  return true;
}

// Needs a trial, which measureWindow has checked.
void CDlgSpctrMeasurements::appendMmmrRow(const CString& label) {
  double mn = 0, mean = 0, mx = 0, rms = 0;
  m_trial->getSelectSpctmValueMMMR(m_groupMode, m_kind, m_type, m_channel, m_timeBegin, m_timeEnd, m_freqBegin,
                                   m_freqEnd, mn, mean, mx, rms);
  CString row;
  // The arguments must keep the order of the mode 0 headings and match the format exactly, as
  // variable arguments are not converted: %I64d for the points, %f for the doubles. The temporary
  // UTF-8 strings live until the call ends.
  row.Format("%s %s %I64d %I64d %I64d %I64d %f %f %f %f %f %f %f %f \n", label.toUtf8().c_str(),
             m_trial->getTrialName().toUtf8().c_str(), m_timeBegin, m_timeEnd, m_freqBegin, m_freqEnd, m_timeBeginMs,
             m_timeEndMs, m_freqBeginHz, m_freqEndHz, mn, mean, mx, rms);
  m_log += row;
}

// Must follow prepareValues: the buffer is filled in place and its length is passed along.
void CDlgSpctrMeasurements::appendValuesRow(const CString& label, INT64 points, bool wholeGrid) {
  const INT64 measured =
      m_trial->getSelectSpctmValueXX(m_groupMode, m_kind, m_type, m_mode, m_channel, m_timeBegin, m_timeEnd,
                                     m_freqBegin, m_freqEnd, static_cast<INT64>(m_values.size()), m_values.data());
  CString row;
  if (wholeGrid)
    row.Format("%s %s %I64d ", label.toUtf8().c_str(), m_trial->getTrialName().toUtf8().c_str(), points);
  else
    row.Format("%s %s %I64d %I64d %I64d %I64d ", label.toUtf8().c_str(), m_trial->getTrialName().toUtf8().c_str(),
               m_timeBegin, m_timeEnd, m_freqBegin, m_freqEnd);
  // A result of 0 means nothing was measured; the row then holds the name and window without
  // values, and not a line of zeros.
  if (measured)
    for (double v : m_values) row.AppendFormat(" %f", v);
  row += "\n";
  m_log += row;
}

bool CDlgSpctrMeasurements::dataBusy() const { return m_dataset && m_dataset->getProcessing(); }

// Returns 1 once a row has been added and 0 when the data is busy, a box cannot be read, there is
// no trial, the frequency window is empty or too large, or the mode is unknown. On 0 the log gains
// no row.
int CDlgSpctrMeasurements::measureWindow(const CString& label, bool selection) {
  if (dataBusy()) return 0;
  // The typed window and what the user wrote into the log come first.
  if (GetSafeHwnd() && !UpdateData(TRUE)) return 0;
  INT64 points = 0;
  // Points are counted here only for a selection; without one, modes 4 to 6 make their own count
  // below with true as the first argument.
  if (selection && m_trial) points = m_trial->getSpctmSize(false, m_timeBegin, m_timeEnd, m_freqBegin, m_freqEnd, m_kind);
  updateLatencies();
  updateFrequencies();
  // Tested this late because the two conversions above cope with missing data themselves.
  if (!m_trial) return 0;
  if (m_mode == 0) {
    appendMmmrRow(label);
  } else if (m_mode >= 4 && m_mode <= 6) {
    if (!selection) points = m_trial->getSpctmSize(true, m_timeBegin, m_timeEnd, m_freqBegin, m_freqEnd, m_kind);
    if (!prepareValues()) return 0;
    appendValuesRow(label, points, true);
  } else if (m_mode >= 1 && m_mode <= 3) {
    if (!prepareValues()) return 0;
    appendValuesRow(label, points, false);
  } else {
    return 0;
  }
  showMembers();
  return 1;
}

int CDlgSpctrMeasurements::measureGivenWindow(CArrayMEDataSetqv* dataSets, CMEGDataqv* data, CMDTrialqv* trial,
                                              int groupMode, int kind, int type, const CString& label) {
  take(dataSets, data, trial, groupMode, kind, type);
  // No single channel is named: -1 replaces whatever channel was set before.
  m_channel = -1;
  return measureWindow(label, false);
}

int CDlgSpctrMeasurements::measureSelection(CArrayMEDataSetqv* dataSets, CMEGDataqv* data, CMDTrialqv* trial,
                                            int groupMode, int kind, int type, const CString& label) {
  take(dataSets, data, trial, groupMode, kind, type);
  m_channel = -1;
  return measureWindow(label, true);
}

// Takes its text straight from the trial, whatever the mode, and does not use the label.
int CDlgSpctrMeasurements::listAllValues(CArrayMEDataSetqv* dataSets, CMEGDataqv* data, CMDTrialqv* trial,
                                         int groupMode, int kind, int type, const CString&) {
  take(dataSets, data, trial, groupMode, kind, type);
  m_channel = -1;
  // The dataset is checked after take, so the test concerns the data just passed in and not that
  // of the previous measurement.
  if (dataBusy() || (GetSafeHwnd() && !UpdateData(TRUE))) return 0;
  if (m_trial) m_trial->getSpctmSize(true, m_timeBegin, m_timeEnd, m_freqBegin, m_freqEnd, m_kind);
  updateLatencies();
  updateFrequencies();
  if (!m_trial) return 0;
  m_log += m_trial->getSelectSpctmValue2Txt(m_groupMode, m_kind, m_type, m_channel, m_timeBegin, m_timeEnd,
                                            m_freqBegin, m_freqEnd);
  showMembers();
  return 1;
}

// Writes minimum, mean, maximum and RMS for each channel with data, whatever the mode. It passes
// its own channel number and a group mode of 0, so m_channel and m_groupMode do not affect the
// rows.
int CDlgSpctrMeasurements::measureAllChannels(CArrayMEDataSetqv* dataSets, CMEGDataqv* data, CMDTrialqv* trial,
                                              int groupMode, int kind, int type, const CString&) {
  take(dataSets, data, trial, groupMode, kind, type);
  if (!m_trial || dataBusy() || (GetSafeHwnd() && !UpdateData(TRUE))) return 0;
  m_trial->getSpctmSize(false, m_timeBegin, m_timeEnd, m_freqBegin, m_freqEnd, m_kind);
  updateLatencies();
  updateFrequencies();
  m_log += "\nnTrialName ChnlName TimeB TimeE FreqB  FreqE  TimeB(ms) TimeE(ms) FreqB(Hz), FreqE(Hz)  Minimum   "
           "Mean  Maximum   RMS\n";
  const int channels = m_trial->getTotalChannel();
  int measured = 0;
  if (channels >= 1) {
    for (int j = 0; j < channels; ++j) {
      const CString name = m_trial->getChannelName(j);
      if (m_trial->hasSpctmData4Chnl(m_kind, m_type, j)) {
        double mn = 0, mean = 0, mx = 0, rms = 0;
        m_trial->getSelectSpctmValueMMMR(0, m_kind, m_type, j, m_timeBegin, m_timeEnd, m_freqBegin, m_freqEnd, mn,
                                         mean, mx, rms);
        CString row;
        row.Format("%s %s %I64d %I64d %I64d %I64d %f %f %f %f %f %f %f %f \n", m_trial->getTrialName().toUtf8().c_str(),
                   name.toUtf8().c_str(), m_timeBegin, m_timeEnd, m_freqBegin, m_freqEnd, m_timeBeginMs,
                   m_timeEndMs, m_freqBeginHz, m_freqEndHz, mn, mean, mx, rms);
        m_log += row;
        ++measured;
      } else if (!m_spectralChannelsOnly) {
        CString row;
        row.Format("%s %s no spectral data \n", m_trial->getTrialName().toUtf8().c_str(), name.toUtf8().c_str());
        m_log += row;
      }
    }
  }
  // Also reached when the trial has no channels, so the headings never stand without a line below
  // them.
  if (measured == 0) m_log += "No spectral data \n";
  showMembers();
  return 1;
}

// To be called by a control before it goes away, since resolveData would otherwise call into it.
// The data pointers are dropped too. Another control's call is ignored with 0, which keeps the
// present attachment.
int CDlgSpctrMeasurements::detachControl(CStaticSpctm1C* control) {
  if (!control || control != m_attached) return 0;
  m_attached = nullptr;
  m_dataSets = nullptr;
  m_dataset = nullptr;
  m_trial = nullptr;
  return 1;
}

void CDlgSpctrMeasurements::OnSelchangeMode() {
  if (m_modeCombo.GetCount() <= 0) return;
  // Brings typed text into m_log, so the test for an empty log below sees what is really in the
  // box.
  UpdateData(TRUE);
  const int selection = m_modeCombo.GetCurSel();
  if (selection >= 0) m_mode = selection;
  // The mode has already changed at this point. Answering no keeps the old rows, and later rows of
  // the new mode follow them under the old headings; an empty log gets its headings without a
  // question.
  if (!m_log.IsEmpty() && AfxMessageBox("Would you like to reset the data?!", MB_YESNO) != IDYES) {
    showMembers();
    return;
  }
  m_log = modeHeader(m_mode);
  showMembers();
}

void CDlgSpctrMeasurements::OnChangeTime() {
  // Runs on each edit of either time box. Text that cannot be read leaves the members and the
  // other boxes alone.
  if (!UpdateData(TRUE)) return;
  // The result can be ignored, because updateLatencies does nothing without a dataset.
  resolveData();
  updateLatencies();
  showMembers();
}

void CDlgSpctrMeasurements::OnChangeFreq() {
  if (!UpdateData(TRUE)) return;
  resolveData();
  updateFrequencies();
  showMembers();
}

void CDlgSpctrMeasurements::OnSetSelect() {
  // The order counts: dataBusy looks at m_dataset, which resolveData has just refreshed, and a
  // true resolveData guarantees the trial used below.
  if (!UpdateData(TRUE) || !resolveData() || dataBusy()) return;
  // The same window goes to all three kinds, so the selection stays in place when the display
  // changes kind. A kind without a spectrum is skipped.
  for (int kind = 0; kind < 3; ++kind) {
    CSpctmTrialqv* s = m_trial->getSpctmTrial(false, kind);
    if (!s) continue;
    s->setTrialSpctmSelectTimeFreqBB(m_timeBegin, m_freqBegin);
    s->setTrialSpctmSelectTimeFreqEE(m_timeEnd, m_freqEnd);
  }
  if (m_attached) m_attached->Invalidate(TRUE);
}

void CDlgSpctrMeasurements::OnDataInfo() {
  UpdateData(TRUE);
  m_log += infoHeader(m_mode);
  showMembers();
}

// Group mode, kind and type are those of the last measurement; resolveData renews just the data
// pointers.
void CDlgSpctrMeasurements::OnAllSensors() {
  if (!UpdateData(TRUE) || !resolveData()) return;
  measureAllChannels(m_dataSets, m_dataset, m_trial, m_groupMode, m_kind, m_type, CString("All"));
}

// Writes members to the boxes, so log text typed since the last read is replaced by m_log.
void CDlgSpctrMeasurements::OnUpdate() { showMembers(); }

void CDlgSpctrMeasurements::OnReset() {
  m_log.Empty();
  showMembers();
}

// Works on its own copy of the path, so the caller does not see an added extension. Returns 1 when
// saved, or 0 after a message, with the log in memory unchanged.
int CDlgSpctrMeasurements::saveLog(CString path) {
  // The last extension decides: a path that only holds ".txt" earlier ("a.txt.bak") would
  // otherwise be written without the extension the dialog promises.
  const int dot = path.ReverseFind('.');
  // A dot in a folder name does not count: for "my.data/log" the dot precedes the slash, the
  // extension is empty and the file becomes "log.doc". Either slash is accepted.
  const int slash = std::max(path.ReverseFind('/'), path.ReverseFind('\\'));
  CString extension = dot > slash ? path.Mid(dot) : CString();
  // Only the copy is lowered for the comparison; "A.TXT" is accepted and keeps its spelling.
  extension.MakeLower();
  if (extension != CString(".doc") && extension != CString(".txt")) path += ".doc";
  const std::u16string text = m_log.toUtf16();
  std::vector<BYTE> bytes;
  // The file starts with the number of 16-bit units, including the closing zero, as eight bytes
  // with the lowest first. "Hi" gives the count 3, then 48 00 69 00 00 00, 14 bytes in all.
  const INT64 n = static_cast<INT64>(text.size()) + 1;
  for (int i = 0; i < 8; ++i) bytes.push_back(static_cast<BYTE>((static_cast<UINT64>(n) >> (8 * i)) & 0xFF));
  // The low byte of each unit goes first, written by shifting, so the layout does not depend on
  // the machine's byte order.
  for (char16_t c : text) {
    bytes.push_back(static_cast<BYTE>(c & 0xFF));
    bytes.push_back(static_cast<BYTE>(c >> 8));
  }
  bytes.push_back(0);
  bytes.push_back(0);
  // Written beside the target and renamed over it: writing in place and ignoring errors would
  // lose the old log on a failed write and report it saved.
  const bool ok = afx::saveFile(path, [&](CFile& file) {
    file.Write(bytes.data(), static_cast<UINT>(bytes.size()));
    return true;
  });
  if (!ok) {
    AfxMessageBox("Save spectral measurement file error!");
    return 0;
  }
  return 1;
}

void CDlgSpctrMeasurements::OnSave() {
  // The saved text includes what the user typed into the log.
  UpdateData(TRUE);
  CFileDialog dialog(FALSE, CString(), CString(), OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY,
                     CString("Text file (*.doc)|*.doc|All Files(*.*)|*.*||"), this);
  if (dialog.DoModal() != IDOK) return;
  saveLog(dialog.GetPathName());
}

void CDlgSpctrMeasurements::OnSize(UINT type, int cx, int cy) {
  CDialogEx::OnSize(type, cx, cy);
  // Size messages can arrive while the window is being created, before the log control is
  // attached.
  if (!m_logControl.GetSafeHwnd()) return;
  CRect r;
  m_logControl.GetWindowRect(&r);
  // GetWindowRect gives screen coordinates, whereas MoveWindow expects those of the parent's
  // client area.
  ScreenToClient(&r);
  // The top left corner stays and the log fills the rest up to a margin of 10 pixels. With a
  // client width of 800 and a left edge at 14 it becomes 776 wide; a very small window gives 0 and
  // not a negative size.
  m_logControl.MoveWindow(r.left, r.top, std::max(0, cx - 10 - static_cast<int>(r.left)),
                          std::max(0, cy - 10 - static_cast<int>(r.top)));
}
