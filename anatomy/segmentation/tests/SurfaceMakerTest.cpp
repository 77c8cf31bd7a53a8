// The segmentation facade: its point set, viewer registration, the process-wide toolbar
// registry (made once, handed the point set, facade and canvas, and let go of them when they
// go), the show-only question, and the 3D segment toolbar and pick dialog it opens.
#include "anatomy/segmentation/3DSurfaceMaker.h"

#include "afx/Archive.h"
#include "afxui/Controls.h"
#include "anatomy/segmentation/3DPtB.h"
#include "anatomy/segmentation/DlgSegment3DPick.h"
#include "anatomy/segmentation/DlgSegment3DToolbar.h"
#include "anatomy/segmentation/DlgSegmentMainWnd.h"
#include "afxui/WndClass.h"
#include "anatomy/segmentation/tests/FacadeFixture.h"
#include "display/slice_renderer/AtmDta2DRnd.h"
#include "testsupport/ArchiveBytes.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

using namespace facadetest;
using testsupport::MessageBoxRecorder;
using T = C3DSurfaceMaker9CmnTb2D;

namespace {

// A toolbar of the registry as the toolbars' own files make them: a dialog with the three
// references, made from its own template under the registry's resource id.
class CFakeToolbar : public CDialog, public CSegmentToolbarLinks {
 public:
  // The id is both the template's resource id and the registry key the maker was installed under,
  // so a fake can stand wherever the registry expects that toolbar.
  explicit CFakeToolbar(UINT id)
      : CDialog(afxui::DialogTemplate{.id = id, .caption = "Toolbar", .cx = 40, .cy = 30, .controls = {}}) {
    ++made;
  }
  // Counting in the destructor lets a test prove a toolbar is gone without touching its memory.
  ~CFakeToolbar() override { ++destroyed; }
  // Counts the calls, so a test can tell whether a getter made the toolbar read its settings from
  // the point set or only handed over the references.
  int loadFromPtSet() override {
    ++loads;
    return 1;
  }
  int loads = 0;
  // The two counters are shared by all fakes and outlast them; the FakeToolbars constructor zeroes
  // them, so the counts cover one test.
  static inline int made = 0;
  static inline int destroyed = 0;
};

// With the id as a template argument, each instantiation is a plain function that fits
// SegmentToolbarMakeFn, which leaves no room for captured state.
template <UINT Id>
CDialog* makeFake() {
  return new CFakeToolbar(Id);
}

// Installs fake makers for the registry's toolbars while alive, and afterwards destroys every
// toolbar a test left behind (those that outlive their facade).
struct FakeToolbars {
  // Thirteen ids are replaced: the eleven in kPlainGetters, plus 2493 and 2489. Declare this
  // object before the facade, so that it is destroyed after it and can still delete the toolbars
  // the facade leaves behind.
  FakeToolbars() {
    CFakeToolbar::made = CFakeToolbar::destroyed = 0;
    put<2800>(), put<2802>(), put<2805>(), put<2809>(), put<2811>(), put<2815>(), put<2817>(), put<2952>(),
        put<2970>(), put<3017>(), put<2493>(), put<2653>(), put<2489>();
  }
  // The registry and the slots are static, so whatever is not put back here reaches the next test
  // in the same process.
  ~FakeToolbars() {
    for (auto& [id, make] : saved) SegmentToolbarMaker::replace(id, make);
    // These two slots are still filled after the facade's destructor. Deleting a null slot does
    // nothing; setting it to null afterwards keeps a later getter from reusing a destroyed dialog.
    for (CDialog** slot : {&T::m_pDlgSegmentToolbarAreaCluster, &T::m_pDlgSegmentToolbarCoreAround}) {
      delete *slot;
      *slot = nullptr;
    }
  }
  // Installs the fake for one id and keeps the maker it displaced. Each id is put once; a second
  // put would save the fake itself as a maker to restore.
  template <UINT Id>
  int put() {
    saved.emplace_back(Id, SegmentToolbarMaker::replace(Id, &makeFake<Id>));
    return 0;
  }
  // Pairs of resource id and displaced maker, replayed by the destructor.
  std::vector<std::pair<UINT, SegmentToolbarMakeFn>> saved;
};

// Gives null for a null dialog or one of another class, so a result that is dereferenced directly
// relies on the fake maker having been used.
CFakeToolbar* fake(CDialog* d) { return dynamic_cast<CFakeToolbar*>(d); }

// No test here creates a window for it: it serves as an identity, and only its address is
// compared.
class CCanvas : public CStatic {};

using Getter = CDialog* (C3DSurfaceMaker9CmnTb2D::*)(CStatic*);

// One row per getter that needs no special setup, so that a single loop can check them all by the
// same rules.
struct PlainGetter {
  const char* name;
  Getter get;
  // Address of the static registry slot, not a copy of its value, so it can be read again after
  // the facade is destroyed.
  CDialog** slot;
  UINT id;
  // False where the getter leaves the toolbar's facade reference null, as the SurfaceCut2D row
  // does.
  bool givesFacade;
};

// A toolbar added to the registry with a plain getter needs a row here, a put in FakeToolbars, and
// new totals in the test that counts 11 made and 9 destroyed.
const PlainGetter kPlainGetters[] = {
    {"Wizard", &T::_getDlg3DPtSegmntToolbarWizard, &T::m_pDlg3DPtSegmntToolbarWizard, 2800, true},
    {"Select", &T::_getDlg3DPtSegmntToolbarSelect, &T::m_pDlg3DPtSegmntToolbarSelect, 2802, true},
    {"Trace", &T::_getDlg3DPtSegmntToolbarTrace, &T::m_pDlg3DPtSegmntToolbarTrace, 2805, true},
    {"Operate", &T::_getDlg3DPtSegmntToolbarOperate, &T::m_pDlg3DPtSegmntToolbarOperate, 2809, true},
    {"Channel", &T::_getDlg3DPtSegmntToolbarChannel, &T::m_pDlg3DPtSegmntToolbarChannel, 2811, true},
    {"AreaCluster", &T::_getDlgSgmntToolbarAreaCluster, &T::m_pDlgSegmentToolbarAreaCluster, 2815, true},
    {"CoreAround", &T::_getDlgSgmntToolbarCoreAround, &T::m_pDlgSegmentToolbarCoreAround, 2817, true},
    {"Visibility", &T::_getDlgSegmntToolbarVisibility, &T::m_pDlgSegmntToolbarVisibility, 2952, true},
    {"Fill", &T::_getDlgSgmntTlbaFillLowVoxel, &T::m_pDlgFillLowVoxelToolbar, 2970, true},
    {"Gradient", &T::_getDlgSgmntTlbaGradientNeighbor, &T::m_pDlgSegmentToolbarGradientNeighbor, 3017, true},
    {"SurfaceCut2D", &T::_getDlgSurfaceCut2D, &T::m_pDlgSurfaceCut2D, 2653, false},
};

}  // namespace

// The point set is made on demand: setFaceAna creates it even when it refuses a null list, and
// initSurfaceMake then returns the existing one instead of a second. Binding takes the list's
// current item, here index 1, not the first.
TEST(SurfaceMaker, PointSetComesWithItsRendererAndBindsTheList) {
  auto list = listOf({"a", "b"});
  list->setCurrentVolumeItem(1);
  C3DSurfaceMakerqv face;
  EXPECT_EQ(face.get3DPtBqv(), nullptr);
  EXPECT_EQ(face.setFaceAna(nullptr), 0);
  C3DPtBqv* points = face.get3DPtBqv();  // made on the way
  ASSERT_NE(points, nullptr);
  EXPECT_NE(points->getAnaDataRnd(false), nullptr);
  EXPECT_EQ(face.initSurfaceMake(), points);
  ASSERT_EQ(face.setFaceAna(list.get()), 1);
  EXPECT_EQ(points->m_pFaceAna, list.get());
  EXPECT_EQ(points->m_pAnaData, list->getAnaData(1));
  EXPECT_EQ(face.clean3DPts(), 1);
  EXPECT_EQ(face.get3DPtBqv(), nullptr);
}

TEST(SurfaceMaker, ViewersRegisterWithTheCurrentVolume) {
  MessageBoxRecorder boxes;
  C3DSurfaceMakerqv face;
  CPaintCounter view;
  // Without a point set every forward answers 0.
  EXPECT_EQ(face.viewer3DAdd(&view), 0);
  EXPECT_EQ(face.viewerSgmnt2DAdd(&view), 0);
  EXPECT_EQ(face.set2DPlanes4voxel(1, 2, 3), 0);
  // Unlike the forwards above, this one answers 1 with no point set to act on.
  EXPECT_EQ(face.setMergeDpl(true), 1);

  auto list = listOf({"a"});
  face.setFaceAna(list.get());
  CAnaDataqv* v = list->getAnaData(0);
  EXPECT_EQ(face.viewer3DAdd(&view), 1);
  EXPECT_EQ(face.viewer3DAdd(&view), 0);  // listed once
  EXPECT_EQ(face.viewerSgmnt2DAdd(&view), 1);
  EXPECT_EQ(v->viewers3D.GetSize(), 1);
  EXPECT_EQ(v->sgmnt2DViewers.GetSize(), 1);
  EXPECT_EQ(face.viewer3DInvalidate(0, nullptr, true), 1);
  EXPECT_EQ(face.viewer3DRemove(&view, false), 0);
  EXPECT_EQ(face.viewerSgmnt2DRemove(&view, true), 0);  // does nothing
  EXPECT_EQ(v->sgmnt2DViewers.GetSize(), 1);

  // The switch is read back as a modality value: true gives 2 and false gives 0.
  face.setMergeDpl(true);
  EXPECT_EQ(v->get3DRendMergeModality(), 2u);
  face.setMergeDpl(false);
  EXPECT_EQ(v->get3DRendMergeModality(), 0u);

  // Each index is held inside its own axis: 3 already fits, 99 falls back to the last row, 4, and
  // -4 rises to 0.
  EXPECT_EQ(face.set2DPlanes4voxel(3, 99, -4), 1);  // clamped by the volume
  EXPECT_EQ(v->planeX, 3);
  EXPECT_EQ(v->planeY, 4);
  EXPECT_EQ(v->planeZ, 0);
  EXPECT_EQ(boxes.count(), 0u);
}

TEST(SurfaceMaker, OnlyTheBaseSaysUpdateDlgToolsShouldNotBeCalled) {
  MessageBoxRecorder boxes;
  C3DSurfaceMakerqv face;
  EXPECT_EQ(face.updateDlgTools(), 1);
  EXPECT_EQ(boxes.count(), 0u);
  C3DSurfaceMaker base;
  EXPECT_EQ(base.updateDlgTools(), 1);
  // The whole list is compared, so exactly one box may appear, and the text must match to the
  // character, including the space at its end.
  EXPECT_EQ(boxes.texts(), std::vector<CString>{"Should not call C3DSurfaceMaker::updateDlgTools() "});
}

// Each getter is called twice with different canvases. The second call must return the same dialog
// and only swap its canvas, which is why 22 calls make 11 toolbars.
TEST(SurfaceMaker, PlainGettersMakeEachToolbarOnceAndHandItTheReferences) {
  FakeToolbars fakes;
  auto list = listOf({"a"});
  CCanvas canvasA, canvasB;
  {
    // The inner scope ends the facade's life before the checks below, while the fakes, the list
    // and both canvases are still alive.
    C3DSurfaceMakerqv face;
    face.setFaceAna(list.get());
    for (const PlainGetter& g : kPlainGetters) {
      SCOPED_TRACE(g.name);
      CDialog* t = (face.*g.get)(&canvasA);
      ASSERT_NE(t, nullptr);
      EXPECT_EQ(*g.slot, t);
      EXPECT_FALSE(t->IsWindowVisible());  // the main window shows it
      EXPECT_EQ(fake(t)->m_pCanvas, &canvasA);
      EXPECT_EQ(fake(t)->m_pPtSet, face.get3DPtBqv());
      EXPECT_EQ(fake(t)->m_pFacade, g.givesFacade ? &face : nullptr);
      EXPECT_EQ((face.*g.get)(&canvasB), t);  // reused, with the new canvas
      EXPECT_EQ(fake(t)->m_pCanvas, &canvasB);
    }
    EXPECT_EQ(CFakeToolbar::made, 11);
  }
  // The facade took its toolbars with it but for Area-Cluster and Core-Around.
  EXPECT_EQ(CFakeToolbar::destroyed, 9);
  // Destroyed toolbars must also have left their slots null; a stale pointer there would be handed
  // out by the next facade's getter.
  for (const PlainGetter& g : kPlainGetters) {
    const bool kept = g.slot == &T::m_pDlgSegmentToolbarAreaCluster || g.slot == &T::m_pDlgSegmentToolbarCoreAround;
    EXPECT_EQ(*g.slot != nullptr, kept) << g.name;
  }
}

TEST(SurfaceMaker, ToolbarsWithoutAMakerStayNull) {
  // A null maker stands for a toolbar nobody registered. The getter must then return null and
  // leave the slot empty, and the saved maker goes back at the end because the registry is
  // process-wide.
  auto saved = SegmentToolbarMaker::replace(2800, nullptr);
  C3DSurfaceMakerqv face;
  CCanvas canvas;
  EXPECT_EQ(face._getDlg3DPtSegmntToolbarWizard(&canvas), nullptr);
  EXPECT_EQ(T::m_pDlg3DPtSegmntToolbarWizard, nullptr);
  SegmentToolbarMaker::replace(2800, saved);
}

TEST(SurfaceMaker, CutAndMarkLayerGettersNeedAPointSet) {
  FakeToolbars fakes;
  CCanvas canvas;
  // The message is compared exactly, and the two wordings differ by a trailing " !". The flag
  // shows tells whether the getter itself makes the window visible.
  struct Case {
    Getter get;
    const char* message;
    CDialog** slot;
    bool shows;
  };
  const Case cases[] = {
      {&T::_getDlgSegmntToolbarCut2D, "No 3D point data", &T::m_pDlgSurfaceCut2D, true},
      {&T::_getDlgSegmntToolbarCut3D, "No 3D point data", &T::m_pDlgSurfaceCut3D, true},
      {&T::_getDlgSegmntToolbarMarkLayer3D, "No 3D point data !", &T::m_pDlgMarkLayer, true},
      {&T::_getDlgSgmntTlbaMarkLayers, "No 3D point data !", &T::m_pDlgMarkLayer, false},
  };
  // Every case has its own facade, destroyed at the end of the iteration. The last two cases share
  // one slot, so the null check in the fourth holds only because the third facade cleared it.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    MessageBoxRecorder boxes;
    auto list = listOf({"a"});
    C3DSurfaceMakerqv face;
    // Refused before a toolbar is made: the slot stays empty and one message is shown.
    EXPECT_EQ((face.*c.get)(&canvas), nullptr);
    EXPECT_EQ(*c.slot, nullptr);
    EXPECT_EQ(boxes.texts(), std::vector<CString>{CString(c.message)});
    face.setFaceAna(list.get());
    CDialog* t = (face.*c.get)(&canvas);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->IsWindowVisible() != FALSE, c.shows);
    EXPECT_EQ(fake(t)->m_pFacade, &face);
    EXPECT_EQ(fake(t)->m_pPtSet, face.get3DPtBqv());
    // Both mark layer getters set mkComponents to 103, but only the one that shows the toolbar
    // also loads it from the point set.
    if (c.slot == &T::m_pDlgMarkLayer) {
      EXPECT_EQ(list->getAnaData(0)->mkComponents, 103);
      EXPECT_EQ(fake(t)->loads, c.shows ? 1 : 0);
    }
  }
}

TEST(SurfaceMaker, EditCanvasGoesToVisibleToolbarsOnly) {
  FakeToolbars fakes;
  auto list = listOf({"a"});
  CCanvas first, second;
  C3DSurfaceMakerqv face;
  face.setFaceAna(list.get());
  CDialog* wizard = face._getDlg3DPtSegmntToolbarWizard(&first);
  CDialog* trace = face._getDlg3DPtSegmntToolbarTrace(&first);
  CDialog* gradient = face._getDlgSgmntTlbaGradientNeighbor(&first);
  // Wizard and gradient are shown while trace stays hidden, which separates the rule about
  // visibility from the set of toolbars the call covers.
  wizard->ShowWindow(SW_SHOW);
  gradient->ShowWindow(SW_SHOW);
  // Cleared by hand, so the checks below can tell that the call hands over the facade as well as
  // the canvas.
  fake(wizard)->m_pFacade = nullptr;

  // A null canvas is refused before any toolbar is touched, so the wizard keeps its old canvas and
  // its cleared facade.
  EXPECT_EQ(face.setEditCanvas2Toolbars(nullptr), 0);
  EXPECT_EQ(fake(wizard)->m_pCanvas, &first);
  EXPECT_EQ(fake(wizard)->m_pFacade, nullptr);

  EXPECT_EQ(face.setEditCanvas2Toolbars(&second), 1);
  EXPECT_EQ(fake(wizard)->m_pCanvas, &second);
  EXPECT_EQ(fake(wizard)->m_pFacade, &face);
  EXPECT_EQ(fake(trace)->m_pCanvas, &first);     // hidden: keeps its references
  EXPECT_EQ(fake(gradient)->m_pCanvas, &first);  // not covered
}

// Toolbars hold plain pointers to the point set, the facade and the canvas, so each way one of
// these can go away must clear the matching reference. The steps run on one facade, and a later
// getter call fills the references again where a check needs them set.
TEST(SurfaceMaker, ToolbarsLetGoOfWhatIsDestroyedOrReplaced) {
  FakeToolbars fakes;
  auto list = listOf({"a"});
  CCanvas canvas;
  auto face = std::make_unique<C3DSurfaceMakerqv>();
  face->setFaceAna(list.get());
  CDialog* area = face->_getDlgSgmntToolbarAreaCluster(&canvas);
  CDialog* core = face->_getDlgSgmntToolbarCoreAround(&canvas);
  CDialog* wizard = face->_getDlg3DPtSegmntToolbarWizard(&canvas);

  // The point set replaced by a load: no toolbar keeps the old one.
  std::vector<BYTE> bytes = testsupport::storeWith([&](CArchive& ar) { return face->serialize(ar); });
  // Loading into the same facade replaces its point set, so the pointers handed out before the
  // load are no longer valid.
  ASSERT_EQ(testsupport::loadWith(bytes, [&](CArchive& ar) { return face->serialize(ar); }), 1);
  EXPECT_EQ(fake(area)->m_pPtSet, nullptr);
  EXPECT_EQ(fake(wizard)->m_pPtSet, nullptr);
  // Calling the getter again is what gives an existing toolbar the new point set; the load only
  // cleared the old one.
  face->_getDlg3DPtSegmntToolbarWizard(&canvas);
  EXPECT_EQ(fake(wizard)->m_pPtSet, face->get3DPtBqv());

  // The point set cleaned away.
  face->clean3DPts();
  EXPECT_EQ(fake(wizard)->m_pPtSet, nullptr);

  // A canvas going away.
  T::forgetCanvas(&canvas);
  EXPECT_EQ(fake(area)->m_pCanvas, nullptr);
  EXPECT_EQ(fake(core)->m_pCanvas, nullptr);

  // The facade destroyed: the toolbars that outlive it forget it and its point set.
  face->setFaceAna(list.get());
  // Refills the point set reference that clean3DPts cleared; without this the null check after the
  // reset would pass by itself.
  face->_getDlgSgmntToolbarAreaCluster(&canvas);
  EXPECT_EQ(fake(area)->m_pPtSet, face->get3DPtBqv());
  face.reset();
  // The wizard was destroyed with the facade, so its local pointer dangles and only the static
  // slot may be read. The area and core dialogs are still alive and can be inspected.
  EXPECT_EQ(T::m_pDlg3DPtSegmntToolbarWizard, nullptr);
  ASSERT_EQ(T::m_pDlgSegmentToolbarAreaCluster, area);
  EXPECT_EQ(fake(area)->m_pFacade, nullptr);
  EXPECT_EQ(fake(area)->m_pPtSet, nullptr);
  EXPECT_EQ(fake(core)->m_pFacade, nullptr);
}

// With one item no question is asked and its flag stays 1. With three items and the second
// current, Yes leaves flags 0, 1, 0, and No leaves all three at 1.
TEST(SurfaceMaker, ShowOnlyQuestionComesWithMoreThanOneItem) {
  struct Case {
    std::vector<const char*> names;
    int answer;
    std::vector<int> shown;  // the items' show flags after
    size_t questions;
  };
  const Case cases[] = {
      {{"a"}, IDYES, {1}, 0},
      {{"a", "b", "c"}, IDYES, {0, 1, 0}, 1},
      {{"a", "b", "c"}, IDNO, {1, 1, 1}, 1},
  };
  for (const Case& c : cases) {
    MessageBoxRecorder boxes;
    boxes.answer(c.answer);
    auto list = listOf(c.names);
    // All flags start at 1, so a 0 afterwards can only come from the call.
    for (int i = 0; i < list->getTotalVolumeItem(); ++i) list->getAnaData(i)->switchPts = 1;
    list->setCurrentVolumeItem(c.names.size() > 1 ? 1 : 0);
    C3DSurfaceMakerqv face;
    CPaintCounter view;
    face.show3DPtSegment3D(list.get(), &view, nullptr, nullptr);
    EXPECT_EQ(boxes.count(), c.questions);
    if (c.questions) {
      EXPECT_EQ(boxes.texts()[0], CString("Would you like to show segmentation item only?"));
    }
    for (size_t i = 0; i < c.shown.size(); ++i)
      EXPECT_EQ(list->getAnaData(static_cast<int>(i))->switchPts, c.shown[i]) << c.names.size() << " item " << i;
  }
}

namespace {
int g_refresh3D = 0, g_refreshViewers = 0;
// Passed as a callback; the test checks that the volume stores this very function by comparing
// addresses.
int refresh3D(bool) { return ++g_refresh3D; }
int refreshViewers(bool) { return ++g_refreshViewers; }
}  // namespace

// Before the toolbar exists the mark reads 0xFFFF and picks answer 0. Opening it needs a list, and
// a second opening shows the hidden toolbar again instead of making another.
TEST(SurfaceMaker, SegmentToolbar3DOpensOnceAndServesPicks) {
  MessageBoxRecorder boxes;
  C3DSurfaceMakerqv face;
  EXPECT_EQ(face.getSgmnt3DMk(), 0xFFFF);
  EXPECT_EQ(face.pick3DPt4Sgmnt3D(1, 1, 1), 0);
  CPaintCounter view;
  EXPECT_EQ(face.show3DPtSegment3D(nullptr, &view, refresh3D, refreshViewers), 0);
  EXPECT_EQ(face.m_pDlgSegmentToolbar3D, nullptr);

  auto list = listOf({"a", "b"});
  // Two items bring up the show-only question, so an answer is set before each opening.
  boxes.answer(IDNO);
  ASSERT_EQ(face.show3DPtSegment3D(list.get(), &view, refresh3D, refreshViewers), 1);
  CDlgSegmentToolbar3D* toolbar = face.m_pDlgSegmentToolbar3D;
  ASSERT_NE(toolbar, nullptr);
  EXPECT_TRUE(toolbar->IsWindowVisible());
  EXPECT_EQ(toolbar->m_pFacade, &face);
  EXPECT_EQ(toolbar->m_pPtSet, face.get3DPtBqv());
  CAnaDataqv* v = list->getAnaData(0);
  EXPECT_EQ(v->mkComponents, 101);
  EXPECT_EQ(v->refresh3DSgmntCallback, &refresh3D);
  EXPECT_EQ(v->refreshViewersCallback, &refreshViewers);
  // The 3D view registers with every item of the list, not just the current one.
  for (int i = 0; i < 2; ++i) EXPECT_EQ(list->getAnaData(i)->viewers3D.GetSize(), 1) << i;
  EXPECT_EQ(face.getSgmnt3DMk(), 0x1000);

  toolbar->ShowWindow(SW_HIDE);
  boxes.answer(IDNO);
  ASSERT_EQ(face.show3DPtSegment3D(list.get(), &view, refresh3D, refreshViewers), 1);
  EXPECT_EQ(face.m_pDlgSegmentToolbar3D, toolbar);
  EXPECT_TRUE(toolbar->IsWindowVisible());
  // Opening again with the same view must not list it twice.
  EXPECT_EQ(v->viewers3D.GetSize(), 1);

  // A load that replaces the point set leaves the toolbar with the new one.
  std::vector<BYTE> bytes = testsupport::storeWith([&](CArchive& ar) { return face.serialize(ar); });
  ASSERT_EQ(testsupport::loadWith(bytes, [&](CArchive& ar) { return face.serialize(ar); }), 1);
  EXPECT_EQ(toolbar->m_pPtSet, face.get3DPtBqv());
}

TEST(SurfaceMaker, PickDialogOpensOnTheListsPickRecord) {
  MessageBoxRecorder boxes;
  C3DSurfaceMakerqv face;
  EXPECT_EQ(face.show3DPickDlg(nullptr, nullptr), 0);
  auto list = listOf({"a"});
  // Changed before the dialog opens, so that 2.5 in the pick record proves the value was taken
  // from the volume.
  list->getAnaData(0)->spaceX = 2.5;
  ASSERT_EQ(face.show3DPickDlg(list.get(), nullptr), 1);
  CDlg3DPick* dlg = face.m_pDlg3DPick;
  ASSERT_NE(dlg, nullptr);
  EXPECT_TRUE(dlg->IsWindowVisible());
  // The dialog and the volume both point at the list's own record rather than at copies, so the
  // list has to outlive the dialog's use of it.
  EXPECT_EQ(dlg->m_pPick, &list->pick);
  EXPECT_EQ(dlg->m_pPtSet, face.get3DPtBqv());
  CAnaDataqv* v = list->getAnaData(0);
  EXPECT_EQ(v->pick, &list->pick);
  EXPECT_EQ(v->mkComponents, 101);
  EXPECT_EQ(v->selectorViewMode, 2);
  // The record synchronised with the volume: its centre slices, extents and spacing.
  EXPECT_EQ(list->pick.sliceX, 2);
  // The centre slice is half the extent: 6 / 2 = 3.
  EXPECT_EQ(list->pick.sliceZ, 3);
  EXPECT_EQ(list->pick.sizeZ, 6);
  EXPECT_DOUBLE_EQ(list->pick.spaceX, 2.5);
  // The slider ends at the extent, 6, not at the last zero-based index, 5.
  EXPECT_EQ(dlg->m_sliderZ.GetRangeMax(), 6);
  EXPECT_EQ(face.show3DPickDlg(list.get(), nullptr), 1);
  EXPECT_EQ(face.m_pDlg3DPick, dlg);
  EXPECT_EQ(boxes.count(), 0u);
}

namespace {
int g_updates = 0;
int updateViewers(bool) { return ++g_updates; }
}  // namespace

TEST(SurfaceMaker, StandardThenProfessionalReuseWindowZero) {
  MessageBoxRecorder boxes;
  auto list = listOf({"a", "b"});
  {
    // The scope destroys the facade and its windows while the list lives on, so the viewer lists
    // can be checked afterwards.
    C3DSurfaceMakerqv face;
    EXPECT_EQ(face.show3DPtSegmentStd(nullptr, nullptr, nullptr), 0);
    EXPECT_EQ(face.m_pDlgSegmentMainWnd[0], nullptr);
    boxes.answer(IDNO);
    ASSERT_EQ(face.show3DPtSegmentStd(list.get(), nullptr, updateViewers), 1);
    CDlgSegmentMainWndqv* first = face.m_pDlgSegmentMainWnd[0];
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(face.m_pDlgSegmentMainWnd[1], nullptr);
    EXPECT_TRUE(first->IsWindowVisible());
    CStaticCanvas& canvas = first->m_canvas;
    EXPECT_EQ(canvas.m_pFacade, &face);
    EXPECT_EQ(canvas.m_pPtSet, face.get3DPtBqv());
    EXPECT_EQ(canvas.m_pRefresh, &updateViewers);
    EXPECT_EQ(canvas.m_plane, 10);
    EXPECT_EQ(list->getAnaData(0)->mkComponents, 101);
    for (int i = 0; i < 2; ++i) EXPECT_EQ(list->getAnaData(i)->sgmnt2DViewers.GetSize(), 1) << i;

    // Again: the same window, registered once.
    canvas.m_plane = 12;
    boxes.answer(IDNO);
    ASSERT_EQ(face.show3DPtSegmentStd(list.get(), nullptr, updateViewers), 1);
    EXPECT_EQ(face.m_pDlgSegmentMainWnd[0], first);
    // The plane was moved to 12 just before; opening the standard layout again must set it back to
    // 10.
    EXPECT_EQ(canvas.m_plane, 10);
    EXPECT_EQ(list->getAnaData(0)->sgmnt2DViewers.GetSize(), 1);

    // The professional layout adds the axial and sagittal windows.
    canvas.m_plane = 11;
    boxes.answer(IDNO);
    ASSERT_EQ(face.show3DPtSegmentProf(list.get(), nullptr, updateViewers), 1);
    EXPECT_EQ(face.m_pDlgSegmentMainWnd[0], first);
    // Planes by window index, not in numeric order: window 1 takes 12 and window 2 takes 11.
    // Window 0 was set to 11 beforehand and must return to 10.
    const int planes[3] = {10, 12, 11};
    for (int i = 0; i < 3; ++i) {
      ASSERT_NE(face.m_pDlgSegmentMainWnd[i], nullptr) << i;
      EXPECT_EQ(face.m_pDlgSegmentMainWnd[i]->m_canvas.m_plane, planes[i]) << i;
      EXPECT_TRUE(face.m_pDlgSegmentMainWnd[i]->IsWindowVisible()) << i;
    }
    EXPECT_EQ(list->getAnaData(1)->sgmnt2DViewers.GetSize(), 3);
    // The windows are placed on a half-screen grid: window 1 is half a screen to the right of
    // window 0, and window 2 half a screen below it.
    const int w = GetSystemMetrics(SM_CXSCREEN) / 2, h = GetSystemMetrics(SM_CYSCREEN) / 2;
    CRect r0, r1, r2;
    face.m_pDlgSegmentMainWnd[0]->GetWindowRect(&r0);
    face.m_pDlgSegmentMainWnd[1]->GetWindowRect(&r1);
    face.m_pDlgSegmentMainWnd[2]->GetWindowRect(&r2);
    // With a width of 0 the next check would also pass for windows lying on top of each other.
    EXPECT_GT(w, 0);
    EXPECT_EQ(r1.left - r0.left, w);
    EXPECT_EQ(r1.top, r0.top);
    EXPECT_EQ(r2.left, r0.left);
    EXPECT_EQ(r2.top - r0.top, h);

    // The call answers 0 even though it switches the selection overlay on in all three canvases.
    EXPECT_EQ(face.selectSgmntStatic(true), 0);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(face.m_pDlgSegmentMainWnd[i]->m_canvas.m_bShowSelection, 1);
    // Two standard openings and one professional; the refused call with a null list asked nothing.
    EXPECT_EQ(boxes.count(), 3u);  // the show-only question each time
  }
  // The destroyed windows' canvases left the viewer lists.
  for (int i = 0; i < 2; ++i) EXPECT_EQ(list->getAnaData(i)->sgmnt2DViewers.GetSize(), 0) << i;
}

// The word 0x1064 holds mark 1 in its top four bits and grey 0x64 below. Answering No to the reset
// keeps it whole; Yes strips the mark and leaves the grey, 0x0064.
TEST(SurfaceMaker, SkinPresetKeepsOrClearsTheMarks) {
  struct Case {
    int answer;
    std::vector<CString> texts;
    WORD word;  // the first voxel after
  };
  const Case cases[] = {
      // The skin item made for the preset makes two items, so the show-only question follows.
      {IDNO,
       {"Would you like to reset the open data?", "Skin is red (mark 1)",
        "Would you like to show segmentation item only?"},
       0x1064},
      {IDYES, {"Would you like to reset the open data?", "Would you like to show segmentation item only?"}, 0x0064},
  };
  for (const Case& c : cases) {
    MessageBoxRecorder boxes;
    auto list = listOf({"a"});
    C3DSurfaceMakerqv face;
    // Refused without a message, since the recorder's texts, compared in full below, begin with
    // the reset question of the second call.
    EXPECT_EQ(face.show3DPtExtractSkin(nullptr, nullptr), 0);  // no point set yet
    face.setFaceAna(list.get());
    list->getAnaData(0)->get3DPtData()[0] = 0x1064;
    boxes.answer(c.answer);
    ASSERT_EQ(face.show3DPtExtractSkin(nullptr, nullptr), 1);
    EXPECT_EQ(boxes.texts(), c.texts);
    EXPECT_EQ(list->getAnaData(0)->get3DPtData()[0], c.word);
    // Whatever the answer, the preset adds its item behind the original, so index 0 still holds
    // the volume checked above.
    ASSERT_EQ(list->getTotalVolumeItem(), 2);
    EXPECT_EQ(list->getAnaData(1)->name, CString("Skin"));
    EXPECT_NE(face.m_pDlgSegmentMainWnd[0], nullptr);
    EXPECT_TRUE(face.m_pDlgSegmentMainWnd[0]->IsWindowVisible());
  }
}
