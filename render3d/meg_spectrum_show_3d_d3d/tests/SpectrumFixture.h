// A dataset in the document's list whose current trial has a spectrum of known values: the
// current channel's real plane holds value(t, f), the summed planes of the trial hold the
// constant 10 + plane index, both on a T x F grid.
#pragma once

#include "dataset/channel/MDChannelqv.h"
#include "dataset/datasetlist/ArrayMEDataSet.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/spectrum/SpctmChnl.h"
#include "dataset/spectrum/SpctmTrial.h"
#include "dataset/spectrum/SumChnlSpctmData.h"
#include "dataset/trial/MDTrialqv.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace spctmtest {

struct SpectrumData {
  using Value = std::function<double(INT64 t, INT64 f)>;

  // window 0, part 0; `withChannel` false leaves the current channel without a spectrum.
  SpectrumData(INT64 T, INT64 F, Value value, bool withChannel = true) : T(T), F(F) {
    data = new CMEGDataqv;
    EXPECT_EQ(data->initMEGData(1, 2, 8), 1);
    list.addNewData(data);
    list.setCurrentSession(0);
    trial = data->getMDTrial(0);
    trial->setCurrentChannel(0);
    CSpctmTrialqv* spectrum = trial->getSpctmTrial(true, 0);
    spectrum->setSpctmTimePtFreqPt(T, F, 1);
    CSumChnlSpctmDataqv* sum = spectrum->getSumChnlSpctmData(0);
    EXPECT_EQ(sum->checkInit(T, F), 1);
    for (int p = 0; p < CSumChnlSpctmData::kPlaneCount; ++p)
      for (INT64 i = 0; i < T * F; ++i) sum->m_pPlane[p][i] = 10 + p;
    if (withChannel) setChannel(T, F, value);
  }

  void setChannel(INT64 ct, INT64 cf, const Value& value) {
    std::vector<double> r(size_t(ct * cf));
    for (INT64 t = 0; t < ct; ++t)
      for (INT64 f = 0; f < cf; ++f) r[size_t(t * cf + f)] = value(t, f);
    chnl = trial->getChannel(0)->getSpctmChnl(true, 0);
    ASSERT_NE(chnl, nullptr);
    ASSERT_EQ(chnl->addSpctmDataRIM1d(r.data(), r.data(), r.data(), ct, cf, 1, 1, 0), 1);
  }

  INT64 T, F;
  CArrayMEDataSetqv list;
  CMEGDataqv* data = nullptr;  // owned by the list
  CMDTrialqv* trial = nullptr;
  CSpctmChnlqv* chnl = nullptr;
};

}  // namespace spctmtest
