// The view's analysis windows.
#include "app/SoravexView09Analysis.h"

#include "afx/MessageBox.h"
#include "afxui/CmdUI.h"
#include "afxui/CommonDialogs.h"
#include "app/SoravexDoc.h"
#include "analysis/data_process/MEGDataProcFace.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"

// Opens the analysis windows on the current dataset and the viewer on the results they leave. The
// analysis commands pass through analysable(), which gives the dataset or null, and then take the
// matching face from the document. The show commands and their update handlers share hasResults(),
// so an item is switched on by the same condition that lets its command open the viewer. Two
// separate codes run through that part: kind goes to the viewer, test selects the results looked
// for.
IMPLEMENT_DYNAMIC(CSoravexView09Analysis, CSoravexView08AI)

BEGIN_MESSAGE_MAP(CSoravexView09Analysis, CSoravexView08AI)
  ON_COMMAND(33063, &CSoravexView09Analysis::onFourierTransform)
  ON_UPDATE_COMMAND_UI(33063, &CSoravexView09Analysis::onUpdateHasTrial)
  ON_COMMAND(33064, &CSoravexView09Analysis::onHilbertTransform)
  ON_UPDATE_COMMAND_UI(33064, &CSoravexView09Analysis::onUpdateHasTrial)
  ON_COMMAND(33065, &CSoravexView09Analysis::onEntropy)
  ON_UPDATE_COMMAND_UI(33065, &CSoravexView09Analysis::onUpdateHasTrial)
  ON_COMMAND(33066, &CSoravexView09Analysis::onKurtosisDeviation)
  ON_UPDATE_COMMAND_UI(33066, &CSoravexView09Analysis::onUpdateHasTrial)
  ON_COMMAND(33067, &CSoravexView09Analysis::onSkewnessVariance)
  ON_UPDATE_COMMAND_UI(33067, &CSoravexView09Analysis::onUpdateHasTrial)
  ON_COMMAND(33068, &CSoravexView09Analysis::onShowFrequencyData)
  ON_UPDATE_COMMAND_UI(33068, &CSoravexView09Analysis::onUpdateShowFrequencyData)
  ON_COMMAND(33069, &CSoravexView09Analysis::onShowHilbertData)
  ON_UPDATE_COMMAND_UI(33069, &CSoravexView09Analysis::onUpdateShowHilbertData)
  ON_COMMAND(33070, &CSoravexView09Analysis::onShowEntropyData)
  ON_UPDATE_COMMAND_UI(33070, &CSoravexView09Analysis::onUpdateShowEntropyData)
  ON_COMMAND(33071, &CSoravexView09Analysis::onShowKurtosisData)
  ON_UPDATE_COMMAND_UI(33071, &CSoravexView09Analysis::onUpdateShowKurtosisData)
  ON_COMMAND(33072, &CSoravexView09Analysis::onShowSkewnessData)
  ON_UPDATE_COMMAND_UI(33072, &CSoravexView09Analysis::onUpdateShowSkewnessData)
END_MESSAGE_MAP()

CSoravexView09Analysis::CSoravexView09Analysis() = default;
CSoravexView09Analysis::~CSoravexView09Analysis() = default;

CMEGDataqv* CSoravexView09Analysis::analysable() {
  CMEGDataqv* data = datasetList() ? currentData() : nullptr;
  // These refusals are silent; only a dataset that is being processed brings up a message. A
  // caller that gets a dataset can count on a current trial, a 2D display and data to draw.
  if (!data || !data->getCurrentTrialPt() || !show2D() || !data->hasData2Draw()) return nullptr;
  // The analysers read the dataset; a worker changing it comes first.
  if (data->getProcessing()) {
    AfxMessageBox("MEG data processing in progress...");
    return nullptr;
  }
  return data;
}

void CSoravexView09Analysis::onFourierTransform() {
  // The wait cursor lasts as long as this local object, so it must be declared before the work and
  // keep its name; an unnamed temporary would end at once.
  CWaitCursor wait;
  CSoravexDocqv* doc = GetDocument();
  if (CMEGDataqv* data = analysable())
    doc->getTimeFreqFace()->ftSettings(data, doc->getDatasetList(), trialFilter(), this);
}

void CSoravexView09Analysis::onHilbertTransform() {
  CWaitCursor wait;
  CSoravexDocqv* doc = GetDocument();
  if (CMEGDataqv* data = analysable())
    doc->getTimeFreqFace()->htSettings(data, doc->getDatasetList(), trialFilter(), this);
}

// The wave statistics and entropy windows filter with the document's dataset filter.
void CSoravexView09Analysis::onEntropy() {
  CWaitCursor wait;
  CSoravexDocqv* doc = GetDocument();
  if (analysable())
    doc->getAnalyzWaveFace()->showDlgWaEntropy(doc->getDatasetList(), doc->getDataProcFace()->_01checkInitMEGFilter(), this);
}

// One window serves this command and the skewness one, which simply calls this handler.
void CSoravexView09Analysis::onKurtosisDeviation() {
  CWaitCursor wait;
  CSoravexDocqv* doc = GetDocument();
  if (analysable())
    doc->getAnalyzWaveFace()->showDlgWaStatist(doc->getDatasetList(), doc->getDataProcFace()->_01checkInitMEGFilter(), this);
}

void CSoravexView09Analysis::onSkewnessVariance() { onKurtosisDeviation(); }

// Looser than analysable(): a current trial is enough here, so the item can be on while the
// command still refuses, for example during processing.
void CSoravexView09Analysis::onUpdateHasTrial(CCmdUI* ui) {
  ui->Enable(FALSE);
  if (currentTrial()) ui->Enable(TRUE);
}

// Whether the current trial holds results of the kind: for frequency results (test -1) its
// frequency data or the channels' frequency results that the viewer draws (a Fourier run leaves
// both; only the second stays with the trial when it is opened again), else the dataset's
// wave-analysis results of that type.
bool CSoravexView09Analysis::hasResults(int test) {
  CArrayMEDataSetqv* list = datasetList();
  // The chain goes from list to dataset to trial, so a non-null trial proves the other two and the
  // lines below use data without a test.
  CMEGDataqv* data = list && list->getTotalDataset() >= 1 ? currentData() : nullptr;
  CMDTrialqv* trial = data ? currentTrial() : nullptr;
  if (!trial) return false;
  // A test of -1 looks at the trial first and then at the dataset's type 0; a test of 2 skips this
  // line and asks the dataset for type 2 alone.
  if (test < 0) return trial->hasFreqData4draw(0, 0) || data->hasWaveAnalyzDataX4draw(0, 0) != 0;
  return data->hasWaveAnalyzDataX4draw(0, test) != 0;
}

// Checks again by itself rather than relying on the menu state. A true answer also proves that the
// dataset list passed on is not null.
void CSoravexView09Analysis::showResults(int kind, int test) {
  CWaitCursor wait;
  if (hasResults(test)) GetDocument()->getWaveResultShowFace()->showDlgWaveAnalyzResultView(datasetList(), nullptr, nullptr, kind);
}
// The one pair whose numbers differ. A test of 0 would ask the dataset alone and miss frequency
// data held by the trial, hence -1.
void CSoravexView09Analysis::onShowFrequencyData() { showResults(0, -1); }
void CSoravexView09Analysis::onUpdateShowFrequencyData(CCmdUI* ui) { ui->Enable(hasResults(-1)); }
void CSoravexView09Analysis::onShowHilbertData() { showResults(2, 2); }
void CSoravexView09Analysis::onUpdateShowHilbertData(CCmdUI* ui) { ui->Enable(hasResults(2)); }
void CSoravexView09Analysis::onShowEntropyData() { showResults(1, 1); }
void CSoravexView09Analysis::onUpdateShowEntropyData(CCmdUI* ui) { ui->Enable(hasResults(1)); }
void CSoravexView09Analysis::onShowKurtosisData() { showResults(3, 3); }
void CSoravexView09Analysis::onUpdateShowKurtosisData(CCmdUI* ui) { ui->Enable(hasResults(3)); }
// The same pair as for kurtosis, since both statistics come from the same window.
void CSoravexView09Analysis::onShowSkewnessData() { showResults(3, 3); }
void CSoravexView09Analysis::onUpdateShowSkewnessData(CCmdUI* ui) { ui->Enable(hasResults(3)); }
