// The document's virtual-channel commands: the wave displays of wave groups 1 to 9 of the
// current trial and the redraw after the virtual channels changed.
#include "afxui/CmdUI.h"
#include "app/SoravexDoc.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"

#include <new>

namespace {

// The show command of each wave group, then its analysis command; the analysis of group 1 also
// opens the statistics, the others show the group as its show command does.
constexpr UINT kShowIds[9] = {276, 33082, 33085, 33089, 33093, 33097, 33101, 33105, 33109};
constexpr UINT kAnalysisIds[9] = {33073, 33083, 33086, 33090, 33094, 33098, 33102, 33106, 33110};

}  // namespace

IMPLEMENT_DYNCREATE(CSoravexDoc01VirtualChnl, CSoravexDoc)

BEGIN_MESSAGE_MAP(CSoravexDoc01VirtualChnl, CSoravexDoc)
  ON_COMMAND_RANGE(276, 276, &CSoravexDoc01VirtualChnl::onVirtualWaveShow)
  ON_UPDATE_COMMAND_UI_RANGE(276, 276, &CSoravexDoc01VirtualChnl::onUpdateVirtualWaveShow)
  ON_COMMAND_RANGE(33073, 33073, &CSoravexDoc01VirtualChnl::onVirtualWaveShow)
  ON_UPDATE_COMMAND_UI_RANGE(33073, 33073, &CSoravexDoc01VirtualChnl::onUpdateVirtualWaveShow)
  // Groups 2 to 9: their show and analysis ids lie between 33082 and 33110, with the managers'
  // ids among them; waveGroupOf tells them apart.
  ON_COMMAND_RANGE(33082, 33110, &CSoravexDoc01VirtualChnl::onVirtualWaveShow)
  ON_UPDATE_COMMAND_UI_RANGE(33082, 33110, &CSoravexDoc01VirtualChnl::onUpdateVirtualWaveShow)
  ON_COMMAND(278, &CSoravexDoc01VirtualChnl::onAllVirtualChannelsUpdate)
  ON_UPDATE_COMMAND_UI(278, &CSoravexDoc01VirtualChnl::onUpdateHasData)
  ON_COMMAND(279, &CSoravexDoc01VirtualChnl::onAllVirtualChannelsUpdate)
  ON_UPDATE_COMMAND_UI(279, &CSoravexDoc01VirtualChnl::onUpdateHasData)
END_MESSAGE_MAP()

int CSoravexDoc01VirtualChnl::waveGroupOf(UINT id) {
  for (int k = 0; k < 9; ++k)
    if (kShowIds[k] == id || kAnalysisIds[k] == id) return k + 1;
  return 0;
}

bool CSoravexDoc01VirtualChnl::hasWaveSet(int group) {
  CMEGDataqv* data = getCurrentData();
  CMDTrialqv* trial = data ? data->getTrialqv(-1) : nullptr;
  return trial && group >= 1 && group <= 9 && trial->getFaceVirtChnlWave(group - 1, 0) != nullptr;
}

void CSoravexDoc01VirtualChnl::showWaveGroup(int group, int analysis) {
  if (group < 1 || group > 9) return;
  CVirtualSensorWave2DShowFaceqv*& show = m_pVirtualWaveShow[group - 1];
  if (!show) show = new (std::nothrow) CVirtualSensorWave2DShowFaceqv;
  if (!show || !m_pDataSets || m_pDataSets->getTotalDataset() == 0 || !getCurrentData()) return;
  setDataCallbacks();
  show->showDlgVirtSnsWave(group - 1, m_pDataSets, m_cbNewDocumentAndSave, m_cbAddDatasetsToDocument);
  show->setVirtualSensorAnalysis(&m_virtualAnalysis[group - 1], analysis);
}

void CSoravexDoc01VirtualChnl::onVirtualWaveShow(UINT id) {
  // Only the analysis of group 1 opens the statistics at once.
  showWaveGroup(waveGroupOf(id), id == kAnalysisIds[0] ? 1 : 0);
}

void CSoravexDoc01VirtualChnl::onUpdateVirtualWaveShow(CCmdUI* ui) {
  const int group = waveGroupOf(ui->m_nID);
  // The managers' ids within the range have no command here.
  ui->Enable(group > 0 && hasWaveSet(group));
}

void CSoravexDoc01VirtualChnl::onUpdateHasData(CCmdUI* ui) { ui->Enable(getCurrentData() != nullptr); }

void CSoravexDoc01VirtualChnl::onAllVirtualChannelsUpdate() {
  CMEGDataqv* data = getCurrentData();
  if (data && data->getCurrentTrialPt() && m_cbInvalidateVolumeViews) m_cbInvalidateVolumeViews(TRUE);
}
