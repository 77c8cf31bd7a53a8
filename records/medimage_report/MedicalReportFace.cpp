// The report facade: the setup window made on first need, the operations that fill it, page
// drawing and printing, and the facade archive.
#include "records/medimage_report/MedicalReportFace.h"

#include "afx/Archive.h"
#include "afxui/Print.h"
#include "display/bio_view/BioAnaDataView2Dface.h"
#include "records/medimage_report/DlgMedicalReportSetup.h"
#include "records/medimage_report/ReportCanvas.h"
#include "records/medimage_report/ReportDefines.h"
#include "records/medimage_report/ReportListParts.h"
#include "records/patient_record/PatientRecordFace.h"

#include <algorithm>
#include <utility>

// Gives the rest of the program one entry to the report, whose contents live in the setup window
// and its lists and viewer. Operations that put something in make that window on first need
// through _initSetupDlg, while those that remove, refresh or count leave it unmade. Most setters
// store a value without redrawing, so updateListItems or showMedicalReportSetup follows once the
// values are in. Printing lays the same viewer's pages out on a PDF or printer job, and the
// archive holds a presence flag followed by the window's report.
CMedicalReportFace::CMedicalReportFace() = default;

// The setup window belongs to the facade, and the lists and pictures it holds go with it.
CMedicalReportFace::~CMedicalReportFace() {
  delete m_pSetupDlg;
  m_pSetupDlg = nullptr;
}

CMedicalReportFaceqv::CMedicalReportFaceqv() = default;
CMedicalReportFaceqv::~CMedicalReportFaceqv() = default;

// Safe to call repeatedly, as a second call finds the window made. The pointer is set whether or
// not createWindow obtained a handle, so code that needs the real window tests GetSafeHwnd as
// well.
int CMedicalReportFaceqv::_initSetupDlg() {
  if (!m_pSetupDlg) {
    m_pSetupDlg = new CDlgMedicalReportSetup();
    m_pSetupDlg->createWindow();
  }
  return 1;
}

int CMedicalReportFaceqv::setPatientInfo(PATIENT_INF& record) {
  _initSetupDlg();
  m_pSetupDlg->writePatientInfo(record);
  return 1;
}

int CMedicalReportFaceqv::setApplyInfo(APPLY_INF& record) {
  _initSetupDlg();
  m_pSetupDlg->writeApplyInfo(record);
  return 1;
}

int CMedicalReportFaceqv::setTestInfo(TEST_INF_STRUCT& record) {
  _initSetupDlg();
  m_pSetupDlg->writeTestInfo(record);
  return 1;
}

int CMedicalReportFaceqv::setTestInfoFunct(TEST_INF_FUNCT& record) {
  _initSetupDlg();
  m_pSetupDlg->writeTestInfoFunct(record);
  return 1;
}

int CMedicalReportFaceqv::setTestFindings(TEST_FIND& record) {
  _initSetupDlg();
  m_pSetupDlg->writeTestFindings(record);
  return 1;
}

int CMedicalReportFaceqv::setTestReport(REPORT_INF& record) {
  _initSetupDlg();
  m_pSetupDlg->writeTestReport(record);
  return 1;
}

// With no setup window there is nothing to remove, so it returns 0 and does not make one. The
// list's value store survives, and the viewer is not redrawn until updateListItems.
int CMedicalReportFaceqv::removeClinicalItems() {
  if (!m_pSetupDlg) return 0;
  m_pSetupDlg->m_infoList.clear();
  return 1;
}

int CMedicalReportFaceqv::removeConclusionItems() {
  if (!m_pSetupDlg) return 0;
  m_pSetupDlg->m_sectionList.clear();
  return 1;
}

// Each refill returns the viewer to page 1, so call this once after a batch of changes rather than
// after every item.
int CMedicalReportFaceqv::updateListItems() {
  if (!m_pSetupDlg) return 0;
  m_pSetupDlg->m_infoList.refill();
  m_pSetupDlg->m_sectionList.refill();
  return 1;
}

int CMedicalReportFaceqv::setReportHeadnote(CString text) {
  _initSetupDlg();
  m_pSetupDlg->m_strTitle = text;
  return 1;
}

int CMedicalReportFaceqv::setReportFootnote(CString text) {
  _initSetupDlg();
  m_pSetupDlg->m_strFootnote = text;
  return 1;
}

int CMedicalReportFaceqv::setMedimageRecordFace(CDavAredar2DFaceqv* face, bool import) {
  _initSetupDlg();
  // Set before the import, because importImageRecord gets no argument and has to find the record
  // through the window.
  m_pSetupDlg->m_pMedimageRecordFace = face;
  if (import) m_pSetupDlg->importImageRecord();
  return 1;
}

// The pointer must really be a CBioAnaDataView2Dfaceqv, since the cast from void cannot check it.
// On 1 the window has taken the view over and deletes it when another replaces it; on 0, when the
// window is not visible, the view still belongs to the caller. A null pointer drops the pending
// view.
int CMedicalReportFaceqv::setMriViewerDlg(void* view) {
  if (!m_pSetupDlg || !m_pSetupDlg->GetSafeHwnd() || !m_pSetupDlg->IsWindowVisible()) return 0;
  auto* image = static_cast<CBioAnaDataView2Dfaceqv*>(view);
  // A view handed in again while it is still pending is the same one; another replaces it.
  if (m_pSetupDlg->m_pPendingImage != image) delete m_pSetupDlg->m_pPendingImage;
  m_pSetupDlg->m_pPendingImage = image;
  return 1;
}

// Neither argument is used. The viewer is redrawn because the setters may have changed values
// while the window was hidden.
int CMedicalReportFaceqv::showMedicalReportSetup(CWnd*, void**) {
  _initSetupDlg();
  if (m_pSetupDlg->GetSafeHwnd()) {
    m_pSetupDlg->ShowWindow(SW_SHOW);
    m_pSetupDlg->m_viewer.redraw();
  }
  return 1;
}

int CMedicalReportFaceqv::print(CDC* dc, CPrintInfo* info) {
  // Before a report exists there is no page to draw, so the setup window is opened instead and the
  // device context stays untouched.
  if (!m_pSetupDlg) return showMedicalReportSetup(nullptr, nullptr);
  m_pSetupDlg->m_viewer.drawPage(dc, info);
  return 1;
}

int CMedicalReportFaceqv::getTotalPage() {
  // Two is also what the image list counts with no images: a text page and an image page. Asking
  // for the number does not make the window.
  if (!m_pSetupDlg) return 2;
  return std::max(2, m_pSetupDlg->m_viewer.pageCount());
}

// The item joins m_sectionList, the list that removeConclusionItems empties, and becomes its
// current item.
int CMedicalReportFaceqv::addInfoItem(CString name, CString text, int kind, bool show, unsigned id) {
  _initSetupDlg();
  if (!m_pSetupDlg) return 0;
  m_pSetupDlg->m_sectionList.addItem(name, text, kind, show, id);
  m_pSetupDlg->m_sectionList.refill();
  return 1;
}

// The size is in pixels at kReportScreenDpi, not in inches; the print functions divide by that
// constant to get inches.
CSize CMedicalReportFaceqv::getPaperSize() {
  _initSetupDlg();
  return CSize(m_pSetupDlg->m_viewer.m_nPaperWidth, m_pSetupDlg->m_viewer.m_nPaperHeight);
}

int CMedicalReportFaceqv::setAppendix(CString text) {
  _initSetupDlg();
  m_pSetupDlg->m_viewer.m_strAppendix = text;
  return 1;
}

int CMedicalReportFaceqv::serialize(CArchive& ar) {
  // On a wrong version nothing more is read: the caller learns that the archive stopped here.
  return medreport::versionedRecord(ar, kVersion, true, [this](CArchive& a) { return serialize_2003_03_20(a); });
}

int CMedicalReportFaceqv::serialize_2003_03_20(CArchive& ar) {
  if (ar.IsStoring()) {
    // The flag lets a facade without a setup window be stored. Loading a 0 reads no further and
    // leaves an existing window's report as it is; loading a 1 makes the window if needed to
    // receive the report.
    ar << static_cast<INT32>(m_pSetupDlg ? 1 : 0);
    if (m_pSetupDlg) m_pSetupDlg->serializeReport(ar);
    return 1;
  }
  INT32 present = 0;
  ar >> present;
  if (present) {
    _initSetupDlg();
    m_pSetupDlg->serializeReport(ar);
  }
  return 1;
}

// Returns 0 with or without a record, so the result does not tell whether items were filled in.
int CMedicalReportFaceqv::setPatientRecordFace2Report(CPatientRecordFaceqv* face) {
  _initSetupDlg();
  if (!face) return 0;
  const medreport::PatientAgeAndId texts = medreport::patientAgeAndId(*face);
  // The information items by id, each given the record's text.
  const std::pair<UINT32, CString> cells[] = {
      {1, face->getPatientName()},
      {2, face->getPatientSex()},
      {3, texts.age},
      {5, texts.id},
      {31, face->m_hospitalRecord.m_strScanner},
      {21, face->getApplyDoctor()},
      {22, face->getApplyDepartment()},
  };
  // An identifier the present template does not have is passed over. The texts change without a
  // refill, so a visible viewer needs a redraw to show them.
  for (const auto& [id, text] : cells) m_pSetupDlg->m_infoList.setItemText(id, text);
  return 0;
}

// The image list owns the view afterwards and makes it the current image.
int CMedicalReportFaceqv::addImageqvx(CBioAnaDataView2Dfaceqv* view) {
  _initSetupDlg();
  m_pSetupDlg->m_imageList.addImage(view);
  return 1;
}

// Needs the setup window, which both callers make beforehand. The result is the number of pages
// printed, or 0 if the job could not start or finish.
int CMedicalReportFaceqv::printPages(medreport::PrintJob& job, int from, int to) {
  // The first page is begun here, before the layout is measured on the job's canvas, so the loop
  // begins a new page from its second round on.
  if (!job.ok() || !job.beginPage()) return 0;
  CStatMedicalReportViewer& viewer = m_pSetupDlg->m_viewer;
  // The pages as this output lays them out: all of them when the range ends at the screen's
  // last page, so that text a printer's shorter page moves on is not left out.
  const int pages = viewer.pageCountOn(job.canvas(), job.pageRect());
  // If the screen has 4 pages and the printer needs 5, a range ending at 4 is extended to 5, while
  // one ending at 2 stays at 2.
  if (to >= getTotalPage()) to = pages;
  // The output may also need fewer pages than the screen, and the range must not run past them.
  to = std::min(to, pages);
  CPrintInfo info;
  info.SetMinPage(1);
  info.SetMaxPage(static_cast<UINT>(pages));
  int printed = 0;
  for (int p = from; p <= to; ++p) {
    if (p > from && !job.beginPage()) break;
    info.m_nCurPage = static_cast<UINT>(p);
    info.m_rectDraw = job.pageRect();
    viewer.drawPageOn(job.canvas(), &info);
    ++printed;
  }
  // Pages already drawn do not count when the job cannot be finished.
  return job.finish() ? printed : 0;
}

int CMedicalReportFaceqv::printToPdf(CString path, int dpi) {
  _initSetupDlg();
  const CStatMedicalReportViewer& v = m_pSetupDlg->m_viewer;
  // The paper size goes from screen pixels to inches; dividing as double keeps the fraction of a
  // size such as 8.5.
  auto job = medreport::PrintJob::pdf(path, v.m_nPaperWidth / static_cast<double>(kReportScreenDpi),
                                      v.m_nPaperHeight / static_cast<double>(kReportScreenDpi), dpi);
  return printPages(*job, 1, getTotalPage());
}

int CMedicalReportFaceqv::printReport() {
  _initSetupDlg();
  const int pages = getTotalPage();
  CPrintDialog dlg(FALSE, PD_ALLPAGES | PD_USEDEVMODECOPIES | PD_NOSELECTION | PD_HIDEPRINTTOFILE);
  dlg.m_pd.nMinPage = 1;
  dlg.m_pd.nMaxPage = static_cast<WORD>(pages);
  dlg.m_pd.nFromPage = 1;
  dlg.m_pd.nToPage = static_cast<WORD>(pages);
  if (dlg.DoModal() != IDOK) return 0;
  // The typed range is forced into the report: with 5 pages, 0 to 9 becomes 1 to 5.
  const int from = dlg.PrintRange() ? std::clamp(dlg.GetFromPage(), 1, pages) : 1;
  // The lower bound is from, so a reversed range such as 4 to 2 prints page 4 alone. Printing
  // everything passes the last screen page, which lets printPages extend the range to the
  // printer's own page count.
  const int to = dlg.PrintRange() ? std::clamp(dlg.GetToPage(), from, pages) : pages;
  const CStatMedicalReportViewer& v = m_pSetupDlg->m_viewer;
  auto job = medreport::PrintJob::printer(dlg.GetDeviceName(), dlg.GetOutputFile(),
                                          v.m_nPaperWidth / static_cast<double>(kReportScreenDpi),
                                          v.m_nPaperHeight / static_cast<double>(kReportScreenDpi), 300);
  return printPages(*job, from, to);
}
