/*
 * Checks the texts in which an image reports its measurements: statistics of a region or slice,
 * values at a point, exported voxels and the analysis summary. The images are filled by setImage
 * or goldenImage, cuts and names are set on their fields, and the returned strings are compared
 * character by character, so spaces and line ends are part of the contract. Some calls also leave
 * state behind, such as the stored mouse point, the slice pointer and the corrected shown
 * component, and the tests read that too.
 */
#include "source/volume_source_image/VolumSourcImag.h"

#include "source/volume_source_image/tests/ShowFixture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using showtest::goldenImage;
using showtest::setImage;

std::string text(const CString& s) { return s.toUtf8(); }

}  // namespace

TEST(VolumSourcImagShowMeasurement, RegionStatisticsAsNumPyGivesThem) {
  for (const colourgold::RegionCase& c : colourgold::kRegions) {
    // Each region gets a newly filled image, so nothing an earlier call has stored can affect the
    // next text.
    CVolumSourcImagqv m;
    goldenImage(m);
    const double* b = c.bounds;
    EXPECT_EQ(text(m.getRegionItemMMMR(b[0], b[1], b[2], b[3], b[4], b[5])), c.text);
    EXPECT_EQ(text(m.getRegionCrntShresholdItemMMMR(b[0], b[1], b[2], b[3], b[4], b[5])), c.thresholdText);
  }
}

TEST(VolumSourcImagShowMeasurement, WholeSliceStatisticsAndExportAsNumPyGivesThem) {
  CVolumSourcImagqv m;
  goldenImage(m);
  EXPECT_EQ(text(m.getAllItemMMMR()), colourgold::kAllText);
  EXPECT_EQ(text(m.getAllCrntShresholdItemMMMR()), colourgold::kAllThresholdText);
  EXPECT_EQ(text(m.exportVolumeSrcData(1, 1.0, -1.0, 0)), colourgold::kExportText);
}

TEST(VolumSourcImagShowMeasurement, SmallRegionsAndRefusals) {
  CVolumSourcImagqv one;
  // With a single voxel the minimum, mean, maximum and RMS are the same 3.0, so this case fixes
  // the layout rather than the arithmetic.
  setImage(one, 1, 1, 1, 1, {3.0});
  one.samName = "s";
  EXPECT_EQ(text(one.getRegionItemMMMR(0, 0, 0, 0, 0, 0)),
            "Region of Interes (X-X, Y-Y,Z-Z):0.000000 0.000000 0.000000 0.000000 0.000000 0.000000 ,  Number of "
            "parameters:1 \nEach parameter's ID, Minimum-Mean-Maximum_RMR \n0 3.000000 3.000000 3.000000 3.000000   \n"
            " *s \n");
  CVolumSourcImagqv two;
  setImage(two, 2, 1, 1, 1, {1.0, -1.0});
  two.samName = "t";
  // The cuts equal the two values exactly. The plain statistics still see both: mean 0 and RMS
  // sqrt((1 + 1) / 2) = 1. The threshold forms compare strictly and find nothing.
  two.cutPos[0] = 1;
  two.cutNeg[0] = -1;
  EXPECT_EQ(text(two.getAllItemMMMR()),
            "t  W:2 H:1 D1 2.000000 1.000000 1.000000  1 \nVxlID  min mean max rms \n"
            "0 -1.000000 0.000000 1.000000 1.000000   \n \n");
  // Values exactly at the cuts are not beyond them.
  EXPECT_EQ(text(two.getAllCrntShresholdItemMMMR()), "Source is empty \n \n");
  EXPECT_EQ(text(two.getRegionCrntShresholdItemMMMR(-50, 50, -50, 50, -50, 50)),
            "No data point in the region and above the threshold \n");
  // A region whose start lies after its end is refused, whereas bounds beyond the grid are pulled
  // to its edge: X 1 .. 99 becomes 1 .. 1.
  EXPECT_EQ(text(two.getRegionItemMMMR(1, 0, 0, 0, 0, 0)), "No Selection \n");
  EXPECT_EQ(text(two.getRegionCrntShresholdItemMMMR(1, 0, 0, 0, 0, 0)),
            "No data point in the region and above the threshold \n");
  // Beyond the grid is clamped to its edge.
  EXPECT_EQ(text(two.getRegionItemMMMR(1, 99, -5, 5, -5, 5)).rfind(
                "Region of Interes (X-X, Y-Y,Z-Z):1.000000 1.000000 0.000000 0.000000 0.000000 0.000000 ,", 0),
            0u);
  CVolumSourcImagqv empty;
  // The region forms answer without a line end and the whole-slice forms with one, so a caller
  // cannot compare both with the same string.
  EXPECT_EQ(text(empty.getRegionItemMMMR(0, 0, 0, 0, 0, 0)), "Error");
  EXPECT_EQ(text(empty.getRegionCrntShresholdItemMMMR(0, 0, 0, 0, 0, 0)), "Error");
  EXPECT_EQ(text(empty.getAllItemMMMR()), "Error \n");
  EXPECT_EQ(text(empty.getAllCrntShresholdItemMMMR()), "Error \n");
}

TEST(VolumSourcImagShowMeasurement, ThresholdFormsReadTheShownComponent) {
  // showComp[0] from a file may lie beyond the voxel; it is brought inside.
  CVolumSourcImagqv m;
  setImage(m, 1, 1, 1, 2, {0.0, 5.0});
  m.samName = "s";
  m.cutPos[0] = 1;
  m.cutNeg[0] = -1;
  // Index 9 becomes 1, the last component. Component 0 holds 0.0, which passes no cut, so reading
  // it by mistake would leave the 5.0 out of the text.
  m.showComp[0] = 9;
  const std::string all = text(m.getAllCrntShresholdItemMMMR());
  EXPECT_NE(all.find("Current view:1 Threshold (>1.000000 <-1.000000 \nmin mean max rms \n"
                     "5.000000 5.000000 5.000000 5.000000   \n"),
            std::string::npos)
      << all;
  double v = 0;
  const double p[3] = {0.5, 0.5, 0.5};
  EXPECT_EQ(m.getSamPtVoxel(p, v), 1);
  EXPECT_EQ(v, 5.0);
}

TEST(VolumSourcImagShowMeasurement, PointTextsAndTheMousePoint) {
  CVolumSourcImagqv m;
  // Z runs fastest and X slowest, so voxel (1, 0, 0) is number 1 * 3 = 3 and holds 1.5 and -2.25.
  // The 7 belongs to (0, 2, 0).
  setImage(m, 2, 3, 1, 2, {0, 0, 0, 0, 7, 0, 1.5, -2.25, 0, 0, 0, 0});
  m.samName = "img";
  m.stepX = 2;
  m.stepY = 3;
  m.stepZ = 4;
  m.originSphere.centreX = 10;
  // x 12.5 -> 1, y -0.5 -> 0 (half a step below the origin), z 3.9 -> 0: voxel (1, 0, 0).
  const double p[3] = {12.5, -0.5, 3.9};
  m.mousePtMeasure = "before";
  // With false the point is only read and the stored mouse text stays "before"; with true the same
  // call also stores text and position.
  EXPECT_EQ(text(m.getPointItmMMMR(p, false)), " 1.500 -2.250");
  EXPECT_EQ(text(m.getMousePtMeasure()), "before");
  EXPECT_EQ(text(m.getPointItmMMMR(12.5, -0.5, 3.9, true)), " 1.500 -2.250");
  EXPECT_EQ(text(m.getMousePtMeasure()),
            "12.5 -0.5 3.9   2   1.500000 -2.250000  img *location (X,y,z) Number of values: Values \n");
  EXPECT_EQ(text(m.getPointItmMMMRx(p)),
            "12.5 -0.5 3.9  2   1.500000 -2.250000  img *location (X,y,z) Number of values: Values \n");
  double x = 0, y = 0, z = 0;
  // The stored position is the voxel's origin and not the point asked for: 10 + 1 * 2 = 12 along
  // X.
  EXPECT_EQ(m.getMousePtXYZ(x, y, z), 1);
  EXPECT_EQ(x, 12.0);
  EXPECT_EQ(y, 0.0);
  EXPECT_EQ(z, 0.0);
  // The y step of 3 keeps y 5.9 in row 1, which a step of 2 would put in row 2.
  const double q[3] = {10, 5.9, 0};
  EXPECT_EQ(text(m.getPointItmMMMR(q, false)), " 0.000 0.000");
  // X 9 is only half a step below the origin and would still count as column 0. Y -3 is a full
  // step below, and that puts the point outside.
  const double below[3] = {9, -3, 0};
  EXPECT_EQ(text(m.getPointItmMMMR(below, true)), "Out of Src Rgn");
  EXPECT_EQ(text(m.getPointItmMMMRx(below)), "Out of Region");
  double v = 9;
  // A failed read still overwrites the output with 0, so the caller's earlier value is lost.
  EXPECT_EQ(m.getSamPtVoxel(below, v), 0);
  EXPECT_EQ(v, 0.0);
  CVolumSourcImagqv empty;
  EXPECT_EQ(text(empty.getPointItmMMMR(p, true)), "No Src");
  EXPECT_EQ(text(empty.getPointItmMMMRx(p)), "No data");
}

TEST(VolumSourcImagShowMeasurement, ExportForms) {
  CVolumSourcImagqv m;
  setImage(m, 2, 1, 1, 2, {0.5, 2.0, 0.5, 0.2});
  m.originSphere.centreX = 1;
  // Only voxel 0 has a value beyond the cuts, and of its two values just the 2.0 is written. The
  // next call ignores the cuts and lists both voxels with both values at 16 decimals.
  EXPECT_EQ(text(m.exportVolumeSrcData(1, 1.0, -1.0, 0)), "0 0 0   1.000000 0.000000 0.000000  2.000000 \n");
  EXPECT_EQ(text(m.exportVolumeSrcData(0, 1.0, -1.0, 1)),
            "0 0 0   1.000000 0.000000 0.000000  0.5000000000000000 2.0000000000000000 \n"
            "1 0 0   2.000000 0.000000 0.000000  0.5000000000000000 0.2000000000000000 \n");
  EXPECT_EQ(text(m.exportVolumeSrcData(1, 5.0, -5.0, 0)), "");
  // The export re-points the current slice, clamped.
  m.sliceCurrent = 7;
  m.sliceData = nullptr;
  EXPECT_NE(text(m.exportVolumeSrcData(0, 0, 0, 0)), "");
  // The image has a single slice, so index 7 is clamped to 0, and that slice begins where the
  // whole block begins.
  EXPECT_EQ(m.sliceData, m.getTimeVoxelPt());
  CVolumSourcImagqv empty;
  EXPECT_EQ(text(empty.exportVolumeSrcData(0, 0, 0, 0)), "No Data");
}

TEST(VolumSourcImagShowMeasurement, AnalysisSummaryLayout) {
  CVolumSourcImagqv m;
  m.samName = "n";
  m.cutPos[0] = 0.25;
  m.cutNeg[0] = -0.25;
  // The image has a name and cuts but no data, and the summary is still written in full with zero
  // totals. The number after the average is left out of the comparison.
  const std::string s = text(m.getItem01AnalyzeInfo());
  EXPECT_EQ(s.substr(0, s.find("Total points")),
            "***Source Imaging Analyze Results***\nSource Imaging Name:n \n      ACTIVATION\n"
            "Activation Threshold (0.250000):\n");
  EXPECT_NE(s.find("Total  volume (mm):0.0000 \n      SUPPRESSION\nSuppression Threshold (-0.250000):\n"
                   "Total points:0.0000 \nTotal voxels:0.0000 \nAverage voxel value:"),
            std::string::npos)
      << s;
}
