// The workspace's network, integration, viewer and file commands on a created window with a
// small dataset, a 64^3 volume, a 2 x 1 x 1 network image and a one-pair source wave network:
// the switches, the dialogs they open, the refusals without data, the separate viewers, and
// export then import round trips through scripted file dialogs.
#include "render3d/meg_source_scan/DlgMEGSourceScan.h"

#include "afx/File.h"
#include "afxui/Document.h"
#include "anatomy/analysis_data/AnaData9File.h"
#include "anatomy/analysis_data/FaceAnaData9File.h"
#include "anatomy/analysis_data_process/AnaDatProcess.h"
#include "dataset/datasetlist/ArrayMEDataSet.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"
#include "display/slice_renderer/AtmDta2DRnd.h"
#include "outside/msi_2d_viewer/DlgMsi2DView.h"
#include "readers/ctf/MEGReaderFace.h"
#include "outside/msi_2d_viewer/FaceMsi2DViewer.h"
#include "render3d/meg_sensor_source_3d_d3d/tests/SensorDataset.h"
#include "render3d/msi_3d_viewer/DlgMSI3DViewqv.h"
#include "render3d/msi_3d_viewer/MSI3DViewFace.h"
#include "render3d/multi_modal_integration/DlgRotateTranslate.h"
#include "render3d/multi_modal_integration/MultiModalUtility.h"
#include "render3d/source_coherence_show_3d_d3d/SrcNet3Drender.h"
#include "render3d/volume_source_coherence_show_3d_d3d/VICS3Drender.h"
#include "source/source_coherence/SrcCohData.h"
#include "source/source_coherence/SrcCohFace.h"
#include "source/volume_source_coherence_image/DlgSrcCohImgManager.h"
#include "source/volume_source_coherence_image/FaceVolumSourceCoherenceImage.h"
#include "source/volume_source_coherence_image/VolumSourcCoherencImag.h"
#include "source/volume_source_image/FaceVolumSourceImage.h"
#include "source/volume_source_image/VolumSourcImag.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace {

using namespace megsrcscn;
using N = CDlgMEGSourceScan06Netwk;
using S = CDlgMEGSourceScan06Swnt;
using I = CDlgMEGSourceScan07Integrat;
using V = CDlgMEGSourceScan08Show;
using F = CDlgMEGSourceScan09File;

// Edge length in voxels of the phantom volume. The marked voxel and the plane positions in
// makeVolume() reach up to 40, so a smaller cube has to keep them inside, and
// StructuralDataExportThenImport repeats the same index arithmetic.
constexpr int kN = 64;

CAnaDataqv* makeVolume(const char* name) {
  auto* v = new CAnaDataqv;
  // The trailing parentheses zero the whole block, so the voxel marked below is the only one that
  // differs. The array is handed to the volume by setVoxels() and not freed here.
  WORD* block = new WORD[size_t(kN) * kN * kN]();
  // With x running fastest this is voxel x = 30, y = 20, z = 10: (10 * 64 + 20) * 64 + 30 = 42270.
  // The three coordinates differ, so exchanged axes would put the value at another index.
  block[(size_t(10) * kN + 20) * kN + 30] = 1234;
  v->setVoxels(block, kN, kN, kN);
  v->spaceX = v->spaceY = v->spaceZ = 1;
  v->planeX = 20, v->planeY = 30, v->planeZ = 40;
  v->name = name;
  return v;
}

// A source image of 2 x 2 x 2 voxels and two slices holding first, first + 1, ...
CVolumSourcImagqv* makeSource(const char* name, double first) {
  auto* s = new CVolumSourcImagqv;
  // Sixteen values are 2 x 2 x 2 voxels times two slices. Starting at 0 gives 0 to 15 and starting
  // at 100 gives 100 to 115, so images A and B of the tests below share no value and cannot be
  // mistaken for each other.
  double* data = new double[16];
  for (int i = 0; i < 16; ++i) data[i] = first + i;
  // EXPECT is used because a fatal ASSERT needs a function returning void; the image is returned
  // even when this check fails.
  EXPECT_EQ(s->setSamTimVxlData(2, 2, 2, 2, 1, data), 1);
  s->setSamName(name);
  return s;
}

// Copies the values out, so the result stays usable after the image itself is gone. It reads
// exactly 16 doubles and therefore suits only images of the size makeSource() builds; an image
// without data gives an empty vector.
std::vector<double> valuesOf(const CVolumSourcImagqv& s) {
  const double* p = s.getTimeVoxelPt();
  return p ? std::vector<double>(p, p + 16) : std::vector<double>();
}

// Reads in binary mode so that no byte is translated. A file that cannot be opened gives an empty
// string, which is why the export tests check for a non-empty result before they import.
std::string bytesOf(const testsupport::TempDir& dir, const std::string& name) {
  std::ifstream in(dir.path() + "/" + name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The dataset the window shows: the small synthetic helmet, or the CTF recording.
struct Dataset {
  // Also becomes the suffix of the test name, so it may hold only characters googletest accepts
  // there.
  const char* name;
  bool recording;
};

// Each test gets a fresh window, already created and shown, bound to one dataset, one phantom
// volume and a renderer. Networks and source images are not part of the setup: a test adds them
// itself, which is how the refusals without data can be checked first. Commands go in through
// send(), and their effects are read from the window's views, the trial's sets, the recorded
// message boxes and the scripted file dialogs.
class NetworkCommands : public ::testing::TestWithParam<Dataset> {
 protected:
  void SetUp() override {
    if (GetParam().recording) {
      SORAVEX_REQUIRE_TESTDATA(folder);
      doc.SetPathName(dir.file("Session.meg"), false);
      CMEGReaderFaceqv reader;
      const std::string ds = folder + "/ctf/somMDYO-18av.ds";
      CPtrArray read;
      ASSERT_EQ(reader.readCTFMEGData2HdPa(CString(ds + "/somMDYO-18av.meg4"), &read, &doc, nullptr), 1);
      ASSERT_EQ(read.GetSize(), 1);
      // The array holds untyped pointers, hence the cast. The dataset passes to the list on the
      // next line, so nothing here deletes it.
      data.data = static_cast<CMEGDataqv*>(read[0]);
      data.list.addNewData(data.data);
      data.list.setCurrentSession(0);
    } else {
      data.data = sensortest::makeDataset();
      data.list.addNewData(data.data);
      data.list.setCurrentSession(0);
    }
    // The tests use trial() without checking it, so a dataset without a trial has to stop the test
    // here.
    ASSERT_NE(trial(), nullptr);
    // The volume is in the list before the window is bound and created. With an empty list the
    // window shows a placeholder instead, as ImportedVolumeReplacesThePlaceholder checks.
    volumes.addAnaData(-1, makeVolume("Phantom64"));
    // The renderer and both lists are set before Create(), so that the window finds them while it
    // is being built. The further windows made in the tests follow the same order.
    w.m_pRnd = &renderer;
    w.bindDatasetList(&data.list);
    w.bindAnaData(&volumes);
    ASSERT_TRUE(w.Create(IDD_WORKSPACE));
    w.ShowWindow(SW_SHOW);
  }
  CMDTrialqv* trial() { return data.data->getTrialqv(-1); }
  // SendMessage returns only after the command has been handled, so a test can check the effects
  // at once. For the same reason, answers to dialogs must be scripted before the call.
  void send(UINT id) { w.SendMessage(WM_COMMAND, id, 0); }

  // A network of two voxels along x, 1 mm apart, with a link of 0.8 from the first to the
  // second and -0.6 back.
  CVolumSourcCoherencImagqv* addNetwork() {
    auto* image = new CVolumSourcCoherencImagqv;
    // One time slice of 2 x 1 x 1 voxels, so each slice of link values is a 2 x 2 table indexed as
    // [slice][from][to].
    EXPECT_NE(image->checkInit(1, 2, 1, 1, true), nullptr);
    image->netTimVxlData[0][0][1] = 0.8;
    image->netTimVxlData[0][1][0] = -0.6;
    image->setTimeSliceData(0);
    image->setSamName("Pair");
    // The set is asked for with 1 here, where the trial may not have one yet, and the result is
    // used straight away. The tests pass 0 when they look the set up afterwards.
    EXPECT_GT(trial()->getFaceVolumSourceCoherenceImageqv(1)->addSam3Dqv(image, false), 0);
    return image;
  }
  CSrcCohFaceqv* addSrcWaveNet() {
    CSrcCohFaceqv* set = trial()->getFaceSrcCoh(1);
    // The two ends differ in every coordinate, so a file round trip that exchanged the ends would
    // be noticed.
    const double a[3] = {0.01, 0.02, 0.03}, b[3] = {-0.01, 0.0, 0.05};
    EXPECT_GT(set->addCoherenceData(3, a, b, 0.7, CString("pair")), 0);
    return set;
  }

  // The order of these members matters, because they are destroyed in reverse: the window goes
  // first, then the renderer, the volumes and the dataset list it points to, and the message box
  // recorder last. A new object the window refers to belongs above w.
  testsupport::MessageBoxRecorder boxes;
  testsupport::TempDir dir;
  CDocument doc;
  struct {
    CArrayMEDataSetqv list;
    CMEGDataqv* data = nullptr;  // owned by the list
  } data;
  CFaceAnaDataqv volumes;
  CAtmDta2DRndqv renderer;
  CDlgMEGSourceScanqv w;
};

// ---- Switches

TEST_P(NetworkCommands, SwitchesWithoutNetworkDataRefuseOrChangeOnlyTheWindow) {
  // One command and the message box it must raise; with a null message the command has to stay
  // silent.
  struct Case {
    UINT id;
    const char* message;  // null: none
  };
  const Case cases[] = {
      {N::ID_NET_SHOW, "No neural network data?!"},
      {N::ID_NET_SHOW_FIDUCIALS, nullptr},
      {N::ID_NET_SHOW_LINKS, nullptr},
      {N::ID_NET_SHOW_SOURCES, nullptr},
      {N::ID_NET_SHOW_AXES, nullptr},
      {N::ID_NET_MANAGER, "No data available!"},
      {N::ID_NET_3D_SETTINGS, "No neural network data?!"},
      {N::ID_NET_MATERIAL_BASIC, nullptr},
      {N::ID_NET_2D_SETTINGS, nullptr},
      {S::ID_SWNT_SHOW, "No source wave network data?!"},
      {S::ID_SWNT_LINK_DIRECTION, nullptr},
      {S::ID_SWNT_LINK_SIZE, nullptr},
      {S::ID_SWNT_MANAGER, "No source wave network data?!"},
      {S::ID_SWNT_3D_SETTINGS, "No source wave network data?!"},
      {F::ID_FILE_EXPORT_SOURCE, "No source data to export?!"},
      {F::ID_FILE_EXPORT_SRC_WAVE_NET, "No source wave network to export?!"},
      {F::ID_FILE_EXPORT_NETWORK, nullptr},
  };
  testsupport::FileDialogScript files;  // any file dialog would be a fault here
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    boxes.clear();
    // Taken before the command and compared after it: without network data no command in the
    // table, not even the one that shows the network, may change what the 3D view displays.
    const int neuronet = w.m_view3D.m_iShowNeuronet;
    send(c.id);
    if (c.message) {
      ASSERT_EQ(boxes.count(), 1u);
      EXPECT_EQ(boxes.last(), CString(c.message));
    } else {
      EXPECT_EQ(boxes.count(), 0u);
    }
    EXPECT_EQ(w.m_view3D.m_iShowNeuronet, neuronet);
  }
  // The script was given no answers, and this confirms that the export commands in the table
  // stopped before asking for a file.
  EXPECT_TRUE(files.requests().empty());
  // The renderers were never bound to a network, so nothing was set on them.
  CVICS3Drenderqv* r = w.m_view3D.getVICS3Drenderqv(0);
  ASSERT_NE(r, nullptr);  // built by the first synchronisation
  // The commands for links, sources and axes were each sent once above. Had one reached the
  // renderer, its value would have been turned over.
  EXPECT_EQ(r->showConnect, 1);
  EXPECT_EQ(r->showSources, 0);
  EXPECT_EQ(r->showAxes, 0);
  EXPECT_FALSE(r->connectMaterial.m_pDlgMaterialSetup);
  EXPECT_EQ(w.net2DViewersSet(), nullptr);
  // The window's own switches still turned over: show network and its fiducials.
  EXPECT_EQ(w.m_switches.showNetwork, 0);
  // Each of the two commands was sent once, so these values lie one step from the start:
  // showNetwork went from 1 to 0 and the fiducials from 0 to 1.
  EXPECT_EQ(w.m_switches.showNetworkFiducials, 1);
}

TEST_P(NetworkCommands, SwitchesWithDataTurnOverAndReachTheirRenderer) {
  addNetwork();
  CSrcCohFaceqv* set = addSrcWaveNet();
  // The wave network was added after the window had been created, so the axial view is given the
  // set directly before the commands run.
  w.m_viewAxial.m_pSrcWaveNet = set;
  // Both synchronisations must succeed before the renderers are taken by reference below, since
  // those references are made without a null check.
  ASSERT_EQ(w.m_view3D.synchNeuronetData(), 1);
  ASSERT_EQ(w.m_view3D.synchSrcWaveNetData(), 1);
  CVICS3Drenderqv& net = *w.m_view3D.getVICS3Drenderqv(0);
  CSrcNet3Drenderqv& wave = *w.m_view3D.getSwNet3Drender(0);

  struct Case {
    UINT id;
    // Returns a reference so that the same switch is read afresh before and after the command. The
    // lambdas spell out int& because they would otherwise return a copy, which cannot serve as a
    // reference.
    std::function<int&()> value;
    std::function<int()> follows;  // what must equal the value afterwards, or empty
  };
  const Case cases[] = {
      {N::ID_NET_SHOW, [&]() -> int& { return w.m_switches.showNetwork; }, [&] { return w.m_view3D.m_iShowNeuronet; }},
      {N::ID_NET_SHOW_FIDUCIALS, [&]() -> int& { return w.m_switches.showNetworkFiducials; },
       [&] { return net.showFiducials; }},
      {N::ID_NET_SHOW_LINKS, [&]() -> int& { return net.showConnect; }, {}},
      {N::ID_NET_SHOW_SOURCES, [&]() -> int& { return net.showSources; }, {}},
      {N::ID_NET_SHOW_AXES, [&]() -> int& { return net.showAxes; }, {}},
      {S::ID_SWNT_SHOW, [&]() -> int& { return w.m_view3D.m_iShowSrcWaveNet; }, [&] { return set->optionFlag; }},
      {S::ID_SWNT_LINK_DIRECTION, [&]() -> int& { return wave.directLinks; }, [&] { return set->showArrows2D; }},
      {S::ID_SWNT_LINK_SIZE, [&]() -> int& { return wave.sizeLinks; }, [&] { return set->linkSizeByValue2D; }},
      {V::ID_SHOW_3D_INFORMATION, [&]() -> int& { return w.m_view3D.m_iShowInfo; }, {}},
      {ID_WS_SHOW_TOOLTIPS, [&]() -> int& { return w.m_iShowToolTips; }, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    // Two rounds take a switch both ways, for example from 1 to 0 and back to 1, so the test does
    // not depend on its starting value.
    for (int round = 0; round < 2; ++round) {
      const int before = c.value();
      send(c.id);
      EXPECT_EQ(c.value(), before ? 0 : 1);
      // An empty function counts as false, so switches without a second place to check are
      // skipped.
      if (c.follows) {
        EXPECT_EQ(c.follows(), c.value());
      }
    }
  }
  EXPECT_EQ(boxes.count(), 0u);
}

TEST_P(NetworkCommands, SelectLinesAndInformationLeaveTheThreeViewsEqual) {
  struct Case {
    bool axialActive;
    int coronal, sagittal, axial;
    int expected;  // the opposite of the axial view's when it is active, else of the coronal's
  };
  // In the first row the coronal view holds 1 and the others 0, and all three must end at 0. In
  // the second the coronal 0 outweighs the two others at 1, and all end at 1. The last two rows
  // make the axial view active.
  const Case cases[] = {{false, 1, 0, 0, 0}, {false, 0, 1, 1, 1}, {true, 0, 0, 0, 1}, {true, 1, 1, 1, 0}};
  // Pointers to the members let one loop check both options with the same table.
  const std::pair<UINT, int CStaticMSI2DView::*> options[] = {
      {V::ID_SHOW_2D_SELECT_LINES, &CStaticMSI2DView::m_iSelectLines},
      {V::ID_SHOW_2D_SELECT_INFO, &CStaticMSI2DView::m_iSelectInfo}};
  for (const auto& [id, option] : options)
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << id << " axial active " << c.axialActive << " " << c.coronal << c.sagittal
                                      << c.axial);
      // The active flag and all three values are set anew for each row, so no row depends on what
      // the previous one left behind.
      w.m_viewAxial.m_bActive = c.axialActive;
      w.m_viewCoronal.*option = c.coronal;
      w.m_viewSagittal.*option = c.sagittal;
      w.m_viewAxial.*option = c.axial;
      send(id);
      for (CStaticMSI2DView* v : {static_cast<CStaticMSI2DView*>(&w.m_viewCoronal), static_cast<CStaticMSI2DView*>(&w.m_viewSagittal),
                                  static_cast<CStaticMSI2DView*>(&w.m_viewAxial)})
        EXPECT_EQ(v->*option, c.expected);
    }
}

// ---- Dialogs

TEST_P(NetworkCommands, NetworkDialogsOpenOnTheRenderersAndTheTrialsSets) {
  addNetwork();
  CSrcCohFaceqv* set = addSrcWaveNet();
  CFaceVolumSourceCoherenceImageqv* images = trial()->getFaceVolumSourceCoherenceImageqv(0);

  send(N::ID_NET_MANAGER);
  ASSERT_NE(images->getSamManager(), nullptr);
  EXPECT_TRUE(images->getSamManager()->IsWindowVisible());

  // No synchronisation is called in this test; the renderer is fetched only after the command has
  // run.
  send(N::ID_NET_3D_SETTINGS);
  CVICS3Drenderqv& net = *w.m_view3D.getVICS3Drenderqv(0);
  ASSERT_NE(net.dlgSettings, nullptr);
  EXPECT_EQ(net.hostControl, &w.m_view3D);
  EXPECT_EQ(net.dataSetList, &data.list);

  // Each material command opens the editor on its own material.
  const std::pair<UINT, CMMaterialqv*> materials[] = {{N::ID_NET_MATERIAL_BASIC, &net.connectMaterial},
                                                      {N::ID_NET_MATERIAL_POSITIVE, &net.connectMaterialPositive},
                                                      {N::ID_NET_MATERIAL_NEGATIVE, &net.connectMaterialNegative}};
  for (const auto& [id, material] : materials) {
    SCOPED_TRACE(id);
    // Before each command exactly the editors opened earlier may exist. The comparison by id
    // relies on the three command ids rising in table order: before the second command only the
    // basic material has an editor.
    for (const auto& [other, m] : materials) EXPECT_EQ(bool(m->m_pDlgMaterialSetup), other < id);
    send(id);
    ASSERT_TRUE(material->m_pDlgMaterialSetup);
    EXPECT_TRUE(material->m_pDlgMaterialSetup->IsWindowVisible());
    EXPECT_EQ(material->m_pParentWnd, &w.m_view3D);
  }

  send(S::ID_SWNT_MANAGER);
  EXPECT_NE(set->manager, nullptr);
  send(S::ID_SWNT_3D_SETTINGS);
  CSrcNet3Drenderqv& wave = *w.m_view3D.getSwNet3Drender(0);
  EXPECT_NE(wave.dlgSettings, nullptr);
  EXPECT_EQ(wave.hostControl, &w.m_view3D);
  EXPECT_EQ(boxes.count(), 0u);
}

TEST_P(NetworkCommands, TwoDSettingsRegisterTheOtherViewsUntilTheWindowGoes) {
  addNetwork();
  CFaceVolumSourceCoherenceImageqv* images = trial()->getFaceVolumSourceCoherenceImageqv(0);
  send(N::ID_NET_2D_SETTINGS);
  EXPECT_EQ(w.m_viewAxial.m_pNetImg, images->getSam3Dqv(-1));
  EXPECT_EQ(w.m_viewCoronal.m_pNetImg, images->getSam3Dqv(-1));
  EXPECT_NE(images->dlgNetDrawSetting, nullptr);
  // The coronal and sagittal views join the set; the dialog takes the axial view.
  ASSERT_EQ(images->viewersAnalyz2D.size(), 3);
  EXPECT_EQ(images->viewersAnalyz2D.at(0), &w.m_viewCoronal);
  EXPECT_EQ(images->viewersAnalyz2D.at(1), &w.m_viewSagittal);
  EXPECT_EQ(images->viewersAnalyz2D.at(2), &w.m_viewAxial);
  // Sending the command again must not enter the three views a second time.
  send(N::ID_NET_2D_SETTINGS);  // registered once
  EXPECT_EQ(images->viewersAnalyz2D.size(), 3);

  // A second window joins the same set and leaves it when destroyed; the first stays.
  {
    // The inner block ends this window's life, and its destruction is what takes its three views
    // out of the shared set: 3 + 3 = 6 inside the block, 3 again after it.
    CDlgMEGSourceScanqv other;
    other.m_pRnd = &renderer;
    other.bindDatasetList(&data.list);
    other.bindAnaData(&volumes);
    ASSERT_TRUE(other.Create(IDD_WORKSPACE));
    other.SendMessage(WM_COMMAND, N::ID_NET_2D_SETTINGS, 0);
    EXPECT_EQ(images->viewersAnalyz2D.size(), 6);
  }
  ASSERT_EQ(images->viewersAnalyz2D.size(), 3);
  EXPECT_EQ(images->viewersAnalyz2D.at(0), &w.m_viewCoronal);
}

// The commands are repeated while the objects they need are supplied one at a time, so each step
// shows what is still refused and what already works.
TEST_P(NetworkCommands, IntegrationCommandsNeedTheirObjects) {
  // Multiple structural data operation: the list, then the processor.
  CDlgMEGSourceScanqv bare;
  ASSERT_TRUE(bare.Create(IDD_WORKSPACE));
  bare.SendMessage(WM_COMMAND, I::ID_INT_MULTI_VOLUME, 0);
  EXPECT_EQ(boxes.last(), CString("No structural data!?"));
  send(I::ID_INT_MULTI_VOLUME);
  EXPECT_EQ(boxes.last(), CString("Anatomical data processor is NULL"));
  CAnaDatProcessqv processor;
  w.m_pAnaDatProcess = &processor;
  // Cleared so that the count below covers only the command that follows and not the two refusals
  // before it.
  boxes.clear();
  send(I::ID_INT_MULTI_VOLUME);
  EXPECT_EQ(boxes.count(), 0u);
  EXPECT_NE(processor.dlgVlmOperator, nullptr);

  // Network coordinates: nothing without the utility or a network; then the dialog on the
  // trial's network set, redrawing this workspace's 3D view.
  CMultiModalUtilityqv utility;
  send(I::ID_INT_NETWORK_COORDINATES);
  EXPECT_EQ(w.m_view3D.m_pMultiModalUtility, nullptr);
  w.m_pMultiModal = &utility;
  send(I::ID_INT_NETWORK_COORDINATES);
  // With the utility but no network the command already hands the utility to the 3D view, yet
  // opens no dialog.
  EXPECT_EQ(w.m_view3D.m_pMultiModalUtility, &utility);
  EXPECT_EQ(utility.dlgNet, nullptr);
  addNetwork();
  // A workspace made later must not take this view's redraws.
  CDlgMEGSourceScanqv later;
  send(I::ID_INT_NETWORK_COORDINATES);
  ASSERT_NE(utility.dlgNet, nullptr);
  auto* dialog = static_cast<CDlgRotateTranslateNet*>(utility.dlgNet);
  EXPECT_EQ(dialog->face, trial()->getFaceVolumSourceCoherenceImageqv(0));
  EXPECT_EQ(dialog->window, nullptr);
  ASSERT_NE(dialog->redraw, nullptr);
  // The redraw callback has to be that of this window's view, although another workspace was
  // constructed in between.
  EXPECT_EQ(dialog->redraw, w.m_view3D.m_cbfRefresh);
  EXPECT_NE(dialog->redraw, later.m_view3D.m_cbfRefresh);
  EXPECT_EQ(boxes.count(), 0u);
  // The processor and the utility are locals and end with this test body, while the window lives
  // on in the fixture until later. The pointers to them are therefore cleared here.
  w.m_pAnaDatProcess = nullptr;
  w.m_pMultiModal = nullptr;
  w.m_view3D.setMultiModalUtilit(nullptr);
}

// ---- Viewers

TEST_P(NetworkCommands, ViewersOpenThroughTheirFacades) {
  struct Case {
    UINT id;
    CStaticMEGSrcScn2Dqv* view;
    // Index of the viewer within the facade. The slots rise in table order, so after the axial
    // command slots 1 and 2 must still be empty, and after the coronal one slot 2.
    int slot;
  };
  const Case cases[] = {{V::ID_SHOW_MSI2D_AXIAL, &w.m_viewAxial, 0},
                        {V::ID_SHOW_MSI2D_CORONAL, &w.m_viewCoronal, 1},
                        {V::ID_SHOW_MSI2D_SAGITTAL, &w.m_viewSagittal, 2}};
  CFaceMsi2DViewerqv viewers;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    boxes.clear();
    send(c.id);
    EXPECT_EQ(boxes.last(), CString("MSI 2D Viewer has not been initialized"));
    // The facade is given to one view at a time, so the refusal before this line is tested
    // separately for each of the three.
    c.view->m_pMsi2DFace = &viewers;
    boxes.clear();
    send(c.id);
    EXPECT_EQ(boxes.count(), 0u);
    ASSERT_NE(viewers.viewer(c.slot), nullptr);
    EXPECT_TRUE(viewers.viewer(c.slot)->IsWindowVisible());
    // Only the viewer the command names was opened.
    for (const Case& later : cases)
      if (later.slot > c.slot) {
        EXPECT_EQ(viewers.viewer(later.slot), nullptr);
      }
  }

  boxes.clear();
  send(V::ID_SHOW_MSI3D_VIEWER);
  EXPECT_EQ(boxes.last(), CString("MSI 3D Viewer has not been initialized"));
  CMSI3DViewFaceqv viewer3D;
  w.m_pMsi3DFace = &viewer3D;
  boxes.clear();
  send(V::ID_SHOW_MSI3D_VIEWER);
  EXPECT_EQ(boxes.count(), 0u);
  ASSERT_NE(viewer3D.getDlgMSI3DView(), nullptr);
  EXPECT_TRUE(viewer3D.getDlgMSI3DView()->IsWindowVisible());
  // The viewers are closed while their facades still exist, and then the window and its views drop
  // their pointers, because both facades are locals that end before the window does.
  viewer3D.releaseViewer();
  viewers.closeViewers();
  w.m_pMsi3DFace = nullptr;
  for (const Case& c : cases) c.view->m_pMsi2DFace = nullptr;
}

// ---- Files

TEST_P(NetworkCommands, SourceImagesExportThenImportIntoTheTrialsOneSet) {
  const char* name = "round.vsi";
  const CString path = dir.file(name);
  ASSERT_GT(trial()->addVolumeSrc(makeSource("A", 0), false), 0);
  ASSERT_GT(trial()->addVolumeSrc(makeSource("B", 100), false), 0);
  // The images were added after the window was created, so the window is bound to the trial's set
  // again before the export.
  w.bindSourceImage();
  testsupport::FileDialogScript files;
  // The answer is scripted before the command, since the dialog is opened and answered within
  // send().
  files.choose(path);
  send(F::ID_FILE_EXPORT_SOURCE);
  ASSERT_FALSE(bytesOf(dir, name).empty());

  // Imported into the trial that holds A and B: one set of four, the window bound to it.
  CFaceVolumSourceImageqv* set = trial()->getVolumeSrcFaceqv(false);
  files.choose(path);
  send(F::ID_FILE_IMPORT_SOURCE);
  EXPECT_EQ(boxes.count(), 0u);
  ASSERT_EQ(trial()->getVolumeSrcFaceqv(false), set);
  ASSERT_EQ(set->getTotalSamFiles(), 4);
  std::vector<std::vector<double>> values;
  for (int i = 0; i < 4; ++i) values.push_back(valuesOf(*set->getSam3Dqv(i)));
  std::vector<double> a = valuesOf(*set->getSam3Dqv(0)), b = valuesOf(*set->getSam3Dqv(1));
  // Counting makes the check independent of where the imported images are placed: A, B, A, B and
  // A, B, B, A both give two of each.
  EXPECT_EQ(std::count(values.begin(), values.end(), a), 2);
  EXPECT_EQ(std::count(values.begin(), values.end(), b), 2);
  EXPECT_EQ(w.m_pSrcFace, set);
  for (auto* v : {&w.m_viewCoronal, &w.m_viewSagittal, &w.m_viewAxial}) EXPECT_EQ(v->m_pSrcFace, set);
  EXPECT_EQ(w.m_view3D.m_pFaceSam, set);
  EXPECT_EQ(testsupport::itemsOf(w, IDC_SRC_LIST).size(), 4u);

  // Into a trial without source images the read set becomes the trial's.
  boxes.answer(IDYES);  // "delete the existing" set
  // The recorder's IDYES answers the question raised here, and the old set is deleted. The pointer
  // named set must not be used after this line; a and b are copies of the values and remain valid.
  ASSERT_EQ(trial()->setVolumeSrcFaceqv(nullptr), 1);
  w.bindSourceImage();
  // Drops the deletion question from the record, so that the count at the end covers the import
  // alone.
  boxes.clear();
  files.choose(path);
  send(F::ID_FILE_IMPORT_SOURCE);
  CFaceVolumSourceImageqv* read = trial()->getVolumeSrcFaceqv(false);
  ASSERT_NE(read, nullptr);
  ASSERT_EQ(read->getTotalSamFiles(), 2);
  EXPECT_EQ(valuesOf(*read->getSam3Dqv(0)), a);
  EXPECT_EQ(valuesOf(*read->getSam3Dqv(1)), b);
  EXPECT_EQ(w.m_pSrcFace, read);
  EXPECT_EQ(boxes.count(), 0u);
}

TEST_P(NetworkCommands, SourceImageImportThatReadsNothingChangesNothing) {
  const char* junkName = "junk.vsi";
  const CString junk = dir.file(junkName);
  { std::ofstream(dir.path() + "/" + std::string(junkName), std::ios::binary) << "not a source image file at all"; }
  ASSERT_GT(trial()->addVolumeSrc(makeSource("A", 0), false), 0);
  CFaceVolumSourceImageqv* set = trial()->getVolumeSrcFaceqv(false);
  testsupport::FileDialogScript files;
  struct Case {
    const char* what;
    std::function<void()> answer;
  };
  const Case cases[] = {{"cancelled", [&] { files.cancel(); }}, {"unreadable", [&] { files.choose(junk); }}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    boxes.clear();
    c.answer();
    send(F::ID_FILE_IMPORT_SOURCE);
    // Only the last box is compared, so a case may raise others before it.
    ASSERT_GE(boxes.count(), 1u);
    EXPECT_EQ(boxes.last(), CString("No Source Images to be imported?!"));
    // Both the set's address and its count are checked: the import may neither replace the set nor
    // add to it.
    EXPECT_EQ(trial()->getVolumeSrcFaceqv(false), set);
    EXPECT_EQ(set->getTotalSamFiles(), 1);
  }
}

TEST_P(NetworkCommands, NetworksExportAndReadBackEqual) {
  testsupport::FileDialogScript files;
  // Without a network set the export asks for no file.
  send(F::ID_FILE_EXPORT_NETWORK);
  EXPECT_TRUE(files.requests().empty());

  CVolumSourcCoherencImagqv* image = addNetwork();
  const CString netPath = dir.file("pair.vsnt");
  files.choose(netPath);
  send(F::ID_FILE_EXPORT_NETWORK);
  // The file is read into a separate set and not through the window, so the comparison cannot pick
  // up the data still in memory.
  CFaceVolumSourceCoherenceImageqv readNet;
  ASSERT_EQ(readNet.openFaceVlmSrcNetwk(netPath), 1);
  ASSERT_EQ(readNet.getTotalSamFiles(), 1);
  CVolumSourcCoherencImagqv* back = readNet.getSam3Dqv(0);
  EXPECT_EQ(back->getSizeWHD(), 2);
  // All four entries are compared, including the two diagonal ones addNetwork() does not write.
  // The comparison is exact, without a tolerance, so the file has to keep every value unchanged.
  for (int s = 0; s < 2; ++s)
    for (int t = 0; t < 2; ++t) EXPECT_EQ(back->netTimVxlData[0][s][t], image->netTimVxlData[0][s][t]);
  EXPECT_EQ(back->getSamName(), CString("Pair"));

  CSrcCohFaceqv* set = addSrcWaveNet();
  const CString wavePath = dir.file("pair.swnt");
  files.choose(wavePath);
  send(F::ID_FILE_EXPORT_SRC_WAVE_NET);
  // The wave network was added without a synchronisation, so it is the command that makes the 3D
  // view point to the trial's set.
  EXPECT_EQ(w.m_view3D.m_pSrcCohFace, set);
  CSrcCohFaceqv readWave;
  ASSERT_EQ(readWave.openFaceSrcWavNetwk(wavePath), 1);
  ASSERT_EQ(readWave.getCohDataPtsTotal(), 1);
  const CSrcCohDataqv& p = *readWave.getSrcCohData(0), &q = *set->getSrcCohData(0);
  EXPECT_EQ(p.getCohV(0), q.getCohV(0));
  for (int k = 0; k < 3; ++k) {
    EXPECT_EQ(p.position1[k], q.position1[k]);
    EXPECT_EQ(p.position2[k], q.position2[k]);
  }
  // Written again unchanged, the file is the same bytes.
  const CString again = dir.file("again.swnt");
  files.choose(again);
  send(F::ID_FILE_EXPORT_SRC_WAVE_NET);
  // Equal bytes under two file names mean that the contents do not depend on the name chosen.
  EXPECT_EQ(bytesOf(dir, "again.swnt"), bytesOf(dir, "pair.swnt"));
  EXPECT_EQ(boxes.count(), 0u);
}

TEST_P(NetworkCommands, StructuralDataExportThenImport) {
  const char* name = "phantom.m3d";
  const CString path = dir.file(name);
  testsupport::FileDialogScript files;
  files.choose(path);
  send(F::ID_FILE_EXPORT_MRI);
  ASSERT_FALSE(bytesOf(dir, name).empty());

  // The list read from the file replaces the list's volumes; the window and its views show the
  // volume read, not the one the list let go of, and no view stays registered with that one.
  for (auto* v : {&w.m_viewCoronal, &w.m_viewSagittal, &w.m_viewAxial}) ASSERT_EQ(v->registerWithVolume(), 1);
  files.choose(path);
  send(F::ID_FILE_IMPORT_MRI);
  // One volume and not two: the import replaces the list's contents and does not add to them.
  ASSERT_EQ(volumes.getTotalVolumeItem(), 1);
  CAnaDataqv* read = volumes.getAnaData(-1);
  ASSERT_NE(read, nullptr);
  // The voxel marked by makeVolume(), at index 42270, shows that the data came back in the same
  // axis order.
  EXPECT_EQ(read->get3DPtData()[(size_t(10) * kN + 20) * kN + 30], 1234);
  EXPECT_EQ(w.m_pAnaData, read);
  for (auto* v : {&w.m_viewCoronal, &w.m_viewSagittal, &w.m_viewAxial}) {
    EXPECT_EQ(v->m_pAnaData, read);
    // The views registered with the old volume before the import. A pointer left here would refer
    // to a volume the list has already let go of.
    EXPECT_EQ(v->m_pRegisteredVolume, nullptr);
  }
  EXPECT_EQ(w.m_view3D.m_pAnaData, read);
  EXPECT_EQ(renderer.anaData, read);

  // An unreadable file leaves the list as it was.
  const char* junkName = "junk.m3d";
  const CString junk = dir.file(junkName);
  { std::ofstream(dir.path() + "/" + std::string(junkName), std::ios::binary) << "junk"; }
  files.choose(junk);
  send(F::ID_FILE_IMPORT_MRI);
  EXPECT_EQ(volumes.getTotalVolumeItem(), 1);
  EXPECT_EQ(volumes.getAnaData(-1), read);

  // A window without a volume list has nothing to export.
  CDlgMEGSourceScanqv bare;
  ASSERT_TRUE(bare.Create(IDD_WORKSPACE));
  boxes.clear();
  bare.SendMessage(WM_COMMAND, F::ID_FILE_EXPORT_MRI, 0);
  EXPECT_EQ(boxes.last(), CString("No MRI/CT or other structural data to export!?"));
}

TEST_P(NetworkCommands, ImportedVolumeReplacesThePlaceholder) {
  // Export the phantom from this document, then open a workspace on a document without volumes.
  const CString path = dir.file("phantom.m3d");
  testsupport::FileDialogScript files;
  files.choose(path);
  send(F::ID_FILE_EXPORT_MRI);

  // Declared before the window so that the list and the renderer outlive it.
  CFaceAnaDataqv empty;
  CAtmDta2DRndqv otherRenderer;
  CDlgMEGSourceScanqv other;
  other.m_pRnd = &otherRenderer;
  other.bindDatasetList(&data.list);
  other.bindAnaData(&empty);
  ASSERT_TRUE(other.Create(IDD_WORKSPACE));
  ASSERT_NE(other.placeholderVolume(), nullptr);
  // The placeholder is not the document's: there is nothing to export.
  const size_t asked = files.requests().size();
  boxes.clear();
  other.SendMessage(WM_COMMAND, F::ID_FILE_EXPORT_MRI, 0);
  EXPECT_EQ(boxes.last(), CString("No MRI/CT or other structural data to export!?"));
  EXPECT_EQ(files.requests().size(), asked);
  files.choose(path);
  other.SendMessage(WM_COMMAND, F::ID_FILE_IMPORT_MRI, 0);
  ASSERT_EQ(empty.getTotalVolumeItem(), 1);
  EXPECT_EQ(other.m_pAnaData, empty.getAnaData(0));
  EXPECT_EQ(other.m_viewAxial.m_pAnaData, empty.getAnaData(0));
  // Once the document has a volume of its own, the window no longer keeps the placeholder.
  EXPECT_EQ(other.placeholderVolume(), nullptr);
}

TEST_P(NetworkCommands, MenuBarCarriesTheLayersItems) {
  CMenu* bar = w.GetMenu();
  ASSERT_NE(bar, nullptr);
  // The texts are compared character by character, including the space at the end of the source
  // import item, so a changed menu label has to be changed here as well.
  const std::pair<UINT, const char*> items[] = {
      {N::ID_NET_SHOW, "Show Neural Network"},
      {S::ID_SWNT_3D_SETTINGS, "Show Source Wave Netowrk 3D Settings (Virtual Sensor)"},
      {I::ID_INT_MULTI_VOLUME, "Mutiple Structural Data Operation"},
      {V::ID_SHOW_2D_SELECT_INFO, "Show 2D Select Information"},
      {V::ID_SHOW_MSI2D_SAGITTAL, "MSI 2D Sagittal Viewer"},
      {F::ID_FILE_IMPORT_SOURCE, "Import Source Image "},
      {F::ID_FILE_EXPORT_SRC_WAVE_NET, "Export Source Wave Network"},
  };
  for (const auto& [id, text] : items) {
    SCOPED_TRACE(id);
    CString shown;
    // GetMenuString returns the length of the text, so 0 means the bar has no item with this id.
    EXPECT_GT(bar->GetMenuString(id, shown, MF_BYCOMMAND), 0);
    EXPECT_EQ(shown, CString(text));
  }
}

// Runs every test of the fixture once for each dataset; the lambda names the runs Synthetic and
// CtfRecording instead of numbering them.
INSTANTIATE_TEST_SUITE_P(Datasets, NetworkCommands,
                         ::testing::Values(Dataset{"Synthetic", false}, Dataset{"CtfRecording", true}),
                         [](const ::testing::TestParamInfo<Dataset>& info) { return std::string(info.param.name); });

}  // namespace
