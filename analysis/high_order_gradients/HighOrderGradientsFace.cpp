// The high-order gradient dialog and its facade.
#include "analysis/high_order_gradients/HighOrderGradientsFace.h"

#include "afx/MessageBox.h"
#include "core/sensors/magnetic/MEGSensor.h"
#include "dataset/channel/MDChannelqv.h"
#include "dataset/coefficients/CoefficientData.h"
#include "dataset/coefficients/CoefficientManager.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/recordinfo/MEGRecordInfoqvPro.h"

#include <new>

namespace {

using afxui::Control;
using D = CDlgHighOrderGradient;

// WS_GROUP on the first radio button and again on the check box after the fourth makes the four
// buttons one group. Their sequence matters: the position in the group, 0 to 3, is used directly
// as the gradient order, so a button added or moved here changes which order is applied.
const afxui::DialogTemplateRegistration registerGradient({
    .id = D::IDD,
    .caption = "High Order Gradient--Noise Reduction",
    .cx = 300,
    .cy = 230,
    .fontName = "MS Shell Dlg",
    .fontSize = 8,
    .style = DS_SHELLFONT | WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME,
    .controls = {
        {IDC_STATIC, Control::GroupBox, "Gradient", 7, 4, 120, 66},
        {D::IDC_ORDER0, Control::RadioButton, "No Gradient", 13, 16, 100, 10, WS_GROUP},
        {D::IDC_ORDER1, Control::RadioButton, "1st Gradient", 13, 28, 100, 10},
        {D::IDC_ORDER2, Control::RadioButton, "2nd Gradient", 13, 40, 100, 10},
        {D::IDC_ORDER3, Control::RadioButton, "3rd Gradient", 13, 52, 100, 10},
        {D::IDC_REAL, Control::CheckBox, "Real Coefficients", 134, 8, 80, 10, WS_GROUP},
        {D::IDC_ADAPTIVE, Control::CheckBox, "Adaptive Balance", 134, 22, 80, 10},
        {IDC_STATIC, Control::Text, "Present order", 134, 38, 50, 8},
        {D::IDC_PRESENT_ORDER, Control::Edit, "", 186, 36, 30, 13, ES_AUTOHSCROLL | ES_READONLY},
        {D::IDC_APPLY, Control::PushButton, "Apply", 186, 54, 50, 14},
        {IDC_STATIC, Control::Text, "Sensor", 7, 78, 30, 8},
        {D::IDC_SENSORS, Control::DropDownList, "", 40, 76, 100, 120, WS_VSCROLL},
        {IDC_STATIC, Control::Text, "Type", 146, 78, 20, 8},
        {D::IDC_TYPE, Control::Edit, "", 168, 76, 46, 13, ES_AUTOHSCROLL | ES_READONLY},
        {IDC_STATIC, Control::Text, "References", 7, 94, 40, 8},
        {D::IDC_REFERENCES, Control::Edit, "", 50, 92, 30, 13, ES_AUTOHSCROLL | ES_READONLY},
        {IDC_STATIC, Control::Text, "Records", 86, 94, 30, 8},
        {D::IDC_RECORDS, Control::Edit, "", 118, 92, 30, 13, ES_AUTOHSCROLL | ES_READONLY},
        {D::IDC_COEFFICIENTS, Control::ListView, "", 7, 110, 286, 96, LVS_REPORT},
        {IDOK, Control::DefPushButton, "OK", 243, 210, 50, 14},
    }});

}  // namespace

IMPLEMENT_DYNAMIC(CListCoefficientsDataqv, CListCtrl)
BEGIN_MESSAGE_MAP(CListCoefficientsDataqv, CListCtrl)
END_MESSAGE_MAP()

IMPLEMENT_DYNAMIC(CDlgHighOrderGradient, CDialog)

BEGIN_MESSAGE_MAP(CDlgHighOrderGradient, CDialog)
  ON_CBN_SELCHANGE(CDlgHighOrderGradient::IDC_SENSORS, &CDlgHighOrderGradient::OnSensorChange)
  ON_BN_CLICKED(CDlgHighOrderGradient::IDC_APPLY, &CDlgHighOrderGradient::OnApply)
  ON_BN_CLICKED(CDlgHighOrderGradient::IDC_ORDER0, &CDlgHighOrderGradient::OnApply)
  ON_BN_CLICKED(CDlgHighOrderGradient::IDC_ORDER1, &CDlgHighOrderGradient::OnApply)
  ON_BN_CLICKED(CDlgHighOrderGradient::IDC_ORDER2, &CDlgHighOrderGradient::OnApply)
  ON_BN_CLICKED(CDlgHighOrderGradient::IDC_ORDER3, &CDlgHighOrderGradient::OnApply)
  ON_WM_SIZE()
END_MESSAGE_MAP()

CDlgHighOrderGradient::CDlgHighOrderGradient(CWnd* parent) : CDialog(IDD, parent) {}

// The window is destroyed here, while the list and combo box members attached to its controls
// still exist; the base destructor runs only after they are gone.
CDlgHighOrderGradient::~CDlgHighOrderGradient() { DestroyWindow(); }

void CDlgHighOrderGradient::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_SENSORS, sensorList);
  DDX_Control(pDX, IDC_COEFFICIENTS, coefficientList);
  DDX_Text(pDX, IDC_TYPE, coefficientType);
  DDX_Text(pDX, IDC_REFERENCES, referenceCount);
  DDX_Text(pDX, IDC_RECORDS, recordCount);
  // The value is the zero-based position in the group: "3rd Gradient" gives 3, which applyOrder
  // hands on unchanged.
  DDX_Radio(pDX, IDC_ORDER0, orderChoice);
  DDX_Text(pDX, IDC_PRESENT_ORDER, presentOrder);
  DDX_Check(pDX, IDC_REAL, realCoefficients);
  DDX_Check(pDX, IDC_ADAPTIVE, adaptiveBalance);
}

BOOL CDlgHighOrderGradient::OnInitDialog() {
  // The base call comes first because it runs the data exchange that attaches coefficientList to
  // its control; the columns need that window.
  CDialog::OnInitDialog();
  // The first column holds the reference names, the second the coefficients.
  coefficientList.InsertColumn(0, "Channel Name", LVCFMT_LEFT, 120);
  coefficientList.InsertColumn(1, "Coefficients", LVCFMT_LEFT, 120);
  coefficientList.SetExtendedStyle(LVS_EX_ONECLICKACTIVATE | LVS_EX_FULLROWSELECT | LVS_EX_TRACKSELECT |
                                   LVS_EX_GRIDLINES);
  return TRUE;
}

// Lists all kSlotCount slots, not just the m_nCoef in use, so there can be more rows than the
// References field counts. A null record leaves the list empty.
void CDlgHighOrderGradient::fillCoefficients(const CCoefficientData* record) {
  coefficientList.DeleteAllItems();
  if (!record) return;
  for (int j = 0; j < CCoefficientData::kSlotCount; ++j) {
    const int row = coefficientList.InsertItem(j, record->m_refName[j]);
    CString value;
    value.Format("%f", record->m_coef[j]);
    coefficientList.SetItemText(row, 1, value);
  }
}

// Loads the record at index into the members and the coefficient list. The other fields reach the
// screen only when the caller runs UpdateData(FALSE) afterwards. An index outside the records
// changes nothing.
void CDlgHighOrderGradient::showRecord(int index, bool withOrder) {
  if (!dataset) return;
  CCoefficientManagerqv* manager = dataset->getMEGRecordInfoqv()->getSensorCoefficientqv();
  CPtrArray* records = manager->getCoefficientsData();
  if (index < 0 || index >= records->GetSize()) return;
  const auto* record = static_cast<const CCoefficientData*>(records->GetAt(index));
  if (!record) return;
  coefficientType = CCoefficientData::coefficientsType2Name(record->m_coefType);
  referenceCount = record->m_nCoef;
  fillCoefficients(record);
  const CString name = record->getCoefficientDataSensorName();
  // The order comes from the dataset's sensor, not from the record, so it tells what the dataset
  // reports for that sensor whichever record is shown.
  presentOrder = dataset->findSensorGradOrderNo(name, -1);
  if (CMDChannelqv* ch = dataset->findChannel4SensorName(name, -1))
    if (CMEGSensorqv* sensor = ch->getMEGSensorqv()) {
      realCoefficients = sensor->getRealIdealCoefMode() ? 1 : 0;
      adaptiveBalance = sensor->getAdaptiveBalance() ? 1 : 0;
    }
  // Only an order with a button of its own moves the choice: 2 selects "2nd Gradient", while a
  // value outside 0 to 3 leaves the selection as it was.
  if (withOrder && presentOrder >= 0 && presentOrder <= 3) orderChoice = presentOrder;
}

int CDlgHighOrderGradient::fillFromDataset() {
  if (!dataset) return 0;
  CCoefficientManagerqv* manager = dataset->getMEGRecordInfoqv()->getSensorCoefficientqv();
  CPtrArray* records = manager->getCoefficientsData();
  if (records->GetSize() <= 0) {
    AfxMessageBox("No Sensor Coefficients data!?");
    return 0;
  }
  sensorList.ResetContent();
  // A null record still adds an empty row, so that row i of the combo box stays record i;
  // OnSensorChange uses the row as the record index.
  for (INT_PTR i = 0; i < records->GetSize(); ++i) {
    const auto* record = static_cast<const CCoefficientData*>(records->GetAt(i));
    sensorList.AddString(record ? record->getCoefficientDataSensorName() : CString());
  }
  sensorList.SetCurSel(manager->m_currentIndex);
  recordCount = static_cast<int>(records->GetSize());
  // Without the order: filling the dialog leaves the user's radio choice alone, whereas picking a
  // sensor sets it to that sensor's present order.
  showRecord(manager->m_currentIndex, false);
  UpdateData(FALSE);
  return 1;
}

void CDlgHighOrderGradient::OnSensorChange() {
  if (!dataset) return;
  const int index = sensorList.GetCurSel();
  CCoefficientManagerqv* manager = dataset->getMEGRecordInfoqv()->getSensorCoefficientqv();
  if (index < 0) return;
  // Kept in the manager, so the next fillFromDataset selects the same sensor again.
  manager->m_currentIndex = index;
  showRecord(index, true);
  UpdateData(FALSE);
}

// Returns 0 without a dataset or when the claim is refused, otherwise the result of the dataset's
// own call. It reads the members, so UpdateData(TRUE) has to run before it.
int CDlgHighOrderGradient::applyOrder() {
  if (!dataset) return 0;
  // The samples change in place: not while another operation works on the dataset.
  if (!dataset->claimProcessing()) {
    AfxMessageBox("Data processing in progress.....");
    return 0;
  }
  const int done = dataset->setGradientNoiseReduction(orderChoice, realCoefficients != 0, adaptiveBalance != 0);
  // Gives back the claim taken above, whatever the result was.
  dataset->setProcessing(0);
  return done;
}

// Runs for the Apply button and for each order button, so choosing an order applies it at once.
// The two check boxes have no handler: a change there counts from the next such click.
void CDlgHighOrderGradient::OnApply() {
  CWaitCursor wait;
  UpdateData(TRUE);
  applyOrder();
  if (viewWnd) viewWnd->Invalidate(TRUE);
}

void CDlgHighOrderGradient::OnSize(UINT type, int cx, int cy) {
  CDialog::OnSize(type, cx, cy);
  // A size message can arrive during creation, before the list is attached.
  if (!coefficientList.GetSafeHwnd()) return;
  CRect r;
  coefficientList.GetWindowRect(&r);
  ScreenToClient(&r);
  // The top left corner stays and the list grows to 10 pixels from the right and bottom edges:
  // with a client area of 600 x 450 and the list at (14, 200) it becomes 576 x 240.
  coefficientList.MoveWindow(r.left, r.top, cx - 10 - r.left, cy - 10 - r.top);
  coefficientList.Invalidate();
}

// Makes the dialog on first use and reuses it afterwards. It is stored only once Create has
// succeeded, so a failed attempt is repeated on the next call. The result is 1 whenever the dialog
// is shown, even if there were no coefficients to fill in.
int CMEGHighOrderGradientsFaceqv::showHighOrderGradientDlg(CMEGDataqv* data, CWnd* view) {
  if (!dialog) {
    std::shared_ptr<CDlgHighOrderGradient> made(new (std::nothrow) CDlgHighOrderGradient(nullptr));
    if (!made || !made->Create(CDlgHighOrderGradient::IDD, nullptr)) return 0;
    dialog = made;
  }
  // Set on every call, so the one dialog follows the caller's dataset and view, and before
  // fillFromDataset, which reads the dataset. Both are plain pointers that later clicks use again,
  // so they must stay valid while the dialog can be used.
  dialog->dataset = data;
  dialog->viewWnd = view;
  dialog->ShowWindow(SW_SHOW);
  dialog->fillFromDataset();
  return 1;
}
