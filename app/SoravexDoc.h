// The program's document: its dataset list, anatomical volumes, the waveform display facade
// every view draws through, the source-image workspaces and viewers it saves, its settings and
// information text; the file layers that import recordings and keep the document archive.
#pragma once

#include "afx/String.h"
#include "afxui/Document.h"
#include "analysis/time_frequency/MEGTimeFreqAnalyzFace.h"
#include "dataset/datasetlist/ArrayMEDataSet.h"
#include "display/spectrum/MEGSpctmShow2DFace.h"
#include "display/virtual_wave/VirtualSensorWave2DShowFace.h"
#include "display/wave2d/MEGShow2DFace.h"
#include "outside/eeg_reader/EEGReaderFace.h"
#include "outside/meg_reader_neuro_mag/MEGReadFaceNeuromag.h"
#include "outside/msi_2d_viewer/FaceMsi2DViewer.h"
#include "readers/bti4d/MEGReadFaceBiomag4D.h"
#include "readers/ctf/MEGReaderFace.h"
#include "readers/eeg_nx/EegReadNxFace.h"
#include "readers/mcg/FaceMcgRead.h"
#include "render3d/meg_source_scan/MEGSourceScanFace.h"
#include "render3d/msi_3d_viewer/MSI3DViewFace.h"
#include "ui/RichInfo.h"

#include <memory>

class CFaceAnaDataqv;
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
  // Appends the dataset (the document owns it from here on) and makes it current.
  int addNewDataset(CMEGDataqv* dataset);
  CMEGShow2DFaceqv* getShow2DFace() const { return m_pShow2DFace.get(); }
  CMEGSpctmShow2DFaceqv* getSpctmShow2DFace() const { return m_pSpctmShow2D.get(); }
  CMEGTimeFreqAnalyzFaceqv* getTimeFreqFace() const { return m_pTimeFreq.get(); }
  CFaceAnaDataqv* getAnatomyFace() const { return m_pAnaData; }
  // Binds every dataset to this document (their callbacks and file names).
  int bindDatasetsToDocument();

  int m_nDrawDatasets = 0;
  int m_nWorkMode = 0;
  int m_nMovieVelocity = 0;
  int m_nMovieStep = 1;
  CRichInfoqv m_docInfo;

  // What was imported last (the document itself never takes a recording's path).
  CString m_strImportPath;
  CString m_strImportFolder;
  CString m_strImportName;
  CString m_strOpenedPath;

 protected:
  void deleteDatasetList();
  void deleteAnatomy();
  void deleteVirtualWaveShows();

  // Readers, held by value.
  CMEGReaderFaceqv m_readerCtf;
  CMEGReadFaceNeuromagqv m_readerFif;
  CMEGReadFaceBiomag4Dqv m_reader4D;
  CEEGReaderFaceqv m_readerEdf;
  CEegReadNxFaceqv m_readerNx;
  CFaceMcgReadqv m_readerMcg;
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
  // The virtual-wave displays of wave groups 1 to 9 (null until a group is shown).
  CVirtualSensorWave2DShowFaceqv* m_pVirtualWaveShow[9] = {};
};

// The spectrum commands: time-frequency analyses and the 2D spectrum windows of the current
// dataset. Each refuses while a worker is changing the dataset.
class CSoravexDoc03Spectrum : public CSoravexDoc {
  DECLARE_DYNCREATE(CSoravexDoc03Spectrum)
 public:
  // The spectrum display's callback: nothing to do for the document.
  static int cbNone(int);

 protected:
  // The current dataset when the list holds one and no worker is changing it (then says so);
  // null otherwise.
  CMEGDataqv* idleCurrentData();
  bool hasListed() const;
  bool hasSpectrum(int spectralClass) const;
  // Asks whether to fit the display's range and, on Yes, reads the range of the class over all
  // channels, shows it and hands it to the display. rangeFirst: read and show before asking.
  void autofitRange(CMEGDataqv* data, int spectralClass, bool rangeFirst);
  using Show2D = int (CMEGSpctmShow2DFaceqv::*)(CArrayMEDataSetqv*, CWnd*);
  // The checks of a 2D window command, the range step (rangeOrder 0 none, 1 ask first, 2 range
  // first) and the window (none: only the display's callback is set).
  void show2D(int spectralClass, int rangeOrder, Show2D show);
  void timeFrequency(bool gabor);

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
  afx_msg void onUpdateSpectrum0(CCmdUI* ui);
  afx_msg void onUpdateSpectrum1(CCmdUI* ui);
  afx_msg void onUpdateSpectrum2(CCmdUI* ui);
  DECLARE_MESSAGE_MAP()
};

#include "app/SoravexDoc04Coherence.h"  // the coherence layers CSoravexDoc04Coherence, CSoravexDoc04SpectralCxC

// Opening and importing: the import dispatcher by the path's final extension.
class CSoravexDoc09FileA : public CSoravexDoc04SpectralCxC {
  DECLARE_DYNCREATE(CSoravexDoc09FileA)
 public:
  // Reads the file into the document: a document archive replaces the contents, a recording
  // adds its datasets. FALSE (nothing added) when no reader takes the file or it fails.
  BOOL importFile(const CString& path);
  static int is4DFileName(const CString& path);
  // Notes the recording's names; a document without a file first asks where it goes (next to
  // the recording, named after it) and is saved there, so that the datasets' files have a
  // folder. 0 when the user cancels.
  int rememberImportFile(const CString& path);
  int clearImportNames();

 protected:
  // Loads a document archive; FALSE when it cannot be opened or is not a document.
  BOOL loadArchiveFile(const CString& path);
  BOOL addDatasets(CPtrArray& read);
  // The save dialog for the document, proposing `path`; the chosen path with the extension
  // ".meg" when it has none of a document's. FALSE when cancelled.
  BOOL askDocumentPath(CString& path);
  int autoFitViews();
  // The document file this import made before reading (removed again when the read fails).
  CString m_strMadeForImport;
};

// The document archive and saving.
class CSoravexDoc09FileB : public CSoravexDoc09FileA {
  DECLARE_DYNCREATE(CSoravexDoc09FileB)
 public:
  static constexpr int kVersion = 20190809;
  void Serialize(CArchive& ar) override;
  BOOL OnOpenDocument(LPCTSTR path) override;
  // Only a document file becomes the document's path: a recording it was read from never does
  // (the document keeps its title, and the first save asks where it goes).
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

 protected:
  afx_msg void onFileSaveAs();
  DECLARE_MESSAGE_MAP()
};

class CSoravexDocqv : public CSoravexDoc09FileB {
  DECLARE_DYNCREATE(CSoravexDocqv)
 public:
  CSoravexDocqv();
  ~CSoravexDocqv() override;

 protected:
  afx_msg void onFileSave();
  DECLARE_MESSAGE_MAP()
};
