// The Spectrum menu's 3D window commands, driven through the menus offscreen: each is on with the
// spectra of its own class, shows the range only when asked to, opens its window of the right
// time window on the document's datasets and refuses while a dataset is processing.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "afxui/FrameInput.h"
#include "app/MainFrm.h"
#include "app/SoravexApp.h"
#include "app/SoravexDoc.h"
#include "app/tests/ProgramFixture.h"
#include "core/sensors/electric/EEGelectrode.h"
#include "dataset/channel/MDChannelqv.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"
#include "render3d/meg_sensor_source_3d_d3d/tests/SensorDataset.h"
#include "render3d/meg_spectrum_show_3d_d3d/DlgContourMapSpctm3D.h"
#include "render3d/meg_spectrum_show_3d_d3d/DlgRnd3DSpctmOneChnl.h"
#include "render3d/meg_spectrum_show_3d_d3d/MEGSpctm3DRnd.h"
#include "render3d/meg_spectrum_show_3d_d3d/MEGSpctmShow3DdxFace.h"
#include "testsupport/TestSupport.h"

namespace {

using programtest::spectrumDataset;

constexpr int kSpectrum = 3;

struct Command3D {
  UINT id;
  int spectralClass;
  bool contourMap;
};
// 332 "Active 3D Contourmap" .. 337 "Act-Ctl 3D Single Channel".
constexpr Command3D kCommands[] = {{332, 0, true}, {333, 0, false}, {334, 1, true},
                                   {335, 1, false}, {336, 2, true}, {337, 2, false}};

// The spectra of the classes on three MEG sensors placed around a head.
CMEGDataqv* sensorSpectrumDataset(const std::vector<int>& classes) {
  CMEGDataqv* data = spectrumDataset(3, classes);
  CMDTrialqv* trial = data->getMDTrial(0);
  const sensortest::ChannelRow rows[] = {
      {"MLC01", 100, -60, 0, 40}, {"MLC02", 100, 60, 0, 40}, {"MLC03", 100, 0, 60, 60}};
  for (int c = 0; c < 3; ++c) sensortest::giveSquid(*trial->getChannel(c), rows[c]);
  EXPECT_EQ(data->checkInitChnlParam(trial), 1);
  return data;
}

// The spectra of the classes on three EEG electrodes of a recording without MEG sensors.
CMEGDataqv* electrodeSpectrumDataset(const std::vector<int>& classes) {
  CMEGDataqv* data = spectrumDataset(3, classes);
  CMDTrialqv* trial = data->getMDTrial(0);
  const double at[3][3] = {{-60, 0, 40}, {60, 0, 40}, {0, 60, 60}};
  for (int c = 0; c < 3; ++c) {
    CMDChannelqv* channel = trial->getChannel(c);
    CString name;
    name.Format("E%d", c + 1);
    channel->setChannelName(name, false);
    EXPECT_EQ(channel->setGeomType(CMDChannel::geomEEGElectrode), 1);
    channel->setChannelType(302);
    CEEGelectrodeqv* electrode = channel->getEegElectrode(0);
    for (int k = 0; k < 3; ++k) electrode->position[k] = at[c][k];
  }
  EXPECT_EQ(data->checkInitChnlParam(trial), 1);
  return data;
}

class Spectrum3DCommandTest : public programtest::EglDocumentFixture {
 protected:
  bool enabledInMenu(UINT id) {
    for (const auto& e : afxui::input::openMenu(main(), kSpectrum))
      if (e.id == id) return e.enabled;
    ADD_FAILURE() << id << " is not in the Spectrum menu";
    return false;
  }
  // The window the command opens, null when it has not been made.
  CWnd* windowOf(const Command3D& c) {
    CMEGSpctmShow3DdxFaceqv* face = doc->spctmShow3DFace();
    if (!face) return nullptr;
    if (c.contourMap) return face->contourMapDialog(c.spectralClass);
    return face->oneChannelDialog(c.spectralClass);
  }
};

TEST_F(Spectrum3DCommandTest, EachCommandIsOnWithTheSpectraOfItsClass) {
  const struct {
    const char* name;
    std::vector<int> classes;
  } cases[] = {{"no spectra", {}}, {"active", {0}}, {"control", {1}}, {"result", {2}}, {"active and result", {0, 2}}};
  for (const auto& k : cases) {
    doc->addNewDataset(spectrumDataset(2, k.classes));
    doc->getDatasetList()->setCurrentSession(doc->getDatasetList()->getTotalDataset() - 1);
    for (const Command3D& c : kCommands) {
      const bool on = std::find(k.classes.begin(), k.classes.end(), c.spectralClass) != k.classes.end();
      EXPECT_EQ(enabledInMenu(c.id), on) << k.name << " " << c.id;
    }
  }
  EXPECT_EQ(doc->spctmShow3DFace(), nullptr) << "a menu update makes no window";
}

TEST_F(Spectrum3DCommandTest, EachCommandShowsTheRangeOnRequestAndOpensItsWindowOnTheDatasets) {
  doc->addNewDataset(sensorSpectrumDataset({0, 1, 2}));
  for (const Command3D& c : kCommands) {
    boxes.clear();
    boxes.answer(IDYES);
    boxes.answer(IDOK);
    ASSERT_TRUE(command(c.id)) << c.id;
    EXPECT_EQ(boxes.texts(), (std::vector<CString>{CString("Would you  like to autofit data range?"),
                                                   CString("Spectrum min:1.0000, max:3.0000")}))
        << c.id;
    CWnd* w = windowOf(c);
    ASSERT_TRUE(w) << c.id;
    EXPECT_TRUE(w->IsWindowVisible()) << c.id;
    CMEGSpctmShow3DdxFaceqv* face = doc->spctmShow3DFace();
    if (c.contourMap) {
      auto* map = static_cast<CDlgContourMapSpctm3Dqv*>(w);
      EXPECT_EQ(map->m_ctrl3D.m_iTimeWindow, c.spectralClass);
      EXPECT_EQ(map->m_ctrl3D.m_iSnsType, 0) << "MEG sensors";
      EXPECT_EQ(map->m_ctrl3D.m_pArrayMEData, doc->getDatasetList());
      EXPECT_EQ(map->m_ctrl3D.m_cbfNotify, doc->m_cbSetCurrentChannels);
      EXPECT_EQ(map->m_ctrl3D.m_pRnd, face->renderer());
    } else {
      auto* one = static_cast<CDlgRnd3DSpctmOneChnl*>(w);
      EXPECT_EQ(one->m_nTimeWindow, c.spectralClass);
      EXPECT_EQ(one->m_pList, doc->getDatasetList());
      EXPECT_EQ(one->m_view.m_cbfNotify, doc->m_cbSetCurrentChannels);
      EXPECT_EQ(one->m_view.m_pRenderer, face->renderer());
    }
  }
  ASSERT_TRUE(doc->spctmShow3DFace()->renderer());
  EXPECT_EQ(doc->spctmShow3DFace()->renderer()->m_pList, doc->getDatasetList());

  // No: only the question; the window closed before opens again.
  CWnd* map = windowOf(kCommands[0]);
  map->SendMessage(WM_CLOSE);
  EXPECT_FALSE(map->IsWindowVisible());
  boxes.clear();
  boxes.answer(IDNO);
  ASSERT_TRUE(afxui::input::chooseMenuCommand(main(), 332));
  EXPECT_EQ(boxes.texts(), (std::vector<CString>{CString("Would you  like to autofit data range?")}));
  EXPECT_EQ(windowOf(kCommands[0]), map);
  EXPECT_TRUE(map->IsWindowVisible());
}

// The contour-map commands map an EEG recording's spectra on its electrodes, in the window of
// the class that also maps MEG sensors; a MEG recording made current again is mapped on its sensors.
TEST_F(Spectrum3DCommandTest, TheContourMapsOfAnEegRecordingShowItsElectrodes) {
  doc->addNewDataset(electrodeSpectrumDataset({0, 1, 2}));
  doc->addNewDataset(sensorSpectrumDataset({0, 1, 2}));
  CArrayMEDataSetqv* list = doc->getDatasetList();
  for (const Command3D& c : kCommands) {
    if (!c.contourMap) continue;
    SCOPED_TRACE(c.id);
    list->setCurrentSession(0);
    boxes.clear();
    boxes.answer(IDNO);
    ASSERT_TRUE(afxui::input::chooseMenuCommand(main(), c.id));
    auto* map = static_cast<CDlgContourMapSpctm3Dqv*>(windowOf(c));
    ASSERT_TRUE(map);
    EXPECT_TRUE(map->IsWindowVisible());
    EXPECT_EQ(map->m_ctrl3D.m_iTimeWindow, c.spectralClass);
    EXPECT_EQ(map->m_ctrl3D.m_iSnsType, 1) << "EEG electrodes";
    EXPECT_EQ(map->m_ctrl3D.m_pArrayMEData, list);

    list->setCurrentSession(1);
    boxes.clear();
    boxes.answer(IDNO);
    ASSERT_TRUE(afxui::input::chooseMenuCommand(main(), c.id));
    EXPECT_EQ(windowOf(c), map) << "one window for sensors and electrodes";
    EXPECT_EQ(map->m_ctrl3D.m_iSnsType, 0) << "MEG sensors";
  }
}

TEST_F(Spectrum3DCommandTest, TheCommandsRefuseWhileTheDatasetIsProcessingAndWithoutItsClass) {
  CMEGDataqv* data = spectrumDataset(2, {0});
  doc->addNewDataset(data);
  data->setProcessing(1);
  for (const Command3D& c : kCommands) {
    boxes.clear();
    command(c.id);
    EXPECT_EQ(boxes.texts(), (std::vector<CString>{CString("MEG data processing in progress...")})) << c.id;
  }
  EXPECT_EQ(doc->spctmShow3DFace(), nullptr);
  // Idle again, a class the trial has no spectrum of opens nothing and asks nothing.
  data->setProcessing(0);
  boxes.clear();
  command(334);
  command(337);
  EXPECT_TRUE(boxes.texts().empty());
  EXPECT_EQ(doc->spctmShow3DFace(), nullptr);
  command(333);
  ASSERT_TRUE(windowOf(kCommands[1]));
  EXPECT_TRUE(windowOf(kCommands[1])->IsWindowVisible());
}

}  // namespace
