// CDlgDicomInspector: a read-only window listing one DICOM file's tags (tag, VR, name, value).
#pragma once

#include "afxui/Controls.h"
#include "afxui/Dialog.h"

#include "outside/mri_reader/DicomTags.h"

#include <vector>

class CDlgDicomInspector : public CDialogEx {
 public:
  enum { IDC_DICOM_FILE = 1001, IDC_DICOM_TAGS = 1002 };

  CDlgDicomInspector(const CString& path, std::vector<mri::DicomTagRow> rows, CWnd* parent = nullptr);

  CListCtrl tagList;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;

 private:
  CString m_path;
  std::vector<mri::DicomTagRow> m_rows;
};
