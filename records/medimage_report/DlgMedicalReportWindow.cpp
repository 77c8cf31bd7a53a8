// The report setup window itself: its template and menus, initialisation and settings, page
// stepping and scrolling, mouse work on the page, report files, screen images and fonts.
#include "records/medimage_report/DlgMedicalReportSetup.h"

#include "afx/File.h"
#include "afx/GlobalMemory.h"
#include "afx/MessageBox.h"
#include "afx/ProfileSettings.h"
#include "afxui/CommonDialogs.h"
#include "afxui/Cursor.h"
#include "afxui/DataExchange.h"
#include "afxui/Menu.h"
#include "afxui/MouseInput.h"
#include "afxui/ResourceModule.h"
#include "display/bio_view/BioAnaDataView2Dface.h"
#include "records/medimage_2d_recording/DavAredar2DFace.h"
#include "records/medimage_report/DlgItmTxtInput.h"

#include <algorithm>

namespace {

using afxui::Control;

const afxui::DialogTemplateRegistration registerSetupWindow({
    .id = IDD_DLG_MEDICAL_REPORT_SETUP,
    .caption = "Report Setup",
    .cx = 426,
    .cy = 346,
    .fontName = "System",
    .fontSize = 10,
    .style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX,
    .controls = {
        {IDC_REPORT_EDIT, Control::PushButton, "Edit", 4, 2, 39, 14},
        {IDC_REPORT_DESIGN, Control::PushButton, "Design", 4, 20, 39, 14},
        {IDC_REPORT_PREV_PAGE, Control::PushButton, "Prev Page", 4, 38, 39, 14},
        {IDC_REPORT_NEXT_PAGE, Control::PushButton, "Next Page", 4, 56, 39, 14},
        {IDC_REPORT_DATABASE, Control::PushButton, "Database", 4, 74, 39, 14},
        {IDC_REPORT_CAMERA, Control::PushButton, "Camera", 4, 92, 39, 14},
        {IDC_REPORT_TEMPLATES, Control::DropDownList, "", 4, 110, 40, 82, WS_VSCROLL | WS_TABSTOP},
        {IDC_REPORT_SAMPLES, Control::DropDownList, "", 4, 125, 39, 82, WS_VSCROLL | WS_TABSTOP},
        {IDC_REPORT_TITLE, Control::Edit, "", 4, 142, 40, 12, ES_MULTILINE | ES_AUTOVSCROLL},
        {IDC_REPORT_INFO_LIST, Control::ListBox, "", 4, 157, 40, 34, LBS_NOTIFY | WS_VSCROLL | WS_TABSTOP},
        {IDC_REPORT_SECTION_LIST, Control::ListBox, "", 4, 195, 40, 29, LBS_NOTIFY | WS_VSCROLL | WS_TABSTOP},
        {IDC_REPORT_SIGNATURE_LIST, Control::ListBox, "", 4, 229, 39, 22, LBS_NOTIFY | WS_VSCROLL | WS_TABSTOP},
        {IDC_REPORT_IMAGE_LIST, Control::ListBox, "", 4, 255, 40, 27, LBS_NOTIFY | WS_VSCROLL | WS_TABSTOP},
        {IDC_REPORT_FOOTNOTE, Control::Edit, "", 4, 286, 39, 12, ES_AUTOHSCROLL},
        {IDC_REPORT_EXIT, Control::PushButton, "Exit", 4, 300, 39, 14},
        {IDC_REPORT_SCROLL, Control::ScrollBar, "", 51, 12, 8, 328, SBS_VERT},
        {IDC_REPORT_VIEWER, Control::Text, "", 62, 1, 360, 339},
    },
    .menu = IDR_MENU_MEDICAL_REPORT});

const afxui::MenuTemplateRegistration registerSetupMenu({
    .id = IDR_MENU_MEDICAL_REPORT,
    .items = {{0,
               "Files",
               {{ID_REPORT_OPEN, "Open", {}},
                {ID_REPORT_SAVE, "Save", {}},
                {ID_REPORT_IMPORT_DESIGN, "Import report design...", {}},
                {ID_REPORT_IMPORT_TEMPLATE, "Import report template", {}},
                {ID_REPORT_SAVE_DESIGN, "Save report design", {}},
                {ID_REPORT_SAVE_TEMPLATE, "Save report template", {}},
                {ID_REPORT_PRINT_SETUP, "Print setup...", {}},
                {IDC_REPORT_EXIT, "Exit", {}}}},
              {0,
               "Eit",
               {{ID_REPORT_KEEP_DESIGN, "Keep report desgin", {}},
                {ID_REPORT_KEEP_TEMPLATE, "Keep report template", {}},
                {ID_REPORT_DELETE_DESIGN, "Delete report design", {}},
                {ID_REPORT_DELETE_TEMPLATE, "Delete report template", {}}}},
              {0,
               "View",
               {{ID_REPORT_TITLE_FONT, "Title Font", {}},
                {ID_REPORT_BODY_FONT, "Body Font", {}},
                {ID_REPORT_HEAD_FONT, "Head Font", {}},
                {ID_REPORT_NOTE_FONT, "Note Font", {}},
                {ID_REPORT_PAGE_DESIGN, "Page Design", {}}}}}});

const afxui::MenuTemplateRegistration registerViewEditMenu(
    {.id = IDR_MENU_VIEW_EDIT, .items = {{0, "ViewEdit", {{ID_REPORT_VIEW_EDIT, "Edit", {}}}}}});

// The design-mode cursor: a four-way arrow.
const afxui::CursorResourceRegistration registerDesignCursor(IDC_CURSOR_REPORT_DESIGN,
                                                             {{"       X       ",
                                                               "      XXX      ",
                                                               "     XXXXX     ",
                                                               "       X       ",
                                                               "   X   X   X   ",
                                                               "  XX   X   XX  ",
                                                               " XXXXXXXXXXXXX ",
                                                               "  XX   X   XX  ",
                                                               "   X   X   X   ",
                                                               "       X       ",
                                                               "     XXXXX     ",
                                                               "      XXX      ",
                                                               "       X       "},
                                                              CPoint(7, 6)});

const char* const kSection = "MMEDIMAGE_REPORT";
const char* const kSampleSection = "MMEDIMAGE_REPORT_TEMP";
const char* const kSampleEntrySection = "MMEDIMAGE_REPORT_TEMP_SAMPLE";
const char* const kReportFilter = "Medical report file(*.MRT)|*.MRT|All Files(*.*)|*.*||";
const char* const kFileError = "File could not be opened";
// More samples than anyone keeps: a damaged count in the settings is not walked to its end.
constexpr int kMostSamples = 1000;

bool writeInt(const char* section, const char* key, int value) {
  CString text;
  text.Format("%d", value);
  return afx::profile::setString(CString(section), CString(key), text);
}

CString sampleSection(int i) {
  CString s;
  s.Format("%s_%d", kSampleEntrySection, i);
  return s;
}

}  // namespace

BEGIN_MESSAGE_MAP(CDlgMedicalReportSetup, CDialogEx)
  ON_WM_SIZE()
  ON_WM_LBUTTONDOWN()
  ON_WM_MOUSEMOVE()
  ON_WM_LBUTTONUP()
  ON_WM_LBUTTONDBLCLK()
  ON_WM_CONTEXTMENU()
  ON_WM_SETCURSOR()
  ON_WM_VSCROLL()
  ON_WM_HSCROLL()
  ON_WM_DROPFILES()
  ON_WM_CLOSE()
  ON_COMMAND(ID_REPORT_OPEN, &CDlgMedicalReportSetup::OnOpenReport)
  ON_COMMAND(ID_REPORT_SAVE, &CDlgMedicalReportSetup::OnSaveReport)
  ON_COMMAND(IDC_REPORT_EXIT, &CDlgMedicalReportSetup::OnExit)
  ON_COMMAND(IDC_REPORT_PREV_PAGE, &CDlgMedicalReportSetup::OnPrevPage)
  ON_COMMAND(IDC_REPORT_NEXT_PAGE, &CDlgMedicalReportSetup::OnNextPage)
  ON_COMMAND(IDC_REPORT_EDIT, &CDlgMedicalReportSetup::OnModeEdit)
  ON_COMMAND(IDC_REPORT_DESIGN, &CDlgMedicalReportSetup::OnModeDesign)
  ON_COMMAND(IDC_REPORT_DATABASE, &CDlgMedicalReportSetup::OnDatabase)
  ON_COMMAND(IDC_REPORT_CAMERA, &CDlgMedicalReportSetup::OnCamera)
  ON_COMMAND(ID_REPORT_BODY_FONT, &CDlgMedicalReportSetup::OnBodyFont)
  ON_COMMAND(ID_REPORT_HEAD_FONT, &CDlgMedicalReportSetup::OnHeadFont)
  ON_COMMAND(ID_REPORT_NOTE_FONT, &CDlgMedicalReportSetup::OnNoteFont)
  ON_COMMAND(ID_REPORT_VIEW_EDIT, &CDlgMedicalReportSetup::OnViewEdit)
  ON_COMMAND(ID_REPORT_TITLE_FONT, &CDlgMedicalReportSetup::OnTitleFont)
  ON_COMMAND(ID_REPORT_PRINT_SETUP, &CDlgMedicalReportSetup::OnPrintSetup)
  ON_COMMAND(ID_REPORT_PAGE_DESIGN, &CDlgMedicalReportSetup::OnPageDesign)
  ON_COMMAND(ID_REPORT_KEEP_DESIGN, &CDlgMedicalReportSetup::OnKeepDesign)
  ON_COMMAND(ID_REPORT_DELETE_DESIGN, &CDlgMedicalReportSetup::OnDeleteDesign)
  ON_COMMAND(ID_REPORT_KEEP_TEMPLATE, &CDlgMedicalReportSetup::OnKeepSample)
  ON_COMMAND(ID_REPORT_DELETE_TEMPLATE, &CDlgMedicalReportSetup::OnDeleteSample)
  ON_EN_CHANGE(IDC_REPORT_TITLE, &CDlgMedicalReportSetup::OnTitleChange)
  ON_EN_CHANGE(IDC_REPORT_FOOTNOTE, &CDlgMedicalReportSetup::OnFootnoteChange)
  ON_CBN_SELCHANGE(IDC_REPORT_TEMPLATES, &CDlgMedicalReportSetup::OnTemplateChange)
  ON_CBN_SELCHANGE(IDC_REPORT_SAMPLES, &CDlgMedicalReportSetup::OnSampleChange)
  ON_LBN_SELCHANGE(IDC_REPORT_INFO_LIST, &CDlgMedicalReportSetup::OnInfoSelChange)
  ON_LBN_SELCHANGE(IDC_REPORT_SECTION_LIST, &CDlgMedicalReportSetup::OnSectionSelChange)
  ON_LBN_SELCHANGE(IDC_REPORT_SIGNATURE_LIST, &CDlgMedicalReportSetup::OnSignatureSelChange)
  ON_LBN_SELCHANGE(IDC_REPORT_IMAGE_LIST, &CDlgMedicalReportSetup::OnImageSelChange)
  ON_LBN_DBLCLK(IDC_REPORT_INFO_LIST, &CDlgMedicalReportSetup::OnInfoDblClk)
  ON_LBN_DBLCLK(IDC_REPORT_SECTION_LIST, &CDlgMedicalReportSetup::OnSectionDblClk)
  ON_LBN_DBLCLK(IDC_REPORT_SIGNATURE_LIST, &CDlgMedicalReportSetup::OnSignatureDblClk)
  ON_LBN_SETFOCUS(IDC_REPORT_INFO_LIST, &CDlgMedicalReportSetup::OnInfoFocus)
  ON_LBN_SETFOCUS(IDC_REPORT_SECTION_LIST, &CDlgMedicalReportSetup::OnSectionFocus)
  ON_LBN_SETFOCUS(IDC_REPORT_SIGNATURE_LIST, &CDlgMedicalReportSetup::OnSignatureFocus)
  ON_LBN_SETFOCUS(IDC_REPORT_IMAGE_LIST, &CDlgMedicalReportSetup::OnImageFocus)
END_MESSAGE_MAP()

BOOL CDlgMedicalReportSetup::createWindow() {
  if (GetSafeHwnd()) return TRUE;
  return Create(IDD_DLG_MEDICAL_REPORT_SETUP, nullptr);
}

void CDlgMedicalReportSetup::DoDataExchange(CDataExchange* pDX) {
  CDialogEx::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_REPORT_IMAGE_LIST, m_imageList);
  DDX_Control(pDX, IDC_REPORT_SECTION_LIST, m_sectionList);
  DDX_Control(pDX, IDC_REPORT_INFO_LIST, m_infoList);
  DDX_Control(pDX, IDC_REPORT_TITLE, m_titleBox);
  DDX_Control(pDX, IDC_REPORT_VIEWER, m_viewer);
  DDX_Control(pDX, IDC_REPORT_FOOTNOTE, m_footnoteBox);
  DDX_Text(pDX, IDC_REPORT_FOOTNOTE, m_strFootnote);
  DDX_Text(pDX, IDC_REPORT_TITLE, m_strTitle);
  DDX_Control(pDX, IDC_REPORT_TEMPLATES, m_templateBox);
  DDX_Control(pDX, IDC_REPORT_SIGNATURE_LIST, m_signatureList);
  DDX_Control(pDX, IDC_REPORT_SAMPLES, m_sampleBox);
  DDX_Control(pDX, IDC_REPORT_SCROLL, m_scrollBar);
}

BOOL CDlgMedicalReportSetup::OnInitDialog() {
  m_fillingBoxes = true;
  CDialogEx::OnInitDialog();
  m_fillingBoxes = false;
  readRegistry();
  if (m_viewer.m_nPaperWidth < 2 || m_viewer.m_nPaperHeight < 2) {
    m_viewer.m_nPaperWidth = static_cast<INT32>(8.5 * kReportScreenDpi);
    m_viewer.m_nPaperHeight = static_cast<INT32>(11.0 * kReportScreenDpi);
  }
  // The scroll ranges follow the paper read from the settings, before a template replaces it.
  const CSize client = clientSize();
  m_scrollBar.SetScrollRange(1, std::max(1, m_viewer.m_nPaperHeight - client.cy));
  m_scrollBar.SetScrollPos(1);
  // The window's own horizontal bar, along its bottom edge.
  m_hScrollBar.Create(WS_CHILD | WS_VISIBLE, horizontalBarRect(client), this, kHorizontalScrollId);
  m_hScrollBar.SetScrollRange(1, std::max(1, m_viewer.m_nPaperWidth - client.cx));
  m_hScrollBar.SetScrollPos(1);
  m_nScrollPosX = 1;
  m_templateBox.ResetContent();
  for (const auto& t : m_templates) m_templateBox.AddString(t ? t->m_strName : CString());
  m_templateBox.SetCurSel(0);
  applyTemplate(0);
  m_sampleBox.ResetContent();
  for (const auto& s : m_samples) m_sampleBox.AddString(s ? s->m_strName : CString());
  m_sampleBox.SetCurSel(0);
  applySample(0);
  fillBoxes();
  afxui::routeMouseMessages(this, false);
  DragAcceptFiles(TRUE);
  return TRUE;
}

BOOL CDlgMedicalReportSetup::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
  if (m_viewer.OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
  if (m_imageList.OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
  if (m_infoList.OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
  if (m_sectionList.OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
  return CDialogEx::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

// Settings.

void CDlgMedicalReportSetup::readRegistry() {
  using afx::profile::getInt;
  const CString section(kSection);
  if (getInt(section, "MMEDIMAGE_PAPER", 0)) {
    const int w = getInt(section, "MMEDIMAGE_PAPER_SIZEX", -1), h = getInt(section, "MMEDIMAGE_PAPER_SIZEY", -1),
              top = getInt(section, "MMEDIMAGE_PAPER_MARGIN_TOP", -1),
              bottom = getInt(section, "MMEDIMAGE_PAPER_MARGIN_BOTTOM", -1),
              left = getInt(section, "MMEDIMAGE_PAPER_MARGIN_LEFT", -1),
              right = getInt(section, "MMEDIMAGE_PAPER_MARGIN_RIGHT", -1);
    const bool all = w != -1 && h != -1 && top != -1 && bottom != -1 && left != -1 && right != -1;
    // Values no page has (a damaged file) are brought into the page's range.
    auto fit = [](int v) { return std::clamp(v, 0, kLargestPaper); };
    if (all) {
      m_viewer.m_nPaperWidth = fit(w);
      m_viewer.m_nPaperHeight = fit(h);
      m_viewer.m_nTopMargin = fit(top);
      m_viewer.m_nBottomMargin = fit(bottom);
      m_viewer.m_nLeftMargin = fit(left);
      m_viewer.m_nRightMargin = fit(right);
    }
  }
  const int total = std::min(getInt(CString(kSampleSection), "MMEDIMAGE_REPORT_TEMP_TOTAL", 0), kMostSamples);
  if (m_samples.size() > 1) m_samples.resize(1);
  for (int i = 1; i < total; ++i) {
    const CString s = sampleSection(i);
    auto sample = std::make_unique<CReportSample>();
    sample->m_strName = afx::profile::getString(s, "MMEDIMAGE_REPORT_TEMP_SAMPLE_NAME");
    sample->m_strNote = afx::profile::getString(s, "MMEDIMAGE_REPORT_TEMP_SAMPLE_TEST_NOTE");
    sample->m_strFindings = afx::profile::getString(s, "MMEDIMAGE_REPORT_TEMP_SAMPLE_TEST_FINDINGS");
    sample->m_strConclusion = afx::profile::getString(s, "MMEDIMAGE_REPORT_TEMP_SAMPLE_TEST_CONCLUSION");
    m_samples.push_back(std::move(sample));
  }
}

void CDlgMedicalReportSetup::writeRegistry() {
  if (writeInt(kSection, "MMEDIMAGE_PAPER", 1)) {
    writeInt(kSection, "MMEDIMAGE_PAPER_SIZEX", m_viewer.m_nPaperWidth);
    writeInt(kSection, "MMEDIMAGE_PAPER_SIZEY", m_viewer.m_nPaperHeight);
    writeInt(kSection, "MMEDIMAGE_PAPER_MARGIN_TOP", m_viewer.m_nTopMargin);
    writeInt(kSection, "MMEDIMAGE_PAPER_MARGIN_BOTTOM", m_viewer.m_nBottomMargin);
    writeInt(kSection, "MMEDIMAGE_PAPER_MARGIN_LEFT", m_viewer.m_nLeftMargin);
    writeInt(kSection, "MMEDIMAGE_PAPER_MARGIN_RIGHT", m_viewer.m_nRightMargin);
  }
  if (writeInt(kSampleSection, "MMEDIMAGE_REPORT_TEMP_TOTAL", static_cast<int>(m_samples.size()))) {
    for (size_t i = 1; i < m_samples.size(); ++i) {
      if (!m_samples[i]) continue;
      const CString s = sampleSection(static_cast<int>(i));
      afx::profile::setString(s, "MMEDIMAGE_REPORT_TEMP_SAMPLE_NAME", m_samples[i]->m_strName);
      afx::profile::setString(s, "MMEDIMAGE_REPORT_TEMP_SAMPLE_TEST_NOTE", m_samples[i]->m_strNote);
      afx::profile::setString(s, "MMEDIMAGE_REPORT_TEMP_SAMPLE_TEST_FINDINGS", m_samples[i]->m_strFindings);
      afx::profile::setString(s, "MMEDIMAGE_REPORT_TEMP_SAMPLE_TEST_CONCLUSION", m_samples[i]->m_strConclusion);
    }
  }
}

// Boxes, pages and scrolling.

void CDlgMedicalReportSetup::takeBoxes() {
  if (!GetSafeHwnd() || m_fillingBoxes) return;
  m_titleBox.GetWindowText(m_strTitle);
  m_footnoteBox.GetWindowText(m_strFootnote);
}

void CDlgMedicalReportSetup::fillBoxes() {
  if (!GetSafeHwnd()) return;
  m_fillingBoxes = true;
  m_titleBox.SetWindowText(m_strTitle);
  m_footnoteBox.SetWindowText(m_strFootnote);
  m_fillingBoxes = false;
}

void CDlgMedicalReportSetup::redrawPage() { m_viewer.redraw(); }

void CDlgMedicalReportSetup::showPageAt(int page) {
  m_pageState.m_nCurPage = static_cast<UINT>(std::max(1, page));
  redrawPage();
}

CSize CDlgMedicalReportSetup::clientSize() const {
  CRect r(0, 0, 0, 0);
  if (GetSafeHwnd()) GetClientRect(&r);
  return CSize(r.Width(), r.Height());
}

CRect CDlgMedicalReportSetup::horizontalBarRect(CSize client) { return CRect(0, client.cy - 12, client.cx, client.cy); }

void CDlgMedicalReportSetup::setScrollPositions(int x, int y) {
  m_nScrollPosX = x;
  if (m_scrollBar.GetSafeHwnd()) m_scrollBar.SetScrollPos(y);
  if (m_hScrollBar.GetSafeHwnd()) m_hScrollBar.SetScrollPos(x);
  m_viewer.m_nScrollX = x;
  m_viewer.m_nScrollY = y;
  redrawPage();
}

void CDlgMedicalReportSetup::OnSize(UINT type, int cx, int cy) {
  CDialogEx::OnSize(type, cx, cy);
  if (m_hScrollBar.GetSafeHwnd()) m_hScrollBar.MoveWindow(horizontalBarRect(CSize(cx, cy)));
  if (!m_viewer.GetSafeHwnd()) return;
  CRect r;
  m_viewer.GetWindowRect(&r);
  ScreenToClient(&r);
  m_viewer.MoveWindow(r.left, r.top, std::max(0, cx - 10 - r.left), std::max(0, cy - 10 - r.top));
  redrawPage();
}

void CDlgMedicalReportSetup::OnVScroll(UINT code, UINT pos, CScrollBar*) {
  const int range = std::max(1, m_viewer.m_nPaperHeight - clientSize().cy);
  int y = m_viewer.m_nScrollY;
  switch (code) {
    case SB_LINEUP: y -= 1; break;
    case SB_LINEDOWN: y += 1; break;
    case SB_PAGEUP: y -= 10; break;
    case SB_PAGEDOWN: y += 10; break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: y = static_cast<int>(pos); break;
    case SB_TOP: y = 0; break;
    case SB_BOTTOM: y = range; break;
    default: return;
  }
  y = std::min(y, range);
  if (y <= 0) y = 1;
  if (m_scrollBar.GetSafeHwnd()) m_scrollBar.SetScrollRange(1, range, FALSE);
  setScrollPositions(m_viewer.m_nScrollX, y);
}

void CDlgMedicalReportSetup::OnHScroll(UINT code, UINT pos, CScrollBar*) {
  const int range = std::max(1, m_viewer.m_nPaperWidth - clientSize().cx);
  int x = m_viewer.m_nScrollX;
  switch (code) {
    case SB_LINELEFT: x -= 1; break;
    case SB_LINERIGHT: x += 1; break;
    case SB_PAGELEFT: x -= 10; break;
    case SB_PAGERIGHT: x += 10; break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: x = static_cast<int>(pos); break;
    case SB_LEFT: x = 0; break;
    case SB_RIGHT: x = range; break;
    default: return;
  }
  x = std::min(x, range);
  if (x <= 0) x = 1;
  if (m_hScrollBar.GetSafeHwnd()) m_hScrollBar.SetScrollRange(1, range, FALSE);
  setScrollPositions(x, m_viewer.m_nScrollY);
}

void CDlgMedicalReportSetup::OnPrevPage() {
  showPageAt(std::max(1, static_cast<int>(m_pageState.m_nCurPage) - 1));
}

void CDlgMedicalReportSetup::OnNextPage() {
  showPageAt(std::min(m_viewer.pageCount(), static_cast<int>(m_pageState.m_nCurPage) + 1));
}

void CDlgMedicalReportSetup::OnModeEdit() { m_nMode = 1; }
void CDlgMedicalReportSetup::OnModeDesign() { m_nMode = 2; }

void CDlgMedicalReportSetup::OnTitleChange() {
  if (m_fillingBoxes) return;
  takeBoxes();
  m_viewer.m_pTitle = &m_strTitle;
  redrawPage();
}

void CDlgMedicalReportSetup::OnFootnoteChange() {
  if (m_fillingBoxes) return;
  takeBoxes();
  m_viewer.m_pFootnote = &m_strFootnote;
  redrawPage();
}

void CDlgMedicalReportSetup::OnTemplateChange() {
  applyTemplate(m_templateBox.GetCurSel());
  Invalidate();
  redrawPage();
}

void CDlgMedicalReportSetup::OnSampleChange() {
  applySample(m_sampleBox.GetCurSel());
  Invalidate();
  redrawPage();
}

void CDlgMedicalReportSetup::OnInfoSelChange() { m_infoList.OnSelChange(); }
void CDlgMedicalReportSetup::OnSectionSelChange() { m_sectionList.OnSelChange(); }
void CDlgMedicalReportSetup::OnSignatureSelChange() { m_signatureList.OnSelChange(); }
void CDlgMedicalReportSetup::OnImageSelChange() { m_imageList.OnSelChange(); }
// A double click on an entry of a text list edits that item, as its "Edit Item".
void CDlgMedicalReportSetup::OnInfoDblClk() { m_infoList.OnEditItem(); }
void CDlgMedicalReportSetup::OnSectionDblClk() { m_sectionList.OnEditItem(); }
void CDlgMedicalReportSetup::OnSignatureDblClk() { m_signatureList.OnEditItem(); }
void CDlgMedicalReportSetup::OnInfoFocus() { m_infoList.OnGainFocus(); }
void CDlgMedicalReportSetup::OnSectionFocus() { m_sectionList.OnGainFocus(); }
void CDlgMedicalReportSetup::OnSignatureFocus() { m_signatureList.OnGainFocus(); }
void CDlgMedicalReportSetup::OnImageFocus() { m_imageList.OnGainFocus(); }

void CDlgMedicalReportSetup::OnExit() {
  takeBoxes();
  writeRegistry();
  EndDialog(IDOK);
}

void CDlgMedicalReportSetup::dropPendingImage() {
  delete m_pPendingImage;
  m_pPendingImage = nullptr;
}

void CDlgMedicalReportSetup::OnClose() {
  writeRegistry();
  dropPendingImage();
  EndDialog(IDCANCEL);
}

// Mouse work on the page.

CListBoxTextqv* CDlgMedicalReportSetup::textList(int list) {
  return list == 1 ? &m_infoList : list == 2 ? &m_sectionList : list == 3 ? &m_signatureList : nullptr;
}

bool CDlgMedicalReportSetup::overViewer(CPoint p) const {
  if (!m_viewer.GetSafeHwnd()) return false;
  CRect r;
  m_viewer.GetWindowRect(&r);
  ScreenToClient(&r);
  return r.PtInRect(p) != FALSE;
}

CPoint CDlgMedicalReportSetup::pagePoint(CPoint p) const {
  CRect r(0, 0, 0, 0);
  if (m_viewer.GetSafeHwnd()) {
    m_viewer.GetWindowRect(&r);
    ScreenToClient(&r);
  }
  return CPoint(p.x + m_viewer.m_nScrollX - r.left, p.y + m_viewer.m_nScrollY - r.top);
}

bool CDlgMedicalReportSetup::onTextPage() {
  return static_cast<int>(m_pageState.m_nCurPage) <= m_viewer.textPageCount();
}

CDlgMedicalReportSetup::TextHit CDlgMedicalReportSetup::textHitAt(CPoint windowPoint) const {
  const CPoint p = pagePoint(windowPoint);
  const std::vector<HIT_ENTRY>* lists[] = {&m_viewer.m_infoHits, &m_viewer.m_sectionHits, &m_viewer.m_signatureHits};
  for (int l = 0; l < 3; ++l) {
    const std::vector<HIT_ENTRY>& hits = *lists[l];
    for (size_t k = 0; k < hits.size(); ++k)
      if (hits[k].bValid && hits[k].rect.PtInRect(p)) return TextHit{l + 1, hits[k].nIndex, static_cast<int>(k)};
  }
  return TextHit{};
}

std::pair<int, int> CDlgMedicalReportSetup::imageHitAt(CPoint windowPoint) const {
  const CPoint p = pagePoint(windowPoint);
  const std::vector<HIT_ENTRY>& hits = m_viewer.m_imageHits;
  for (size_t k = 0; k < hits.size(); ++k)
    if (hits[k].bValid && hits[k].rect.PtInRect(p)) return {hits[k].nIndex, static_cast<int>(k)};
  return {-1, -1};
}

void CDlgMedicalReportSetup::selectInList(int list, int index) {
  CListBoxTextqv* l = textList(list);
  if (!l) return;
  l->m_nCurrent = index;
  if (l->GetSafeHwnd()) l->SetCurSel(index);
}

void CDlgMedicalReportSetup::OnLButtonDown(UINT, CPoint point) {
  // The pending image is the MRI viewer's drag: a press in this window abandons it.
  dropPendingImage();
  SetCapture();
  m_lastPoint = point;
  if (!overViewer(point)) return;
  if (onTextPage()) {
    const TextHit h = textHitAt(point);
    m_nDragList = h.list;
    m_nTextDragSource = h.index;
    selectInList(h.list, h.index);
  } else {
    m_nImageDragSource = imageHitAt(point).first;
  }
}

void CDlgMedicalReportSetup::OnMouseMove(UINT, CPoint point) {
  const bool captured = GetCapture() == this;
  if ((!captured || m_nMode == 2) && overViewer(point)) {
    if (onTextPage()) {
      const TextHit h = textHitAt(point);
      m_viewer.m_nSelectedTextList = h.list > 0 ? h.list : 0;
      m_viewer.m_nSelectedTextHit = h.hit;
      selectInList(h.list, h.index);
    } else {
      const auto [index, hit] = imageHitAt(point);
      m_viewer.selectImageHit(hit);
      if (index >= 0) {
        m_imageList.m_nCurrent = index;
        if (m_imageList.GetSafeHwnd()) m_imageList.SetCurSel(index);
      }
    }
    redrawPage();
  } else if (captured && m_nMode == 1) {
    panTo(point);
  }
}

void CDlgMedicalReportSetup::panTo(CPoint point) {
  const CSize client = clientSize();
  const int x = std::clamp((m_lastPoint.x - point.x) / 10 + m_viewer.m_nScrollX, 0,
                           std::max(1, m_viewer.m_nPaperWidth - client.cx));
  const int y = std::clamp((m_lastPoint.y - point.y) / 10 + m_viewer.m_nScrollY, 0,
                           std::max(1, m_viewer.m_nPaperHeight - client.cy));
  setScrollPositions(x, y);
}

void CDlgMedicalReportSetup::OnLButtonUp(UINT, CPoint point) {
  if (GetCapture() == this) {
    if (m_nMode == 2) finishDrag(point);
    ReleaseCapture();
  } else if (m_pPendingImage) {
    m_imageList.addImage(m_pPendingImage);
    m_pPendingImage = nullptr;
    redrawPage();
  }
  m_lastPoint = point;
}

void CDlgMedicalReportSetup::finishDrag(CPoint point) {
  if (onTextPage()) {
    const TextHit h = textHitAt(point);
    m_nTextDropTarget = h.index;
    selectInList(h.list, h.index);
    CListBoxTextqv* list = textList(h.list);
    if (list && h.list == m_nDragList && h.index != m_nTextDragSource && m_nTextDragSource >= 0 &&
        list->swapItems(m_nTextDragSource, h.index)) {
      list->m_nCurrent = h.index;
      list->refill();
    }
  } else {
    m_nImageDropTarget = imageHitAt(point).first;
    if (m_nImageDropTarget >= 0 && m_nImageDragSource >= 0 && m_nImageDropTarget != m_nImageDragSource &&
        m_imageList.swapImages(m_nImageDragSource, m_nImageDropTarget)) {
      m_imageList.m_nCurrent = m_nImageDropTarget;
      m_imageList.refill();
    }
  }
  redrawPage();
}

void CDlgMedicalReportSetup::editItemAt(CPoint point) {
  const TextHit h = textHitAt(point);
  CListBoxTextqv* list = textList(h.list);
  if (!list || h.index < 0 || h.index >= list->m_nCount) return;
  const size_t k = static_cast<size_t>(h.index);
  if (k >= list->m_names.size() || k >= list->m_texts.size() || k >= list->m_shows.size()) return;
  CDlgItmTxtInput dlg;
  dlg.m_strName = list->m_names[k];
  dlg.m_strContext = list->m_texts[k];
  dlg.m_nReport = 1;
  if (dlg.DoModal() == IDOK) {
    list->m_names[k] = dlg.m_strName;
    list->m_texts[k] = dlg.m_strContext;
    list->m_shows[k] = dlg.m_nReport ? 1 : 0;
  }
  list->refill();
  if (list->GetSafeHwnd()) list->SetCurSel(-1);
}

void CDlgMedicalReportSetup::OnLButtonDblClk(UINT, CPoint point) {
  if (onTextPage()) {
    editItemAt(point);
  } else {
    const int hit = m_viewer.m_nSelectedImageHit;
    if (hit >= 0 && hit < static_cast<int>(m_viewer.m_imageHits.size())) {
      const int index = m_viewer.m_imageHits[static_cast<size_t>(hit)].nIndex;
      if (index >= 0 && index < static_cast<int>(m_imageList.m_images.size()) && m_imageList.m_images[static_cast<size_t>(index)])
        m_imageList.m_images[static_cast<size_t>(index)]->processImage(&m_imageList);
    }
  }
  if (m_imageList.GetSafeHwnd()) m_imageList.Invalidate();
  redrawPage();
}

void CDlgMedicalReportSetup::OnContextMenu(CWnd*, CPoint point) {
  CPoint client = point;
  ScreenToClient(&client);
  // Kept without the scroll offsets, which "Edit" adds when it finds the item under it.
  m_lastPoint = client;
  CMenu menu;
  const bool text = onTextPage();
  if (!menu.LoadMenu(text ? IDR_MENU_VIEW_EDIT : IDR_MENU_LISTBOX_IMAGE)) return;
  if (CMenu* popup = menu.GetSubMenu(0)) {
    if (!text) popup->CheckMenuItem(ID_LISTBOX_IMAGE_SHOW, MF_BYCOMMAND | MF_CHECKED);
    popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, point.x, point.y, this);
  }
  menu.DestroyMenu();
}

void CDlgMedicalReportSetup::OnViewEdit() {
  if (onTextPage()) editItemAt(m_lastPoint);
  redrawPage();
}

BOOL CDlgMedicalReportSetup::OnSetCursor(CWnd* window, UINT hitTest, UINT message) {
  if (m_nMode == 2) {
    ::SetCursor(LoadCursor(AfxGetResourceHandle(), MAKEINTRESOURCE(IDC_CURSOR_REPORT_DESIGN)));
    return TRUE;
  }
  return CDialogEx::OnSetCursor(window, hitTest, message);
}

// Report files, database records, screen images and fonts.

int CDlgMedicalReportSetup::openReportFile(const CString& path) {
  {
    CFile probe;
    if (!probe.Open(path, CFile::modeRead)) {
      AfxMessageBox(CString(kFileError));
      return 0;
    }
  }
  const int ok = loadReportFile(path);
  fillBoxes();
  m_viewer.m_nScrollX = std::max(0, m_viewer.m_nScrollX);
  m_viewer.m_nScrollY = std::max(0, m_viewer.m_nScrollY);
  redrawPage();
  return ok;
}

void CDlgMedicalReportSetup::OnOpenReport() {
  CWaitCursor wait;
  CFileDialog dlg(TRUE, CString(), CString(), OFN_HIDEREADONLY, CString(kReportFilter), this);
  dlg.m_ofn.nFilterIndex = 1;
  if (dlg.DoModal() != IDOK) return;
  openReportFile(dlg.GetPathName());
}

void CDlgMedicalReportSetup::OnSaveReport() {
  CWaitCursor wait;
  CFileDialog dlg(FALSE, CString(), CString(), OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, CString(kReportFilter), this);
  dlg.m_ofn.nFilterIndex = 1;
  if (dlg.DoModal() != IDOK) return;
  CString path = dlg.GetPathName();
  if (path.Find(CString(".MRT")) < 0) path += ".MRT";
  takeBoxes();
  if (!saveReportFile(path)) AfxMessageBox(CString(kFileError));
}

void CDlgMedicalReportSetup::OnDropFiles(HDROP drop) {
  SetActiveWindow();
  const UINT count = DragQueryFile(drop, 0xFFFFFFFF, nullptr, 0);
  for (UINT i = 0; i < count; ++i) {
    const UINT length = DragQueryFile(drop, i, nullptr, 0);
    std::vector<TCHAR> buffer(length + 1);
    DragQueryFile(drop, i, buffer.data(), length + 1);
    const CString path(buffer.data());
    // A report is a path whose last five characters hold ".MRT" (as "Save" names them).
    if (path.Right(5).Find(CString(".MRT")) >= 0)
      openReportFile(path);
    else
      m_imageList.addImageFile(path);
  }
  DragFinish(drop);
  redrawPage();
}

void CDlgMedicalReportSetup::OnDatabase() {
  if (!m_pMedimageRecordFace) return;
  if (m_pMedimageRecordFace->showMedimageRecordDlgModal()) importImageRecord();
  redrawPage();
}

void CDlgMedicalReportSetup::OnCamera() {
  void* handle = m_screenShot.getSelectScreenImage(true);
  if (!handle) return;
  auto view = std::make_unique<CBioAnaDataView2Dfaceqv>();
  const int converted = view->setClipHdl2bioAnadata(handle);
  GlobalFree(static_cast<HGLOBAL>(handle));
  // A shot that cannot be read as a picture adds no empty image.
  if (!converted) return;
  m_imageList.addImage(view.release());
  showPageAt(m_viewer.pageCount());
}

void CDlgMedicalReportSetup::chooseFont(CFont& font, COLORREF& colour) {
  CFontDialog dlg(nullptr, CF_EFFECTS | CF_SCREENFONTS, nullptr, this);
  if (dlg.DoModal() != IDOK) return;
  LOGFONT lf;
  dlg.GetCurrentFont(&lf);
  m_viewer.setFont(font, lf);
  colour = dlg.GetColor();
  redrawPage();
}

void CDlgMedicalReportSetup::OnBodyFont() { chooseFont(m_viewer.m_valueFont, m_viewer.m_valueColor); }
void CDlgMedicalReportSetup::OnHeadFont() { chooseFont(m_viewer.m_labelFont, m_viewer.m_labelColor); }
void CDlgMedicalReportSetup::OnNoteFont() { chooseFont(m_viewer.m_noteFont, m_viewer.m_footnoteColor); }
void CDlgMedicalReportSetup::OnTitleFont() { chooseFont(m_viewer.m_titleFont, m_viewer.m_titleColor); }
