/*
 * Runs the text list and the viewer as real controls of a host dialog, both sharing one print
 * state. The page is rendered once as a whole and once through the scrolled window, and the two
 * are compared pixel by pixel. A selection made in the list must then show up inverted in the next
 * preview.
 */
#include "records/medimage_report/ListBoxTextqv.h"

#include "afxui/DC.h"
#include "afxui/Print.h"
#include "records/medimage_report/StatMedicalReportViewer.h"

#include <testsupport/TestSupport.h>

#include <gtest/gtest.h>

namespace {

constexpr UINT kHostDialog = 64001;
constexpr int kListId = 100, kViewerId = 101;

const afxui::DialogTemplateRegistration registerHost({
    .id = kHostDialog,
    .caption = "Report host",
    .cx = 400,
    .cy = 300,
    .style = WS_POPUP | WS_CAPTION,
    .controls = {
        {kListId, afxui::Control::ListBox, "", 5, 5, 80, 100, WS_VSCROLL | WS_TABSTOP},
        {kViewerId, afxui::Control::Text, "", 100, 5, 200, 150},
    }});

}  // namespace

TEST(ReportWindows, TextListShowsItsNamesAndTheViewerShowsThePageAtTheScrollOffset) {
  CDialog host(kHostDialog);
  ASSERT_TRUE(host.Create(kHostDialog));
  CListBoxTextqv list;
  CStatMedicalReportViewerqv viewer;
  ASSERT_TRUE(list.SubclassDlgItem(kListId, &host));
  ASSERT_TRUE(viewer.SubclassDlgItem(kViewerId, &host));
  CPrintInfo state;
  // Page 2 is set beforehand so that the reset to page 1 by refill can be seen.
  state.m_nCurPage = 2;
  list.m_pPageState = &state;
  list.m_pViewer = &viewer;
  list.addItem("Name", "Li", 1, true, 1);
  list.addItem("Secret", "s", 1, false, 2);
  list.refill();
  EXPECT_EQ(testsupport::itemsOf(host, kListId), (std::vector<CString>{CString("Name"), CString("Secret")}));
  // The item data mark the state: 0xFF for the shown entry, 0xFF00 for the hidden one.
  EXPECT_EQ(list.GetItemData(0), 0xFFu);
  EXPECT_EQ(list.GetItemData(1), 0xFF00u);
  EXPECT_EQ(state.m_nCurPage, 1u);  // refilling shows the text page

  viewer.m_nPaperWidth = 816;
  viewer.m_nPaperHeight = 1056;
  viewer.m_pInfoList = &list;
  viewer.m_pPageState = &state;
  CBitmap page, shown;
  ASSERT_TRUE(viewer.renderPreview(page));
  viewer.m_nScrollX = 30;
  viewer.m_nScrollY = 50;
  ASSERT_TRUE(afxui::renderWindow(&viewer, shown));
  BITMAP info;
  shown.GetBitmap(&info);
  CDC a, b;
  a.CreateCompatibleDC(nullptr);
  b.CreateCompatibleDC(nullptr);
  CBitmap* oldA = a.SelectObject(&page);
  CBitmap* oldB = b.SelectObject(&shown);
  // The top margin line (60 down the page) appears 50 pixels higher in the control.
  int differing = 0;
  for (int y = 0; y < info.bmHeight; ++y)
    for (int x = 0; x < info.bmWidth; ++x) differing += a.GetPixel(x + 30, y + 50) != b.GetPixel(x, y) ? 1 : 0;
  EXPECT_EQ(differing, 0);
  EXPECT_EQ(b.GetPixel(5, 10), RGB(0, 0, 0));
  a.SelectObject(oldA);
  b.SelectObject(oldB);

  // Choosing an item on the text page selects its hit, which the preview inverts.
  list.SetCurSel(0);
  // Setting the selection from code sends no change notification, so the handler is called
  // directly.
  list.OnSelChange();
  EXPECT_EQ(list.m_nCurrent, 0);
  EXPECT_EQ(viewer.m_nSelectedTextList, 1);
  EXPECT_EQ(viewer.m_nSelectedTextHit, 0);
  CBitmap selected;
  ASSERT_TRUE(viewer.renderPreview(selected));
  CDC c;
  c.CreateCompatibleDC(nullptr);
  CBitmap* oldC = c.SelectObject(&selected);
  const CRect hit = viewer.m_infoHits[0].rect;
  // One point just inside the hit's corner and one just outside show that the inversion stops at
  // its edge.
  EXPECT_EQ(c.GetPixel(hit.right - 1, hit.bottom - 3), RGB(0, 0, 0));  // the page's white inverted
  EXPECT_EQ(c.GetPixel(hit.right + 1, hit.bottom + 1), RGB(255, 255, 255));
  c.SelectObject(oldC);
  // The window is destroyed while the list and viewer attached to its controls still exist.
  host.DestroyWindow();
}
