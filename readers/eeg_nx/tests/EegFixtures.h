// Hand-built Neuroscan and BrainVision files for the reader tests, and the common test frame: a
// document in a temporary folder, the message-box recorder and the dataset array.
#pragma once

#include "testsupport/TestSupport.h"
#include "afxui/Document.h"
#include "dataset/channel/MDChannelqv.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/megdata/RecordedTrials.h"
#include "dataset/trial/MDTrialqv.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace eegfix {

// Little-endian bytes written at fixed offsets of a growing buffer.
struct Bytes {
  std::vector<unsigned char> b;
  void ensure(size_t n) {
    if (b.size() < n) b.resize(n, 0);
  }
  template <class T>
  Bytes& put(size_t at, T v) {
    ensure(at + sizeof(T));
    std::memcpy(b.data() + at, &v, sizeof(T));
    return *this;
  }
  Bytes& text(size_t at, const std::string& s) {
    ensure(at + s.size() + 1);
    std::memcpy(b.data() + at, s.data(), s.size());
    return *this;
  }
  template <class T>
  Bytes& append(T v) {
    return put(b.size(), v);
  }
};

struct NsElectrode {
  std::string label;
  uint16_t observations = 0;
  int16_t baseline = 0;
  float sensitivity = 204.8f;  // with calibration 1: one microvolt a raw unit
  float calibration = 1.0f;
};

// One record of a continuous file's event table.
struct NsEvent {
  uint16_t stimulus = 0;
  uint8_t keyboard = 0;
  uint8_t keypad = 0;  // response pad code in the low four bits, accept flags in the high four
  int32_t offset = 0;
};

// A Neuroscan header and electrode table; the samples are appended by each form's builder.
struct NsFile {
  int16_t points = 4;
  uint16_t rate = 1000;
  int16_t sweepsExpected = 1, sweepsCompleted = 1, sweepsAccepted = 1;
  float xMin = 0.0f, xMax = 0.0f;
  int32_t nextFile = 0;
  int32_t samplesWritten = 0;
  char trigType = 3;
  char trigDirection = 1;
  std::vector<NsElectrode> electrodes;

  size_t dataStart() const { return 900 + 75 * electrodes.size(); }

  Bytes head(int32_t eventTablePos = 0) const {
    Bytes f;
    f.ensure(dataStart());
    f.put<int32_t>(12, nextFile);
    f.text(21, "P042").text(41, "Operator A").text(61, "Dr B").text(81, "Ref C").text(101, "Clinic D");
    f.text(121, "Jane").put<int16_t>(141, 37).put<char>(143, 'F').put<char>(144, 'R');
    f.text(145, "none").text(185, "awake").text(205, "Label E").text(225, "01/02/03").text(235, "10:11:12");
    f.put<float>(247, 30.5f).put<float>(251, 2.5f).text(257, "cmp.cmp").text(307, "sort.srt");
    f.put<int32_t>(353, 0).put<int16_t>(360, sweepsExpected).put<int16_t>(362, sweepsCompleted);
    f.put<int16_t>(364, sweepsAccepted).put<int16_t>(368, points);
    f.put<int16_t>(370, static_cast<int16_t>(electrodes.size())).put<uint16_t>(376, rate);
    f.put<double>(378, 1.0).put<float>(438, 5.0f).put<char>(472, trigType).put<float>(473, 7.9f);
    f.put<char>(477, 2).put<int16_t>(478, 255).put<float>(480, 1.5f).put<float>(484, 0.5f);
    f.put<float>(488, 9.5f).put<char>(492, trigDirection).put<float>(505, xMin).put<float>(509, xMax);
    f.put<uint16_t>(862, 888).put<int32_t>(864, samplesWritten).put<int32_t>(886, eventTablePos);
    for (size_t i = 0; i < electrodes.size(); ++i) {
      const size_t at = 900 + 75 * i;
      const NsElectrode& e = electrodes[i];
      f.text(at, e.label).put<uint16_t>(at + 15, e.observations).put<int16_t>(at + 47, e.baseline);
      f.put<float>(at + 59, e.sensitivity).put<float>(at + 71, e.calibration);
    }
    return f;
  }

  // A continuous file: samples[k][j] interleaved, then the event table (type, then one record
  // for each event).
  Bytes cntEvents(const std::vector<std::vector<int16_t>>& samples, uint8_t tableType,
                  const std::vector<NsEvent>& events) const {
    const size_t n = electrodes.size();
    const int32_t table = static_cast<int32_t>(dataStart() + samples.size() * n * 2);
    Bytes f = head(table);
    for (const auto& row : samples)
      for (int16_t v : row) f.append<int16_t>(v);
    const size_t record = tableType == 1 ? 8 : 19;
    f.append<uint8_t>(tableType).append<int32_t>(static_cast<int32_t>(events.size() * record));
    f.append<int32_t>(0);  // the rest of the 9-byte table head
    for (const NsEvent& e : events) {
      const size_t at = f.b.size();
      f.ensure(at + record);
      f.put<uint16_t>(at, e.stimulus).put<uint8_t>(at + 2, e.keyboard).put<uint8_t>(at + 3, e.keypad);
      f.put<int32_t>(at + 4, e.offset);
    }
    return f;
  }
  // Stimulus 1 at each of the byte offsets.
  Bytes cnt(const std::vector<std::vector<int16_t>>& samples, uint8_t tableType,
            const std::vector<int32_t>& eventOffsets) const {
    std::vector<NsEvent> events;
    for (int32_t offset : eventOffsets) events.push_back({1, 0, 0, offset});
    return cntEvents(samples, tableType, events);
  }

  // The byte offset a recorder files for an event at sample k of a continuous file: the file
  // position after that sample's frame.
  int32_t eventOffset(int k) const { return static_cast<int32_t>(dataStart() + 2 * electrodes.size() * (k + 1)); }
};

struct NsSweep {
  uint8_t accept = 1;
  int16_t type = 0;
  int16_t response = 0;
  float responseTime = 0.0f;
  std::vector<int32_t> values;  // points x channels, interleaved
};

// An epoched file of 16-bit (width 2) or 32-bit (width 4) sweeps.
inline Bytes eegFile(const NsFile& ns, const std::vector<NsSweep>& sweeps, int width) {
  Bytes f = ns.head();
  for (const NsSweep& s : sweeps) {
    const size_t at = f.b.size();
    f.ensure(at + 16);
    f.put<uint8_t>(at, s.accept).put<int16_t>(at + 1, s.type).put<int16_t>(at + 3, 0);
    f.put<float>(at + 5, s.responseTime).put<int16_t>(at + 9, s.response);
    for (int32_t v : s.values) {
      if (width == 4) {
        f.append<int32_t>(v);
      } else {
        f.append<int16_t>(static_cast<int16_t>(v));
      }
    }
  }
  return f;
}

// An averaged file: per channel a 5-byte head and its points as floats.
inline Bytes avgFile(const NsFile& ns, const std::vector<std::vector<float>>& channels) {
  Bytes f = ns.head();
  for (const auto& values : channels) {
    for (int i = 0; i < 5; ++i) f.append<uint8_t>(0);
    for (float v : values) f.append<float>(v);
  }
  return f;
}

// One read: a document in its own folder, recorded message boxes, the caller's dataset array
// (deleted at the end).
struct ReadFrame {
  testsupport::TempDir dir;
  testsupport::MessageBoxRecorder boxes{IDOK};
  CDocument document;
  CPtrArray datasets;

  ReadFrame() { document.SetPathName(dir.file("study.sdoc"), false); }
  ~ReadFrame() {
    for (INT_PTR i = 0; i < datasets.GetSize(); ++i) delete static_cast<CMEGDataqv*>(datasets.GetAt(i));
  }
  CString write(const std::string& name, const std::vector<unsigned char>& bytes) {
    testsupport::writeFileBytes(dir.path() + "/" + name, bytes);
    return dir.file(name);
  }
  CString writeText(const std::string& name, const std::string& text) {
    return write(name, std::vector<unsigned char>(text.begin(), text.end()));
  }
  CMEGDataqv* dataset(int i = 0) { return static_cast<CMEGDataqv*>(datasets.GetAt(i)); }
  CMDChannelqv* channel(int trial, int index) {
    CMDTrialqv* t = dataset()->getTrialqv(trial);
    return t ? t->getChannel(index) : nullptr;
  }
  std::vector<double> samples(int trial, int index) {
    CMDChannelqv* c = channel(trial, index);
    if (!c || !c->getDataWave()) return {};
    return std::vector<double>(c->getDataWave(), c->getDataWave() + c->getTotalSample());
  }
};

// A reader that finds no file it can map, and so reads every sample into memory.
template <class Reader>
class InMemory : public Reader {
 protected:
  std::shared_ptr<const CSampleBytes> mapSamples(const CString&) override { return nullptr; }
};

// The fingerprint of what the trial stores, its file path left out (it lies in a test's own
// folder).
inline unsigned long long storedFingerprint(CMDTrialqv& trial) {
  std::unique_ptr<CMDTrialqv> copy = copyOfTrial(trial);
  if (!copy) return 0;
  CTrialIdentity identity = copy->getTrialIdentity();
  identity.filePath = CString();
  copy->setTrialIdentity(identity);
  return trialFingerprint(*copy);
}

// Samples equal to the expected values within a relative 1e-6: the gains of the files are
// single-precision numbers over 204.8, never exactly 1.
inline void expectSamples(const std::vector<double>& got, const std::vector<double>& want) {
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < got.size(); ++i) {
    EXPECT_NEAR(got[i], want[i], 1e-6 * std::max(1.0, std::abs(want[i]))) << "sample " << i;
  }
}

}  // namespace eegfix
