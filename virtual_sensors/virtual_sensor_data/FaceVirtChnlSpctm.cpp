// The virtual-channel spectrum set: spectra, current index, selection, time axis, and the tag
// and version check of its archive.
#include "virtual_sensors/virtual_sensor_data/FaceVirtChnlSpctm.h"

#include "afx/Archive.h"
#include "afx/MessageBox.h"
#include "virtual_sensors/virtual_sensor_data/VirtChnlSpctm.h"

#include <algorithm>

CFaceVirtChnlSpctm::CFaceVirtChnlSpctm() = default;
CFaceVirtChnlSpctm::~CFaceVirtChnlSpctm() = default;

int CFaceVirtChnlSpctm::cleanVirtSpctm() {
  m_spectra.clear();
  m_current = -1;
  return 1;
}

INT64 CFaceVirtChnlSpctm::addVirtChnlSpctm(std::unique_ptr<CVirtChnlSpctmqv> spectrum) {
  if (!spectrum) return -1;
  m_spectra.push_back(std::move(spectrum));
  return static_cast<INT64>(m_spectra.size()) - 1;
}

INT64 CFaceVirtChnlSpctm::clampedIndex(INT64 index) const {
  const INT64 n = static_cast<INT64>(m_spectra.size());
  if (n <= 0) return -1;
  if (index == -1) index = m_current;
  return std::clamp<INT64>(index, 0, n - 1);
}

CVirtChnlSpctmqv* CFaceVirtChnlSpctm::getVirtChnlSpctm(INT64 index) const {
  const INT64 i = clampedIndex(index);
  return i < 0 ? nullptr : m_spectra[static_cast<size_t>(i)].get();
}

int CFaceVirtChnlSpctm::setCurrent(int index) {
  if (index != -1) m_current = clampedIndex(index);
  return static_cast<int>(m_current);
}

int CFaceVirtChnlSpctm::getSelect(INT64& t0, INT64& t1, INT64& f0, INT64& f1) const {
  t0 = t1 = f0 = f1 = 0;
  if (m_spectra.empty()) return 0;
  t0 = m_selectT0;
  t1 = m_selectT1;
  f0 = m_selectF0;
  f1 = m_selectF1;
  return static_cast<int>(m_selectT1 - m_selectT0 + 1);
}

int CFaceVirtChnlSpctm::setSelect(INT64 t0, INT64 t1, INT64 f0, INT64 f1) {
  const CVirtChnlSpctmqv* spectrum = getVirtChnlSpctm(-1);
  if (!spectrum) return 0;
  if (t0 == -1) t0 = m_selectT0;
  if (t1 == -1) t1 = m_selectT1;
  if (f0 == -1) f0 = m_selectF0;
  if (f1 == -1) f1 = m_selectF1;
  const INT64 lastT = std::max<INT64>(spectrum->timePoints - 1, 0);
  const INT64 lastF = std::max<INT64>(spectrum->frequencyBands - 1, 0);
  m_selectT0 = std::clamp<INT64>(std::min(t0, t1), 0, lastT);
  m_selectT1 = std::clamp<INT64>(t1, 0, lastT);
  m_selectF0 = std::clamp<INT64>(std::min(f0, f1), 0, lastF);
  m_selectF1 = std::clamp<INT64>(f1, 0, lastF);
  return 1;
}

INT64 CFaceVirtChnlSpctm2Process::getSpctmTimePt(INT64 t) const {
  const CVirtChnlSpctmqv* spectrum = getVirtChnlSpctm(-1);
  if (!spectrum) return -1;
  return t * spectrum->timeStep + spectrum->kernelBorder + spectrum->firstSample;
}

int CFaceVirtChnlSpctm9File::serializeSpctmC(CArchive& ar) {
  if (ar.IsStoring()) return 0;
  CString tag;
  ar >> tag;
  if (tag != "VIRTSPCTMCHNLQV") {
    AfxMessageBox("This is error in opening channel spectral data!");
    return 0;
  }
  int version = 0;
  ar >> version;
  // Not even version 20120228 has a body reader yet, so every version is refused: the result 0
  // stops the enclosing reader at this section instead of reading on from the wrong place.
  AfxMessageBox("There is error in opening virtual channel spectral data!!!?");
  return 0;
}
