// The report document of the setup window: its defaults, the report archive and the .MRT file.
#include "records/medimage_report/DlgMedicalReportSetup.h"

#include "afx/Archive.h"
#include "afx/File.h"
#include "afx/SafeSave.h"
#include "display/bio_view/BioAnaDataView2Dface.h"
#include "records/medimage_report/ReportBuiltins.h"
#include "records/medimage_report/ReportListParts.h"

#include <cerrno>

// A new report starts with its lists and viewer wired together, the built-in templates and one
// sample, and can then be stored in or read from an archive. Storing writes a tag, a version and
// the parts in a fixed order that loading repeats. Loading fills a second, temporary report, and
// takeContentFrom moves its contents over only once every part has been read, so a failure midway
// leaves the open report untouched. The file functions wrap this with opening, saving and error
// messages.
IMPLEMENT_DYNAMIC(CDlgMedicalReportSetup, CDialogEx)

CDlgMedicalReportSetup::CDlgMedicalReportSetup()
    : CDialogEx(IDD_DLG_MEDICAL_REPORT_SETUP, nullptr), m_strFootnote("MR"), m_strTitle("Medical Report") {
  connect();
  // A default-constructed template supplies the starting paper size and margins.
  applyPageGeometry(CReportTemplate());
  m_pageState.m_nCurPage = 1;
  m_templates = medreport::builtinTemplates(medreport::reportDate());
  for (size_t i = 0; i < m_templates.size(); ++i) m_templates[i]->m_nBoxIndex = static_cast<INT32>(i);
  // The first template is marked current but not applied here; applyTemplate is what copies a
  // template into the report.
  m_nCurrentTemplate = 0;
  m_samples.push_back(medreport::builtinSample());
  m_nCurrentSample = 0;
}

// A view that was never handed on still belongs to the window and is released here; deleting a
// null pointer does nothing.
CDlgMedicalReportSetup::~CDlgMedicalReportSetup() {
  delete m_pPendingImage;
  m_pPendingImage = nullptr;
}

// The stored pointers refer to members of this very object. Content from another report must
// therefore be moved field by field, leaving these links alone.
void CDlgMedicalReportSetup::connect() {
  for (CListBoxTextqv* l : {&m_infoList, &m_sectionList, &m_signatureList}) {
    l->m_pPageState = &m_pageState;
    l->m_pViewer = &m_viewer;
  }
  m_imageList.m_pPageState = &m_pageState;
  m_imageList.m_pViewer = &m_viewer;
  m_viewer.m_pInfoList = &m_infoList;
  m_viewer.m_pSectionList = &m_sectionList;
  m_viewer.m_pSignatureList = &m_signatureList;
  m_viewer.m_pImageList = &m_imageList;
  m_viewer.m_pPageState = &m_pageState;
  m_viewer.m_pTitle = &m_strTitle;
  m_viewer.m_pFootnote = &m_strFootnote;
}

// The casts drop fractions: a width of 8.27 inches at 96 pixels per inch is 793.92 and becomes
// 793.
void CDlgMedicalReportSetup::applyPageGeometry(const CReportTemplate& t) {
  const float dpi = static_cast<float>(kReportScreenDpi);
  m_viewer.m_nPaperWidth = static_cast<INT32>(t.m_fPaperWidth * dpi);
  m_viewer.m_nPaperHeight = static_cast<INT32>(t.m_fPaperHeight * dpi);
  m_viewer.m_nLeftMargin = static_cast<INT32>(t.m_fLeftMargin * dpi);
  m_viewer.m_nRightMargin = static_cast<INT32>(t.m_fRightMargin * dpi);
  m_viewer.m_nTopMargin = static_cast<INT32>(t.m_fTopMargin * dpi);
  m_viewer.m_nBottomMargin = static_cast<INT32>(t.m_fBottomMargin * dpi);
}

// The reverse of applyPageGeometry and applyTemplate: pixels go back to inches, so 793 becomes
// about 8.26, and fonts are kept as descriptions. The report itself is not changed. The name is
// always "MUser"; OnKeepDesign replaces it with a free one and sets the box index.
std::unique_ptr<CReportTemplate> CDlgMedicalReportSetup::makeUserTemplate() const {
  auto t = std::make_unique<CReportTemplate>();
  t->m_strFootnote = m_strFootnote;
  t->m_strTitle = m_strTitle;
  t->m_strName = "MUser";
  t->m_titleColor = m_viewer.m_titleColor;
  t->m_labelColor = m_viewer.m_labelColor;
  t->m_valueColor = m_viewer.m_valueColor;
  t->m_footnoteColor = m_viewer.m_footnoteColor;
  t->m_backgroundColor = m_viewer.m_backgroundColor;
  t->m_titleFont = m_viewer.logFontOf(m_viewer.m_titleFont);
  t->m_labelFont = m_viewer.logFontOf(m_viewer.m_labelFont);
  t->m_valueFont = m_viewer.logFontOf(m_viewer.m_valueFont);
  t->m_noteFont = m_viewer.logFontOf(m_viewer.m_noteFont);
  m_infoList.copyTo(&t->m_infoItems);
  m_sectionList.copyTo(&t->m_sectionItems);
  m_signatureList.copyTo(&t->m_signatureItems);
  const float dpi = static_cast<float>(kReportScreenDpi);
  t->m_fPaperWidth = static_cast<float>(m_viewer.m_nPaperWidth) / dpi;
  t->m_fPaperHeight = static_cast<float>(m_viewer.m_nPaperHeight) / dpi;
  t->m_fLeftMargin = static_cast<float>(m_viewer.m_nLeftMargin) / dpi;
  t->m_fRightMargin = static_cast<float>(m_viewer.m_nRightMargin) / dpi;
  t->m_fTopMargin = static_cast<float>(m_viewer.m_nTopMargin) / dpi;
  t->m_fBottomMargin = static_cast<float>(m_viewer.m_nBottomMargin) / dpi;
  t->m_layouts = m_imageList.m_layouts;
  return t;
}

int CDlgMedicalReportSetup::serializeReport(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << CString("MEDIMAGEREPORT") << kVersion;
    return serialize_2004_01_01(ar);
  }
  CString tag;
  bool tagRead = true;
  try {
    ar >> tag;
  } catch (const CArchiveException&) {
    // What starts the file cannot even be a text (the older build starts with a number).
    tagRead = false;
  }
  // The tag is compared without regard to case, and only if it could be read. The catch above
  // takes archive errors alone; a file error passes on to the caller.
  if (!tagRead || tag.CompareNoCase(CString("MEDIMAGEREPORT")) != 0) {
    AfxMessageBox(CString("ANARENDDATA file format error!"));
    return 0;
  }
  if (!medreport::readVersion(ar, kVersion)) return 0;
  return serialize_2004_01_01(ar);
}

int CDlgMedicalReportSetup::serialize_2004_01_01(CArchive& ar) {
  if (ar.IsStoring()) {
    // The archive carries no field names, so this order and the one in the loading half must
    // change together: mode, footnote, title, template, images, sections, information, viewer.
    ar << m_nMode << m_strFootnote << m_strTitle;
    makeUserTemplate()->serialize(ar);
    m_imageList.serialize(ar);
    m_sectionList.serialize(ar);
    m_infoList.serialize(ar);
    m_viewer.serialize(ar);
    return 1;
  }
  // Everything is read into this temporary report. If a part is refused or an exception is thrown,
  // it is destroyed and the current report stays as it was.
  CDlgMedicalReportSetup loaded;
  // The loaded lists keep this report's identifiers by position.
  loaded.m_infoList.m_ids = m_infoList.m_ids;
  // The identifiers are copied, not moved, because this report still needs its own if the archive
  // is refused.
  loaded.m_sectionList.m_ids = m_sectionList.m_ids;
  ar >> loaded.m_nMode >> loaded.m_strFootnote >> loaded.m_strTitle;
  auto t = std::make_unique<CReportTemplate>();
  if (!t->serialize(ar)) return 0;
  // The temporary report's constructor has already added the built-in templates, so the one from
  // the archive is the last; takeContentFrom picks it up from the back.
  loaded.m_templates.push_back(std::move(t));
  // The || operators evaluate left to right, which keeps the reads in stored order and stops at
  // the first part that fails.
  if (!loaded.m_imageList.serialize(ar) || !loaded.m_sectionList.serialize(ar) || !loaded.m_infoList.serialize(ar) ||
      !loaded.m_viewer.serialize(ar))
    return 0;
  takeContentFrom(loaded);
  return 1;
}

void CDlgMedicalReportSetup::takeContentFrom(CDlgMedicalReportSetup& loaded) {
  m_nMode = loaded.m_nMode;
  m_strFootnote = loaded.m_strFootnote;
  m_strTitle = loaded.m_strTitle;
  // The loaded template joins the list and becomes the current one; it is not applied.
  if (!loaded.m_templates.empty() && loaded.m_templates.back()) m_templates.push_back(std::move(loaded.m_templates.back()));
  // Each template's box index is set again to its position, so the appended one gets the last
  // index.
  for (size_t i = 0; i < m_templates.size(); ++i) m_templates[i]->m_nBoxIndex = static_cast<INT32>(i);
  m_nCurrentTemplate = static_cast<int>(m_templates.size()) - 1;
  if (m_templateBox.GetSafeHwnd() && m_nCurrentTemplate >= 0) {
    m_templateBox.AddString(m_templates.back()->m_strName);
    m_templateBox.SetCurSel(m_nCurrentTemplate);
  }
  // Only the data fields move. The list's page state and viewer pointers stay, since those of the
  // source point into the temporary report, which is destroyed when loading returns.
  auto moveText = [](CListBoxTextqv& to, CListBoxTextqv& from) {
    to.m_texts = std::move(from.m_texts);
    to.m_names = std::move(from.m_names);
    to.m_kinds = std::move(from.m_kinds);
    to.m_shows = std::move(from.m_shows);
    to.m_ids = std::move(from.m_ids);
    to.m_nCount = from.m_nCount;
    to.m_nCurrent = from.m_nCurrent;
  };
  moveText(m_infoList, loaded.m_infoList);
  moveText(m_sectionList, loaded.m_sectionList);
  // The clearing has to come before the swap, while m_images still holds the old images. Swapping
  // then avoids both reports holding the same images when the temporary one is destroyed.
  m_imageList.clearImages();
  std::swap(m_imageList.m_images, loaded.m_imageList.m_images);
  m_imageList.m_names = std::move(loaded.m_imageList.m_names);
  m_imageList.m_paths = std::move(loaded.m_imageList.m_paths);
  m_imageList.m_shows = std::move(loaded.m_imageList.m_shows);
  m_imageList.m_nCount = loaded.m_imageList.m_nCount;
  m_imageList.m_nCurrent = loaded.m_imageList.m_nCurrent;
  // The viewer is copied value by value so that its pointers to this report's lists, title and
  // footnote stay in place.
  CStatMedicalReportViewer& v = m_viewer;
  const CStatMedicalReportViewer& w = loaded.m_viewer;
  v.m_nBottomMargin = w.m_nBottomMargin;
  v.m_nTopMargin = w.m_nTopMargin;
  v.m_nRightMargin = w.m_nRightMargin;
  v.m_nLeftMargin = w.m_nLeftMargin;
  v.m_backgroundColor = w.m_backgroundColor;
  v.m_footnoteColor = w.m_footnoteColor;
  v.m_valueColor = w.m_valueColor;
  v.m_labelColor = w.m_labelColor;
  v.m_titleColor = w.m_titleColor;
  v.m_nPaperHeight = w.m_nPaperHeight;
  v.m_nPaperWidth = w.m_nPaperWidth;
  v.m_nScrollX = w.m_nScrollX;
  v.m_nScrollY = w.m_nScrollY;
  v.m_nReserved = w.m_nReserved;
  v.m_nCursor = w.m_nCursor;
  v.m_strAppendix = w.m_strAppendix;
  v.m_nInfoColumns = w.m_nInfoColumns;
  v.m_nSignatureColumns = w.m_nSignatureColumns;
  v.m_nGapX = w.m_nGapX;
  v.m_nGapY = w.m_nGapY;
  // Fonts are passed on as descriptions, so each viewer keeps its own font object instead of
  // sharing one with the temporary report.
  v.setFont(v.m_valueFont, w.logFontOf(w.m_valueFont));
  v.setFont(v.m_labelFont, w.logFontOf(w.m_labelFont));
  v.setFont(v.m_noteFont, w.logFontOf(w.m_noteFont));
  v.setFont(v.m_titleFont, w.logFontOf(w.m_titleFont));
  m_pageState.m_nCurPage = loaded.m_pageState.m_nCurPage;
  m_infoList.refill();
  m_sectionList.refill();
  m_imageList.refill();
  // The page read from the file is the page shown (refilling a text list shows page 1).
  m_pageState.m_nCurPage = loaded.m_pageState.m_nCurPage;
}

int CDlgMedicalReportSetup::saveReportFile(const CString& path) {
  // The 1 or 0 of serializeReport becomes the bool by which saveOwnerOnly learns whether the
  // archive was written.
  return medreport::saveOwnerOnly(path, [this](CArchive& ar) { return serializeReport(ar) != 0; }) ? 1 : 0;
}

int CDlgMedicalReportSetup::loadReportFile(const CString& path) {
  CFile file;
  if (!file.Open(path, CFile::modeRead)) {
    AfxMessageBox("File could not be opened");
    return 0;
  }
  try {
    // The archive works on the file through a pointer. Being declared later and in the inner
    // block, it is destroyed before the file.
    CArchive ar(&file, CArchive::load);
    return serializeReport(ar);
  } catch (const CFileException&) {
    // The file error must be caught ahead of its base CException, or the general handler below
    // would take it and show a different message.
    AfxMessageBox("File could not be opened");
    return 0;
  } catch (const CException& e) {
    // Archive errors raised after the tag arrive here, since serializeReport handles only those
    // from reading the tag itself.
    AfxMessageBox(e.GetErrorMessage());
    return 0;
  }
}
