// Hand-built pieces of the trial archives and the trials they describe, shared by the tests of
// the trial archive and the acquired-trial archive.
#pragma once

#include "testsupport/ArchiveBytes.h"

#include "afx/Archive.h"
#include "afx/File.h"
#include "core/sensors/electric/MtgUnit4CommonRef.h"
#include "core/sensors/electric/MtgUnit4IndividualRef.h"
#include "core/sensors/electric/SeegProbe.h"
#include "core/sensors/magnetic/HeadLocalization.h"
#include "dataset/channel/MDChannelqv.h"
#include "dataset/trial/MDTrialqv.h"
#include "virtual_sensors/virtual_sensor_data/PkgFaceVirtChnlWave.h"

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace trialtest {

using testsupport::Bytes;

// What one small channel holds; its samples also form its raw backup.
struct ChannelDef {
  const char* name;
  const char* recorded;
  const char* typeName;
  int type;
  int megListIndex;
  std::vector<double> samples;
};

inline ChannelDef channelA() { return {"MLC11", "MLC11-1609", "MEG", 100, 4, {1.5, -2.5}}; }
inline ChannelDef channelB() { return {"EEG001", "Fz", "EEG", 302, -1, {7.0, 8.0, 9.0}}; }

// The channel record "MEGCHANNELQV" (version 20200801) of a channel without sensor object,
// spectra, results and display summary; the other members at a new channel's values.
inline Bytes channelRecord(const ChannelDef& s) {
  Bytes b;
  const auto n = static_cast<int64_t>(s.samples.size());
  b.str("MEGCHANNELQV").i32(20200801);
  // Section 1: MEG list index, info value 1, 2D position, flags 2, highlight, 3, info count,
  // gain count, info ints, info values 2, 5, 6, names, then source index to info value 7.
  b.i32(s.megListIndex).f64(0).f64(0).f64(0).i32(1).i32(0).i32(1).i64(0).i32(0).i32(0).i32(0);
  b.f64(0).f64(0).f64(0).str(s.name).str(s.recorded);
  b.i32(-1).f64s({0, 0, 0, 0, 0, 0}).str("").str("").f64s({0, 0, 0});
  // Section 2: type name, type, geometry kind 0 without object, no balancing.
  b.str(s.typeName).i32(s.type).i32(0).i32(0).i32(0).i32(0).i32(0);
  // Section 3: backup, then the samples.
  b.i64(n).i32(1);
  for (double v : s.samples) b.f64(v);
  b.i64(n).i64(0).i32(1);
  for (double v : s.samples) b.f64(v);
  // Sections 4, 6 and 7: nothing present.
  b.i32(0).i32(0).i32(0).i32(0).i32(0).i32(0).i32(0);
  return b;
}

// The acquired channel record "ACQMECHANNELQV" (version 20200727) of the same channel.
inline Bytes acqChannelRecord(const ChannelDef& s) {
  Bytes b;
  const auto n = static_cast<int64_t>(s.samples.size());
  b.str("ACQMECHANNELQV").i32(20200727);
  b.i32(s.megListIndex).f64(0).f64(0).f64(0).i32(1).i32(0).i32(1).i64(0).i32(0).i32(0).i32(0);
  b.f64(0).f64(0).f64(0).str(s.name).str(s.recorded);
  b.str(s.typeName).i32(s.type).i32(0).i32(0).i32(0).i32(0).i32(0);
  b.i64(n).i32(1);
  for (double v : s.samples) b.f64(v);
  b.i64(n).i64(0).i32(1);
  for (double v : s.samples) b.f64(v);
  b.i32(-1).f64s({0, 0, 0, 0, 0, 0}).str("").str("").f64s({0, 0, 0});
  return b;
}

inline CMDChannelqv* makeChannel(const ChannelDef& s) {
  auto* c = new CMDChannelqv;
  c->channelName = s.name;
  c->recordedName = s.recorded;
  c->channelTypeName = s.typeName;
  c->channelType = s.type;
  c->megListIndex = s.megListIndex;
  c->addData(static_cast<INT64>(s.samples.size()), s.samples.data());
  return c;
}

inline std::vector<double> samplesOf(const CMDChannelqv* c) {
  return c && c->samples ? std::vector<double>(c->samples, c->samples + c->sampleCount) : std::vector<double>{};
}

// Gives the trial the channels (null for an empty entry), in their order, and the current index
// as stored.
inline void setChannels(CMDTrialqv& t, std::initializer_list<CMDChannelqv*> list, int current) {
  t.allocateChannels(static_cast<int>(list.size()));
  int i = 0;
  for (CMDChannelqv* c : list) t.setChannelPt(i++, c);
  t.setStoredCurrentChannel(current);
}

// Section 1 with the values of basicValues.
inline Bytes basicSection() {
  Bytes b;
  b.i64(11).i32(0).i32(1).i64(0).i64(0).i32(12).i32(13).str("Trial7").str("C:\\data\\t7.trl").i32(1).i32(2).i64(7);
  b.f64s({-1.0, 1.0, -2.0, 2.0, -3.0, 3.0, 0.125, 0.875, 0.25, 0.75, 4.0});
  return b;
}

inline void basicValues(CMDTrial& t) {
  t.setReservedValues({11, 12, 13});
  t.setTrialGood(false);
  CTrialIdentity identity;
  identity.name = "Trial7";
  identity.filePath = "C:\\data\\t7.trl";
  identity.virtualTrial = 1;
  identity.origin = 2;
  identity.index = 7;
  t.setTrialIdentity(identity);
  CTrialSensorLayout layout = t.getSensorLayout();
  layout.megLaidOut2D = 1;
  CContourMap2DInfoqv& e = layout.megExtent;
  e.xMin3D = -1.0;
  e.xMax3D = 1.0;
  e.yMin3D = -2.0;
  e.yMax3D = 2.0;
  e.zMin3D = -3.0;
  e.zMax3D = 3.0;
  e.xMin2D = 0.125;
  e.xMax2D = 0.875;
  e.yMin2D = 0.25;
  e.yMax2D = 0.75;
  e.projScale = 4.0;
  t.setSensorLayout(layout);
}

// Section 5: value 1, value 2, value 3, name, value 4, value 5.
inline Bytes trigMarkSection() { return Bytes().i64(5000).f64(2.5).i32(3).str("Stim").i64(4).i64(6); }

inline void trigMarkValues(CMDTrial& t) {
  CTrialTrigMark mark;
  mark.value1 = 5000;
  mark.value2 = 2.5;
  mark.value3 = 3;
  mark.sourceName = "Stim";
  mark.value4 = 4;
  mark.value5 = 6;
  t.setTrigMark(mark);
}

// The head localisation record as its own writer produces it (that record's byte layout is
// checked by its own tests); the label tells which one was read.
inline Bytes headLocationRecord(const char* label) {
  CHeadLocalizationqv h;
  h.localizeLabel = label;
  return Bytes(testsupport::storeWith([&](CArchive& ar) { return h.serializeqv(ar); }));
}

// The record of an empty trial wave-analysis result with the two trial values.
inline Bytes waveResultRecord(int value1, int64_t value2) {
  Bytes b;
  b.str("TRIALWAVEANALYSISRESULTS").i32(20190609).i32(value1).i64(value2);
  for (int i = 0; i < 3; ++i) b.str("CHANNELWAVEANALYSISRESULTS").i32(20190609).i32(0).i32(0).i32(0).i32(0);
  return b;
}

// Section 11: applied flags 1 and 0, a common reference "CAR" with target MLC11 (index 0) and
// term EEG001 (index 1, weight 0.5), then the individual units: one with target 1 and no terms,
// an empty slot.
inline Bytes montageSection() {
  Bytes b;
  b.i32(1).i32(0).i32(1);
  b.str("MONTAGECOMMONREF").i32(20160704).i64(1).i32(1).i32(0).str("MLC11").str("CAR");
  b.i64(1).i32(1).f64(0.5).i32(1).str("EEG001").f64(2.0).i32(0);
  b.i64(2).i32(1);
  b.str("MONTAGEINDIVIDUALREF").i32(20160704).i32(1).str("EEG001").str("Refs").i64(0).f64(1.0).i32(-1);
  b.i32(0);
  return b;
}

inline void montageValues(CMDTrialqv& t) {
  t.cleanMontageCrInfo();
  t.cleanMontageIrInfo();
  t.setMontageApplied({1, 0});
  auto* cr = new CMtgUnit4CommonRefqv;
  auto* target = new CMtgChnlIdNameqv;
  target->chnlId = 0;
  target->chnlName = "MLC11";
  cr->inputChnls.Add(target);
  cr->refName = "CAR";
  auto* term = new CMtgChnlOperatorqv;
  term->weight = 0.5;
  term->chnlId = 1;
  term->chnlName = "EEG001";
  cr->refTerms.Add(term);
  cr->refDivisor = 2.0;
  cr->crFlag = 0;
  t.setMontageCrUnit(cr);
  std::vector<std::unique_ptr<CMtgUnit4IndividualRefqv>> units;
  units.push_back(std::make_unique<CMtgUnit4IndividualRefqv>());
  units[0]->input1Id = 1;
  units[0]->input1Name = "EEG001";
  units[0]->input2Name = "Refs";
  units.push_back(nullptr);
  t.setMontageIrUnits(std::move(units));
}

// True when the virtual-sensor wave package can already store its record; the trial archive
// of the current version nests it, so tests of that version wait for it.
inline bool packageArchiveReady() {
  CPkgFaceVirtChnlWaveqv p;
  int result = 0;
  const std::vector<BYTE> bytes = testsupport::storeWith([&](CArchive& ar) { return p.serializeqv(ar); }, &result);
  return result == 1 && !bytes.empty();
}

// The empty package as its own writer stores it.
inline Bytes packageRecord() {
  CPkgFaceVirtChnlWaveqv p;
  return Bytes(testsupport::storeWith([&](CArchive& ar) { return p.serializeqv(ar); }));
}

// A SEEG probe record as the probe's own writer stores it (checked by the probe's tests).
inline Bytes probeRecord(const char* name) {
  CSeegProbeqv p;
  p.probeName = name;
  return Bytes(testsupport::storeWith([&](CArchive& ar) { return p.serializeqv(ar); }));
}

}  // namespace trialtest
