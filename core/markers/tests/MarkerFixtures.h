// Hand-built archive bytes for marker classes and lists, written from the record tables field by
// field (never by the code under test), with values that differ per field.
#pragma once

#include "testsupport/ArchiveBytes.h"

#include "core/markers/MarkerData.h"

#include "afx/Archive.h"
#include "afx/File.h"

#include <cstdint>
#include <cstring>
#include <vector>

namespace fixtures {

using Bytes = testsupport::Bytes;
using testsupport::loadWith;
using testsupport::storeWith;


// Class fields in the names of the record table.
enum class F {
  // Each name is one slot in a stored class body. Points, ExtraValues and Backup each stand for a
  // whole block of values, which classBody expands into several writes.
  Name, MainClass, SubType, TrigValue, SourceValue, Tolerance, TrialCount, Comments, Others, Colour, Extra1, Extra2,
  Threshold, SourceName, Editable, Created, AuxIndex, SampleRate, AiModel, DiseaseNames, DiseaseInfo, AiThreshold,
  PreCentre, PreDev, PostCentre, PostWidth, CurrentPt, Points, ExtraValues, Backup,
};

// Point record fields.
enum class P { ListId, Label, Trial, Channel, TimeB, TimeE, PtB, PtE, Pre, Second, M0, M1, M2, M3 };

// Picks the field order for one point record by ranges of versions, so a class version without a
// point layout of its own falls to the next lower one: 20160320 gets the nine fields of 20140516,
// and 20130421 gets the six at the end.
inline std::vector<P> pointLayout(int version) {
  using enum P;
  // The tests run from newest to oldest and the first hit wins. In another order 20191030 would
  // already satisfy a lower bound and lose its label.
  if (version >= 20191030) return {ListId, Label, Trial, Channel, TimeB, TimeE, PtB, PtE, Pre, Second, M0, M1, M2, M3};
  if (version >= 20170701) return {ListId, Trial, Channel, TimeB, TimeE, PtB, PtE, Pre, Second, M0, M1, M2, M3};
  if (version >= 20140516) return {ListId, Trial, Channel, TimeB, TimeE, PtB, PtE, Pre, Second};
  // The oldest points carry no channel, no pre or second value and no match values.
  return {ListId, Trial, TimeB, TimeE, PtB, PtE};
}

// The body field order of each stored version, as the record table gives it.
inline std::vector<F> bodyLayout(int version) {
  using enum F;
  // Matches exact versions, unlike pointLayout: a number not listed here gets the newest body
  // through the default branch.
  switch (version) {
    // The only layout that starts with the name. It holds no points, so emitPoint is never reached
    // for it.
    case 20030309:
      return {Name, TrigValue, Tolerance, AuxIndex, MainClass, PreCentre, PreDev, PostCentre, PostWidth, Comments,
              Extra1, Extra2, Threshold, Colour};
    // An empty body, so a record of this version is just the tag and the version number.
    case 20030320: return {};
    // The four range fields come before the trigger value here, and the trial count stands at the
    // end, directly before the points.
    case 20080104:
      return {MainClass, SubType, PreCentre, PreDev, PostCentre, PostWidth, TrigValue, SourceValue, Tolerance, Name,
              Comments, Colour, Extra1, Extra2, Threshold, SourceName, Editable, Created, AuxIndex, TrialCount, Points};
    // The ranges now follow the sample rate, and the trial count follows the tolerance. The
    // current point, the extra values and the backup list are stored from here on.
    case 20120618:
      return {MainClass, SubType, TrigValue, SourceValue, Tolerance, TrialCount, Name, Comments, Colour, Extra1, Extra2,
              Threshold, SourceName, Editable, Created, AuxIndex, SampleRate, PreCentre, PreDev, PostCentre, PostWidth,
              CurrentPt, Points, ExtraValues, Backup};
    // Same order as 20120618 with Others added at the very end, behind the backup points.
    case 20130421:
      return {MainClass, SubType, TrigValue, SourceValue, Tolerance, TrialCount, Name, Comments, Colour, Extra1, Extra2,
              Threshold, SourceName, Editable, Created, AuxIndex, SampleRate, PreCentre, PreDev, PostCentre, PostWidth,
              CurrentPt, Points, ExtraValues, Backup, Others};
    // Others moves from the end to its place after Comments. The two versions share their point
    // layout as well, so their records differ only in the version number.
    case 20140516:
    case 20160320:
      return {MainClass, SubType, TrigValue, SourceValue, Tolerance, TrialCount, Name, Comments, Others, Colour, Extra1,
              Extra2, Threshold, SourceName, Editable, Created, AuxIndex, SampleRate, PreCentre, PreDev, PostCentre,
              PostWidth, CurrentPt, Points, ExtraValues, Backup};
    // Four fields from AiModel to AiThreshold are inserted between the sample rate and the ranges.
    // The two versions named here differ only inside the points, where 20191030 adds the label.
    default:  // 20170701, 20191030
      return {MainClass, SubType, TrigValue, SourceValue, Tolerance, TrialCount, Name, Comments, Others, Colour, Extra1,
              Extra2, Threshold, SourceName, Editable, Created, AuxIndex, SampleRate, AiModel, DiseaseNames, DiseaseInfo,
              AiThreshold, PreCentre, PreDev, PostCentre, PostWidth, CurrentPt, Points, ExtraValues, Backup};
  }
}

// A point whose fields are base+1, base+2, ... (label "p<base>").
inline MarkTrigClass fixturePoint(int base) {
  // For base 100 this gives list id 101, trial 102, channel 103, times 104.5 and 105.5, samples
  // 106 and 107, and match values 110.25 to 113.25. Bases 100 apart therefore share no value.
  MarkTrigClass p;
  p.listId = base + 1;
  p.label.Format("p%d", base);
  p.trial = base + 2;
  p.channel = base + 3;
  p.timeBegin = base + 4.5;
  p.timeEnd = base + 5.5;
  p.ptBegin = base + 6;
  p.ptEnd = base + 7;
  p.preValue = base + 8;
  p.secondValue = base + 9;
  for (int i = 0; i < 4; ++i) p.matchValue[i] = base + 10.25 + i;
  return p;
}

// The layout alone decides the order and the choice of bytes. A field the version lacks is dropped
// silently, and the order of the cases below has no effect.
inline void emitPoint(Bytes& out, const MarkTrigClass& p, int version) {
  for (P f : pointLayout(version)) {
    switch (f) {
      case P::ListId: out.i64(p.listId); break;
      case P::Label: out.str(p.label.toUtf8().c_str()); break;
      case P::Trial: out.i32(p.trial); break;
      case P::Channel: out.i32(p.channel); break;
      case P::TimeB: out.f64(p.timeBegin); break;
      case P::TimeE: out.f64(p.timeEnd); break;
      case P::PtB: out.i64(p.ptBegin); break;
      case P::PtE: out.i64(p.ptEnd); break;
      case P::Pre: out.i64(p.preValue); break;
      case P::Second: out.i64(p.secondValue); break;
      case P::M0: out.f64(p.matchValue[0]); break;
      case P::M1: out.f64(p.matchValue[1]); break;
      case P::M2: out.f64(p.matchValue[2]); break;
      case P::M3: out.f64(p.matchValue[3]); break;
    }
  }
}

// The fixture's marked points: point 100, an empty slot, point 200; backup: point 300.
inline void emitPointList(Bytes& out, const std::vector<const MarkTrigClass*>& points, int version) {
  // The header is a 64-bit slot count that includes empty slots, then a 32-bit flag that is 1 when
  // there are slots at all. The main fixture list starts with 3 and 1.
  out.i64(static_cast<int64_t>(points.size())).i32(points.empty() ? 0 : 1);
  for (const MarkTrigClass* p : points) {
    // Each slot opens with a 32-bit presence flag. A null slot is this 0 and nothing more.
    out.i32(p ? 1 : 0);
    if (p) emitPoint(out, *p, version);
  }
}

// Field values of the fixture class: each field its own value.
struct ClassValues {
  // The values differ between neighbouring numbers and texts, so a reader that swaps two fields of
  // the same width yields a wrong value instead of passing unnoticed.
  const char* name = "N7";
  int mainClass = 11, subType = 12;
  int64_t trig = 13, source = 14, tolerance = 15, trialCount = 16;
  const char* comments = "C8";
  const char* others = "O9";
  // Three different bytes, so a swap of colour channels would show.
  int colour = 0x102030;
  const char *extra1 = "E1", *extra2 = "E2", *threshold = "T3", *sourceName = "S4";
  bool editable = true, created = true;
  int aux = 17;
  double rate = 18.5;
  int64_t aiModel = 19;
  const char *diseaseNames = "D20", *diseaseInfo = "I21";
  double aiThreshold = 0.22;
  int64_t preCentre = 23, preDev = 24, postCentre = 25, postWidth = 26, current = 27;
  int64_t extras[4] = {29, 30, 31, 32};
};

// Writes the fields of one version without tag or version number. The points are built once and
// shared by later calls, so equal arguments give equal bytes, which the byte-for-byte comparison
// of lists relies on.
inline std::vector<BYTE> classBody(int version, const ClassValues& v = {}) {
  static const MarkTrigClass a = fixturePoint(100), b = fixturePoint(200), c = fixturePoint(300);
  Bytes out;
  for (F f : bodyLayout(version)) {
    switch (f) {
      case F::Name: out.str(v.name); break;
      case F::MainClass: out.i32(v.mainClass); break;
      case F::SubType: out.i32(v.subType); break;
      case F::TrigValue: out.i64(v.trig); break;
      case F::SourceValue: out.i64(v.source); break;
      case F::Tolerance: out.i64(v.tolerance); break;
      case F::TrialCount: out.i64(v.trialCount); break;
      case F::Comments: out.str(v.comments); break;
      case F::Others: out.str(v.others); break;
      case F::Colour: out.i32(v.colour); break;
      case F::Extra1: out.str(v.extra1); break;
      case F::Extra2: out.str(v.extra2); break;
      case F::Threshold: out.str(v.threshold); break;
      case F::SourceName: out.str(v.sourceName); break;
      // The two flags take a single byte, while the presence flags in the point lists take four.
      case F::Editable: out.i8(v.editable); break;
      case F::Created: out.i8(v.created); break;
      case F::AuxIndex: out.i32(v.aux); break;
      case F::SampleRate: out.f64(v.rate); break;
      case F::AiModel: out.i64(v.aiModel); break;
      case F::DiseaseNames: out.str(v.diseaseNames); break;
      case F::DiseaseInfo: out.str(v.diseaseInfo); break;
      case F::AiThreshold: out.f64(v.aiThreshold); break;
      case F::PreCentre: out.i64(v.preCentre); break;
      case F::PreDev: out.i64(v.preDev); break;
      case F::PostCentre: out.i64(v.postCentre); break;
      case F::PostWidth: out.i64(v.postWidth); break;
      case F::CurrentPt: out.i64(v.current); break;
      case F::Points: emitPointList(out, {&a, nullptr, &b}, version); break;
      // Four 64-bit values with no count in front, so a reader has to know the number.
      case F::ExtraValues: for (int64_t e : v.extras) out.i64(e); break;
      case F::Backup: emitPointList(out, {&c}, version); break;
    }
  }
  return out.b;
}

// The record has no length field: whatever follows it in a list begins right where the body ends,
// so one wrong field width shifts everything after it.
inline std::vector<BYTE> classRecord(int version, const ClassValues& v = {}) {
  Bytes out;
  out.str("MDTRIGMARK").i32(version).append(classBody(version, v));
  return out.b;
}

// Returns the result of fn by value and lets its exceptions through, which the truncation test
// needs.
template <class Fn>
auto loadFrom(const std::vector<BYTE>& bytes, Fn&& fn) {
  // The file is declared before the archive so that it is destroyed after it, as the archive holds
  // a pointer to it.
  CMemFile file(bytes);
  CArchive ar(&file, CArchive::load);
  return fn(ar);
}
}  // namespace fixtures
