// The report setup window driven as a user would: its template and menus, page stepping and
// scrolling, selecting, editing, reordering and panning with the mouse, report files and
// dropped files, screen images, fonts, the image database and the settings it keeps.
#include "records/medimage_report/DlgMedicalReportSetup.h"

#include "ReportTestSupport.h"
#include "afx/ProfileSettings.h"
#include "afxui/Cursor.h"
#include "afxui/DC.h"
#include "afxui/MouseInput.h"
#include "afxui/ScreenGrab.h"
#include "afxui/UserInput.h"
#include "records/medimage_2d_recording/DavAredar2DFace.h"
#include "records/medimage_2d_recording/DavAredar2DRecord.h"
#include "records/medimage_report/DlgItmTxtInput.h"
#include "records/medimage_report/DlgReportSettings.h"
#include "records/medimage_report/MedicalReportFace.h"
#include "ui/screen_shot/ScreenCaptureWin.h"
#include "ui/screen_shot/ScreenShotDlg.h"

#include <testsupport/MenuAnswer.h>
#include <testsupport/PrintSupport.h>
#include <testsupport/TestSupport.h>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <memory>

namespace {

using testsupport::clickButton;
using testsupport::DialogScript;
using testsupport::itemsOf;
using testsupport::MessageBoxRecorder;
using testsupport::textOf;

// Builds the lists that the window's CString vectors are compared with, so that an expectation
// checks content, order and length in one step.
std::vector<CString> strings(std::initializer_list<const char*> texts) {
  std::vector<CString> out;
  for (const char* t : texts) out.emplace_back(t);
  return out;
}

// Gives each test a settings file in its own temporary folder, so that what one window stores
// cannot reach another test. A test calls open() first; the other helpers work on the window it
// leaves in d.
class SetupWindow : public ::testing::Test {
 protected:
  void SetUp() override { afx::profile::setFile(dir.path() + "/settings.ini"); }
  void TearDown() override {
    // The window goes first, while the settings still point at this test's file.
    face.reset();
    afx::profile::setFile(std::string());
  }
  // The window as the facade shows it, at a known size smaller than the paper.
  CDlgMedicalReportSetup& open() {
    face = std::make_unique<CMedicalReportFaceqv>();
    face->showMedicalReportSetup(nullptr, nullptr);
    d = face->setupDlg();
    // The paper is 816 x 1056, so a client area of 700 x 600 leaves something to scroll in both
    // directions.
    testsupport::resizeClient(*d, 700, 600);
    draw();
    return *d;
  }
  // What the viewer draws records the hit rectangles the mouse work uses.
  void draw() {
    // The bitmap itself is thrown away. Call this again after anything that moves, hides or adds
    // items or turns the page, because the hit rectangles keep the state of the last drawing.
    CBitmap page;
    EXPECT_TRUE(d->m_viewer.renderPreview(page));
  }
  // The viewer's place in the client coordinates of the window, which is where the mouse messages
  // are sent.
  CRect viewerRect() const {
    CRect r;
    d->m_viewer.GetWindowRect(&r);
    d->ScreenToClient(&r);
    return r;
  }
  // The window point over the middle of a hit rectangle.
  CPoint at(const HIT_ENTRY& hit) const {
    // Hits are in page coordinates: the scroll offset is taken off and the viewer's own position
    // added. A hit from 100 to 200 with the page scrolled by 30 and the viewer at 10 gives 150 -
    // 30 + 10 = 130. A hit that is not scrolled into view gives a point outside the viewer.
    const CRect r = viewerRect();
    return CPoint((hit.rect.left + hit.rect.right) / 2 - d->m_viewer.m_nScrollX + r.left,
                  (hit.rect.top + hit.rect.bottom) / 2 - d->m_viewer.m_nScrollY + r.top);
  }
  // The ASSERT macros return from this helper only, so the test itself carries on after a failed
  // step.
  void drag(CPoint from, CPoint to) {
    ASSERT_TRUE(afxui::input::mouseDown(*d, from));
    ASSERT_TRUE(afxui::input::mouseMove(*d, to));
    ASSERT_TRUE(afxui::input::mouseUp(*d, to));
  }
  // The high word of the parameter stays 0, as it does for a choice from a menu.
  void command(UINT id) { d->SendMessage(WM_COMMAND, id, 0); }
  // The mouse moved over the window without a button. Sent as the message: the platform layer
  // does not yet pass plain moves on from the client area of a window with a menu bar.
  void hover(CPoint p) { d->SendMessage(WM_MOUSEMOVE, 0, makePointLParam(p.x, p.y)); }

  // Declared before face, so the folder outlives the window that stores its settings there.
  testsupport::TempDir dir;
  std::unique_ptr<CMedicalReportFaceqv> face;
  // Borrowed from face and good only as long as that face: after face.reset() it has to be renewed
  // by open().
  CDlgMedicalReportSetup* d = nullptr;
};

TEST_F(SetupWindow, TemplateMenusAndSizing) {
  const afxui::DialogTemplate* t = afxui::findDialogTemplate(IDD_DLG_MEDICAL_REPORT_SETUP);
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(CString(t->caption), CString("Report Setup"));
  EXPECT_EQ(t->cx, 426);
  EXPECT_EQ(t->cy, 346);
  EXPECT_EQ(CString(t->fontName), CString("System"));
  EXPECT_EQ(t->fontSize, 10);
  // The template leaves the window hidden; it is the facade's show call that makes it visible, as
  // checked after open().
  EXPECT_EQ(t->style & WS_VISIBLE, 0u);
  CDlgMedicalReportSetup& w = open();
  EXPECT_TRUE(w.IsWindowVisible());
  // The ids are written as numbers, so a renumbered control fails here even if its constant was
  // changed along with it.
  const std::pair<UINT, const char*> buttons[] = {{3075, "Edit"},   {3078, "Design"},   {3073, "Prev Page"},
                                                  {3076, "Next Page"}, {3082, "Database"}, {3080, "Camera"},
                                                  {3065, "Exit"}};
  for (const auto& [id, text] : buttons) EXPECT_EQ(textOf(w, static_cast<int>(id)), CString(text)) << id;
  CMenu* bar = w.GetMenu();
  ASSERT_NE(bar, nullptr);
  const std::vector<std::pair<const char*, std::vector<CString>>> menus = {
      {"Files", strings({"Open", "Save", "Import report design...", "Import report template", "Save report design",
                         "Save report template", "Print setup...", "Exit"})},
      {"Eit", strings({"Keep report desgin", "Keep report template", "Delete report design", "Delete report template"})},
      {"View", strings({"Title Font", "Body Font", "Head Font", "Note Font", "Page Design"})}};
  ASSERT_EQ(bar->GetMenuItemCount(), 3);
  for (int m = 0; m < 3; ++m) {
    CString title;
    bar->GetMenuString(static_cast<UINT>(m), title, MF_BYPOSITION);
    EXPECT_EQ(title, CString(menus[static_cast<size_t>(m)].first));
    CMenu* sub = bar->GetSubMenu(m);
    ASSERT_NE(sub, nullptr);
    std::vector<CString> entries;
    for (int i = 0; i < sub->GetMenuItemCount(); ++i) {
      CString text;
      sub->GetMenuString(static_cast<UINT>(i), text, MF_BYPOSITION);
      entries.push_back(text);
    }
    // Compared as whole lists: an entry added, dropped, moved or reworded in the resource needs
    // the same change in the table above.
    EXPECT_EQ(entries, menus[static_cast<size_t>(m)].second);
  }
  // The viewer ends 10 pixels before the right and bottom edges.
  testsupport::resizeClient(w, 800, 650);
  const CRect r = viewerRect();
  EXPECT_EQ(r.right, 790);
  EXPECT_EQ(r.bottom, 640);
  // The design mode has its own cursor.
  clickButton(w, IDC_REPORT_DESIGN);
  // Mode 2 is design and mode 1 is edit. They decide whether a drag moves items or pans the page.
  EXPECT_EQ(w.m_nMode, 2);
  ASSERT_TRUE(afxui::input::pointAt(w, 0));
  EXPECT_EQ(afxui::cursorId(afxui::input::cursorOver(w, 0)), IDC_CURSOR_REPORT_DESIGN);
  clickButton(w, IDC_REPORT_EDIT);
  EXPECT_EQ(w.m_nMode, 1);
}

TEST_F(SetupWindow, PagesStepWithinTheReportAndScrollingStaysInRange) {
  CDlgMedicalReportSetup& w = open();
  clickButton(w, IDC_REPORT_PREV_PAGE);
  // Already on the first page, so the button changes nothing.
  EXPECT_EQ(w.m_pageState.m_nCurPage, 1u);
  clickButton(w, IDC_REPORT_NEXT_PAGE);
  EXPECT_EQ(w.m_pageState.m_nCurPage, 2u);
  clickButton(w, IDC_REPORT_NEXT_PAGE);
  EXPECT_EQ(w.m_pageState.m_nCurPage, 2u);  // the last page
  clickButton(w, IDC_REPORT_PREV_PAGE);
  EXPECT_EQ(w.m_pageState.m_nCurPage, 1u);

  CRect client;
  w.GetClientRect(&client);
  // The largest scroll offset is the paper height less the visible height: with 600 pixels
  // visible, 1056 - 600 = 456.
  const int range = 1056 - client.Height();
  ASSERT_GT(range, 20);
  struct Case {
    UINT code;
    int pos, from, expected;
  };
  // Columns are the scroll code, the thumb position, the offset before and the offset expected. A
  // line step moves by 1 and a page step by 10, so 3 becomes 13. The bar's lowest value is 1, not
  // 0: page up from 5 would pass it and stops at 1. At the far end a page step stays at range. The
  // thumb position counts only for the two thumb codes.
  const Case cases[] = {
      {SB_PAGEUP, 0, 5, 1},           {SB_LINEUP, 0, 1, 1},         {SB_LINEDOWN, 0, 1, 2},
      {SB_PAGEDOWN, 0, 3, 13},        {SB_THUMBTRACK, 17, 1, 17},   {SB_THUMBPOSITION, 9, 1, 9},
      {SB_TOP, 0, 9, 1},              {SB_BOTTOM, 0, 1, range},     {SB_PAGEDOWN, 0, range, range},
  };
  for (const Case& c : cases) {
    // Set directly, so each case starts from its own offset and the bar may be out of step until
    // the message is handled; afterwards both have to agree.
    w.m_viewer.m_nScrollY = c.from;
    testsupport::scrollBar(w, IDC_REPORT_SCROLL, c.code, c.pos);
    EXPECT_EQ(w.m_viewer.m_nScrollY, c.expected) << c.code << " from " << c.from;
    EXPECT_EQ(w.m_scrollBar.GetScrollPos(), c.expected) << c.code;
  }
}

// The window's horizontal bar scrolls the page sideways within the paper's width.
TEST_F(SetupWindow, TheHorizontalBarScrollsThePageSideways) {
  CDlgMedicalReportSetup& w = open();
  ASSERT_NE(w.GetDlgItem(CDlgMedicalReportSetup::kHorizontalScrollId), nullptr);
  CRect client;
  w.GetClientRect(&client);
  // Makes the sideways range exactly 100, whatever the client width turns out to be.
  w.m_viewer.m_nPaperWidth = client.Width() + 100;
  testsupport::scrollBar(w, CDlgMedicalReportSetup::kHorizontalScrollId, SB_RIGHT);
  EXPECT_EQ(w.m_viewer.m_nScrollX, 100);
  EXPECT_EQ(w.m_hScrollBar.GetScrollPos(), 100);
  testsupport::scrollBar(w, CDlgMedicalReportSetup::kHorizontalScrollId, SB_LINELEFT);
  // One line step back from 100. The far left is 1 here as well, as with the vertical bar.
  EXPECT_EQ(w.m_viewer.m_nScrollX, 99);
  testsupport::scrollBar(w, CDlgMedicalReportSetup::kHorizontalScrollId, SB_LEFT);
  EXPECT_EQ(w.m_viewer.m_nScrollX, 1);
  EXPECT_EQ(w.m_hScrollBar.GetScrollPos(), 1);
}

TEST_F(SetupWindow, DesignModeDragsTradePlacesWithinOneList) {
  CDlgMedicalReportSetup& w = open();
  clickButton(w, IDC_REPORT_DESIGN);
  // A copy, because a later drawing refills the viewer's own list.
  const std::vector<HIT_ENTRY> info = w.m_viewer.m_infoHits;
  ASSERT_GE(info.size(), 3u);
  drag(at(info[0]), at(info[2]));
  // The two ends change places and the items between them stay. Name and id travel together, so id
  // 3 now stands first.
  EXPECT_EQ(w.m_infoList.m_names[0], CString("Patient Age"));
  EXPECT_EQ(w.m_infoList.m_names[2], CString("Patient Name"));
  EXPECT_EQ(w.m_infoList.m_ids[0], 3u);
  // The list box has to show the new order too, and its selection follows the dragged item to row
  // 2.
  EXPECT_EQ(itemsOf(w, IDC_REPORT_INFO_LIST)[2], CString("Patient Name"));
  EXPECT_EQ(testsupport::selectionOf(w, IDC_REPORT_INFO_LIST), 2);
  // A capture left behind would keep sending the mouse to this window after the button is up.
  EXPECT_EQ(CWnd::GetCapture(), nullptr);

  // Onto an item of another list: nothing moves.
  draw();
  // Both lists are remembered, because a drop across lists must change neither the source nor the
  // target.
  const std::vector<CString> infoNames = w.m_infoList.m_names, sectionNames = w.m_sectionList.m_names;
  ASSERT_GE(w.m_viewer.m_sectionHits.size(), 2u);
  drag(at(w.m_viewer.m_infoHits[1]), at(w.m_viewer.m_sectionHits[1]));
  EXPECT_EQ(w.m_infoList.m_names, infoNames);
  EXPECT_EQ(w.m_sectionList.m_names, sectionNames);
}

TEST_F(SetupWindow, EditModeDragsPanThePageInsteadOfMovingItems) {
  CDlgMedicalReportSetup& w = open();
  const std::vector<CString> names = w.m_infoList.m_names;
  const CPoint from = at(w.m_viewer.m_infoHits[4]);
  ASSERT_TRUE(afxui::input::mouseDown(w, from));
  ASSERT_TRUE(afxui::input::mouseMove(w, from + CPoint(-100, -50)));
  // Each move scrolls by a tenth of the distance from the press point, against the direction of
  // the mouse: -100 and -50 give +10 and +5.
  EXPECT_EQ(w.m_viewer.m_nScrollX, 10);
  EXPECT_EQ(w.m_viewer.m_nScrollY, 5);
  // The press point stays the reference: holding the mouse there keeps the page moving.
  ASSERT_TRUE(afxui::input::mouseMove(w, from + CPoint(-100, -50)));
  // The same position adds its tenth again, so 10 becomes 20 and, vertically, 5 becomes 10.
  EXPECT_EQ(w.m_viewer.m_nScrollX, 20);
  EXPECT_EQ(w.m_scrollBar.GetScrollPos(), 10);
  // Back past the start: never below 0.
  ASSERT_TRUE(afxui::input::mouseMove(w, from + CPoint(400, 400)));
  // From 20 and 10, a distance of 400 would take off 40 and end below zero; both are held at 0.
  // Panning can thus reach 0, while the scroll bars stop at 1.
  EXPECT_EQ(w.m_viewer.m_nScrollX, 0);
  EXPECT_EQ(w.m_viewer.m_nScrollY, 0);
  ASSERT_TRUE(afxui::input::mouseUp(w, from));
  EXPECT_EQ(w.m_infoList.m_names, names);
  EXPECT_EQ(w.m_lastPoint, from);
}

TEST_F(SetupWindow, HoveringSelectsTheItemUnderTheMouse) {
  CDlgMedicalReportSetup& w = open();
  ASSERT_GE(w.m_viewer.m_sectionHits.size(), 2u);
  hover(at(w.m_viewer.m_sectionHits[1]));
  // The viewer numbers its text lists: 2 is the sections and 3 the signatures. The hit index
  // counts within that list.
  EXPECT_EQ(w.m_viewer.m_nSelectedTextList, 2);
  EXPECT_EQ(w.m_viewer.m_nSelectedTextHit, 1);
  EXPECT_EQ(testsupport::selectionOf(w, IDC_REPORT_SECTION_LIST), 1);
  // The signature row at the foot of the page, scrolled into view.
  testsupport::scrollBar(w, IDC_REPORT_SCROLL, SB_BOTTOM);
  // The hit was recorded by the drawing in open(), which covers the whole page; at() picks up the
  // new scroll offset, so no redraw is needed.
  hover(at(w.m_viewer.m_signatureHits[0]));
  EXPECT_EQ(w.m_viewer.m_nSelectedTextList, 3);
  EXPECT_EQ(testsupport::selectionOf(w, IDC_REPORT_SIGNATURE_LIST), 0);
}

TEST_F(SetupWindow, DoubleClickAndThePagePopupEditTheItemUnderTheMouse) {
  CDlgMedicalReportSetup& w = open();
  DialogScript script;
  // Queued before the double click, since the edit dialog is answered while that call is still
  // running. The checks inside see the dialog as it opened, then change it and close it with OK.
  script.then([](CDialog& dlg) {
    EXPECT_EQ(textOf(dlg, IDC_EDIT_ITEM_NAME), CString("Patient Sex"));
    EXPECT_EQ(textOf(dlg, IDC_RICHEDIT_ITEM_CONTEXT), CString(" "));
    EXPECT_EQ(testsupport::checkOf(dlg, IDC_CHECK_ITEM_REPORT), 1);
    testsupport::typeInto(dlg, IDC_RICHEDIT_ITEM_CONTEXT, "Female");
    testsupport::setChecked(dlg, IDC_CHECK_ITEM_REPORT, 0);
    clickButton(dlg, IDOK);
  });
  ASSERT_TRUE(afxui::input::mouseDoubleClick(w, at(w.m_viewer.m_infoHits[1])));
  // OK carries the text and the cleared show box back into the list; the item stays in the list
  // box, with 0xFF00 as its item data.
  EXPECT_EQ(w.m_infoList.m_texts[1], CString("Female"));
  EXPECT_EQ(w.m_infoList.m_shows[1], 0);
  EXPECT_EQ(w.m_infoList.GetItemData(1), 0xFF00u);
  EXPECT_EQ(testsupport::selectionOf(w, IDC_REPORT_INFO_LIST), -1);

  // Scrolled down, the popup's "Edit" edits the item under the right click (the hidden item
  // has no hit: hit 4 is item 5).
  testsupport::scrollBar(w, IDC_REPORT_SCROLL, SB_THUMBPOSITION, 30);
  // The item just hidden drops out of the hits only when the page is drawn again.
  draw();
  // With item 1 hidden, hits 0 to 4 stand for items 0, 2, 3, 4 and 5. Code that finds an item from
  // the mouse must therefore go through nIndex and not use the hit's own position.
  ASSERT_EQ(w.m_viewer.m_infoHits[4].nIndex, 5);
  script.then([](CDialog& dlg) {
    EXPECT_EQ(textOf(dlg, IDC_EDIT_ITEM_NAME), CString("Scan Date"));
    testsupport::typeInto(dlg, IDC_EDIT_ITEM_NAME, "Date");
    clickButton(dlg, IDOK);
  });
  // Stands ready before the message is sent: it picks the entry when the popup comes up and
  // records what was shown.
  testsupport::MenuAnswer menu(ID_REPORT_VIEW_EDIT);
  CPoint screen = at(w.m_viewer.m_infoHits[4]);
  // WM_CONTEXTMENU carries screen coordinates, unlike the mouse messages used elsewhere in these
  // tests.
  w.ClientToScreen(&screen);
  w.SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(w.GetSafeHwnd()), MAKELPARAM(screen.x, screen.y));
  ASSERT_EQ(menu.shown.size(), 1u);
  ASSERT_EQ(menu.shown[0].entries.size(), 1u);
  EXPECT_EQ(menu.shown[0].entries[0].text, CString("Edit"));
  EXPECT_EQ(w.m_infoList.m_names[5], CString("Date"));
  // One edit by double click and one by the popup; a dialog that never opened would leave this
  // count short.
  EXPECT_EQ(script.runs(), 2);

  // A double click on an entry of a text list box edits that item, in each of the three lists.
  const struct {
    int box;
    int row;
    CListBoxTextqv* list;
  } boxes[] = {{IDC_REPORT_INFO_LIST, 0, &w.m_infoList},
               {IDC_REPORT_SECTION_LIST, 2, &w.m_sectionList},
               {IDC_REPORT_SIGNATURE_LIST, 1, &w.m_signatureList}};
  for (const auto& b : boxes) {
    const CString label = b.list->m_names[static_cast<size_t>(b.row)];
    // The label is captured by value, so the comparison uses the name as it was before the edit.
    script.then([label](CDialog& dlg) {
      EXPECT_EQ(textOf(dlg, IDC_EDIT_ITEM_NAME), label);
      testsupport::typeInto(dlg, IDC_RICHEDIT_ITEM_CONTEXT, "By the list");
      clickButton(dlg, IDOK);
    });
    ASSERT_TRUE(afxui::input::doubleClickRow(w, b.box, b.row));
    EXPECT_EQ(b.list->m_texts[static_cast<size_t>(b.row)], CString("By the list")) << b.box;
  }
  EXPECT_EQ(script.runs(), 5);
}

TEST_F(SetupWindow, ImagePagesSelectReorderAndOfferTheImageMenu) {
  CDlgMedicalReportSetup& w = open();
  // Three pictures are enough to drag over one in the middle, which has to stay where it is.
  for (unsigned c : {0xc03030u, 0x30c030u, 0x3030c0u})
    face->addImageqvx(reporttest::pictureView(dir.path(), "p.bmp", 40, 30, c));
  clickButton(w, IDC_REPORT_DESIGN);
  clickButton(w, IDC_REPORT_NEXT_PAGE);
  ASSERT_EQ(w.m_pageState.m_nCurPage, 2u);
  // Turning the page does not refill the hits by itself here; the image rectangles exist once page
  // 2 is drawn.
  draw();
  ASSERT_GE(w.m_viewer.m_imageHits.size(), 3u);
  // The views are compared by address, so the swap must move the same objects and not make new
  // ones.
  CBioAnaDataView2Dfaceqv* first = w.m_imageList.m_images[0];
  CBioAnaDataView2Dfaceqv* third = w.m_imageList.m_images[2];
  drag(at(w.m_viewer.m_imageHits[0]), at(w.m_viewer.m_imageHits[2]));
  EXPECT_EQ(w.m_imageList.m_images[0], third);
  EXPECT_EQ(w.m_imageList.m_images[2], first);
  // The current image follows the dragged one to its new place, and the page does not change.
  EXPECT_EQ(w.m_imageList.m_nCurrent, 2);
  EXPECT_EQ(w.m_pageState.m_nCurPage, 2u);

  draw();
  hover(at(w.m_viewer.m_imageHits[0]));
  EXPECT_EQ(w.m_viewer.m_nSelectedImageHit, 0);
  EXPECT_EQ(testsupport::selectionOf(w, IDC_REPORT_IMAGE_LIST), 0);
  // The image menu's "Show" reaches the image list through the window.
  testsupport::MenuAnswer menu(ID_LISTBOX_IMAGE_SHOW);
  CPoint screen = at(w.m_viewer.m_imageHits[0]);
  w.ClientToScreen(&screen);
  w.SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(w.GetSafeHwnd()), MAKELPARAM(screen.x, screen.y));
  ASSERT_EQ(menu.shown.size(), 1u);
  ASSERT_NE(menu.entry(ID_LISTBOX_IMAGE_SHOW), nullptr);
  // The entry was ticked when the menu came up, because the image was being shown. Choosing it
  // switches that off, which leaves 0, 1, 1.
  EXPECT_TRUE(menu.entry(ID_LISTBOX_IMAGE_SHOW)->checked);
  EXPECT_EQ(w.m_imageList.m_shows, (std::vector<BYTE>{0, 1, 1}));
}

TEST_F(SetupWindow, ReportFilesAreSavedOwnerOnlyWithTheirExtensionAndOpenedAgain) {
  CDlgMedicalReportSetup& w = open();
  MessageBoxRecorder boxes;
  testsupport::FileDialogScript files;
  testsupport::typeInto(w, IDC_REPORT_TITLE, "Saved title");
  EXPECT_EQ(w.m_strTitle, CString("Saved title"));
  testsupport::typeInto(w, IDC_REPORT_FOOTNOTE, "Saved footnote");
  EXPECT_EQ(w.m_strFootnote, CString("Saved footnote"));
  // The viewer points at the window's own string, so typed text reaches the page without being
  // copied over.
  EXPECT_EQ(w.m_viewer.m_pFootnote, &w.m_strFootnote);
  // The two answers are used up in this order by the two saves. "report" has no extension and
  // becomes report.MRT; "report.mrt" is not taken as having one, since case counts, and becomes
  // report.mrt.MRT.
  files.choose(dir.file("report"));
  files.choose(dir.file("report.mrt"));
  command(ID_REPORT_SAVE);
  command(ID_REPORT_SAVE);
  ASSERT_EQ(files.requests().size(), 2u);
  EXPECT_FALSE(files.requests()[0].open);
  EXPECT_EQ(files.requests()[0].filter, CString("Medical report file(*.MRT)|*.MRT|All Files(*.*)|*.*||"));
  EXPECT_EQ(files.requests()[0].filterIndex, 1);
  EXPECT_NE(files.requests()[0].flags & OFN_OVERWRITEPROMPT, 0u);
  for (const char* name : {"report.MRT", "report.mrt.MRT"}) {
    struct stat st {};
    ASSERT_EQ(::stat((dir.path() + "/" + name).c_str(), &st), 0) << name;
    // Reading and writing for the owner and nothing for group or others, as reports hold patient
    // data.
    EXPECT_EQ(st.st_mode & 0777, 0600u) << name;
  }
  EXPECT_FALSE(std::filesystem::exists(dir.path() + "/report.mrt"));
  EXPECT_TRUE(boxes.texts().empty());

  // Alters the title after the save, so that getting the old one back proves the file was read.
  testsupport::typeInto(w, IDC_REPORT_TITLE, "Changed");
  files.choose(dir.file("report.MRT"));
  command(ID_REPORT_OPEN);
  EXPECT_TRUE(files.requests()[2].open);
  EXPECT_EQ(files.requests()[2].filter, CString("Medical report file(*.MRT)|*.MRT|All Files(*.*)|*.*||"));
  // Opening must refresh the string and the edit control alike; either could be left behind.
  EXPECT_EQ(w.m_strTitle, CString("Saved title"));
  EXPECT_EQ(textOf(w, IDC_REPORT_TITLE), CString("Saved title"));
  EXPECT_EQ(textOf(w, IDC_REPORT_FOOTNOTE), CString("Saved footnote"));
  // An opened report is added as the last template, in the list and in its box.
  EXPECT_EQ(w.m_templates.back()->m_strName, CString("MUser"));
  EXPECT_EQ(itemsOf(w, IDC_REPORT_TEMPLATES).back(), CString("MUser"));

  // A file that is not there, a folder that is not there, and a cancelled dialog.
  files.choose(dir.file("missing.MRT"));
  command(ID_REPORT_OPEN);
  files.choose(dir.file("no/such/folder/x"));
  command(ID_REPORT_SAVE);
  files.cancel();
  command(ID_REPORT_OPEN);
  // The missing file and the missing folder give one message each; the cancelled dialog gives
  // none. The title shows that a failed opening leaves the current report alone.
  EXPECT_EQ(boxes.texts(), strings({"File could not be opened", "File could not be opened"}));
  EXPECT_EQ(w.m_strTitle, CString("Saved title"));
}

TEST_F(SetupWindow, DroppedReportsOpenAndDroppedPicturesJoinTheImages) {
  CDlgMedicalReportSetup& w = open();
  // Stores the title the window has at this point; the drop below has to bring it back.
  ASSERT_EQ(w.saveReportFile(dir.file("a.MRT")), 1);
  std::filesystem::copy_file(dir.path() + "/a.MRT", dir.path() + "/a.MRT.bak");
  const std::string bmp = reporttest::writePicture(dir.path(), "scan.bmp", 24, 16, 0x208040);
  w.m_strTitle = "Before the drop";
  MessageBoxRecorder boxes;
  // One drop with three kinds of file: the report is opened, the picture joins the image list
  // under its file name, and the copy ending in .bak adds nothing and raises no message.
  HDROP drop = afxui::makeDrop({dir.file("a.MRT"), CString(bmp.c_str()), dir.file("a.MRT.bak")});
  w.SendMessage(WM_DROPFILES, reinterpret_cast<WPARAM>(drop), 0);
  EXPECT_EQ(w.m_imageList.m_nCount, 1);
  EXPECT_EQ(w.m_imageList.m_names, strings({"scan.bmp"}));
  EXPECT_EQ(w.m_strTitle, CString("Corvelis Magnetic Source Imaging Report"));
  EXPECT_TRUE(boxes.texts().empty());
  // The report test is the ".MRT" of "Save": a lower-case copy goes to the image list, which refuses it.
  std::filesystem::copy_file(dir.path() + "/a.MRT", dir.path() + "/b.mrt");
  w.m_strTitle = "Before the second drop";
  HDROP lower = afxui::makeDrop({dir.file("b.mrt")});
  w.SendMessage(WM_DROPFILES, reinterpret_cast<WPARAM>(lower), 0);
  EXPECT_EQ(w.m_strTitle, CString("Before the second drop"));
  EXPECT_EQ(w.m_imageList.m_nCount, 1);
}

// Hands out a picture of one colour instead of the screen while alive.
class KnownScreen {
 public:
  KnownScreen() {
    m_previous = afxui::setScreenGrabber([](const CRect& rect, CBitmap& bitmap) -> BOOL {
      CDC dc;
      dc.CreateCompatibleDC(nullptr);
      if (!bitmap.CreateCompatibleBitmap(&dc, rect.Width(), rect.Height())) return FALSE;
      CBitmap* old = dc.SelectObject(&bitmap);
      dc.FillSolidRect(0, 0, rect.Width(), rect.Height(), RGB(200, 100, 50));
      // The caller gets the bitmap back, so it may not stay selected in a context that ends with
      // this call.
      dc.SelectObject(old);
      return TRUE;
    });
  }
  ~KnownScreen() { afxui::setScreenGrabber(m_previous); }
  // Not copyable: each copy would restore the earlier grabber when destroyed, the first of them
  // too soon.
  KnownScreen(const KnownScreen&) = delete;
  KnownScreen& operator=(const KnownScreen&) = delete;

 private:
  afxui::ScreenGrabber m_previous;
};

TEST_F(SetupWindow, CameraAddsTheSelectedScreenAreaAndShowsTheLastPage) {
  CDlgMedicalReportSetup& w = open();
  KnownScreen screen;
  DialogScript script;
  script.then([](CDialog& dlg) {
    clickButton(dlg, 5002);  // "Shot paste"
    // The cast holds because the camera button opens this dialog and no other.
    CScreenCaptureWin* capture = static_cast<CDlgScreenShotqv&>(dlg).captureWin();
    ASSERT_NE(capture, nullptr);
    ASSERT_TRUE(afxui::input::mouseDown(*capture, CPoint(30, 20)));
    // The selection runs from (30, 20) to (51, 31), a distance of 21 by 11. The picture comes out
    // as 20 by 10, one less each way, which is checked below.
    ASSERT_TRUE(afxui::input::mouseMove(*capture, CPoint(51, 31)));
    ASSERT_TRUE(afxui::input::mouseUp(*capture, CPoint(51, 31)));
    clickButton(dlg, IDOK);
  });
  clickButton(w, IDC_REPORT_CAMERA);
  EXPECT_EQ(script.captions(), strings({"Screen Capturer"}));
  ASSERT_EQ(w.m_imageList.m_nCount, 1);
  EXPECT_EQ(w.m_imageList.m_names, strings({"Added1"}));
  EXPECT_EQ(w.m_imageList.m_shows[0], 1);
  EXPECT_EQ(w.m_imageList.m_images[0]->getWidth(), 20);
  EXPECT_EQ(w.m_imageList.m_images[0]->getHeight(), 10);
  // The window turns to the last page so that the new picture is in view; with one picture that is
  // page 2.
  EXPECT_EQ(w.m_pageState.m_nCurPage, static_cast<UINT>(w.m_viewer.pageCount()));
  EXPECT_EQ(w.m_pageState.m_nCurPage, 2u);

  // Closing the capturer without a shot adds nothing.
  script.then([](CDialog& dlg) { afxui::input::pressEscape(dlg); });
  clickButton(w, IDC_REPORT_CAMERA);
  EXPECT_EQ(w.m_imageList.m_nCount, 1);
}

TEST_F(SetupWindow, FontCommandsReplaceTheirFontAndColour) {
  CDlgMedicalReportSetup& w = open();
  testsupport::FontDialogScript fonts;
  // Pointers to members pair each command with the font and colour it must change, so one loop can
  // check all four.
  struct Case {
    UINT command;
    CFont CStatMedicalReportViewer::*font;
    COLORREF CStatMedicalReportViewer::*colour;
  };
  const Case cases[] = {{ID_REPORT_BODY_FONT, &CStatMedicalReportViewer::m_valueFont, &CStatMedicalReportViewer::m_valueColor},
                        {ID_REPORT_HEAD_FONT, &CStatMedicalReportViewer::m_labelFont, &CStatMedicalReportViewer::m_labelColor},
                        {ID_REPORT_NOTE_FONT, &CStatMedicalReportViewer::m_noteFont, &CStatMedicalReportViewer::m_footnoteColor},
                        {ID_REPORT_TITLE_FONT, &CStatMedicalReportViewer::m_titleFont, &CStatMedicalReportViewer::m_titleColor}};
  int height = 20;
  for (const Case& c : cases) {
    LOGFONT chosen = medreport::plainFont(height, 700, "Courier New");
    // The height also serves as the blue part of the colour. As it grows with each round, 20 to
    // 23, no two fonts get the same values and a command that set the wrong one would show.
    fonts.choose(chosen, RGB(200, 0, static_cast<BYTE>(height)));
    command(c.command);
    EXPECT_EQ(w.m_viewer.logFontOf(w.m_viewer.*c.font).lfHeight, height) << c.command;
    EXPECT_EQ(CString(w.m_viewer.logFontOf(w.m_viewer.*c.font).lfFaceName), CString("Courier New"));
    EXPECT_EQ(w.m_viewer.*c.colour, RGB(200, 0, static_cast<BYTE>(height)));
    // Cancel keeps both.
    fonts.cancel();
    command(c.command);
    EXPECT_EQ(w.m_viewer.logFontOf(w.m_viewer.*c.font).lfHeight, height);
    ++height;
  }
  // Each command set its own font only: the body font keeps the first height.
  EXPECT_EQ(w.m_viewer.logFontOf(w.m_viewer.m_valueFont).lfHeight, 20);
}

TEST_F(SetupWindow, PrintSetupChoosesThePrinterOfLaterPrints) {
  // Opened for its effect on the fixture: command() sends to the window that open() leaves in d.
  CDlgMedicalReportSetup& w = open();
  (void)w;
  // The chosen printer outlives the window, so it is remembered here and put back at the end for
  // the tests that follow.
  const CString before = afxui::chosenPrinterName();
  testsupport::PrintDialogScript printers;
  printers.cancel();
  command(ID_REPORT_PRINT_SETUP);
  EXPECT_EQ(afxui::chosenPrinterName(), before);
  printers.choosePrinter(CString("Ward 3 Laser"));
  command(ID_REPORT_PRINT_SETUP);
  ASSERT_EQ(printers.requests().size(), 2u);
  EXPECT_EQ(afxui::chosenPrinterName(), CString("Ward 3 Laser"));
  afxui::choosePrinter(before, CString());
}

// "Page Design" shows the borders and the paper in inches and sets them on the page; a border
// that leaves less than an inch of the page is refused with the standard message.
TEST_F(SetupWindow, PageDesignSetsTheBordersAndThePaperInInches) {
  CDlgMedicalReportSetup& w = open();
  MessageBoxRecorder boxes;
  DialogScript script;
  script.then([&](CDialog& dlg) {
    EXPECT_EQ(textOf(dlg, CDlgReportSettings::IDC_SIZE_WIDTH), CString("8.5"));
    EXPECT_EQ(textOf(dlg, CDlgReportSettings::IDC_SIZE_HEIGHT), CString("11"));
    EXPECT_EQ(textOf(dlg, CDlgReportSettings::IDC_BORDER_TOP), CString("0.5"));
    // The built-in left margin is 57 pixels, and 57 / 96 = 0.59375.
    EXPECT_EQ(textOf(dlg, CDlgReportSettings::IDC_BORDER_LEFT), CString("0.59375"));
    testsupport::typeInto(dlg, CDlgReportSettings::IDC_SIZE_WIDTH, CString("8.27"));
    testsupport::typeInto(dlg, CDlgReportSettings::IDC_SIZE_HEIGHT, CString("11.69"));
    testsupport::typeInto(dlg, CDlgReportSettings::IDC_BORDER_LEFT, CString("7.5"));
    clickButton(dlg, IDOK);
    // The limit follows the width just typed, not the old one: 8.27 - 1 = 7.27, so 7.5 is refused.
    // The dialog stays open after the message, which lets the same script correct the value and
    // press OK again.
    EXPECT_EQ(boxes.last(), CString("Please enter a number between 0 and 7.27."));
    testsupport::typeInto(dlg, CDlgReportSettings::IDC_BORDER_LEFT, CString("1"));
    testsupport::typeInto(dlg, CDlgReportSettings::IDC_BORDER_RIGHT, CString("0.75"));
    testsupport::typeInto(dlg, CDlgReportSettings::IDC_BORDER_BOTTOM, CString("1.25"));
    clickButton(dlg, IDOK);
  });
  command(ID_REPORT_PAGE_DESIGN);
  EXPECT_EQ(script.captions(), strings({"Report Settings"}));
  // Fractions are cut off, not rounded: 8.27 x 96 = 793.92 gives 793. The height, 11.69 x 96 =
  // 1122.24, gives 1122.
  EXPECT_EQ(w.m_viewer.m_nPaperWidth, 793);  // 8.27 inches at 96 pixels per inch
  EXPECT_EQ(w.m_viewer.m_nPaperHeight, 1122);
  EXPECT_EQ(w.m_viewer.m_nLeftMargin, 96);
  EXPECT_EQ(w.m_viewer.m_nRightMargin, 72);
  EXPECT_EQ(w.m_viewer.m_nBottomMargin, 120);
  // The top border was not typed into and keeps its half inch, 48 pixels.
  EXPECT_EQ(w.m_viewer.m_nTopMargin, 48);
  // Cancel leaves the page.
  script.then([](CDialog& dlg) {
    testsupport::typeInto(dlg, CDlgReportSettings::IDC_SIZE_WIDTH, CString("20"));
    clickButton(dlg, IDCANCEL);
  });
  command(ID_REPORT_PAGE_DESIGN);
  EXPECT_EQ(w.m_viewer.m_nPaperWidth, 793);
}

// "Keep report desgin" adds the current design as a template of a new name and makes it current;
// "Delete report design" takes the current one away but never the last.
TEST_F(SetupWindow, DesignsAreKeptAndDeleted) {
  CDlgMedicalReportSetup& w = open();
  const std::vector<CString> builtIn = itemsOf(w, IDC_REPORT_TEMPLATES);
  ASSERT_EQ(builtIn.size(), 3u);
  w.m_strTitle = "Kept title";
  // Two keeps in a row show how a taken name is avoided: the second one gets a number.
  command(ID_REPORT_KEEP_DESIGN);
  command(ID_REPORT_KEEP_DESIGN);
  std::vector<CString> names = builtIn;
  names.push_back("MUser");
  names.push_back("MUser 2");
  EXPECT_EQ(itemsOf(w, IDC_REPORT_TEMPLATES), names);
  // The newest design becomes the current one: three built-in ones and two kept make index 4 the
  // last.
  EXPECT_EQ(w.m_nCurrentTemplate, 4);
  EXPECT_EQ(w.m_templateBox.GetCurSel(), 4);
  EXPECT_EQ(w.m_templates[3]->m_strTitle, CString("Kept title"));
  EXPECT_EQ(w.m_templates[3]->m_nBoxIndex, 3);
  // Choosing a kept design gives its title back.
  w.m_strTitle = "Other";
  testsupport::chooseItem(w, IDC_REPORT_TEMPLATES, 3);
  EXPECT_EQ(w.m_strTitle, CString("Kept title"));

  testsupport::chooseItem(w, IDC_REPORT_TEMPLATES, 1);
  command(ID_REPORT_DELETE_DESIGN);
  names.erase(names.begin() + 1);
  EXPECT_EQ(itemsOf(w, IDC_REPORT_TEMPLATES), names);
  // The design after the deleted one moves up into its place and becomes current. Box indexes are
  // renumbered with it, which keeps template and box row in step.
  EXPECT_EQ(w.m_nCurrentTemplate, 1);
  EXPECT_EQ(w.m_templates[1]->m_nBoxIndex, 1);
  // Four designs are left, so three of the six commands take effect and the rest meet the last
  // design, which stays.
  for (int i = 0; i < 6; ++i) command(ID_REPORT_DELETE_DESIGN);
  EXPECT_EQ(itemsOf(w, IDC_REPORT_TEMPLATES).size(), 1u);
  EXPECT_EQ(w.m_nCurrentTemplate, 0);
}

// "Keep report template" keeps the current note, findings and conclusion as a sample in the
// settings; "Delete report template" takes a kept one away, never the built-in sample.
TEST_F(SetupWindow, SamplesAreKeptInTheSettingsAndDeleted) {
  using afx::profile::getString;
  CDlgMedicalReportSetup& w = open();
  // The three parts of a sample are found by item id: 90 is the note, 86 the findings and 109 the
  // conclusion.
  w.m_sectionList.setItemText(90, CString("12 trials"));
  w.m_sectionList.setItemText(86, CString("spikes left temporal"));
  w.m_sectionList.setItemText(109, CString("focal epilepsy"));
  command(ID_REPORT_KEEP_TEMPLATE);
  EXPECT_EQ(itemsOf(w, IDC_REPORT_SAMPLES), strings({"Epi MEG", "MUser"}));
  EXPECT_EQ(w.m_nCurrentSample, 1);
  // The total counts the built-in sample as well, so one kept sample gives 2. Its section is
  // numbered 1, because 0 stands for the built-in one.
  EXPECT_EQ(getString("MMEDIMAGE_REPORT_TEMP", "MMEDIMAGE_REPORT_TEMP_TOTAL"), CString("2"));
  EXPECT_EQ(getString("MMEDIMAGE_REPORT_TEMP_SAMPLE_1", "MMEDIMAGE_REPORT_TEMP_SAMPLE_NAME"), CString("MUser"));
  EXPECT_EQ(getString("MMEDIMAGE_REPORT_TEMP_SAMPLE_1", "MMEDIMAGE_REPORT_TEMP_SAMPLE_TEST_NOTE"), CString("12 trials"));
  EXPECT_EQ(getString("MMEDIMAGE_REPORT_TEMP_SAMPLE_1", "MMEDIMAGE_REPORT_TEMP_SAMPLE_TEST_FINDINGS"),
            CString("spikes left temporal"));
  EXPECT_EQ(getString("MMEDIMAGE_REPORT_TEMP_SAMPLE_1", "MMEDIMAGE_REPORT_TEMP_SAMPLE_TEST_CONCLUSION"),
            CString("focal epilepsy"));
  // The next window offers the kept sample.
  face.reset();
  CDlgMedicalReportSetup& again = open();
  EXPECT_EQ(itemsOf(again, IDC_REPORT_SAMPLES), strings({"Epi MEG", "MUser"}));
  testsupport::chooseItem(again, IDC_REPORT_SAMPLES, 0);
  command(ID_REPORT_DELETE_TEMPLATE);  // the built-in one stays
  EXPECT_EQ(itemsOf(again, IDC_REPORT_SAMPLES).size(), 2u);
  testsupport::chooseItem(again, IDC_REPORT_SAMPLES, 1);
  command(ID_REPORT_DELETE_TEMPLATE);
  EXPECT_EQ(itemsOf(again, IDC_REPORT_SAMPLES), strings({"Epi MEG"}));
  EXPECT_EQ(again.m_nCurrentSample, 0);
  // Deleting also writes the settings, leaving the built-in sample as the only one counted.
  EXPECT_EQ(getString("MMEDIMAGE_REPORT_TEMP", "MMEDIMAGE_REPORT_TEMP_TOTAL"), CString("1"));
}

TEST_F(SetupWindow, DatabaseImportsTheRecordAfterItsDialogsOk) {
  CDlgMedicalReportSetup& w = open();
  clickButton(w, IDC_REPORT_DATABASE);  // no image-record facade: nothing, no dialog
  CDavAredar2DFaceqv images;
  images.m_pRecord = new CDavAredar2DRecordqv;
  images.m_pRecord->cMedImagePtntName = "Zhang Wei";
  images.m_pRecord->fMedImagePtntAge = 30.25f;
  // The dialog of the image record is created here, ahead of the button that shows it.
  ASSERT_NE(images.getMedImage2DRecordDlg(true), nullptr);
  // With false the record is attached but not copied into the report; the patient name is still
  // blank after the cancelled dialog below.
  face->setMedimageRecordFace(&images, false);
  DialogScript script;
  script.then([](CDialog& dlg) { clickButton(dlg, IDCANCEL); });
  clickButton(w, IDC_REPORT_DATABASE);
  EXPECT_EQ(w.m_infoList.m_texts[0], CString(" "));
  script.then([](CDialog& dlg) { clickButton(dlg, IDOK); });
  clickButton(w, IDC_REPORT_DATABASE);
  EXPECT_EQ(script.captions(), strings({"Image Recording", "Image Recording"}));
  EXPECT_EQ(w.m_infoList.m_texts[0], CString("Zhang Wei"));
  // The age comes straight from the image record with three decimals, as there is no patient
  // record here to supply it.
  EXPECT_EQ(w.m_infoList.m_texts[2], CString("30.250"));
  // images is local to this test and would be gone before TearDown, so the face that points at it
  // has to go first.
  face.reset();
}

TEST_F(SetupWindow, SettingsKeepThePaperAndTheSamplesButTheTemplateSetsThePage) {
  using afx::profile::getString;
  using afx::profile::setString;
  // Stores paper values of 300 that differ from the built-in template's, so the checks after
  // opening tell which of the two won.
  setString("MMEDIMAGE_REPORT", "MMEDIMAGE_PAPER", "1");
  for (const char* key : {"MMEDIMAGE_PAPER_SIZEX", "MMEDIMAGE_PAPER_SIZEY", "MMEDIMAGE_PAPER_MARGIN_TOP",
                          "MMEDIMAGE_PAPER_MARGIN_BOTTOM", "MMEDIMAGE_PAPER_MARGIN_LEFT", "MMEDIMAGE_PAPER_MARGIN_RIGHT"})
    setString("MMEDIMAGE_REPORT", key, "300");
  // Three in total means the built-in sample and sections 1 and 2. Section 2 gets only a name.
  setString("MMEDIMAGE_REPORT_TEMP", "MMEDIMAGE_REPORT_TEMP_TOTAL", "3");
  setString("MMEDIMAGE_REPORT_TEMP_SAMPLE_1", "MMEDIMAGE_REPORT_TEMP_SAMPLE_NAME", "Normal");
  setString("MMEDIMAGE_REPORT_TEMP_SAMPLE_1", "MMEDIMAGE_REPORT_TEMP_SAMPLE_TEST_NOTE", "note 1");
  setString("MMEDIMAGE_REPORT_TEMP_SAMPLE_1", "MMEDIMAGE_REPORT_TEMP_SAMPLE_TEST_FINDINGS", "findings 1");
  setString("MMEDIMAGE_REPORT_TEMP_SAMPLE_1", "MMEDIMAGE_REPORT_TEMP_SAMPLE_TEST_CONCLUSION", "conclusion 1");
  setString("MMEDIMAGE_REPORT_TEMP_SAMPLE_2", "MMEDIMAGE_REPORT_TEMP_SAMPLE_NAME", "Tumour");
  CDlgMedicalReportSetup& w = open();
  EXPECT_EQ(itemsOf(w, IDC_REPORT_SAMPLES), strings({"Epi MEG", "Normal", "Tumour"}));
  // The template's values win over the stored 300.
  EXPECT_EQ(w.m_viewer.m_nPaperWidth, 816);
  EXPECT_EQ(w.m_viewer.m_nPaperHeight, 1056);
  EXPECT_EQ(w.m_viewer.m_nLeftMargin, 57);
  EXPECT_EQ(w.m_viewer.m_nBottomMargin, 48);
  testsupport::chooseItem(w, IDC_REPORT_SAMPLES, 1);
  EXPECT_EQ(w.m_nCurrentSample, 1);
  // Choosing a sample replaces the note, the findings and the conclusion; the first section, the
  // clinical data, keeps its text.
  EXPECT_EQ(w.m_sectionList.m_texts, strings({"This section is designed for describing clinical findings. For example, "
                                              "the chief compain and physical findings",
                                              "note 1", "findings 1", "conclusion 1"}));

  // Changed in memory only, so finding the values in the settings later shows that Exit wrote
  // them.
  w.m_viewer.m_nPaperWidth = 800;
  w.m_samples[2]->m_strNote = "changed";
  clickButton(w, IDC_REPORT_EXIT);
  EXPECT_FALSE(w.IsWindowVisible());
  EXPECT_EQ(getString("MMEDIMAGE_REPORT", "MMEDIMAGE_PAPER"), CString("1"));
  EXPECT_EQ(getString("MMEDIMAGE_REPORT", "MMEDIMAGE_PAPER_SIZEX"), CString("800"));
  EXPECT_EQ(getString("MMEDIMAGE_REPORT", "MMEDIMAGE_PAPER_SIZEY"), CString("1056"));
  // The page's own margin is written, replacing the 300 stored at the start.
  EXPECT_EQ(getString("MMEDIMAGE_REPORT", "MMEDIMAGE_PAPER_MARGIN_RIGHT"), CString("57"));
  EXPECT_EQ(getString("MMEDIMAGE_REPORT_TEMP", "MMEDIMAGE_REPORT_TEMP_TOTAL"), CString("3"));
  EXPECT_EQ(getString("MMEDIMAGE_REPORT_TEMP_SAMPLE_2", "MMEDIMAGE_REPORT_TEMP_SAMPLE_TEST_NOTE"), CString("changed"));
  // The built-in sample is not written out, though the total includes it.
  EXPECT_EQ(getString("MMEDIMAGE_REPORT_TEMP_SAMPLE_0", "MMEDIMAGE_REPORT_TEMP_SAMPLE_NAME"), CString());

  // A damaged count is not walked to its end, and a negative one reads nothing.
  face.reset();
  setString("MMEDIMAGE_REPORT_TEMP", "MMEDIMAGE_REPORT_TEMP_TOTAL", "-4");
  EXPECT_EQ(itemsOf(open(), IDC_REPORT_SAMPLES), strings({"Epi MEG"}));
  face.reset();
  setString("MMEDIMAGE_REPORT_TEMP", "MMEDIMAGE_REPORT_TEMP_TOTAL", "2000000000");
  // The list stops at 1000 entries, the built-in sample included, however large the stored count
  // is.
  EXPECT_EQ(itemsOf(open(), IDC_REPORT_SAMPLES).size(), 1000u);
}

TEST_F(SetupWindow, APendingImageJoinsOnReleaseAndIsDroppedByAPressOrClosing) {
  CDlgMedicalReportSetup& w = open();
  const CPoint p = at(w.m_viewer.m_infoHits[0]);
  // A view handed in while another is pending replaces it.
  EXPECT_NE(face->setMriViewerDlg(reporttest::pictureView(dir.path(), "z.bmp", 10, 10)), 0);
  EXPECT_NE(face->setMriViewerDlg(reporttest::pictureView(dir.path(), "a.bmp", 30, 20)), 0);
  // Released over the window after a press elsewhere: the window holds no capture.
  ASSERT_TRUE(afxui::input::mouseUp(w, p));
  EXPECT_EQ(w.m_imageList.m_nCount, 1);
  EXPECT_EQ(w.m_imageList.m_images[0]->getWidth(), 30);
  EXPECT_EQ(w.m_pPendingImage, nullptr);
  EXPECT_NE(face->setMriViewerDlg(reporttest::pictureView(dir.path(), "b.bmp", 30, 20)), 0);
  // The press drops the waiting view, so the release that follows finds nothing to add and the
  // count stays at 1.
  ASSERT_TRUE(afxui::input::mouseDown(w, p));
  EXPECT_EQ(w.m_pPendingImage, nullptr);
  ASSERT_TRUE(afxui::input::mouseUp(w, p));
  EXPECT_EQ(w.m_imageList.m_nCount, 1);
  EXPECT_NE(face->setMriViewerDlg(reporttest::pictureView(dir.path(), "c.bmp", 30, 20)), 0);
  // Nothing has been stored so far, so the values found after WM_CLOSE must have been written by
  // closing.
  EXPECT_EQ(afx::profile::getString("MMEDIMAGE_REPORT", "MMEDIMAGE_PAPER"), CString());
  w.SendMessage(WM_CLOSE);
  // Closing drops the waiting view without adding it to the report.
  EXPECT_EQ(w.m_pPendingImage, nullptr);
  EXPECT_FALSE(w.IsWindowVisible());
  EXPECT_EQ(afx::profile::getString("MMEDIMAGE_REPORT", "MMEDIMAGE_PAPER"), CString("1"));
  EXPECT_EQ(afx::profile::getString("MMEDIMAGE_REPORT_TEMP", "MMEDIMAGE_REPORT_TEMP_TOTAL"), CString("1"));
  EXPECT_EQ(face->setMriViewerDlg(nullptr), 0);  // hidden again
}

}  // namespace
