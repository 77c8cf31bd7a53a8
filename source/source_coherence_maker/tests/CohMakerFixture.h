// Datasets for the coherence maker tests: trials built in memory whose virtual wave package and
// virtual spectra hold given courses, and the goldens of the windowed measures.
#pragma once

#include "core/markers/MarkerManager.h"
#include "dataset/datasetlist/ArrayMEDataSet.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"
#include "source/source_coherence/SrcCohData.h"
#include "source/source_coherence/SrcCohFace.h"
#include "virtual_sensors/virtual_sensor_data/FaceVirtChnlSpctm.h"
#include "virtual_sensors/virtual_sensor_data/FaceVirtChnlWave.h"
#include "virtual_sensors/virtual_sensor_data/PkgFaceVirtChnlWave.h"
#include "virtual_sensors/virtual_sensor_data/VirtChnlWave.h"
#include "virtual_sensors/virtual_sensor_data/VirtSnsParam.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace cohmakertest {

using Courses = std::vector<std::vector<double>>;

// A list holding one dataset of `trials` in-memory trials (trial 0 current), each with paths
// that name no file, so the trial bookkeeping agrees.
struct Dataset {
  explicit Dataset(int trials) {
    data = new CMEGDataqv;
    EXPECT_EQ(data->initMEGData(trials, 1, 4), 1);
    CStringArray paths;
    for (int t = 0; t < trials; ++t) {
      paths.Add(CString(("/nonexistent/T" + std::to_string(t) + ".trl").c_str()));
      data->getMDTrial(t)->setTrialName(CString(("T" + std::to_string(t)).c_str()));
    }
    data->setTrialFilePaths(paths);
    data->setTrialRecordVirtual(trials, 0);
    list.addNewData(data);
  }
  CMDTrialqv& trial(int t) { return *data->getMDTrial(t); }
  CArrayMEDataSetqv list;
  CMEGDataqv* data = nullptr;
};

// Package `package` of the trial (made with the packages before it) gets one wave per course,
// sensor i at (i, 2i, 3i), filter band (1 + i, 40 + i), sample offsets (10 + i, 20 + i).
inline CFaceVirtChnlWaveqv* addWaves(CMDTrialqv& trial, const Courses& courses, int package = 0) {
  CFaceVirtChnlWaveqv* face = nullptr;
  while (trial.getTotalFaceVirtSnsWave() <= package) face = trial.getPkgFaceVirtChnlWave()->newFaceVirtChnlWave();
  face = trial.getFaceVirtChnlWave(package, 0);
  for (size_t i = 0; i < courses.size(); ++i) {
    auto* w = new CVirtChnlWaveqv;
    w->addData(static_cast<INT64>(courses[i].size()), courses[i].data());
    CVirtSnsParamqv p;
    const double loc[3] = {1.0 * i, 2.0 * i, 3.0 * i};
    p.setChannelLOciDir(loc, nullptr);
    w->setVirtSnsParamqv(&p);
    w->filterParam1 = 1.0 + i;
    w->filterParam2 = 40.0 + i;
    w->sampleOffset = 10 + static_cast<INT64>(i);
    w->sampleOffset2 = 20 + static_cast<INT64>(i);
    face->Add(w);
  }
  return face;
}

// The trial's virtual spectra: one spectrum per entry, `bands` bands; band k of spectrum i holds
// courses[i] scaled by (k + 1) in the real table and by -(k + 1) in the imaginary one. First
// frequency 4 Hz + i, spacing 2 Hz, transform type 3 + i and option 7.
inline CFaceVirtChnlSpctmqv* addSpectra(CMDTrialqv& trial, const Courses& courses, INT64 bands) {
  CFaceVirtChnlSpctmqv* face = trial.getFaceVirtChnlSpctmqv(1);
  for (size_t i = 0; i < courses.size(); ++i) {
    auto s = std::make_unique<CVirtChnlSpctmqv>();
    const INT64 rows = static_cast<INT64>(courses[i].size());
    EXPECT_EQ(s->initSpctmSpace(rows, bands, true, 1, 0), 1);
    for (INT64 t = 0; t < rows; ++t)
      for (INT64 k = 0; k < bands; ++k) {
        s->realTable[t][k] = courses[i][static_cast<size_t>(t)] * static_cast<double>(k + 1);
        s->imaginaryTable[t][k] = -courses[i][static_cast<size_t>(t)] * static_cast<double>(k + 1);
      }
    s->firstFrequency = 4.0 + static_cast<double>(i);
    s->frequencyStep = 2.0;
    s->transformType = 3 + static_cast<int>(i);
    s->transformOption = 7;
    CVirtSnsParamqv p;
    const double loc[3] = {1.0 * i, 2.0 * i, 3.0 * i};
    p.setChannelLOciDir(loc, nullptr);
    s->setVirtSnsParamqv(&p);
    face->addVirtChnlSpctm(std::move(s));
  }
  return face;
}

// A marker class named `name` whose marks lie in the given trials, added to the dataset.
inline CMarkerDataqv* addMarkerClass(CMEGDataqv& data, const char* name, const std::vector<int>& trials) {
  auto* m = new CMarkerDataqv;
  m->m_strName = name;
  for (int t : trials) m->addClassifyTrial(t, 0, 0, 0, 1000.0, 0.0);
  data.getTrigManager()->addMarker(m);
  return m;
}

// A course of n samples with some structure of its own (seeded by `seed`).
inline std::vector<double> course(int n, int seed) {
  std::vector<double> v(static_cast<size_t>(n));
  unsigned s = 2463534242u + 977u * static_cast<unsigned>(seed);
  for (int t = 0; t < n; ++t) {
    s ^= s << 13;
    s ^= s >> 17;
    s ^= s << 5;
    v[static_cast<size_t>(t)] = std::sin(0.2 * t + seed) + (s % 1000) / 1000.0;
  }
  return v;
}

inline std::vector<double> valuesOf(const CSrcCohDataqv& item) {
  const double* p = item.values.getData();
  return p ? std::vector<double>(p, p + item.getSlices()) : std::vector<double>{};
}

// One case of the goldens file (see scripts/make_coh_maker_goldens.py).
struct GoldenPair {
  int i = 0, j = 0;
  INT64 count = 0;
  std::vector<double> corr, cov;
};
struct GoldenCase {
  INT64 samples = 0, window = 0, step = 0, delay = 0;
  Courses courses;
  std::vector<GoldenPair> pairs;
};

inline std::vector<double> numbers(std::istringstream& in) {
  std::vector<double> v;
  double x;
  while (in >> x) v.push_back(x);
  return v;
}

inline std::vector<GoldenCase> readGoldens(const char* path) {
  std::vector<GoldenCase> cases;
  std::ifstream file(path);
  std::string line;
  while (std::getline(file, line)) {
    std::istringstream in(line);
    std::string tag;
    in >> tag;
    if (tag == "case") {
      GoldenCase c;
      int n = 0;
      in >> c.samples >> c.window >> c.step >> c.delay >> n;
      cases.push_back(c);
    } else if (tag == "course") {
      int index;
      in >> index;
      cases.back().courses.push_back(numbers(in));
    } else if (tag == "pair") {
      GoldenPair p;
      in >> p.i >> p.j >> p.count;
      cases.back().pairs.push_back(p);
    } else if (tag == "corr") {
      cases.back().pairs.back().corr = numbers(in);
    } else if (tag == "cov") {
      cases.back().pairs.back().cov = numbers(in);
    }
  }
  return cases;
}

}  // namespace cohmakertest
