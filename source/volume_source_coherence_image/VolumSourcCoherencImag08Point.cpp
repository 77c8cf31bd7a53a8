// The measurement layer's point and summary texts of a network image: the connection between the
// voxels of two points and the analysis summary (a network has no voxel values to count).
#include "source/volume_source_coherence_image/VolumSourcCoherencImag.h"

int CVolumSourcCoherencImag08Measurement::getSamPtVoxel(const double* p, const double* q, double& value) {
  value = 0;
  if (!crntSliceData) return 0;
  int64_t px, py, pz, qx, qy, qz;
  if (!pointInGrid(p, px, py, pz) || !pointInGrid(q, qx, qy, qz)) return 0;
  const int64_t n = getSizeWHD();
  const int64_t offset = componentOffset[0];
  const int64_t from = (px * sizeH + py) * sizeD + pz + offset;
  const int64_t to = (qx * sizeH + qy) * sizeD + qz + offset;
  // The offset may move an index off the matrix.
  if (from < 0 || from >= n || to < 0 || to >= n) return 0;
  value = crntSliceData[from][to];
  return 1;
}

CString CVolumSourcCoherencImag08Measurement::getItem01AnalyzeInfo() {
  double activation[4], suppression[4];
  getSamAnalyze(activation, suppression);
  CString text("***Source Imaging Analyze Results***\n"), line;
  line.Format("Source Imaging Name:%s \n", samName);
  text += line;
  auto four = [&](const double* a) {
    const char* formats[4] = {"Total points:%.4f \n", "Total voxels:%.4f \n", "Average voxel value:%.4f \n",
                              "Total  volume (mm):%.4f \n"};
    for (int k = 0; k < 4; ++k) {
      line.Format(formats[k], a[k]);
      text += line;
    }
  };
  text += "      ACTIVATION\n";
  line.Format("Activation Threshold (%.6f):\n", cutActive[0]);
  text += line;
  four(activation);
  text += "      SUPPRESSION\n";
  line.Format("Suppression Threshold (%.6f):\n", cutSuppress[0]);
  text += line;
  four(suppression);
  return text;
}

CString CVolumSourcCoherencImag08Measurement::getPointItmMMMR() {
  return crntSliceData ? CString() : CString("No data");
}

CString CVolumSourcCoherencImag08Measurement::getPointItmMMMR(double, double) { return getPointItmMMMR(); }
