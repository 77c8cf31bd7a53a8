// The surface renderer's settings archive.
#include "render3d/mri_render_3d_surface_d3d/SfcRnd9File.h"

#include "afx/Archive.h"
#include "afx/MessageBox.h"
#include "render3d/mri_render_3d_surface_d3d/SfcRndArchive.h"

namespace {
const char* const kTag = "SRFCRNDSETTINGS";
const char* const kFormatError = "Surface rendering file format error";
constexpr INT32 kVersion = 20130327;

// The fields of a data set that its archive holds, copied either way.
void takeArchived(CData4SfRdCutEdge& to, const CData4SfRdCutEdge& from) {
  to.m_nVtxColorRole = from.m_nVtxColorRole;
  to.m_color = from.m_color;
  to.m_material = from.m_material;
}

void takeArchived(CData4SfRdMriMsi& to, const CData4SfRdMriMsi& from) {
  to.m_nVtxColorRole = from.m_nVtxColorRole;
  for (int i = 0; i < 5; ++i) {
    to.m_colors[i] = from.m_colors[i];
    to.m_materials[i] = from.m_materials[i];
  }
  to.m_materialExtra = from.m_materialExtra;
}

bool within(INT32 v, INT32 low, INT32 high) { return v >= low && v <= high; }
}  // namespace

int CSfcRnd9File::serialize(CArchive& ar) {
  return sfcrndfile::taggedRecord(ar, kTag, kFormatError, kVersion,
                                  [this](CArchive& a) { return serialize20130327(a); });
}

int CSfcRnd9File::serialize20130327(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << m_bSmooth << m_nSmoothDegree << m_bShowMriMsi << m_bShowCutEdge << m_bViewFat << m_bMergeSrc
       << m_nMergeMode << m_dMriRatio << m_dSrcRatio << m_nSettingCount << m_nGridStep << m_nLocalAvrg
       << m_nCutEdgeColor;
    if (!m_dataCutEdge.serialize(ar)) return 0;
    return m_dataMriMsi.serialize(ar);
  }

  INT32 smooth = 0, degree = 0, showMriMsi = 0, showCutEdge = 0, viewFat = 0, mergeSrc = 0, mergeMode = 0;
  double mriRatio = 0, srcRatio = 0;
  INT32 count = 0, step = 0, localAvrg = 0, cutEdgeColor = 0;
  ar >> smooth >> degree >> showMriMsi >> showCutEdge >> viewFat >> mergeSrc >> mergeMode >> mriRatio >> srcRatio >>
      count >> step >> localAvrg >> cutEdgeColor;
  // The step divides the volume, the table indexes the colour tables, the modes select code
  // paths and the degree counts passes over every vertex: a value out of range cannot come from
  // a renderer and is not taken. Degree 0 (no pass) is what older dialogs could set.
  if (!within(step, 1, 8) || !within(degree, 0, 9) || !within(mergeMode, 0, 3) || !within(localAvrg, 0, 2) ||
      !within(cutEdgeColor, 0, 9)) {
    AfxMessageBox(kFormatError);
    return 0;
  }
  // The data sets read into fresh sets that start from what this renderer's sets hold, so a
  // failing or cut record leaves both sets as they were.
  CData4SfRdCutEdgeqv cutEdge;
  CData4SfRdMriMsiqv mriMsi;
  takeArchived(cutEdge, m_dataCutEdge);
  takeArchived(mriMsi, m_dataMriMsi);
  if (!cutEdge.serialize(ar) || !mriMsi.serialize(ar)) return 0;

  m_bSmooth = smooth;
  m_nSmoothDegree = degree;
  m_bShowMriMsi = showMriMsi;
  m_bShowCutEdge = showCutEdge;
  m_bViewFat = viewFat;
  m_bMergeSrc = mergeSrc;
  m_nMergeMode = mergeMode;
  m_dMriRatio = mriRatio;
  m_dSrcRatio = srcRatio;
  m_nSettingCount = count;
  m_nGridStep = step;
  m_nLocalAvrg = localAvrg;
  m_nCutEdgeColor = cutEdgeColor;
  takeArchived(m_dataCutEdge, cutEdge);
  takeArchived(m_dataMriMsi, mriMsi);
  return 1;
}
