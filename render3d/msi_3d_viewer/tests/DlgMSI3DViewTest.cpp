// The MSI 3D viewer window opened through its facade without a GL context: binding, the source
// and structural lists, message 32799, playback on timer 100 and the slice buttons, "Exit"
// hiding the window and a second show reusing it, the segmentation tool's ownership, the menu
// bar's check marks, and leaving the source facade's settings list when the window goes.
#include "render3d/msi_3d_viewer/DlgMSI3DViewqv.h"

#include "anatomy/analysis_data/AnaData9File.h"
#include "anatomy/analysis_data/FaceAnaData9File.h"
#include "anatomy/segmentation/3DSurfaceMaker.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"
#include "render3d/meg_sensor_source_3d_d3d/tests/SensorDataset.h"
#include "render3d/mri_render_3d_surface_d3d/FaceMsiRnd.h"
#include "render3d/msi_3d_viewer/MSI3DViewFace.h"
#include "source/volume_source_image/FaceVolumSourceImage.h"
#include "source/volume_source_image/VolumSourcImag.h"
#include "afxui/MouseInput.h"
#include "testsupport/MenuAnswer.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using D = CDlgMSI3DViewqv;

// Keeps the list's own order, so comparing the result with a literal vector checks entry count,
// order and wording at once.
std::vector<std::string> texts(const D& dlg, int id) {
  std::vector<std::string> out;
  for (const CString& t : dlg.listTexts(id)) out.push_back(t.toUtf8());
  return out;
}

// An image of one voxel with the given number of time slices, named.
CVolumSourcImagqv* slicedImage(int slices, const char* name) {
  // The trailing () on new zero-fills the slices. The image is returned as a raw pointer, and
  // every test passes it straight to addSam3Dqv and never deletes it.
  auto* image = new CVolumSourcImagqv;
  EXPECT_EQ(image->setSamTimVxlData(slices, 1, 1, 1, 1, new double[size_t(slices)]()), 1);
  image->setSamName(CString(name));
  return image;
}

// Members are destroyed in reverse order of declaration, so the facade goes before the dataset
// list its window is bound to, and the message box recorder goes last.
struct MSI3DViewer : ::testing::Test {
  // This runs after the test body's locals are gone. A test whose window still points at a local
  // object must therefore reset the facade itself at its end; the second reset here then does
  // nothing.
  void TearDown() override { face.reset(); }
  // The window as the program opens it.
  D* open(CFaceAnaDataqv* volumes = nullptr) {
    // The facade hands back a plain CDialog, so the downcast relies on it being the viewer. ASSERT
    // macros cannot be used in a function that returns a value, so a null is only recorded here
    // and passed on, and callers assert on it.
    CDialog* shown = face->showDlgMSI3DView(&data.list, volumes, nullptr, nullptr);
    EXPECT_NE(shown, nullptr);
    return static_cast<D*>(shown);
  }
  // Calling this before open() changes what the source list says: with a source facade but no
  // images it reads "0 source item", while without the call it reads "No Source".
  CFaceVolumSourceImageqv* sources() { return data.data->getMDTrial(0)->getVolumeSrcFaceqv(true); }

  testsupport::MessageBoxRecorder boxes;
  sensortest::DatasetList data;
  std::unique_ptr<CMSI3DViewFaceqv> face = std::make_unique<CMSI3DViewFaceqv>();
};

TEST_F(MSI3DViewer, OpensBindsAndIsReusedAfterExit) {
  CFaceAnaDataqv volumes;
  auto* volume = new CAnaDataqv;
  volume->name = "T1";
  // With these two values set, the mark filter is expected at index 3 and the view selector at
  // index 2. After the later show without volumes both are expected at 0.
  volume->mkComponents = 103;
  volume->selectorViewMode = 2;
  ASSERT_EQ(volumes.addAnaData(-1, volume), 1);
  D* dlg = open(&volumes);
  ASSERT_NE(dlg, nullptr);
  EXPECT_EQ(face->getDlgMSI3DView(), dlg);
  EXPECT_EQ(dlg->m_iCreated, 1);
  EXPECT_TRUE(dlg->IsWindowVisible());
  CString caption;
  dlg->GetWindowText(caption);
  EXPECT_EQ(caption.toUtf8(), "MSI 3D VIEWER");
  ASSERT_NE(dlg->m_view.GetSafeHwnd(), nullptr);  // on placeholder 2604
  EXPECT_EQ(dlg->m_view.GetDlgCtrlID(), D::IDC_VIEW);
  EXPECT_EQ(dlg->m_view.m_pArrayMEData, &data.list);
  EXPECT_EQ(dlg->m_view.m_pMEGData, data.data);
  EXPECT_EQ(dlg->m_view.m_pFaceAnaData, &volumes);
  EXPECT_EQ(dlg->m_view.m_pAnaData, volume);
  EXPECT_EQ(dlg->m_view.m_pWndOwner, dlg);
  EXPECT_EQ(texts(*dlg, D::IDC_VOLUMES), std::vector<std::string>{"T1"});
  EXPECT_EQ(texts(*dlg, D::IDC_MARK_FILTER).size(), 12u);
  EXPECT_EQ(dlg->listSelection(D::IDC_MARK_FILTER), 3);
  EXPECT_EQ(texts(*dlg, D::IDC_SELECT_VIEW), (std::vector<std::string>{"Select All", "Select In", "Select Out"}));
  EXPECT_EQ(dlg->listSelection(D::IDC_SELECT_VIEW), 2);
  // No source images: the list says so and the sources are switched off.
  EXPECT_EQ(texts(*dlg, D::IDC_SOURCES), std::vector<std::string>{"No Source"});
  EXPECT_FALSE(dlg->GetDlgItem(D::IDC_SOURCES)->IsWindowEnabled());
  EXPECT_EQ(dlg->m_view.m_iShowSources, 0);

  // "Exit" hides the window; the next show rebinds (no volume list now) and shows the same one.
  dlg->SendMessage(WM_COMMAND, D::ID_EXIT, 0);
  EXPECT_FALSE(dlg->IsWindowVisible());
  // The handle has to survive "Exit", because the next show is expected to return this same object
  // and make it visible again.
  ASSERT_NE(dlg->GetSafeHwnd(), nullptr);
  // Rebinding to no volumes also matters for the end of the test: the window no longer refers to
  // the local list when that list goes out of scope.
  EXPECT_EQ(open(), dlg);
  EXPECT_TRUE(dlg->IsWindowVisible());
  EXPECT_EQ(dlg->m_view.m_pFaceAnaData, nullptr);
  EXPECT_EQ(dlg->m_view.m_iShowStructural, 0);
  EXPECT_EQ(texts(*dlg, D::IDC_VOLUMES), std::vector<std::string>{"No MRI/CT"});
  EXPECT_EQ(dlg->listSelection(D::IDC_MARK_FILTER), 0);
  EXPECT_EQ(dlg->listSelection(D::IDC_SELECT_VIEW), 0);
  EXPECT_EQ(boxes.count(), 0u);
}

TEST_F(MSI3DViewer, TheListsFollowTheData) {
  CFaceAnaDataqv volumes;
  const char* names[] = {"T1", "CT", "T2"};
  for (const char* n : names) {
    auto* v = new CAnaDataqv;
    v->name = n;
    ASSERT_GT(volumes.addAnaData(-1, v), 0);
  }
  // Index 1 is "CT", the second of the three names added, and the volume list must open with that
  // entry selected.
  volumes.setCurrentVolumeItem(1);
  CFaceVolumSourceImageqv* face3 = sources();
  D* dlg = open(&volumes);
  ASSERT_NE(dlg, nullptr);
  EXPECT_EQ(texts(*dlg, D::IDC_VOLUMES), (std::vector<std::string>{"T1", "CT", "T2"}));
  EXPECT_EQ(dlg->listSelection(D::IDC_VOLUMES), 1);
  EXPECT_EQ(texts(*dlg, D::IDC_SOURCES), std::vector<std::string>{"0 source item"});

  // The switch is returned by reference and set for this volume list. It takes effect at the next
  // update, where the three names give way to the single entry "Show All Visible".
  CFaceMsiRnd8Show3D::showAllSwitch(volumes) = 1;
  ASSERT_EQ(face3->addSam3Dqv(slicedImage(1, "beta"), false), 1);
  ASSERT_EQ(face3->addSam3Dqv(slicedImage(1, "gamma"), false), 2);
  face3->setCurrentSamFile(0);
  // Turned on by hand so that the check after the update can tell whether refilling the lists
  // leaves it on.
  dlg->m_view.m_iShowSources = 1;
  ASSERT_EQ(dlg->updateSourceAndMri(), 1);
  EXPECT_EQ(texts(*dlg, D::IDC_VOLUMES), std::vector<std::string>{"Show All Visible"});
  EXPECT_EQ(texts(*dlg, D::IDC_SOURCES), (std::vector<std::string>{"beta", "gamma"}));
  EXPECT_EQ(dlg->listSelection(D::IDC_SOURCES), 0);
  EXPECT_TRUE(dlg->GetDlgItem(D::IDC_SOURCES)->IsWindowEnabled());
  EXPECT_EQ(dlg->m_view.m_iShowSources, 1);

  // Message 32799 refills the source list only.
  dlg->m_view.m_iShowAllSources = 1;
  // SendMessage returns only after the window has handled the message, so the lists can be read on
  // the next line.
  EXPECT_EQ(dlg->SendMessage(D::kMsgSourceSetting, 0, 0), 0);
  EXPECT_EQ(texts(*dlg, D::IDC_SOURCES), std::vector<std::string>{"Show All Source"});
  EXPECT_EQ(texts(*dlg, D::IDC_VOLUMES), std::vector<std::string>{"Show All Visible"});
  face.reset();  // before the volume list it shows
}

TEST_F(MSI3DViewer, PlaybackStepsOnTimer100AndStopsByItself) {
  CFaceVolumSourceImageqv* face3 = sources();
  // The pointer is kept after the image is handed over, so that each step can be checked on the
  // image as well as on the window.
  CVolumSourcImagqv* image = slicedImage(3, "alpha");
  ASSERT_EQ(face3->addSam3Dqv(image, false), 1);
  D* dlg = open();
  ASSERT_NE(dlg, nullptr);
  EXPECT_EQ(dlg->m_nTimeSliceTotal, 3);
  // The button shows its template's "Play" until playback starts.
  EXPECT_EQ(dlg->GetDlgItemText(D::IDC_PLAY).toUtf8(), "Play");

  // The low word carries the control's id and the high word the notification code, which is what a
  // real click on the button sends to its parent.
  dlg->SendMessage(WM_COMMAND, MAKEWPARAM(D::IDC_PLAY, BN_CLICKED), 0);
  EXPECT_EQ(dlg->m_iPlaying, 1);
  EXPECT_EQ(dlg->m_nPlayTimer, D::kPlayTimer);
  EXPECT_EQ(dlg->GetDlgItemText(D::IDC_PLAY).toUtf8(), "Stop");
  // Each tick shows the next slice, wrapping after the last.
  for (long long want : {1, 2, 0, 1}) {
    // Ticks are sent by hand, so the test does not wait for the clock. With three slices, playback
    // goes from 0 to 1 and 2, wraps to 0, and ends the loop at 1.
    dlg->SendMessage(WM_TIMER, D::kPlayTimer, 0);
    EXPECT_EQ(dlg->m_nTimeSlice, want);
    EXPECT_EQ(image->getTimeSliceID(), want);
    EXPECT_EQ(dlg->GetDlgItemInt(D::IDC_SLICE), UINT(want));
  }
  EXPECT_EQ(dlg->m_iPlaying, 1);
  // "Play" again stops.
  dlg->SendMessage(WM_COMMAND, MAKEWPARAM(D::IDC_PLAY, BN_CLICKED), 0);
  EXPECT_EQ(dlg->m_iPlaying, 0);
  EXPECT_EQ(dlg->m_nPlayTimer, 0u);
  // The label tells how playback ended: "Start" after the button was pressed, "Start?!" when a
  // tick ended it by itself.
  EXPECT_EQ(dlg->m_strPlay.toUtf8(), "Start");

  // Hidden while playing: the next tick still steps, then the playback is over.
  dlg->SendMessage(WM_COMMAND, MAKEWPARAM(D::IDC_PLAY, BN_CLICKED), 0);
  dlg->ShowWindow(SW_HIDE);
  dlg->SendMessage(WM_TIMER, D::kPlayTimer, 0);
  EXPECT_EQ(dlg->m_iPlaying, 0);
  EXPECT_EQ(dlg->m_nPlayTimer, 0u);
  // The loop above left slice 1 showing and restarting does not move it, so the one tick sent
  // while hidden gives 2.
  EXPECT_EQ(dlg->m_nTimeSlice, 2);
  EXPECT_EQ(dlg->m_strPlay.toUtf8(), "Start?!");

  // The slice buttons stop at the image's ends.
  open();
  // The walk begins at slice 2, the last of three, so "Next" stays at 2. "Previous" then gives 1
  // and 0, and a further press stays at 0 instead of wrapping as playback does.
  struct Step {
    int button;
    long long want;
  };
  for (const Step& s : {Step{D::IDC_NEXT, 2}, Step{D::IDC_PREVIOUS, 1}, Step{D::IDC_PREVIOUS, 0},
                        Step{D::IDC_PREVIOUS, 0}}) {
    dlg->SendMessage(WM_COMMAND, MAKEWPARAM(s.button, BN_CLICKED), 0);
    EXPECT_EQ(dlg->m_nTimeSlice, s.want) << s.button;
    EXPECT_EQ(image->getTimeSliceID(), s.want) << s.button;
  }
  // "Apply" shows the slice typed into the edit.
  dlg->SetDlgItemInt(D::IDC_SLICE, 2);
  // The buttons left the image at slice 0, so a 2 here can only have come from the edit.
  dlg->SendMessage(WM_COMMAND, MAKEWPARAM(D::IDC_APPLY, BN_CLICKED), 0);
  EXPECT_EQ(image->getTimeSliceID(), 2);

  // One slice: the first tick stops the timer again.
  face3->deleteCtfSamFile(-1);
  // A return of 1 shows that deleting with -1 emptied the list, since a second image would have
  // given 2.
  ASSERT_EQ(face3->addSam3Dqv(slicedImage(1, "one"), false), 1);
  dlg->SendMessage(WM_COMMAND, MAKEWPARAM(D::IDC_PLAY, BN_CLICKED), 0);
  // Playback starts even with a single slice; it is the tick that finds nothing to step through
  // and ends it.
  EXPECT_EQ(dlg->m_iPlaying, 1);
  dlg->SendMessage(WM_TIMER, D::kPlayTimer, 0);
  EXPECT_EQ(dlg->m_iPlaying, 0);
  EXPECT_EQ(dlg->m_strPlay.toUtf8(), "Start?!");
  EXPECT_EQ(boxes.count(), 0u);
}

TEST_F(MSI3DViewer, TheWindowLeavesTheSettingsListOfTheSourceImagesWhenItGoes) {
  CFaceVolumSourceImageqv* face3 = sources();
  ASSERT_EQ(face3->addSam3Dqv(slicedImage(2, "a"), false), 1);
  D* dlg = open();
  open();  // registered once
  // Showing the window twice must still leave one entry. With a duplicate, removing a single entry
  // on destruction would leave a pointer to a dead window.
  ASSERT_EQ(face3->imgSettingDlgs.size(), 1);
  EXPECT_EQ(face3->imgSettingDlgs.at(0), dlg);
  // The source facade belongs to the dataset, which is still alive, so its list can be read after
  // the window is gone.
  face.reset();
  EXPECT_EQ(face3->imgSettingDlgs.size(), 0);
}

TEST_F(MSI3DViewer, TheSegmentationToolHandedInIsNeverFreedByTheView) {
  // The tool lives on the stack, so a delete by the view would be an invalid free. The ownership
  // flag must therefore stay 0 whenever this tool is set.
  C3DSurfaceMakerqv documentTool;
  EXPECT_EQ(face->setSegmentTools(&documentTool), 1);  // builds the window object only
  D* dlg = face->getDlgMSI3DView();
  ASSERT_NE(dlg, nullptr);
  EXPECT_EQ(dlg->GetSafeHwnd(), nullptr);
  EXPECT_EQ(dlg->m_iCreated, 0);
  EXPECT_EQ(face->setSegmentTools(&documentTool), 1);
  EXPECT_EQ(dlg->m_view.m_pSegmentFace, &documentTool);
  EXPECT_EQ(dlg->m_view.m_iSegmentFaceOwned, 0);
  // A tool the view built itself is replaced (and freed) by a supplied one.
  dlg->m_view.set3DSurfaceMakerqv(nullptr);
  // With no tool set, passing true makes the view build one and mark it as its own, which sets up
  // the replacement checked next.
  ASSERT_NE(dlg->m_view.getSegmentFace(true), nullptr);
  EXPECT_EQ(dlg->m_view.m_iSegmentFaceOwned, 1);
  EXPECT_EQ(face->setSegmentTools(&documentTool), 1);
  EXPECT_EQ(dlg->m_view.m_pSegmentFace, &documentTool);
  EXPECT_EQ(dlg->m_view.m_iSegmentFaceOwned, 0);
  // The volume list alone binds without creating the window.
  CFaceAnaDataqv volumes;
  EXPECT_EQ(face->setFaceAnaDataqv(&volumes), 1);
  EXPECT_EQ(dlg->m_view.m_pFaceAnaData, &volumes);
  EXPECT_EQ(dlg->GetSafeHwnd(), nullptr);
  // The window also still points at the local volume list, so waiting for TearDown would be too
  // late.
  face.reset();  // the document's tool outlives the facade
}

TEST_F(MSI3DViewer, TheMenuBarHoldsEveryPopupAndItsChecksFollowTheData) {
  D* dlg = open();
  ASSERT_NE(dlg, nullptr);
  CMenu* bar = dlg->GetMenu();
  ASSERT_NE(bar, nullptr);
  const auto& popups = msi3dview::menuPopups();
  ASSERT_EQ(bar->GetMenuItemCount(), int(popups.size()));
  const char* titles[] = {"File", "View", "Electrode", "Sensor", "Source", "Structure", "Neuronet", "Integration"};
  // The loop runs to the size of the popup table but reads titles by the same index, so a popup
  // added to the table needs its title added above, in the same position.
  for (int i = 0; i < int(popups.size()); ++i) {
    CString title;
    bar->GetMenuString(UINT(i), title, MF_BYPOSITION);
    EXPECT_EQ(title.toUtf8(), titles[i]);
    ASSERT_NE(bar->GetSubMenu(i), nullptr);
    EXPECT_EQ(bar->GetSubMenu(i)->GetMenuItemCount(), int(popups[size_t(i)].items.size()));
  }
  CMenu* sensor = bar->GetSubMenu(3);
  CMenu* source = bar->GetSubMenu(4);
  struct Case {
    int showSensors;
    int showSources;
  };
  // Each case turns one switch on and the other off, so a check mark tied to the wrong switch
  // fails in both cases.
  for (const Case c : {Case{1, 0}, Case{0, 1}}) {
    // The settings are copied, changed in one field and written back whole, which keeps the other
    // display settings as they were.
    CDatasetDisplay d = data.data->getDisplaySettings();
    d.sensors.showSensors = c.showSensors;
    data.data->setDisplaySettings(d);
    dlg->m_view.m_iShowSources = c.showSources;
    // Check marks are refreshed when a popup is about to open, so this message has to come before
    // the menu states are read.
    dlg->SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(sensor), 3);
    dlg->SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(source), 4);
    EXPECT_EQ((sensor->GetMenuState(2608, MF_BYCOMMAND) & MF_CHECKED) != 0, c.showSensors != 0);
    EXPECT_EQ((source->GetMenuState(2626, MF_BYCOMMAND) & MF_CHECKED) != 0, c.showSources != 0);
    EXPECT_EQ(source->GetMenuState(2635, MF_BYCOMMAND) & MF_CHECKED, 0u);
  }
  // The view commands of the window.
  struct Mode {
    UINT command;
    int mode;
  };
  for (const Mode m : {Mode{D::ID_ZOOM, 302}, Mode{D::ID_MOVE, 303}, Mode{D::ID_ROTATE, 301}}) {
    dlg->SendMessage(WM_COMMAND, m.command, 0);
    EXPECT_EQ(dlg->m_view.m_iMouseMode, m.mode);
  }
  dlg->SendMessage(WM_COMMAND, D::ID_SHOW_INFORMATION, 0);
  EXPECT_EQ(dlg->m_view.m_iShowInfo, 1);
  dlg->SendMessage(WM_COMMAND, D::ID_TOOL_TIPS, 0);
  EXPECT_EQ(dlg->m_iToolTips, 1);
  dlg->SendMessage(WM_COMMAND, D::ID_RENDER_CURSOR, 0);
  EXPECT_EQ(dlg->m_view.m_iWaitCursor, 1);
  // Exports without their data say so.
  dlg->SendMessage(WM_COMMAND, D::ID_EXPORT_MRI, 0);
  dlg->SendMessage(WM_COMMAND, D::ID_EXPORT_SOURCE, 0);
  // The window was opened without volumes or source images, so each export gives one message, in
  // the order the commands were sent. The count is asserted first because the texts are then read
  // by index.
  ASSERT_EQ(boxes.count(), 2u);
  EXPECT_EQ(boxes.texts()[0].toUtf8(), "No MRI/CT or other structural data to export!?");
  EXPECT_EQ(boxes.texts()[1].toUtf8(), "No source data to export?!");
}

TEST_F(MSI3DViewer, TheItemsBoundToNoActionAreOnTheMenuAndChangeNothing) {
  D* dlg = open();
  ASSERT_NE(dlg, nullptr);
  CMenu* bar = dlg->GetMenu();
  ASSERT_NE(bar, nullptr);
  const struct {
    int popup;
    UINT command;
    const char* text;
  } items[] = {{2, 2346, "Torus"},
               {2, 2347, "Ball"},
               {2, 2348, "Cube"},
               {3, 2625, "Dewar Restore"},
               {6, 2335, "Show Network Link Color"},
               {7, 2647, "Co-register MEG/EEG to MRI/CT"}};
  // Taken before any command is sent, so the comparison after the loop covers the combined effect
  // of all six items.
  const CDatasetDisplay before = data.data->getDisplaySettings();
  const int mode = dlg->m_view.m_iMouseMode;
  for (const auto& item : items) {
    SCOPED_TRACE(item.text);
    CString text;
    ASSERT_NE(bar->GetSubMenu(item.popup), nullptr);
    // Looking the item up by command id inside one popup also proves that it sits in that popup,
    // wherever it stands there.
    bar->GetSubMenu(item.popup)->GetMenuString(item.command, text, MF_BYCOMMAND);
    EXPECT_EQ(text.toUtf8(), item.text);
    dlg->SendMessage(WM_COMMAND, item.command, 0);
    EXPECT_EQ(dlg->m_view.m_iMouseMode, mode);
    EXPECT_EQ(boxes.count(), 0u);
  }
  const CDatasetDisplay after = data.data->getDisplaySettings();
  EXPECT_EQ(after.sensors.showSensors, before.sensors.showSensors);
  EXPECT_EQ(after.electrodes.showElectrodes, before.electrodes.showElectrodes);
}

TEST_F(MSI3DViewer, TheContextMenuOverTheViewIsTheViewsAtTheConvertedPoint) {
  D* dlg = open();
  ASSERT_NE(dlg, nullptr);
  CRect at;
  dlg->m_view.GetWindowRect(&at);
  dlg->ScreenToClient(&at);
  // Guarantees that the point 30 pixels in from the left edge lies inside the view.
  ASSERT_GT(at.Width(), 40);
  // Stands in for the user: it records each menu shown and answers with the zoom command, which
  // should leave the view in mouse mode 302.
  testsupport::MenuAnswer menu(CStaticMSI3DView01Basic::ID_OPTION_ZOOM);
  // The last pointer position decides: over the view the view's menu opens and its command
  // reaches the view, with the point converted into the view.
  const CPoint inWindow(at.left + 30, at.top + 20);
  dlg->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(inWindow.x, inWindow.y));  // no capture: nothing moves
  dlg->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(inWindow.x, inWindow.y));
  dlg->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(inWindow.x, inWindow.y));
  // Cleared after the click, so the (30, 20) found later must have been set by the context menu
  // and not by the button messages.
  dlg->m_view.m_ptAnchor = CPoint(0, 0);
  // The position in this message is where the menu appears, (500, 400). It differs on purpose from
  // the last pointer position, which alone decides whether the view's menu opens.
  dlg->SendMessage(WM_CONTEXTMENU, 0, MAKELPARAM(500, 400));
  ASSERT_EQ(menu.shown.size(), 1u);
  EXPECT_EQ(menu.shown.back().point, CPoint(500, 400));
  EXPECT_EQ(dlg->m_view.m_ptAnchor, CPoint(30, 20));
  EXPECT_EQ(dlg->m_view.m_iMouseMode, 302);
  // Outside the view no menu.
  dlg->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(at.left - 2, at.top - 2));
  // The pointer was last pressed two pixels above and left of the view, so the count of menus
  // shown stays at the one from before.
  dlg->SendMessage(WM_CONTEXTMENU, 0, MAKELPARAM(10, 10));
  EXPECT_EQ(menu.shown.size(), 1u);
}

}  // namespace
