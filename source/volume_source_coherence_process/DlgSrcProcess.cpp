// The "Source Data Process" dialog: its template, the lists and the Average and Move Left
// commands.
#include "source/volume_source_coherence_process/DlgSrcProcess.h"

#include "source/volume_source_image/FaceVolumSourceImage.h"
#include "source/volume_source_image/VolumSourcImag.h"

#include <algorithm>
#include <new>
#include <vector>

namespace {

using C = CDlgSrcProcess;
using afxui::Control;

constexpr DWORD kList = LBS_OWNERDRAWVARIABLE | LBS_HASSTRINGS | LBS_EXTENDEDSEL | LBS_NOTIFY | WS_VSCROLL | WS_TABSTOP;

const afxui::DialogTemplateRegistration registerSrcProcess({
    .id = C::IDD,
    .caption = "Source Data Process",
    .cx = 318,
    .cy = 204,
    .fontName = "MS Shell Dlg",
    .fontSize = 8,
    .style = DS_SHELLFONT | WS_POPUP | WS_CAPTION | WS_SYSMENU,
    .controls = {
        {C::IDC_FIRST_LIST, Control::ListBox, "", 7, 7, 120, 82, kList},
        {C::IDC_SECOND_LIST, Control::ListBox, "", 7, 95, 120, 82, kList},
        {C::IDC_RESULT_LIST, Control::ListBox, "", 191, 7, 120, 170, kList},
        {IDC_STATIC, Control::GroupBox, "Operator", 133, 7, 52, 170},
        {C::IDC_AVERAGE, Control::PushButton, "Average", 138, 20, 42, 14, WS_TABSTOP},
        {C::IDC_MOVE_LEFT, Control::PushButton, "Move Left", 138, 40, 42, 14, WS_TABSTOP},
        // Buttons of the template that no command answers: kept, not shown.
        {C::IDC_MOVE_RIGHT, Control::PushButton, "Move Right", 138, 60, 42, 14, WS_TABSTOP, true},
        {C::IDC_MOVE_DOWN, Control::PushButton, "Move Down", 138, 80, 42, 14, WS_TABSTOP, true},
        {C::IDC_BUTTON2, Control::PushButton, "Button2", 138, 100, 42, 14, WS_TABSTOP, true},
        {C::IDC_MOVE_RIGHT2, Control::PushButton, "Move Right", 138, 120, 42, 14, WS_TABSTOP, true},
        {C::IDC_MOVE_LEFT2, Control::PushButton, "Move Left", 138, 140, 42, 14, WS_TABSTOP, true},
        {IDOK, Control::DefPushButton, "OK", 205, 183, 50, 14, WS_TABSTOP},
        {IDCANCEL, Control::PushButton, "Cancel", 261, 183, 50, 14, WS_TABSTOP},
    }});

constexpr COLORREF kGreen = 0x00FF00, kBlue = 0xFF0000, kRed = 0x0000FF;

// The selected rows of a list, in row order.
std::vector<int> selectedRows(const CListBox& list) {
  const int count = list.GetSelCount();
  std::vector<int> rows(static_cast<size_t>(std::max(count, 0)));
  if (count > 0) list.GetSelItems(count, rows.data());
  std::sort(rows.begin(), rows.end());
  return rows;
}

// The image a row names (its item data is the image's index in the set); null for a row
// without an image, such as "No SAM file".
CVolumSourcImagqv* imageOfRow(const CListBox& list, int row, CFaceVolumSourceImageqv* set) {
  if (set == nullptr) return nullptr;
  const int index = static_cast<int>(list.GetItemData(row));
  return set->checkSamFileInvalidateID(index) ? set->samFiles[index] : nullptr;
}

}  // namespace

IMPLEMENT_DYNAMIC(CDlgSrcProcess, CDialogEx)

BEGIN_MESSAGE_MAP(CDlgSrcProcess, CDialogEx)
  ON_BN_CLICKED(CDlgSrcProcess::IDC_AVERAGE, &CDlgSrcProcess::OnAverage)
  ON_BN_CLICKED(CDlgSrcProcess::IDC_MOVE_LEFT, &CDlgSrcProcess::OnMoveLeft)
END_MESSAGE_MAP()

CDlgSrcProcess::CDlgSrcProcess() : CDialogEx(IDD, nullptr) {}

CDlgSrcProcess::~CDlgSrcProcess() {
  // The window and its lists go before the sets they show.
  if (GetSafeHwnd() != nullptr) DestroyWindow();
}

void CDlgSrcProcess::DoDataExchange(CDataExchange* pDX) {
  CDialogEx::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_FIRST_LIST, firstList);
  DDX_Control(pDX, IDC_SECOND_LIST, secondList);
  DDX_Control(pDX, IDC_RESULT_LIST, resultList);
}

void CDlgSrcProcess::setSets(CFaceVolumSourceImageqv* first, CFaceVolumSourceImageqv* second) {
  firstSet = first;
  firstLife = first != nullptr ? first->lifeNotice() : std::weak_ptr<const void>();
  secondSet = second;
  secondLife = second != nullptr ? second->lifeNotice() : std::weak_ptr<const void>();
}

CFaceVolumSourceImageqv* CDlgSrcProcess::getFirstSet() const { return firstLife.expired() ? nullptr : firstSet; }

CFaceVolumSourceImageqv* CDlgSrcProcess::getSecondSet() const { return secondLife.expired() ? nullptr : secondSet; }

int CDlgSrcProcess::showOn(CFaceVolumSourceImageqv* first, CFaceVolumSourceImageqv* second) {
  if (GetSafeHwnd() == nullptr && !Create(IDD, nullptr)) return 0;
  setSets(first, second);
  ShowWindow(SW_SHOWNORMAL);
  refreshLists();
  SetForegroundWindow();
  return 1;
}

void CDlgSrcProcess::refreshLists() {
  if (GetSafeHwnd() == nullptr) return;
  firstList.textColour = kGreen;
  firstList.fillFromSet(getFirstSet());
  secondList.textColour = kBlue;
  secondList.fillFromSet(getSecondSet());
  resultList.textColour = kRed;
  resultList.fillFromSet(resultSet.get());
  firstList.Invalidate();
  secondList.Invalidate();
  resultList.Invalidate();
}

void CDlgSrcProcess::OnAverage() {
  CFaceVolumSourceImageqv* first = getFirstSet();
  CFaceVolumSourceImageqv* second = getSecondSet();
  const std::vector<int> firstRows = first ? selectedRows(firstList) : std::vector<int>();
  const std::vector<int> secondRows = second ? selectedRows(secondList) : std::vector<int>();
  if (firstRows.empty() && secondRows.empty()) {
    AfxMessageBox("Please make selection first!");
    return;
  }
  std::unique_ptr<CVolumSourcImagqv> average(new (std::nothrow) CVolumSourcImagqv);
  if (!average) {
    AfxMessageBox("Initializing CVolumSourcImagqv error!");
    return;
  }
  CString name("Average_");
  int used = 0;
  auto visit = [&](const CListBox& list, const std::vector<int>& rows, CFaceVolumSourceImageqv* set) {
    for (int row : rows) {
      const CVolumSourcImagqv* image = imageOfRow(list, row, set);
      if (image == nullptr || !image->checkData2show()) continue;
      if (used == 0) {
        *average = *image;
        if (average->timeVoxelData == nullptr) return false;  // the samples could not be copied
      } else {
        // A shorter image would be added to the first slices only: it is left out whole.
        if (image->sliceTotal < average->sliceTotal) {
          CString text;
          text.Format("The source image \"%s\" has fewer time slices than the average and is left out!",
                      image->getSamName());
          AfxMessageBox(text);
          continue;
        }
        if (!average->addVlmSrcSizeDiffer(image)) continue;
      }
      ++used;
      name.AppendFormat("A%d_", row);
    }
    return true;
  };
  if (!visit(firstList, firstRows, first) || !visit(secondList, secondRows, second)) {
    AfxMessageBox("Initializing CVolumSourcImagqv error!");
    return;
  }
  if (used == 0) {
    AfxMessageBox("The selected rows hold no source image with data to average!");
    return;
  }
  // The mean of the images used: their sum over their number.
  if (used > 1) average->operatorDivide(static_cast<double>(used));
  average->setSamName(name);
  if (!resultSet) {
    resultSet.reset(new (std::nothrow) CFaceVolumSourceImageqv);
    if (!resultSet) {
      AfxMessageBox("Initializing CFaceVolumSourceImageqv error!");
      return;
    }
  }
  // The set shows its own message when it is full; the image is dropped then.
  if (resultSet->addSam3Dqv(average.get(), false) > 0) average.release();
  refreshLists();
}

void CDlgSrcProcess::OnMoveLeft() {
  if (!resultSet) return;
  CFaceVolumSourceImageqv* first = getFirstSet();
  if (first == nullptr) {
    ownFirstSet.reset(new (std::nothrow) CFaceVolumSourceImageqv);
    if (!ownFirstSet) {
      AfxMessageBox("Initializing CFaceVolumSourceImageqv error!");
      return;
    }
    first = ownFirstSet.get();
    setSets(first, getSecondSet());
  }
  // Each image moves itself (no copy that could come out without samples): the first set
  // takes it and the result set gives up its slot.
  const int count = std::min(resultSet->getTotalSamFiles(), CFaceVolumSourceImageqv::kMaxImages);
  std::vector<bool> moved(static_cast<size_t>(std::max(count, 0)), false);
  for (int row : selectedRows(resultList)) {
    CVolumSourcImagqv* image = imageOfRow(resultList, row, resultSet.get());
    if (image == nullptr) continue;
    const int index = static_cast<int>(resultList.GetItemData(row));
    if (moved[index]) continue;
    if (first->addSam3Dqv(image, false) == 0) break;  // the first set is full: the rest stay
    moved[index] = true;
  }
  int kept = 0;
  for (int i = 0; i < count; ++i) {
    CVolumSourcImagqv* image = resultSet->samFiles[i];
    resultSet->samFiles[i] = nullptr;
    if (!moved[i]) resultSet->samFiles[kept++] = image;
  }
  resultSet->totalSamFiles = kept;
  if (kept == 0)
    resultSet->crntSamFileID = -1;
  else
    resultSet->clampCurrentSamFileID();
  refreshLists();
}
