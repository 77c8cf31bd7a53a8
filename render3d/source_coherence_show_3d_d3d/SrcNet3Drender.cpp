// The source-network renderer record: the remembered set, the threshold fit, the size and colour
// mapping, the locus shape and the drawing of hubs and links.
#include "render3d/source_coherence_show_3d_d3d/SrcNet3Drender.h"

#include "render3d/d3d_11/M3Dqv.h"
#include "render3d/source_coherence_show_3d_d3d/DlgSettingSrcNet.h"
#include "render3d/volume_source_coherence_show_3d_d3d/VICS3Drender.h"
#include "source/source_coherence/SrcCohData.h"
#include "source/source_coherence/SrcCohFace.h"
#include "dataset/trial/MDTrialqv.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <new>

namespace {

// The value distance per colour-table entry of a fitted ramp: the half range over 380 entries,
// 0.0001 when that is 0.
double fittedRatio(double extreme) {
  // Half of the extreme keeps its sign, so the lower ramp steps downwards: 2.0 gives 1.0 / 380,
  // about 0.0026, and -1.5 gives -0.75 / 380.
  const double ratio = (extreme - extreme / 2) / 380;
  return ratio == 0.0 ? 0.0001 : ratio;
}

// Whichever of the two has the larger absolute value, as an absolute value.
double largerMagnitude(double a, double b) { return std::max(std::fabs(a), std::fabs(b)); }

}  // namespace

CSrcNet3Drender::CSrcNet3Drender() {
  linkMaterial.initMaterialDAS(0.9f, 0.5f, 0.5f);
  linkMaterialPositive.initMaterialDAS(0.9f, 0.0f, 0.0f);
  linkMaterialNegative.initMaterialDAS(0.0f, 0.0f, 0.9f);
  linkMaterialGraded.initMaterialDAS(0.9f, 0.5f, 0.0f);
  lociMaterial.initMaterialDAS(0.8f, 0.25f, 0.25f);
  lociMaterial2.initMaterialDAS(0.25f, 0.25f, 0.8f);
}

CSrcNet3Drender::~CSrcNet3Drender() = default;

CSrcCohFaceqv* CSrcNet3Drender::getSrcCohFace(CMDTrialqv* trial) {
  // A trial without a set forgets the remembered one, which belongs to another trial that may
  // be gone; without a trial the remembered set is kept.
  if (trial) srcCohFace = trial->getFaceSrcCoh(0);
  return srcCohFace;
}

// Copies the set's state into this record for display. Without a set it returns at once, and the
// fields keep what an earlier set left in them.
int CSrcNet3Drender::getSrcCohParam() {
  CSrcCohFaceqv* face = srcCohFace;
  if (!face) return 0;
  totalConnections = face->getCohDataPtsTotal();
  currentConnection = face->getCohDataIDCrnt();
  double lo = 0, hi = 0;
  face->getSrcCohRange(lo, hi);
  rangeText.Format("R:%f -> %f", lo, hi);
  // When the set hands out no item here, totalSlices keeps its former value.
  if (const CSrcCohDataqv* item = face->getSrcCohData(-1)) totalSlices = item->getSlices();
  // Must run before crntSlice is read, so that activeSlice takes the slice as it stands after the
  // set's own check.
  face->checkCorrectSrcCohSlices();
  activeSlice = face->crntSlice;
  return 1;
}

// Searches each slice of each item, not just the active slice. With a largest value of 2.0 and a
// smallest of -1.5 the thresholds become 1.0 and -0.75. A set without values still returns 1, with
// both thresholds 0 and both ratios 0.0001.
int CSrcNet3Drender::autoFitColor2WCC() {
  CSrcCohFaceqv* face = srcCohFace;
  if (!face) return 0;
  bool any = false;
  double hi = 0, lo = 0;
  for (int64_t i = 0; i < face->getCohDataPtsTotal(); ++i) {
    const CSrcCohDataqv* item = face->getSrcCohData(i);
    if (!item) continue;
    const double* values = item->values.getData();
    const int64_t n = item->values.getSize();
    if (!values || n < 1) continue;
    for (int64_t k = 0; k < n; ++k) {
      // The first value seeds both extremes. Starting from 0 instead would give a set holding only
      // -3 and -1 a largest value of 0 rather than -1.
      if (!any) {
        hi = lo = values[k];
        any = true;
      }
      hi = std::max(hi, values[k]);
      lo = std::min(lo, values[k]);
    }
  }
  thresholdPositive = hi / 2;
  thresholdNegative = lo / 2;
  ratioPositive = fittedRatio(hi);
  ratioNegative = fittedRatio(lo);
  return 1;
}

// A failed build leaves lociRebuild set, so the next drawing tries again. The builders report
// success with 0, this method with 1.
int CSrcNet3Drender::makeSrcLociShape() {
  if (!srcCohFace) return 0;
  const auto size = static_cast<float>(srcCohFace->hubSize3D);
  // The builders need the engine's device; without one the shape stays to be rebuilt.
  const int made = lociShapeKind != 0 ? lociShape.makeMSphere(2 * size, 16, 16, &lociMaterial)
                                      : lociShape.makeMCube(size, size, size, &lociMaterial);
  if (made != 0) return 0;
  lociRebuild = 0;
  return 1;
}

int CSrcNet3Drender::setV2MaterialPro(CM3Dqv* device, double v, double upper, double lower, double upStep,
                                      double downStep, CMMaterialqv* material, uint32_t* colour) {
  return netgraded::setV2MaterialPro(device, v, upper, lower, upStep, downStep, material, colour);
}

int CSrcNet3Drender::setV2MaterialProx(CM3Dqv* device, double v) {
  return setV2MaterialPro(device, v, thresholdPositive, thresholdNegative, ratioPositive, ratioNegative,
                          &linkMaterialGraded, nullptr);
}

int CSrcNet3Drender::pick3DSrcConnect(CPoint) { return 0; }

// ---- drawing --------------------------------------------------------------------------------

double CSrcNet3Drender02Prcs::getConnectSz4CohValue(double v) const {
  // Maps the magnitude of v linearly from the larger threshold magnitude (minimum size) to the
  // largest magnitude of the set's range (maximum size). With thresholds -0.75 and 1.0, range -1.5
  // to 0.5 and sizes 1 to 2, the value -1.5 gives (1.5 - 1.0) * (1 / 0.5) + 1 = 2.
  if (!srcCohFace) return 1.0;
  const double t = largerMagnitude(thresholdNegative, thresholdPositive);
  double lo = 0, hi = 0;
  srcCohFace->getSrcCohRange(lo, hi);
  const double d = largerMagnitude(lo, hi) - t;
  // The whole range may lie inside the thresholds: -1.5 to 0.5 against -2 and 2 gives d = -0.5.
  // The negated test also catches NaN and keeps the division below from a zero d.
  if (!(d > 0)) return 1.0;
  const double low = srcCohFace->linkSize3D, high = srcCohFace->linkSizeMax3D;
  const double size = (std::fabs(v) - t) * ((high - low) / d) + low;
  // A link can pass the nearer threshold and still be smaller than t: -0.8 in the example above
  // computes to 0.6 and is raised to 1. The bounds are sorted because std::clamp requires the
  // lower one first, and the two sizes are set independently.
  return std::clamp(size, std::min(low, high), std::max(low, high));
}

int CSrcNet3Drender02Prcs::rendCCSrcFibers(CM3Dqv* device) {
  CSrcCohFaceqv* face = srcCohFace;
  if (!device || !face) return 0;
  const int64_t total = face->getCohDataPtsTotal();
  const int64_t current = face->getCohDataIDCrnt();
  const int64_t slice = face->crntSlice;
  // The builder takes the device from the shape, so this has to come before the rebuild.
  lociShape.m_pEngine = device;
  if (lociRebuild) makeSrcLociShape();
  // The shapes draw with the device's current material, which each hub and link sets.
  lociShape.setShapeMatUse(0);
  device->materialShadeMake(1);
  // A null material keeps the one already current on the device, as the graded colour needs, and
  // only refreshes the shading.
  auto use = [device](const CMMaterialqv* material) {
    if (material) device->setMaterial(material);
    device->materialShadeUpdate(0, 1);
  };
  const int64_t first = showActiveOnly ? current : 0;
  const int64_t end = showActiveOnly ? current + 1 : total;
  for (int64_t i = first; i < end; ++i) {
    const CSrcCohDataqv* item = face->getSrcCohData(i);
    // A missing item ends the drawing; what earlier items drew stays in the frame.
    if (!item) return 0;
    if (!item->show) continue;
    const double v = item->getCohV(slice);
    const double* a = item->position1;
    const double* b = item->position2;
    if (showHubs) {
      // Set again for each item, because the link of the item before has changed the current
      // material.
      use(&lociMaterial);
      for (const double* p : {a, b}) {
        if (lociShapeKind != 0)
          lociShape.fs02Sphere(float(p[0]), float(p[1]), float(p[2]));
        else
          lociShape.fs01Cube(float(p[0]), float(p[1]), float(p[2]));
      }
    }
    // Both comparisons are strict, so a value equal to a threshold gets no link, nor does NaN. The
    // hubs are already drawn by then and do not depend on the value.
    if (!showLinks || !(v > thresholdPositive || v < thresholdNegative)) continue;
    if (!colorLinks) {
      use(&linkMaterial);
    } else if (gradedColor) {
      setV2MaterialPro(device, v, thresholdPositive, thresholdNegative, ratioPositive, ratioNegative,
                       &linkMaterialGraded, nullptr);
      use(nullptr);
    } else {
      // The sign of the value picks the material, not the threshold it passed.
      use(v > 0 ? &linkMaterialPositive : &linkMaterialNegative);
    }
    const auto width = static_cast<float>(sizeLinks ? getConnectSz4CohValue(v) : face->linkSize3D);
    if (directLinks)
      lociShape.bs04ArrowP2R(float(a[0]), float(a[1]), float(a[2]), float(b[0]), float(b[1]), float(b[2]), width);
    else {
      // The engine draws lines at the line shape's own diameter, so the link's width goes there.
      lociShape.m_shape2PtLine.fLineDiameter = width;
      lociShape._b00drawLinePts(float(a[0]), float(a[1]), float(a[2]), float(b[0]), float(b[1]), float(b[2]),
                                width);
    }
  }
  return 1;
}

// ---- dialog ---------------------------------------------------------------------------------

CSrcNet3Drenderqv::~CSrcNet3Drenderqv() {
  // The window has to go while its C++ object still exists, hence the order.
  if (dlgSettings) {
    dlgSettings->DestroyWindow();
    delete dlgSettings;
  }
}

int CSrcNet3Drenderqv::showDlgSettingSrcNet(CArrayMEDataSetqv*, CStatD3DMqv* host) {
  if (!dlgSettings) {
    auto* made = new (std::nothrow) CDlgSettingSrcNet;
    if (!made) return 0;
    if (!made->Create(CDlgSettingSrcNet::IDD, nullptr)) {
      delete made;
      return 0;
    }
    // Stored only after Create has succeeded, so a failed attempt leaves the pointer null and the
    // next call starts afresh.
    dlgSettings = made;
  }
  hostControl = host;
  // The dialog must know its renderer before loadSettings, which fills the fields from it.
  dlgSettings->setRenderer(this);
  dlgSettings->ShowWindow(SW_SHOWNORMAL);
  dlgSettings->loadSettings();
  dlgSettings->SetForegroundWindow();
  return 1;
}
