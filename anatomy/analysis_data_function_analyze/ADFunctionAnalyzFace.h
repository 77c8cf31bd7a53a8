// CADFunctionAnalyzFace and CADFunctionAnalyzFaceqv: the facade of the functional MRI dialogs.
// It owns the "Selector" and "fMRI Process" dialogs, made on first use and reused.
#pragma once

#include "afx/Collections.h"

class CDlgList3AnaDatItm;
class CDlgfMRIProcess;
class CWnd;

class CADFunctionAnalyzFace {
 public:
  CADFunctionAnalyzFace() = default;
  // A copy makes dialogs of its own when it needs them: the dialogs belong to one facade.
  CADFunctionAnalyzFace(const CADFunctionAnalyzFace&) : CADFunctionAnalyzFace() {}
  CADFunctionAnalyzFace& operator=(const CADFunctionAnalyzFace&) { return *this; }
  // Destroys the fMRI dialog, then the selector.
  virtual ~CADFunctionAnalyzFace();

  // Shows the selector bound to the items, the window and the tag, and fills its list; 0 for a
  // null item list (nothing is shown) or when the window cannot be made, else 1.
  int showAnaDataListDlg(CPtrArray* items, CWnd* notify, int* tag);
  // Shows the fMRI dialog bound to the items (elements 0 and 1 become its inputs), the facade,
  // the window and the tag, and refreshes its lists; 0 for a null item list or when the window
  // cannot be made, else 1.
  int showfMriProcxDlg(CPtrArray* items, CWnd* notify, int* tag);

  CDlgList3AnaDatItm* m_pDlgList3AnaDatItm = nullptr;  // owned
  CDlgfMRIProcess* m_pDlgfMRIProcess = nullptr;        // owned
};

class CADFunctionAnalyzFaceqv : public CADFunctionAnalyzFace {
 public:
  CADFunctionAnalyzFaceqv() = default;
  ~CADFunctionAnalyzFaceqv() override = default;
};
