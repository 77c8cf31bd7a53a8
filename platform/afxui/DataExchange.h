// Dialog data exchange and validation (DDX_/DDV_) with MFC's texts and behaviour: numbers in
// the C locale, doubles shown with the digits they need (realFieldText), a field that does not
// parse gives MFC's standard message, takes the focus and stops the exchange (fields exchanged
// before it keep their new values; UpdateData returns FALSE).
#pragma once

#include "afx/String.h"
#include "afxui/Wnd.h"

namespace afxui {
// The text of a number field: "%.*g" with `digits` when that gives the value back exactly (a
// value typed or a round one), else the value of a computation with six significant digits
// (more for large values, so that three decimals remain). A field whose text is still the one
// shown keeps its value when read back, so nothing stored changes by being shown.
CString realFieldText(double value, int digits);
}  // namespace afxui

class CDataExchange {
 public:
  CDataExchange(CWnd* dialog, BOOL saveAndValidate) : m_bSaveAndValidate(saveAndValidate), m_pDlgWnd(dialog) {}

  BOOL m_bSaveAndValidate;  // TRUE: controls -> members
  CWnd* m_pDlgWnd;
  int m_idLastControl = 0;
  BOOL m_bEditLastControl = FALSE;

  // The control of an id (remembered as the field a later failure refers to); a missing control
  // is reported on stderr and ends the exchange like a failed field.
  HWND PrepareCtrl(int id);
  HWND PrepareEditCtrl(int id);
  // Puts the focus on the last prepared control and ends the exchange (UpdateData gives FALSE).
  [[noreturn]] void Fail();
};

void DDX_Text(CDataExchange* pDX, int id, CString& value);
void DDX_Text(CDataExchange* pDX, int id, int& value);            // "Please enter an integer."
void DDX_Text(CDataExchange* pDX, int id, UINT& value);           // "Please enter a positive integer."
void DDX_Text(CDataExchange* pDX, int id, long long& value);      // "Please enter an integer."
void DDX_Text(CDataExchange* pDX, int id, unsigned long long& value);
void DDX_Text(CDataExchange* pDX, int id, short& value);
void DDX_Text(CDataExchange* pDX, int id, BYTE& value);           // "Please enter an integer between 0 and 255."
void DDX_Text(CDataExchange* pDX, int id, double& value);         // "Please enter a number."
void DDX_Text(CDataExchange* pDX, int id, float& value);
void DDX_Check(CDataExchange* pDX, int id, int& value);
void DDX_Radio(CDataExchange* pDX, int firstId, int& value);      // index in the group, -1 none
void DDX_CBIndex(CDataExchange* pDX, int id, int& index);
void DDX_CBString(CDataExchange* pDX, int id, CString& value);
void DDX_CBStringExact(CDataExchange* pDX, int id, CString& value);
void DDX_LBIndex(CDataExchange* pDX, int id, int& index);
void DDX_LBString(CDataExchange* pDX, int id, CString& value);
void DDX_Slider(CDataExchange* pDX, int id, int& value);
// Binds a control object (CComboBox, CListCtrl...) to the dialog's control the first time.
void DDX_Control(CDataExchange* pDX, int id, CWnd& control);

// Validation after the DDX of the same field (only when saving).
void DDV_MinMaxInt(CDataExchange* pDX, int value, int minVal, int maxVal);
void DDV_MinMaxUInt(CDataExchange* pDX, UINT value, UINT minVal, UINT maxVal);
void DDV_MinMaxLong(CDataExchange* pDX, long value, long minVal, long maxVal);
void DDV_MinMaxLongLong(CDataExchange* pDX, long long value, long long minVal, long long maxVal);
void DDV_MinMaxULongLong(CDataExchange* pDX, unsigned long long value, unsigned long long minVal,
                         unsigned long long maxVal);
void DDV_MinMaxShort(CDataExchange* pDX, short value, short minVal, short maxVal);
void DDV_MinMaxByte(CDataExchange* pDX, BYTE value, BYTE minVal, BYTE maxVal);
void DDV_MinMaxDouble(CDataExchange* pDX, const double& value, double minVal, double maxVal);
void DDV_MinMaxFloat(CDataExchange* pDX, const float& value, float minVal, float maxVal);
// "Please enter no more than %1 characters."; when loading it limits the edit's length.
void DDV_MaxChars(CDataExchange* pDX, const CString& value, int maxChars);
