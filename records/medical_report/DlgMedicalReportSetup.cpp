// The older setup window: template 1000 and its menu, the sample content, page buttons, text
// boxes, scroll bars, margin dragging, font choices, the window's archive and the .MRT file.
#include "records/medical_report/DlgMedicalReportSetup.h"

#include "afx/Archive.h"
#include "afx/File.h"
#include "afx/SafeSave.h"
#include "afxui/CommonDialogs.h"
#include "afxui/Cursor.h"
#include "afxui/DC.h"
#include "afxui/DataExchange.h"
#include "afxui/DialogTemplate.h"
#include "afxui/Menu.h"
#include "afxui/MouseInput.h"
#include "records/medimage_report/ReportListParts.h"
#include "records/medimage_report/ReportTemplate.h"

#include <algorithm>
#include <cstdlib>

namespace older_report {

namespace {

using afxui::Control;

// Passed to the dialog itself: the id 1000 is also taken by other libraries' dialogs.
const afxui::DialogTemplate& setupTemplate() {
  // Built on the first call and kept for the rest of the run, so the constructor can pass on the
  // reference without depending on the order of static initialisation.
  static const afxui::DialogTemplate t{
      .id = IDD_DLG_MEDICAL_REPORT_SETUP,
      .caption = "Report Setup",
      .cx = 426,
      .cy = 346,
      .fontName = "System",
      .fontSize = 10,
      .style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME,
      .controls =
          {
              {IDC_BUTTON_PREV_PAGE, Control::PushButton, "Prev Page", 4, 2, 44, 14, WS_TABSTOP},
              {IDC_BUTTON_NEXT_PAGE, Control::PushButton, "Next Page", 4, 18, 44, 14, WS_TABSTOP},
              {IDC_EDIT_TITLE, Control::Edit, "", 4, 61, 40, 12, ES_MULTILINE | ES_AUTOHSCROLL | WS_TABSTOP},
              {IDC_LIST_INFO, Control::ListBox, "", 4, 86, 40, 60, LBS_NOTIFY | WS_VSCROLL | WS_TABSTOP},
              {IDC_LIST_SECTION, Control::ListBox, "", 4, 165, 40, 60, LBS_NOTIFY | WS_VSCROLL | WS_TABSTOP},
              {IDC_LIST_IMAGE, Control::ListBox, "", 4, 240, 40, 68, LBS_NOTIFY | WS_VSCROLL | WS_TABSTOP},
              {IDC_EDIT_FOOTNOTE, Control::Edit, "", 4, 312, 39, 12, ES_AUTOHSCROLL | WS_TABSTOP},
              {IDC_STATIC_VIEWER, Control::Text, "", 62, 16, 360, 324},
              {IDC_SCROLL_HORIZONTAL, Control::ScrollBar, "", 56, 2, 366, 8, SBS_HORZ},
              {IDC_SCROLL_VERTICAL, Control::ScrollBar, "", 51, 12, 8, 328, SBS_VERT},
          },
      .menu = IDR_MENU_REPORT_SETUP,
  };
  return t;
}

// The menu is found through the id that setupTemplate() names. Each command id here needs its
// ON_COMMAND entry in the message map, or the item does nothing.
const afxui::MenuTemplateRegistration registerSetupMenu({
    .id = IDR_MENU_REPORT_SETUP,
    .items = {{0, "Files", {{ID_FILES_OPEN, "Open", {}}, {ID_FILES_SAVE, "Save", {}}, {ID_FILES_EXIT, "Exit", {}}}},
              {0,
               "View",
               {{ID_VIEW_BODY_FONT, "Body Font", {}},
                {ID_VIEW_HEAD_FONT, "Head Font", {}},
                {ID_VIEW_NOTE_FONT, "Note Font", {}}}}}});

// Pairs of label and pattern separated by bars, with two bars at the end. Open and Save share it.
const char* const kReportFilter = "Medical report file(*.MRT)|*.MRT|All Files(*.*)|*.*||";

// One row of placeholder content: the name shown in the list and the text that belongs to it.
struct SampleItem {
  const char* name;
  const char* text;
};

const SampleItem kSampleInfo[] = {
    {"Name", "Patient"},          {"Sex", "Male"},           {"Age", "9"},
    {"HID", "9001"},              {"Department", "Brain"},   {"Doctor", "Dr. Brenn"},
    {"Operator", "Ms. Talva"},
};

const SampleItem kSampleSections[] = {
    {"Clinical Findings",
     "This section is designed for describing clinical findings. For example, the chief compain and physical findings"},
    {"Brain Function Test Results",
     "This section is designed for describing the test results. It should including the characteristics of the test "
     "and the features could be identified in the results"},
    {"Conclusion",
     "This section is designed for describing the diagnosis or conclusion. It should including the characteristics of"},
    {"Suggestion",
     "This section is designed for describing the diagnosis or conclusion. It should including the characteristics of "
     "the clinical and features could be identified in the functional test"},
    {"Neurophysiologist", "Dr. Vane"},
};

}  // namespace

// The map below sends the list boxes' notices, the page buttons, the menu commands and the mouse
// and scroll messages to this dialog.
IMPLEMENT_DYNAMIC(CDlgMedicalReportSetup, CDialog)

BEGIN_MESSAGE_MAP(CDlgMedicalReportSetup, CDialog)
  ON_EN_CHANGE(IDC_EDIT_TITLE, &CDlgMedicalReportSetup::OnTextChange)
  ON_EN_CHANGE(IDC_EDIT_FOOTNOTE, &CDlgMedicalReportSetup::OnTextChange)
  ON_BN_CLICKED(IDC_BUTTON_PREV_PAGE, &CDlgMedicalReportSetup::OnPrevPage)
  ON_BN_CLICKED(IDC_BUTTON_NEXT_PAGE, &CDlgMedicalReportSetup::OnNextPage)
  ON_COMMAND(ID_FILES_OPEN, &CDlgMedicalReportSetup::OnOpen)
  ON_COMMAND(ID_FILES_SAVE, &CDlgMedicalReportSetup::OnSave)
  ON_COMMAND(ID_FILES_EXIT, &CDlgMedicalReportSetup::OnExit)
  ON_COMMAND(ID_VIEW_BODY_FONT, &CDlgMedicalReportSetup::OnBodyFont)
  ON_COMMAND(ID_VIEW_HEAD_FONT, &CDlgMedicalReportSetup::OnHeadFont)
  ON_COMMAND(ID_VIEW_NOTE_FONT, &CDlgMedicalReportSetup::OnNoteFont)
  ON_LBN_SELCHANGE(IDC_LIST_INFO, &CDlgMedicalReportSetup::OnInfoSelChange)
  ON_LBN_DBLCLK(IDC_LIST_INFO, &CDlgMedicalReportSetup::OnInfoDoubleClick)
  ON_LBN_SETFOCUS(IDC_LIST_INFO, &CDlgMedicalReportSetup::OnInfoFocus)
  ON_LBN_SELCHANGE(IDC_LIST_SECTION, &CDlgMedicalReportSetup::OnSectionSelChange)
  ON_LBN_DBLCLK(IDC_LIST_SECTION, &CDlgMedicalReportSetup::OnSectionDoubleClick)
  ON_LBN_SETFOCUS(IDC_LIST_SECTION, &CDlgMedicalReportSetup::OnSectionFocus)
  ON_LBN_SELCHANGE(IDC_LIST_IMAGE, &CDlgMedicalReportSetup::OnImageSelChange)
  ON_LBN_SETFOCUS(IDC_LIST_IMAGE, &CDlgMedicalReportSetup::OnImageFocus)
  ON_WM_SIZE()
  ON_WM_HSCROLL()
  ON_WM_VSCROLL()
  ON_WM_MOUSEMOVE()
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONUP()
  ON_WM_SETCURSOR()
END_MESSAGE_MAP()

CDlgMedicalReportSetup::CDlgMedicalReportSetup()
    : CDialog(setupTemplate(), nullptr), m_strFootnote("MR"), m_strTitle("Medical Report") {
  // Links the parts already here, because a dialog without a window is used too: serializeReport()
  // loads into one.
  m_pageState.m_nCurPage = 1;
  connect();
}

CDlgMedicalReportSetup::~CDlgMedicalReportSetup() {
  // The window has to go while the member controls still exist. Left to the base class destructor,
  // it would be destroyed after them.
  if (GetSafeHwnd()) DestroyWindow();
}

// Gives the lists and the viewer pointers to each other, to the two strings and to the page state.
// All of them point into this same object, so calling it again changes nothing, and a dialog's
// content must be moved member by member as takeContentFrom() does.
void CDlgMedicalReportSetup::connect() {
  for (CListBoxTextqv* l : {&m_infoList, &m_sectionList}) {
    l->m_pPageState = &m_pageState;
    l->m_pViewer = &m_viewer;
  }
  m_imageList.m_pPageState = &m_pageState;
  m_imageList.m_pViewer = &m_viewer;
  m_viewer.m_pFootnote = &m_strFootnote;
  m_viewer.m_pTitle = &m_strTitle;
  m_viewer.m_pInfoList = &m_infoList;
  m_viewer.m_pSectionList = &m_sectionList;
  m_viewer.m_pImageList = &m_imageList;
  m_viewer.m_pPageState = &m_pageState;
}

void CDlgMedicalReportSetup::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  // The controls are attached before the text is exchanged. Until the viewer line has run,
  // viewerRect() answers false.
  DDX_Control(pDX, IDC_LIST_IMAGE, m_imageList);
  DDX_Control(pDX, IDC_LIST_SECTION, m_sectionList);
  DDX_Control(pDX, IDC_LIST_INFO, m_infoList);
  DDX_Control(pDX, IDC_EDIT_TITLE, m_titleBox);
  DDX_Control(pDX, IDC_SCROLL_VERTICAL, m_verticalBar);
  DDX_Control(pDX, IDC_SCROLL_HORIZONTAL, m_horizontalBar);
  DDX_Control(pDX, IDC_STATIC_VIEWER, m_viewer);
  DDX_Control(pDX, IDC_EDIT_FOOTNOTE, m_footnoteBox);
  // Runs in both directions: UpdateData(TRUE) copies the boxes into the strings that the viewer
  // points to, UpdateData(FALSE) writes the strings back.
  DDX_Text(pDX, IDC_EDIT_FOOTNOTE, m_strFootnote);
  DDX_Text(pDX, IDC_EDIT_TITLE, m_strTitle);
}

// Clears both lists first, so a second call does not double the rows. The image list is left
// alone.
void CDlgMedicalReportSetup::putSampleContent() {
  m_infoList.clear();
  for (const SampleItem& s : kSampleInfo) m_infoList.append(CString(s.name), CString(s.text), 1, true);
  m_sectionList.clear();
  for (const SampleItem& s : kSampleSections) m_sectionList.append(CString(s.name), CString(s.text), 1, true);
}

BOOL CDlgMedicalReportSetup::OnInitDialog() {
  // Filling the text boxes can raise EN_CHANGE. The flag makes OnTextChange() ignore it, otherwise
  // a half-finished exchange would start another.
  m_bExchanging = true;
  CDialog::OnInitDialog();
  m_bExchanging = false;
  CRect client;
  m_viewer.GetClientRect(&client);
  // The range is the part of the paper that does not fit, and at least 1 so that it stays valid
  // when all of it fits. Paper 1056 high in a viewer 500 high gives 1 to 556.
  m_verticalBar.SetScrollRange(1, std::max(1, m_viewer.m_nPaperHeight - client.Height()));
  connect();
  // Replaces what the info and section lists held, so a report meant to be seen has to be loaded
  // after the window is up. Title and footnote keep their values.
  putSampleContent();
  m_infoList.refresh();
  m_sectionList.refresh();
  m_bExchanging = true;
  UpdateData(FALSE);
  m_bExchanging = false;
  afxui::routeMouseMessages(this, false);
  // The margin handling sits in this dialog's mouse handlers, which expect points in the dialog's
  // own client coordinates, even over the viewer.
  m_viewer.takeMouseForParent();
  return TRUE;
}

void CDlgMedicalReportSetup::OnTextChange() {
  // True while this class itself is writing to the boxes.
  if (m_bExchanging) return;
  m_bExchanging = true;
  // The strings have to be current before the redraw, because the viewer reads title and footnote
  // through its pointers.
  UpdateData(TRUE);
  connect();
  m_viewer.redraw(false);
  UpdateData(FALSE);
  m_bExchanging = false;
}

void CDlgMedicalReportSetup::OnPrevPage() {
  // The preview has two pages, so the buttons set 1 or 2 outright and do not count. Pressing one
  // again keeps the page.
  m_pageState.m_nCurPage = 1;
  m_viewer.redraw(true);
}

void CDlgMedicalReportSetup::OnNextPage() {
  m_pageState.m_nCurPage = 2;
  m_viewer.redraw(true);
}

// Leaves through OnOK(), so the text boxes are taken over once more and DoModal() returns IDOK.
void CDlgMedicalReportSetup::OnExit() { OnOK(); }

void CDlgMedicalReportSetup::OnOpen() {
  CWaitCursor wait;
  CFileDialog dlg(TRUE, CString(), CString(), OFN_HIDEREADONLY, CString(kReportFilter), this);
  // Cancel leaves the current report as it is.
  if (dlg.DoModal() != IDOK) return;
  // The result can be dropped here, since loadReportFile() shows its own message when the file
  // does not open or breaks off.
  loadReportFile(dlg.GetPathName());
}

void CDlgMedicalReportSetup::OnSave() {
  CFileDialog dlg(FALSE, CString(), CString(), OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, CString(kReportFilter), this);
  if (dlg.DoModal() != IDOK) return;
  CString path = dlg.GetPathName();
  if (path.Find(CString(".MRT")) < 0) path += ".MRT";
  saveReportFile(path);
}

void CDlgMedicalReportSetup::OnBodyFont() {
  m_viewer.chooseBodyFont();
  Invalidate(TRUE);
  m_viewer.redraw(true);
}

void CDlgMedicalReportSetup::OnHeadFont() {
  m_viewer.chooseHeadFont();
  Invalidate(TRUE);
  m_viewer.redraw(true);
}

void CDlgMedicalReportSetup::OnNoteFont() {
  m_viewer.chooseNoteFont();
  Invalidate(TRUE);
  m_viewer.redraw(true);
}

void CDlgMedicalReportSetup::OnSize(UINT type, int cx, int cy) {
  CDialog::OnSize(type, cx, cy);
  CRect r;
  // Size messages already arrive while the window is being created, before the viewer is attached.
  if (!viewerRect(r)) return;
  // The top left corner stays, and the viewer grows to 10 pixels from the right and bottom edges.
  // With a client area of 800 x 600 and the viewer at 100, 30 it becomes 690 x 560. A very small
  // window gives 0, never a negative size. No repaint is asked for because the redraw follows.
  m_viewer.MoveWindow(r.left, r.top, std::max(0, cx - 10 - r.left), std::max(0, cy - 10 - r.top), FALSE);
  m_viewer.redraw(true);
}

// Turns a scroll message into a new position, moves the bar there and returns it. max must be at
// least 1, or the clamp would get an upper bound below its lower one; both callers ensure that.
int CDlgMedicalReportSetup::scrollTo(CScrollBar& bar, UINT code, UINT pos, int max) {
  bar.SetScrollRange(1, max, FALSE);
  const int old = bar.GetScrollPos();
  int offset = old;
  switch (code) {
    // The horizontal codes have the same values as SB_LINEUP, SB_PAGEUP and their partners, so one
    // switch serves both bars.
    case SB_LINELEFT: offset = old - 1; break;
    case SB_LINERIGHT: offset = old + 1; break;
    case SB_PAGELEFT: offset = old - 10; break;
    case SB_PAGERIGHT: offset = old + 10; break;
    case SB_LEFT: offset = 0; break;
    case SB_RIGHT: offset = max; break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: offset = static_cast<int>(pos); break;
    // Other codes, such as the end of scrolling, keep the old position.
    default: break;
  }
  // Positions run from 1 to max. Page left from 5 gives -5 and ends at 1; SB_LEFT gives 0 and also
  // ends at 1.
  offset = std::clamp(offset, 1, max);
  bar.SetScrollPos(offset);
  return offset;
}

void CDlgMedicalReportSetup::OnHScroll(UINT code, UINT pos, CScrollBar* bar) {
  // Only the dialog's own bar moves the paper; messages from other bars, or from none, go to the
  // base class.
  if (!bar || bar->GetSafeHwnd() != m_horizontalBar.GetSafeHwnd()) {
    CDialog::OnHScroll(code, pos, bar);
    return;
  }
  // The paper is Letter at the screen's resolution.
  {
    CClientDC dc(this);
    // At 96 dots per inch this gives 816 x 1056. Vertical scrolling, hit testing and the margin
    // limits use the same two values, so they change here for all of them.
    m_viewer.m_nPaperWidth = static_cast<INT32>(8.5 * dc.GetDeviceCaps(LOGPIXELSX));
    m_viewer.m_nPaperHeight = static_cast<INT32>(11.0 * dc.GetDeviceCaps(LOGPIXELSY));
  }
  CRect client;
  m_viewer.GetClientRect(&client);
  // With paper 816 wide and a viewer 600 wide the offset can go up to 216.
  const int max = std::max(1, m_viewer.m_nPaperWidth - client.Width());
  m_viewer.m_nOffsetX = scrollTo(m_horizontalBar, code, pos, max);
  m_viewer.redraw(true);
}

void CDlgMedicalReportSetup::OnVScroll(UINT code, UINT pos, CScrollBar* bar) {
  if (!bar || bar->GetSafeHwnd() != m_verticalBar.GetSafeHwnd()) {
    CDialog::OnVScroll(code, pos, bar);
    return;
  }
  CRect client;
  m_viewer.GetClientRect(&client);
  // Uses the paper height as last set; this handler does not measure the screen again.
  const int max = std::max(1, m_viewer.m_nPaperHeight - client.Height());
  m_viewer.m_nOffsetY = scrollTo(m_verticalBar, code, pos, max);
  m_viewer.redraw(true);
}

// The viewer's rectangle in this dialog's client coordinates, the form that MoveWindow() and the
// mouse points need. False means the viewer has no window yet, and rect is left untouched.
bool CDlgMedicalReportSetup::viewerRect(CRect& rect) const {
  if (!m_viewer.GetSafeHwnd()) return false;
  m_viewer.GetWindowRect(&rect);
  ScreenToClient(&rect);
  return true;
}

// Tells which margin line lies under the viewer's last mouse point, or kDragIdle for none. It only
// reads, so the caller must update m_lastPoint first.
INT32 CDlgMedicalReportSetup::hitTest() const {
  // The lines where the viewer shows them: on the page, which the control shows from the
  // scroll offsets on (its own client rectangle would put the bottom and right lines where
  // the page has none).
  const CStatMedicalReportViewer& v = m_viewer;
  // The page in viewer coordinates. Paper 816 wide with an offset of 100 reaches from -100 to 716;
  // a right margin of 50 puts its line at 666, and x from 657 to 675 grabs it.
  const CRect C(-v.m_nOffsetX, -v.m_nOffsetY, v.m_nPaperWidth - v.m_nOffsetX, v.m_nPaperHeight - v.m_nOffsetY);
  const int x = m_viewer.m_lastPoint.x, y = m_viewer.m_lastPoint.y;
  const int t = m_viewer.m_nTopMargin, b = m_viewer.m_nBottomMargin, l = m_viewer.m_nLeftMargin,
            r = m_viewer.m_nRightMargin;
  // The top and bottom lines count only between the left and right ones. They are tested first, so
  // just inside a corner, where two lines are in reach, the horizontal line wins.
  if (C.left + l < x && x < C.right - r) {
    if (std::abs(y - (C.top + t)) < 10) return kDragTop;
    if (std::abs(y - (C.bottom - b)) < 10) return kDragBottom;
  }
  if (C.top + t < y && y < C.bottom - b) {
    if (std::abs(x - (C.left + l)) < 10) return kDragLeft;
    if (std::abs(x - (C.right - r)) < 10) return kDragRight;
  }
  return kDragIdle;
}

void CDlgMedicalReportSetup::OnMouseMove(UINT flags, CPoint point) {
  CRect r;
  const bool over = viewerRect(r) && r.PtInRect(point);
  // The same point relative to the viewer's corner, the system that m_lastPoint and hitTest() use.
  const CPoint here(point.x - r.left, point.y - r.top);
  const bool captured = GetCapture() == this;
  // m_nDragState alone means only that the pointer is on a line; with the mouse captured it means
  // a drag. During a drag the hit test does not run, so the grabbed line cannot change to another
  // one it passes.
  if (m_nDragState != kDragIdle && captured) {
    if (over) {
      // The step since the last handled point, not since the button went down.
      const int dx = here.x - m_viewer.m_lastPoint.x, dy = here.y - m_viewer.m_lastPoint.y;
      // A margin stays on the paper.
      auto move = [](INT32& margin, int by, INT32 side) { margin = std::clamp<INT32>(margin + by, 0, std::max(0, side)); };
      switch (m_nDragState) {
        case kDragTop: move(m_viewer.m_nTopMargin, dy, m_viewer.m_nPaperHeight); break;
        case kDragBottom: move(m_viewer.m_nBottomMargin, dy, m_viewer.m_nPaperHeight); break;
        case kDragLeft: move(m_viewer.m_nLeftMargin, dx, m_viewer.m_nPaperWidth); break;
        case kDragRight: move(m_viewer.m_nRightMargin, dx, m_viewer.m_nPaperWidth); break;
        default: break;
      }
      // Moves the reference point on, so that the next step is not counted twice. Outside the
      // viewer it stays, and the way made there is applied in one step when the pointer comes
      // back.
      m_viewer.m_lastPoint = here;
      m_viewer.redraw(false);
    }
  } else {
    if (over) m_viewer.m_lastPoint = here;
    // Decides in advance what a press would grab and which cursor is shown.
    m_nDragState = hitTest();
  }
  CDialog::OnMouseMove(flags, point);
}

void CDlgMedicalReportSetup::OnLButtonDown(UINT flags, CPoint point) {
  // Capturing is what turns hovering into dragging for OnMouseMove(). The range test relies on the
  // four line values lying together from kDragTop to kDragRight.
  if (m_nDragState >= kDragTop && m_nDragState <= kDragRight) SetCapture();
  CDialog::OnLButtonDown(flags, point);
}

void CDlgMedicalReportSetup::OnLButtonUp(UINT flags, CPoint point) {
  // Releases only a capture held by this dialog. The drag state stays until the next mouse move
  // tests again.
  if (GetCapture() == this) ReleaseCapture();
  CDialog::OnLButtonUp(flags, point);
}

BOOL CDlgMedicalReportSetup::OnSetCursor(CWnd* window, UINT hitTestCode, UINT message) {
  if (m_nDragState == kDragTop || m_nDragState == kDragBottom) {
    SetCursor(LoadCursor(nullptr, IDC_SIZENS));
    // TRUE ends the handling here; the base class would otherwise put the normal cursor back.
    return TRUE;
  }
  if (m_nDragState == kDragLeft || m_nDragState == kDragRight) {
    SetCursor(LoadCursor(nullptr, IDC_SIZEWE));
    return TRUE;
  }
  return CDialog::OnSetCursor(window, hitTestCode, message);
}

// Writes or reads the whole report, depending on the archive, and returns 1 or 0. Both directions
// need the same order: version, drag state, footnote, title, image list, section list, info list,
// viewer.
int CDlgMedicalReportSetup::serializeReport(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << kVersion << m_nDragState << m_strFootnote << m_strTitle;
    // Stops at the first part that fails, so nothing is written after it.
    if (!m_imageList.serialize(ar) || !m_sectionList.serialize(ar) || !m_infoList.serialize(ar) ||
        !m_viewer.serialize(ar))
      return 0;
    // Pushes buffered data out before success is reported.
    ar.Flush();
    return 1;
  }
  // A version that is not accepted ends the load before anything has changed.
  if (!medreport::readVersion(ar, kVersion)) return 0;
  // A second dialog without a window takes the data. If a part fails or the archive throws, it is
  // thrown away and the open report stays whole.
  CDlgMedicalReportSetup loaded;
  // The loaded viewer starts from this one's values, so that an older viewer record keeps
  // the ones it does not hold.
  CStatMedicalReportViewer& lv = loaded.m_viewer;
  lv.m_bodyColor = m_viewer.m_bodyColor;
  lv.m_headColor = m_viewer.m_headColor;
  lv.m_nPaperHeight = m_viewer.m_nPaperHeight;
  lv.m_nPaperWidth = m_viewer.m_nPaperWidth;
  lv.m_nOffsetX = m_viewer.m_nOffsetX;
  lv.m_nOffsetY = m_viewer.m_nOffsetY;
  lv.m_strAppendix = m_viewer.m_strAppendix;
  ar >> loaded.m_nDragState >> loaded.m_strFootnote >> loaded.m_strTitle;
  if (!loaded.m_imageList.serialize(ar) || !loaded.m_sectionList.serialize(ar) || !loaded.m_infoList.serialize(ar) ||
      !loaded.m_viewer.serialize(ar))
    return 0;
  // The number comes from the file and later steers capture and cursor, so a value outside the
  // enum becomes idle.
  if (loaded.m_nDragState < kDragIdle || loaded.m_nDragState > kDragRight) loaded.m_nDragState = kDragIdle;
  // The only step that changes this dialog, reached after every part has been read.
  takeContentFrom(loaded);
  return 1;
}

// Moves the loaded content into this dialog, emptying or altering the source lists as
// takeItemsFrom() needs; the current page is not part of it.
void CDlgMedicalReportSetup::takeContentFrom(CDlgMedicalReportSetup& loaded) {
  m_nDragState = loaded.m_nDragState;
  m_strFootnote = loaded.m_strFootnote;
  m_strTitle = loaded.m_strTitle;
  m_infoList.takeItemsFrom(loaded.m_infoList);
  m_sectionList.takeItemsFrom(loaded.m_sectionList);
  m_imageList.takeImagesFrom(loaded.m_imageList);
  // The viewer is copied field by field because its window and its pointers to this dialog's parts
  // must stay. A new saved field has to be added here, or it is read and then lost.
  CStatMedicalReportViewer& v = m_viewer;
  const CStatMedicalReportViewer& w = loaded.m_viewer;
  v.m_nBottomMargin = w.m_nBottomMargin;
  v.m_nTopMargin = w.m_nTopMargin;
  v.m_nRightMargin = w.m_nRightMargin;
  v.m_nLeftMargin = w.m_nLeftMargin;
  v.m_backgroundColor = w.m_backgroundColor;
  v.m_noteColor = w.m_noteColor;
  v.m_bodyColor = w.m_bodyColor;
  v.m_headColor = w.m_headColor;
  v.m_nPaperHeight = w.m_nPaperHeight;
  v.m_nPaperWidth = w.m_nPaperWidth;
  v.m_nOffsetX = w.m_nOffsetX;
  v.m_nOffsetY = w.m_nOffsetY;
  v.m_nSpare = w.m_nSpare;
  v.m_nLayoutPosition = w.m_nLayoutPosition;
  v.m_nLayoutPage = w.m_nLayoutPage;
  v.m_strAppendix = w.m_strAppendix;
  // The boxes exist only with a window. The flag keeps their change notices from reading the text
  // back in the middle of this.
  if (GetSafeHwnd()) {
    m_bExchanging = true;
    UpdateData(FALSE);
    m_bExchanging = false;
  }
  // The lists show the new content only after all fields are in place.
  m_imageList.refresh();
  m_sectionList.refresh();
  m_infoList.refresh();
}

int CDlgMedicalReportSetup::saveReportFile(const CString& path) {
  // serializeReport() runs inside the callback, and its 0 is passed on as false. A failed write
  // therefore ends in the same message as a file that could not be created.
  if (medreport::saveOwnerOnly(path, [this](CArchive& ar) { return serializeReport(ar) != 0; })) return 1;
  AfxMessageBox(CString("File could not be opened"));
  return 0;
}

int CDlgMedicalReportSetup::loadReportFile(const CString& path) {
  CFile file;
  if (!file.Open(path, CFile::modeRead)) {
    AfxMessageBox(CString("File could not be opened"));
    return 0;
  }
  try {
    // Declared inside the try block, so the archive is gone before the file object it reads from,
    // also when an exception leaves the block.
    CArchive ar(&file, CArchive::load);
    return serializeReport(ar);
  } catch (const CException& e) {
    // Cut short or damaged: nothing of it was taken over; the exception says what happened.
    AfxMessageBox(e.GetErrorMessage());
    return 0;
  }
}

}  // namespace older_report
