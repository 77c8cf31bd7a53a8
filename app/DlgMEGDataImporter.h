// The data importer (dialog 211): checks a CTF recording, shows its size, rate and trigger
// classes, and has the main frame read it in the background by a trigger class, a sample
// range or split into trials; and the measurement results window (dialog 265).
#pragma once

#include "afx/String.h"
#include "afxui/Dialog.h"

#include <memory>

class CDocument;
class CMainFrame;
class QTemporaryDir;
class CMEGDataqv;
class CMEGReaderFaceqv;
class CSoravexApp;

class CDlgMEGDataImporter : public CDialog {
 public:
  enum : UINT { IDD = 211 };
  CDlgMEGDataImporter();
  ~CDlgMEGDataImporter() override;

  // Enables (1) or disables (0) the actions and "Check File": while a read runs, the trigger
  // class it reads must not be replaced by another check.
  void enableActions(int enable);

  CSoravexApp* m_pApp = nullptr;
  CMainFrame* m_pFrame = nullptr;
  CString m_strPath;
  int m_nTrials = 0, m_nChannels = 0, m_nSamples = 0, m_nPreTrigger = 0;
  double m_dSampleRate = 0;
  int m_nTotalTriggers = 0, m_nTriggerTrials = 0, m_nReadTrials = 2;
  int m_nStartID = 0, m_nEndID = 0;
  int m_nSplitTrials = 0, m_nNewSize = 0, m_nResidue = 0;
  // The dataset the checked file's header was read into.
  CMEGDataqv* scratch() const { return m_pScratch.get(); }

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  // A new reader and scratch dataset; FALSE (with the message) when they cannot be had.
  BOOL prepare(std::unique_ptr<CMEGReaderFaceqv>& reader, std::unique_ptr<CMEGDataqv>& scratch);
  void fillFromFile();
  // Starts a read through the frame; the actions stay off while it runs.
  void started(int ok);
  afx_msg void onCheckFile();
  afx_msg void onImport();
  afx_msg void onSelectRead();
  afx_msg void onNewRead();
  afx_msg void onTriggerChanged();
  afx_msg void onSplitChanged();
  afx_msg void onNewSizeChanged();
  DECLARE_MESSAGE_MAP()

  std::unique_ptr<CMEGReaderFaceqv> m_pReader;
  std::unique_ptr<CMEGDataqv> m_pScratch;
  // The check reads a trial, whose file goes into a folder of the dialog's own that goes with it.
  std::unique_ptr<QTemporaryDir> m_pScratchFolder;
  std::unique_ptr<CDocument> m_pScratchDocument;
};

class CDlgMEGMeasureResults : public CDialog {
 public:
  enum : UINT { IDD = 265 };
  CDlgMEGMeasureResults();

  // Appends text to the results and shows them; 1.
  int appendText(const CString& text);
  // The results in the file at path (".doc" added when the name has neither ".doc" nor ".txt"):
  // the count of UTF-16 units with the closing 0, then the units. false when it cannot be
  // written; an existing file is replaced only by a complete write.
  static bool writeResults(CString path, const CString& text);
  // The one window of the program, made on first use and shown; null when it cannot be made.
  static CDlgMEGMeasureResults* showWindow();
  static CDlgMEGMeasureResults* instance();

  CString m_strResults;

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  void showResults();
  afx_msg void onReset();
  afx_msg void onSave();
  afx_msg void OnSize(UINT type, int cx, int cy);
  DECLARE_MESSAGE_MAP()
};
