// DDX/DDV and CWnd::UpdateData with MFC's standard messages and failure handling.
#include "afxui/DataExchange.h"

#include "afxui/Controls.h"
#include "afxui/detail/WindowImpl.h"

#include "afx/MessageBox.h"

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdio>

namespace {

// Thrown by CDataExchange::Fail and caught by UpdateData (MFC's CUserException).
struct ExchangeFailure {};

// The %1 and %2 marks are filled in by formatString2; the kParse texts have none and are shown as
// they stand.
const char* const kParseInt = "Please enter an integer.";
const char* const kParseUInt = "Please enter a positive integer.";
const char* const kParseReal = "Please enter a number.";
const char* const kParseByte = "Please enter an integer between 0 and 255.";
const char* const kIntRange = "Please enter an integer between %1 and %2.";
const char* const kRealRange = "Please enter a number between %1 and %2.";
const char* const kMaxChars = "Please enter no more than %1 characters.";

// The message comes first because Fail throws: nothing after it would run. Callers rely on this
// function not returning, so the assignment that follows a failed check is never reached and the
// member keeps its old value.
void failWith(CDataExchange* pDX, const CString& message) {
  AfxMessageBox(message, MB_ICONEXCLAMATION);
  pDX->Fail();
}

// The marks are replaced one after the other, so a "%2" inside a would be replaced too. The
// callers pass formatted numbers, or an empty b for a pattern without %2.
CString formatString2(const char* pattern, const CString& a, const CString& b) {
  CString s(pattern);
  s.Replace(CString("%1"), a);
  s.Replace(CString("%2"), b);
  return s;
}

CWnd* controlOf(HWND h) { return CWnd::FromHandle(h); }

// Win32's AfxSetWindowText: only a changed text is written, so no needless EN_CHANGE.
void setTextIfChanged(HWND h, const CString& text) {
  CWnd* w = controlOf(h);
  if (!w) return;
  CString current;
  w->GetWindowText(current);
  if (current != text) w->SetWindowText(text);
}

// A handle without a window object reads as an empty text.
CString textOf(HWND h) {
  CString s;
  if (CWnd* w = controlOf(h)) w->GetWindowText(s);
  return s;
}

// Integers of every signed width go through long long, so one parser and one format serve them
// all, and lo and hi carry the limits of T. On saving, the range is checked before the cast: 40000
// in a short field exceeds SHRT_MAX and gives the same message as text that does not parse,
// instead of being cut to 16 bits.
template <class T>
void signedText(CDataExchange* pDX, int id, T& value, long long lo, long long hi, const char* message, const char* format) {
  HWND h = pDX->PrepareEditCtrl(id);
  if (pDX->m_bSaveAndValidate) {
    long long v = 0;
    if (!afx::parseInt64(textOf(h), v) || v < lo || v > hi) failWith(pDX, CString(message));
    value = static_cast<T>(v);
  } else {
    CString s;
    s.Format(format, static_cast<long long>(value));
    setTextIfChanged(h, s);
  }
}

// The counterpart of signedText for unsigned types. Only an upper bound is needed: 256 in a BYTE
// field parses but exceeds hi = 255, so it fails before the cast could turn it into 0.
template <class T>
void unsignedText(CDataExchange* pDX, int id, T& value, unsigned long long hi, const char* message) {
  HWND h = pDX->PrepareEditCtrl(id);
  if (pDX->m_bSaveAndValidate) {
    unsigned long long v = 0;
    if (!afx::parseUInt64(textOf(h), v) || v > hi) failWith(pDX, CString(message));
    value = static_cast<T>(v);
  } else {
    CString s;
    s.Format("%llu", static_cast<unsigned long long>(value));
    setTextIfChanged(h, s);
  }
}

template <class T>
void realText(CDataExchange* pDX, int id, T& value, int digits) {
  HWND h = pDX->PrepareEditCtrl(id);
  // The window record remembers the number last shown and its text. With it a rounded display does
  // not damage the value: 1.0/3 is shown as 0.333333, and saving the untouched field returns the
  // full double rather than 0.333333.
  afxui::detail::WindowImpl* impl = afxui::detail::implOf(h);
  if (pDX->m_bSaveAndValidate) {
    const CString text = textOf(h);
    // A field left as it was shown gives back the value it showed, digits not shown included.
    if (impl && impl->numberShown && std::isfinite(impl->shownNumber) && text == impl->shownNumberText) {
      value = static_cast<T>(impl->shownNumber);
      return;
    }
    double v = 0;
    // Infinity and NaN parse with strtod but are no number a field can hold.
    if (!afx::parseDouble(text, v) || !std::isfinite(v) || !std::isfinite(static_cast<T>(v)))
      failWith(pDX, CString(kParseReal));
    // A typed value does not update the remembered pair; only the next load does. Until then,
    // typing the shown text again still gives back the remembered number.
    value = static_cast<T>(v);
  } else {
    const CString text = afxui::realFieldText(value, digits);
    // The text is written before the pair below is recorded, and both use the same string, so the
    // comparison on saving is an exact text match.
    setTextIfChanged(h, text);
    if (impl) {
      impl->numberShown = true;
      impl->shownNumber = static_cast<double>(value);
      impl->shownNumberText = text;
    }
  }
}

// Both bounds are inclusive. T must match the printf format, as lo and hi are passed to Format
// unconverted. With bounds 1 and 10, a value of 12 gives "Please enter an integer between 1 and
// 10."
template <class T>
void minMax(CDataExchange* pDX, T value, T lo, T hi, const char* format, const char* message) {
  if (!pDX->m_bSaveAndValidate || (value >= lo && value <= hi)) return;
  CString a, b;
  a.Format(format, lo);
  b.Format(format, hi);
  failWith(pDX, formatString2(message, a, b));
}

// The comparison is made in T, while the bounds are widened to double for "%.*g". The digits keep
// the message readable: a float bound of 0.1f is written with six digits as 0.1, not as
// 0.100000001490116. A NaN fails both comparisons and so counts as out of range.
template <class T>
void minMaxReal(CDataExchange* pDX, T value, T lo, T hi, int digits) {
  if (!pDX->m_bSaveAndValidate || (value >= lo && value <= hi)) return;
  CString a, b;
  a.Format("%.*g", digits, static_cast<double>(lo));
  b.Format("%.*g", digits, static_cast<double>(hi));
  failWith(pDX, formatString2(kRealRange, a, b));
}

}  // namespace

CString afxui::realFieldText(double value, int digits) {
  CString s;
  s.Format("%.*g", digits, value);
  double back = 0;
  // A value that these digits give back exactly (one typed, or a round one) shows as it is.
  if (!std::isfinite(value) || (afx::parseDouble(s, back) && back == value)) return s;
  // Others are the result of a computation (a time from a sampling rate, a third): six
  // significant digits, and three decimals at least for larger values.
  const double magnitude = std::fabs(value);
  // Digits before the decimal point, 0 for magnitudes below 1. For 12345.678901234567 the
  // logarithm is about 4.09, so whole is 5.
  const int whole = magnitude >= 1 ? static_cast<int>(std::floor(std::log10(magnitude))) + 1 : 0;
  // That example gets max(6, 5 + 3) = 8 digits and shows as 12345.679; 1.0/3 gets 6 and shows as
  // 0.333333. The upper limit is the caller's digits, which must be at least 1 for the clamp to be
  // valid.
  s.Format("%.*g", std::clamp(std::max(6, whole + 3), 1, digits), value);
  return s;
}

HWND CDataExchange::PrepareCtrl(int id) {
  CWnd* control = m_pDlgWnd ? m_pDlgWnd->GetDlgItem(id) : nullptr;
  if (!control) {
    std::fprintf(stderr, "[afxui] data exchange: the dialog has no control %d\n", id);
    // Thrown directly and not through Fail, since there is no control to focus and m_idLastControl
    // still names the field before.
    throw ExchangeFailure{};
  }
  m_idLastControl = id;
  // Cleared for each control, so that an edit prepared earlier does not make Fail treat a list or
  // button as a CEdit.
  m_bEditLastControl = FALSE;
  return control->m_hWnd;
}

HWND CDataExchange::PrepareEditCtrl(int id) {
  HWND h = PrepareCtrl(id);
  // Has to follow PrepareCtrl, which clears the flag.
  m_bEditLastControl = TRUE;
  return h;
}

void CDataExchange::Fail() {
  // Focus moves only on saving and only once a control has been prepared; an id of 0 means none
  // yet. For an edit field the whole text is selected, so typing replaces the rejected entry.
  if (m_bSaveAndValidate && m_pDlgWnd && m_idLastControl) {
    if (CWnd* control = m_pDlgWnd->GetDlgItem(m_idLastControl)) {
      control->SetFocus();
      if (m_bEditLastControl) static_cast<CEdit*>(control)->SetSel(0, -1);
    }
  }
  throw ExchangeFailure{};
}

// Runs DoDataExchange in one direction and turns an ExchangeFailure into FALSE; CDialog::OnOK then
// leaves the dialog open. Other exceptions pass through to the caller.
BOOL CWnd::UpdateData(BOOL saveAndValidate) {
  if (!m_hWnd) return FALSE;
  CDataExchange dx(this, saveAndValidate);
  // The controls' notifications to this window are dropped while values move (showing a value
  // must not run the change handlers that read the fields back).
  struct Lockout {
    HWND previous;
    // The previous window is saved and put back, so an UpdateData nested inside another restores
    // the outer lockout. The destructor does this on every way out, exceptions included, and
    // because the object lives outside the try block, the message box and focus change of a
    // failure also happen under the lockout.
    explicit Lockout(HWND h) : previous(afxui::detail::lockedOutNotifyWindow()) { afxui::detail::lockedOutNotifyWindow() = h; }
    ~Lockout() { afxui::detail::lockedOutNotifyWindow() = previous; }
  } lockout(m_hWnd);
  try {
    DoDataExchange(&dx);
  } catch (const ExchangeFailure&) {
    return FALSE;
  }
  return TRUE;
}

void CWnd::DoDataExchange(CDataExchange*) {}

void DDX_Text(CDataExchange* pDX, int id, CString& value) {
  HWND h = pDX->PrepareEditCtrl(id);
  if (pDX->m_bSaveAndValidate) value = textOf(h);
  else setTextIfChanged(h, value);
}

void DDX_Text(CDataExchange* pDX, int id, int& value) { signedText(pDX, id, value, INT_MIN, INT_MAX, kParseInt, "%lld"); }
void DDX_Text(CDataExchange* pDX, int id, UINT& value) { unsignedText(pDX, id, value, UINT_MAX, kParseUInt); }
void DDX_Text(CDataExchange* pDX, int id, long long& value) {
  signedText(pDX, id, value, LLONG_MIN, LLONG_MAX, kParseInt, "%lld");
}
void DDX_Text(CDataExchange* pDX, int id, unsigned long long& value) { unsignedText(pDX, id, value, ULLONG_MAX, kParseUInt); }
void DDX_Text(CDataExchange* pDX, int id, short& value) { signedText(pDX, id, value, SHRT_MIN, SHRT_MAX, kParseInt, "%lld"); }
void DDX_Text(CDataExchange* pDX, int id, BYTE& value) { unsignedText(pDX, id, value, 255, kParseByte); }
void DDX_Text(CDataExchange* pDX, int id, double& value) { realText(pDX, id, value, DBL_DIG); }
void DDX_Text(CDataExchange* pDX, int id, float& value) { realText(pDX, id, value, FLT_DIG); }

void DDX_Check(CDataExchange* pDX, int id, int& value) {
  // The cast is unchecked: the id must belong to a button. The other DDX functions for one kind of
  // control rely on their ids in the same way.
  auto* button = static_cast<CButton*>(controlOf(pDX->PrepareCtrl(id)));
  if (pDX->m_bSaveAndValidate) {
    value = button->GetCheck();
  } else {
    if (value < 0 || value > 2) value = BST_UNCHECKED;  // MFC treats other values as off
    button->SetCheck(value);
  }
}

void DDX_Radio(CDataExchange* pDX, int firstId, int& value) {
  HWND h = pDX->PrepareCtrl(firstId);
  std::vector<afxui::detail::WindowImpl*> group = afxui::detail::radioGroupOf(afxui::detail::implOf(h));
  // The group starts at the first button; buttons before it in the same group do not count.
  auto start = std::find_if(group.begin(), group.end(), [h](auto* w) { return w->handle == h; });
  // Reached when firstId is no radio button or has no group; value is then left alone in both
  // directions.
  if (start == group.end()) return;
  // Set only after the group is found, so -1 means that no button from the first one on is
  // checked. With the third button checked, the loop gives 2.
  if (pDX->m_bSaveAndValidate) value = -1;
  int index = 0;
  for (auto it = start; it != group.end(); ++it, ++index) {
    auto* button = static_cast<CButton*>(afxui::detail::wrapperOf(*it));
    if (pDX->m_bSaveAndValidate) {
      if (button->GetCheck() == BST_CHECKED) value = index;
    } else {
      // Every button is written, so -1 or an index past the end clears the whole group.
      button->SetCheck(index == value ? BST_CHECKED : BST_UNCHECKED);
    }
  }
}

void DDX_CBIndex(CDataExchange* pDX, int id, int& index) {
  auto* combo = static_cast<CComboBox*>(controlOf(pDX->PrepareCtrl(id)));
  if (pDX->m_bSaveAndValidate) index = combo->GetCurSel();
  else combo->SetCurSel(index);
}

void DDX_CBString(CDataExchange* pDX, int id, CString& value) {
  HWND h = pDX->PrepareCtrl(id);
  auto* combo = static_cast<CComboBox*>(controlOf(h));
  if (pDX->m_bSaveAndValidate) {
    combo->GetWindowText(value);
  } else if (combo->SelectString(-1, value) == CB_ERR) {
    setTextIfChanged(h, value);  // ignored by a drop-down list
  }
}

void DDX_CBStringExact(CDataExchange* pDX, int id, CString& value) {
  HWND h = pDX->PrepareCtrl(id);
  auto* combo = static_cast<CComboBox*>(controlOf(h));
  if (pDX->m_bSaveAndValidate) {
    // The text is read rather than the selection, so an entry typed into an editable combo box is
    // saved as well.
    combo->GetWindowText(value);
  } else if (!value.IsEmpty()) {
    int i = combo->FindStringExact(-1, value);
    if (i < 0) setTextIfChanged(h, value);
    else combo->SetCurSel(i);
  }
}

void DDX_LBIndex(CDataExchange* pDX, int id, int& index) {
  auto* list = static_cast<CListBox*>(controlOf(pDX->PrepareCtrl(id)));
  if (pDX->m_bSaveAndValidate) index = list->GetCurSel();
  else list->SetCurSel(index);
}

void DDX_LBString(CDataExchange* pDX, int id, CString& value) {
  auto* list = static_cast<CListBox*>(controlOf(pDX->PrepareCtrl(id)));
  if (pDX->m_bSaveAndValidate) {
    int i = list->GetCurSel();
    if (i >= 0) list->GetText(i, value);
    else value.Empty();
  } else if (list->SelectString(-1, value) == LB_ERR) {
    list->SetCurSel(-1);
  }
}

void DDX_Slider(CDataExchange* pDX, int id, int& value) {
  auto* slider = static_cast<CSliderCtrl*>(controlOf(pDX->PrepareCtrl(id)));
  if (pDX->m_bSaveAndValidate) value = slider->GetPos();
  else slider->SetPos(value);
}

void DDX_Control(CDataExchange* pDX, int id, CWnd& control) {
  // DoDataExchange runs on every UpdateData, but binding happens once. This early return also
  // leaves m_idLastControl at the field before, so a DDV call belongs after the DDX of its value,
  // not after this.
  if (control.m_hWnd) return;
  HWND h = pDX->PrepareCtrl(id);
  if (!control.SubclassWindow(h)) {
    std::fprintf(stderr, "[afxui] data exchange: control %d is bound to another object already\n", id);
    throw ExchangeFailure{};
  }
}

void DDV_MinMaxInt(CDataExchange* pDX, int value, int minVal, int maxVal) {
  minMax(pDX, value, minVal, maxVal, "%d", kIntRange);
}
void DDV_MinMaxUInt(CDataExchange* pDX, UINT value, UINT minVal, UINT maxVal) {
  minMax(pDX, value, minVal, maxVal, "%u", kIntRange);
}
void DDV_MinMaxLong(CDataExchange* pDX, long value, long minVal, long maxVal) {
  minMax(pDX, value, minVal, maxVal, "%ld", kIntRange);
}
void DDV_MinMaxLongLong(CDataExchange* pDX, long long value, long long minVal, long long maxVal) {
  minMax(pDX, value, minVal, maxVal, "%lld", kIntRange);
}
void DDV_MinMaxULongLong(CDataExchange* pDX, unsigned long long value, unsigned long long minVal,
                         unsigned long long maxVal) {
  minMax(pDX, value, minVal, maxVal, "%llu", kIntRange);
}
void DDV_MinMaxShort(CDataExchange* pDX, short value, short minVal, short maxVal) {
  // Short and BYTE values are widened so that T matches the "%d" and "%u" formats.
  minMax(pDX, static_cast<int>(value), static_cast<int>(minVal), static_cast<int>(maxVal), "%d", kIntRange);
}
void DDV_MinMaxByte(CDataExchange* pDX, BYTE value, BYTE minVal, BYTE maxVal) {
  minMax(pDX, static_cast<UINT>(value), static_cast<UINT>(minVal), static_cast<UINT>(maxVal), "%u", kIntRange);
}
void DDV_MinMaxDouble(CDataExchange* pDX, const double& value, double minVal, double maxVal) {
  minMaxReal(pDX, value, minVal, maxVal, DBL_DIG);
}
void DDV_MinMaxFloat(CDataExchange* pDX, const float& value, float minVal, float maxVal) {
  minMaxReal(pDX, value, minVal, maxVal, FLT_DIG);
}

// The control is the last one prepared, so this must directly follow the DDX of the same field. On
// saving, a text of exactly maxChars passes. On loading, an edit or combo box gets the limit and
// other controls are left alone.
void DDV_MaxChars(CDataExchange* pDX, const CString& value, int maxChars) {
  if (pDX->m_bSaveAndValidate) {
    if (value.GetLength() <= maxChars) return;
    CString n;
    n.Format("%d", maxChars);
    failWith(pDX, formatString2(kMaxChars, n, CString()));
  } else if (pDX->m_idLastControl && pDX->m_pDlgWnd) {
    CWnd* control = pDX->m_pDlgWnd->GetDlgItem(pDX->m_idLastControl);
    if (auto* edit = DYNAMIC_DOWNCAST(CEdit, control)) edit->SetLimitText(static_cast<UINT>(maxChars));
    else if (auto* combo = DYNAMIC_DOWNCAST(CComboBox, control)) combo->LimitText(maxChars);
  }
}
