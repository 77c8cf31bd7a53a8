// Tests of the complete dataset class: construction through every layer of the chain.
#include "dataset/megdata/MEGDataqv.h"

#include <gtest/gtest.h>

#include <memory>

TEST(MEGDataqv, ANewDatasetIsEmptyAndNamedUnknown) {
  std::unique_ptr<CMEGData> data = std::make_unique<CMEGDataqv>();
  EXPECT_EQ(data->getTotalTrial(), 0);
  EXPECT_EQ(data->getCurrentTrialIndx(), -1);
  EXPECT_EQ(data->getSessionName(), CString("Unknown"));
  EXPECT_EQ(data->m_nProcessing.load(), 0);
  // Deleted through the base: every layer's destructor runs.
}
