// CMDChannel9FileRecord: the acquired channel archive "ACQMECHANNELQV", the channel of a
// recorded trial without spectra, results and display data.
#pragma once

#include "dataset/channel/MDChannel9File.h"

class CMDChannel9FileRecord : public CMDChannel9File {
 public:
  CMDChannel9FileRecord() = default;
  ~CMDChannel9FileRecord() override = default;

  // Reads or writes the channel by the archive's direction; 1 or 0.
  int serializeAcqqv(CArchive& ar);

 private:
  int serializeAcq20200727(CArchive& ar);
  int _01serializeAcqChnlInfo(CArchive& ar) { return _01serializeChnlInfo_obsolete20190609(ar); }
  int _02serializeAcqGeomHwx(CArchive& ar) { return _02serializeGeomHwx(ar); }
  int _03serializeAcqTimeData(CArchive& ar) { return _03serializeTimeData(ar); }
};
