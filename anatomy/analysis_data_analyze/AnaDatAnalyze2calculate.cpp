// The polygon measurement of the analyser.
#include "anatomy/analysis_data_analyze/AnaDatAnalyze2calculate.h"

#include <cmath>
#include <limits>

int CAnaDatAnalyze2calculate::getRoiArea(CPoint) {
  double zoom, h, v;
  if (!anaData || !viewScale(zoom, h, v)) return 0;
  beginResult(kAnalysisPolygonArea, IDS_MIA_POLYGON_AREA, "**%s (mm^2)**\n", "**%s (mm^2)**\n",
              CString("Measuring polygon areas"));
  const double area = polygon.getArea4polygonZS(zoom, h, v);
  appendResult(area);
  // A zoom of 0 gives no finite area; nothing sensible to truncate then.
  if (!std::isfinite(area) || area >= static_cast<double>(std::numeric_limits<int>::max())) return 0;
  return static_cast<int>(area);
}
