// The time scan, frequency scan and lead-field dialogs of the MEG dipole fit.
#include "outside/meg_dipole_fit/DlgMegFit.h"

#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"
#include "outside/meg_dipole_fit/MEGFwdInvDataqv.h"
#include "outside/meg_dipole_fit/MegDipoleFit.h"
#include "outside/meg_dipole_fit/MegFitDataset.h"
#include "source/dipole/DipoleFace.h"

#include <cstdio>
#include <vector>

namespace {

using afxui::Control;
using afxui::DialogControl;

constexpr DWORD kModeless = WS_POPUP | WS_CAPTION | WS_SYSMENU;
constexpr DWORD kReport = ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL | WS_VSCROLL;

// The controls the two scans share; the frequency scan adds its band below them.
std::vector<DialogControl> scanControls(int resultTop) {
  using D = CDlgMegFitTime;
  // Rows above the result box stay fixed and end at y = 82; the box and the buttons hang from
  // resultTop. The time scan passes 88, so its buttons span 134 to 148 in a dialog 154 high. The
  // frequency scan passes 106, which frees 88 to 102 for the band row and puts the buttons at 152
  // to 166 of 172.
  return {
      {IDC_STATIC, Control::Text, "First sample", 7, 9, 52, 8},
      {D::IDC_FIRST, Control::Edit, "", 62, 7, 44, 14, ES_AUTOHSCROLL},
      {IDC_STATIC, Control::Text, "Last sample", 114, 9, 48, 8},
      {D::IDC_LAST, Control::Edit, "", 164, 7, 44, 14, ES_AUTOHSCROLL},
      {IDC_STATIC, Control::GroupBox, "Sphere (mm)", 7, 26, 201, 36},
      {D::IDC_CX, Control::Edit, "", 14, 39, 44, 14, ES_AUTOHSCROLL},
      {D::IDC_CY, Control::Edit, "", 61, 39, 44, 14, ES_AUTOHSCROLL},
      {D::IDC_CZ, Control::Edit, "", 108, 39, 44, 14, ES_AUTOHSCROLL},
      {D::IDC_RADIUS, Control::Edit, "", 157, 39, 44, 14, ES_AUTOHSCROLL},
      {IDC_STATIC, Control::Text, "Channels", 7, 70, 40, 8},
      {D::IDC_CHANNELS, Control::Edit, "", 50, 68, 158, 14, ES_AUTOHSCROLL},
      {D::IDC_RESULT, Control::Edit, "", 7, resultTop, 201, 40, kReport},
      {D::IDC_FIT, Control::DefPushButton, "Fit", 7, resultTop + 46, 50, 14},
      {IDCANCEL, Control::PushButton, "Close", 158, resultTop + 46, 50, 14},
  };
}

afxui::DialogTemplate timeTemplate() {
  return {.id = CDlgMegFitTime::IDD, .caption = "Source Scan Time", .cx = 215, .cy = 154, .style = kModeless,
          .controls = scanControls(88)};
}

afxui::DialogTemplate frequencyTemplate() {
  std::vector<DialogControl> controls = scanControls(106);
  controls.push_back({IDC_STATIC, Control::Text, "Band (Hz)", 7, 90, 40, 8});
  controls.push_back({CDlgMegFitTime::IDC_BAND_LOW, Control::Edit, "", 50, 88, 44, 14, ES_AUTOHSCROLL});
  controls.push_back({CDlgMegFitTime::IDC_BAND_HIGH, Control::Edit, "", 97, 88, 44, 14, ES_AUTOHSCROLL});
  return {.id = CDlgMegFitFrequency::IDD, .caption = "Source Scan Spectrum", .cx = 215, .cy = 172,
          .style = kModeless, .controls = controls};
}

// These objects are constructed during static initialisation, so the templates are handed over
// before running code opens a dialog by its IDD.
const afxui::DialogTemplateRegistration registerTime(timeTemplate());
const afxui::DialogTemplateRegistration registerFrequency(frequencyTemplate());
const afxui::DialogTemplateRegistration registerLeadfield({
    .id = CDlgMegFitLeadfield::IDD,
    .caption = "Leading Field",
    .cx = 215,
    .cy = 190,
    .style = kModeless,
    .controls = {
        {IDC_STATIC, Control::GroupBox, "Position (mm)", 7, 7, 150, 36},
        {CDlgMegFitLeadfield::IDC_PX, Control::Edit, "", 14, 20, 44, 14, ES_AUTOHSCROLL},
        {CDlgMegFitLeadfield::IDC_PY, Control::Edit, "", 61, 20, 44, 14, ES_AUTOHSCROLL},
        {CDlgMegFitLeadfield::IDC_PZ, Control::Edit, "", 108, 20, 44, 14, ES_AUTOHSCROLL},
        {CDlgMegFitLeadfield::IDC_COMPUTE, Control::DefPushButton, "Compute", 162, 18, 46, 16},
        {CDlgMegFitLeadfield::IDC_TABLE, Control::Edit, "", 7, 50, 201, 114, kReport},
        {IDCANCEL, Control::PushButton, "Close", 158, 169, 50, 14},
    }});

}  // namespace

// The frequency scan declares no map of its own and inherits this one: its Fit button also lands
// in OnFit, which reaches the right fit through the virtual runFit.
BEGIN_MESSAGE_MAP(CDlgMegFitTime, CDialog)
  ON_BN_CLICKED(CDlgMegFitTime::IDC_FIT, &CDlgMegFitTime::OnFit)
END_MESSAGE_MAP()

CDlgMegFitTime::CDlgMegFitTime(CMEGFwdInvDataqv* p, CDipoleFaceqv* s, CWnd* parent)
    : CDlgMegFitTime(IDD, p, s, parent) {}

// The frequency scan comes through here with its own template ID. No window exists yet, so
// loadFromPackage fills the members only; that is enough to call runFit without opening the
// dialog.
CDlgMegFitTime::CDlgMegFitTime(UINT templateId, CMEGFwdInvDataqv* p, CDipoleFaceqv* s, CWnd* parent)
    : CDialog(templateId, parent), package(p), seed(s) {
  loadFromPackage();
}

void CDlgMegFitTime::loadFromPackage() {
  // Without a package the members keep their in-class defaults.
  if (package == nullptr) return;
  package->getSphereXYZR(m_cx, m_cy, m_cz, m_radius);
  m_first = package->firstSample;
  m_last = package->lastSample;
  m_channels = package->channels;
  // Skipped during construction, when there are no controls to write to.
  if (GetSafeHwnd()) UpdateData(FALSE);
}

// Serves both directions, depending on pDX: members to controls for UpdateData(FALSE), controls to
// members for UpdateData(TRUE).
void CDlgMegFitTime::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Text(pDX, IDC_FIRST, m_first);
  DDX_Text(pDX, IDC_LAST, m_last);
  DDX_Text(pDX, IDC_CX, m_cx);
  DDX_Text(pDX, IDC_CY, m_cy);
  DDX_Text(pDX, IDC_CZ, m_cz);
  DDX_Text(pDX, IDC_RADIUS, m_radius);
  DDX_Text(pDX, IDC_CHANNELS, m_channels);
  DDX_Text(pDX, IDC_RESULT, m_result);
}

BOOL CDlgMegFitTime::OnInitDialog() {
  CDialog::OnInitDialog();
  // Loads again, since the package may have changed between construction and opening; the window
  // exists now, so this also refreshes the controls.
  loadFromPackage();
  return TRUE;
}

void CDlgMegFitTime::OnFit() {
  // A field that does not parse ends the click here, before the package or the seed set is
  // touched.
  if (!UpdateData(TRUE)) return;
  CWaitCursor wait;
  runFit();
  // Runs after success and failure alike, because runFit leaves its reason in m_result and only
  // this call shows it.
  UpdateData(FALSE);
}

int CDlgMegFitTime::runFit() { return fitWithBand(0.0, 0.0); }

// The settings go to the package before any check, so values that lead to a refusal below are
// still remembered. Every refusal returns 0 with its reason in m_result and adds no dipole.
int CDlgMegFitTime::fitWithBand(double low, double high) {
  if (package != nullptr) {
    package->setSphereXYZR(m_cx, m_cy, m_cz, m_radius);
    package->firstSample = m_first;
    package->lastSample = m_last;
    package->channels = m_channels;
  }
  CMEGDataqv* data = getter ? getter(nullptr) : nullptr;
  if (data == nullptr || seed == nullptr) {
    m_result = "No dataset to fit.";
    return 0;
  }
  // Written as a negation so that NaN is refused as well.
  if (!(m_radius > 0.0)) {
    m_result = "The sphere radius must be positive.";
    return 0;
  }
  MegFitChannels channels;
  std::vector<double> samples;
  std::vector<MegFitResult> fits;
  CString message;
  CMegDipoleFit engine;
  // The dialog works in millimetres and the engine in metres: 40 mm becomes 0.04.
  const double centre[3] = {m_cx * 1e-3, m_cy * 1e-3, m_cz * 1e-3};
  // The centre may be set before the channels, because setChannels applies the current centre to
  // the new coils.
  engine.setSphereCentre(centre);
  engine.gridRadius = m_radius * 1e-3;
  // The channel list has to come first, since the samples are read for exactly those channels.
  // Whichever call fails supplies the message.
  if (!megFitChannels(data, m_channels, channels, message) ||
      !megFitSamples(data, channels, m_first, m_last, low, high, samples, message)) {
    m_result = message;
    return 0;
  }
  if (!engine.setChannels(channels.coils)) {
    m_result = "The coils of the MEG channels cannot be integrated.";
    return 0;
  }
  // Both ends of the range count, hence the + 1: samples 100 to 109 are 10 fits.
  const bool done = engine.fitSamples(samples.data(), m_last - m_first + 1, fits, message) != 0;
  // Runs even when the fit stopped part way. fitSamples keeps the fits made before the failing
  // sample, so those dipoles are added and counted in the text, with the reason appended, while
  // the return value is 0.
  const int added = megFitAddDipoles(seed, fits, m_first, data->getSampleRate(), data->getPreTrigMsc());
  double best = 0.0;
  for (const MegFitResult& r : fits) best = std::max(best, r.gof);
  char text[200];
  std::snprintf(text, sizeof text, "%d dipoles fitted on %s, best GOF %.1f%%.", added,
                megFitChannelNote(channels).toUtf8().c_str(), 100.0 * best);
  m_result = done ? CString(text) : CString(text) + CString(" ") + message;
  return done ? added : 0;
}

CDlgMegFitFrequency::CDlgMegFitFrequency(CMEGFwdInvDataqv* p, CDipoleFaceqv* s, CWnd* parent)
    : CDlgMegFitTime(IDD, p, s, parent) {
  // The base constructor cannot load the band, as these members are initialised only after it has
  // finished. With a null package they stay at 1 and 40 Hz.
  if (p != nullptr) m_bandLow = p->bandLow, m_bandHigh = p->bandHigh;
}

void CDlgMegFitFrequency::DoDataExchange(CDataExchange* pDX) {
  CDlgMegFitTime::DoDataExchange(pDX);
  DDX_Text(pDX, IDC_BAND_LOW, m_bandLow);
  DDX_Text(pDX, IDC_BAND_HIGH, m_bandHigh);
}

int CDlgMegFitFrequency::runFit() {
  // Negated comparisons refuse NaN too. Equal limits such as 10 and 10 must stop here, because
  // fitWithBand takes low >= high to mean no band pass and would fit the unfiltered data.
  if (!(m_bandLow >= 0.0) || !(m_bandHigh > m_bandLow)) {
    m_result = "The band needs 0 <= low < high.";
    return 0;
  }
  // Reached only with a valid band; after a refusal the package keeps all its earlier settings,
  // since fitWithBand is not called either.
  if (package != nullptr) package->bandLow = m_bandLow, package->bandHigh = m_bandHigh;
  return fitWithBand(m_bandLow, m_bandHigh);
}

BEGIN_MESSAGE_MAP(CDlgMegFitLeadfield, CDialog)
  ON_BN_CLICKED(CDlgMegFitLeadfield::IDC_COMPUTE, &CDlgMegFitLeadfield::OnCompute)
END_MESSAGE_MAP()

CDlgMegFitLeadfield::CDlgMegFitLeadfield(CMEGFwdInvDataqv* p, CWnd* parent) : CDialog(IDD, parent), package(p) {}

void CDlgMegFitLeadfield::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Text(pDX, IDC_PX, m_px);
  DDX_Text(pDX, IDC_PY, m_py);
  DDX_Text(pDX, IDC_PZ, m_pz);
  DDX_Text(pDX, IDC_TABLE, m_table);
}

BOOL CDlgMegFitLeadfield::OnInitDialog() {
  CDialog::OnInitDialog();
  // Fills the table for the initial position as the dialog opens, so dataset has to be set before
  // the window is created.
  computeLeadfield();
  UpdateData(FALSE);
  return TRUE;
}

void CDlgMegFitLeadfield::OnCompute() {
  if (!UpdateData(TRUE)) return;
  computeLeadfield();
  UpdateData(FALSE);
}

int CDlgMegFitLeadfield::computeLeadfield() {
  MegFitChannels channels;
  CString message;
  if (!megFitChannels(dataset, CString(), channels, message)) {
    m_table = message;
    return 0;
  }
  // Used when there is no package; the same values as the package's own defaults.
  double sphere[4] = {0.0, 40.0, 0.0, 90.0};
  if (package != nullptr) package->getSphereXYZR(sphere[0], sphere[1], sphere[2], sphere[3]);
  CMegDipoleFit engine;
  // Only the centre enters the computation; the radius is fetched because the getter returns all
  // four values.
  const double centre[3] = {sphere[0] * 1e-3, sphere[1] * 1e-3, sphere[2] * 1e-3};
  const double pos[3] = {m_px * 1e-3, m_py * 1e-3, m_pz * 1e-3};
  engine.setSphereCentre(centre);
  std::vector<double> L(3 * channels.coils.size());
  // The order matters: leadField sums over the coils that setChannels builds, and || skips it when
  // they are refused.
  if (!engine.setChannels(channels.coils) || !engine.leadField(pos, L.data())) {
    m_table = "No lead field at this position (the sphere centre or a coil point).";
    return 0;
  }
  CMDTrialqv* trial = dataset->getTrialqv(-1);
  CString table("Channel   x   y   z (fT/nAm)\r\n");
  // channels.index and channels.coils run in parallel, so entry c names the channel whose x, y and
  // z components start at L[3 * c].
  for (size_t c = 0; c < channels.index.size(); ++c) {
    char text[96];
    // T/(A m) to fT/nAm: 1e15 * 1e-9.
    std::snprintf(text, sizeof text, "%s  %.4f  %.4f  %.4f\r\n", trial->getChannelName(channels.index[c]).toUtf8().c_str(),
                  L[3 * c] * 1e6, L[3 * c + 1] * 1e6, L[3 * c + 2] * 1e6);
    table += CString(text);
  }
  m_table = table;
  return 1;
}
