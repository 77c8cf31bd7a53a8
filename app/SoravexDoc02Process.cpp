// The document's processing commands: each opens the window of its library for the current
// dataset, which later hands its new datasets to a document through the callbacks given here.
#include "afxui/CmdUI.h"
#include "afxui/CommonDialogs.h"
#include "app/SoravexDoc.h"
#include "dataset/megdata/MEGDataqv.h"

// Routes menu commands to the dataset, editor, processor and trial operator objects that do the
// work, starting from the current dataset. The update handlers grey an entry by the presence of a
// dataset or by its number of trials, and the command handlers test for the dataset again before
// acting. Five of the seven commands call setDataCallbacks before they pass on the callback
// members, so that call must stay ahead of the library call.
IMPLEMENT_DYNCREATE(CSoravexDoc02Process, CSoravexDoc01VirtualChnl)

BEGIN_MESSAGE_MAP(CSoravexDoc02Process, CSoravexDoc01VirtualChnl)
  ON_COMMAND(357, &CSoravexDoc02Process::onResampling)
  ON_UPDATE_COMMAND_UI(357, &CSoravexDoc02Process::onUpdateHasData)
  ON_COMMAND(359, &CSoravexDoc02Process::onSelectCutSettings)
  ON_UPDATE_COMMAND_UI(359, &CSoravexDoc02Process::onUpdateHasData)
  ON_COMMAND(160, &CSoravexDoc02Process::onAverageTrials)
  ON_UPDATE_COMMAND_UI(160, &CSoravexDoc02Process::onUpdateOneTrial)
  ON_COMMAND(33023, &CSoravexDoc02Process::onCombineTrials)
  ON_UPDATE_COMMAND_UI(33023, &CSoravexDoc02Process::onUpdateTwoTrials)
  ON_COMMAND(33024, &CSoravexDoc02Process::onCutDataToTrials)
  ON_UPDATE_COMMAND_UI(33024, &CSoravexDoc02Process::onUpdateOneTrial)
  ON_COMMAND(33017, &CSoravexDoc02Process::onTrialManager)
  ON_UPDATE_COMMAND_UI(33017, &CSoravexDoc02Process::onUpdateHasData)
  ON_COMMAND(364, &CSoravexDoc02Process::onMultiTrialOperator)
  ON_UPDATE_COMMAND_UI(364, &CSoravexDoc02Process::onUpdateHasData)
END_MESSAGE_MAP()

int CSoravexDoc02Process::trialCount() {
  // No current dataset counts as zero trials, so both threshold tests below grey their entries
  // without a null check of their own.
  CMEGDataqv* data = getCurrentData();
  return data ? data->getTotalTrial() : 0;
}

void CSoravexDoc02Process::onUpdateHasData(CCmdUI* ui) { ui->Enable(getCurrentData() != nullptr); }
void CSoravexDoc02Process::onUpdateOneTrial(CCmdUI* ui) { ui->Enable(trialCount() >= 1); }
// Combining takes at least two trials: a dataset with one gives 1 >= 2, which is false. The limit
// is kept here only, as onCombineTrials does not count trials.
void CSoravexDoc02Process::onUpdateTwoTrials(CCmdUI* ui) { ui->Enable(trialCount() >= 2); }

// Re-sampling into a new dataset of a new document, or in place.
void CSoravexDoc02Process::onResampling() {
  CMEGDataqv* data = getCurrentData();
  if (!m_pDataSets || !data) return;
  CView* view = lastView();
  setDataCallbacks();
  m_pDataSets->showDlgResampling2NewData(data, view, m_cbNewDocumentAndSave, m_cbAddDatasetsToDocument);
}

void CSoravexDoc02Process::onSelectCutSettings() {
  CMEGDataqv* data = getCurrentData();
  if (!data) return;
  CView* view = lastView();
  // The views draw the marks selected for moving from here on.
  data->getShowMarkLineManager(6);
  m_dataEdit.showDlgSelectCutSettings(m_pDataSets, view, m_cbNewDocumentAndSave, m_cbAddDatasetsToDocument);
  setDisplayCallbacks();
  m_dataEdit.setCbfDatasetTrialSample(m_cbShowTrialSample);
}

void CSoravexDoc02Process::onAverageTrials() {
  CWaitCursor wait;
  // The tests run left to right, so a null collection is never asked for its size. The current
  // dataset is only a condition here: doAverage receives the whole collection.
  if (!m_pDataSets || m_pDataSets->getTotalDataset() < 1 || !getCurrentData()) return;
  setDataCallbacks();
  m_dataProc.doAverage(m_pDataSets, m_cbNewDocumentAndSave, m_cbAddDatasetsToDocument);
}

void CSoravexDoc02Process::onCombineTrials() {
  CWaitCursor wait;
  if (!m_pDataSets || m_pDataSets->getTotalDataset() < 1 || !getCurrentData()) return;
  setDataCallbacks();
  m_dataProc.combineTrials(m_pDataSets, m_cbNewDocumentAndSave, m_cbAddDatasetsToDocument);
}

void CSoravexDoc02Process::onCutDataToTrials() {
  CWaitCursor wait;
  if (!m_pDataSets || m_pDataSets->getTotalDataset() < 1 || !getCurrentData()) return;
  setDataCallbacks();
  m_dataProc.cutData2Trials(m_pDataSets, m_cbNewDocumentAndSave, m_cbAddDatasetsToDocument);
}

void CSoravexDoc02Process::onTrialManager() {
  CMEGDataqv* data = getCurrentData();
  if (data) data->showDlgTrialManager(lastView());
}

void CSoravexDoc02Process::onMultiTrialOperator() {
  if (!getCurrentData()) return;
  CView* view = lastView();
  // The operator's results go to a new document through the data callbacks.
  setDataCallbacks();
  // The same collection fills all three dataset arguments, and the results come back through
  // m_cbTakeDatasets.
  m_trialOperator.operatorSettings(m_pDataSets, m_pDataSets, m_pDataSets, m_cbTakeDatasets, view);
}
