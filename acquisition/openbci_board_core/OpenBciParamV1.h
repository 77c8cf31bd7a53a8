// The settings record of one EEG channel of the board, attached to the channel's geometry as its
// parameter block. The block holds the record's fields one by one in a fixed little-endian
// order (never a byte image of the object), so geometry archives carry it safely.
#pragma once

#include "acquisition/common_hardware_measure/HardWareInfo.h"
#include "afx/String.h"

#include <cstdint>
#include <deque>
#include <vector>

class CAcqChnlGeomqv;

class OPENBCIPARAMV1 {
 public:
  OPENBCIPARAMV1() = default;

  int32_t m_nWord = 0;
  int32_t m_nPowerDown = 0;  // 0 = channel powered
  int32_t m_nGain = 24;      // the gain value 1, 2, 4, 6, 8, 12 or 24
  int32_t m_nInputType = 0;  // index 0..7 into the input-type list
  CString m_sInputType = CString("ADSI Normal");
  int32_t m_nBias = 1;
  int32_t m_nSrb2 = 1;
  int32_t m_nSrb1 = 0;
  double m_dLatency = 0.0;
  int32_t m_nImpedanceCheck = 0;
  int32_t m_nTestP = 0;
  int32_t m_nTestN = 0;
  CString m_sNotes;
  int32_t m_nListRow = -1;
  // Not stored: the geometry the record belongs to, set when the record is read from it.
  CAcqChnlGeomqv* m_pGeom = nullptr;

  // The stored form.
  std::vector<uint8_t> toBytes() const;
  // Reads the stored form; false (record unchanged) when the bytes are short, too long or a
  // text length runs past the end.
  bool fromBytes(const uint8_t* bytes, size_t n);

  // Writes the record as geom's parameter block (block size, link word 2); false when the block
  // cannot be allocated.
  bool writeTo(CAcqChnlGeomqv& geom) const;
  // Reads geom's parameter block; false when it holds none or not a valid record.
  bool readFrom(const CAcqChnlGeomqv& geom);
  // Frees geom's parameter block (blocks are allocated by writeTo only).
  static void freeBlock(CAcqChnlGeomqv& geom);

  bool operator==(const OPENBCIPARAMV1& o) const;
};

// The record of channel `index` of a board's geometry list, read into params[index] (the records
// grown to the geometry's size) and tied to its geometry; null without such a channel or with no
// valid record in its parameter block.
OPENBCIPARAMV1* channelParamOf(ACQ_CHNL_GEOM_LIST* geom, int index, std::deque<OPENBCIPARAMV1>& params);
// Writes params[index] back as its geometry's new parameter block; 0 without a record tied to a
// geometry or when the block cannot be allocated.
int storeChannelParamOf(std::deque<OPENBCIPARAMV1>& params, int index);
