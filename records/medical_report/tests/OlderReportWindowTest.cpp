// The older setup window driven as a user would: sample content, page buttons, text boxes,
// the text and image list commands, scroll bars, margin dragging, fonts, resizing, the file
// menu, and the facade operations that fill the window.
#include "records/medical_report/DlgMedicalReportSetup.h"

#include "OlderReportTestSupport.h"
#include "afxui/Cursor.h"
#include "afxui/DC.h"
#include "afxui/MouseInput.h"
#include "afxui/StringTable.h"
#include "afxui/UserInput.h"
#include "anatomy/bio_analysis_data/FaceBioAnaData.h"
#include "records/medical_report/MedicalReportFace.h"
#include "records/medical_report/DlgImageArrangeMent.h"
#include "records/medical_report/DlgItmTxtInput.h"
#include "records/patient_record/PatientRecordFace.h"

#include <testsupport/MenuAnswer.h>
#include <testsupport/TestSupport.h>

#include <gtest/gtest.h>

#include <sys/stat.h>

using OlderDlg = older_report::CDlgMedicalReportSetup;
using testsupport::MessageBoxRecorder;
namespace o = older_report;
namespace in = afxui::input;

namespace {

// Row order matters: the list boxes are compared with these vectors as a whole.
const std::vector<CString> kInfoNames = {"Name", "Sex", "Age", "HID", "Department", "Doctor", "Operator"};
const std::vector<CString> kSectionNames = {"Clinical Findings", "Brain Function Test Results", "Conclusion",
                                            "Suggestion", "Neurophysiologist"};

// The setup window of a facade, shown.
struct Window {
  // The dialog is made before w() is first called, since w() dereferences the facade's pointer. As
  // the facade is a member, each Window starts with its own dialog and sample content.
  Window() {
    face._initSetupDlg();
    face.showMedicalReportSetup(nullptr, nullptr);
  }
  OlderDlg& w() { return *face.setupDlg(); }
  // The mouse passing over a point of the page, and pressed, moved and released there.
  bool hover(int x, int y) { return in::mouseHover(w().m_viewer, CPoint(x, y)); }
  // Where a point of the viewer lies in the window's client area.
  CPoint onWindow(int x, int y) {
    CRect r;
    w().m_viewer.GetWindowRect(&r);
    w().ScreenToClient(&r);
    return CPoint(r.left + x, r.top + y);
  }
  // Paints the viewer once, so that it knows its client rectangle.
  void paintViewer() {
    // The bitmap is thrown away; the margin tests need only the m_clientRect that painting leaves
    // behind.
    CBitmap b;
    afxui::renderWindow(&w().m_viewer, b);
  }
  // SendMessage returns after the handler has run, so the MenuAnswer that picks the command must
  // already exist when this is called, and the list can be checked right afterwards.
  void contextMenu(CWnd& list) {
    list.SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(list.GetSafeHwnd()), MAKELPARAM(5, 5));
  }
  o::CMedicalReportFaceqv face;
};

}  // namespace

// Follows one dialog through its life: made hidden, shown, hidden by Exit and shown again. The
// second showing must bring back the same object with the typed title, so Exit may neither destroy
// the window nor reset its content.
TEST(OlderReportWindow, MadeHiddenWithTheSampleContentAndKeptAfterExit) {
  o::CMedicalReportFaceqv face;
  face._initSetupDlg();
  OlderDlg& w = *face.setupDlg();
  ASSERT_TRUE(w.GetSafeHwnd());
  EXPECT_FALSE(w.IsWindowVisible());
  CString caption;
  w.GetWindowText(caption);
  EXPECT_EQ(caption, CString("Report Setup"));
  EXPECT_EQ(in::items(w, o::IDC_LIST_INFO), kInfoNames);
  EXPECT_EQ(in::items(w, o::IDC_LIST_SECTION), kSectionNames);
  EXPECT_TRUE(in::items(w, o::IDC_LIST_IMAGE).empty());
  EXPECT_EQ(in::text(w, o::IDC_EDIT_TITLE), CString("Medical Report"));
  EXPECT_EQ(in::text(w, o::IDC_EDIT_FOOTNOTE), CString("MR"));
  EXPECT_EQ(in::text(w, o::IDC_BUTTON_PREV_PAGE), CString("Prev Page"));
  EXPECT_EQ(in::text(w, o::IDC_BUTTON_NEXT_PAGE), CString("Next Page"));
  const std::vector<CString> infoTexts = {"Patient", "Male", "9", "9001", "Brain", "Dr. Brenn", "Ms. Talva"};
  EXPECT_EQ(w.m_infoList.m_texts, infoTexts);
  EXPECT_EQ(w.m_sectionList.m_texts[4], CString("Dr. Vane"));
  // Names, texts, kinds and show flags lie in parallel vectors, so kinds and flags must be as long
  // as m_names: seven entries for the information, five for the sections.
  for (const o::CListBoxTextqv* l : {&w.m_infoList, &w.m_sectionList}) {
    EXPECT_EQ(l->m_kinds, std::vector<INT32>(l->m_names.size(), 1));
    EXPECT_EQ(l->m_shows, std::vector<BYTE>(l->m_names.size(), 1));
  }
  EXPECT_EQ(w.m_pageState.m_nCurPage, 1u);
  EXPECT_EQ(w.m_nDragState, o::kDragIdle);

  face.showMedicalReportSetup(nullptr, nullptr);
  EXPECT_TRUE(w.IsWindowVisible());
  in::typeText(w, o::IDC_EDIT_TITLE, "Kept title");
  ASSERT_TRUE(in::chooseMenuCommand(w, o::ID_FILES_EXIT));
  EXPECT_FALSE(w.IsWindowVisible());
  face.showMedicalReportSetup(nullptr, nullptr);
  EXPECT_EQ(face.setupDlg(), &w);
  EXPECT_TRUE(w.IsWindowVisible());
  EXPECT_EQ(in::text(w, o::IDC_EDIT_TITLE), CString("Kept title"));
}

// Without images the report has two pages, so the number stays between 1 and 2: Next, Next, Prev,
// Prev from page 1 give 2, 2, 1, 1. The second click of each pair tests the stop at that end.
TEST(OlderReportWindow, PageButtonsShowPageOneAndPageTwo) {
  Window win;
  OlderDlg& w = win.w();
  const std::pair<int, UINT> steps[] = {{o::IDC_BUTTON_NEXT_PAGE, 2}, {o::IDC_BUTTON_NEXT_PAGE, 2},
                                        {o::IDC_BUTTON_PREV_PAGE, 1}, {o::IDC_BUTTON_PREV_PAGE, 1}};
  for (const auto& [button, page] : steps) {
    ASSERT_TRUE(in::click(w, button));
    EXPECT_EQ(w.m_pageState.m_nCurPage, page) << button;
  }
}

// Typing must reach m_strTitle and m_strFootnote without a further command, because the viewer
// takes the title and the footer from them.
TEST(OlderReportWindow, TitleAndFootnoteBoxesFeedThePage) {
  Window win;
  OlderDlg& w = win.w();
  ASSERT_TRUE(in::typeText(w, o::IDC_EDIT_TITLE, "EEG report"));
  ASSERT_TRUE(in::typeText(w, o::IDC_EDIT_FOOTNOTE, "Lab 3"));
  EXPECT_EQ(w.m_strTitle, CString("EEG report"));
  EXPECT_EQ(w.m_strFootnote, CString("Lab 3"));
  EXPECT_EQ(in::text(w, o::IDC_EDIT_TITLE), CString("EEG report"));
  oldertest::RecordingCanvas c;
  // Only the rectangle is set and the page number stays as constructed. The footer is the footnote
  // text, a blank, "Page:" and that number.
  CPrintInfo info;
  info.m_rectDraw = CRect(0, 0, 816, 1056);
  w.m_viewer.renderOn(c, &info);
  EXPECT_EQ(c.count("EEG report"), 1);
  EXPECT_EQ(c.count("Lab 3 Page:1"), 1);
}

// Runs the text list commands on the section list, which starts with five sample items. Each
// dialog's answer is queued in the script before the command that opens the dialog.
TEST(OlderReportWindow, TextItemsAreAddedEditedShownAndDeleted) {
  Window win;
  OlderDlg& w = win.w();
  o::CListBoxTextqv& list = w.m_sectionList;
  MessageBoxRecorder boxes;
  testsupport::DialogScript script;
  // Add Item: the text item dialog with its defaults; the item goes at the end with kind 1.
  script.then([](CDialog& d) {
    EXPECT_EQ(testsupport::textOf(d, o::IDC_EDIT_ITEM_NAME), CString("Name"));
    EXPECT_EQ(testsupport::checkOf(d, o::IDC_CHECK_ITEM_REPORT), 1);
    testsupport::typeInto(d, o::IDC_EDIT_ITEM_NAME, "Medication");
    testsupport::typeInto(d, o::IDC_RICHEDIT_ITEM_CONTEXT, "None");
    testsupport::setChecked(d, o::IDC_CHECK_ITEM_REPORT, 0);
    testsupport::clickButton(d, IDOK);
  });
  {
    testsupport::MenuAnswer add(o::ID_LISTBOX_TEXT_ADD);
    win.contextMenu(list);
  }
  // Five sample items plus the new one, which also becomes the current item, index 5. The box
  // cleared in the dialog arrives as show flag 0.
  ASSERT_EQ(list.m_nCount, 6);
  EXPECT_EQ(list.m_names.back(), CString("Medication"));
  EXPECT_EQ(list.m_texts.back(), CString("None"));
  EXPECT_EQ(list.m_kinds.back(), 1);
  EXPECT_EQ(list.m_shows.back(), 0);
  EXPECT_EQ(list.m_nCurrent, 5);
  EXPECT_EQ(in::items(w, o::IDC_LIST_SECTION).back(), CString("Medication"));

  // A double click edits the selected item in the same dialog.
  script.then([](CDialog& d) {
    EXPECT_EQ(testsupport::textOf(d, o::IDC_EDIT_ITEM_NAME), CString("Conclusion"));
    testsupport::typeInto(d, o::IDC_EDIT_ITEM_NAME, "Diagnosis");
    testsupport::clickButton(d, IDOK);
  });
  // The double click selects its row before editing: the current item moves from 5 to 2, and the
  // dialog opens with the name of item 2.
  ASSERT_TRUE(in::doubleClickRow(w, o::IDC_LIST_SECTION, 2));
  EXPECT_EQ(list.m_nCurrent, 2);
  EXPECT_EQ(list.m_names[2], CString("Diagnosis"));
  // Only the name was typed over, so OK must write the text back just as the dialog received it.
  EXPECT_EQ(list.m_texts[2], CString("This section is designed for describing the diagnosis or conclusion. It should "
                                     "including the characteristics of"));

  // "Show" toggles, and the menu shows the check mark of the selected item.
  {
    testsupport::MenuAnswer show(o::ID_LISTBOX_TEXT_SHOW);
    win.contextMenu(list);
    ASSERT_NE(show.entry(o::ID_LISTBOX_TEXT_SHOW), nullptr);
    // The check mark tells the state when the menu opened, the flag the state after the command
    // ran. The first menu therefore has a mark and leaves 0; the second has none and leaves 1.
    EXPECT_TRUE(show.entry(o::ID_LISTBOX_TEXT_SHOW)->checked);
    EXPECT_EQ(list.m_shows[2], 0);
    win.contextMenu(list);
    EXPECT_FALSE(show.entry(o::ID_LISTBOX_TEXT_SHOW)->checked);
    EXPECT_EQ(list.m_shows[2], 1);
  }

  // Delete keeps the index, or moves it to the last item when it is past the end.
  struct Step {
    int select;
    int current, count;
  } steps[] = {{2, 2, 5}, {4, 3, 4}, {0, 0, 3}};
  // From six items: deleting 2 leaves five, and index 2 now means the item that followed. Deleting
  // 4, the last of five, leaves four and moves the index to 3. Deleting 0 leaves three and index
  // 0.
  for (const Step& s : steps) {
    ASSERT_TRUE(in::chooseItem(w, o::IDC_LIST_SECTION, s.select));
    testsupport::MenuAnswer del(o::ID_LISTBOX_TEXT_DELETE);
    win.contextMenu(list);
    EXPECT_EQ(list.m_nCurrent, s.current) << s.select;
    EXPECT_EQ(list.m_nCount, s.count) << s.select;
    EXPECT_EQ(static_cast<int>(in::items(w, o::IDC_LIST_SECTION).size()), s.count);
  }
  EXPECT_TRUE(boxes.texts().empty());
  EXPECT_EQ(script.unfinished(), 0);

  // Without a selection each command says so and changes nothing.
  o::CListBoxTextqv& info = w.m_infoList;
  // clear() empties the data and refresh() brings the list box in line with it; with no row left,
  // nothing can be selected.
  info.clear();
  info.refresh();
  for (UINT command : {o::ID_LISTBOX_TEXT_EDIT, o::ID_LISTBOX_TEXT_DELETE, o::ID_LISTBOX_TEXT_SHOW}) {
    testsupport::MenuAnswer answer(command);
    win.contextMenu(info);
  }
  // The recorder was still empty before the loop, so these are the messages of the three commands,
  // one each.
  EXPECT_EQ(boxes.texts(), std::vector<CString>(3, CString("Please select one first!")));
  EXPECT_EQ(info.m_nCount, 0);
}

// By MFC convention a command's string holds the status bar prompt before the line break and the
// tooltip after it. The comparison is exact, so the blanks around the break and the capital in
// "Edit Item" count.
TEST(OlderReportWindow, TextListCommandsCarryTheirPrompts) {
  const struct {
    UINT command;
    const char* prompt;
  } cases[] = {
      {o::ID_LISTBOX_TEXT_ADD, "Add item \n Add item"},
      {o::ID_LISTBOX_TEXT_DELETE, "Delete item \nDelete item"},
      {o::ID_LISTBOX_TEXT_EDIT, "Edit item \nEdit Item"},
  };
  for (const auto& c : cases) EXPECT_EQ(afxui::loadString(c.command), CString(c.prompt)) << c.command;
}

// Adding and deleting must change the list's parallel vectors together, or the saved names could
// be paired with the kinds and flags of other items. Seven sample items, one added and the first
// deleted make seven again, from "Sex" to "Added".
TEST(OlderReportWindow, AnAddedItemIsSavedWithKindOneAfterAddingAndDeleting) {
  Window win;
  OlderDlg& w = win.w();
  testsupport::TempDir dir;
  testsupport::DialogScript script;
  script.then([](CDialog& d) {
    testsupport::typeInto(d, o::IDC_EDIT_ITEM_NAME, "Added");
    testsupport::clickButton(d, IDOK);
  });
  // The handler is called directly instead of through the menu; its dialog is still answered by
  // the script above.
  w.m_infoList.OnAddItem();
  ASSERT_TRUE(in::chooseItem(w, o::IDC_LIST_INFO, 0));
  w.m_infoList.OnDeleteItem();
  ASSERT_EQ(w.saveReportFile(dir.file("r.MRT")), 1);
  // A second dialog object, so the values checked below come from the file and not from the window
  // that saved it.
  OlderDlg back;
  ASSERT_EQ(back.loadReportFile(dir.file("r.MRT")), 1);
  ASSERT_EQ(back.m_infoList.m_nCount, 7);
  EXPECT_EQ(back.m_infoList.m_names.front(), CString("Sex"));
  EXPECT_EQ(back.m_infoList.m_names.back(), CString("Added"));
  EXPECT_EQ(back.m_infoList.m_kinds.back(), 1);
  // The script left the check box alone, so this is the dialog's default of 1 carried through the
  // file.
  EXPECT_EQ(back.m_infoList.m_shows.back(), 1);
}

// The page numbers follow from the grid. The image with index i lies on page 2 + i / (columns x
// rows), rounded down, and the total is one page plus the full grids of shown images. Eight images
// make 9 pages at 1 x 1 and 3 pages at 2 x 2.
TEST(OlderReportWindow, ImagesAreAddedEmptyArrangedAndDeleted) {
  Window win;
  OlderDlg& w = win.w();
  o::CListBoxImageqv& list = w.m_imageList;
  testsupport::TempDir dir;
  // Four bytes suffice, because adding an image stores its name and path beside an empty data set.
  testsupport::writeFileBytes(dir.path() + "/scan.BMP", {'B', 'M', 0, 0});
  MessageBoxRecorder boxes;
  {
    testsupport::FileDialogScript files;
    for (int i = 0; i < 8; ++i) files.choose(dir.file("scan.BMP"));
    // One MenuAnswer serves all eight menus, while each file dialog uses up one queued answer.
    testsupport::MenuAnswer add(o::ID_LISTBOX_IMAGE_ADD);
    for (int i = 0; i < 8; ++i) win.contextMenu(list);
    ASSERT_EQ(files.requests().size(), 8u);
    EXPECT_TRUE(files.requests()[0].open);
    EXPECT_EQ(files.requests()[0].filter,
              CString("BMP Files(*.BMP)|*.BMP|PCX Files(*.PCX)|*.PCX|Targa Files(*.TGA)|*.TGA|Jpeg "
                      "Files(*.JPG)|*.JPG|Tif Files(*.TIF)|*.TIF||"));
    EXPECT_NE(files.requests()[0].flags & OFN_FILEMUSTEXIST, 0u);
  }
  ASSERT_EQ(list.m_nCount, 8);
  EXPECT_EQ(list.m_names[0], CString("scan.BMP"));
  EXPECT_EQ(list.m_paths[0], dir.file("scan.BMP"));
  EXPECT_EQ(list.m_shows, std::vector<BYTE>(8, 1));
  ASSERT_NE(list.m_images[0], nullptr);
  EXPECT_EQ(list.m_images[0]->getTotalVolumeItem(), 0);  // the file is not read
  EXPECT_EQ(list.m_nCurrent, 7);
  EXPECT_EQ(in::items(w, o::IDC_LIST_IMAGE), std::vector<CString>(8, CString("scan.BMP")));
  EXPECT_EQ(w.m_pageState.m_nCurPage, 9u);  // image 7 of a 1 x 1 grid
  EXPECT_EQ(win.face.getTotalPage(), 9);

  // Arranged 2 x 2: the selected image's grid page, and one page per full grid.
  testsupport::DialogScript script;
  script.then([](CDialog& d) {
    EXPECT_EQ(testsupport::textOf(d, o::IDC_EDIT_ARRANGE_COLUMNS), CString("1"));
    testsupport::typeInto(d, o::IDC_EDIT_ARRANGE_COLUMNS, "2");
    testsupport::typeInto(d, o::IDC_EDIT_ARRANGE_ROWS, "2");
    testsupport::clickButton(d, IDOK);
  });
  {
    testsupport::MenuAnswer arrange(o::ID_LISTBOX_IMAGE_ARRANGE);
    win.contextMenu(list);
  }
  EXPECT_EQ(list.m_nColumns, 2);
  EXPECT_EQ(list.m_nRows, 2);
  // Arranging also moves the shown page: index 7 in grids of four gives 2 + 7 / 4 = 3, where it
  // was 9 before.
  EXPECT_EQ(w.m_pageState.m_nCurPage, 3u);
  // Cancel leaves the grid as it was.
  script.then([](CDialog& d) {
    EXPECT_EQ(testsupport::textOf(d, o::IDC_EDIT_ARRANGE_ROWS), CString("2"));
    testsupport::typeInto(d, o::IDC_EDIT_ARRANGE_COLUMNS, "5");
    testsupport::clickButton(d, IDCANCEL);
  });
  {
    testsupport::MenuAnswer arrange(o::ID_LISTBOX_IMAGE_ARRANGE);
    win.contextMenu(list);
  }
  // A 5 was typed before Cancel, so the dialog's values may reach the list only through OK.
  EXPECT_EQ(list.m_nColumns, 2);
  EXPECT_EQ(script.captions(), std::vector<CString>(2, CString("Image Arrangement")));
  EXPECT_EQ(win.face.getTotalPage(), 3);
  ASSERT_TRUE(in::chooseItem(w, o::IDC_LIST_IMAGE, 2));
  EXPECT_EQ(list.m_nCurrent, 2);
  // Index 2 lies in the first grid of four: 2 + 2 / 4 = 2.
  EXPECT_EQ(w.m_pageState.m_nCurPage, 2u);

  // Hidden images are not counted; "Show" toggles the selected one.
  {
    testsupport::MenuAnswer show(o::ID_LISTBOX_IMAGE_SHOW);
    win.contextMenu(list);
    EXPECT_TRUE(show.entry(o::ID_LISTBOX_IMAGE_SHOW)->checked);
  }
  EXPECT_EQ(list.m_shows[2], 0);
  // Seven shown images fill one grid of four, and the three left over add no page: 1 + 7 / 4 = 2.
  EXPECT_EQ(win.face.getTotalPage(), 2);

  // Delete: later images move down, the index stays.
  CFaceBioAnaDataqv* third = list.m_images[3].get();
  {
    testsupport::MenuAnswer del(o::ID_LISTBOX_IMAGE_DELETE);
    win.contextMenu(list);
  }
  ASSERT_EQ(list.m_nCount, 7);
  EXPECT_EQ(list.m_images[2].get(), third);
  // The deleted item was hidden, so a 1 here shows that the flags moved down together with the
  // images.
  EXPECT_EQ(list.m_shows[2], 1);
  EXPECT_EQ(list.m_nCurrent, 2);
  EXPECT_EQ(in::items(w, o::IDC_LIST_IMAGE).size(), 7u);
  EXPECT_TRUE(boxes.texts().empty());

  // The 257th image is refused before any file is asked for.
  while (list.m_nCount < o::CListBoxImageqv::kMaxImages) {
    list.m_images.push_back(std::make_unique<CFaceBioAnaDataqv>());
    list.m_names.push_back(CString("x.BMP"));
    list.m_paths.push_back(CString("/x.BMP"));
    list.m_shows.push_back(1);
    ++list.m_nCount;
  }
  // No answer is queued here; the empty request list proves that the count is checked before the
  // file dialog opens.
  testsupport::FileDialogScript none;
  list.OnAddImage();
  EXPECT_TRUE(none.requests().empty());
  EXPECT_EQ(boxes.texts(), std::vector<CString>{CString("Too many images!")});
  EXPECT_EQ(list.m_nCount, 256);
}

// The offset runs from 1, not 0, up to the paper's size less the client area's, and that upper
// limit is itself at least 1. A line step is 1 pixel, a page step 10, and results outside the
// range are clamped.
TEST(OlderReportWindow, ScrollBarsKeepTheOffsetInsideTheirRange) {
  Window win;
  OlderDlg& w = win.w();
  // Until the first scroll event the viewer still holds 2159, so the limit below is computed from
  // 816, the width which that event brings.
  EXPECT_EQ(w.m_viewer.m_nPaperWidth, 2159);
  CRect client;
  w.m_viewer.GetClientRect(&client);
  const int maxX = std::max(1, 816 - client.Width());
  struct Step {
    UINT code;
    int pos;
    int offset;
  } steps[] = {
      {SB_LINELEFT, 0, 1}, {SB_LINELEFT, 0, 1},        {SB_LINERIGHT, 0, 2},         {SB_PAGERIGHT, 0, 12},
      {SB_PAGELEFT, 0, 2}, {SB_RIGHT, 0, maxX},        {SB_LINERIGHT, 0, maxX},      {SB_LEFT, 0, 1},
      {SB_THUMBTRACK, 7, 7}, {SB_THUMBPOSITION, 30000, maxX}, {SB_ENDSCROLL, 0, maxX},
  };
  // The steps build on each other: the offset goes 1, 1, 2, 12, 2, then to the right end, where a
  // further line step changes nothing, and back to 1. A thumb position of 30000 is cut to maxX,
  // and SB_ENDSCROLL leaves the offset alone.
  for (const Step& s : steps) {
    // The low word carries the scroll code and the high word the thumb position; lParam names the
    // bar, as when a scroll bar control notifies its parent.
    w.SendMessage(WM_HSCROLL, MAKEWPARAM(s.code, s.pos), reinterpret_cast<LPARAM>(w.m_horizontalBar.GetSafeHwnd()));
    EXPECT_EQ(w.m_viewer.m_nOffsetX, s.offset) << s.code;
    EXPECT_EQ(w.m_horizontalBar.GetScrollPos(), s.offset) << s.code;
  }
  // The first event took the paper from the screen: Letter at 96 pixels per inch.
  EXPECT_EQ(win.face.getPaperSize(), CSize(816, 1056));
  const int maxY = std::max(1, 1056 - client.Height());
  w.SendMessage(WM_VSCROLL, MAKEWPARAM(SB_BOTTOM, 0), reinterpret_cast<LPARAM>(w.m_verticalBar.GetSafeHwnd()));
  EXPECT_EQ(w.m_viewer.m_nOffsetY, maxY);
  w.SendMessage(WM_VSCROLL, MAKEWPARAM(SB_PAGEUP, 0), reinterpret_cast<LPARAM>(w.m_verticalBar.GetSafeHwnd()));
  EXPECT_EQ(w.m_viewer.m_nOffsetY, maxY - 10);
  w.SendMessage(WM_VSCROLL, MAKEWPARAM(SB_TOP, 0), reinterpret_cast<LPARAM>(w.m_verticalBar.GetSafeHwnd()));
  EXPECT_EQ(w.m_viewer.m_nOffsetY, 1);
}

// A line is caught where it appears after scrolling, not at its place on the page. The reach is
// inclusive: with a top margin of 30, y = 21 and y = 39 catch the line and y = 40 does not.
TEST(OlderReportWindow, MarginLinesAreCaughtWithinNinePixelsWhereThePageShowsThem) {
  Window win;
  OlderDlg& w = win.w();
  win.paintViewer();
  const CRect C = w.m_viewer.m_clientRect;
  ASSERT_GT(C.Width(), 100);
  ASSERT_GT(C.Height(), 100);
  // Scrolled to the page's bottom right corner, its bottom and right lines are 30 pixels
  // inside the control's bottom and right edges; unscrolled, they lie beyond them.
  const int endX = w.m_viewer.m_nPaperWidth - C.Width(), endY = w.m_viewer.m_nPaperHeight - C.Height();
  // With more than 40 pixels to scroll, the unscrolled bottom and right lines are far out of reach
  // of the points 30 pixels inside the edges, and the scrolled top line at 30 lies above the
  // client area.
  ASSERT_GT(endX, 40);
  ASSERT_GT(endY, 40);
  // At half of more than 100 pixels these points are over 20 pixels from the lines of the other
  // direction, so only the line under test can match.
  const int mx = C.Width() / 2, my = C.Height() / 2;
  struct Case {
    bool scrolled;
    int x, y;
    INT32 state;
  } cases[] = {
      {false, mx, 30 + 9, o::kDragTop},
      {false, mx, 30 - 9, o::kDragTop},
      {false, mx, 30 + 10, o::kDragIdle},
      {false, 30 + 9, my, o::kDragLeft},
      {false, 30 - 10, my, o::kDragIdle},
      {false, mx, C.bottom - 30, o::kDragIdle},  // no line is shown there
      {false, C.right - 30, my, o::kDragIdle},
      {true, mx, C.bottom - 30 - 9, o::kDragBottom},
      {true, mx, C.bottom - 30 + 10, o::kDragIdle},
      {true, C.right - 30 + 9, my, o::kDragRight},
      {true, C.right - 30 - 10, my, o::kDragIdle},
      {true, mx, 30, o::kDragIdle},  // the top line is scrolled away
  };
  for (const Case& c : cases) {
    w.m_viewer.m_nOffsetX = c.scrolled ? endX : 0;
    w.m_viewer.m_nOffsetY = c.scrolled ? endY : 0;
    ASSERT_TRUE(win.hover(c.x, c.y));
    EXPECT_EQ(w.m_nDragState, c.state) << c.x << "," << c.y << (c.scrolled ? " scrolled" : "");
    // The point is recorded for each move, also when no line is caught.
    EXPECT_EQ(w.m_viewer.m_lastPoint, CPoint(c.x, c.y));
  }
  // The cursor shows which way the line moves.
  w.m_viewer.m_nOffsetX = w.m_viewer.m_nOffsetY = 0;
  // The cursor is read after a second move at the same point, by which time the first has already
  // set the drag state.
  win.hover(mx, 31);
  win.hover(mx, 31);
  EXPECT_EQ(GetCursor(), LoadCursor(nullptr, IDC_SIZENS));
  win.hover(31, my);
  win.hover(31, my);
  EXPECT_EQ(GetCursor(), LoadCursor(nullptr, IDC_SIZEWE));
}

// The drag state belongs to the dialog, the margins to the viewer. Each case starts with a new
// window, so the three margins that are not dragged must still be 30.
TEST(OlderReportWindow, DraggingALineAddsTheMovementToItsMargin) {
  struct Case {
    const char* what;
    CPoint from;  // relative to the line's hot point
    CPoint by;
    int top, bottom, left, right;
  } cases[] = {
      {"top line down", {0, 0}, {0, 15}, 45, 30, 30, 30},
      {"bottom line down", {0, 0}, {0, 20}, 30, 50, 30, 30},
      {"left line right", {0, 0}, {12, 0}, 30, 30, 42, 30},
      {"right line right", {0, 0}, {8, 0}, 30, 30, 30, 38},
  };
  for (size_t i = 0; i < 4; ++i) {
    Window win;
    OlderDlg& w = win.w();
    win.paintViewer();
    const CRect C = w.m_viewer.m_clientRect;
    // The bottom and right lines are dragged where they are shown: scrolled to the page's end.
    if (i == 1 || i == 3) {
      w.m_viewer.m_nOffsetX = w.m_viewer.m_nPaperWidth - C.Width();
      w.m_viewer.m_nOffsetY = w.m_viewer.m_nPaperHeight - C.Height();
    }
    // One point for each case. The index also gives the expected state, i + 2: top 2, bottom 3,
    // left 4, right 5. The cases, this array and the scroll condition above must therefore keep
    // one order.
    const CPoint hot[] = {{C.Width() / 2, 30}, {C.Width() / 2, C.bottom - 30}, {30, C.Height() / 2},
                          {C.right - 30, C.Height() / 2}};
    const CPoint start = hot[i];
    win.hover(start.x, start.y);
    ASSERT_EQ(w.m_nDragState, static_cast<INT32>(i) + 2) << cases[i].what;
    afxui::input::mouseDown(w.m_viewer, start);
    // The mouse goes down on the viewer, but the dialog takes the capture and must give it up on
    // release.
    EXPECT_EQ(CWnd::GetCapture(), &w);
    afxui::input::mouseMove(w.m_viewer, start + CPoint(cases[i].by.x / 2, cases[i].by.y / 2));
    afxui::input::mouseMove(w.m_viewer, start + cases[i].by);
    afxui::input::mouseUp(w.m_viewer, start + cases[i].by);
    EXPECT_EQ(CWnd::GetCapture(), nullptr);
    EXPECT_EQ(w.m_viewer.m_nTopMargin, cases[i].top) << cases[i].what;
    EXPECT_EQ(w.m_viewer.m_nBottomMargin, cases[i].bottom) << cases[i].what;
    EXPECT_EQ(w.m_viewer.m_nLeftMargin, cases[i].left) << cases[i].what;
    EXPECT_EQ(w.m_viewer.m_nRightMargin, cases[i].right) << cases[i].what;
  }
}

// The three queued answers meet the commands in order: head gets the new font, body is cancelled
// and note gets the new font with another colour. Cancel must leave both the body font and its
// colour untouched.
TEST(OlderReportWindow, FontChoicesReplaceTheFontAndItsColour) {
  Window win;
  OlderDlg& w = win.w();
  LOGFONT courier{};
  courier.lfHeight = -20;
  courier.lfWeight = FW_BOLD;
  // The face name is an array of 16-bit characters, so the UTF-16 literal is copied by bytes, its
  // terminating zero included.
  std::memcpy(courier.lfFaceName, u"Courier New", sizeof(u"Courier New"));
  testsupport::FontDialogScript fonts;
  fonts.choose(courier, RGB(200, 0, 0));
  fonts.cancel();
  fonts.choose(courier, RGB(0, 0, 200));
  ASSERT_TRUE(in::chooseMenuCommand(w, o::ID_VIEW_HEAD_FONT));
  ASSERT_TRUE(in::chooseMenuCommand(w, o::ID_VIEW_BODY_FONT));
  ASSERT_TRUE(in::chooseMenuCommand(w, o::ID_VIEW_NOTE_FONT));
  LOGFONT head{}, body{}, note{};
  w.m_viewer.m_headFont.GetLogFont(&head);
  w.m_viewer.m_bodyFont.GetLogFont(&body);
  w.m_viewer.m_noteFont.GetLogFont(&note);
  EXPECT_EQ(CString(head.lfFaceName), CString("Courier New"));
  EXPECT_EQ(head.lfHeight, -20);
  EXPECT_EQ(w.m_viewer.m_headColor, RGB(200, 0, 0));
  EXPECT_EQ(CString(body.lfFaceName), CString("Arial"));
  EXPECT_EQ(w.m_viewer.m_bodyColor, 0x010101u);
  EXPECT_EQ(CString(note.lfFaceName), CString("Courier New"));
  EXPECT_EQ(w.m_viewer.m_noteColor, RGB(0, 0, 200));
  // The cancelled dialog counts too. Each dialog opens with the font and colour then in use, so
  // the first one shows the head's values from before the choice.
  ASSERT_EQ(fonts.initialFonts().size(), 3u);
  EXPECT_EQ(CString(fonts.initialFonts()[0].lfFaceName), CString("Arial"));
  EXPECT_EQ(fonts.initialColors()[0], 0x010101u);
}

// Only the right and bottom edges follow, 10 pixels inside the new size: 900 - 10 = 890 and 700 -
// 10 = 690. The top left corner stays where it was.
TEST(OlderReportWindow, TheViewerFollowsTheWindowsSize) {
  Window win;
  OlderDlg& w = win.w();
  CRect before;
  w.m_viewer.GetWindowRect(&before);
  w.ScreenToClient(&before);
  ASSERT_TRUE(in::resize(w, 900, 700));
  CRect after;
  w.m_viewer.GetWindowRect(&after);
  w.ScreenToClient(&after);
  EXPECT_EQ(after.TopLeft(), before.TopLeft());
  EXPECT_EQ(after.right, 890);
  EXPECT_EQ(after.bottom, 690);
}

// Saves under three names, changes the report, then reads one file back and asks for one that does
// not exist.
TEST(OlderReportWindow, FileMenuSavesAndOpensReports) {
  Window win;
  OlderDlg& w = win.w();
  testsupport::TempDir dir;
  MessageBoxRecorder boxes;
  {
    testsupport::FileDialogScript files;
    files.choose(dir.file("plain"));
    files.choose(dir.file("lower.mrt"));
    files.choose(dir.file("upper.MRT"));
    // ".MRT" is appended unless the name already ends in it, and case counts: "plain" becomes
    // "plain.MRT", "lower.mrt" becomes "lower.mrt.MRT", and "upper.MRT" stays as it is.
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(in::chooseMenuCommand(w, o::ID_FILES_SAVE));
    ASSERT_EQ(files.requests().size(), 3u);
    EXPECT_FALSE(files.requests()[0].open);
    EXPECT_EQ(files.requests()[0].filter, CString("Medical report file(*.MRT)|*.MRT|All Files(*.*)|*.*||"));
    EXPECT_NE(files.requests()[0].flags & OFN_OVERWRITEPROMPT, 0u);
  }
  struct stat st {};
  for (const char* name : {"plain.MRT", "lower.mrt.MRT", "upper.MRT"}) {
    ASSERT_EQ(::stat((dir.path() + "/" + name).c_str(), &st), 0) << name;
    // Owner may read and write, nobody else; the lower nine mode bits are compared exactly.
    EXPECT_EQ(st.st_mode & 0777, 0600u) << name;
  }
  EXPECT_NE(::stat((dir.path() + "/upper.MRT.MRT").c_str(), &st), 0);

  // The archive bytes serve as a snapshot of the report, so one comparison covers the title, the
  // lists and the margins changed below.
  const std::vector<BYTE> saved = oldertest::reportBytes(w);
  in::typeText(w, o::IDC_EDIT_TITLE, "Changed");
  w.m_infoList.clear();
  w.m_viewer.m_nLeftMargin = 77;
  {
    testsupport::FileDialogScript files;
    files.choose(dir.file("plain.MRT"));
    files.choose(dir.file("absent.MRT"));
    ASSERT_TRUE(in::chooseMenuCommand(w, o::ID_FILES_OPEN));
    EXPECT_TRUE(files.requests()[0].open);
    EXPECT_EQ(oldertest::reportBytes(w), saved);
    // Loading must also refresh the controls; equal bytes alone would not show that the edit box
    // and the list follow the data.
    EXPECT_EQ(in::text(w, o::IDC_EDIT_TITLE), CString("Medical Report"));
    EXPECT_EQ(in::items(w, o::IDC_LIST_INFO), kInfoNames);
    // Takes the second queued name, the absent file. The failed load must report once and leave
    // the report just loaded unchanged.
    ASSERT_TRUE(in::chooseMenuCommand(w, o::ID_FILES_OPEN));
  }
  EXPECT_EQ(boxes.texts(), std::vector<CString>{CString("File could not be opened")});
  EXPECT_EQ(oldertest::reportBytes(w), saved);
}

// Starts without a window: filling from a record has to make one and replace the seven sample
// items with eight from the record, in the order checked below.
TEST(OlderReportFacade, FillsTheWindowFromAPatientRecordAndItems) {
  o::CMedicalReportFaceqv face;
  CPatientRecordFaceqv record;
  // The blank belongs to the first part; the two parts are joined without a separator into "Ada
  // Lind".
  record.m_patientData.m_strName = "Ada ";
  record.m_patientData.m_strName2 = "Lind";
  record.m_patientData.m_strSex = "Female";
  record.m_patientData.m_nAgeYears = 34;
  record.m_patientData.m_uPatientID = 4711;
  record.m_hospitalRecord.m_strScanner = "MEG-1";
  record.m_hospitalRecord.m_strApplyPhysician = "Dr. Ro";
  record.m_hospitalRecord.m_strApplyDepartment = "Neurology";
  record.m_hospitalRecord.m_strApplyHospital = "City";
  // The result is 0 here and also for a null record, so it does not tell whether anything was
  // filled in.
  EXPECT_EQ(face.setPatientRecordFace2Report(&record), 0);
  ASSERT_NE(face.setupDlg(), nullptr);
  const o::CListBoxTextqv& info = face.setupDlg()->m_infoList;
  EXPECT_EQ(info.m_names, (std::vector<CString>{"Name", "Sex", "Age", "HID", "Operator", "Doctor", "Department",
                                                "Hospital"}));
  EXPECT_EQ(info.m_texts,
            (std::vector<CString>{"Ada Lind", "Female", "34 Y", "4711", "MEG-1", "Dr. Ro", "Neurology", "City"}));
  EXPECT_EQ(info.m_kinds, std::vector<INT32>(8, 1));
  EXPECT_EQ(info.m_shows, std::vector<BYTE>(8, 1));
  EXPECT_EQ(in::items(*face.setupDlg(), o::IDC_LIST_INFO).size(), 8u);
  // Without a record nothing changes.
  EXPECT_EQ(face.setPatientRecordFace2Report(nullptr), 0);
  EXPECT_EQ(info.m_nCount, 8);

  // Despite its name, addInfoItem appends to the section list; the information list keeps its
  // eight items. Kind 3 is stored as given, and false becomes show flag 0.
  EXPECT_EQ(face.addInfoItem("Remark", "Calm", 3, false), 1);
  const o::CListBoxTextqv& sections = face.setupDlg()->m_sectionList;
  EXPECT_EQ(sections.m_names.back(), CString("Remark"));
  EXPECT_EQ(sections.m_kinds.back(), 3);
  EXPECT_EQ(sections.m_shows.back(), 0);
  EXPECT_EQ(in::items(*face.setupDlg(), o::IDC_LIST_SECTION).back(), CString("Remark"));
  EXPECT_EQ(face.setAppendix("See attached"), 1);
  EXPECT_EQ(face.setupDlg()->m_viewer.m_strAppendix, CString("See attached"));
  // No scroll event or drawing has happened yet, so the paper still has its initial size.
  EXPECT_EQ(face.getPaperSize(), CSize(2159, 2794));
}

// The same call does two things: without a dialog it makes and shows one and needs no device
// context; with one it draws the page on the context given. Both return 1.
TEST(OlderReportFacade, PrintWithoutAWindowShowsItAndWithOneDrawsThePage) {
  o::CMedicalReportFaceqv face;
  CPrintInfo info;
  info.m_rectDraw = CRect(0, 0, 816, 1056);
  EXPECT_EQ(face.print(nullptr, &info), 1);
  ASSERT_NE(face.setupDlg(), nullptr);
  EXPECT_TRUE(face.setupDlg()->IsWindowVisible());
  CBitmap bitmap;
  bitmap.CreateBitmap(816, 1056, 1, 32, nullptr);
  CDC mem;
  mem.CreateCompatibleDC(nullptr);
  CBitmap* old = mem.SelectObject(&bitmap);
  // Blue beforehand, so a white pixel later proves that the page painted its own background.
  mem.FillSolidRect(0, 0, 816, 1056, RGB(0, 0, 255));
  EXPECT_EQ(face.print(&mem, &info), 1);
  // The page is white with the dashed top margin line at y = 30.
  EXPECT_EQ(mem.GetPixel(400, 600), RGB(255, 255, 255));
  // Dashes are 18 pixels on and 6 off from the page's edge: x = 1 falls in the first dash, x = 20
  // in the gap from 18 to 23.
  EXPECT_EQ(mem.GetPixel(1, 30), RGB(0, 0, 0));
  EXPECT_EQ(mem.GetPixel(20, 30), RGB(255, 255, 255));
  // The old bitmap goes back first, so that ours is no longer selected when it is destroyed. The
  // calls below must return 0 for a missing context or missing print information.
  mem.SelectObject(old);
  EXPECT_EQ(face.setupDlg()->m_viewer.Render(nullptr, &info), 0);
  EXPECT_EQ(face.setupDlg()->m_viewer.Render(&mem, nullptr), 0);
}
