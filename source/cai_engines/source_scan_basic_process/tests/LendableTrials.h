// An in-memory dataset whose trials can be lent and handed back: each trial gets a path of its
// own (nothing is written there) and its index, and the storing trial is made virtual, since a
// dataset lends only virtual trials to take summed images.
#pragma once

#include "afx/String.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"
#include "source/volume_source_image/FaceVolumSourceImage.h"
#include "source/volume_source_image/VolumSourcImag.h"

#include <gtest/gtest.h>

namespace lendtest {

inline void makeLendable(CMEGDataqv& data, int storing) {
  CStringArray paths;
  for (int i = 0; i < data.getTotalTrial(); ++i) {
    CString path;
    path.Format("/nonexistent/lendable/trial%d.trl", i);
    paths.Add(path);
  }
  ASSERT_EQ(data.setTrialFilePaths(paths), 1);
  for (int i = 0; i < data.getTotalTrial(); ++i) {
    CMDTrialqv* trial = data.getMDTrial(i);
    ASSERT_NE(trial, nullptr);
    trial->setTrialPath(paths[i]);
    CTrialIdentity id = trial->getTrialIdentity();
    id.index = i;
    if (i == storing) id.virtualTrial = 1;
    trial->setTrialIdentity(id);
  }
}

// The images of a trial that hold sums over trials.
inline int summedImages(CMDTrialqv* trial) {
  CFaceVolumSourceImageqv* face = trial != nullptr ? trial->getVolumeSrcFaceqv(false) : nullptr;
  int n = 0;
  for (int i = 0; face != nullptr && i < face->getTotalSamFiles(); ++i)
    if (face->samFiles[i]->notes.Find(CString("trl summational image")) != -1) ++n;
  return n;
}

}  // namespace lendtest
