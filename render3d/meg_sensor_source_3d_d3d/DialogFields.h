// Field exchange steps the 3D views' settings dialogs share.
#pragma once

#include "afxui/Controls.h"
#include "afxui/DataExchange.h"

namespace dlgfields {

// A 64-bit integer field through the integer exchange; the value changes only when the
// dialog's fields are read.
template <class Int>
void exchangeInt64(CDataExchange* pDX, int id, Int& value) {
  long long v = value;
  DDX_Text(pDX, id, v);
  if (pDX->m_bSaveAndValidate) value = v;
}

// The change an up-down arrow asks for.
inline int deltaOf(NMHDR* header) { return reinterpret_cast<NMUPDOWN*>(header)->iDelta; }

}  // namespace dlgfields
