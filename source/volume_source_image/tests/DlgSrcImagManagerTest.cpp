// The source imaging manager: its list, its commands on the selected and current images, the
// swatch, and copy and paste across facades.
#include "source/volume_source_image/DlgSrcImagManager.h"

#include "source/volume_source_image/DlgSrcImg6DSelect.h"
#include "source/volume_source_image/tests/SrcImagDialogFixture.h"
#include "testsupport/ArchiveBytes.h"
#include "testsupport/MenuAnswer.h"
#include "testsupport/TestSupport.h"

#include "afxui/Menu.h"
#include "afxui/UserInput.h"

#include <gtest/gtest.h>

#include <vector>

using namespace srcimgdlgtest;
using namespace testsupport;

namespace {

// Runs the manager dialog on facades filled with small images and checks the rows, the menu
// commands, the clipboard and the colours. open() shows the dialog through its facade,
// selectOnly() sets the list selection, and commands arrive as menu ids, button clicks or row
// clicks. An added image becomes the current one, so the last added is current until a test
// changes that. The clipboard is reached through static calls and shared between managers, so
// tests that need it empty clear it first.
enum : UINT {
  IDC_HIDE_ALL = 18015,
  IDC_SHOW_ALL = 18017,
  IDC_SELECT = 18036,
  IDC_LIST = 18059,
  ID_COPY = 32772,
  ID_PASTE = 32773,
  ID_DELETE = 18130,
  ID_SHOW = 18131,
  ID_ACTIVE = 18084,
  ID_COLOR_ONE = 18126,
  ID_COLOR_ACTIVE = 18122,
  ID_SELECT_HIDE = 18138,
  ID_NORMALIZE_RANGE = 18087,
  ID_NORMALIZE_MEAN = 18092,
};

// Global, so a test sets it to 0 right before the command it measures; whatever opening and
// selecting have added is then left out.
int g_updates = 0;
int countUpdate(bool) {
  ++g_updates;
  return 1;
}

CDlgSrcImagManager& open(CFaceVolumSourceImageqv& face) {
  face.showSamManagerDlg(nullptr, nullptr, countUpdate, nullptr);
  return *face.dlgManager;
}

// Row -1 addresses every row, so the old selection is cleared first. Each row that changes also
// becomes the current image: after {0, 2} the current one is 2. An empty list leaves nothing
// selected.
void selectOnly(CListCtrl& list, const std::vector<int>& rows) {
  list.SetItemState(-1, 0, LVIS_SELECTED);
  for (int r : rows) list.SetItemState(r, LVIS_SELECTED, LVIS_SELECTED);
}

// Two equal records mean that everything the stored layout holds is equal. State outside the
// layout, such as the select3D pointer, has to be checked separately.
std::vector<BYTE> recordOf(CVolumSourcImagqv& image) {
  return storeWith([&](CArchive& ar) { return image.serializeSam3D(ar); });
}

}  // namespace

TEST(DlgSrcImagManager, ListsEveryImageWithItsModeStateAndWindows) {
  CFaceVolumSourceImageqv face;
  addImage(face, makeImage("a"));
  // The last argument is the slice count, which the row shows as "10->3" together with the current
  // slice.
  CVolumSourcImagqv* b = addImage(face, makeImage("b", 1, 1, 1, 1, 10));
  b->sliceCurrent = 3;
  b->shown = 0;
  b->actLatencyMs[0] = 10;
  b->actLatencyMs[1] = 20.5;
  b->actFreqHz[1] = 4;
  b->notes = "scan";
  addImage(face, makeImage("c"));
  CDlgSrcImagManager& d = open(face);
  EXPECT_TRUE(d.IsWindowVisible());
  ASSERT_EQ(rowsOf(d, IDC_LIST), 3);
  EXPECT_EQ(cellOf(d, IDC_LIST, 2, 1), CString("Active"));
  EXPECT_EQ(cellOf(d, IDC_LIST, 0, 1), CString("Layer"));
  EXPECT_EQ(cellOf(d, IDC_LIST, 1, 1), CString("Layer"));
  // The windows run from the lowest to the highest of the three entries: latencies 10 and 20.5
  // give "10.000->20.500", and a single frequency of 4 beside zeros gives "0.000->4.000".
  const char* const row1[] = {"b", "Layer", "Hide", "10->3", "10.000->20.500", "0.000->4.000", "scan"};
  for (int c = 0; c < 7; ++c) EXPECT_EQ(cellOf(d, IDC_LIST, 1, c), CString(row1[c])) << c;
  // Icon 0 marks a hidden image and icon 1 a shown one; only b was hidden above.
  EXPECT_EQ(d.list.GetItemImage(1), 0);
  EXPECT_EQ(d.list.GetItemImage(0), 1);
  EXPECT_EQ(b->listItemIndex, 1);
  CString caption;
  d.GetWindowText(caption);
  EXPECT_EQ(caption, CString("Active:c"));
}

TEST(DlgSrcImagManager, ShowTogglesExactlyTheSelectedImages) {
  CFaceVolumSourceImageqv face;
  CVolumSourcImagqv* images[3] = {addImage(face, makeImage("a")), addImage(face, makeImage("b")),
                                  addImage(face, makeImage("c"))};
  CDlgSrcImagManager& d = open(face);
  // Row 2 is selected last and so is current when the command hides it, which forces the facade to
  // find another current image.
  selectOnly(d.list, {0, 2});
  g_updates = 0;
  EXPECT_TRUE(afxui::input::chooseMenuCommand(d, ID_SHOW));
  EXPECT_EQ(images[0]->shown, 0);
  EXPECT_EQ(images[1]->shown, 1);
  EXPECT_EQ(images[2]->shown, 0);
  EXPECT_EQ(face.crntSamFileID, 1);  // the current image was hidden: the first shown one
  // One update for the whole command, although two images changed.
  EXPECT_EQ(g_updates, 1);
  clickButton(d, IDC_HIDE_ALL);
  EXPECT_EQ(images[1]->shown, 0);
  clickButton(d, IDC_SHOW_ALL);
  for (CVolumSourcImagqv* image : images) EXPECT_EQ(image->shown, 1);
}

TEST(DlgSrcImagManager, ClickingARowMakesItCurrentAndInSelectModeTheOnlyShownOne) {
  CFaceVolumSourceImageqv face;
  CVolumSourcImagqv* images[3] = {addImage(face, makeImage("a")), addImage(face, makeImage("b")),
                                  addImage(face, makeImage("c"))};
  CDlgSrcImagManager& d = open(face);
  clickListRow(d, IDC_LIST, 0);
  EXPECT_EQ(face.crntSamFileID, 0);
  // Outside select mode a click changes only the current image; the others stay shown.
  EXPECT_EQ(images[1]->shown, 1);
  setChecked(d, IDC_SELECT, 1);
  clickListRow(d, IDC_LIST, 1);
  EXPECT_EQ(face.crntSamFileID, 1);
  EXPECT_EQ(images[0]->shown, 0);
  EXPECT_EQ(images[1]->shown, 1);
  EXPECT_EQ(images[2]->shown, 0);
}

// The changed row chooses the image, whether it gained or lost its selection.
TEST(DlgSrcImagManager, ARowLosingItsSelectionAlsoBecomesCurrent) {
  CFaceVolumSourceImageqv face;
  CVolumSourcImagqv* images[3] = {addImage(face, makeImage("a")), addImage(face, makeImage("b")),
                                  addImage(face, makeImage("c"))};
  CDlgSrcImagManager& d = open(face);
  selectOnly(d.list, {0, 2});
  // The current image must be another one than row 0 here, or the check after the deselection
  // would prove nothing.
  ASSERT_EQ(face.crntSamFileID, 2);
  setChecked(d, IDC_SELECT, 1);
  // Row 2 is still selected, yet row 0 becomes current and, in select mode, the only one shown.
  d.list.SetItemState(0, 0, LVIS_SELECTED);
  EXPECT_EQ(face.crntSamFileID, 0);
  EXPECT_EQ(images[0]->shown, 1);
  EXPECT_EQ(images[1]->shown, 0);
  EXPECT_EQ(images[2]->shown, 0);
}

TEST(DlgSrcImagManager, SelectHideTwiceClearsEveryImageAndTheCheckMark) {
  CFaceVolumSourceImageqv face;
  CVolumSourcImagqv* a = addImage(face, makeImage("a"));
  CVolumSourcImagqv* b = addImage(face, makeImage("b"));
  CDlgSrcImagManager& d = open(face);
  ASSERT_TRUE(afxui::input::chooseMenuCommand(d, ID_SELECT_HIDE));
  EXPECT_EQ(a->hideSelectRegion, 1);
  EXPECT_EQ(b->hideSelectRegion, 1);
  // The mask picks out the check mark, so the item's other state bits do not matter.
  EXPECT_EQ(d.GetMenu()->GetMenuState(ID_SELECT_HIDE, MF_BYCOMMAND) & MF_CHECKED, MF_CHECKED);
  ASSERT_NE(face.dlg6DSelect, nullptr);  // the selector opened
  EXPECT_TRUE(face.dlg6DSelect->IsWindowVisible());
  ASSERT_TRUE(afxui::input::chooseMenuCommand(d, ID_SELECT_HIDE));
  EXPECT_EQ(a->hideSelectRegion, 0);
  EXPECT_EQ(b->hideSelectRegion, 0);
  EXPECT_EQ(d.GetMenu()->GetMenuState(ID_SELECT_HIDE, MF_BYCOMMAND) & MF_CHECKED, 0u);
}

TEST(DlgSrcImagManager, PasteInAnotherFacadeAppendsAnIndependentCopy) {
  MessageBoxRecorder boxes;
  CFaceVolumSourceImageqv source, target;
  CVolumSourcImagqv* original = addImage(source, makeImage("orig", 2, 2, 2, 2, 2));
  original->notes = "notes";
  // Taken before the copy, because the original no longer exists when the records are compared.
  const std::vector<BYTE> before = recordOf(*original);
  addImage(target, makeImage("t"));
  CDlgSrcImagManager& from = open(source);
  EXPECT_TRUE(afxui::input::chooseMenuCommand(from, ID_COPY));
  // The copied image goes away by another path before the paste.
  delete source.samFiles[0];
  // Slot, count and current index are reset with the delete, so the source facade holds no image
  // at all. The paste can then succeed only if the clipboard does not depend on the original.
  source.samFiles[0] = nullptr;
  source.totalSamFiles = 0;
  source.crntSamFileID = -1;
  CDlgSrcImagManager& to = open(target);
  EXPECT_TRUE(afxui::input::chooseMenuCommand(to, ID_PASTE));
  ASSERT_EQ(target.totalSamFiles, 2);
  // The copy is appended behind "t" and becomes current.
  EXPECT_EQ(target.crntSamFileID, 1);
  CVolumSourcImagqv* pasted = target.samFiles[1];
  ASSERT_NE(pasted, nullptr);
  EXPECT_EQ(pasted->samName, CString("orig"));
  // The pasted image has to use the box of the facade it now belongs to, not that of its source.
  EXPECT_EQ(pasted->select3D, &target.selectBox);
  EXPECT_EQ(recordOf(*pasted), before);  // a paste equals a round trip of the record
  EXPECT_EQ(rowsOf(to, IDC_LIST), 2);
  EXPECT_EQ(boxes.count(), 0u);
}

TEST(DlgSrcImagManager, PasteIsOfferedOnlyAfterACopyAndNotAfterADelete) {
  CFaceVolumSourceImageqv face;
  addImage(face, makeImage("a"));
  CDlgSrcImagManager& d = open(face);
  // The clipboard outlives a test, so an earlier copy could otherwise make Paste available here.
  CDlgSrcImagManager::clearClipboard();
  // chooseMenuCommand gives false for a command the menu does not offer at that moment.
  EXPECT_FALSE(afxui::input::chooseMenuCommand(d, ID_PASTE));
  EXPECT_TRUE(afxui::input::chooseMenuCommand(d, ID_COPY));
  EXPECT_EQ(CDlgSrcImagManager::clipboardHoldsImage(), 1);
  selectOnly(d.list, {0});
  // Deleting also empties the clipboard, which takes Paste away again.
  EXPECT_TRUE(afxui::input::chooseMenuCommand(d, ID_DELETE));
  EXPECT_EQ(CDlgSrcImagManager::clipboardHoldsImage(), 0);
  EXPECT_FALSE(afxui::input::chooseMenuCommand(d, ID_PASTE));
  // Copy needs a current image.
  CFaceVolumSourceImageqv empty;
  CDlgSrcImagManager& none = open(empty);
  EXPECT_FALSE(afxui::input::chooseMenuCommand(none, ID_COPY));
}

// The clipboard is shared: a manager already open offers Paste as soon as another one copies,
// and stops offering it when another one deletes, without a refresh of its own.
TEST(DlgSrcImagManager, PasteFollowsTheSharedClipboardWhenTheMenuOpens) {
  CFaceVolumSourceImageqv source, target;
  addImage(source, makeImage("a"));
  addImage(target, makeImage("b"));
  CDlgSrcImagManager::clearClipboard();
  // Opened before anything is copied, so a Paste state fixed at opening would be out of date by
  // the time of the paste.
  CDlgSrcImagManager& to = open(target);
  CDlgSrcImagManager& from = open(source);
  EXPECT_TRUE(afxui::input::chooseMenuCommand(from, ID_COPY));
  EXPECT_TRUE(afxui::input::chooseMenuCommand(to, ID_PASTE));
  EXPECT_EQ(target.totalSamFiles, 2);
  // Delete works on the selected rows, so the source's only row is selected first.
  selectOnly(from.list, {0});
  EXPECT_TRUE(afxui::input::chooseMenuCommand(from, ID_DELETE));
  EXPECT_FALSE(afxui::input::chooseMenuCommand(to, ID_PASTE));
  // The delete in the source and the refused paste leave the target's two images alone.
  EXPECT_EQ(target.totalSamFiles, 2);
}

TEST(DlgSrcImagManager, ThePasteOfAFullFacadeIsRefused) {
  MessageBoxRecorder boxes;
  CFaceVolumSourceImageqv face;
  // 99 images fill the facade; single-voxel images keep the test small.
  for (int i = 0; i < 99; ++i) addImage(face, makeImage("x", 1, 1, 1));
  CDlgSrcImagManager& d = open(face);
  EXPECT_TRUE(afxui::input::chooseMenuCommand(d, ID_COPY));
  // The command is still offered and runs: the refusal comes as a message, and the count stays at
  // 99.
  EXPECT_TRUE(afxui::input::chooseMenuCommand(d, ID_PASTE));
  EXPECT_EQ(face.totalSamFiles, 99);
  EXPECT_EQ(boxes.last(),
            CString("This is no space for new Source Imaging Images, please delete one and try again!"));
}

TEST(DlgSrcImagManager, TheSwatchShowsTheColourScheme) {
  CVolumSourcImagqv image;
  image.colorOne = 0x112233;
  image.colorActive = 0x0000FF;
  image.colorSuppressive = 0xFF0000;
  // Bands are whole pixels of a height of 25. Two bands get 25 / 2 = 12, and the second runs on to
  // 25. Six bands get 25 / 6 = 4 each and end at 24. Colours keep red in the low byte, so 0x0000FF
  // is red and 0xFF0000 is blue.
  struct Case {
    int mode;
    std::vector<SrcImagSwatchBand> bands;
  } cases[] = {
      {0, {{0, 25, 0x112233}}},
      {1, {{0, 12, 0x0000FF}, {12, 25, 0xFF0000}}},
      {4, {{0, 4, 0x000000}, {4, 8, 0xFF0000}, {8, 12, 0x00FF00}, {12, 16, 0x0000FF}, {16, 20, 0xFF00FF},
           {20, 24, 0x00FFFF}}},
  };
  for (const Case& c : cases) {
    image.colorMode = c.mode;
    const std::vector<SrcImagSwatchBand> bands = CDlgSrcImagManager::swatchBandsOf(image, 25);
    ASSERT_EQ(bands.size(), c.bands.size()) << c.mode;
    // The sizes were asserted equal above, so one index is valid in both lists.
    for (size_t i = 0; i < bands.size(); ++i) {
      EXPECT_EQ(bands[i].top, c.bands[i].top) << c.mode << " " << i;
      EXPECT_EQ(bands[i].bottom, c.bands[i].bottom) << c.mode << " " << i;
      EXPECT_EQ(bands[i].color, c.bands[i].color) << c.mode << " " << i;
    }
  }
  CFaceVolumSourceImageqv face;
  // The mode is set before the dialog opens, so the bands are there from opening, without a
  // command.
  addImage(face, makeImage("a"))->colorMode = 4;
  EXPECT_EQ(open(face).swatchBands.size(), 6u);
}

TEST(DlgSrcImagManager, NormalisingKeepsTheNames) {
  CFaceVolumSourceImageqv face;
  CVolumSourcImagqv* a = addImage(face, makeImage("first"));
  CVolumSourcImagqv* b = addImage(face, makeImage("second"));
  CDlgSrcImagManager& d = open(face);
  for (UINT command : {ID_NORMALIZE_RANGE, ID_NORMALIZE_MEAN}) {
    // Cleared in each round, so that each of the two commands has to set it itself.
    face.normalised = 0;
    EXPECT_TRUE(afxui::input::chooseMenuCommand(d, command));
    EXPECT_EQ(face.normalised, 1);
    EXPECT_EQ(a->samName, CString("first"));
    EXPECT_EQ(b->samName, CString("second"));
    // The list has to show the kept name too, not just the image.
    EXPECT_EQ(cellOf(d, IDC_LIST, 1, 0), CString("second"));
  }
}

TEST(DlgSrcImagManager, ColoursGoToTheSelectedImagesOrTheCurrentOne) {
  CFaceVolumSourceImageqv face;
  CVolumSourcImagqv* a = addImage(face, makeImage("a"));
  CVolumSourcImagqv* b = addImage(face, makeImage("b"));
  a->colorOne = 0x010101;
  b->colorOne = 0x020202;
  CDlgSrcImagManager& d = open(face);
  // With no row selected the command falls back to the current image, b, which was added last.
  selectOnly(d.list, {});
  {
    // The script lives only in this block, so the colours it records stay apart from those of the
    // second part.
    ColorDialogScript colours;
    colours.choose(0x00ABCDEF);
    EXPECT_TRUE(afxui::input::chooseMenuCommand(d, ID_COLOR_ONE));
    ASSERT_EQ(colours.initialColors().size(), 1u);
    // The dialog starts from the image's present colour, which also shows that b was chosen and
    // not a.
    EXPECT_EQ(colours.initialColors()[0], 0x020202u);
  }
  EXPECT_EQ(b->colorOne, 0x00ABCDEF);
  EXPECT_EQ(a->colorOne, 0x010101);
  selectOnly(d.list, {0, 1});
  {
    ColorDialogScript colours;
    // One dialog opens for each selected image, in row order: the first answer goes to a, and the
    // cancel goes to b.
    colours.choose(0x0000AA);
    colours.cancel();
    EXPECT_TRUE(afxui::input::chooseMenuCommand(d, ID_COLOR_ACTIVE));
  }
  EXPECT_EQ(a->colorActive, 0x0000AA);
  EXPECT_EQ(b->colorActive, 0x0000FF);  // cancelled: unchanged
}

TEST(DlgSrcImagManager, TheContextMenuChecksShowWithACurrentImage) {
  CFaceVolumSourceImageqv face;
  addImage(face, makeImage("a"));
  CDlgSrcImagManager& d = open(face);
  // Must exist before the message is sent, because the menu opens and is answered while
  // SendMessage is running. The answer 0 chooses no command.
  MenuAnswer answer(0);
  // WM_CONTEXTMENU carries the clicked window in the first parameter and the screen position in
  // the second.
  d.SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(d.list.GetSafeHwnd()), MAKELPARAM(20, 30));
  ASSERT_EQ(answer.shown.size(), 1u);
  bool found = false;
  for (const afxui::PopupMenuEntry& e : answer.shown[0].entries) {
    if (e.id == ID_SHOW) {
      found = true;
      EXPECT_TRUE(e.checked);
    }
  }
  // Without this check a menu that lacks the Show entry would pass, as the loop would have nothing
  // to test.
  EXPECT_TRUE(found);
}
