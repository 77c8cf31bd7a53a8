// The document's volume source network commands: networks between source locations made from
// the trials' source images or from their waveforms, the current trial's network manager and
// the 3D network display.
#include "app/SoravexDoc.h"

#include "afx/MessageBox.h"
#include "afxui/CmdUI.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"
#include "render3d/volume_source_coherence_show_3d_d3d/FaceVolumSourceCoherenShow3DDx.h"
#include "source/volume_source_coherence_for_waveforms/FaceVolumCoheren4Waveform.h"
#include "source/volume_source_coherence_image/FaceVolumSourceCoherenceImage.h"
#include "source/volume_source_coherence_process/FaceVolumSourceCoherenProcess.h"

#include <new>

// Carries out the four source-network menu commands. The message map routes each command to a
// handler that checks its own conditions and then opens a window, while the update handlers
// disable the items when there is nothing to work on. Three commands go through a facade that the
// document makes on first use, keeps, and hands the shared dataset list. The manager command
// differs: it works on the network facade held by the current trial and makes none when the trial
// has none.
IMPLEMENT_DYNCREATE(CSoravexDoc06VolumImagSourceCoherence, CSoravexDoc06SourceLocalization)

BEGIN_MESSAGE_MAP(CSoravexDoc06VolumImagSourceCoherence, CSoravexDoc06SourceLocalization)
ON_COMMAND(370, &CSoravexDoc06VolumImagSourceCoherence::onNeuronetFromSources)
ON_UPDATE_COMMAND_UI(370, &CSoravexDoc06VolumImagSourceCoherence::onUpdateHasDatasets)
ON_COMMAND(371, &CSoravexDoc06VolumImagSourceCoherence::onNeuronetFromWaveforms)
ON_UPDATE_COMMAND_UI(371, &CSoravexDoc06VolumImagSourceCoherence::onUpdateHasDatasets)
ON_COMMAND(32967, &CSoravexDoc06VolumImagSourceCoherence::onNeuronetManager)
ON_UPDATE_COMMAND_UI(32967, &CSoravexDoc06VolumImagSourceCoherence::onUpdateNeuronetManager)
ON_COMMAND(372, &CSoravexDoc06VolumImagSourceCoherence::onShowNeuralNetwork)
ON_UPDATE_COMMAND_UI(372, &CSoravexDoc06VolumImagSourceCoherence::onUpdateHasDatasets)
END_MESSAGE_MAP()

CSoravexDoc06VolumImagSourceCoherence::CSoravexDoc06VolumImagSourceCoherence() = default;

// This body runs before the destructors of the members and base classes, so the three facades end
// in this order while what the base classes hold still exists.
CSoravexDoc06VolumImagSourceCoherence::~CSoravexDoc06VolumImagSourceCoherence() {
  m_pVolumSourceCoherenShow3D.reset();
  m_pVolumCoheren4Waveform.reset();
  m_pVolumSourceCoherenProcess.reset();
}

namespace {

// The current trial's network image facade, asked without making it.
CFaceVolumSourceCoherenceImageqv* networkImages(CMEGDataqv* data) {
  // Null stands for no dataset, no current trial or a trial without a network facade, so callers
  // need just one test.
  CMDTrialqv* trial = data ? data->getCurrentTrialPt() : nullptr;
  return trial ? trial->getFaceVolumSourceCoherenceImageqv(0) : nullptr;
}

}  // namespace

CFaceVolumSourceCoherenProcessqv* CSoravexDoc06VolumImagSourceCoherence::getVolumSourceCoherenProcessFace(
    bool create) {
  return madeOnFirstUse(m_pVolumSourceCoherenProcess, create);
}

CFaceVolumCoheren4Waveformqv* CSoravexDoc06VolumImagSourceCoherence::getVolumCoheren4WaveformFace(bool create) {
  return madeOnFirstUse(m_pVolumCoheren4Waveform, create);
}

CFaceVolumSourceCoherenShow3DDxqv* CSoravexDoc06VolumImagSourceCoherence::getVolumSourceCoherenShow3DFace(
    bool create) {
  return madeOnFirstUse(m_pVolumSourceCoherenShow3D, create);
}

bool CSoravexDoc06VolumImagSourceCoherence::hasDatasets() const {
  // A null list and an empty one both count as no datasets; the pointer is tested first because
  // the count is read through it.
  return m_pDataSets && m_pDataSets->getTotalDataset() > 0;
}

void CSoravexDoc06VolumImagSourceCoherence::onUpdateHasDatasets(CCmdUI* ui) {
  ui->Enable(FALSE);
  if (hasDatasets()) ui->Enable(TRUE);
}

void CSoravexDoc06VolumImagSourceCoherence::onUpdateNeuronetManager(CCmdUI* ui) {
  ui->Enable(FALSE);
  if (!hasDatasets()) return;
  CFaceVolumSourceCoherenceImageqv* images = networkImages(getCurrentData());
  // Needs a current network as well as the facade, so a trial whose facade has no current one
  // leaves the item disabled.
  if (images && images->getCurrentSam3Dqv()) ui->Enable(TRUE);
}

void CSoravexDoc06VolumImagSourceCoherence::onNeuronetFromSources() {
  if (!hasDatasets()) return;
  CFaceVolumSourceCoherenProcessqv* face = getVolumSourceCoherenProcessFace(true);
  if (!face) return;
  face->showDlgVlmSrc2VlmSrcCoh(m_pDataSets, activeView());
}

void CSoravexDoc06VolumImagSourceCoherence::onNeuronetFromWaveforms() {
  if (!hasDatasets()) return;
  CFaceVolumCoheren4Waveformqv* face = getVolumCoheren4WaveformFace(true);
  if (!face) return;
  // Passes the address of the document's own processing object, which the imaging workspace and
  // the ICA commands use too, instead of a copy.
  face->showDlgWave2VlmSrcCoh(m_pDataSets, activeView(), &m_dataProc);
}

void CSoravexDoc06VolumImagSourceCoherence::onNeuronetManager() {
  CMEGDataqv* data = getCurrentData();
  // Without a dataset or trial the command ends silently; the message below is kept for a trial
  // that has no networks.
  if (!data || !data->getCurrentTrialPt()) return;
  CFaceVolumSourceCoherenceImageqv* images = networkImages(data);
  if (!images) {
    AfxMessageBox(CString("No Source Coherence Data!"), MB_OK);
    return;
  }
  images->showSamManagerDlg(nullptr, nullptr, nullptr, nullptr);
}

void CSoravexDoc06VolumImagSourceCoherence::onShowNeuralNetwork() {
  if (!hasDatasets()) return;
  CFaceVolumSourceCoherenShow3DDxqv* face = getVolumSourceCoherenShow3DFace(true);
  if (!face) return;
  face->showDlgVlmSrcCohShow3DDx(m_pDataSets, activeView());
}
