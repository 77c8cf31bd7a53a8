// The coherence link 3D controls: the frame, the six link drawers, the link colours and the
// information lines.
#include "render3d/meg_data_show_channel_coherence_3d_d3d/StaticChnlCoh3D.h"

#include "afxui/DC.h"
#include "analysis/channel_coherence/SnsCohData.h"
#include "analysis/channel_coherence/SnsCohFace.h"
#include "core/sensors/electric/EEGelectrode.h"
#include "core/sensors/magnetic/BscMagSns.h"
#include "core/sensors/magnetic/HeadLocalization.h"
#include "core/sensors/magnetic/MEGSensor.h"
#include "dataset/channel/MDChannelqv.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"
#include "render3d/d3d_11/M3Dqv.h"
#include "render3d/d3d_11/ShapeMaterial.h"

#include <algorithm>
#include <cmath>

namespace {

// Draws one frame of coherence links between channel symbols and writes the information lines
// under them. paintFrame makes the scene on first use, refreshes the dataset, turns the colour
// settings into a LinkMode and runs drawAllPairs or drawSeed. Both begin in startDrawer, which
// fetches the class data and builds the shapes, and then take each link through threshold, colour,
// symbol positions and line. They share linkCount, which is held against maxLinks and printed by
// drawInfoText, so the text has to follow the links. Sensors and electrodes use the same path, and
// m_iKind selects the symbol.
enum LinkMode { kMaterials = 0, kSingleTable = 1, kPolarityTables = 2 };

}  // namespace

// A kind other than 1 falls back to 0, so later tests on m_iKind need to tell only two cases
// apart.
CStaticCxcLink3D::CStaticCxcLink3D(int kind) : m_iKind(kind == 1 ? 1 : 0) {
  m_iSnsType = m_iKind;
  linkMaterial.initMaterialDAS(0.5f, 0.5f, 0.5f);
  positiveMaterial.initMaterialDAS(0.9f, 0.0f, 0.0f);
  negativeMaterial.initMaterialDAS(0.0f, 0.0f, 0.9f);
  const DWORD table = 0x6464FF;
  // Only a starting colour: setLinkColour overwrites this material for each link that takes its
  // colour from a table.
  tableMaterial.initMaterialColorDAS(table);
}

CStaticCxcLink3D::~CStaticCxcLink3D() = default;

// --- data

CSnsCohDataqv* CStaticCxcLink3D::classData() {
  // The refresh comes first because m_pTrial is read only after it. Callers that get data back can
  // therefore use m_pTrial without testing it again.
  if (!updateMEGData() || !m_pTrial) return nullptr;
  CSnsCohFaceqv* face = m_pTrial->getCoherenceFaceqvTime(false);
  if (!face || cohClass < 0 || cohClass > 2) return nullptr;
  CSnsCohDataqv* data = face->getCoherenceData(cohClass);
  return data && data->matrices && data->rowTotal > 0 && data->columnTotal > 0 ? data : nullptr;
}

// Matrix indices are not channel numbers: the cell's colChannel gives the channel of its column.
// The diagonal cell (i, i) thus yields row i's own channel, and (i, k) the partner in column k.
CMDChannelqv* CStaticCxcLink3D::cellChannel(const CSnsCohDataqv& data, INT64 row, INT64 column) const {
  const CWavChnlChnlDataqv* cell = data.cellAt(row, column);
  // A negative channel would select the trial's current channel: no channel.
  if (!cell || !m_pTrial || cell->colChannel < 0 || cell->colChannel >= m_pTrial->getTotalChannel()) return nullptr;
  // The range test above bounds colChannel by the channel total, so the cast to int loses nothing.
  return m_pTrial->getChannel(static_cast<int>(cell->colChannel));
}

// For MEG this asks less than symbolPosition: a sensor without coil 0 passes here and fails there,
// which ends a drawer with 0 instead of skipping the channel. For EEG both ask for electrode 0 and
// agree.
bool CStaticCxcLink3D::hasSymbol(const CMDChannelqv* channel) const {
  if (!channel) return false;
  return m_iKind == 0 ? channel->getMEGSensorqv() != nullptr : channel->getEegElectrode(0) != nullptr;
}

// p is written only when the result is true, so callers must test the result before reading it.
bool CStaticCxcLink3D::symbolPosition(const CMDChannelqv* channel, double p[3]) const {
  if (!channel) return false;
  if (m_iKind == 0) {
    const CMEGSensorqv* sensor = channel->getMEGSensorqv();
    const CBscMagSnsqv* coil = sensor ? sensor->getCoil(0) : nullptr;
    if (!coil) return false;
    coil->getCoilPositionD(p[0], p[1], p[2]);
    return true;
  }
  const CEEGelectrodeqv* electrode = channel->getEegElectrode(0);
  if (!electrode) return false;
  electrode->getElectrodePositionD(p[0], p[1], p[2]);
  return true;
}

// --- colours

int CStaticCxcLink3D::tableIndex(double v, double low, double high, int n) {
  // Example with n = 256 and limits 0.5 to 1.0: v = -0.75 gives a = 0.75 and 256 / 0.5 * 0.25 =
  // 128. The sign is dropped here; linkTable has already used it to choose the table.
  if (n <= 0) return 0;
  const double a = std::fabs(v);
  double range = high - low;
  if (range == 0.0) range = 1e-7;
  if (a == low) return 0;
  if (a >= high) return n - 1;
  const double index = std::fabs(n / range * (a - low));
  // Also a NaN or an index past the table takes the last entry.
  if (!(index < n - 1)) return n - 1;
  return static_cast<int>(index);
}

const DWORD* CStaticCxcLink3D::linkTable(bool polarity, bool negative, int& entries) const {
  const CADRindex2Colorqv& m = colourMap;
  // Set before the switch so that an unknown scale returns null together with a count of 0.
  entries = 0;
  switch (colourScale) {
    case 2:
      entries = 256;
      return !polarity ? m.hot256 : negative ? m.blue256 : m.red256;
    case 3:
      entries = polarity ? 256 : 512;
      return !polarity ? m.contour512 : negative ? m.blueGreen256 : m.blueRed256;
    case 4:
      entries = polarity ? 256 : 768;
      return !polarity ? m.contour768 : negative ? m.cold256 : m.hot256;
    // The entry count differs between the views: 1024 for the single table, 768 for each sign's
    // table. The count must match the returned table, since tableIndex can return n - 1.
    case 5:
      entries = 768;
      if (!polarity) {
        entries = 1024;
        return m.contour1024;
      }
      return negative ? m.cold768 : m.hot768;
    default:
      return nullptr;
  }
}

// Has to run before each drawLink, because tableMaterial is one object reused for all table
// colours. When linkTable has no table for the scale, the link keeps linkMaterial.
void CStaticCxcLink3D::setLinkColour(double v, int mode) {
  CMMaterialqv* material = &linkMaterial;
  if (mode == kMaterials) {
    // A value of exactly 0 takes the negative material here, while the polarity tables count it as
    // positive.
    if (colourScale == 1) material = v > 0 ? &positiveMaterial : &negativeMaterial;
  } else {
    int n = 0;
    const DWORD* table = linkTable(mode == kPolarityTables, v < 0, n);
    if (table && n > 0) {
      // Each byte over 255, so that an unlit link shows the table entry itself.
      const DWORD c = table[tableIndex(v, lowLimit, highLimit, n)];
      // The lowest byte is the first component: an entry 0x6464FF becomes 1.0, 0.392, 0.392.
      tableMaterial.initMaterialDAS(float(c & 0xFF) / 255.0f, float((c >> 8) & 0xFF) / 255.0f,
                                    float((c >> 16) & 0xFF) / 255.0f);
      material = &tableMaterial;
    }
  }
  if (m_pM3D) m_pM3D->setMaterial(material);
  setShapeMaterial(&m_basicShape.m_shape2PtLine, *material);
}

// --- drawing

CSnsCohDataqv* CStaticCxcLink3D::startDrawer(bool allPairs, bool table) {
  CSnsCohDataqv* data = classData();
  if (!data || !m_pM3D || !m_pTrial->getAllChannelPt()) return nullptr;
  // Writes the setting itself, so the clamped limit stays after the frame. The seed drawers leave
  // a negative limit alone; with it every value that is not NaN passes their threshold.
  if (allPairs && lowLimit < 0) lowLimit = 0;
  (void)table;  // the table and its range are taken per link
  const CSnsShow3DSettings s = getSnsShow3DSettings(m_pMEGData);
  const float size = float(m_iKind == 0 ? s.coilSize : s.electrodeSize);
  m_basicShape.m_pEngine = m_pM3D;
  if (!(m_iKind == 0 ? makeCoilShape(size) : makeEltShape(size))) return nullptr;
  if (!makeMarkShape(size, size * 6)) return nullptr;
  // Both drawers compare the count with maxLinks before their first link, so it must start from 0
  // in each frame.
  linkCount = 0;
  return data;
}

bool CStaticCxcLink3D::drawSymbol(CMDChannelqv* channel) {
  CMMaterialqv& material = kindMaterial(m_iKind);
  m_pM3D->setMaterial(&material);
  if (m_iKind == 0) {
    // The material is put on the mesh that m_iCoilShape names: 0 cube, 1 sphere, any other value
    // torus.
    CShapeT* mesh = m_iCoilShape == 0   ? static_cast<CShapeT*>(&m_basicShape.m_shapeCube)
                    : m_iCoilShape == 1 ? static_cast<CShapeT*>(&m_basicShape.m_shapeSphere)
                                        : static_cast<CShapeT*>(&m_basicShape.m_shapeTorus);
    setShapeMaterial(mesh, material);
    return drawSnsCoils(channel->getMEGSensorqv(), 0) != 0;
  }
  setShapeMaterial(m_iEltShape == 1 ? static_cast<CShapeT*>(&m_basicShape.m_shapeSphere)
                                : static_cast<CShapeT*>(&m_basicShape.m_shapeCube),
               material);
  return drawElectrode(channel->getEegElectrode(0), 0) != 0;
}

bool CStaticCxcLink3D::drawMark(const CMDChannelqv* channel) {
  double p[3];
  if (!symbolPosition(channel, p)) return false;
  rendMark(float(p[0]), float(p[1]), float(p[2]));
  return true;
}

void CStaticCxcLink3D::drawLink(const double p[3], const double q[3]) {
  const float width = float(m_pMEGData->getDisplaySettings().sensors.connectLineSize3D);
  // The two-point line draws at its own diameter: the link width becomes it.
  m_basicShape.m_shape2PtLine.fLineDiameter = width;
  m_basicShape._b00drawLinePts(float(p[0]), float(p[1]), float(p[2]), float(q[0]), float(q[1]), float(q[2]), width);
}

// Visits each pair once, with k above i: a 4 by 4 matrix gives (0,1), (0,2), (0,3), (1,2), (1,3),
// (2,3). Symbols and links share the row loop, so a row's symbol is drawn just before its links.
int CStaticCxcLink3D::drawAllPairs(int mode) {
  CSnsCohDataqv* data = startDrawer(true, mode != kMaterials);
  if (!data) return 0;
  const bool showLinks = m_pMEGData->getDisplaySettings().sensors.showConnect3D != 0;
  const bool markSelected = (m_iKind == 0 ? m_iShowMegSelMark : m_iShowEegSelMark) != 0;
  for (INT64 i = 0; i < data->rowTotal; ++i) {
    CMDChannelqv* own = cellChannel(*data, i, i);
    if (!hasSymbol(own)) continue;
    if (showSensors) {
      if (!drawSymbol(own)) return 1;
      if (i == data->currentRow && markSelected && !drawMark(own)) return 0;
    }
    // From here on a row adds only links. With links off or the limit reached the loop still runs
    // on, for the symbols of later rows.
    if (!showLinks || linkCount >= maxLinks) continue;
    double p[3], q[3];
    for (INT64 k = i + 1; k < data->columnTotal; ++k) {
      const double v = data->getValueSelect(-1, -1, i, k);
      // Written as a negated >= so that a NaN is dropped too. With lowLimit 0.5 a value of -0.62
      // passes, since only the magnitude counts.
      if (!(std::fabs(v) >= lowLimit)) continue;
      setLinkColour(v, mode);
      CMDChannelqv* other = cellChannel(*data, i, k);
      if (!hasSymbol(other)) continue;
      if (!symbolPosition(own, p) || !symbolPosition(other, q)) return 0;
      drawLink(p, q);
      // The link that reaches the limit is already drawn: with maxLinks 100 the hundredth link
      // appears and the next does not. Without symbols to draw there is nothing left to do.
      if (++linkCount >= maxLinks) {
        if (!showSensors) return 0;
        break;  // the remaining rows still get their symbols
      }
    }
  }
  return 1;
}

// Draws the links of the current row only. Of the symbols just the seed's own is drawn; the
// partners appear as line ends.
int CStaticCxcLink3D::drawSeed(int mode) {
  CSnsCohDataqv* data = startDrawer(false, mode != kMaterials);
  if (!data) return 0;
  const INT64 r = data->currentRow;
  // currentRow is checked before it is used as an index, as the selection need not lie inside this
  // matrix.
  if (r < 0 || r >= data->rowTotal) return 0;
  CMDChannelqv* seed = cellChannel(*data, r, r);
  if (!hasSymbol(seed)) return 0;
  if (showSensors) {
    if (!drawSymbol(seed)) return 1;
    if ((m_iKind == 0 ? m_iShowMegSelMark : m_iShowEegSelMark) && !drawMark(seed)) return 0;
  }
  if (!m_pMEGData->getDisplaySettings().sensors.showConnect3D) return 0;
  double p[3], q[3];
  const INT64 columns = std::min(data->rowTotal, data->columnTotal);
  // Runs over both sides of the diagonal, unlike the all-pairs loop: seed row 2 of 5 visits 0, 1,
  // 3 and 4.
  for (INT64 i = 0; i < columns; ++i) {
    if (linkCount >= maxLinks) return 0;  // also a limit of 0 or less draws no link
    if (i == r) continue;
    const double v = data->getValueSelect(-1, -1, r, i);
    if (!(std::fabs(v) >= lowLimit)) continue;
    setLinkColour(v, mode);
    CMDChannelqv* other = cellChannel(*data, r, i);
    if (!hasSymbol(other)) continue;
    if (!symbolPosition(seed, p) || !symbolPosition(other, q)) return 0;
    drawLink(p, q);
    if (++linkCount >= maxLinks) return 0;
  }
  return 1;
}

// These wrappers fix the mode whatever colourScale says. A table mode with scale 0 or 1 finds no
// table and draws in linkMaterial.
int CStaticCxcLink3D::drawLinksAllPairs() { return drawAllPairs(kMaterials); }
int CStaticCxcLink3D::drawLinksAllPairsTable() { return drawAllPairs(kSingleTable); }
int CStaticCxcLink3D::drawLinksAllPairsPolarity() { return drawAllPairs(kPolarityTables); }
int CStaticCxcLink3D::drawLinksSeed() { return drawSeed(kMaterials); }
int CStaticCxcLink3D::drawLinksSeedTable() { return drawSeed(kSingleTable); }
int CStaticCxcLink3D::drawLinksSeedPolarity() { return drawSeed(kPolarityTables); }

// --- information lines

void CStaticCxcLink3D::handText(const CString& text, DWORD placement, DWORD colour) {
  // Kept in the order of the calls. The caller must have checked m_pM3D, which is used here
  // untested.
  m_infoLines.push_back({text, placement, colour});
  m_pM3D->drawTextx(text, m_rcClient, placement, colour);
}

int CStaticCxcLink3D::drawInfoText() {
  if (!showInfo) return 1;
  if (!m_pM3D || !m_pMEGData || !m_pTrial) return 0;
  CSnsCohFaceqv* face = m_pTrial->getCoherenceFaceqvTime(false);
  // Asks the face directly instead of classData, so the lines also appear for data without a cell
  // matrix, when no link can be drawn.
  CSnsCohDataqv* data = face && cohClass >= 0 && cohClass <= 2 ? face->getCoherenceData(cohClass) : nullptr;
  if (!data) return 0;
  CString text;
  float r[3] = {}, t[3] = {};
  m_pM3D->arcBall().getRotateWorld(r[0], r[1], r[2]);
  m_pM3D->arcBall().getTransltWorld(t[0], t[1], t[2]);
  text.Format("Wrt(%.1f,%.1f,%.1f;%.1f,%.1f,%.1f) ", r[0], r[1], r[2], t[0], t[1], t[2]);
  handText(text, 0, infoColour);
  if (m_pMEGData->getDisplaySettings().sensors.showConnect3D) {
    text.Format("%s CxC Type:%s; Connect:%I64d->%I64d", face->getCxcDataName4Class(cohClass), data->getCxcCmptInfo(),
                linkCount, maxLinks);
    // The colour changes once the count reaches the limit, for example at 100->100, telling the
    // user that further links may have been left out.
    handText(text, 2, linkCount < maxLinks ? infoColour : limitColour);
    text.Format("%I64dx%I64d->%I64d\t(%0.3f %0.3f %0.3f)", data->rowTotal, data->columnTotal, data->timeTotal,
                data->valueMin, data->valueMean, data->valueMax);
    handText(text, 8, infoColour);
  }
  if (!showSensors) return 1;
  const bool markSelected = (m_iKind == 0 ? m_iShowMegSelMark : m_iShowEegSelMark) != 0;
  if (markSelected) {
    CMDTrialqv* trial = m_pMEGData->getCurrentTrialPt();
    const int index = trial ? trial->getCurntChnlIndx() : -1;
    CMDChannelqv* channel = trial && index >= 0 ? trial->getChannel(index) : nullptr;
    double p[3];
    // Returning here drops only the bottom right line; those handed over before it stay.
    if (!channel || !m_pMEGData->isGoodChnl4Alltrials(index) || !m_pMEGData->isShowChnl4Alltrials(index) ||
        !symbolPosition(channel, p))
      return 0;
    // A channel of another type (or without samples) formats nothing: the last text goes. The
    // EEG twin asks for an EEG channel: type 100 (MEG) would never show an electrode's position.
    const bool ofKind = m_iKind == 0 ? channel->getChannelType() == 100 : channel->isEEGChannel() != 0;
    // When nothing is formatted, text still holds the matrix line if links are shown, otherwise
    // the rotation line.
    if (channel->getDataWave() && ofKind)
      text.Format("%s:(%0.4f;%0.4f;%0.4f)", channel->getSensorTypeName(), p[0], p[1], p[2]);
    handText(text, 10, infoColour);
    return 1;
  }
  CHeadLocalizationqv* head = m_pMEGData->getHeadLocationDataset();
  if (!head) return 0;
  double l[3] = {}, a[3] = {};
  head->getSensorLocation(l[0], l[1], l[2]);
  head->getSensorRotation(a[0], a[1], a[2]);
  text.Format("Dewar(%.0f,%.0f,%.0f;%.0f,%.0f,%.0f)", l[0], l[1], l[2], a[0], a[1], a[2]);
  handText(text, 10, infoColour);
  return 1;
}

// --- frame

int CStaticCxcLink3D::paintFrame() {
  if (!GetSafeHwnd() || !IsWindowVisible()) return 0;
  if (!m_iInitialized || !m_pM3D) {
    // The scene is made on the owner if set, else the parent, else the control itself.
    // m_iInitialized is set only on success, so a failed start is tried again at the next paint.
    if (snsSrc3Dinit(m_pWndOwner ? m_pWndOwner : GetParent() ? GetParent() : this) != 1) return 0;
    m_iInitialized = 1;
  }
  m_infoLines.clear();
  // Leaves before rendE and show when the frame could not be begun; the lines of the previous
  // frame are already cleared.
  if (m_pM3D->rendB() != 0) return 0;
  m_pM3D->setLight(nullptr);
  m_pM3D->setMaterial(nullptr);
  m_pM3D->setVPCamera(nullptr);
  m_pM3D->setWorldTRS(nullptr);
  if (updateMEGData() && (m_pMEGData->getDisplaySettings().sensors.showConnect3D || showSensors)) {
    // Scales 0 and 1 ignore polarityView. The drawer's result is ignored as well, so a drawing
    // that stopped early still gets its text and is shown.
    const int mode = colourScale <= 1 ? kMaterials : polarityView ? kPolarityTables : kSingleTable;
    allSensors ? drawAllPairs(mode) : drawSeed(mode);
  }
  drawInfoText();
  m_pM3D->rendE();
  m_pM3D->show(-1, nullptr);
  m_pM3D->releaseTargetSCB(0);
  return 1;
}

BEGIN_MESSAGE_MAP(CStaticChnlCoh3DWaveqv, CStaticChnlCoh3D)
  ON_WM_PAINT()
END_MESSAGE_MAP()

void CStaticChnlCoh3DWaveqv::OnPaint() {
  // Unused by name but needed: constructing it validates the update region, without which Windows
  // would keep sending WM_PAINT, even when paintFrame returns early.
  CPaintDC dc(this);
  paintFrame();
}

BEGIN_MESSAGE_MAP(CStaticEegCxc3DWaveqv, CStaticEegCxc3D)
  ON_WM_PAINT()
END_MESSAGE_MAP()

void CStaticEegCxc3DWaveqv::OnPaint() {
  // Validates the update region, as in the MEG control's handler.
  CPaintDC dc(this);
  paintFrame();
}
