// The "Source Data Process" dialog: its lists, "Average" against the NumPy goldens and its
// refusals, and "Move Left".
#include "source/volume_source_coherence_process/DlgSrcProcess.h"

#include "platform/testsupport/TestSupport.h"
#include "source/volume_source_coherence_process/tests/SourceProcessGoldens.h"
#include "source/volume_source_image/FaceVolumSourceImage.h"
#include "source/volume_source_image/VolumSourcImag.h"

#include "afxui/DC.h"
#include "afxui/Gdi.h"
#include "afxui/SystemColors.h"
#include "afxui/WndClass.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

using namespace sourceprocessgoldens;
using D = CDlgSrcProcess;

// Drives the dialog as a user would: rows are selected, a button is clicked, and the outcome is
// read from the sets, the list boxes and the recorded message boxes. The fixture gives every test
// fresh sets, A and B in the first and C in the second, and a dialog without a result set until
// Average makes one. Members are destroyed in reverse order, so the dialog goes before the sets it
// was shown on and the recorder goes last. The final test does without the fixture because it
// needs a missing first set and a second set that ends early.
class DlgSrcProcessTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_GT(first.addSam3Dqv(makeImage("A"), false), 0);
    ASSERT_GT(first.addSam3Dqv(makeImage("B"), false), 0);
    ASSERT_GT(second.addSam3Dqv(makeImage("C"), false), 0);
    ASSERT_EQ(dlg.showOn(&first, &second), 1);
  }
  // Selects rows of the first and second lists and presses Average.
  void average(const std::vector<int>& firstRows, const std::vector<int>& secondRows) {
    // Both lists are set on each call. The tests pass an empty vector to mean that no row of that
    // list takes part.
    testsupport::selectRows(dlg, D::IDC_FIRST_LIST, firstRows);
    testsupport::selectRows(dlg, D::IDC_SECOND_LIST, secondRows);
    testsupport::clickButton(dlg, D::IDC_AVERAGE);
  }

  testsupport::MessageBoxRecorder boxes;
  CFaceVolumSourceImageqv first, second;
  D dlg;
};

}  // namespace

TEST_F(DlgSrcProcessTest, ListsShowTheSetsInTheirColours) {
  CString caption;
  dlg.GetWindowText(caption);
  EXPECT_EQ(caption, CString("Source Data Process"));
  EXPECT_EQ(testsupport::itemsOf(dlg, D::IDC_FIRST_LIST), (std::vector<CString>{CString("A"), CString("B")}));
  EXPECT_EQ(testsupport::itemsOf(dlg, D::IDC_SECOND_LIST), (std::vector<CString>{CString("C")}));
  EXPECT_TRUE(testsupport::itemsOf(dlg, D::IDC_RESULT_LIST).empty());  // no result set yet
  // The cast is unchecked, so it relies on the dialog having created this control as a
  // CListBoxSourceImagFace.
  auto* list = static_cast<CListBoxSourceImagFace*>(dlg.GetDlgItem(D::IDC_FIRST_LIST));
  ASSERT_NE(list, nullptr);
  // A COLORREF is laid out as 0x00BBGGRR: this is green, the second list's 0xFF0000 is blue and
  // the result list's 0x0000FF is red.
  EXPECT_EQ(list->textColour, static_cast<COLORREF>(0x00FF00));
  // The item data ties a row to its image: row 1 carries 1, the index of B in the set.
  EXPECT_EQ(list->GetItemData(1), 1u);
  EXPECT_EQ(static_cast<CListBoxSourceImagFace*>(dlg.GetDlgItem(D::IDC_SECOND_LIST))->textColour,
            static_cast<COLORREF>(0xFF0000));
  EXPECT_EQ(static_cast<CListBoxSourceImagFace*>(dlg.GetDlgItem(D::IDC_RESULT_LIST))->textColour,
            static_cast<COLORREF>(0x0000FF));
  // The buttons without a command are not shown.
  for (int id : {D::IDC_MOVE_RIGHT, D::IDC_MOVE_DOWN, D::IDC_BUTTON2, D::IDC_MOVE_RIGHT2, D::IDC_MOVE_LEFT2})
    EXPECT_FALSE(dlg.GetDlgItem(id)->IsWindowVisible()) << id;

  // A set without images shows "No SAM file"; without a set the list is empty.
  CFaceVolumSourceImageqv none;
  CListBoxSourceImagFace& rows = *list;
  EXPECT_EQ(rows.fillFromSet(&none), 0);
  EXPECT_EQ(testsupport::itemsOf(dlg, D::IDC_FIRST_LIST), (std::vector<CString>{CString("No SAM file")}));
  // The placeholder row carries 0, which is also a valid image index, so the item data alone
  // cannot tell it from a real row.
  EXPECT_EQ(rows.GetItemData(0), 0u);
  EXPECT_EQ(rows.fillFromSet(nullptr), 0);
  EXPECT_TRUE(testsupport::itemsOf(dlg, D::IDC_FIRST_LIST).empty());
  // The return value is not a row count: the set holds two images and the result is 1.
  EXPECT_EQ(rows.fillFromSet(&first), 1);
}

TEST_F(DlgSrcProcessTest, ListRowsAreDrawnInTheListColourAndInvertedWhenSelected) {
  auto* list = static_cast<CListBoxSourceImagFace*>(dlg.GetDlgItem(D::IDC_FIRST_LIST));
  MEASUREITEMSTRUCT measure{};
  list->MeasureItem(&measure);
  EXPECT_EQ(measure.itemHeight, static_cast<UINT>(GetSystemMetrics(SM_CYMENUCHECK)));
  // Selected: filled green, text magenta (green inverted). Else: window colour, text green.
  struct Case {
    UINT state;
    COLORREF background;
    // Tests a range of colours, so that smoothed glyph edges can still count. Pure magenta (255,
    // 0, 255) passes the first test, while the green background (0, 255, 0) fails it for lack of
    // red.
    bool (*isText)(COLORREF);
  } cases[] = {
      {ODS_SELECTED, 0x00FF00, [](COLORREF c) { return GetRValue(c) > 200 && GetBValue(c) > 200 && GetGValue(c) < 80; }},
      {0, GetSysColor(COLOR_WINDOW), [](COLORREF c) { return GetGValue(c) > 150 && GetRValue(c) < 110 && GetBValue(c) < 110; }},
  };
  for (const Case& c : cases) {
    // Declared before the device context so that it is destroyed after it: GDI does not delete a
    // bitmap that is still selected into a context.
    CBitmap bitmap;
    CDC dc;
    ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
    // A new memory context holds only a 1 x 1 monochrome bitmap; a 32-bit one is needed for
    // GetPixel to return the colours drawn.
    ASSERT_TRUE(bitmap.CreateBitmap(60, 16, 1, 32, nullptr));
    dc.SelectObject(&bitmap);
    DRAWITEMSTRUCT draw{};
    draw.itemID = 0;
    draw.itemState = c.state;
    draw.hDC = dc.m_hDC;
    draw.rcItem = CRect(0, 0, 60, 16);
    list->DrawItem(&draw);
    // The corner lies outside the text: it shows the row's background.
    EXPECT_EQ(dc.GetPixel(59, 0), c.background) << c.state;
    bool text = false;
    // Looks for the glyph of row 0, "A", in the left half of the row; one matching pixel is
    // enough.
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 30; ++x) text |= c.isText(dc.GetPixel(x, y));
    EXPECT_TRUE(text) << c.state;
  }
}

TEST_F(DlgSrcProcessTest, AverageIsTheSumOverTheNumberOfImagesUsed) {
  const Goldens& g = goldens();
  // The key "rows" picks the golden case; first and second are the row numbers to select. The
  // expected name adds "A" and the row number for each image used, first list before second, so C,
  // row 0 of the second list, also appears as A0_.
  struct Row {
    const char* rows;
    std::vector<int> first, second;
    const char* name;
  } table[] = {
      {"A", {0}, {}, "Average_A0_"},
      {"AC", {0}, {0}, "Average_A0_A0_"},
      {"ABC", {0, 1}, {0}, "Average_A0_A1_A0_"},
  };
  // Results pile up in one set, one for each press, so the newest image is at made - 1.
  int made = 0;
  for (const Row& r : table) {
    const Case* golden = nullptr;
    // The op is compared first because at() throws for a case that has no "rows" setting.
    for (const Case& c : g.cases)
      if (c.op == "average" && c.settings.at("rows") == r.rows) golden = &c;
    ASSERT_NE(golden, nullptr) << r.rows;
    average(r.first, r.second);
    ASSERT_NE(dlg.getResultSet(), nullptr);
    ASSERT_EQ(dlg.getResultSet()->getTotalSamFiles(), ++made) << r.rows;
    const CVolumSourcImagqv* image = dlg.getResultSet()->samFiles[made - 1];
    EXPECT_EQ(image->getSamName(), CString(r.name));
    const std::vector<double> got = valuesOf(image);
    ASSERT_EQ(got.size(), golden->values.size()) << r.rows;
    for (size_t i = 0; i < got.size(); ++i) ASSERT_NEAR(got[i], golden->values[i], 1e-12) << r.rows << " " << i;
  }
  EXPECT_EQ(boxes.count(), 0u);
  EXPECT_EQ(testsupport::rowsOf(dlg, D::IDC_RESULT_LIST), 3);
  // The sources are left as they were.
  EXPECT_EQ(valuesOf(first.samFiles[0]), goldens().images.at("A").values);
}

TEST_F(DlgSrcProcessTest, AverageRefusesWhatItCannotAverage) {
  // Nothing selected.
  average({}, {});
  EXPECT_EQ(boxes.last(), CString("Please make selection first!"));
  // A refused first press must not leave an empty result set behind.
  EXPECT_EQ(dlg.getResultSet(), nullptr);

  // An image with fewer slices than the first one is left out whole, with a message, and is
  // not counted.
  auto* shorter = new CVolumSourcImagqv;
  // One slice of 4 x 3 x 4 voxels with 3 values each, 144 in all. The value 1000 would visibly
  // shift the average if any of it were added.
  auto* data = new double[4 * 3 * 4 * 3]();
  for (int i = 0; i < 4 * 3 * 4 * 3; ++i) data[i] = 1000.0;
  shorter->setSamTimVxlData(1, 4, 3, 4, 3, data);
  shorter->stepX = shorter->stepY = shorter->stepZ = 2.0;
  shorter->setSamName(CString("Short"));
  ASSERT_GT(second.addSam3Dqv(shorter, false), 0);
  // An image without data is skipped as well.
  auto* empty = new CVolumSourcImagqv;
  empty->setSamName(CString("Empty"));
  ASSERT_GT(second.addSam3Dqv(empty, false), 0);
  // The images were added to the set directly, so the list has no rows 1 and 2 until it is
  // refilled.
  dlg.refreshLists();
  boxes.clear();
  average({0}, {1, 2});
  // Only "Short" is reported; "Empty" is passed over without a message.
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_EQ(boxes.last(),
            CString("The source image \"Short\" has fewer time slices than the average and is left out!"));
  ASSERT_NE(dlg.getResultSet(), nullptr);
  ASSERT_EQ(dlg.getResultSet()->getTotalSamFiles(), 1);
  EXPECT_EQ(dlg.getResultSet()->samFiles[0]->getSamName(), CString("Average_A0_"));
  // With one image used the sum is divided by 1, so the result equals A exactly. Counting a
  // skipped image in the divisor would give half of A or less.
  EXPECT_EQ(valuesOf(dlg.getResultSet()->samFiles[0]), goldens().images.at("A").values);

  // Only rows without data: nothing is made.
  boxes.clear();
  average({}, {2});
  EXPECT_EQ(boxes.last(), CString("The selected rows hold no source image with data to average!"));
  EXPECT_EQ(dlg.getResultSet()->getTotalSamFiles(), 1);

  // The "No SAM file" row of an empty set names no image.
  CFaceVolumSourceImageqv none;
  dlg.setSets(&none, nullptr);
  dlg.refreshLists();
  boxes.clear();
  // Row 0 exists here and can be selected, but the set behind it is empty, so Average has to check
  // the set and not just the selection.
  average({0}, {});
  EXPECT_EQ(boxes.last(), CString("The selected rows hold no source image with data to average!"));
  EXPECT_EQ(dlg.getResultSet()->getTotalSamFiles(), 1);
}

TEST_F(DlgSrcProcessTest, MoveLeftIntoAFullFirstSetKeepsWhatDoesNotFit) {
  for (int i = 0; i < 3; ++i) average({0}, {});
  // Leaves exactly one free place for the three results selected below.
  while (first.getTotalSamFiles() < CFaceVolumSourceImageqv::kMaxImages - 1)
    ASSERT_GT(first.addSam3Dqv(makeImage("B"), false), 0);
  dlg.refreshLists();
  // Pointers are noted before the move, to show that the images left over are the same objects and
  // not copies.
  const CVolumSourcImagqv* kept1 = dlg.getResultSet()->samFiles[1];
  const CVolumSourcImagqv* kept2 = dlg.getResultSet()->samFiles[2];
  testsupport::selectRows(dlg, D::IDC_RESULT_LIST, {0, 1, 2});
  boxes.clear();
  testsupport::clickButton(dlg, D::IDC_MOVE_LEFT);
  EXPECT_EQ(first.getTotalSamFiles(), CFaceVolumSourceImageqv::kMaxImages);
  // Two images do not fit, yet the message appears once.
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_EQ(boxes.last(), CString("This is no space for new Source Imaging Images, please delete one and try again!"));
  // The first selected result took the free place; the other two close up to slots 0 and 1 in
  // their old order.
  ASSERT_EQ(dlg.getResultSet()->getTotalSamFiles(), 2);
  EXPECT_EQ(dlg.getResultSet()->samFiles[0], kept1);
  EXPECT_EQ(dlg.getResultSet()->samFiles[1], kept2);
  EXPECT_EQ(valuesOf(kept1), goldens().images.at("A").values);
}

TEST_F(DlgSrcProcessTest, MoveLeftMovesExactlyTheSelectedResultImages) {
  // Rows 0, 1, 0, 1 make averages of A, B, A and B, so neighbouring results differ in their
  // samples.
  for (int i = 0; i < 4; ++i) average({i % 2}, {});
  ASSERT_EQ(dlg.getResultSet()->getTotalSamFiles(), 4);
  std::vector<const CVolumSourcImagqv*> results(dlg.getResultSet()->samFiles, dlg.getResultSet()->samFiles + 4);
  testsupport::selectRows(dlg, D::IDC_RESULT_LIST, {1, 2});
  testsupport::clickButton(dlg, D::IDC_MOVE_LEFT);
  ASSERT_EQ(first.getTotalSamFiles(), 4);
  // Equal pointers show that the image itself changes sets. Results 1 and 2 go behind A and B, in
  // order.
  EXPECT_EQ(first.samFiles[2], results[1]);
  EXPECT_EQ(first.samFiles[3], results[2]);
  ASSERT_EQ(dlg.getResultSet()->getTotalSamFiles(), 2);
  EXPECT_EQ(dlg.getResultSet()->samFiles[0], results[0]);
  EXPECT_EQ(dlg.getResultSet()->samFiles[1], results[3]);
  // The slot behind the last remaining image must be cleared, or it would still point to an image
  // the first set now holds.
  EXPECT_EQ(dlg.getResultSet()->samFiles[2], nullptr);
  EXPECT_EQ(testsupport::rowsOf(dlg, D::IDC_FIRST_LIST), 4);
  EXPECT_EQ(testsupport::rowsOf(dlg, D::IDC_RESULT_LIST), 2);
  // The moved images keep their samples.
  EXPECT_EQ(valuesOf(first.samFiles[2]), goldens().images.at("B").values);
}

TEST(DlgSrcProcessAloneTest, MoveLeftMakesAFirstSetWhenNoneWasGivenAndEndedSetsAreForgotten) {
  testsupport::MessageBoxRecorder boxes;
  D dlg;
  // Held by a unique_ptr so that the set can be ended while the dialog is still showing it.
  auto second = std::make_unique<CFaceVolumSourceImageqv>();
  ASSERT_GT(second->addSam3Dqv(makeImage("C"), false), 0);
  ASSERT_EQ(dlg.showOn(nullptr, second.get()), 1);
  // Move Left without a result set does nothing.
  testsupport::clickButton(dlg, D::IDC_MOVE_LEFT);
  EXPECT_EQ(dlg.getFirstSet(), nullptr);
  testsupport::selectRows(dlg, D::IDC_SECOND_LIST, {0});
  testsupport::clickButton(dlg, D::IDC_AVERAGE);
  ASSERT_EQ(dlg.getResultSet()->getTotalSamFiles(), 1);
  testsupport::selectRows(dlg, D::IDC_RESULT_LIST, {0});
  testsupport::clickButton(dlg, D::IDC_MOVE_LEFT);
  ASSERT_NE(dlg.getFirstSet(), nullptr);
  EXPECT_EQ(dlg.getFirstSet()->getTotalSamFiles(), 1);
  EXPECT_EQ(dlg.getResultSet()->getTotalSamFiles(), 0);
  // An emptied result set stays in place with no current image, and its list shows the placeholder
  // row, unlike before the first Average, when there was no set and no row.
  EXPECT_EQ(dlg.getResultSet()->crntSamFileID, -1);
  EXPECT_EQ(testsupport::itemsOf(dlg, D::IDC_RESULT_LIST), (std::vector<CString>{CString("No SAM file")}));
  EXPECT_EQ(testsupport::itemsOf(dlg, D::IDC_FIRST_LIST), (std::vector<CString>{CString("Average_A0_")}));
  // Nothing tells the dialog explicitly; its pointer must become null by itself, or the refresh
  // below would read a destroyed set.
  second.reset();
  EXPECT_EQ(dlg.getSecondSet(), nullptr);
  dlg.refreshLists();
  EXPECT_TRUE(testsupport::itemsOf(dlg, D::IDC_SECOND_LIST).empty());
  EXPECT_EQ(boxes.count(), 0u);
}
