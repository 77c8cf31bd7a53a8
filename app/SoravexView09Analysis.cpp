// The view's analysis windows.
#include "app/SoravexView09Analysis.h"

#include "afx/MessageBox.h"
#include "afxui/CmdUI.h"
#include "afxui/CommonDialogs.h"
#include "app/SoravexDoc.h"
#include "dataset/megdata/MEGDataqv.h"

IMPLEMENT_DYNAMIC(CSoravexView09Analysis, CSoravexView08AI)

BEGIN_MESSAGE_MAP(CSoravexView09Analysis, CSoravexView08AI)
  ON_COMMAND(33063, &CSoravexView09Analysis::onFourierTransform)
  ON_UPDATE_COMMAND_UI(33063, &CSoravexView09Analysis::onUpdateHasTrial)
  ON_COMMAND(33064, &CSoravexView09Analysis::onHilbertTransform)
  ON_UPDATE_COMMAND_UI(33064, &CSoravexView09Analysis::onUpdateHasTrial)
END_MESSAGE_MAP()

CSoravexView09Analysis::CSoravexView09Analysis() = default;
CSoravexView09Analysis::~CSoravexView09Analysis() = default;

CMEGDataqv* CSoravexView09Analysis::analysable() {
  CMEGDataqv* data = datasetList() ? currentData() : nullptr;
  if (!data || !data->getCurrentTrialPt() || !show2D() || !data->hasData2Draw()) return nullptr;
  // The analysers read the dataset; a worker changing it comes first.
  if (data->getProcessing()) {
    AfxMessageBox("MEG data processing in progress...");
    return nullptr;
  }
  return data;
}

void CSoravexView09Analysis::onFourierTransform() {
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

void CSoravexView09Analysis::onUpdateHasTrial(CCmdUI* ui) {
  ui->Enable(FALSE);
  if (currentTrial()) ui->Enable(TRUE);
}
