// The older report facade: the setup window made on first need, the operations that fill it,
// page drawing and PDF printing, and the facade archive.
#include "records/medical_report/MedicalReportFace.h"

#include "afx/Archive.h"
#include "afxui/Print.h"
#include "records/medical_report/DlgMedicalReportSetup.h"
#include "records/medimage_report/ReportCanvas.h"
#include "records/medimage_report/ReportListParts.h"
#include "records/medimage_report/ReportTemplate.h"
#include "records/medimage_report/StatMedicalReportViewer.h"
#include "records/patient_record/PatientRecordFace.h"

#include <algorithm>

namespace older_report {

// Gives the rest of the program one entry to the report, whose whole content lives in a setup
// window that this facade owns. Operations that fill or measure the report create the window on
// demand through _initSetupDlg(), without showing it, and then work on its lists and viewer. Page
// counting, drawing and storing instead check whether it exists and have an answer for when it
// doesn't. PDF output draws the pages one by one with the same viewer.
CMedicalReportFace::CMedicalReportFace() = default;
CMedicalReportFace::~CMedicalReportFace() = default;

CMedicalReportFaceqv::CMedicalReportFaceqv() = default;

CMedicalReportFaceqv::~CMedicalReportFaceqv() {
  delete m_pSetupDlg;
  m_pSetupDlg = nullptr;
}

// Later calls find the pointer set and return at once, so the report's content survives between
// calls. The window has no parent, so the facade's destructor is what deletes it.
int CMedicalReportFaceqv::_initSetupDlg() {
  if (!m_pSetupDlg) {
    m_pSetupDlg = new CDlgMedicalReportSetup();
    m_pSetupDlg->Create(CDlgMedicalReportSetup::IDD, nullptr);
  }
  return 1;
}

int CMedicalReportFaceqv::showMedicalReportSetup(CWnd*, void**) {
  _initSetupDlg();
  // Create's result isn't looked at above, so the handle is tested before the window is shown.
  if (m_pSetupDlg->GetSafeHwnd()) m_pSetupDlg->ShowWindow(SW_SHOW);
  return 1;
}

int CMedicalReportFaceqv::addInfoItem(CString name, CString text, int kind, bool show) {
  _initSetupDlg();
  if (!m_pSetupDlg) return 0;
  m_pSetupDlg->m_sectionList.append(name, text, kind, show);
  m_pSetupDlg->m_sectionList.refresh();
  return 1;
}

// Replaces the info list with eight fixed items of kind 1, all shown. Clearing first keeps a
// second patient from being added below the first, and the single refresh() at the end lists them
// in one go.
int CMedicalReportFaceqv::setPatientRecordFace2Report(CPatientRecordFaceqv* face) {
  _initSetupDlg();
  if (!face) return 0;
  CListBoxTextqv& info = m_pSetupDlg->m_infoList;
  const medreport::PatientAgeAndId texts = medreport::patientAgeAndId(*face);
  info.clear();
  info.append(CString("Name"), face->getPatientName(), 1, true);
  info.append(CString("Sex"), face->getPatientSex(), 1, true);
  info.append(CString("Age"), texts.age, 1, true);
  info.append(CString("HID"), texts.id, 1, true);
  info.append(CString("Operator"), face->m_hospitalRecord.m_strScanner, 1, true);
  info.append(CString("Doctor"), face->getApplyDoctor(), 1, true);
  info.append(CString("Department"), face->getApplyDepartment(), 1, true);
  info.append(CString("Hospital"), face->getApplyHospital(), 1, true);
  info.refresh();
  return 0;
}

int CMedicalReportFaceqv::setAppendix(CString text) {
  _initSetupDlg();
  if (!m_pSetupDlg) return 0;
  m_pSetupDlg->m_viewer.m_strAppendix = text;
  return 1;
}

CSize CMedicalReportFaceqv::getPaperSize() {
  _initSetupDlg();
  if (!m_pSetupDlg) return CSize(0, 0);
  return CSize(m_pSetupDlg->m_viewer.m_nPaperWidth, m_pSetupDlg->m_viewer.m_nPaperHeight);
}

int CMedicalReportFaceqv::getTotalPage() {
  // The same number an empty report without extra pages gives: 1 + 0 + 1, as at least one image
  // page is counted.
  if (!m_pSetupDlg) return 2;
  const CListBoxImageqv& images = m_pSetupDlg->m_imageList;
  const int perPage = std::max(1, images.m_nColumns) * std::max(1, images.m_nRows);
  return 1 + m_pSetupDlg->m_viewer.extraPageCount() + std::max(1, images.shownCount() / perPage);
}

int CMedicalReportFaceqv::print(CDC* dc, CPrintInfo* info) {
  // Without a setup window there is nothing to draw, so the call opens the window and leaves dc
  // unused.
  if (!m_pSetupDlg) return showMedicalReportSetup(nullptr, nullptr);
  m_pSetupDlg->m_viewer.Render(dc, info);
  return 1;
}

int CMedicalReportFaceqv::serialize(CArchive& ar) {
  return medreport::versionedRecord(ar, kVersion, true, [this](CArchive& a) { return serialize_2003_03_20(a); });
}

// A leading flag tells whether a report follows. A facade whose window was never made stores just
// 0, and loading that succeeds and leaves a present report as it is.
int CMedicalReportFaceqv::serialize_2003_03_20(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << static_cast<INT32>(m_pSetupDlg ? 1 : 0);
    return m_pSetupDlg ? m_pSetupDlg->serializeReport(ar) : 1;
  }
  INT32 present = 0;
  ar >> present;
  if (present != 1) return 1;
  // The report is read into the window's own lists, so the window must exist first.
  _initSetupDlg();
  return m_pSetupDlg->serializeReport(ar);
}

int CMedicalReportFaceqv::printToPdf(CString path, int dpi) {
  _initSetupDlg();
  CStatMedicalReportViewer& v = m_pSetupDlg->m_viewer;
  const double inch = static_cast<double>(kReportScreenDpi);
  // Dividing the paper size by the screen resolution turns it into inches; dpi sets the output's
  // resolution and doesn't affect the paper size.
  auto job = medreport::PrintJob::pdf(path, v.m_nPaperWidth / inch, v.m_nPaperHeight / inch, dpi);
  if (!job->ok()) return 0;
  // Taken once, so the page range given to the viewer and the loop below agree.
  const int pages = getTotalPage();
  CPrintInfo info;
  info.SetMinPage(1);
  info.SetMaxPage(static_cast<UINT>(pages));
  int printed = 0;
  for (int p = 1; p <= pages; ++p) {
    if (!job->beginPage()) break;
    info.m_nCurPage = static_cast<UINT>(p);
    info.m_rectDraw = job->pageRect();
    v.renderOn(job->canvas(), &info);
    ++printed;
  }
  // finish() stands first so that it runs even after the loop broke off. The result is the page
  // count or 0: 4 pages drawn out of 5 count as failure.
  return job->finish() && printed == pages ? printed : 0;
}

}  // namespace older_report
