// CDlgVolumScanFrame: the scan flow every volumetric front-end dialog shares, below the
// member's own dialog layers. It owns the scan worker and its stop flag, runs Start and Stop,
// handles the progress (32777) and done (32778) messages ahead of the message map, locks the
// settings while a scan runs and tells the parent view (33666) when a scan has produced images.
//
// A member plugs in by overriding checkScanSettings (its checks, ending with the settings stored
// in its pipeline), makeScanJob (the job the worker runs: typically its engine's gridSrcScan
// over a snapshot of the pipeline) and onScanEnded (the engine back on its pipeline, the
// settings reloaded), and by filling m_scanIds with its button ids and the controls a scan
// locks. Each dialog has its own worker: a scan's messages reach only the dialog that started it.
#pragma once

#include "afxui/Dialog.h"
#include "source/volumetric_localize_frame/VolumScanFrame.h"

#include <functional>
#include <vector>

class CMEGDataqv;

class CDlgVolumScanFrame : public CDialog {
 public:
  explicit CDlgVolumScanFrame(UINT templateId, CWnd* parent = nullptr);
  ~CDlgVolumScanFrame() override;  // cancels a running scan first

  // The ids of the scan buttons and of the controls that a running scan disables (settings
  // edits, combos, Setup, checks). Menu commands are refused while a scan runs.
  struct ScanIds {
    UINT start = 1141;
    UINT stop = 1174;
    UINT exit = IDOK;
    std::vector<UINT> locked;
  };

  bool isScanning() const { return m_worker.running(); }
  // The stop flag the pipeline polls (1 idle or stop asked, 0 scanning).
  std::atomic<int32_t>& stopFlag() { return m_worker.stopFlag(); }
  // The text a scan's pipeline writes its progress into (the worker's, not the title).
  CString* scanInfoText() { return m_worker.infoText(); }
  // Stops a running scan and waits for its end, answering its messages meanwhile; the done
  // handler runs as usual. The document calls it (through its facade) when it closes.
  void cancelScan();
  // The view that receives 33666; kept by handle, so a view closed meanwhile is not reached.
  void setParentView(CWnd* parent);
  HWND parentView() const { return m_hParentView; }

  // The dialog's title text: set by the member, replaced by the progress texts of a scan.
  CString m_strInfo;

 protected:
  // The member's checks before a scan, with their messages; 1 when the scan may start.
  virtual int checkScanSettings() { return 0; }
  // The dataset whose processing flag the scan holds (null: none).
  virtual CMEGDataqv* scanDataset() { return nullptr; }
  // What the worker runs, returning the engine's result; empty when it cannot be prepared.
  virtual std::function<int()> makeScanJob() { return {}; }
  // After a start that failed past makeScanJob: undo what it prepared.
  virtual void onScanNotStarted() {}
  // Whether progress texts are shown now (the engine is attached to a pipeline).
  virtual bool acceptsProgress() const { return true; }
  // In the done handler, after the idle state and before the title: result is the engine's.
  virtual void onScanEnded(int /*result*/) {}

  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

  // Start: Start disabled at once, the checks, the job, the dataset claimed, the worker started.
  void startScan();
  void stopScan();
  // Buttons and locked controls for the scanning (true) or the idle state.
  void setScanState(bool scanning);
  void enableControl(UINT id, bool enable);

  ScanIds m_scanIds;
  CString m_strPreparing = CString("Preparing for imaging functional activity, please wait...");
  CString m_strDone;      // the title after a scan that produced its images
  // The worker's own title for a scan that succeeded, shown just before the done message
  // (empty: the worker says nothing of its own).
  CString m_strSucceeded;
  CString m_strLastInfo;  // the last progress text of the running scan
  // Whether a Start refused by checkScanSettings adds "Please check the parameters and try
  // again!" after the check's own messages (members whose Start says nothing more clear it).
  bool m_bStartSaysCheckParameters = true;

 private:
  LRESULT onScanInfo(LPARAM lParam);
  LRESULT onScanDone(WPARAM wParam);

  vlscan::CVolumScanWorker m_worker;
  HWND m_hParentView = nullptr;
  std::vector<UINT> m_lockedNow;  // the locked controls that were enabled when the scan began
  bool m_destroying = false;
};
