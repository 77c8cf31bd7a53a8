// The flat buttons of the segmentation toolbars show their pictures: the icon buttons of the One
// Slice, All Slices, Trace and Fill toolbars their icon resources, the bitmap buttons of the
// Wizard, Select, Operate and Channel toolbars their bitmap resources (by name or number), a
// picture the program registered before the one drawn here.
#include "anatomy/segmentation/DlgSegmentToolbarShared.h"

#include "afxui/BitmapResource.h"
#include "afxui/Controls.h"
#include "afxui/Dialog.h"
#include "afxui/Gdi.h"
#include "afxui/Wnd.h"
#include "anatomy/segmentation/3DSurfaceMakerToolbars.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

namespace {

// A toolbar made as the facade makes it: its registered maker and its template, no parent.
std::unique_ptr<CDialog> makeToolbar(UINT dialogId) {
  SegmentToolbarMakeFn make = SegmentToolbarMaker::find(dialogId);
  if (make == nullptr) return nullptr;
  std::unique_ptr<CDialog> bar(make());
  if (!bar || !bar->Create(dialogId, nullptr)) return nullptr;
  return bar;
}

CButton* button(CDialog& bar, int id) { return dynamic_cast<CButton*>(bar.GetDlgItem(id)); }

}  // namespace

TEST(SegmentToolbarPictures, IconButtonsShowTheirIconResources) {
  const struct {
    UINT dialog;
    std::vector<std::pair<int, UINT>> icons;
  } cases[] = {
      {2815,
       {{2660, 2908}, {2661, 2911}, {2663, 2915}, {2665, 2925}, {2666, 2927}, {2668, 2931}, {2917, 2899},
        {2732, 2902}, {2737, 2905}, {2671, 2954}, {2678, 2956}, {2684, 2959}, {2921, 2881}, {2735, 2884},
        {2739, 2887}, {2674, 2961}, {2680, 2963}, {2686, 2964}, {2923, 2890}, {2845, 2893}, {2847, 2896},
        {2676, 2965}, {2682, 2966}, {2689, 2967}, {2667, 2935}, {2669, 2939}, {2672, 2941}}},
      {2817,
       {{2730, 2839}, {2733, 2836}, {2843, 2838}, {2796, 2825}, {2797, 2828}, {2798, 2831}, {2794, 2846},
        {2792, 2842}, {2795, 2848}, {2740, 2861}, {2743, 2854}, {2856, 2863}, {2746, 2850}, {2749, 2857},
        {2752, 2852}, {2742, 2973}, {2745, 2968}, {2858, 2971}, {2748, 2974}, {2751, 2969}, {2754, 2972}}},
      {2805,
       {{2436, 2775}, {2437, 2776}, {2444, 2777}, {2438, 2944}, {2439, 2808}, {2440, 2814}, {2441, 2821},
        {2446, 2943}}},
      {2970,
       {{2406, 2945}, {2401, 2878}, {2404, 2976}, {2411, 2866}, {2413, 2874}, {2415, 2870}, {2408, 2977},
        {2410, 2978}, {2405, 2979}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.dialog);
    std::unique_ptr<CDialog> bar = makeToolbar(c.dialog);
    ASSERT_NE(bar, nullptr);
    for (const auto& [id, icon] : c.icons) {
      CButton* b = button(*bar, id);
      ASSERT_NE(b, nullptr) << id;
      EXPECT_EQ(afxui::iconResourceId(b->GetIcon()), icon) << id;
    }
    bar->DestroyWindow();
  }
}

TEST(SegmentToolbarPictures, BitmapButtonsShowTheirBitmapResources) {
  // A picture the program registered is the one shown: each gets its own size here.
  struct Resource {
    int id;
    const char* name;  // null: the resource is numbered
    UINT number;
  };
  const struct {
    UINT dialog;
    std::vector<Resource> bitmaps;
  } cases[] = {
      {2800,
       {{2412, "IDB_STMNT_TB01_DILATE", 0}, {2409, "IDB_STMNT_TB01_ERODE", 0}, {2421, "IDB_STMNT_TB01_SHELL", 0},
        {2424, "IDB_STMNT_TB01_HOLE", 0}, {2445, "IDB_STMNT_TB01_EDGEMK1", 0}}},
      {2802,
       {{2423, nullptr, 2804}, {2662, nullptr, 2807}, {2664, nullptr, 2812}, {2425, nullptr, 2819},
        {2426, nullptr, 2823}, {2429, nullptr, 2827}, {2430, nullptr, 2830}, {2433, nullptr, 2953},
        {2434, nullptr, 2834}}},
      {2809,
       {{2447, "IDB_STMNT_TB04_2DCUT_RED", 0},   {2448, "IDB_STMNT_TB04_2DCUT_BLUE", 0},
        {2452, "IDB_STMNT_TB04_2DCUT_GREEN", 0}, {2449, "IDB_STMNT_TB04_2DCUT_BLUE_RED", 0},
        {2450, "IDB_STMNT_TB04_2DCROP_RED", 0},  {2453, "IDB_STMNT_TB04_2DCROP_BLUE", 0},
        {2463, "IDB_STMNT_TB04_2DCROP_GREEN", 0}, {2454, "IDB_STMNT_TB04_2DCROP_BLUE_RED", 0},
        {2455, "IDB_STMNT_TB04_3DCUT_RED", 0},   {2456, "IDB_STMNT_TB04_3DCUT_BLUE", 0},
        {2462, "IDB_STMNT_TB04_3DCUT_GREEN", 0}, {2457, "IDB_STMNT_TB04_3DCUT_BLUE_RED", 0},
        {2458, "IDB_STMNT_TB04_3DCROP_RED", 0},  {2459, "IDB_STMNT_TB04_3DCROP_BLUE", 0},
        {2461, "IDB_STMNT_TB04_3DCROP_GREEN", 0}, {2460, "IDB_STMNT_TB04_3DCROP_BLUE_RED", 0}}},
      {2811,
       {{2801, "IDB_STMNT_TB06_UNDO", 0},          {2913, "IDB_STMNT_TB06_NORMAL", 0},
        {2892, "IDB_STMNT_TB06_2D_CLEAN_RED", 0},  {2895, "IDB_STMNT_TB06_2D_CLEAN_BLUE", 0},
        {2898, "IDB_STMNT_TB06_2D_CLEAN_GREEN", 0}, {2901, "IDB_STMNT_TB06_2D_CLEAN_ALL", 0},
        {2904, "IDB_STMNT_TB06_3D_CLEAN_RED", 0},  {2907, "IDB_STMNT_TB06_3D_CLEAN_BLUE", 0},
        {2910, "IDB_STMNT_TB06_3D_CLEAN_GREEN", 0}, {2919, "IDB_STMNT_TB06_3D_CLEAN_ALL", 0}}},
  };
  int size = 5;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.dialog);
    std::vector<CSize> expected;
    for (const Resource& r : c.bitmaps) {
      CBitmap picture;
      ASSERT_TRUE(picture.CreateBitmap(size, size + 1, 1, 32, nullptr));
      if (r.name != nullptr) afxui::registerBitmapResource(CString(r.name), picture);
      else afxui::registerBitmapResource(r.number, picture);
      expected.emplace_back(size, size + 1);
      ++size;
    }
    std::unique_ptr<CDialog> bar = makeToolbar(c.dialog);
    ASSERT_NE(bar, nullptr);
    for (size_t i = 0; i < c.bitmaps.size(); ++i) {
      CButton* b = button(*bar, c.bitmaps[i].id);
      ASSERT_NE(b, nullptr) << c.bitmaps[i].id;
      EXPECT_EQ(afxui::buttonBitmapSize(*b), expected[i]) << c.bitmaps[i].id;
    }
    bar->DestroyWindow();
  }
}

TEST(SegmentToolbarPictures, AnUnregisteredBitmapGetsItsGlyphInTheMarkColours) {
  std::unique_ptr<CDialog> bar = makeToolbar(2809);  // its bitmap buttons take the pictures
  ASSERT_NE(bar, nullptr);
  using segtoolbar::Glyph;
  // Names nothing has registered: the glyphs are registered under them and shown.
  EXPECT_EQ(segtoolbar::setButtonBitmaps(*bar,
                                         {{2447, "SEGMENT_TEST_ONLY_MARK_RED", 0, Glyph::Mark, {segtoolbar::kRed}},
                                          {2448, nullptr, 64999, Glyph::Crop, {segtoolbar::kBlue}},
                                          {9999, "SEGMENT_TEST_ONLY_NO_BUTTON", 0, Glyph::Mark, {}}}),
            2);
  CBitmap red, crop;
  ASSERT_TRUE(afxui::loadBitmapResource(red, CString("SEGMENT_TEST_ONLY_MARK_RED")));
  ASSERT_TRUE(afxui::loadBitmapResource(crop, 64999u));
  const CSize redSize = red.GetBitmapDimension();
  EXPECT_EQ(afxui::buttonBitmapSize(*button(*bar, 2447)), redSize);
  // A mark glyph fills its middle with the mark colour; a crop keeps the mark and darkens the rest.
  EXPECT_EQ(red.pixel(redSize.cx / 2, redSize.cy / 2), segtoolbar::kRed);
  EXPECT_EQ(crop.pixel(crop.GetBitmapDimension().cx / 2, crop.GetBitmapDimension().cy / 2), segtoolbar::kBlue);
  EXPECT_NE(crop.pixel(0, 0), red.pixel(0, 0));
  bar->DestroyWindow();
}
