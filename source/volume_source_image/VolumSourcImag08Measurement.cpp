// Measurement texts of the volume source image: point values, the analysis summary, region and
// slice statistics and the text export.
#include "source/volume_source_image/VolumSourcImag.h"

#include "source/volume_source_image/GridAxis.h"

#include <cmath>
#include <string>
#include <vector>

namespace {

// Running minimum, sum, maximum and sum of squares of the visited values.
struct Stats {
  // The zeros are placeholders until the first add. mean and rms divide by k, so callers must see
  // k > 0 before using them.
  double mn = 0, sum = 0, mx = 0, sq = 0;
  int64_t k = 0;
  void add(double v) {
    // The first value seeds the extremes; starting from 0 would give all-positive data a minimum
    // of 0. The values 3 and 4 give minimum 3, maximum 4, mean 3.5 and rms sqrt(25 / 2), about
    // 3.54.
    if (k == 0) {
      mn = mx = sum = v;
      sq = v * v;
    } else {
      mn = std::min(mn, v);
      mx = std::max(mx, v);
      sum += v;
      sq += v * v;
    }
    ++k;
  }
  double mean() const { return sum / k; }
  double rms() const { return std::sqrt(sq / k); }
};

// The arguments go to Format unchecked, so each type must match its conversion. That is why 64-bit
// counts are cast to long long for %I64d.
CString fmt(const char* format, auto... args) {
  CString s;
  s.Format(format, args...);
  return s;
}

// The offset is already relative to the grid origin, hence the 0.0. The inside flag is not looked
// at, and the region loops index the slice without a further test, so they rely on the result
// lying in 0 to dim - 1.
int64_t clampIndex(double offset, double step, int64_t dim) {
  bool inside = true;
  return gridAxisIndex(offset, 0.0, step, dim, GridAxisRule::Truncate, inside);
}

}  // namespace

int CVolumSourcImag08Measurement::getSamPtVoxel(const double* point, double& value) {
  value = 0;
  int64_t ix, iy, iz;
  if (sliceData == nullptr || ptsPerVoxel < 1 || !pointToVoxel(point, ix, iy, iz)) return 0;
  clampShownComponents();
  // Gives the signed value of the first shown component whatever viewMode is, where getSamPtVoxelD
  // combines components into a length.
  value = sliceData[((ix * dimY + iy) * dimZ + iz) * ptsPerVoxel + showComp[0]];
  return 1;
}

CString CVolumSourcImag08Measurement::getItem01AnalyzeInfo() {
  // The four entries are read below in the order points, voxels, average value, volume.
  double positive[4] = {0, 0, 0, 0};
  double negative[4] = {0, 0, 0, 0};
  getSamAnalyze(positive, negative);
  CString s("***Source Imaging Analyze Results***\n");
  s += fmt("Source Imaging Name:%s \n", samName);
  s += "      ACTIVATION\n";
  s += fmt("Activation Threshold (%.6f):\n", cutPos[0]);
  auto four = [&](const double* f) {
    s += fmt("Total points:%.4f \n", f[0]);
    s += fmt("Total voxels:%.4f \n", f[1]);
    s += fmt("Average voxel value:%.4f \n", f[2]);
    s += fmt("Total  volume (mm):%.4f \n", f[3]);
  };
  four(positive);
  s += "      SUPPRESSION\n";
  s += fmt("Suppression Threshold (%.6f):\n", cutNeg[0]);
  four(negative);
  return s;
}

// Keeps the text and the voxel together as the last measured point. The slice is read without a
// test, so the caller must have checked it and obtained the indices from pointToVoxel.
void CVolumSourcImag08Measurement::recordPoint(const double* point, int64_t ix, int64_t iy, int64_t iz,
                                               bool leadingSpace) {
  const double* voxel = sliceData + ((ix * dimY + iy) * dimZ + iz) * ptsPerVoxel;
  CString line = fmt("%.1f %.1f %.1f  ", point[0], point[1], point[2]);
  line += fmt(leadingSpace ? " %I64d  " : "%I64d  ", static_cast<long long>(ptsPerVoxel));
  for (int64_t p = 0; p < ptsPerVoxel; ++p) line += fmt(" %f", voxel[p]);
  line += "  ";
  line += samName;
  line += " *location (X,y,z) Number of values: Values \n";
  mousePtMeasure = line;
  // getMousePtXYZ later turns these indices back into coordinates.
  mousePtVoxel[0] = ix;
  mousePtVoxel[1] = iy;
  mousePtVoxel[2] = iz;
}

CString CVolumSourcImag08Measurement::getPointItmMMMR(const double* point, bool record) {
  if (sliceData == nullptr || ptsPerVoxel < 1) return CString("No Src");
  int64_t ix, iy, iz;
  if (!pointToVoxel(point, ix, iy, iz)) return CString("Out of Src Rgn");
  const double* voxel = sliceData + ((ix * dimY + iy) * dimZ + iz) * ptsPerVoxel;
  CString s;
  for (int64_t p = 0; p < ptsPerVoxel; ++p) s += fmt(" %.3f", voxel[p]);
  // Recording happens only after a hit, so a point outside leaves the previous measurement in
  // place. The returned text has three decimals, the recorded line six.
  if (record) recordPoint(point, ix, iy, iz, true);
  return s;
}

CString CVolumSourcImag08Measurement::getPointItmMMMR(double x, double y, double z, bool record) {
  const double point[3] = {x, y, z};
  return getPointItmMMMR(point, record);
}

CString CVolumSourcImag08Measurement::getPointItmMMMRx(const double* point) {
  if (sliceData == nullptr || ptsPerVoxel < 1) return CString("No data");
  int64_t ix, iy, iz;
  if (!pointToVoxel(point, ix, iy, iz)) return CString("Out of Region");
  // This form records on each hit and returns the complete line, with position, count and name,
  // instead of the bare values.
  recordPoint(point, ix, iy, iz, false);
  return mousePtMeasure;
}

// Turns a box in coordinates into index bounds, both inclusive. The ends are not swapped when
// given in reverse, and on false lo and hi stay unset.
bool CVolumSourcImag08Measurement::regionIndices(double xFrom, double xTo, double yFrom, double yTo, double zFrom,
                                                 double zTo, int64_t* lo, int64_t* hi) const {
  if (sliceData == nullptr || sliceTotal < 1 || ptsPerVoxel < 1 || dimX < 1 || dimY < 1 || dimZ < 1) return false;
  lo[0] = clampIndex(xFrom - originSphere.centreX, stepX, dimX);
  hi[0] = clampIndex(xTo - originSphere.centreX, stepX, dimX);
  lo[1] = clampIndex(yFrom - originSphere.centreY, stepY, dimY);
  hi[1] = clampIndex(yTo - originSphere.centreY, stepY, dimY);
  lo[2] = clampIndex(zFrom - originSphere.centreZ, stepZ, dimZ);
  hi[2] = clampIndex(zTo - originSphere.centreZ, stepZ, dimZ);
  return true;
}

CString CVolumSourcImag08Measurement::getRegionItemMMMR(double xFrom, double xTo, double yFrom, double yTo,
                                                        double zFrom, double zTo) {
  int64_t lo[3], hi[3];
  if (!regionIndices(xFrom, xTo, yFrom, yTo, zFrom, zTo, lo, hi)) return CString("Error");
  std::vector<Stats> stats;
  try {
    stats.resize(static_cast<size_t>(ptsPerVoxel));
  } catch (const std::exception&) {
    return CString("Error");
  }
  // Only a reversed X range is caught here. A reversed Y or Z range makes its loop run zero times,
  // which the test of k after the loops turns into the same answer.
  if (hi[0] < lo[0]) return CString("No Selection \n");
  for (int64_t ix = lo[0]; ix <= hi[0]; ++ix)
    for (int64_t iy = lo[1]; iy <= hi[1]; ++iy)
      for (int64_t iz = lo[2]; iz <= hi[2]; ++iz) {
        const double* voxel = sliceData + ((ix * dimY + iy) * dimZ + iz) * ptsPerVoxel;
        for (int64_t p = 0; p < ptsPerVoxel; ++p) stats[p].add(voxel[p]);
      }
  // Each visited voxel adds one value to every component, so the count of component 0 speaks for
  // all of them.
  if (stats[0].k == 0) return CString("No Selection \n");
  // The six numbers are the voxel indices used, not the coordinates passed in; index 3 prints as
  // 3.000000.
  CString s = fmt("Region of Interes (X-X, Y-Y,Z-Z):%f %f %f %f %f %f ,  Number of parameters:%I64d \n",
                  static_cast<double>(lo[0]), static_cast<double>(hi[0]), static_cast<double>(lo[1]),
                  static_cast<double>(hi[1]), static_cast<double>(lo[2]), static_cast<double>(hi[2]),
                  static_cast<long long>(ptsPerVoxel));
  s += "Each parameter's ID, Minimum-Mean-Maximum_RMR \n";
  for (int64_t p = 0; p < ptsPerVoxel; ++p)
    s += fmt("%I64d %f %f %f %f   \n", static_cast<long long>(p), stats[p].mn, stats[p].mean(), stats[p].mx,
             stats[p].rms());
  s += " *";
  s += samName;
  s += " \n";
  return s;
}

CString CVolumSourcImag08Measurement::getRegionCrntShresholdItemMMMR(double xFrom, double xTo, double yFrom,
                                                                     double yTo, double zFrom, double zTo) {
  int64_t lo[3], hi[3];
  if (!regionIndices(xFrom, xTo, yFrom, yTo, zFrom, zTo, lo, hi)) return CString("Error");
  const CString none("No data point in the region and above the threshold \n");
  if (hi[0] < lo[0]) return none;
  clampShownComponents();
  const int c = showComp[0];
  Stats st;
  for (int64_t ix = lo[0]; ix <= hi[0]; ++ix)
    for (int64_t iy = lo[1]; iy <= hi[1]; ++iy)
      for (int64_t iz = lo[2]; iz <= hi[2]; ++iz) {
        const double v = sliceData[((ix * dimY + iy) * dimZ + iz) * ptsPerVoxel + c];
        // Strict comparisons against the limits of index 0, whichever component is shown, just as
        // getRGB4VoxelV1D1 does. Both signs enter one statistic: 5 and -5 beyond thresholds of 2
        // and -2 give mean 0 and rms 5.
        if (v > cutPos[0] || v < cutNeg[0]) st.add(v);
      }
  if (st.k == 0) return none;
  CString s = fmt("Region of Interes (X-X, Y-Y,Z-Z):%f %f %f %f %f %f ,  Number of parameters:%I64d \n",
                  static_cast<double>(lo[0]), static_cast<double>(hi[0]), static_cast<double>(lo[1]),
                  static_cast<double>(hi[1]), static_cast<double>(lo[2]), static_cast<double>(hi[2]),
                  static_cast<long long>(c));
  s += fmt("Current View threshold (> %f, < %f) \n", cutPos[0], cutNeg[0]);
  s += "Current View Minimum-Mean-Maximum_RMR \n";
  s += fmt(" %f %f %f %f   \n", st.mn, st.mean(), st.mx, st.rms());
  s += " *";
  s += samName;
  s += " \n";
  return s;
}

CString CVolumSourcImag08Measurement::getAllItemMMMR() {
  if (sliceData == nullptr || sliceTotal < 1 || ptsPerVoxel < 1 || dimX < 1 || dimY < 1 || dimZ < 1)
    return CString("Error \n");
  std::vector<Stats> stats;
  try {
    stats.resize(static_cast<size_t>(ptsPerVoxel));
  } catch (const std::exception&) {
    return CString("Error \n");
  }
  // Covers the current slice only. The voxels lie contiguously, so a flat index visits the same
  // values as three nested loops.
  const int64_t voxels = dimX * dimY * dimZ;
  for (int64_t i = 0; i < voxels; ++i)
    for (int64_t p = 0; p < ptsPerVoxel; ++p) stats[p].add(sliceData[i * ptsPerVoxel + p]);
  if (stats[0].k == 0) return CString("Source is empty \n \n");
  CString s = fmt("%s  W:%I64d H:%I64d D%I64d %f %f %f  %I64d \n", samName, static_cast<long long>(dimX),
                  static_cast<long long>(dimY), static_cast<long long>(dimZ), dimX * stepX, dimY * stepY,
                  dimZ * stepZ, static_cast<long long>(ptsPerVoxel));
  s += "VxlID  min mean max rms \n";
  for (int64_t p = 0; p < ptsPerVoxel; ++p)
    s += fmt("%d %f %f %f %f   \n", static_cast<int>(p), stats[p].mn, stats[p].mean(), stats[p].mx, stats[p].rms());
  s += " \n";
  return s;
}

CString CVolumSourcImag08Measurement::getAllCrntShresholdItemMMMR() {
  if (sliceData == nullptr || sliceTotal < 1 || ptsPerVoxel < 1 || dimX < 1 || dimY < 1 || dimZ < 1)
    return CString("Error \n");
  clampShownComponents();
  const int c = showComp[0];
  Stats st;
  const int64_t voxels = dimX * dimY * dimZ;
  for (int64_t i = 0; i < voxels; ++i) {
    const double v = sliceData[i * ptsPerVoxel + c];
    if (v > cutPos[0] || v < cutNeg[0]) st.add(v);
  }
  // Also the answer when the slice holds data but no value lies beyond the thresholds.
  if (st.k == 0) return CString("Source is empty \n \n");
  CString s = fmt("%s  W:%I64d H:%I64d D%I64d %f %f %f  %I64d \n", samName, static_cast<long long>(dimX),
                  static_cast<long long>(dimY), static_cast<long long>(dimZ), dimX * stepX, dimY * stepY,
                  dimZ * stepZ, static_cast<long long>(ptsPerVoxel));
  s += fmt("Current view:%d Threshold (>%f <%f \n", c, cutPos[0], cutNeg[0]);
  s += "min mean max rms \n";
  s += fmt("%f %f %f %f   \n", st.mn, st.mean(), st.mx, st.rms());
  s += " \n";
  return s;
}

int CVolumSourcImag08Measurement::getMousePtXYZ(double& x, double& y, double& z) const {
  // Yields the grid position of the recorded voxel, not the exact point that was measured: index 3
  // with step 5 and origin -70 gives -55.
  x = mousePtVoxel[0] * stepX + originSphere.centreX;
  y = mousePtVoxel[1] * stepY + originSphere.centreY;
  z = mousePtVoxel[2] * stepZ + originSphere.centreZ;
  return 1;
}

CString CVolumSourcImag08Measurement::exportVolumeSrcData(int threshold, double activation, double suppression,
                                                          int precise) {
  if (timeVoxelData == nullptr) {
    // Clearing the slice pointer as well makes the other texts, which test sliceData, report
    // missing data too.
    sliceData = nullptr;
    return CString("No Data");
  }
  // The pointer is set anew before reading, so the export follows the current slice.
  pointSliceDataAtCurrent();
  if (sliceData == nullptr || ptsPerVoxel < 1) return CString();
  const char* valueFormat = precise ? "%.16f " : "%f ";
  CString out;
  CString values;
  for (int64_t ix = 0; ix < dimX; ++ix)
    for (int64_t iy = 0; iy < dimY; ++iy)
      for (int64_t iz = 0; iz < dimZ; ++iz) {
        const double* voxel = sliceData + ((ix * dimY + iy) * dimZ + iz) * ptsPerVoxel;
        values.Empty();
        for (int64_t p = 0; p < ptsPerVoxel; ++p) {
          const double v = voxel[p];
          // The limits are the caller's, not cutPos and cutNeg, and a value equal to a limit is
          // kept. With thresholding on, NaN is dropped, as it fails both comparisons. A dropped
          // value leaves no gap: 5, 1, -6 with limits 4 and -4 export as 5.000000 -6.000000, so a
          // column then no longer identifies the component.
          if (threshold && !(v >= activation || v <= suppression)) continue;
          values += fmt(valueFormat, v);
        }
        // A voxel with no value left gets no row. Rows that are written start with the indices and
        // the coordinates, so skipped voxels can still be told from the output.
        if (values.IsEmpty()) continue;
        out += fmt("%I64d %I64d %I64d   %f %f %f  ", static_cast<long long>(ix), static_cast<long long>(iy),
                   static_cast<long long>(iz), ix * stepX + originSphere.centreX, iy * stepY + originSphere.centreY,
                   iz * stepZ + originSphere.centreZ);
        out += values;
        out += "\n";
      }
  return out;
}
