// The point set's settings block.
#include "anatomy/segmentation/3DPtB9File.h"

#include "afx/Archive.h"
#include "afx/MessageBox.h"
#include "anatomy/analysis_data/RecordTag.h"

namespace {
// Stores and loads the point set's segmentation options behind a tag and a version. The public
// method writes or checks that header, then one private routine serves both directions through
// local copies. The tag's spelling is part of the format: with another one, blocks already stored
// would be refused.
const char kTag[] = "SETMENTATIONDATA";
}

int C3DPtB9File::serialize3DPtB6Filex(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << CString(kTag) << kVersion;
    serialize20101004(ar);
    ar.Flush();
    return 1;
  }
  if (!anatomy::readRecordTagVersion(ar, kTag, "Segmentation file format error!", kVersion,
                                     "Wrong file format or version "))
    return 0;
  return serialize20101004(ar);
}

int C3DPtB9File::serialize20101004(CArchive& ar) {
  INT32 connect = m_bClusterConnect, tolerance = m_nGreyTolerance;
  INT32 layerDepth = static_cast<INT32>(m_nMarkLayerMk1);
  INT32 layerAll = m_bMarkLayerAll, visibleOnly = m_bMarkVisiblePtMk1;
  INT32 base = m_nBaseOption, edit = m_nEditOption, trace = m_nTraceWidth;
  C3DDilationqv seed = m_dilation;
  // The order of this list is the layout in the archive; moving an entry would load stored values
  // into the wrong options.
  exchange(ar, {&connect, &tolerance, &layerDepth, &layerAll, &visibleOnly, &base, &edit, &trace});
  seed.serialize(ar);
  if (ar.IsLoading()) {
    // Reached only when neither read above threw, so a short block leaves the members as they
    // were.
    m_bClusterConnect = connect;
    m_nGreyTolerance = tolerance;
    m_nMarkLayerMk1 = static_cast<UINT32>(layerDepth);
    m_bMarkLayerAll = layerAll;
    m_bMarkVisiblePtMk1 = visibleOnly;
    m_nBaseOption = base;
    m_nEditOption = edit;
    m_nTraceWidth = trace;
    m_dilation = seed;
  }
  return 1;
}
