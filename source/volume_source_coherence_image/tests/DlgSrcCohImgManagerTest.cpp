/*
 * Drives the image manager window of a coherence image set through its list, buttons, menu
 * commands and popup, then checks the images, the list cells and the number of viewer updates.
 * Most tests follow one path: networkImage builds an image with known values, add hands it to the
 * set, open shows the window, and a simulated user action is followed by checks on the set and the
 * window. The set owns the window and hands out the same one at each opening, so a window
 * reference must not outlive its set. The update count is shared by all tests, so a test resets it
 * just before the action it measures.
 */
#include "source/volume_source_coherence_image/DlgSrcCohImgManager.h"

#include "source/volume_source_coherence_image/FaceVolumSourceCoherenceImage.h"
#include "source/volume_source_coherence_image/VolumSourcCoherencImag.h"
#include "testsupport/MenuAnswer.h"
#include "testsupport/TestSupport.h"

#include "afxui/Menu.h"
#include "afxui/UserInput.h"

#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

using namespace testsupport;

namespace {

using Set = CFaceVolumSourceCoherenceImageqv;
using Image = CVolumSourcCoherencImagqv;

// These numbers must equal the ids that the window and its resources use, because controls and
// commands are found by number. IDC_NAME, IDC_SPACE_X and IDC_SPACE_Y are used on the "Editor"
// dialog, not on the manager.
enum : UINT {
  IDC_HIDE_ALL = 18501, IDC_SHOW_ALL = 18502, IDC_GRAPH_DATA = 18503, IDC_APPLY = 18511, IDC_ALL = 18514,
  IDC_SELECT = 18515, IDC_LIST = 18522, IDC_NAME = 18519, IDC_SPACE_X = 18520, IDC_SPACE_Y = 18521,
  ID_EXIT = 18568, ID_CHANGE_NAME = 18538, ID_DELETE = 18576, ID_SOURCE_NOTE = 18551, ID_COMPUTE_INFO = 18549,
  ID_GRAPH_THRESHOLD = 32778, ID_SHOW = 18577, ID_ACTIVE = 18540, ID_SELECT_HIDE = 18581,
  ID_TIME_AVERAGE = 32774, ID_TIME_BEST = 32775, ID_ZERO_DIAGONAL = 32777, ID_GROUP_NETWORK = 32781,
  ID_COLOUR_ACTIVE = 18570, ID_COLOUR_ONE = 18572, ID_THIN = 18575, ID_NORMALIZE_RANGE = 18542,
  ID_ENHANCE_THICK = 18574,
};

int g_updates = 0;
// Besides counting, this checks that each update it receives comes with erase set to false.
int countUpdate(bool erase) {
  EXPECT_FALSE(erase);
  return ++g_updates;
}
int secondCallback(int) { return 0; }

// An image of t slices over a w x h x d grid, value [s][n][m] = s * 100 + n * 10 + m.
Image* networkImage(const char* name, int64_t t = 1, int64_t w = 2, int64_t h = 1, int64_t d = 1) {
  auto* image = new Image;
  // checkInit allocates the matrices that are filled below, so it has to run first.
  EXPECT_NE(image->checkInit(t, w, h, d, false), nullptr);
  const int64_t n = w * h * d;
  // Slice, row and column can be read back from a value: [3][1][0] holds 310. This works while a
  // slice has at most 10 sources.
  for (int64_t s = 0; s < t; ++s)
    for (int64_t a = 0; a < n; ++a)
      for (int64_t b = 0; b < n; ++b) image->netTimVxlData[s][a][b] = s * 100.0 + a * 10.0 + b;
  image->samName = name;
  return image;
}

// The image comes from new and the set takes it over, so the caller must not delete it. The
// returned pointer is good until the set drops the image.
Image* add(Set& set, Image* image) {
  EXPECT_GT(set.addSam3Dqv(image, false), 0);
  return image;
}

CDlgSrcCohImgManager& open(Set& set, int (*update)(bool) = countUpdate) {
  // showSamManagerDlg returns null even when it succeeds, so the window has to be fetched with
  // getSamManager.
  EXPECT_EQ(set.showSamManagerDlg(nullptr, nullptr, update, nullptr), nullptr);
  EXPECT_NE(set.getSamManager(), nullptr);
  return *set.getSamManager();
}

void selectOnly(CListCtrl& list, const std::vector<int>& rows) {
  // Row -1 addresses every row in a list control, so the old selection is cleared first. An empty
  // list of rows therefore leaves nothing selected.
  list.SetItemState(-1, 0, LVIS_SELECTED);
  for (int r : rows) list.SetItemState(r, LVIS_SELECTED, LVIS_SELECTED);
}

CString captionOf(CWnd& w) {
  CString text;
  w.GetWindowText(text);
  return text;
}

std::vector<int> shownOf(const Set& set) {
  std::vector<int> shown;
  // Each slot is dereferenced, so this must not be used on a set that has an empty slot.
  for (int i = 0; i < set.totalSamFiles; ++i) shown.push_back(set.samFiles[i]->samShown);
  return shown;
}

// True when the image type has compressTime_average. The check is made at compile time, so the
// test of the time commands can leave out the results that need it.
template <class I>
constexpr bool kHasTimeOps = requires(I& i) { i.compressTime_average(); };

// Sends the command straight to the window without looking it up in a menu, which also reaches
// commands that the menu bar does not offer.
void command(CWnd& w, UINT id) { w.SendMessage(WM_COMMAND, id, 0); }

int countOf(const CString& text, const CString& part) {
  int n = 0;
  // The search goes on one character after each hit, so overlapping hits are counted as well.
  for (int at = text.Find(part); at >= 0; at = text.Find(part, at + 1)) ++n;
  return n;
}

}  // namespace

TEST(DlgSrcCohImgManager, ListsEveryImageWithItsModeStateAndWindows) {
  MessageBoxRecorder boxes;
  Set set;
  add(set, networkImage("a"));
  // The second image gets distinct values for each column, while the third, added last, is the
  // current one. The row of b can thus show "Layer" and "Hide" next to "Active" and "Show" in the
  // others.
  Image* b = add(set, networkImage("b", 3));
  b->timeSliceID = 2;
  b->samShown = 0;
  b->origRanges[2][0] = 99;  // the first latency window is not listed
  b->origRanges[3][0] = 10;
  // The latency column comes from origRanges[3] and the frequency column from origRanges[4]. Only
  // the upper frequency is set, so its lower end shows as 0.000.
  b->origRanges[3][1] = 20.5;
  b->origRanges[4][1] = 4;
  b->note = "scan";
  add(set, networkImage("c"));
  CDlgSrcCohImgManager& d = open(set);
  EXPECT_TRUE(d.IsWindowVisible());
  const std::vector<CString> headings = afxui::input::columnHeadings(d, IDC_LIST);
  EXPECT_EQ(headings, (std::vector<CString>{"Name", "Mode", "State", "Frame", "Latency (ms)", "Frequency(Hz)", "Notes"}));
  ASSERT_EQ(rowsOf(d, IDC_LIST), 3);
  // The frame cell is the slice total followed by the current index, so 3 slices at index 2 give
  // "3->2".
  const char* const row1[] = {"b", "Layer", "Hide", "3->2", "10.000->20.500", "0.000->4.000", "scan"};
  for (int c = 0; c < 7; ++c) EXPECT_EQ(cellOf(d, IDC_LIST, 1, c), CString(row1[c])) << c;
  EXPECT_EQ(cellOf(d, IDC_LIST, 2, 1), CString("Active"));
  EXPECT_EQ(cellOf(d, IDC_LIST, 0, 2), CString("Show"));
  // The row's picture follows the shown state: 1 for a shown image, 0 for a hidden one.
  EXPECT_EQ(d.list.GetItemImage(0), 1);
  EXPECT_EQ(d.list.GetItemImage(1), 0);
  EXPECT_EQ(b->listItemID, 1);
  EXPECT_EQ(captionOf(d), CString("Active:c"));
  EXPECT_EQ(d.captionText, CString("Active:c"));
  EXPECT_EQ(checkOf(d, IDC_ALL), 1);
  EXPECT_EQ(boxes.count(), 0u);
}

TEST(DlgSrcCohImgManager, TheSetKeepsOneWindowWithTheCallbacksAndEndsIt) {
  // The handle is kept outside the block, because the window object is gone once the set has been
  // destroyed and only the handle can still be asked about.
  HWND handle = nullptr;
  {
    Set set;
    add(set, networkImage("a"));
    CWnd parent;
    EXPECT_EQ(set.showSamManagerDlg(&parent, nullptr, countUpdate, secondCallback), nullptr);
    CDlgSrcCohImgManager* d = set.getSamManager();
    ASSERT_NE(d, nullptr);
    handle = d->GetSafeHwnd();
    EXPECT_EQ(d->set, &set);
    EXPECT_EQ(d->parentWindow, &parent);
    EXPECT_EQ(d->updateViewers, &countUpdate);
    EXPECT_EQ(d->secondCallback, &secondCallback);
    ASSERT_TRUE(afxui::input::closeBox(*d));  // closing only hides
    EXPECT_FALSE(d->IsWindowVisible());
    // Opening again with null arguments shows the same window and must not wipe the callbacks
    // given at the first opening.
    set.showSamManagerDlg(nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(set.getSamManager(), d);
    EXPECT_TRUE(d->IsWindowVisible());
    EXPECT_EQ(d->updateViewers, &countUpdate);  // kept when none is given
    EXPECT_EQ(d->secondCallback, &secondCallback);
    ASSERT_TRUE(afxui::input::chooseMenuCommand(*d, ID_EXIT));
    EXPECT_FALSE(d->IsWindowVisible());
  }
  EXPECT_FALSE(IsWindow(handle));
  // A window made without a callback takes the set's.
  Set set;
  set.setCbfUpdateViewers(countUpdate);
  EXPECT_EQ(open(set, nullptr).updateViewers, &countUpdate);
}

TEST(DlgSrcCohImgManager, ChoosingARowMakesItCurrentAndInSelectModeTheOnlyShownOne) {
  Set set;
  for (const char* name : {"a", "b", "c"}) add(set, networkImage(name));
  set.samFiles[2]->samShown = 0;
  CDlgSrcCohImgManager& d = open(set);
  g_updates = 0;
  clickListRow(d, IDC_LIST, 0);
  EXPECT_EQ(set.crntSamFileID, 0);
  // Outside select mode a click on a row changes the current image and leaves the shown flags
  // alone.
  EXPECT_EQ(shownOf(set), (std::vector<int>{1, 1, 0}));
  EXPECT_EQ(g_updates, 1);
  // The set has already moved to image 0, but the list still marks row 2 until the next refresh.
  // Read the current image from the set, not from the cells.
  EXPECT_EQ(cellOf(d, IDC_LIST, 2, 1), CString("Active"));  // no refresh on a row change
  setChecked(d, IDC_SELECT, 1);
  EXPECT_EQ(d.selectMode, 1);
  // Image 2 was hidden, so in select mode the click has to show it as well as hide the two others.
  clickListRow(d, IDC_LIST, 2);
  EXPECT_EQ(set.crntSamFileID, 2);
  EXPECT_EQ(shownOf(set), (std::vector<int>{0, 0, 1}));
  EXPECT_EQ(g_updates, 2);
}

TEST(DlgSrcCohImgManager, ShowTogglesTheSelectedImagesAndKeepsAShownOneCurrent) {
  Set set;
  for (const char* name : {"a", "b", "c"}) add(set, networkImage(name));
  set.samFiles[0]->samShown = 0;
  CDlgSrcCohImgManager& d = open(set);
  // The current image (c) hidden: the first still shown one (b) becomes current.
  selectOnly(d.list, {2});
  g_updates = 0;
  ASSERT_TRUE(afxui::input::chooseMenuCommand(d, ID_SHOW));
  EXPECT_EQ(shownOf(set), (std::vector<int>{0, 1, 0}));
  EXPECT_EQ(set.crntSamFileID, 1);
  EXPECT_EQ(g_updates, 1);
  EXPECT_EQ(cellOf(d, IDC_LIST, 1, 1), CString("Active"));
  // A hidden image shown becomes current.
  selectOnly(d.list, {0});
  ASSERT_TRUE(afxui::input::chooseMenuCommand(d, ID_SHOW));
  EXPECT_EQ(shownOf(set), (std::vector<int>{1, 1, 0}));
  EXPECT_EQ(set.crntSamFileID, 0);
  clickButton(d, IDC_HIDE_ALL);
  EXPECT_EQ(shownOf(set), (std::vector<int>{0, 0, 0}));
  clickButton(d, IDC_SHOW_ALL);
  EXPECT_EQ(shownOf(set), (std::vector<int>{1, 1, 1}));
  EXPECT_EQ(cellOf(d, IDC_LIST, 2, 2), CString("Show"));
  // Active: the last selected wins.
  selectOnly(d.list, {1, 2});
  ASSERT_TRUE(afxui::input::chooseMenuCommand(d, ID_ACTIVE));
  EXPECT_EQ(set.crntSamFileID, 2);
}

TEST(DlgSrcCohImgManager, DeleteTakesOnlyTheImageOfTheFirstSelectedRow) {
  Set set;
  for (const char* name : {"a", "b", "c"}) add(set, networkImage(name));
  CDlgSrcCohImgManager& d = open(set);
  // Both b and c are selected, but c must survive: one Delete command removes one image.
  selectOnly(d.list, {1, 2});
  g_updates = 0;
  ASSERT_TRUE(afxui::input::chooseMenuCommand(d, ID_DELETE));
  ASSERT_EQ(set.totalSamFiles, 2);
  EXPECT_EQ(set.samFiles[0]->samName, CString("a"));
  EXPECT_EQ(set.samFiles[1]->samName, CString("c"));
  EXPECT_EQ(rowsOf(d, IDC_LIST), 2);
  EXPECT_EQ(g_updates, 1);
  // With no row selected Delete leaves the set alone and does not fall back to the current image.
  selectOnly(d.list, {});
  ASSERT_TRUE(afxui::input::chooseMenuCommand(d, ID_DELETE));
  EXPECT_EQ(set.totalSamFiles, 2);
}

// The editor offers one spacing: a rename alone keeps each axis's step; a new X value becomes
// every axis's step.
TEST(DlgSrcCohImgManager, ChangeNameRenamesAndSetsTheSpacingOnlyWhenXChanges) {
  // A null spaceX means that the spacing field is left as it was. The steps start as 2, 3 and 4,
  // all different, so a rename that copied the X step to the other axes would show. With a new X
  // of 5 the steps 3 and 4 become 5 too.
  struct Case {
    const char* what;
    const char* spaceX;
    int button;
    const char* name;
    double steps[3];
  } cases[] = {
      {"rename", nullptr, IDOK, "renamed", {2, 3, 4}},
      {"new spacing", "5", IDOK, "renamed", {5, 5, 5}},
      {"cancel", "5", IDCANCEL, "a", {2, 3, 4}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Set set;
    Image* image = add(set, networkImage("a"));
    image->samStep[0] = 2, image->samStep[1] = 3, image->samStep[2] = 4;
    CDlgSrcCohImgManager& d = open(set);
    DialogScript script;
    // The answers have to be queued before the command is chosen, because the editor is modal and
    // the command does not return until the editor is closed.
    script.then([&](CDialog& e) {
      EXPECT_EQ(textOf(e, IDC_NAME), CString("a"));
      EXPECT_EQ(textOf(e, IDC_SPACE_X), CString("2"));
      EXPECT_EQ(textOf(e, IDC_SPACE_Y), CString("3"));
      typeInto(e, IDC_NAME, "renamed");
      if (c.spaceX) typeInto(e, IDC_SPACE_X, c.spaceX);
      clickButton(e, c.button);
    });
    ASSERT_TRUE(afxui::input::chooseMenuCommand(d, ID_CHANGE_NAME));
    EXPECT_EQ(script.captions(), (std::vector<CString>{"Editor"}));
    EXPECT_EQ(image->samName, CString(c.name));
    for (int a = 0; a < 3; ++a) EXPECT_EQ(image->samStep[a], c.steps[a]) << a;
    EXPECT_EQ(cellOf(d, IDC_LIST, 0, 0), CString(c.name));
  }
}

TEST(DlgSrcCohImgManager, GraphDataAppendsTheMeasuresAndTheThresholdLineWhenItIsOn) {
  MessageBoxRecorder boxes;
  Set set;
  Image* image = add(set, networkImage("net", 1, 3, 1, 1));
  image->netThreshold[0] = 0.25;
  CDlgSrcCohImgManager& d = open(set);
  // The result window is reached through a static function and is shared between managers, so the
  // test empties it before use and again at the end.
  CRichInfoqv& results = CDlgSrcCohImgManager::graphResultWindow();
  results.cleanInfo();
  g_updates = 0;
  clickButton(d, IDC_GRAPH_DATA);
  const CString measures = image->getGraphTheoryVvalueEpathDnc(1, 0, 1);
  // The first argument of the measure call is 1 while the threshold option is on, which is how the
  // window starts. In that state a threshold line follows the measures.
  EXPECT_EQ(results.getInfo(), measures + "Threshold:0.250000 \n");
  EXPECT_EQ(g_updates, 1);
  // Choosing the command switches the option off. The next click calls the measures with 0 and
  // adds no threshold line, so the whole text still holds just one.
  ASSERT_TRUE(afxui::input::chooseMenuCommand(d, ID_GRAPH_THRESHOLD));
  clickButton(d, IDC_GRAPH_DATA);
  EXPECT_EQ(results.getInfo(), measures + "Threshold:0.250000 \n" + image->getGraphTheoryVvalueEpathDnc(0, 0, 1));
  EXPECT_EQ(countOf(results.getInfo(), "Threshold:"), 1);
  EXPECT_EQ(boxes.count(), 0u);
  results.cleanInfo();
}

TEST(DlgSrcCohImgManager, NotesAndComputingInformationGoToTheResultWindow) {
  Set set;
  Image* image = add(set, networkImage("net"));
  image->note = "the note";
  image->computeInfo = "how it was computed";
  CDlgSrcCohImgManager& d = open(set);
  ASSERT_TRUE(afxui::input::chooseMenuCommand(d, ID_SOURCE_NOTE));
  EXPECT_EQ(d.resultInfo.getInfo(), CString("the note"));
  ASSERT_TRUE(afxui::input::chooseMenuCommand(d, ID_COMPUTE_INFO));
  // The second text follows the first directly: the window is neither emptied nor given a
  // separator in between.
  EXPECT_EQ(d.resultInfo.getInfo(), CString("the notehow it was computed"));
  EXPECT_EQ(d.secondResultInfo.window(), nullptr);
}

TEST(DlgSrcCohImgManager, SelectHideSetsOrClearsEveryImageAndTheCheckMark) {
  Set set;
  Image* a = add(set, networkImage("a"));
  Image* b = add(set, networkImage("b"));
  CDlgSrcCohImgManager& d = open(set);
  g_updates = 0;
  // The same command first sets the flag to 1 on both images and then back to 0. No row is
  // selected, so the command is not tied to the selection.
  for (int expected : {1, 0}) {
    ASSERT_TRUE(afxui::input::chooseMenuCommand(d, ID_SELECT_HIDE));
    EXPECT_EQ(a->hideSelectRegion, expected);
    EXPECT_EQ(b->hideSelectRegion, expected);
    EXPECT_EQ(d.GetMenu()->GetMenuState(ID_SELECT_HIDE, MF_BYCOMMAND) & MF_CHECKED, expected ? MF_CHECKED : 0u);
  }
  // These flags change without any viewer update, unlike the show and delete commands.
  EXPECT_EQ(g_updates, 0);
}

// The time and diagonal operations run on the current image only.
TEST(DlgSrcCohImgManager, TimeAndDiagonalCommandsWorkOnTheCurrentImage) {
  Set set;
  Image* other = add(set, networkImage("other", 4));
  // The image added last is the current one, so "other" must come through all three commands
  // unchanged.
  Image* image = add(set, networkImage("current", 4));
  CDlgSrcCohImgManager& d = open(set);
  g_updates = 0;
  ASSERT_TRUE(afxui::input::chooseMenuCommand(d, ID_TIME_AVERAGE));
  EXPECT_EQ(g_updates, 1);
  // The averaged values are checked only if the image type offers the operation. The update count
  // above is expected in either case.
  if constexpr (kHasTimeOps<Image>) {
    EXPECT_EQ(image->timeSliceTotal, 1);
    EXPECT_EQ(image->netTimVxlData[0][1][0], 160.0);  // (10 + 110 + 210 + 310) / 4
    EXPECT_EQ(cellOf(d, IDC_LIST, 1, 3), CString("1->0"));
  }
  EXPECT_EQ(other->timeSliceTotal, 4);
  ASSERT_TRUE(afxui::input::chooseMenuCommand(d, ID_TIME_BEST));
  ASSERT_TRUE(afxui::input::chooseMenuCommand(d, ID_ZERO_DIAGONAL));
  EXPECT_EQ(g_updates, 3);
  EXPECT_EQ(other->timeSliceTotal, 4);
  // The diagonal of the other image still holds 1 * 10 + 1 = 11 in slice 0 and 311 in slice 3, so
  // neither the averaging nor the zeroing reached it.
  EXPECT_EQ(other->netTimVxlData[0][1][1], 11.0);
  EXPECT_EQ(other->netTimVxlData[3][1][1], 311.0);
}

TEST(DlgSrcCohImgManager, GroupNetworkAppendsTheSummaryImagesAndListsThem) {
  MessageBoxRecorder boxes;
  Set set;
  add(set, networkImage("a"));
  add(set, networkImage("b"));
  CDlgSrcCohImgManager& d = open(set);
  g_updates = 0;
  ASSERT_TRUE(afxui::input::chooseMenuCommand(d, ID_GROUP_NETWORK));
  EXPECT_EQ(g_updates, 1);
  // Two source images plus four summary images make six, and the rows must follow the order of the
  // slots.
  ASSERT_EQ(set.totalSamFiles, 6);
  ASSERT_EQ(rowsOf(d, IDC_LIST), 6);
  for (int r = 0; r < 6; ++r) EXPECT_EQ(cellOf(d, IDC_LIST, r, 0), set.samFiles[r]->samName) << r;
  EXPECT_EQ(boxes.count(), 0u) << boxes.last();
}

TEST(DlgSrcCohImgManager, RightClickShowsThePopupWithShowCheckedForACurrentImage) {
  for (bool withImage : {true, false}) {
    SCOPED_TRACE(withImage);
    Set set;
    if (withImage) add(set, networkImage("a"));
    CDlgSrcCohImgManager& d = open(set);
    // The object answers in place of the real popup, which would otherwise wait for a user. An
    // answer of 0 chooses nothing, so this part checks only what was offered.
    MenuAnswer answer(0);
    // WM_CONTEXTMENU carries the clicked window in wParam and the screen position in lParam. The
    // popup has to open at that same point.
    d.SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(d.list.GetSafeHwnd()), MAKELPARAM(20, 30));
    ASSERT_EQ(answer.shown.size(), 1u);
    EXPECT_EQ(answer.shown[0].point, CPoint(20, 30));
    std::vector<UINT> ids;
    for (const afxui::PopupMenuEntry& e : answer.shown[0].entries) ids.push_back(e.id);
    // An id of 0 marks a separator line between the groups.
    EXPECT_EQ(ids, (std::vector<UINT>{ID_DELETE, 0, ID_SHOW, ID_ACTIVE, ID_SELECT_HIDE, 0, ID_CHANGE_NAME}));
    EXPECT_EQ(answer.entry(ID_SHOW)->checked, withImage);
  }
  Set set;
  add(set, networkImage("a"));
  add(set, networkImage("b"));
  CDlgSrcCohImgManager& d = open(set);
  selectOnly(d.list, {0});
  // This time the answer is Delete, and the chosen command must really run. It takes image a of
  // the selected row, although b is the current image.
  MenuAnswer answer(ID_DELETE);
  d.SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(d.list.GetSafeHwnd()), MAKELPARAM(20, 30));
  ASSERT_EQ(set.totalSamFiles, 1);
  EXPECT_EQ(set.samFiles[0]->samName, CString("b"));
}

TEST(DlgSrcCohImgManager, ResizingKeepsTheListTenPixelsInside) {
  Set set;
  CDlgSrcCohImgManager& d = open(set);
  CRect before;
  d.list.GetWindowRect(&before);
  // GetWindowRect gives screen coordinates, so both rectangles are turned into client coordinates
  // before they are compared.
  d.ScreenToClient(&before);
  resizeClient(d, 500, 300);
  CRect after;
  d.list.GetWindowRect(&after);
  d.ScreenToClient(&after);
  EXPECT_EQ(after.TopLeft(), before.TopLeft());
  // The client area is 500 x 300, and 10 less on each side gives 490 and 290. The top left corner
  // stays, so the list grows or shrinks with the window.
  EXPECT_EQ(after.BottomRight(), CPoint(490, 290));
}

TEST(DlgSrcCohImgManager, TheStripShowsTheCurrentImagesColours) {
  Image image;
  image.colorBasic = RGB(1, 2, 3);
  image.colorActive = RGB(200, 0, 0);
  image.colorSuppress = RGB(0, 0, 200);
  // Mode 0 gives one band over the whole height in the basic colour.
  image.colorMode = 0;
  auto bands = CDlgSrcCohImgManager::stripBandsOf(image, 20);
  ASSERT_EQ(bands.size(), 1u);
  EXPECT_EQ(bands[0].bottom, 20);
  EXPECT_EQ(bands[0].color, RGB(1, 2, 3));
  image.colorMode = 1;
  // The odd height shows the rounding: 21 / 2 is 10, so the first band ends at 10 and the second
  // starts there, with no gap between them.
  bands = CDlgSrcCohImgManager::stripBandsOf(image, 21);
  ASSERT_EQ(bands.size(), 2u);
  EXPECT_EQ(bands[0].bottom, 10);
  EXPECT_EQ(bands[0].color, RGB(200, 0, 0));
  EXPECT_EQ(bands[1].top, 10);
  EXPECT_EQ(bands[1].color, RGB(0, 0, 200));
  image.colorMode = 3;
  bands = CDlgSrcCohImgManager::stripBandsOf(image, 20);
  const COLORREF colours[] = {RGB(0, 0, 0),   RGB(0, 0, 255),   RGB(0, 255, 0),
                              RGB(255, 0, 0), RGB(255, 0, 255), RGB(255, 255, 0)};
  ASSERT_EQ(bands.size(), 6u);
  for (int k = 0; k < 6; ++k) {
    // The top is multiplied before it is divided, which gives 0, 3, 6, 10, 13 and 16 for a height
    // of 20. Each band is 20 / 6 = 3 high, so row 9 lies between two bands. Dividing first would
    // put the fourth band at 9.
    EXPECT_EQ(bands[k].top, 20 * k / 6) << k;
    EXPECT_EQ(bands[k].bottom - bands[k].top, 3) << k;
    EXPECT_EQ(bands[k].color, colours[k]) << k;
  }
  // The window paints the strip of its current image at each refresh.
  Set set;
  Image* shown = add(set, networkImage("a"));
  shown->colorMode = 0;
  shown->colorBasic = RGB(9, 8, 7);
  CDlgSrcCohImgManager& d = open(set);
  ASSERT_EQ(d.stripBands.size(), 1u);
  EXPECT_EQ(d.stripBands[0].color, RGB(9, 8, 7));
}

TEST(DlgSrcCohImgManager, AnEmptySetSaysNoFileAndCommandsOnlyRefresh) {
  MessageBoxRecorder boxes;
  Set set;
  CDlgSrcCohImgManager& d = open(set);
  EXPECT_EQ(d.captionText, CString("No File"));
  // The window's own title is kept when there is no image; "No File" appears only in captionText.
  EXPECT_EQ(captionOf(d), CString("Source Coherence Image Manager"));
  g_updates = 0;
  // Each command looks for a current or selected image and must cope with finding none. No message
  // box, image, row or result window may come of it.
  for (UINT id : {ID_CHANGE_NAME, ID_DELETE, ID_SOURCE_NOTE, ID_COMPUTE_INFO, ID_SHOW, ID_ACTIVE, ID_SELECT_HIDE,
                  ID_TIME_AVERAGE, ID_TIME_BEST, ID_ZERO_DIAGONAL, ID_GROUP_NETWORK})
    command(d, id);
  clickButton(d, IDC_GRAPH_DATA);
  clickButton(d, IDC_APPLY);
  EXPECT_EQ(boxes.count(), 0u) << boxes.last();
  EXPECT_EQ(set.totalSamFiles, 0);
  EXPECT_EQ(rowsOf(d, IDC_LIST), 0);
  EXPECT_EQ(d.resultInfo.window(), nullptr);
}

// The commands of the menu the window answers but never shows.
TEST(DlgSrcCohImgManager, ColourThinNormaliseAndEnhanceCommands) {
  MessageBoxRecorder boxes;
  Set set;
  Image* a = add(set, networkImage("a"));
  Image* b = add(set, networkImage("b"));
  CDlgSrcCohImgManager& d = open(set);
  {
    ColorDialogScript colours;
    colours.choose(RGB(10, 20, 30));
    // Without a selection the colour goes to the current image, which is b, as it was added last.
    command(d, ID_COLOUR_ACTIVE);  // no row selected: the current image
    EXPECT_EQ(b->colorActive, static_cast<int>(RGB(10, 20, 30)));
    // A COLORREF keeps red in its lowest byte, so 0x0000FF is red. It is the colour that the
    // dialog offers first.
    EXPECT_EQ(colours.initialColors(), (std::vector<COLORREF>{0x0000FF}));
  }
  {
    // Two selected rows open two colour dialogs, one after the other. The first answer recolours
    // a; the second is a cancel, so b keeps its former green, 0x00FF00.
    ColorDialogScript colours;
    colours.choose(RGB(1, 1, 1));
    colours.cancel();
    selectOnly(d.list, {0, 1});
    command(d, ID_COLOUR_ONE);
    EXPECT_EQ(a->colorBasic, static_cast<int>(RGB(1, 1, 1)));
    EXPECT_EQ(b->colorBasic, 0x00FF00);
  }
  command(d, ID_THIN);
  EXPECT_EQ(boxes.texts(), (std::vector<CString>{"The current version does not support this function!"}));
  command(d, ID_NORMALIZE_RANGE);
  EXPECT_EQ(set.normalizeSam, 1);
  // The command leaves the bare name in the caption. The "Active:" prefix comes back with the
  // refresh after the enhance command below.
  EXPECT_EQ(d.captionText, CString("b"));
  g_updates = 0;
  command(d, ID_ENHANCE_THICK);
  EXPECT_EQ(g_updates, 1);
  EXPECT_EQ(d.captionText, CString("Active:b"));
}

// The menu of those commands is a resource of the library, never the window's menu bar.
TEST(DlgSrcCohImgManager, TheUnshownMenuHoldsTheCommandsTheWindowAnswers) {
  CMenu menu;
  // The menu is loaded directly from the resources, because the window does not attach it.
  ASSERT_TRUE(menu.LoadMenu(18545));
  CString text;
  menu.GetMenuString(0, text, MF_BYPOSITION);
  EXPECT_EQ(text, CString("Temp"));
  CMenu* temp = menu.GetSubMenu(0);
  ASSERT_NE(temp, nullptr);
  CMenu* twoColours = temp->GetSubMenu(0);
  ASSERT_NE(twoColours, nullptr);
  temp->GetMenuString(0, text, MF_BYPOSITION);
  EXPECT_EQ(text, CString("Two Colors"));
  EXPECT_EQ(twoColours->GetMenuItemID(0), 18570u);
  EXPECT_EQ(twoColours->GetMenuItemID(1), 18573u);
  // The entries are listed in menu order, starting after the "Two Colors" submenu at position 0.
  // Some ids occur twice under different texts, such as 18574, so texts are looked up by position:
  // a lookup by id could not tell the two apart.
  const struct {
    UINT id;
    const char* text;
  } items[] = {{18572, "One Color"},          {18575, "Thin"},          {18574, "Enhance I..."},
               {18574, "Thick"},              {18547, "Enhance Raw..."}, {18553, "Enhance Positive..."},
               {18542, "Normalize Range..."}, {18542, "Normalize I"},   {18546, "Normalize Mean..."},
               {18546, "Normalize II"},       {18541, "Group Images"},  {18543, "Compute Parameters"},
               {18500, "Peak Settings"}};
  ASSERT_EQ(temp->GetMenuItemCount(), 1 + static_cast<int>(std::size(items)));
  for (int i = 0; i < static_cast<int>(std::size(items)); ++i) {
    SCOPED_TRACE(items[i].text);
    EXPECT_EQ(temp->GetMenuItemID(i + 1), items[i].id);
    temp->GetMenuString(i + 1, text, MF_BYPOSITION);
    EXPECT_EQ(text, CString(items[i].text));
  }
  Set set;
  add(set, networkImage("a"));
  CDlgSrcCohImgManager& d = open(set);
  CString barText;
  d.GetMenu()->GetMenuString(0, barText, MF_BYPOSITION);
  // The window's own bar starts with "File", not "Temp", so the loaded menu is not the one
  // attached to it.
  EXPECT_EQ(barText, CString("File"));
  MessageBoxRecorder boxes;
  command(d, 18543);  // "Compute Parameters" does nothing
  command(d, 18500);  // "Peak Settings" has no handler
  EXPECT_EQ(boxes.count(), 0u);
}

// An empty slot inside the list has no row; the images after it still have theirs.
TEST(DlgSrcCohImgManager, AnEmptySlotDoesNotHideTheImagesAfterIt) {
  Set set;
  for (const char* name : {"a", "b", "c"}) add(set, networkImage(name));
  // The slot is set to null after the delete, so the set does not free the image a second time.
  // totalSamFiles stays at 3, which leaves a hole in the middle of the list.
  delete set.samFiles[1];
  set.samFiles[1] = nullptr;
  CDlgSrcCohImgManager& d = open(set);
  ASSERT_EQ(rowsOf(d, IDC_LIST), 2);
  EXPECT_EQ(cellOf(d, IDC_LIST, 1, 0), CString("c"));
  // Rows and slots no longer match after a hole: row 1 belongs to slot 2. listItemID holds the
  // row, and a click has to be turned back into the slot, as using the row number itself would
  // pick the empty slot 1.
  EXPECT_EQ(set.samFiles[2]->listItemID, 1);
  clickListRow(d, IDC_LIST, 1);
  EXPECT_EQ(set.crntSamFileID, 2);
}
