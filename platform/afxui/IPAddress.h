// The IP address control: four fields of 0 to 255 separated by dots, each one empty until
// filled in. Its window text is the dotted address ("10.0.0.7"; an empty field gives nothing
// between its dots); typing into a field sends EN_CHANGE to the dialog.
#pragma once

#include "afxui/Wnd.h"

class CIPAddressCtrl : public CWnd {
  DECLARE_DYNAMIC(CIPAddressCtrl)
 public:
  // The four fields in order (an empty one reads 0); the number of fields filled in.
  int GetAddress(BYTE& field0, BYTE& field1, BYTE& field2, BYTE& field3) const;
  // The fields as one value, field 0 in the highest byte; the number of fields filled in.
  int GetAddress(DWORD& address) const;
  // Fills all four fields.
  void SetAddress(BYTE field0, BYTE field1, BYTE field2, BYTE field3);
  void SetAddress(DWORD address);
  // Empties all four fields.
  void ClearAddress();
  // True when no field is filled in.
  BOOL IsBlank() const;
};
