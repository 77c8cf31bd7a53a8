// A dataset in the document's list whose current trial holds cross-channel spectra of one
// class: a rows x columns table of pairs with T x F grids valued by a rule, and a summary of
// each part whose minimum, mean and maximum grids hold -2, 0.5 and 3.
#pragma once

#include "analysis/spectrum_cc/MEGSpctmCCDataFace.h"
#include "analysis/spectrum_cc/SpctmTrlCCData.h"
#include "dataset/datasetlist/ArrayMEDataSet.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"

#include <gtest/gtest.h>

#include <functional>

namespace cxc3dtest {

using Rule = std::function<double(INT64 row, INT64 col, INT64 t, INT64 f)>;

// The values of the window-mean goldens.
inline double goldenRule(INT64, INT64, INT64 t, INT64 f) { return double((7 * t + 3 * f + 5) % 13 - 6) * 0.37; }

struct CxcData {
  CxcData(INT64 rows, INT64 cols, INT64 T, INT64 F, const Rule& rule, int cls = 0) {
    data = new CMEGDataqv;
    EXPECT_EQ(data->initMEGData(1, 2, 8), 1);
    list.addNewData(data);
    list.setCurrentSession(0);
    trial = data->getMDTrial(0);
    cc = trial->getTrlSpctmCCDataFace(1)->getCCSpctmTrlData4Class(true, cls);
    EXPECT_EQ(cc->checkInitSpctmCCData(rows, cols, T, F, true, true, true, nullptr, nullptr), 1);
    cc->setSpctmTimePtFreqPt(T, F, 1);
    for (INT64 r = 0; r < rows; ++r)
      for (INT64 c = 0; c < cols; ++c) {
        CSpctmChnChnDataqv& rec = cc->spctmCC[r][c];
        rec.firstChannel = r;
        rec.secondChannel = c;
        for (int k = 0; k < 3; ++k)
          if (double** b = rec.buffer(k))
            for (INT64 t = 0; t < T; ++t)
              for (INT64 f = 0; f < F; ++f) b[t][f] = rule(r, c, t, f);
      }
    for (int k = 0; k < 3; ++k) {
      CSumCCSpctmDataqv* s = cc->getSumCCSpctmData(k);
      EXPECT_EQ(s->checkInit(T, F), 1);
      for (INT64 t = 0; t < T; ++t)
        for (INT64 f = 0; f < F; ++f) {
          s->gridMin[t][f] = -2;
          s->gridMean[t][f] = 0.5;
          s->gridMax[t][f] = 3;
        }
    }
  }

  CArrayMEDataSetqv list;
  CMEGDataqv* data = nullptr;  // owned by the list
  CMDTrialqv* trial = nullptr;
  CSpctmTrlCCDataqv* cc = nullptr;
};

}  // namespace cxc3dtest
