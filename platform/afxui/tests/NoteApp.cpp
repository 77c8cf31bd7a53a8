// The resources and classes of the tiny MDI application the frame tests drive.
#include "NoteApp.h"

#include "afx/Archive.h"
#include "afx/ProfileSettings.h"
#include "afxui/Accelerator.h"
#include "afxui/DC.h"
#include "afxui/DialogTemplate.h"
#include "afxui/Drop.h"
#include "afxui/Menu.h"
#include "afxui/Print.h"
#include "afxui/StringTable.h"
#include "afxui/Ui.h"

namespace noteapp {

namespace {

using afxui::Control;

// Static registrations put the menus, keys, strings, toolbars and dialog bar in place before a
// test runs, and the classes below find them by id. Several classes map the same command ids, and
// their handlers write a word to the shared log(), so a test can read off which object in the
// command route answered. The fixture resets the static switches, creates the application and runs
// InitInstance, which builds the main frame; documents, child frames and views come later through
// the template. Static counters of living documents and views are checked once the application is
// gone.
const afxui::MenuTemplateRegistration registerMainMenu({
    .id = IDR_MAINFRAME,
    .items = {{0, "&File", {{ID_FILE_NEW, "&New\tCtrl+N", {}},
                            {ID_FILE_OPEN, "&Open...", {}},
                            {0, "", {}},
                            {ID_FILE_MRU_FILE1, "Recent File", {}},
                            {0, "", {}},
                            {ID_APP_EXIT, "E&xit", {}}}},
              {0, "&View", {{ID_VIEW_TOOLBAR, "&Toolbar", {}}, {ID_VIEW_STATUS_BAR, "&Status Bar", {}},
                            {ID_SHOW_BAR, "Show Bar", {}}}},
              {0, "&Route", {{ID_R_VIEW, "View", {}}, {ID_R_MAIN, "Main", {}}, {ID_R_APP, "App", {}},
                             {ID_R_NOBODY, "Nobody", {}}}}},
});

// IDR_NOTE also names the accelerators, the document string and the template, so the four belong
// together. ID_R_NOBODY and ID_R_DOC each stand twice here, once in the Route popup and once in
// the popup nested in it.
const afxui::MenuTemplateRegistration registerNoteMenu({
    .id = IDR_NOTE,
    .items = {{0, "&File", {{ID_FILE_NEW, "&New\tCtrl+N", {}},
                            {ID_FILE_OPEN, "&Open...", {}},
                            {ID_FILE_CLOSE, "&Close", {}},
                            {ID_FILE_SAVE, "&Save\tCtrl+S", {}},
                            {ID_FILE_SAVE_AS, "Save &As...", {}},
                            {0, "", {}},
                            {ID_FILE_PRINT, "&Print...", {}},
                            {ID_FILE_PRINT_DIRECT, "Print &Direct", {}},
                            {ID_FILE_PRINT_PREVIEW, "Print Pre&view", {}},
                            {ID_FILE_PRINT_SETUP, "P&rint Setup...", {}},
                            {0, "", {}},
                            {ID_FILE_MRU_FILE1, "Recent File", {}},
                            {0, "", {}},
                            {ID_APP_EXIT, "E&xit", {}}}},
              {0, "&Route", {{ID_R_VIEW, "View", {}},
                             {ID_R_DOC, "Doc", {}},
                             {ID_R_TEMPLATE, "Template", {}},
                             {ID_R_CHILD, "Child", {}},
                             {ID_R_MAIN, "Main", {}},
                             {ID_R_APP, "App", {}},
                             {0, "", {}},
                             {ID_R_NOBODY, "Nobody", {}},
                             {ID_R_CHECKED, "Checked", {}},
                             {ID_R_DISABLED, "Disabled", {}},
                             {0, "More", {{ID_R_NOBODY, "Nobody again", {}}, {ID_R_DOC, "Doc again", {}}}}}},
              {0, "&View", {{ID_VIEW_TOOLBAR, "&Toolbar", {}}, {ID_VIEW_STATUS_BAR, "&Status Bar", {}}}}},
});

const afxui::AcceleratorTableRegistration registerMainKeys({
    .id = IDR_MAINFRAME,
    .entries = {{FVIRTKEY | FCONTROL, 'N', ID_FILE_NEW}, {FVIRTKEY | FCONTROL, 'M', ID_R_MAIN}},
});

// The document's table comes first in a note's frame (Ctrl+M goes to the child there).
const afxui::AcceleratorTableRegistration registerNoteKeys({
    .id = IDR_NOTE,
    .entries = {{FVIRTKEY | FCONTROL, 'S', ID_FILE_SAVE},
                {FVIRTKEY | FCONTROL, 'D', ID_R_DOC},
                {FVIRTKEY | FCONTROL | FSHIFT, 'D', ID_R_DISABLED},
                {FVIRTKEY | FCONTROL, 'M', ID_R_CHILD}},
});

// The IDR_NOTE string is split at the line breaks into the template's fields, so their order and
// number matter, the empty first one included. In a command's string the part before the break is
// the status bar text and the part after it the tooltip; ID_R_APP has no second part.
const afxui::StringTableRegistration registerStrings({
    {IDR_MAINFRAME, "Notes Test"},
    {IDR_NOTE, "\nNote\nNote\nNote Files (*.note)\n.note\nNote.Document\nNote Document"},
    {ID_FILE_NEW, "Create a new document\nNew"},
    {ID_FILE_OPEN, "Open an existing document\nOpen"},
    {ID_R_VIEW, "Answered by the view\nView first"},
    {ID_R_APP, "Answered by the application"},
});

// A 0 is a separator but still takes up an index. Counting from 0, the two adjacent ones are items
// 7 and 8, which CNoteMainFrame::OnCreate widens to hold the combo box and the edit. Adding or
// removing an item before them means changing those indexes too.
const afxui::ToolBarTemplateRegistration registerTools({
    .id = IDR_MAINFRAME,
    .items = {ID_FILE_NEW, ID_FILE_OPEN, ID_FILE_SAVE, 0, ID_R_VIEW, ID_R_NOBODY, ID_R_CHECKED, 0, 0, ID_R_APP},
});

// An arrow with its hot spot at the tip.
const afxui::CursorResourceRegistration registerCursor(IDC_NOTE_CURSOR, {{"X...",
                                                                         "XX..",
                                                                         "XoX.",
                                                                         "XooX",
                                                                         "XXXX"},
                                                                        CPoint(0, 0)});

const afxui::ToolBarTemplateRegistration registerSecondTools({.id = IDR_NOTE_TOOLS, .items = {ID_R_MAIN}});

// The controls run from left to right with a gap of 2: the first ends at 2 + 30 = 32 and the next
// starts at 34. The last ends at 214 + 80 = 294, within the width of 300.
const afxui::DialogTemplateRegistration registerBar({
    .id = IDD_NOTE_BAR,
    .caption = "",
    .cx = 300,
    .cy = 17,
    .style = WS_CHILD,
    .controls = {{static_cast<int>(ID_BAR_OWN), Control::PushButton, "Own", 2, 1, 30, 14},
                 {static_cast<int>(ID_BAR_FRAME), Control::PushButton, "Frame", 34, 1, 30, 14},
                 {static_cast<int>(ID_BAR_NOBODY), Control::PushButton, "Nobody", 66, 1, 30, 14},
                 {static_cast<int>(ID_BAR_UPDATED), Control::PushButton, "Updated", 98, 1, 30, 14},
                 {static_cast<int>(ID_BAR_EDIT), Control::Edit, "", 130, 2, 40, 12},
                 {static_cast<int>(ID_BAR_CHECK), Control::CheckBox, "Check", 172, 2, 40, 12},
                 {static_cast<int>(ID_BAR_SCROLL), Control::ScrollBar, "", 214, 1, 80, 14}},
});

}  // namespace

// The list is made on the first call, so it can be used whatever the order of static
// initialisation. It lives as long as the program, which is why SetUp empties it.
std::vector<std::string>& log() {
  static std::vector<std::string> v;
  return v;
}

// ---- Document, template, view, frames, application ------------------------------------------

bool CNoteDoc::failOpen = false;
// The switches are static because the template creates the document while opening it, before a
// test has an object to set them on. They keep their values from test to test until SetUp clears
// them.
bool CNoteDoc::throwOnLoad = false;
bool CNoteDoc::throwOnStore = false;
bool CNoteDoc::throwFromOpen = false;
int CNoteDoc::alive = 0;

// The template creates documents from RUNTIME_CLASS(CNoteDoc), which needs this macro and a
// constructor without arguments.
IMPLEMENT_DYNCREATE(CNoteDoc, CDocument)

BEGIN_MESSAGE_MAP(CNoteDoc, CDocument)
  ON_COMMAND(ID_R_VIEW, &CNoteDoc::OnDoc)
  ON_COMMAND(ID_R_DOC, &CNoteDoc::OnDoc)
END_MESSAGE_MAP()

CNoteDoc::CNoteDoc() { ++alive; }
CNoteDoc::~CNoteDoc() { --alive; }

void CNoteDoc::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << text;
    // The text is already in the archive here, so the failure comes in the middle of a save and
    // not before it.
    if (throwOnStore) throw CArchiveException(CArchiveException::genericException);
  } else {
    // Thrown before anything is read, so text keeps the value it had.
    if (throwOnLoad) throw CArchiveException(CArchiveException::endOfFile);
    ar >> text;
  }
}

// failOpen is looked at first and wins if both switches are set. Either one ends the call before
// the base class opens the file, so Serialize and its throwOnLoad are reached only when both are
// off.
BOOL CNoteDoc::OnOpenDocument(LPCTSTR path) {
  if (failOpen) return FALSE;
  if (throwFromOpen) throw CFileException(CFileException::hardIO, -1, CString(path));
  return CDocument::OnOpenDocument(path);
}

// The view and the document come before the template in the route and take ID_R_VIEW and ID_R_DOC.
// Mapping them here as well makes a wrong order show: the log would then say "template" instead.
BEGIN_MESSAGE_MAP(CNoteTemplate, CMultiDocTemplate)
  ON_COMMAND(ID_R_VIEW, &CNoteTemplate::OnTemplate)
  ON_COMMAND(ID_R_DOC, &CNoteTemplate::OnTemplate)
  ON_COMMAND(ID_R_TEMPLATE, &CNoteTemplate::OnTemplate)
END_MESSAGE_MAP()

CNoteTemplate::CNoteTemplate()
    : CMultiDocTemplate(IDR_NOTE, RUNTIME_CLASS(CNoteDoc), RUNTIME_CLASS(CNoteChildFrame), RUNTIME_CLASS(CNoteView)) {}

UINT CNoteView::pagesToPrint = 0;
int CNoteView::alive = 0;

IMPLEMENT_DYNCREATE(CNoteView, CView)

BEGIN_MESSAGE_MAP(CNoteView, CView)
  ON_COMMAND(ID_R_VIEW, &CNoteView::OnView)
  ON_COMMAND(ID_R_CHECKED, &CNoteView::OnChecked)
  ON_UPDATE_COMMAND_UI(ID_R_CHECKED, &CNoteView::OnUpdateChecked)
  ON_COMMAND(ID_R_DISABLED, &CNoteView::OnDisabled)
  ON_UPDATE_COMMAND_UI(ID_R_DISABLED, &CNoteView::OnUpdateDisabled)
  ON_COMMAND(ID_BAR_OWN, &CNoteView::OnBarOwnInView)
  ON_CBN_SELCHANGE(ID_TOOL_COMBO, &CNoteView::OnComboChanged)
  ON_EN_KILLFOCUS(ID_TOOL_EDIT, &CNoteView::OnEditKillFocus)
  ON_WM_TIMER()
  ON_MESSAGE(WM_KEYDOWN, &CNoteView::OnKeyDown)
  ON_WM_LBUTTONDOWN()
  ON_WM_MOUSEMOVE()
  ON_WM_LBUTTONUP()
  ON_WM_SETCURSOR()
  ON_COMMAND(ID_FILE_PRINT, &CView::OnFilePrint)
  ON_COMMAND(ID_FILE_PRINT_DIRECT, &CView::OnFilePrint)
  ON_COMMAND(ID_FILE_PRINT_PREVIEW, &CView::OnFilePrintPreview)
END_MESSAGE_MAP()

void CNoteView::OnLButtonDown(UINT flags, CPoint point) {
  mouse.push_back({"down", point, flags});
  // With the capture, moves and the button-up still arrive here when the pointer leaves the view.
  if (captureOnDown) SetCapture();
  CView::OnLButtonDown(flags, point);
}

void CNoteView::OnMouseMove(UINT flags, CPoint point) {
  mouse.push_back({"move", point, flags});
  CView::OnMouseMove(flags, point);
}

void CNoteView::OnLButtonUp(UINT flags, CPoint point) {
  mouse.push_back({"up", point, flags});
  // Releases only the view's own capture, so one that another window holds is left alone.
  if (GetCapture() == this) ReleaseCapture();
  CView::OnLButtonUp(flags, point);
}

BOOL CNoteView::OnSetCursor(CWnd* window, UINT hitTest, UINT message) {
  ++setCursorCalls;
  // With a resource set, TRUE ends the handling of the message, so nothing later replaces the
  // cursor. The call is counted on both paths.
  if (cursorResource) {
    ::SetCursor(AfxGetApp()->LoadCursor(cursorResource));
    return TRUE;
  }
  return CView::OnSetCursor(window, hitTest, message);
}

CNoteView::CNoteView() { ++alive; }
CNoteView::~CNoteView() { --alive; }

void CNoteView::OnDraw(CDC* dc) {
  auto* doc = dynamic_cast<CNoteDoc*>(GetDocument());
  // A missing document, or one of another class, makes the cast null and draws an empty text.
  dc->TextOut(2, 2, doc ? doc->text : CString());
}

void CNoteView::OnUpdate(CView* sender, LPARAM hint, CObject* hintObject) {
  updates.push_back(hint);
  CView::OnUpdate(sender, hint, hintObject);
}

void CNoteView::OnTimer(UINT_PTR id) {
  ticks.push_back(id);
  // The count covers all timer ids together: whichever timer brings the second tick is the one
  // stopped. A test that empties ticks starts the count again.
  if (ticks.size() == 2) KillTimer(id);
  // Runs last, so the callback already sees this tick in the list and, on the second one, a
  // stopped timer.
  if (onTick) onTick();
}

BOOL CNoteView::OnPreparePrinting(CPrintInfo* info) {
  printing.push_back("prepare");
  // The page count has to be in the info before DoPreparePrinting, which works from it. With 0 the
  // info keeps its own maximum.
  if (pagesToPrint) info->SetMaxPage(pagesToPrint);
  return DoPreparePrinting(info);
}

void CNoteView::OnBeginPrinting(CDC*, CPrintInfo*) { printing.push_back("begin"); }

void CNoteView::OnPrint(CDC* dc, CPrintInfo* info) {
  // Logged before the base class draws the page. With pagesToPrint at 2, a full print leaves
  // "prepare", "begin", "page 1", "page 2", "end".
  printing.push_back("page " + std::to_string(info->m_nCurPage));
  printRects.push_back(info->m_rectDraw);
  // A black frame on the page, so a page that was painted can be told from a blank one.
  CBrush black(RGB(0, 0, 0));
  dc->FrameRect(CRect(10, 10, 110, 60), &black);
  CView::OnPrint(dc, info);
}

void CNoteView::OnEndPrinting(CDC*, CPrintInfo*) { printing.push_back("end"); }

IMPLEMENT_DYNCREATE(CNoteChildFrame, CMDIChildWnd)

BEGIN_MESSAGE_MAP(CNoteChildFrame, CMDIChildWnd)
  ON_COMMAND(ID_R_VIEW, &CNoteChildFrame::OnChild)
  ON_COMMAND(ID_R_DOC, &CNoteChildFrame::OnChild)
  ON_COMMAND(ID_R_TEMPLATE, &CNoteChildFrame::OnChild)
  ON_COMMAND(ID_R_CHILD, &CNoteChildFrame::OnChild)
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(CNoteBar, CDialogBar)
  ON_BN_CLICKED(ID_BAR_OWN, &CNoteBar::OnOwn)
  ON_BN_CLICKED(ID_BAR_UPDATED, &CNoteBar::OnUpdated)
  ON_UPDATE_COMMAND_UI(ID_BAR_UPDATED, &CNoteBar::OnUpdateUpdated)
  ON_WM_HSCROLL()
END_MESSAGE_MAP()

void CNoteBar::OnHScroll(UINT code, UINT pos, CScrollBar* bar) {
  // bar is null when the message comes from a window's own scroll bar rather than a control. For
  // the bar's control, code 4 at position 30 is logged as "bar scroll 4 30".
  if (bar && bar->GetDlgCtrlID() == static_cast<int>(ID_BAR_SCROLL))
    log().push_back("bar scroll " + std::to_string(code) + " " + std::to_string(pos));
  CDialogBar::OnHScroll(code, pos, bar);
}

IMPLEMENT_DYNCREATE(CNoteMainFrame, CMDIFrameWnd)

BEGIN_MESSAGE_MAP(CNoteMainFrame, CMDIFrameWnd)
  ON_WM_CREATE()
  ON_WM_DROPFILES()
  ON_COMMAND(ID_R_VIEW, &CNoteMainFrame::OnMain)
  ON_COMMAND(ID_R_DOC, &CNoteMainFrame::OnMain)
  ON_COMMAND(ID_R_TEMPLATE, &CNoteMainFrame::OnMain)
  ON_COMMAND(ID_R_CHILD, &CNoteMainFrame::OnMain)
  ON_COMMAND(ID_R_MAIN, &CNoteMainFrame::OnMain)
  ON_COMMAND(ID_BAR_FRAME, &CNoteMainFrame::OnBarFrame)
  ON_COMMAND_EX(ID_SHOW_BAR, &CFrameWnd::OnBarCheck)
  ON_UPDATE_COMMAND_UI(ID_SHOW_BAR, &CFrameWnd::OnUpdateControlBarMenu)
END_MESSAGE_MAP()

int CNoteMainFrame::OnCreate(LPCREATESTRUCT createStruct) {
  // The base class sets up its part of the frame first. A return of -1 makes the creation of the
  // window fail, so each step below that can fail returns it.
  if (CMDIFrameWnd::OnCreate(createStruct) == -1) return -1;
  const DWORD barStyle = WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_GRIPPER | CBRS_TOOLTIPS | CBRS_FLYBY | CBRS_SIZE_DYNAMIC;
  if (!tools.CreateEx(this, TBSTYLE_FLAT, barStyle) || !tools.LoadToolBar(IDR_MAINFRAME)) return -1;
  CRect rect;
  // For a separator the last argument is a width in pixels. It must be set before GetItemRect,
  // which then gives the widened place, and before item 8 is measured, since that one moves along
  // to the right.
  tools.SetButtonInfo(7, ID_TOOL_COMBO, TBBS_SEPARATOR, 120);
  tools.GetItemRect(7, &rect);
  // The height of a drop-down combo box includes its opened list, so the rectangle reaches 225
  // pixels down, well past the toolbar.
  rect.bottom = rect.top + 225;
  if (!combo.Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | CBS_DROPDOWN, rect, &tools, ID_TOOL_COMBO)) return -1;
  tools.SetButtonInfo(8, ID_TOOL_EDIT, TBBS_SEPARATOR, 60);
  tools.GetItemRect(8, &rect);
  if (!edit.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL, rect, &tools, ID_TOOL_EDIT)) return -1;
  if (!secondTools.CreateEx(this, TBSTYLE_FLAT, barStyle) || !secondTools.LoadToolBar(IDR_NOTE_TOOLS)) return -1;
  if (!status.Create(this)) return -1;
  static const UINT indicators[] = {ID_SEPARATOR, ID_INDICATOR_CAPS, ID_INDICATOR_NUM, ID_INDICATOR_SCRL};
  // The 4 is the length of the array above and must change with it. The leading separator is the
  // pane for messages; the others show the lock keys.
  if (!status.SetIndicators(indicators, 4)) return -1;
  EnableDocking(CBRS_ALIGN_ANY);
  // The bar's control id is the command id ID_SHOW_BAR, because OnBarCheck and
  // OnUpdateControlBarMenu look up the bar to show or hide by the command's id. With another id
  // the menu item would not find it.
  if (!bar.Create(this, IDD_NOTE_BAR, CBRS_TOP | CBRS_TOOLTIPS | CBRS_FLYBY, ID_SHOW_BAR)) return -1;
  tools.EnableDocking(CBRS_ALIGN_ANY);
  secondTools.EnableDocking(CBRS_ALIGN_ANY);
  // Docked before the first toolbar, because its window rectangle, moved down by one pixel, is the
  // position handed over for docking tools.
  DockControlBar(&secondTools);
  secondTools.GetWindowRect(&rect);
  rect.OffsetRect(0, 1);
  DockControlBar(&tools, AFX_IDW_DOCKBAR_TOP, &rect);
  return 0;
}

LRESULT CNoteMainFrame::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // Returns without the base class, so the message never gets to the message map. Sent with a
  // wParam of 5, it logs "main dispatch 5" and gives the sender 77.
  if (message == WM_APP + 3) {
    log().push_back("main dispatch " + std::to_string(wParam));
    return 77;
  }
  return CMDIFrameWnd::WindowProc(message, wParam, lParam);
}

void CNoteMainFrame::OnDropFiles(HDROP drop) {
  // The base class handler finishes the drop itself, so this path must leave before DragFinish
  // below.
  if (openDrops) {
    CMDIFrameWnd::OnDropFiles(drop);
    return;
  }
  // The index 0xFFFFFFFF asks for the number of files instead of a path.
  const UINT count = DragQueryFile(drop, 0xFFFFFFFFu, nullptr, 0);
  for (UINT i = 0; i < count; ++i) {
    TCHAR path[MAX_PATH];
    DragQueryFile(drop, i, path, MAX_PATH);
    dropped.emplace_back(path);
  }
  // Frees the drop's memory, so it has to come after the last path is read.
  DragFinish(drop);
}

BEGIN_MESSAGE_MAP(CNoteApp, CWinApp)
  ON_COMMAND(ID_FILE_NEW, &CWinApp::OnFileNew)
  ON_COMMAND(ID_FILE_OPEN, &CWinApp::OnFileOpen)
  ON_COMMAND(ID_FILE_PRINT_SETUP, &CWinApp::OnFilePrintSetup)
  ON_COMMAND(ID_R_VIEW, &CNoteApp::OnApp)
  ON_COMMAND(ID_R_DOC, &CNoteApp::OnApp)
  ON_COMMAND(ID_R_TEMPLATE, &CNoteApp::OnApp)
  ON_COMMAND(ID_R_CHILD, &CNoteApp::OnApp)
  ON_COMMAND(ID_R_MAIN, &CNoteApp::OnApp)
  ON_COMMAND(ID_R_APP, &CNoteApp::OnApp)
END_MESSAGE_MAP()

BOOL CNoteApp::InitInstance() {
  // Reads the recent file list, up to 9 entries, from the settings file that SetUp chose
  // beforehand.
  LoadStdProfileSettings(9);
  AddDocTemplate(new CNoteTemplate);
  auto* frame = new CNoteMainFrame;
  if (!frame->LoadFrame(IDR_MAINFRAME)) {
    delete frame;
    return FALSE;
  }
  // The fixture's main() casts this pointer to CNoteMainFrame, so it must be set before a test
  // uses the frame. No document is opened here: activeDoc() is null until a test makes or opens
  // one.
  m_pMainWnd = frame;
  frame->DragAcceptFiles(TRUE);
  frame->ShowWindow(SW_SHOW);
  return TRUE;
}

// ---- The fixture ----------------------------------------------------------------------------

void NoteAppTest::SetUp() {
  // Must come before InitInstance, which reads the settings.
  afx::profile::setFile(tmp.path() + "/settings.ini");
  log().clear();
  CNoteDoc::failOpen = CNoteDoc::throwOnLoad = CNoteDoc::throwOnStore = CNoteDoc::throwFromOpen = false;
  CNoteView::pagesToPrint = 0;
  afxui::choosePrinter(CString(), CString());
  app = std::make_unique<CNoteApp>();
  ASSERT_TRUE(app->InitInstance());
  afxui::processEvents();
}

void NoteAppTest::TearDown() {
  // The application goes first, and the events it leaves behind are run next, so that deletions
  // still waiting are done before the counters are read.
  app.reset();
  afxui::processEvents();
  afx::profile::setFile("");
  afxui::choosePrinter(CString(), CString());
  // Closing the application leaves no document or view behind.
  EXPECT_EQ(CNoteDoc::alive, 0);
  // SetUp does not reset the counters, so an object left over by one test fails the later ones in
  // the same run too.
  EXPECT_EQ(CNoteView::alive, 0);
}

// Null when no child frame is open, and also when the active document is of another class.
CNoteDoc* NoteAppTest::activeDoc() {
  CMDIChildWnd* child = main().MDIGetActive();
  return child ? dynamic_cast<CNoteDoc*>(child->GetActiveDocument()) : nullptr;
}

CNoteView* NoteAppTest::activeView() {
  CMDIChildWnd* child = main().MDIGetActive();
  return child ? dynamic_cast<CNoteView*>(child->GetActiveView()) : nullptr;
}

CNoteDoc* NoteAppTest::newDoc() {
  command(ID_FILE_NEW);
  // Returns whatever document is active after the command. If File New made none while another was
  // open, that would be the older one.
  return activeDoc();
}

CString NoteAppTest::writeNote(const std::string& name, const CString& text) {
  const CString path = tmp.file(name);
  CFile file(path, CFile::modeCreate | CFile::modeWrite);
  CArchive ar(&file, CArchive::store);
  ar << text;
  // Writes out what the archive still buffers while the file is open. The single string matches
  // what CNoteDoc::Serialize reads, so the file can be opened as a note.
  ar.Close();
  return path;
}

// The zero high word and zero lParam mark a menu command without a control. SendMessage returns
// only after the handler has run, so the log can be read right away.
void NoteAppTest::command(UINT id) { main().SendMessage(WM_COMMAND, MAKEWPARAM(id, 0), 0); }

}  // namespace noteapp
