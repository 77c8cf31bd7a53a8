// The functional MRI facade and its two dialogs: binding, lists and their colours, drawing,
// context menus and "Average" through the dialogs.
#include "anatomy/analysis_data_function_analyze/ADFunctionAnalyzFace.h"

#include "anatomy/analysis_data_function_analyze/DlgList3AnaDatItm.h"
#include "anatomy/analysis_data_function_analyze/DlgfMRIProcess.h"
#include "anatomy/analysis_data_function_analyze/tests/FmriTestItems.h"

#include "platform/testsupport/MenuAnswer.h"
#include "platform/testsupport/TestSupport.h"

#include "afxui/DC.h"
#include "afxui/Gdi.h"
#include "afxui/Menu.h"
#include "afxui/SystemColors.h"
#include "afxui/WndClass.h"

#include <gtest/gtest.h>

namespace {

using D = CDlgfMRIProcess;
using S = CDlgList3AnaDatItm;
using fmritest::makeItem;
using fmritest::makeList;

class FmriDialogs : public ::testing::Test {
 protected:
  // Two items: the first with volumes runA and runB, the second with runC.
  void SetUp() override {
    firstList = makeList({0, 1});
    secondList = makeList({2});
    items.array.Add(makeItem(firstList.get()));
    items.array.Add(makeItem(secondList.get()));
  }
  D& fmri() { return *face.m_pDlgfMRIProcess; }
  S& selector() { return *face.m_pDlgList3AnaDatItm; }

  testsupport::MessageBoxRecorder boxes;
  std::unique_ptr<CFaceAnaDataqv> firstList, secondList;
  fmritest::Items items;
  int tag = 7;
  CADFunctionAnalyzFaceqv face;  // goes before the items its dialogs show
};

// Draws entry 0 of a list into a 60 x 16 bitmap; the colour of a corner outside the text and
// whether a pixel of the text colour shows.
struct Drawn {
  bool drawn = false;
  COLORREF corner = 0;
  bool textSeen = false;
};
Drawn drawEntry(CListBox& list, UINT state, COLORREF text) {
  CBitmap bitmap;
  CDC dc;
  Drawn out;
  if (!dc.CreateCompatibleDC(nullptr) || !bitmap.CreateBitmap(60, 16, 1, 32, nullptr)) return out;
  dc.SelectObject(&bitmap);
  const COLORREF probe = 0x123456;
  dc.FillSolidRect(CRect(0, 0, 60, 16), probe);
  DRAWITEMSTRUCT draw{};
  draw.CtlType = ODT_LISTBOX;
  draw.itemID = 0;
  draw.itemAction = ODA_DRAWENTIRE;
  draw.itemState = state;
  draw.hDC = dc.m_hDC;
  draw.rcItem = CRect(0, 0, 60, 16);
  list.DrawItem(&draw);
  out.corner = dc.GetPixel(59, 0);
  out.drawn = out.corner != probe;
  auto near = [](COLORREF a, COLORREF b) {
    return std::abs(GetRValue(a) - GetRValue(b)) < 60 && std::abs(GetGValue(a) - GetGValue(b)) < 60 &&
           std::abs(GetBValue(a) - GetBValue(b)) < 60;
  };
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 40; ++x) out.textSeen |= near(dc.GetPixel(x, y), text);
  return out;
}

}  // namespace

TEST_F(FmriDialogs, NullItemListShowsNothing) {
  EXPECT_EQ(face.showfMriProcxDlg(nullptr, nullptr, &tag), 0);
  EXPECT_EQ(face.showAnaDataListDlg(nullptr, nullptr, &tag), 0);
  EXPECT_EQ(face.m_pDlgfMRIProcess, nullptr);
  EXPECT_EQ(face.m_pDlgList3AnaDatItm, nullptr);
  EXPECT_EQ(boxes.count(), 0u);
}

TEST_F(FmriDialogs, InputsAreTheFirstTwoItemsShownInTheirColours) {
  ASSERT_EQ(face.showfMriProcxDlg(&items.array, nullptr, &tag), 1);
  CString caption;
  fmri().GetWindowText(caption);
  EXPECT_EQ(caption, CString("fMRI Process"));
  EXPECT_TRUE(fmri().IsWindowVisible());
  EXPECT_EQ(fmri().m_pFirst, items.at(0));
  EXPECT_EQ(fmri().m_pSecond, items.at(1));
  EXPECT_EQ(fmri().m_pFace, &face);
  EXPECT_EQ(fmri().m_pTag, &tag);
  EXPECT_EQ(fmri().m_pResult, nullptr);
  EXPECT_EQ(testsupport::itemsOf(fmri(), D::IDC_FIRST_LIST), (std::vector<CString>{CString("runA"), CString("runB")}));
  EXPECT_EQ(testsupport::itemsOf(fmri(), D::IDC_SECOND_LIST), (std::vector<CString>{CString("runC")}));
  EXPECT_TRUE(testsupport::itemsOf(fmri(), D::IDC_RESULT_LIST).empty());
  struct {
    CListBox3DSurfaceMaker* list;
    COLORREF colour;
    void* item;
  } lists[] = {{&fmri().m_listFirst, 0x00FF00, items.at(0)},
               {&fmri().m_listSecond, 0xFF0000, items.at(1)},
               {&fmri().m_listResult, 0x0000FF, nullptr}};
  for (const auto& l : lists) {
    EXPECT_EQ(l.list->m_crText, l.colour);
    EXPECT_EQ(l.list->boundItem(), l.item);
    EXPECT_EQ(l.list->m_pItems, &items.array);
    EXPECT_EQ(l.list->m_pTag, &tag);
    EXPECT_EQ(l.list->m_pFace, &face);
  }
  EXPECT_EQ(fmri().m_listFirst.GetItemData(1), 1u);
}

TEST_F(FmriDialogs, ShowingAgainReusesTheDialogAndRebindsIt) {
  ASSERT_EQ(face.showfMriProcxDlg(&items.array, nullptr, &tag), 1);
  D* dialog = face.m_pDlgfMRIProcess;
  fmritest::Items one;
  one.array.Add(makeItem(secondList.get()));
  int otherTag = 9;
  ASSERT_EQ(face.showfMriProcxDlg(&one.array, nullptr, &otherTag), 1);
  EXPECT_EQ(face.m_pDlgfMRIProcess, dialog);
  // A list of one element binds the first input only.
  EXPECT_EQ(dialog->m_pItems, &one.array);
  EXPECT_EQ(dialog->m_pFirst, one.at(0));
  EXPECT_EQ(dialog->m_pSecond, nullptr);
  EXPECT_EQ(dialog->m_pTag, &otherTag);
  EXPECT_EQ(testsupport::itemsOf(*dialog, D::IDC_FIRST_LIST), (std::vector<CString>{CString("runC")}));
  EXPECT_TRUE(testsupport::itemsOf(*dialog, D::IDC_SECOND_LIST).empty());
}

TEST_F(FmriDialogs, EmptyListHasNoInputsAndTheSelectorSaysNoFile) {
  fmritest::Items none;
  ASSERT_EQ(face.showfMriProcxDlg(&none.array, nullptr, &tag), 1);
  EXPECT_EQ(fmri().m_pFirst, nullptr);
  EXPECT_EQ(fmri().m_pSecond, nullptr);
  testsupport::clickButton(fmri(), D::IDC_AVERAGE);
  EXPECT_EQ(boxes.last(), CString("Please make selection first!"));
  EXPECT_EQ(none.array.GetSize(), 0);

  ASSERT_EQ(face.showAnaDataListDlg(&none.array, nullptr, &tag), 1);
  CString caption;
  selector().GetWindowText(caption);
  EXPECT_EQ(caption, CString("Selector"));
  EXPECT_EQ(testsupport::itemsOf(selector(), S::IDC_ITEM_LIST), (std::vector<CString>{CString("No fMRI file")}));
  EXPECT_EQ(selector().m_list.GetItemData(0), 0u);
  // Its colour is its item data: black, on the window colour, or as the fill when selected.
  const Drawn plain = drawEntry(selector().m_list, 0, RGB(0, 0, 0));
  EXPECT_TRUE(plain.drawn);
  EXPECT_EQ(plain.corner, GetSysColor(COLOR_WINDOW));
  EXPECT_TRUE(plain.textSeen);
  EXPECT_EQ(drawEntry(selector().m_list, ODS_SELECTED, RGB(255, 255, 255)).corner, RGB(0, 0, 0));
}

TEST_F(FmriDialogs, EntriesAreDrawnInTheListColourInvertedWhenSelected) {
  ASSERT_EQ(face.showfMriProcxDlg(&items.array, nullptr, &tag), 1);
  MEASUREITEMSTRUCT measure{};
  fmri().m_listFirst.MeasureItem(&measure);
  EXPECT_EQ(measure.itemHeight, static_cast<UINT>(GetSystemMetrics(SM_CYMENUCHECK)));
  struct Case {
    UINT state;
    COLORREF background, text;
  } cases[] = {
      {ODS_SELECTED, 0x00FF00, RGB(255, 0, 255)},  // green inverted is magenta
      {0, GetSysColor(COLOR_WINDOW), 0x00FF00},
  };
  for (const Case& c : cases) {
    const Drawn d = drawEntry(fmri().m_listFirst, c.state, c.text);
    EXPECT_EQ(d.corner, c.background) << c.state;
    EXPECT_TRUE(d.textSeen) << c.state;
  }
  // The result list is bound to no item yet: nothing is drawn, not even an entry it might get.
  fmri().m_listResult.AddString(CString("stray"));
  EXPECT_FALSE(drawEntry(fmri().m_listResult, ODS_SELECTED, 0x0000FF).drawn);
  // An entry index out of range draws nothing.
  CListBox3DSurfaceMaker& second = fmri().m_listSecond;
  second.ResetContent();
  EXPECT_FALSE(drawEntry(second, 0, 0xFF0000).drawn);
}

TEST_F(FmriDialogs, AverageMakesANewResultItemEachRun) {
  ASSERT_EQ(face.showfMriProcxDlg(&items.array, nullptr, &tag), 1);
  testsupport::clickButton(fmri(), D::IDC_AVERAGE);
  EXPECT_EQ(boxes.last(), CString("Please make selection first!"));
  EXPECT_EQ(items.array.GetSize(), 2);

  // runB and runA of the first input, runC of the second: golden case {1, 0, 2}.
  boxes.clear();
  testsupport::selectRows(fmri(), D::IDC_FIRST_LIST, {0, 1});
  testsupport::selectRows(fmri(), D::IDC_SECOND_LIST, {0});
  testsupport::clickButton(fmri(), D::IDC_AVERAGE);
  EXPECT_EQ(boxes.count(), 0u);
  ASSERT_EQ(items.array.GetSize(), 3);
  C3DSurfaceMakerqv* result = items.at(2);
  EXPECT_EQ(fmri().m_pResult, result);
  const CAnaDataqv* mean = result->get3DPtBqv()->m_pAnaData;
  ASSERT_NE(mean, nullptr);
  EXPECT_EQ(mean->name, CString("Average_3_runA"));
  // The average is the same whichever order the volumes come in.
  EXPECT_EQ(fmritest::wordsOf(*mean), fmrigoldens::kCases[2].mean);
  EXPECT_EQ(testsupport::itemsOf(fmri(), D::IDC_RESULT_LIST), (std::vector<CString>{CString("Average_3_runA")}));
  // The first input's volume list holds the mean; its current volume stays.
  EXPECT_EQ(firstList->getTotalVolumeItem(), 3);
  EXPECT_EQ(firstList->getAnaData(2), mean);
  EXPECT_EQ(firstList->getCurrentAnaDataID(), 0);

  // Only the second input selected: the mean of runC alone, in a new item.
  testsupport::selectRows(fmri(), D::IDC_FIRST_LIST, {});
  testsupport::selectRows(fmri(), D::IDC_SECOND_LIST, {0});
  testsupport::clickButton(fmri(), D::IDC_AVERAGE);
  ASSERT_EQ(items.array.GetSize(), 4);
  EXPECT_NE(items.at(3), result);
  EXPECT_EQ(fmri().m_pResult, items.at(3));
  EXPECT_EQ(items.at(3)->get3DPtBqv()->m_pAnaData->name, CString("Average_1_runC"));
  EXPECT_EQ(testsupport::itemsOf(fmri(), D::IDC_RESULT_LIST), (std::vector<CString>{CString("Average_1_runC")}));
}

TEST_F(FmriDialogs, SelectOpensTheSelectorOnTheSameItems) {
  ASSERT_EQ(face.showfMriProcxDlg(&items.array, nullptr, &tag), 1);
  testsupport::clickButton(fmri(), D::IDC_SELECT);
  ASSERT_NE(face.m_pDlgList3AnaDatItm, nullptr);
  EXPECT_TRUE(selector().IsWindowVisible());
  EXPECT_EQ(selector().m_pItems, &items.array);
  EXPECT_EQ(selector().m_pTag, &tag);
  EXPECT_EQ(testsupport::itemsOf(selector(), S::IDC_ITEM_LIST), (std::vector<CString>{CString("runA"), CString("runC")}));
  EXPECT_EQ(selector().m_list.GetItemData(1), 0x00FF00u);
  EXPECT_EQ(selector().m_list.m_crText, 0x00FF00u);
  S* first = face.m_pDlgList3AnaDatItm;

  // The lists' context menu "Select..." does the same.
  selector().ShowWindow(SW_HIDE);
  testsupport::MenuAnswer answer(D::ID_SELECT);
  fmri().SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(fmri().m_listSecond.GetSafeHwnd()), MAKELPARAM(20, 30));
  ASSERT_EQ(answer.shown.size(), 1u);
  ASSERT_NE(answer.entry(D::ID_SELECT), nullptr);
  EXPECT_EQ(answer.entry(D::ID_SELECT)->text, CString("Select..."));
  EXPECT_EQ(face.m_pDlgList3AnaDatItm, first);
  EXPECT_TRUE(selector().IsWindowVisible());
}

TEST_F(FmriDialogs, SelectorAveragesTheCurrentVolumesOfItsChosenItems) {
  ASSERT_EQ(face.showAnaDataListDlg(&items.array, nullptr, &tag), 1);
  testsupport::MenuAnswer answer(S::ID_AVERAGE);
  auto menuOnList = [&] {
    selector().SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(selector().m_list.GetSafeHwnd()),
                           MAKELPARAM(10, 10));
  };
  // Nothing chosen: the current volumes of every item, runA and runC, to the first item's list.
  menuOnList();
  ASSERT_EQ(answer.shown.size(), 1u);
  ASSERT_NE(answer.entry(S::ID_SHOW), nullptr);
  EXPECT_EQ(answer.entry(S::ID_SHOW)->text, CString("Show..."));
  EXPECT_EQ(answer.entry(S::ID_AVERAGE)->text, CString("Average..."));
  EXPECT_EQ(boxes.count(), 0u);
  ASSERT_EQ(items.array.GetSize(), 3);
  const CAnaDataqv* all = items.at(2)->get3DPtBqv()->m_pAnaData;
  EXPECT_EQ(all->name, CString("Average_2_runA"));
  EXPECT_EQ(fmritest::wordsOf(*all), fmrigoldens::kCases[4].mean);
  EXPECT_EQ(firstList->getTotalVolumeItem(), 3);
  // The selector lists the new item.
  EXPECT_EQ(testsupport::itemsOf(selector(), S::IDC_ITEM_LIST),
            (std::vector<CString>{CString("runA"), CString("runC"), CString("Average_2_runA")}));

  // The second item chosen: the mean of its current volume, runC, to its own list. The mean of
  // one volume is its grey on the cube, as in golden case {2, 2} (runC twice).
  testsupport::selectRows(selector(), S::IDC_ITEM_LIST, {1});
  menuOnList();
  ASSERT_EQ(items.array.GetSize(), 4);
  const CAnaDataqv* one = items.at(3)->get3DPtBqv()->m_pAnaData;
  EXPECT_EQ(one->name, CString("Average_1_runC"));
  EXPECT_EQ(fmritest::wordsOf(*one), fmrigoldens::kCases[3].mean);
  EXPECT_EQ(secondList->getTotalVolumeItem(), 2);
  EXPECT_EQ(testsupport::rowsOf(selector(), S::IDC_ITEM_LIST), 4);

  // One item only: "Average..." does nothing.
  fmritest::Items single;
  single.array.Add(makeItem(secondList.get()));
  ASSERT_EQ(face.showAnaDataListDlg(&single.array, nullptr, &tag), 1);
  menuOnList();
  EXPECT_EQ(single.array.GetSize(), 1);
  EXPECT_EQ(boxes.count(), 0u);
}

TEST_F(FmriDialogs, CopiesOfTheFacadeOwnTheirOwnDialogs) {
  ASSERT_EQ(face.showAnaDataListDlg(&items.array, nullptr, &tag), 1);
  ASSERT_EQ(face.showfMriProcxDlg(&items.array, nullptr, &tag), 1);
  {
    CADFunctionAnalyzFaceqv copy(face);
    EXPECT_EQ(copy.m_pDlgfMRIProcess, nullptr);
    EXPECT_EQ(copy.m_pDlgList3AnaDatItm, nullptr);
    CADFunctionAnalyzFaceqv assigned;
    ASSERT_EQ(assigned.showAnaDataListDlg(&items.array, nullptr, &tag), 1);
    S* own = assigned.m_pDlgList3AnaDatItm;
    assigned = face;
    EXPECT_EQ(assigned.m_pDlgList3AnaDatItm, own);
  }
  // The original's dialogs outlive the copies.
  EXPECT_TRUE(fmri().IsWindowVisible());
  EXPECT_TRUE(selector().IsWindowVisible());
}
