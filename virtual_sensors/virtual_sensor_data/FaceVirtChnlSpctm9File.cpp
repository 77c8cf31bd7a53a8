// The archive record "VIRTSPCTMCHNLQV" of a virtual spectrum set (spectra, settings and
// summaries, selection, frequency range and name), the time axes the trial gives back on load,
// and the set's manager window.
#include "virtual_sensors/virtual_sensor_data/FaceVirtChnlSpctm.h"

#include "afx/Archive.h"
#include "afx/MessageBox.h"
#include "virtual_sensors/virtual_sensor_data/DlgVirtSpctmManager.h"

#include <memory>
#include <new>

namespace {

constexpr const char* kTag = "VIRTSPCTMCHNLQV";

const VirtSpctmTimeAxis* axisFor(const CVirtChnlSpctmqv& s, const std::vector<VirtSpctmTimeAxis>& axes) {
  for (const VirtSpctmTimeAxis& a : axes)
    if (a.timePoints == s.timePoints && a.frequencyBands == s.frequencyBands) return &a;
  return nullptr;
}

}  // namespace

int CFaceVirtChnlSpctm9File::serializeSpctmC(CArchive& ar) { return serializeSpctmC(ar, {}); }

int CFaceVirtChnlSpctm9File::serializeSpctmC(CArchive& ar, const std::vector<VirtSpctmTimeAxis>& trialAxes) {
  if (ar.IsStoring()) {
    ar << CString(kTag) << kVersion;
    const int done = serialize20120228(ar);
    ar.Flush();
    if (done && !timeAxesRebuildable(trialAxes))
      AfxMessageBox(
          "The time axis of the virtual spectra is not stored: when the file is opened again their time points are "
          "no longer tied to trial samples, so their latencies cannot be shown.",
          MB_ICONINFORMATION);
    return done;
  }
  CString tag;
  ar >> tag;
  if (tag != CString(kTag)) {
    AfxMessageBox("This is error in opening channel spectral data!");
    return 0;
  }
  int version = 0;
  ar >> version;
  if (version != kVersion) {
    AfxMessageBox("There is error in opening virtual channel spectral data!!!?");
    return 0;
  }
  if (!serialize20120228(ar)) return 0;
  rebuildTimeAxes(trialAxes);
  return 1;
}

int CFaceVirtChnlSpctm9File::serialize20120228(CArchive& ar) {
  return _01serializFaceVirtSpctmData(ar) && _02serializFaceVirtSpctmBasic(ar) && _03serializeFaceSpctmOthers(ar) ? 1
                                                                                                                   : 0;
}

int CFaceVirtChnlSpctm9File::_01serializFaceVirtSpctmData(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << getTotalVirtChnlSpctm() << m_current;
    for (const auto& s : m_spectra) {
      ar << (s ? 1 : 0);
      if (s && !s->serializeSpctmCqv(ar)) return 0;
    }
    return 1;
  }
  cleanVirtSpctm();
  INT64 count = 0;
  ar >> count >> m_current;
  // Every entry takes at least its presence flag.
  if (count < 0 || !ar.CanHold(static_cast<ULONGLONG>(count), sizeof(int))) {
    AfxMessageBox("There is error in opening virtual channel spectral data!!!?");
    return 0;
  }
  for (INT64 i = 0; i < count; ++i) {
    int present = 0;
    ar >> present;
    if (!present) continue;
    std::unique_ptr<CVirtChnlSpctmqv> s(new (std::nothrow) CVirtChnlSpctmqv);
    if (!s) {
      AfxMessageBox("Not enough memory!");
      return 0;
    }
    if (!s->serializeSpctmCqv(ar)) return 0;
    m_spectra.push_back(std::move(s));
  }
  return 1;
}

int CFaceVirtChnlSpctm9File::_02serializFaceVirtSpctmBasic(CArchive& ar) {
  // The summary records carry no sizes: they are read at the size of the spectra read before
  // them, which is the size a summary computed from those spectra has.
  const INT64 rows = getMaxSample(), cols = getMaxFreqBand();
  CSumVirtSpctmqv* summaries[] = {&m_imaginarySummary, &m_realSummary, &m_derivedSummary};
  if (ar.IsStoring()) {
    ar << settings[0] << settings[1] << settings[2];
    for (CSumVirtSpctmqv* summary : summaries)
      if (!summary->serializeqv(ar, rows, cols)) return 0;
    return 1;
  }
  ar >> settings[0] >> settings[1] >> settings[2];
  for (CSumVirtSpctmqv* summary : summaries)
    if (!summary->serializeqv(ar, rows, cols)) return 0;
  // Computed summaries are computed again from the spectra as read, so they always match them.
  for (int kind = 0; kind < 3; ++kind)
    if (summaryOf(kind)->computed) cmpVirtSpctmSum(true, true, kind);
  return 1;
}

int CFaceVirtChnlSpctm9File::_03serializeFaceSpctmOthers(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << m_selectT0 << m_selectT1 << m_selectF0 << m_selectF1 << m_lowFrequency << m_highFrequency
       << m_frequencyRangeCached << name;
    return 1;
  }
  ar >> m_selectT0 >> m_selectT1 >> m_selectF0 >> m_selectF1 >> m_lowFrequency >> m_highFrequency >>
      m_frequencyRangeCached >> name;
  return 1;
}

INT64 CFaceVirtChnlSpctm9File::rebuildTimeAxes(const std::vector<VirtSpctmTimeAxis>& axes) {
  INT64 found = 0;
  for (const auto& s : m_spectra) {
    if (!s) continue;
    const VirtSpctmTimeAxis* a = axisFor(*s, axes);
    if (!a) continue;
    s->firstSample = a->firstSample;
    s->lastSample = a->lastSample;
    s->kernelBorder = a->kernelBorder;
    s->timeStep = a->timeStep;
    ++found;
  }
  return found;
}

int CFaceVirtChnlSpctm9File::timeAxesRebuildable(const std::vector<VirtSpctmTimeAxis>& axes) const {
  for (const auto& s : m_spectra) {
    if (!s) continue;
    // What a spectrum read back has: the matching axis, or the constructor's zeros.
    const VirtSpctmTimeAxis* a = axisFor(*s, axes);
    const VirtSpctmTimeAxis back = a ? *a : VirtSpctmTimeAxis{};
    if (back.firstSample != s->firstSample || back.lastSample != s->lastSample ||
        back.kernelBorder != s->kernelBorder || back.timeStep != s->timeStep)
      return 0;
  }
  return 1;
}

CFaceVirtChnlSpctmqv::CFaceVirtChnlSpctmqv() = default;

CFaceVirtChnlSpctmqv::~CFaceVirtChnlSpctmqv() {
  // The window goes before the spectra it lists.
  m_manager.reset();
}

int CFaceVirtChnlSpctmqv::showDlgVirtSpctmManager(CWnd* parent) {
  if (!m_manager) {
    std::unique_ptr<CDlgVirtSpctmManager> dialog(new (std::nothrow) CDlgVirtSpctmManager);
    if (!dialog || !dialog->Create(CDlgVirtSpctmManager::IDD, parent)) return 0;
    m_manager = std::move(dialog);
  }
  m_manager->bindSet(this);
  m_manager->ShowWindow(SW_SHOWNORMAL);
  m_manager->refillList();
  return 1;
}
