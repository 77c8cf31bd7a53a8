// The spectral contour-map control: sensors and surface coloured by the channels' spectra
// inside the renderer's time-frequency window.
#include "render3d/meg_spectrum_show_3d_d3d/StatContourMapSpctm3D.h"

#include "afxui/Cursor.h"
#include "afxui/DC.h"
#include "core/sensors/electric/EEGelectrode.h"
#include "core/sensors/magnetic/BscMagSns.h"
#include "core/sensors/magnetic/MEGSensor.h"
#include "dataset/channel/MDChannelqv.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/spectrum/SpctmChnl.h"
#include "dataset/spectrum/SpctmTrial.h"
#include "dataset/trial/MDTrialqv.h"
#include "render3d/d3d_11/M3Dqv.h"
#include "render3d/d3d_11/MVB.h"
#include "render3d/d3d_11/ShapeMaterial.h"
#include "render3d/meg_spectrum_show_3d_d3d/MEGSpctm3DRnd.h"
#include "render3d/meg_spectrum_show_3d_d3d/SpctmKeyStep.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {
constexpr int kVtxFloats = 12;  // position, normal, colour: four floats each

// The cursor of the window drag: a window with arrows to the right (time) and up (frequency);
// 'X' black, 'o' white.
const char* const kMovePicture[] = {"          X     ", "         XoX    ", "        XoooX   ", "          o     ",
                                    " XXXXXXXX o     ", " XooooooX o     ", " XoXXXXoX o     ", " XoX  XoX o   X ",
                                    " XoX  XoX oooooX", " XoXXXXoX     X ", " XooooooX       ", " XXXXXXXX       ",
                                    "                ", "                ", "                ", "                "};

// The bool exists only so that its initializer runs during static initialization, which registers
// the picture under kSpctmMoveCursor before a window asks LoadCursor for it in spctmWindowCursor.
const bool kMoveCursorRegistered = [] {
  afxui::CursorPicture picture;
  picture.rows.assign(std::begin(kMovePicture), std::end(kMovePicture));
  // Column 4 of row 8, inside the hollow middle of the drawn window.
  picture.hotSpot = CPoint(4, 8);
  return afxui::registerCursorResource(kSpctmMoveCursor, picture);
}();

// Fills one record of kVtxFloats floats: position in 0 to 2, normal in 4 to 6, colour in 8 to 11,
// with both fourth components set to 1. The caller advances the pointer and must have room for all
// 12 floats.
void writeVertex(float* v, const float position[3], const float normal[3], const float colour[4]) {
  for (int c = 0; c < 3; ++c) v[c] = position[c], v[4 + c] = normal[c];
  v[3] = v[7] = 1.0f;
  std::copy(colour, colour + 4, v + 8);
}
}  // namespace

// Answers WM_SETCURSOR for a window holding the control. TRUE in the move mode ends the
// processing, so the default handling does not put the arrow back; every other mode is left to the
// control.
BOOL spctmWindowCursor(CStatD3DMqv& control, CWnd* window, UINT hitTest, UINT message) {
  if (control.m_iMouseMode == kSpctmMoveMouseMode) {
    ::SetCursor(::LoadCursor(AfxGetResourceHandle(), MAKEINTRESOURCE(kSpctmMoveCursor)));
    return TRUE;
  }
  return control.OnSetCursor(window, hitTest, message);
}

CStatContourMapSpctm3D::CStatContourMapSpctm3D() { m_matSpctmSensor.initMaterialDAS(0.5f, 0.5f, 0.5f); }

// The fan list is created on demand by drawSpctmFans and owned here; the renderer is only let go
// of, not deleted.
CStatContourMapSpctm3D::~CStatContourMapSpctm3D() {
  delete m_pFanList;
  m_pRnd = nullptr;
}

// Null also for an empty spectrum, so callers can rely on at least one time and one frequency
// point, for instance when the key step clamps to the point count minus 1.
CSpctmTrialqv* CStatContourMapSpctm3D::windowSpectrum() const {
  CSpctmTrialqv* s = m_pTrial ? m_pTrial->getSpctmTrial(false, m_iTimeWindow) : nullptr;
  return s && s->getTrialSpctmTimePt() > 0 && s->getTrialSpctmFreqPt() > 0 ? s : nullptr;
}

// The test that decides which channels take part in the sensors, hull, fans and autofit: the
// channel needs data for the current time window and the current data part, not just a spectrum
// object.
CSpctmChnlqv* CStatContourMapSpctm3D::channelSpectrum(int channel) const {
  CMDChannelqv* c = m_pTrial ? m_pTrial->getChannel(channel) : nullptr;
  CSpctmChnlqv* s = c ? c->getSpctmChnl(false, m_iTimeWindow) : nullptr;
  INT64 T = 0, F = 0;
  return s && s->getSpctmDataPtr(m_iDataPart, &T, &F) && T > 0 && F > 0 ? s : nullptr;
}

// Asks the renderer for a plain colour, where drawSpctmSensors uses the same call to fill a
// material. On false the surface code substitutes m_fColorSurface.
bool CStatContourMapSpctm3D::channelColour(int channel, float colour[4]) {
  CSpctmChnlqv* s = channelSpectrum(channel);
  if (!m_pRnd || !s) return false;
  const int64_t t = m_pRnd->m_nSelectTime, f = m_pRnd->m_nSelectFreq;
  return m_pRnd->drawSpctmContourmapStd(t, f, t + m_llWinWidth, f + m_llWinHeight, s, m_iTimeWindow, m_iDataPart,
                                        nullptr, colour) == 1;
}

// Fits the colour range to the visible channels: each is fitted over the selected window, and the
// smallest and largest magnitudes become the limits. Results of -3, 5 and 2 give a low of 2 and a
// high of 5.
int CStatContourMapSpctm3D::autofitColour() {
  if (!m_pMEGData || !m_pTrial || !m_pRnd || !windowSpectrum()) return 0;
  const int64_t t = m_pRnd->m_nSelectTime, f = m_pRnd->m_nSelectFreq;
  // Magnitudes are never negative, so high can start at 0; low starts at infinity so that the
  // first channel replaces it.
  double low = std::numeric_limits<double>::infinity(), high = 0;
  bool any = false;
  for (int i = 0; i < m_pTrial->getTotalChannel(); ++i) {
    if (!checkMegEegSensorVisibility(m_pTrial->getChannel(i), i, -1)) continue;
    CSpctmChnlqv* s = channelSpectrum(i);
    if (!s || m_pRnd->autoFitStdViewRng4CrntShowStd(s, m_iDataPart, t, f, t + m_llWinWidth, f + m_llWinHeight) != 1)
      continue;
    // The fit leaves its result in the renderer, so it is read here before the next channel is
    // fitted.
    const double mean = std::fabs(m_pRnd->m_dAutoFitLow);
    low = std::min(low, mean);
    high = std::max(high, mean);
    any = true;
  }
  // With no channel fitted, low is still infinity and must not reach the renderer; both limits
  // become 0, and the call still returns 1.
  m_pRnd->m_dColorLow = any ? low : 0.0;
  m_pRnd->m_dColorHigh = any ? high : 0.0;
  return 1;
}

// An empty string means there is nothing to report, and paintFrame then draws no text.
CString CStatContourMapSpctm3D::statusText() {
  CSpctmTrialqv* s = windowSpectrum();
  if (!m_pRnd || !s || !m_pMEGData) return CString();
  const int64_t t = m_pRnd->m_nSelectTime, f = m_pRnd->m_nSelectFreq;
  double ms0 = 0, ms1 = 0, hz0 = 0, hz1 = 0;
  m_pMEGData->getTrialSpctmGivenTime2LatencyMsec(t, t + m_llWinWidth, ms0, ms1, m_iTimeWindow, m_iDataPart);
  s->getTrialSpctmGivenFreqID4Hz(f, f + m_llWinHeight, hz0, hz1);
  CString text;
  // The number after each arrow is the spectrum's point count, not the end of the window: start
  // 100 in 500 time points reads (100->500). The casts match the variadic %lld.
  text.Format("Time:%0.1f~%0.1fms(%lld->%lld); Freq:%0.1f~%0.1fHz (%lld->%lld)", ms0, ms1, (long long)t,
              (long long)s->getTrialSpctmTimePt(), hz0, hz1, (long long)f, (long long)s->getTrialSpctmFreqPt());
  return text;
}

// Type 0 draws MEG sensors and type 1 electrodes, each under its own show switch; the surface has
// a separate switch. A result of 1 means the type and data were valid, not that something was
// drawn.
int CStatContourMapSpctm3D::drawSpctmScene() {
  if (m_iSnsType != 0 && m_iSnsType != 1) return 0;
  if (!m_pMEGData) return 0;
  const CSnsShow3DSettings s = getSnsShow3DSettings(m_pMEGData);
  if (m_iSnsType == 0 ? s.showMegSensors : s.showElectrodes) drawSpctmSensors();
  if (m_iShowSurface) m_iSurfaceStyle == 1 ? drawSpctmHull() : drawSpctmFans();
  return 1;
}

// Builds the shapes of the shown kind once, then draws them at each visible channel that has a
// spectrum, changing the material between sensors. The current channel's position is only noted in
// the loop, and its mark is drawn at the end.
int CStatContourMapSpctm3D::drawSpctmSensors() {
  CMDTrialqv* trial = m_pTrial;
  if (!m_pMEGData || !trial || !m_pM3D) return 0;
  const bool meg = m_iSnsType == 0;
  const CSnsShow3DSettings s = getSnsShow3DSettings(m_pMEGData);
  if (meg ? !makeCoilShape(float(s.coilSize)) || !makeDirShape(float(s.dirLineSize), float(s.dirLineLength))
          : !makeEltShape(float(s.electrodeSize)))
    return 0;
  // The meshes the next sensor is drawn with take the material: coil and direction, or electrode.
  CShapeT* meshes[2] = {};
  sensorMeshes(meg, meshes);
  auto give = [&](const CMMaterialqv& material) {
    for (CShapeT* mesh : meshes) setShapeMaterial(mesh, material);
  };
  const int current = trial->getCurntChnlIndx();
  bool mark = false;
  double at[3] = {};
  for (int i = 0; i < trial->getTotalChannel(); ++i) {
    CMDChannelqv* channel = trial->getChannel(i);
    if (!checkMegEegSensorVisibility(channel, i, m_iSnsType)) continue;
    CSpctmChnlqv* spectrum = channelSpectrum(i);
    if (!spectrum) continue;
    if (s.colourByValue && m_pRnd) {
      // One material object is refilled for every sensor, so it has to be handed to the meshes
      // before that sensor is drawn.
      const int64_t t = m_pRnd->m_nSelectTime, f = m_pRnd->m_nSelectFreq;
      m_pRnd->drawSpctmContourmapStd(t, f, t + m_llWinWidth, f + m_llWinHeight, spectrum, m_iTimeWindow,
                                     m_iDataPart, &m_matSpctmSensor, nullptr);
      give(m_matSpctmSensor);
    } else {
      give(meg ? m_matMeg : m_matEeg);
    }
    if (meg) {
      CMEGSensorqv* sensor = channel->getMEGSensorqv();
      if (!sensor || !drawSnsCoils(sensor, s.showDirection)) break;
      if (i == current && m_iShowMegSelMark) {
        const CBscMagSnsqv* coil = sensor->getCoil(0);
        if (coil) coil->getCoilPositionD(at[0], at[1], at[2]), mark = true;
      }
    } else {
      CEEGelectrodeqv* electrode = channel->getEegElectrode(0);
      if (!electrode || !drawElectrode(electrode, 0)) break;
      // Electrodes are marked under the EEG select-mark switch, the one "Mark Select" sets for them.
      if (i == current && m_iShowEegSelMark) electrode->getElectrodePositionD(at[0], at[1], at[2]), mark = true;
    }
  }
  if (mark) {
    makeMarkShape(float(s.dirLineSize), float(meg ? s.coilSize : s.electrodeSize) * 6);
    rendMark(float(at[0]), float(at[1]), float(at[2]));
  }
  return 1;
}

// Draws a closed surface over the sensors of the current kind: positions are reduced to channels
// with a spectrum, duplicates are merged, the points are triangulated, and each triangle is
// written as three vertices of its own.
int CStatContourMapSpctm3D::drawSpctmHull() {
  if (!m_pMEGData || !m_pTrial || !m_pM3D) return 0;
  const int kind = m_iSnsType;
  CSnsCnvxHull4Cntmp& hull = kind == 0 ? m_cnvxHullMeg : m_cnvxHullEeg;
  // Rebuilt at every draw, so that the renderer's current settings and the channels' windows reach it.
  std::vector<int> channels;
  std::vector<double> xyz;
  kindPositions(m_pMEGData, kind, channels, xyz);
  std::vector<R3> input;
  // The first field numbers the kept points, while the last keeps the dataset channel for the
  // colour lookup. If channels are 4, 7, 9 and 7 has no spectrum, the entries are 0 for channel 4
  // and 1 for channel 9, the latter still reading its position from xyz[6].
  for (size_t n = 0; n < channels.size(); ++n)
    if (channelSpectrum(channels[n]))
      input.push_back({int32_t(input.size()), float(xyz[3 * n]), float(xyz[3 * n + 1]), float(xyz[3 * n + 2]),
                       channels[n]});
  // Allocated with new because the hull takes ownership; do not delete them here. After a
  // successful call both are still read below.
  auto* points = new std::vector<R3>;
  auto* tris = new std::vector<Tri>;
  std::vector<int> index;
  de_duplicateR3(input, index, *points);
  sensorSurfaceTriangles(*points, *tris);
  // The hull takes both lists, also when it refuses them.
  if (hull.checkInitTriVtx(points, tris, m_pM3D, true) != 1 || !hull.m_pVtxBuf) return 0;
  // One colour per merged point, so triangles meeting at a corner agree there and the colour runs
  // on across their edges.
  std::vector<float> colours(4 * points->size());
  for (size_t n = 0; n < points->size(); ++n) {
    float* c = &colours[4 * n];
    if (!m_iColorSurface || !channelColour((*points)[n].lr, c)) std::copy(m_fColorSurface, m_fColorSurface + 4, c);
  }
  CMVBqv& buf = *hull.m_pVtxBuf;
  buf.m_pM3D = m_pM3D;
  auto* v = static_cast<float*>(buf.getBufPtr());
  for (const Tri& t : *tris)
    for (int corner : {t.a, t.b, t.c}) {
      // The normal belongs to the triangle, not to the corner, so each face is lit flat while its
      // colour blends between corners.
      const R3& p = (*points)[size_t(corner)];
      const float position[3] = {p.x, p.y, p.z}, normal[3] = {t.nx, t.ny, t.nz};
      writeVertex(v, position, normal, &colours[4 * size_t(corner)]);
      v += kVtxFloats;
    }
  buf.m_nVtxUsed = 3 * int64_t(tris->size());
  hull.m_pMEGData = m_pMEGData;
  if (buf.m_nVtxUsed <= 0) return 0;
  applySurfaceMaterial(true);
  buf.makeContent();
  buf.rend();
  return 1;
}

// Reuses the fan geometry of the base control but recolours it: the fan vertices are only read,
// and a separate triangle list is built, because leaving out channels without a spectrum changes
// which vertices are joined.
int CStatContourMapSpctm3D::drawSpctmFans() {
  if (!m_pMEGData || !m_pM3D) return 0;
  const bool meg = m_iSnsType == 0;
  // The fans' neighbour search, limits and ordering; the colours are the spectral ones below.
  if ((meg ? triMegSnsFan11initx(m_pMEGData) : triEegEltFan11initx(m_pMEGData)) != 1) return 0;
  CSnsFanData4ContourMapx& set = meg ? m_snsFanMeg : m_snsFanEeg;
  if (!set.m_pVtxBuf || !set.m_pVtxBuf->getBufPtr()) return 0;
  const auto* source = static_cast<const float*>(set.m_pVtxBuf->getBufPtr());
  // Each fan (centre, j, j + 1) as a triangle list, with its channels' colours.
  std::vector<float> list;
  for (int i = 0; i < set.m_nFanFilled; ++i) {
    CSnsData1Fanx* fan = set.fan(i);
    if (!fan || !channelSpectrum(fan->m_iChannel)) continue;
    // Entry k matches vertex m_llFirstVtx + k, with the centre at 0 and the neighbours in fan
    // order; the loop below depends on this and stops before m_llEndVtx.
    std::vector<int> channels{fan->m_iChannel};
    for (INT32 k = 0; k < fan->m_nNeighbor; ++k) channels.push_back(int(fan->m_neighbors[k]));
    std::vector<int> kept;  // vertex offsets within the fan whose channel has a spectrum
    std::vector<float> colours;
    for (size_t k = 0; k < channels.size() && fan->m_llFirstVtx + INT64(k) < fan->m_llEndVtx; ++k) {
      if (k > 0 && !channelSpectrum(channels[k])) continue;
      float c[4];
      if (!m_iColorSurface || !channelColour(channels[k], c)) std::copy(m_fColorSurface, m_fColorSurface + 4, c);
      kept.push_back(int(k));
      colours.insert(colours.end(), c, c + 4);
    }
    // The index n counts kept vertices, selecting both the offset in the fan and the colour. The
    // normal points from the origin through the vertex, or along +z for a vertex at the origin.
    auto emit = [&](size_t n) {
      const float* v = source + kVtxFloats * (fan->m_llFirstVtx + kept[n]);
      const float p[3] = {v[0], v[1], v[2]};
      const double len = std::sqrt(double(p[0]) * p[0] + double(p[1]) * p[1] + double(p[2]) * p[2]);
      const float nrm[3] = {len > 0 ? float(p[0] / len) : 0.0f, len > 0 ? float(p[1] / len) : 0.0f,
                            len > 0 ? float(p[2] / len) : 1.0f};
      float out[kVtxFloats];
      writeVertex(out, p, nrm, &colours[4 * n]);
      list.insert(list.end(), out, out + kVtxFloats);
    };
    // Joining kept entries closes the gap of a dropped neighbour: offsets 0, 1, 3, 4 give
    // triangles (0, 1, 3) and (0, 3, 4). Fewer than three kept vertices give none, and writing j +
    // 1 on the left avoids unsigned wraparound.
    for (size_t j = 1; j + 1 < kept.size(); ++j) {
      emit(0);
      emit(j);
      emit(j + 1);
    }
  }
  if (list.empty()) return 0;
  if (!m_pFanList) m_pFanList = new CMVBqv;
  CMVBqv& buf = *m_pFanList;
  buf.m_nVtxType = 1;
  // Twelve floats make a vertex, so 72 floats are 6 vertices, or two triangles.
  const int64_t count = int64_t(list.size() / kVtxFloats);
  if (buf.initBuf4triangVtx(count) != 1 || !buf.getBufPtr()) return 0;
  std::copy(list.begin(), list.end(), static_cast<float*>(buf.getBufPtr()));
  buf.m_nVtxUsed = count;
  buf.m_pM3D = m_pM3D;
  applySurfaceMaterial(true);
  buf.makeContent();
  buf.rend();
  return 1;
}

// Draws one whole frame: set up the device if needed, refresh the data, render, present, then
// write the status line.
int CStatContourMapSpctm3D::paintFrame() {
  if (!GetSafeHwnd() || !IsWindowVisible()) return 0;
  // Setup waits for the first paint of a visible window, and is tried again at later paints for as
  // long as there is no engine.
  if (!m_bPainted || !m_pM3D) {
    m_bPainted = true;
    if (snsSrc3Dinit(GetParent() ? GetParent() : this) != 1) return 0;
  }
  updateMEGData();
  if (!beginDefaultFrame()) return 0;
  drawSpctmScene();
  m_pM3D->rendE();
  m_pM3D->show(0, this);
  m_pM3D->releaseTargetSCB(0);
  // Written with GDI after show, since presenting the frame would cover text drawn earlier.
  const CString text = statusText();
  if (!text.IsEmpty()) {
    CDC* dc = GetDC();
    if (dc) {
      CRect rc;
      GetClientRect(&rc);
      // draw2Dtext takes its colour from the member, so white is lent to it and the previous
      // colour put back.
      const COLORREF kept = m_crText;
      m_crText = RGB(255, 255, 255);
      // draw2Dtext puts the text's top one line below rect.top.
      draw2Dtext(text, dc, CRect(0, rc.bottom - 2 * dc->GetTextExtent(text).cy, rc.right, rc.bottom));
      m_crText = kept;
      ReleaseDC(dc);
    }
  }
  return 1;
}

// Nonzero means the key was taken. In the move mode that includes keys other than the arrows,
// which are swallowed without effect; only a missing window spectrum passes the key on.
int CStatContourMapSpctm3D::preTranslateSpctmKey(const MSG* message) {
  if (!message || message->message != WM_KEYDOWN) return 0;
  if (m_iMouseMode != kSpctmMoveMouseMode) return preTranslateMessage(message);
  updateMEGData();
  if (!m_pTrial || !m_pRnd) return 1;
  CSpctmTrialqv* s = windowSpectrum();
  if (!s) return 0;
  // Steps the renderer's own selection, so colours and status text follow at the next paint. With
  // 500 time points and a step of 10, right from 495 stops at 499; the limit applies to the
  // window's start, not its far edge.
  if (!spctmkeys::stepSelection(static_cast<UINT>(message->wParam), m_pRnd->m_nSelectTime, m_pRnd->m_nSelectFreq,
                                 m_llStepTime, m_llStepFreq, s->getTrialSpctmTimePt(), s->getTrialSpctmFreqPt()))
    return 1;
  repaint(FALSE);
  return 1;
}

BEGIN_MESSAGE_MAP(CStatContourMapSpctm3Dqv, CStatD3DMqv)
  ON_WM_PAINT()
END_MESSAGE_MAP()

BOOL CStatContourMapSpctm3Dqv::PreTranslateMessage(MSG* message) {
  return preTranslateSpctmKey(message) ? TRUE : CStatD3DMqv::PreTranslateMessage(message);
}

void CStatContourMapSpctm3Dqv::OnPaint() {
  // Must be constructed although paintFrame obtains its own DC: it validates the update region,
  // without which Windows would keep sending WM_PAINT.
  CPaintDC dc(this);
  paintFrame();
}
