// A document list whose current dataset's current trial holds a source coherence set.
#pragma once

#include "dataset/datasetlist/ArrayMEDataSet.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"
#include "source/source_coherence/SrcCohFace.h"

#include <gtest/gtest.h>

namespace srcnettest {

struct SrcCohDataset {
  SrcCohDataset() {
    data = new CMEGDataqv;
    EXPECT_EQ(data->initMEGData(1, 2, 8), 1);
    list.addNewData(data);
    list.setCurrentSession(0);
    trial = data->getMDTrial(0);
    set = trial->getFaceSrcCoh(1);
    EXPECT_NE(set, nullptr);
  }

  CArrayMEDataSetqv list;
  CMEGDataqv* data = nullptr;  // owned by the list
  CMDTrialqv* trial = nullptr;
  CSrcCohFaceqv* set = nullptr;  // owned by the trial
};

}  // namespace srcnettest
