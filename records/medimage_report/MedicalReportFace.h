// CMedicalReportFace to CMedicalReportFaceqv: the report library's facade. It owns the report
// setup window (made on first need, hidden), fills it, draws and prints its pages and stores
// it in a caller's archive.
#pragma once

#include "afx/Geometry.h"
#include "afx/String.h"
#include "afx/Types.h"

class CArchive;
class CDC;
class CPrintInfo;
class CWnd;
class CDlgMedicalReportSetup;
class CDavAredar2DFaceqv;
class CPatientRecordFaceqv;
class CBioAnaDataView2Dfaceqv;
struct PATIENT_INF;
struct APPLY_INF;
struct TEST_INF_STRUCT;
struct TEST_INF_FUNCT;
struct TEST_FIND;
struct REPORT_INF;
namespace medreport {
class PrintJob;
}

class CMedicalReportFace {
 public:
  CMedicalReportFace();
  // The window belongs to one facade: copies are not made.
  CMedicalReportFace(const CMedicalReportFace&) = delete;
  CMedicalReportFace& operator=(const CMedicalReportFace&) = delete;
  virtual ~CMedicalReportFace();

 protected:
  CDlgMedicalReportSetup* m_pSetupDlg = nullptr;  // owned
};

class CMedicalReportFaceqv : public CMedicalReportFace {
 public:
  CMedicalReportFaceqv();
  ~CMedicalReportFaceqv() override;

  int _initSetupDlg();
  int removeClinicalItems();
  int removeConclusionItems();
  int updateListItems();
  int setReportHeadnote(CString text);
  int setReportFootnote(CString text);
  // Each valid entry of the record into the item of its identifier; 1.
  int setPatientInfo(PATIENT_INF& record);
  int setApplyInfo(APPLY_INF& record);
  int setTestInfo(TEST_INF_STRUCT& record);
  int setTestInfoFunct(TEST_INF_FUNCT& record);
  int setTestFindings(TEST_FIND& record);
  virtual int setTestReport(REPORT_INF& record);
  // Keeps the image-record facade (not owned); with `import` its current record fills the items.
  int setMedimageRecordFace(CDavAredar2DFaceqv* face, bool import);
  int setMriViewerDlg(void* view);
  int showMedicalReportSetup(CWnd* parent, void** unused);
  // Draws the print information's current page into the context; without a window shows it.
  int print(CDC* dc, CPrintInfo* info);
  int getTotalPage();
  int addInfoItem(CString name, CString text, int kind, bool show, unsigned id);
  CSize getPaperSize();
  int setAppendix(CString text);
  int serialize(CArchive& ar);
  int setPatientRecordFace2Report(CPatientRecordFaceqv* face);
  int addImageqvx(CBioAnaDataView2Dfaceqv* view);

  // Every page of the report into a PDF file at `dpi` dots per inch, text as text; the number
  // of pages written, 0 when the file could not be written.
  int printToPdf(CString path, int dpi = 300);
  // Asks for a printer (or a PDF file) with the print dialog and prints every page chosen;
  // the number of pages printed, 0 when cancelled or failed.
  int printReport();

  // The report document (null until a window is made).
  CDlgMedicalReportSetup* setupDlg() const { return m_pSetupDlg; }

 private:
  int serialize_2003_03_20(CArchive& ar);
  int printPages(medreport::PrintJob& job, int from, int to);
  static constexpr INT32 kVersion = 20030320;
};
