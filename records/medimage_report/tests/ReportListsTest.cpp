/*
 * Exercises the text list and the image list of the report without opening a report window. Both
 * keep their items in parallel arrays with a count and a current index, and the tests read or set
 * these members directly. Commands that open a dialog, file chooser or message box are answered by
 * scripts and recorders, which have to exist before the command runs. Archives are compared with
 * bytes built by hand, then cut short at every length to show that a failed load leaves the old
 * contents in place.
 */
#include "records/medimage_report/ListBoxImageqv.h"
#include "records/medimage_report/ListBoxTextqv.h"

#include "ReportTestSupport.h"
#include "afxui/Print.h"
#include "afxui/StringTable.h"
#include "records/medimage_report/DlgImageArrangeMent.h"
#include "records/medimage_report/DlgItmTxtInput.h"
#include "records/medimage_report/ReportTemplate.h"

#include <testsupport/ArchiveBytes.h>
#include <testsupport/TestSupport.h>

#include <gtest/gtest.h>

using testsupport::Bytes;
using testsupport::DialogScript;
using testsupport::MessageBoxRecorder;

namespace {

// Gives each item a text derived from its name, "A" becoming "A-value", with kind 1 and the show
// flag set.
void fill(CListBoxTextqv& list, std::initializer_list<std::pair<const char*, UINT32>> items) {
  for (const auto& [name, id] : items) list.addItem(name, CString(name) + "-value", 1, true, id);
}

}  // namespace

// A command's string has two parts separated by a line break, and the tooltip is the part after
// it.
TEST(ListBoxTextqv, MenuCommandsCarryTheirPrompts) {
  const struct {
    UINT command;
    const char* prompt;
    const char* tooltip;
  } cases[] = {
      {ID_LISTBOX_TEXT_ADD, "Add Item\nAdd Item", "Add Item"},
      {ID_LISTBOX_TEXT_DELETE, "Delete Item\nDelete Item", "Delete Item"},
      {ID_LISTBOX_TEXT_EDIT, "Edit Item\nEdit Item", "Edit Item"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(afxui::loadString(c.command), CString(c.prompt)) << c.command;
    EXPECT_EQ(afxui::tooltipOf(c.command), CString(c.tooltip)) << c.command;
  }
}

TEST(ListBoxTextqv, ItemsAddedByHandGetTheFirstFreeIdentifier) {
  CListBoxTextqv list;
  fill(list, {{"Name", 1}, {"Sex", 2}, {"Age", 3}});
  // Template items have small identifiers, so numbering for items added by hand starts at 1000
  // when nothing higher is present.
  EXPECT_EQ(list.nextUserId(), 1000u);
  DialogScript script;
  // One step is queued for each OnAddItem call below. The steps must be in place first, because
  // the command opens its dialog and continues only when that is closed.
  for (int i = 0; i < 2; ++i)
    script.then([](CDialog& d) {
      EXPECT_EQ(testsupport::textOf(d, IDC_EDIT_ITEM_NAME), CString("Name"));
      EXPECT_EQ(testsupport::textOf(d, IDC_RICHEDIT_ITEM_CONTEXT), CString("Context"));
      EXPECT_EQ(testsupport::checkOf(d, IDC_CHECK_ITEM_REPORT), BST_CHECKED);
      testsupport::clickButton(d, IDOK);
    });
  list.OnAddItem();
  list.OnAddItem();
  ASSERT_EQ(list.m_nCount, 5);
  EXPECT_EQ(list.m_ids[3], 1000u);
  EXPECT_EQ(list.m_ids[4], 1000u);  // only identifiers above the last raise the next one
  EXPECT_EQ(list.m_names[4], CString("Name"));
  EXPECT_EQ(list.m_texts[4], CString("Context"));
  EXPECT_EQ(list.m_kinds[4], 1);
  // The newly added item becomes the selected one.
  EXPECT_EQ(list.m_nCurrent, 4);
  list.m_ids[3] = 1000;
  list.m_ids[4] = 1005;
  // 1005 is above 1000, so the next identifier is one past it, 1006.
  EXPECT_EQ(list.nextUserId(), 1005u + 1u);
}

// Runs the commands first without a selection and then with one. After each change the names,
// identifiers and flags are compared, since an array left behind would attach values to the wrong
// item.
TEST(ListBoxTextqv, CommandsNeedASelectionAndKeepTheArraysParallel) {
  MessageBoxRecorder boxes;
  CListBoxTextqv list;
  // With nothing selected each command shows the same message and returns, so three calls leave
  // three messages.
  list.OnEditItem();
  list.OnDeleteItem();
  list.OnShowItem();
  EXPECT_EQ(boxes.texts(), std::vector<CString>(3, CString("Please select one first!")));

  fill(list, {{"A", 1}, {"B", 2}});
  list.m_nCurrent = 0;
  list.OnShowItem();
  // Item A was selected, so its flag goes from 1 to 0. After the swap the 0 has moved to position
  // 1 together with the name and the identifier.
  EXPECT_EQ(list.m_shows, (std::vector<BYTE>{0, 1}));
  EXPECT_EQ(list.swapItems(0, 1), 1);
  EXPECT_EQ(list.m_names, (std::vector<CString>{CString("B"), CString("A")}));
  EXPECT_EQ(list.m_ids, (std::vector<UINT32>{2, 1}));
  EXPECT_EQ(list.m_shows, (std::vector<BYTE>{1, 0}));
  // Swapping an item with itself, or with index 2 in a list of two, is refused with 0.
  EXPECT_EQ(list.swapItems(1, 1), 0);
  EXPECT_EQ(list.swapItems(0, 2), 0);

  DialogScript script;
  script.then([](CDialog& d) {
    // The selection is still index 0, which holds B since the swap, so the dialog opens on B.
    EXPECT_EQ(testsupport::textOf(d, IDC_EDIT_ITEM_NAME), CString("B"));
    testsupport::typeInto(d, IDC_RICHEDIT_ITEM_CONTEXT, "new value");
    testsupport::clickButton(d, IDOK);
  });
  list.OnEditItem();
  EXPECT_EQ(list.m_texts[0], CString("new value"));
  // The first argument is an identifier and not a position: 1 belongs to A, which now stands at
  // index 1. An unknown identifier gives 0.
  EXPECT_EQ(list.setItemText(1, "by id"), 1);
  EXPECT_EQ(list.m_texts[1], CString("by id"));
  EXPECT_EQ(list.setItemText(77, "none"), 0);

  list.m_nCurrent = 1;
  list.OnDeleteItem();
  EXPECT_EQ(list.m_nCount, 1);
  // Deleting the last row moves the selection up to the row before it. When the list becomes empty
  // the selection is -1.
  EXPECT_EQ(list.m_nCurrent, 0);
  list.OnDeleteItem();
  EXPECT_EQ(list.m_nCount, 0);
  EXPECT_EQ(list.m_nCurrent, -1);
  EXPECT_TRUE(list.m_names.empty() && list.m_texts.empty() && list.m_ids.empty() && list.m_kinds.empty());
}

// Switches from one template to another and back. The text for identifier 26 has no item while the
// second template is loaded, so it can only return if the list keeps values apart from the items
// on display.
TEST(ListBoxTextqv, TemplateChangesCarryValuesByIdentifier) {
  CListBoxTextqv list;
  CReportItemList english, hospital;
  english.append("Name", "", 1, 1, 1);
  english.append("Clinical Data", "", 1, 1, 26);
  hospital.append("姓名", "", 1, 1, 1);
  hospital.append("Ward", "", 1, 1, 54);
  list.loadFrom(&english);
  list.setItemText(1, "Zhang San");
  list.setItemText(26, "seizures");
  list.loadFrom(&hospital);
  EXPECT_EQ(list.m_names, (std::vector<CString>{CString("姓名"), CString("Ward")}));
  // Identifier 1 is in both templates and keeps its value under the new name. Nothing was entered
  // for 54, so it shows the template's empty text.
  EXPECT_EQ(list.m_texts, (std::vector<CString>{CString("Zhang San"), CString()}));
  list.loadFrom(&english);
  EXPECT_EQ(list.m_texts, (std::vector<CString>{CString("Zhang San"), CString("seizures")}));
}

TEST(ListBoxTextqv, ArchiveMatchesTheHandBuiltBytesAndRefusesDamage) {
  CListBoxTextqv list;
  list.addItem("Name", "李明", 1, true, 1);
  list.addItem("Hidden", "x", 7, false, 2);
  list.m_nCurrent = 0;
  // The layout is version, current index and count, then kind, show flag, text and name for each
  // item, the text coming before the name. Identifiers are not stored.
  const Bytes golden = Bytes()
                           .i32(20030109)
                           .i32(0)
                           .i32(2)
                           .i32(1).u8(1).str(u"李明").str("Name")
                           .i32(7).u8(0).str("x").str("Hidden");
  EXPECT_EQ(testsupport::storeWith([&](CArchive& ar) { return list.serialize(ar); }), golden.b);

  CListBoxTextqv back;
  back.m_ids = {11, 12, 13};  // a loaded list keeps its identifiers by position
  ASSERT_EQ(testsupport::loadWith(golden.b, [&](CArchive& ar) { return back.serialize(ar); }), 1);
  EXPECT_EQ(back.m_names, list.m_names);
  EXPECT_EQ(back.m_texts, list.m_texts);
  EXPECT_EQ(back.m_kinds, list.m_kinds);
  EXPECT_EQ(back.m_shows, list.m_shows);
  // The list had three identifiers and the archive two items, so the surplus 13 is dropped to keep
  // the arrays equally long.
  EXPECT_EQ(back.m_ids, (std::vector<UINT32>{11, 12}));
  EXPECT_EQ(back.m_nCount, 2);
  EXPECT_EQ(back.m_nCurrent, 0);

  MessageBoxRecorder boxes;
  // Tries every length from no bytes up to one short of the full archive. A load may fail by
  // returning 0 or by throwing, and both count as a refusal.
  for (size_t cut = 0; cut < golden.b.size(); ++cut) {
    CListBoxTextqv damaged;
    damaged.addItem("Kept", "kept", 1, true, 5);
    try {
      if (testsupport::loadWith(golden.cut(cut).b, [&](CArchive& ar) { return damaged.serialize(ar); }))
        ADD_FAILURE() << "a cut at " << cut << " loaded";
    } catch (const CArchiveException&) {
    }
    // The item from before the load must still be there, so the list may not be changed until the
    // whole archive has been read.
    EXPECT_EQ(damaged.m_nCount, 1) << cut;
    EXPECT_EQ(damaged.m_names, std::vector<CString>{CString("Kept")}) << cut;
  }
  // A count far beyond the bytes is refused before anything is allocated.
  Bytes huge = Bytes().i32(20030109).i32(0).i32(0x7FFFFFFF);
  CListBoxTextqv refused;
  EXPECT_EQ(testsupport::loadWith(huge.b, [&](CArchive& ar) { return refused.serialize(ar); }), 0);
  EXPECT_EQ(boxes.last(), CString("Wrong file format or version "));
  // Without this the message from the huge count would still be recorded, and the next check
  // expects exactly one.
  boxes.clear();
  EXPECT_EQ(testsupport::loadWith(Bytes().i32(20040114).b, [&](CArchive& ar) { return refused.serialize(ar); }), 0);
  EXPECT_EQ(boxes.texts(), std::vector<CString>{CString("Wrong file format or version ")});
}

// Page 1 holds text and images start on page 2, six to a page by default (three rows of two). The
// expected count is 2 plus the number of full image pages: 0 shown images give 2, 7 give 3 and 12
// give 4, so there is a page with room left each time.
TEST(ListBoxImageqv, PageModelCountsShownImagesOnly) {
  struct Case {
    std::vector<BYTE> shows;
    int pages;
  } cases[] = {
      {{}, 2},
      {{1, 1, 1, 1, 1, 1}, 3},           // six fill page 2; page 3 has room
      {{1, 1, 1, 1, 1, 1, 1}, 3},        // the seventh goes to page 3
      {{1, 1, 0, 1, 1, 1, 1}, 3},        // a hidden one takes no cell
      {{1, 1, 0, 1, 1, 1, 1, 1}, 3},
      {{1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}, 4},
  };
  for (const Case& c : cases) {
    CListBoxImageqv list;
    // Flags and count are set without any pictures, since the page calculation needs nothing else.
    list.m_shows = c.shows;
    list.m_nCount = static_cast<INT32>(c.shows.size());
    EXPECT_EQ(list.pageCount(), c.pages) << c.shows.size();
  }
  CListBoxImageqv list;
  list.m_shows = {1, 1, 0, 1, 1, 1, 1, 1};
  list.m_nCount = 8;
  EXPECT_EQ(list.firstImageOfPage(0), 0);
  // The argument counts image pages from 0. Shown images 0, 1, 3, 4, 5 and 6 fill the first one,
  // so the second starts at index 7.
  EXPECT_EQ(list.firstImageOfPage(1), 7);
  EXPECT_EQ(list.pageOfImage(2), 2);  // the hidden one belongs to the page it falls on
  EXPECT_EQ(list.pageOfImage(6), 2);
  EXPECT_EQ(list.pageOfImage(7), 3);
  list.m_layouts[0].nRows = 0;  // a damaged layout counts as one row
  list.m_layouts[0].nColumns = 2;
  // One row of two columns holds images 0 and 1, so the next page begins at index 2 even though
  // that image is hidden.
  EXPECT_EQ(list.firstImageOfPage(1), 2);
  // Pages past the last layout use the last one instead of reading beyond the layouts.
  CListBoxImageqv many;
  many.m_shows.assign(300, 1);
  many.m_nCount = 300;
  // With one cell per page, 300 images fill 300 pages. That gives a count of 302, and the last
  // image, index 299, is on page 301.
  for (IMAGE_PAGE_LAYOUT& l : many.m_layouts) l.nRows = l.nColumns = 1;
  EXPECT_EQ(many.pageCount(), 302);
  EXPECT_EQ(many.pageOfImage(299), 301);
}

TEST(ListBoxImageqv, ImagesKeepTheirPathsAndNames) {
  testsupport::TempDir dir;
  CListBoxImageqv list;
  reporttest::writePicture(dir.path(), "a.bmp", 20, 10, 0xff0000);
  reporttest::writePicture(dir.path(), "b.BMP", 10, 20, 0x00ff00);
  reporttest::writePicture(dir.path(), "c.pcx", 10, 20, 0x00ff00);
  EXPECT_EQ(list.addImageFile(dir.file("a.bmp")), 1);
  EXPECT_EQ(list.addImageFile(dir.file("b.BMP")), 1);
  EXPECT_EQ(list.addImageFile(dir.file("c.pcx")), 0);
  EXPECT_EQ(list.addImageFile(dir.file("missing.bmp")), 0);
  // Only the six spellings of the three extensions are pictures.
  reporttest::writePicture(dir.path(), "e.Bmp", 10, 20, 0x00ff00);
  EXPECT_EQ(list.addImageFile(dir.file("e.Bmp")), 0);
  // The refused files must leave no trace in the list, and the checks that follow index its first
  // two entries.
  ASSERT_EQ(list.m_nCount, 2);
  EXPECT_EQ(list.m_names[0], CString("a.bmp"));
  EXPECT_EQ(list.swapImages(0, 1), 1);
  EXPECT_EQ(list.m_names[0], CString("b.BMP"));
  EXPECT_EQ(list.m_paths[0], dir.file("b.BMP"));
  // The pictures have different widths, 20 for a.bmp and 10 for b.BMP, which shows that the images
  // moved along with names and paths.
  EXPECT_EQ(list.m_images[0]->getWidth(), 10);
  EXPECT_EQ(list.m_images[1]->getWidth(), 20);
  EXPECT_EQ(list.swapImages(0, 2), 0);
  list.addImage(reporttest::pictureView(dir.path(), "d.bmp", 4, 4));
  // A picture added without a file is named after its place in the list, here the third, and
  // becomes the selected one.
  EXPECT_EQ(list.m_names[2], CString("Added3"));
  EXPECT_EQ(list.m_nCurrent, 2);
  list.OnDeleteImage();
  EXPECT_EQ(list.m_nCount, 2);
  EXPECT_EQ(list.m_nCurrent, 1);
}

TEST(ListBoxImageqv, ArchiveRoundTripAndOlderForm) {
  testsupport::TempDir dir;
  CListBoxImageqv list;
  // writePicture returns the full path. The folder and its slash are cut off because dir.file puts
  // them back.
  ASSERT_EQ(list.addImageFile(dir.file(reporttest::writePicture(dir.path(), "a.bmp", 8, 6, 0x102030).substr(dir.path().size() + 1))), 1);
  list.m_shows[0] = 0;
  const std::vector<BYTE> bytes = testsupport::storeWith([&](CArchive& ar) { return list.serialize(ar); });
  // Version, current index, one present slot, then the view's own archive.
  const Bytes head = Bytes().i32(20040101).i32(0).i32(1).i32(1);
  ASSERT_GT(bytes.size(), head.b.size());
  EXPECT_TRUE(std::equal(head.b.begin(), head.b.end(), bytes.begin()));
  // After the view come the show flags, the names and the paths, each with its own count.
  // Comparing from the end backwards avoids having to know how long the view's archive is.
  const Bytes tail = Bytes().i32(1).u8(0).i32(1).str("a.bmp").i32(1).str(dir.file("a.bmp").toUtf16());
  EXPECT_TRUE(std::equal(tail.b.rbegin(), tail.b.rend(), bytes.rbegin()));

  CListBoxImageqv back;
  ASSERT_EQ(testsupport::loadWith(bytes, [&](CArchive& ar) { return back.serialize(ar); }), 1);
  ASSERT_EQ(back.m_nCount, 1);
  EXPECT_EQ(back.m_images[0]->getWidth(), 8);
  EXPECT_EQ(back.m_images[0]->getHeight(), 6);
  EXPECT_EQ(back.m_shows, std::vector<BYTE>{0});
  EXPECT_EQ(back.m_names, list.m_names);
  EXPECT_EQ(back.m_paths, list.m_paths);

  // The older build's order: show flags, paths and names as MFC arrays, then the slots.
  const std::vector<BYTE> view(bytes.begin() + static_cast<long>(head.b.size()), bytes.end() - static_cast<long>(tail.b.size()));
  // Here each array has a 16-bit count, and paths come before names. Of the two slots the first is
  // marked 0 and has no view, and the second is marked 1 and is followed by one.
  const Bytes older = Bytes()
                          .i32(20030109)
                          .u16(1).u8(1)
                          .u16(1).str("/old/p.bmp")
                          .u16(1).str("p.bmp")
                          .i32(0)
                          .i32(2).i32(0).i32(1).append(view);
  CListBoxImageqv old;
  ASSERT_EQ(testsupport::loadWith(older.b, [&](CArchive& ar) { return old.serialize(ar); }), 1);
  // The empty slot is skipped, so the one picture lines up with the one path and name.
  ASSERT_EQ(old.m_nCount, 1);
  EXPECT_EQ(old.m_paths, std::vector<CString>{CString("/old/p.bmp")});
  EXPECT_EQ(old.m_names, std::vector<CString>{CString("p.bmp")});

  MessageBoxRecorder boxes;
  for (size_t cut = 0; cut < bytes.size(); ++cut) {
    CListBoxImageqv damaged;
    // An empty view is enough here. It gets the name "Added1", which has to be unchanged after
    // every failed load.
    damaged.addImage(new CBioAnaDataView2Dfaceqv());
    try {
      if (testsupport::loadWith(Bytes(bytes).cut(cut).b, [&](CArchive& ar) { return damaged.serialize(ar); }))
        ADD_FAILURE() << "a cut at " << cut << " loaded";
    } catch (const CArchiveException&) {
    }
    ASSERT_EQ(damaged.m_nCount, 1) << cut;
    EXPECT_EQ(damaged.m_names[0], CString("Added1")) << cut;
  }
}

TEST(ListBoxImageqv, MenuCommandsArrangeShowAddAndProcess) {
  testsupport::TempDir dir;
  CListBoxImageqv list;
  CPrintInfo state;
  // The list finds the page being viewed through this pointer, and Arrange uses it to choose a
  // layout.
  list.m_pPageState = &state;
  MessageBoxRecorder boxes;
  list.OnShowImage();
  EXPECT_EQ(boxes.last(), CString("Please select one first!"));

  // Add Image: the picture filter, then the chosen file joins the list.
  testsupport::FileDialogScript files;
  // The first file dialog is cancelled and must add nothing. The second returns a picture, which
  // is added and selected.
  files.cancel();
  files.choose(CString(reporttest::writePicture(dir.path(), "scan.bmp", 16, 12, 0x204080).c_str()));
  list.OnAddImage();
  EXPECT_EQ(list.m_nCount, 0);
  list.OnAddImage();
  ASSERT_EQ(list.m_nCount, 1);
  ASSERT_EQ(files.requests().size(), 2u);
  EXPECT_EQ(files.requests()[0].filter,
            CString("BMP Files(*.BMP)|*.BMP|PCX Files(*.PCX)|*.PCX|Targa Files(*.TGA)|*.TGA|Jpeg Files(*.JPG)|*.JPG|Tif "
                    "Files(*.TIF)|*.TIF||"));
  EXPECT_EQ(list.m_names[0], CString("scan.bmp"));
  EXPECT_EQ(list.m_nCurrent, 0);
  list.OnShowImage();
  // The command flips the flag, so a second call shows the image again.
  EXPECT_EQ(list.m_shows[0], 0);
  list.OnShowImage();
  EXPECT_EQ(list.m_shows[0], 1);

  // Arrange on the text page does nothing; on an image page it edits that page's layout.
  DialogScript script;
  state.m_nCurPage = 1;
  list.OnArrange();
  EXPECT_EQ(script.runs(), 0);
  // Page 2 is the first image page and uses layout 0. Its dialog opens with that layout's present
  // values, two columns and three rows.
  state.m_nCurPage = 2;
  script.then([](CDialog& d) {
    EXPECT_EQ(testsupport::textOf(d, IDC_EDIT_ARRANGE_COLUMNS), CString("2"));
    EXPECT_EQ(testsupport::textOf(d, IDC_EDIT_ARRANGE_ROWS), CString("3"));
    testsupport::typeInto(d, IDC_EDIT_ARRANGE_COLUMNS, "4");
    testsupport::typeInto(d, IDC_EDIT_ARRANGE_ROWS, "5");
    testsupport::typeInto(d, IDC_EDIT_ARRANGE_BORDER, "6");
    testsupport::clickButton(d, IDOK);
  });
  list.OnArrange();
  EXPECT_EQ(script.runs(), 1);
  EXPECT_EQ(list.m_layouts[0].nColumns, 4);
  EXPECT_EQ(list.m_layouts[0].nRows, 5);
  EXPECT_EQ(list.m_layouts[0].nBorder, 6);
  // The next page's layout still has its two columns, so the edit touched the current page only.
  EXPECT_EQ(list.m_layouts[1].nColumns, 2);
  EXPECT_EQ(state.m_nCurPage, 2u);
  list.OnProcess();  // links the picture to its processors; no dialog
  EXPECT_EQ(script.runs(), 1);
  EXPECT_EQ(list.m_nCount, 1);
}
