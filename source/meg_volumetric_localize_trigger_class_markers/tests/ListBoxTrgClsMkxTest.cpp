// The marks list as the dialog shows it: each entry's text in its marker's colour, the selected
// entry filled with that colour, every entry a menu check mark high.
#include "source/meg_volumetric_localize_trigger_class_markers/DlgVolumLocalizeTimeTrgClsMkx.h"

#include "afxui/DC.h"
#include "afxui/SystemColors.h"
#include "afxui/WndClass.h"
#include "core/markers/MarkerData.h"
#include "dataset/datasetlist/ArrayMEDataSet.h"
#include "source/meg_volumetric_localize_trigger_class_markers/MEGVolumetricLocalizeTrgClsMkxFace.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

namespace {

constexpr COLORREF kMarkerColour = RGB(220, 40, 30);

// The rows of column x whose pixel has the colour, and whether any pixel of rows [top, bottom)
// comes near it (text is drawn smoothed, so its pixels blend with the background).
int rowsOfColour(CBitmap& shot, int x, COLORREF c) {
  int n = 0;
  for (int y = 0; y < shot.GetBitmapDimension().cy; ++y) n += shot.pixel(x, y) == c;
  return n;
}
bool bandHas(CBitmap& shot, int top, int bottom, COLORREF c) {
  for (int y = std::max(0, top); y < std::min<int>(bottom, shot.GetBitmapDimension().cy); ++y)
    for (int x = 0; x < shot.GetBitmapDimension().cx; ++x)
      if (const COLORREF p = shot.pixel(x, y); std::abs(GetRValue(p) - GetRValue(c)) + std::abs(GetGValue(p) - GetGValue(c)) +
                                                   std::abs(GetBValue(p) - GetBValue(c)) < 90)
        return true;
  return false;
}

TEST(MarksList, EntriesShowTheMarkersColourAndTheSelectedOneIsFilledWithIt) {
  testsupport::MessageBoxRecorder boxes;
  CMEGVolumetricLocalizeTrgClsMkxFaceqv face;
  CArrayMEDataSetqv empty;
  ASSERT_EQ(face.showVolumLocalizeTimeTrgClsMkxDlg(&empty, nullptr, nullptr, nullptr), 1);
  CDlgVolumLocalizeTimeTrgClsMkxqv* d = face.getDialog();
  ASSERT_NE(d, nullptr);
  auto* list = dynamic_cast<CListBoxTrgClsMkx*>(d->GetDlgItem(14000));
  ASSERT_NE(list, nullptr);
  ASSERT_NE(list->GetStyle() & LBS_OWNERDRAWFIXED, 0u);

  CMarkerDataqv marker;
  marker.m_strName = CString("Spike");
  marker.m_nColour = static_cast<int>(kMarkerColour);
  marker.addClassifyTrial(0, 0, 150, 152, 0.0, 0.0);
  marker.addClassifyTrial(0, 0, 200, 204, 0.0, 0.0);
  ASSERT_EQ(list->fillMarks(&marker), 1);
  ASSERT_EQ(list->GetCount(), 2);
  list->SetCurSel(1);

  CBitmap shot;
  ASSERT_TRUE(afxui::renderWindow(list, shot));
  const int h = GetSystemMetrics(SM_CYMENUCHECK);
  ASSERT_GT(h, 0);
  const CSize size = shot.GetBitmapDimension();
  // Past the text, the selected entry's whole height is the marker's colour, and nothing else
  // in that column is.
  EXPECT_EQ(rowsOfColour(shot, size.cx - 8, kMarkerColour), h);
  // The unselected first entry (the list's frame shifts it by a pixel or two) lies on the
  // window's colour with text in the marker's colour; the selected one shows its text inverted.
  EXPECT_EQ(shot.pixel(size.cx - 8, h / 2 + 1), GetSysColor(COLOR_WINDOW));
  EXPECT_TRUE(bandHas(shot, 0, h + 1, kMarkerColour));
  const COLORREF inverted = RGB(255 - GetRValue(kMarkerColour), 255 - GetGValue(kMarkerColour), 255 - GetBValue(kMarkerColour));
  EXPECT_FALSE(bandHas(shot, 0, h, inverted));
  EXPECT_TRUE(bandHas(shot, h, 2 * h + 3, inverted));

  // Without a marker the list is empty and draws nothing in the colour.
  list->fillMarks(nullptr);
  CBitmap cleared;
  ASSERT_TRUE(afxui::renderWindow(list, cleared));
  EXPECT_EQ(rowsOfColour(cleared, size.cx - 8, kMarkerColour), 0);
}

}  // namespace
