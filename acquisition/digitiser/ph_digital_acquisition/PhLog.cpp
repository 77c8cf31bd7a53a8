// The log edit shared by the tracker readers and consoles.
#include "acquisition/digitiser/ph_digital_acquisition/PhLog.h"

#include "afxui/Controls.h"
#include "afxui/DC.h"
#include "afxui/Dialog.h"
#include "pdi/PDI.h"

// Keeps a log edit bounded while text is appended, and prepares the fonts, sizes and lines its
// consoles use. add compares a running character count with the limit and cuts the older half of
// the lines before it appends; clear must be used to empty the edit so that the count restarts
// with it.
void CPhLog::clear(CEdit& log) {
  log.SetWindowText(CString());
  count = 0;
}

CString CPhLog::textOf(const CEdit& log) {
  CString text;
  if (log.GetSafeHwnd()) log.GetWindowText(text);
  return text;
}

void phInitConsole(CDialog& dialog, CEdit& log) {
  dialog.SetIcon(afxui::loadIcon(kPhConsoleIcon), TRUE);
  dialog.SetIcon(afxui::loadIcon(kPhConsoleIcon), FALSE);
  // The stock object, as GetStockObject(ANSI_FIXED_FONT) gives it; it lives for the process.
  CDC dc;
  dc.CreateCompatibleDC(nullptr);
  // Selecting the stock font into a memory DC is the way to get it as a CFont, which SetFont
  // takes.
  dc.SelectStockObject(ANSI_FIXED_FONT);
  if (CFont* fixed = dc.GetCurrentFont()) log.SetFont(fixed);
}

bool CPhLog::add(CEdit* log, CWnd* dialog, const CString& text, bool needVisible, int counted) {
  if (!log || !log->GetSafeHwnd()) return false;
  if (needVisible && !log->IsWindowVisible()) return false;
  count += counted >= 0 ? counted : text.GetLength();
  if (count >= limit) {
    CString all;
    log->GetWindowText(all);
    const int lines = log->GetLineCount();
    // Start of line lines / 2 and of the last line.
    int line = 0, cut = 0, lastStart = 0;
    for (int i = 0; i < all.GetLength(); ++i) {
      if (all[i] == u'\n') {
        ++line;
        // With 10 lines the cut lands on the start of the sixth, so five go. Text without a line
        // feed keeps cut at 0 and loses nothing.
        if (line == lines / 2) cut = i + 1;
        lastStart = i + 1;
      }
    }
    log->SetSel(0, cut);
    log->ReplaceSel(CString());
    // Restarts the count from what is left up to the start of the last line: cut 400 and last
    // start 900 give 500.
    count = lastStart - cut > 0 ? lastStart - cut : 0;
  }
  if (needVisible && !(dialog && dialog->IsWindowVisible())) return true;
  const int end = log->GetWindowTextLength();
  // An empty selection at the end makes ReplaceSel insert instead of overwriting what the user had
  // selected.
  log->SetSel(end, end);
  log->ReplaceSel(text);
  const int newEnd = log->GetWindowTextLength();
  log->SetSel(newEnd, newEnd);
  return true;
}

// Hours are dropped and negative spans count as zero: 3725 seconds give "02:05".
CString phMinSec(long long seconds) {
  if (seconds < 0) seconds = 0;
  CString s;
  s.Format("%02d:%02d", int((seconds / 60) % 60), int(seconds % 60));
  return s;
}

CString phConnectionLine(int result, const CString& resultText, const CString& trackerName, CString& connection) {
  CString line;
  if (result == PI_CNX_USB) {
    connection = "USB";
    line.Format("USB Connection: %s : %s \r\n", resultText, trackerName);
  } else if (result == PI_CNX_SERIAL) {
    connection = "Serial";
    line.Format("Serial Connection: %s : %s\r\n", resultText, trackerName);
  } else {
    line.Format("Link: %s : %s\r\n", resultText, trackerName);
    connection = line;
  }
  return line;
}

// With the window top at 100 and height 400, a client height of 360 and the log top at 200, the
// result is 360 - 100 + 20 = 280.
int phLogFitHeight(const CRect& window, const CRect& clientScreen, const CRect& logScreen) {
  const int height = clientScreen.Height() - (logScreen.top - window.top) + (window.Height() - clientScreen.Height()) / 2;
  return height > 0 ? height : 0;
}

void phFitLog(CWnd& window, CEdit& log) {
  if (!log.GetSafeHwnd()) return;
  CRect frame, client, logRect;
  window.GetWindowRect(&frame);
  window.GetClientRect(&client);
  window.ClientToScreen(&client);
  log.GetWindowRect(&logRect);
  // Must run while logRect is still in screen coordinates; the conversion below is for MoveWindow,
  // which takes client ones.
  const int height = phLogFitHeight(frame, client, logRect);
  window.ScreenToClient(&logRect);
  const int width = client.Width() - 25;
  log.MoveWindow(logRect.left, logRect.top, width > 0 ? width : 0, height);
}
