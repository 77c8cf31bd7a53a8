// The model map views: data look-up, colour-scale fits, normalisation and painting.
#include "source/meg_basic_modeling/StaticModelDx.h"

#include "afxui/DC.h"
#include "d3d11gl/DXGI.h"
#include "core/sensors/magnetic/BscMagSns.h"
#include "core/sensors/magnetic/MEGSensor.h"
#include "dataset/channel/MDChannelqv.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"
#include "render3d/d3d_11/M3Dqv.h"
#include "source/meg_forward_leadfield/MDataForward.h"
#include "source/scan_pipelines/meg_basic_process/MEGVolumLocalqvTimeqv.h"
#include "source/solver_core/meg/MDataTimeInverse.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace {

// Half the extremes as the view's thresholds, the other half spread over 380 colour steps.
void fitScale(double a, double b, double& viewMax, double& viewMin, double& ratioP, double& ratioN) {
  // For extremes a = -200 and b = 380 the thresholds become -100 and 190, with steps of 190 / 380
  // = 0.5 upwards and -100 / 380, about -0.26, downwards.
  viewMax = b / 2;
  viewMin = a / 2;
  ratioP = (b - b / 2) / 380;
  ratioN = (a - a / 2) / 380;
  // An extreme of zero gives a step of zero, and a small value takes its place so that the scale
  // keeps a usable step.
  if (ratioP == 0) ratioP = 0.0001;
  if (ratioN == 0) ratioN = 0.0001;
}

}  // namespace


CStaticModelDx01Meas::CStaticModelDx01Meas() {
  cubeMaterial.initMaterialDA(1.0f, 0.2f, 0.2f);
  localSphereMaterial.initMaterialDA(0.2f, 0.2f, 1.0f);
  globalSphereMaterial.initMaterialDA(1.0f, 1.0f, 0.1f);
}

// Finds the current voxel's lead fields, in the forward data or in the selected inverse data as
// useForwardData says. A null argument means the view's own scan, and null comes back when a link
// is missing. The holder belongs to the scan, so callers that change it change the data for the
// other views too.
CFISrcSnsLf* CStaticModelDx01Meas::leadFields(CMEGVolumLocalqvTimeqv* s) const {
  if (!s) s = scan;
  if (!s) return nullptr;
  if (useForwardData) return s->fwdData ? s->fwdData->getVoxSnsLfx4ID(-1) : nullptr;
  CMDataTimeInverseqv* inverse = s->getSelectDatTimInv();
  return inverse ? inverse->getVxlSnsLf4VxlID(-1) : nullptr;
}

CMEGDataqv* CStaticModelDx01Meas::scanDataset(CMEGVolumLocalqvTimeqv* s) const {
  if (!s) s = scan;
  return s ? s->megData : nullptr;
}

CMEGSensorqv* CStaticModelDx01Meas::entrySensor(const CFISrcSnsLf& holder, int64_t record) const {
  // The record must lie within the holder. The drawing loops make sure of it through
  // modelEntryHasLeadField.
  const int64_t channel = holder.snsLf[record].chnlID;
  if (scan && scan->fwdData) {
    // The forward data's own sensor for the channel is preferred. The sensor of the data set's
    // current trial is used when there is none.
    if (CForwardChnlqv* set = scan->fwdData->getFwChnl(false))
      if (CMEGSensorqv* copy = set->getMEGSns4ChnlID(channel)) return copy;
  }
  CMEGDataqv* data = m_pMEGData ? m_pMEGData : scanDataset();
  CMDTrialqv* trial = data ? data->getTrialqv(-1) : nullptr;
  CMDChannelqv* ch = trial && channel >= 0 && channel < trial->getTotalChannel() ? trial->getChannel(int(channel)) : nullptr;
  return ch ? ch->getMEGSensorqv() : nullptr;
}

// Averages each channel over the selected samples of the current trial. The result has one value
// per record of the holder, and records without a usable channel stay 0, so that b can be indexed
// by record number as fitModelMoment expects.
int CStaticModelDx01Meas::measuredMeans(CMEGDataqv* dataset, const CFISrcSnsLf& holder, std::vector<double>& b) const {
  if (!dataset) return 0;
  CMDTrialqv* trial = dataset->getTrialqv(-1);
  if (!trial) return 0;
  INT64 first = 0, last = -1;
  dataset->getSelect(first, last);
  if (last < first || first < 0) return 0;
  b.assign(size_t(std::max<int64_t>(holder.numSns, 0)), 0.0);
  for (int64_t j = 0; j < holder.numSns; ++j) {
    const int64_t channel = holder.snsLf[j].chnlID;
    if (channel < 0 || channel >= trial->getTotalChannel()) continue;
    const double* samples = trial->getChannMEGData(int(channel));
    const INT64 total = trial->getTotalSample(int(channel));
    if (!samples || total <= 0) continue;
    // The selection may reach past the channel's end: samples 100 to 200 of a channel with 150
    // samples are cut to 100 to 149, and the sum is divided by 50.
    const INT64 end = std::min<INT64>(last, total - 1);
    double sum = 0.0;
    for (INT64 k = first; k <= end; ++k) sum += samples[k];
    const INT64 count = end - first + 1;
    // A selection that starts behind the last sample gives a count of zero or less. The loop has
    // then added nothing and the value is 0, without a division.
    b[size_t(j)] = count > 1 ? sum / double(count) : sum;
  }
  return 1;
}

int CStaticModelDx01Meas::measuredReady() {
  CMEGDataqv* data = scanDataset();
  if (!data || !data->getTrialqv(-1)) return 0;
  INT64 first = 0, last = -1;
  data->getSelect(first, last);
  if (last < first) return 0;
  // The measured map needs lead fields as well, because drawEntryMap walks the records of the
  // holder to find its sensors.
  return leadFields() ? 1 : 0;
}

bool CStaticModelDx01Meas::makeSensorShapes(const CSnsShow3DSettings& s) {
  return makeCoilShape(float(s.coilSize)) && makeDirShape(float(s.dirLineSize), float(s.dirLineLength));
}

// Colours the shared coil and direction meshes, not a sensor. The colour holds for what is drawn
// next, so it has to be set before the sensor it is meant for.
void CStaticModelDx01Meas::colourNextSensor(double v, double upper, double lower, double upStep, double downStep) {
  CMMaterialqv material;
  DirectX::XMVECTOR colour{};
  setV2MaterialPro(0, v, upper, lower, upStep, downStep, &material, &colour);
  CShapeT* coil = m_iCoilShape == 0   ? static_cast<CShapeT*>(&m_basicShape.m_shapeCube)
                  : m_iCoilShape == 1 ? static_cast<CShapeT*>(&m_basicShape.m_shapeSphere)
                                      : static_cast<CShapeT*>(&m_basicShape.m_shapeTorus);
  CShapeT* direction = m_iDirShape == 1 ? static_cast<CShapeT*>(&m_basicShape.m_shapeArrow)
                                        : static_cast<CShapeT*>(&m_basicShape.m_shapeCylinder);
  for (CShapeT* mesh : {coil, direction}) {
    mesh->material.m_mat = material.m_mat;
    for (int k = 0; k < 4; ++k) mesh->fColor[k] = colour.vector4_f32[k];
  }
}

// The common loop of the three maps, which differ in the colourOf they pass. It calls colourOf
// with the record number just before the sensor is drawn, in ascending order, which
// drawDifferenceMap relies on.
template <class ColourOf>
int CStaticModelDx01Meas::drawEntryMap(ColourOf&& colourOf) {
  CFISrcSnsLf* holder = leadFields();
  CMEGDataqv* data = scanDataset();
  if (!holder || !data || !m_pM3D) return 0;
  // The base class's drawing and entrySensor read these members, so they are brought up to date
  // before the loop.
  m_pMEGData = data;
  m_pTrial = data->getTrialqv(-1);
  const CSnsShow3DSettings s = getSnsShow3DSettings(data);
  if (!makeSensorShapes(s)) return 0;
  const int current = m_pTrial ? m_pTrial->getCurntChnlIndx() : -1;
  bool mark = false;
  double markAt[3] = {};
  for (int64_t j = 0; j < holder->numSns; ++j) {
    if (!modelEntryHasLeadField(*holder, j)) continue;
    // A false result gives up the rest of the map and the selection mark. With colouring by value
    // switched off, colourOf is not called and the sensors keep the meshes' present colour.
    if (s.colourByValue && !colourOf(j)) return 0;
    CMEGSensorqv* sensor = entrySensor(*holder, j);
    // A sensor that is missing or cannot be drawn ends the loop, but a mark found before it is
    // still drawn.
    if (!sensor || !drawSnsCoils(sensor, s.showDirection)) break;
    if (holder->snsLf[j].chnlID == current && m_iShowMegSelMark) {
      if (const CBscMagSnsqv* coil = sensor->getCoil(0)) {
        // Just the position of the first coil is kept here. The mark is built and drawn once,
        // after the loop.
        coil->getCoilPositionD(markAt[0], markAt[1], markAt[2]);
        mark = true;
      }
    }
  }
  if (mark) {
    makeMarkShape(float(s.dirLineSize), float(s.coilSize * 2));
    rendMark(float(markAt[0]), float(markAt[1]), float(markAt[2]));
  }
  return 1;
}

int CStaticModelDx01Meas::drawMeasuredMap() {
  CMEGDataqv* data = scanDataset();
  if (!data) return 0;
  return drawEntryMap([&](int64_t j) {
    // The measured map takes its colour from the base class by channel, so no value is looked up
    // here and the result is always true.
    setChnlV2Material(data, data->getTrialqv(-1), int(leadFields()->snsLf[j].chnlID));
    return true;
  });
}


// Gives the number the computed map shows for a record: lead-field components for 0 to 2, the
// strength for 3 and the fitted field for 4. The fit is used by the last case only, so an empty
// one will do for the others.
bool CStaticModelDx02Comput::entryValue(const CFISrcSnsLf& holder, int64_t record, const CModelFit& fit,
                                        double& v) const {
  if (record < 0 || record >= holder.numSns) return false;
  const CFISnsLf& r = holder.snsLf[record];
  switch (leadfieldComponent) {
    case 0:
    case 1:
    case 2: v = r.getLf(leadfieldComponent); return true;
    case 3: v = r.strength; return true;
    case 4: {
      // The fit's vectors hold the records that took part and no others, so the position has to be
      // searched: with entries 0, 2 and 5, record 5 finds model[2].
      const auto at = std::find(fit.entries.begin(), fit.entries.end(), record);
      if (at == fit.entries.end()) return false;
      v = fit.model[size_t(at - fit.entries.begin())];
      return true;
    }
    default: return false;
  }
}

int CStaticModelDx02Comput::fitToMeasurement(CMEGVolumLocalqvTimeqv* s, CModelFit& fit) const {
  fit = CModelFit{};
  CFISrcSnsLf* holder = leadFields(s);
  std::vector<double> b;
  if (!holder || !measuredMeans(scanDataset(s), *holder, b)) return 0;
  return fitModelMoment(*holder, b.data(), fit);
}

int CStaticModelDx02Comput::autofitComputed(CMEGVolumLocalqvTimeqv* s) {
  if (!s) s = scan;
  CFISrcSnsLf* holder = leadFields(s);
  if (!holder || leadfieldComponent < 0 || leadfieldComponent > 4) return 0;
  // The modelled field is the fit's own: the scan's stored computed values stay as they are.
  CModelFit fit;
  // The result need not be checked. Components 0 to 3 do not use the fit, and for 4 an empty fit
  // makes entryValue fail for each record, which ends in the return of 0 below.
  fitToMeasurement(s, fit);
  bool any = false;
  double a = 0.0, b = 0.0;
  for (int64_t j = 0; j < holder->numSns; ++j) {
    double v = 0.0;
    if (!modelEntryHasLeadField(*holder, j) || !entryValue(*holder, j, fit, v)) continue;
    a = any ? std::min(a, v) : v;
    b = any ? std::max(b, v) : v;
    any = true;
  }
  // Without a value the previous scale and extremes stay in force.
  if (!any) return 0;
  fitScale(a, b, computedViewMax, computedViewMin, computedRatioP, computedRatioN);
  computedStats.minimum = a;
  computedStats.maximum = b;
  scan = s;
  return 1;
}

int CStaticModelDx02Comput::normalizeLeadfields() {
  CFISrcSnsLf* holder = leadFields();
  if (!holder || leadfieldComponent < 0 || leadfieldComponent > 4) return 0;
  // Gives a reference to the stored number so that one lambda can both read and scale it. Records
  // without the chosen component yield the dummy, which is zero and does not affect the maximum.
  auto value = [&](CFISnsLf& r) -> double& {
    static double none = 0.0;
    switch (leadfieldComponent) {
      case 3: return r.strength;
      // The stored computed value; the "Bcmp" map shows the fit's L·q, which no scaling of the
      // stored entries moves (q = L⁺b takes any factor back), so that map stays as it was.
      case 4: return r.bcmp;
      default: return leadfieldComponent < r.numLf ? r.lf[leadfieldComponent] : none;
    }
  };
  // Scaling by the largest magnitude keeps signs and brings the values into -1 to 1: 2, -8 and 4
  // become 0.25, -1 and 0.5.
  double c = 0.0;
  for (int64_t j = 0; j < holder->numSns; ++j)
    if (modelEntryHasLeadField(*holder, j)) c = std::max(c, std::fabs(value(holder->snsLf[j])));
  // All zero: there is nothing to scale, and dividing would write NaNs into the lead fields.
  if (!(c > 0.0) || !std::isfinite(c)) return 0;
  for (int64_t j = 0; j < holder->numSns; ++j)
    if (modelEntryHasLeadField(*holder, j)) {
      CFISnsLf& r = holder->snsLf[j];
      // Components are written through setLf, so the shared dummy is read in the search above but
      // not written here.
      if (leadfieldComponent <= 2)
        r.setLf(leadfieldComponent, r.getLf(leadfieldComponent) / c);
      else
        value(r) /= c;
    }
  return 1;
}

int CStaticModelDx02Comput::sourceReady() {
  // An engine to borrow is as necessary as the data, since the computed and difference views draw
  // with that of another view.
  if (!engineView || !scan) return 0;
  CFISrcSnsLf* holder = leadFields();
  if (!holder) return 0;
  for (int64_t j = 0; j < holder->numSns; ++j)
    if (modelEntryHasLeadField(*holder, j)) return 1;
  return 0;
}

int CStaticModelDx02Comput::drawComputedMap() {
  if (leadfieldComponent < 0 || leadfieldComponent > 4) return 0;
  CFISrcSnsLf* holder = leadFields();
  if (!holder) return 0;
  CModelFit fit;
  // The fit is costly and just component 4 shows it, so the other maps do without.
  if (leadfieldComponent == 4) fitToMeasurement(scan, fit);
  return drawEntryMap([&](int64_t j) {
    double v = 0.0;
    if (!entryValue(*holder, j, fit, v)) return false;
    colourNextSensor(v, computedViewMax, computedViewMin, computedRatioP, computedRatioN);
    return true;
  });
}

int CStaticModelDx02Comput::drawSourceCube() {
  CFISrcSnsLf* holder = leadFields();
  if (!holder || !m_pM3D) return 0;
  // The cube mesh also serves as a coil shape, and colourNextSensor may have left a sensor's
  // colour on it. The material is therefore set anew for each drawing.
  m_basicShape.m_shapeCube.material.m_mat = cubeMaterial.m_mat;
  const double* p = holder->srcDipole.pos;
  return m_basicShape.bs01Cube(float(p[0]), float(p[1]), float(p[2]), cubeSize) >= 0 ? 1 : 0;
}

int CStaticModelDx02Comput::paintComputed() {
  // A frame that could not be begun is left without rendE. After a successful start rendE closes
  // it below, and showing the picture is left to the caller.
  if (!m_pM3D || m_pM3D->rendB() != 0) return 0;
  m_pM3D->setLight(nullptr);
  m_pM3D->setMaterial(nullptr);
  m_pM3D->setVPCamera(nullptr);
  m_pM3D->setWorldTRS(nullptr);
  drawComputedMap();
  CFISrcSnsLf* holder = leadFields();
  if (showLocalSphere && holder) {
    // Set after the map has been drawn, because the sphere mesh may have served as the coil shape
    // and carried sensor colours.
    m_basicShape.m_shapeSphere.material.m_mat = localSphereMaterial.m_mat;
    for (int64_t j = 0; j < holder->numSns; ++j) {
      if (!modelEntryHasLeadField(*holder, j)) continue;
      CMEGSensorqv* sensor = entrySensor(*holder, j);
      const double* c = sensor ? sensor->getLocSphP() : nullptr;
      // The mesh is given the diameter, hence twice the radius. Sensors without a local sphere are
      // passed over.
      if (c) m_basicShape.bs02Sphere(float(c[0]), float(c[1]), float(c[2]), 2 * localSphereRadius);
    }
  }
  // The global sphere comes from the forward data even when the map itself uses the inverse data.
  if (showGlobalSphere && scan && scan->fwdData) {
    m_basicShape.m_shapeSphere.material.m_mat = globalSphereMaterial.m_mat;
    const CSphereqv& s = scan->fwdData->lfSphere;
    m_basicShape.bs02Sphere(float(s.centreX), float(s.centreY), float(s.centreZ), 2 * globalSphereRadius);
  }
  drawSourceCube();
  m_pM3D->rendE();
  return 1;
}

int CStaticModelDx02Comput::borrowEngine(INT32& swapChain, INT32 chain) {
  // The lending view must have made its engine already. Until then this fails, and paintView tries
  // again with the next paint.
  if (!engineView || !engineView->m_pM3D) return 0;
  m_pM3D = engineView->m_pM3D;
  m_basicShape.m_pEngine = m_pM3D;
  m_iInitialized = 1;
  if (GetSafeHwnd()) GetClientRect(&m_rcClient);
  // The engine presents every view through its one chain of the shared device.
  if (!m_pM3D->makeAdditionSwapChain(chain, this)) return 0;
  // Noted only after success, because paintView takes a non-zero number as a sign that the engine
  // has been borrowed.
  swapChain = chain;
  return 1;
}


int CStaticModelDx03DiffMeasComp::autofitDifference(CMEGVolumLocalqvTimeqv* s, CMEGDataqv* dataset) {
  // Refits the computed scale held by this view too. The residual fit below goes ahead whatever
  // this returns.
  autofitComputed(s);
  if (!s) s = scan;
  if (!engineView || !s) return 0;
  CFISrcSnsLf* holder = leadFields(s);
  if (!dataset) dataset = scanDataset(s);
  std::vector<double> b;
  if (!holder || !measuredMeans(dataset, *holder, b)) return 0;
  CModelFit fit;
  if (!fitModelMoment(*holder, b.data(), fit)) return 0;
  // A successful fit has at least one record, so both iterators point to a value. The residual
  // gets a scale of its own, as it can be far smaller than the field.
  const auto [lo, hi] = std::minmax_element(fit.residual.begin(), fit.residual.end());
  fitScale(*lo, *hi, differenceViewMax, differenceViewMin, differenceRatioP, differenceRatioN);
  differenceStats.minimum = *lo;
  differenceStats.maximum = *hi;
  goodnessOfFit = fit.goodnessOfFit;
  scan = s;
  m_pMEGData = dataset;
  return 1;
}

int CStaticModelDx03DiffMeasComp::drawDifferenceMap() {
  CFISrcSnsLf* holder = leadFields();
  CModelFit fit;
  if (!holder || !fitToMeasurement(scan, fit)) return 0;
  // Painting renews the goodness of fit too, so it follows the voxel without a refit of the
  // colours.
  goodnessOfFit = fit.goodnessOfFit;
  // One running position is enough: fitModelMoment lists the records in ascending order and
  // drawEntryMap asks for them in that order.
  size_t i = 0;
  return drawEntryMap([&](int64_t j) {
    while (i < fit.entries.size() && fit.entries[i] < j) ++i;
    if (i >= fit.entries.size() || fit.entries[i] != j) return false;
    colourNextSensor(fit.residual[i], differenceViewMax, differenceViewMin, differenceRatioP, differenceRatioN);
    return true;
  });
}


BEGIN_MESSAGE_MAP(CStaticModelDxQv, CStatD3DMqv)
  ON_WM_PAINT()
END_MESSAGE_MAP()

CStaticModelDxQv::~CStaticModelDxQv() {
  // A borrowed engine belongs to the lending view. The view's own sensor shapes are released while
  // the engine is still there, and then the pointers are cleared so that the base class finds no
  // engine to free. The dialog declares the measured view first, so it is destroyed after the two
  // others.
  if (engineView) {
    releaseSnsCoilD3DAll();
    m_basicShape.m_pEngine = nullptr;
    m_pM3D = nullptr;
  }
}

bool CStaticModelDxQv::beginFrame() {
  // A frame begun here must be closed with endFrame. When this returns false, endFrame must not be
  // called.
  if (!m_pM3D || m_pM3D->rendB() != 0) return false;
  m_pM3D->setLight(nullptr);
  m_pM3D->setMaterial(nullptr);
  m_pM3D->setVPCamera(nullptr);
  m_pM3D->setWorldTRS(nullptr);
  return true;
}

void CStaticModelDxQv::endFrame() {
  m_pM3D->rendE();
  presentFrame();
}

void CStaticModelDxQv::presentFrame() {
  const d3d11gl::WindowPresenter presenter = d3d11gl::windowPresenter();
  ID3D11Texture2D* back = m_pM3D->m_pBackBuffer.Get();
  // Without a window presenter or a borrowed engine the picture goes to the screen through the
  // engine. Otherwise it is read back and handed to the presenter as bytes.
  if (!engineView || !presenter || !back || !GetSafeHwnd()) {
    m_pM3D->show(-1, nullptr);
    return;
  }
  D3D11_TEXTURE2D_DESC desc;
  back->GetDesc(&desc);
  // The CPU cannot map the back buffer directly, so it is copied into a staging texture. Direct3D
  // allows no bind flags on such a texture, which is why they are cleared.
  desc.Usage = D3D11_USAGE_STAGING;
  desc.BindFlags = 0;
  desc.CPUAccessFlags = D3D11_CPU_ACCESS_READ;
  desc.MiscFlags = 0;
  ComPtr<ID3D11Texture2D> staging;
  if (FAILED(m_pM3D->m_pd3dDevice->CreateTexture2D(&desc, nullptr, staging.GetAddressOf()))) return;
  ID3D11DeviceContext* context = m_pM3D->m_pImmediateContext.Get();
  context->CopyResource(staging.Get(), back);
  D3D11_MAPPED_SUBRESOURCE mapped{};
  if (FAILED(context->Map(staging.Get(), 0, D3D11_MAP_READ, 0, &mapped)) || !mapped.pData) return;
  // The back buffer's rows come bottom row first, as the presenter takes them; RGBA to BGRA.
  const bool swap = desc.Format != DXGI_FORMAT_B8G8R8A8_UNORM;
  std::vector<std::uint8_t> bgra(size_t(desc.Width) * desc.Height * 4);
  for (UINT y = 0; y < desc.Height; ++y) {
    // A mapped row may be longer than its pixels: 100 pixels take 400 bytes, while RowPitch may be
    // 512. The source therefore advances by RowPitch and the packed copy by the width.
    const auto* from = static_cast<const std::uint8_t*>(mapped.pData) + size_t(y) * mapped.RowPitch;
    std::uint8_t* to = bgra.data() + size_t(y) * desc.Width * 4;
    for (UINT x = 0; x < desc.Width; ++x) {
      // Bytes 10, 20, 30, 255 in RGBA order become 30, 20, 10, 255. A back buffer that is BGRA
      // already is copied as it is.
      to[4 * x] = from[4 * x + (swap ? 2 : 0)];
      to[4 * x + 1] = from[4 * x + 1];
      to[4 * x + 2] = from[4 * x + (swap ? 0 : 2)];
      to[4 * x + 3] = from[4 * x + 3];
    }
  }
  context->Unmap(staging.Get(), 0);
  presenter(GetSafeHwnd(), bgra.data(), int(desc.Width), int(desc.Height));
}

// Borrows the engine at once instead of at the next paint. The swap chain numbers 1 and 2 must
// match those in paintView. The measured view has nothing to borrow and returns 0.
int CStaticModelDxQv::takeEngineNow() {
  if (m_iViewNumber == kModelViewComputed) return borrowEngine(computedSwapChain, 1);
  if (m_iViewNumber == kModelViewDifference) return borrowEngine(differenceSwapChain, 2);
  return 0;
}

int CStaticModelDxQv::paintView() {
  // Cleared first, so that a message from an earlier paint does not stay over a map that can now
  // be drawn.
  lastText.Empty();
  if (!GetSafeHwnd() || !IsWindowVisible() || !scan) return 0;
  // Looked up with every paint, because the scan may have changed its data set or current trial
  // since the last one.
  m_pMEGData = scanDataset();
  m_pTrial = m_pMEGData ? m_pMEGData->getTrialqv(-1) : nullptr;
  switch (m_iViewNumber) {
    case kModelViewMeasured:
      if (!measuredReady()) {
        lastText = "no MEG data";
        return 0;
      }
      if (!m_iInitialized || !m_pM3D) {
        // The measured view makes its engine with its first paint that has data, which the two
        // other views then borrow.
        if (!snsSrc3Dinit(m_pWndOwner ? m_pWndOwner : GetParent())) return 0;
      }
      if (!beginFrame()) return 0;
      drawMeasuredMap();
      endFrame();
      return 1;
    case kModelViewComputed:
      if (!sourceReady()) {
        lastText = "no source data";
        return 0;
      }
      if (!computedSwapChain && !borrowEngine(computedSwapChain, 1)) return 0;
      if (!paintComputed()) return 0;
      // paintComputed has closed the frame itself, so only the presenting half of endFrame is
      // needed here.
      presentFrame();
      return 1;
    case kModelViewDifference:
      if (!measuredReady() || !sourceReady()) {
        lastText = "no source or MEG data";
        return 0;
      }
      if (!differenceSwapChain && !borrowEngine(differenceSwapChain, 2)) return 0;
      if (!beginFrame()) return 0;
      drawDifferenceMap();
      drawSourceCube();
      endFrame();
      return 1;
    default: return 0;
  }
}

void CStaticModelDxQv::OnPaint() {
  // Needed even when nothing is drawn: it validates the window's update region, and without that
  // Windows would keep sending WM_PAINT.
  CPaintDC dc(this);
  paintView();
  // The text goes on after the 3D picture, through the window's device context, and appears when
  // paintView found data missing.
  if (!lastText.IsEmpty()) draw2Dtext(lastText, &dc, CRect(30, 30, 90, 90));
}
