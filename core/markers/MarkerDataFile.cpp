// The archive "MDTRIGMARK" of one marker class: the current layout and every older one read.
#include "core/markers/MarkerData.h"

#include "afx/Archive.h"
#include "afx/MessageBox.h"

#include <new>

namespace {

// Saves and loads one marker class as a tag, a version number and a body. serializeqv is the way
// in: it stores in the newest layout only and, on loading, lets the version number pick the
// reader. The exchange calls run for storing and loading alike, so their order is the file format,
// and a reordered, added or dropped call makes existing files unreadable. The later bodies hold
// point lists, whose record shape a PointLayout value selects.
constexpr int kCurrentVersion = 20191030;

// Point record layouts, oldest first.
enum class PointLayout { v20080104, v20140516, v20170701, v20191030 };

// Each early return ends an older, shorter record. For v20080104 the fields are listId, trial,
// both times and both positions, with nothing for label, channel or the match values; on loading,
// those keep what the new MarkTrigClass started with.
void ioPoint(CArchive& ar, MarkTrigClass& p, PointLayout layout) {
  exchange(ar, p.listId);
  if (layout == PointLayout::v20191030) exchange(ar, p.label);
  exchange(ar, p.trial);
  if (layout != PointLayout::v20080104) exchange(ar, p.channel);
  exchange(ar, p.timeBegin);
  exchange(ar, p.timeEnd);
  exchange(ar, p.ptBegin);
  exchange(ar, p.ptEnd);
  if (layout == PointLayout::v20080104) return;
  exchange(ar, p.preValue);
  exchange(ar, p.secondValue);
  if (layout == PointLayout::v20140516) return;
  for (double& m : p.matchValue) exchange(ar, m);
}

// A point list: count, list flag, then one slot (presence, record) per entry. Reading appends
// the present points to `points`; empty slots leave nothing behind. 0 when a point cannot be
// allocated.
int ioPointList(CArchive& ar, CPtrArray& points, PointLayout layout) {
  if (ar.IsStoring()) {
    const __int64 n = points.GetSize();
    ar << n << static_cast<int>(n >= 1 ? 1 : 0);
    for (void* v : points) {
      auto* p = static_cast<MarkTrigClass*>(v);
      // A null entry still writes its presence value, so the number of slots agrees with the count
      // stored ahead of them.
      ar << static_cast<int>(p ? 1 : 0);
      if (p) ioPoint(ar, *p, layout);
    }
    return 1;
  }
  __int64 n = 0;
  int flag = 0;
  ar >> n >> flag;
  if (flag == 0 || n <= 0) return 1;
  // Every slot holds at least its presence value.
  if (!ar.CanHold(static_cast<ULONGLONG>(n), sizeof(int))) throw CArchiveException(CArchiveException::endOfFile);
  // A count of 3 with presences 1, 0, 1 adds two points, so the loaded list can be shorter than
  // the stored count.
  for (__int64 i = 0; i < n; ++i) {
    int present = 0;
    ar >> present;
    if (present == 0) continue;
    auto* p = new (std::nothrow) MarkTrigClass;
    if (!p) {
      AfxMessageBox("Is Memory enough?!");
      return 0;
    }
    try {
      ioPoint(ar, *p, layout);
    } catch (...) {
      // The point joins the list only after its record is complete, so until then this handler is
      // what frees it when the archive throws.
      delete p;
      throw;
    }
    points.Add(p);
  }
  return 1;
}

}  // namespace

int CMarkerData09File::serializeqv(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << CString("MDTRIGMARK") << kCurrentVersion;
    serialize20191030(ar);
    ar.Flush();
    return 1;
  }
  CString tag;
  ar >> tag;
  if (tag != CString("MDTRIGMARK")) {
    AfxMessageBox("The opened file is not trigger or marker file or corrupted!");
    return 0;
  }
  int version = 0;
  ar >> version;
  // Each number must stay paired with its own reader, since nothing in a body tells its layout.
  switch (version) {
    case 20030309: serialize_2003_3_9(ar); return 1;
    case 20030320: return serialize_2003_03_20(ar);
    case 20080104: return serialize20080104(ar);
    case 20120618: return serialize20120618(ar);
    case 20130421: return serialize20130421(ar);
    case 20140516: return serialize20140516(ar) ? 1 : 0;
    case 20160320: return serialize20160320(ar) ? 1 : 0;
    case 20170701: return serialize20170701(ar);
    case 20191030: return serialize20191030(ar);
    default:
      AfxMessageBox("Wrong file format!!?");
      return 0;
  }
}

int CMarkerData09File::serialize_2003_3_9(CArchive& ar) {
  exchange(ar, m_strName);
  exchange(ar, m_nTrigValue);
  exchange(ar, m_nValueTolerance);
  exchange(ar, m_nAuxIndex);
  exchange(ar, m_nMainClass);
  exchange(ar, m_nPreRangeCentre);
  exchange(ar, m_nPreRangeDeviation);
  exchange(ar, m_nPostRangeCentre);
  exchange(ar, m_nPostRangeWidth);
  exchange(ar, m_strComments);
  exchange(ar, m_strExtraText1);
  exchange(ar, m_strExtraText2);
  exchange(ar, m_strThreshold);
  exchange(ar, m_nColour);
  return 1;
}

int CMarkerData09File::serialize_2003_03_20(CArchive&) { return 1; }

// This layout has its own field order, with the ranges ahead of the trigger value, and ends after
// one point list, so it cannot go through ioBody. Loading clears the marks first because
// ioPointList appends to what is there.
int CMarkerData09File::serialize20080104(CArchive& ar) {
  if (ar.IsLoading()) cleanMarkedPts();
  exchange(ar, m_nMainClass);
  exchange(ar, m_nSubType);
  exchange(ar, m_nPreRangeCentre);
  exchange(ar, m_nPreRangeDeviation);
  exchange(ar, m_nPostRangeCentre);
  exchange(ar, m_nPostRangeWidth);
  exchange(ar, m_nTrigValue);
  exchange(ar, m_nSourceValue);
  exchange(ar, m_nValueTolerance);
  exchange(ar, m_strName);
  exchange(ar, m_strComments);
  exchange(ar, m_nColour);
  exchange(ar, m_strExtraText1);
  exchange(ar, m_strExtraText2);
  exchange(ar, m_strThreshold);
  exchange(ar, m_strSourceName);
  exchange(ar, m_bEditable);
  exchange(ar, m_bCreated);
  exchange(ar, m_nAuxIndex);
  exchange(ar, m_nTrialCount);
  return ioPointList(ar, m_arrMarkPts, PointLayout::v20080104);
}

namespace {
// The bodies from 20120618 on differ in their point record and in what that brings: the other
// text from 20140516 on, the AI fields from 20170701 on.
int ioBody(CMarkerData& m, CArchive& ar, PointLayout layout) {
  // The point layout stands in for the file version here: 20120618 passes v20080104, which turns
  // off both the other text and the AI fields.
  const bool others = layout != PointLayout::v20080104;
  const bool ai = layout == PointLayout::v20170701 || layout == PointLayout::v20191030;
  if (ar.IsLoading()) m.cleanMarkedPts();
  exchange(ar, m.m_nMainClass);
  exchange(ar, m.m_nSubType);
  exchange(ar, m.m_nTrigValue);
  exchange(ar, m.m_nSourceValue);
  exchange(ar, m.m_nValueTolerance);
  exchange(ar, m.m_nTrialCount);
  exchange(ar, m.m_strName);
  exchange(ar, m.m_strComments);
  if (others) exchange(ar, m.m_strOthers);
  exchange(ar, m.m_nColour);
  exchange(ar, m.m_strExtraText1);
  exchange(ar, m.m_strExtraText2);
  exchange(ar, m.m_strThreshold);
  exchange(ar, m.m_strSourceName);
  exchange(ar, m.m_bEditable);
  exchange(ar, m.m_bCreated);
  exchange(ar, m.m_nAuxIndex);
  exchange(ar, m.m_dSampleRate);
  if (ai) {
    exchange(ar, m.m_nAiModelID);
    exchange(ar, m.m_strDiseaseNames);
    exchange(ar, m.m_strDiseaseInfo);
    exchange(ar, m.m_dAiThreshold);
  }
  exchange(ar, m.m_nPreRangeCentre);
  exchange(ar, m.m_nPreRangeDeviation);
  exchange(ar, m.m_nPostRangeCentre);
  exchange(ar, m.m_nPostRangeWidth);
  exchange(ar, m.m_nCurrentPt);
  if (!ioPointList(ar, m.m_arrMarkPts, layout)) return 0;
  // The extra values sit between the marked points and their backup list, so a failed first list
  // must end the read before them.
  for (__int64& v : m.m_nExtraValue) exchange(ar, v);
  return ioPointList(ar, m.m_arrBkMarkPts, layout);
}
}  // namespace

int CMarkerData09File::serialize20120618(CArchive& ar) { return ioBody(*this, ar, PointLayout::v20080104); }

int CMarkerData09File::serialize20130421(CArchive& ar) {
  if (!serialize20120618(ar)) return 0;
  // Here the other text trails the complete 20120618 body, whereas ioBody places it right after
  // the comments from 20140516 on.
  exchange(ar, m_strOthers);
  return 1;
}

int CMarkerData09File::serialize20140516(CArchive& ar) { return ioBody(*this, ar, PointLayout::v20140516); }

int CMarkerData09File::serialize20160320(CArchive& ar) { return serialize20140516(ar); }

int CMarkerData09File::serialize20170701(CArchive& ar) { return ioBody(*this, ar, PointLayout::v20170701); }

int CMarkerData09File::serialize20191030(CArchive& ar) { return ioBody(*this, ar, PointLayout::v20191030); }

// Reads or writes the bare body with no tag or version, so the caller must already know that the
// layout is 20140516.
int CMarkerData09File::_01BasicNew(CArchive& ar) { return serialize20140516(ar); }

int CMarkerData09File::_01BasicOld(CArchive& ar) { return serialize20140516(ar); }

int CMarkerData09File::_Zold_01Basic(CArchive& ar) { return serialize20120618(ar); }
