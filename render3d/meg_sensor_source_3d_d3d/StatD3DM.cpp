// The base layers of the sensor and source 3D control: members, engine creation, information
// texts and the dataset binding.
#include "render3d/meg_sensor_source_3d_d3d/StatD3DM.h"

#include "afx/MessageBox.h"
#include "afxui/CommonDialogs.h"
#include "afxui/DC.h"
#include "dataset/channel/MDChannelqv.h"
#include "dataset/datasetlist/ArrayMEDataSet.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"
#include "render3d/d3d_11/M3Dqv.h"
#include "render3d/d3d_11/MVB.h"
#include "render3d/d3d_grid_polygon/KSRNmlqv.h"

// The font size is given in tenths of a point, so 90 is 9 points.
CStatD3DM::CStatD3DM() {
  m_matMeg.initMaterialDAS(0.5f, 0.5f, 0.5f);
  m_matSurface.initMaterialDAS(0.5f, 0.5f, 0.5f);
  m_matEeg.initMaterialDAS(0.9f, 0.5f, 0.5f);
  m_font.CreatePointFont(90, CString("Arial").GetString());
  m_roiSelect.initMaterialColorRef(0x00FF00);
}

CStatD3DM::~CStatD3DM() {
  // The engine's buffers go before the engine: the shapes and renderers point to it.
  releaseSnsCoilD3DAll();
  cleanM3D();
  cleanTriMegSnsVtx();
  cleanTriEegEltVtx();
  delete m_pKsrNml;
  m_pKsrNml = nullptr;
}

// The control owns the engine it is given and deletes it in cleanM3D. After a replacement
// m_iInitialized is 0, so snsSrc3Dinit has to run before the new engine counts as ready.
int CStatD3DM::setM3D(CM3Dqv* engine) {
  // A new engine replaces the owned one; the same engine again is kept.
  if (engine != m_pM3D) cleanM3D();
  m_pM3D = engine;
  return 1;
}

// The shapes are released while their engine still exists, and their pointer to it is cleared so
// that it cannot dangle.
int CStatD3DM::cleanM3D() {
  if (m_pM3D) {
    m_basicShape.releaseAll();
    m_basicShape.m_pEngine = nullptr;
    delete m_pM3D;
  }
  m_pM3D = nullptr;
  m_iInitialized = 0;
  return 1;
}

// The engine itself stays, so the drawing objects can be made again on it.
int CStatD3DM::releaseSnsCoilD3DAll() {
  m_basicShape.releaseAll();
  m_fidRender.releaseD3DAll();
  m_roiSelect.releaseAll();
  return 1;
}

// Each record owns its vertex buffer and its neighbour array, so both go before the array of
// records. Pointer and count are references and are reset here, which makes a second call
// harmless.
int CStatD3DM::cleanFans(CSnsFanPlainRec*& fans, INT32& count) {
  if (fans) {
    for (INT32 i = 0; i < count; ++i) {
      delete fans[i].pVtxBuf;
      delete[] fans[i].pNeighbor;
    }
    delete[] fans;
  }
  fans = nullptr;
  count = 0;
  return 1;
}

int CStatD3DM::cleanTriMegSnsVtx() { return cleanFans(m_pTriMegSnsVtx, m_nTriMegSnsVtx); }

int CStatD3DM::cleanTriEegEltVtx() { return cleanFans(m_pTriEegEltVtx, m_nTriEegEltVtx); }

// The steps build on each other: the core comes before the camera, the arcball and the render
// state. A failed step returns with m_iInitialized still 0 and the engine kept, so a later call
// tries again on the same engine.
int CStatD3DM00MD3D::snsSrc3Dinit(CWnd* parent) {
  CWaitCursor wait;
  m_iInitialized = 0;
  if (!m_pM3D) m_pM3D = new CM3Dqv;
  // The core reports failure with a non-zero result, the other steps with a negative one.
  if (m_pM3D->rend00Init3DCore(true, this, parent) != 0) return 0;
  if (m_pM3D->_03InitCamera4MEG(this) < 0) return 0;
  if (m_pM3D->_03InitArcball4MouseMove(this, 1.0f) < 0) return 0;
  if (m_pM3D->setMRenderState() < 0) return 0;
  m_basicShape.m_pEngine = m_pM3D;
  m_iInitialized = 1;
  GetClientRect(&m_rcClient);
  return m_iInitialized;
}

// The engine must exist, as it is used without a test. After false the caller must not draw, since
// the frame's light, material, camera and world transform have not been set.
bool CStatD3DM00MD3D::beginDefaultFrame() {
  m_pM3D->checkSetRendTargetViews(1, 0);
  if (m_pM3D->rendB() != 0) return false;
  m_pM3D->setLight(nullptr);
  m_pM3D->setMaterial(nullptr);
  m_pM3D->setVPCamera(nullptr);
  m_pM3D->setWorldTRS(nullptr);
  return true;
}

HRESULT CStatD3DM00MD3D::checkDevice4PP(const D3DPRESENT_PARAMETERS&) { return E_FAIL; }

// The text starts one text height below the rectangle's top: at top 0 and height 15 it is drawn at
// y 15. The height is measured after the font is selected, as it depends on it. Colours and font
// are put back because the device context belongs to the caller.
int CStatD3DM00MD3D::draw2Dtext(CString text, CDC* dc, CRect rect) {
  if (!dc) return 0;
  const COLORREF oldText = dc->SetTextColor(m_crText);
  const COLORREF oldBack = dc->SetBkColor(RGB(0, 0, 0));
  CFont* oldFont = dc->SelectObject(&m_font);
  const CSize size = dc->GetTextExtent(text);
  dc->TextOut(rect.left, rect.top + size.cy, text);
  dc->SetTextColor(oldText);
  dc->SetBkColor(oldBack);
  if (oldFont) dc->SelectObject(oldFont);
  return 1;
}

// The text is emptied first, so it stays empty on each failure. The current channel must be of the
// control's sensor kind: with an EEG channel current, a MEG control shows nothing.
bool CStatD3DM00MD3D::snsInfoText(CString& text) {
  text.Empty();
  if (!checkSnsType(m_iSnsType)) return false;
  if (!m_pTrial) return false;
  CMDChannelqv* channel = m_pTrial->getChannel(-1);
  if (!channel) return false;
  if (m_iSnsType == 0 ? !channel->isMEGChannel() : !channel->isEEGChannel()) return false;
  double p[3] = {}, o[3] = {};
  m_pTrial->getChannelPsnDir(p[0], p[1], p[2], o[0], o[1], o[2], -1);
  text.Format("%s:(P%0.4f %0.4f %0.4f;O%0.4f %0.4f %0.4f)", m_pTrial->getChannelName(-1), p[0], p[1], p[2], o[0], o[1],
              o[2]);
  return true;
}

int CStatD3DM00MD3D::draw3DSnsInfLT() {
  if (!m_pMEGData || !m_pM3D || !m_iShowSnsInfo) return 0;
  CString text;
  if (!snsInfoText(text)) return 0;
  m_pM3D->drawText(text, CRect(0, 0, 10, 10));
  return 1;
}

int CStatD3DM00MD3D::draw2DSnsInfLT(CDC* dc) {
  if (!dc || !m_pMEGData) return 0;
  CString text;
  if (!snsInfoText(text)) return 0;
  return draw2Dtext(text, dc, CRect(0, 0, 0, 0));
}

// The result is 1 even when the list yields no usable dataset. A null list ends the binding but
// keeps the present dataset and trial.
int CStatD3DM00MEGData::setCbfGetMEGData(CArrayMEDataSetqv* list) {
  m_pArrayMEData = list;
  if (list) checkGetNewMEGData();
  return 1;
}

// Success needs a dataset, a current trial and a selection whose start is not after its end; a
// selection of one point passes. With a reversed selection the result is 0 although m_pTrial is
// set.
int CStatD3DM00MEGData::checkGetNewMEGData() {
  if (m_pArrayMEData) m_pMEGData = m_pArrayMEData->getSessionData(-1);
  if (!m_pMEGData) {
    m_pTrial = nullptr;
    return 0;
  }
  m_pTrial = m_pMEGData->getCurrentTrialPt();
  if (!m_pTrial) return 0;
  INT64 start = 0, end = 0;
  m_pMEGData->getSelect(start, end);
  return start <= end ? 1 : 0;
}

// Unlike checkGetNewMEGData, this does not look at the selection: a trial is enough.
int CStatD3DM00MEGData::updateMEGData() {
  if (m_pArrayMEData) m_pMEGData = m_pArrayMEData->getSessionData(-1);
  // A dataset that left the list must not leave its trial behind.
  m_pTrial = m_pMEGData ? m_pMEGData->getTrialqv(-1) : nullptr;
  return m_pTrial ? 1 : 0;
}

// The index must belong to the channel passed, since the good-channel test goes by index and the
// kind test by object. A bad channel is dropped before its kind is looked at, unless
// m_iIncludeBadChnl is set. The "all" flags widen the choice from measuring channels to every
// channel of the kind.
int CStatD3DM00MEGData::checkMegEegSensorVisibility(CMDChannelqv* channel, int channelIndex, int kind) {
  if (!channel || !m_pMEGData) return 0;
  if (kind == -1) kind = m_iSnsType;
  if (!m_iIncludeBadChnl && !m_pMEGData->isGoodChnl4Alltrials(channelIndex)) return 0;
  switch (kind) {
    case 0: return m_iAllMegChnl ? (channel->isMEGChannel() ? 1 : 0) : (channel->isMEGMeasureChannel() ? 1 : 0);
    case 1: return m_iAllEegChnl ? (channel->isEEGChannel() ? 1 : 0) : (channel->isEEGMeasureChannel() ? 1 : 0);
    default: return 0;
  }
}

int CStatD3DM00MEGData::checkEegElectrodePosition4CntMap() {
  if (!m_pMEGData) {
    AfxMessageBox("No MEG/EEG/ECoG data?!");
    return 0;
  }
  // The question comes up only for a radius below 10: 9.5 asks, 10 does not. The result is 0 both
  // when the user declines and when nothing needs adjusting, so 0 does not mean an error.
  if (m_sphEegBox.radius < 10.0 &&
      AfxMessageBox("The electrodes may not be applied to head, Adjust the location or unit?", MB_YESNO) == IDYES)
    return m_pMEGData->showEEGChannelManagers(this, nullptr, -1);
  return 0;
}

// An unknown kind opens a message box, so each text request through snsInfoText with such a kind
// brings it up again.
bool CStatD3DM00MD3D::checkSnsType(int kind) const {
  if (kind == 0 || kind == 1) return true;
  AfxMessageBox("Contour map channel type error!");
  return false;
}
