// Tests of the bio-image information layout dialog: its controls, the lists filled from the
// image, the arrows for the selected list, moving items, the switches and fonts reaching the
// renderer, and the corners drawn from the moved lists.
#include "display/bio_render/DlgBioImgInfoSet.h"

#include "display/bio_render/tests/BioRenderFixture.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <bit>

using namespace biotest;
using C = CDlgBioImgInfoSet;

namespace {

// Holds one list entry by value, so a test can keep a copy from before a move and compare whole
// lists, ids, texts and order together.
struct Item {
  UINT id;
  std::string text;
  bool operator==(const Item&) const = default;
};
using Items = std::vector<Item>;

// Reads the list's own two parallel arrays, not the window, so it also works before the dialog is
// created. Unequal array sizes fail the test, and the loop stops at the shorter one so that it
// does not read past its end.
Items itemsOf(const CListBioImgParam& list) {
  Items out;
  EXPECT_EQ(list.itemIds.GetSize(), list.itemTexts.GetSize());
  for (INT_PTR i = 0; i < list.itemTexts.GetSize() && i < list.itemIds.GetSize(); ++i)
    out.push_back({list.itemIds[i], list.itemTexts[i].toUtf8()});
  return out;
}

// Reads the texts from the list box control itself, so the dialog must have its window. Checked
// beside itemsOf, it shows whether the window and the arrays still agree after a move.
std::vector<std::string> shown(CWnd& dlg, int id) {
  std::vector<std::string> out;
  for (const CString& s : testsupport::itemsOf(dlg, id)) out.push_back(s.toUtf8());
  return out;
}

// Clears first, so the entries that Rig filled from the image do not mix with the test's own.
void setItems(CListBioImgParam& list, const Items& items) {
  list.clearItems();
  for (const Item& i : items) list.addItem(i.id, CString(i.text.c_str()));
}

// Turns the button's icon handle back into its resource id, because handles cannot be compared
// with the IDI_ constants.
UINT iconOf(CButton& b) { return afxui::iconResourceId(b.GetIcon()); }

// A renderer over an image with a few information texts, and the dialog open (modeless) on it.
struct Rig {
  // The texts and values must be in the image before fillItems runs, since that call builds the
  // lists from them. The sizes 3, 4, 5 and the spacings 0.5, 0.25, 2.0 all differ, so a swapped
  // axis shows up in the expected texts.
  Rig() : image(makeImage(3, 4, 5, [](int, int, int) { return 0u; }, 0.5, 0.25, 2.0)) {
    image->texts7[0] = CString("Doe^Jane");
    image->texts7[2] = CString("F");
    image->texts28[16] = CString("Hidden A");
    image->texts28[4] = CString("Hidden B");
    image->texts28[23] = CString("TR 2000");
    // The INT64 field carries the bits of a double, so 61.5 is stored by bit_cast and shown as
    // 61.500. A plain conversion would cut it to 61 and store a different bit pattern.
    image->value7 = std::bit_cast<INT64>(61.5);
    image->values13[0] = std::bit_cast<INT64>(1.25);
    r = makeRenderer(image.get());
    dlg.renderer = r.get();
    EXPECT_EQ(dlg.fillItems(), 1);
  }
  // Kept apart from the constructor so that a test can change the lists before the window exists.
  // ASSERT_TRUE also needs a function returning void, and it leaves only this function on failure.
  void open() {
    ASSERT_TRUE(dlg.Create(C::IDD));
    dlg.ShowWindow(SW_SHOW);
  }
  // Members are destroyed in reverse order: the dialog first, then the renderer it points to, then
  // the image the renderer points to. Keep this order when adding members.
  std::unique_ptr<CBioAnaDataqv> image;
  std::unique_ptr<CBioAnaDataRnd2Dqv> r;
  C dlg;
};

// A shown window that counts its paints: the view the dialog asks to redraw.
class CViewCounter : public CDialog {
 public:
  CViewCounter() : CDialog(afxui::DialogTemplate{.id = 0, .caption = "View", .cx = 80, .cy = 40, .controls = {}}) {
    Create(0u);
    ShowWindow(SW_SHOW);
  }
  int paints = 0;
  // Counts from the moment of the call, so the redraw must still be pending then. A paint handled
  // earlier is part of before and does not help.
  bool repainted() {
    const int before = paints;
    return testsupport::pumpUntil([&] { return paints > before; }, 2000);
  }

 protected:
  afx_msg void OnPaint() {
    // Constructing the paint DC validates the window's update region. Without it Windows would
    // keep sending WM_PAINT, and the count would grow with no redraw asked for.
    CPaintDC dc(this);
    ++paints;
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CViewCounter, CDialog)
  ON_WM_PAINT()
END_MESSAGE_MAP()

}  // namespace

TEST(DlgBioImgInfoSet, ControlsCaptionsAndListsAtOpening) {
  testsupport::MessageBoxRecorder boxes;
  Rig rig;
  // Put in before the window exists, so finding it in the list box below shows that opening the
  // dialog copies entries already in the list.
  setItems(rig.dlg.listTopRight, {{99, "kept"}});
  rig.open();
  C& dlg = rig.dlg;
  CString caption;
  dlg.GetWindowText(caption);
  EXPECT_EQ(caption, CString("Image Information Setting"));
  const std::pair<int, const char*> captions[] = {
      {IDOK, "OK"}, {IDCANCEL, "Cancel"}, {C::IDC_SHOW_INFO, "Show"}, {C::IDC_SHOW_ORIENTATION, "Show"},
      {C::IDC_INFO_FONT, "Font"}, {C::IDC_ORIENTATION_FONT, "Font"}, {C::IDC_APPLY, "Apply"}};
  for (const auto& [id, text] : captions) EXPECT_EQ(testsupport::textOf(dlg, id), CString(text)) << id;

  // Every list box shows its list; the top-right list is not filled from the image.
  EXPECT_EQ(shown(dlg, C::IDC_LIST_TOP_LEFT), (std::vector<std::string>{"Doe^Jane", "F", "Weight:61.500"}));
  // The doubled backslash is a single one in the text. Thickness comes from values13[0], and the
  // spacings follow in x, y, z order.
  EXPECT_EQ(shown(dlg, C::IDC_LIST_BOTTOM_LEFT),
            (std::vector<std::string>{"W:3 H:4 D:5", "Thickness:1.250", "Space:0.500\\0.250\\2.000"}));
  EXPECT_EQ(shown(dlg, C::IDC_LIST_HIDDEN), (std::vector<std::string>{"Hidden A", "Hidden B"}));
  EXPECT_EQ(shown(dlg, C::IDC_LIST_BOTTOM_RIGHT), (std::vector<std::string>{"TR 2000"}));
  EXPECT_EQ(shown(dlg, C::IDC_LIST_TOP_RIGHT), (std::vector<std::string>{"kept"}));
  // The id is the index in texts28 plus 11: 16 gives 27 and 4 gives 15. Hidden A stands first
  // although its index is higher, so the list does not follow index order.
  EXPECT_EQ(itemsOf(dlg.listHidden), (Items{{27, "Hidden A"}, {15, "Hidden B"}}));
  for (CListBioImgParam* l : {&dlg.listHidden, &dlg.listTopRight, &dlg.listBottomRight, &dlg.listTopLeft,
                              &dlg.listBottomLeft})
    EXPECT_EQ(l->ownerDlg, &dlg);
  EXPECT_EQ(testsupport::checkOf(dlg, C::IDC_SHOW_INFO), BST_UNCHECKED);
  EXPECT_EQ(testsupport::checkOf(dlg, C::IDC_SHOW_ORIENTATION), BST_UNCHECKED);

  // At rest the arrows point at the hidden list.
  EXPECT_EQ(iconOf(dlg.buttonTopRight), UINT(C::IDI_ARROW_LEFT));
  EXPECT_EQ(iconOf(dlg.buttonBottomRight), UINT(C::IDI_ARROW_LEFT));
  EXPECT_EQ(iconOf(dlg.buttonTopLeft), UINT(C::IDI_ARROW_RIGHT));
  EXPECT_EQ(iconOf(dlg.buttonBottomLeft), UINT(C::IDI_ARROW_RIGHT));
  EXPECT_EQ(boxes.count(), 0u);
}

TEST(DlgBioImgInfoSet, SelectingAListPointsAndEnablesTheArrows) {
  Rig rig;
  // The image leaves the top-right list empty, and the second round below chooses entry 0 of each
  // list, so this one needs an entry.
  setItems(rig.dlg.listTopRight, {{1, "x"}});
  rig.open();
  C& dlg = rig.dlg;
  struct Case {
    int list;
    int onlyButton;  // 0: all four enabled
    UINT topRight, bottomRight, topLeft, bottomLeft;
  };
  const UINT L = C::IDI_ARROW_LEFT, R = C::IDI_ARROW_RIGHT;
  // The rows build on each other, so their order matters. Choosing a corner list turns only that
  // corner's arrow, and the other three keep their icon from the row before. After the hidden list
  // gives R, R, L, L, top right gives L, R, L, L and bottom right then gives L, L, L, L. The last
  // row checks that the hidden list sets all four again.
  const Case cases[] = {
      {C::IDC_LIST_HIDDEN, 0, R, R, L, L},
      {C::IDC_LIST_TOP_RIGHT, C::IDC_MOVE_TOP_RIGHT, L, R, L, L},
      {C::IDC_LIST_BOTTOM_RIGHT, C::IDC_MOVE_BOTTOM_RIGHT, L, L, L, L},
      {C::IDC_LIST_TOP_LEFT, C::IDC_MOVE_TOP_LEFT, L, L, R, L},
      {C::IDC_LIST_BOTTOM_LEFT, C::IDC_MOVE_BOTTOM_LEFT, L, L, R, R},
      {C::IDC_LIST_HIDDEN, 0, R, R, L, L},
  };
  for (bool byFocus : {true, false}) {
    for (const Case& c : cases) {
      // Both the focus and a changed selection come back to the list and make it current.
      if (byFocus) testsupport::focusControl(dlg, c.list);
      else testsupport::chooseItem(dlg, c.list, 0);
      EXPECT_EQ(dlg.currentList, static_cast<CListBioImgParam*>(dlg.GetDlgItem(c.list))) << c.list;
      for (int b : {C::IDC_MOVE_TOP_RIGHT, C::IDC_MOVE_BOTTOM_RIGHT, C::IDC_MOVE_TOP_LEFT, C::IDC_MOVE_BOTTOM_LEFT})
        EXPECT_EQ(dlg.GetDlgItem(b)->IsWindowEnabled() != FALSE, c.onlyButton == 0 || c.onlyButton == b)
            << "list " << c.list << " button " << b;
      EXPECT_EQ(iconOf(dlg.buttonTopRight), c.topRight) << c.list;
      EXPECT_EQ(iconOf(dlg.buttonBottomRight), c.bottomRight) << c.list;
      EXPECT_EQ(iconOf(dlg.buttonTopLeft), c.topLeft) << c.list;
      EXPECT_EQ(iconOf(dlg.buttonBottomLeft), c.bottomLeft) << c.list;
    }
  }
  // A null control is refused with 0 and leaves the current list alone, which is still the hidden
  // one from the last row.
  EXPECT_EQ(dlg.selectOwnControl(nullptr), 0);
  EXPECT_EQ(dlg.currentList, &dlg.listHidden);

  // A dialog without a window only records the list.
  C bare;
  EXPECT_EQ(bare.selectOwnControl(&bare.listTopLeft), 1);
  EXPECT_EQ(bare.currentList, &bare.listTopLeft);
}

TEST(DlgBioImgInfoSet, ItemsMoveBetweenTheHiddenListAndTheButtonsCorner) {
  Rig rig;
  C& dlg = rig.dlg;
  setItems(dlg.listTopRight, {{1, "a"}, {2, "b"}, {3, "c"}});
  // Replaces the two hidden entries from the image with one, so that the place of the moved entry
  // after it is plain.
  setItems(dlg.listHidden, {{50, "m"}});
  rig.open();

  // The top-right list selected: only 1045 is enabled; it moves the item to the hidden list's end.
  testsupport::chooseItem(dlg, C::IDC_LIST_TOP_RIGHT, 1);
  EXPECT_TRUE(dlg.GetDlgItem(C::IDC_MOVE_TOP_RIGHT)->IsWindowEnabled());
  EXPECT_FALSE(dlg.GetDlgItem(C::IDC_MOVE_TOP_LEFT)->IsWindowEnabled());
  testsupport::clickButton(dlg, C::IDC_MOVE_TOP_RIGHT);
  EXPECT_EQ(itemsOf(dlg.listTopRight), (Items{{1, "a"}, {3, "c"}}));
  EXPECT_EQ(itemsOf(dlg.listHidden), (Items{{50, "m"}, {2, "b"}}));
  EXPECT_EQ(shown(dlg, C::IDC_LIST_HIDDEN), (std::vector<std::string>{"m", "b"}));
  EXPECT_EQ(shown(dlg, C::IDC_LIST_TOP_RIGHT), (std::vector<std::string>{"a", "c"}));

  // Buttons of another pair move nothing while the top-right list is current.
  testsupport::chooseItem(dlg, C::IDC_LIST_TOP_RIGHT, 0);
  // Called directly because these buttons are disabled now and a click would not reach the
  // handler. The handler itself must refuse them too.
  for (int b : {C::IDC_MOVE_TOP_LEFT, C::IDC_MOVE_BOTTOM_LEFT, C::IDC_MOVE_BOTTOM_RIGHT}) dlg.moveItem(b);
  EXPECT_EQ(itemsOf(dlg.listTopRight), (Items{{1, "a"}, {3, "c"}}));

  // From the hidden list each corner's button moves the selection into that corner.
  const std::pair<int, CListBioImgParam*> corners[] = {{C::IDC_MOVE_BOTTOM_LEFT, &dlg.listBottomLeft},
                                                       {C::IDC_MOVE_TOP_LEFT, &dlg.listTopLeft}};
  // The hidden list holds m and b here. Entry 0 is taken each time, so m goes to the bottom left,
  // b moves up and goes to the top left, and the list ends empty. The entry is copied before the
  // click because the click removes it.
  for (const auto& [button, corner] : corners) {
    const Items before = itemsOf(*corner);
    testsupport::chooseItem(dlg, C::IDC_LIST_HIDDEN, 0);
    const Item moved = itemsOf(dlg.listHidden)[0];
    testsupport::clickButton(dlg, button);
    Items expected = before;
    expected.push_back(moved);
    EXPECT_EQ(itemsOf(*corner), expected) << button;
  }
  EXPECT_TRUE(dlg.listHidden.itemTexts.IsEmpty());

  // Nothing selected: nothing moves.
  testsupport::focusControl(dlg, C::IDC_LIST_BOTTOM_RIGHT);
  // Focus makes the list current without selecting an entry. This has to hold, or the click below
  // would test an ordinary move.
  ASSERT_EQ(testsupport::selectionOf(dlg, C::IDC_LIST_BOTTOM_RIGHT), LB_ERR);
  testsupport::clickButton(dlg, C::IDC_MOVE_BOTTOM_RIGHT);
  EXPECT_EQ(itemsOf(dlg.listBottomRight), (Items{{34, "TR 2000"}}));
  EXPECT_TRUE(dlg.listHidden.itemTexts.IsEmpty());
}

TEST(DlgBioImgInfoSet, SwitchesAndFontsReachTheRenderer) {
  Rig rig;
  rig.open();
  C& dlg = rig.dlg;
  CBioAnaDataRnd2Dqv& r = *rig.r;
  // Set after opening, so the check boxes do not follow: both are still unchecked while
  // orientation is on. The first click on it therefore checks the box and leaves the field true,
  // which shows that the handler copies the box's state instead of flipping the field.
  r.showSubjectInfo = 0;
  r.showOrientation = true;

  testsupport::clickButton(dlg, C::IDC_SHOW_INFO);
  EXPECT_EQ(r.showSubjectInfo, 1);
  testsupport::clickButton(dlg, C::IDC_SHOW_ORIENTATION);  // checked: stays on
  EXPECT_TRUE(r.showOrientation);
  testsupport::clickButton(dlg, C::IDC_SHOW_ORIENTATION);
  EXPECT_FALSE(r.showOrientation);
  testsupport::clickButton(dlg, C::IDC_SHOW_INFO);
  EXPECT_EQ(r.showSubjectInfo, 0);

  testsupport::FontDialogScript fonts;
  LOGFONT chosen = r.infoLogFont;
  chosen.lfHeight = -20;
  // The answers are used in the order given: green for the information font, magenta for the
  // orientation font.
  fonts.choose(chosen, RGB(0, 255, 0));
  fonts.choose(chosen, RGB(255, 0, 255));
  testsupport::clickButton(dlg, C::IDC_INFO_FONT);
  EXPECT_EQ(r.infoTextColor, RGB(0, 255, 0));
  EXPECT_EQ(r.infoLogFont.lfHeight, -20);
  testsupport::clickButton(dlg, C::IDC_ORIENTATION_FONT);
  EXPECT_EQ(r.orientationTextColor, RGB(255, 0, 255));
  // The orientation font is kept as a font object, so its height is read back from the object.
  LOGFONT made{};
  r.orientationFont.GetLogFont(&made);
  EXPECT_EQ(made.lfHeight, -20);

  // Without a renderer the buttons do nothing.
  C bare;
  ASSERT_TRUE(bare.Create(C::IDD));
  bare.ShowWindow(SW_SHOW);
  for (int b : {C::IDC_SHOW_INFO, C::IDC_SHOW_ORIENTATION, C::IDC_INFO_FONT, C::IDC_ORIENTATION_FONT, C::IDC_APPLY})
    testsupport::clickButton(bare, b);
  // Still the two font dialogs from the clicks above, so the dialog without a renderer opened
  // none.
  EXPECT_EQ(fonts.initialFonts().size(), 2u);
}

TEST(DlgBioImgInfoSet, OkTakesBothSwitches) {
  struct Case {
    int info, orientation;
  };
  for (const Case c : {Case{BST_CHECKED, BST_UNCHECKED}, Case{BST_UNCHECKED, BST_CHECKED}}) {
    Rig rig;
    CBioAnaDataRnd2Dqv& r = *rig.r;
    // Both fields start at the opposite of what the case wants, so the test passes only if both
    // are written. In the first case information goes from 0 to 1 and orientation from true to
    // false.
    r.showSubjectInfo = c.info == BST_CHECKED ? 0 : 1;
    r.showOrientation = c.orientation != BST_CHECKED;
    testsupport::DialogScript script;
    // Queued before DoModal, which does not return until the dialog is closed.
    script.then([&](CDialog& d) {
      testsupport::setChecked(d, C::IDC_SHOW_INFO, c.info);
      testsupport::setChecked(d, C::IDC_SHOW_ORIENTATION, c.orientation);
      testsupport::clickButton(d, IDOK);
    });
    EXPECT_EQ(rig.dlg.DoModal(), IDOK);
    EXPECT_EQ(script.runs(), 1);
    EXPECT_EQ(script.unfinished(), 0);
    EXPECT_EQ(r.showSubjectInfo, c.info == BST_CHECKED ? 1 : 0);
    EXPECT_EQ(r.showOrientation, c.orientation == BST_CHECKED);
  }
}

TEST(DlgBioImgInfoSet, TheRenderersLayoutShownAndMovedChangesTheCornersDrawn) {
  auto image = makeImage(3, 4, 5, [](int, int, int) { return 0u; });
  image->texts28[16] = CString("Hidden A");
  auto r = makeRenderer(image.get());
  r->setShowSubjectInfo(1);
  Canvas canvas(300, 200, RGB(0, 0, 0));
  ASSERT_EQ(r->drawTextInfoX(canvas.dc.GetSafeHdc(), 0, 0, 300, 200), 1);
  ASSERT_NE(r->infoLayoutDlg, nullptr);
  C& layout = *r->infoLayoutDlg;
  // The dialog writes its switches to this renderer, so it must be set before the dialog runs.
  layout.renderer = r.get();

  // The user empties both left corners and moves the hidden item to the top right.
  testsupport::DialogScript script;
  script.then([&](CDialog& d) {
    // Entry 0 is moved until the list is empty, as the rest move up each time. The guard ends the
    // loop after 20 passes if an entry refuses to move.
    for (const auto& [list, button] : {std::pair{C::IDC_LIST_TOP_LEFT, C::IDC_MOVE_TOP_LEFT},
                                       std::pair{C::IDC_LIST_BOTTOM_LEFT, C::IDC_MOVE_BOTTOM_LEFT}})
      for (int guard = 0; guard < 20 && !testsupport::itemsOf(d, list).empty(); ++guard) {
        testsupport::chooseItem(d, list, 0);
        testsupport::clickButton(d, button);
      }
    // Chosen by text, because the entries from the left corners are now in the hidden list too and
    // the index is no longer obvious.
    testsupport::chooseItem(d, C::IDC_LIST_HIDDEN, CString("Hidden A"));
    testsupport::clickButton(d, C::IDC_MOVE_TOP_RIGHT);
    // OK copies this box to the renderer. Left unchecked, it would switch the information off and
    // nothing would be drawn afterwards.
    testsupport::setChecked(d, C::IDC_SHOW_INFO, BST_CHECKED);
    testsupport::clickButton(d, IDOK);
  });
  ASSERT_EQ(layout.DoModal(), IDOK);
  EXPECT_EQ(itemsOf(layout.listTopRight), (Items{{27, "Hidden A"}}));
  EXPECT_TRUE(layout.listTopLeft.itemTexts.IsEmpty());
  EXPECT_TRUE(layout.listBottomLeft.itemTexts.IsEmpty());

  // Drawn again: nothing on the left half, the moved item right-aligned at the top right.
  Canvas again(300, 200, RGB(0, 0, 0));
  ASSERT_EQ(r->drawTextInfoX(again.dc.GetSafeHdc(), 0, 0, 300, 200), 1);
  // leftInk also counts the right half from row 60 down: pixel (200, 100) goes there, while (200,
  // 10) goes to topRightInk. Its zero therefore covers the bottom-right corner as well.
  int leftInk = 0, topRightInk = 0;
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 300; ++x)
      if (again.dc.GetPixel(x, y) != RGB(0, 0, 0)) (x < 150 ? leftInk : (y < 60 ? topRightInk : leftInk))++;
  EXPECT_EQ(leftInk, 0);
  EXPECT_GT(topRightInk, 0);
}

TEST(DlgBioImgInfoSet, SwitchesAndApplyRepaintTheViewWhileItIsAWindow) {
  Rig rig;
  rig.open();
  C& dlg = rig.dlg;
  auto view = std::make_unique<CViewCounter>();
  dlg.viewWnd = view.get();
  // The condition is never true, so this just pumps messages for a short while and lets the view's
  // first paint pass before the counting starts.
  testsupport::pumpUntil([] { return false; }, 20);
  for (int b : {C::IDC_SHOW_INFO, C::IDC_SHOW_ORIENTATION, C::IDC_APPLY}) {
    testsupport::clickButton(dlg, b);
    EXPECT_TRUE(view->repainted()) << b;
  }
  // The view's window gone: the buttons still work and nothing is touched.
  view->DestroyWindow();
  // The C++ object is still alive and viewWnd still points to it, but it has no window handle any
  // more.
  testsupport::clickButton(dlg, C::IDC_APPLY);
  testsupport::clickButton(dlg, C::IDC_SHOW_INFO);
  // The box was checked by the click in the loop and unchecked by this second one, hence 0.
  EXPECT_EQ(rig.r->showSubjectInfo, 0);
}
