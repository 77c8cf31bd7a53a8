// The scan flow shared by the volumetric front-end dialogs.
#include "source/volumetric_localize_frame/DlgVolumScanFrame.h"

#include "afx/MessageBox.h"
#include "afxui/CommonDialogs.h"

#include <algorithm>

CDlgVolumScanFrame::CDlgVolumScanFrame(UINT templateId, CWnd* parent) : CDialog(templateId, parent) {}

CDlgVolumScanFrame::~CDlgVolumScanFrame() {
  // The member's layers are gone already: the done message of a scan ended here only frees the
  // worker (see onScanDone).
  m_destroying = true;
  cancelScan();
}

void CDlgVolumScanFrame::cancelScan() { m_worker.stopAndJoin(); }

// Keeping the handle instead of the pointer lets onScanDone ask IsWindow whether the view still
// exists when the scan ends.
void CDlgVolumScanFrame::setParentView(CWnd* parent) {
  m_hParentView = parent != nullptr ? parent->GetSafeHwnd() : nullptr;
}

// An id without a control in the dialog is ignored, so a member's template may leave some out.
void CDlgVolumScanFrame::enableControl(UINT id, bool enable) {
  if (CWnd* c = GetDlgItem(static_cast<int>(id))) c->EnableWindow(enable ? TRUE : FALSE);
}

void CDlgVolumScanFrame::setScanState(bool scanning) {
  enableControl(m_scanIds.exit, !scanning);
  enableControl(m_scanIds.start, !scanning);
  enableControl(m_scanIds.stop, scanning);
  if (scanning) {
    m_lockedNow.clear();
    for (UINT id : m_scanIds.locked) {
      CWnd* c = GetDlgItem(static_cast<int>(id));
      // Only controls enabled at this moment are locked and remembered. One that the member had
      // disabled earlier is not in the list and so stays disabled when the scan ends.
      if (c != nullptr && c->IsWindowEnabled()) {
        m_lockedNow.push_back(id);
        c->EnableWindow(FALSE);
      }
    }
  } else {
    for (UINT id : m_lockedNow) enableControl(id, true);
    m_lockedNow.clear();
  }
}

// Checks the settings, builds the job and hands it to the worker. Each path that does not start a
// scan must enable the start button again; on success setScanState takes over the controls.
void CDlgVolumScanFrame::startScan() {
  if (isScanning()) return;
  // Disabled here, before anything can pump messages, so a second click starts nothing.
  enableControl(m_scanIds.start, false);
  CWaitCursor wait;
  // The button comes back after the boxes close, because a message box pumps messages and a click
  // could otherwise start a scan underneath it.
  auto refuse = [&](const char* first) {
    if (first != nullptr) AfxMessageBox(CString(first), MB_OK);
    AfxMessageBox(CString("Please check the parameters and try again!"), MB_OK);
    enableControl(m_scanIds.start, true);
  };
  // UpdateData reports a rejected field itself, so no further message follows.
  if (!UpdateData(TRUE)) {
    enableControl(m_scanIds.start, true);
    return;
  }
  if (!checkScanSettings()) {
    // Writes the members back to the controls, so values changed by the check become visible.
    UpdateData(FALSE);
    if (m_bStartSaysCheckParameters)
      refuse(nullptr);
    else
      enableControl(m_scanIds.start, true);
    return;
  }
  std::function<int()> job = makeScanJob();
  if (!job) {
    refuse(nullptr);
    return;
  }
  if (!m_strSucceeded.IsEmpty()) {
    // The worker's last word before done: a progress message carrying its own copy.
    job = [inner = std::move(job), target = GetSafeHwnd(), said = m_strSucceeded]() {
      const int result = inner();
      if (result != 0) {
        // A local is enough here: SendMessage returns after the text has been handled.
        CString text = said;
        ::SendMessage(target, vlscan::kInfoMessage, 0, reinterpret_cast<LPARAM>(&text));
      }
      return result;
    };
  }
  // Cleared before the start, so a failed scan cannot end with the previous scan's last message.
  m_strLastInfo.Empty();
  switch (m_worker.start(GetSafeHwnd(), scanDataset(), std::move(job))) {
    case vlscan::CVolumScanWorker::kStarted:
      break;
    case vlscan::CVolumScanWorker::kDatasetBusy:
      onScanNotStarted();
      refuse("Data Processing in progress...?!");
      return;
    default:
      onScanNotStarted();
      refuse(nullptr);
      return;
  }
  setScanState(true);
  m_strInfo = m_strPreparing;
  SetWindowText(m_strInfo);
}

// This is just a request; the controls stay in the scanning state until the done message arrives.
void CDlgVolumScanFrame::stopScan() { m_worker.requestStop(); }

LRESULT CDlgVolumScanFrame::onScanInfo(LPARAM lParam) {
  if (!isScanning() || m_destroying || !acceptsProgress()) return 1;
  // The sender waits while this runs, so its text is read here and copied.
  const CString* text = lParam != 0 ? reinterpret_cast<const CString*>(lParam) : m_worker.infoText();
  m_strLastInfo = *text;
  m_strInfo = m_strLastInfo;
  SetWindowText(m_strInfo);
  return 1;
}

LRESULT CDlgVolumScanFrame::onScanDone(WPARAM wParam) {
  // Going through intptr_t keeps the sign, so a result of -1 arrives as -1.
  const int result = static_cast<int>(static_cast<intptr_t>(wParam));
  // The worker is finished before the destroying check, so it is released on that path too.
  m_worker.finish();
  if (m_destroying) return 1;
  setScanState(false);
  onScanEnded(result);  // after the idle state, so the member settles its own controls
  if (result != 0) {
    m_strInfo = m_strDone;
  } else {
    // After a failure the last progress text stays in the title, as it may give the reason.
    m_strInfo = m_strLastInfo.IsEmpty() ? CString("Source scan failed!") : m_strLastInfo;
  }
  SetWindowText(m_strInfo);
  if (result != 0 && m_hParentView != nullptr && ::IsWindow(m_hParentView))
    ::SendMessage(m_hParentView, vlscan::kImagesReadyMessage, 0, 0);
  return 1;
}

LRESULT CDlgVolumScanFrame::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == vlscan::kInfoMessage) return onScanInfo(lParam);
  if (message == vlscan::kDoneMessage) return onScanDone(wParam);
  return CDialog::WindowProc(message, wParam, lParam);
}

// A non-zero lParam marks a notification from a control; menu and accelerator commands carry 0.
BOOL CDlgVolumScanFrame::OnCommand(WPARAM wParam, LPARAM lParam) {
  const UINT id = LOWORD(wParam);
  const UINT code = HIWORD(wParam);
  if (id == m_scanIds.start && code == BN_CLICKED && lParam != 0) {
    startScan();
    return TRUE;
  }
  if (id == m_scanIds.stop && code == BN_CLICKED && lParam != 0) {
    stopScan();
    return TRUE;
  }
  if (isScanning()) {
    // The worker reads the pipeline: nothing that writes into it runs meanwhile.
    const bool menu = lParam == 0 && id != IDOK && id != IDCANCEL;
    const bool locked = std::find(m_scanIds.locked.begin(), m_scanIds.locked.end(), id) != m_scanIds.locked.end();
    // Returning TRUE marks the command as handled, so it is dropped and not queued for later.
    if (menu || locked || id == m_scanIds.start || id == m_scanIds.exit) return TRUE;
  }
  return CDialog::OnCommand(wParam, lParam);
}
