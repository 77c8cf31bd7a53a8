// Dataset-level wave-analysis display state: zoom, selection and archive.
#include "analysis/wave_result/FaceWaveAnalyzedResult.h"

#include "afx/Archive.h"
#include "analysis/wave_result/WaveAnalyzDatax.h"

#include <algorithm>

double CFaceWaveAnalyzedResult::getZoom(int kind) const { return kind >= 0 && kind < 4 ? zoom[kind] : 0.0; }

int CFaceWaveAnalyzedResult::setZoom(int kind, double value) {
  if (kind >= 0 && kind < 4) zoom[kind] = value;
  return 0;
}

// Clamping comes before ordering, so (30, -5) becomes 30 and 0 and is stored as 0 to 30.
int CFaceWaveAnalyzedResult::setSelect(long long a, long long b) {
  a = std::max(a, 0LL);
  b = std::max(b, 0LL);
  selectStart = std::min(a, b);
  selectEnd = std::max(a, b);
  return 1;
}

// Not const, because the repair is written back. The start is mended first so that the end is
// compared with a valid one: the initial -1, -1 becomes 0, 0 with length 1, since both ends are
// included.
long long CFaceWaveAnalyzedResult::getSelect(long long& start, long long& end) {
  start = 0;
  end = 0;
  if (selectStart < 0) selectStart = 0;
  if (selectEnd < selectStart) selectEnd = selectStart;
  start = selectStart;
  end = selectEnd;
  return selectEnd - selectStart + 1;
}

int CFaceWaveAnalyzedResult09File::serialize(CArchive& ar) {
  return wad::serializeTagged(ar, "FACEWAVEANALYSISRESULTS", "Reading Face of wave-analysis data error!",
                              " Face of wave-analysis file format error!",
                              [this](CArchive& a) { return serialize20190609(a); });
}

// Four zooms, then start and end, in the same order both ways. The range is loaded as stored, even
// -1, -1; getSelect repairs it when it is asked for.
int CFaceWaveAnalyzedResult09File::serialize20190609(CArchive& ar) {
  if (ar.IsStoring()) {
    for (double z : zoom) ar << z;
    ar << selectStart << selectEnd;
  } else {
    for (double& z : zoom) ar >> z;
    ar >> selectStart >> selectEnd;
  }
  return 1;
}
