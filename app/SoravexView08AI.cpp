// The view's AI commands.
#include "app/SoravexView08AI.h"

#include "afx/MessageBox.h"
#include "afxui/CmdUI.h"
#include "analysis/ai_analysis/AiaMexOneWave.h"
#include "analysis/ai_analysis/DlgAiAnalyzeWaveDisease.h"
#include "analysis/ai_analysis/DlgAiMarkDiagnosis.h"
#include "analysis/ai_disease_manager/ManageOneWaveDisease.h"
#include "app/SoravexDoc.h"
#include "dataset/channel/MDChannelqv.h"
#include "dataset/datasetlist/ArrayMEDataSet.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"
#include "display/wave2d/DatasetSwitches.h"
#include "outside/seeg_ieeg_to_volume_source/FaceSeegIeeg2VlmSrcImg.h"

#include <new>

// Carries the AI commands from the view to two objects that outlive a single command: the
// wave-disease manager, one for the process, and the analyser obtained from the document. Adding a
// wave checks the selection and the current channel, hands the samples to the manager and then
// opens its windows. Analysing needs both objects and goes on to the diagnosis window. Windows of
// the analyser hold a pointer to the view, which the destructor clears.
CManageOneWaveDiseaseqv* g_pWaveDiseaseManager = nullptr;

// The nothrow form of new gives null when memory runs out instead of throwing, so the message can
// be shown. The pointer then stays null and the next call tries again; callers must test the
// result.
CManageOneWaveDiseaseqv* getWaveDiseaseManager() {
  if (!g_pWaveDiseaseManager) g_pWaveDiseaseManager = new (std::nothrow) CManageOneWaveDiseaseqv();
  if (!g_pWaveDiseaseManager) AfxMessageBox("Initialize One Wave-Disease manager error!");
  return g_pWaveDiseaseManager;
}

// Deleting null does nothing, so this may run when no manager was made. The reset to null lets a
// later getWaveDiseaseManager() build a new one, but pointers fetched earlier are dead after this
// call.
void releaseWaveDiseaseManager() {
  delete g_pWaveDiseaseManager;
  g_pWaveDiseaseManager = nullptr;
}

IMPLEMENT_DYNAMIC(CSoravexView08AI, CSoravexView07Tool)

BEGIN_MESSAGE_MAP(CSoravexView08AI, CSoravexView07Tool)
  ON_COMMAND(33041, &CSoravexView08AI::onAiAddOneWave)
  ON_UPDATE_COMMAND_UI(33041, &CSoravexView08AI::onUpdateAiAlways)
  ON_COMMAND(33042, &CSoravexView08AI::onAiAddWaveToStatistic)
  ON_UPDATE_COMMAND_UI(33042, &CSoravexView08AI::onUpdateAiAlways)
  ON_COMMAND(33043, &CSoravexView08AI::onAiAnalyzeWave)
  ON_COMMAND(33044, &CSoravexView08AI::onAiMarkDiagnosis)
  ON_COMMAND(33040, &CSoravexView08AI::onAiWaveDiseaseManager)
  ON_UPDATE_COMMAND_UI(33040, &CSoravexView08AI::onUpdateAiAlways)
  ON_COMMAND(33022, &CSoravexView08AI::onSeegIeegToSourceImaging)
  ON_UPDATE_COMMAND_UI(33022, &CSoravexView08AI::onUpdateSeegIeegToSourceImaging)
END_MESSAGE_MAP()

CSoravexView08AI::CSoravexView08AI() = default;
// The analyser's windows repaint the view they were opened from: a view that closes while its
// document stays is taken from them.
CSoravexView08AI::~CSoravexView08AI() {
  CSoravexDocqv* doc = GetDocument();
  CAiaMexOneWaveqv* analyser = doc ? doc->aiaMexOneWave() : nullptr;
  if (!analyser) return;
  // Each pointer is compared with this view first, since the window may meanwhile belong to
  // another view, which must keep it.
  if (analyser->parent == this) analyser->parent = nullptr;
  if (analyser->dlgAnalyze && analyser->dlgAnalyze->parentWnd == this) analyser->dlgAnalyze->parentWnd = nullptr;
  if (analyser->dlgDiagnosis && analyser->dlgDiagnosis->parentWnd == this) analyser->dlgDiagnosis->parentWnd = nullptr;
}

// SEEG and iEEG channel types lie inside the EEG range, so they are told apart before it:
// otherwise no channel would ever get their codes.
int CSoravexView08AI::sensorKindCode(const CMDChannelqv& channel) {
  if (channel.isMEGChannel()) return 1;
  if (channel.isSeegChannel()) return 4;
  if (channel.isIeegChannel()) return 3;
  if (channel.isEEGChannel()) return 2;
  return 0;
}

CString CSoravexView08AI::manySamplesQuestion(INT64 samples) {
  CString text;
  // The cast makes the argument match %lld whatever type INT64 stands for. The smallest count that
  // leads here is 3001.
  text.Format(u"The selection holds %lld samples (more than 3000). Continue with all of them?",
              static_cast<long long>(samples));
  return text;
}

// Every check comes before the manager is touched, so a refused selection adds nothing. A count of
// 2 asks the user, 3 to 3000 pass silently and 3001 asks again; any answer but Yes ends the
// command.
void CSoravexView08AI::addWaveSegment(bool statistic) {
  CMEGDataqv* data = GetDocument() ? currentData() : nullptr;
  if (!data) return;
  CFilterDcLtSettingqv* filter = data->getFilterDcLtSettingqv();
  if (!filter) return;
  INT64 begin = 0, end = 0;
  const INT64 n = data->getSelect(begin, end);
  if (n < 3 && AfxMessageBox("Sample is < 3! Continue", MB_YESNO) != IDYES) return;
  if (n > 3000 && AfxMessageBox(manySamplesQuestion(n), MB_YESNO) != IDYES) return;
  CMDTrialqv* trial = currentTrial();
  if (!trial) return;
  const int index = trial->getCurntChnlIndx();
  CMDChannelqv* channel = index >= 0 ? trial->getChannel(index) : nullptr;
  // A non-null samples pointer implies a non-null channel, which the range test below relies on.
  // The end index is inclusive: in a channel of 1000 samples 999 passes and 1000 is refused.
  double* samples = channel ? channel->getDataWave() : nullptr;
  // The selection is kept within the dataset's first channel; a current channel holding fewer
  // samples is not read past its end.
  if (!samples || begin < 0 || end < begin || end >= channel->getTotalSample()) return;
  CManageOneWaveDiseaseqv* manager = getWaveDiseaseManager();
  if (!manager) return;
  const double rate = data->getSampleRate();
  const CString typeName = channel->getChannelTypeName();
  const CString name = channel->getSensorTypeName();
  const int kind = sensorKindCode(*channel);
  if (statistic)
    manager->addWave2Stat(samples, begin, end, rate, filter, 1, typeName, name, kind, index);
  else
    manager->addOneWave(samples, begin, end, rate, filter, 1, typeName, name, kind, index);
  // Comes after the add, because the setup window is for the record just made.
  manager->showDlgSetup1WD(this, manager->name);
  onAiWaveDiseaseManager();
}

void CSoravexView08AI::onAiAddOneWave() { addWaveSegment(false); }
void CSoravexView08AI::onAiAddWaveToStatistic() { addWaveSegment(true); }

void CSoravexView08AI::onAiAnalyzeWave() {
  CSoravexDocqv* doc = GetDocument();
  if (!doc || !currentData()) return;
  CAiaMexOneWaveqv* analyser = doc->getAiaMexOneWave();
  if (!analyser) return;
  CManageOneWaveDiseaseqv* manager = getWaveDiseaseManager();
  if (!manager) return;
  // The manager is passed along with the dataset list, which is why both it and the analyser must
  // exist before the window opens.
  analyser->showDlgAiAnalyzeW2D(this, doc->GetTitle(), manager, doc->getDatasetList());
  onAiMarkDiagnosis();
}

void CSoravexView08AI::onAiMarkDiagnosis() {
  CSoravexDocqv* doc = GetDocument();
  CArrayMEDataSetqv* list = doc ? datasetList() : nullptr;
  // Each lookup depends on the one before, so a non-null dataset proves the document and the list
  // too, and one test covers all three.
  CMEGDataqv* data = list ? currentData() : nullptr;
  if (!data) return;
  CAiaMexOneWaveqv* analyser = doc->getAiaMexOneWave();
  if (!analyser) return;
  // The line type and the work mode are set before the window opens, so it starts with the view
  // already in that state.
  wave2d::setMarkLineType(data, CMEGDataqv::markLineAi);
  doc->m_nWorkMode = 0;
  analyser->showDlgAiMarkDiagnosis(list, this);
  // A diagnosis picked in the window is shown in this document's views.
  doc->setDisplayCallbacks();
  analyser->setCbfDatasetTrialSample(doc->m_cbShowTrialSample);
}

// Also the last step of addWaveSegment(). The manager does not belong to a document, so without
// one the window still opens, with an empty title.
void CSoravexView08AI::onAiWaveDiseaseManager() {
  CManageOneWaveDiseaseqv* manager = getWaveDiseaseManager();
  if (!manager) return;
  CSoravexDocqv* doc = GetDocument();
  manager->showDlgManageW2D(this, doc ? doc->GetTitle() : CString());
}

void CSoravexView08AI::onUpdateAiAlways(CCmdUI* ui) { ui->Enable(TRUE); }

void CSoravexView08AI::onSeegIeegToSourceImaging() {
  CSoravexDocqv* doc = GetDocument();
  if (!doc) return;
  CFaceSeegIeeg2VlmSrcImgqv* face = doc->getSeegIeeg2VsiFace(true);
  if (!face) {
    AfxMessageBox("New CFaceSeegIeeg2VlmSrcImgqv() error!?");
    return;
  }
  face->showDlgSeegIeeg2Vsi(doc->getDatasetList(), doc->getDataProcFace(), this);
}

// The condition that a dataset is loaded is kept here; the command itself tests only the document
// and the window's face. A missing list and an empty one both switch the item off.
void CSoravexView08AI::onUpdateSeegIeegToSourceImaging(CCmdUI* ui) {
  CSoravexDocqv* doc = GetDocument();
  CArrayMEDataSetqv* list = doc ? doc->getDatasetList() : nullptr;
  ui->Enable(list && list->getTotalDataset() > 0);
}
