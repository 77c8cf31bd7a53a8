// CMedicalReportFace to CMedicalReportFaceqv of the older report build: the facade that owns
// the setup window (made on first need, hidden), fills it, draws and prints its pages and
// stores it in a caller's archive.
#pragma once

#include "afx/Geometry.h"
#include "afx/String.h"
#include "afx/Types.h"

class CArchive;
class CDC;
class CPrintInfo;
class CWnd;
class CPatientRecordFaceqv;

namespace older_report {

class CDlgMedicalReportSetup;

class CMedicalReportFace {
 public:
  CMedicalReportFace();
  // The window belongs to one facade: copies are not made.
  CMedicalReportFace(const CMedicalReportFace&) = delete;
  CMedicalReportFace& operator=(const CMedicalReportFace&) = delete;
  virtual ~CMedicalReportFace();

 protected:
  INT32 m_nUnused = -1;
};

class CMedicalReportFaceqv : public CMedicalReportFace {
 public:
  CMedicalReportFaceqv();
  ~CMedicalReportFaceqv() override;

  // Makes the setup window (hidden, without a parent) when there is none yet.
  int _initSetupDlg();
  int showMedicalReportSetup(CWnd* parent, void** unused);
  // Appends the item to the section list; 0 when there is still no window.
  int addInfoItem(CString name, CString text, int kind, bool show);
  // Fills the information list from the record; 0 in every case.
  int setPatientRecordFace2Report(CPatientRecordFaceqv* face);
  int setAppendix(CString text);
  CSize getPaperSize();
  // Text, appendix and image pages; 2 when there is no window.
  int getTotalPage();
  // Draws the print information's current page into the context; without a window shows it.
  int print(CDC* dc, CPrintInfo* info);
  // The facade archive; 1 when stored or read, 0 (after the message) for a refused or damaged
  // one, which leaves the report as it was.
  int serialize(CArchive& ar);

  // Every page of the report into a PDF file at `dpi` dots per inch, text as text; the number
  // of pages written, 0 when the file could not be written.
  int printToPdf(CString path, int dpi = 300);

  // The setup window (null until one is needed).
  CDlgMedicalReportSetup* setupDlg() const { return m_pSetupDlg; }
  static constexpr INT32 kVersion = 20030320;

 private:
  int serialize_2003_03_20(CArchive& ar);
  CDlgMedicalReportSetup* m_pSetupDlg = nullptr;  // owned
};

}  // namespace older_report
