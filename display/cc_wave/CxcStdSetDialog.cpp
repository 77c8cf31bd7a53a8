// The shared part of the link maps' standard settings dialogs: template, data exchange, bars,
// texts and the command routing by each dialog's ids.
#include "display/cc_wave/CxcStdSetDialog.h"

#include "afx/MessageBox.h"
#include "display/wave2d/RangeScrollBars.h"

#include <algorithm>
#include <cmath>

// Carries a standard settings dialog from its opening to Exit, while the derived class decides
// what the settings mean. Settings travel two ways: reload brings the view's values into the
// dialog fields, and store hands the fields back to the view. OnCommand turns button and list
// events into those calls plus repaint, and OnHScroll passes bar movement to scrollLimit. The
// control ids are held by reference, so the table given to the constructor must outlive the
// dialog.
IMPLEMENT_DYNAMIC(CCxcStdSetDialog, CDialogEx)

BEGIN_MESSAGE_MAP(CCxcStdSetDialog, CDialogEx)
  ON_WM_HSCROLL()
END_MESSAGE_MAP()

CCxcStdSetDialog::CCxcStdSetDialog(const Ids& ids, CWnd* parent) : CDialogEx(ids.dialog, parent), ids_(ids) {}

afxui::DialogTemplate CCxcStdSetDialog::dialogTemplate(const Ids& ids, const char* caption) {
  using afxui::Control;
  // The radio captions below are tied to the order of ids.scales, and that index is what
  // colourScale holds: index 3 is "512". WS_GROUP on the first radio and on Refresh marks where
  // the radio group begins and ends.
  const int* s = ids.scales;
  return {
      .id = ids.dialog,
      .caption = caption,
      .cx = 240,
      .cy = 150,
      .fontName = "MS Shell Dlg",
      .fontSize = 8,
      .style = WS_POPUP | WS_CAPTION | WS_SYSMENU,
      .controls = {
          {ids.polarity, Control::CheckBox, "Polarity View", 7, 7, 60, 10},
          {ids.classBox, Control::DropDownList, "", 80, 5, 70, 60},
          {ids.lowText, Control::Text, "Select Min", 7, 26, 200, 8},
          {ids.lowBar, Control::ScrollBar, "", 7, 38, 220, 10},
          {ids.highText, Control::Text, "Select Max", 7, 54, 200, 8},
          {ids.highBar, Control::ScrollBar, "", 7, 66, 220, 10},
          {IDC_STATIC, Control::GroupBox, "Color Scale", 7, 82, 226, 24},
          {s[0], Control::RadioButton, "1", 12, 92, 24, 10, WS_GROUP},
          {s[1], Control::RadioButton, "2", 42, 92, 24, 10},
          {s[2], Control::RadioButton, "256", 72, 92, 30, 10},
          {s[3], Control::RadioButton, "512", 108, 92, 30, 10},
          {s[4], Control::RadioButton, "768", 144, 92, 30, 10},
          {s[5], Control::RadioButton, "1024", 180, 92, 34, 10},
          {ids.refresh, Control::PushButton, "Refresh", 7, 126, 44, 14, WS_GROUP},
          {ids.update, Control::PushButton, "Update", 57, 126, 44, 14},
          {ids.apply, Control::PushButton, "Apply", 107, 126, 44, 14},
          {IDOK, Control::DefPushButton, "Exit", 183, 126, 50, 14},
      }};
}

void CCxcStdSetDialog::DoDataExchange(CDataExchange* pDX) {
  CDialogEx::DoDataExchange(pDX);
  DDX_Control(pDX, ids_.lowBar, lowBar);
  DDX_Control(pDX, ids_.highBar, highBar);
  DDX_Control(pDX, ids_.classBox, classBox);
  DDX_Check(pDX, ids_.polarity, polarityView);
  DDX_Text(pDX, ids_.lowText, lowText);
  DDX_Text(pDX, ids_.highText, highText);
  // The radio ids are not in value order: one check each.
  for (int i = 0; i < 6; ++i) {
    // On a save DDX_Check overwrites this start value with the button's state. With colourScale 1
    // and "512" picked, the pass i = 3 gets 1 back and colourScale becomes 3. If no radio is set,
    // the old value stays.
    int checked = colourScale == i ? 1 : 0;
    DDX_Check(pDX, ids_.scales[i], checked);
    if (pDX->m_bSaveAndValidate && checked) colourScale = i;
  }
}

BOOL CCxcStdSetDialog::OnInitDialog() {
  CDialogEx::OnInitDialog();
  for (const char* name : {"Active", "Control", "Results"}) classBox.AddString(CString(name));
  classBox.SetCurSel(std::clamp(shownClass(), 0, 2));
  rangebars::initBar(lowBar);
  rangebars::initBar(highBar);
  // Runs after the class box and bars are set up, because a reload may place the thumbs;
  // UpdateData then puts the loaded fields on screen.
  reload();
  UpdateData(FALSE);
  return TRUE;
}

bool CCxcStdSetDialog::fitLimits(double lo, double hi, double& low, double& high) {
  // Written as a negated test so that a NaN limit is refused along with an empty or reversed
  // range. On refusal low, high and fitRange keep their values.
  if (!(hi - lo > 0.0)) {
    AfxMessageBox(CString("Cxc data range error!"));
    return false;
  }
  rangebars::firstSelection(lo, hi, low, high);
  fitRange = 0;
  return true;
}

int CCxcStdSetDialog::scrolledTo(bool low, UINT code, UINT pos) {
  return rangebars::scrolledPosition(low ? lowBar : highBar, code, pos);
}

// The extra tenth leaves room above hi: for hi = 2 the step is 2.2 / 1024, about 0.00215, and a
// limit equal to hi sits near position 931 of 1024.
double CCxcStdSetDialog::barStep(double hi) { return std::fabs(1.1 * hi) / kBarMax; }

void CCxcStdSetDialog::showLimits(double lo, double hi, double low, double high) {
  lowText.Format("select low:%0.3f->%0.3f", lo, low);
  highText.Format("select high:%0.3f->%0.3f", high, hi);
}

void CCxcStdSetDialog::placeBars(double hi, double low, double high) {
  const double step = barStep(hi);
  // Guards the divisions below. A hi smaller than about 0.00009 in size, or a NaN, leaves the
  // thumbs where they are.
  if (!(std::fabs(step) > 1e-7)) return;
  if (lowBar.GetSafeHwnd()) lowBar.SetScrollPos(rangebars::barPosition(std::fabs(low) / step));
  if (highBar.GetSafeHwnd()) highBar.SetScrollPos(rangebars::barPosition(std::fabs(high) / step));
}

void CCxcStdSetDialog::showScrolled(bool low, double lo, double hi, double value) {
  if (low)
    lowText.Format("Select Low:%0.3f->%0.3f", lo, value);
  else
    highText.Format("Select High: %0.3f->%0.3f", value, hi);
}

void CCxcStdSetDialog::OnHScroll(UINT code, UINT pos, CScrollBar* bar) {
  // The bar may arrive as another wrapper object for the same window, so the handle is compared as
  // well as the address. A null bar matches neither limit.
  const HWND hwnd = bar ? bar->GetSafeHwnd() : nullptr;
  if (bar == &lowBar || (hwnd && hwnd == lowBar.GetSafeHwnd()))
    scrollLimit(true, code, pos);
  else if (bar == &highBar || (hwnd && hwnd == highBar.GetSafeHwnd()))
    scrollLimit(false, code, pos);
  CDialogEx::OnHScroll(code, pos, bar);
}

void CCxcStdSetDialog::chooseClass() {
  if (IsWindowVisible()) UpdateData(TRUE);
  const int selection = classBox.GetCurSel();
  // GetCurSel is negative when nothing is selected, and takeClass must not get such an index.
  if (classBox.GetCount() <= 0 || selection < 0) return;
  if (!takeClass(selection)) AfxMessageBox(CString("No Cxc Data for this class!?"));
}

BOOL CCxcStdSetDialog::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam);
  const UINT code = HIWORD(wParam);
  if (code == CBN_SELCHANGE && id == ids_.classBox) {
    chooseClass();
    return TRUE;
  }
  if (code == BN_CLICKED) {
    // Polarity and colour scale take effect at once, whereas Refresh below repaints without
    // storing and Apply stores without asking for a repaint here.
    if (id == ids_.polarity || std::find(std::begin(ids_.scales), std::end(ids_.scales), id) != std::end(ids_.scales)) {
      store();
      repaint();
      return TRUE;
    }
    if (id == ids_.refresh) {
      repaint();
      return TRUE;
    }
    if (id == ids_.update) {
      reload();
      repaint();
      return TRUE;
    }
    if (id == ids_.apply) {
      store();
      return TRUE;
    }
  }
  return CDialogEx::OnCommand(wParam, lParam);
}

void CCxcStdSetDialog::OnOK() {
  // Stored before the base class ends the dialog. The result is not looked at, so the dialog
  // closes even if store returns 0.
  store();
  CDialogEx::OnOK();
}
