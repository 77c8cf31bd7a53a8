// The standard settings of a MEG link map: template, range fit, scroll bars and class choice.
#include "display/cc_wave/DlgMegCxcShowStdSet.h"

#include "afxui/DialogTemplate.h"
#include "analysis/channel_coherence/SnsCohFace.h"
#include "dataset/datasetlist/ArrayMEDataSet.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"
#include "display/cc_wave/CxcCntMap.h"

#include <algorithm>

namespace {

const CCxcStdSetDialog::Ids kIds = CCxcStdSetDialog::idsOf<CDlgMegCxcShowStdSet>();

const afxui::DialogTemplateRegistration registerStdSet(
    CCxcStdSetDialog::dialogTemplate(kIds, "Standard Diplay Parameters for MEG Cxc Data"));

}  // namespace

IMPLEMENT_DYNAMIC(CDlgMegCxcShowStdSet, CCxcStdSetDialog)

CDlgMegCxcShowStdSet::CDlgMegCxcShowStdSet(CWnd* parent) : CCxcStdSetDialog(kIds, parent) {}

CDlgMegCxcShowStdSet::~CDlgMegCxcShowStdSet() {
  if (GetSafeHwnd()) DestroyWindow();
}

BOOL CDlgMegCxcShowStdSet::OnInitDialog() {
  SetIcon(afxui::loadIcon(3781), TRUE);
  return CCxcStdSetDialog::OnInitDialog();
}

bool CDlgMegCxcShowStdSet::dataRange(double& minimum, double& maximum) {
  minimum = maximum = 0.0;
  if (!map || !map->checkCurrentTrial()) return false;
  CSnsCohFaceqv* face = map->trial->getCoherenceFaceqvTime(false);
  if (!face) return false;
  // Over all time points, without the pairs of a channel with itself; no class is made current.
  // A class without data has the range (0, 0).
  if (CSnsCohDataqv* data = map->classData()) data->getSnsCohRange(minimum, maximum, false, -1, -1, 1);
  return true;
}

int CDlgMegCxcShowStdSet::updateControls() {
  megData = dataSets ? dataSets->getSessionData(-1) : nullptr;
  trial = megData ? megData->getTrialqv(-1) : nullptr;
  if (!trial || !map) return 0;
  polarityView = map->linkSignColors;
  colourScale = std::clamp(map->linkStyle, 0, 5);
  dataClass = map->dataClass;
  if (classBox.GetSafeHwnd()) classBox.SetCurSel(std::clamp(dataClass, 0, 2));
  double lo = 0.0, hi = 0.0;
  if (!dataRange(lo, hi)) return 0;
  if (fitRange) {
    if (!fitLimits(lo, hi, selectLow, selectHigh)) return 0;
    map->linkThreshold = selectLow;
    map->linkColorTop = selectHigh;
  } else {
    selectLow = map->linkThreshold;
    selectHigh = map->linkColorTop;
  }
  showLimits(lo, hi, selectLow, selectHigh);
  placeBars(hi, selectLow, selectHigh);
  return UpdateData(FALSE);
}

int CDlgMegCxcShowStdSet::applyControls() {
  UpdateData(TRUE);
  if (!map) return 0;
  map->linkSignColors = polarityView;
  map->linkStyle = colourScale;
  map->dataClass = dataClass;
  map->linkColorTop = selectHigh;
  map->linkThreshold = selectLow;
  return 1;
}

void CDlgMegCxcShowStdSet::repaint() {
  if (map && map->GetSafeHwnd()) map->Invalidate(TRUE);
}

void CDlgMegCxcShowStdSet::scrollLimit(bool low, UINT code, UINT pos) {
  UpdateData(TRUE);
  // The end of a scroll moves nothing: the value set by the move itself stays.
  if (!map || code == SB_ENDSCROLL) return;
  const int p = scrolledTo(low, code, pos);
  double lo = 0.0, hi = 0.0;
  if (!dataRange(lo, hi)) return;
  const double value = barStep(hi) * p;
  if (low) {
    selectLow = value;
    map->linkThreshold = value;
  } else {
    selectHigh = value;
    map->linkColorTop = value;
  }
  showScrolled(low, lo, hi, value);
  UpdateData(FALSE);
  repaint();
}

bool CDlgMegCxcShowStdSet::takeClass(int selection) {
  // Without a map there is no class to set.
  if (!map) return true;
  CSnsCohFaceqv* face = map->checkCurrentTrial() ? map->trial->getCoherenceFaceqvTime(false) : nullptr;
  if (!face || selection > 2 || !face->cohData[selection]) return false;
  dataClass = selection;
  map->dataClass = selection;
  return true;
}
