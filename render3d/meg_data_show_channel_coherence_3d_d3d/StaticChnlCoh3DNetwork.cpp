// The network statistics of a coherence link control: the link graph of the class's matrix
// (degrees, clustering and edge values from the channel link graph) with the distances the
// links span between the channel symbols.
#include "analysis/channel_coherence/SnsCohData.h"
#include "core/sensors/magnetic/MEGSensor.h"
#include "dataset/channel/MDChannelqv.h"
#include "dataset/trial/MDTrialqv.h"
#include "render3d/meg_data_show_channel_coherence_3d_d3d/StaticChnlCoh3D.h"

#include <algorithm>
#include <cmath>
#include <vector>

int CStaticCxcLink3D::networkFigures(bool useThreshold, CxcGraphMeasures& out) {
  out = CxcGraphMeasures{};
  CSnsCohDataqv* data = classData();
  if (!data || !m_pTrial->getAllChannelPt()) return 0;
  if (!(lowLimit >= 0.0)) lowLimit = 0.0;
  cxcName = data->name;

  // Nodes: the rows whose own channel has a symbol, with its position.
  const INT64 n = std::min(data->rowTotal, data->columnTotal);
  std::vector<char> usable(static_cast<size_t>(n), 0);
  std::vector<double> at(static_cast<size_t>(n) * 3, 0.0);
  for (INT64 i = 0; i < n; ++i) {
    const CMDChannelqv* channel = cellChannel(*data, i, i);
    if (!hasSymbol(channel)) continue;
    if (!symbolPosition(channel, &at[static_cast<size_t>(i) * 3])) return -1;  // a MEG sensor without coil 0
    usable[static_cast<size_t>(i)] = 1;
  }
  CCxcLinkGraph::measure(*data, usable, useThreshold, lowLimit, false, 0, out);
  // Each pair of triangle ends was counted in both orders: the unordered count is half.
  CxcGraphStats& x = out.clcex;
  x.sum *= 0.5, x.min *= 0.5, x.mean *= 0.5, x.max *= 0.5, x.rms *= 0.5;

  // Path figures: the symbol distance of every link from each of its ends, by the link rule of
  // the graph (either direction counts; a channel is never linked to itself).
  out.path = CxcGraphStats{};
  auto counts = [&](INT64 a, INT64 b) {
    return !useThreshold || std::fabs(data->getValueSelect(-1, -1, a, b)) >= lowLimit;
  };
  for (INT64 i = 0; i < n; ++i) {
    if (!usable[static_cast<size_t>(i)]) continue;
    for (INT64 k = 0; k < n; ++k) {
      if (k == i || !usable[static_cast<size_t>(k)]) continue;
      const CWavChnlChnlDataqv* cell = data->cellAt(std::min(i, k), std::max(i, k));
      const CWavChnlChnlDataqv* diagonal = data->cellAt(std::min(i, k), std::min(i, k));
      if (cell && diagonal && cell->colChannel == diagonal->colChannel) continue;
      if (!counts(i, k) && !counts(k, i)) continue;
      const double* p = &at[static_cast<size_t>(i) * 3];
      const double* q = &at[static_cast<size_t>(k) * 3];
      out.path.add(std::sqrt((p[0] - q[0]) * (p[0] - q[0]) + (p[1] - q[1]) * (p[1] - q[1]) +
                             (p[2] - q[2]) * (p[2] - q[2])));
    }
  }
  out.path.finish();
  return 1;
}

CString CStaticCxcLink3D::getNetworkStatistics(bool useThreshold) {
  CxcGraphMeasures g;
  const int status = networkFigures(useThreshold, g);
  if (status == 0) return CString("No Data");
  if (status < 0) return CString();
  if (g.connections == 0) return CString(m_iKind == 0 ? "No network connection" : "No network connection \n");
  return CCxcLinkGraph::reportText(g, true, false, 0, CString());
}
