// The MSI 3D viewer window's "Source", "Neuronet" and "Integration" commands on a created window
// without a GL context: the switches and pointer modes they set, the dialogs they open, their
// refusals, the source list (2603), and the MRI/CT constraint against a NumPy golden
// (scripts/make_msi_constraint_golden.py), which adds masked copies and keeps the originals.
#include "render3d/msi_3d_viewer/DlgMSI3DViewqv.h"

#include "anatomy/analysis_data/AnaData9File.h"
#include "anatomy/analysis_data/FaceAnaData9File.h"
#include "anatomy/analysis_data_process/AnaDatProcess.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"
#include "render3d/meg_sensor_source_3d_d3d/tests/SensorDataset.h"
#include "render3d/msi_3d_viewer/MSI3DViewFace.h"
#include "render3d/msi_3d_viewer/SourceMriConstraint.h"
#include "render3d/multi_modal_integration/MultiModalUtility.h"
#include "render3d/source_coherence_show_3d_d3d/SrcNet3Drender.h"
#include "render3d/volume_source_coherence_show_3d_d3d/VICS3Drender.h"
#include "source/source_coherence/SrcCohData.h"
#include "source/source_coherence/SrcCohFace.h"
#include "source/volume_source_coherence_image/FaceVolumSourceCoherenceImage.h"
#include "source/volume_source_coherence_image/VolumSourcCoherencImag.h"
#include "source/volume_source_coherence_process/FaceVolumSourceCoherenProcess.h"
#include "source/volume_source_image/FaceVolumSourceImage.h"
#include "source/volume_source_image/VolumSourcImag.h"
#include "readers/ctf/MEGReaderFace.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include "afxui/Document.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

#include "data/msi_constraint.inc"

using D = CDlgMSI3DViewqv;

// Reads the entries of a list control in the window, in list order, as UTF-8 strings, so that a
// test compares the whole list with a literal vector and sees both missing and surplus entries.
std::vector<std::string> texts(const D& dlg, int id) {
  std::vector<std::string> out;
  for (const CString& t : dlg.listTexts(id)) out.push_back(t.toUtf8());
  return out;
}

// An image of one voxel with the given number of time slices, named.
CVolumSourcImagqv* slicedImage(int slices, const char* name) {
  auto* image = new CVolumSourcImagqv;
  // With dimensions 1, 1, 1 and one value per voxel, the block needs exactly `slices` numbers. The
  // empty parentheses zero them, so a test that writes one sample knows the rest.
  EXPECT_EQ(image->setSamTimVxlData(slices, 1, 1, 1, 1, new double[size_t(slices)]()), 1);
  image->setSamName(CString(name));
  return image;
}

// The golden source image.
CVolumSourcImagqv* goldenImage() {
  auto* image = new CVolumSourcImagqv;
  // The table is copied to a heap array before the image gets it: kSrcSamples is also what the
  // tests compare with afterwards, so no image may work on the table itself.
  auto* samples = new double[std::size(kSrcSamples)];
  std::copy(std::begin(kSrcSamples), std::end(kSrcSamples), samples);
  EXPECT_EQ(image->setSamTimVxlData(kSrcSlices, kSrcDims[0], kSrcDims[1], kSrcDims[2], kSrcValues, samples), 1);
  // Step and origin belong to the golden case as much as the samples do: the expected mask holds
  // for this grid in this place.
  image->setSAMstep(kSrcStep);
  image->setSamOriginal(kSrcOrigin[0], kSrcOrigin[1], kSrcOrigin[2]);
  // The name is part of what the tests expect, since a masked copy is listed as this name followed
  // by " (MRI/CT constrained)".
  image->setSamName(CString("beta"));
  return image;
}

// The golden structural cube; with `zero` every word is 0.
CAnaDataqv* goldenVolume(bool zero = false) {
  auto* volume = new CAnaDataqv;
  volume->name = "T1";
  auto* words = new WORD[std::size(kMriWords)];
  // Zeroing the words keeps the dimensions and spacing, so the volume still counts as one with
  // voxels. That is a different case from a volume without any, which the constraint refuses.
  for (size_t i = 0; i < std::size(kMriWords); ++i) words[i] = zero ? 0 : kMriWords[i];
  volume->setVoxels(words, kMriDims[0], kMriDims[1], kMriDims[2]);
  volume->spaceX = kMriSpace[0];
  volume->spaceY = kMriSpace[1];
  volume->spaceZ = kMriSpace[2];
  volume->lftPstBtmMm.centreX = kMriStart[0];
  volume->lftPstBtmMm.centreY = kMriStart[1];
  volume->lftPstBtmMm.centreZ = kMriStart[2];
  return volume;
}

// Copies out slices x voxels x values per voxel numbers; slicedImage(2, ...) gives 2 x 1 x 1 = 2.
// An image without samples gives an empty vector, so callers that test a property of every sample
// must first check that there are some.
std::vector<double> samplesOf(const CVolumSourcImagqv& image) {
  const double* p = image.getTimeVoxelPt();
  const size_t n = size_t(image.getTimeSliceTotal() * image.getSizeWHD() * image.getDataPts4Voxel());
  return p ? std::vector<double>(p, p + n) : std::vector<double>{};
}

// Vectors of the golden tables, so that EXPECT_EQ compares length and every number exactly,
// without a tolerance.
const std::vector<double> kOriginal(std::begin(kSrcSamples), std::end(kSrcSamples));
const std::vector<double> kGolden(std::begin(kConstrained), std::end(kConstrained));

// A viewer window on the small sensor dataset, with a processor, a utility and, on request, a
// volume list. Tests put images and networks into trial 0, send command ids, and read the result
// from the view, the trial's facades and the recorded messages.
struct ViewerCommands : ::testing::Test {
  // The window goes first, while the lists, processor and utility that were handed to it still
  // exist. A test that ends early through a failed ASSERT passes here too.
  void TearDown() override { face.reset(); }
  // The window as the program opens it, on the fixture's volume list when asked.
  D* open(bool withVolumes = false) {
    // May be called again: the facade then returns the same window, now showing the lists given
    // last. The constraint test uses this to add the volume list to an open window.
    CDialog* shown = face->showDlgMSI3DView(&data.list, withVolumes ? &volumes : nullptr, &processor, &utility);
    EXPECT_NE(shown, nullptr);
    return static_cast<D*>(shown);
  }
  CMDTrialqv* trial() { return data.data->getMDTrial(0); }
  // The source image facade of trial 0. After the trial has given its facade up, another call
  // yields a new one, so a pointer kept from before must not be used.
  CFaceVolumSourceImageqv* sources() { return trial()->getVolumeSrcFaceqv(true); }
  // A network image of two voxels in the trial, linking them with 0.9.
  void addNetwork() {
    auto* image = new CVolumSourcCoherencImagqv;
    ASSERT_NE(image->checkInit(1, 1, 1, 2, true), nullptr);
    // Both halves of the voxel matrix are filled, [0][1] and [1][0], so the link is the same read
    // from either voxel. The first index is the time slice.
    image->netTimVxlData[0][0][1] = image->netTimVxlData[0][1][0] = 0.9;
    image->setTimeSliceData(0);
    // An ASSERT in a helper returns from the helper, not from the test. After a failure here the
    // calling test goes on and its own checks run without the network.
    ASSERT_GT(trial()->getFaceVolumSourceCoherenceImageqv(1)->addSam3Dqv(image, false), 0);
  }
  // A source wave network of one pair in the trial.
  CSrcCohFaceqv* addWaveNetwork() {
    CSrcCohFaceqv* set = trial()->getFaceSrcCoh(1);
    // Two points 80 apart along the first axis and equal in the others, so the pair has two
    // distinct ends.
    double a[3] = {-40, 10, 5}, b[3] = {40, 10, 5};
    // EXPECT instead of ASSERT, because ASSERT returns without a value and cannot be used in a
    // function that returns one. The null check below therefore has to protect the write itself.
    EXPECT_GT(set->addCoherenceData(3, a, b, 0.0, CString("pair")), 0);
    double* v = set->getSrcCohData(0)->checkInitSrcCoh(1, true);
    EXPECT_NE(v, nullptr);
    if (v) v[0] = 0.9;
    return set;
  }
  // SendMessage returns after the handler has run, so a test can check the state on the next line.
  // The zero high word and zero last argument are the form of a menu command; button ids are sent
  // the same way.
  static void command(D* dlg, UINT id) { dlg->SendMessage(WM_COMMAND, id, 0); }

  // Members are destroyed in reverse order, so the recorder, declared first, still catches
  // messages from the destruction of the others, and the facade, declared last, would go before
  // the data it shows.
  testsupport::MessageBoxRecorder boxes;
  CFaceAnaDataqv volumes;
  CMultiModalUtilityqv utility;
  CAnaDatProcessqv processor;
  sensortest::DatasetList data;
  std::unique_ptr<CMSI3DViewFaceqv> face = std::make_unique<CMSI3DViewFaceqv>();
};

// Each switch is checked in both directions from whatever state it starts in, so the test does not
// depend on the defaults: a switch that starts at 1 must go to 0 and back to 1.
TEST_F(ViewerCommands, SwitchAndModeCommandsChangeTheView) {
  D* dlg = open();
  ASSERT_NE(dlg, nullptr);
  CStaticMSI3DViewqv& v = dlg->m_view;
  struct Case {
    UINT id;
    INT32* value;  // turned over by each command
  };
  // The table holds addresses of the view's own fields, so each check reads the live value after
  // the command.
  const Case switches[] = {
      {D::ID_SHOW_SOURCE, &v.m_iShowSources},         {D::ID_SHOW_SOURCE_FIDUCIAL, &v.m_iShowSourceFiducials},
      {D::ID_SHOW_MULTIPLE_ITEMS, &v.m_iShowAllSources}, {D::ID_SHOW_NET, &v.m_iShowNeuronet},
      {D::ID_SHOW_WAVE_NET, &v.m_iShowSrcWaveNet},
  };
  for (const Case& c : switches) {
    const INT32 before = *c.value;
    command(dlg, c.id);
    EXPECT_EQ(*c.value, before ? 0 : 1) << c.id;
    command(dlg, c.id);
    EXPECT_EQ(*c.value, before) << c.id;
  }
  // "Show Source..." shows its switch in the "SRC" box.
  command(dlg, D::ID_SHOW_SOURCE);
  // The loop above left the switch where it started, so this one turn is a real change and the box
  // has to follow it.
  EXPECT_EQ(dlg->IsDlgButtonChecked(D::IDC_SHOW_SRC), UINT(v.m_iShowSources));

  const struct {
    UINT id;
    int mode;
  } modes[] = {{D::ID_MOVE_SOURCE_SELECTOR, 612}, {D::ID_ZOOM_SOURCE_SELECTOR, 613}};
  for (const auto& m : modes) {
    // Set back to 301 before each command; otherwise a command that did nothing could pass on the
    // mode left by the one before.
    v.m_iMouseMode = 301;
    command(dlg, m.id);
    EXPECT_EQ(v.m_iMouseMode, m.mode) << m.id;
  }

  // "Show Source Selector" resets and turns over the facade's selector; nothing without one.
  command(dlg, D::ID_SHOW_SOURCE_SELECTOR);
  // The test asks the trial for its facade after the first command, and reads the starting state
  // after that, so the check below measures the second command alone.
  CFaceVolumSourceImageqv* set = sources();
  const bool shown = set->selectBox.m_bShown;
  command(dlg, D::ID_SHOW_SOURCE_SELECTOR);
  EXPECT_EQ(bool(set->selectBox.m_bShown), !shown);
  EXPECT_EQ(boxes.count(), 0u);
}

// Runs the same commands twice, first without networks, when the renderers' switches must stay,
// then with a network of each kind added to the trial, when they must turn over.
TEST_F(ViewerCommands, RendererSwitchesChangeOnlyAfterASuccessfulSync) {
  D* dlg = open();
  ASSERT_NE(dlg, nullptr);
  CStaticMSI3DViewqv& v = dlg->m_view;
  struct NetCase {
    UINT id;
    // A pointer to member lets one loop read and write a different field of the same renderer for
    // each command.
    int CVICS3DrenderFields::*field;
  };
  // The coded colour and coded size commands share the field connectWeighted; the other commands
  // here have a field of their own.
  const NetCase net[] = {
      {D::ID_NET_LINKS, &CVICS3DrenderFields::showConnect},
      {D::ID_NET_SOURCES, &CVICS3DrenderFields::showSources},
      {D::ID_NET_FIDUCIALS, &CVICS3DrenderFields::showFiducials},
      {D::ID_NET_AXES, &CVICS3DrenderFields::showAxes},
      {D::ID_NET_CODED_COLOR, &CVICS3DrenderFields::connectWeighted},
      {D::ID_NET_CODED_SIZE, &CVICS3DrenderFields::connectWeighted},
      {D::ID_NET_DIRECTION, &CVICS3DrenderFields::connectDirection},
  };
  struct WaveCase {
    UINT id;
    int CSrcNet3Drender::*field;
  };
  const WaveCase wave[] = {
      {D::ID_WAVE_LINKS, &CSrcNet3Drender::showLinks},
      {D::ID_WAVE_LINK_COLOR, &CSrcNet3Drender::colorLinks},
      {D::ID_WAVE_CODED_COLOR, &CSrcNet3Drender::gradedColor},
      {D::ID_WAVE_CODED_SIZE, &CSrcNet3Drender::sizeLinks},
  };
  // Both renderers are fetched before the first command, because the loops need their fields as
  // the "before" values.
  CVICS3Drenderqv& r = *v.getVICS3Drenderqv(1);
  CSrcNet3Drenderqv& w = *v.getSwNet3Drender(1);
  // No networks: nothing changes, and no message.
  for (const NetCase& c : net) {
    const int before = r.*c.field;
    command(dlg, c.id);
    EXPECT_EQ(r.*c.field, before) << c.id;
  }
  for (const WaveCase& c : wave) {
    const int before = w.*c.field;
    command(dlg, c.id);
    EXPECT_EQ(w.*c.field, before) << c.id;
  }
  EXPECT_EQ(boxes.count(), 0u);

  // The networks arrive while the window is open and nothing tells the window so: the commands
  // themselves must find them in the trial.
  addNetwork();
  addWaveNetwork();
  for (const NetCase& c : net) {
    const int before = r.*c.field;
    command(dlg, c.id);
    EXPECT_EQ(r.*c.field, before ? 0 : 1) << c.id;
    // Puts the field back so that the next case starts from the initial state. This matters for
    // the two commands on connectWeighted: from 0, colour turns it to 1, it returns to 0, and size
    // has to turn it to 1 again.
    r.*c.field = before;
  }
  for (const WaveCase& c : wave) {
    const int before = w.*c.field;
    command(dlg, c.id);
    EXPECT_EQ(w.*c.field, before ? 0 : 1) << c.id;
  }
  EXPECT_EQ(boxes.count(), 0u);
}

// Runs every refusal on one window opened without volumes, source images or networks, and expects
// exactly one message from each command.
TEST_F(ViewerCommands, MissingDataIsRefusedWithItsMessage) {
  struct Case {
    const char* name;
    std::function<void(D*)> act;
    const char* message;
  };
  const Case cases[] = {
      {"SRC box without an image",
       [](D* dlg) {
         // CheckDlgButton sets the mark without notifying the window, so the command has to be
         // sent separately, as a user's click would do.
         dlg->CheckDlgButton(D::IDC_SHOW_SRC, 1);
         command(dlg, D::IDC_SHOW_SRC);
       },
       "No source image data?!"},
      {"Net box", [](D* dlg) { command(dlg, D::IDC_SHOW_NET); }, "No neural network data?!"},
      {"Neuronet button", [](D* dlg) { command(dlg, D::IDC_NEURONET); }, "No neural network data?!"},
      {"network settings", [](D* dlg) { command(dlg, D::ID_NET_SETTINGS); }, "No neural network data?!"},
      {"network manager", [](D* dlg) { command(dlg, D::ID_NET_MANAGER); }, "No data available!"},
      {"wave network manager", [](D* dlg) { command(dlg, D::ID_WAVE_NET_MANAGER); },
       "No virtual wave network available!"},
      {"wave network settings", [](D* dlg) { command(dlg, D::ID_WAVE_NET_SETTINGS); },
       "No virtual wave network data?!"},
      {"volume operator without a list", [](D* dlg) { command(dlg, D::ID_MULTI_VOLUME_OPERATOR); },
       "No structural data!?"},
  };
  D* dlg = open();
  ASSERT_NE(dlg, nullptr);
  for (const Case& c : cases) {
    boxes.clear();
    c.act(dlg);
    // Fatal, because reading the last message makes sense only when there is one. The case name
    // tells which row failed.
    ASSERT_EQ(boxes.count(), 1u) << c.name;
    EXPECT_EQ(boxes.last().toUtf8(), c.message) << c.name;
  }
  // The SRC box off asks nothing.
  boxes.clear();
  // Switching the box off needs no data, so it passes without a message where switching it on was
  // refused.
  dlg->CheckDlgButton(D::IDC_SHOW_SRC, 0);
  command(dlg, D::IDC_SHOW_SRC);
  EXPECT_EQ(boxes.count(), 0u);

  // A volume list without a processor.
  dlg->m_view.m_pFaceAnaData = &volumes;
  // open() did pass a processor, so it is taken away by hand. With the list now present, the
  // command gets past "No structural data!?" and reaches its second refusal.
  dlg->m_view.m_pAnaDatProcess = nullptr;
  command(dlg, D::ID_MULTI_VOLUME_OPERATOR);
  EXPECT_EQ(boxes.last().toUtf8(), "Anatomical data processor is NULL");
  // The list was put into the view directly, not through open(), so it is taken out again before
  // the window closes.
  dlg->m_view.m_pFaceAnaData = nullptr;
}

// With an image, both kinds of network and a volume present, the commands must pass their
// refusals. A dialog pointer that is set on its owning object shows that the command reached the
// right owner.
TEST_F(ViewerCommands, CommandsOpenTheOwnersDialogs) {
  CFaceVolumSourceImageqv* set = sources();
  ASSERT_EQ(set->addSam3Dqv(slicedImage(3, "alpha"), false), 1);
  addNetwork();
  CSrcCohFaceqv* waves = addWaveNetwork();
  ASSERT_EQ(volumes.addAnaData(-1, goldenVolume()), 1);
  D* dlg = open(true);
  ASSERT_NE(dlg, nullptr);
  CStaticMSI3DViewqv& v = dlg->m_view;

  command(dlg, D::ID_SOURCE_SETTING);
  EXPECT_NE(set->dlgSettings, nullptr);
  command(dlg, D::IDC_SRC_DATA);
  EXPECT_NE(set->getSamManager(), nullptr);
  command(dlg, D::ID_SOURCE_PROCESS);
  ASSERT_NE(v.m_pSrcCohProcess, nullptr);  // built and owned by the view
  EXPECT_NE(v.m_pSrcCohProcess->dlgSrcVtxProcess, nullptr);

  command(dlg, D::ID_NET_SETTINGS);
  // Asked with 0 this time, after the settings command, and checked for null before its dialog is
  // read.
  ASSERT_NE(v.getVICS3Drenderqv(0), nullptr);
  EXPECT_NE(v.getVICS3Drenderqv(0)->dlgSettings, nullptr);
  command(dlg, D::ID_NET_MANAGER);
  EXPECT_NE(trial()->getFaceVolumSourceCoherenceImageqv(0)->getSamManager(), nullptr);
  command(dlg, D::ID_WAVE_NET_SETTINGS);
  EXPECT_NE(v.getSwNet3Drender(0)->dlgSettings, nullptr);
  command(dlg, D::ID_WAVE_NET_MANAGER);
  // The manager command also points the view at the trial's wave network set, the very object that
  // was filled above.
  EXPECT_EQ(v.m_pSrcCohFace, waves);

  // The coordinate dialogs of the utility, each on its own object.
  command(dlg, D::ID_MRI_COORDINATES);
  EXPECT_NE(utility.dlgAI, nullptr);
  command(dlg, D::ID_MEG_COORDINATES);
  EXPECT_NE(utility.dlgFI, nullptr);
  command(dlg, D::ID_SOURCE_COORDINATES);
  EXPECT_NE(utility.dlgSI, nullptr);
  command(dlg, D::ID_NET_COORDINATES);
  EXPECT_NE(utility.dlgNet, nullptr);
  command(dlg, D::ID_MULTI_VOLUME_OPERATOR);
  EXPECT_NE(processor.dlgVlmOperator, nullptr);
  // The operator works on two lists; opened from this window, both are the view's single volume
  // list.
  EXPECT_EQ(processor.volumeListA, &volumes);
  EXPECT_EQ(processor.volumeListB, &volumes);
  EXPECT_EQ(boxes.count(), 0u);
}

// Sends each command once and checks its dialog before and after, so a dialog opened by an earlier
// row cannot count for a later one.
TEST_F(ViewerCommands, SourceAndMaterialCommandsOpenTheirDialogs) {
  CFaceVolumSourceImageqv* set = sources();
  ASSERT_EQ(set->addSam3Dqv(slicedImage(2, "alpha"), false), 1);
  addNetwork();
  addWaveNetwork();
  D* dlg = open();
  ASSERT_NE(dlg, nullptr);
  CStaticMSI3DViewqv& v = dlg->m_view;
  CVICS3Drenderqv& r = *v.getVICS3Drenderqv(1);
  CSrcNet3Drenderqv& w = *v.getSwNet3Drender(1);
  struct Case {
    UINT id;
    std::function<bool()> opened;
  };
  // The lambdas capture by reference and read the pointers when called, so the same row gives
  // false before the command and true after it.
  const Case cases[] = {
      {D::ID_SETUP_SOURCE_RENDER, [&] { return v.m_faceSrcImg3D.m_pDlgSetup != nullptr; }},
      {D::ID_SETUP_SOURCE_SELECTOR, [&] { return set->dlg6DSelect != nullptr; }},
      {D::ID_SOURCE_SELECTOR_MATERIAL, [&] { return v.m_drawSourceSelector.material.m_pDlgMaterialSetup != nullptr; }},
      {D::ID_SOURCE_ANALYSIS, [&] { return CFaceVolumSourceImageqv::m_pDlgSamAnalyzeqv != nullptr; }},
      {D::ID_SOURCE_TRANSFORM, [&] { return set->dlgTransform != nullptr; }},
      {D::ID_SOURCE_PEAK_ANALYZE, [&] { return set->dlgPeakAnalyze != nullptr; }},
      {D::ID_SOURCE_PEAK_COMPUTE, [&] { return set->dlgPeakSettings != nullptr; }},
      {D::ID_SOURCE_COLOR_BAR, [&] { return set->dlgColorBar != nullptr; }},
      {D::ID_NET_MATERIAL_BASIC, [&] { return r.connectMaterial.m_pDlgMaterialSetup != nullptr; }},
      {D::ID_NET_MATERIAL_POSITIVE, [&] { return r.connectMaterialPositive.m_pDlgMaterialSetup != nullptr; }},
      {D::ID_NET_MATERIAL_NEGATIVE, [&] { return r.connectMaterialNegative.m_pDlgMaterialSetup != nullptr; }},
      {D::ID_WAVE_MATERIAL_BASIC, [&] { return w.linkMaterial.m_pDlgMaterialSetup != nullptr; }},
      {D::ID_WAVE_MATERIAL_POSITIVE, [&] { return w.linkMaterialPositive.m_pDlgMaterialSetup != nullptr; }},
      {D::ID_WAVE_MATERIAL_NEGATIVE, [&] { return w.linkMaterialNegative.m_pDlgMaterialSetup != nullptr; }},
  };
  for (const Case& c : cases) {
    // Cleared for each row, so that a message printed on failure belongs to the command named
    // beside it.
    boxes.clear();
    // The analysis dialog is shared by every facade and may be left from an earlier test.
    if (c.id != D::ID_SOURCE_ANALYSIS) {
      EXPECT_FALSE(c.opened()) << c.id;
    }
    command(dlg, c.id);
    EXPECT_TRUE(c.opened()) << c.id;
    // No dialog complains while it fills its fields (the render setup once read its edits back
    // half-filled and said "Please enter a number.").
    EXPECT_EQ(boxes.count(), 0u) << c.id << ": " << boxes.last().toUtf8();
  }
}

// Without a current trial the command falls back on the facade the view saw last. The first half
// checks that this works while that facade exists, the second that it stops once the facade is
// gone.
TEST_F(ViewerCommands, PeakComputeWithoutATrialUsesTheLastFacadeOnlyWhileItExists) {
  CFaceVolumSourceImageqv* set = sources();
  ASSERT_EQ(set->addSam3Dqv(slicedImage(2, "alpha"), false), 1);
  D* dlg = open();
  ASSERT_NE(dlg, nullptr);
  CStaticMSI3DViewqv& v = dlg->m_view;
  command(dlg, D::ID_SOURCE_COLOR_BAR);  // the facade seen
  // Takes the list and the dataset away from the view, which leaves it without a current trial.
  // The trial itself lives on in the fixture, so its facade can still be inspected.
  auto dropTrial = [&] {
    v.m_pArrayMEData = nullptr;
    v.m_pMEGData = nullptr;
  };
  dropTrial();
  command(dlg, D::ID_SOURCE_PEAK_COMPUTE);
  EXPECT_NE(set->dlgPeakSettings, nullptr);

  // The trial gives its facade up (the user agrees): the command must not reach it.
  v.m_pArrayMEData = &data.list;
  command(dlg, D::ID_SOURCE_COLOR_BAR);
  // The answer must be queued before the call that asks, because the question comes up and is
  // answered inside setVolumeSrcFaceqv.
  boxes.answer(IDYES);
  ASSERT_EQ(trial()->setVolumeSrcFaceqv(nullptr), 1);
  CFaceVolumSourceImageqv* next = sources();  // may take the freed facade's address
  dropTrial();
  command(dlg, D::ID_SOURCE_PEAK_COMPUTE);
  // A view that recognised the old facade by its address alone could mistake the new one for it
  // and open the dialog there, so the new facade must have none.
  EXPECT_EQ(next->dlgPeakSettings, nullptr);
  EXPECT_EQ(boxes.count(), 1u);  // the question only
}

TEST_F(ViewerCommands, MegCoordinatesNeedAStructuralVolume) {
  D* dlg = open();
  ASSERT_NE(dlg, nullptr);
  // Makes sure a dataset is bound, so that it is the absent volume that keeps the dialogs closed.
  ASSERT_NE(dlg->m_view.m_pMEGData, nullptr);
  command(dlg, D::ID_MEG_COORDINATES);
  command(dlg, D::ID_MRI_COORDINATES);
  EXPECT_EQ(utility.dlgFI, nullptr);
  EXPECT_EQ(utility.dlgAI, nullptr);
}

TEST_F(ViewerCommands, TheSourceListAndTheCurrentSlice) {
  CFaceVolumSourceImageqv* set = sources();
  ASSERT_EQ(set->addSam3Dqv(slicedImage(3, "beta"), false), 1);
  ASSERT_EQ(set->addSam3Dqv(slicedImage(3, "gamma"), false), 2);
  // Made current explicitly, so that choosing entry 1 below is a real change whichever image
  // adding left current.
  set->setCurrentSamFile(0);
  D* dlg = open();
  ASSERT_NE(dlg, nullptr);
  // The entries stand in the order of the facade's images, so that entry 1 is image 1.
  ASSERT_EQ(texts(*dlg, D::IDC_SOURCES), (std::vector<std::string>{"beta", "gamma"}));

  // Choosing an entry makes its image current; the window, registered for setting messages,
  // refills the list with it selected.
  testsupport::chooseItem(*dlg, D::IDC_SOURCES, 1);
  // The choice has to arrive in three places that must agree: the facade's current image, the
  // view's item and the refilled list's selection.
  EXPECT_EQ(set->getCurrentSamFileID(), 1);
  EXPECT_EQ(dlg->m_view.m_iCurrentSourceItem, 1);
  EXPECT_EQ(dlg->listSelection(D::IDC_SOURCES), 1);

  // The "SRC" box on: the slice total of the current image.
  dlg->SetDlgItemInt(D::IDC_SLICE_TOTAL, 0);
  dlg->CheckDlgButton(D::IDC_SHOW_SRC, 1);
  command(dlg, D::IDC_SHOW_SRC);
  // The field was set to 0 just before, so 3 can only have come from the current image.
  EXPECT_EQ(dlg->m_nTimeSliceTotal, 3);

  // "Show Source Current...": the edited slice shown, all images shown, the lists read again.
  dlg->SetDlgItemInt(D::IDC_SLICE, 2);
  command(dlg, D::ID_SHOW_SOURCE_CURRENT);
  // The slice goes to image 1, the one chosen above. Showing all sources then replaces the two
  // names with a single entry.
  EXPECT_EQ(set->getSam3Dqv(1)->getTimeSliceID(), 2);
  EXPECT_EQ(dlg->m_view.m_iShowAllSources, 1);
  EXPECT_EQ(texts(*dlg, D::IDC_SOURCES), std::vector<std::string>{"Show All Source"});
  EXPECT_EQ(boxes.count(), 0u);
}

// Checks the constraint functions directly, without a window, against the mask and samples
// computed outside the program.
TEST(MriConstraint, MasksOnRawVoxelsAsNumPyDoes) {
  std::unique_ptr<CVolumSourcImagqv> image(goldenImage());
  std::unique_ptr<CAnaDataqv> volume(goldenVolume());
  const std::vector<uint8_t> inside = msi3dview::sourceVoxelsInside(*image, *volume);
  EXPECT_EQ(inside, std::vector<uint8_t>(std::begin(kInside), std::end(kInside)));

  // The result is a new image that the caller owns, or null when there is nothing to do or the
  // input is unusable, so it goes straight into a unique_ptr.
  std::unique_ptr<CVolumSourcImagqv> copy(msi3dview::constrainedCopy(*image, *volume));
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(samplesOf(*copy), kGolden);
  EXPECT_EQ(samplesOf(*image), kOriginal);
  EXPECT_EQ(copy->getSamName().toUtf8(), "beta (MRI/CT constrained)");
  // The note may stand anywhere in the image's notes. It marks a copy as constrained.
  EXPECT_GE(copy->notes.Find(msi3dview::kConstrainedNote), 0);
  // A constrained image is not constrained again.
  EXPECT_EQ(msi3dview::constrainedCopy(*copy, *volume), nullptr);

  // No voxels or a spacing that is not positive: no copy.
  CAnaDataqv empty;
  // Three refusals follow, each with one thing wrong: a volume without voxels, a spacing of
  // exactly 0, which is the edge of "not positive", and an image without samples.
  EXPECT_EQ(msi3dview::constrainedCopy(*image, empty), nullptr);
  volume->spaceY = 0;
  EXPECT_EQ(msi3dview::constrainedCopy(*image, *volume), nullptr);
  CVolumSourcImagqv noData;
  // The spacing is made valid again first; otherwise the null result below could come from the
  // volume instead of the empty image.
  volume->spaceY = kMriSpace[1];
  EXPECT_EQ(msi3dview::constrainedCopy(noData, *volume), nullptr);
}

TEST_F(ViewerCommands, MriConstraintAddsMaskedCopiesAndKeepsTheOriginals) {
  CFaceVolumSourceImageqv* set = sources();
  ASSERT_EQ(set->addSam3Dqv(goldenImage(), false), 1);
  // Without a structural volume nothing happens.
  D* dlg = open();
  ASSERT_NE(dlg, nullptr);
  command(dlg, D::ID_MRI_CONSTRAIN);
  EXPECT_EQ(set->getTotalSamFiles(), 1);

  ASSERT_EQ(volumes.addAnaData(-1, goldenVolume()), 1);
  // The same window is returned, now with the volume list, so the refusal above and the run below
  // differ only in the volume.
  ASSERT_EQ(open(true), dlg);
  command(dlg, D::ID_MRI_CONSTRAIN);
  // One original and one copy. The copy is appended behind the original and becomes the current
  // image.
  ASSERT_EQ(set->getTotalSamFiles(), 2);
  EXPECT_EQ(samplesOf(*set->getSam3Dqv(0)), kOriginal);
  EXPECT_EQ(samplesOf(*set->getSam3Dqv(1)), kGolden);
  EXPECT_EQ(set->getCurrentSamFileID(), 1);
  EXPECT_EQ(texts(*dlg, D::IDC_SOURCES), (std::vector<std::string>{"beta", "beta (MRI/CT constrained)"}));
  // Again, and again: the original's copy already holds the result, the copy is not masked
  // again, so nothing more changes.
  for (int run = 0; run < 2; ++run) {
    // Each run meets both images: the original already has its copy, and the copy carries the
    // note, so the total stays 2.
    command(dlg, D::ID_MRI_CONSTRAIN);
    ASSERT_EQ(set->getTotalSamFiles(), 2) << run;
    EXPECT_EQ(samplesOf(*set->getSam3Dqv(1)), kGolden);
    EXPECT_EQ(samplesOf(*set->getSam3Dqv(0)), kOriginal);
  }
  EXPECT_EQ(texts(*dlg, D::IDC_SOURCES), (std::vector<std::string>{"beta", "beta (MRI/CT constrained)"}));
  // An image with nothing outside the structure is already constrained: no copy of it.
  CVolumSourcImagqv* inside = new CVolumSourcImagqv(*set->getSam3Dqv(1));
  // A duplicate of the masked image would be skipped because of its note. With the note removed
  // and a new name, it is left alone only because masking would change none of its samples.
  inside->notes = CString();
  inside->setSamName(CString("inside"));
  ASSERT_GT(set->addSam3Dqv(inside, false), 0);
  command(dlg, D::ID_MRI_CONSTRAIN);
  // The two images from before plus the one just added; the command itself contributed none.
  EXPECT_EQ(set->getTotalSamFiles(), 3);
  EXPECT_EQ(boxes.count(), 0u);
}

TEST_F(ViewerCommands, AZeroStructuralImageZeroesEveryCopy) {
  CFaceVolumSourceImageqv* set = sources();
  ASSERT_EQ(set->addSam3Dqv(goldenImage(), false), 1);
  ASSERT_EQ(set->addSam3Dqv(slicedImage(2, "one voxel"), false), 2);
  // slicedImage is all zeros, and its masked copy would look no different from it. The 7 in the
  // second slice gives the mask something to remove.
  set->getSam3Dqv(1)->getTimeVoxelPt()[1] = 7;
  ASSERT_EQ(volumes.addAnaData(-1, goldenVolume(true)), 1);
  D* dlg = open(true);
  ASSERT_NE(dlg, nullptr);
  command(dlg, D::ID_MRI_CONSTRAIN);
  // Two originals at 0 and 1, then their copies at 2 and 3.
  ASSERT_EQ(set->getTotalSamFiles(), 4);
  for (int i : {2, 3}) {
    const std::vector<double> v = samplesOf(*set->getSam3Dqv(i));
    // Needed because all_of is true for an empty range: a copy without samples would pass the next
    // check.
    ASSERT_FALSE(v.empty());
    EXPECT_TRUE(std::all_of(v.begin(), v.end(), [](double x) { return x == 0; })) << i;
  }
  EXPECT_EQ(samplesOf(*set->getSam3Dqv(0)), kOriginal);
  EXPECT_EQ(set->getSam3Dqv(1)->getTimeVoxelPt()[1], 7);
  // Applying it twice changes nothing more.
  command(dlg, D::ID_MRI_CONSTRAIN);
  EXPECT_EQ(set->getTotalSamFiles(), 4);
}

// The recording read into the document's list; the viewer on it, with the golden source image
// and volume and a two-voxel network in its current trial.
TEST(ViewerCommandsOnTheRecording, SourceNetworkAndConstraintCommands) {
  // Declares `folder`, the place of the recordings, which the paths below are built from.
  SORAVEX_REQUIRE_TESTDATA(folder);
  testsupport::TempDir dir;
  testsupport::MessageBoxRecorder boxes;
  CDocument doc;
  doc.SetPathName(dir.file("Session.meg"), false);
  CPtrArray datasets;
  CMEGReaderFaceqv reader;
  const std::string ds = folder + "/ctf/somMDYO-18av.ds";
  ASSERT_EQ(reader.readCTFMEGData2HdPa(CString(ds + "/somMDYO-18av.meg4"), &datasets, &doc, nullptr), 1);
  ASSERT_EQ(datasets.GetSize(), 1);
  CArrayMEDataSetqv list;
  // The reader fills a list of untyped pointers, so the cast has to name the type it stored.
  auto* data = static_cast<CMEGDataqv*>(datasets[0]);
  list.addNewData(data);
  // The viewer works on the list's current dataset, so one must be chosen before the window opens.
  list.setCurrentSession(0);
  CMDTrialqv* trial = data->getTrialqv(-1);
  ASSERT_NE(trial, nullptr);
  CFaceAnaDataqv volumes;
  ASSERT_EQ(volumes.addAnaData(-1, goldenVolume()), 1);
  CMultiModalUtilityqv utility;
  CAnaDatProcessqv processor;
  auto face = std::make_unique<CMSI3DViewFaceqv>();
  auto* dlg = static_cast<D*>(face->showDlgMSI3DView(&list, &volumes, &processor, &utility));
  ASSERT_NE(dlg, nullptr);
  // Drops whatever reading and opening may have reported, so that the counts below start from 0.
  boxes.clear();

  dlg->CheckDlgButton(D::IDC_SHOW_SRC, 1);
  dlg->SendMessage(WM_COMMAND, D::IDC_SHOW_SRC, 0);
  EXPECT_EQ(boxes.last().toUtf8(), "No source image data?!");
  dlg->SendMessage(WM_COMMAND, D::IDC_SHOW_NET, 0);
  EXPECT_EQ(boxes.last().toUtf8(), "No neural network data?!");
  // The two refusals above are the whole message budget of this test; the later check for 2 shows
  // that the commands run with data added none.
  ASSERT_EQ(boxes.count(), 2u);

  CFaceVolumSourceImageqv* set = trial->getVolumeSrcFaceqv(true);
  ASSERT_EQ(set->addSam3Dqv(goldenImage(), false), 1);
  auto* network = new CVolumSourcCoherencImagqv;
  ASSERT_NE(network->checkInit(1, 1, 1, 2, true), nullptr);
  // One direction of the link is enough here, since the test checks the renderer's switch and not
  // the drawing.
  network->netTimVxlData[0][0][1] = 0.9;
  network->setTimeSliceData(0);
  ASSERT_GT(trial->getFaceVolumSourceCoherenceImageqv(1)->addSam3Dqv(network, false), 0);
  // The image and the network were added without the window being told, so its lists must be read
  // again before the names are compared.
  dlg->updateSourceAndMri();
  EXPECT_EQ(texts(*dlg, D::IDC_SOURCES), std::vector<std::string>{"beta"});

  dlg->CheckDlgButton(D::IDC_SHOW_SRC, 1);
  dlg->SetDlgItemInt(D::IDC_SLICE_TOTAL, 0);
  dlg->SendMessage(WM_COMMAND, D::IDC_SHOW_SRC, 0);
  EXPECT_EQ(dlg->m_nTimeSliceTotal, kSrcSlices);
  dlg->SendMessage(WM_COMMAND, D::IDC_SHOW_NET, 0);
  CVICS3Drenderqv* r = dlg->m_view.getVICS3Drenderqv(0);
  ASSERT_NE(r, nullptr);
  const int links = r->showConnect;
  dlg->SendMessage(WM_COMMAND, D::ID_NET_LINKS, 0);
  EXPECT_EQ(r->showConnect, links ? 0 : 1);
  // Still the two messages from the start; if not, the last text is printed.
  EXPECT_EQ(boxes.count(), 2u) << boxes.last().toUtf8();

  dlg->SendMessage(WM_COMMAND, D::ID_MRI_CONSTRAIN, 0);
  ASSERT_EQ(set->getTotalSamFiles(), 2);
  EXPECT_EQ(samplesOf(*set->getSam3Dqv(0)), kOriginal);
  EXPECT_EQ(samplesOf(*set->getSam3Dqv(1)), kGolden);
  EXPECT_EQ(texts(*dlg, D::IDC_SOURCES), (std::vector<std::string>{"beta", "beta (MRI/CT constrained)"}));
  dlg->SendMessage(WM_COMMAND, D::ID_MRI_CONSTRAIN, 0);
  EXPECT_EQ(set->getTotalSamFiles(), 2);  // again: nothing more
  face.reset();  // before the lists it shows
}

}  // namespace
