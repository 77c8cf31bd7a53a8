// CDlgAiMarkDiagnosis: the modeless dialog that browses and edits the dataset's AI
// wave-to-disease marker classes and their points; choosing a point makes the program's views
// jump to its trial and sample. The analyser makes it on first show and keeps it.
#pragma once

#include "afx/Types.h"
#include "afxui/afxui.h"

class CArrayMEDataSetqv;

class CDlgAiMarkDiagnosis : public CDialogEx {
  DECLARE_DYNAMIC(CDlgAiMarkDiagnosis)
 public:
  enum { IDD = 3098 };
  explicit CDlgAiMarkDiagnosis(CWnd* parent = nullptr);
  ~CDlgAiMarkDiagnosis() override;

  // The dataset's AI marker classes and the current class's points into the lists; 0 (lists
  // emptied) without dataset list, dataset or while the marker kind is not 7.
  int updateDlg();

  CArrayMEDataSetqv* datasets = nullptr;  // not owned
  CWnd* parentWnd = nullptr;
  int (*jumpCallback)(int, int, INT64, bool) = nullptr;
};
