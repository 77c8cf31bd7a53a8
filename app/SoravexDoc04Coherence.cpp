// The document's coherence commands: "Compute Wave CxC...", "Compute Spectral CxC..", and the
// CWT and Gabor settings of the spectral cross-channel runs, the 2D windows of the waveform
// and spectral cross-channel data, the 3D link windows of the waveform data, the 3D windows of
// the spectral cross-channel data and the two managers.
#include "app/SoravexDoc04Coherence.h"

#include "afxui/CmdUI.h"
#include "analysis/data_process/MEGDataProcFace.h"
#include "afxui/CommonDialogs.h"
#include "afxui/Frame.h"
#include "afxui/View.h"
#include "afxui/WinApp.h"
#include "dataset/megdata/MEGDataqv.h"
#include "analysis/channel_coherence/SnsCohFace.h"
#include "analysis/spectrum_cc/DlgSpctmCCDataManager.h"
#include "analysis/spectrum_cc/MEGSpctmCCDataFace.h"
#include "dataset/trial/MDTrialqv.h"
#include "render3d/meg_spectrum_show_3d_cc_d3d/MEGSpctmShow3DcxcFace.h"

#include <new>

// Routes the coherence menu commands from the message maps to the current dataset, its current
// trial and that trial's coherence facades, then hands the document's dataset array to a processor
// or a window. Three data classes run through the code as 0, 1 and 2, matching Act, Ctl and Rst in
// the handler names. The handlers that open data windows pass a pointer to a member function to a
// shared show helper, which makes the checks before calling it. Update handlers are shared between
// windows of the same class. The second class adds spectral windows and reuses the helpers and
// update handlers of the first.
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
ON_COMMAND(315, &CSoravexDoc04Coherence::onActSpctmTopo)
ON_UPDATE_COMMAND_UI(315, &CSoravexDoc04Coherence::onUpdateSpectralCxc0)
ON_COMMAND(316, &CSoravexDoc04Coherence::onActSpctmOneChannel)
ON_UPDATE_COMMAND_UI(316, &CSoravexDoc04Coherence::onUpdateSpectralCxc0)
ON_COMMAND(317, &CSoravexDoc04Coherence::onCtlSpctmTopo)
ON_UPDATE_COMMAND_UI(317, &CSoravexDoc04Coherence::onUpdateSpectralCxc1)
ON_COMMAND(318, &CSoravexDoc04Coherence::onCtlSpctmOneChannel)
ON_UPDATE_COMMAND_UI(318, &CSoravexDoc04Coherence::onUpdateSpectralCxc1)
ON_COMMAND(319, &CSoravexDoc04Coherence::onRstSpctmTopo)
ON_UPDATE_COMMAND_UI(319, &CSoravexDoc04Coherence::onUpdateSpectralCxc2)
ON_COMMAND(320, &CSoravexDoc04Coherence::onRstSpctmOneChannel)
ON_UPDATE_COMMAND_UI(320, &CSoravexDoc04Coherence::onUpdateSpectralCxc2)
ON_COMMAND(281, &CSoravexDoc04Coherence::onWaveCxcManager)
ON_UPDATE_COMMAND_UI(281, &CSoravexDoc04Coherence::onUpdateWaveCxcManager)
ON_COMMAND(323, &CSoravexDoc04Coherence::onActSpctm3DMap)
ON_UPDATE_COMMAND_UI(323, &CSoravexDoc04Coherence::onUpdateSpectralCxc0)
ON_COMMAND(347, &CSoravexDoc04Coherence::onCtlSpctm3DMap)
ON_UPDATE_COMMAND_UI(347, &CSoravexDoc04Coherence::onUpdateSpectralCxc1)
ON_COMMAND(348, &CSoravexDoc04Coherence::onRstSpctm3DMap)
ON_UPDATE_COMMAND_UI(348, &CSoravexDoc04Coherence::onUpdateSpectralCxc2)
ON_COMMAND(354, &CSoravexDoc04Coherence::onActSpctm3DOneChannel)
ON_UPDATE_COMMAND_UI(354, &CSoravexDoc04Coherence::onUpdateSpectralCxc0)
ON_COMMAND(355, &CSoravexDoc04Coherence::onCtlSpctm3DOneChannel)
ON_UPDATE_COMMAND_UI(355, &CSoravexDoc04Coherence::onUpdateSpectralCxc1)
ON_COMMAND(356, &CSoravexDoc04Coherence::onRstSpctm3DOneChannel)
ON_UPDATE_COMMAND_UI(356, &CSoravexDoc04Coherence::onUpdateSpectralCxc2)
ON_COMMAND(282, &CSoravexDoc04Coherence::onSpectralCxcManager)
ON_UPDATE_COMMAND_UI(282, &CSoravexDoc04Coherence::onUpdateSpectralCxcManager)
ON_COMMAND(322, &CSoravexDoc04Coherence::onActLink2D)
ON_UPDATE_COMMAND_UI(322, &CSoravexDoc04Coherence::onUpdateWaveCxc0)
ON_COMMAND(325, &CSoravexDoc04Coherence::onCtlLink2D)
ON_UPDATE_COMMAND_UI(325, &CSoravexDoc04Coherence::onUpdateWaveCxc1)
ON_COMMAND(327, &CSoravexDoc04Coherence::onRstLink2D)
ON_UPDATE_COMMAND_UI(327, &CSoravexDoc04Coherence::onUpdateWaveCxc2)
ON_COMMAND(271, &CSoravexDoc04Coherence::onActLink3D)
ON_UPDATE_COMMAND_UI(271, &CSoravexDoc04Coherence::onUpdateWaveCxc3D0)
ON_COMMAND(345, &CSoravexDoc04Coherence::onCtlLink3D)
ON_UPDATE_COMMAND_UI(345, &CSoravexDoc04Coherence::onUpdateWaveCxc3D1)
ON_COMMAND(346, &CSoravexDoc04Coherence::onRstLink3D)
ON_UPDATE_COMMAND_UI(346, &CSoravexDoc04Coherence::onUpdateWaveCxc3D2)
ON_COMMAND(33007, &CSoravexDoc04Coherence::onActMatrix)
ON_UPDATE_COMMAND_UI(33007, &CSoravexDoc04Coherence::onUpdateWaveCxc0)
ON_COMMAND(33008, &CSoravexDoc04Coherence::onCtlMatrix)
ON_UPDATE_COMMAND_UI(33008, &CSoravexDoc04Coherence::onUpdateWaveCxc1)
ON_COMMAND(33009, &CSoravexDoc04Coherence::onRstMatrix)
ON_UPDATE_COMMAND_UI(33009, &CSoravexDoc04Coherence::onUpdateWaveCxc2)
ON_COMMAND(321, &CSoravexDoc04Coherence::onActRowColumn)
ON_UPDATE_COMMAND_UI(321, &CSoravexDoc04Coherence::onUpdateWaveCxc0)
ON_COMMAND(324, &CSoravexDoc04Coherence::onCtlRowColumn)
ON_UPDATE_COMMAND_UI(324, &CSoravexDoc04Coherence::onUpdateWaveCxc1)
ON_COMMAND(326, &CSoravexDoc04Coherence::onRstRowColumn)
ON_UPDATE_COMMAND_UI(326, &CSoravexDoc04Coherence::onUpdateWaveCxc2)
ON_COMMAND(390, &CSoravexDoc04Coherence::onActTopo2D)
ON_UPDATE_COMMAND_UI(390, &CSoravexDoc04Coherence::onUpdateWaveCxc0)
ON_COMMAND(391, &CSoravexDoc04Coherence::onCtlTopo2D)
ON_UPDATE_COMMAND_UI(391, &CSoravexDoc04Coherence::onUpdateWaveCxc1)
ON_COMMAND(392, &CSoravexDoc04Coherence::onRstTopo2D)
ON_UPDATE_COMMAND_UI(392, &CSoravexDoc04Coherence::onUpdateWaveCxc2)
ON_COMMAND(32982, &CSoravexDoc04Coherence::onActContour2D)
ON_UPDATE_COMMAND_UI(32982, &CSoravexDoc04Coherence::onUpdateWaveCxc0)
ON_COMMAND(32983, &CSoravexDoc04Coherence::onCtlContour2D)
ON_UPDATE_COMMAND_UI(32983, &CSoravexDoc04Coherence::onUpdateWaveCxc1)
ON_COMMAND(32985, &CSoravexDoc04Coherence::onRstContour2D)
ON_UPDATE_COMMAND_UI(32985, &CSoravexDoc04Coherence::onUpdateWaveCxc2)
END_MESSAGE_MAP()

IMPLEMENT_DYNCREATE(CSoravexDoc04SpectralCxC, CSoravexDoc04Coherence)

BEGIN_MESSAGE_MAP(CSoravexDoc04SpectralCxC, CSoravexDoc04Coherence)
ON_COMMAND(387, &CSoravexDoc04SpectralCxC::onActLinkMap)
ON_UPDATE_COMMAND_UI(387, &CSoravexDoc04SpectralCxC::onUpdateSpectralCxc0)
ON_COMMAND(388, &CSoravexDoc04SpectralCxC::onCtlLinkMap)
ON_UPDATE_COMMAND_UI(388, &CSoravexDoc04SpectralCxC::onUpdateSpectralCxc1)
ON_COMMAND(389, &CSoravexDoc04SpectralCxC::onRstLinkMap)
ON_UPDATE_COMMAND_UI(389, &CSoravexDoc04SpectralCxC::onUpdateSpectralCxc2)
ON_COMMAND(32961, &CSoravexDoc04SpectralCxC::onActLink3D)
ON_UPDATE_COMMAND_UI(32961, &CSoravexDoc04SpectralCxC::onUpdateSpectralCxc0)
ON_COMMAND(32962, &CSoravexDoc04SpectralCxC::onCtlLink3D)
ON_UPDATE_COMMAND_UI(32962, &CSoravexDoc04SpectralCxC::onUpdateSpectralCxc1)
ON_COMMAND(32963, &CSoravexDoc04SpectralCxC::onRstLink3D)
ON_UPDATE_COMMAND_UI(32963, &CSoravexDoc04SpectralCxC::onUpdateSpectralCxc2)
ON_COMMAND(32986, &CSoravexDoc04SpectralCxC::onActFieldLine)
ON_UPDATE_COMMAND_UI(32986, &CSoravexDoc04SpectralCxC::onUpdateSpectralCxc0)
ON_COMMAND(32987, &CSoravexDoc04SpectralCxC::onCtlFieldLine)
ON_UPDATE_COMMAND_UI(32987, &CSoravexDoc04SpectralCxC::onUpdateSpectralCxc1)
ON_COMMAND(32988, &CSoravexDoc04SpectralCxC::onRstFieldLine)
ON_UPDATE_COMMAND_UI(32988, &CSoravexDoc04SpectralCxC::onUpdateSpectralCxc2)
END_MESSAGE_MAP()

CSoravexDoc04Coherence::~CSoravexDoc04Coherence() {
  // An inherited member is destroyed after the members of this class, so without an explicit reset
  // here m_pTimeFreq would outlive m_spctmCxcProcessing, whose timeFrequencyLink() pointer
  // spectralCxcSettings hands to it. The destructor body runs before the members go, which gives
  // the needed order.
  m_pSpctmShow3Dcxc.reset();
  m_pTimeFreq.reset();
}

// Makes the facade at the first call and returns the same object afterwards. The nothrow new gives
// null instead of an exception when memory runs out; the pointer then stays empty and the next
// call tries again, so callers have to test the result.
CMEGSpctmShow3DcxcFaceqv* CSoravexDoc04Coherence::getSpctmShow3DcxcFace() {
  if (!m_pSpctmShow3Dcxc) m_pSpctmShow3Dcxc.reset(new (std::nothrow) CMEGSpctmShow3DcxcFaceqv());
  return m_pSpctmShow3Dcxc.get();
}

// Passes the dataset array, not just the current dataset, to the waveform processor. The current
// dataset serves only as a test that there is something to work on.
void CSoravexDoc04Coherence::onComputeWaveCxc() {
  if (!getCurrentData()) return;
  // The filter call both prepares the filter and returns it, so the processor gets the filter that
  // belongs to m_dataProc at the moment of the command.
  m_waveCxcProcessing.computTimeDataCoh(m_pDataSets, m_dataProc._01checkInitMEGFilter());
}

// Asks more than the command itself does: a dataset must exist and must also have data to draw.
// The null test comes first because the menu can be updated while no dataset is current.
void CSoravexDoc04Coherence::onUpdateComputeWaveCxc(CCmdUI* ui) {
  CMEGDataqv* data = getCurrentData();
  ui->Enable(data && data->hasData2Draw());
}

// Takes no filter, unlike the waveform run; its input is the spectra, which is why the menu item
// below depends on hasSpectrum(0) rather than on hasData2Draw().
void CSoravexDoc04Coherence::onComputeSpectralCxc() {
  if (!getCurrentData()) return;
  m_spctmCxcProcessing.computSpctmDataCoh(m_pDataSets);
}

void CSoravexDoc04Coherence::onUpdateComputeSpectralCxc(CCmdUI* ui) { ui->Enable(hasSpectrum(0)); }

// Common body of the CWT and Gabor settings commands. It leaves silently when a needed piece is
// missing, since both menu items stay enabled whatever the state of the document.
void CSoravexDoc04Coherence::spectralCxcSettings(bool gabor) {
  // The wait cursor lasts as long as this object, so it is restored on the early returns below as
  // well as at the end.
  CWaitCursor wait;
  // Uses idleCurrentData rather than getCurrentData, as the managers below do, so the settings are
  // not opened on a dataset that a worker holds.
  CMEGDataqv* data = idleCurrentData();
  // The dataset test has to stay first in this condition, because getTrialqv is called through the
  // same pointer.
  if (!data || !data->getTrialqv(-1) || !getShow2DFace()) return;
  CWnd* parent = activeView();
  if (!data->hasData2Draw()) return;
  // This object belongs to the spectral processor, which is a member of the document; the settings
  // window receives only a pointer to it. The destructor's order of resets depends on this.
  CTimFreqCrossChnl* cxc = m_spctmCxcProcessing.timeFrequencyLink();
  // Both branches pass the same five arguments and differ only in the function called, so a change
  // to the arguments of one normally belongs in the other too.
  if (gabor)
    m_pTimeFreq->gaborSettings4CCD(data, m_pDataSets, getTrialFilter(), cxc, parent);
  else
    m_pTimeFreq->cwtSettings4CCD(data, m_pDataSets, getTrialFilter(), cxc, parent);
}

// The flag selects the transform: false opens the CWT settings, true the Gabor settings.
void CSoravexDoc04Coherence::onSetCwtForSpectralCxc() { spectralCxcSettings(false); }
void CSoravexDoc04Coherence::onSetGaborForSpectralCxc() { spectralCxcSettings(true); }
void CSoravexDoc04Coherence::onUpdateAlwaysOn(CCmdUI* ui) { ui->Enable(TRUE); }

namespace {

// The current trial's spectral cross-channel facade, asked without making it.
CMEGSpctmCCDataFaceqv* spectralCxcFace(CMEGDataqv* data) {
  // A null dataset is accepted, so callers can pass the result of getCurrentData() or
  // idleCurrentData() without testing it. A dataset without a current trial gives null as well.
  CMDTrialqv* trial = data ? data->getCurrentTrialPt() : nullptr;
  return trial ? trial->getTrlSpctmCCDataFace(0) : nullptr;
}

}  // namespace

// The manager edits and deletes the datasets a run fills, so it does not open while a worker
// holds the dataset, and its commands are refused while one does. The dataset owns the trial
// that owns the facade and its window, so it outlives the window's question.
// The trial's waveform coherence manager; the trial's coherence facade is made on first use.
void CSoravexDoc04Coherence::onWaveCxcManager() {
  // Each step falls through to null when the one before it gave nothing, so the single test of
  // face covers a missing or busy dataset, a missing trial and a facade that could not be had.
  CMEGDataqv* data = idleCurrentData();
  CMDTrialqv* trial = data ? data->getCurrentTrialPt() : nullptr;
  CSnsCohFaceqv* face = trial ? trial->getCoherenceFaceqvTime(true) : nullptr;
  if (!face) return;
  // The window refuses to change the data while a worker holds the dataset.
  face->busyCheck = [data] { return data->getProcessing() != 0; };
  // Comes after busyCheck is set, so the window can already ask the question while it is being
  // opened. The callback reads getProcessing() anew at each call, so it also notices a run that
  // starts after the window has opened.
  face->showDlgSnsCohManager(nullptr);
}

// Tests for a trial but not for its coherence facade, since the command makes the facade itself.
// Testing the facade here would keep the item grey until some other code had made one.
void CSoravexDoc04Coherence::onUpdateWaveCxcManager(CCmdUI* ui) {
  CMEGDataqv* data = getCurrentData();
  ui->Enable(data && data->getCurrentTrialPt());
}

// Differs from the waveform manager in two ways: a trial without a spectral facade ends the
// command, because spectralCxcFace does not make one, and the busy question is attached to the
// window object instead of the facade.
void CSoravexDoc04Coherence::onSpectralCxcManager() {
  CMEGDataqv* data = idleCurrentData();
  CMEGSpctmCCDataFaceqv* face = spectralCxcFace(data);
  // The order matters: the facade is tested before it is used, the window is shown next, and
  // managerDlg is read only after the showing succeeded. The callback on the next line needs that
  // window to exist.
  if (!face || !face->showDlgSpctmCohManager(AfxGetMainWnd()) || !face->managerDlg) return;
  face->managerDlg->isBusy = [data] { return data->getProcessing() != 0; };
}

// Needs only the facade, not data of a class, so the manager can be reached when the facade exists
// but holds no spectra.
void CSoravexDoc04Coherence::onUpdateSpectralCxcManager(CCmdUI* ui) { ui->Enable(spectralCxcFace(getCurrentData()) != nullptr); }

// Reads the slot directly, so asking has no effect on the facade's current class. The range test
// stands before the index: with cls 3 the condition is already false and cohData[3] is never read.
bool CSoravexDoc04Coherence::hasWaveCxc(int cls) {
  CMEGDataqv* data = getCurrentData();
  CMDTrialqv* trial = data ? data->getCurrentTrialPt() : nullptr;
  CSnsCohFaceqv* face = trial ? trial->getCoherenceFaceqvTime(false) : nullptr;
  return face && cls >= 0 && cls <= 2 && face->cohData[cls] != nullptr;
}

// A waveform cross-channel window of the class, for the document's datasets.
void CSoravexDoc04Coherence::showWaveCxc(int cls, ShowCxc show) {
  // Repeats the data test of the menu item, because the data may have gone since the item was last
  // updated. It uses hasWaveCxc and not askWaveCxc, so the check does not itself switch the
  // facade's current class. The window's return value is dropped.
  if (!getCurrentData() || !hasWaveCxc(cls)) return;
  (m_showCCData2D.*show)(m_pDataSets, nullptr);
}

// Takes no class, unlike showWaveCxc, because no data test is made here; the class is fixed by the
// member function passed in. The callback goes along so that the window can report a channel
// selection to the document's side.
void CSoravexDoc04Coherence::showWaveCxc3D(ShowCxc3D show) {
  if (!getCurrentData()) return;
  (m_showChnlCoh3D.*show)(m_pDataSets, m_cbSetCurrentChannels, nullptr);
}

// This question has a side effect through getCoherenceData. If a menu updates its items in the
// order Act, Ctl, Rst, the calls are made with 0, 1 and 2, and class 2 is left current. Without a
// facade, or with a class outside 0 to 2, the call is not reached and the current class stays as
// it was.
bool CSoravexDoc04Coherence::askWaveCxc(int cls) {
  CMEGDataqv* data = getCurrentData();
  CMDTrialqv* trial = data ? data->getCurrentTrialPt() : nullptr;
  CSnsCohFaceqv* face = trial ? trial->getCoherenceFaceqvTime(false) : nullptr;
  return face && cls >= 0 && cls <= 2 && face->getCoherenceData(cls) != nullptr;
}

// These three serve the link, matrix, row and column, topography and contour items together;
// changing one changes the enabling of five commands. Class 0, for example, governs commands 322,
// 33007, 321, 390 and 32982.
void CSoravexDoc04Coherence::onUpdateWaveCxc0(CCmdUI* ui) { ui->Enable(askWaveCxc(0)); }
void CSoravexDoc04Coherence::onUpdateWaveCxc1(CCmdUI* ui) { ui->Enable(askWaveCxc(1)); }
void CSoravexDoc04Coherence::onUpdateWaveCxc2(CCmdUI* ui) { ui->Enable(askWaveCxc(2)); }
// The 3D items read the slot through hasWaveCxc, so updating them leaves the facade's current
// class alone. Replacing this by askWaveCxc would change which class is current after a menu has
// been opened.
void CSoravexDoc04Coherence::onUpdateWaveCxc3D0(CCmdUI* ui) { ui->Enable(hasWaveCxc(0)); }
void CSoravexDoc04Coherence::onUpdateWaveCxc3D1(CCmdUI* ui) { ui->Enable(hasWaveCxc(1)); }
void CSoravexDoc04Coherence::onUpdateWaveCxc3D2(CCmdUI* ui) { ui->Enable(hasWaveCxc(2)); }
// The class number and the member function must name the same class. The number decides which data
// is checked and the function decides which window opens, so a mismatched pair would check one
// class and open another.
void CSoravexDoc04Coherence::onActLink2D() { showWaveCxc(0, &CMEGShowCCData2DFaceqv::showDlgCxcMegActLink2DMap); }
void CSoravexDoc04Coherence::onCtlLink2D() { showWaveCxc(1, &CMEGShowCCData2DFaceqv::showDlgCxcMegCtlLink2DMap); }
void CSoravexDoc04Coherence::onRstLink2D() { showWaveCxc(2, &CMEGShowCCData2DFaceqv::showDlgCxcMegRstLink2DMap); }
// No class number is passed in the 3D handlers; the data test lies in the update handlers alone.
void CSoravexDoc04Coherence::onActLink3D() { showWaveCxc3D(&CMEGDataShowChnlCohFaceqv::showDlgMegWaveCxc3DAct); }
void CSoravexDoc04Coherence::onCtlLink3D() { showWaveCxc3D(&CMEGDataShowChnlCohFaceqv::showDlgMegWaveCxc3DCtl); }
void CSoravexDoc04Coherence::onRstLink3D() { showWaveCxc3D(&CMEGDataShowChnlCohFaceqv::showDlgMegWaveCxc3DRst); }
void CSoravexDoc04Coherence::onActMatrix() { showWaveCxc(0, &CMEGShowCCData2DFaceqv::showDlgCxcMatrixAct); }
void CSoravexDoc04Coherence::onCtlMatrix() { showWaveCxc(1, &CMEGShowCCData2DFaceqv::showDlgCxcMatrixCtl); }
void CSoravexDoc04Coherence::onRstMatrix() { showWaveCxc(2, &CMEGShowCCData2DFaceqv::showDlgCxcMatrixRst); }
void CSoravexDoc04Coherence::onActRowColumn() { showWaveCxc(0, &CMEGShowCCData2DFaceqv::showDlgCxcRowColumnAct); }
void CSoravexDoc04Coherence::onCtlRowColumn() { showWaveCxc(1, &CMEGShowCCData2DFaceqv::showDlgCxcRowColumnCtl); }
void CSoravexDoc04Coherence::onRstRowColumn() { showWaveCxc(2, &CMEGShowCCData2DFaceqv::showDlgCxcRowColumnRst); }
void CSoravexDoc04Coherence::onActTopo2D() { showWaveCxc(0, &CMEGShowCCData2DFaceqv::showDlgCxcMegActWave2DMap); }
void CSoravexDoc04Coherence::onCtlTopo2D() { showWaveCxc(1, &CMEGShowCCData2DFaceqv::showDlgCxcMegCtlWave2DMap); }
void CSoravexDoc04Coherence::onRstTopo2D() { showWaveCxc(2, &CMEGShowCCData2DFaceqv::showDlgCxcMegRstWave2DMap); }
void CSoravexDoc04Coherence::onActContour2D() { showWaveCxc(0, &CMEGShowCCData2DFaceqv::showDlgCxcMegActCntFieldLine2DMap); }
void CSoravexDoc04Coherence::onCtlContour2D() { showWaveCxc(1, &CMEGShowCCData2DFaceqv::showDlgCxcMegCtlCntFieldLine2DMap); }
void CSoravexDoc04Coherence::onRstContour2D() { showWaveCxc(2, &CMEGShowCCData2DFaceqv::showDlgCxcMegRstCntFieldLine2DMap); }

// Makes no range test of its own and forwards the class to the facade; the calls in this file pass
// 0, 1 or 2.
bool CSoravexDoc04Coherence::hasSpectralCxc(int cls) {
  CMEGSpctmCCDataFaceqv* face = spectralCxcFace(getCurrentData());
  return face && face->getCCSpctmTrlData4Class(false, cls) != nullptr;
}

// A window of cross-channel spectra of the class, for the document's datasets.
void CSoravexDoc04Coherence::showSpectralCxc(int cls, ShowSpctmCxc show) {
  // Follows the pattern of showWaveCxc, with the test made on the spectral facade. Without spectra
  // of the class the command ends with no message.
  if (!getCurrentData() || !hasSpectralCxc(cls)) return;
  (m_spctmShow2DCC.*show)(m_pDataSets, nullptr);
}

// Tests the dataset before asking for the facade, so a command without data does not make the 3D
// facade. A failed allocation gives null and the command does nothing.
void CSoravexDoc04Coherence::show3DSpectralCxc(Show3DSpctmCxc show) {
  if (!getCurrentData()) return;
  if (CMEGSpctmShow3DcxcFaceqv* face = getSpctmShow3DcxcFace())
    (face->*show)(m_pDataSets, m_cbSetCurrentChannels, nullptr);
}

// Shared by the 2D and 3D spectral items and by the items of the derived class, whose message map
// names these same inherited functions. Unlike the waveform items, the 3D ones use the same
// question as the 2D ones.
void CSoravexDoc04Coherence::onUpdateSpectralCxc0(CCmdUI* ui) { ui->Enable(hasSpectralCxc(0)); }
void CSoravexDoc04Coherence::onUpdateSpectralCxc1(CCmdUI* ui) { ui->Enable(hasSpectralCxc(1)); }
void CSoravexDoc04Coherence::onUpdateSpectralCxc2(CCmdUI* ui) { ui->Enable(hasSpectralCxc(2)); }
void CSoravexDoc04Coherence::onActSpctmTopo() { showSpectralCxc(0, &CMEGSpctmShow2DCCFaceqv::showSpctmDlgActTopoPatch); }
void CSoravexDoc04Coherence::onActSpctmOneChannel() { showSpectralCxc(0, &CMEGSpctmShow2DCCFaceqv::showSpctmDlgActOneChnl); }
void CSoravexDoc04Coherence::onCtlSpctmTopo() { showSpectralCxc(1, &CMEGSpctmShow2DCCFaceqv::showSpctmDlgCtlTopoPatch); }
void CSoravexDoc04Coherence::onCtlSpctmOneChannel() { showSpectralCxc(1, &CMEGSpctmShow2DCCFaceqv::showSpctmDlgCtlOneChnl); }
void CSoravexDoc04Coherence::onRstSpctmTopo() { showSpectralCxc(2, &CMEGSpctmShow2DCCFaceqv::showSpctmDlgRstTopoPatch); }
void CSoravexDoc04Coherence::onRstSpctmOneChannel() { showSpectralCxc(2, &CMEGSpctmShow2DCCFaceqv::showSpctmDlgRstOneChnl); }
// These pass through show3DSpectralCxc, which makes no class test, so the class shown depends on
// the function named here.
void CSoravexDoc04Coherence::onActSpctm3DMap() { show3DSpectralCxc(&CMEGSpctmShow3DcxcFaceqv::show3DSpctmCxcTopoPatchAct); }
void CSoravexDoc04Coherence::onCtlSpctm3DMap() { show3DSpectralCxc(&CMEGSpctmShow3DcxcFaceqv::show3DSpctmCxcTopoPatchCtl); }
void CSoravexDoc04Coherence::onRstSpctm3DMap() { show3DSpectralCxc(&CMEGSpctmShow3DcxcFaceqv::show3DSpctmCxcTopoPatchRst); }
void CSoravexDoc04Coherence::onActSpctm3DOneChannel() { show3DSpectralCxc(&CMEGSpctmShow3DcxcFaceqv::show3DOneChnlSpctmAct); }
void CSoravexDoc04Coherence::onCtlSpctm3DOneChannel() { show3DSpectralCxc(&CMEGSpctmShow3DcxcFaceqv::show3DOneChnlSpctmCtl); }
void CSoravexDoc04Coherence::onRstSpctm3DOneChannel() { show3DSpectralCxc(&CMEGSpctmShow3DcxcFaceqv::show3DOneChnlSpctmRst); }
// Has the same name as the waveform handler of the base class and hides it without overriding it,
// as neither is virtual. Command 271 is bound to the base function and still opens the waveform
// window, while 32961 is bound to this one. Making the base function virtual would redirect the
// waveform command here.
void CSoravexDoc04SpectralCxC::onActLink3D() { show3DSpectralCxc(&CMEGSpctmShow3DcxcFaceqv::show3DSpctmCxcTopolinkAct); }
void CSoravexDoc04SpectralCxC::onCtlLink3D() { show3DSpectralCxc(&CMEGSpctmShow3DcxcFaceqv::show3DSpctmCxcTopolinkCtl); }
void CSoravexDoc04SpectralCxC::onRstLink3D() { show3DSpectralCxc(&CMEGSpctmShow3DcxcFaceqv::show3DSpctmCxcTopolinkRst); }
void CSoravexDoc04SpectralCxC::onActLinkMap() { showSpectralCxc(0, &CMEGSpctmShow2DCCFaceqv::showSpctmDlgActLinkMap); }
void CSoravexDoc04SpectralCxC::onCtlLinkMap() { showSpectralCxc(1, &CMEGSpctmShow2DCCFaceqv::showSpctmDlgCtlLinkMap); }
void CSoravexDoc04SpectralCxC::onRstLinkMap() { showSpectralCxc(2, &CMEGSpctmShow2DCCFaceqv::showSpctmDlgRstLinkMap); }
void CSoravexDoc04SpectralCxC::onActFieldLine() { showSpectralCxc(0, &CMEGSpctmShow2DCCFaceqv::showSpctmDlgActCntFieldLine); }
void CSoravexDoc04SpectralCxC::onCtlFieldLine() { showSpectralCxc(1, &CMEGSpctmShow2DCCFaceqv::showSpctmDlgCtlCntFieldLine); }
// The function for class 2 has no Cnt in its name, unlike the two above; the three still form one
// set.
void CSoravexDoc04SpectralCxC::onRstFieldLine() { showSpectralCxc(2, &CMEGSpctmShow2DCCFaceqv::showSpctmDlgRstFieldLine); }
