// What the reader tests share: a temporary folder with a document in it, the caller's array of
// datasets (emptied and freed after each test), recorded message boxes and text fixtures.
#pragma once

#include "afxui/Document.h"
#include "core/sensors/magnetic/BscMagSns.h"
#include "core/sensors/magnetic/MEGSensor.h"
#include "dataset/channel/MDChannelqv.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>
#include <vector>

class ReaderTest : public ::testing::Test {
 protected:
  ReaderTest() { doc.SetPathName(dir.file("session.meg")); }
  ~ReaderTest() override {
    for (INT_PTR i = 0; i < datasets.GetSize(); ++i) delete static_cast<CMEGDataqv*>(datasets.GetAt(i));
  }

  // Writes the bytes as they stand (line ends included) and returns the file's path.
  CString write(const std::string& name, const std::string& text) {
    std::ofstream out(dir.path() + "/" + name, std::ios::binary);
    out << text;
    return dir.file(name);
  }

  CMEGDataqv* dataset(int i = 0) { return static_cast<CMEGDataqv*>(datasets.GetAt(i)); }
  CMDTrialqv* trial() { return dataset()->getTrialqv(0); }
  CMDChannelqv* channel(int i) { return trial()->getChannel(i); }

  // Working position of the channel's first coil or cell.
  static std::vector<double> position(const CMDChannelqv* c) {
    const CMEGSensorqv* s = c->getMEGSensorqv();
    if (!s || !s->getCoilWkHdDw(0, 0)) return {};
    const double* p = s->getCoilWkHdDw(0, 0)->posP4;
    return {p[0], p[1], p[2]};
  }

  std::vector<CString> names() {
    std::vector<CString> out;
    for (int i = 0; i < trial()->getTotalChannel(); ++i) out.push_back(channel(i)->getSensorTypeName());
    return out;
  }

  // A damaged copy of a fixture: refused cleanly (0, a message beyond the `questions` the read
  // asks first, no trial in the array: a dataset the facade appended before reading stays there,
  // empty, for the caller to discard) or read whole (1, one dataset whose trial holds every
  // channel its record information counts, each with every sample, at a rate above 0).
  void expectRefusedOrWhole(int result, const testsupport::MessageBoxRecorder& shown, size_t questions) {
    if (result == 0) {
      EXPECT_LE(datasets.GetSize(), 1);
      for (INT_PTR i = 0; i < datasets.GetSize(); ++i) EXPECT_EQ(dataset(static_cast<int>(i))->getTotalTrial(), 0);
      EXPECT_GT(shown.texts().size(), questions) << "refused without saying why";
      return;
    }
    ASSERT_EQ(result, 1);
    ASSERT_EQ(datasets.GetSize(), 1);
    CMEGDataqv* d = dataset();
    const CMEGRecordInfoqvProqv* info = d->getMEGRecordInfoqv();
    EXPECT_TRUE(info->sampleRate > 0 && std::isfinite(info->sampleRate)) << info->sampleRate;
    ASSERT_EQ(d->getTotalTrial(), 1);
    CMDTrialqv* t = d->getTrialqv(0);
    ASSERT_EQ(t->getTotalChannel(), info->channels);
    ASSERT_GT(info->samplesPerTrial, 0);
    for (int i = 0; i < t->getTotalChannel(); ++i) ASSERT_EQ(t->getChannel(i)->getTotalSample(), info->samplesPerTrial) << i;
  }

  // Frees the datasets of the last read.
  void clearDatasets() {
    for (INT_PTR i = 0; i < datasets.GetSize(); ++i) delete static_cast<CMEGDataqv*>(datasets.GetAt(i));
    datasets.RemoveAll();
  }

  testsupport::TempDir dir;
  CDocument doc;
  CPtrArray datasets;
  testsupport::MessageBoxRecorder boxes{IDNO};
};
