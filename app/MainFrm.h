// The main frame with its toolbar and status bar, and the child frame of each document window.
#pragma once

#include "afx/Collections.h"
#include "afxui/ControlBar.h"
#include "afxui/Controls.h"
#include "afxui/DialogWorker.h"
#include "afxui/Document.h"
#include "afxui/Frame.h"
#include "app/DlgToolbarShowSetting.h"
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

  // The active MDI child's document when it is one of the program's, else null.
  CSoravexDocqv* activeDocument();
  // Fills the display toolbar from the given document (its datasets, the current dataset's
  // trials and channels, the display's mode and layout) and enables or disables the first
  // five boxes.
  int refreshDisplayBar(CSoravexDocqv* doc, BOOL enable);
  void enableDisplayBoxes(BOOL enable);

  // New datasets into a new document, which is then saved. 0, with the datasets deleted, when
  // there are none or no document could be made.
  int takeImportedDatasets(CPtrArray* datasets);
  // The datasets into the given document, which is then saved; 0 without any.
  int addDatasetsToDocument(CPtrArray* datasets, CDocument* document);
  // A new document, saved; null when none could be made.
  CDocument* newDocumentAndSave();

  // The background CTF import of the recording at path: the whole recording (markers null) or
  // the trials of a marker class, the samples first to last, or the data split into trials of
  // `size` samples. The recording and the new document's file are chosen on this thread before
  // the worker starts; the worker only reads, and a read that succeeded becomes one new,
  // saved document on this thread (WM_IMPORT_DONE). 0 when an import is still running (one at
  // a time), nothing is to be read or the document's file was not chosen.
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
  afx_msg void onSelectFrequencyViewer();
  afx_msg void onUpdateSelectFrequencyViewer(CCmdUI* ui);
  int startImport(const CString& path, int mode, int a, int b, CMarkerDataqv* markers);

  CDialogWorker m_importWorker;
  // What the worker read and whether the read succeeded; touched by the worker only while it
  // runs and by this thread only after it has ended.
  CPtrArray m_importedDatasets;
  int m_nImportResult = 0;
  // The document the worker's datasets are bound to while it reads (its path only).
  std::unique_ptr<CDocument> m_pImportDocument;
  DECLARE_MESSAGE_MAP()
};
