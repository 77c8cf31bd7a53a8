// The display settings of a coherence link 3D view: load with the range fit, the two limit
// scroll bars, the class choice and the apply commands.
#include "render3d/meg_data_show_channel_coherence_3d_d3d/DlgMegCxcShow3DStdSet.h"

#include "afxui/DialogTemplate.h"
#include "afxui/Wnd.h"
#include "analysis/channel_coherence/SnsCohData.h"
#include "analysis/channel_coherence/SnsCohFace.h"
#include "dataset/datasetlist/ArrayMEDataSet.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"
#include "render3d/meg_data_show_channel_coherence_3d_d3d/StaticChnlCoh3D.h"

#include <algorithm>

namespace {

// Copies the class, polarity, colour scale and two limits between a link view and the dialog's
// members and controls. loadSettings reads the view and either fits the limits to the class range
// or shows those the view has; applySettings writes the members back. Scroll bar moves and class
// choices bypass that pair and change the view at once. Code that needs the trial's coherence data
// first calls the view's updateMEGData and then reads its m_pTrial.
const CCxcStdSetDialog::Ids kIds = CCxcStdSetDialog::idsOf<CDlgMegCxcShow3DStdSet>();

const afxui::DialogTemplateRegistration registerShow3DStdSet(
    CCxcStdSetDialog::dialogTemplate(kIds, "Standard Diplay 3D Parameters for MEG Cxc Data"));

}  // namespace

CDlgMegCxcShow3DStdSet::CDlgMegCxcShow3DStdSet(CWnd* parent) : CCxcStdSetDialog(kIds, parent) {}

CDlgMegCxcShow3DStdSet::~CDlgMegCxcShow3DStdSet() {
  if (GetSafeHwnd()) DestroyWindow();
}

BOOL CDlgMegCxcShow3DStdSet::OnInitDialog() {
  SetIcon(afxui::loadIcon(2000), TRUE);
  return CCxcStdSetDialog::OnInitDialog();
}

CStaticCxcLink3D* CDlgMegCxcShow3DStdSet::targetView() const {
  if (megView) return megView;
  return eegView;
}

// True does not promise a range: when the facade exists but the class has no data, both values
// stay 0 and the result is still true. The class is clamped to 0..2 because it indexes cohData.
bool CDlgMegCxcShow3DStdSet::classRange(double& minimum, double& maximum) {
  minimum = maximum = 0.0;
  CStaticCxcLink3D* view = targetView();
  if (!view || !view->updateMEGData() || !view->m_pTrial) return false;
  CSnsCohFaceqv* face = view->m_pTrial->getCoherenceFaceqvTime(false);
  if (!face) return false;
  // Over every slice of every cell, the diagonal excluded.
  CSnsCohDataqv* data = face->cohData[std::clamp(view->cohClass, 0, 2)];
  if (data) data->getSnsCohRange(minimum, maximum, false, -1, -1, 1);
  return true;
}

int CDlgMegCxcShow3DStdSet::loadSettings() {
  if (dataSets) megData = dataSets->getSessionData(-1);
  if (!megData) return 0;
  trial = megData->getCurrentTrialPt();
  if (!trial) return 0;
  CStaticCxcLink3D* view = targetView();
  double lo = 0.0, hi = 0.0;
  if (view) {
    polarityView = view->polarityView;
    colourScale = std::clamp(view->colourScale, 0, 5);
    cohClass = view->cohClass;
    if (classBox.GetSafeHwnd()) classBox.SetCurSel(std::clamp(cohClass, 0, 2));
    // A failed refresh stops here, after the members took the view's polarity, scale and class but
    // before any limit changed.
    if (!classRange(lo, hi)) return 0;
  }
  if (fitRange) {
    if (!fitLimits(lo, hi, lowValue, highValue)) return 0;
    // Fitted limits go straight into the view, without waiting for Apply; otherwise the view's own
    // limits are shown unchanged.
    if (view) {
      view->highLimit = highValue;
      view->lowLimit = lowValue;
    }
  } else if (view) {
    lowValue = view->lowLimit;
    highValue = view->highLimit;
  }
  showLimits(lo, hi, lowValue, highValue);
  if (view) placeBars(hi, lowValue, highValue);
  // The window test lets the settings load into the members before the dialog has been created.
  if (GetSafeHwnd()) UpdateData(FALSE);
  return 1;
}

int CDlgMegCxcShow3DStdSet::applySettings() {
  if (GetSafeHwnd()) UpdateData(TRUE);
  CStaticCxcLink3D* view = targetView();
  if (!view) return 1;
  view->polarityView = polarityView;
  view->colourScale = colourScale;
  view->cohClass = cohClass;
  view->lowLimit = lowValue;
  view->highLimit = highValue;
  return 1;
}

int CDlgMegCxcShow3DStdSet::scrollBarLimit(bool low, UINT code, UINT pos) {
  // Takes pending edits first, since the UpdateData(FALSE) below would otherwise overwrite them
  // with older member values.
  if (GetSafeHwnd()) UpdateData(TRUE);
  scrolledTo(low, code, pos);
  // The bar holds its position within nMax - page + 1, as in Win32; the limit follows the
  // position the bar shows.
  const int p = (low ? lowBar : highBar).GetScrollPos();
  CStaticCxcLink3D* view = targetView();
  double lo = 0.0, hi = 0.0;
  if (!view || !classRange(lo, hi)) return 0;
  // The limit is the bar position times the step derived from the range maximum: with a step of
  // 0.01, position 40 gives 0.4.
  const double value = barStep(hi) * p;
  if (low) {
    lowValue = value;
    view->lowLimit = value;
  } else {
    highValue = value;
    view->highLimit = value;
  }
  showScrolled(low, lo, hi, value);
  if (GetSafeHwnd()) UpdateData(FALSE);
  repaint();
  return 1;
}

int CDlgMegCxcShow3DStdSet::scrollSelectLow(UINT code, UINT pos) { return scrollBarLimit(true, code, pos); }
int CDlgMegCxcShow3DStdSet::scrollSelectHigh(UINT code, UINT pos) { return scrollBarLimit(false, code, pos); }

void CDlgMegCxcShow3DStdSet::repaint() {
  CStaticCxcLink3D* view = targetView();
  if (view && view->GetSafeHwnd()) view->Invalidate(TRUE);
}

bool CDlgMegCxcShow3DStdSet::takeClass(int selection) {
  CStaticCxcLink3D* view = targetView();
  if (view) view->updateMEGData();
  CSnsCohFaceqv* face = view && view->m_pTrial ? view->m_pTrial->getCoherenceFaceqvTime(false) : nullptr;
  // Asking for the class also makes it the facade's current class.
  if (!face || selection > 2 || !face->getCoherenceData(selection)) return false;
  // Reached only after the facade has delivered the class, so a refused choice leaves both the
  // dialog and the view on the previous one.
  cohClass = selection;
  view->cohClass = selection;
  return true;
}
