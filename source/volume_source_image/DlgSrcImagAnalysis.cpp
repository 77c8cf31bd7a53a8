// The source image analysis dialog.
#include "source/volume_source_image/DlgSrcImagAnalysis.h"

#include "source/volume_source_image/FaceVolumSourceImage.h"
#include "source/volume_source_image/SrcImagDlgCommon.h"
#include "source/volume_source_image/VolumSourcImag.h"
#include "ui/3DSelect.h"

#include "afx/File.h"
#include "afx/MessageBox.h"
#include "afxui/CommonDialogs.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

using afxui::Control;

// Control ids private to this dialog. The component drop-down is absent because its id comes from
// srcimgdlg.
enum : int {
  IDC_APPLY = 18013,
  IDC_GET_DATA = 18014,
  IDC_EXPORT = 18015,
  IDC_ALL_MEASURE = 18016,
  IDC_RESET = 18019,
  IDC_SAVE = 18021,
  IDC_CUT_POS = 18042,
  IDC_CUT_NEG = 18043,
  IDC_RESULT = 18057,
  IDC_ACT_LABEL = 18101,
  IDC_SUP_LABEL = 18103,
  IDC_POINT_MEASURE = 18123,
  IDC_MOUSE_VALUE = 18124,
  IDC_ROI_MEASURE = 18125,
  IDC_SELECT_VALUE = 18126,
  IDC_THRESHOLD = 29000,
  IDC_PRECISE = 29001,
};

// Edit box ids indexed by axis: 0 is X, 1 is Y, 2 is Z. The layout loop and DoDataExchange use the
// same index for point, regionBegin and regionEnd, so the order must agree everywhere. The kPoint
// ids are not consecutive, hence tables rather than a base id plus the axis.
constexpr int kPoint[3] = {18044, 18046, 18048};
constexpr int kBegin[3] = {18049, 18050, 18051};
constexpr int kEnd[3] = {18052, 18053, 18054};

std::vector<afxui::DialogControl> analysisControls() {
  std::vector<afxui::DialogControl> c = {
      {IDC_ACT_LABEL, Control::Text, "Active Threshold", 7, 9, 80, 8},
      {IDC_CUT_POS, Control::Edit, "", 90, 7, 50, 14, ES_AUTOHSCROLL},
      {IDC_SUP_LABEL, Control::Text, "Suppression Threshold", 150, 9, 80, 8},
      {IDC_CUT_NEG, Control::Edit, "", 233, 7, 50, 14, ES_AUTOHSCROLL},
      {IDC_APPLY, Control::PushButton, "Apply", 290, 7, 40, 14},
      {IDC_STATIC, Control::GroupBox, "Measure One Point of Interest (mm)", 7, 26, 330, 26},
      {IDC_STATIC, Control::GroupBox, "Measure One Region of Interest (mm)", 7, 56, 330, 44},
      {IDC_STATIC, Control::Text, "Begin", 12, 70, 20, 8},
      {IDC_STATIC, Control::Text, "End", 12, 86, 20, 8},
  };
  const char* const axes[3] = {"X", "Y", "Z"};
  for (int a = 0; a < 3; ++a) {
    // Columns start at x = 36, 96 and 156. Each edit box begins 10 further right and is 45 wide,
    // so the last one ends at 211, just left of the measure buttons at 216.
    const int x = 36 + 60 * a;
    c.push_back({IDC_STATIC, Control::Text, axes[a], x, 38, 8, 8});
    c.push_back({kPoint[a], Control::Edit, "", x + 10, 35, 45, 14, ES_AUTOHSCROLL});
    c.push_back({kBegin[a], Control::Edit, "", x + 10, 67, 45, 14, ES_AUTOHSCROLL});
    c.push_back({kEnd[a], Control::Edit, "", x + 10, 83, 45, 14, ES_AUTOHSCROLL});
  }
  const std::vector<afxui::DialogControl> rest = {
      {IDC_POINT_MEASURE, Control::PushButton, "Point Measure...", 216, 35, 58, 14},
      {IDC_MOUSE_VALUE, Control::PushButton, "Get Mouse Value", 277, 35, 58, 14},
      {IDC_ROI_MEASURE, Control::PushButton, "ROI Measure...", 216, 67, 58, 14},
      {IDC_SELECT_VALUE, Control::PushButton, "Get Select Value", 277, 67, 58, 14},
      {IDC_THRESHOLD, Control::CheckBox, "Threshold", 7, 106, 45, 10},
      {IDC_PRECISE, Control::CheckBox, "Precise", 55, 106, 40, 10},
      {srcimgdlg::IDC_COMPONENT, Control::DropDownList, "", 98, 104, 50, 80, WS_VSCROLL},
      {IDC_ALL_MEASURE, Control::PushButton, "All Measure", 152, 104, 45, 14},
      {IDC_EXPORT, Control::PushButton, "Export", 200, 104, 35, 14},
      {IDC_GET_DATA, Control::PushButton, "Get Data", 238, 104, 35, 14},
      {IDC_RESET, Control::PushButton, "Reset", 276, 104, 30, 14},
      {IDC_SAVE, Control::PushButton, "Save...", 309, 104, 30, 14},
      {IDC_RESULT, Control::RichEdit, "", 7, 122, 330, 110, ES_MULTILINE | ES_AUTOVSCROLL | WS_VSCROLL},
      {IDOK, Control::PushButton, "Exit", 297, 236, 40, 14},
  };
  c.insert(c.end(), rest.begin(), rest.end());
  return c;
}

// Built during static initialisation, so the template is registered under IDD before a dialog
// constructed at run time asks for it by that number.
const afxui::DialogTemplateRegistration registerAnalysis({
    .id = CDlgSrcImagAnalysis::IDD,
    .caption = "Analysis of Magnetic-Electrical Source Imaing ",
    .cx = 344,
    .cy = 256,
    .style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME,
    .controls = analysisControls(),
});

}  // namespace

IMPLEMENT_DYNAMIC(CDlgSrcImagAnalysis, CDialogEx)

BEGIN_MESSAGE_MAP(CDlgSrcImagAnalysis, CDialogEx)
  ON_BN_CLICKED(IDC_APPLY, &CDlgSrcImagAnalysis::onApply)
  ON_BN_CLICKED(IDC_GET_DATA, &CDlgSrcImagAnalysis::onGetData)
  ON_BN_CLICKED(IDC_RESET, &CDlgSrcImagAnalysis::onReset)
  ON_BN_CLICKED(IDC_SAVE, &CDlgSrcImagAnalysis::onSave)
  ON_BN_CLICKED(IDC_EXPORT, &CDlgSrcImagAnalysis::onExport)
  ON_BN_CLICKED(IDC_POINT_MEASURE, &CDlgSrcImagAnalysis::onPointMeasure)
  ON_BN_CLICKED(IDC_MOUSE_VALUE, &CDlgSrcImagAnalysis::onMouseValue)
  ON_BN_CLICKED(IDC_ROI_MEASURE, &CDlgSrcImagAnalysis::onRegionMeasure)
  ON_BN_CLICKED(IDC_SELECT_VALUE, &CDlgSrcImagAnalysis::onSelectValue)
  ON_BN_CLICKED(IDC_ALL_MEASURE, &CDlgSrcImagAnalysis::onAllMeasure)
  ON_CBN_SELCHANGE(srcimgdlg::IDC_COMPONENT, &CDlgSrcImagAnalysis::onSelchangeComponent)
  ON_WM_SIZE()
END_MESSAGE_MAP()

CDlgSrcImagAnalysis::CDlgSrcImagAnalysis() : CDialogEx(IDD, nullptr) {}

// The window goes while componentBox and resultEdit still exist; members are destroyed only after
// this body has run.
CDlgSrcImagAnalysis::~CDlgSrcImagAnalysis() { DestroyWindow(); }

// Runs in both directions: UpdateData(TRUE) copies the controls into the members,
// UpdateData(FALSE) copies the members back. The button handlers bracket their work with these two
// calls, so a member changed in between shows up without touching its control, and typed values
// survive.
void CDlgSrcImagAnalysis::DoDataExchange(CDataExchange* pDX) {
  CDialogEx::DoDataExchange(pDX);
  DDX_Control(pDX, srcimgdlg::IDC_COMPONENT, componentBox);
  DDX_Control(pDX, IDC_RESULT, resultEdit);
  DDX_Text(pDX, IDC_CUT_POS, cutPositive);
  DDX_Text(pDX, IDC_CUT_NEG, cutNegative);
  // Labels are only written out, never read. While they are empty the template captions stay,
  // until loadStep formats the ranges of an image.
  if (!pDX->m_bSaveAndValidate) {
    if (!activationLabel.IsEmpty()) SetDlgItemText(IDC_ACT_LABEL, activationLabel);
    if (!suppressionLabel.IsEmpty()) SetDlgItemText(IDC_SUP_LABEL, suppressionLabel);
  }
  for (int a = 0; a < 3; ++a) {
    DDX_Text(pDX, kPoint[a], point[a]);
    DDX_Text(pDX, kBegin[a], regionBegin[a]);
    DDX_Text(pDX, kEnd[a], regionEnd[a]);
  }
  DDX_Check(pDX, IDC_THRESHOLD, useThreshold);
  DDX_Check(pDX, IDC_PRECISE, precise);
  DDX_Text(pDX, IDC_RESULT, result);
}

// The base call comes first because its data exchange attaches componentBox, which loadStep then
// fills.
BOOL CDlgSrcImagAnalysis::OnInitDialog() {
  CDialogEx::OnInitDialog();
  SetIcon(afxui::loadIcon(srcimgdlg::IDI_SRCIMG), TRUE);
  loadStep();
  return TRUE;
}

// Ends the dialog directly, without the base class's UpdateData(TRUE), so the Exit button works
// even when an edit box holds text that is not a number.
void CDlgSrcImagAnalysis::OnOK() { EndDialog(IDOK); }

// Null, or a facade other than the one held, changes nothing. The image pointer goes together with
// the facade, since liveImage can check it only by asking that facade.
void CDlgSrcImagAnalysis::forgetFacade(const CFaceVolumSourceImageqv* ending) {
  if (!ending || facade != ending) return;
  facade = nullptr;
  image = nullptr;
  viewer = nullptr;
}

// The image pointer is a cache that may outlive its image, so handlers fetch it through here
// before use. An image the facade still holds is kept even if another has become current;
// loadStep, by contrast, always moves to the current one. The result can be null, and callers test
// for it.
CVolumSourcImagqv* CDlgSrcImagAnalysis::liveImage() {
  if (!facade) return image = nullptr;
  if (!facade->holdsImage(image)) image = facade->totalSamFiles > 0 ? facade->currentImage() : nullptr;
  return image;
}

// Overwrites the cut members with the image's own values, so typed cuts must be stored in the
// image before this is called, as onApply does. Without an image only the title changes: fields,
// list and result text stay as they were, and no UpdateData takes place.
int CDlgSrcImagAnalysis::loadStep() {
  if (facade) image = facade->totalSamFiles > 0 ? facade->currentImage() : nullptr;
  if (!facade || !image) {
    if (!facade) image = nullptr;  // an image without its facade cannot be trusted
    SetWindowText("Source Imaging Analysis:No Source Imaging face");
    return 0;
  }
  activationLabel.Format("Activation (0-%.4f)", image->compMax[0]);
  suppressionLabel.Format("Suppression(0-%.4f)", image->compMin[0]);
  cutPositive = image->cutPos[0];
  cutNegative = image->cutNeg[0];
  componentBox.ResetContent();
  // Clamped as long long before narrowing to int, which bounds the list at 65536 entries. A value
  // of 3 gives "Voxel 1" to "Voxel 3", chosen by the zero-based indexes 0 to 2.
  const int values = static_cast<int>(std::clamp<long long>(image->ptsPerVoxel, 0, 1 << 16));
  for (int i = 1; i <= values; ++i) {
    CString entry;
    entry.Format("Voxel %d", i);
    componentBox.AddString(entry);
  }
  // Keeps the earlier choice where the new image allows it: index 5 with 3 values becomes 2. The
  // inner max keeps the upper bound at 0 for an empty list, as std::clamp needs a bound not below
  // the lower one.
  component = std::clamp(component, 0, std::max(values - 1, 0));
  componentBox.SetCurSel(component);
  SetWindowText(CString("Sour Imaging Analysis-") + image->samName);
  UpdateData(FALSE);
  return 1;
}

// Usable before the window exists: the text then waits in result and reaches the control with the
// first data exchange.
void CDlgSrcImagAnalysis::appendResult(const CString& text) {
  result += text;
  if (resultEdit.GetSafeHwnd()) resultEdit.SetWindowText(result);
}

void CDlgSrcImagAnalysis::onApply() {
  UpdateData(TRUE);
  if (CVolumSourcImagqv* current = liveImage()) {
    current->cutPos[0] = cutPositive;
    current->cutNeg[0] = cutNegative;
    if (viewer && viewer->GetSafeHwnd()) viewer->Invalidate(FALSE);
  }
  loadStep();
}

// Replaces the result text, where the measuring handlers append to it. UpdateData(FALSE) is needed
// before loadStep, which does not write the controls when there is no image.
void CDlgSrcImagAnalysis::onGetData() {
  UpdateData(TRUE);
  if (CVolumSourcImagqv* current = liveImage()) result = current->getItem01AnalyzeInfo();
  UpdateData(FALSE);
  loadStep();
}

// Reading the controls first preserves the typed numbers, so that writing everything back clears
// just the result text.
void CDlgSrcImagAnalysis::onReset() {
  UpdateData(TRUE);
  result.Empty();
  UpdateData(FALSE);
}

void CDlgSrcImagAnalysis::onPointMeasure() {
  UpdateData(TRUE);
  if (CVolumSourcImagqv* current = liveImage())
    result += current->getPointItmMMMRx(point);
  UpdateData(FALSE);
}

// Works on the members alone; the caller reads the controls before and writes them after. Bounds
// go out as begin and end pairs per axis, in the order typed, without sorting.
void CDlgSrcImagAnalysis::measureRegion() {
  CVolumSourcImagqv* current = liveImage();
  if (!current) return;
  const double bounds[6] = {regionBegin[0], regionEnd[0], regionBegin[1], regionEnd[1], regionBegin[2], regionEnd[2]};
  const double* b = bounds;
  result += useThreshold != 0 ? current->getRegionCrntShresholdItemMMMR(b[0], b[1], b[2], b[3], b[4], b[5])
                              : current->getRegionItemMMMR(b[0], b[1], b[2], b[3], b[4], b[5]);
}

void CDlgSrcImagAnalysis::onRegionMeasure() {
  UpdateData(TRUE);
  measureRegion();
  UpdateData(FALSE);
}

void CDlgSrcImagAnalysis::onAllMeasure() {
  UpdateData(TRUE);
  if (CVolumSourcImagqv* current = liveImage())
    result += useThreshold ? current->getAllCrntShresholdItemMMMR() : current->getAllItemMMMR();
  UpdateData(FALSE);
}

void CDlgSrcImagAnalysis::onMouseValue() {
  UpdateData(TRUE);
  if (CVolumSourcImagqv* current = liveImage()) {
    result += current->mousePtMeasure;
    const double origin[3] = {current->originSphere.centreX, current->originSphere.centreY, current->originSphere.centreZ};
    const double step[3] = {current->stepX, current->stepY, current->stepZ};
    // Turns a voxel index into a position: index 10 with step 2.0 and origin -50 gives -30. The
    // result lands in the point fields, ready for Point Measure.
    for (int a = 0; a < 3; ++a) point[a] = static_cast<double>(current->mousePtVoxel[a]) * step[a] + origin[a];
  }
  UpdateData(FALSE);
}

void CDlgSrcImagAnalysis::onSelectValue() {
  UpdateData(TRUE);
  if (CVolumSourcImagqv* current = liveImage()) {
    if (current->select3D) {
      // The region members themselves are the arguments, so whatever the selector writes there is
      // what measureRegion uses and the edit boxes then show. Another UpdateData(TRUE) in between
      // would bring the typed bounds back.
      current->select3D->getSelect8Pts4Draw(regionBegin[0], regionEnd[0], regionBegin[1], regionEnd[1],
                                            regionBegin[2], regionEnd[2]);
      measureRegion();
    } else {
      result += "No 3D Selector!? \n";
    }
  }
  UpdateData(FALSE);
}

void CDlgSrcImagAnalysis::onExport() {
  UpdateData(TRUE);
  // The cuts passed are those in the edit boxes, so they count even if Apply was not pressed.
  if (CVolumSourcImagqv* current = liveImage())
    result += current->exportVolumeSrcData(useThreshold, cutPositive, cutNegative, precise);
  UpdateData(FALSE);
}

int CDlgSrcImagAnalysis::writeResultFile(const CString& path) const {
  // The text as the control keeps it, in UTF-16 code units.
  const std::u16string_view units(result.GetString(), static_cast<size_t>(result.GetLength()));
  // Counts UTF-16 units plus the final zero, so a surrogate pair counts as two. The text "AB"
  // gives 3, and a file of 8 + 2 * 3 = 14 bytes.
  const int64_t count = static_cast<int64_t>(units.size()) + 1;
  std::vector<BYTE> bytes;
  bytes.reserve(8 + 2 * static_cast<size_t>(count));
  // Lowest byte first, by shifting, so the layout does not depend on the machine's byte order: 300
  // is stored as 2C 01 and six zero bytes.
  for (int b = 0; b < 8; ++b) bytes.push_back(static_cast<BYTE>(static_cast<uint64_t>(count) >> (8 * b)));
  for (char16_t unit : units) {
    bytes.push_back(static_cast<BYTE>(unit & 0xFF));
    bytes.push_back(static_cast<BYTE>(unit >> 8));
  }
  bytes.push_back(0);
  bytes.push_back(0);
  // The buffer is complete before the file is opened. Success is recorded only after Commit; a
  // failed commit or a CException from Write leads to Abort, and a failed Open goes straight to
  // the message.
  CSaveFile file;
  bool written = false;
  if (file.Open(path)) {
    try {
      file.Write(bytes.data(), bytes.size());
      written = file.Commit() != FALSE;
    } catch (const CException&) {
      written = false;
    }
    if (!written) file.Abort();
  }
  if (!written) {
    AfxMessageBox(CString("Save analysis text error: ") + path);
    return 0;
  }
  return 1;
}

void CDlgSrcImagAnalysis::onSave() {
  UpdateData(TRUE);
  CFileDialog dialog(FALSE, CString(), CString(), OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                     CString("Text file (*.doc)|*.doc|All Files(*.*)|*.*||"));
  if (dialog.DoModal() == IDOK) {
    CString path = dialog.GetPathName();
    // "run" becomes "run.doc", while "run.txt" stays as it is. Both extensions receive the same
    // byte layout from writeResultFile, which reports its own failures, so its return value is not
    // needed here.
    if (path.Find(CString(".doc")) < 0 && path.Find(CString(".txt")) < 0) path += ".doc";
    writeResultFile(path);
  }
  UpdateData(FALSE);
}

void CDlgSrcImagAnalysis::onSelchangeComponent() {
  UpdateData(TRUE);
  const int selected = componentBox.GetCurSel();
  // A negative index means no selection, and a list with a single entry offers no choice. The
  // index is remembered in component so that loadStep can restore it.
  if (selected >= 0 && componentBox.GetCount() > 1) {
    component = selected;
    // Acts on the facade's current image rather than the cached one. The list may have been filled
    // from another image, hence the limit: entry 4 with 3 values per voxel selects 2.
    if (facade && facade->totalSamFiles > 0) {
      if (CVolumSourcImagqv* current = facade->currentImage())
        current->showComp[0] =
            selected >= current->ptsPerVoxel ? static_cast<int>(current->ptsPerVoxel - 1) : selected;
    }
  }
  UpdateData(FALSE);
}

// A size message can arrive before the first data exchange has attached resultEdit, so the helper
// may be handed a control without a window.
void CDlgSrcImagAnalysis::OnSize(UINT type, int cx, int cy) {
  CDialogEx::OnSize(type, cx, cy);
  srcimgdlg::fitToClient(*this, resultEdit, cx, cy);
}
