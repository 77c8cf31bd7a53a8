/*
 * Builds the Butterworth, biquad and moving-average filter dialogs and moves values between their
 * controls, their member fields and the filter. refresh copies the filter's settings into the
 * fields and then into the controls; apply goes the other way and ends in handOver, which sends a
 * full request to the filter for its own thread to take up. The biquad dialog extends the
 * Butterworth one, while the moving-average dialog stands apart and keeps each cut-off frequency
 * and its window length in step as the user types. acqData and acqFilter must be set before
 * refresh or apply has any effect.
 */
#include "acquisition/me_acquisition_data_process/DlgAcqFilterSetting.h"

#include "acquisition/me_acquisition_data_process/AcqFilter.h"
#include "afx/MessageBox.h"
#include "afxui/Menu.h"
#include "core/tables/AcquisitionLists.h"
#include "dsp/filters/RtfBiquad.h"

#include <cmath>
#include <cstdlib>
#include <string>

namespace {

using C = CDlgAcqFilterButterworthSetting;

// A whole control text that reads as a finite number.
bool parseNumber(const CString& text, double& v) {
  const std::string s = text.toUtf8();
  char* end = nullptr;
  v = std::strtod(s.c_str(), &end);
  // The number must reach the end of the text: "12.5" and "1e3" pass, while "12 Hz", an empty text
  // and "inf" fail. On failure v may still have been written, so callers use it after a true
  // result.
  return !s.empty() && end && *end == '\0' && std::isfinite(v);
}

// Gives the frame without controls; the callers append their rows. A menu id of 0, the default,
// means no menu.
afxui::DialogTemplate filterTemplate(UINT id, const char* caption, int cx, int cy, UINT menu = 0) {
  return afxui::DialogTemplate{.id = id,
                               .caption = caption,
                               .cx = cx,
                               .cy = cy,
                               .style = DS_MODALFRAME | DS_SHELLFONT | WS_POPUP | WS_CAPTION | WS_SYSMENU,
                               .controls = {},
                               .menu = menu};
}

// The menus of the Butterworth and biquad dialogs.
constexpr UINT kMenuButterworth = 26001;
constexpr UINT kMenuBiquad = 26002;
const afxui::MenuTemplateRegistration registerButterworthMenu(
    {.id = kMenuButterworth,
     .items = {{0, "Filter", {{C::kIdApply, "Apply", {}}, {C::kIdCheckFilters, "Check Filters", {}}}}}});
// The three "Select Biquad" ids must stay consecutive, because OnCommand subtracts the first from
// the received id to get implementation 0, 1 or 2.
const afxui::MenuTemplateRegistration registerBiquadMenu(
    {.id = kMenuBiquad,
     .items = {{0,
                "Filter",
                {{C::kIdApply, "Apply", {}},
                 {C::kIdCheckFilters, "Check Filters", {}},
                 {CDlgAcqFilterBiquadSetting::kIdBiquadOne, "Select Biquad One", {}},
                 {CDlgAcqFilterBiquadSetting::kIdBiquadOne + 1, "Select Biquad Two", {}},
                 {CDlgAcqFilterBiquadSetting::kIdBiquadOne + 2, "Select Biquad Three", {}}}}}});

// Hands the filter's settings, with the data set's rate and count and the dialog's fields, to
// the filter for its thread to rebuild from.
template <class Fields>
int handOver(CWnd& dialog, CAcqFilterqv& filter, CAcqPrcsDataSource& data, int engine, int algorithm, int stop,
             Fields fields) {
  dialog.BeginWaitCursor();
  AcqFilterApply request;
  // Starting from the filter's current settings keeps the values this dialog has no controls for;
  // the moving-average dialog, for example, leaves the notch bands as they were.
  filter.copySettings(request.settings);
  request.settings.sampleRateHz = data.getSampleRate();
  request.settings.acquiredSamples = data.getAcqSample();
  request.settings.filterAlgorithm = algorithm;
  // Runs on the copy, after the common values are in place, so whatever the dialog writes here
  // wins.
  fields(request.settings);
  request.engineKind = engine;
  request.stop = stop;
  // The request holds the addresses of the data source and of the dialog, so both must still exist
  // when the filter's thread takes it.
  request.data = &data;
  request.progressWnd = &dialog;
  // A result of 1 means that the request is waiting, not that the filter has been rebuilt; that
  // happens in the next acqFilterOffset call.
  const int ok = filter.requestApply(request);
  dialog.EndWaitCursor();
  return ok;
}

// Appends one control row to a template.
struct ControlAdder {
  // Held by reference: rows go straight into the caller's template, which must outlive the adder.
  afxui::DialogTemplate& t;
  void operator()(int id, afxui::Control kind, const char* text, int x, int y, int cx, int cy, DWORD style = 0) const {
    t.controls.push_back({id, kind, text, x, y, cx, cy, style});
  }
};

// The rows both the Butterworth and the biquad dialog show.
void addCommonRows(afxui::DialogTemplate& t) {
  using afxui::Control;
  const ControlAdder add{t};
  add(IDC_STATIC, Control::Text, "Filter Order", 7, 9, 44, 8);
  // For a drop-down list the last number, 120, is the height with the list open, not that of the
  // closed field.
  add(C::kIdOrder, Control::DropDownList, "", 55, 7, 40, 120, WS_VSCROLL | WS_TABSTOP);
  add(C::kIdLowPassOn, Control::CheckBox, "Low Pass", 7, 28, 50, 10);
  add(C::kIdLowPass, Control::Edit, "", 60, 26, 50, 14, ES_AUTOHSCROLL);
  add(C::kIdLowLimit, Control::Text, "Hz", 114, 29, 80, 8);
  add(C::kIdHighPassOn, Control::CheckBox, "High Pass", 7, 46, 50, 10);
  add(C::kIdHighPass, Control::Edit, "", 60, 44, 50, 14, ES_AUTOHSCROLL);
  add(C::kIdHighLimit, Control::Text, "Hz", 114, 47, 80, 8);
  static const char* const notchNames[C::kNotches] = {"Notch1", "Notch2", "Notch3", "Notch4"};
  for (int k = 0; k < C::kNotches; ++k) {
    // Check box ids advance by one per notch and edge ids by two, low before high. For k = 2 the
    // row is at y = 100 and its edges are kIdNotch1Low + 4 and + 5, which is the layout
    // DoDataExchange and OnCommand count on.
    const int y = 64 + 18 * k;
    add(C::kIdNotch1On + k, Control::CheckBox, notchNames[k], 7, y + 2, 50, 10);
    add(C::kIdNotch1Low + 2 * k, Control::Edit, "", 60, y, 50, 14, ES_AUTOHSCROLL);
    add(C::kIdNotch1Low + 2 * k + 1, Control::Edit, "", 114, y, 50, 14, ES_AUTOHSCROLL);
  }
  add(C::kIdPowerOn, Control::CheckBox, "Power  Noise", 7, 140, 60, 10);
  add(IDC_STATIC, Control::Text, "Center(Hz)", 7, 156, 44, 8);
  add(C::kIdPowerHz, Control::Edit, "", 60, 154, 50, 14, ES_AUTOHSCROLL);
  add(IDC_STATIC, Control::Text, "Width (Hz)", 7, 174, 44, 8);
  add(C::kIdPowerWidth, Control::Edit, "", 60, 172, 50, 14, ES_AUTOHSCROLL);
  add(IDC_STATIC, Control::Text, "Harmonic", 7, 192, 44, 8);
  add(C::kIdHarmonics, Control::Edit, "", 60, 190, 50, 14, ES_AUTOHSCROLL | ES_NUMBER);
  // WS_GROUP opens a radio group that runs to the next control with that style. DDX_Radio numbers
  // the buttons in this order, so 60 Hz is 0, 50 Hz is 1 and Other is 2; moving a row changes the
  // meaning of powerChoice.
  add(C::kIdPower60, Control::RadioButton, "60 Hz", 120, 154, 40, 10, WS_GROUP | WS_TABSTOP);
  add(C::kIdPower50, Control::RadioButton, "50 Hz", 120, 168, 40, 10);
  add(C::kIdPowerOther, Control::RadioButton, "Other", 120, 182, 40, 10);
  // This WS_GROUP also closes the mains-frequency group above; without it the later radio buttons
  // would join that group.
  add(C::kIdDcOffset, Control::CheckBox, "Remove DC Offset", 7, 212, 80, 10, WS_GROUP | WS_TABSTOP);
  add(C::kIdTrend, Control::CheckBox, "Remove Linear Trend", 7, 226, 80, 10);
  // Second radio group: per trial is 0 and per run is 1, the values stored as dcOffsetMode.
  add(C::kIdPerTrial, Control::RadioButton, "Per-trial", 100, 212, 50, 10, WS_GROUP | WS_TABSTOP);
  add(C::kIdPerRun, Control::RadioButton, "Per-Run", 100, 226, 50, 10);
  add(C::kIdStop, Control::CheckBox, "Stop Filter Offset", 7, 244, 80, 10, WS_GROUP | WS_TABSTOP);
  add(C::kIdApply, Control::PushButton, "Apply", 7, 262, 50, 14);
  add(C::kIdDesign, Control::PushButton, "Design", 61, 262, 50, 14);
  add(C::kIdDefault, Control::PushButton, "Default", 115, 262, 50, 14);
  add(IDOK, Control::DefPushButton, "OK", 169, 262, 50, 14);
}

// The rows only the biquad dialog has.
void addBiquadRows(afxui::DialogTemplate& t) {
  using afxui::Control;
  using B = CDlgAcqFilterBiquadSetting;
  const ControlAdder add{t};
  // These rows start at x = 230, to the right of the common ones, which is why the biquad dialog
  // is 392 units wide and the Butterworth one 226.
  add(B::kIdBandFaOn, Control::CheckBox, "Bandpass FA", 230, 10, 60, 10, WS_GROUP | WS_TABSTOP);
  add(B::kIdBandFaLow, Control::Edit, "", 292, 8, 44, 14, ES_AUTOHSCROLL);
  add(B::kIdBandFaHigh, Control::Edit, "", 340, 8, 44, 14, ES_AUTOHSCROLL);
  add(B::kIdBandBOn, Control::CheckBox, "Bandpass B", 230, 28, 60, 10);
  add(B::kIdBandBLow, Control::Edit, "", 292, 26, 44, 14, ES_AUTOHSCROLL);
  add(B::kIdBandBHigh, Control::Edit, "", 340, 26, 44, 14, ES_AUTOHSCROLL);
  add(B::kIdPeakOn, Control::CheckBox, "Peak Q", 230, 46, 60, 10);
  add(B::kIdAllPassOn, Control::CheckBox, "All Pass", 230, 60, 60, 10);
  add(B::kIdPeakHz, Control::Edit, "", 292, 50, 44, 14, ES_AUTOHSCROLL);
  add(B::kIdLowShelfOn, Control::CheckBox, "Lowshelf", 230, 78, 60, 10);
  add(B::kIdLowShelf, Control::Edit, "", 292, 76, 44, 14, ES_AUTOHSCROLL);
  add(B::kIdHighShelfOn, Control::CheckBox, "Highshelf", 230, 96, 60, 10);
  add(B::kIdHighShelf, Control::Edit, "", 292, 94, 44, 14, ES_AUTOHSCROLL);
  add(IDC_STATIC, Control::Text, "Q (0.1~10)", 230, 116, 60, 8);
  add(B::kIdQ, Control::Edit, "", 292, 114, 44, 14, ES_AUTOHSCROLL);
  add(IDC_STATIC, Control::Text, "Gain (-30~30)", 230, 134, 60, 8);
  add(B::kIdGain, Control::Edit, "", 292, 132, 44, 14, ES_AUTOHSCROLL);
  add(IDC_STATIC, Control::Text, "Slop(1~20)", 230, 152, 60, 8);
  add(B::kIdSlope, Control::Edit, "", 292, 150, 44, 14, ES_AUTOHSCROLL);
}

afxui::DialogTemplate biquadTemplate() {
  afxui::DialogTemplate t = filterTemplate(CDlgAcqFilterBiquadSetting::IDD,
                                           "Filter Settings for Data Acquisition (Online Run-Time-Biquad)", 392, 283,
                                           kMenuBiquad);
  addCommonRows(t);
  addBiquadRows(t);
  return t;
}

afxui::DialogTemplate butterworthTemplate() {
  afxui::DialogTemplate t = filterTemplate(C::IDD, "Filter Settings for Data Acquisition (Online Run-Time)", 226, 283, kMenuButterworth);
  addCommonRows(t);
  return t;
}

// Registered while the program's static objects are set up, so the templates are known before main
// runs.
const afxui::DialogTemplateRegistration registerButterworth(butterworthTemplate());
const afxui::DialogTemplateRegistration registerBiquad(biquadTemplate());

}  // namespace

IMPLEMENT_DYNAMIC(CDlgAcqFilterButterworthSetting, CDialogEx)

BEGIN_MESSAGE_MAP(CDlgAcqFilterButterworthSetting, CDialogEx)
  ON_BN_CLICKED(kIdApply, &CDlgAcqFilterButterworthSetting::OnApply)
  ON_BN_CLICKED(kIdDesign, &CDlgAcqFilterButterworthSetting::OnDesign)
  ON_BN_CLICKED(kIdDefault, &CDlgAcqFilterButterworthSetting::OnDefault)
  ON_BN_CLICKED(kIdPower60, &CDlgAcqFilterButterworthSetting::OnPower60)
  ON_BN_CLICKED(kIdPower50, &CDlgAcqFilterButterworthSetting::OnPower50)
  ON_BN_CLICKED(kIdPowerOther, &CDlgAcqFilterButterworthSetting::OnPowerOther)
  ON_CBN_SELCHANGE(kIdOrder, &CDlgAcqFilterButterworthSetting::OnOrder)
  ON_BN_CLICKED(kIdStop, &CDlgAcqFilterButterworthSetting::OnStop)
  ON_BN_CLICKED(kIdDcOffset, &CDlgAcqFilterButterworthSetting::OnDcOffset)
  ON_BN_CLICKED(kIdTrend, &CDlgAcqFilterButterworthSetting::OnTrend)
  ON_COMMAND(kIdCheckFilters, &CDlgAcqFilterButterworthSetting::OnCheckFilters)
END_MESSAGE_MAP()

BOOL CDlgAcqFilterButterworthSetting::OnInitDialog() {
  if (CComboBox* order = static_cast<CComboBox*>(GetDlgItem(kIdOrder))) {
    // The list is filled before the base call, because that call shows the fields and DDX_CBIndex
    // can select orderIndex only if the entry exists. The entries 2, 4 ... 20 make the indices 0
    // to 9.
    for (int k = 2; k <= 20; k += 2) order->AddString(CString::Formatted("%d", k));
  }
  return CDialogEx::OnInitDialog();
}

// Serves both directions: UpdateData(TRUE) reads the controls into the fields and
// UpdateData(FALSE) writes them back. A text that is not a number ends a read with a false result,
// which the callers take as a reason to stop.
void CDlgAcqFilterButterworthSetting::DoDataExchange(CDataExchange* pDX) {
  CDialogEx::DoDataExchange(pDX);
  DDX_CBIndex(pDX, kIdOrder, orderIndex);
  DDX_Check(pDX, kIdLowPassOn, lowPassOn);
  DDX_Text(pDX, kIdLowPass, lowPassHz);
  DDX_Text(pDX, kIdLowLimit, lowLimitText);
  DDX_Check(pDX, kIdHighPassOn, highPassOn);
  DDX_Text(pDX, kIdHighPass, highPassHz);
  DDX_Text(pDX, kIdHighLimit, highLimitText);
  for (int k = 0; k < kNotches; ++k) {
    DDX_Check(pDX, kIdNotch1On + k, notchOn[k]);
    DDX_Text(pDX, kIdNotch1Low + 2 * k, notchLowHz[k]);
    DDX_Text(pDX, kIdNotch1Low + 2 * k + 1, notchHighHz[k]);
  }
  DDX_Check(pDX, kIdPowerOn, powerOn);
  DDX_Text(pDX, kIdPowerHz, powerHz);
  DDX_Text(pDX, kIdPowerWidth, powerWidthHz);
  DDX_Text(pDX, kIdHarmonics, harmonics);
  DDX_Radio(pDX, kIdPower60, powerChoice);
  DDX_Check(pDX, kIdDcOffset, dcOffsetOn);
  DDX_Check(pDX, kIdTrend, trendOn);
  DDX_Radio(pDX, kIdPerTrial, offsetScope);
  DDX_Check(pDX, kIdStop, stopCheck);
}

void CDlgAcqFilterButterworthSetting::storeFields(CFilterDcLtSetAcqqv& st) const {
  // The list holds even orders from 2 up, so index 0 is order 2 and index 3 is order 8. showFields
  // does the reverse.
  st.filterOrder = 2 * orderIndex + 2;
  st.lowPassOn = lowPassOn;
  st.lowPassHz = lowPassHz;
  st.highPassOn = highPassOn;
  st.highPassHz = highPassHz;
  for (int k = 0; k < kNotches; ++k) {
    st.notchOn[k] = notchOn[k];
    st.notchLowHz[k] = notchLowHz[k];
    st.notchHighHz[k] = notchHighHz[k];
  }
  st.powerNoiseOn = powerOn;
  st.powerLineHz = powerHz;
  st.powerLineWidthHz = powerWidthHz;
  st.powerLineChoice = powerChoice;
  st.powerHarmonics = harmonics;
  st.dcOffsetOn = dcOffsetOn;
  st.trendOffOn = trendOn;
  st.dcOffsetMode = offsetScope;
}

void CDlgAcqFilterButterworthSetting::showFields(const CFilterDcLtSetAcqqv& st) {
  // Order 8 gives index 3. An order outside 2 to 20 has no entry in the list, and the present
  // selection stays.
  orderIndex = st.filterOrder >= 2 && st.filterOrder <= 20 ? (st.filterOrder - 2) / 2 : orderIndex;
  lowPassOn = st.lowPassOn;
  lowPassHz = st.lowPassHz;
  highPassOn = st.highPassOn;
  highPassHz = st.highPassHz;
  for (int k = 0; k < kNotches; ++k) {
    notchOn[k] = st.notchOn[k];
    notchLowHz[k] = st.notchLowHz[k];
    notchHighHz[k] = st.notchHighHz[k];
  }
  powerOn = st.powerNoiseOn;
  powerHz = st.powerLineHz;
  powerWidthHz = st.powerLineWidthHz;
  // Anything but 0, 1 or 2 has no radio button and falls back to the first; powerHz keeps the
  // stored frequency regardless.
  powerChoice = st.powerLineChoice >= 0 && st.powerLineChoice <= 2 ? st.powerLineChoice : 0;
  harmonics = st.powerHarmonics;
  dcOffsetOn = st.dcOffsetOn;
  trendOn = st.trendOffOn;
  offsetScope = st.dcOffsetMode == 1 ? 1 : 0;
}

// Dereferences acqFilter without a test, so callers check it first, as refresh and OnDesign do.
CDigitFiltCoefMak* CDlgAcqFilterButterworthSetting::rangeObject() { return &acqFilter->butterworth; }

void CDlgAcqFilterButterworthSetting::allowedRange(CDigitFiltCoefMak& range, double& lowHz, double& highHz,
                                                   double& lowWidth, double& highWidth) {
  // The range is derived from the sample rate on the first call, and later refreshes reuse it;
  // OnDesign derives it again from the rate at that moment.
  if (firstShow) {
    range.initFiltRange4SmplRate(acqData->getSampleRate());
    firstShow = 0;
  }
  range.getFilterFreqRange(lowHz, highHz);
  range.getFilterWndRange(lowWidth, highWidth);
}

void CDlgAcqFilterButterworthSetting::refresh() {
  if (!acqData || !acqFilter) return;
  // The stop flag lives in the filter and not in the settings, so it is read separately from
  // copySettings.
  stopCheck = acqFilter->getStopFilterDcOffset();
  CFilterDcLtSetAcqqv st;
  acqFilter->copySettings(st);
  showFields(st);
  CDigitFiltCoefMak* object = rangeObject();
  // Without an object that knows the permitted range, the stored values are shown uncorrected and
  // the limit labels stay as they were.
  if (!object) {
    if (GetSafeHwnd()) UpdateData(FALSE);
    return;
  }
  CDigitFiltCoefMak& range = *object;
  double lowHz = 0, highHz = 0, lowWidth = 0, highWidth = 0;
  allowedRange(range, lowHz, highHz, lowWidth, highWidth);
  // The low-pass label carries the upper limit and the high-pass label the lower one: a range of
  // 0.5 to 500 Hz reads "<500.000000 Hz" and ">0.500000 Hz".
  lowLimitText = CString::Formatted("<%f Hz", highHz);
  highLimitText = CString::Formatted(">%f Hz", lowHz);
  // The corrections change the dialog's fields; the filter's settings keep their values until the
  // next apply.
  range.correctFilterRange(highPassHz);
  range.correctFilterRange(lowPassHz);
  for (int k = 0; k < kNotches; ++k) {
    range.correctFilterRange(notchLowHz[k]);
    range.correctFilterRange(notchHighHz[k]);
  }
  range.correctFilterRange(powerHz);
  range.correctFilterWidth(powerWidthHz);
  if (GetSafeHwnd()) UpdateData(FALSE);
}

int CDlgAcqFilterButterworthSetting::apply() {
  // An unbound dialog applies nothing. A bound one works even without a window, in which case the
  // fields are sent as they stand.
  if (!acqData || !acqFilter) return 0;
  // A field that does not parse stops the command: nothing is applied.
  if (GetSafeHwnd() && !UpdateData(TRUE)) return 0;
  return handOver(*this, *acqFilter, *acqData, engineKind(), algorithmKind(), stopCheck,
                  [&](CFilterDcLtSetAcqqv& st) { storeFields(st); });
}

void CDlgAcqFilterButterworthSetting::OnApply() { apply(); }

// Works on the dialog's values and labels. The filter's settings don't change until Apply sends
// the fields.
void CDlgAcqFilterButterworthSetting::OnDesign() {
  if (!UpdateData(TRUE) || !acqData || !acqFilter || !rangeObject()) return;
  CDigitFiltCoefMak& range = *rangeObject();
  range.initFiltRange4SmplRate(acqData->getSampleRate());
  range.correctFilterRange(highPassHz);
  range.correctFilterRange(lowPassHz);
  range.correctFilterRange(notchLowHz[0]);
  range.correctFilterWidth(notchHighHz[0]);
  range.correctFilterWidth(powerWidthHz);
  double lowHz = 0, highHz = 0;
  range.getFilterFreqRange(lowHz, highHz);
  lowLimitText = CString::Formatted("%f Hz", highHz);
  highLimitText = CString::Formatted("%f Hz", lowHz);
  UpdateData(FALSE);
}

void CDlgAcqFilterButterworthSetting::choosePower(int choice) {
  // Reads every control first; otherwise the write below would replace numbers typed since the
  // last exchange with the old fields.
  if (!UpdateData(TRUE)) return;
  // Choice 2, Other, matches neither line and leaves the typed frequency in place.
  if (choice == 0) powerHz = 60;
  if (choice == 1) powerHz = 50;
  UpdateData(FALSE);
}

void CDlgAcqFilterButterworthSetting::OnOrder() {
  if (CComboBox* order = static_cast<CComboBox*>(GetDlgItem(kIdOrder))) {
    const int sel = order->GetCurSel();
    // GetCurSel gives -1 when nothing is selected, which becomes index 0; the upper bound 9 is the
    // last entry, order 20.
    orderIndex = sel < 0 ? 0 : (sel > 9 ? 9 : sel);
  }
}

void CDlgAcqFilterButterworthSetting::OnStop() {
  if (!UpdateData(TRUE)) return;
  // Takes effect at once, without Apply. The same fields also travel as the stop value of the next
  // request, so the two agree.
  if (acqFilter) acqFilter->stopFilterOffset.store(stopCheck);
}

void CDlgAcqFilterButterworthSetting::OnCheckFilters() {
  if (acqFilter) acqFilter->checkFilter();
}

void CDlgAcqFilterButterworthSetting::OnDcOffset() {
  // Goes straight to the filter, and setOffsetSwitch also changes a request still waiting, so an
  // earlier Apply can't undo the click. Nothing is switched if some field doesn't parse.
  if (UpdateData(TRUE) && acqFilter) acqFilter->setOffsetSwitch(false, dcOffsetOn);
}

void CDlgAcqFilterButterworthSetting::OnTrend() {
  if (UpdateData(TRUE) && acqFilter) acqFilter->setOffsetSwitch(true, trendOn);
}

IMPLEMENT_DYNAMIC(CDlgAcqFilterBiquadSetting, CDlgAcqFilterButterworthSetting)

CDlgAcqFilterBiquadSetting::CDlgAcqFilterBiquadSetting(CWnd* parent)
    : CDlgAcqFilterButterworthSetting(IDD, parent) {
  // Both edges start at 0 until refresh loads the filter's settings.
  lowPassHz = 0;
  highPassHz = 0;
}

void CDlgAcqFilterBiquadSetting::DoDataExchange(CDataExchange* pDX) {
  CDlgAcqFilterButterworthSetting::DoDataExchange(pDX);
  DDX_Check(pDX, kIdBandFaOn, bandFaOn);
  DDX_Text(pDX, kIdBandFaLow, bandFaLowHz);
  DDX_Text(pDX, kIdBandFaHigh, bandFaHighHz);
  DDX_Check(pDX, kIdBandBOn, bandBOn);
  DDX_Text(pDX, kIdBandBLow, bandBLowHz);
  DDX_Text(pDX, kIdBandBHigh, bandBHighHz);
  DDX_Check(pDX, kIdPeakOn, peakOn);
  DDX_Check(pDX, kIdAllPassOn, allPassOn);
  // Peak and all-pass have separate check boxes but share this one frequency.
  DDX_Text(pDX, kIdPeakHz, peakHz);
  DDX_Check(pDX, kIdLowShelfOn, lowShelfOn);
  DDX_Text(pDX, kIdLowShelf, lowShelfHz);
  DDX_Check(pDX, kIdHighShelfOn, highShelfOn);
  DDX_Text(pDX, kIdHighShelf, highShelfHz);
  DDX_Text(pDX, kIdQ, quality);
  DDX_Text(pDX, kIdGain, gain);
  DDX_Text(pDX, kIdSlope, slope);
}

void CDlgAcqFilterBiquadSetting::storeFields(CFilterDcLtSetAcqqv& st) const {
  // The base part covers the common rows; the rest adds the fields that only this dialog has. A
  // new field needs a line here, in showFields and in DoDataExchange, or it is lost between window
  // and filter.
  CDlgAcqFilterButterworthSetting::storeFields(st);
  st.bandPassFaOn = bandFaOn;
  st.bandPassFaLowHz = bandFaLowHz;
  st.bandPassFaHighHz = bandFaHighHz;
  st.bandPassBOn = bandBOn;
  st.bandPassBLowHz = bandBLowHz;
  st.bandPassBHighHz = bandBHighHz;
  st.peakOn = peakOn;
  st.allPassOn = allPassOn;
  st.peakAllPassHz = peakHz;
  st.lowShelfOn = lowShelfOn;
  st.lowShelfHz = lowShelfHz;
  st.highShelfOn = highShelfOn;
  st.highShelfHz = highShelfHz;
  st.biquadQ = quality;
  st.biquadGain = gain;
  st.biquadSlope = slope;
}

void CDlgAcqFilterBiquadSetting::showFields(const CFilterDcLtSetAcqqv& st) {
  CDlgAcqFilterButterworthSetting::showFields(st);
  bandFaOn = st.bandPassFaOn;
  bandFaLowHz = st.bandPassFaLowHz;
  bandFaHighHz = st.bandPassFaHighHz;
  bandBOn = st.bandPassBOn;
  bandBLowHz = st.bandPassBLowHz;
  bandBHighHz = st.bandPassBHighHz;
  peakOn = st.peakOn;
  allPassOn = st.allPassOn;
  peakHz = st.peakAllPassHz;
  lowShelfOn = st.lowShelfOn;
  lowShelfHz = st.lowShelfHz;
  highShelfOn = st.highShelfOn;
  highShelfHz = st.highShelfHz;
  quality = st.biquadQ;
  gain = st.biquadGain;
  slope = st.biquadSlope;
}

CDigitFiltCoefMak* CDlgAcqFilterBiquadSetting::rangeObject() {
  // Null without a filter or when getBiquad returns none. refresh then shows uncorrected values,
  // and bandQuality changes nothing.
  return acqFilter ? acqFilter->biquad.getBiquad(1) : nullptr;
}

// Derives the quality factor from the edges of the band whose check box was clicked. Rows below
// kNotches are the notches, row kNotches is band FA and the next one band B. All bands share the
// one quality field, so the band switched on last decides it.
void CDlgAcqFilterBiquadSetting::bandQuality(int row) {
  if (!UpdateData(TRUE)) return;
  int on = 0;
  double f1 = 0, f2 = 0;
  if (row < kNotches) {
    on = notchOn[row], f1 = notchLowHz[row], f2 = notchHighHz[row];
  } else if (row == kNotches) {
    on = bandFaOn, f1 = bandFaLowHz, f2 = bandFaHighHz;
  } else {
    on = bandBOn, f1 = bandBLowHz, f2 = bandBHighHz;
  }
  // Switching a band off keeps the quality factor, which another band may still use.
  if (!on) return;
  // Without an implementation of the template biquad engine the values are not shown.
  if (!rangeObject()) return;
  // A band whose edges do not make a band leaves the quality factor as it was.
  if (f2 > f1 && f1 > 0) quality = CRtf0Basic::freqBand2Q(f1, f2);
  UpdateData(FALSE);
}

BOOL CDlgAcqFilterBiquadSetting::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam);
  const int code = HIWORD(wParam);
  // BN_CLICKED is 0, which is also the code a menu command carries, so the "Select Biquad" menu
  // items arrive in this branch together with the check boxes.
  if (code == BN_CLICKED) {
    if (id >= kIdNotch1On && id < kIdNotch1On + kNotches) {
      bandQuality(id - kIdNotch1On);
      // TRUE marks the message as handled, so neither the base class nor its message map sees it.
      return TRUE;
    }
    if (id == kIdBandFaOn || id == kIdBandBOn) {
      // The row numbers follow on from the notches, as bandQuality expects.
      bandQuality(id == kIdBandFaOn ? kNotches : kNotches + 1);
      return TRUE;
    }
    if (id >= kIdBiquadOne && id < kIdBiquadOne + 3) {
      // The template biquad engine uses implementation 0, 1 or 2 from now on.
      if (UpdateData(TRUE) && acqFilter) acqFilter->biquad.setBiquadClass(id - kIdBiquadOne, 1);
      return TRUE;
    }
    if (id == kIdPeakOn || id == kIdLowShelfOn || id == kIdHighShelfOn || id == kIdAllPassOn) {
      // Brings the new check state into the fields at once; the filter hears of it with the next
      // apply.
      UpdateData(TRUE);
      return TRUE;
    }
  }
  if (code == EN_CHANGE && id >= kIdNotch1Low && id < kIdNotch1Low + 2 * kNotches) {
    // The edited notch edge is taken as typed; only that control is read, so a half-typed
    // number elsewhere raises no message while the user types.
    double hz = 0;
    if (parseNumber(GetDlgItemText(id), hz)) {
      // Low and high edges alternate: an offset of 5 gives k = 2 and, being odd, the high edge of
      // the third notch.
      const int k = (id - kIdNotch1Low) / 2;
      ((id - kIdNotch1Low) % 2 ? notchHighHz[k] : notchLowHz[k]) = hz;
    }
    // Also reached when the text doesn't parse; the field then keeps its last good value.
    return TRUE;
  }
  // Everything not handled above, such as Apply, the notches' neighbours and the common check
  // boxes, goes on to the base class and its message map.
  return CDlgAcqFilterButterworthSetting::OnCommand(wParam, lParam);
}

namespace {

using M = CDlgAcqFilterMoveAverage;

afxui::DialogTemplate moveAverageTemplate() {
  using afxui::Control;
  // No menu id is passed, so this dialog has no menu.
  afxui::DialogTemplate t = filterTemplate(M::IDD, "Moving-Average Filter", 250, 130);
  const ControlAdder add{t};
  add(M::kIdBand, Control::DropDownList, "", 7, 7, 130, 160, WS_VSCROLL | WS_TABSTOP);
  add(M::kIdHighPassOn, Control::CheckBox, "High pass filter", 7, 30, 70, 10, WS_GROUP | WS_TABSTOP);
  add(M::kIdHighPass, Control::Edit, "", 80, 28, 50, 14, ES_AUTOHSCROLL);
  add(M::kIdHighLimit, Control::Text, "Hz", 134, 31, 60, 8);
  add(M::kIdHighWindow, Control::Edit, "", 196, 28, 46, 14, ES_AUTOHSCROLL);
  add(M::kIdLowPassOn, Control::CheckBox, "Low pass filter", 7, 50, 70, 10);
  add(M::kIdLowPass, Control::Edit, "", 80, 48, 50, 14, ES_AUTOHSCROLL);
  add(M::kIdLowLimit, Control::Text, "Hz", 134, 51, 60, 8);
  add(M::kIdLowWindow, Control::Edit, "", 196, 48, 46, 14, ES_AUTOHSCROLL);
  add(M::kIdStop, Control::CheckBox, "Stop Filter DC-off", 7, 72, 80, 10);
  add(M::kIdUpdate, Control::PushButton, "Update", 7, 108, 50, 14);
  add(M::kIdCalculate, Control::PushButton, "Calculate...", 61, 108, 50, 14);
  add(M::kIdApply, Control::PushButton, "Apply", 115, 108, 50, 14);
  add(IDOK, Control::DefPushButton, "Exit", 193, 108, 50, 14);
  return t;
}

const afxui::DialogTemplateRegistration registerMoveAverage(moveAverageTemplate());

// A double as the dialogs' data exchange shows it.
CString shownNumber(double v) { return CString::Formatted("%.*g", 15, v); }

}  // namespace

IMPLEMENT_DYNAMIC(CDlgAcqFilterMoveAverage, CDialogEx)

BEGIN_MESSAGE_MAP(CDlgAcqFilterMoveAverage, CDialogEx)
  ON_BN_CLICKED(kIdApply, &CDlgAcqFilterMoveAverage::OnApply)
  ON_BN_CLICKED(kIdUpdate, &CDlgAcqFilterMoveAverage::OnUpdate)
  ON_BN_CLICKED(kIdCalculate, &CDlgAcqFilterMoveAverage::OnCalculate)
  ON_CBN_SELCHANGE(kIdBand, &CDlgAcqFilterMoveAverage::OnBand)
  ON_EN_CHANGE(kIdHighPass, &CDlgAcqFilterMoveAverage::OnHighPassChange)
  ON_EN_CHANGE(kIdLowPass, &CDlgAcqFilterMoveAverage::OnLowPassChange)
  ON_EN_CHANGE(kIdHighWindow, &CDlgAcqFilterMoveAverage::OnHighWindowChange)
  ON_EN_CHANGE(kIdLowWindow, &CDlgAcqFilterMoveAverage::OnLowWindowChange)
  ON_BN_CLICKED(kIdStop, &CDlgAcqFilterMoveAverage::OnTakeValues)
  ON_BN_CLICKED(kIdLowPassOn, &CDlgAcqFilterMoveAverage::OnTakeValues)
END_MESSAGE_MAP()

BOOL CDlgAcqFilterMoveAverage::OnInitDialog() {
  if (CComboBox* bands = static_cast<CComboBox*>(GetDlgItem(kIdBand))) {
    // Entries are added in table order, so the selected index is also the index into g_freqBands
    // that OnBand uses. As with the order list, this has to precede the base call.
    for (const FREQ_BAND& b : g_freqBands) bands->AddString(b.label);
  }
  following = true;  // the first showing of the values is no typing
  // The base call writes the fields into the edit controls, and each write raises a change notice;
  // with following set, the handlers ignore them.
  const BOOL result = CDialogEx::OnInitDialog();
  following = false;
  return result;
}

void CDlgAcqFilterMoveAverage::DoDataExchange(CDataExchange* pDX) {
  CDialogEx::DoDataExchange(pDX);
  DDX_CBIndex(pDX, kIdBand, bandIndex);
  DDX_Check(pDX, kIdHighPassOn, highPassOn);
  DDX_Text(pDX, kIdHighPass, highPassHz);
  DDX_Text(pDX, kIdHighWindow, highWindow);
  DDX_Text(pDX, kIdHighLimit, highLimitText);
  DDX_Check(pDX, kIdLowPassOn, lowPassOn);
  DDX_Text(pDX, kIdLowPass, lowPassHz);
  DDX_Text(pDX, kIdLowWindow, lowWindow);
  DDX_Text(pDX, kIdLowLimit, lowLimitText);
  DDX_Check(pDX, kIdStop, stopCheck);
}

void CDlgAcqFilterMoveAverage::refresh() {
  if (!acqData || !acqFilter) return;
  stopCheck = acqFilter->getStopFilterDcOffset();
  CFilterDcLtSetAcqqv st;
  acqFilter->copySettings(st);
  highPassOn = st.highPassOn;
  highPassHz = st.highPassHz;
  highWindow = st.hpMovAvgSize;
  lowPassOn = st.lowPassOn;
  lowPassHz = st.lowPassHz;
  lowWindow = st.lpMovAvgSize;
  CDigitFiltCoefMak& range = acqFilter->moveAverage;
  // Set anew at every refresh, so the limits shown follow the data set's present rate.
  range.initFiltRange4SmplRate(acqData->getSampleRate());
  double lowHz = 0, highHz = 0;
  range.getFilterFreqRange(lowHz, highHz);
  lowLimitText = CString::Formatted("<%f Hz", highHz);
  highLimitText = CString::Formatted(">%f Hz", lowHz);
  if (GetSafeHwnd()) {
    // Writing the controls sends change notices just as typing does. Without the flag, the follow
    // methods would recompute the stored frequencies and window lengths from one another.
    following = true;
    UpdateData(FALSE);
    following = false;
  }
}

int CDlgAcqFilterMoveAverage::apply() {
  if (!acqData || !acqFilter) return 0;
  if (GetSafeHwnd() && !UpdateData(TRUE)) return 0;
  // The same engine and algorithm pair, 2 and 0, with which showDlgMoveAverage opens this dialog.
  return handOver(*this, *acqFilter, *acqData, 2, 0, stopCheck, [&](CFilterDcLtSetAcqqv& st) {
    st.lowPassOn = lowPassOn;
    st.lowPassHz = lowPassHz;
    st.lpMovAvgSize = lowWindow;
    st.highPassOn = highPassOn;
    st.highPassHz = highPassHz;
    st.hpMovAvgSize = highWindow;
    // This dialog has no controls for the offset and trend steps and turns them off in its
    // request, where the settings copied from the filter might have them on.
    st.dcOffsetOn = 0;
    st.trendOffOn = 0;
    st.dcOffsetMode = 0;
  });
}

// Shows the fields without computing anything: window lengths are worked out while the user types
// or picks a band. OnBand uses it to display its results.
void CDlgAcqFilterMoveAverage::OnCalculate() {
  following = true;
  UpdateData(FALSE);
  following = false;
}

void CDlgAcqFilterMoveAverage::OnBand() {
  CComboBox* bands = static_cast<CComboBox*>(GetDlgItem(kIdBand));
  if (!bands || bands->GetCurSel() < 0 || bands->GetCount() < 2) return;
  // Fetches bandIndex and keeps the other typed values, since OnCalculate later writes all the
  // fields back.
  if (!UpdateData(TRUE)) return;
  const int k = bandIndex;
  // Guards the table access below against an index outside the table.
  if (k < 0 || k >= g_freqBandCount) return;
  highPassHz = g_freqBands[k].lowHz;
  lowPassHz = g_freqBands[k].highHz;
  // Without a data set there is no sample rate, so the band's frequencies are shown and the window
  // lengths stay as they are.
  if (!acqData) {
    OnCalculate();
    return;
  }
  const double fs = acqData->getSampleRate();
  auto windows = [&] {
    // An edge of 0 leaves its window length unchanged, as no length belongs to a frequency of 0.
    if (lowPassHz > 0) lowWindow = windowOf(fs, lowPassHz);
    if (highPassHz > 0) highWindow = windowOf(fs, highPassHz);
  };
  windows();
  CString caption = "Moving-Average Filter";
  // A window of fewer than 2 samples averages nothing, which means that the frequency is too high
  // for this sample rate.
  if (lowWindow < 2 || highWindow < 2) {
    caption = CString::Formatted("Frequency is too high for the data (%f %f), the highest is %f", highPassHz,
                                 lowPassHz, fs * 0.5);
    if (AfxMessageBox("Correct the frequency range?", MB_YESNO) == IDYES) {
      // Half the sample rate is the highest frequency the data can hold: at 250 samples per second
      // an edge of 150 Hz becomes 125. The windows are then computed again from the new edges.
      if (highPassHz > fs * 0.5) highPassHz = fs * 0.5;
      if (lowPassHz > fs * 0.5) lowPassHz = fs * 0.5;
      windows();
    }
  }
  // Set for a fitting band too, which clears a warning left by an earlier choice.
  SetWindowText(caption);
  OnCalculate();
}

void CDlgAcqFilterMoveAverage::followFrequency(int frequencyId, int windowId) {
  // following is set while the dialog itself writes a control. Without this test, a new window
  // length would trigger followWindow, which would rewrite the frequency still being typed.
  if (following || !acqData) return;
  double hz = 0;
  // Half-typed text, 0 and negative values are passed over in silence, so typing brings up no
  // message and the old pair stays.
  if (!parseNumber(GetDlgItemText(frequencyId), hz) || !(hz > 0)) return;
  const LONGLONG w = windowOf(acqData->getSampleRate(), hz);
  (frequencyId == kIdHighPass ? highPassHz : lowPassHz) = hz;
  (windowId == kIdHighWindow ? highWindow : lowWindow) = w;
  following = true;
  // Writes the partner control alone; a full UpdateData would rewrite the field being typed in and
  // move its cursor.
  SetDlgItemText(windowId, CString::Formatted("%lld", static_cast<long long>(w)));
  following = false;
}

void CDlgAcqFilterMoveAverage::followWindow(int windowId, int frequencyId) {
  if (following || !acqData) return;
  double w = 0;
  // Takes whole numbers above 3: 4 and 40 are used, while 3 and 4.5 change nothing.
  if (!parseNumber(GetDlgItemText(windowId), w) || w != std::floor(w) || !(w > 3)) return;
  // The cut-off is the rate divided by the window length: 1000 samples per second and a window of
  // 40 give 25 Hz.
  const double hz = acqData->getSampleRate() / w;
  (windowId == kIdHighWindow ? highWindow : lowWindow) = static_cast<LONGLONG>(w);
  (frequencyId == kIdHighPass ? highPassHz : lowPassHz) = hz;
  following = true;
  // Up to 15 significant digits are written, so reading the control back later gives practically
  // the same frequency as the field.
  SetDlgItemText(frequencyId, shownNumber(hz));
  following = false;
}
