// The archive "MDTRIGMARK" of one marker class: the current layout and every older one read.
#include "core/markers/MarkerData.h"

#include "afx/MessageBox.h"

#include <new>

namespace {

constexpr int kCurrentVersion = 20191030;

// One field in either direction.
template <class T>
void io(CArchive& ar, T& v) {
  if (ar.IsStoring()) {
    ar << v;
  } else {
    ar >> v;
  }
}

// Point record layouts, oldest first.
enum class PointLayout { v20080104, v20140516, v20170701, v20191030 };

void ioPoint(CArchive& ar, MarkTrigClass& p, PointLayout layout) {
  io(ar, p.listId);
  if (layout == PointLayout::v20191030) io(ar, p.label);
  io(ar, p.trial);
  if (layout != PointLayout::v20080104) io(ar, p.channel);
  io(ar, p.timeBegin);
  io(ar, p.timeEnd);
  io(ar, p.ptBegin);
  io(ar, p.ptEnd);
  if (layout == PointLayout::v20080104) return;
  io(ar, p.preValue);
  io(ar, p.secondValue);
  if (layout == PointLayout::v20140516) return;
  for (double& m : p.matchValue) io(ar, m);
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
  io(ar, m_strName);
  io(ar, m_nTrigValue);
  io(ar, m_nValueTolerance);
  io(ar, m_nAuxIndex);
  io(ar, m_nMainClass);
  io(ar, m_nPreRangeCentre);
  io(ar, m_nPreRangeDeviation);
  io(ar, m_nPostRangeCentre);
  io(ar, m_nPostRangeWidth);
  io(ar, m_strComments);
  io(ar, m_strExtraText1);
  io(ar, m_strExtraText2);
  io(ar, m_strThreshold);
  io(ar, m_nColour);
  return 1;
}

int CMarkerData09File::serialize_2003_03_20(CArchive&) { return 1; }

int CMarkerData09File::serialize20080104(CArchive& ar) {
  if (ar.IsLoading()) cleanMarkedPts();
  io(ar, m_nMainClass);
  io(ar, m_nSubType);
  io(ar, m_nPreRangeCentre);
  io(ar, m_nPreRangeDeviation);
  io(ar, m_nPostRangeCentre);
  io(ar, m_nPostRangeWidth);
  io(ar, m_nTrigValue);
  io(ar, m_nSourceValue);
  io(ar, m_nValueTolerance);
  io(ar, m_strName);
  io(ar, m_strComments);
  io(ar, m_nColour);
  io(ar, m_strExtraText1);
  io(ar, m_strExtraText2);
  io(ar, m_strThreshold);
  io(ar, m_strSourceName);
  io(ar, m_bEditable);
  io(ar, m_bCreated);
  io(ar, m_nAuxIndex);
  io(ar, m_nTrialCount);
  return ioPointList(ar, m_arrMarkPts, PointLayout::v20080104);
}

int CMarkerData09File::serialize20120618(CArchive& ar) {
  if (ar.IsLoading()) cleanMarkedPts();
  io(ar, m_nMainClass);
  io(ar, m_nSubType);
  io(ar, m_nTrigValue);
  io(ar, m_nSourceValue);
  io(ar, m_nValueTolerance);
  io(ar, m_nTrialCount);
  io(ar, m_strName);
  io(ar, m_strComments);
  io(ar, m_nColour);
  io(ar, m_strExtraText1);
  io(ar, m_strExtraText2);
  io(ar, m_strThreshold);
  io(ar, m_strSourceName);
  io(ar, m_bEditable);
  io(ar, m_bCreated);
  io(ar, m_nAuxIndex);
  io(ar, m_dSampleRate);
  io(ar, m_nPreRangeCentre);
  io(ar, m_nPreRangeDeviation);
  io(ar, m_nPostRangeCentre);
  io(ar, m_nPostRangeWidth);
  io(ar, m_nCurrentPt);
  if (!ioPointList(ar, m_arrMarkPts, PointLayout::v20080104)) return 0;
  for (__int64& v : m_nExtraValue) io(ar, v);
  return ioPointList(ar, m_arrBkMarkPts, PointLayout::v20080104);
}

int CMarkerData09File::serialize20130421(CArchive& ar) {
  if (!serialize20120618(ar)) return 0;
  io(ar, m_strOthers);
  return 1;
}

int CMarkerData09File::serialize20140516(CArchive& ar) {
  if (ar.IsLoading()) cleanMarkedPts();
  io(ar, m_nMainClass);
  io(ar, m_nSubType);
  io(ar, m_nTrigValue);
  io(ar, m_nSourceValue);
  io(ar, m_nValueTolerance);
  io(ar, m_nTrialCount);
  io(ar, m_strName);
  io(ar, m_strComments);
  io(ar, m_strOthers);
  io(ar, m_nColour);
  io(ar, m_strExtraText1);
  io(ar, m_strExtraText2);
  io(ar, m_strThreshold);
  io(ar, m_strSourceName);
  io(ar, m_bEditable);
  io(ar, m_bCreated);
  io(ar, m_nAuxIndex);
  io(ar, m_dSampleRate);
  io(ar, m_nPreRangeCentre);
  io(ar, m_nPreRangeDeviation);
  io(ar, m_nPostRangeCentre);
  io(ar, m_nPostRangeWidth);
  io(ar, m_nCurrentPt);
  if (!ioPointList(ar, m_arrMarkPts, PointLayout::v20140516)) return 0;
  for (__int64& v : m_nExtraValue) io(ar, v);
  return ioPointList(ar, m_arrBkMarkPts, PointLayout::v20140516);
}

int CMarkerData09File::serialize20160320(CArchive& ar) { return serialize20140516(ar); }

namespace {
// The bodies of 20170701 and 20191030 differ only in their point record.
int ioBodyWithAi(CMarkerData& m, CArchive& ar, PointLayout layout) {
  if (ar.IsLoading()) m.cleanMarkedPts();
  io(ar, m.m_nMainClass);
  io(ar, m.m_nSubType);
  io(ar, m.m_nTrigValue);
  io(ar, m.m_nSourceValue);
  io(ar, m.m_nValueTolerance);
  io(ar, m.m_nTrialCount);
  io(ar, m.m_strName);
  io(ar, m.m_strComments);
  io(ar, m.m_strOthers);
  io(ar, m.m_nColour);
  io(ar, m.m_strExtraText1);
  io(ar, m.m_strExtraText2);
  io(ar, m.m_strThreshold);
  io(ar, m.m_strSourceName);
  io(ar, m.m_bEditable);
  io(ar, m.m_bCreated);
  io(ar, m.m_nAuxIndex);
  io(ar, m.m_dSampleRate);
  io(ar, m.m_nAiModelID);
  io(ar, m.m_strDiseaseNames);
  io(ar, m.m_strDiseaseInfo);
  io(ar, m.m_dAiThreshold);
  io(ar, m.m_nPreRangeCentre);
  io(ar, m.m_nPreRangeDeviation);
  io(ar, m.m_nPostRangeCentre);
  io(ar, m.m_nPostRangeWidth);
  io(ar, m.m_nCurrentPt);
  if (!ioPointList(ar, m.m_arrMarkPts, layout)) return 0;
  for (__int64& v : m.m_nExtraValue) io(ar, v);
  return ioPointList(ar, m.m_arrBkMarkPts, layout);
}
}  // namespace

int CMarkerData09File::serialize20170701(CArchive& ar) { return ioBodyWithAi(*this, ar, PointLayout::v20170701); }

int CMarkerData09File::serialize20191030(CArchive& ar) { return ioBodyWithAi(*this, ar, PointLayout::v20191030); }

int CMarkerData09File::_01BasicNew(CArchive& ar) { return serialize20140516(ar); }

int CMarkerData09File::_01BasicOld(CArchive& ar) { return serialize20140516(ar); }

int CMarkerData09File::_Zold_01Basic(CArchive& ar) { return serialize20120618(ar); }
