// What the engines' tests of summed images share. An in-memory dataset whose trials can be lent
// and handed back: each trial gets a path of its own (nothing is written there) and its index,
// and the storing trial is made virtual, since a dataset lends only virtual trials to take summed
// images. The cases of a renting test, the check that the storing trial came back, and the check
// that a sum is the mean of the trials' images.
#pragma once

#include "afx/String.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"
#include "source/volume_source_image/FaceVolumSourceImage.h"
#include "source/volume_source_image/VolumSourcImag.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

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

// One run of an engine's renting test: the sums, a stopped run, a run without the sum, a storing
// index outside the dataset (and what else an engine refuses). `sum` is the pipeline's sum
// switch, `storing` the storing trial's index, `result` the scan's return, `sums` the summed
// images the storing trial holds afterwards and `report` the engine's report or its start.
struct RentCase {
  const char* name;
  int sum, stop, storing;
  int result, sums;
  std::string report;
};

// The cases of a dataset whose trials 0 to `last` include the storing trial `storing`: with the
// sum the trial gets `sums` summed images and the engine reports `done`; stopped, it reports
// `stopped`; without the sum (left out where `sumOff` is null) it reports `sumOff`; and the index
// `outside` is refused with the engine's message.
inline std::vector<RentCase> rentCases(int storing, int sums, int outside, int last, const char* done,
                                       const char* stopped, const char* sumOff) {
  std::vector<RentCase> cases;
  cases.push_back({"sums", 1, 0, storing, 1, sums, done});
  cases.push_back({"stopped", 1, 1, storing, 0, 0, stopped});
  if (sumOff != nullptr) cases.push_back({"sum off", 0, 0, storing, 1, 0, sumOff});
  cases.push_back({"storing index outside", 1, 0, outside, 0, 0,
                   "The storing trial " + std::to_string(outside) + " is not a trial of the dataset (0 to " +
                       std::to_string(last) + ")!"});
  return cases;
}

inline std::vector<CVolumSourcImagqv*> imagesOf(CMDTrialqv* trial) {
  std::vector<CVolumSourcImagqv*> out;
  CFaceVolumSourceImageqv* face = trial != nullptr ? trial->getVolumeSrcFaceqv(false) : nullptr;
  for (int i = 0; face != nullptr && i < face->getTotalSamFiles(); ++i) out.push_back(face->samFiles[i]);
  return out;
}

inline std::vector<double> samplesOf(const CVolumSourcImagqv* image) {
  const int64_t n = image->getTimeSliceTotal() * image->getSizeWHD() * image->getDataPts4Voxel();
  return std::vector<double>(image->getTimeVoxelPt(), image->getTimeVoxelPt() + n);
}

// After a run the pipeline holds no lent trial (`lent`), the storing trial is back at its place
// `at` in the dataset and holds `sums` summed images.
inline void expectHandedBack(CMEGDataqv& data, int at, CMDTrialqv* storing, const CMDTrialqv* lent, int sums) {
  EXPECT_EQ(lent, nullptr) << "nothing stays lent";
  EXPECT_EQ(data.getMDTrial(at), storing) << "the storing trial is back in its dataset";
  EXPECT_EQ(summedImages(storing), sums);
}

// Sets case `c` on a pipeline that names its storing trial by `resultTrialIndex`: a scan over
// all trials, virtual ones too (the storing trial would be scanned if it were not left out).
template <class Pipeline>
void setResultTrialCase(Pipeline& p, const RentCase& c) {
  p.trialSelectMode = 1;
  p.recordedTrialsOnly = 0;
  p.multiTrialResults = c.sum;
  p.resultTrialIndex = c.storing;
}

// Runs case `c` on a scene `s` (with `data`, `pipe` and `engine`) whose engine names its storing
// trial by `pipe.selectedTrial`, the dataset's trial `at`: the scan over all trials, virtual ones
// too, and the storing trial back in its dataset afterwards.
template <class Scene>
void runSelectedTrialCase(Scene& s, const RentCase& c, int at) {
  makeLendable(s.data, at);
  CMDTrialqv* storing = s.data.getMDTrial(at);
  s.pipe.recordedTrialsOnly = 0;  // the virtual storing trial would be scanned if it were not left out
  s.pipe.multiTrialSum = c.sum;
  s.pipe.selectedTrial = c.storing;
  ASSERT_EQ(s.engine.gridSrcScanInit(), 1) << s.engine.m_strReport.toUtf8();
  if (c.stop) s.engine.stop();
  EXPECT_EQ(s.engine.gridSrcScan01AllTrials(), c.result) << s.engine.m_strReport.toUtf8();
  expectHandedBack(s.data, at, storing, s.pipe.sumTrial, c.sums);
}

// `sum` is the element-wise mean of `parts`, within 1e-12 of the larger of 1 and the mean. With
// `infinite` a mean that is not finite (a perfect fit's t-value) is required exactly.
inline void expectMeanOf(const std::vector<double>& sum, const std::vector<std::vector<double>>& parts,
                         bool infinite = false) {
  ASSERT_FALSE(parts.empty());
  for (const std::vector<double>& x : parts) ASSERT_EQ(x.size(), sum.size());
  const double n = static_cast<double>(parts.size());
  for (size_t i = 0; i < sum.size(); ++i) {
    double want = 0;
    for (const std::vector<double>& x : parts) want += x[i] / n;
    if (infinite && !std::isfinite(want))
      ASSERT_EQ(sum[i], want) << i;
    else
      ASSERT_NEAR(sum[i], want, 1e-12 * std::max(1.0, std::fabs(want))) << i;
  }
}

// The trial at `index` holds `images` images (0 or 1); the one is the mean of the single images of
// the dataset's first `trials` trials.
inline void expectMeanOnTrial(CMEGDataqv& data, int index, int trials, int images) {
  const std::vector<CVolumSourcImagqv*> stored = imagesOf(data.getTrialqv(index));
  ASSERT_NE(data.getTrialqv(index), nullptr);
  ASSERT_EQ(static_cast<int>(stored.size()), images) << "the active sum only: the control window is off";
  if (images == 0) return;
  std::vector<std::vector<double>> parts;
  for (int t = 0; t < trials; ++t) {
    const std::vector<CVolumSourcImagqv*> own = imagesOf(data.getTrialqv(t));
    ASSERT_EQ(own.size(), 1u) << t;
    parts.push_back(samplesOf(own[0]));
  }
  expectMeanOf(samplesOf(stored[0]), parts);
}

// The renting cases of an engine that takes its storing trial by the pipeline's index: `build`
// makes a run (with `s.data`, `s.pipe`, `engine` and `stop`) over three recorded trials, a
// virtual trial is made after them, and `prepare` readies the pipeline. After the sums the made
// trial holds the mean of the three trials' images; after a stopped run or an index outside the
// dataset it holds nothing; and nothing stays lent.
template <class Run>
void expectStoringTrialRented(const std::function<void(Run&)>& build, const std::function<void(Run&)>& prepare) {
  for (const RentCase& c : rentCases(3, 1, 9, 3, "", "", nullptr)) {
    SCOPED_TRACE(c.name);
    Run r;
    build(r);
    CMDTrialqv* work = r.s.data.virtualTrialInit(nullptr, 2, CString(), false);
    ASSERT_NE(work, nullptr);
    const int index = static_cast<int>(work->getTrialIdentity().index);
    ASSERT_EQ(index, 3) << "the made trial follows the three recorded ones";
    r.s.pipe.trialSelectMode = 1;
    r.s.pipe.multiTrialSum = c.sum;
    r.s.pipe.workTrialIndex = c.storing;
    prepare(r);
    ASSERT_EQ(r.engine.gridSrcScanPrepared(), 1);
    r.stop = c.stop;
    EXPECT_EQ(r.engine.gridSrcScan01AllTrials(), c.result) << r.engine.m_strReport.toUtf8();
    EXPECT_EQ(r.s.pipe.workTrial, nullptr) << "nothing stays lent";
    if (!c.report.empty()) {
      EXPECT_EQ(r.engine.m_strReport, CString(c.report.c_str()));
    }
    ASSERT_NO_FATAL_FAILURE(expectMeanOnTrial(r.s.data, index, 3, c.sums));
  }
}

}  // namespace lendtest
