// The archive "SPCTM_CXC_TRIALQV" of a trial's cross-channel spectra, in today's form and the
// three older ones.
#include "analysis/spectrum_cc/SpctmTrlCCData.h"

#include "afx/Archive.h"
#include "afx/MessageBox.h"

namespace {

constexpr int kVersionWritten = 20130524;
const char* const kTag = "SPCTM_CXC_TRIALQV";
const char* const kOldTag = "SPCTMTRIALQV";
const char* const kCorrupted = "The opened file is not SPCTM_CXC_TRIALQV data or corrupted!";

// The fewest bytes a stored record takes (tag, version, data and backup blocks with no
// buffers, trailer): counts that the rest of the archive cannot hold are refused with this.
constexpr size_t kLeastRecordBytes = 26 + 4 + 56 + 12 + 16 + 12;

}  // namespace

int CSpctmTrlCCData09File::serializeTrlSpctmQv(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << CString(kTag) << int(kVersionWritten);
    const int written = serializeTrlSpctm20130524(ar);
    ar.Flush();
    return written;  // a block that failed is not reported as a stored dataset
  }
  CString tag;
  ar >> tag;
  if (tag != kTag && tag != kOldTag) {
    AfxMessageBox(kCorrupted);
    return 0;
  }
  int version = 0;
  ar >> version;
  switch (version) {
    case 20090726: return serializeTrlSpctm20090726(ar);
    case 20130513: return serializeTrlSpctm20130513(ar);
    case 20130514: return serializeTrlSpctm20130514(ar);
    case 20130524: return serializeTrlSpctm20130524(ar);
    default:
      AfxMessageBox("Wrong trial spectral file format!!?");
      return 0;
  }
}

int CSpctmTrlCCData09File::serializeTrlSpctm20090726(CArchive& ar) {
  if (ar.IsLoading()) _cleanAll();
  return serializeTrlSpctm20090726Body(ar);
}

int CSpctmTrlCCData09File::serializeTrlSpctm20130513(CArchive& ar) {
  if (ar.IsLoading()) _cleanAll();
  exchange(ar, measureText);
  exchange(ar, measureParamA);
  exchange(ar, measureParamB);
  return serializeTrlSpctm20090726Body(ar);
}

int CSpctmTrlCCData09File::serializeTrlSpctm20130514(CArchive& ar) {
  return _01serializeSumCCSpctmData(ar) && _01serializeSumCCSpctmData(ar) && _02serializeTrlSpctmCCData(ar) ? 1 : 0;
}

int CSpctmTrlCCData09File::serializeTrlSpctm20130524(CArchive& ar) {
  return _00serializeTralSpctmBasic(ar) && _01serializeSumCCSpctmData(ar) && _02serializeTrlSpctmCCData(ar) ? 1 : 0;
}

int CSpctmTrlCCData09File::serializeTrlSpctm20090726Body(CArchive& ar) {
  return _00Zold_serializeTralSpctmBasic(ar) && _01serializeSumCCSpctmData(ar) && _02Zold_serializeTrlSpctmCCData(ar)
             ? 1
             : 0;
}

namespace {

// Items 1 to 12 of the settings block, the same in both forms.
void exchangeHead(CArchive& ar, CSpctmTrlCCData& d) {
  exchange(ar, {&d.srcSpctmSelect, &d.spctmCmptType, &d.accumSpctm, &d.cxcOperatorType});
  exchange(ar, {&d.trialSpctmTimePt, &d.trialSpctmFreqPt, &d.timeDataLength, &d.timeDataBegin, &d.timeDataEnd,
                &d.timeEdgePt, &d.timeAuxPt, &d.trialSpctmTimeStep});
}

// Items 15 to 39 of the settings block (the old form has them right after the head).
void exchangeAxesAndFlags(CArchive& ar, CSpctmTrlCCData& d) {
  exchange(ar, {&d.freqBeginHz, &d.freqEndHz});
  exchange(ar, d.logFreqScale);
  exchange(ar, {&d.freqStepHz, &d.freqRatio, &d.timeScale, &d.auxScale});
  exchange(ar, d.auxValue);
  exchange(ar, {&d.spctmInfoA, &d.spctmResultType, &d.spctmInfoB});
  exchange(ar, {&d.selTimeBegin, &d.selTimeEnd, &d.selFreqBegin, &d.selFreqEnd, &d.spctmChnlCount});
  exchange(ar, {&d.goodChnlOnly, &d.withReference, &d.sensorKind});
  exchange(ar, d.spctmTrialCount);
  exchange(ar, {&d.goodTrialsOnly, &d.recordedTrials});
  exchange(ar, d.name);
  exchange(ar, d.showFlag);
  exchange(ar, d.spctmTrlListID);
}

}  // namespace

int CSpctmTrlCCData09File::_00serializeTralSpctmBasic(CArchive& ar) {
  exchangeHead(ar, *this);
  exchange(ar, {&latencyBeginMs, &latencyEndMs});
  exchangeAxesAndFlags(ar, *this);
  exchange(ar, measureText);
  exchange(ar, {&measureParamA, &measureParamB});
  exchange(ar, causalityDelay);
  exchange(ar, measureParamC);
  // A vector that cannot be read leaves the archive out of step: the block fails with it.
  return freqMeans.serialize(ar);
}

int CSpctmTrlCCData09File::_00Zold_serializeTralSpctmBasic(CArchive& ar) {
  exchangeHead(ar, *this);
  exchangeAxesAndFlags(ar, *this);
  return 1;
}

int CSpctmTrlCCData09File::_01serializeSumCCSpctmData(CArchive& ar) {
  exchange(ar, {&hasDataR, &hasDataI, &hasDataX});
  for (CSumCCSpctmDataqv& s : sumCCSpctmData)
    if (!s.serializeSumCCD(ar)) return 0;
  return 1;
}

int CSpctmTrlCCData09File::_02serializeTrlSpctmCCData(CArchive& ar) {
  if (ar.IsLoading()) return readRecords(ar, false);
  ar << actSnsCount << cxcSnsCount << actSns << cxcSns;
  ar << int(spctmCC ? 1 : 0);
  if (!spctmCC) return 1;
  for (INT64 r = 0; r < actSnsCount; ++r) {
    ar << int(spctmCC[r] ? 1 : 0);
    if (!spctmCC[r]) continue;
    for (INT64 c = 0; c < cxcSnsCount; ++c)
      if (!spctmCC[r][c].serializeSpctmCqv(ar)) return 0;
  }
  return 1;
}

int CSpctmTrlCCData09File::_02Zold_serializeTrlSpctmCCData(CArchive& ar) {
  if (ar.IsLoading()) return readRecords(ar, true);
  // The old form is square: one count for rows and columns.
  ar << actSnsCount << actSns << cxcSns;
  ar << int(spctmCC ? 1 : 0);
  if (!spctmCC) return 1;
  for (INT64 r = 0; r < actSnsCount; ++r) {
    ar << int(spctmCC[r] ? 1 : 0);
    if (!spctmCC[r]) continue;
    for (INT64 c = 0; c < actSnsCount; ++c)
      if (!spctmCC[r][c].serializeSpctmCqv(ar)) return 0;
  }
  return 1;
}

int CSpctmTrlCCData09File::readRecords(CArchive& ar, bool square) {
  _cleanSpctmCC();
  INT64 rows = 0, columns = 0, row = 0, column = 0;
  int present = 0;
  ar >> rows;
  if (!square) ar >> columns;
  ar >> row >> column >> present;
  if (square) columns = rows;
  actSnsCount = rows;
  cxcSnsCount = columns;
  actSns = row;
  cxcSns = column;
  if (!present || rows < 1 || columns < 1) return 1;
  // Every row takes its flag: a row count the archive cannot hold is refused before the row
  // table is made, and every stored row's records before they are made.
  if (!ar.CanHold(static_cast<ULONGLONG>(rows), sizeof(int))) {
    AfxMessageBox(kCorrupted);
    return 0;
  }
  spctmCC = new (std::nothrow) CSpctmChnChnDataqv*[static_cast<size_t>(rows)]();
  if (!spctmCC) {
    AfxMessageBox("Is memory enough?!");
    return 0;
  }
  INT64 sizeT = -1, sizeF = -1;  // the one size of every record that holds values
  for (INT64 r = 0; r < rows; ++r) {
    int rowFlag = 0;
    ar >> rowFlag;
    if (!rowFlag) continue;
    if (!ar.CanHold(static_cast<ULONGLONG>(columns), kLeastRecordBytes)) {
      AfxMessageBox(kCorrupted);
      return 0;
    }
    spctmCC[r] = newRow(columns);
    if (!spctmCC[r]) return 0;
    for (INT64 c = 0; c < columns; ++c) {
      CSpctmChnChnDataqv& rec = spctmCC[r][c];
      // A record that fails leaves the stream out of step with what follows: reading stops.
      if (!rec.serializeSpctmCqv(ar)) return 0;
      if (rec.timePt < 1 && rec.freqPt < 1 && !rec.spctmR && !rec.spctmI && !rec.spctmX) continue;
      if (sizeT < 0) {
        sizeT = rec.timePt;
        sizeF = rec.freqPt;
      } else if (rec.timePt != sizeT || rec.freqPt != sizeF) {
        // Every operation walks all records with the dataset's point counts.
        _cleanSpctmCC();
        AfxMessageBox(kCorrupted);
        return 0;
      }
    }
  }
  if (sizeT >= 0) {
    trialSpctmTimePt = sizeT;
    trialSpctmFreqPt = sizeF;
  }
  return 1;
}
