// The display-parameter dialog shared by the cross-channel 3D windows.
#include "render3d/meg_spectrum_show_3d_cc_d3d/DlgSpctmCxCRnd3DStdSet.h"

#include "afx/MessageBox.h"
#include "afxui/CommonDialogs.h"
#include "afxui/Controls.h"
#include "afxui/DataExchange.h"
#include "afxui/ScrollBar.h"
#include "analysis/spectrum_cc/MEGSpctmCCDataFace.h"
#include "analysis/spectrum_cc/SpctmTrlCCData.h"
#include "dataset/datasetlist/ArrayMEDataSet.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"
#include "render3d/meg_spectrum_show_3d_cc_d3d/MEGSpctmCxC3DRnd.h"
#include "render3d/meg_spectrum_show_3d_cc_d3d/MEGSpctmShow3DcxcFace.h"
#include "render3d/meg_spectrum_show_3d_d3d/SpctmDlgCombo.h"
#include "render3d/meg_spectrum_show_3d_d3d/SpctmStdSetShared.h"
#include "render3d/meg_spectrum_show_3d_d3d/SpctmWndShared.h"

#include <algorithm>
#include <utility>

using spctmdlg::comboOf;
using spctmdlg::comboSelection;
using spctmdlg::fillCombo;

namespace {

using D = CDlgSpctmCxCRnd3DStdSet;

// Measures value ranges in the cross-channel data and hands the chosen one to a renderer that
// several windows draw with. A typical handler finds the data through boundData, measures the
// trial or channel range, passes it through selectRange to the renderer's colour limits, then
// repaints the registered windows and shows the numbers. Trial, channel and selected range are
// kept apart, and the trial maximum also sets the scale of the two sliders. List and renderer have
// to be bound first, as boundData answers null without them.
const afxui::DialogTemplateRegistration registerCxcStdSet({.id = IDD_DLG_SPCTM_CXC_RND3D_STDSET,
                                                           .caption = "Standard Display Parameters for 3D Spectrum",
                                                           .cx = 214,
                                                           .cy = 236,
                                                           .controls = spctmstdset::templateRows<D>(true)});

}  // namespace

BEGIN_MESSAGE_MAP(CDlgSpctmCxCRnd3DStdSet, CDialogEx)
  SPCTM_STDSET_MESSAGES()
END_MESSAGE_MAP()

CDlgSpctmCxCRnd3DStdSet::CDlgSpctmCxCRnd3DStdSet(CWnd* parent) : CDialogEx(IDD, parent) {}

CDlgSpctmCxCRnd3DStdSet::~CDlgSpctmCxCRnd3DStdSet() = default;

int CDlgSpctmCxCRnd3DStdSet::scaleOfChoice(int choice) { return spctmstdset::scaleOfChoice(choice); }
int CDlgSpctmCxCRnd3DStdSet::choiceOfScale(int scale) { return spctmstdset::choiceOfScale(scale); }

void CDlgSpctmCxCRnd3DStdSet::DoDataExchange(CDataExchange* pDX) {
  CDialogEx::DoDataExchange(pDX);
  spctmstdset::exchangeFields(pDX, *this);
}

BOOL CDlgSpctmCxCRnd3DStdSet::OnInitDialog() {
  CDialogEx::OnInitDialog();
  SetIcon(afxui::loadIcon(kIcon), TRUE);
  fillCombo(*this, IDC_WINDOW, {"Active", "Control", "Mix A~C"}, m_nTimeWindow);
  fillCombo(*this, IDC_PART, {"Real Data", "Imag Data", "Power/Phase"}, m_nDataPart);
  // Without a renderer the level is -1, the combo box value for no selection.
  fillCombo(*this, IDC_LEVEL, {"Basic", "Standard", "Professional"}, m_pRenderer ? m_pRenderer->m_nLevel : -1);
  spctmstdset::initScrollBars(*this, IDC_SCROLL_LOW, IDC_SCROLL_HIGH);
  showValues();
  return TRUE;
}

int CDlgSpctmCxCRnd3DStdSet::addControlledWindow(CWnd* window) { return spctmstdset::addWindow(m_pWnds, window); }

int CDlgSpctmCxCRnd3DStdSet::redrawControlledWindows() { return spctmstdset::redrawWindows(m_pWnds); }

// m_pData and m_pTrial are refreshed through this call, so code that uses m_pTrial, such as
// OnCheckSpectrum and fillSensors, has to run after it.
int CDlgSpctmCxCRnd3DStdSet::checkDlgMEGData() {
  return spctmwnd::currentTrial(m_pList, m_pData, m_pTrial);
}

// Without a window there are no edits to read; the members then stand as they are and the answer
// is true, so applySettings also works before the dialog is created.
bool CDlgSpctmCxCRnd3DStdSet::readControls() { return !GetSafeHwnd() || UpdateData(TRUE); }

void CDlgSpctmCxCRnd3DStdSet::showValues() {
  if (GetSafeHwnd()) UpdateData(FALSE);
}

CSpctmTrlCCDataqv* CDlgSpctmCxCRnd3DStdSet::boundData() {
  // Two lookups happen here: the dialog refreshes its own trial from m_pList, and the renderer
  // refreshes its binding from the list it was given. Either one failing gives null.
  if (!checkDlgMEGData() || !m_pRenderer) return nullptr;
  return m_pRenderer->getSpctmTrlCCData(m_nTimeWindow);
}

void CDlgSpctmCxCRnd3DStdSet::rowRange(CSpctmTrlCCDataqv* d, int row, double& min, double& max,
                                       const char* message) {
  // Zeroing first turns a call that finds nothing into an empty range, which raises the message,
  // instead of leaving the numbers of an earlier measurement.
  min = max = 0;
  d->getSpctmRange4ChnlArrayAbs(&min, &max, 1, m_nDataPart, row);
  if (max - min <= 0) AfxMessageBox(message);
}

// A null message keeps an empty range silent; the first load uses this so that only the row range
// can complain.
void CDlgSpctmCxCRnd3DStdSet::channelRange(CSpctmTrlCCDataqv* d, double& min, double& max, const char* message) {
  min = max = 0;
  d->getSpctmRange4OneChnlShowAbs(&min, &max, 1, m_nDataPart, m_nRefRow, -1, m_nStatistic);
  if (message && max - min <= 0) AfxMessageBox(message);
}

// Dialog and renderer are kept on the same limits. The renderer's m_dFibThreshold is left alone
// here, unlike when the high slider moves.
void CDlgSpctmCxCRnd3DStdSet::selectRange(double low, double high) {
  m_dSelectLow = low;
  m_dSelectHigh = high;
  if (m_pRenderer) {
    m_pRenderer->m_dColorLow = low;
    m_pRenderer->m_dColorHigh = high;
  }
}

// A range of 2 to 10 gives q = 2 and selects 4 to 8. An empty range gives q = 0 and selects its
// single value. The sliders are placed after selectRange because they are computed from the
// selected limits.
void CDlgSpctmCxCRnd3DStdSet::fitQuarter(double min, double max) {
  const double q = (max - min) * 0.25;
  selectRange(min + q, max - q);
  setScrollPositions();
  redrawControlledWindows();
  showValues();
}

// Expects m_nRefRow to be set and the trial refreshed, as loadSettings does, because the names
// come from m_pTrial.
void CDlgSpctmCxCRnd3DStdSet::fillSensors(CSpctmTrlCCDataqv* d) {
  CComboBox* box = GetSafeHwnd() ? comboOf(*this, IDC_SENSOR) : nullptr;
  if (!box) return;
  box->ResetContent();
  // The reference row's active columns, each entry keeping its column; the entry of the
  // reference row's own column is selected.
  if (d && d->spctmCC && m_nRefRow >= 0 && m_nRefRow < d->actSnsCount && d->spctmCC[m_nRefRow])
    for (INT64 c = 0; c < d->cxcSnsCount; ++c) {
      const CSpctmChnChnDataqv& cell = d->spctmCC[m_nRefRow][c];
      // Skipped columns make box positions differ from column numbers, hence the item data: with
      // columns 0, 2 and 5 selected, an unsorted box holds column 5 at position 2.
      if (!cell.selected) continue;
      const int index = box->AddString(m_pTrial->getChannelName(int(cell.secondChannel)));
      box->SetItemData(index, DWORD_PTR(c));
      if (c == m_nRefRow) box->SetCurSel(index);
    }
  // With no entry selected, m_nRefRow keeps its value.
  if (box->GetCurSel() >= 0) m_nRefRow = int(box->GetItemData(box->GetCurSel()));
}

int CDlgSpctmCxCRnd3DStdSet::loadSettings() {
  if (!checkDlgMEGData()) return 0;
  CSpctmTrlCCDataqv* d = m_pRenderer ? m_pRenderer->getSpctmTrlCCData(m_nTimeWindow) : nullptr;
  // The row is taken from the data before anything is measured, since channelRange and fillSensors
  // both work on m_nRefRow.
  if (d) m_nRefRow = int(d->actSns);
  // The flag falls only once data was found, so opening the dialog without spectra leaves the
  // measurement to a later load. After that the renderer's limits are adopted, which keeps a range
  // chosen earlier from being replaced by the full one.
  if (d && m_bFirstLoad) {
    double min = 0, max = 0;
    rowRange(d, -1, min, max, "CC-Spectral data range error!");
    m_dTrialMax = max;
    m_dTrialMin = min;
    selectRange(min, max);
    channelRange(d, m_dChnlMin, m_dChnlMax, nullptr);
    m_bFirstLoad = 0;
  } else if (m_pRenderer) {
    m_dSelectHigh = m_pRenderer->m_dColorHigh;
    m_dSelectLow = m_pRenderer->m_dColorLow;
  }
  if (GetSafeHwnd()) {
    for (const auto& [id, at] : {std::pair{int(IDC_WINDOW), m_nTimeWindow}, std::pair{int(IDC_PART), m_nDataPart},
                                 std::pair{int(IDC_LEVEL), m_pRenderer ? m_pRenderer->m_nLevel : -1}})
      if (CComboBox* box = comboOf(*this, id)) box->SetCurSel(at);
  }
  fillSensors(d);
  m_strLow.Format("Low:%0.3f", m_dSelectLow);
  m_strHigh.Format("High:%0.3f", m_dSelectHigh);
  setScrollPositions();
  if (m_pRenderer) m_nScaleChoice = choiceOfScale(m_pRenderer->m_nScaleSize);
  showValues();
  return 1;
}

int CDlgSpctmCxCRnd3DStdSet::applySettings() {
  // An edit that cannot be read stops here, before the renderer is changed.
  if (!readControls()) return 0;
  spctmstdset::applyFields(*this);
  return 1;
}

// Both sliders share the scale of the trial maximum: with 2.048 one step is 0.002, so a selected
// high of 1.024 stands at position 512.
int CDlgSpctmCxCRnd3DStdSet::setScrollPositions() {
  spctmstdset::setScrollPositions(*this, IDC_SCROLL_LOW, IDC_SCROLL_HIGH, m_dTrialMax, m_dSelectLow, m_dSelectHigh);
  return 1;
}

void CDlgSpctmCxCRnd3DStdSet::OnHScroll(UINT code, UINT pos, CScrollBar* bar) {
  // A null bar means the message comes from the window's own scroll bar, not from a control.
  if (!bar) return;
  const int id = bar->GetDlgCtrlID();
  if (id != IDC_SCROLL_LOW && id != IDC_SCROLL_HIGH) return;
  const double value = spctmstdset::scrollTo(*bar, code, pos, m_dTrialMax);
  if (id == IDC_SCROLL_LOW) {
    m_dSelectLow = value;
    if (m_pRenderer) m_pRenderer->m_dColorLow = value;
    m_strLow.Format("Low:%0.3f", value);
  } else {
    m_dSelectHigh = value;
    // The high slider also moves the threshold that drawSpctmFibConnectAboveMaxAbs compares a
    // pair's mean with, so raising it leaves fewer pairs that reach it.
    if (m_pRenderer) m_pRenderer->m_dColorHigh = m_pRenderer->m_dFibThreshold = value;
    m_strHigh.Format("High: %0.3f", value);
  }
  showValues();
  redrawControlledWindows();
}

void CDlgSpctmCxCRnd3DStdSet::OnApply() {
  if (applySettings()) redrawControlledWindows();
}

void CDlgSpctmCxCRnd3DStdSet::OnScale() { OnApply(); }

// Measures without selecting: the renderer's colour limits stay as they are. The edits are read
// first so that showValues does not overwrite typed numbers with older ones. The sliders are still
// set again because their scale follows the new trial maximum.
void CDlgSpctmCxCRnd3DStdSet::OnGetRange() {
  if (!readControls()) return;
  CSpctmTrlCCDataqv* d = boundData();
  if (!d) return;
  rowRange(d, m_nRefRow, m_dTrialMin, m_dTrialMax, "Spectral data range error!?");
  channelRange(d, m_dChnlMin, m_dChnlMax, "Spectral data range error!?");
  setScrollPositions();
  redrawControlledWindows();
  showValues();
}

// Unlike "Get range", the measured row range becomes the selected one and reaches the renderer
// before the repaint.
void CDlgSpctmCxCRnd3DStdSet::OnSetTrial() {
  CSpctmTrlCCDataqv* d = boundData();
  if (!d) return;
  rowRange(d, m_nRefRow, m_dTrialMin, m_dTrialMax, "Possible Spectral data range error!?");
  selectRange(m_dTrialMin, m_dTrialMax);
  setScrollPositions();
  redrawControlledWindows();
  showValues();
}

void CDlgSpctmCxCRnd3DStdSet::OnSetChannel() {
  CSpctmTrlCCDataqv* d = boundData();
  if (!d) return;
  channelRange(d, m_dChnlMin, m_dChnlMax, "Possible Spectral data range error!?");
  selectRange(m_dChnlMin, m_dChnlMax);
  showValues();
}

void CDlgSpctmCxCRnd3DStdSet::OnFitTrial() {
  CWaitCursor wait;
  CSpctmTrlCCDataqv* d = boundData();
  if (!d) return;
  rowRange(d, m_nRefRow, m_dTrialMin, m_dTrialMax, "Spectral data range error!?");
  fitQuarter(m_dTrialMin, m_dTrialMax);
}

// The trial maximum is not measured again, so the sliders show the fitted channel range on their
// existing scale.
void CDlgSpctmCxCRnd3DStdSet::OnFitChannel() {
  CWaitCursor wait;
  CSpctmTrlCCDataqv* d = boundData();
  if (!d) return;
  channelRange(d, m_dChnlMin, m_dChnlMax, "Spectral data range error!?");
  fitQuarter(m_dChnlMin, m_dChnlMax);
}

void CDlgSpctmCxCRnd3DStdSet::OnPolarity() {
  if (!readControls()) return;
  // In the renderer, 0 makes window means average magnitudes, while other values keep the signs.
  if (m_pRenderer) m_pRenderer->m_nPolarity = m_bPolarityView;
  redrawControlledWindows();
}

void CDlgSpctmCxCRnd3DStdSet::OnCheckSpectrum() {
  CWaitCursor wait;
  // The checks run in this order so that m_pTrial is refreshed and not null when it is used below.
  if (!readControls() || !checkDlgMEGData()) return;
  if (CMEGSpctmCCDataFaceqv* face = m_pTrial->getTrlSpctmCCDataFace(0)) face->cmpSumCCSpctmAllClassType4ActSns();
  redrawControlledWindows();
}

void CDlgSpctmCxCRnd3DStdSet::OnRawData() {
  CWaitCursor wait;
  if (!m_pRenderer) {
    AfxMessageBox("Is there any MEG data?!");
    return;
  }
  if (CMEGSpctmCCDataFaceqv* face = m_pRenderer->getSpctmCCDataFace(false)) {
    // The reload has to come first, because the sums for the shown time window and data part are
    // built from the spectra it brings in.
    face->reloadSpctmDataAll();
    face->cmpSumCCSpctmData4ActSns(nullptr, m_nTimeWindow, m_nDataPart);
  }
  redrawControlledWindows();
}

void CDlgSpctmCxCRnd3DStdSet::OnSelWindow() {
  if (!applySettings()) return;
  // An empty selection answers below 0 and is raised to entry 0. The edits were applied before the
  // switch, so a field that does not read leaves the time window unchanged.
  m_nTimeWindow = std::max(0, comboSelection(*this, IDC_WINDOW));
  redrawControlledWindows();
}

void CDlgSpctmCxCRnd3DStdSet::OnSelPart() {
  if (!applySettings()) return;
  m_nDataPart = std::max(0, comboSelection(*this, IDC_PART));
  // The facade hears of the new part before the registered windows are repainted.
  if (m_pFacade) m_pFacade->sendMessageX(4, m_nDataPart);
  redrawControlledWindows();
}

void CDlgSpctmCxCRnd3DStdSet::OnSelLevel() {
  if (!applySettings()) return;
  if (m_pRenderer) m_pRenderer->m_nLevel = std::max(0, comboSelection(*this, IDC_LEVEL));
  redrawControlledWindows();
}

void CDlgSpctmCxCRnd3DStdSet::OnRefresh() { redrawControlledWindows(); }

void CDlgSpctmCxCRnd3DStdSet::OnUpdate() { loadSettings(); }
