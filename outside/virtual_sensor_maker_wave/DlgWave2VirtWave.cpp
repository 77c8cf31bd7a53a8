// The virtual wave run over a dataset's trials and its window.
#include "outside/virtual_sensor_maker_wave/DlgWave2VirtWave.h"

#include "dataset/channel/MDChannelqv.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"
#include "outside/virtual_sensor_maker_wave/LcmvWaveMaker.h"
#include "source/meg_forward_leadfield/MDataForward.h"
#include "source/meg_forward_leadfield/MForwardqv.h"
#include "virtual_sensors/virtual_sensor_data/FaceVirtChnlWave.h"
#include "virtual_sensors/virtual_sensor_data/PkgFaceVirtChnlWave.h"
#include "virtual_sensors/virtual_sensor_data/VirtChnlWave.h"
#include "virtual_sensors/virtual_sensor_data/VirtSnsPOXlist.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <new>
#include <numeric>
#include <vector>

namespace {

using afxui::Control;

// Lead fields of every position at the measuring sensors, from the dataset's current trial,
// in tesla per ampere metre.
struct LeadFields {
  // The order here is the row order of `gain` and of the samples trialData collects; the three
  // must stay in step.
  std::vector<int64_t> channels;  // trial channel of each sensor
  // Sensor j, position s, component k sits at j * 3 * sources + 3 * s + k; with 2 positions, (1,
  // 1, 2) is at 6 + 3 + 2 = 11.
  std::vector<double> gain;       // sensors x (3 * sources), row-major
  int sources = 0;
};

// Runs the forward model for the listed positions and copies its result into one dense matrix. On
// false `error` is set and `out` may be partly filled, so it must not be used.
bool leadFields(CMEGDataqv* data, CMDTrialqv* trial, CVirtSnsPOXlistqv* list, LeadFields& out, CString& error) {
  CMDataForwardqv fwd;
  // No anatomy constrains the positions, and the lead fields are in SI units (T per A m, sensor
  // positions in millimetres).
  fwd.constrained = 0;
  fwd.toMetre = 1;
  fwd.unitFactor = 0.001;
  // The samples are turned into tesla with each channel's own unit (trialData), so the lead
  // fields keep their physical sign.
  fwd.applySnsGain = 0;
  // The steps run in this order and stop at the first failure: positions, then sensors, then the
  // preparation that needs both.
  if (!fwd.initFwdPosVsp(list) || !fwd.initFwdChn(data, trial, 0, 1, 0) || !fwd.prepare4VoxSnsLfdScan(3)) {
    error = "The forward model cannot be set up for this dataset's sensors.";
    return false;
  }
  CMForwardqv model;
  model.useReferenceSensors = 0;
  if (!model.gridDewarLfx(&fwd) || !fwd.postScanLfProcess()) {
    error = "The lead fields of the virtual sensor positions cannot be computed.";
    return false;
  }
  const int64_t sources = fwd.getNumSrc();
  // The first position sets the sensor count that the others have to match.
  const CFISrcSnsLf* first = sources > 0 ? fwd.getVoxSnsLfx4ID(0) : nullptr;
  const int64_t sensors = first ? first->numSns : 0;
  if (sources < 1 || sensors < 2) {
    error = "The dataset has no measuring MEG sensors for virtual waves.";
    return false;
  }
  out.sources = static_cast<int>(sources);
  out.channels.resize(static_cast<size_t>(sensors));
  out.gain.assign(static_cast<size_t>(sensors * 3 * sources), 0.0);
  for (int64_t s = 0; s < sources; ++s) {
    const CFISrcSnsLf* lf = fwd.getVoxSnsLfx4ID(s);
    // `gain` is rectangular, so a position with another sensor count or without exactly three
    // components cannot be stored.
    if (!lf || lf->numSns != sensors || lf->numLf != 3) {
      error = "The lead fields of the virtual sensor positions cannot be computed.";
      return false;
    }
    for (int64_t j = 0; j < sensors; ++j) {
      // Channel numbers are read from the first position only; the other positions' sensors are
      // taken to come in the same order.
      if (s == 0) out.channels[static_cast<size_t>(j)] = lf->snsLf[j].chnlID;
      for (int k = 0; k < 3; ++k)
        out.gain[static_cast<size_t>((j * 3 * sources) + 3 * s + k)] = lf->snsLf[j].getLf(k);
    }
  }
  return true;
}

// Tesla per unit of a channel's values; 0 for a unit that is not a magnetic field.
double teslaPerUnit(const CString& unit) {
  // The spelling has to match exactly; for any other unit the 0 makes the scale in trialData 0,
  // and the trial is refused.
  if (unit == CString("fT")) return 1e-15;
  if (unit == CString("pT")) return 1e-12;
  if (unit == CString("T")) return 1.0;
  return 0.0;
}

// The trial's samples of the lead-field sensors, row-major, over the samples all of them have,
// in nanotesla, so that waves through filters in tesla per ampere metre come out in nA m. A CTF
// trial keeps counts, each channel with the size of its count.
bool trialData(CMDTrialqv* trial, const LeadFields& lf, std::vector<double>& x, int& samples, CString& why) {
  // -1 means no channel seen yet; without sensors it stays negative and the check below refuses
  // the trial.
  INT64 n = -1;
  for (int64_t c : lf.channels) {
    const INT64 m = trial->getTotalSample(static_cast<int>(c));
    n = n < 0 ? m : std::min(n, m);
  }
  // `samples` is an int, so longer trials are refused. `why` stays empty here, and the caller then
  // puts in its general message.
  if (n < 2 || n > (INT64{1} << 31) - 1) return false;
  samples = static_cast<int>(n);
  x.resize(lf.channels.size() * static_cast<size_t>(n));
  for (size_t j = 0; j < lf.channels.size(); ++j) {
    const int c = static_cast<int>(lf.channels[j]);
    const CMDChannelqv* channel = trial->getChannel(c);
    const double* d = trial->getChannMEGData(c);
    if (!channel || !d) return false;
    // With a unit factor of 1 and values in fT the scale is 1e-15 * 1e9 = 1e-6, so a reading of
    // 200 becomes 0.0002 nT.
    const double scale = channel->getUnitFactor() * teslaPerUnit(channel->getUnitShortName()) * 1e9;
    // A single unusable channel refuses the whole trial, since the lead fields have a row for it.
    if (!(scale != 0.0) || !std::isfinite(scale)) {
      why.Format("Channel %s is not in a unit of magnetic field.", trial->getChannelName(c).GetString());
      return false;
    }
    double* row = x.data() + j * static_cast<size_t>(n);
    for (INT64 t = 0; t < n; ++t) row[t] = d[t] * scale;
  }
  return true;
}

// The waves of one trial into `set`: one beamformer over all sensors, or with `local` sensors
// per position one beamformer per position over the sensors where its lead field is strongest.
int fillTrial(const LeadFields& lf, const std::vector<CVirtSnsParamqv>& params, const std::vector<double>& x,
              int samples, int local, CFaceVirtChnlWave& set, CString& error) {
  const int sensors = static_cast<int>(lf.channels.size());
  const int n3 = 3 * lf.sources;
  // Choosing as many sensors as there are, or more, would select them all for each position, so
  // the single beamformer serves that case too.
  if (local <= 0 || local >= sensors) {
    CLcmvWaveMakerqv maker;
    if (!maker.makeWeightsFromData(lf.gain, sensors, lf.sources, x, samples)) {
      error = CString(maker.error().c_str());
      return -1;
    }
    // The result is the number of waves added to `set`, which can be below the number of
    // positions; a negative one means failure.
    const int made = maker.fillVirtWaves(params, x, samples, set, nullptr);
    if (made < 0) error = CString(maker.error().c_str());
    return made;
  }
  int made = 0;
  std::vector<int> order(static_cast<size_t>(sensors));
  std::vector<double> strength(static_cast<size_t>(sensors));
  for (int s = 0; s < lf.sources; ++s) {
    for (int j = 0; j < sensors; ++j) {
      const double* g = &lf.gain[static_cast<size_t>(j * n3 + 3 * s)];
      // Squared length of the position's three-component lead field at the sensor; the root is not
      // needed for ranking.
      strength[static_cast<size_t>(j)] = g[0] * g[0] + g[1] * g[1] + g[2] * g[2];
    }
    // The previous position left the order permuted, so it starts from 0, 1, 2, ... again.
    std::iota(order.begin(), order.end(), 0);
    // Brings the `local` strongest sensors to the front without a full sort. Ties go to the lower
    // index, which makes the choice repeatable: strengths 4, 9, 9, 9 with `local` 2 give sensors 1
    // and 2.
    std::nth_element(order.begin(), order.begin() + local, order.end(),
                     [&](int a, int b) { return strength[a] > strength[b] || (strength[a] == strength[b] && a < b); });
    // The chosen sensors go back into channel order; only their membership matters from here on.
    std::sort(order.begin(), order.begin() + local);
    std::vector<double> g(static_cast<size_t>(local) * 3), xs(static_cast<size_t>(local) * samples);
    for (int i = 0; i < local; ++i) {
      const int j = order[static_cast<size_t>(i)];
      // Gain and samples are copied with the same i, so row i of both belongs to the same sensor.
      std::copy_n(&lf.gain[static_cast<size_t>(j * n3 + 3 * s)], 3, &g[static_cast<size_t>(3 * i)]);
      std::copy_n(&x[static_cast<size_t>(j) * samples], samples, &xs[static_cast<size_t>(i) * samples]);
    }
    CLcmvWaveMakerqv maker;
    // The reduced matrix holds one position, hence a source count of 1 and 3 columns.
    if (!maker.makeWeightsFromData(g, local, 1, xs, samples)) {
      error = CString(maker.error().c_str());
      return -1;
    }
    // params[s] must describe the position of gain columns 3 * s to 3 * s + 2;
    // makeVirtWaves4Dataset builds both from the same list.
    const int one = maker.fillVirtWaves({params[static_cast<size_t>(s)]}, xs, samples, set, nullptr);
    // Waves of earlier positions may already be in `set`; the caller drops the whole set on -1, so
    // no partial result reaches the trial.
    if (one < 0) {
      error = CString(maker.error().c_str());
      return -1;
    }
    made += one;
  }
  return made;
}

// Replaces the channels of group `group` of the trial by those of `fresh`, which then holds none.
bool storeGroup(CMDTrialqv* trial, int group, CFaceVirtChnlWave& fresh, double rate, double start, CString setName) {
  CPkgFaceVirtChnlWaveqv* pkg = trial->getPkgFaceVirtChnlWave();
  if (!pkg) return false;
  // Missing lower groups are created on the way: storing group 3 in a trial with one group adds
  // two.
  while (pkg->getTotalFvcw() < group)
    if (!pkg->newFaceVirtChnlWave()) return false;
  // Groups count from 1 for the user and from 0 in the package.
  CFaceVirtChnlWaveqv* set = pkg->getFaceVirtChnlWave(group - 1, 1);
  if (!set) return false;
  try {
    std::vector<void*> keep;
    keep.reserve(static_cast<size_t>(fresh.GetSize()));
    for (INT_PTR i = 0; i < fresh.GetSize(); ++i) keep.push_back(fresh.GetAt(i));
    set->cleanVirtSnsWav();
    for (void* c : keep) set->Add(c);
    fresh.RemoveAll();
  } catch (const std::bad_alloc&) {
    return false;
  }
  set->sampleRate = rate;
  set->startTime = start;
  set->setName = setName;
  // The cached range described the replaced waves, so it is reset before the new one is
  // determined.
  set->minSampleCache = set->maxSampleCache = -1;
  set->updateSampleRange();
  if (set->GetSize() > 0) set->setCurrent(0);
  return true;
}

// Frees the dataset's processing flag however the run ends.
struct ProcessingClaim {
  // Must not be null, and the claim must already have been granted: the destructor clears the flag
  // unconditionally.
  CMEGDataqv* data;
  ~ProcessingClaim() { data->setProcessing(0); }
};

}  // namespace

int makeVirtWaves4Dataset(CMEGDataqv* data, const VirtWaveMakeSettings& settings, VirtWaveMakeResult& result,
                          CString& error) {
  // Counts of an earlier run must not add to this one, since the loop below increments them.
  result = VirtWaveMakeResult();
  if (!data || data->getTotalTrial() < 1) {
    error = "There is no trial to make virtual waves from.";
    return 0;
  }
  if (settings.group < 1 || settings.group > 9) {
    error = "The wave group must be 1 to 9.";
    return 0;
  }
  if (settings.sensorsPerSource < 0) {
    error = "The number of sensors per virtual sensor cannot be negative.";
    return 0;
  }
  CVirtSnsPOXlistqv* list = data->getVirtSnsPOXlist4Wave(0);
  std::vector<CVirtSnsParamqv> params;
  // Empty slots are skipped and the records copied, so the changes below do not touch the
  // dataset's own list.
  if (list)
    for (INT_PTR i = 0; i < list->GetSize(); ++i)
      if (const CVirtSnsParamqv* p = list->elementAt(i)) params.push_back(*p);
  if (params.empty()) {
    error = "Virtual sensor position has not been defined!?";
    return 0;
  }
  // Zeroed on the copies only; the directions the user entered stay in the dataset.
  if (!settings.ownDirection)
    for (CVirtSnsParamqv& p : params) p.direction[0] = p.direction[1] = p.direction[2] = 0.0;
  // Claimed after the cheap checks, so their returns have nothing to give back. From the next line
  // on, the guard covers each return.
  if (!data->claimProcessing()) {
    error = "The dataset is being processed; try again when that has finished.";
    return 0;
  }
  ProcessingClaim claim{data};
  // The forward model takes a list without empty slots; the positions are the same records.
  CVirtSnsPOXlistqv positions;
  // Same order as `params`, so lead field s and params[s] describe the same position.
  for (const CVirtSnsParamqv& p : params) {
    auto* copy = new (std::nothrow) CVirtSnsParamqv(p);
    if (!copy) {
      error = "Not enough memory!";
      return 0;
    }
    positions.Add(copy);
  }
  // Kept because the loop below asks for other trials, and the user's trial is reopened after it.
  const int original = data->getCurrentTrialIndx();
  CMDTrialqv* trial = data->getTrialqv(-1);
  if (!trial) {
    error = "The current trial cannot be opened.";
    return 0;
  }
  LeadFields lf;
  // Computed once, from the current trial, and used for all chosen trials; trialData picks the
  // same channel numbers in each.
  if (!leadFields(data, trial, &positions, lf, error)) return 0;
  const double rate = data->getSampleRate();
  // Time 0 is the trigger, so the start is negative: 100 points before it at 1000 Hz give -0.1 s.
  const double start = -static_cast<double>(data->getPreTrigPts()) / rate;
  const CString setName = settings.sensorsPerSource > 0 ? CString("Virtual Channels (local LCMV, nAm)")
                                                         : CString("Virtual Channels (LCMV, nAm)");
  std::vector<int> trials;
  if (settings.allTrials)
    for (int t = 0; t < data->getTotalTrial(); ++t) trials.push_back(t);
  else
    trials.push_back(original);
  int failed = 0;
  CString firstFailure;
  // A trial that fails is counted and passed over, so one bad trial does not stop the rest.
  for (int t : trials) {
    CMDTrialqv* tr = data->getTrialqv(t);
    std::vector<double> x;
    int samples = 0;
    CString why;
    // Waves gather in a set local to this pass and reach the trial only when at least one was
    // made; otherwise its old group is not touched.
    CFaceVirtChnlWave fresh;
    int made = -1;
    if (!tr || !trialData(tr, lf, x, samples, why)) {
      if (why.IsEmpty()) why.Format("Trial %d has no data for the virtual waves.", t + 1);
    } else
      made = fillTrial(lf, params, x, samples, settings.sensorsPerSource, fresh, why);
    if (made > 0 && !storeGroup(tr, settings.group, fresh, rate, start, setName)) {
      why = "Not enough memory!";
      made = -1;
    }
    if (made <= 0) {
      if (made == 0) why.Format("Trial %d: no virtual sensor position gives a wave.", t + 1);
      // Only the first reason is kept for the message; the others are just counted.
      if (failed++ == 0) firstFailure = why;
      continue;
    }
    ++result.trials;
    result.channels += made;
    // With 5 positions and 3 waves made this adds 2, summed over the trials.
    result.skipped += static_cast<int>(params.size()) - made;
  }
  if (original >= 0) data->openTrial(original);
  // Nothing was made at all, so the run fails with the first trial's reason.
  if (result.trials == 0) {
    error = firstFailure;
    return 0;
  }
  // A partly successful run still returns 1 but leaves text in `error`, so callers should look at
  // both.
  if (failed > 0) {
    error.Format("%d trial(s) were left as they were. The first: %s", failed, firstFailure.GetString());
  }
  return 1;
}

namespace {

// Builds the layout shared by the two variants of the dialog, which differ in id, caption and the
// sensor count field.
void registerTemplate(UINT id, const char* caption, bool local) {
  using C = CDlgWave2VirtWave;
  std::vector<afxui::DialogControl> controls = {
      {C::IDC_WV_DATASET, Control::Text, "", 7, 7, 386, 8},
      {C::IDC_WV_LIST, Control::ListView, "", 7, 19, 386, 110, LVS_REPORT | LVS_SHOWSELALWAYS | LVS_SINGLESEL | WS_BORDER},
      {C::IDC_WV_ADD, Control::PushButton, "Add Position", 7, 134, 60, 14},
      {C::IDC_WV_EDIT, Control::PushButton, "Edit Positions...", 71, 134, 70, 14},
      {IDC_STATIC, Control::GroupBox, "Trials", 7, 153, 120, 38},
      {C::IDC_WV_CURRENT, Control::RadioButton, "Current trial", 13, 164, 100, 10, WS_GROUP},
      {C::IDC_WV_ALL, Control::RadioButton, "All trials", 13, 177, 100, 10},
      {IDC_STATIC, Control::Text, "Wave group", 135, 157, 45, 8},
      {C::IDC_WV_GROUP, Control::DropDownList, "", 185, 155, 40, 120, WS_VSCROLL},
      {C::IDC_WV_OWNDIR, Control::CheckBox, "Along each position's direction", 135, 175, 130, 10},
      {C::IDC_WV_COMPUTE, Control::DefPushButton, "Compute", 290, 155, 50, 14},
      {IDCANCEL, Control::PushButton, "Close", 343, 155, 50, 14},
      {C::IDC_WV_STATUS, Control::Text, "", 7, 198, 386, 16},
  };
  // Only this variant has the sensor count field; OnInitDialog and takeSettings touch it only when
  // m_local is set.
  if (local) {
    controls.push_back({IDC_STATIC, Control::Text, "Sensors per position", 135, 190, 70, 8});
    controls.push_back({C::IDC_WV_SENSORS, Control::Edit, "", 210, 188, 40, 14, ES_AUTOHSCROLL});
  }
  afxui::registerDialogTemplate({.id = id,
                                 .caption = caption,
                                 .cx = 400,
                                 .cy = 220,
                                 .fontName = "MS Shell Dlg",
                                 .fontSize = 8,
                                 .style = DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU,
                                 .controls = controls});
}

// Runs during static initialisation, so both templates are registered before a dialog is
// constructed with either id.
const bool registered = [] {
  registerTemplate(CDlgWave2VirtWave::IDD, "Compute Virtual Sensor Waves", false);
  registerTemplate(CDlgWave2VirtWave::IDD_LOCAL, "Compute Virtual Sensor Waves with Local Sensors", true);
  return true;
}();

}  // namespace

IMPLEMENT_DYNAMIC(CDlgWave2VirtWave, CDialog)

BEGIN_MESSAGE_MAP(CDlgWave2VirtWave, CDialog)
  ON_BN_CLICKED(IDC_WV_ADD, &CDlgWave2VirtWave::onAdd)
  ON_BN_CLICKED(IDC_WV_EDIT, &CDlgWave2VirtWave::onEdit)
  ON_BN_CLICKED(IDC_WV_COMPUTE, &CDlgWave2VirtWave::onCompute)
END_MESSAGE_MAP()

CDlgWave2VirtWave::CDlgWave2VirtWave(CMEGDataqv* data, bool local, CWnd* parent)
    : CDialog(local ? IDD_LOCAL : IDD, parent), m_data(data), m_local(local) {
  (void)registered;
  // The plain variant keeps the settings' own value; a value above 0 is what selects local
  // beamformers in fillTrial.
  if (local) m_settings.sensorsPerSource = 60;
}

CDlgWave2VirtWave::~CDlgWave2VirtWave() = default;

BOOL CDlgWave2VirtWave::OnInitDialog() {
  CDialog::OnInitDialog();
  // refreshList uses m_data without a check, so a dialog without a dataset closes before reaching
  // it.
  if (!m_data) {
    EndDialog(IDCANCEL);
    return TRUE;
  }
  // The list control has to be attached before its icons and columns can be set up.
  m_list.SubclassDlgItem(IDC_WV_LIST, this);
  m_list.initVirtChnlListCtlIcon();
  m_list.fillColumnVirtChnl();
  if (auto* group = static_cast<CComboBox*>(GetDlgItem(IDC_WV_GROUP))) {
    for (int g = 1; g <= 9; ++g) {
      CString text;
      text.Format("%d", g);
      group->AddString(text);
    }
    // Entries run from 1 to 9 while the selection index starts at 0, so group 1 is index 0;
    // takeSettings adds the 1 back.
    group->SetCurSel(m_settings.group - 1);
  }
  CheckRadioButton(IDC_WV_CURRENT, IDC_WV_ALL, m_settings.allTrials ? IDC_WV_ALL : IDC_WV_CURRENT);
  CheckDlgButton(IDC_WV_OWNDIR, m_settings.ownDirection ? BST_CHECKED : BST_UNCHECKED);
  if (m_local) SetDlgItemInt(IDC_WV_SENSORS, static_cast<UINT>(m_settings.sensorsPerSource), FALSE);
  refreshList();
  return TRUE;
}

void CDlgWave2VirtWave::bind(CMEGDataqv* data) {
  // A null dataset is ignored and the old one stays, which keeps m_data usable for refreshList.
  if (!data) return;
  m_data = data;
  // Records a successful run on the bound dataset, so it starts afresh with a new one.
  m_made = false;
  // Before the window exists there are no controls to fill; OnInitDialog does it later.
  if (GetSafeHwnd()) refreshList();
}

void CDlgWave2VirtWave::refreshList() {
  CString title;
  title.Format("Dataset: %s", m_data->getSessionName().GetString());
  SetDlgItemText(IDC_WV_DATASET, title);
  m_list.updataSrcLocatList(m_data->getVirtSnsPOXlist4Wave(0));
}

void CDlgWave2VirtWave::onAdd() {
  CVirtSnsPOXlistqv* list = m_data->getVirtSnsPOXlist4Wave(1);
  auto* p = list ? new (std::nothrow) CVirtSnsParamqv : nullptr;
  if (!p) {
    AfxMessageBox("Not enough memory!");
    return;
  }
  // Numbered from the list's present size: the third position becomes VS3.
  p->name.Format("VS%d", static_cast<int>(list->GetSize()) + 1);
  p->label = p->name;
  p->kind = CVirtSnsParam::kindPrimary;
  p->makeUniqueID(0, 1, 1);
  try {
    // Until Add returns the record belongs to this method, hence the delete when the array cannot
    // grow.
    list->Add(p);
  } catch (const std::bad_alloc&) {
    delete p;
    AfxMessageBox("Not enough memory!");
    return;
  }
  // The new position becomes the current one before the editor opens on the list.
  list->current = list->GetSize() - 1;
  refreshList();
  onEdit();
}

void CDlgWave2VirtWave::onEdit() {
  CVirtSnsPOXlistqv* list = m_data->getVirtSnsPOXlist4Wave(1);
  if (!list) return;
  CDlgEditVcSrcLocat editor(this);
  // The editor works on the dataset's list itself, so nothing is copied back; the display is just
  // refreshed afterwards.
  editor.list = list;
  editor.DoModal();
  refreshList();
}

bool CDlgWave2VirtWave::takeSettings() {
  auto* group = static_cast<CComboBox*>(GetDlgItem(IDC_WV_GROUP));
  // Falls back to group 1 when nothing is selected, which keeps the value in the range
  // makeVirtWaves4Dataset accepts.
  m_settings.group = group && group->GetCurSel() >= 0 ? group->GetCurSel() + 1 : 1;
  m_settings.allTrials = IsDlgButtonChecked(IDC_WV_ALL) == BST_CHECKED;
  m_settings.ownDirection = IsDlgButtonChecked(IDC_WV_OWNDIR) == BST_CHECKED;
  if (m_local) {
    BOOL ok = FALSE;
    // Read as unsigned: a minus sign, other text or an empty field clears `ok`.
    const UINT k = GetDlgItemInt(IDC_WV_SENSORS, &ok, FALSE);
    if (!ok || k < 3 || k > 100000) {
      AfxMessageBox("Sensors per position must be a whole number of at least 3!");
      return false;
    }
    // The upper bound above keeps the conversion to int in range. On a refusal the previous count
    // stays, though group, trials and direction have already been taken.
    m_settings.sensorsPerSource = static_cast<int>(k);
  }
  return true;
}

void CDlgWave2VirtWave::onCompute() {
  // Invalid input has already been reported there, so the run just does not start.
  if (!takeSettings()) return;
  VirtWaveMakeResult result;
  CString error;
  CWaitCursor wait;
  const int ok = makeVirtWaves4Dataset(m_data, m_settings, result, error);
  CString status;
  if (!ok) {
    status = error;
    AfxMessageBox(error);
  } else {
    m_made = true;
    status.Format("Virtual waves of %d channel(s) made in %d trial(s), wave group %d.", result.channels, result.trials,
                  m_settings.group);
    if (result.skipped > 0) {
      CString more;
      more.Format(" %d position(s) gave no wave.", result.skipped);
      status += more;
    }
    // After a success this text is the note about trials that failed; it joins the status line
    // without a message box.
    if (!error.IsEmpty()) status += CString(" ") + error;
    // The views show the dataset's new virtual channels.
    m_data->viewerInvalidate(true, nullptr, true);
  }
  SetDlgItemText(IDC_WV_STATUS, status);
}
