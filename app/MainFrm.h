// The main frame with its toolbar and status bar, and the child frame of each document window.
#pragma once

#include "afx/Collections.h"
#include "afxui/ControlBar.h"
#include "afxui/Controls.h"
#include "afxui/DialogWorker.h"
#include "afxui/Document.h"
#include "afxui/Frame.h"
#include "app/DlgToolbarShowSetting.h"
#include "app/WorkingFolder.h"
#include "display/multi_freq/FaceMultiFreqDataShow.h"
#include "display/multi_wave/MEGDataShowMultiWave2DFace.h"

#include <memory>

class CArrayMEDataSetqv;
class CCmdUI;
class CDlgMEGDataImporter;
class CMEGDataqv;
class CMarkerDataqv;
class CSoravexDocqv;

enum : UINT {
  IDR_MAINFRAME = 108,
  IDR_SORAVEXTYPE = 109,
  IDR_DISPLAYBAR = 110,
  // The display toolbar's boxes and fields.
  IDC_BOX_DATASET = 101,
  IDC_BOX_TRIAL = 102,
  IDC_BOX_CHANNEL = 104,
  IDC_BOX_MODE = 105,
  IDC_BOX_LAYOUT = 106,
  IDC_BOX_GROUP = 201,
  IDC_EDIT_TIME_SCALE = 202,
  IDC_EDIT_AMPLITUDE = 203,
  // The background import's hand-over to the frame.
  WM_IMPORT_DONE = 0x8003,
};

class CChildFrame : public CMDIChildWnd {
  DECLARE_DYNCREATE(CChildFrame)
 public:
  CChildFrame() = default;
  // The first document window fills the main frame's client area; later ones open as MDI
  // windows do (maximised while the active one is).
  void ActivateFrame(int cmdShow = -1) override;

 protected:
  DECLARE_MESSAGE_MAP()
};

class CMainFrame : public CMDIFrameWnd {
  DECLARE_DYNCREATE(CMainFrame)
 public:
  CMainFrame();
  ~CMainFrame() override;
  BOOL PreCreateWindow(CREATESTRUCT& cs) override;
  // The pictures of the toolbars' buttons (ToolbarPictures.cpp): theme icons for the standard
  // actions, drawn glyphs for the rest and, without withTheme or without the theme, for all.
  // The first OnCreate of the process registers them before it makes the toolbars.
  static void registerToolbarPictures(bool withTheme = true);

  // The active MDI child's document when it is one of the program's, else null.
  CSoravexDocqv* activeDocument();
  // That document's dataset list, or null.
  CArrayMEDataSetqv* activeDatasetList();
  // Fills the display toolbar from the given document (its datasets, the current dataset's
  // trials and channels, the display's mode and layout) and enables or disables the first
  // five boxes.
  int refreshDisplayBar(CSoravexDocqv* doc, BOOL enable);
  void enableDisplayBoxes(BOOL enable);

  // New datasets into a new document. 0, with the datasets deleted, when there are none or no
  // document could be made. Nothing is saved: the user saves the document when he wants it.
  int takeImportedDatasets(CPtrArray* datasets);
  // The datasets into the given document; 0 without any. Nothing is saved.
  int addDatasetsToDocument(CPtrArray* datasets, CDocument* document);
  // A new document with its working folder, in which the caller's datasets keep their trial
  // files until the user saves; null when none could be made. (Named after the callback that
  // once saved the new document at once.)
  CDocument* newDocumentAndSave();

  // The background CTF import of the recording at path: the whole recording (markers null) or
  // the trials of a marker class, the samples first to last, or the data split into trials of
  // `size` samples. The worker only reads, into a working folder of the program's, and a read
  // that succeeded becomes one new document on this thread (WM_IMPORT_DONE), which takes the
  // folder over; nothing is written beside the recording. 0 when an import is still running
  // (one at a time), nothing is to be read or no working folder could be made.
  int startImportWithMarkers(const CString& path, CMarkerDataqv* markers);
  int startImportSelectSample(const CString& path, int first, int last);
  int startImportTrialSplit(const CString& path, int size);
  bool isImporting() const { return m_importWorker.busy(); }
  // Waits for a running import to end (events run meanwhile).
  void waitForImport() { m_importWorker.wait(); }
  // Told when the background import has ended (its datasets taken or dropped).
  void (*m_pfnImportEnded)(int taken) = nullptr;
  // The importer window, made by its command on first use; its actions come back when a
  // background read has ended.
  CDlgMEGDataImporter* m_pDlgImporter = nullptr;
  std::unique_ptr<CDlgMEGDataImporter> m_pImporterWindow;

  // The multi-wave and multi-frequency viewers of the frame (menu Group).
  CMEGDataShowMultiWave2DFaceqv m_multiWaveShow;
  CFaceMultiFreqDataShowqv m_multiFreqShow;
  // The current dataset of the active document, or null; handed to the multi-wave viewer.
  static CMEGDataqv* currentDataOfActiveDocument();
  CMEGDataqv* (*m_pfnCurrentData)() = &CMainFrame::currentDataOfActiveDocument;
  // A document's list that goes: the frame's frequency viewer stops showing it.
  void forgetDatasetList(CArrayMEDataSetqv* list);

  CStatusBar m_wndStatusBar;
  CToolBar m_wndToolBar;
  CToolBar m_wndDisplayBar;
  CDlgToolbarShowSetting m_wndDlgBar;
  // Boxes 101, 102, 104, 105, 106 and 201 in that order; the time-scale and amplitude fields.
  CComboBox m_boxes[6];
  CEdit m_timeScale;
  CEdit m_amplitude;

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT createStruct);
  afx_msg void OnDropFiles(HDROP drop);
  afx_msg void OnSize(UINT type, int cx, int cy);
  afx_msg LRESULT onImportDone(WPARAM, LPARAM);
  afx_msg void onImportMegPro();
  afx_msg void onSelectWaveViewer();
  afx_msg void onDialogBarUpdate();
  afx_msg void onImportMeg();
  afx_msg void onSelectFrequencyViewer();
  afx_msg void onUpdateSelectFrequencyViewer(CCmdUI* ui);
  int startImport(const CString& path, int mode, int a, int b, CMarkerDataqv* markers);

  CDialogWorker m_importWorker;
  // What the worker read and whether the read succeeded; touched by the worker only while it
  // runs and by this thread only after it has ended.
  CPtrArray m_importedDatasets;
  int m_nImportResult = 0;
  // The document the worker's datasets are bound to while it reads (its working path only),
  // and the working folder that holds their trial files until a document takes it over.
  std::unique_ptr<CDocument> m_pImportDocument;
  CWorkingFolder m_importFolder;
  DECLARE_MESSAGE_MAP()
};
