// The display-parameter dialog shared by the spectrum 3D windows.
#include "render3d/meg_spectrum_show_3d_d3d/DlgSpctmRnd3DStdSet.h"

#include "afx/MessageBox.h"
#include "afxui/Controls.h"
#include "afxui/DataExchange.h"
#include "afxui/ScrollBar.h"
#include "dataset/datasetlist/ArrayMEDataSet.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"
#include "render3d/meg_spectrum_show_3d_d3d/MEGSpctm3DRnd.h"
#include "render3d/meg_spectrum_show_3d_d3d/MEGSpctmShow3DdxFace.h"
#include "render3d/meg_spectrum_show_3d_d3d/SpctmDlgCombo.h"
#include "render3d/meg_spectrum_show_3d_d3d/SpctmStdSetShared.h"
#include "render3d/meg_spectrum_show_3d_d3d/SpctmWndShared.h"
#include "render3d/meg_spectrum_show_3d_d3d/StatOneChnlSpctm3D.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <utility>

using spctmdlg::comboOf;
using spctmdlg::comboSelection;
using spctmdlg::fillCombo;

namespace {

using D = CDlgSpctmRnd3DStdSet;

// Describes the dialog in code; the control rows come from the shared spctmstdset::templateRows,
// instantiated with this class so that its control ids are used.
afxui::DialogTemplate stdSetTemplate() {
  return {.id = IDD_DLG_SPCTM_RND3D_STDSET,
          .caption = "Standard Display Parameters for 3D Spectrum",
          .cx = 214,
          .cy = 236,
          .controls = spctmstdset::templateRows<D>(false)};
}

// Constructing this namespace-scope object registers the template during static initialisation,
// ahead of any dialog created at run time. Nothing in the file refers to it by name, yet removing
// it would drop the registration.
const afxui::DialogTemplateRegistration registerStdSet(stdSetTemplate());

}  // namespace

BEGIN_MESSAGE_MAP(CDlgSpctmRnd3DStdSet, CDialogEx)
  SPCTM_STDSET_MESSAGES()
END_MESSAGE_MAP()

CDlgSpctmRnd3DStdSet::CDlgSpctmRnd3DStdSet(CWnd* parent) : CDialogEx(IDD, parent) {}

int CDlgSpctmRnd3DStdSet::scaleOfChoice(int choice) { return spctmstdset::scaleOfChoice(choice); }
int CDlgSpctmRnd3DStdSet::choiceOfScale(int scale) { return spctmstdset::choiceOfScale(scale); }

// UpdateData runs this in both directions: TRUE copies the controls into the members, FALSE the
// members into the controls.
void CDlgSpctmRnd3DStdSet::DoDataExchange(CDataExchange* pDX) {
  CDialogEx::DoDataExchange(pDX);
  spctmstdset::exchangeFields(pDX, *this);
}

BOOL CDlgSpctmRnd3DStdSet::OnInitDialog() {
  CDialogEx::OnInitDialog();
  SetIcon(afxui::loadIcon(kIcon), TRUE);
  // The combo boxes are filled before loadSettings, which selects entries in them again from the
  // renderer.
  fillCombo(*this, IDC_WINDOW, {"Active", "Control", "Results"}, m_nTimeWindow);
  fillCombo(*this, IDC_PART, {"Real Data", "Imag Data", "Junction"}, m_nDataPart);
  // Without a renderer there is no level to show, so -1 is passed as the selection.
  fillCombo(*this, IDC_LEVEL, {"Basic", "Standard", "Professional"}, m_pRenderer ? m_pRenderer->m_nLevel : -1);
  spctmstdset::initScrollBars(*this, IDC_SCROLL_LOW, IDC_SCROLL_HIGH);
  loadSettings();
  // loadSettings returns early without a trial or with an empty range and then skips showValues;
  // this call still puts the members' values into the controls.
  UpdateData(FALSE);
  return TRUE;
}

int CDlgSpctmRnd3DStdSet::addControlledWindow(CWnd* window) { return spctmstdset::addWindow(m_pWnds, window); }

int CDlgSpctmRnd3DStdSet::redrawControlledWindows() { return spctmstdset::redrawWindows(m_pWnds); }

// Fetches dataset and trial anew through the list. The handlers call it before using m_pTrial
// because neither pointer is owned and the current trial may have changed since the last call.
int CDlgSpctmRnd3DStdSet::refreshData() {
  return spctmwnd::currentTrial(m_pList, m_pData, m_pTrial);
}

void CDlgSpctmRnd3DStdSet::rebuildOwner() {
  if (m_pOwnerView) m_pOwnerView->rebuildSurface();
}

// Without a window there is nothing to read, so the members stand as they are and true is
// returned. With a window, false means UpdateData rejected the input, and callers stop before
// touching the renderer.
bool CDlgSpctmRnd3DStdSet::readControls() { return !GetSafeHwnd() || UpdateData(TRUE); }

void CDlgSpctmRnd3DStdSet::showValues() {
  if (GetSafeHwnd()) UpdateData(FALSE);
}

// Needs a non-null m_pTrial, so refreshData must have succeeded first. The range goes through
// locals: on an empty one, for example min = max = 0, the user is told and the previous
// m_dTrialMin and m_dTrialMax stay.
bool CDlgSpctmRnd3DStdSet::takeTrialRange(int recompute) {
  double min = 0, max = 0, other = 0;
  m_pTrial->getSpctmRangeAllChann(&min, &max, &other, recompute, m_nTimeWindow, m_nDataPart);
  if (max - min <= 0) {
    AfxMessageBox("Spectral data range error!");
    return false;
  }
  m_dTrialMin = min;
  m_dTrialMax = max;
  return true;
}

int CDlgSpctmRnd3DStdSet::loadSettings() {
  if (!refreshData()) return 0;
  // Without a spectrum for the window the range part is skipped, but the level, scale size and
  // last selected range are still shown.
  if (m_pRenderer && m_pTrial->getSpctmTrial(false, m_nTimeWindow)) {
    // The flag is cleared after a successful measurement, so a first load that failed measures
    // again next time. Later loads take the range from the renderer, which keeps a range set there
    // by others.
    if (m_bFirstLoad) {
      if (!takeTrialRange(1)) return 0;
      m_pTrial->findSpctmChnl4Show(m_nTimeWindow, m_nDataPart);
      double other = 0;
      m_pTrial->getSpctmRange4OneChnlShowAbs(0, -1, &m_dChnlMin, &m_dChnlMax, &other, true, m_nTimeWindow,
                                             m_nDataPart);
      m_dSelectHigh = m_pRenderer->m_dColorHigh = m_dChnlMax;
      m_dSelectLow = m_pRenderer->m_dColorLow = m_dChnlMin;
      m_bFirstLoad = 0;
    } else {
      m_dSelectLow = m_pRenderer->m_dColorLow;
      m_dSelectHigh = m_pRenderer->m_dColorHigh;
    }
  }
  if (m_pRenderer) {
    // The function may run before the dialog window exists; the members are then filled and the
    // combo boxes left alone.
    if (GetSafeHwnd()) {
      for (const auto& [id, at] : {std::pair{int(IDC_WINDOW), m_nTimeWindow}, std::pair{int(IDC_PART), m_nDataPart},
                                   std::pair{int(IDC_LEVEL), m_pRenderer->m_nLevel}})
        if (CComboBox* box = comboOf(*this, id)) box->SetCurSel(at);
    }
    m_strLow.Format("select low:%0.3f", m_dSelectLow);
    m_strHigh.Format("select high:%0.3f", m_dSelectHigh);
    setScrollPositions();
    m_nScaleChoice = choiceOfScale(m_pRenderer->m_nScaleSize);
  }
  showValues();
  return 1;
}

// Rejected input returns 0 before the renderer is changed, so its range and scale size stay as
// they were.
int CDlgSpctmRnd3DStdSet::applySettings() {
  if (!readControls()) return 0;
  spctmstdset::applyFields(*this);
  return 1;
}

// The positions are scaled by m_dTrialMax, so a new trial range has to be stored before this call.
int CDlgSpctmRnd3DStdSet::setScrollPositions() {
  spctmstdset::setScrollPositions(*this, IDC_SCROLL_LOW, IDC_SCROLL_HIGH, m_dTrialMax, m_dSelectLow, m_dSelectHigh);
  rebuildOwner();
  return 1;
}

// Works on magnitudes, so sign and order of the arguments do not matter: a = -8, b = 2 gives lo 2
// and hi 8, hence a selected range of 2 to 5. The renderer is set before rebuildOwner because the
// surface takes its colours from the renderer's range.
int CDlgSpctmRnd3DStdSet::fitRange(double a, double b) {
  const double lo = std::min(std::fabs(a), std::fabs(b)), hi = std::max(std::fabs(a), std::fabs(b));
  m_dSelectHigh = lo + (hi - lo) / 2;
  m_dSelectLow = lo;
  if (m_pRenderer) {
    m_pRenderer->m_dColorHigh = m_dSelectHigh;
    m_pRenderer->m_dColorLow = m_dSelectLow;
  }
  rebuildOwner();
  setScrollPositions();
  redrawControlledWindows();
  showValues();
  return 1;
}

// Unlike fitRange this keeps the full magnitude as the high end. A range of -8 to 2 selects 0 to
// 8, since zero lies inside it; 1.5 to 6 selects 1.5 to 6. The caller rebuilds the view.
void CDlgSpctmRnd3DStdSet::selectFromRange(double min, double max) {
  m_dSelectHigh = std::max(std::fabs(max), std::fabs(min));
  m_dSelectLow = min <= 0 ? 0 : std::fabs(min);
  if (m_pRenderer) {
    m_pRenderer->m_dColorHigh = m_dSelectHigh;
    m_pRenderer->m_dColorLow = m_dSelectLow;
  }
}

// applySettings comes first so that values typed but not yet applied reach the renderer before the
// rebuild. A negative combo result, meaning no selection, becomes entry 0.
void CDlgSpctmRnd3DStdSet::OnSelWindow() {
  if (!applySettings()) return;
  m_nTimeWindow = std::max(0, comboSelection(*this, IDC_WINDOW));
  rebuildOwner();
  redrawControlledWindows();
}

void CDlgSpctmRnd3DStdSet::OnSelPart() {
  if (!applySettings()) return;
  m_nDataPart = std::max(0, comboSelection(*this, IDC_PART));
  // Every window of the facade shows the newly chosen part.
  if (m_pFacade) m_pFacade->sendMessageX(4, m_nDataPart);
  rebuildOwner();
  redrawControlledWindows();
}

void CDlgSpctmRnd3DStdSet::OnSelLevel() {
  if (!applySettings()) return;
  // drawGrid reads this level to choose the normals: 1 takes them from the height differences, 0
  // leaves them straight up, and 2 lets the vertex object work on the finished strips in the
  // standard drawings. The surface must therefore be rebuilt afterwards.
  if (m_pRenderer) m_pRenderer->m_nLevel = std::max(0, comboSelection(*this, IDC_LEVEL));
  rebuildOwner();
  redrawControlledWindows();
}

void CDlgSpctmRnd3DStdSet::OnScale() {
  if (!applySettings()) return;
  rebuildOwner();
  redrawControlledWindows();
}

// Reads the controls but does not call applySettings, so an edited colour range waits in the
// members. A nonzero value makes the standard drawing use signed values with two colour tables.
void CDlgSpctmRnd3DStdSet::OnPolarity() {
  if (!readControls()) return;
  if (m_pRenderer) m_pRenderer->m_nPolarity = m_bPolarityView;
  rebuildOwner();
  redrawControlledWindows();
}

void CDlgSpctmRnd3DStdSet::OnHScroll(UINT code, UINT pos, CScrollBar* bar) {
  // Scroll messages of a window's own scroll bar come with a null bar; those and bars with other
  // ids are ignored.
  if (!bar) return;
  const int id = bar->GetDlgCtrlID();
  if (id != IDC_SCROLL_LOW && id != IDC_SCROLL_HIGH) return;
  // Read before the scroll value is stored: showValues below writes the members back and would
  // otherwise overwrite text typed in the other fields.
  if (!readControls()) return;
  const double value = spctmstdset::scrollTo(*bar, code, pos, m_dTrialMax);
  if (id == IDC_SCROLL_LOW) {
    m_dSelectLow = value;
    if (m_pRenderer) m_pRenderer->m_dColorLow = value;
    rebuildOwner();
    m_strLow.Format("Select Low:%0.3f", value);
  } else {
    m_dSelectHigh = value;
    if (m_pRenderer) m_pRenderer->m_dColorHigh = value;
    rebuildOwner();
    m_strHigh.Format("Select High: %0.3f", value);
  }
  showValues();
  redrawControlledWindows();
}

// Measures trial and channel for display and rescales the scroll positions to the new trial
// maximum. The selected range and the renderer's colours keep their values.
void CDlgSpctmRnd3DStdSet::OnGetRange() {
  if (!readControls() || !refreshData() || !m_pRenderer) return;
  if (!takeTrialRange(1)) return;
  m_pTrial->findSpctmChnl4Show(m_nTimeWindow, m_nDataPart);
  double other = 0;
  m_pTrial->getSpctmRange4OneChnlShow(0, -1, &m_dChnlMin, &m_dChnlMax, &other, true, m_nTimeWindow, m_nDataPart);
  setScrollPositions();
  showValues();
  redrawControlledWindows();
}

void CDlgSpctmRnd3DStdSet::OnSetTrial() {
  if (!readControls() || !refreshData()) return;
  // Passes 0 for recompute, where OnGetRange and OnFitTrial pass 1.
  if (!takeTrialRange(0)) return;
  selectFromRange(m_dTrialMin, m_dTrialMax);
  rebuildOwner();
  showValues();
}

// Measures with the signed variant, not the Abs one of OnFitChannel; selectFromRange then turns
// the ends into magnitudes.
void CDlgSpctmRnd3DStdSet::OnSetChannel() {
  if (!readControls() || !refreshData()) return;
  double other = 0;
  m_pTrial->getSpctmRange4OneChnlShow(0, -1, &m_dChnlMin, &m_dChnlMax, &other, true, m_nTimeWindow, m_nDataPart);
  selectFromRange(m_dChnlMin, m_dChnlMax);
  rebuildOwner();
  showValues();
}

// Checks that the window has a spectrum before measuring with recompute on. A trial range of 0 to
// 10 ends as colours from 0 to 5, where OnSetTrial would select 0 to 10.
void CDlgSpctmRnd3DStdSet::OnFitTrial() {
  if (!readControls() || !refreshData() || !m_pRenderer) return;
  if (!m_pTrial->getSpctmTrial(false, m_nTimeWindow) || !takeTrialRange(1)) return;
  fitRange(m_dTrialMin, m_dTrialMax);
}

void CDlgSpctmRnd3DStdSet::OnFitChannel() {
  if (!readControls() || !refreshData() || !m_pRenderer) return;
  // The call precedes the channel measurement here, in OnGetRange and in the first load; keep that
  // order.
  m_pTrial->findSpctmChnl4Show(m_nTimeWindow, m_nDataPart);
  double other = 0;
  m_pTrial->getSpctmRange4OneChnlShowAbs(0, -1, &m_dChnlMin, &m_dChnlMax, &other, true, m_nTimeWindow, m_nDataPart);
  fitRange(m_dChnlMin, m_dChnlMax);
}

void CDlgSpctmRnd3DStdSet::OnCheckSpectrum() {
  if (!readControls()) return;
  if (!refreshData()) {
    AfxMessageBox("Is there any MEG data?!");
    return;
  }
  m_pData->computTrialSpctmAllPro(m_pTrial, true);
}

// The reload concerns the current trial, while the computation that follows is given null instead
// of the trial that OnCheckSpectrum passes.
void CDlgSpctmRnd3DStdSet::OnRawData() {
  if (!readControls()) return;
  if (!refreshData()) {
    AfxMessageBox("Is there any MEG data?!");
    return;
  }
  m_pTrial->reloadSpctmDataAll();
  m_pData->computTrialSpctmAllPro(nullptr, true);
}

void CDlgSpctmRnd3DStdSet::OnApply() {
  if (applySettings()) redrawControlledWindows();
}

void CDlgSpctmRnd3DStdSet::OnRefresh() {
  if (readControls()) redrawControlledWindows();
}

// Invalid text stops the update. Otherwise, once the first load is done, loadSettings replaces
// typed but unapplied colour limits with the renderer's.
void CDlgSpctmRnd3DStdSet::OnUpdate() {
  if (readControls()) loadSettings();
}
