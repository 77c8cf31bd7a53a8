// Hand-built archive pieces of the channel records, shared by the channel archive tests.
#pragma once

#include "dataset/spectrum/tests/SpectrumBytes.h"

#include "analysis/wave_result/ChnlWaveAnalyzedResult.h"
#include "dataset/channel/MDChannelqv.h"

#include <vector>

namespace channeltest {

using spectrumtest::Bytes;

inline Bytes& f32s(Bytes& b, std::initializer_list<float> vs) {
  for (float v : vs) b.raw(&v, 4);
  return b;
}

// Section 1, items 1 to 16, with values that differ per item.
// Items 13 and 14 are info values 5 and 6.
inline Bytes oldInfo(double value5 = 19.5, double value6 = 20.5) {
  Bytes b;
  b.i32(7).f64(1.5).f64(2.5).f64(3.5).i32(11).i32(12).i32(13).i64(14).i32(15).i32(16).i32(17).f64(18.5);
  b.f64(value5).f64(value6).str("MLC11").str("MLC11-1609");
  return b;
}

// Items 17 to 28 of section 1.
inline Bytes blockB() {
  Bytes b;
  b.i32(21).f64s({-4.0, 0.25, 6.0, 8.0, -100.0, 100.0}).str("text1").str("text2");
  b.f64s({29.5, 30.5, 31.5});
  return b;
}

// A miscellaneous sensor record named `name`.
inline Bytes miscSensor(const char* name) {
  Bytes b;
  b.str("MISCESNSRQV").i32(20200210).i32(4).str(name);
  return b;
}

// An empty channel spectrum record with range mean `mean`.
inline Bytes emptySpectrum(double mean) {
  Bytes b;
  b.str("SPCTMCHNLQV").i32(20190609).f64(0).f64(0).f64(mean).i64(0).i64(0);
  b.i32(0).i32(0).i32(0).i32(0).i64(0).i64(0).i32(0).i32(0).i32(0).i32(0);
  return b;
}

// An empty wave-analysis result record, as that record writes itself.
inline Bytes emptyResult() {
  CChnlWaveAnalyzedResultqv r;
  Bytes b;
  b.b = spectrumtest::storeWith([&](CArchive& ar) { return r.serialize(ar); });
  return b;
}

// Loads a channel record; the bytes left over through `remaining`.
inline int loadChannel(CMDChannelqv& c, const std::vector<BYTE>& bytes, bool acquired = false,
                       ULONGLONG* remaining = nullptr) {
  CMemFile f(bytes);
  CArchive ar(&f, CArchive::load);
  const int r = acquired ? c.serializeAcqqv(ar) : c.serializeqv(ar);
  if (remaining) *remaining = ar.GetRemaining();
  return r;
}

inline std::vector<BYTE> storeChannel(CMDChannelqv& c, bool acquired = false, int* result = nullptr) {
  return spectrumtest::storeWith([&](CArchive& ar) { return acquired ? c.serializeAcqqv(ar) : c.serializeqv(ar); },
                                 result);
}

// A channel whose every stored member holds a value none of the fixtures uses.
inline void fillOther(CMDChannelqv& c) {
  c.megListIndex = -50;
  c.infoValue1 = -51;
  c.meg2DX = -52;
  c.meg2DY = -53;
  c.flag2 = -54;
  c.highlight = -55;
  c.flag3 = -56;
  c.infoCount = -57;
  c.gainAppliedCount = -58;
  c.infoInt1 = -59;
  c.infoInt2 = -60;
  c.infoValue2 = -61;
  c.infoValue5 = -62;
  c.infoValue6 = -63;
  c.channelName = "old";
  c.recordedName = "oldRecorded";
  c.sourceIndex = -64;
  c.dataMin = -65;
  c.dataMean = -66;
  c.dataMax = -67;
  c.maxAbsValue = -68;
  c.physicalMin = -69;
  c.physicalMax = -70;
  c.infoText1 = "oldText1";
  c.infoText2 = "oldText2";
  c.infoValue7 = -71;
  c.channelTypeName = "oldType";
  c.channelType = 302;
  c._replaceGeomHw(CMDChannel::geomEEGElectrode);
  const double v[2] = {-1, -2};
  c.addData(2, v);
}

inline std::vector<double> samplesOf(const CMDChannel& c) { return {c.samples, c.samples + c.sampleCount}; }
inline std::vector<double> backupOf(const CMDChannel& c) { return {c.getBkData(), c.getBkData() + c.getBkDataSample()}; }

}  // namespace channeltest
