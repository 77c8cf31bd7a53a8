// The document's "&Source" commands: each volumetric scan opens its localisation facade's window
// on the document's datasets, with the processing facades that scan needs; the source image
// manager and processing window of the current trial; and "Active MSI...", the three MRI slice
// windows linked to the source images.
#include "app/SoravexDoc.h"

#include "afx/MessageBox.h"
#include "afxui/CmdUI.h"
#include "anatomy/analysis_data/FaceAnaData9File.h"
#include "anatomy/analysis_data_process/AnaDatProcess.h"
#include "anatomy/mri_view/MRIViewFace.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"
#include "display/slice_renderer/AtmDta2DRnd.h"
#include "outside/meg_volumetric_localize_amplitude_cxc/MEGVolumetricLocalizeAmpCxcFace.h"
#include "source/meg_volumetric_localize/MEGVolumetricLocalizeFace.h"
#include "source/meg_volumetric_localize_cxc/MEGVolumetricLocalizeCxcFace.h"
#include "source/meg_volumetric_localize_source_wave/MEGVolumetricLocalizeSrcWaveFace.h"
#include "source/meg_volumetric_localize_spectrum/MEGVolumetricLocalizeSpctmFace.h"
#include "source/meg_volumetric_localize_spectrum_cxc/MEGVolumetricLocalizeSpctmCxCFace.h"
#include "source/meg_volumetric_localize_spectrum_mag_cxc/MEGVolumetricLocalizeSpctmMagCxCFace.h"
#include "source/meg_volumetric_localize_trigger_class_markers/MEGVolumetricLocalizeTrgClsMkxFace.h"
#include "source/scan_pipelines/meg_basic_process/MEGVolumLocalqvTimeqv.h"
#include "source/scan_pipelines/meg_basic_process_trigger_class_markers/MEGVolumLocalTrgClsMks.h"
#include "source/volume_source_image/FaceVolumSourceImage.h"
#include "source/volume_source_image_process/FaceVlmSrcImgPrcs.h"

#include <new>

// Opens the source scan windows and the linked slice windows on the document's data. A scan
// command checks for a current dataset, takes its facade from a getter that makes it on first use,
// prepares the filter where that scan needs it and then shows the window. The facades receive
// pointers to objects owned by the document, so the order of release in the destructor is part of
// the design. The source image commands work from the current trial instead, and the slice windows
// share one renderer and one volume processor.
IMPLEMENT_DYNCREATE(CSoravexDoc06SourceLocalization, CSoravexDoc04SpectralCxC)

BEGIN_MESSAGE_MAP(CSoravexDoc06SourceLocalization, CSoravexDoc04SpectralCxC)
ON_COMMAND(195, &CSoravexDoc06SourceLocalization::onWaveAmpSourceImaging)
ON_UPDATE_COMMAND_UI(195, &CSoravexDoc06SourceLocalization::onUpdateHasCurrentData)
ON_COMMAND(33055, &CSoravexDoc06SourceLocalization::onMarkClassTriggerSourceImaging)
ON_UPDATE_COMMAND_UI(33055, &CSoravexDoc06SourceLocalization::onUpdateHasCurrentData)
ON_COMMAND(363, &CSoravexDoc06SourceLocalization::onWaveCxcSourceImaging)
ON_UPDATE_COMMAND_UI(363, &CSoravexDoc06SourceLocalization::onUpdateHasCurrentData)
ON_COMMAND(368, &CSoravexDoc06SourceLocalization::onWaveAmpCxcSourceImaging)
ON_UPDATE_COMMAND_UI(368, &CSoravexDoc06SourceLocalization::onUpdateHasCurrentData)
ON_COMMAND(362, &CSoravexDoc06SourceLocalization::onSpectralMagSourceImaging)
ON_UPDATE_COMMAND_UI(362, &CSoravexDoc06SourceLocalization::onUpdateHasCurrentData)
ON_COMMAND(210, &CSoravexDoc06SourceLocalization::onSpectralCxcSourceImaging)
ON_UPDATE_COMMAND_UI(210, &CSoravexDoc06SourceLocalization::onUpdateHasCurrentData)
ON_COMMAND(369, &CSoravexDoc06SourceLocalization::onSpectralMagCxcSourceImaging)
ON_UPDATE_COMMAND_UI(369, &CSoravexDoc06SourceLocalization::onUpdateHasCurrentData)
ON_COMMAND(365, &CSoravexDoc06SourceLocalization::onWaveMultipolarSourceImaging)
ON_UPDATE_COMMAND_UI(365, &CSoravexDoc06SourceLocalization::onUpdateHasCurrentData)
ON_COMMAND(331, &CSoravexDoc06SourceLocalization::onSourceSpectralImaging)
ON_UPDATE_COMMAND_UI(331, &CSoravexDoc06SourceLocalization::onUpdateHasCurrentData)
ON_COMMAND(33054, &CSoravexDoc06SourceLocalization::onCudaSourceImagingGs)
ON_UPDATE_COMMAND_UI(33054, &CSoravexDoc06SourceLocalization::onUpdateHasCurrentData)
ON_COMMAND(33053, &CSoravexDoc06SourceLocalization::onCudaSourceImagingPa)
ON_UPDATE_COMMAND_UI(33053, &CSoravexDoc06SourceLocalization::onUpdateNever)
ON_COMMAND(32966, &CSoravexDoc06SourceLocalization::onSourceManager)
ON_UPDATE_COMMAND_UI(32966, &CSoravexDoc06SourceLocalization::onUpdateHasSourceImages)
ON_COMMAND(33061, &CSoravexDoc06SourceLocalization::onSourceProcess)
ON_UPDATE_COMMAND_UI(33061, &CSoravexDoc06SourceLocalization::onUpdateHasSourceImages)
ON_COMMAND(162, &CSoravexDoc06SourceLocalization::onDipoleFitting)
ON_UPDATE_COMMAND_UI(162, &CSoravexDoc06SourceLocalization::onUpdateHasCurrentData)
ON_COMMAND(180, &CSoravexDoc06SourceLocalization::onActiveMsi)
ON_UPDATE_COMMAND_UI(180, &CSoravexDoc06SourceLocalization::onUpdateAlways)
END_MESSAGE_MAP()

CSoravexDoc06SourceLocalization::CSoravexDoc06SourceLocalization() = default;

// The resets stand in the body because it runs before the base class destructors.
// CSoravexDoc04Coherence resets the time-frequency analyser in its own destructor and then loses
// its processors, and both are handed to the spectral scans here. A new facade that reads such
// objects needs its reset in this list.
CSoravexDoc06SourceLocalization::~CSoravexDoc06SourceLocalization() {
  // Each facade stops its scan and joins its worker as it goes; the datasets, the processing
  // facades and the time-frequency analyser they read are deleted by the layers below, later.
  m_pLocalize.reset();
  m_pLocalizeTrgClsMk.reset();
  m_pLocalizeCxc.reset();
  m_pLocalizeAmpCxc.reset();
  m_pLocalizeSpectrum.reset();
  m_pLocalizeSpectrumCxc.reset();
  m_pLocalizeSpectrumMagCxc.reset();
  m_pLocalizeSourceWave.reset();
  m_pVlmSrcImgPrcs.reset();
  // The views go before the renderer on the next line, because onActiveMsi gives each of them a
  // pointer to it.
  for (auto& view : m_pMriView) view.reset();
  m_pAnatomyRenderer2D.reset();
}

// Returns the waveform amplitude facade, making it when create is true. With create false the
// result is null until some earlier call has made it, so callers have to test it.
CMEGVolumetricLocalizeFaceqv* CSoravexDoc06SourceLocalization::getLocalizeFace(bool create) {
  // Has to be worked out before the next line fills m_pLocalize. On a first call with create true,
  // made is true and the pipeline is requested with true; on the second call m_pLocalize is set,
  // made is false and the existing pipeline is asked for. Computed afterwards, made would be false
  // on the first call too.
  const bool made = !m_pLocalize && create;
  CMEGVolumetricLocalizeFaceqv* face = madeOnFirstUse(m_pLocalize, create);
  // The scan pipeline is made with the facade, so that its settings exist before the window; it
  // filters with the document's current filter.
  if (face)
    if (auto* pipeline = face->getMEGVolumLocTime(made)) pipeline->dataProcFace = &m_dataProc;
  return face;
}

// Works as getLocalizeFace does, for the trigger class marker scan: the pipeline is requested with
// true only in the call that makes the facade, and its dataProcFace is set again at each call that
// finds a pipeline.
CMEGVolumetricLocalizeTrgClsMkxFaceqv* CSoravexDoc06SourceLocalization::getLocalizeTrgClsMkFace(bool create) {
  const bool made = !m_pLocalizeTrgClsMk && create;
  CMEGVolumetricLocalizeTrgClsMkxFaceqv* face = madeOnFirstUse(m_pLocalizeTrgClsMk, create);
  if (face)
    if (auto* pipeline = face->getMEGVolumLocTime(made)) pipeline->dataProcFace = &m_dataProc;
  return face;
}

// Needs no pipeline step, unlike the two getters above; the processing facade reaches this scan as
// an argument when its window is shown. The getters that follow have the same form.
CMEGVolumetricLocalizeCxcFaceqv* CSoravexDoc06SourceLocalization::getLocalizeCxcFace(bool create) {
  return madeOnFirstUse(m_pLocalizeCxc, create);
}

CMEGVolumetricLocalizeAmpCxcFaceqv* CSoravexDoc06SourceLocalization::getLocalizeAmpCxcFace(bool create) {
  return madeOnFirstUse(m_pLocalizeAmpCxc, create);
}

CMEGVolumetricLocalizeSpctmFaceqv* CSoravexDoc06SourceLocalization::getLocalizeSpectrumFace(bool create) {
  return madeOnFirstUse(m_pLocalizeSpectrum, create);
}

CMEGVolumetricLocalizeSpctmCxCFaceqv* CSoravexDoc06SourceLocalization::getLocalizeSpectrumCxcFace(bool create) {
  return madeOnFirstUse(m_pLocalizeSpectrumCxc, create);
}

CMEGVolumetricLocalizeSpctmMagCxCFaceqv* CSoravexDoc06SourceLocalization::getLocalizeSpectrumMagCxcFace(bool create) {
  return madeOnFirstUse(m_pLocalizeSpectrumMagCxc, create);
}

CMEGVolumetricLocalizeSrcWaveFaceqv* CSoravexDoc06SourceLocalization::getLocalizeSourceWaveFace(bool create) {
  return madeOnFirstUse(m_pLocalizeSourceWave, create);
}

CFaceVlmSrcImgPrcsqv* CSoravexDoc06SourceLocalization::getVlmSrcImgPrcsFace(bool create) {
  return madeOnFirstUse(m_pVlmSrcImgPrcs, create);
}

// With create false it returns the processor only if one exists already. Callers should come
// through here rather than use m_pAnaDataProcess directly, because this is where the processor is
// given the current volume.
CAnaDatProcessqv* CSoravexDoc06SourceLocalization::getVolumeProcessor(bool create) {
  CAnaDatProcessqv* processor = create ? ensureVolumeProcessor() : m_pAnaDataProcess.get();
  // Set at every call, not just when the processor is made, because the processor lives on while
  // the current volume can change. Without volume data the pointer from the last call is left as
  // it is.
  if (processor && m_pAnaData) processor->anaData = m_pAnaData->getAnaData(-1);
  return processor;
}

// Gives the renderer its volume in the same way as getVolumeProcessor, so that drawing and
// processing refer to the same volume when both are fetched together.
CAtmDta2DRndqv* CSoravexDoc06SourceLocalization::getAnatomyRenderer2D(bool create) {
  CAtmDta2DRndqv* renderer = madeOnFirstUse(m_pAnatomyRenderer2D, create);
  if (renderer && m_pAnaData) renderer->anaData = m_pAnaData->getAnaData(-1);
  return renderer;
}

// Accepts 0, 1 and 2. Another index, such as 3 or -1, gives null without touching the array, and
// so does a valid index before onActiveMsi has made that view.
CMRIViewFaceqv* CSoravexDoc06SourceLocalization::getMriViewFace(int which) const {
  return which >= 0 && which < 3 ? m_pMriView[which].get() : nullptr;
}

// Looks the images up afresh through the current dataset and trial, so the result follows a change
// of either. A missing dataset or trial gives null.
CFaceVolumSourceImageqv* CSoravexDoc06SourceLocalization::currentSourceImages() const {
  CMEGDataqv* data = getCurrentData();
  CMDTrialqv* trial = data ? data->getCurrentTrialPt() : nullptr;
  return trial ? trial->getVolumeSrcFaceqv(false) : nullptr;
}

void CSoravexDoc06SourceLocalization::onUpdateHasCurrentData(CCmdUI* ui) { ui->Enable(getCurrentData() != nullptr); }
void CSoravexDoc06SourceLocalization::onUpdateNever(CCmdUI* ui) { ui->Enable(FALSE); }
// Keeps the slice window command enabled even without a volume; onActiveMsi then returns at its
// first test.
void CSoravexDoc06SourceLocalization::onUpdateAlways(CCmdUI* ui) { ui->Enable(TRUE); }
void CSoravexDoc06SourceLocalization::onUpdateHasSourceImages(CCmdUI* ui) {
  ui->Enable(currentSourceImages() != nullptr);
}

// Checks the dataset before asking for the facade, so that a document without data does not make
// one. The other scan handlers keep this order. The pipeline has already received m_dataProc in
// the getter; here the window gets it too, along with the volume data.
void CSoravexDoc06SourceLocalization::onWaveAmpSourceImaging() {
  if (!getCurrentData()) return;
  CMEGVolumetricLocalizeFaceqv* face = getLocalizeFace(true);
  if (!face) return;
  face->showVolumLocalizeTimeDlg(m_pDataSets, &m_dataProc, m_pAnaData, activeView());
}

void CSoravexDoc06SourceLocalization::onMarkClassTriggerSourceImaging() {
  if (!getCurrentData()) return;
  CMEGVolumetricLocalizeTrgClsMkxFaceqv* face = getLocalizeTrgClsMkFace(true);
  if (!face) return;
  face->showVolumLocalizeTimeTrgClsMkxDlg(m_pDataSets, &m_dataProc, m_pAnaData, activeView());
}

// The argument order changes here: the parent window comes before the processing facade, and no
// volume data is passed. Compare the two handlers above before copying a call from one to another.
void CSoravexDoc06SourceLocalization::onWaveCxcSourceImaging() {
  if (!getCurrentData()) return;
  CMEGVolumetricLocalizeCxcFaceqv* face = getLocalizeCxcFace(true);
  if (!face) return;
  face->showVolumLocalizeTimeCxcDlg(m_pDataSets, activeView(), &m_dataProc);
}

// The scans below filter their data with the processing facade's filter object: it is made
// before their window reads it.
void CSoravexDoc06SourceLocalization::onWaveAmpCxcSourceImaging() {
  if (!getCurrentData()) return;
  CMEGVolumetricLocalizeAmpCxcFaceqv* face = getLocalizeAmpCxcFace(true);
  if (!face) return;
  // Called for its effect, with the returned filter dropped, since the window reaches the filter
  // through m_dataProc. It stands after the facade test, so a failed allocation leaves the filter
  // untouched.
  m_dataProc._01checkInitMEGFilter();
  face->showVolumLocalizeWavAmpCxcDlg(m_pDataSets, activeView(), &m_dataProc);
}

// The spectral scan also takes the time-frequency facade and the spectral cross-channel processor.
// Both belong to lower layers of the document, which is why the scan facade has to be released
// first.
void CSoravexDoc06SourceLocalization::onSpectralMagSourceImaging() {
  if (!getCurrentData()) return;
  CMEGVolumetricLocalizeSpctmFaceqv* face = getLocalizeSpectrumFace(true);
  if (!face) return;
  m_dataProc._01checkInitMEGFilter();
  face->showDlgSpctmVlmSrcScan(m_pDataSets, getTimeFreqFace(), &m_dataProc, &m_spctmCxcProcessing, activeView());
}

void CSoravexDoc06SourceLocalization::onSpectralCxcSourceImaging() {
  if (!getCurrentData()) return;
  CMEGVolumetricLocalizeSpctmCxCFaceqv* face = getLocalizeSpectrumCxcFace(true);
  if (!face) return;
  m_dataProc._01checkInitMEGFilter();
  face->showDlgSpctmCxCVlmSrcScan(m_pDataSets, getTimeFreqFace(), &m_dataProc, &m_spctmCxcProcessing, activeView());
}

void CSoravexDoc06SourceLocalization::onSpectralMagCxcSourceImaging() {
  if (!getCurrentData()) return;
  CMEGVolumetricLocalizeSpctmMagCxCFaceqv* face = getLocalizeSpectrumMagCxcFace(true);
  if (!face) return;
  m_dataProc._01checkInitMEGFilter();
  face->showDlgSpctmMagCxCVlmSrcScan(m_pDataSets, getTimeFreqFace(), &m_dataProc, &m_spctmCxcProcessing,
                                     activeView());
}

// m_localizeRadiator is an object held by the document rather than a pointer filled on first use,
// so there is no getter and no null test.
void CSoravexDoc06SourceLocalization::onWaveMultipolarSourceImaging() {
  if (!getCurrentData()) return;
  m_dataProc._01checkInitMEGFilter();
  m_localizeRadiator.showDlgVolumLocaSrcRad(m_pDataSets, &m_dataProc, activeView());
}

// Receives the same group of processing objects as the spectral scans above, although its facade
// deals with source waveforms.
void CSoravexDoc06SourceLocalization::onSourceSpectralImaging() {
  if (!getCurrentData()) return;
  CMEGVolumetricLocalizeSrcWaveFaceqv* face = getLocalizeSourceWaveFace(true);
  if (!face) return;
  m_dataProc._01checkInitMEGFilter();
  face->showDlgSrcWaveBeamform(m_pDataSets, getTimeFreqFace(), &m_dataProc, &m_spctmCxcProcessing, activeView());
}

// The fast scans have no implementation: the command exists and does nothing.
void CSoravexDoc06SourceLocalization::onCudaSourceImagingGs() {}
void CSoravexDoc06SourceLocalization::onCudaSourceImagingPa() {}
void CSoravexDoc06SourceLocalization::onDipoleFitting() {}

// Tests the images again although the menu item depends on the same question, because the current
// trial may have changed since the item was updated.
void CSoravexDoc06SourceLocalization::onSourceManager() {
  CFaceVolumSourceImageqv* images = currentSourceImages();
  if (!images) return;
  images->showSamManagerDlg(nullptr, nullptr, nullptr, nullptr);
}

// The processing facade belongs to the document and serves whichever trial is current, so the
// images are passed at each opening.
void CSoravexDoc06SourceLocalization::onSourceProcess() {
  CFaceVlmSrcImgPrcsqv* process = getVlmSrcImgPrcsFace(true);
  if (!process) return;
  CFaceVolumSourceImageqv* images = currentSourceImages();
  if (!images) return;
  process->showDlgVlmSrcImgPrcs(images, nullptr);
}

// The three slice windows (coronal, sagittal, axial) of the current volume, linked to the source
// images: the view's work mode 20 makes its selection follow them.
void CSoravexDoc06SourceLocalization::onActiveMsi() {
  // Nothing below works without volume data, so the command ends before it makes a view, a
  // renderer or a processor.
  if (!m_pAnaData) return;
  // Fetched through the getters so that both are pointed at the current volume before a view uses
  // them. The three views share this one processor and one renderer.
  CAnaDatProcessqv* processor = getVolumeProcessor(true);
  CAtmDta2DRndqv* renderer = getAnatomyRenderer2D(true);
  for (auto& view : m_pMriView) {
    // Views from an earlier use of the command are kept and shown again; only the missing ones are
    // made.
    if (!view) view.reset(new (std::nothrow) CMRIViewFaceqv());
    if (!view) {
      AfxMessageBox(CString("Not enough memeory"));
      // Leaves the views made so far in place and the work mode unchanged. A later call reuses
      // those views and tries again for the missing one.
      return;
    }
    // In this first pass each view is shown with the same value, 10; its own value follows in the
    // last loop, once all three views exist.
    view->showZQWImage(m_pAnaData, renderer, processor, nullptr, 10, nullptr);
    // Its "Window Manager" command opens the document's window and monitor layouts.
    view->setWndManagerFace(getWndManageFace());
  }
  for (auto& view : m_pMriView) view->_initialToolbar();
  // Gives each view its own value: k = 0, 1 and 2 pass 10, 11 and 12. The pointers need no test
  // here, because the first loop returns when a view cannot be made.
  for (int k = 0; k < 3; ++k) m_pMriView[k]->showZQWImage(m_pAnaData, renderer, processor, nullptr, 10 + k, nullptr);
  // The returned trial is not used; the call is made for its effect on the dataset. A missing
  // dataset does not stop the command, since the slices need only the volume.
  if (CMEGDataqv* data = getCurrentData()) data->getTrialqv(-1);
  // Set last, so the early returns above leave the document in its former mode and the mode
  // changes only when the three views have been shown.
  m_nWorkMode = 20;
}
