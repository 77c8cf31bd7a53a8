// The waveform contour-map colour-scale dialogs of the sensor and source 3D control.
#include "render3d/meg_sensor_source_3d_d3d/DlgWaveContourMapSet.h"

#include "afx/MessageBox.h"
#include "afxui/DataExchange.h"
#include "afxui/ScrollBar.h"
#include "dataset/datasetlist/ArrayMEDataSet.h"
#include "dataset/megdata/MEGDataqv.h"

#include <algorithm>
#include <cmath>

using afxui::Control;

// loadValues clears the flag of its kind once the user agrees to include hidden channels. It is
// static, so a MEG dialog made later starts its first load with hidden channels included.
int CDlgWaveContourMapSetMeg::s_bShownOnly = 1;
int CDlgWaveContourMapSetEeg::s_bShownOnly = 1;

namespace {

using D = CDlgWaveContourMapSet;

// Both kinds get the same layout and differ in id and caption alone. The order of the rows is the
// order in which the controls are made.
afxui::DialogTemplate waveTemplate(bool meg) {
  std::vector<afxui::DialogControl> rows;
  rows.push_back({D::IDC_LABEL_LOW, Control::Text, "select low:0.000", 7, 7, 110, 8});
  rows.push_back({D::IDC_SCROLL_LOW, Control::ScrollBar, "", 7, 17, 180, 10});
  rows.push_back({D::IDC_LABEL_HIGH, Control::Text, "select high:1.000", 7, 31, 110, 8});
  rows.push_back({D::IDC_SCROLL_HIGH, Control::ScrollBar, "", 7, 41, 180, 10});
  const struct {
    int id;
    const char* label;
    int x, y;
    DWORD style;
  } edits[] = {{D::IDC_SELECT_LOW, "Low", 7, 57, ES_AUTOHSCROLL},
               {D::IDC_SELECT_HIGH, "High", 97, 57, ES_AUTOHSCROLL},
               {D::IDC_TRIAL_MIN, "Min", 7, 75, ES_AUTOHSCROLL | ES_READONLY},
               {D::IDC_TRIAL_MAX, "Max", 97, 75, ES_AUTOHSCROLL | ES_READONLY}};
  for (const auto& e : edits) {
    // The label sits 2 units lower than its edit to line up with the text inside the frame. The
    // edit begins 22 units to the right, so "Low" at x 7 has its edit at x 29.
    rows.push_back({IDC_STATIC, Control::Text, e.label, e.x, e.y + 2, 20, 8});
    rows.push_back({e.id, Control::Edit, "", e.x + 22, e.y, 64, 13, e.style});
  }
  const struct {
    int id;
    const char* text;
  } radios[] = {{D::IDC_RES_256, "256"}, {D::IDC_RES_512, "512"}, {D::IDC_RES_768, "768"}, {D::IDC_RES_1024, "1024"}};
  // WS_GROUP on the first button opens the group that DDX_Radio walks from IDC_RES_256. The choice
  // index follows this order and not the ids, which do not rise with the resolution.
  for (int i = 0; i < 4; ++i)
    rows.push_back({radios[i].id, Control::RadioButton, radios[i].text, 7 + 45 * i, 93, 40, 10,
                    DWORD(i == 0 ? WS_GROUP | WS_TABSTOP : 0)});
  const struct {
    int id;
    const char* text;
  } buttons[] = {{D::IDC_GET_RANGE, "Get Range"}, {D::IDC_SET_TRIAL_RANGE, "Set Trial Range"},
                 {D::IDC_AUTOFIT, "Autofit"},     {D::IDC_REFRESH, "Refresh"},
                 {D::IDC_UPDATE, "Update"},       {D::IDC_APPLY, "Apply"},
                 {D::IDC_RAW_DATA, "Raw Data"},   {IDOK, "Exit"}};
  // Four columns and two rows: i = 5 ("Apply") lands in column 1, row 1, at x 53, y 127. IDOK is
  // the default button, so Enter ends in OnOK.
  for (int i = 0; i < 8; ++i)
    rows.push_back({buttons[i].id, buttons[i].id == IDOK ? Control::DefPushButton : Control::PushButton,
                    buttons[i].text, 7 + (i % 4) * 46, 109 + (i / 4) * 18, 43, 14});
  rows.push_back({D::IDC_SELECT_RANGE, Control::CheckBox, "Select Range...", 7, 147, 80, 10, WS_TABSTOP | WS_GROUP});
  return {.id = meg ? IDD_DLG_WAVE_CNTMAP_MEG : IDD_DLG_WAVE_CNTMAP_EEG,
          .caption = meg ? "Parameters for MEG Waveform Contourmap" : "Parameters for EEG Waveform Contourmap",
          .cx = 194,
          .cy = 164,
          .controls = rows};
}

// These objects register the templates during static initialisation, before a dialog can look one
// up by its id. waveTemplate reads constants only, so the order of initialisation between source
// files does not matter.
const afxui::DialogTemplateRegistration registerMegWave(waveTemplate(true));
const afxui::DialogTemplateRegistration registerEegWave(waveTemplate(false));

// The colour-scale resolution of a radio choice and back.
int resolutionOfChoice(int choice) { return choice == 0 ? 256 : choice == 1 ? 512 : choice == 2 ? 768 : 1024; }
// Any size other than 256, 512 or 768 becomes choice 3. A dataset holding 300 is thus shown as
// 1024, and the next applyValues writes 1024 into it.
int choiceOfResolution(int resolution) {
  return resolution == 256 ? 0 : resolution == 512 ? 1 : resolution == 768 ? 2 : 3;
}

}  // namespace

// The four radio buttons share one handler, because the exchange in applyValues finds out which of
// them is set.
BEGIN_MESSAGE_MAP(CDlgWaveContourMapSet, CDialog)
  ON_WM_HSCROLL()
  ON_BN_CLICKED(CDlgWaveContourMapSet::IDC_RES_256, &CDlgWaveContourMapSet::OnRadio)
  ON_BN_CLICKED(CDlgWaveContourMapSet::IDC_RES_512, &CDlgWaveContourMapSet::OnRadio)
  ON_BN_CLICKED(CDlgWaveContourMapSet::IDC_RES_768, &CDlgWaveContourMapSet::OnRadio)
  ON_BN_CLICKED(CDlgWaveContourMapSet::IDC_RES_1024, &CDlgWaveContourMapSet::OnRadio)
  ON_BN_CLICKED(CDlgWaveContourMapSet::IDC_APPLY, &CDlgWaveContourMapSet::OnBnClickedApply)
  ON_BN_CLICKED(CDlgWaveContourMapSet::IDC_UPDATE, &CDlgWaveContourMapSet::OnBnClickedUpdate)
  ON_BN_CLICKED(CDlgWaveContourMapSet::IDC_GET_RANGE, &CDlgWaveContourMapSet::OnBnClickedGetRange)
  ON_BN_CLICKED(CDlgWaveContourMapSet::IDC_SET_TRIAL_RANGE, &CDlgWaveContourMapSet::OnBnClickedSetTrialRange)
  ON_BN_CLICKED(CDlgWaveContourMapSet::IDC_AUTOFIT, &CDlgWaveContourMapSet::OnBnClickedAutofit)
  ON_BN_CLICKED(CDlgWaveContourMapSet::IDC_REFRESH, &CDlgWaveContourMapSet::OnBnClickedRefresh)
  ON_BN_CLICKED(CDlgWaveContourMapSet::IDC_RAW_DATA, &CDlgWaveContourMapSet::OnBnClickedRawData)
END_MESSAGE_MAP()

CDlgWaveContourMapSet::CDlgWaveContourMapSet(UINT id, int kind) : CDialog(id, nullptr), m_iKind(kind) {}

// UpdateData(TRUE) overwrites every member listed here with the text on screen. A method that
// changes one of them must therefore call UpdateData(FALSE) while the window exists, or the next
// read brings the old value back.
void CDlgWaveContourMapSet::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Text(pDX, IDC_LABEL_LOW, m_strLow);
  DDX_Text(pDX, IDC_LABEL_HIGH, m_strHigh);
  DDX_Text(pDX, IDC_SELECT_LOW, m_dSelectLow);
  DDX_Text(pDX, IDC_SELECT_HIGH, m_dSelectHigh);
  DDX_Text(pDX, IDC_TRIAL_MIN, m_dTrialMin);
  DDX_Text(pDX, IDC_TRIAL_MAX, m_dTrialMax);
  DDX_Radio(pDX, IDC_RES_256, m_iResolution);
}

// The bars start at the middle, 512 of 1024, and keep that place until setScrollPositions knows a
// trial maximum to scale by.
BOOL CDlgWaveContourMapSet::OnInitDialog() {
  CDialog::OnInitDialog();
  for (int id : {IDC_SCROLL_LOW, IDC_SCROLL_HIGH}) {
    auto* bar = static_cast<CScrollBar*>(GetDlgItem(id));
    if (!bar) continue;
    SCROLLINFO info;
    info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    info.nMin = 0;
    info.nMax = kScrollMax;
    info.nPage = kScrollPage;
    info.nPos = kScrollMax / 2;
    bar->SetScrollInfo(&info);
  }
  return TRUE;
}

// The search for a duplicate comes before the search for a free place, so registering a window
// again gives no message even when the table is full. No method here empties a place, so the CWnd
// object has to outlive the repaints.
int CDlgWaveContourMapSet::registerWindow(CWnd* window) {
  if (!window) return 0;
  if (std::find(std::begin(m_pWnds), std::end(m_pWnds), window) != std::end(m_pWnds)) return 0;
  for (CWnd*& place : m_pWnds)
    if (!place) {
      place = window;
      return 1;
    }
  AfxMessageBox("Spectral settings control maximum 12 windows!");
  return 0;
}

// The actions call this first, since the list's current dataset may have changed while the
// modeless dialog stood open. Without a list, a dataset set directly in m_pMEGData is kept.
int CDlgWaveContourMapSet::refreshDataset() {
  if (m_pArrayMEData) m_pMEGData = m_pArrayMEData->getSessionData(-1);
  m_pTrial = m_pMEGData ? m_pMEGData->getTrialqv(-1) : nullptr;
  return m_pTrial ? 1 : 0;
}

// The outputs are zeroed before the query but left untouched without a dataset, so callers
// initialise them. The callers here ignore the result and judge the range by its width, max - min.
bool CDlgWaveContourMapSet::rangeOfMeans(bool shownOnly, double& min, double& max) {
  if (!m_pMEGData) return false;
  double mean = 0, fourth = 0;
  min = max = 0;
  return m_pMEGData->getMeasurementResults(min, mean, max, fourth, shownOnly, 0, unsigned(m_iKind)) > 0;
}

// The value of one scroll unit: the full travel of 1024 stands for the magnitude of the trial
// maximum. With a maximum of 2 a unit is about 0.00195; with 0 the step is 0.
double CDlgWaveContourMapSet::scrollStep() const { return std::fabs(m_dTrialMax) / kScrollMax; }

void CDlgWaveContourMapSet::writeScale() {
  if (!m_pMEGData) return;
  // The whole settings are copied, two fields changed and the copy written back, so the other
  // display settings survive.
  CDatasetDisplay d = m_pMEGData->getDisplaySettings();
  if (m_iKind == 0) {
    d.maps.measureColourLow = m_dSelectLow;
    d.maps.measureColourHigh = m_dSelectHigh;
  } else {
    d.electrodes.rangeLow = m_dSelectLow;
    d.electrodes.rangeHigh = m_dSelectHigh;
  }
  m_pMEGData->setDisplaySettings(d);
}

void CDlgWaveContourMapSet::setScrollPositions() {
  const double step = scrollStep();
  // Written as a negation so that a NaN step is refused too. The limit keeps the divisions below
  // away from zero: a trial maximum under about 0.0001 leaves the bars where they are.
  if (!(step > 1e-7) || !GetSafeHwnd()) return;
  const struct {
    int id;
    double value;
  } bars[] = {{IDC_SCROLL_LOW, m_dSelectLow}, {IDC_SCROLL_HIGH, m_dSelectHigh}};
  // The clamp works on the double, before the conversion to int could overflow. With a trial
  // maximum of 2, a high of 3 gives 1536 and is put at 1024.
  for (const auto& b : bars)
    if (auto* bar = static_cast<CScrollBar*>(GetDlgItem(b.id)))
      bar->SetScrollPos(int(std::clamp(b.value / step, 0.0, double(kScrollMax))));
}

// m_bFirstLoad is cleared only once a scale has been written, so a missing trial or a declined
// question leaves the first load to be tried again.
int CDlgWaveContourMapSet::loadValues() {
  if (!refreshDataset()) return 0;
  if (m_bFirstLoad) {
    int& flag = shownOnlyFlag();
    // MEG starts from the remembered flag, while EEG begins each first load with the shown
    // channels.
    const bool shownOnly = m_iKind == 0 ? flag != 0 : true;
    double min = 0, max = 0;
    rangeOfMeans(shownOnly, min, max);
    // The width is 0 when all means are equal, as with a single channel, and also when the query
    // leaves the zeros in place.
    if (max - min <= 0) {
      const char* question = m_iKind == 0 ? "MEG wave data range error! Try to check invisible channel?!"
                                          : "EEG wave data range error! Try to check invisible channel?!";
      if (AfxMessageBox(question, MB_YESNO) != IDYES) return 0;
      flag = 0;
      rangeOfMeans(false, min, max);
    }
    m_dTrialMax = max;
    m_dTrialMin = min;
    // Means from -3 to 5 give high 5 and low 2.5, half the maximum. Means from 2 to 5 give high 5
    // and low 1.5, half the width.
    m_dSelectHigh = std::max(std::fabs(max), std::fabs(min));
    m_dSelectLow = min <= 0 ? std::fabs(max) / 2 : (max - min) / 2;
    writeScale();
    m_bFirstLoad = 0;
  } else {
    // Later loads keep the scale stored in the dataset. The trial range is not measured again
    // here, so the scroll step stays as it was until takeRange runs.
    const CDatasetDisplay& d = m_pMEGData->getDisplaySettings();
    m_dSelectLow = m_iKind == 0 ? d.maps.measureColourLow : d.electrodes.rangeLow;
    m_dSelectHigh = m_iKind == 0 ? d.maps.measureColourHigh : d.electrodes.rangeHigh;
  }
  m_strLow.Format("select low:%0.3f", m_dSelectLow);
  m_strHigh.Format("select high:%0.3f", m_dSelectHigh);
  m_iResolution = choiceOfResolution(m_pMEGData->getDisplaySettings().maps.contourGridSize);
  setScrollPositions();
  // The handle test lets loadValues run before the window is created; CDialog::OnInitDialog then
  // moves the members into the controls.
  if (GetSafeHwnd()) UpdateData(FALSE);
  return 1;
}

int CDlgWaveContourMapSet::applyValues() {
  if (!refreshDataset()) return 0;
  // An edit that does not hold a number makes UpdateData fail, and nothing reaches the dataset.
  // Without a window the members are applied as they stand.
  if (GetSafeHwnd() && !UpdateData(TRUE)) return 0;
  writeScale();
  // The copy must be taken after writeScale: an earlier one would put the old scale back when it
  // is written.
  CDatasetDisplay d = m_pMEGData->getDisplaySettings();
  d.maps.contourGridSize = resolutionOfChoice(m_iResolution);
  m_pMEGData->setDisplaySettings(d);
  repaintWindows();
  return 1;
}

// This measures the shown channels whatever shownOnlyFlag says. When the checked test fails, the
// previous trial range is left untouched.
bool CDlgWaveContourMapSet::takeRange(bool checked) {
  if (!refreshDataset()) return false;
  double min = 0, max = 0;
  rangeOfMeans(true, min, max);
  if (checked && max - min <= 0) {
    AfxMessageBox("Spectral data range error!");
    return false;
  }
  m_dTrialMax = max;
  m_dTrialMin = min;
  return true;
}

// Means from -4 to 6 give low 0 and high 6, or high 3 when halved.
void CDlgWaveContourMapSet::fitScale(bool halveHigh) {
  m_dSelectLow = m_dTrialMin > 0 ? std::fabs(m_dTrialMin) : 0;
  m_dSelectHigh = std::max(std::fabs(m_dTrialMax), std::fabs(m_dTrialMin)) / (halveHigh ? 2 : 1);
  writeScale();
}

// The scale itself stays, but the bars must move because the step follows the trial maximum: a
// high of 1 goes from position 512 to 256 when the maximum rises from 2 to 4. Numbers typed but
// not applied are replaced by the members.
int CDlgWaveContourMapSet::getRange() {
  if (!takeRange(true)) return 0;
  setScrollPositions();
  if (GetSafeHwnd()) UpdateData(FALSE);
  repaintWindows();
  return 1;
}

// The range is taken unchecked, so an empty one brings no message box.
int CDlgWaveContourMapSet::autofit() {
  if (!takeRange(false)) return 0;
  fitScale(true);
  setScrollPositions();
  if (GetSafeHwnd()) UpdateData(FALSE);
  repaintWindows();
  return 1;
}

// Unlike autofit, this uses the full larger magnitude as the high end and refuses an empty range.
int CDlgWaveContourMapSet::setTrialRange() {
  if (!takeRange(true)) return 0;
  fitScale(false);
  if (GetSafeHwnd()) UpdateData(FALSE);
  return 1;
}

// Invalidate only queues the painting, so several calls in a row can merge into one repaint. The
// handle is tested before IsWindowVisible, which needs a window.
int CDlgWaveContourMapSet::repaintWindows() {
  for (CWnd* w : m_pWnds)
    if (w && w->GetSafeHwnd() && w->IsWindowVisible()) w->Invalidate(FALSE);
  return 1;
}

// This shows the owner's present members in its controls; it does not make the owner read the
// dataset again.
void CDlgWaveContourMapSet::refreshOwner() {
  if (m_pOwner && m_pOwner->GetSafeHwnd()) m_pOwner->UpdateData(FALSE);
}

// Windows does not move the thumb of a scroll bar control by itself, so the new position has to be
// worked out and set here.
void CDlgWaveContourMapSet::OnHScroll(UINT code, UINT pos, CScrollBar* bar) {
  if (!bar) return;
  const int id = bar->GetDlgCtrlID();
  if (id != IDC_SCROLL_LOW && id != IDC_SCROLL_HIGH) return;
  if (!refreshDataset()) return;
  int at = bar->GetScrollPos();
  switch (code) {
    case SB_LINELEFT: at -= 1; break;
    case SB_LINERIGHT: at += 1; break;
    case SB_PAGELEFT: at -= kScrollPage; break;
    case SB_PAGERIGHT: at += kScrollPage; break;
    case SB_LEFT: at = 0; break;
    case SB_RIGHT: at = kScrollMax; break;
    // Only these two codes carry a position in pos; the others are worked out from the bar's own
    // position.
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: at = int(pos); break;
    // SB_ENDSCROLL ends here, so letting go of the bar does not write and repaint once more.
    default: return;
  }
  bar->SetScrollPos(std::clamp(at, 0, kScrollMax));
  // The position is read back from the bar, so the value agrees with what the bar accepted. At 256
  // with a trial maximum of 2 the value is 0.5.
  const double value = scrollStep() * bar->GetScrollPos();
  if (id == IDC_SCROLL_LOW) {
    m_dSelectLow = value;
    m_strLow.Format("Select Low:%0.3f", value);
  } else {
    m_dSelectHigh = value;
    m_strHigh.Format("Select High: %0.3f", value);
  }
  writeScale();
  UpdateData(FALSE);
  repaintWindows();
}

// The edits are read along with the radio choice, so numbers typed but not yet applied take effect
// here too.
void CDlgWaveContourMapSet::OnRadio() { applyValues(); }

void CDlgWaveContourMapSet::OnBnClickedApply() {
  if (applyValues()) refreshOwner();
}

void CDlgWaveContourMapSet::OnBnClickedUpdate() { loadValues(); }
void CDlgWaveContourMapSet::OnBnClickedGetRange() { getRange(); }
void CDlgWaveContourMapSet::OnBnClickedSetTrialRange() { setTrialRange(); }
void CDlgWaveContourMapSet::OnBnClickedAutofit() { autofit(); }

void CDlgWaveContourMapSet::OnBnClickedRefresh() {
  if (!refreshDataset()) return;
  repaintWindows();
  refreshOwner();
}

void CDlgWaveContourMapSet::OnBnClickedRawData() {
  if (!refreshDataset() && !m_pMEGData)
    AfxMessageBox(m_iKind == 0 ? "Is there any MEG data?!" : "Is there any EEG/MEG data?!");
}

// "Exit": the edits into the dialog only; the window is hidden and shown again by the next call.
void CDlgWaveContourMapSet::OnOK() {
  // An unreadable number keeps the dialog open. CDialog::OnOK is not called, because its EndDialog
  // is meant for modal dialogs.
  if (!UpdateData(TRUE)) return;
  ShowWindow(SW_HIDE);
}
