// The document's spectrum commands: the wavelet and Gabor analyses of the current dataset, the
// 2D and 3D spectrum windows of its three classes (0 active, 1 control, 2 active minus control), the
// trial spectrum's computation and the spectral processing, filter and oscillation dialogs.
#include "afx/MessageBox.h"
#include "afxui/CmdUI.h"
#include "afxui/CommonDialogs.h"
#include "afxui/Frame.h"
#include "afxui/View.h"
#include "afxui/WinApp.h"
#include "analysis/spectral_post/data_process/MEGSpctmPrcsFace.h"
#include "analysis/spectral_post/oscillation/FaceOscillationProcessTimFreqSpctm.h"
#include "analysis/spectral_post/post_process/MEGSpctmPostPrcsFace.h"
#include "app/SoravexDoc.h"
#include "dataset/channel/MDChannelqv.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/spectrum/SpctmChnl.h"
#include "dataset/trial/MDTrialqv.h"
#include "display/wave2d/WaveFit.h"
#include "render3d/meg_spectrum_show_3d_d3d/MEGSpctmShow3DdxFace.h"

#include <new>

// Funnels the spectrum commands into a few shared helpers, which take the spectral class and a
// pointer to the facade method that opens the window. The helpers get their dataset from
// idleCurrentData, so they refuse to start while that dataset is being processed. Facades are
// created at first use, kept for later commands and released by the destructor. The update
// handlers ask only whether something can be drawn, so an entry can be enabled while its command
// still declines to run.
IMPLEMENT_DYNCREATE(CSoravexDoc03Spectrum, CSoravexDoc02Process)

BEGIN_MESSAGE_MAP(CSoravexDoc03Spectrum, CSoravexDoc02Process)
ON_COMMAND(147, &CSoravexDoc03Spectrum::onCwt)
ON_COMMAND(330, &CSoravexDoc03Spectrum::onGabor)
ON_UPDATE_COMMAND_UI(330, &CSoravexDoc03Spectrum::onUpdateGabor)
ON_COMMAND(208, &CSoravexDoc03Spectrum::onActive2DTopography)
ON_UPDATE_COMMAND_UI(208, &CSoravexDoc03Spectrum::onUpdateSpectrum0)
ON_COMMAND(217, &CSoravexDoc03Spectrum::onActive2DSingleChannel)
ON_UPDATE_COMMAND_UI(217, &CSoravexDoc03Spectrum::onUpdateSpectrum0)
ON_COMMAND(292, &CSoravexDoc03Spectrum::onControl2DTopography)
ON_UPDATE_COMMAND_UI(292, &CSoravexDoc03Spectrum::onUpdateSpectrum1)
ON_COMMAND(293, &CSoravexDoc03Spectrum::onControl2DSingleChannel)
ON_UPDATE_COMMAND_UI(293, &CSoravexDoc03Spectrum::onUpdateSpectrum1)
ON_COMMAND(295, &CSoravexDoc03Spectrum::onActCtl2DTopography)
ON_UPDATE_COMMAND_UI(295, &CSoravexDoc03Spectrum::onUpdateSpectrum2)
ON_COMMAND(296, &CSoravexDoc03Spectrum::onActCtl2DSingleChannel)
ON_UPDATE_COMMAND_UI(296, &CSoravexDoc03Spectrum::onUpdateSpectrum2)
ON_COMMAND(32979, &CSoravexDoc03Spectrum::onActiveFieldLine)
ON_UPDATE_COMMAND_UI(32979, &CSoravexDoc03Spectrum::onUpdateSpectrum0)
ON_COMMAND(32980, &CSoravexDoc03Spectrum::onControlFieldLine)
ON_UPDATE_COMMAND_UI(32980, &CSoravexDoc03Spectrum::onUpdateSpectrum1)
ON_COMMAND(32981, &CSoravexDoc03Spectrum::onMixFieldLine)
ON_UPDATE_COMMAND_UI(32981, &CSoravexDoc03Spectrum::onUpdateSpectrum2)
ON_COMMAND(218, &CSoravexDoc03Spectrum::onCheckTrialSpectrum)
ON_UPDATE_COMMAND_UI(218, &CSoravexDoc03Spectrum::onUpdateSpectrum0)
ON_COMMAND(145, &CSoravexDoc03Spectrum::onActiveMultipleChannels)
ON_UPDATE_COMMAND_UI(145, &CSoravexDoc03Spectrum::onUpdateSpectrum0)
ON_COMMAND(294, &CSoravexDoc03Spectrum::onControlMultipleChannels)
ON_UPDATE_COMMAND_UI(294, &CSoravexDoc03Spectrum::onUpdateSpectrum1)
ON_COMMAND(297, &CSoravexDoc03Spectrum::onResultMultipleChannels)
ON_UPDATE_COMMAND_UI(297, &CSoravexDoc03Spectrum::onUpdateSpectrum2)
ON_COMMAND(332, &CSoravexDoc03Spectrum::onActive3DContourmap)
ON_UPDATE_COMMAND_UI(332, &CSoravexDoc03Spectrum::onUpdateSpectrum0)
ON_COMMAND(333, &CSoravexDoc03Spectrum::onActive3DSingleChannel)
ON_UPDATE_COMMAND_UI(333, &CSoravexDoc03Spectrum::onUpdateSpectrum0)
ON_COMMAND(334, &CSoravexDoc03Spectrum::onControl3DContourmap)
ON_UPDATE_COMMAND_UI(334, &CSoravexDoc03Spectrum::onUpdateSpectrum1)
ON_COMMAND(335, &CSoravexDoc03Spectrum::onControl3DSingleChannel)
ON_UPDATE_COMMAND_UI(335, &CSoravexDoc03Spectrum::onUpdateSpectrum1)
ON_COMMAND(336, &CSoravexDoc03Spectrum::onActCtl3DContourmap)
ON_UPDATE_COMMAND_UI(336, &CSoravexDoc03Spectrum::onUpdateSpectrum2)
ON_COMMAND(337, &CSoravexDoc03Spectrum::onActCtl3DSingleChannel)
ON_UPDATE_COMMAND_UI(337, &CSoravexDoc03Spectrum::onUpdateSpectrum2)
ON_COMMAND(350, &CSoravexDoc03Spectrum::onPowerPhase)
ON_UPDATE_COMMAND_UI(350, &CSoravexDoc03Spectrum::onUpdateAnySpectrum)
ON_COMMAND(32968, &CSoravexDoc03Spectrum::onOscillation)
ON_UPDATE_COMMAND_UI(32968, &CSoravexDoc03Spectrum::onUpdateAnySpectrum)
ON_COMMAND(349, &CSoravexDoc03Spectrum::onClassOperator)
ON_UPDATE_COMMAND_UI(349, &CSoravexDoc03Spectrum::onUpdateAnySpectrum)
ON_COMMAND(298, &CSoravexDoc03Spectrum::onSpectralDataEdit)
ON_UPDATE_COMMAND_UI(298, &CSoravexDoc03Spectrum::onUpdateAnySpectrum)
ON_COMMAND(352, &CSoravexDoc03Spectrum::onFilterBasic)
ON_UPDATE_COMMAND_UI(352, &CSoravexDoc03Spectrum::onUpdateAnySpectrum)
ON_COMMAND(353, &CSoravexDoc03Spectrum::onFilterStandard)
ON_UPDATE_COMMAND_UI(353, &CSoravexDoc03Spectrum::onUpdateAnySpectrum)
ON_COMMAND(351, &CSoravexDoc03Spectrum::onFrequencyJustify)
ON_UPDATE_COMMAND_UI(351, &CSoravexDoc03Spectrum::onUpdateAnySpectrum)
ON_COMMAND(197, &CSoravexDoc03Spectrum::onShortTimeFourier)
ON_COMMAND(33049, &CSoravexDoc03Spectrum::onCudaCwt)
ON_COMMAND(33051, &CSoravexDoc03Spectrum::onCudaGabor)
ON_UPDATE_COMMAND_UI(33051, &CSoravexDoc03Spectrum::onUpdateCudaGabor)
ON_COMMAND(176, &CSoravexDoc03Spectrum::onAccumulateContinuous)
ON_UPDATE_COMMAND_UI(176, &CSoravexDoc03Spectrum::onUpdateMoreThanOneTrial)
ON_COMMAND(151, &CSoravexDoc03Spectrum::onAccumulateBlock)
ON_UPDATE_COMMAND_UI(151, &CSoravexDoc03Spectrum::onUpdateMoreThanOneTrial)
END_MESSAGE_MAP()

CSoravexDoc03Spectrum::CSoravexDoc03Spectrum() = default;

// The facades' dialogs go (a run still going is stopped and completed) before the datasets they
// work on.
CSoravexDoc03Spectrum::~CSoravexDoc03Spectrum() {
  // The body of a destructor runs before members and base class parts are destroyed, so these
  // resets fix the order whatever the order of declaration. The oscillation facade was handed raw
  // pointers to m_pTimeFreq and m_dataProc, and both still exist when it goes here.
  m_pSpctmShow3D.reset();
  m_pOscillation.reset();
  m_pSpctmPostPrcs.reset();
  m_pSpctmPrcs.reset();
}

// Creates the facade on the first call and returns the same one afterwards. The document keeps
// ownership, so callers must not delete it. If the allocation fails, the nothrow form yields null
// instead of an exception; callers therefore test the result, and the next call tries again
// because the member is still empty. The three getters below work the same way.
CMEGSpctmPrcsFaceqv* CSoravexDoc03Spectrum::getSpctmPrcsFace() {
  if (!m_pSpctmPrcs) m_pSpctmPrcs.reset(new (std::nothrow) CMEGSpctmPrcsFaceqv());
  return m_pSpctmPrcs.get();
}

CMEGSpctmPostPrcsFaceqv* CSoravexDoc03Spectrum::getSpctmPostPrcsFace() {
  if (!m_pSpctmPostPrcs) m_pSpctmPostPrcs.reset(new (std::nothrow) CMEGSpctmPostPrcsFaceqv());
  return m_pSpctmPostPrcs.get();
}

CFaceOscillationProcessTimFreqSpctmqv* CSoravexDoc03Spectrum::getOscillationFace() {
  if (!m_pOscillation) m_pOscillation.reset(new (std::nothrow) CFaceOscillationProcessTimFreqSpctmqv());
  return m_pOscillation.get();
}

CMEGSpctmShow3DdxFaceqv* CSoravexDoc03Spectrum::getSpctmShow3DFace() {
  if (!m_pSpctmShow3D) m_pSpctmShow3D.reset(new (std::nothrow) CMEGSpctmShow3DdxFaceqv());
  return m_pSpctmShow3D.get();
}

// A callback without effect, which show2D gives to the 2D display: whatever number comes in,
// nothing changes and 0 goes back.
int CSoravexDoc03Spectrum::cbNone(int) { return 0; }

bool CSoravexDoc03Spectrum::hasListed() const { return m_pDataSets && m_pDataSets->getTotalDataset() >= 1; }

// Leaves out the processing state on purpose of enabling: a busy dataset with a drawable spectrum
// still returns true, and the refusal with its message comes from the command itself.
bool CSoravexDoc03Spectrum::hasSpectrum(int spectralClass) const {
  CMEGDataqv* data = getCurrentData();
  return data && data->hasSpectmData2Draw(spectralClass, 0);
}

// Returns null in three cases: the collection is missing or empty, there is no current dataset, or
// the dataset is busy. Only the last one tells the user, so callers simply return on null and add
// no message.
CMEGDataqv* CSoravexDoc03Spectrum::idleCurrentData() {
  if (!hasListed()) return nullptr;
  CMEGDataqv* data = getCurrentData();
  if (data && data->getProcessing()) {
    AfxMessageBox("MEG data processing in progress...");
    return nullptr;
  }
  return data;
}

// rangeFirst sets the order of the two boxes. When true, the range is read and shown before the
// question, whatever the answer will be; when false, it is read only after a Yes. With handOver
// set, m_pSpctmShow2D is used without a test, so the caller must have had a non-null result from
// getShow2DFace first.
void CSoravexDoc03Spectrum::autofitRange(CMEGDataqv* data, int spectralClass, bool rangeFirst, bool handOver) {
  CMDTrialqv* trial = data->getTrialqv(-1);
  if (!trial) return;
  // These values are what the box shows should the range call leave its outputs unwritten.
  double low = -1, high = 1, mean = 0;
  auto readAndShow = [&] {
    trial->getSpctmRangeAllChann(&low, &high, &mean, 1, spectralClass, 0);
    CString text;
    text.Format("Spectrum min:%0.4f, max:%0.4f", low, high);
    AfxMessageBox(text, MB_OK);
  };
  if (rangeFirst) readAndShow();
  // Any answer but Yes ends here, so setSpctmRange is not called and the 2D display receives no
  // new range.
  if (AfxMessageBox("Would you  like to autofit data range?", MB_YESNO) != IDYES) return;
  if (!rangeFirst) readAndShow();
  if (handOver) m_pSpctmShow2D->setSpctmRange(low, high);
}

// rangeOrder is 0 for no range question, 1 for the question before the range and 2 for the range
// before the question. A null show stops after the preparation and opens no window.
void CSoravexDoc03Spectrum::show2D(int spectralClass, int rangeOrder, Show2D show) {
  CWaitCursor wait;
  CMEGDataqv* data = idleCurrentData();
  // getShow2DFace has to succeed before anything below runs, since autofitRange and the two calls
  // on m_pSpctmShow2D rely on it. The drawable test repeats the one that enables the menu entry,
  // because the state may have changed since the menu was updated.
  if (!data || !getShow2DFace() || !data->getTrialqv(-1) || !data->hasSpectmData2Draw(spectralClass, 0)) return;
  // Any non-zero order asks; only 2 makes rangeFirst true. The control topography passes 2 and
  // shows its range at once, while the active one passes 1 and asks first.
  if (rangeOrder) autofitRange(data, spectralClass, rangeOrder == 2);
  m_pSpctmShow2D->setSpctmCallbackFunction(&CSoravexDoc03Spectrum::cbNone);
  // The method pointer is applied to the raw pointer from get(), as the standard smart pointers
  // offer no ->* operator.
  if (show) (m_pSpctmShow2D.get()->*show)(m_pDataSets, nullptr);
}

// Opens one 3D window for the given class. eeg is the method to use instead of show for an EEG
// recording; when it is null, show is used for every recording.
void CSoravexDoc03Spectrum::show3D(int spectralClass, Show3D show, Show3D eeg) {
  CWaitCursor wait;
  CMEGDataqv* data = idleCurrentData();
  // Unlike show2D, this does not ask for the 2D facade: with handOver false, autofitRange never
  // touches it.
  if (!data || !data->getTrialqv(-1) || !data->hasSpectmData2Draw(spectralClass, 0)) return;
  // The 3D windows fit their own colours: the range is for the user's information.
  autofitRange(data, spectralClass, false, false);
  // A map of MEG sensors shows nothing of a recording without any: its electrodes are mapped.
  if (eeg && wave2d::isEegRecording(data)) show = eeg;
  // The facade is requested last, so a command turned down by the checks above does not create
  // one. A failed allocation ends the command silently.
  if (CMEGSpctmShow3DdxFaceqv* face = getSpctmShow3DFace()) (face->*show)(m_pDataSets, m_cbSetCurrentChannels, nullptr);
}

// The wavelet and Gabor commands share the checks and the arguments; only the final call differs.
// The signal itself must be drawable, and no spectrum is required, since this is the step that
// starts an analysis.
void CSoravexDoc03Spectrum::timeFrequency(bool gabor) {
  CWaitCursor wait;
  CMEGDataqv* data = idleCurrentData();
  if (!data || !data->getTrialqv(-1) || !getShow2DFace()) return;
  CWnd* parent = activeView();
  if (!data->hasData2Draw()) return;
  // The analysers filter with the dataset filter and hand channel pairs to the cross-channel
  // processor.
  if (gabor)
    m_pTimeFreq->gaborSettings(data, m_pDataSets, getTrialFilter(), timeFrequencyCrossChannel(), parent);
  else
    m_pTimeFreq->cwtSettings(data, m_pDataSets, getTrialFilter(), timeFrequencyCrossChannel(), parent);
}

void CSoravexDoc03Spectrum::onCwt() { timeFrequency(false); }
void CSoravexDoc03Spectrum::onGabor() { timeFrequency(true); }

// The entry follows the dataset at index 0, not the current one, so choosing another dataset does
// not change its state.
void CSoravexDoc03Spectrum::onUpdateGabor(CCmdUI* ui) {
  CMEGDataqv* first = hasListed() ? m_pDataSets->getSessionData(0) : nullptr;
  ui->Enable(first && first->getTotalTrial() >= 1);
}

// The arguments are the spectral class, the range order and the window's method. For example, (0,
// 1, ...) asks about autofit before reading the range of class 0, (2, 2, ...) shows the range of
// class 2 and then asks, and a 0 in the middle opens the window without any question.
void CSoravexDoc03Spectrum::onActive2DTopography() { show2D(0, 1, &CMEGSpctmShow2DFaceqv::showMegSpctmDlgActCntMp); }
void CSoravexDoc03Spectrum::onActive2DSingleChannel() { show2D(0, 0, &CMEGSpctmShow2DFaceqv::showSpctmDlgActOneChnl); }
void CSoravexDoc03Spectrum::onControl2DTopography() { show2D(1, 2, &CMEGSpctmShow2DFaceqv::showMegSpctmDlgCtlCntMap); }
void CSoravexDoc03Spectrum::onControl2DSingleChannel() { show2D(1, 0, &CMEGSpctmShow2DFaceqv::showSpctmDlgCtlOneChnl); }
void CSoravexDoc03Spectrum::onActCtl2DTopography() { show2D(2, 2, &CMEGSpctmShow2DFaceqv::showMegSpctmDlgRstCntMap); }
void CSoravexDoc03Spectrum::onActCtl2DSingleChannel() { show2D(2, 0, &CMEGSpctmShow2DFaceqv::showSpctmDlgRstOneChnl); }
// The field line maps use the same range orders as the plain topographies: 1 for class 0, and 2
// for classes 1 and 2.
void CSoravexDoc03Spectrum::onActiveFieldLine() {
  show2D(0, 1, &CMEGSpctmShow2DFaceqv::showMegSpctmDlgActCntMpFieldLine);
}
void CSoravexDoc03Spectrum::onControlFieldLine() {
  show2D(1, 2, &CMEGSpctmShow2DFaceqv::showMegSpctmDlgCtlCntMapFieldLine);
}
void CSoravexDoc03Spectrum::onMixFieldLine() {
  show2D(2, 2, &CMEGSpctmShow2DFaceqv::showMegSpctmDlgRstCntMapFieldLine);
}

// The multiple-channel spectrograms have no window yet: these prepare the display only.
void CSoravexDoc03Spectrum::onActiveMultipleChannels() { show2D(0, 1, nullptr); }
// With order 0 and no method, only the callback is set. The active variant above passes 1, so it
// still asks about autofit.
void CSoravexDoc03Spectrum::onControlMultipleChannels() { show2D(1, 0, nullptr); }
void CSoravexDoc03Spectrum::onResultMultipleChannels() { show2D(2, 0, nullptr); }

// Both map methods are passed because the choice depends on the recording: show3D replaces the
// first by the second when isEegRecording holds.
void CSoravexDoc03Spectrum::onActive3DContourmap() {
  show3D(0, &CMEGSpctmShow3DdxFaceqv::show3DContMapSpctmMegAct, &CMEGSpctmShow3DdxFaceqv::show3DContMapSpctmEegAct);
}
void CSoravexDoc03Spectrum::onActive3DSingleChannel() { show3D(0, &CMEGSpctmShow3DdxFaceqv::show3DOneChnlSpctmAct); }
void CSoravexDoc03Spectrum::onControl3DContourmap() {
  show3D(1, &CMEGSpctmShow3DdxFaceqv::show3DContMapSpctmMegCtl, &CMEGSpctmShow3DdxFaceqv::show3DContMapSpctmEegCtl);
}
void CSoravexDoc03Spectrum::onControl3DSingleChannel() { show3D(1, &CMEGSpctmShow3DdxFaceqv::show3DOneChnlSpctmCtl); }
void CSoravexDoc03Spectrum::onActCtl3DContourmap() {
  show3D(2, &CMEGSpctmShow3DdxFaceqv::show3DContMapSpctmMegRst, &CMEGSpctmShow3DdxFaceqv::show3DContMapSpctmEegRst);
}
void CSoravexDoc03Spectrum::onActCtl3DSingleChannel() { show3D(2, &CMEGSpctmShow3DdxFaceqv::show3DOneChnlSpctmRst); }

// Reports the figures of class 0 in a message box and opens no spectrum window. It makes its own
// processing test instead of calling idleCurrentData, and so does not ask whether the collection
// holds a dataset.
void CSoravexDoc03Spectrum::onCheckTrialSpectrum() {
  CWaitCursor wait;
  CMEGDataqv* data = getCurrentData();
  if (data && data->getProcessing()) {
    AfxMessageBox("MEG data processing in progress...");
    return;
  }
  // A missing dataset gives a null trial, so the single test of trial below also protects the use
  // of data after it.
  CMDTrialqv* trial = data ? data->getTrialqv(-1) : nullptr;
  if (!trial || !data->hasSpectmData2Draw(0, 0)) return;
  double low = -1, high = 1, mean = 0;
  // The return value is the number of channels reported in the text; the three outputs supply the
  // minimum, maximum and mean.
  const int channels = trial->getSpctmRangeAllChann(&low, &high, &mean, 1, 0, 0);
  CString text;
  text.Format("%d channels have spectrum(min:%0.4f max:%0.4f mean:%0.4f", channels, low, high, mean);
  AfxMessageBox(text, MB_OK);
}

// The short-time Fourier and the two accumulations of time-frequency data compute nothing yet:
// they make their checks only (the short-time one also makes the filter object ready); the
// block accumulation refreshes the display toolbar.
void CSoravexDoc03Spectrum::onShortTimeFourier() {
  CWaitCursor wait;
  CMEGDataqv* data = hasListed() ? getCurrentData() : nullptr;
  if (!data || !getShow2DFace()) return;
  activeView();
  if (data->hasData2Draw()) m_dataProc._01checkInitMEGFilter();
}

// The two fast transforms of "Super Fast Computing" have no engine: they make their checks only.
// The wavelet one is on, the Gabor one never.
void CSoravexDoc03Spectrum::onCudaCwt() {
  CWaitCursor wait;
  if (!hasListed() || !getCurrentData() || !getCurrentData()->getTrialqv(-1) || !getShow2DFace()) return;
  activeView();
}

void CSoravexDoc03Spectrum::onCudaGabor() { onCudaCwt(); }

void CSoravexDoc03Spectrum::onUpdateCudaGabor(CCmdUI* ui) { ui->Enable(FALSE); }

void CSoravexDoc03Spectrum::onAccumulateContinuous() {
  CWaitCursor wait;
  CMEGDataqv* data = hasListed() ? getCurrentData() : nullptr;
  if (!data) return;
  // Zero trials take this branch too, with the same message as one.
  if (data->getTotalTrial() <= 1) {
    AfxMessageBox("Only one trial available!", MB_OK);
    return;
  }
  if (!data->getTrialqv(-1) || !getShow2DFace()) return;
  data->hasData2Draw();
}

void CSoravexDoc03Spectrum::onAccumulateBlock() {
  CWaitCursor wait;
  // The trial count is that of the dataset at index 0; the toolbar is refreshed only when it has
  // two trials or more.
  CMEGDataqv* first = hasListed() ? m_pDataSets->getSessionData(0) : nullptr;
  if (!first || first->getTotalTrial() <= 1) return;
  refreshDisplayBar(TRUE);
}

void CSoravexDoc03Spectrum::onUpdateMoreThanOneTrial(CCmdUI* ui) {
  CMEGDataqv* data = hasListed() ? getCurrentData() : nullptr;
  // One trial leaves the entry grey and two enable it, the complement of the <= 1 test in
  // onAccumulateContinuous.
  ui->Enable(data && data->getTotalTrial() > 1);
}

void CSoravexDoc03Spectrum::onUpdateSpectrum0(CCmdUI* ui) { ui->Enable(hasSpectrum(0)); }
void CSoravexDoc03Spectrum::onUpdateSpectrum1(CCmdUI* ui) { ui->Enable(hasSpectrum(1)); }
void CSoravexDoc03Spectrum::onUpdateSpectrum2(CCmdUI* ui) { ui->Enable(hasSpectrum(2)); }

// One drawable class is enough, as the entries using this are not tied to a class. The later
// classes are asked only while the earlier ones have nothing.
bool CSoravexDoc03Spectrum::hasAnySpectrum() const { return hasSpectrum(0) || hasSpectrum(1) || hasSpectrum(2); }

void CSoravexDoc03Spectrum::onUpdateAnySpectrum(CCmdUI* ui) { ui->Enable(hasAnySpectrum()); }

// Opens one of the processing facade's dialogs, chosen by the method pointer. The current dataset
// only decides whether to go on; the dialog receives the collection. The facade is not created
// when the dataset is absent or busy.
void CSoravexDoc03Spectrum::process(Process show) {
  CMEGDataqv* data = idleCurrentData();
  CMEGSpctmPrcsFaceqv* face = data ? getSpctmPrcsFace() : nullptr;
  if (face) (face->*show)(m_pDataSets);
}

void CSoravexDoc03Spectrum::onPowerPhase() { process(&CMEGSpctmPrcsFaceqv::showDlgSpctmPowerPhaseCmpt); }
void CSoravexDoc03Spectrum::onClassOperator() { process(&CMEGSpctmPrcsFaceqv::showDlgSpctmSelectClassOperator); }
void CSoravexDoc03Spectrum::onSpectralDataEdit() { process(&CMEGSpctmPrcsFaceqv::showDlgSpctmDataPrcs); }
void CSoravexDoc03Spectrum::onFrequencyJustify() { process(&CMEGSpctmPrcsFaceqv::showDlgSpctmFreqJustify); }
// Follows the pattern of process with the post-processing facade, choosing between its two filter
// methods by a flag.
void CSoravexDoc03Spectrum::spectralFilter(bool basic) {
  CMEGDataqv* data = idleCurrentData();
  CMEGSpctmPostPrcsFaceqv* face = data ? getSpctmPostPrcsFace() : nullptr;
  if (!face) return;
  if (basic)
    face->doFilterBasic(m_pDataSets, nullptr);
  else
    face->doFilterStd(m_pDataSets, nullptr);
}

void CSoravexDoc03Spectrum::onFilterBasic() { spectralFilter(true); }
void CSoravexDoc03Spectrum::onFilterStandard() { spectralFilter(false); }

void CSoravexDoc03Spectrum::onOscillation() {
  // The dialog opens without a dataset too (it says what is missing), but not on one that is
  // being processed.
  CMEGDataqv* data = getCurrentData();
  // idleCurrentData would not do here, because its null stands for both a missing and a busy
  // dataset, and only the busy one must stop this command.
  if (data && data->getProcessing()) {
    AfxMessageBox("MEG data processing in progress...");
    return;
  }
  CWnd* parent = activeView();
  // The analyser and the processor are lent as raw pointers and stay owned by the document. get()
  // passes null on if no analyser exists.
  if (CFaceOscillationProcessTimFreqSpctmqv* face = getOscillationFace())
    face->showDlgOscillationProcessTimFreqSpctm(m_pDataSets, m_pTimeFreq.get(), &m_dataProc, spectralCrossChannelFace(),
                                                parent);
}

