// CDlgMedicalReportSetup: the report setup window, which holds the report document: mode,
// title and footnote, report templates and samples, the text and image lists, the page viewer
// and the page state; with the report archive (the .MRT file).
#pragma once

#include "afxui/Dialog.h"
#include "afxui/Print.h"
#include "records/medimage_report/ListBoxImageqv.h"
#include "records/medimage_report/ListBoxTextqv.h"
#include "records/medimage_report/ReportTemplate.h"
#include "records/medimage_report/StatMedicalReportViewer.h"

#include <memory>
#include <vector>

class CDavAredar2DFaceqv;
class CBioAnaDataView2Dfaceqv;

inline constexpr UINT IDD_DLG_MEDICAL_REPORT_SETUP = 3023;

class CDlgMedicalReportSetup : public CDialogEx {
  DECLARE_DYNAMIC(CDlgMedicalReportSetup)
 public:
  CDlgMedicalReportSetup();
  ~CDlgMedicalReportSetup() override;

  INT32 m_nMode = 1;  // 1 edit, 2 design
  CString m_strFootnote;
  CString m_strTitle;
  std::vector<std::unique_ptr<CReportTemplate>> m_templates;
  int m_nCurrentTemplate = -1;
  std::vector<std::unique_ptr<CReportSample>> m_samples;
  int m_nCurrentSample = -1;
  CListBoxTextqv m_infoList;
  CListBoxTextqv m_sectionList;
  CListBoxTextqv m_signatureList;
  CListBoxImageqv m_imageList;
  CStatMedicalReportViewerqv m_viewer;
  CPrintInfo m_pageState;
  CDavAredar2DFaceqv* m_pMedimageRecordFace = nullptr;  // not owned
  CBioAnaDataView2Dfaceqv* m_pPendingImage = nullptr;   // not owned

  // Paper size and margins from a template's inches at the report's 96 pixels per inch.
  void applyPageGeometry(const CReportTemplate& t);
  // A template named "MUser" holding the current report's design.
  std::unique_ptr<CReportTemplate> makeUserTemplate() const;

  // The report archive. Loading reads into a new report and takes it over only when the whole
  // archive was read; 1 on success, 0 (after the message) for a refused or damaged one.
  int serializeReport(CArchive& ar);
  int serialize_2004_01_01(CArchive& ar);
  static constexpr INT32 kVersion = 20040101;

  // The .MRT file: written through a temporary file renamed over the target, readable by the
  // owner only; read whole or not at all. 1 on success.
  int saveReportFile(const CString& path);
  int loadReportFile(const CString& path);

 private:
  // Moves what a loaded report holds into this one (the loaded template is appended).
  void takeContentFrom(CDlgMedicalReportSetup& loaded);
  void connect();
};
