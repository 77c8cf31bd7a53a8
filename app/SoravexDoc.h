// The program's document: its dataset list, anatomical volumes, the waveform display facade
// every view draws through, the source-image workspaces and viewers it saves, its settings and
// information text; the file layers that import recordings and keep the document archive.
#pragma once

#include "afx/Collections.h"
#include "afx/String.h"
#include "afxui/Document.h"
#include "app/WorkingFolder.h"
#include "analysis/data_edit/MEGDataEditFace.h"
#include "analysis/wave_result/analyze/FaceMegAnalyzWave.h"
#include "analysis/wave_result/show/FaceShowCommonWaveAnalyzeResult.h"
#include "display/multi_freq/FaceMultiFreqDataShow.h"
#include "analysis/data_process/MEGDataProcFace.h"
#include "analysis/high_order_gradients/HighOrderGradientsFace.h"
#include "analysis/trial_operator/DatasetTrialOperator.h"
#include "analysis/time_frequency/MEGTimeFreqAnalyzFace.h"
#include "dataset/datasetlist/ArrayMEDataSet.h"
#include "display/spectrum/MEGSpctmShow2DFace.h"
#include "display/virtual_wave/VirtualSensorWave2DShowFace.h"
#include "display/wave2d/MEGShow2DFace.h"
#include "outside/virtual_sensor_maker_wave/MEGCellAsmWave2VirtWave.h"
#include "outside/eeg_reader/EEGReaderFace.h"
#include "outside/meg_reader_neuro_mag/MEGReadFaceNeuromag.h"
#include "outside/msi_2d_viewer/FaceMsi2DViewer.h"
#include "readers/bti4d/MEGReadFaceBiomag4D.h"
#include "readers/ctf/MEGReaderFace.h"
#include "readers/eeg_nx/EegReadNxFace.h"
#include "readers/mcg/FaceMcgRead.h"
#include "render3d/meg_render_contour_map_3d_gl/C3DRendDlgFace.h"
#include "render3d/meg_source_scan/MEGSourceScanFace.h"
#include "render3d/msi_3d_viewer/MSI3DViewFace.h"
#include "render3d/multi_modal_integration/MultiModalUtility.h"
#include "source/eeg_source_process/EegSourceAnalyzeFace.h"
#include "source/meg_source_process/MegSourceProcesFace.h"
#include "ui/window_manage/WndManageFace.h"
#include "ui/RichInfo.h"
#include "virtual_sensors/virtual_sensor_analysis/FaceVirtualSensorAnalysis.h"

#include <functional>
#include <memory>
#include <new>

class CAnaDataqv;
class CAnaDatProcessqv;

class CFaceAnaDataqv;
class CFaceIcaqv;
class CNiftiReadFaceqv;
class CFaceWavePatternDetectqv;
class CFaceMontageqv;
class CRend3DContourMapFaceqv;
class CAiaMexOneWaveqv;
class CFaceSeegIeeg2VlmSrcImgqv;
class CMegEpiFaceqv;
class CTimFreqCrossChnl;
class CSpctmCCDataPrcsFaceqv;
class CMEGDataqv;

// Every member lives here; the layers above add operations only.
class CSoravexDoc : public CDocument {
  DECLARE_DYNCREATE(CSoravexDoc)
 public:
  CSoravexDoc();
  ~CSoravexDoc() override;

  CArrayMEDataSetqv* getDatasetList() const { return m_pDataSets; }
  // The current dataset of the list, or null.
  CMEGDataqv* getCurrentData() const;
  // The ICA data of the current dataset's current trial (asked without making them), or null.
  CFaceIcaqv* getCurrentIcaFace() const;
  // Appends the dataset (the document owns it from here on), makes it current, refreshes the
  // display toolbar and the channel groups and binds every dataset to this document.
  int addNewDataset(CMEGDataqv* dataset);
  // The waveform display facade every view draws through (it exists as long as the document);
  // null while the document's dataset list holds no dataset, so that nothing is drawn or fitted
  // for datasets that are gone.
  CMEGShow2DFaceqv* getShow2DFace() const {
    return m_pDataSets && m_pDataSets->getTotalDataset() == 0 ? nullptr : m_pShow2DFace.get();
  }
  CMEGSpctmShow2DFaceqv* getSpctmShow2DFace() const { return m_pSpctmShow2D.get(); }
  CMEGTimeFreqAnalyzFaceqv* getTimeFreqFace() const { return m_pTimeFreq.get(); }
  CFaceAnaDataqv* getAnatomyFace() const { return m_pAnaData; }
  // The volume processor, made when missing; null when it cannot be made.
  CAnaDatProcessqv* ensureVolumeProcessor();
  // Before volumes are replaced or deleted: the processor lets go of its volume.
  void unbindVolumeProcessor();
  // After the user agrees ("Transform images to MEG/EEG coordinates may affect image quanlity,
  // Continue?"), every volume of the list is moved into the head frame of its fiducials (backup
  // and undo copy first) and smoothed once. A volume already in that frame is left as it is, and
  // one that cannot be moved is not smoothed either. 0 on No or without a volume processor.
  int transformVolumesToHeadCoordinates();
  // Binds every dataset to this document (their callbacks and file names).
  int bindDatasetsToDocument();
  // Deletes the dataset at index (-1 the current one); what is left is fitted and redrawn.
  int deleteSession(int index);
  int selectSession(int index);
  // Every view of the document fitted to the current dataset and redrawn; 0 without data.
  // fitData: the dataset is new (imported), so the columns, the time scale and the gains are
  // fitted to it; otherwise the settings it has are kept relative to the window.
  int autoFitViews(bool fitData = true);
  // The same for one view of the document, which is not invalidated (a view fitted while it
  // paints); 0 without data.
  int fitView(CView* view, bool fitData);
  // The display toolbar and the dialog bar refilled from this document; 0 without main frame.
  int refreshDisplayBar(BOOL enable);
  int refreshDialogBar();
  // Makes this document the one that installed its callbacks last and stores the display
  // callbacks (or the data callbacks, which need the main frame: without it "Get main frame
  // error!?" and 0, the slots as they were).
  int setDisplayCallbacks();
  int setDataCallbacks();
  // The document whose callbacks were installed last, or null.
  static CSoravexDoc* lastCallbackDocument();

  // The callbacks that the layers hand to the libraries. Each document has its own functions,
  // bound to itself: a library that keeps one acts on the document that handed it out, even
  // when another document was drawn or used since, and on nothing once that document is gone.
  int (*m_cbTakeDatasets)(CPtrArray*) = nullptr;
  CDocument* (*m_cbNewDocumentAndSave)() = nullptr;
  int (*m_cbAddDatasetsToDocument)(CPtrArray*, CDocument*) = nullptr;
  int (*m_cbNone)(int) = nullptr;
  int (*m_cbSetCurrentChannels)(int, int) = nullptr;
  int (*m_cbInvalidateVolumeViews)(BOOL) = nullptr;
  int (*m_cbShowTrialSample)(int, int, INT64, bool) = nullptr;

  // What the callbacks do for this document.
  int takeDatasets(CPtrArray* datasets);
  int addDatasetsTo(CPtrArray* datasets, CDocument* document);
  int setCurrentChannels(int current, int total);
  int invalidateVolumeViews(BOOL erase);
  int showTrialSample(int context, int trial, INT64 sample, bool erase);

  int m_nDrawDatasets = 1;
  int m_nWorkMode = 0;
  int m_nMovieVelocity = 100;
  int m_nMovieStep = 10;
  CRichInfoqv m_docInfo;

  // A document without a file of its own keeps its datasets' trial files in a working folder
  // of the program's (made here when missing; the document's working path names it). FALSE,
  // after a message (none when quiet), when it cannot be made. A document with its own file
  // needs none.
  BOOL ensureWorkingFolder(bool quiet = false);
  // Takes over a working folder made for the document before it existed (its datasets' trial
  // files already there).
  void adoptWorkingFolder(CWorkingFolder&& folder);
  const CWorkingFolder& workingFolder() const { return m_workingFolder; }
  // Whether a trial file of a dataset still lies in the working folder.
  bool hasTrialsInWorkingFolder() const;
  // The working folder goes (the document's trial files no longer need it).
  void dropWorkingFolder();

  // What was imported last (the document itself never takes a recording's path).
  CString m_strImportPath;
  CString m_strImportFolder;
  CString m_strImportName;
  CString m_strOpenedPath;

  // The editing, processing and gradient facades the view's commands open, and the view's
  // movie and drawing switches.
  CMEGDataEditFaceqv* getDataEditFace() { return &m_dataEdit; }
  CMEGDataProcFaceqv* getDataProcFace() { return &m_dataProc; }
  CMEGHighOrderGradientsFaceqv* getHighOrderGradientsFace() { return &m_highOrderGradients; }
  CWndManageFaceqv* getWndManageFace() { return &m_wndManage; }
  CFaceMegAnalyzWaveqv* getAnalyzWaveFace() { return &m_analyzWave; }
  CFaceMultiFreqDataShowqv* getMultiFreqDataShowFace() { return &m_multiFreqShow; }
  CFaceShowCommonWaveAnalyzeResultqv* getWaveResultShowFace() { return &m_waveResultShow; }
  CMegSourceProcesFaceqv* getMegSourceProcessFace() { return &m_megSourceProcess; }
  // The multimodal utility the source-imaging windows open the coordinate dialogs through.
  CMultiModalUtilityqv* getMultiModalUtility() { return &m_multiModalUtility; }
  CMEGSourceScanFaceqv* getSourceScanFace() { return &m_sourceScan; }
  CFaceMsi2DViewerqv* getMsi2DViewFace() { return &m_msi2DView; }
  // The MSI 3D viewer facade (command 308), saved in the document archive.
  CMSI3DViewFaceqv* getMsi3DViewFace() { return &m_msi3DView; }
  // The wave pattern detection facade, made on first use ("Initializing Wave Pattern Detection
  // error!" and null when that fails).
  CFaceWavePatternDetectqv* getWavePatternDetectFace();
  // The montage setup of the EEG montage library and the epilepsy review window, each made on
  // first use; null when that fails.
  CFaceMontageqv* getMontageFace();
  CMegEpiFaceqv* getMegEpiFace();
  // The time-domain 3D contour-map windows, made on first use; null when that fails.
  CRend3DContourMapFaceqv* getContourMap3DFace();
  C3DRendDlgFaceqv* get3DRendDlgFace() { return &m_rendDlgFace; }
  // The AI analyser of the view's AI commands, made on first use; null when that fails.
  CAiaMexOneWaveqv* getAiaMexOneWave();
  // The SEEG/iEEG to volume source image facade, made on first use when create is set.
  CFaceSeegIeeg2VlmSrcImgqv* getSeegIeeg2VsiFace(bool create);
  // The analyser when it was made, without making one.
  CAiaMexOneWaveqv* aiaMexOneWave() const { return m_pAiaMexOneWave.get(); }
  // The EEG dipole fit, built and destroyed with the document; no command opens its dialog.
  CEegSourceAnalyzeFaceqv* getEegSourceAnalyzeFace() { return &m_eegSourceAnalyze; }
  int m_bMovieChangeSelection = 1;
  int m_bOptimizeView = 1;
  CMEGHighOrderGradientsFaceqv m_highOrderGradients;
  // The window and monitor layouts that the MRI viewers' "Window Manager" command opens.
  CWndManageFaceqv m_wndManage;
  // The OpenGL 3D contour maps: no command opens their windows, but a shown one follows the
  // waveform view's selection and current channel.
  C3DRendDlgFaceqv m_rendDlgFace;
  CMEGDataEditFaceqv m_dataEdit;
  CMEGDataProcFaceqv m_dataProc;
  // The wave statistics and entropy windows; declared after the processing facade whose filter
  // they use, so they close first.
  CFaceMegAnalyzWaveqv m_analyzWave;
  std::unique_ptr<CFaceWavePatternDetectqv> m_pWavePatternDetect;
  std::unique_ptr<CFaceMontageqv> m_pMontage;
  std::unique_ptr<CMegEpiFaceqv> m_pMegEpi;
  std::unique_ptr<CRend3DContourMapFaceqv> m_pContourMap3D;
  // Its analysis and diagnosis windows read this document's datasets: it goes before them.
  std::unique_ptr<CAiaMexOneWaveqv> m_pAiaMexOneWave;
  std::unique_ptr<CFaceSeegIeeg2VlmSrcImgqv> m_pSeegIeeg2Vsi;
  // The Fourier data windows of the view's "Fourier Transform" menu.
  CFaceMultiFreqDataShowqv m_multiFreqShow;
  // The viewer of the trials' wave-analysis results.
  CFaceShowCommonWaveAnalyzeResultqv m_waveResultShow;
  // The dataset filter as the time-frequency analysers filter their trials with it (made by the
  // view on first use; it reaches the filter through m_dataProc).
  std::shared_ptr<CTimFreqTrialFilter> m_pTrialFilter;
  // The dataset filter as the time-frequency analysers use it (made on first use), and the
  // cross-channel processor they hand their spectra to (null until the coherence layer gives it).
  CTimFreqTrialFilter* getTrialFilter();
  virtual CTimFreqCrossChnl* timeFrequencyCrossChannel() { return nullptr; }
  // The cross-channel spectral processing facade (held by the coherence layer).
  virtual CSpctmCCDataPrcsFaceqv* spectralCrossChannelFace() { return nullptr; }

 protected:
  void deleteDatasetList();
  void deleteAnatomy();
  void deleteVirtualWaveShows();
  // The first view of the document invalidated; erase as InvalidateRect's.
  void invalidateFirstView(BOOL erase);
  // The active view of the main frame's active child, and the last view of this document.
  CView* activeView() const;
  CView* lastView();

  afx_msg void onSingle();
  afx_msg void onMultiple();
  afx_msg void onUpdateSingle(CCmdUI* ui);
  afx_msg void onUpdateMultiple(CCmdUI* ui);
  afx_msg void onRedraw();
  // "Forward Simulation...": no action.
  afx_msg void onForwardSimulation();
  afx_msg void onNormalize();
  afx_msg void onDeleteTrial();
  afx_msg void onDeleteSession();
  afx_msg void onUpdateHasList(CCmdUI* ui);
  afx_msg void onNormalizationSettings();
  afx_msg void onAccumulateAll();
  afx_msg void onUpdateComboBox();
  afx_msg void onCheckFiles();
  afx_msg void onMeasurementResults();
  DECLARE_MESSAGE_MAP()

  // Readers, held by value.
  CMEGReaderFaceqv m_readerCtf;
  CMEGReadFaceNeuromagqv m_readerFif;
  CMEGReadFaceBiomag4Dqv m_reader4D;
  CEEGReaderFaceqv m_readerEdf;
  CEegReadNxFaceqv m_readerNx;
  CFaceMcgReadqv m_readerMcg;
  // Trial arithmetic.
  CMEGDatasetTrialOperatorFaceqv m_trialOperator;
  CEegSourceAnalyzeFaceqv m_eegSourceAnalyze;
  // The statistics of wave groups 1 to 9, each handed to its group's display.
  CFaceVirtualSensorAnalysisqv m_virtualAnalysis[9];
  // The MEG source localisation facade and its window; the program calls none of its entries.
  CMegSourceProcesFaceqv m_megSourceProcess;
  CMultiModalUtilityqv m_multiModalUtility;
  // Saved in the document archive.
  CMEGSourceScanFaceqv m_sourceScan;
  CMSI3DViewFaceqv m_msi3DView;
  CFaceMsi2DViewerqv m_msi2DView;
  std::unique_ptr<CMEGShow2DFaceqv> m_pShow2DFace;
  // Their windows read the datasets (an analysis may be running): they go before the datasets.
  std::unique_ptr<CMEGSpctmShow2DFaceqv> m_pSpctmShow2D;
  std::unique_ptr<CMEGTimeFreqAnalyzFaceqv> m_pTimeFreq;
  CArrayMEDataSetqv* m_pDataSets = nullptr;
  CFaceAnaDataqv* m_pAnaData = nullptr;
  // Works on one volume of the list at a time (bound by the imports); unbound whenever the
  // volumes go.
  std::unique_ptr<CAnaDatProcessqv> m_pAnaDataProcess;
  // The virtual-wave displays of wave groups 1 to 9 (null until a group is shown).
  CVirtualSensorWave2DShowFaceqv* m_pVirtualWaveShow[9] = {};

 private:
  // The fit of autoFitViews for one view, the drawer bound to the datasets already.
  void fitOneView(CView* view, CMEGDataqv* data, bool fitData);
  // Which of the per-document callback sets this document holds (see the .cpp).
  int m_nCallbackSlot = -1;
  CWorkingFolder m_workingFolder;
};

// The virtual-channel commands: the wave groups' displays and the source coherence of the
// current trial's virtual waves.
class CFaceSourceCoherence3DDxqv;
class CVirtSpctmCohMakerqv;
class CVirtSpctmShow2DFaceqv;
class CVirtWaveSrcCohMakerqv;

class CMEGCellAsmWave2VirtSpctmqv;

class CSoravexDoc01VirtualChnl : public CSoravexDoc {
  DECLARE_DYNCREATE(CSoravexDoc01VirtualChnl)
 public:
  CSoravexDoc01VirtualChnl();
  ~CSoravexDoc01VirtualChnl() override;
  // The wave group (1 to 9) of a show or analysis command, 0 for another id.
  static int waveGroupOf(UINT id);
  // The wave group (1 to 9) of a manager command, 0 for another id.
  static int waveManagerGroupOf(UINT id);

 protected:
  // Whether the current trial holds wave set k-1 of group k (1 to 9), without making one.
  bool hasWaveSet(int group);
  // Shows group k's waves; analysis 1 also opens their statistics.
  void showWaveGroup(int group, int analysis);
  afx_msg void onVirtualWaveShow(UINT id);
  afx_msg void onUpdateVirtualWaveShow(CCmdUI* ui);
  afx_msg void onVirtualWaveGroupManagers();
  afx_msg void onUpdateVirtualWaveGroupManagers(CCmdUI* ui);
  afx_msg void onVirtualWaveManager(UINT id);
  afx_msg void onUpdateVirtualWaveManager(CCmdUI* ui);
  afx_msg void onUpdateHasData(CCmdUI* ui);
  afx_msg void onAllVirtualChannelsUpdate();
  // "Add Virtual MEG Sensor...", "Edit Virtual Sensor..." (on with a current dataset) and "Set
  // All Virtual Sensor visible" (always on): they have no action.
  afx_msg void onAddVirtualMegSensor();
  afx_msg void onEditVirtualSensor();
  afx_msg void onSetAllVirtualSensorVisible();
  // Source coherence of the virtual sensors: the two makers' settings dialogs and the current
  // trial's coherence manager.
  afx_msg void onComputeVirtualWaveCoherence();
  afx_msg void onUpdateComputeVirtualWaveCoherence(CCmdUI* ui);
  afx_msg void onVirtualWaveCoherenceManager();
  afx_msg void onUpdateVirtualWaveCoherenceManager(CCmdUI* ui);
  afx_msg void onComputeVirtualSpectralCoherence();
  afx_msg void onUpdateComputeVirtualSpectralCoherence(CCmdUI* ui);
  // The 3D viewer of the current trial's source coherence, made on first use.
  afx_msg void onShowVirtualWaveCoherence3D();
  afx_msg void onUpdateShowVirtualWaveCoherence3D(CCmdUI* ui);
  // The virtual spectrum display of the current trial's virtual spectra.
  afx_msg void onShowVirtualSpectrum();
  afx_msg void onUpdateShowVirtualSpectrum(CCmdUI* ui);
  // The virtual wave makers: over all sensors, and over each position's own strongest sensors.
  afx_msg void onComputeVirtualWaveStd();
  afx_msg void onComputeVirtualWaveProf();
  // The virtual spectrum maker from the waves of the current trial.
  afx_msg void onComputeVirtualSpectrum();
  afx_msg void onUpdateComputeVirtualSpectrum(CCmdUI* ui);
  DECLARE_MESSAGE_MAP()

 public:
  // The virtual spectrum maker, null before its first command.
  CMEGCellAsmWave2VirtSpctmqv* getWave2VirtSpctm() const { return m_pWave2VirtSpctm.get(); }
  // The source coherence 3D viewer's facade, null before its first command.
  CFaceSourceCoherence3DDxqv* getSrcCoh3DFace() const { return m_pSrcCoh3D.get(); }
  // The two virtual wave makers, null before their first command.
  CMEGCellAsmWave2VirtWaveqv* getWave2VirtWave() const { return m_pWave2VirtWave.get(); }
  CMEGCellAsmWaveCxc2VirtWaveqv* getWaveCxc2VirtWave() const { return m_pWaveCxc2VirtWave.get(); }

 private:
  std::unique_ptr<CMEGCellAsmWave2VirtSpctmqv> m_pWave2VirtSpctm;
  std::unique_ptr<CMEGCellAsmWave2VirtWaveqv> m_pWave2VirtWave;
  std::unique_ptr<CMEGCellAsmWaveCxc2VirtWaveqv> m_pWaveCxc2VirtWave;
  std::unique_ptr<CVirtWaveSrcCohMakerqv> m_pVirtWaveSrcCohMaker;
  std::unique_ptr<CVirtSpctmCohMakerqv> m_pVirtSpctmCohMaker;
  std::unique_ptr<CVirtSpctmShow2DFaceqv> m_pVirtSpctmShow;
  std::unique_ptr<CFaceSourceCoherence3DDxqv> m_pSrcCoh3D;
};

// The processing commands: averaging, combining and cutting trials, the trial manager, the
// select-and-cut settings and the trial operator, each opening its library's window.
class CSoravexDoc02Process : public CSoravexDoc01VirtualChnl {
  DECLARE_DYNCREATE(CSoravexDoc02Process)
 protected:
  int trialCount();
  afx_msg void onResampling();
  afx_msg void onSelectCutSettings();
  afx_msg void onAverageTrials();
  afx_msg void onCombineTrials();
  afx_msg void onCutDataToTrials();
  afx_msg void onTrialManager();
  afx_msg void onMultiTrialOperator();
  afx_msg void onUpdateHasData(CCmdUI* ui);
  afx_msg void onUpdateOneTrial(CCmdUI* ui);
  afx_msg void onUpdateTwoTrials(CCmdUI* ui);
  DECLARE_MESSAGE_MAP()
};

// The spectrum commands: time-frequency analyses and the 2D spectrum windows of the current
// dataset. Each refuses while a worker is changing the dataset.
class CFaceOscillationProcessTimFreqSpctmqv;
class CMEGSpctmPostPrcsFaceqv;
class CMEGSpctmPrcsFaceqv;
class CMEGSpctmShow3DdxFaceqv;

class CSoravexDoc03Spectrum : public CSoravexDoc02Process {
  DECLARE_DYNCREATE(CSoravexDoc03Spectrum)
 public:
  CSoravexDoc03Spectrum();
  ~CSoravexDoc03Spectrum() override;
  // The spectrum display's callback: nothing to do for the document.
  static int cbNone(int);
  // The spectral processing, filter and oscillation facades, made on first use.
  CMEGSpctmPrcsFaceqv* getSpctmPrcsFace();
  CMEGSpctmPostPrcsFaceqv* getSpctmPostPrcsFace();
  CFaceOscillationProcessTimFreqSpctmqv* getOscillationFace();
  // The spectrum 3D windows, made on first use; null when that fails.
  CMEGSpctmShow3DdxFaceqv* getSpctmShow3DFace();
  // The same without making it: null before the first 3D spectrum command.
  CMEGSpctmShow3DdxFaceqv* spctmShow3DFace() const { return m_pSpctmShow3D.get(); }

 protected:
  // The current dataset when the list holds one and no worker is changing it (then says so);
  // null otherwise.
  CMEGDataqv* idleCurrentData();
  bool hasListed() const;
  bool hasSpectrum(int spectralClass) const;
  bool hasAnySpectrum() const;
  // Asks whether to fit the display's range and, on Yes, reads the range of the class over all
  // channels, shows it and hands it to the display. rangeFirst: read and show before asking.
  // handOver false: the range is only shown.
  void autofitRange(CMEGDataqv* data, int spectralClass, bool rangeFirst, bool handOver = true);
  using Show2D = int (CMEGSpctmShow2DFaceqv::*)(CArrayMEDataSetqv*, CWnd*);
  // The checks of a 2D window command, the range step (rangeOrder 0 none, 1 ask first, 2 range
  // first) and the window (none: only the display's callback is set).
  void show2D(int spectralClass, int rangeOrder, Show2D show);
  using Show3D = int (CMEGSpctmShow3DdxFaceqv::*)(CArrayMEDataSetqv*, int (*)(int, int), CWnd*);
  // The checks of a 3D window command, the range shown on request and the window.
  // `eeg`, when given, opens the window instead of `show` for a recording of EEG channels only.
  void show3D(int spectralClass, Show3D show, Show3D eeg = nullptr);
  void timeFrequency(bool gabor);
  // The processing commands: with an idle current dataset, one entry of the processing facade.
  using Process = int (CMEGSpctmPrcsFaceqv::*)(CArrayMEDataSetqv*);
  void process(Process show);
  void spectralFilter(bool basic);

  afx_msg void onCwt();
  afx_msg void onGabor();
  afx_msg void onUpdateGabor(CCmdUI* ui);
  afx_msg void onActive2DTopography();
  afx_msg void onActive2DSingleChannel();
  afx_msg void onControl2DTopography();
  afx_msg void onControl2DSingleChannel();
  afx_msg void onActCtl2DTopography();
  afx_msg void onActCtl2DSingleChannel();
  afx_msg void onActiveFieldLine();
  afx_msg void onControlFieldLine();
  afx_msg void onMixFieldLine();
  afx_msg void onCheckTrialSpectrum();
  afx_msg void onActiveMultipleChannels();
  afx_msg void onControlMultipleChannels();
  afx_msg void onResultMultipleChannels();
  afx_msg void onShortTimeFourier();
  afx_msg void onCudaCwt();
  afx_msg void onCudaGabor();
  afx_msg void onUpdateCudaGabor(CCmdUI* ui);
  afx_msg void onAccumulateContinuous();
  afx_msg void onAccumulateBlock();
  afx_msg void onUpdateMoreThanOneTrial(CCmdUI* ui);
  afx_msg void onActive3DContourmap();
  afx_msg void onActive3DSingleChannel();
  afx_msg void onControl3DContourmap();
  afx_msg void onControl3DSingleChannel();
  afx_msg void onActCtl3DContourmap();
  afx_msg void onActCtl3DSingleChannel();
  afx_msg void onPowerPhase();
  afx_msg void onOscillation();
  afx_msg void onClassOperator();
  afx_msg void onSpectralDataEdit();
  afx_msg void onFilterBasic();
  afx_msg void onFilterStandard();
  afx_msg void onFrequencyJustify();
  afx_msg void onUpdateSpectrum0(CCmdUI* ui);
  afx_msg void onUpdateSpectrum1(CCmdUI* ui);
  afx_msg void onUpdateSpectrum2(CCmdUI* ui);
  afx_msg void onUpdateAnySpectrum(CCmdUI* ui);
  DECLARE_MESSAGE_MAP()

 private:
  std::unique_ptr<CMEGSpctmPrcsFaceqv> m_pSpctmPrcs;
  std::unique_ptr<CMEGSpctmPostPrcsFaceqv> m_pSpctmPostPrcs;
  std::unique_ptr<CFaceOscillationProcessTimFreqSpctmqv> m_pOscillation;
  std::unique_ptr<CMEGSpctmShow3DdxFaceqv> m_pSpctmShow3D;
};

#include "app/SoravexDoc04Coherence.h"  // the coherence layers CSoravexDoc04Coherence, CSoravexDoc04SpectralCxC

#include "source/meg_volumetric_localize_radiator/MEGVolumetricLocalizeRadiatorFace.h"

class CAtmDta2DRndqv;
class CFaceVlmSrcImgPrcsqv;
class CFaceVolumCoheren4Waveformqv;
class CFaceVolumSourceCoherenProcessqv;
class CFaceVolumSourceCoherenShow3DDxqv;
class CFaceVolumSourceImageqv;
class CMEGVolumetricLocalizeAmpCxcFaceqv;
class CMEGVolumetricLocalizeCxcFaceqv;
class CMEGVolumetricLocalizeFaceqv;
class CMEGVolumetricLocalizeSpctmCxCFaceqv;
class CMEGVolumetricLocalizeSpctmFaceqv;
class CMEGVolumetricLocalizeSpctmMagCxCFaceqv;
class CMEGVolumetricLocalizeSrcWaveFaceqv;
class CMEGVolumetricLocalizeTrgClsMkxFaceqv;
class CMRIViewFaceqv;

// The "&Source" menu: the volumetric source scans of waveforms, cross-channel data, spectra and
// source waves, the source image manager and processing window of the current trial, and the
// MRI slice windows linked to the source images ("Active MSI...").
class CSoravexDoc06SourceLocalization : public CSoravexDoc04SpectralCxC {
  DECLARE_DYNCREATE(CSoravexDoc06SourceLocalization)
 public:
  CSoravexDoc06SourceLocalization();
  // The scan windows and their workers go (each stops and joins its scan) before the datasets
  // and the processing facades they read.
  ~CSoravexDoc06SourceLocalization() override;

  // The localisation facades, made on first use when create is set; null when missing or when
  // they cannot be made. The two time-domain ones also make their scan pipeline.
  CMEGVolumetricLocalizeFaceqv* getLocalizeFace(bool create);
  CMEGVolumetricLocalizeTrgClsMkxFaceqv* getLocalizeTrgClsMkFace(bool create);
  CMEGVolumetricLocalizeCxcFaceqv* getLocalizeCxcFace(bool create);
  CMEGVolumetricLocalizeAmpCxcFaceqv* getLocalizeAmpCxcFace(bool create);
  CMEGVolumetricLocalizeSpctmFaceqv* getLocalizeSpectrumFace(bool create);
  CMEGVolumetricLocalizeSpctmCxCFaceqv* getLocalizeSpectrumCxcFace(bool create);
  CMEGVolumetricLocalizeSpctmMagCxCFaceqv* getLocalizeSpectrumMagCxcFace(bool create);
  CMEGVolumetricLocalizeSrcWaveFaceqv* getLocalizeSourceWaveFace(bool create);
  CMEGVolumetricLocalizeRadiatorFaceqv* getLocalizeRadiatorFace() { return &m_localizeRadiator; }
  // The source image processing facade, made on first use when create is set.
  CFaceVlmSrcImgPrcsqv* getVlmSrcImgPrcsFace(bool create);
  // The volume processor and the 2D anatomy renderer, made on first use when create is set;
  // both are bound to the current volume when there is a volume list.
  CAnaDatProcessqv* getVolumeProcessor(bool create);
  CAtmDta2DRndqv* getAnatomyRenderer2D(bool create);
  // The three linked slice windows' facades (coronal, sagittal, axial); null until made.
  CMRIViewFaceqv* getMriViewFace(int which) const;
  // The current trial's volume source image facade, asked without making it.
  CFaceVolumSourceImageqv* currentSourceImages() const;

 protected:
  afx_msg void onWaveAmpSourceImaging();
  afx_msg void onMarkClassTriggerSourceImaging();
  afx_msg void onWaveCxcSourceImaging();
  afx_msg void onWaveAmpCxcSourceImaging();
  afx_msg void onSpectralMagSourceImaging();
  afx_msg void onSpectralCxcSourceImaging();
  afx_msg void onSpectralMagCxcSourceImaging();
  afx_msg void onWaveMultipolarSourceImaging();
  afx_msg void onSourceSpectralImaging();
  afx_msg void onCudaSourceImagingGs();
  afx_msg void onCudaSourceImagingPa();
  afx_msg void onSourceManager();
  afx_msg void onSourceProcess();
  afx_msg void onDipoleFitting();
  afx_msg void onActiveMsi();
  afx_msg void onUpdateHasCurrentData(CCmdUI* ui);
  afx_msg void onUpdateNever(CCmdUI* ui);
  afx_msg void onUpdateHasSourceImages(CCmdUI* ui);
  afx_msg void onUpdateAlways(CCmdUI* ui);
  DECLARE_MESSAGE_MAP()

  // The facade in slot, made there when create is set and it is missing (null when it cannot be).
  template <class Face>
  static Face* madeOnFirstUse(std::unique_ptr<Face>& slot, bool create) {
    if (!slot && create) slot.reset(new (std::nothrow) Face());
    return slot.get();
  }

 private:
  CMEGVolumetricLocalizeRadiatorFaceqv m_localizeRadiator;
  std::unique_ptr<CMEGVolumetricLocalizeFaceqv> m_pLocalize;
  std::unique_ptr<CMEGVolumetricLocalizeTrgClsMkxFaceqv> m_pLocalizeTrgClsMk;
  std::unique_ptr<CMEGVolumetricLocalizeCxcFaceqv> m_pLocalizeCxc;
  std::unique_ptr<CMEGVolumetricLocalizeAmpCxcFaceqv> m_pLocalizeAmpCxc;
  std::unique_ptr<CMEGVolumetricLocalizeSpctmFaceqv> m_pLocalizeSpectrum;
  std::unique_ptr<CMEGVolumetricLocalizeSpctmCxCFaceqv> m_pLocalizeSpectrumCxc;
  std::unique_ptr<CMEGVolumetricLocalizeSpctmMagCxCFaceqv> m_pLocalizeSpectrumMagCxc;
  std::unique_ptr<CMEGVolumetricLocalizeSrcWaveFaceqv> m_pLocalizeSourceWave;
  std::unique_ptr<CFaceVlmSrcImgPrcsqv> m_pVlmSrcImgPrcs;
  // The slice windows draw through the renderer: they go first.
  std::unique_ptr<CAtmDta2DRndqv> m_pAnatomyRenderer2D;
  std::unique_ptr<CMRIViewFaceqv> m_pMriView[3];
};

// The volume source network commands of the "&Network" menu: networks between source locations
// made from source images or from waveforms, the current trial's network manager and the 3D
// network display.
class CSoravexDoc06VolumImagSourceCoherence : public CSoravexDoc06SourceLocalization {
  DECLARE_DYNCREATE(CSoravexDoc06VolumImagSourceCoherence)
 public:
  CSoravexDoc06VolumImagSourceCoherence();
  // The network windows go before the datasets they read.
  ~CSoravexDoc06VolumImagSourceCoherence() override;
  // The network facades, made on first use when create is set; null when they cannot be made.
  CFaceVolumSourceCoherenProcessqv* getVolumSourceCoherenProcessFace(bool create);
  CFaceVolumCoheren4Waveformqv* getVolumCoheren4WaveformFace(bool create);
  CFaceVolumSourceCoherenShow3DDxqv* getVolumSourceCoherenShow3DFace(bool create);

 protected:
  bool hasDatasets() const;
  afx_msg void onNeuronetFromSources();
  afx_msg void onNeuronetFromWaveforms();
  afx_msg void onNeuronetManager();
  afx_msg void onShowNeuralNetwork();
  afx_msg void onUpdateHasDatasets(CCmdUI* ui);
  afx_msg void onUpdateNeuronetManager(CCmdUI* ui);
  DECLARE_MESSAGE_MAP()

 private:
  std::unique_ptr<CFaceVolumSourceCoherenProcessqv> m_pVolumSourceCoherenProcess;
  std::unique_ptr<CFaceVolumCoheren4Waveformqv> m_pVolumCoheren4Waveform;
  std::unique_ptr<CFaceVolumSourceCoherenShow3DDxqv> m_pVolumSourceCoherenShow3D;
};

class C3DSurfaceMakerqv;
class CFaceAnaTempNatvDataqv;
class CFaceAnaTempNativeShow2Dqv;

// The structural image commands of the "&MSI" menu: the segmentation windows and the template
// coordinate window.
class CSoravexDoc07StructImage : public CSoravexDoc06VolumImagSourceCoherence {
  DECLARE_DYNCREATE(CSoravexDoc07StructImage)
 public:
  CSoravexDoc07StructImage();
  // The template and native viewer goes before the pairs it shows; the segmentation maker
  // goes before the volume list its windows show.
  ~CSoravexDoc07StructImage() override;
  // The segmentation maker, made first when create is set and there is none (after
  // "Initializing MRI/CT segmentation class error!" null when it cannot be made).
  C3DSurfaceMakerqv* getSurfaceMaker(bool create);
  // The volume list made when the document has none: 1 when it exists afterwards; 0 after
  // "Please make sure you have enough memory!" when it cannot be made.
  int checkInitFaceAnaData();
  // The template and native pairs and their viewer; null until the command first made them.
  CFaceAnaTempNatvDataqv* getTempNativeData() const { return m_pTempNatvData.get(); }
  CFaceAnaTempNativeShow2Dqv* getTempNativeShow() const { return m_pTempNativeShow.get(); }

 protected:
  afx_msg void onTemplateCommonCoordinates();
  afx_msg void onPelmira();
  afx_msg void onMsi2dAxialViewer();
  afx_msg void onMsi2dCoronalViewer();
  afx_msg void onMsi2dSagittalViewer();
  afx_msg void onUpdateHasDataOrVolumes(CCmdUI* ui);
  afx_msg void onSegmentationStandard();
  afx_msg void onSegmentationProfessional();
  afx_msg void onUpdateHasVolumeList(CCmdUI* ui);
  // "MSI 3D Viewer" (308): the segmentation maker and the volume processor made when missing,
  // the viewer opened on the datasets, the volume list (may be null) and the multimodal utility.
  afx_msg void onMsi3dViewer();
  DECLARE_MESSAGE_MAP()

 private:
  // The volume list made for a current dataset when there is none, and the volume processor;
  // false when the command cannot go on (no dataset and no volume list, or no list made).
  bool volumesForSourceImaging();
  // One of the three 2D slice viewers by its entry point.
  void showMsi2dViewer(CDialog* (CFaceMsi2DViewerqv::*show)(CArrayMEDataSetqv*, CFaceAnaDataqv*, CAnaDatProcessqv*,
                                                             CMultiModalUtilityqv*));

  std::unique_ptr<C3DSurfaceMakerqv> m_pSurfaceMaker;
  std::unique_ptr<CFaceAnaTempNatvDataqv> m_pTempNatvData;
  std::unique_ptr<CFaceAnaTempNativeShow2Dqv> m_pTempNativeShow;
};

class CFaceIcaBinqv;
class CFaceIcaProcessqv;
class CFaceShowIca2Dqv;

// Channel polarity, the trial record check, the trials' trigger table and the trigger manager of
// the current dataset.
class CSoravexDoc08Classify : public CSoravexDoc07StructImage {
  DECLARE_DYNCREATE(CSoravexDoc08Classify)
 public:
  CSoravexDoc08Classify();
  ~CSoravexDoc08Classify() override;

 protected:
  afx_msg void onCheckChannelPolarity();
  afx_msg void onCheckTrialRecord();
  afx_msg void onTrialTriggerInformation();
  afx_msg void onTriggerManager();
  afx_msg void onUpdateHasCurrentData(CCmdUI* ui);
  DECLARE_MESSAGE_MAP()
};

// Independent component analysis of the dataset list, its wave display, ICA with trained
// parameters and the projection of a component back to the sensors.
class CSoravexDoc08Ica : public CSoravexDoc08Classify {
  DECLARE_DYNCREATE(CSoravexDoc08Ica)
 public:
  CSoravexDoc08Ica();
  ~CSoravexDoc08Ica() override;

  // The facades, made on first use ("Initialize  ICA computing error!?" / "Initialize Show ICA
  // error!?" and null when that fails).
  CFaceIcaProcessqv* getIcaProcessFace();
  CFaceIcaBinqv* getIcaBinFace();
  CFaceShowIca2Dqv* getShowIcaFace();

 protected:
  afx_msg void onIcaStd();
  afx_msg void onIcaPro();
  afx_msg void onShowIcaData();
  afx_msg void onManageIcaData();
  afx_msg void onIcaWithTrainedData();
  afx_msg void onIcProjectToSensorData();
  afx_msg void onUpdateHasList(CCmdUI* ui);
  afx_msg void onUpdateTrialHasIca(CCmdUI* ui);
  DECLARE_MESSAGE_MAP()

 private:
  // Their windows go before the datasets they show.
  std::unique_ptr<CFaceShowIca2Dqv> m_pShowIca;
  std::unique_ptr<CFaceIcaBinqv> m_pIcaBin;
  std::unique_ptr<CFaceIcaProcessqv> m_pIcaProcess;
};

// Opening and importing: the import dispatcher by the path's final extension.
class CSoravexDoc09FileA : public CSoravexDoc08Ica {
  DECLARE_DYNCREATE(CSoravexDoc09FileA)
 public:
  // Reads the file into the document: a document archive replaces the contents, a recording
  // adds its datasets. FALSE (nothing added) when no reader takes the file or it fails.
  BOOL importFile(const CString& path);
  static int is4DFileName(const CString& path);
  // Notes the recording's names. A document without a file of its own takes the recording's
  // name as its title and reads into its working folder: nothing is written beside the
  // recording, nothing is asked. 0 when the working folder cannot be made.
  int rememberImportFile(const CString& path);
  int clearImportNames();
  // The final extension of a path, lower case with its dot; empty without one.
  static CString finalExtensionOf(const CString& path);
  // The file or folder name of a path without its final extension ("rec" of "/a/rec.ds/").
  static CString baseNameOfPath(const CString& path);
  // Whether the final extension is one of the image files the image reader takes.
  static bool isImageFileName(const CString& path);
  // Whether the path names a NIfTI-1 image by its ending (.nii, .nii.gz, .nia; any case).
  static bool isNiftiFileName(const CString& path);

 protected:
  // Loads a document archive; FALSE when it cannot be opened or is not a document.
  BOOL loadArchiveFile(const CString& path);
  BOOL addDatasets(CPtrArray& read);
  // An acquired record (.mega) into a new dataset of the document.
  BOOL importRecord(const CString& path);
  // A volume list file (.m3d): its volumes replace the document's only when it was read.
  BOOL importM3DVolume(const CString& path);
  // An image into a new volume appended to the document's list; a failed or cancelled read
  // removes that volume only.
  BOOL importImageFile(const CString& path);
  // A NIfTI-1 image read by the NIfTI reader: each of its volumes joins the list. FALSE when no
  // volume was made (the reader said why).
  BOOL importNiftiFile(const CString& path);
  // The NIfTI reader with the document's volume list (made when missing) and processor; the
  // views show the list when `read` added volumes. FALSE when none was added.
  BOOL readNiftiVolumes(const std::function<int(CNiftiReadFaceqv&, CFaceAnaDataqv*, CAnaDatProcessqv*)>& read);
  // A volume just read: fitted for display and selected, the views redrawn, the source-imaging
  // workspace opened (openImageWorkspace).
  void showNewVolume(CAnaDataqv* volume);
  // Volumes just read, placed already: the selector set on them, the head-coordinate question,
  // the views redrawn and the workspace opened.
  void showVolumesRead();
  // After an image import: the source-imaging workspace ("Pelmira") on the document's
  // recording and volumes.
  void openImageWorkspace();
  // Appends a new volume to the list (made when missing) and lets `read` fill it with the
  // volume processor; a failed read removes that volume only. `memoryMessage` (if any) is shown
  // when the list or the processor cannot be made.
  BOOL readIntoNewVolume(const char* memoryMessage, const std::function<int(CAnaDataqv*, CAnaDatProcessqv*)>& read);
  // The save dialog for the document, proposing `path`; the chosen path with the extension
  // ".meg" when it has none of a document's. FALSE when cancelled.
  BOOL askDocumentPath(CString& path);
  BOOL placeInOwnFolder(CString& path);
};

// The document archive and saving.
class CSoravexDoc09FileB : public CSoravexDoc09FileA {
  DECLARE_DYNCREATE(CSoravexDoc09FileB)
 public:
  static constexpr int kVersion = 20190809;
  void Serialize(CArchive& ar) override;
  BOOL OnOpenDocument(LPCTSTR path) override;
  // A new document gets its working folder at once, so that whatever its commands make for it
  // has a place before the user saves.
  BOOL OnNewDocument() override;
  // Only a document file becomes the document's path: a recording or image it was read from
  // never does (the document keeps its title, or is named after the file, and the first save
  // asks where it goes).
  void SetPathName(const CString& path, bool addToRecentFiles = true) override;
  // What the last load found: 1 read, 0 not a document (wrong tag), -1 unknown version,
  // -2 a section that failed.
  int m_nLoadResult = 1;

  int serializeDatasetList(CArchive& ar);
  int serializeDatasetsOld(CArchive& ar);
  int serializeAnatomy(CArchive& ar);
  int serializeShow2D(CArchive& ar);
  int serializeVirtualWaves(CArchive& ar);
  int serialize20050531(CArchive& ar);
  int serialize20080112(CArchive& ar);
  int serialize20101003(CArchive& ar);
  int serialize20130327(CArchive& ar);
  int serialize20160514(CArchive& ar);
  int serialize20161020(CArchive& ar);
  int serialize20190809(CArchive& ar);

  // The path a save proposes for a document whose file is a recording or nothing: the final
  // extension (only that) becomes ".meg".
  static CString documentPathFor(const CString& path);
  // Save As (no path) asks where the document goes, writes it there and moves its datasets'
  // trial files beside it; a path given is written as MFC writes it.
  BOOL DoSave(LPCTSTR path, BOOL replace = TRUE) override;
  // Modified also while a dataset holds trials that only its working store keeps (changed by
  // processing, or made and not saved), so that closing asks before they are lost.
  BOOL IsModified() override;

 protected:
  afx_msg void onFileSaveAs();
  DECLARE_MESSAGE_MAP()
};

// The file commands: structural images and acquired records imported, trial binaries and
// QuSpin data read, trials, sensors and images exported.
class CSoravexDoc09FileC : public CSoravexDoc09FileB {
  DECLARE_DYNCREATE(CSoravexDoc09FileC)
 public:
  // Asks where imports go and keeps the folder in the profile; "C:\SORAVCDATA\" on Cancel.
  static CString setupImportDirectory();
  // The filter chosen last in the dipole-file dialog of "Import CTF Dipoles".
  static int s_nDipoleFilterIndex;

 protected:
  // Commands 159 and 313: a new volume read by the image reader's own file dialog; a failed
  // or cancelled read removes that volume only.
  BOOL importStructuralImage(bool professional);
  afx_msg void onImport3DMri();
  afx_msg void onImportMriPro();
  // Command 33029: DICOM series chosen in the reader's file dialog, each into a new volume.
  afx_msg void onImportDicomFiles();
  void showDicomInspector(int which);
  afx_msg void onDicomInspector1();
  afx_msg void onDicomInspector2();
  afx_msg void onImportSourceImaging();
  afx_msg void onExportSourceImages();
  afx_msg void onImportSourceNetwork();
  afx_msg void onExportSourceNetworks();
  afx_msg void onImportM3DImage();
  // Command 33025: a FIF anatomical volume through the FIF reader's own dialog, made current and
  // shown; the user is asked whether to fit its coordinates when it has fewer than 3 fiducials.
  afx_msg void onImportFifMri();
  // Command 181 (only reachable by its id): asks for dipole files and reads none of them.
  afx_msg void onImportCtfDipoles();
  // Commands 33030 and 33031: a NIfTI-1 file into anatomical volumes of the list; as sources
  // nothing is made (the reader makes anatomical volumes only, and says so).
  afx_msg void onImportNiftiFiles();
  afx_msg void onImportNiftiAsSources();
  afx_msg void onImportRecordMex();
  afx_msg void onImportTrialBinary();
  afx_msg void onReadOpmQuSpin();
  afx_msg void onSetupImportDirectory();
  afx_msg void onExportM3D();
  afx_msg void onExportTrialText();
  afx_msg void onExportSelectedText();
  afx_msg void onExportSelectedTextPerChannel();
  afx_msg void onExportBinary();
  afx_msg void onExportSensorInfo();
  DECLARE_MESSAGE_MAP()
};

class CSoravexDocqv : public CSoravexDoc09FileC {
  DECLARE_DYNCREATE(CSoravexDocqv)
 public:
  CSoravexDocqv();
  ~CSoravexDocqv() override;

 protected:
  afx_msg void onFileSave();
  afx_msg void onAddDataset();
  DECLARE_MESSAGE_MAP()
};
