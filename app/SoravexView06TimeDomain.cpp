// The view's amplitude and time-scale controls, channel regions, maps and gradients.
#include "app/SoravexView06TimeDomain.h"

#include "afxui/CommonDialogs.h"
#include "afxui/Controls.h"
#include "app/MainFrm.h"
#include "app/SoravexDoc.h"
#include "dataset/megdata/MEGDataqv.h"
#include "render3d/meg_render_contour_map_3d_d3d/Rend3DContourMapFace.h"
#include "display/wave2d/WaveFit.h"

#include <cstdio>

// Ties the frame's amplitude, time-scale and region controls to the current dataset and the
// drawer, and opens the map, wave, gradient and channel dialogs. The zoom commands change the
// value first and then write it into the edit field; leaving a field goes the other way, from text
// to value. The gain is kept by the dataset but the time scale by the drawer, and a change of
// scale also refreshes the fast-draw buffers before the repaint.
IMPLEMENT_DYNAMIC(CSoravexView06TimeDomain, CSoravexView04Group)

BEGIN_MESSAGE_MAP(CSoravexView06TimeDomain, CSoravexView04Group)
  ON_COMMAND(268, &CSoravexView06TimeDomain::onIncreaseAmplitude)
  ON_COMMAND(269, &CSoravexView06TimeDomain::onDecreaseAmplitude)
  ON_COMMAND(267, &CSoravexView06TimeDomain::onIncreaseTimeScale)
  ON_COMMAND(266, &CSoravexView06TimeDomain::onDecreaseTimeScale)
  ON_EN_KILLFOCUS(IDC_EDIT_AMPLITUDE, &CSoravexView06TimeDomain::onAmplitudeField)
  ON_EN_KILLFOCUS(IDC_EDIT_TIME_SCALE, &CSoravexView06TimeDomain::onTimeScaleField)
  ON_CBN_SELCHANGE(IDC_BOX_GROUP, &CSoravexView06TimeDomain::onRegionBox)
  ON_COMMAND(152, &CSoravexView06TimeDomain::onContourMapMeg)
  ON_COMMAND(33005, &CSoravexView06TimeDomain::onContourMapEeg)
  ON_COMMAND(291, &CSoravexView06TimeDomain::onContourMap3DMeg)
  ON_COMMAND(33006, &CSoravexView06TimeDomain::onContourMap3DEeg)
  ON_COMMAND(32977, &CSoravexView06TimeDomain::onTopographicWaveMeg)
  ON_COMMAND(33004, &CSoravexView06TimeDomain::onTopographicWaveEeg)
  ON_COMMAND(193, &CSoravexView06TimeDomain::onHighOrderGradient)
  ON_COMMAND(192, &CSoravexView06TimeDomain::onSetupChannel)
END_MESSAGE_MAP()

CSoravexView06TimeDomain::CSoravexView06TimeDomain() = default;
CSoravexView06TimeDomain::~CSoravexView06TimeDomain() = default;

namespace {

// Writes six decimals, so 0.5 appears as 0.500000 and a value below 0.0000005 as 0.000000.
CString numberText(double v) {
  CString text;
  text.Format("%f", v);
  return text;
}

// The field's text as one number, as "%f" reads it; false for an empty or other text.
bool readNumber(CEdit& field, double& value) {
  CString text;
  field.GetWindowText(text);
  if (text.IsEmpty()) return false;
  // sscanf returns 1 once a number has been read at the start, so 2.5x gives 2.5. Text such as abc
  // returns 0 and blanks return EOF; both give false and leave value untouched.
  return std::sscanf(text.toUtf8().c_str(), "%lf", &value) == 1;
}

}  // namespace

void CSoravexView06TimeDomain::zoomAmplitude(double factor) {
  CMEGDataqv* data = currentData();
  if (!data || !data->getCurrentTrialPt()) return;
  // The dataset applies the factor, and the field is then filled from getShowZoomUsed() rather
  // than from a product worked out here, so it shows the gain the dataset reports.
  data->zoomAllChnlShow(factor);
  if (CMainFrame* frame = mainFrame(); frame && frame->m_amplitude.GetSafeHwnd())
    frame->m_amplitude.SetWindowText(numberText(data->getShowZoomUsed()));
  invalidateData();
}

void CSoravexView06TimeDomain::scaleTime(double factor) {
  CMEGDrawqv* draw = drawer();
  if (!draw) return;
  draw->timeScale *= factor;
  // The field is optional: without its window the scale still changes and the view is still
  // redrawn.
  if (CMainFrame* frame = mainFrame(); frame && frame->m_timeScale.GetSafeHwnd())
    frame->m_timeScale.SetWindowText(numberText(draw->timeScale));
  // Refreshed after the new scale is stored and before the repaint request, so the buffers are not
  // left at the old scale.
  refreshFastDrawBuffers();
  invalidateData();
}

void CSoravexView06TimeDomain::onIncreaseAmplitude() { zoomAmplitude(2.0); }
void CSoravexView06TimeDomain::onDecreaseAmplitude() { zoomAmplitude(0.5); }
// The two factors undo each other exactly: a scale of 1.5 goes to 3.0 and back to 1.5, as doubling
// and halving do not round in a double within its normal range.
void CSoravexView06TimeDomain::onIncreaseTimeScale() { scaleTime(2.0); }
void CSoravexView06TimeDomain::onDecreaseTimeScale() { scaleTime(0.5); }

void CSoravexView06TimeDomain::onAmplitudeField() {
  CMEGDataqv* data = currentData();
  CMainFrame* frame = mainFrame();
  if (!data || !data->getCurrentTrialPt() || !frame) return;
  double zoom = 0;
  // The field holds the gain of the kind the shown channels are drawn with (the MEG sensors'
  // in a MEG recording): the one it sets.
  if (readNumber(frame->m_amplitude, zoom)) {
    // A kind of 0 or above names the gain to set; a negative one falls back to the MEG sensors'
    // gain. Text that is not a number leaves the gains alone, though the view is still repainted.
    const int kind = data->getShowZoomKindUsed();
    if (kind >= 0)
      data->setShowZoomKind(kind, zoom);
    else
      data->setShowZoomMEGSensor(zoom);
  }
  invalidateData();
}

void CSoravexView06TimeDomain::onTimeScaleField() {
  CMEGDrawqv* draw = drawer();
  CMainFrame* frame = mainFrame();
  if (!draw || !frame) return;
  double scale = 0;
  // A scale of 0 or below would put every sample at one pixel column or divide by zero.
  if (readNumber(frame->m_timeScale, scale) && scale > 0) draw->timeScale = scale;
  // Runs even when the text was rejected: after abc or -1 the old scale stays and the buffers are
  // refreshed for it.
  refreshFastDrawBuffers();
  invalidateData();
}

void CSoravexView06TimeDomain::onRegionBox() {
  CWaitCursor wait;
  CMainFrame* frame = mainFrame();
  CMEGDataqv* data = currentData();
  if (!frame || !data) return;
  // The position in the box is used directly as an index into kWords, so the box entries and the
  // table must keep the same order.
  const int index = frame->m_boxes[5].GetCurSel();
  static const char16_t* const kWords[] = {u"M", u"L", u"R", u"Z", u"F", u"C", u"P", u"O", u"T"};
  // GetCurSel gives -1 when nothing is selected. The upper bound 8 is the last index of the nine
  // words and has to change with the table.
  if (index < 0 || index > 8) return;
  // The first group of an EEG recording is all its EEG channels.
  if (index == 0 && wave2d::isEegRecording(data))
    data->setShowGroup4WordEeg(CString(kWords[index]), 1);
  else
    data->setShowGroup4WordTrial(CString(kWords[index]), -1, false);
  invalidateData();
}

void CSoravexView06TimeDomain::onContourMapMeg() {
  if (CArrayMEDataSetqv* list = currentList()) show2D()->showContourMapDlgMeg(this, list);
}

void CSoravexView06TimeDomain::onContourMapEeg() {
  if (CArrayMEDataSetqv* list = currentList()) show2D()->showContourMapDlgEeg(this, list);
}

void CSoravexView06TimeDomain::onContourMap3DMeg() {
  CSoravexDoc* doc = GetDocument();
  CArrayMEDataSetqv* list = currentList();
  if (!doc || !list) return;
  // The 3D maps come from a facade of their own, which may be absent, and take the document's
  // current channel set along with the list; the 2D maps above are given the list alone.
  if (CRend3DContourMapFaceqv* face = doc->getContourMap3DFace())
    face->show3DContMapTimeDomainMeg(list, doc->m_cbSetCurrentChannels, this);
}

void CSoravexView06TimeDomain::onContourMap3DEeg() {
  CSoravexDoc* doc = GetDocument();
  CArrayMEDataSetqv* list = currentList();
  if (!doc || !list) return;
  if (CRend3DContourMapFaceqv* face = doc->getContourMap3DFace())
    face->show3DContMapTimeDomainEeg(list, doc->m_cbSetCurrentChannels, this);
}

void CSoravexView06TimeDomain::onTopographicWaveMeg() {
  if (CArrayMEDataSetqv* list = currentList()) show2D()->showTopographicWaveDlgMeg(this, list);
}

void CSoravexView06TimeDomain::onTopographicWaveEeg() {
  if (CArrayMEDataSetqv* list = currentList()) show2D()->showTopographicWaveDlgEeg(this, list);
}

void CSoravexView06TimeDomain::onHighOrderGradient() {
  if (CMEGDataqv* data = currentData())
    GetDocument()->getHighOrderGradientsFace()->showHighOrderGradientDlg(data, this);
}

void CSoravexView06TimeDomain::onSetupChannel() {
  // The dataset runs this dialog itself, with the view as parent window; no repaint is requested
  // from here afterwards.
  if (CMEGDataqv* data = currentData()) data->showMEGSensorSetupDlg(this);
}
