// Fixtures of the virtual spectrum windows' tests: a dataset list whose current trial holds a
// virtual spectrum set filled with small spectra of known values, and access to the set's slots
// for the states only a damaged archive or an outside change leaves (an empty slot, a current
// index beyond the set).
#pragma once

#include "dataset/datasetlist/ArrayMEDataSet.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"
#include "virtual_sensors/virtual_sensor_data/FaceVirtChnlSpctm.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace spctmwin {

using Values = std::function<double(INT64 t, INT64 b)>;

struct SpectrumList {
  SpectrumList() {
    data = new CMEGDataqv;
    EXPECT_EQ(data->initMEGData(1, 1, 4), 1);
    data->getMEGRecordInfoqv()->sampleRate = 1000.0;
    list.addNewData(data);
    list.setCurrentSession(0);
    set = data->getTrialqv(-1)->getFaceVirtChnlSpctmqv(1);
  }
  // Appends a spectrum of points x bands with real (and, when asked, imaginary and derived)
  // values value(t, b); the set's new spectrum.
  CVirtChnlSpctmqv* add(const char* name, INT64 points, INT64 bands, const Values& value, bool allKinds = false) {
    auto s = std::make_unique<CVirtChnlSpctmqv>();
    EXPECT_EQ(s->initSpctmSpace(points, bands, true, allKinds ? 1 : 0, allKinds ? 1 : 0), 1);
    for (INT64 t = 0; t < points; ++t)
      for (INT64 b = 0; b < bands; ++b) {
        s->realTable[t][b] = value(t, b);
        if (allKinds) {
          s->imaginaryTable[t][b] = 2 * value(t, b);
          s->derivedTable[t][b] = 3 * value(t, b);
        }
      }
    s->displayName = CString(name);
    s->firstFrequency = 4.0;
    s->lastFrequency = 4.0 + static_cast<double>(bands);
    CVirtChnlSpctmqv* raw = s.get();
    set->addVirtChnlSpctm(std::move(s));
    return raw;
  }
  CMDTrialqv* trial() const { return data->getTrialqv(-1); }

  CArrayMEDataSetqv list;
  CMEGDataqv* data = nullptr;
  CFaceVirtChnlSpctmqv* set = nullptr;
};

struct SetSlots : CFaceVirtChnlSpctmqv {
  static void empty(CFaceVirtChnlSpctmqv& s, size_t index) { (s.*(&SetSlots::m_spectra))[index].reset(); }
  static void setCurrentRaw(CFaceVirtChnlSpctmqv& s, INT64 index) { s.*(&SetSlots::m_current) = index; }
};

}  // namespace spctmwin
