// The digitiser record face.
#include "outside/ph_digital_data/DigitTrackFace.h"

#include "outside/ph_digital_data/DigitData.h"

// Owns the datasets of the records and tracks which one is current; adding a record makes it
// current, and a negative index in a lookup falls back to it.
CDigitTrackFace::CDigitTrackFace() = default;
CDigitTrackFace::~CDigitTrackFace() = default;

int CDigitTrackFace::addNewDigitTrackRecords() {
  constexpr size_t kMaxRecords = 1000;
  if (m_records.size() >= kMaxRecords) return -1;
  m_records.push_back(std::make_unique<CDigitDataqv>());
  m_current = static_cast<int>(m_records.size()) - 1;
  return m_current;
}

CDigitDataqv* CDigitTrackFace::getCurrentDataset(int index, bool markInUse) {
  const int i = index < 0 ? m_current : index;
  // Before the first record m_current is −1, so the fallback fails this test as well and gives
  // null.
  if (i < 0 || i >= static_cast<int>(m_records.size())) return nullptr;
  // Each dataset is allocated separately, so this pointer stays valid when the vector grows.
  CDigitDataqv* ds = m_records[size_t(i)].get();
  if (markInUse) ds->inUse = 1;
  return ds;
}

int CDigitTrackFace::setAllDigitDataSetOffLine() {
  for (auto& r : m_records) r->inUse = 0;
  return 1;
}

int CDigitTrackFace::updateDigiTrackRecordManager() {
  ++managerUpdates;
  return 1;
}

int CDigitTrackFace::setCurntDigiTrackRecord2AllDlg() {
  ++recordPushes;
  return 1;
}

int CDigitTrackFaceqv::getSnsPosition(double* values) {
  (void)values;
  return 0;
}
