// The volume-source network renderer record: bindings, range fit, size and colour mapping, the
// owned region and the "VICS3DRENDER" archive.
#include "render3d/volume_source_coherence_show_3d_d3d/VICS3Drender.h"

#include "afx/Archive.h"
#include "afx/MessageBox.h"
#include "afx/String.h"
#include "dataset/datasetlist/ArrayMEDataSet.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"
#include "render3d/d3d_11/M3Dqv.h"
#include "render3d/meg_sensor_source_3d_d3d/StatD3DMqv.h"
#include "render3d/volume_source_coherence_show_3d_d3d/CoherenceRange.h"
#include "render3d/volume_source_coherence_show_3d_d3d/NetworkMaterials.h"
#include "render3d/volume_source_coherence_show_3d_d3d/DlgNetworkAdvancedSettings.h"
#include "render3d/volume_source_coherence_show_3d_d3d/DlgVicsSettings.h"
#include "source/volume_source_coherence_image/FaceVolumSourceCoherenceImage.h"
#include "source/volume_source_coherence_image/NtwkRegion.h"
#include "source/volume_source_coherence_image/VolumSourcCoherencImag.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <new>

namespace {

constexpr const char* kTag = "VICS3DRENDER";
constexpr const char* kFormatError = "CVICS3Drender09File File format error";
// The highest entry that rampIndex returns, so both device ramps need at least 511 entries.
constexpr int kLastEntry = 510;

// The integer part of a ramp quotient held at 0 .. 510; a quotient that is not finite counts
// as 0.
int rampIndex(double quotient) {
  // A step of 0 makes the caller's quotient infinite or, for 0 / 0, not a number; neither may be
  // cast to int.
  if (!std::isfinite(quotient)) return 0;
  quotient = std::trunc(quotient);
  if (quotient <= 0.0) return 0;
  // The limit is tested while the value is still a double, because casting a quotient too large
  // for int would be undefined.
  return quotient >= kLastEntry ? kLastEntry : static_cast<int>(quotient);
}

}  // namespace

// With upper 0.5 and upStep 0.25, v = 2.0 gives 1.5 / 0.25 = 6, entry 6 of rgbaRedYellow. With
// lower -0.5 and downStep -0.25, v = -2.0 gives 1.5 / -0.25 = -6, whose absolute value picks entry
// 6 of rgbaBlueCyan.
int netgraded::setV2MaterialPro(CM3Dqv* device, double v, double upper, double lower, double upStep,
                                double downStep, CMMaterialqv* material, uint32_t* colour) {
  if (!device || !material) return 0;
  // This start value stays when v equals a bound, lies between them or is not a number, since both
  // comparisons below are then false.
  const double* rgba = device->m_index2Color.rgbaRedYellow[0];
  if (v > upper) {
    rgba = device->m_index2Color.rgbaRedYellow[rampIndex(std::fabs(v - upper) / upStep)];
  } else if (v < lower) {
    // The absolute value spans the whole quotient, so the sign of downStep drops out;
    // colorStepNegative is -1.0 by default.
    rgba = device->m_index2Color.rgbaBlueCyan[rampIndex(std::fabs((lower - v) / downStep))];
  }
  material->mapFrgba2Material(float(rgba[0]), float(rgba[1]), float(rgba[2]), float(rgba[3]));
  device->setMaterial(material);
  if (colour) {
    // Channels are cut, not rounded: 0.9 * 255 = 229.5 becomes 229 (0xE5). The table's alpha goes
    // to the material only; the packed colour always has alpha 0xFF.
    const auto r = static_cast<uint32_t>(static_cast<int>(rgba[0] * 255));
    const auto g = static_cast<uint32_t>(static_cast<int>(rgba[1] * 255));
    const auto b = static_cast<uint32_t>(static_cast<int>(rgba[2] * 255));
    *colour = 0xFF000000u | (r << 16) | ((g << 8) & 0xFFFFu) | (b & 0xFFu);
  }
  return 1;
}

// ---- record ---------------------------------------------------------------------------------

CVICS3Drender::CVICS3Drender() {
  initNetworkMaterials(connectMaterial, connectMaterialPositive, connectMaterialNegative, sourceVoxelMaterial,
                       targetVoxelMaterial);
  connectMaterialGraded.initMaterialDAS(0.9f, 0.0f, 0.9f);
}

// The base copy first takes over the other record's region pointer; the body must replace it, or
// both destructors would delete the same region.
CVICS3Drender::CVICS3Drender(const CVICS3Drender& other) : CVICS3DrenderFields(other) {
  region = other.region ? new CNtwkRegionqv(*other.region) : nullptr;
}

CVICS3Drender& CVICS3Drender::operator=(const CVICS3Drender& other) {
  if (this == &other) return *this;
  // The region is copied before any member changes, so an exception here leaves this record as it
  // was.
  std::unique_ptr<CNtwkRegionqv> copy(other.region ? new CNtwkRegionqv(*other.region) : nullptr);
  // Kept aside because the base assignment overwrites region with the other record's pointer.
  CNtwkRegionqv* old = region;
  CVICS3DrenderFields::operator=(other);
  region = copy.release();
  delete old;
  return *this;
}

CVICS3Drender::~CVICS3Drender() { delete region; }

int CVICS3Drender::updateMEGData() {
  // Without a list, the dataset remembered in currentData is used.
  if (dataSetList) currentData = dataSetList->getSessionData(-1);
  if (!currentData) return 0;
  currentTrial = currentData->getTrialqv(-1);
  return currentTrial ? 1 : 0;
}

CFaceVolumSourceCoherenceImageqv* CVICS3Drender::getFaceVolumSourceCoherenceImage() {
  if (!updateMEGData()) {
    // A bound list without a current trial has most likely closed the trial the remembered
    // facade belonged to: forget it rather than hand out a pointer that may dangle.
    if (dataSetList) imageFace = nullptr;
    return imageFace;
  }
  imageFace = currentTrial->getFaceVolumSourceCoherenceImageqv(0);
  return imageFace;
}

// The renderer keeps ownership. Assignment and a successful load replace the region, so a pointer
// obtained earlier must be fetched again after either.
CNtwkRegionqv* CVICS3Drender::getNtwkRegionqv(bool create) {
  if (!region && create) region = new CNtwkRegionqv;
  return region;
}

// ---- services -------------------------------------------------------------------------------

int CVICS3Drender02Process::autoFitColor2Sci() {
  // Tested here because getFaceVolumSourceCoherenceImage, when no list is bound, would still
  // return the remembered facade without a current trial.
  if (!updateMEGData()) return 0;
  CFaceVolumSourceCoherenceImageqv* face = getFaceVolumSourceCoherenceImage();
  CVolumSourcCoherencImagqv* image = face ? face->getSam3Dqv(-1) : nullptr;
  // The colour steps are not part of the fit and keep their values.
  return image && fitCoherenceRange(*image, false, rangeMin, rangeMax, threshold) ? 1 : 0;
}

int CVICS3Drender02Process::updateViewers() {
  if (!hostControl) return 0;
  hostControl->Invalidate(FALSE);
  return 1;
}

double CVICS3Drender02Process::getConnectSz4CohValue(double v) const {
  const double d = rangeMax - threshold;
  // Written as a negation so that a difference that is not a number also returns here; it also
  // keeps the division below away from 0.
  if (!(d > 0)) return 1.0;
  // With threshold 0.5, rangeMax 1.0 and sizes 1 to 2, v = -0.75 gives 0.25 * (1 / 0.5) + 1 = 1.5.
  const double size = (std::fabs(v) - threshold) * ((connectSizeMax - connectSizeMin) / d) + connectSizeMin;
  // std::clamp needs ordered bounds, hence min and max: connectSizeMin may exceed connectSizeMax,
  // and stronger links are then drawn thinner.
  return std::clamp(size, std::min(connectSizeMin, connectSizeMax), std::max(connectSizeMin, connectSizeMax));
}

int CVICS3Drender02Process::setV2MaterialPro(CM3Dqv* device, double v, double upper, double lower,
                                             double upStep, double downStep, CMMaterialqv* material,
                                             uint32_t* colour) {
  return netgraded::setV2MaterialPro(device, v, upper, lower, upStep, downStep, material, colour);
}

int CVICS3Drender02Process::setV2MaterialProx(CM3Dqv* device, double v) {
  return setV2MaterialPro(device, v, threshold, -threshold, colorStepPositive, colorStepNegative,
                          &connectMaterialGraded, nullptr);
}

// ---- archive --------------------------------------------------------------------------------

int CVICS3Drender09File::serializeBody(CArchive& ar, CVICS3Drender& r) {
  CMMaterialqv* materials[] = {&r.connectMaterial,       &r.connectMaterialPositive, &r.connectMaterialNegative,
                               &r.connectMaterialGraded, &r.sourceVoxelMaterial,     &r.targetVoxelMaterial};
  for (CMMaterialqv* m : materials)
    if (!m->serialize(ar)) return 0;
  int32_t present = r.region ? 1 : 0;
  exchange(ar, present);
  if (ar.IsLoading()) {
    // When loading, r is the working copy made in serialize, so the region deleted here is not the
    // live renderer's.
    delete r.region;
    r.region = present != 0 ? new CNtwkRegionqv : nullptr;
  }
  if (r.region && present != 0 && !r.region->serialize(ar)) return 0;
  exchange(ar, r.showConnect);
  exchange(ar, r.connectWeighted);
  exchange(ar, {&r.connectSizeMin, &r.connectSizeMax, &r.connectSizeSlope, &r.connectSize});
  exchange(ar, {&r.connectColor, &r.gradedColor, &r.connectDirection});
  exchange(ar, {&r.connectMax, &r.drawnCount});
  exchange(ar, {&r.rangeMin, &r.rangeMax, &r.threshold, &r.colorStepPositive, &r.colorStepNegative});
  exchange(ar, {&r.animationFlag, &r.animationInterval, &r.showSources});
  exchange(ar, r.sourceSize);
  exchange(ar, r.showAxes);
  exchange(ar, r.axisSize);
  exchange(ar, {&r.axisDirection, &r.showFiducials, &r.showInformation});
  exchange(ar, {&r.textColor, &r.limitTextColor});
  exchange(ar, {&r.autofitColor, &r.autofitPlace});
  return 1;
}

int CVICS3Drender09File::serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << CString(kTag) << static_cast<int32_t>(kVersion);
    if (!serializeBody(ar, *this)) {
      AfxMessageBox(kFormatError);
      return 0;
    }
    ar.Flush();
    return 1;
  }
  CString tag;
  ar >> tag;
  if (tag != kTag) {
    AfxMessageBox(kFormatError);
    return 0;
  }
  int32_t version = 0;
  ar >> version;
  // Only an exact match is accepted; no other version is converted.
  if (version != kVersion) {
    AfxMessageBox(kFormatError);
    return 0;
  }
  // Read into a copy: a refused body, or one cut short (the archive throws), leaves this
  // renderer and its region as they were.
  CVICS3Drender loaded(*this);
  if (!serializeBody(ar, loaded)) {
    AfxMessageBox(kFormatError);
    return 0;
  }
  // The copy started from this renderer, so the bindings, which the record does not hold, come
  // back unchanged. The cast selects the assignment that clones the region and frees the old one.
  static_cast<CVICS3Drender&>(*this) = loaded;
  return 1;
}

// ---- dialogs --------------------------------------------------------------------------------

CVICS3Drenderqv::CVICS3Drenderqv(const CVICS3Drenderqv& other) : CVICS3Drender09File(other) {}

// Only the base part is assigned: copying the dialog pointers too would make two renderers delete
// the same dialogs.
CVICS3Drenderqv& CVICS3Drenderqv::operator=(const CVICS3Drenderqv& other) {
  CVICS3Drender09File::operator=(other);
  return *this;
}

// This body runs before the base destructor, so the dialogs are gone before the region that the
// advanced dialog points to is freed.
CVICS3Drenderqv::~CVICS3Drenderqv() {
  delete dlgSettings;
  delete dlgAdvancedSettings;
}

namespace {

// The dialog, made on first use; null when it cannot be made.
template <class Dialog>
Dialog* madeDialog(Dialog*& dialog) {
  if (!dialog) {
    auto* made = new (std::nothrow) Dialog;
    if (!made) return nullptr;
    // On failure the caller's pointer stays null, so the next call tries again.
    if (!made->Create(Dialog::IDD, nullptr)) {
      delete made;
      return nullptr;
    }
    dialog = made;
  }
  return dialog;
}

}  // namespace

int CVICS3Drenderqv::showDlgVlmSrcCohShow3DDx(CArrayMEDataSetqv* list, CStatD3DMqv* host) {
  // Unlike in showDlgVlmSrcCohShowAdvancedSet, a null argument here clears the binding.
  dataSetList = list;
  hostControl = host;
  CDlgVicsSettings* dialog = madeDialog(dlgSettings);
  if (!dialog) return 0;
  dialog->m_pRenderer = this;
  dialog->ShowWindow(SW_SHOW);
  dialog->loadSettings();
  dialog->SetForegroundWindow();
  return 1;
}

int CVICS3Drenderqv::showDlgVlmSrcCohShowAdvancedSet(CArrayMEDataSetqv* list, CStatD3DMqv* host) {
  if (list) dataSetList = list;
  if (host) hostControl = host;
  // Ensures that the dialog gets a region to edit; from then on the renderer also archives one.
  getNtwkRegionqv(true);
  CDlgNetworkAdvancedSettings* dialog = madeDialog(dlgAdvancedSettings);
  if (!dialog) return 0;
  // The dialog is kept between openings while bindings and region may be replaced, so the pointers
  // are handed over each time, before loadSettings.
  dialog->m_pArrayMEData = dataSetList;
  dialog->m_pMEGData = currentData;
  dialog->m_pTrial = currentTrial;
  dialog->m_pFace = imageFace;
  dialog->m_pRegion = region;
  dialog->m_pRenderer = this;
  dialog->m_pHost = hostControl;
  dialog->ShowWindow(SW_SHOW);
  dialog->loadSettings();
  dialog->SetForegroundWindow();
  return 1;
}
