// CAcqProtocolData ... CAcqProtocolDataqv: the acquisition-protocol record that host programs
// keep beside the facade; no operation of this library reads it.
#pragma once

#include <cstdint>

#include "afx/Types.h"

class CAcqProtocolData {
 public:
  CAcqProtocolData() = default;
  CAcqProtocolData(const CAcqProtocolData&) = default;
  CAcqProtocolData& operator=(const CAcqProtocolData&) = default;

  int32_t m_nProtocolMode = 0;
  int32_t m_nProtocolFlag = 1;
  double m_dSampleRate = 300.0;
  int64_t m_nReserved0;  // left unset by the constructor
  int64_t m_nTrials = 1;
  int64_t m_nSamplesPerTrial = 204800;
  double m_dDurationSeconds = 3600.0;
  int64_t m_nReserved[4] = {0, 0, 0, 0};
  int32_t m_nProtocolState = 0;
};

class CAcqProtocolData02Prcs : public CAcqProtocolData {};
class CAcqProtocolData09File : public CAcqProtocolData02Prcs {};
class CAcqProtocolDataqv : public CAcqProtocolData09File {};
