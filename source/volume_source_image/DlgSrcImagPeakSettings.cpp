// The peak settings dialog, the peak merge dialog and its peak list.
#include "source/volume_source_image/DlgSrcImagPeakSettings.h"

#include "source/volume_source_image/FaceVolumSourceImage.h"
#include "source/volume_source_image/SrcImagDlgCommon.h"
#include "source/volume_source_image/VolumSourcImag.h"
#include "ui/RichInfo.h"

#include "afxui/CommonDialogs.h"

#include <algorithm>
#include <cmath>

namespace {

using afxui::Control;
using srcimgdlg::IDC_COMPONENT;

// Moves peak search and merge settings between two dialogs and the images held by a facade, and
// lists the peaks found. In the first dialog UpdateData brings the controls into members,
// storeSettings copies them to the facade or the current image, and onComputePeaks then starts the
// search. In the second, refresh loads the merge settings of the current image and store writes
// them back. A selected list row leads back to its peak through the listID that writeRow left in
// the record. Both dialogs reach the images only through their facade pointer, so it must be set
// before they can load or store anything.
enum : int {
  IDC_MARK_PEAKS = 18012,
  IDC_UPDATE_INFO = 18013,
  IDC_ALL_IMAGES = 18030,
  IDC_ALL_SLICES = 18031,
  IDC_USE_THRESHOLD = 18032,
  IDC_THRESHOLD = 18037,
  IDC_COMPONENTS = 18038,
  IDC_INFO = 18039,
  IDC_SEPARATION = 18041,
  IDC_PEAKS = 18042,
  IDC_BOTH = 18063,
  IDC_ACTIVATION = 18064,
  IDC_SUPPRESSION = 18065,
  // Repeats the number of IDC_ALL_SLICES, as the next id repeats that of IDC_USE_THRESHOLD.
  // Control ids need to differ only within one dialog, and these belong to different templates.
  IDC_MERGE = 18031,
  IDC_MERGE_ALL = 18032,
  IDC_RADIUS = 18040,
  IDC_PEAK_LIST = 18062,
  IDC_APPLY_ALL = 18105,
  IDC_DYNAMIC = 18108,
  IDC_APPLY = 18112,
  IDC_ALL_INFO = 18141,
  IDC_KEY_INFO = 18142,
};

constexpr DWORD kModeless = WS_POPUP | WS_CAPTION | WS_SYSMENU;

// Filled in during static initialization, not by a call from the dialog. The order of the controls
// counts: the radio group runs from WS_GROUP on Activation to WS_GROUP on All Source File, and a
// button's place in it is the value of peakType.
const afxui::DialogTemplateRegistration registerPeakSettings({
    .id = CDlgSrcImagPeakSettings::IDD,
    .caption = "Mark peaks",
    .cx = 250,
    .cy = 176,
    .style = kModeless,
    .controls = {
        {IDC_STATIC, Control::Text, "Absolute Threshold (T)", 7, 10, 90, 8},
        {IDC_THRESHOLD, Control::Edit, "", 100, 7, 60, 14, ES_AUTOHSCROLL},
        {IDC_COMPONENT, Control::DropDownList, "", 166, 7, 77, 100, WS_VSCROLL},
        {IDC_STATIC, Control::Text, "Peak Distance (mm,>2xStep)", 7, 28, 90, 8},
        {IDC_SEPARATION, Control::Edit, "", 100, 25, 60, 14, ES_AUTOHSCROLL},
        {IDC_STATIC, Control::Text, "Total Peaks (1-12)", 7, 46, 90, 8},
        {IDC_PEAKS, Control::Edit, "", 100, 43, 60, 14, ES_AUTOHSCROLL},
        {IDC_STATIC, Control::Text, "Voxel components (All)", 7, 64, 90, 8},
        {IDC_COMPONENTS, Control::Edit, "", 100, 61, 60, 14, ES_READONLY},
        {IDC_ACTIVATION, Control::RadioButton, "Activation", 7, 82, 55, 10, WS_GROUP},
        {IDC_SUPPRESSION, Control::RadioButton, "Suppression", 65, 82, 60, 10},
        {IDC_BOTH, Control::RadioButton, "Both", 128, 82, 40, 10},
        {IDC_ALL_IMAGES, Control::CheckBox, "All Source File", 7, 98, 70, 10, WS_GROUP},
        {IDC_ALL_SLICES, Control::CheckBox, "All Time Slices", 80, 98, 70, 10},
        {IDC_USE_THRESHOLD, Control::CheckBox, "Threshold", 153, 98, 60, 10},
        {IDC_INFO, Control::Edit, "", 7, 114, 236, 30, ES_MULTILINE | ES_READONLY},
        {IDC_MARK_PEAKS, Control::DefPushButton, "Mark Peaks", 7, 152, 60, 16},
        {IDC_UPDATE_INFO, Control::PushButton, "Update Info", 73, 152, 60, 16},
        {IDOK, Control::PushButton, "Exit", 183, 152, 60, 16},
    }});

// WS_THICKFRAME lets the user resize this window, which OnSize follows by refitting the list.
// LVS_SHOWSELALWAYS keeps the selected peak visible while another control has the focus.
const afxui::DialogTemplateRegistration registerPeakAnalyze({
    .id = CDlgSrcImagPeakAnalyze::IDD,
    .caption = "Merge Settings",
    .cx = 420,
    .cy = 220,
    .style = kModeless | WS_THICKFRAME,
    .controls = {
        {IDC_DYNAMIC, Control::CheckBox, "Show Peak Dynamically...", 7, 9, 95, 10},
        {IDC_MERGE, Control::CheckBox, "Merge Peaks", 105, 9, 55, 10},
        {IDC_MERGE_ALL, Control::CheckBox, "All Peaks", 163, 9, 45, 10},
        {IDC_STATIC, Control::Text, "Merging Range", 211, 10, 50, 8},
        {IDC_RADIUS, Control::Edit, "", 263, 7, 40, 14, ES_AUTOHSCROLL},
        {IDC_APPLY_ALL, Control::CheckBox, "Apply All", 307, 9, 45, 10},
        {IDC_COMPONENT, Control::DropDownList, "", 7, 26, 70, 100, WS_VSCROLL},
        {IDC_APPLY, Control::PushButton, "Apply", 81, 25, 40, 14},
        {IDC_ALL_INFO, Control::PushButton, "Show All Info...", 125, 25, 65, 14},
        {IDC_KEY_INFO, Control::PushButton, "Show Key Info...", 194, 25, 65, 14},
        {IDOK, Control::PushButton, "Exit", 373, 25, 40, 14},
        {IDC_PEAK_LIST, Control::ListView, "", 7, 44, 406, 169, LVS_REPORT | LVS_SHOWSELALWAYS | WS_BORDER},
    }});

// A threshold of component 0 from the image's range, by the peak type of its package.
void recomputeThreshold(CVolumSourcImagqv& image) {
  // With compMax 24 and compMin -12, type 0 gives 24/12 = 2, type 1 gives 12/12 = 1 and type 2
  // gives 36/12 = 3.
  switch (image.peaks.peakType) {
    case 0: image.absThreshold[0] = std::fabs(image.compMax[0]) / 12; break;
    case 1: image.absThreshold[0] = std::fabs(image.compMin[0]) / 12; break;
    case 2: image.absThreshold[0] = (image.compMax[0] - image.compMin[0]) / 12; break;
    // Any other type, such as the -1 of a dialog without a choice, keeps the threshold already
    // stored.
    default: break;
  }
}

CString format(const char* f, double v) {
  CString text;
  text.Format(f, v);
  return text;
}

// Callers cast int64_t to long long for this overload: where int64_t is plain long, the call would
// be ambiguous between the two overloads.
CString format(const char* f, long long v) {
  CString text;
  text.Format(f, v);
  return text;
}

}  // namespace

// ---- Peak settings ----

IMPLEMENT_DYNAMIC(CDlgSrcImagPeakSettings, CDialogEx)

BEGIN_MESSAGE_MAP(CDlgSrcImagPeakSettings, CDialogEx)
  ON_BN_CLICKED(IDC_MARK_PEAKS, &CDlgSrcImagPeakSettings::onComputePeaks)
  ON_BN_CLICKED(IDC_ACTIVATION, &CDlgSrcImagPeakSettings::onPeakType)
  ON_BN_CLICKED(IDC_SUPPRESSION, &CDlgSrcImagPeakSettings::onPeakType)
  ON_BN_CLICKED(IDC_BOTH, &CDlgSrcImagPeakSettings::onPeakType)
  ON_BN_CLICKED(IDC_UPDATE_INFO, &CDlgSrcImagPeakSettings::onUpdateInfo)
  ON_CBN_SELCHANGE(IDC_COMPONENT, &CDlgSrcImagPeakSettings::onSelchangeComponent)
END_MESSAGE_MAP()

CDlgSrcImagPeakSettings::CDlgSrcImagPeakSettings() : CDialogEx(IDD, nullptr) {}

// Destroys the window while componentBox still exists; by the time the base destructor runs, the
// members of this class are gone.
CDlgSrcImagPeakSettings::~CDlgSrcImagPeakSettings() { DestroyWindow(); }

// Serves both directions of UpdateData. When reading, the exchange stops at the first field that
// fails, so members listed after it keep their former values.
void CDlgSrcImagPeakSettings::DoDataExchange(CDataExchange* pDX) {
  CDialogEx::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_COMPONENT, componentBox);
  DDX_Text(pDX, IDC_THRESHOLD, threshold);
  DDX_Text(pDX, IDC_SEPARATION, separation);
  DDX_Check(pDX, IDC_ALL_IMAGES, allImages);
  // Names the first button of the group and yields the position: 0 Activation, 1 Suppression, 2
  // Both, or -1 for none. recomputeThreshold switches on the same numbers.
  DDX_Radio(pDX, IDC_ACTIVATION, peakType);
  DDX_Text(pDX, IDC_PEAKS, peaksPerComponent);
  DDX_Check(pDX, IDC_ALL_SLICES, allSlices);
  DDX_Check(pDX, IDC_USE_THRESHOLD, useThreshold);
  DDX_Text(pDX, IDC_COMPONENTS, components);
  // 0 stands for "no image" and is not a value the user gave.
  if (components != 0) DDV_MinMaxInt(pDX, components, 1, 21);
  DDX_Text(pDX, IDC_INFO, info);
}

// The base call binds componentBox through DoDataExchange, so the box can be filled only after it.
// The 21 entries match the initial size of thresholds.
BOOL CDlgSrcImagPeakSettings::OnInitDialog() {
  CDialogEx::OnInitDialog();
  SetIcon(afxui::loadIcon(srcimgdlg::IDI_SRCIMG), TRUE);
  componentBox.ResetContent();
  for (int i = 1; i <= 21; ++i) {
    CString entry;
    entry.Format("Voxel %d", i);
    componentBox.AddString(entry);
  }
  // The threshold edit always belongs to a component.
  componentBox.SetCurSel(0);
  loadSettings();
  return TRUE;
}

// Does not call the base OnOK, which would read the controls first. Exit therefore stores nothing,
// and a malformed field cannot keep the dialog open.
void CDlgSrcImagPeakSettings::OnOK() { EndDialog(IDOK); }

// Takes the values from the facade when its all-image flag is set, else from the current image.
// Without a facade the members go to the controls as they are.
void CDlgSrcImagPeakSettings::loadSettings() {
  if (facade) {
    image = facade->totalSamFiles > 0 ? facade->currentImage() : nullptr;
    if (!image) info = "No data";
    if (image) {
      CString name;
      if (facade->peaksOnAllImages) {
        allImages = facade->peaksOnAllImages;
        threshold = facade->getAbsolutThreshodT(1, true);
        peakType = facade->peakType;
        name = facade->faceName;
      } else {
        // Replaces the stored threshold at each load, so it follows the image's present range and
        // peak type instead of keeping an earlier value.
        recomputeThreshold(*image);
        threshold = image->absThreshold[0];
        peakType = image->peaks.peakType;
        name = image->samName;
      }
      // Starts just above the twice-the-step minimum named in the dialog's label: a step of 5
      // gives 10.5. A value typed before is replaced.
      separation = 2.1 * image->stepX;
      info.Format("Name:%s Step X:%f Y:%f Z:%f", name, image->stepX,
                  image->stepY, image->stepZ);
      components = static_cast<int>(image->ptsPerVoxel);
    }
  }
  UpdateData(FALSE);
}

int CDlgSrcImagPeakSettings::storeSettings() {
  // A field that does not read has said so; the values read before it and the others are stored.
  UpdateData(TRUE);
  // Negative when nothing is selected; the threshold then belongs to no component and is not
  // filed.
  const int selected = componentBox.GetCurSel();
  if (selected >= 0) {
    // Selecting index 24 with 21 slots grows the vector to 25; the slots between get 0.001 until a
    // value is stored for them.
    if (static_cast<size_t>(selected) >= thresholds.size()) thresholds.resize(static_cast<size_t>(selected) + 1, 0.001);
    thresholds[static_cast<size_t>(selected)] = threshold;
  }
  if (facade) {
    image = facade->totalSamFiles > 0 ? facade->currentImage() : nullptr;
    // The scope decides where separation and type go: with All Source File only the facade
    // receives them, and the images' own packages stay unchanged.
    if (allImages) {
      facade->minSeparation = separation;
      facade->peakType = peakType;
    } else if (image) {
      image->peaks.separation = separation;
      image->peaks.peakType = peakType;
    }
    // loadSettings reads this flag to choose its source, so it must be stored before the next
    // load.
    facade->peaksOnAllImages = allImages;
  }
  UpdateData(FALSE);
  return 1;
}

void CDlgSrcImagPeakSettings::onComputePeaks() {
  CWaitCursor wait;
  // The search takes its arguments from the members, so the controls are read and filed first.
  storeSettings();
  if (!facade) return;
  // The search reads one threshold per value of a voxel of every image it visits.
  size_t needed = thresholds.size();
  // Looks at each loaded image whatever the scope, and stays within the fixed samFiles array even
  // if the total is larger.
  for (int i = 0; i < facade->totalSamFiles && i < CFaceVolumSourceImage::kMaxImages; ++i) {
    const CVolumSourcImagqv* each = facade->samFiles[i];
    if (each && each->ptsPerVoxel > 0) needed = std::max(needed, static_cast<size_t>(each->ptsPerVoxel));
  }
  // needed starts at the present size, so this can only grow: 21 slots and an image with 30 values
  // per voxel add nine of 0.001. The call below passes a bare pointer without a length.
  thresholds.resize(needed, 0.001);
  facade->setSamPeaks(thresholds.data(), separation, peaksPerComponent, useThreshold, allSlices,
                         allImages);
}

// Storing must come first: loadSettings takes the type from the facade or image and would
// otherwise put the old button back. For a single image the load then derives the threshold for
// the new type.
void CDlgSrcImagPeakSettings::onPeakType() {
  storeSettings();
  loadSettings();
}

// Loads without storing, so edits not yet stored are overwritten in the controls.
void CDlgSrcImagPeakSettings::onUpdateInfo() { loadSettings(); }

// The read keeps edits in the other fields from being lost when the controls are rewritten. The
// threshold just read is then replaced by the slot of the newly chosen component.
void CDlgSrcImagPeakSettings::onSelchangeComponent() {
  UpdateData(TRUE);
  const int selected = componentBox.GetCurSel();
  if (selected >= 0 && componentBox.GetCount() > 1 && selected <= 20 &&
      static_cast<size_t>(selected) < thresholds.size())
    threshold = thresholds[static_cast<size_t>(selected)];
  UpdateData(FALSE);
}

// ---- Peak list ----

IMPLEMENT_DYNAMIC(CListPeak4Merge, CListCtrl)

int CListPeak4Merge::fillPeaks() {
  // Cleared before the checks, so a missing image or an empty package leaves an empty list and not
  // the rows of an earlier one.
  DeleteAllItems();
  if (!facade || facade->totalSamFiles <= 0) return 0;
  CVolumSourcImagqv* image = facade->currentImage();
  if (!image || image->peaks.itemTotal <= 0 || image->peaks.peakTotal <= 0) return 0;
  int row = 0;
  for (int64_t j = 0; j < image->peaks.itemTotal; ++j)
    for (int64_t k = 0; k < image->peaks.peakTotal; ++k) writeRow(image, j, k, row++);
  return 1;
}

int CListPeak4Merge::writeRow(CVolumSourcImagqv* image, int64_t j, int64_t k, int row) {
  if (!image) return 0;
  CSrcPeakPkgqv& peaks = image->peaks;
  // Besides sparing useless work, this keeps the upper bound of the clamp below at 0 or more;
  // std::clamp with an upper bound under the lower one is undefined.
  if (peaks.records.empty() || peaks.itemTotal <= 0 || peaks.peakTotal <= 0) return 0;
  // The current indexes may be out of range themselves, so the clamping comes after this
  // substitution.
  if (j == -1) j = peaks.itemCurrent;
  if (k == -1) k = peaks.peakCurrent;
  // The record arrays may hold fewer than the totals say: stay inside what is there.
  j = std::clamp<int64_t>(j, 0, std::min<int64_t>(peaks.itemTotal, static_cast<int64_t>(peaks.records.size())) - 1);
  std::vector<SAM_PEAK>& list = peaks.records[static_cast<size_t>(j)];
  if (list.empty()) return 0;
  // With a peakTotal of 12 and 5 records present, k = 9 becomes 4.
  k = std::clamp<int64_t>(k, 0, std::min<int64_t>(peaks.peakTotal, static_cast<int64_t>(list.size())) - 1);
  SAM_PEAK& record = list[static_cast<size_t>(k)];
  const int item = InsertItem(row, format("%I64d", static_cast<long long>(j)));
  if (item < 0) return 0;
  // The index the control returned, not the requested row, links the record to its line.
  // onPeakChanged searches for it, so sorting the list or removing single rows would break the
  // match.
  record.listID = item;
  // The cells fill columns 1 to 8 after the component index in column 0; their order must agree
  // with kColumns in OnInitDialog.
  const CString cells[] = {format("%I64d", static_cast<long long>(k)),
                           format("%f", static_cast<double>(record.gridX)),
                           format("%f", static_cast<double>(record.gridY)),
                           format("%f", static_cast<double>(record.gridZ)),
                           format("%f", record.value),
                           format("%f", record.latency),
                           record.name,
                           CString(record.flag ? "True" : "False")};
  for (int c = 0; c < 8; ++c)
    if (!SetItemText(item, c + 1, cells[c])) return 0;
  return 1;
}

// ---- Merge dialog ----

IMPLEMENT_DYNAMIC(CDlgSrcImagPeakAnalyze, CDialogEx)

BEGIN_MESSAGE_MAP(CDlgSrcImagPeakAnalyze, CDialogEx)
  ON_BN_CLICKED(IDC_MERGE, &CDlgSrcImagPeakAnalyze::onStoreAndRedraw)
  ON_BN_CLICKED(IDC_MERGE_ALL, &CDlgSrcImagPeakAnalyze::onStoreAndRedraw)
  ON_BN_CLICKED(IDC_APPLY_ALL, &CDlgSrcImagPeakAnalyze::onStoreAndRedraw)
  ON_BN_CLICKED(IDC_DYNAMIC, &CDlgSrcImagPeakAnalyze::onStoreAndRedraw)
  ON_BN_CLICKED(IDC_APPLY, &CDlgSrcImagPeakAnalyze::onStoreAndRedraw)
  ON_EN_CHANGE(IDC_RADIUS, &CDlgSrcImagPeakAnalyze::onRadiusChanged)
  ON_CBN_SELCHANGE(IDC_COMPONENT, &CDlgSrcImagPeakAnalyze::onSelchangeComponent)
  ON_BN_CLICKED(IDC_ALL_INFO, &CDlgSrcImagPeakAnalyze::onShowAllInfo)
  ON_BN_CLICKED(IDC_KEY_INFO, &CDlgSrcImagPeakAnalyze::onShowKeyInfo)
  ON_NOTIFY(LVN_ITEMCHANGED, IDC_PEAK_LIST, &CDlgSrcImagPeakAnalyze::onPeakChanged)
  ON_WM_SIZE()
END_MESSAGE_MAP()

CDlgSrcImagPeakAnalyze::CDlgSrcImagPeakAnalyze() : CDialogEx(IDD, nullptr) {}

CDlgSrcImagPeakAnalyze::~CDlgSrcImagPeakAnalyze() { DestroyWindow(); }

void CDlgSrcImagPeakAnalyze::DoDataExchange(CDataExchange* pDX) {
  CDialogEx::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_PEAK_LIST, peakList);
  DDX_Control(pDX, IDC_COMPONENT, componentBox);
  DDX_Check(pDX, IDC_DYNAMIC, showDynamic);
  DDX_Check(pDX, IDC_MERGE, mergePeaks);
  DDX_Check(pDX, IDC_MERGE_ALL, mergeAll);
  DDX_Text(pDX, IDC_RADIUS, mergeRadius);
  DDX_Check(pDX, IDC_APPLY_ALL, applyAll);
}

BOOL CDlgSrcImagPeakAnalyze::OnInitDialog() {
  CDialogEx::OnInitDialog();
  SetIcon(afxui::loadIcon(srcimgdlg::IDI_SRCIMG), TRUE);
  static const char* const kColumns[] = {"VxlID", "Peak", "X", "Y", "Z", "Value", "Latency", "Name", "Set"};
  // Needs the list bound by the base call above.
  for (int c = 0; c < 9; ++c) peakList.InsertColumn(c, kColumns[c], LVCFMT_LEFT, 90, c);
  // LVS_EX_TRACKSELECT selects a row when the pointer rests on it, so onPeakChanged can run
  // without a click.
  peakList.SetExtendedStyle(LVS_EX_FULLROWSELECT | LVS_EX_TWOCLICKACTIVATE | LVS_EX_TRACKSELECT);
  // Until this is set onRadiusChanged ignores the edit, so a notification during setup does not
  // read unfinished controls.
  m_ready = true;
  return TRUE;
}

void CDlgSrcImagPeakAnalyze::OnOK() { EndDialog(IDOK); }

// Brings the dialog in line with the current image. Without one only the title changes, and the
// merge members keep their last values.
void CDlgSrcImagPeakAnalyze::refresh() {
  if (facade) {
    CVolumSourcImagqv* image = facade->totalSamFiles > 0 ? facade->currentImage() : nullptr;
    if (!image) {
      title = "Peak Settings--No Source Imaging data";
    } else {
      mergePeaks = image->peaks.mergePeak;
      mergeAll = image->peaks.mergeAll;
      mergeRadius = image->peaks.mergeRadius;
      title.Format("Peak Settings--%s", image->samName);
      componentBox.ResetContent();
      // Bounded so the cast fits an int and a huge count cannot flood the box.
      const int n = static_cast<int>(std::clamp<int64_t>(image->ptsPerVoxel, 0, 1 << 16));
      for (int i = 1; i <= n; ++i) {
        CString entry;
        entry.Format("Voxel %d", i);
        componentBox.AddString(entry);
      }
      // Keeps the chosen component where the image has it: index 5 becomes 2 for an image with
      // three components, and 0 for one with none.
      shownComponent = std::clamp(shownComponent, 0, std::max(n - 1, 0));
      componentBox.SetCurSel(shownComponent);
    }
  }
  SetWindowText(title);
  UpdateData(FALSE);
}

void CDlgSrcImagPeakAnalyze::store() {
  UpdateData(TRUE);
  if (!facade) return;
  // The null check covers both a missing current image and empty slots of samFiles.
  auto copyInto = [this](CVolumSourcImagqv* image) {
    if (!image) return;
    image->peaks.mergePeak = mergePeaks;
    image->peaks.mergeAll = mergeAll;
    image->peaks.mergeRadius = mergeRadius;
  };
  if (!applyAll) {
    if (facade->totalSamFiles > 0) copyInto(facade->currentImage());
  } else {
    for (int i = 0; i < facade->totalSamFiles && i < CFaceVolumSourceImage::kMaxImages; ++i)
      copyInto(facade->samFiles[i]);
  }
}

void CDlgSrcImagPeakAnalyze::onStoreAndRedraw() {
  store();
  if (redraw) redraw(false);
}

// Only updates the member; the radius reaches an image with the next store, for example through
// Apply.
void CDlgSrcImagPeakAnalyze::onRadiusChanged() {
  if (m_ready) UpdateData(TRUE);
}

void CDlgSrcImagPeakAnalyze::onSelchangeComponent() {
  UpdateData(TRUE);
  const int selected = componentBox.GetCurSel();
  if (selected >= 0 && componentBox.GetCount() > 1) {
    shownComponent = selected;
    if (facade && facade->totalSamFiles > 0) {
      if (CVolumSourcImagqv* image = facade->currentImage()) {
        if (shownComponent > image->ptsPerVoxel - 1) shownComponent = static_cast<int>(image->ptsPerVoxel - 1);
        // onPeakChanged searches the peaks of this component only, so the choice here decides
        // which rows respond.
        image->peaks.itemCurrent = shownComponent;
      }
    }
    if (facade) {
      // The list has a facade pointer of its own; without it fillPeaks would clear the rows and
      // stop.
      peakList.facade = facade;
      peakList.fillPeaks();
    }
    store();
  }
  UpdateData(FALSE);
}

void CDlgSrcImagPeakAnalyze::showPeakInfo(bool all) {
  if (!facade || facade->totalSamFiles <= 0) return;
  CVolumSourcImagqv* image = facade->currentImage();
  if (!image) return;
  const CString text = all ? image->peaks.getPeakInfoAll() : image->peaks.getPeakInfoKey();
  srcimgdlg::resultInfo().showRichInfo02(text, image->samName);
}

void CDlgSrcImagPeakAnalyze::onShowAllInfo() { showPeakInfo(true); }

void CDlgSrcImagPeakAnalyze::onShowKeyInfo() { showPeakInfo(false); }

void CDlgSrcImagPeakAnalyze::onPeakChanged(NMHDR* header, LRESULT* result) {
  *result = 0;
  const auto* change = reinterpret_cast<const NMLISTVIEW*>(header);
  // Every changed row is looked up, also one that loses its selection: the list reports it
  // before the row that gains it, so a click ends on the clicked peak.
  if (!showDynamic || !facade || !peakSelected) return;
  CVolumSourcImagqv* image = facade->totalSamFiles > 0 ? facade->currentImage() : nullptr;
  if (!image) return;
  CSrcPeakPkgqv& peaks = image->peaks;
  // No records: the totals are set to zero to agree with that, and the receiver is told peak 0.
  if (peaks.records.empty()) {
    peaks.itemTotal = 0;
    peaks.peakTotal = 0;
    peakSelected(0);
    return;
  }
  if (peaks.itemCurrent < 0 || peaks.itemCurrent >= static_cast<int64_t>(peaks.records.size())) return;
  // With two components of three peaks each, rows 0 to 2 belong to component 0 and rows 3 to 5 to
  // component 1. If itemCurrent is 1, row 4 gives k = 1, while row 2 matches nothing and changes
  // nothing.
  const std::vector<SAM_PEAK>& list = peaks.records[static_cast<size_t>(peaks.itemCurrent)];
  const int64_t count = std::min<int64_t>(peaks.peakTotal, static_cast<int64_t>(list.size()));
  for (int64_t k = 0; k < count; ++k) {
    if (list[static_cast<size_t>(k)].listID == change->iItem) {
      // Set before the callback, so code reached from it already finds the new current peak.
      peaks.peakCurrent = k;
      peakSelected(static_cast<int>(k));
      return;
    }
  }
}

// WM_SIZE can arrive while the dialog is still being created, before DoDataExchange has bound
// peakList to its control.
void CDlgSrcImagPeakAnalyze::OnSize(UINT type, int cx, int cy) {
  CDialogEx::OnSize(type, cx, cy);
  srcimgdlg::fitToClient(*this, peakList, cx, cy);
}
