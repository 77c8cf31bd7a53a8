// The MRI viewer facade: its entry points, the shared toolbars and the "MRIVIEWFACEDATA"
// archive (byte layout, round trip, refused loads).
#include "anatomy/mri_view/MRIViewFace.h"

#include "afx/Archive.h"
#include "afx/File.h"
#include "anatomy/mri_view/DlgDavaredar2DViewer.h"
#include "anatomy/mri_view/DlgMIToolbar.h"
#include "anatomy/mri_view/MriViewResources.h"
#include "anatomy/mri_view/tests/MriViewFixture.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace mriviewtest;
using namespace mriview;

namespace {

// Serializes the facade into a memory file and returns the raw bytes, so tests can compare the
// layout, cut the archive short or pass it to load.
std::vector<BYTE> store(CMRIViewFaceqv& face) {
  CMemFile file;
  {
    CArchive ar(&file, CArchive::store);
    EXPECT_EQ(face.serialize(ar), 1);
    // Close flushes what the archive still buffers, so it has to come before GetLength below is
    // used to size the result.
    ar.Close();
  }
  std::vector<BYTE> bytes(static_cast<size_t>(file.GetLength()));
  // Storing leaves the file position at the end, so without the rewind Read would find no bytes.
  file.SeekToBegin();
  file.Read(bytes.data(), bytes.size());
  return bytes;
}

// Hands back the result of serialize and catches nothing, so a CArchiveException from a short
// archive reaches the calling test.
int load(CMRIViewFaceqv& face, const std::vector<BYTE>& bytes) {
  CMemFile file(bytes.data(), bytes.size());
  CArchive ar(&file, CArchive::load);
  return face.serialize(ar);
}

// The tag as MFC stores a CString: FF FE FF, the length, UTF-16LE units.
std::vector<BYTE> tagBytes(const char* tag) {
  // The length takes a single byte, so this helper fits tags shorter than 255 characters.
  // "MRIVIEWFACEDATA" has 15, which gives 4 + 15 * 2 = 34 bytes.
  std::vector<BYTE> b = {0xFF, 0xFE, 0xFF, static_cast<BYTE>(std::strlen(tag))};
  for (const char* p = tag; *p; ++p) b.push_back(static_cast<BYTE>(*p)), b.push_back(0);
  return b;
}

// Appends the value low byte first: 20221202 is 0x01348D12 and becomes 12 8D 34 01. The cast to
// unsigned keeps the shift well defined for negative values.
void appendInt(std::vector<BYTE>& b, INT32 v) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<BYTE>((static_cast<UINT32>(v) >> (8 * i)) & 0xFF));
}

// Every facade of a test leaves the process-wide toolbars as it found them.
class MRIViewFaceTest : public ::testing::Test {
 protected:
  // The test body's local facades are already gone when this runs, so it removes the toolbars they
  // left behind. Each window is destroyed before its object is deleted, and the pointers are
  // nulled so that the next test's _initialToolbar builds new ones instead of reusing freed
  // dialogs.
  void TearDown() override {
    for (CDialog** d : {&CMRIViewFace::m_pMITB, &CMRIViewFace::m_pMITB_Editor, &CMRIViewFace::m_pMITB_ViewTools}) {
      if (*d && (*d)->GetSafeHwnd()) (*d)->DestroyWindow();
      delete *d;
      *d = nullptr;
    }
    // These two point at the same dialogs as m_pMITB_ViewTools and m_pMITB_Editor, deleted above,
    // so they are cleared and not deleted again.
    CStateMriAnalysis::m_pActiveViewTools = nullptr;
    CStateMriAnalysis::m_pActiveEditor = nullptr;
  }
  Messages messages;
};

}  // namespace

// Pins the smallest archive byte for byte: 34 bytes of tag, 4 of version and 4 of zero, 42 in all.
// Loading it back succeeds and creates no viewer.
TEST_F(MRIViewFaceTest, AFacadeWithoutViewerStoresTagVersionAndZero) {
  CMRIViewFaceqv face;
  std::vector<BYTE> want = tagBytes("MRIVIEWFACEDATA");
  appendInt(want, 20221202);
  appendInt(want, 0);
  EXPECT_EQ(store(face), want);
  CMRIViewFaceqv loaded;
  EXPECT_EQ(load(loaded, want), 1);
  EXPECT_EQ(loaded.viewer(), nullptr);
}

// Sets the view fields to recognisable values, stores them, checks some at their byte offsets and
// then loads the archive into a second facade. The offsets matter as well as the round trip,
// because a change made to both storing and loading would still round trip but could not read
// older archives.
TEST_F(MRIViewFaceTest, RoundTripKeepsTheViewFieldsTheListAndTheVolume) {
  Scene scene;
  CMRIViewFaceqv face;
  ASSERT_NE(face.showZQWImage(scene.list.get(), &scene.renderer, &scene.processor, nullptr, 12, nullptr), nullptr);
  CStateMriAnalysisqv& view = face.viewer()->view;
  view.backgroundColour = RGB(1, 2, 3);
  view.threeDimensional = 1;
  view.toolStart = CPoint(-5, 77);
  view.startSlice = 3, view.endSlice = 9, view.tool = 103;
  view.montagePending = false;
  // showZQWImage leaves this option false, so true shows that the loaded value came from the
  // archive.
  view.fullScreenOption = true;
  view.autoPlaceToolbars = 0;
  const std::vector<BYTE> bytes = store(face);
  // The view fields close the body: 4 int32, 8 bytes, 4 int32, 3 bytes, 1 int32.
  ASSERT_GT(bytes.size(), 47u);
  // The tail is 16 + 8 + 16 + 3 + 4 = 47 bytes. It is located from the end because the list and
  // volume data stand before it.
  const BYTE* tail = bytes.data() + bytes.size() - 47;
  INT32 fields[4];
  // Copied out because the tail may start at an address not aligned for INT32.
  std::memcpy(fields, tail, sizeof fields);
  EXPECT_EQ(fields[0], static_cast<INT32>(RGB(1, 2, 3)));
  EXPECT_EQ(fields[1], 1);
  INT32 start[2];
  // toolStart follows the first four int32 fields, hence offset 16.
  std::memcpy(start, tail + 16, sizeof start);
  EXPECT_EQ(start[0], -5);
  EXPECT_EQ(start[1], 77);

  CMRIViewFaceqv loaded;
  ASSERT_EQ(load(loaded, bytes), 1);
  ASSERT_NE(loaded.viewer(), nullptr);
  const CStateMriAnalysisqv& got = loaded.viewer()->view;
  EXPECT_EQ(got.backgroundColour, RGB(1, 2, 3));
  EXPECT_EQ(got.threeDimensional, 1);
  // The test does not set the screen size itself, so the loaded one is compared with the source
  // view instead of a constant.
  EXPECT_EQ(got.screenHeight, view.screenHeight);
  EXPECT_EQ(got.screenWidth, view.screenWidth);
  EXPECT_EQ(got.toolStart, CPoint(-5, 77));
  EXPECT_EQ(got.startSlice, 3);
  EXPECT_EQ(got.endSlice, 9);
  EXPECT_EQ(got.tool, 103);
  EXPECT_EQ(got.plane, 12);
  EXPECT_EQ(got.firstDisplayPending, view.firstDisplayPending);
  EXPECT_FALSE(got.montagePending);
  EXPECT_TRUE(got.fullScreenOption);
  EXPECT_EQ(got.autoPlaceToolbars, 0);
  // The list and the volume were read into objects of the facade.
  ASSERT_NE(got.volumeList, nullptr);
  EXPECT_NE(got.volumeList, scene.list.get());
  ASSERT_EQ(got.volumeList->getTotalVolumeItem(), 1);
  ASSERT_NE(got.volume, nullptr);
  EXPECT_NE(got.volume, scene.volume());
  EXPECT_EQ(got.volume->dimX, golden::kDimX);
  EXPECT_EQ(got.volume->voxels[5], scene.volume()->voxels[5]);
  EXPECT_EQ(loaded.getAnaData(), got.volume);
}

// A refusal comes in two forms: a wrong tag or version returns 0 with a message, while a cut
// archive throws without one. In both, the target's existing viewer must keep its values, so
// loaded fields may be applied only after the whole body has been read.
TEST_F(MRIViewFaceTest, RefusedLoadsChangeNothing) {
  Scene scene;
  CMRIViewFaceqv face;
  face.showZQWImage(scene.list.get(), &scene.renderer, &scene.processor, nullptr, 11, nullptr);
  // Differs from the 44 given to each target below, so a field applied too early would show.
  face.viewer()->view.tool = 105;
  const std::vector<BYTE> good = store(face);

  // Same length as the real tag with only the last character changed, so comparing the length or a
  // prefix would not reject it.
  std::vector<BYTE> foreign = tagBytes("MRIVIEWFACEDATX");
  appendInt(foreign, 20221202);
  appendInt(foreign, 0);
  std::vector<BYTE> unknown = tagBytes("MRIVIEWFACEDATA");
  appendInt(unknown, 20221203);
  appendInt(unknown, 0);
  struct Case {
    const char* name;
    std::vector<BYTE> bytes;
    const char* message;  // null: the archive's exception reaches the caller
  };
  std::vector<Case> cases = {{"foreign tag", foreign, "This is not QORDA document file!"},
                             {"unknown version", unknown, "Wrong file format!!?"}};
  // Cut inside the view fields, inside the volume and inside the list.
  for (size_t keep : {good.size() - 1, good.size() - 30, good.size() / 2, size_t(40)})
    cases.push_back({"truncated", std::vector<BYTE>(good.begin(), good.begin() + static_cast<long>(keep)), nullptr});
  // The cut at size - 1 loses only the last byte of the closing int32, after tool and colour have
  // gone by. The cut at size - 30 keeps 47 - 30 = 17 bytes of the tail, ending one byte into
  // toolStart.
  for (const Case& c : cases) {
    CMRIViewFaceqv target;
    target.showFullScreenDlg(nullptr);
    CStateMriAnalysisqv& view = target.viewer()->view;
    view.tool = 44;
    view.backgroundColour = RGB(9, 9, 9);
    // Drops messages from the setup and from earlier cases, so the checks below see only what this
    // load reports.
    messages.texts.clear();
    if (c.message) {
      EXPECT_EQ(load(target, c.bytes), 0) << c.name;
      ASSERT_FALSE(messages.texts.empty()) << c.name;
      EXPECT_EQ(messages.texts.back(), CString(c.message)) << c.name;
    } else {
      EXPECT_THROW(load(target, c.bytes), CArchiveException) << c.name << " " << c.bytes.size();
      EXPECT_TRUE(messages.texts.empty()) << c.name;
    }
    EXPECT_EQ(view.tool, 44) << c.name;
    EXPECT_EQ(view.backgroundColour, RGB(9, 9, 9)) << c.name;
    EXPECT_EQ(view.volumeList, nullptr) << c.name;
    EXPECT_EQ(view.volume, nullptr) << c.name;
  }
  // A load cut short makes no viewer either.
  CMRIViewFaceqv fresh;
  // cases[2] is the first truncated entry, the one missing a single byte, so even an almost
  // complete archive must not leave a viewer behind.
  EXPECT_THROW(load(fresh, cases[2].bytes), CArchiveException);
  EXPECT_EQ(fresh.viewer(), nullptr);
}

// The toolbars are static members shared by all facades. The first call creates them, a second
// call from another facade must return the same objects, and the links are set only once the
// calling facade has a viewer.
TEST_F(MRIViewFaceTest, ToolbarsAreMadeOnceAndLinkedToTheViews) {
  CMRIViewFaceqv a, b;
  EXPECT_EQ(a._initialToolbar(), 1);
  CDialog* tools = CMRIViewFace::m_pMITB_ViewTools;
  CDialog* editor = CMRIViewFace::m_pMITB_Editor;
  CDialog* bar = CMRIViewFace::m_pMITB;
  ASSERT_NE(tools, nullptr);
  ASSERT_NE(editor, nullptr);
  ASSERT_NE(bar, nullptr);
  EXPECT_FALSE(tools->IsWindowVisible());
  EXPECT_EQ(bar->GetStyle() & (WS_CAPTION | WS_SYSMENU), 0u);
  // Without a viewer window nothing is linked yet.
  EXPECT_EQ(CStateMriAnalysis::m_pActiveViewTools, nullptr);
  // Gives b its viewer before _initialToolbar, which is the condition for linking that a did not
  // meet.
  b.showFullScreenDlg(nullptr);
  EXPECT_EQ(b._initialToolbar(), 1);
  EXPECT_EQ(CMRIViewFace::m_pMITB_ViewTools, tools);
  EXPECT_EQ(CMRIViewFace::m_pMITB_Editor, editor);
  EXPECT_EQ(CMRIViewFace::m_pMITB, bar);
  EXPECT_EQ(CStateMriAnalysis::m_pActiveViewTools, tools);
  EXPECT_EQ(CStateMriAnalysis::m_pActiveEditor, editor);
  auto* toolbar = dynamic_cast<CDlgMIToolbar*>(bar);
  ASSERT_NE(toolbar, nullptr);
  EXPECT_EQ(toolbar->viewToolsToolbar, tools);
  EXPECT_EQ(toolbar->editorToolbar, editor);
}

// A volume given to a view that is not shown yet is fitted to the pane at the view's first
// paint, not left at true size.
TEST_F(MRIViewFaceTest, AVolumeGivenToAHiddenViewIsPlacedAtItsFirstPaint) {
  Scene scene;
  CDlgDavaredar2DViewerqv viewer;
  ASSERT_TRUE(viewer.Create(CDlgDavaredar2DViewerqv::IDD, nullptr));
  CStateMriAnalysisqv& view = viewer.view;
  view.fullScreenOption = false;
  view.renderer = &scene.renderer;
  view.processor = &scene.processor;
  view.volumeList = scene.list.get();
  view.plane = 11;
  ASSERT_FALSE(viewer.IsWindowVisible());
  // Taken before setAnaData, as the baseline for both the unchanged zoom while hidden and the
  // changed zoom after the paint.
  const float before = scene.renderer.getViewPlaneZoom(11);
  ASSERT_EQ(view.setAnaData(scene.volume()), 1);
  EXPECT_TRUE(view.placementOwed);
  EXPECT_EQ(scene.renderer.getViewPlaneZoom(11), before);
  // Sized before it is shown, so that the first paint fits the volume to the 800 by 800 window.
  viewer.MoveWindow(0, 0, 800, 800);
  viewer.ShowWindow(SW_SHOW);
  // The paint arrives through the message queue, so messages must be pumped until the owed
  // placement is done.
  ASSERT_TRUE(testsupport::pumpUntil([&] { return !view.placementOwed; }));
  EXPECT_NE(scene.renderer.getViewPlaneZoom(11), before);
  viewer.DestroyWindow();
}

// Runs the same entry point with a list and then without one. The shared view tools follow the
// latest facade: their target is first face's viewer, then empty's.
TEST_F(MRIViewFaceTest, ShowZQWImageShowsTheVolumeMaximisedAndPlacesTheToolbar) {
  Scene scene;
  CMRIViewFaceqv face;
  face.showFullScreenDlg(nullptr);
  face._initialToolbar();
  CDialog* shown = face.showZQWImage(scene.list.get(), &scene.renderer, &scene.processor, nullptr, 11, nullptr);
  ASSERT_EQ(shown, face.viewer());
  EXPECT_TRUE(shown->IsZoomed());
  const CStateMriAnalysisqv& view = face.viewer()->view;
  EXPECT_EQ(view.volume, scene.volume());
  EXPECT_EQ(view.plane, 11);
  EXPECT_FALSE(view.fullScreenOption);
  EXPECT_FALSE(view.firstDisplayPending);
  auto* tools = dynamic_cast<CDlgMIToolbarViewAnalyze*>(CMRIViewFace::m_pMITB_ViewTools);
  ASSERT_NE(tools, nullptr);
  EXPECT_EQ(tools->target, face.viewer());
  EXPECT_TRUE(tools->IsWindowVisible());
  // The window is registered with the volume as a 2D analysis viewer.
  EXPECT_EQ(scene.volume()->viewerAnalyz2DAdd(face.viewer()), 0);

  // A null list: an empty maximised window, the toolbar still placed.
  CMRIViewFaceqv empty;
  CDialog* blank = empty.showZQWImage(nullptr, &scene.renderer, &scene.processor, nullptr, 10, nullptr);
  ASSERT_NE(blank, nullptr);
  EXPECT_TRUE(blank->IsZoomed());
  EXPECT_EQ(empty.getAnaData(), nullptr);
  EXPECT_EQ(tools->target, empty.viewer());
}

// An empty list brings up a message yet still shows the window. The setters return 0 on a facade
// without a viewer and do not create one.
TEST_F(MRIViewFaceTest, EntryPointsWithoutImage) {
  CMRIViewFaceqv face;
  CFaceAnaDataqv emptyList;
  ASSERT_NE(face.showImage3(&emptyList, nullptr), nullptr);
  ASSERT_EQ(messages.texts.size(), 1u);
  EXPECT_EQ(messages.texts[0], CString("There is no medical image!"));
  EXPECT_TRUE(face.viewer()->IsWindowVisible());
  EXPECT_EQ(face.hideImagex2DPro(), 0);
  EXPECT_FALSE(face.viewer()->IsWindowVisible());

  CMRIViewFaceqv attached;
  CDialog* viewer = attached.showImagex2DPro(nullptr, false);
  ASSERT_NE(viewer, nullptr);
  EXPECT_EQ(viewer->GetStyle() & WS_CAPTION, 0u);
  EXPECT_FALSE(viewer->IsWindowVisible());
  ASSERT_NE(CMRIViewFace::m_pMITB, nullptr);
  EXPECT_FALSE(CMRIViewFace::m_pMITB->IsWindowVisible());
  EXPECT_EQ(attached.setWndManagerFace(nullptr), 1);
  CMRIViewFaceqv none;
  EXPECT_EQ(none.setWndManagerFace(nullptr), 0);
  EXPECT_EQ(none.setLocalRemoteFileManager(nullptr, nullptr, false), 0);
  EXPECT_EQ(none.viewer(), nullptr);
}

// Whether a shared toolbar survives its facade depends on its target: the editor is pointed at the
// other facade's viewer and stays, while the view tools still drive the dying viewer and are
// deleted.
TEST_F(MRIViewFaceTest, DestroyedViewerLeavesNoTargetAndTheAnimationStops) {
  Scene scene;
  // Held by pointer so it can be destroyed mid-test, while the scene and the other facade live on.
  auto face = std::make_unique<CMRIViewFaceqv>();
  CMRIViewFaceqv other;
  other.showFullScreenDlg(nullptr);
  face->showZQWImage(scene.list.get(), &scene.renderer, &scene.processor, nullptr, 10, nullptr);
  face->_initialToolbar();
  auto* tools = dynamic_cast<CDlgMIToolbarViewAnalyze*>(CMRIViewFace::m_pMITB_ViewTools);
  ASSERT_NE(tools, nullptr);
  tools->target = face->viewer();
  tools->runCommand(ID_ANIMATION);
  ASSERT_TRUE(tools->animationRunning);
  const INT64 slice = scene.volume()->planeZ;
  // Another viewer keeps the toolbar alive when this facade goes.
  auto* editor = dynamic_cast<CDlgMIToobarEditor*>(CMRIViewFace::m_pMITB_Editor);
  editor->target = other.viewer();
  // From here on tools is a dangling pointer, so the checks go through the static members instead.
  face.reset();
  ASSERT_EQ(CMRIViewFace::m_pMITB_Editor, editor);
  // The view tools drove no other viewer: deleted, and the shared pointers cleared.
  EXPECT_EQ(CMRIViewFace::m_pMITB_ViewTools, nullptr);
  EXPECT_EQ(CStateMriAnalysis::m_pActiveViewTools, nullptr);
  EXPECT_EQ(dynamic_cast<CDlgMIToolbar*>(CMRIViewFace::m_pMITB)->viewToolsToolbar, nullptr);
  EXPECT_EQ(scene.volume()->planeZ, slice);
}

// Here the toolbars are locals that no facade owns, so they outlive the viewer and must cope with
// a null target.
TEST_F(MRIViewFaceTest, AToolbarOutlivingItsViewerIgnoresTicksAndCommands) {
  Scene scene;
  CDlgMIToolbarViewAnalyze tools;
  ASSERT_TRUE(tools.Create(CDlgMIToolbarViewAnalyze::IDD, nullptr));
  CDlgMIToobarEditor editor;
  ASSERT_TRUE(editor.Create(CDlgMIToobarEditor::IDD, nullptr));
  auto viewer = std::make_unique<CDlgDavaredar2DViewerqv>();
  ASSERT_TRUE(viewer->Create(CDlgDavaredar2DViewerqv::IDD, nullptr));
  viewer->ShowWindow(SW_SHOW);
  CStateMriAnalysisqv& view = viewer->view;
  view.renderer = &scene.renderer;
  view.processor = &scene.processor;
  view.setAnaData(scene.volume());
  tools.target = viewer.get();
  editor.target = viewer.get();
  tools.runCommand(ID_ANIMATION);
  ASSERT_TRUE(tools.animationRunning);
  const INT64 before = scene.volume()->planeZ;
  // SendMessage runs the timer handler before returning, so the test needs neither a real timer
  // nor a message loop.
  tools.SendMessage(WM_TIMER, kAnimationTimer, 0);
  // The slice wraps at the end of the volume: from kDimZ - 1 the next tick goes to 0.
  EXPECT_EQ(scene.volume()->planeZ, (before + 1) % golden::kDimZ) << "a tick moves while the viewer lives";
  viewer.reset();
  EXPECT_EQ(tools.target, nullptr);
  EXPECT_EQ(editor.target, nullptr);
  EXPECT_FALSE(tools.animationRunning);
  const INT64 slice = scene.volume()->planeZ;
  tools.SendMessage(WM_TIMER, kAnimationTimer, 0);
  // ID_ANIMATION is among these commands, so the check below also proves that animation cannot
  // start without a target.
  for (UINT id : {ID_MOVING, ID_ANIMATION, ID_DEFAULT_POSITION, ID_LINE, ID_IMAGE_INFO}) tools.runCommand(id);
  EXPECT_EQ(scene.volume()->planeZ, slice);
  EXPECT_FALSE(tools.animationRunning);
  EXPECT_EQ(tools.toggleViewMode(), 1);
}
