// The document's coherence commands: "Compute Wave CxC...", "Compute Spectral CxC..", and the
// CWT and Gabor settings of the spectral cross-channel runs. The manager windows and the cross-
// channel displays are not in the program yet: their commands have no handler.
#include "app/SoravexDoc04Coherence.h"

#include "afxui/CmdUI.h"
#include "analysis/data_process/MEGDataProcFace.h"
#include "afxui/CommonDialogs.h"
#include "afxui/Frame.h"
#include "afxui/View.h"
#include "afxui/WinApp.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"

IMPLEMENT_DYNCREATE(CSoravexDoc04Coherence, CSoravexDoc03Spectrum)

BEGIN_MESSAGE_MAP(CSoravexDoc04Coherence, CSoravexDoc03Spectrum)
ON_COMMAND(270, &CSoravexDoc04Coherence::onComputeWaveCxc)
ON_UPDATE_COMMAND_UI(270, &CSoravexDoc04Coherence::onUpdateComputeWaveCxc)
ON_COMMAND(272, &CSoravexDoc04Coherence::onComputeSpectralCxc)
ON_UPDATE_COMMAND_UI(272, &CSoravexDoc04Coherence::onUpdateComputeSpectralCxc)
ON_COMMAND(343, &CSoravexDoc04Coherence::onSetCwtForSpectralCxc)
ON_UPDATE_COMMAND_UI(343, &CSoravexDoc04Coherence::onUpdateAlwaysOn)
ON_COMMAND(344, &CSoravexDoc04Coherence::onSetGaborForSpectralCxc)
ON_UPDATE_COMMAND_UI(344, &CSoravexDoc04Coherence::onUpdateAlwaysOn)
END_MESSAGE_MAP()

IMPLEMENT_DYNCREATE(CSoravexDoc04SpectralCxC, CSoravexDoc04Coherence)

CSoravexDoc04Coherence::~CSoravexDoc04Coherence() { m_pTimeFreq.reset(); }

namespace {

CWnd* activeView() {
  auto* frame = dynamic_cast<CMDIFrameWnd*>(AfxGetMainWnd());
  CMDIChildWnd* child = frame ? frame->MDIGetActive() : nullptr;
  return child ? child->GetActiveView() : nullptr;
}

}  // namespace

void CSoravexDoc04Coherence::onComputeWaveCxc() {
  if (!getCurrentData()) return;
  m_waveCxcProcessing.computTimeDataCoh(m_pDataSets, m_dataProc._01checkInitMEGFilter());
}

void CSoravexDoc04Coherence::onUpdateComputeWaveCxc(CCmdUI* ui) {
  CMEGDataqv* data = getCurrentData();
  ui->Enable(data && data->hasData2Draw());
}

void CSoravexDoc04Coherence::onComputeSpectralCxc() {
  if (!getCurrentData()) return;
  m_spctmCxcProcessing.computSpctmDataCoh(m_pDataSets);
}

void CSoravexDoc04Coherence::onUpdateComputeSpectralCxc(CCmdUI* ui) { ui->Enable(hasSpectrum(0)); }

void CSoravexDoc04Coherence::spectralCxcSettings(bool gabor) {
  CWaitCursor wait;
  CMEGDataqv* data = idleCurrentData();
  if (!data || !data->getTrialqv(-1) || !getShow2DFace()) return;
  CWnd* parent = activeView();
  if (!data->hasData2Draw()) return;
  CTimFreqCrossChnl* cxc = m_spctmCxcProcessing.timeFrequencyLink();
  if (gabor)
    m_pTimeFreq->gaborSettings4CCD(data, m_pDataSets, getTrialFilter(), cxc, parent);
  else
    m_pTimeFreq->cwtSettings4CCD(data, m_pDataSets, getTrialFilter(), cxc, parent);
}

void CSoravexDoc04Coherence::onSetCwtForSpectralCxc() { spectralCxcSettings(false); }
void CSoravexDoc04Coherence::onSetGaborForSpectralCxc() { spectralCxcSettings(true); }
void CSoravexDoc04Coherence::onUpdateAlwaysOn(CCmdUI* ui) { ui->Enable(TRUE); }
