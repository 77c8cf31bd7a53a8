// The "Advanced Settings" dialog of a volume source network.
#include "render3d/volume_source_coherence_show_3d_d3d/DlgNetworkAdvancedSettings.h"

#include "afxui/DataExchange.h"
#include "afxui/DialogTemplate.h"
#include "afxui/MessageMap.h"
#include "dataset/datasetlist/ArrayMEDataSet.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"
#include "render3d/meg_sensor_source_3d_d3d/StatD3DMqv.h"
#include "render3d/volume_source_coherence_show_3d_d3d/StatVlmSrcCohShow3DDx.h"
#include "render3d/volume_source_coherence_show_3d_d3d/VICS3Drender.h"
#include "source/volume_source_coherence_image/FaceVolumSourceCoherenceImage.h"
#include "source/volume_source_coherence_image/NtwkRegion.h"
#include "source/volume_source_coherence_image/VolumSourcCoherencImag.h"

#include <vector>

namespace {

using afxui::Control;
using D = CDlgNetworkAdvancedSettings;

// Minimum and maximum alternate, axis by axis, so axis a sits at 2a and 2a + 1. m_seedMm,
// m_resultMm and RegionBox use the same order, and one loop index addresses the same bound in all
// of them; reordering one means reordering the rest.
const int kSeedMm[6] = {D::IDC_SEED_XMIN, D::IDC_SEED_XMAX, D::IDC_SEED_YMIN,
                        D::IDC_SEED_YMAX, D::IDC_SEED_ZMIN, D::IDC_SEED_ZMAX};
const int kResultMm[6] = {D::IDC_RESULT_XMIN, D::IDC_RESULT_XMAX, D::IDC_RESULT_YMIN,
                          D::IDC_RESULT_YMAX, D::IDC_RESULT_ZMIN, D::IDC_RESULT_ZMAX};
const int kSeedDim[3] = {D::IDC_SEED_DX, D::IDC_SEED_DY, D::IDC_SEED_DZ};
const int kResultDim[3] = {D::IDC_RESULT_DX, D::IDC_RESULT_DY, D::IDC_RESULT_DZ};
const int kSeedIndex[3] = {D::IDC_SEED_W, D::IDC_SEED_H, D::IDC_SEED_D};
const int kResultIndex[3] = {D::IDC_RESULT_W, D::IDC_RESULT_H, D::IDC_RESULT_D};

// One box row of the template: label, minimum, maximum, dimension and index text.
std::vector<afxui::DialogControl> boxRows(int top, int left, const int* mm, const int* dim, const int* index,
                                            int labelId) {
  static const char* const kRows[3] = {"X(Sagittal)", "Y(Axial)", "Z(Coronal)"};
  std::vector<afxui::DialogControl> out;
  for (int r = 0; r < 3; ++r) {
    // Rows are 18 units apart, so a top of 40 puts them at 40, 58 and 76. The label sits 3 units
    // lower to line up with the text inside the 14 unit high edit fields.
    const int y = top + 18 * r;
    // Each block uses three consecutive label IDs from labelId, here 1110 to 1112 and 1120 to
    // 1122, so the bases passed in must not lie closer than that.
    out.push_back({labelId + r, Control::Text, kRows[r], left, y + 3, 44, 8});
    out.push_back({mm[2 * r], Control::Edit, "", left + 46, y, 40, 14, ES_AUTOHSCROLL});
    out.push_back({mm[2 * r + 1], Control::Edit, "", left + 88, y, 40, 14, ES_AUTOHSCROLL});
    // The dimension and index fields are read-only because they are derived; DoDataExchange fills
    // them but takes nothing back from them.
    out.push_back({dim[r], Control::Edit, "", left + 130, y, 36, 14, ES_AUTOHSCROLL | ES_READONLY});
    out.push_back({index[r], Control::Edit, "", left + 168, y, 62, 14, ES_AUTOHSCROLL | ES_READONLY});
  }
  return out;
}

// Positions are fixed by hand: the seed rows end at 90, above the result check box at 98, and the
// result rows end at 162, above the grid text at 170. Adding a row means moving everything below
// it and raising the dialog height.
afxui::DialogTemplate dialogTemplate() {
  std::vector<afxui::DialogControl> c = {
      {D::IDC_WEIGHTED, Control::CheckBox, "Weighted Connect Size", 7, 7, 100, 10},
      {D::IDC_SIZE_MIN, Control::Edit, "", 110, 5, 50, 14, ES_AUTOHSCROLL},
      {D::IDC_SIZE_MAX, Control::Edit, "", 164, 5, 50, 14, ES_AUTOHSCROLL},
      {D::IDC_SEED_ON, Control::CheckBox, "Set Seed Region", 7, 26, 100, 10},
      {1101, Control::Text, "Matrix IDs", 175, 26, 50, 8},
  };
  for (auto& row : boxRows(40, 7, kSeedMm, kSeedDim, kSeedIndex, 1110)) c.push_back(row);
  c.push_back({D::IDC_RESULT_ON, Control::CheckBox, "Set Result Region", 7, 98, 100, 10});
  for (auto& row : boxRows(112, 7, kResultMm, kResultDim, kResultIndex, 1120)) c.push_back(row);
  c.push_back({D::IDC_GRID_TEXT, Control::Edit, "", 7, 170, 230, 28,
               ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL});
  c.push_back({D::IDC_APPLY, Control::PushButton, "Apply", 7, 204, 50, 14});
  c.push_back({IDOK, Control::DefPushButton, "OK", 131, 204, 50, 14});
  c.push_back({IDCANCEL, Control::PushButton, "Cancel", 187, 204, 50, 14});
  return {.id = D::IDD,
          .caption = "Advanced Settings",
          .cx = 244,
          .cy = 225,
          .style = DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU,
          .controls = c};
}

// This runs during static initialisation and uses the ID arrays, so it has to stay below them in
// the file.
const afxui::DialogTemplateRegistration registerDialog(dialogTemplate());

// Size 40 with bounds 3 and 12 on axis W reads "W40(3~12)"; without an image the size is not known
// and the text is "W?(3~12)". The casts make the int64_t arguments match %lld on platforms where
// that type is not long long.
CString indexText(const char* axis, bool known, int64_t size, int64_t lo, int64_t hi) {
  CString text;
  if (known)
    text.Format("%s%lld(%lld~%lld)", axis, static_cast<long long>(size), static_cast<long long>(lo),
                static_cast<long long>(hi));
  else
    text.Format("%s?(%lld~%lld)", axis, static_cast<long long>(lo), static_cast<long long>(hi));
  return text;
}

// The region's millimetre boxes and voxel boxes, seed or result, as arrays of pointers.
struct RegionBox {
  // These point into the region given to the constructor, so reading or writing through them
  // reaches the region itself. A box must not outlive its region, which is why it is built afresh
  // for each use.
  double* mm[6];
  int64_t* index[6];
  RegionBox(CNtwkRegionqv& r, bool seed)
      : mm{seed ? &r.seedXmin : &r.resultXmin, seed ? &r.seedXmax : &r.resultXmax,
           seed ? &r.seedYmin : &r.resultYmin, seed ? &r.seedYmax : &r.resultYmax,
           seed ? &r.seedZmin : &r.resultZmin, seed ? &r.seedZmax : &r.resultZmax},
        index{seed ? &r.seedVxlXmin : &r.resultVxlXmin, seed ? &r.seedVxlXmax : &r.resultVxlXmax,
              seed ? &r.seedVxlYmin : &r.resultVxlYmin, seed ? &r.seedVxlYmax : &r.resultVxlYmax,
              seed ? &r.seedVxlZmin : &r.resultVxlZmin, seed ? &r.seedVxlZmax : &r.resultVxlZmax} {}
};

}  // namespace

// Ticking a check box only reads the controls into the members. The region, viewer and renderer
// change through Apply or OK.
BEGIN_MESSAGE_MAP(CDlgNetworkAdvancedSettings, CDialogEx)
  ON_BN_CLICKED(IDC_APPLY, &CDlgNetworkAdvancedSettings::OnApply)
  ON_BN_CLICKED(IDC_WEIGHTED, &CDlgNetworkAdvancedSettings::OnReadControls)
  ON_BN_CLICKED(IDC_SEED_ON, &CDlgNetworkAdvancedSettings::OnReadControls)
  ON_BN_CLICKED(IDC_RESULT_ON, &CDlgNetworkAdvancedSettings::OnReadControls)
END_MESSAGE_MAP()

CDlgNetworkAdvancedSettings::CDlgNetworkAdvancedSettings(CWnd* parent) : CDialogEx(IDD, parent) {}

// OK and Cancel merely hide the window, so it may still exist here and is destroyed while the
// derived object is whole.
CDlgNetworkAdvancedSettings::~CDlgNetworkAdvancedSettings() { DestroyWindow(); }

// Serves both directions: UpdateData(TRUE) reads the controls into the members, UpdateData(FALSE)
// writes the members out.
void CDlgNetworkAdvancedSettings::DoDataExchange(CDataExchange* pDX) {
  CDialogEx::DoDataExchange(pDX);
  DDX_Check(pDX, IDC_WEIGHTED, m_iWeighted);
  DDX_Text(pDX, IDC_SIZE_MIN, m_dSizeMin);
  DDX_Text(pDX, IDC_SIZE_MAX, m_dSizeMax);
  DDX_Check(pDX, IDC_SEED_ON, m_iSeedOn);
  DDX_Check(pDX, IDC_RESULT_ON, m_iResultOn);
  for (int i = 0; i < 6; ++i) {
    DDX_Text(pDX, kSeedMm[i], m_seedMm[i]);
    DDX_Text(pDX, kResultMm[i], m_resultMm[i]);
  }
  // Shown only: written to the controls, never read back.
  if (pDX->m_bSaveAndValidate) return;
  DDX_Text(pDX, IDC_GRID_TEXT, m_strGrid);
  for (int i = 0; i < 3; ++i) {
    DDX_Text(pDX, kSeedDim[i], m_seedDim[i]);
    DDX_Text(pDX, kResultDim[i], m_resultDim[i]);
    DDX_Text(pDX, kSeedIndex[i], m_strSeedIndex[i]);
    DDX_Text(pDX, kResultIndex[i], m_strResultIndex[i]);
  }
}

// Refreshes the pointers that loading and applying work through, so both call it first. The
// renderer's region takes precedence over the viewer's, and with neither bound m_pRegion keeps its
// value.
void CDlgNetworkAdvancedSettings::updateMEGData() {
  // The region belongs to the renderer or the viewer control, which may replace it (a load, an
  // assignment): take it from its owner each time rather than keep a pointer that may dangle.
  if (m_pRenderer) m_pRegion = m_pRenderer->getNtwkRegionqv(false);
  else if (m_pViewer) m_pRegion = m_pViewer->region;
  // Without a list the dataset pointer stays as it was set, and the trial is looked up from that.
  // If there is no trial either, a directly set m_pFace is kept.
  if (m_pArrayMEData) m_pMEGData = m_pArrayMEData->getSessionData(-1);
  m_pTrial = m_pMEGData ? m_pMEGData->getTrialqv(-1) : nullptr;
  if (m_pTrial) m_pFace = m_pTrial->getFaceVolumSourceCoherenceImageqv(0);
  // With a list bound, a missing dataset or trial has most likely taken its facade with it.
  else if (m_pArrayMEData) m_pFace = nullptr;
}

// Collects the values into the members and writes them to the controls last, and only if the
// window exists, so it can also run before the window is created.
int CDlgNetworkAdvancedSettings::loadSettings() {
  updateMEGData();
  CVolumSourcCoherencImagqv* image = m_pFace ? m_pFace->getCurrentSam3Dqv() : nullptr;
  int64_t size[3] = {0, 0, 0};
  m_strGrid = "No Network data";
  if (image) {
    image->getSAMdimension(size[0], size[1], size[2]);
    // The image's stored extents in mm, smaller end first.
    const double* range[3] = {image->samRangeX, image->samRangeY, image->samRangeZ};
    double lo[3], hi[3];
    for (int a = 0; a < 3; ++a) {
      lo[a] = std::min(range[a][0], range[a][1]);
      hi[a] = std::max(range[a][0], range[a][1]);
    }
    m_strGrid.Format("Wx(%0.1f~%0.1f) Hy(%0.1f~%0.1f) Dz(%0.1f~%0.1f) Step(%0.1f)", lo[0], hi[0], lo[1], hi[1], lo[2],
                     hi[2], image->samStep[0]);
  }
  // Without a region the switches and millimetre bounds keep their present values.
  if (m_pRegion) {
    m_iSeedOn = m_pRegion->seedRegionOn;
    m_iResultOn = m_pRegion->resultRegionOn;
    static const char* const kAxes[3] = {"W", "H", "D"};
    for (bool seed : {true, false}) {
      const RegionBox box(*m_pRegion, seed);
      double* mm = seed ? m_seedMm : m_resultMm;
      CString* text = seed ? m_strSeedIndex : m_strResultIndex;
      for (int i = 0; i < 6; ++i) mm[i] = *box.mm[i];
      // The voxel bounds are those stored in the region, not worked out from the millimetre fields
      // here, so newly typed bounds show up in this text only after being applied.
      for (int a = 0; a < 3; ++a)
        text[a] = indexText(kAxes[a], image != nullptr, size[a], *box.index[2 * a], *box.index[2 * a + 1]);
    }
  }
  // The dimension is maximum minus minimum, so bounds of -20 and 35 show 55. It is taken from the
  // members after the region was read, which keeps it in step with the fields beside it.
  for (int a = 0; a < 3; ++a) {
    m_seedDim[a] = m_seedMm[2 * a + 1] - m_seedMm[2 * a];
    m_resultDim[a] = m_resultMm[2 * a + 1] - m_resultMm[2 * a];
  }
  if (m_pViewer) {
    m_iWeighted = m_pViewer->connectWeighted;
    m_dSizeMin = m_pViewer->connectSizeMin;
    m_dSizeMax = m_pViewer->connectSizeMax;
  }
  // This comes after the viewer's block, so the renderer's values are the ones shown when both are
  // bound.
  if (m_pRenderer) {
    m_iWeighted = m_pRenderer->connectWeighted;
    m_dSizeMin = m_pRenderer->connectSizeMin;
    m_dSizeMax = m_pRenderer->connectSizeMax;
  }
  if (GetSafeHwnd()) UpdateData(FALSE);
  return 1;
}

// Stores the members in the region, the viewer and the renderer, and returns 0 only when a field
// is refused. Without a window the members are stored as they stand.
int CDlgNetworkAdvancedSettings::applySettings() {
  // A refused field stops here: nothing is stored from values the user did not give.
  if (GetSafeHwnd() && !UpdateData(TRUE)) return 0;
  // The owner may have replaced its region since the last load, so the pointer is renewed before
  // anything is written through it.
  updateMEGData();
  CVolumSourcCoherencImagqv* image = m_pFace ? m_pFace->getCurrentSam3Dqv() : nullptr;
  if (m_pRegion) {
    m_pRegion->seedRegionOn = m_iSeedOn;
    m_pRegion->resultRegionOn = m_iResultOn;
    for (bool seed : {true, false}) {
      const RegionBox box(*m_pRegion, seed);
      const double* mm = seed ? m_seedMm : m_resultMm;
      for (int i = 0; i < 6; ++i) *box.mm[i] = mm[i];
      // The conversion to voxels needs the image's grid. Without an image only the millimetre
      // bounds are stored and the voxel bounds stay unchanged.
      if (!image) continue;
      // The box is converted as two corner points: the even entries form the corner of the minima,
      // the odd ones that of the maxima.
      image->fidCntPtMm2SamVoxel(mm[0], mm[2], mm[4], *box.index[0], *box.index[2], *box.index[4]);
      image->fidCntPtMm2SamVoxel(mm[1], mm[3], mm[5], *box.index[1], *box.index[3], *box.index[5]);
    }
  }
  if (m_pViewer) {
    m_pViewer->connectWeighted = m_iWeighted;
    m_pViewer->connectSizeMin = m_dSizeMin;
    m_pViewer->connectSizeMax = m_dSizeMax;
  }
  if (m_pRenderer) {
    m_pRenderer->connectWeighted = m_iWeighted;
    m_pRenderer->connectSizeMin = m_dSizeMin;
    m_pRenderer->connectSizeMax = m_dSizeMax;
  }
  return 1;
}

// Loading again after applying refreshes the derived dimensions and voxel ranges. A refused field
// returns before that, so the user's typing is not overwritten.
int CDlgNetworkAdvancedSettings::applyAndRepaint() {
  if (!applySettings()) return 0;
  loadSettings();
  // A window that has not been created is skipped. FALSE asks for a repaint without erasing the
  // background first.
  if (m_pViewer && m_pViewer->GetSafeHwnd()) m_pViewer->Invalidate(FALSE);
  if (m_pHost && m_pHost->GetSafeHwnd()) m_pHost->Invalidate(FALSE);
  return 1;
}

void CDlgNetworkAdvancedSettings::OnApply() { applyAndRepaint(); }

void CDlgNetworkAdvancedSettings::OnReadControls() { UpdateData(TRUE); }

// The base handler is not called, since it would end the dialog; hiding keeps the window and its
// contents for the next showing. After a refused field the dialog stays open for correction.
void CDlgNetworkAdvancedSettings::OnOK() {
  if (applyAndRepaint()) ShowWindow(SW_HIDE);
}

// Nothing is stored and nothing is reset: typed values stay in the controls until loadSettings
// writes over them.
void CDlgNetworkAdvancedSettings::OnCancel() { ShowWindow(SW_HIDE); }
