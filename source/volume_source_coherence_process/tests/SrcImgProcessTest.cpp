// The source image operations: the range scaling's extremes and parameter record, and every
// operation run by the "Source Vertex Process" dialog on a set, against the NumPy goldens.
#include "source/volume_source_coherence_process/SrcImgProcess.h"

#include "platform/testsupport/TestSupport.h"
#include "source/volume_source_coherence_process/DlgSrcVtxProcess.h"
#include "source/volume_source_coherence_process/tests/SourceProcessGoldens.h"
#include "source/volume_source_image/FaceVolumSourceImage.h"
#include "source/volume_source_image/VolumSourcImag.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using namespace sourceprocessgoldens;
using D = CDlgSrcVtxProcess;

// An image of one slice on an n x 1 x 1 grid with one value per voxel.
std::unique_ptr<CVolumSourcImagqv> lineImage(const std::vector<double>& values) {
  auto image = std::make_unique<CVolumSourcImagqv>();
  auto* data = new double[values.size()];
  std::copy(values.begin(), values.end(), data);
  image->setSamTimVxlData(1, static_cast<int64_t>(values.size()), 1, 1, 1, data);
  return image;
}

int refreshCalls = 0;
bool lastErase = false;
int countRefresh(bool erase) {
  ++refreshCalls;
  lastErase = erase;
  return 1;
}

}  // namespace

TEST(SrcImgProcessTest, RangeScalingTakesEachGroupsExtremesFromItsOwnValues) {
  CSrcImgProcessqv process;
  struct Case {
    const char* name;
    std::vector<double> in, out;
  } cases[] = {
      {"positive 2 to 12", {2, 7, 12}, {0, 50, 100}},
      {"single positive value", {5, 5, -1, -3}, {0, 0, 100, 0}},
      // A negative first value does not pull the positive group's minimum below its values.
      {"first value negative", {-4, 2, 7, 12, -2}, {0, 0, 50, 100, 100}},
      {"all zero", {0, 0, 0}, {0, 0, 0}},
  };
  for (const Case& c : cases) {
    auto image = lineImage(c.in);
    ASSERT_EQ(process.normalize_rang100X(image.get()), 1) << c.name;
    const std::vector<double> got = valuesOf(image.get());
    ASSERT_EQ(got.size(), c.out.size()) << c.name;
    for (size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], c.out[i], 1e-12) << c.name << " " << i;
    EXPECT_EQ(image->nmlRangeDone, 1) << c.name;
    EXPECT_EQ(image->compMax[0], 60.0);
    EXPECT_EQ(image->showHigh[0], 60.0);
    EXPECT_EQ(image->compMin[0], -60.0);
    EXPECT_EQ(image->showLow[0], -60.0);
    EXPECT_EQ(image->nmlPosScale, 1.0);
    EXPECT_EQ(image->nmlNegScale, 1.0);
  }
  // The record of the item: extremes, span, count, scale and validity of both groups.
  auto image = lineImage({-4, 2, 7, 12, -2});
  ASSERT_EQ(process.normalize_rang100X(image.get()), 1);
  const CSrcDataParamqv& p = image->param;
  ASSERT_EQ(p.posMin.size(), 1u);
  EXPECT_EQ(p.posMin[0], 2.0);
  EXPECT_EQ(p.posMax[0], 12.0);
  EXPECT_EQ(p.posRange[0], 10.0);
  EXPECT_EQ(p.posCount[0], 3);
  EXPECT_EQ(p.posHasD[0], 10.0);
  EXPECT_EQ(p.posHasI[0], 1);
  EXPECT_EQ(p.negMin[0], -4.0);
  EXPECT_EQ(p.negMax[0], -2.0);
  EXPECT_EQ(p.negCount[0], 2);
  EXPECT_EQ(p.negHasD[0], 50.0);
  EXPECT_EQ(p.negHasI[0], 1);
  auto flat = lineImage({3, 3});
  ASSERT_EQ(process.normalize_rang100X(flat.get()), 1);
  EXPECT_EQ(flat->param.posHasI[0], 0);
  EXPECT_EQ(flat->param.posHasD[0], 0.0);
  EXPECT_EQ(flat->param.negCount[0], 0);
}

TEST(SrcImgProcessTest, OperationsRefuseImagesWithoutDataAndBadItems) {
  CSrcImgProcessqv process;
  CVolumSourcImagqv empty;
  EXPECT_EQ(process.normalize_rang100X(nullptr), 0);
  EXPECT_EQ(process.normalize_rang100X(&empty), 0);
  EXPECT_EQ(process.normalize_DCoffset(&empty), 0);
  EXPECT_EQ(process.highpass_NeighborOff(&empty, 1), 0);
  EXPECT_EQ(process.voxel_inverse(&empty, 0), 0);
  std::unique_ptr<CVolumSourcImagqv> image(makeImage("A"));
  const std::vector<double> before = valuesOf(image.get());
  EXPECT_EQ(process.voxel_inverse(image.get(), image->ptsPerVoxel), 0);
  EXPECT_EQ(process.voxel_inverse(image.get(), -1), 0);
  EXPECT_EQ(valuesOf(image.get()), before);
  auto four = lineImage({4, 0, -2});
  ASSERT_EQ(process.voxel_inverse(four.get(), 0), 1);
  EXPECT_EQ(valuesOf(four.get()), (std::vector<double>{0.25, 0, -0.5}));
}

// Every golden case of the four operations, run by its button on a set holding the three
// golden images, each image compared with its golden.
TEST(SrcImgProcessTest, VertexDialogOperationsMatchTheNumPyGoldens) {
  const Goldens& g = goldens();
  ASSERT_FALSE(g.cases.empty()) << "no goldens read from " << dataDir();
  testsupport::MessageBoxRecorder boxes;
  CSrcImgProcessqv process;
  D dlg;
  int checked = 0;
  for (const Case& c : g.cases) {
    if (c.op == "average") continue;
    CFaceVolumSourceImageqv set;
    for (const char* name : {"A", "B", "C"}) ASSERT_GT(set.addSam3Dqv(makeImage(name), false), 0);
    refreshCalls = 0;
    ASSERT_EQ(dlg.showOn(&set, &process, countRefresh), 1);
    int button = 0;
    if (c.op == "rang100") {
      button = D::IDC_NORMAL100;
    } else if (c.op == "dcoffset") {
      button = D::IDC_NORMAL_MO;
    } else if (c.op == "highpass") {
      testsupport::typeInto(dlg, D::IDC_RANGE, CString(c.settings.at("range").c_str()));
      button = D::IDC_LOCAL_FOCUS;
    } else if (c.op == "inverse") {
      testsupport::typeInto(dlg, D::IDC_VOXEL_ID, CString(c.settings.at("item").c_str()));
      button = D::IDC_INVERSE;
    }
    ASSERT_NE(button, 0) << c.op;
    // The three images run once for each image's golden: check the one this case names.
    testsupport::clickButton(dlg, button);
    EXPECT_EQ(refreshCalls, 1) << c.op;
    EXPECT_TRUE(lastErase);
    const int index = c.image == "A" ? 0 : c.image == "B" ? 1 : 2;
    const std::vector<double> got = valuesOf(set.samFiles[index]);
    ASSERT_EQ(got.size(), c.values.size()) << c.op << " " << c.image;
    for (size_t i = 0; i < got.size(); ++i) {
      ASSERT_NEAR(got[i], c.values[i], 1e-12 * std::max(1.0, std::fabs(c.values[i])))
          << c.op << " " << c.image << " value " << i;
    }
    ++checked;
    dlg.setImageSet(nullptr);
  }
  EXPECT_EQ(boxes.count(), 0u);
  EXPECT_GT(checked, 0);
}

TEST(SrcImgProcessTest, VertexDialogNeedsItsObjectsAndValidFields) {
  testsupport::MessageBoxRecorder boxes;
  CSrcImgProcessqv process;
  D dlg;
  auto set = std::make_unique<CFaceVolumSourceImageqv>();
  ASSERT_GT(set->addSam3Dqv(makeImage("A"), false), 0);
  ASSERT_GT(set->addSam3Dqv(makeImage("B"), false), 0);
  const std::vector<double> a = valuesOf(set->samFiles[0]);

  ASSERT_EQ(dlg.showOn(set.get(), nullptr, countRefresh), 1);
  CString caption;
  dlg.GetWindowText(caption);
  EXPECT_EQ(caption, CString("Source Vertex Process"));
  EXPECT_TRUE(dlg.IsWindowVisible());
  EXPECT_EQ(testsupport::textOf(dlg, D::IDC_RANGE), CString("1"));
  EXPECT_EQ(testsupport::textOf(dlg, D::IDC_VOXEL_ID), CString("0"));

  // Without a processing object only Enhance runs; it doubles every image's grid.
  refreshCalls = 0;
  testsupport::clickButton(dlg, D::IDC_NORMAL100);
  EXPECT_EQ(valuesOf(set->samFiles[0]), a);
  EXPECT_EQ(refreshCalls, 0);
  testsupport::clickButton(dlg, D::IDC_ENHANCE);
  EXPECT_EQ(refreshCalls, 1);
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(set->samFiles[i]->dimX, 8) << i;
    EXPECT_EQ(set->samFiles[i]->dimY, 6) << i;
    EXPECT_EQ(set->samFiles[i]->dimZ, 8) << i;
  }

  // A field that does not parse stops the command with the data exchange's message.
  dlg.setProcessor(&process);
  const std::vector<double> enhanced = valuesOf(set->samFiles[0]);
  testsupport::typeInto(dlg, D::IDC_RANGE, CString("x"));
  testsupport::clickButton(dlg, D::IDC_LOCAL_FOCUS);
  EXPECT_EQ(boxes.last(), CString("Please enter an integer."));
  EXPECT_EQ(valuesOf(set->samFiles[0]), enhanced);
  EXPECT_EQ(refreshCalls, 1);

  // A set that ends while the dialog is open is forgotten.
  testsupport::typeInto(dlg, D::IDC_RANGE, CString("1"));
  set.reset();
  EXPECT_EQ(dlg.attachedSet(), nullptr);
  testsupport::clickButton(dlg, D::IDC_LOCAL_FOCUS);
  EXPECT_EQ(refreshCalls, 1);

  // OK hides the dialog; it can be shown again.
  testsupport::clickButton(dlg, IDOK);
  EXPECT_FALSE(dlg.IsWindowVisible());
  EXPECT_EQ(dlg.showOn(nullptr, &process, nullptr), 1);
  EXPECT_TRUE(dlg.IsWindowVisible());
}
