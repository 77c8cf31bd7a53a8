// The steps the modeless settings dialogs of the processing runs take alike.
#include "ui/SettingsDialogParts.h"

#include "afx/MessageBox.h"
#include "afxui/DC.h"
#include "afxui/WndClass.h"

#include <algorithm>
#include <memory>
#include <new>

namespace settingsparts {

BOOL exchange(CWnd& dialog, bool& exchanging, BOOL saveAndValidate) {
  // The earlier value is kept and put back instead of false, so an exchange nested in another
  // leaves the flag set until the outer one has finished.
  const bool outer = exchanging;
  exchanging = true;
  const BOOL ok = dialog.UpdateData(saveAndValidate);
  exchanging = outer;
  return ok;
}

void widenDroppedList(CComboBox& box) {
  CClientDC dc(&box);
  // Text is measured in the font selected into the context, so the box's own font goes in first,
  // and the old one must be back before the context is destroyed.
  CFont* old = dc.SelectObject(box.GetFont());
  TEXTMETRIC metrics;
  dc.GetTextMetrics(&metrics);
  int widest = 0;
  for (int i = 0; i < box.GetCount(); ++i) {
    CString text;
    box.GetLBText(i, text);
    widest = std::max(widest, static_cast<int>(dc.GetTextExtent(text).cx));
  }
  dc.SelectObject(old);
  // With a widest text of 120, an average character of 6 and a horizontal extent of 100, the list
  // gets 126 plus the two edges and the scroll bar.
  const int width = std::max(static_cast<int>(box.GetHorizontalExtent()), widest + metrics.tmAveCharWidth) +
                    2 * GetSystemMetrics(SM_CXEDGE) + GetSystemMetrics(SM_CXVSCROLL);
  box.SetDroppedWidth(static_cast<UINT>(width));
}

bool postText(HWND window, UINT message, const CString& text) {
  if (!window) return false;
  auto* copy = new (std::nothrow) CString(text);
  if (!copy) return false;
  // Once posted, the copy belongs to the receiver and must not be touched here; only a failed post
  // leaves it to be deleted below.
  if (::PostMessage(window, message, 0, reinterpret_cast<LPARAM>(copy))) return true;
  delete copy;
  return false;
}

void showPostedCaption(CWnd& window, LPARAM text) {
  // Owning the pointer from the start frees the text on return, after the caption is set; a null
  // lParam leaves the caption as it is.
  std::unique_ptr<CString> caption(reinterpret_cast<CString*>(text));
  if (caption) window.SetWindowText(*caption);
}

void enableInputs(CDialog& dialog, bool enable, CWnd& stop, std::initializer_list<int> untouched) {
  for (const afxui::DialogControl& c : dialog.dialogTemplate()->controls) {
    // The stop button is left out here because it gets the opposite state after the loop.
    if (c.id == IDC_STATIC || c.id == stop.GetDlgCtrlID()) continue;
    if (std::find(untouched.begin(), untouched.end(), c.id) != untouched.end()) continue;
    if (CWnd* w = dialog.GetDlgItem(c.id)) w->EnableWindow(enable ? TRUE : FALSE);
  }
  stop.EnableWindow(enable ? FALSE : TRUE);
}

// Although s is const, its reference members write the corrected sizes straight into the caller's
// variables, also when the run is refused.
int checkWindowSettings(const WindowSettings& s, bool sliding) {
  if (s.activeCount < 0) {
    s.activeCount = 1;
    AfxMessageBox("The data size must be larger than 0!?");
    return 0;
  }
  if (s.control && s.controlCount <= 0) {
    s.controlCount = 1;
    AfxMessageBox("The data size in control section must be larger than 0!?");
    return 0;
  }
  if (s.window < 0) {
    s.window = 1;
    AfxMessageBox("The size of window must be larger than 1!?");
    return 0;
  }
  if (s.activeCount < s.window) {
    s.window = s.activeCount;
    AfxMessageBox("The size of window cannot larger than data size!?");
    return 0;
  }
  if (sliding) {
    if (s.window < 2) {
      AfxMessageBox("Cxc Window must be larger than 1 and smaller than the data size!?");
      return 0;
    }
    if (s.step <= 0 || s.step > s.window) {
      AfxMessageBox("Cxc step must be larger than 0 and smaller than window size!");
      return 0;
    }
    // The checks above keep step above 0 and window within activeCount, so the division is valid
    // and gives at least one slice. 105 samples with window 20 and step 10 give 85 / 10 + 1 = 9
    // slices; the last 5 samples fill no further step.
    s.slices = (s.activeCount - s.window) / s.step + 1;
    if (s.slices <= 0 || s.slices > s.activeLast - s.activeFirst + 1) AfxMessageBox("Cxc Slice size error?!");
  } else if (s.window != 1) {
    // Unlike the refusals above, this correction lets the run go on: the user is told and the
    // result is still 1.
    s.window = 1;
    AfxMessageBox("The window size is always 1 Unless Covariance/correlation operation selected !?\n");
  }
  return 1;
}

}  // namespace settingsparts
