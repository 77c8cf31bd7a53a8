// A dataset list whose current dataset holds in-memory trials with one virtual wave set each,
// a document with a folder of its own, and the document's two callbacks, for the wave window,
// the viewer, its dialogs and the facade.
#pragma once

#include "afxui/Document.h"
#include "dataset/datasetlist/ArrayMEDataSet.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"
#include "testsupport/TestSupport.h"
#include "virtual_sensors/virtual_sensor_data/FaceVirtChnlWave.h"
#include "virtual_sensors/virtual_sensor_data/PkgFaceVirtChnlWave.h"
#include "virtual_sensors/virtual_sensor_data/VirtChnlWave.h"
#include "virtual_sensors/virtual_sensor_data/VirtSnsParam.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace wavefix {

// Channel c, sample k: c * 10 + k % 7, so that every channel and sample differ.
inline double value(int c, INT64 k) { return static_cast<double>(c) * 10.0 + static_cast<double>(k % 7); }

struct Waves {
  // `trials` trials, each with wave set 0 of `channels` channels of `samples` samples, named
  // "VS<c>"; channel c has sensor kind kinds[c] when given.
  explicit Waves(int channels = 4, INT64 samples = 50, int trials = 1, std::vector<int> kinds = {}) {
    document.SetPathName(dir.file("study.sdoc"), false);
    data = new CMEGDataqv;
    EXPECT_EQ(data->initMEGData(trials, 1, samples), 1);
    CStringArray paths;
    for (int t = 0; t < trials; ++t) {
      paths.Add(CString(dir.file("T" + std::to_string(t) + ".trl")));
      data->getMDTrial(t)->setTrialName(CString(("T" + std::to_string(t)).c_str()));
    }
    data->setTrialFilePaths(paths);
    data->setTrialRecordVirtual(trials, 0);
    list.addNewData(data);
    list.setCurrentSession(0);
    for (int t = 0; t < trials; ++t) {
      CMDTrialqv& trial = *data->getMDTrial(t);
      trial.getPkgFaceVirtChnlWave()->newFaceVirtChnlWave();
      CFaceVirtChnlWaveqv* set = trial.getFaceVirtChnlWave(0, 0);
      set->setName = CString(("Waves" + std::to_string(t)).c_str());
      set->sampleRate = 100.0;
      for (int c = 0; c < channels; ++c) {
        auto* w = new CVirtChnlWaveqv;
        std::vector<double> v(static_cast<size_t>(samples));
        for (INT64 k = 0; k < samples; ++k) v[static_cast<size_t>(k)] = value(c, k) + 100.0 * t;
        w->addData(samples, v.data());
        CVirtSnsParamqv p;
        const double loc[3] = {static_cast<double>(c), 1, 2};
        p.setChannelLOciDir(loc, nullptr);
        p.kind = c < static_cast<int>(kinds.size()) ? kinds[static_cast<size_t>(c)] : CVirtSnsParamqv::kindPrimary;
        w->setVirtSnsParamqv(&p);
        const CString name(("VS" + std::to_string(c)).c_str());
        w->setNameRawShow(name);
        set->Add(w);
      }
      set->current = 0;
    }
  }
  ~Waves() {
    for (CMEGDataqv* d : handed) delete d;
    handed.clear();
  }
  CFaceVirtChnlWaveqv* set(int t = 0) { return data->getMDTrial(t)->getFaceVirtChnlWave(0, 0); }

  testsupport::TempDir dir;
  CDocument document;
  CArrayMEDataSetqv list;
  CMEGDataqv* data = nullptr;

  // The document callbacks: what the document took, and how it answers.
  static inline CDocument* doc = nullptr;
  static inline std::vector<CMEGDataqv*> handed;
  static CDocument* getDocument() { return doc; }
  static CDocument* noDocument() { return nullptr; }
  static int take(CPtrArray* datasets, CDocument*) {
    for (INT_PTR i = 0; i < datasets->GetSize(); ++i) handed.push_back(static_cast<CMEGDataqv*>(datasets->GetAt(i)));
    return 1;
  }
  // As the program's document does: takes every dataset out of the array and answers 0.
  static int takeAndAnswerZero(CPtrArray* datasets, CDocument* d) {
    take(datasets, d);
    datasets->RemoveAll();
    return 0;
  }
  static int refuse(CPtrArray*, CDocument*) { return 0; }
  void useCallbacks() {
    doc = &document;
    handed.clear();
  }
};

}  // namespace wavefix
