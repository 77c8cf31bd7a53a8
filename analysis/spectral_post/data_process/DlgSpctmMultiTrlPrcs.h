// "Multi-trial Spectral Data Processing": the spectra of all trials, or of the trials a trigger
// class marks, averaged into a storing trial on a worker; checks and cleaning of spectra.
#pragma once

#include "afxui/afxui.h"
#include "afxui/DialogWorker.h"

#include <atomic>
#include <functional>
#include <mutex>
#include <vector>

class CArrayMEDataSetqv;
class CMarkerDataqv;
class CMDTrialqv;
class CMEGDataqv;
class CMEGSpctmPrcsFaceqv;

class CDlgSpctmMultiTrlPrcs : public CDialogEx {
  DECLARE_DYNAMIC(CDlgSpctmMultiTrlPrcs)
 public:
  enum { IDD = 4664 };
  enum {
    IDC_TRIGGER = 3001,
    IDC_STORING = 3002,
    IDC_ACCUMULATE = 3003,
    IDC_MULTI_CHECK = 3004,
    IDC_MULTI_CLEAN = 3005,
    IDC_RESULT_CHECK = 3006,
    IDC_RESULT_CLEAN = 3007,
    IDC_RECORD = 3008,
    IDC_GOOD = 3009,
    IDC_ONE_PER_TRIGGER = 3010
  };
  static constexpr UINT kDone = 32778;
  // Posted by a run after each trial: the caption shows the run's progress line.
  static constexpr UINT kProgress = 32777;
  explicit CDlgSpctmMultiTrlPrcs(CWnd* parent = nullptr);
  ~CDlgSpctmMultiTrlPrcs() override;

  // Refills the trigger and storing-trial lists from the list's current dataset.
  int fillLists();
  // The averages themselves (any thread, under the dataset's processing flag); the number of
  // trials averaged, -1 when the storing trial cannot take them.
  int accumulateAllTrials();
  int accumulateTrigger(CMarkerDataqv* marker);
  bool isRunning() const { return m_worker.busy(); }
  void waitForRun() { m_worker.wait(); }

  CMarkerDataqv* m_pMarker = nullptr;
  int m_triggerSelection = 0;
  int m_storingTrial = 0;
  int m_markCount = 0;
  CArrayMEDataSetqv* m_pDataSetList = nullptr;
  CMEGDataqv* m_pMEGData = nullptr;
  CMDTrialqv* m_pTrial = nullptr;
  CMEGSpctmPrcsFaceqv* m_pProcess = nullptr;
  int m_recordOnly = 0;
  int m_goodOnly = 0;
  int m_onePerTrigger = 0;
  CComboBox m_triggerCombo;
  CComboBox m_storingCombo;
  CString m_lastCaption;  // what the last run reported

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  afx_msg void OnTriggerChosen();
  afx_msg void OnStoringChosen();
  afx_msg void OnReadControls() { UpdateData(TRUE); }
  afx_msg void OnAccumulate();
  afx_msg void OnMultiCheck();
  afx_msg void OnMultiClean();
  afx_msg void OnResultCheck();
  afx_msg void OnResultClean();
  afx_msg LRESULT OnRunDone(WPARAM, LPARAM);
  afx_msg LRESULT OnProgress(WPARAM, LPARAM);
  DECLARE_MESSAGE_MAP()

 private:
  bool refresh();
  // The start of every command on the trials: the controls read, the dataset refreshed, no run
  // going and the dataset not processing (after the message when it is).
  bool readyForTrials();
  // fn(trial, its index, its place: the trial index, or the index of the mark that names it) for
  // each trial the selection covers, the dataset marked processing meanwhile; the trial held
  // before is the current one again afterwards (the pass unloaded it).
  void forSelectedTrials(bool skipStoring, const std::function<void(CMDTrialqv*, int, int)>& fn);
  // A trial the accumulation takes by the record and good choices.
  bool takesTrial(CMDTrialqv* t) const;
  void enableRunControls(BOOL enable);
  // Adds every channel spectrum of source into the storing trial, whose trial spectra take
  // source's parameters when takeParameters is set; 1 when source held any.
  int addTrial(CMDTrialqv* storing, CMDTrialqv* source, bool takeParameters);
  // Divides by the count and derives the phase from the averaged real and imaginary parts.
  void finishAverage(CMDTrialqv* storing, int count);
  // A trial of a walk and its place in it: its own index, or the index of the mark naming it.
  struct Walked {
    int trial;
    int place;
  };
  // The trials the selection covers: every trial but the storing one, or the marked trials (one
  // per run of marks with "One Trigger One Trial", the storing trial left out when skipStoring).
  std::vector<Walked> selectedTrials(bool skipStoring);
  // The marked trials of the marker, as selectedTrials walks them; none without marker.
  std::vector<Walked> markedTrials(CMarkerDataqv* marker, bool skipStoring);
  // The progress line "<text>:: i of n ...": kept and posted to the dialog while a run goes,
  // otherwise (commands of this thread) the caption at once.
  void progress(const CString& text, int i, int n);
  CDialogWorker m_worker;
  int m_result = 0;
  std::mutex m_progressLock;
  CString m_progressText;
  std::atomic<bool> m_progressPending{false};
  std::atomic<bool> m_memoryError{false};  // a storing spectrum could not be made in the run
  HWND m_progressTarget = nullptr;
};
