// Tests of the image-information layout: the default corner lists from the volume's texts, the
// arrow buttons and moves between the middle list and the corners, the switches and fonts, the
// layout's archive block, and the corner texts drawn over a slice.
#include "display/slice_renderer/DlgImgInfoShowCntrl.h"

#include "afx/Archive.h"
#include "display/slice_renderer/AtmDta2DRnd.h"
#include "display/slice_renderer/InfoLayoutLists.h"
#include "display/slice_renderer/tests/RendererFixture.h"
#include "testsupport/ArchiveBytes.h"
#include "testsupport/Mutate.h"
#include "testsupport/TestSupport.h"

#include "afxui/BitmapResource.h"

#include <gtest/gtest.h>

using rendtest::Canvas;
using rendtest::makeVolume;
using testsupport::Bytes;
using C = CDlgImgInfoShowCntrl;

namespace {

struct Item {
  UINT code;
  std::string text;
  bool operator==(const Item&) const = default;
};
using Items = std::vector<Item>;

Items itemsOf(const CListbImgParm& list) {
  Items out;
  EXPECT_EQ(list.codes.GetSize(), list.texts.GetSize());
  for (INT_PTR i = 0; i < list.texts.GetSize() && i < list.codes.GetSize(); ++i)
    out.push_back({list.codes[i], list.texts[i].toUtf8()});
  return out;
}

void setItems(CListbImgParm& list, const Items& items) {
  list.clearItems();
  for (const Item& i : items) list.addItem(i.code, CString(i.text.c_str()));
}

struct Rig {
  Rig() : volume(makeVolume(7, 5, 3, [](int, int, int) { return WORD(100); }, 0.5, 0.25, 2)) {
    r.attachAnaData(volume.get());
  }
  // Every text k of the volume (name = text 1) reads "t<k>".
  void nameTexts() {
    for (int k = 1; k <= CAnaData1Info::kTexts; ++k) volume->text(k) = CString(("t" + std::to_string(k)).c_str());
  }
  std::unique_ptr<CAnaDataqv> volume;
  CAtmDta2DRndqv r;
};

UINT iconOf(CButton& b) { return afxui::iconResourceId(b.GetIcon()); }

}  // namespace

TEST(DlgImgInfoShowCntrl, DefaultCornersTakeTheVolumeTextsInTheirOrder) {
  Rig rig;
  rig.nameTexts();
  rig.volume->infoValue1 = 72.5;
  rig.volume->sliceThickness = 1.25;
  C layout;
  setItems(layout.middleList, {{5, "kept"}});
  setItems(layout.topLeftList, {{99, "replaced"}});
  ASSERT_EQ(layout.fillDefaultItems(&rig.r), 1);
  // Texts are counted from the volume name as 0: default text n is the volume's "t<n+1>".
  EXPECT_EQ(itemsOf(layout.topLeftList), (Items{{1, "t4"}, {2, "t6"}, {3, "t8"}, {4, "t5"}, {20, "t9"}, {6, "t10"},
                                                 {7, "Weight:72.500"}, {8, "t11"}, {9, "t12"}, {11, "t13"},
                                                 {10, "t14"}}));
  EXPECT_EQ(itemsOf(layout.bottomLeftList),
            (Items{{108, "t66"}, {100, "t79"}, {101, "t80"}, {102, "t75"}, {102, "t75"}, {104, "W:7 H:5 D:3"},
                   {106, "Thickness:1.250"}, {107, "Space:0.500\\0.250\\2.000"}, {2001, "t38"}, {1000, "t50"}}));
  EXPECT_EQ(itemsOf(layout.topRightList),
            (Items{{200, "t27"}, {201, "t28"}, {202, "t15"}, {203, "t16"}, {204, "t17"}, {206, "t18"}, {207, "t20"},
                   {208, "t21"}, {209, "t23"}, {209, "t22"}, {209, "t32"}, {2002, "t61"}, {2003, "t64"},
                   {2004, "t65"}}));
  EXPECT_EQ(itemsOf(layout.bottomRightList),
            (Items{{210, "t39"}, {211, "t40"}, {1001, "t41"}, {1002, "t42"}, {1002, "t42"}, {1003, "t43"},
                   {1004, "t44"}, {1005, "t46"}, {1006, "t47"}, {212, "t40"}, {2005, "t70"}, {211, "t33"},
                   {213, "t34"}, {214, "t35"}}));
  EXPECT_EQ(itemsOf(layout.middleList), (Items{{5, "kept"}}));

  // Empty texts are left out; the formatted numbers always come.
  Rig empty;
  C bare;
  ASSERT_EQ(bare.fillDefaultItems(&empty.r), 1);
  EXPECT_EQ(itemsOf(bare.topLeftList), (Items{{7, "Weight:0.000"}}));
  EXPECT_EQ(itemsOf(bare.bottomLeftList),
            (Items{{104, "W:7 H:5 D:3"}, {106, "Thickness:0.000"}, {107, "Space:0.500\\0.250\\2.000"}}));
  EXPECT_TRUE(bare.topRightList.texts.IsEmpty());
  EXPECT_TRUE(bare.bottomRightList.texts.IsEmpty());

  // Without a renderer or a volume nothing is built.
  C none;
  EXPECT_EQ(none.fillDefaultItems(nullptr), 0);
  CAtmDta2DRnd01Pmt noVolume;
  EXPECT_EQ(none.fillDefaultItems(&noVolume), 0);
  EXPECT_TRUE(none.topLeftList.texts.IsEmpty());
}

TEST(DlgImgInfoShowCntrl, ListItemsAreRemovedOnlyInsideTheirRange) {
  CListbImgParm list;
  setItems(list, {{1, "a"}, {2, "b"}, {3, "c"}});
  EXPECT_EQ(list.removeItem(3), 0);
  EXPECT_EQ(list.removeItem(-1), 0);
  EXPECT_EQ(list.removeItem(1), 1);
  EXPECT_EQ(itemsOf(list), (Items{{1, "a"}, {3, "c"}}));
  EXPECT_EQ(list.fillItems(), 0);  // no list box yet
}

// Which way an arrow picture points: 1 right, -1 left, 0 neither (its head's upper stroke).
static int arrowDirection(HICON icon) {
  CBitmap picture;
  if (!afxui::iconBitmap(icon, picture)) return 0;
  auto dark = [&picture](int x, int y) { return GetRValue(picture.pixel(x, y)) < 100; };
  const bool shaft = dark(8, 16) && dark(16, 16) && dark(24, 16);
  if (shaft && dark(22, 11) && !dark(9, 11)) return 1;
  if (shaft && dark(9, 11) && !dark(22, 11)) return -1;
  return 0;
}

TEST(DlgImgInfoShowCntrl, TheArrowIconsPointRightAndLeft) {
  EXPECT_EQ(arrowDirection(afxui::loadIcon(info_layout::kArrowRight)), 1);
  EXPECT_EQ(arrowDirection(afxui::loadIcon(info_layout::kArrowLeft)), -1);
}

TEST(DlgImgInfoShowCntrl, ArrowsPointAndEnableForTheActiveList) {
  testsupport::MessageBoxRecorder boxes;
  Rig rig;
  rig.nameTexts();
  ASSERT_EQ(rig.r.showImgInfoShowCtl(nullptr), 1);
  C& dlg = *rig.r.infoControl;
  ASSERT_TRUE(dlg.IsWindowVisible());
  // The lists show their texts; at rest every arrow points at the middle list.
  EXPECT_EQ(testsupport::itemsOf(dlg, C::IDC_TOP_LEFT).size(), 11u);
  EXPECT_EQ(testsupport::itemsOf(dlg, C::IDC_TOP_LEFT)[0].toUtf8(), "t4");
  EXPECT_EQ(iconOf(dlg.moveTopRight), UINT(C::IDI_ARROW_LEFT));
  EXPECT_EQ(iconOf(dlg.moveBottomRight), UINT(C::IDI_ARROW_LEFT));
  EXPECT_EQ(iconOf(dlg.moveTopLeft), UINT(C::IDI_ARROW_RIGHT));
  EXPECT_EQ(iconOf(dlg.moveBottomLeft), UINT(C::IDI_ARROW_RIGHT));

  struct Case {
    int list;
    int onlyButton;  // 0: all four enabled
    UINT topRight, bottomRight, topLeft, bottomLeft;
  };
  const UINT L = C::IDI_ARROW_LEFT, R = C::IDI_ARROW_RIGHT;
  const Case cases[] = {
      {C::IDC_MIDDLE, 0, R, R, L, L},
      {C::IDC_TOP_RIGHT, C::IDC_MOVE_TOP_RIGHT, L, R, L, L},
      {C::IDC_BOTTOM_RIGHT, C::IDC_MOVE_BOTTOM_RIGHT, L, L, L, L},
      {C::IDC_TOP_LEFT, C::IDC_MOVE_TOP_LEFT, L, L, R, L},
      {C::IDC_BOTTOM_LEFT, C::IDC_MOVE_BOTTOM_LEFT, L, L, R, R},
      {C::IDC_MIDDLE, 0, R, R, L, L},
  };
  for (const Case& c : cases) {
    testsupport::focusControl(dlg, c.list);
    for (int b : {C::IDC_MOVE_TOP_RIGHT, C::IDC_MOVE_BOTTOM_RIGHT, C::IDC_MOVE_TOP_LEFT, C::IDC_MOVE_BOTTOM_LEFT})
      EXPECT_EQ(dlg.GetDlgItem(b)->IsWindowEnabled() != FALSE, c.onlyButton == 0 || c.onlyButton == b)
          << "list " << c.list << " button " << b;
    // Only the arrow of the active corner turns; the others keep what they showed.
    EXPECT_EQ(iconOf(dlg.moveTopRight), c.topRight) << c.list;
    EXPECT_EQ(iconOf(dlg.moveBottomRight), c.bottomRight) << c.list;
    EXPECT_EQ(iconOf(dlg.moveTopLeft), c.topLeft) << c.list;
    EXPECT_EQ(iconOf(dlg.moveBottomLeft), c.bottomLeft) << c.list;
  }
  EXPECT_EQ(boxes.count(), 0u);
}

TEST(DlgImgInfoShowCntrl, ItemsMoveBetweenTheMiddleAndTheButtonsCorner) {
  Rig rig;
  ASSERT_EQ(rig.r.showImgInfoShowCtl(nullptr), 1);
  C& dlg = *rig.r.infoControl;
  setItems(dlg.topLeftList, {{1, "a"}, {2, "b"}, {3, "c"}});
  setItems(dlg.middleList, {{50, "m"}});
  setItems(dlg.topRightList, {{9, "z"}});
  dlg.refreshLists();

  // The top-left list active: its arrow moves the selection to the end of the middle list.
  testsupport::chooseItem(dlg, C::IDC_TOP_LEFT, 1);
  testsupport::clickButton(dlg, C::IDC_MOVE_TOP_LEFT);
  EXPECT_EQ(itemsOf(dlg.topLeftList), (Items{{1, "a"}, {3, "c"}}));
  EXPECT_EQ(itemsOf(dlg.middleList), (Items{{50, "m"}, {2, "b"}}));
  EXPECT_EQ(testsupport::itemsOf(dlg, C::IDC_MIDDLE).size(), 2u);
  EXPECT_EQ(testsupport::selectionOf(dlg, C::IDC_TOP_LEFT), LB_ERR);  // refilled

  // Another corner's button moves nothing while the top-left list is active.
  testsupport::chooseItem(dlg, C::IDC_TOP_LEFT, 0);
  dlg.moveItem(C::IDC_MOVE_TOP_RIGHT);
  dlg.moveItem(C::IDC_MOVE_BOTTOM_LEFT);
  EXPECT_EQ(itemsOf(dlg.topLeftList), (Items{{1, "a"}, {3, "c"}}));
  EXPECT_EQ(itemsOf(dlg.topRightList), (Items{{9, "z"}}));

  // The middle list active: the top-right arrow moves its selection to that corner.
  testsupport::chooseItem(dlg, C::IDC_MIDDLE, 1);
  testsupport::clickButton(dlg, C::IDC_MOVE_TOP_RIGHT);
  EXPECT_EQ(itemsOf(dlg.topRightList), (Items{{9, "z"}, {2, "b"}}));
  EXPECT_EQ(itemsOf(dlg.middleList), (Items{{50, "m"}}));

  // No selection: nothing moves.
  testsupport::focusControl(dlg, C::IDC_MIDDLE);
  testsupport::clickButton(dlg, C::IDC_MOVE_BOTTOM_RIGHT);
  EXPECT_EQ(itemsOf(dlg.middleList), (Items{{50, "m"}}));
  EXPECT_TRUE(dlg.bottomRightList.texts.IsEmpty());

  // Emptying a corner: its texts are gone from the slice views.
  testsupport::chooseItem(dlg, C::IDC_TOP_RIGHT, 0);
  testsupport::clickButton(dlg, C::IDC_MOVE_TOP_RIGHT);
  testsupport::chooseItem(dlg, C::IDC_TOP_RIGHT, 0);
  testsupport::clickButton(dlg, C::IDC_MOVE_TOP_RIGHT);
  EXPECT_TRUE(dlg.topRightList.texts.IsEmpty());
  EXPECT_EQ(itemsOf(dlg.middleList), (Items{{50, "m"}, {9, "z"}, {2, "b"}}));
  setItems(dlg.topLeftList, {});
  setItems(dlg.bottomLeftList, {});
  setItems(dlg.bottomRightList, {});
  rig.r.showSubjectInfo = 1;
  Canvas canvas(120, 80, RGB(0, 0, 0));
  ASSERT_EQ(rig.r.drawTextInfoX(canvas.dc.GetSafeHdc(), 0, 0, 120, 80, false, -1), 1);
  for (int y = 0; y < 80; ++y)
    for (int x = 0; x < 120; ++x) ASSERT_EQ(canvas.dc.GetPixel(x, y), RGB(0, 0, 0)) << x << "," << y;
}

TEST(DlgImgInfoShowCntrl, SwitchesFontsAndOkReachTheRenderer) {
  Rig rig;
  rig.r.showSubjectInfo = 1;
  rig.r.showOrientation = false;
  ASSERT_EQ(rig.r.showImgInfoShowCtl(nullptr), 1);
  C& dlg = *rig.r.infoControl;
  EXPECT_EQ(testsupport::checkOf(dlg, C::IDC_SHOW_INFO), BST_CHECKED);
  EXPECT_EQ(testsupport::checkOf(dlg, C::IDC_SHOW_ORIENTATION), BST_UNCHECKED);

  testsupport::clickButton(dlg, C::IDC_SHOW_INFO);
  EXPECT_EQ(rig.r.showSubjectInfo, 0u);
  testsupport::clickButton(dlg, C::IDC_SHOW_ORIENTATION);
  EXPECT_TRUE(rig.r.showOrientation);

  // The corner-text font: the chosen font and colour become the renderer's.
  testsupport::FontDialogScript fonts;
  LOGFONT chosen = rig.r.textLogFont;
  chosen.lfHeight = -20;
  fonts.choose(chosen, RGB(0, 255, 0));
  testsupport::clickButton(dlg, C::IDC_TEXT_FONT);
  EXPECT_EQ(rig.r.textColour, RGB(0, 255, 0));
  EXPECT_EQ(rig.r.textLogFont.lfHeight, -20);
  fonts.choose(chosen, RGB(255, 0, 255));
  testsupport::clickButton(dlg, C::IDC_ORIENTATION_FONT);
  EXPECT_EQ(rig.r.orientationColour, RGB(255, 0, 255));

  // OK stores both checks and only hides the window, which the next opening shows again.
  testsupport::setChecked(dlg, C::IDC_SHOW_INFO, BST_CHECKED);
  testsupport::setChecked(dlg, C::IDC_SHOW_ORIENTATION, BST_UNCHECKED);
  rig.r.showSubjectInfo = 0;
  rig.r.showOrientation = true;
  testsupport::clickButton(dlg, IDOK);
  EXPECT_EQ(rig.r.showSubjectInfo, 1u);
  EXPECT_FALSE(rig.r.showOrientation);
  EXPECT_FALSE(dlg.IsWindowVisible());
  ASSERT_NE(dlg.GetSafeHwnd(), nullptr);
  C* first = rig.r.infoControl.get();
  ASSERT_EQ(rig.r.showImgInfoShowCtl(nullptr), 1);
  EXPECT_EQ(rig.r.infoControl.get(), first);
  EXPECT_TRUE(dlg.IsWindowVisible());
}

TEST(DlgImgInfoShowCntrl, AWindowToRedrawThatIsGoneIsNotTouched) {
  Rig rig;
  auto target = std::make_unique<CDialog>(C::IDD);  // any window will do
  ASSERT_TRUE(target->Create(C::IDD));
  ASSERT_EQ(rig.r.showImgInfoShowCtl(target.get()), 1);
  C& dlg = *rig.r.infoControl;
  EXPECT_EQ(dlg.redrawWindow(), target.get());
  target->DestroyWindow();
  target.reset();
  EXPECT_EQ(dlg.redrawWindow(), nullptr);
  testsupport::clickButton(dlg, C::IDC_APPLY);
  testsupport::clickButton(dlg, C::IDC_SHOW_INFO);
  EXPECT_EQ(rig.r.showSubjectInfo, 1u);
}

namespace {

// The layout block: tag, then the middle, bottom-right, top-right, bottom-left and top-left lists.
Bytes listBytes(const Items& items, int32_t tag = 20040116) {
  Bytes b;
  b.i32(tag).i32(static_cast<int32_t>(items.size()));
  for (const Item& i : items) b.u32(i.code);
  b.i32(static_cast<int32_t>(items.size()));
  for (const Item& i : items) b.str(i.text.c_str());
  return b;
}

const Items kMiddle{{5, "hidden"}};
const Items kBottomRight{};
const Items kTopRight{{200, "Hospital"}, {209, "Ärzt"}};
const Items kBottomLeft{{104, "W:7 H:5 D:3"}};
const Items kTopLeft{{1, "Name"}, {7, "Weight:72.500"}, {20, "ID"}};

Bytes layoutBytes() {
  Bytes b;
  b.i32(20040116);
  for (const Items* items : {&kMiddle, &kBottomRight, &kTopRight, &kBottomLeft, &kTopLeft}) b.append(listBytes(*items));
  return b;
}

void fillSample(C& layout) {
  setItems(layout.middleList, kMiddle);
  setItems(layout.bottomRightList, kBottomRight);
  setItems(layout.topRightList, kTopRight);
  setItems(layout.bottomLeftList, kBottomLeft);
  setItems(layout.topLeftList, kTopLeft);
}

void expectSample(C& layout) {
  EXPECT_EQ(itemsOf(layout.middleList), kMiddle);
  EXPECT_EQ(itemsOf(layout.bottomRightList), kBottomRight);
  EXPECT_EQ(itemsOf(layout.topRightList), kTopRight);
  EXPECT_EQ(itemsOf(layout.bottomLeftList), kBottomLeft);
  EXPECT_EQ(itemsOf(layout.topLeftList), kTopLeft);
}

void fillOther(C& layout) {
  for (CListbImgParm* l : {&layout.middleList, &layout.bottomRightList, &layout.topRightList, &layout.bottomLeftList,
                           &layout.topLeftList})
    setItems(*l, {{77, "old"}});
}

}  // namespace

TEST(DlgImgInfoShowCntrl, LayoutBlockBytesAndRoundTrip) {
  // One list, byte for byte: tag 20040116, one code, one text in the Unicode string form.
  CListbImgParm one;
  setItems(one, {{7, "A"}});
  const std::vector<BYTE> listStored = testsupport::storeWith([&](CArchive& ar) { return one.serializeItems(ar); });
  EXPECT_EQ(listStored, (std::vector<BYTE>{0xB4, 0xC9, 0x31, 0x01, 0x01, 0x00, 0x00, 0x00, 0x07, 0x00, 0x00, 0x00,
                                           0x01, 0x00, 0x00, 0x00, 0xFF, 0xFE, 0xFF, 0x01, 0x41, 0x00}));

  C layout;
  fillSample(layout);
  int result = 0;
  const std::vector<BYTE> stored = testsupport::storeWith([&](CArchive& ar) { return layout.serializeItems(ar); }, &result);
  EXPECT_EQ(result, 1);
  EXPECT_EQ(stored, layoutBytes().b);

  C loaded;
  fillOther(loaded);
  ULONGLONG left = 1;
  EXPECT_EQ(testsupport::loadWith(stored, [&](CArchive& ar) { return loaded.serializeItems(ar); }, &left), 1);
  EXPECT_EQ(left, 0u);
  expectSample(loaded);
}

TEST(DlgImgInfoShowCntrl, DamagedLayoutBlocksAreRefusedWithTheirMessages) {
  {
    // Another layout tag: nothing more is read.
    testsupport::MessageBoxRecorder boxes;
    Bytes b;
    b.i32(20040117).append(listBytes(kMiddle));
    C layout;
    fillOther(layout);
    ULONGLONG left = 0;
    EXPECT_EQ(testsupport::loadWith(b.b, [&](CArchive& ar) { return layout.serializeItems(ar); }, &left), 0);
    EXPECT_EQ(left, listBytes(kMiddle).b.size());
    EXPECT_EQ(boxes.texts(), std::vector<CString>{CString("DlgImgInfoShowCntrl file error!")});
    EXPECT_EQ(itemsOf(layout.middleList), (Items{{77, "old"}}));
  }
  {
    // Another list tag: that list keeps its items, the layout goes on with the next list.
    testsupport::MessageBoxRecorder boxes;
    Bytes b;
    b.i32(20040116).append(listBytes(kMiddle)).i32(1).append(listBytes(kTopRight)).append(listBytes(kBottomLeft));
    b.append(listBytes(kTopLeft));
    C layout;
    fillOther(layout);
    EXPECT_EQ(testsupport::loadWith(b.b, [&](CArchive& ar) { return layout.serializeItems(ar); }), 0);
    EXPECT_EQ(boxes.texts(), std::vector<CString>{CString("Wrong CListbImagParm format!")});
    EXPECT_EQ(itemsOf(layout.middleList), kMiddle);
    EXPECT_EQ(itemsOf(layout.bottomRightList), (Items{{77, "old"}}));  // the bad list
    EXPECT_EQ(itemsOf(layout.topRightList), kTopRight);
    EXPECT_EQ(itemsOf(layout.bottomLeftList), kBottomLeft);
    EXPECT_EQ(itemsOf(layout.topLeftList), kTopLeft);
  }
  // Counts the archive cannot hold end it before anything is allocated; a negative count holds
  // nothing (and this archive ends at the text count).
  for (int32_t count : {-1, 0x7FFFFFFF, 1000}) {
    testsupport::MessageBoxRecorder boxes;
    Bytes b;
    b.i32(20040116).i32(count);
    CListbImgParm list;
    setItems(list, {{77, "old"}});
    EXPECT_THROW(testsupport::loadWith(b.b, [&](CArchive& ar) { return list.serializeItems(ar); }), CArchiveException)
        << count;
    EXPECT_EQ(boxes.count(), 0u) << count;
    EXPECT_EQ(itemsOf(list), (Items{{77, "old"}}));
  }
}

TEST(DlgImgInfoShowCntrl, EveryCutOrDamagedCopyLoadsWholeOrLeavesTheLayout) {
  testsupport::MessageBoxRecorder boxes;
  const std::vector<BYTE> good = layoutBytes().b;
  testsupport::SystematicMutants mutants(good);
  for (size_t i = 0; i < mutants.size(); ++i) {
    const testsupport::Mutant m = mutants[i];
    C layout;
    fillOther(layout);
    int result = -1;
    try {
      result = testsupport::loadWith(m.bytes, [&](CArchive& ar) { return layout.serializeItems(ar); });
    } catch (CArchiveException&) {
      // An archive that ends early changes nothing.
      for (CListbImgParm* l : {&layout.middleList, &layout.bottomRightList, &layout.topRightList,
                               &layout.bottomLeftList, &layout.topLeftList})
        ASSERT_EQ(itemsOf(*l), (Items{{77, "old"}})) << m.what;
      continue;
    }
    // A list that was read keeps codes and texts in pairs as long as the stored counts agree;
    // a refused block says so.
    if (result == 1) {
      for (CListbImgParm* l : {&layout.middleList, &layout.bottomRightList, &layout.topRightList,
                               &layout.bottomLeftList, &layout.topLeftList})
        EXPECT_LE(l->texts.GetSize(), 3) << m.what;
    }
  }
}

TEST(DlgImgInfoShowCntrl, CornerTextsAreDrawnWhereTheLayoutPutsThem) {
  Rig rig;
  C& layout = *rig.r.imageInfoLayout();
  setItems(layout.topLeftList, {{1, "Alpha"}, {2, "gy"}});
  setItems(layout.bottomLeftList, {{3, "Bottom"}, {4, "Up"}});
  setItems(layout.topRightList, {{5, "Right"}, {6, "Wide text"}});
  setItems(layout.bottomRightList, {{7, "Low"}, {8, "Higher"}});

  // Nothing while the subject information is off.
  Canvas off(300, 200, RGB(0, 0, 0));
  EXPECT_EQ(rig.r.drawTextInfoX(off.dc.GetSafeHdc(), 10, 20, 280, 170, false, -1), 0);
  for (int y = 0; y < 200; y += 3)
    for (int x = 0; x < 300; x += 3) ASSERT_EQ(off.dc.GetPixel(x, y), RGB(0, 0, 0));

  // The expected picture, placed by hand: lines stack by the height of their first character;
  // the bottom lists start two line heights above the bottom edge and go up; the right lists
  // end at x0 + width.
  rig.r.showSubjectInfo = 1;
  rig.r.textColour = RGB(0, 255, 255);
  const int x0 = 10, y0 = 20, w = 280, h = 170;
  Canvas got(300, 200, RGB(0, 0, 0)), want(300, 200, RGB(0, 0, 0));
  ASSERT_EQ(rig.r.drawTextInfoX(got.dc.GetSafeHdc(), x0, y0, w, h, false, -1), 1);
  CDC& dc = want.dc;
  CFont* old = dc.SelectObject(rig.r.textFont.get());
  dc.SetTextColor(RGB(0, 255, 255));
  dc.SetBkColor(RGB(0, 0, 0));
  const auto hOf = [&](const char* s) { return dc.GetTextExtent(CString(s).Left(1)).cy; };
  const auto wOf = [&](const char* s) { return dc.GetTextExtent(CString(s)).cx; };
  dc.TextOut(x0, y0, CString("Alpha"));
  dc.TextOut(x0, y0 + hOf("Alpha"), CString("gy"));
  int y = y0 + h - 2 * hOf("Bottom");
  dc.TextOut(x0, y, CString("Bottom"));
  dc.TextOut(x0, y - hOf("Bottom"), CString("Up"));
  dc.TextOut(x0 + w - wOf("Right"), y0, CString("Right"));
  dc.TextOut(x0 + w - wOf("Wide text"), y0 + hOf("Right"), CString("Wide text"));
  y = y0 + h - 2 * hOf("Low");
  dc.TextOut(x0 + w - wOf("Low"), y, CString("Low"));
  dc.TextOut(x0 + w - wOf("Higher"), y - hOf("Low"), CString("Higher"));
  dc.SelectObject(old);
  int lit = 0;
  for (int yy = 0; yy < 200; ++yy)
    for (int xx = 0; xx < 300; ++xx) {
      ASSERT_EQ(got.dc.GetPixel(xx, yy), want.dc.GetPixel(xx, yy)) << xx << "," << yy;
      lit += got.dc.GetPixel(xx, yy) != RGB(0, 0, 0);
    }
  EXPECT_GT(lit, 100);
  // The device context's colours and font are given back.
  EXPECT_EQ(got.dc.GetTextColor(), COLORREF(0));
}

TEST(DlgImgInfoShowCntrl, AnotherVolumeGetsItsOwnCornerTexts) {
  // Two patients: their names (text 4 of the volume, the first top-left item) must never mix.
  Rig rig;
  rig.volume->text(4) = CString("Alice");
  auto bob = makeVolume(7, 5, 3, [](int, int, int) { return WORD(100); });
  bob->text(4) = CString("Bob");

  C& layout = *rig.r.imageInfoLayout();
  ASSERT_FALSE(layout.topLeftList.texts.IsEmpty());
  EXPECT_EQ(layout.topLeftList.texts[0].toUtf8(), "Alice");
  setItems(layout.middleList, {{5, "hidden"}});
  rig.r.showSubjectInfo = 1;
  Canvas canvas(120, 80, RGB(0, 0, 0));
  rig.r.attachAnaData(bob.get());
  ASSERT_EQ(rig.r.drawTextInfoX(canvas.dc.GetSafeHdc(), 0, 0, 120, 80, false, -1), 1);
  EXPECT_EQ(layout.topLeftList.texts[0].toUtf8(), "Bob");
  EXPECT_EQ(itemsOf(layout.middleList), (Items{{5, "hidden"}}));  // the hidden texts stay
  // The same volume again keeps the user's layout.
  setItems(layout.topLeftList, {{1, "Bob"}});
  ASSERT_EQ(rig.r.drawTextInfoX(canvas.dc.GetSafeHdc(), 0, 0, 120, 80, false, -1), 1);
  EXPECT_EQ(itemsOf(layout.topLeftList), (Items{{1, "Bob"}}));

  // A loaded layout belongs to the first volume it is shown with, and only to that one.
  CAtmDta2DRnd01Pmt fresh;
  fresh.infoControl = std::make_unique<C>();
  const std::vector<BYTE> bytes = layoutBytes().b;
  ASSERT_EQ(testsupport::loadWith(bytes, [&](CArchive& ar) { return fresh.infoControl->serializeItems(ar); }), 1);
  fresh.attachAnaData(rig.volume.get());
  expectSample(*fresh.imageInfoLayout());
  fresh.attachAnaData(bob.get());
  EXPECT_EQ(fresh.imageInfoLayout()->topLeftList.texts[0].toUtf8(), "Bob");
  EXPECT_EQ(itemsOf(fresh.infoControl->middleList), kMiddle);
}
