// The view's spectrum commands.
#include "app/SoravexView03Spectrum.h"

#include "afx/MessageBox.h"
#include "afxui/CmdUI.h"
#include "afxui/CommonDialogs.h"
#include "app/SoravexDoc.h"
#include "analysis/spectral_post/data_process/MEGSpctmPrcsFace.h"
#include "dataset/channel/MDChannelqv.h"
#include "display/multi_freq/FaceMultiFreqDataShow.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/spectrum/SpctmChnl.h"
#include "dataset/trial/MDTrialqv.h"

// Starts the spectral computations and opens the windows that show Fourier data, after testing
// that the current dataset or trial can serve them. For the trial spectrum and the Fourier
// windows, the menu update and the command use the same test, hasChannelSpectra or fourierTrial,
// so the two must be changed together. The computing commands also stop with a message while the
// dataset is being processed; that state does not grey their menu items.
IMPLEMENT_DYNAMIC(CSoravexView03Spectrum, CSoravexView02Filter)

BEGIN_MESSAGE_MAP(CSoravexView03Spectrum, CSoravexView02Filter)
  ON_COMMAND(33116, &CSoravexView03Spectrum::onComputeFourier)
  ON_UPDATE_COMMAND_UI(33116, &CSoravexView03Spectrum::onUpdateComputeFourier)
  ON_COMMAND(196, &CSoravexView03Spectrum::onComputeTrialSpectrum)
  ON_UPDATE_COMMAND_UI(196, &CSoravexView03Spectrum::onUpdateComputeTrialSpectrum)
  ON_COMMAND(216, &CSoravexView03Spectrum::onComputeTrialSpectrum)
  ON_UPDATE_COMMAND_UI(216, &CSoravexView03Spectrum::onUpdateComputeTrialSpectrum)
  ON_COMMAND(329, &CSoravexView03Spectrum::onMultiTrial)
  ON_COMMAND(33117, &CSoravexView03Spectrum::onShowFourierActive)
  ON_UPDATE_COMMAND_UI(33117, &CSoravexView03Spectrum::onUpdateFourier0)
  ON_COMMAND(33118, &CSoravexView03Spectrum::onShowFourierControl)
  ON_UPDATE_COMMAND_UI(33118, &CSoravexView03Spectrum::onUpdateFourier1)
  ON_COMMAND(33119, &CSoravexView03Spectrum::onShowFourierActControl)
  ON_UPDATE_COMMAND_UI(33119, &CSoravexView03Spectrum::onUpdateFourier2)
  ON_COMMAND(33121, &CSoravexView03Spectrum::onSelectChannelView)
  ON_UPDATE_COMMAND_UI(33121, &CSoravexView03Spectrum::onUpdateFourier01)
END_MESSAGE_MAP()

CSoravexView03Spectrum::CSoravexView03Spectrum() = default;
CSoravexView03Spectrum::~CSoravexView03Spectrum() = default;

namespace {

// The spectrum and analysis windows leave a dataset alone while a worker changes it.
bool refuseWhileProcessing(CMEGDataqv* data) {
  // A null dataset counts as not refused, so callers have to rule out null themselves before they
  // use the pointer.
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
  // The null test has to stay first: refuseWhileProcessing returns false for null and would let it
  // through to the trial count.
  if (!data || refuseWhileProcessing(data)) return;
  if (data->getTotalTrial() == 0) {
    AfxMessageBox("No trial ?!", MB_OK);
    return;
  }
  // A dataset may count trials and still hand none over or have nothing to draw. Unlike the empty
  // dataset above, this ends without a message.
  if (!data->getTrialqv(-1) || !data->hasData2Draw()) return;
  doc->getTimeFreqFace()->ftSettings(data, list, trialFilter(), this);
}

// Weaker than the command's own tests: the item is enabled for a dataset without trials, and the
// click then ends in the message box.
void CSoravexView03Spectrum::onUpdateComputeFourier(CCmdUI* ui) { ui->Enable(currentData() != nullptr); }

namespace {

// At least two channels of the current trial hold active spectra. Counted quietly: menus update
// all the time, and the dataset's own check reports channels of different sizes in a message box.
bool hasChannelSpectra(CMEGDataqv* data) {
  // Without a dataset or a current trial the loop below does not run, the count stays 0 and the
  // answer is false.
  CMDTrialqv* trial = data ? data->getCurrentTrialPt() : nullptr;
  int channels = 0;
  // Stops at the second hit, which keeps frequent menu updates cheap: with spectra on channels 0
  // and 3 the count reaches 2 at c = 3 and later channels are not looked at.
  for (int c = 0; trial && c < trial->getTotalChannel() && channels < 2; ++c) {
    CMDChannelqv* ch = trial->getChannel(c);
    CSpctmChnlqv* s = ch ? ch->getSpctmChnl(false, 0) : nullptr;
    // Reset for each channel, so sizes from the previous one cannot make an empty spectrum count.
    INT64 rows = 0, cols = 0;
    if (s && s->getSpctmDataPtr(0, &rows, &cols) && rows > 0 && cols > 0) ++channels;
  }
  return channels >= 2;
}

}  // namespace

void CSoravexView03Spectrum::onComputeTrialSpectrum() {
  CMEGDataqv* data = currentData();
  // The spectra test comes first: it is false for a null dataset, which protects the call below,
  // and it keeps the processing message away when there is nothing to compute.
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

// The current trial when the list holds a dataset and the trial has Fourier data of the kind
// (-1: of kind 0 or 1).
CMDTrialqv* CSoravexView03Spectrum::fourierTrial(int kind) {
  CArrayMEDataSetqv* list = datasetList();
  // An empty or missing list gives no trial, and currentTrial() is then not even asked.
  CMDTrialqv* trial = list && list->getTotalDataset() >= 1 ? currentTrial() : nullptr;
  if (!trial) return nullptr;
  // The conditional binds more loosely than the ||, so a negative kind means 0 or 1. A trial with
  // data of kind 1 alone passes for -1 and 1 but not for 0; one with kind 2 alone fails for -1.
  const bool has = kind < 0 ? trial->hasFreqData4draw(0, 0) || trial->hasFreqData4draw(1, 0) : trial->hasFreqData4draw(kind, 0);
  return has ? trial : nullptr;
}

void CSoravexView03Spectrum::onShowFourierActive() {
  CWaitCursor wait;
  if (fourierTrial(0)) GetDocument()->getMultiFreqDataShowFace()->showDlgFreqDataAct(datasetList(), this);
}

void CSoravexView03Spectrum::onShowFourierControl() {
  CWaitCursor wait;
  if (fourierTrial(1)) GetDocument()->getMultiFreqDataShowFace()->showDlgFreqDataCtl(datasetList(), this);
}

void CSoravexView03Spectrum::onShowFourierActControl() {
  CWaitCursor wait;
  // Kind 2 is asked of the trial as a kind of its own; it is not inferred here from the presence
  // of kinds 0 and 1.
  if (fourierTrial(2)) GetDocument()->getMultiFreqDataShowFace()->showDlgFreqDataXac(datasetList(), this);
}

void CSoravexView03Spectrum::onSelectChannelView() {
  CWaitCursor wait;
  if (fourierTrial(-1)) GetDocument()->getMultiFreqDataShowFace()->showDlgMultiFreqView(datasetList());
}

void CSoravexView03Spectrum::onUpdateFourier0(CCmdUI* ui) { ui->Enable(fourierTrial(0) != nullptr); }
void CSoravexView03Spectrum::onUpdateFourier1(CCmdUI* ui) { ui->Enable(fourierTrial(1) != nullptr); }
void CSoravexView03Spectrum::onUpdateFourier2(CCmdUI* ui) { ui->Enable(fourierTrial(2) != nullptr); }
void CSoravexView03Spectrum::onUpdateFourier01(CCmdUI* ui) { ui->Enable(fourierTrial(-1) != nullptr); }
