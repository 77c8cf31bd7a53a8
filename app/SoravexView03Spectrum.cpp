// The view's spectrum commands.
#include "app/SoravexView03Spectrum.h"

#include "afx/MessageBox.h"
#include "afxui/CmdUI.h"
#include "afxui/CommonDialogs.h"
#include "app/SoravexDoc.h"
#include "analysis/spectral_post/data_process/MEGSpctmPrcsFace.h"
#include "dataset/channel/MDChannelqv.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/spectrum/SpctmChnl.h"
#include "dataset/trial/MDTrialqv.h"

IMPLEMENT_DYNAMIC(CSoravexView03Spectrum, CSoravexView02Filter)

BEGIN_MESSAGE_MAP(CSoravexView03Spectrum, CSoravexView02Filter)
  ON_COMMAND(33116, &CSoravexView03Spectrum::onComputeFourier)
  ON_UPDATE_COMMAND_UI(33116, &CSoravexView03Spectrum::onUpdateComputeFourier)
  ON_COMMAND(196, &CSoravexView03Spectrum::onComputeTrialSpectrum)
  ON_UPDATE_COMMAND_UI(196, &CSoravexView03Spectrum::onUpdateComputeTrialSpectrum)
  ON_COMMAND(216, &CSoravexView03Spectrum::onComputeTrialSpectrum)
  ON_UPDATE_COMMAND_UI(216, &CSoravexView03Spectrum::onUpdateComputeTrialSpectrum)
  ON_COMMAND(329, &CSoravexView03Spectrum::onMultiTrial)
END_MESSAGE_MAP()

CSoravexView03Spectrum::CSoravexView03Spectrum() = default;
CSoravexView03Spectrum::~CSoravexView03Spectrum() = default;

namespace {

// The spectrum and analysis windows leave a dataset alone while a worker changes it.
bool refuseWhileProcessing(CMEGDataqv* data) {
  if (!data || !data->getProcessing()) return false;
  AfxMessageBox("MEG data processing in progress...");
  return true;
}

}  // namespace

void CSoravexView03Spectrum::onComputeFourier() {
  CWaitCursor wait;
  CSoravexDocqv* doc = GetDocument();
  CArrayMEDataSetqv* list = datasetList();
  if (!list) return;
  CMEGDataqv* data = doc->getCurrentData();
  if (!data || refuseWhileProcessing(data)) return;
  if (data->getTotalTrial() == 0) {
    AfxMessageBox("No trial ?!", MB_OK);
    return;
  }
  if (!data->getTrialqv(-1) || !data->hasData2Draw()) return;
  doc->getTimeFreqFace()->ftSettings(data, list, trialFilter(), this);
}

void CSoravexView03Spectrum::onUpdateComputeFourier(CCmdUI* ui) { ui->Enable(currentData() != nullptr); }

namespace {

// At least two channels of the current trial hold active spectra. Counted quietly: menus update
// all the time, and the dataset's own check reports channels of different sizes in a message box.
bool hasChannelSpectra(CMEGDataqv* data) {
  CMDTrialqv* trial = data ? data->getCurrentTrialPt() : nullptr;
  int channels = 0;
  for (int c = 0; trial && c < trial->getTotalChannel() && channels < 2; ++c) {
    CMDChannelqv* ch = trial->getChannel(c);
    CSpctmChnlqv* s = ch ? ch->getSpctmChnl(false, 0) : nullptr;
    INT64 rows = 0, cols = 0;
    if (s && s->getSpctmDataPtr(0, &rows, &cols) && rows > 0 && cols > 0) ++channels;
  }
  return channels >= 2;
}

}  // namespace

void CSoravexView03Spectrum::onComputeTrialSpectrum() {
  CMEGDataqv* data = currentData();
  if (!hasChannelSpectra(data) || refuseWhileProcessing(data)) return;
  data->computTrialSpctmAllPro(nullptr, true);
}

void CSoravexView03Spectrum::onUpdateComputeTrialSpectrum(CCmdUI* ui) { ui->Enable(hasChannelSpectra(currentData())); }

// Opens the multi-trial spectral processing dialog when a dataset is current (always enabled).
void CSoravexView03Spectrum::onMultiTrial() {
  CSoravexDocqv* doc = GetDocument();
  CMEGDataqv* data = doc ? doc->getCurrentData() : nullptr;
  if (!data || refuseWhileProcessing(data)) return;
  if (CMEGSpctmPrcsFaceqv* face = doc->getSpctmPrcsFace()) face->showDlgSpctmMultiTrlPrcs(datasetList());
}
