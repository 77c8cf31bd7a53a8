// The spectrum display facade's range: set directly and taken from the current trial's spectra.
#include "display/spectrum/MEGSpctmShow2DFace.h"

#include "dataset/datasetlist/ArrayMEDataSet.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/tests/TrialSpectrumFixture.h"

#include <gtest/gtest.h>

namespace {

int callback(int v) { return v; }

TEST(MEGSpctmShow2DFace, RangeSetAndDerived) {
  CMEGSpctmShow2DFaceqv face;
  EXPECT_EQ(face.setSpctmCallbackFunction(callback), 1);
  EXPECT_EQ(face.m_spctmCallback, &callback);
  EXPECT_EQ(face.setSpctmRange(10, 400), 1);
  EXPECT_EQ(face.m_drawer.m_windowMin, 10);
  EXPECT_EQ(face.m_drawer.m_windowMax, 400);
  EXPECT_EQ(face.initSpctmRange(nullptr, 2, 0), 0);  // no data: nothing changes
  EXPECT_EQ(face.m_drawer.m_windowMax, 400);

  // One dataset whose current trial holds result-class magnitude spectra from -2 to 5.
  CArrayMEDataSetqv list;
  auto* data = new CMEGDataqv;
  ASSERT_EQ(data->initMEGData(1, 2, 1), 1);
  list.addNewData(data);
  list.setCurrentSession(0);
  CMDTrialqv* trial = data->getTrialqv(-1);
  ASSERT_NE(trial, nullptr);
  trialspctm::setChannelPlane(*trial, 0, 2, 2, 1, 2, {-2, 1});
  trialspctm::setChannelPlane(*trial, 1, 2, 2, 1, 2, {5, 0});
  trialspctm::setTrialSpectrum(*trial, 2, 1, 2);
  EXPECT_EQ(face.initSpctmRange(&list, 2, 2), 0);
  EXPECT_EQ(face.m_drawer.m_windowMin, -2);
  EXPECT_EQ(face.m_drawer.m_windowMax, 5);
  EXPECT_EQ(face.m_drawer.m_stdMax, 5);
  EXPECT_EQ(face.m_drawer.m_stdThreshold, 0);

  trialspctm::setChannelPlane(*trial, 0, 2, 2, 1, 2, {3, 4});
  trialspctm::setChannelPlane(*trial, 1, 2, 2, 1, 2, {6, 7});
  face.initSpctmRange(nullptr, 2, 2);  // the list stays bound
  EXPECT_EQ(face.m_drawer.m_windowMin, 3);
  EXPECT_EQ(face.m_drawer.m_stdThreshold, 3);

  EXPECT_EQ(face.sendMessageX(5, 3, 0), 1);
  EXPECT_EQ(face.updateMegSpectrumShow(), 0);
}

}  // namespace
