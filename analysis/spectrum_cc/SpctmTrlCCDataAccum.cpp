// A trial's cross-channel spectra as a whole: copying settings, adding another dataset record
// by record, and the reductions of time, frequency or both to one point.
#include "analysis/spectrum_cc/SpctmTrlCCData.h"

#include "afx/MessageBox.h"

#include <new>

// Copies analysis settings, axes, selected windows and summary sizes, but no records, channel
// counts or channel names. Records already held keep their own size while the dataset's point
// counts change, so they have to be sized to the new counts before reduce() accepts them.
int CSpctmTrlCCDataqv::setParameters(const CSpctmTrlCCDataqv* other) {
  if (!other) return 0;
  spctmCmptType = other->spctmCmptType;
  spctmResultType = other->spctmResultType;
  trialSpctmTimePt = other->trialSpctmTimePt;
  trialSpctmFreqPt = other->trialSpctmFreqPt;
  selTimeBegin = other->selTimeBegin;
  selTimeEnd = other->selTimeEnd;
  selFreqBegin = other->selFreqBegin;
  selFreqEnd = other->selFreqEnd;
  timeDataLength = other->timeDataLength;
  timeDataBegin = other->timeDataBegin;
  timeDataEnd = other->timeDataEnd;
  trialSpctmTimeStep = other->trialSpctmTimeStep;
  freqBeginHz = other->freqBeginHz;
  freqEndHz = other->freqEndHz;
  freqStepHz = other->freqStepHz;
  timeScale = other->timeScale;
  auxScale = other->auxScale;
  freqRatio = other->freqRatio;
  logFreqScale = other->logFreqScale;
  for (int k = 0; k < 3; ++k) {
    CSumCCSpctmDataqv& s = sumCCSpctmData[k];
    const CSumCCSpctmDataqv& o = other->sumCCSpctmData[k];
    // The counts of a summary describe its grids: grids of another size go first.
    if ((s.timePt != o.timePt || s.freqPt != o.freqPt) && s.gridMin) s.cleanAll();
    s.timePt = o.timePt;
    s.freqPt = o.freqPt;
  }
  return 1;
}

// Adds into the existing records in place, with no rollback: a failure at a later record returns 0
// with the earlier ones already summed. A dataset without a row array first takes on the other's
// shape, while one with other channel counts is refused before anything changes.
int CSpctmTrlCCDataqv::add(const CSpctmTrlCCDataqv* other, CDialog* progress, CString* text) {
  if (!other || other->actSnsCount < 1 || other->cxcSnsCount < 1) return 0;
  if (actSnsCount != other->actSnsCount || cxcSnsCount != other->cxcSnsCount || !spctmCC) {
    if (spctmCC) {
      AfxMessageBox("The number of sensor for spectral CC-data does not match?!");
      return 0;
    }
    if (!checkInitSpctmCCData(other->actSnsCount, other->cxcSnsCount, other->trialSpctmTimePt,
                              other->trialSpctmFreqPt, true, other->hasDataI, other->hasDataX, progress, text))
      return 0;
  }
  for (INT64 r = 0; r < actSnsCount; ++r) {
    // A row the other dataset does not hold adds nothing.
    if (!other->spctmCC || !other->spctmCC[r]) continue;
    if (!spctmCC[r]) spctmCC[r] = newRow(cxcSnsCount);
    for (INT64 c = 0; c < cxcSnsCount; ++c) {
      // A row that could not be allocated is still null here and ends the addition at its first
      // column.
      if (!spctmCC[r] || !spctmCC[r][c].addSpctmChnlqv(&other->spctmCC[r][c], true)) {
        AfxMessageBox("add spectral CCData error! \n");
        return 0;
      }
    }
  }
  return 1;
}

int CSpctmTrlCCDataqv::accumulateTime1() { return reduce(true, false); }

int CSpctmTrlCCDataqv::accumulateFreq1() { return reduce(false, true); }

int CSpctmTrlCCDataqv::accumulateTimeFreq1() { return reduce(true, true); }

// Replaces every record by its plain mean along the chosen axes. With 4 time and 3 frequency
// points, records become 1 x 3 over time, 4 x 1 over frequency and 1 x 1 over both. The new rows
// are built completely beside the old ones, so running out of memory midway leaves the old records
// in place.
int CSpctmTrlCCDataqv::reduce(bool overTime, bool overFrequency) {
  if (actSnsCount < 1 || cxcSnsCount < 0 || trialSpctmTimePt < 1 || trialSpctmFreqPt < 1 || !spctmCC) return 0;
  // Reducing both axes is refused only when both are already single points; 1 x 8 still passes and
  // is divided by 8.
  if (overTime && overFrequency) {
    if (trialSpctmTimePt == 1 && trialSpctmFreqPt == 1) {
      AfxMessageBox("Spectral data have only 1 time and 1 frequency slices!?");
      return 0;
    }
  } else if (overTime && trialSpctmTimePt == 1) {
    AfxMessageBox("Spectral data have only 1 time-slice!?");
    return 0;
  } else if (overFrequency && trialSpctmFreqPt == 1) {
    AfxMessageBox("Spectral data have only 1 frequency-slice!?");
    return 0;
  }
  if (!checkDataIntegraty()) return 0;
  const INT64 T = trialSpctmTimePt, F = trialSpctmFreqPt;
  // Records are read with the dataset's counts: one of another size cannot be reduced.
  for (INT64 r = 0; r < actSnsCount; ++r) {
    if (!spctmCC[r]) continue;
    for (INT64 c = 0; c < cxcSnsCount; ++c) {
      const CSpctmChnChnDataqv& old = spctmCC[r][c];
      const bool holds = old.spctmR || old.spctmI || old.spctmX;
      // A record without buffers passes whatever its counts, since nothing will be read from it.
      if (holds && (old.timePt != T || old.freqPt != F)) return 0;
    }
  }
  const INT64 newT = overTime ? 1 : T, newF = overFrequency ? 1 : F;
  // The trailing parentheses set every row pointer to null. That lets discard() run after a
  // partial build, and rows missing in the old data stay null.
  auto** rows = new (std::nothrow) CSpctmChnChnDataqv*[static_cast<size_t>(actSnsCount)]();
  if (!rows) return 0;
  auto discard = [&] {
    for (INT64 r = 0; r < actSnsCount; ++r) delete[] rows[r];
    delete[] rows;
  };
  for (INT64 r = 0; r < actSnsCount; ++r) {
    if (!spctmCC[r]) continue;
    rows[r] = newRow(cxcSnsCount);
    if (!rows[r]) {
      discard();
      return 0;
    }
    for (INT64 c = 0; c < cxcSnsCount; ++c) {
      if (!rows[r][c].checkInitpctmSpace(newT, newF, true, hasDataI, hasDataX)) {
        discard();
        return 0;
      }
    }
  }
  const double dT = static_cast<double>(T), dF = static_cast<double>(F);
  for (INT64 r = 0; r < actSnsCount; ++r) {
    if (!spctmCC[r]) continue;
    for (INT64 c = 0; c < cxcSnsCount; ++c) {
      const CSpctmChnChnDataqv& old = spctmCC[r][c];
      CSpctmChnChnDataqv& rec = rows[r][c];
      for (int k = 0; k < 3; ++k) {
        double** from = old.buffer(k);
        double** to = rec.buffer(k);
        // Each kind is averaged on its own, so power is not recomputed from the averaged parts:
        // real values 1 and -1 average to 0, while their powers 1 and 1 average to 1.
        if (!from || !to) continue;
        if (overTime && overFrequency) {
          double sum = 0.0;
          for (INT64 t = 0; t < T; ++t)
            for (INT64 f = 0; f < F; ++f) sum += from[t][f];
          to[0][0] = sum / (dT * dF);
        } else if (overTime) {
          for (INT64 f = 0; f < F; ++f) {
            double sum = 0.0;
            for (INT64 t = 0; t < T; ++t) sum += from[t][f];
            to[0][f] = sum / dT;
          }
        } else {
          for (INT64 t = 0; t < T; ++t) {
            double sum = 0.0;
            for (INT64 f = 0; f < F; ++f) sum += from[t][f];
            to[t][0] = sum / dF;
          }
        }
      }
      rec.firstChannel = old.firstChannel;
      rec.secondChannel = old.secondChannel;
      rec.tagWord = old.tagWord;
      // Has to follow the averaging, because it stores what the buffers hold at this point.
      rec.storeData2Backupfile();
    }
  }
  // _cleanSpctmCC() sets the counts to 0, so they are saved before it and restored with the new
  // rows.
  const INT64 rowsCount = actSnsCount, columns = cxcSnsCount;
  _cleanSpctmCC();
  spctmCC = rows;
  actSnsCount = rowsCount;
  cxcSnsCount = columns;
  // Index 0 is the only one left on a reduced axis, so an old window such as 5 to 9 would lie
  // outside it. An axis that was not reduced keeps its window.
  if (overTime) {
    trialSpctmTimePt = 1;
    selTimeBegin = selTimeEnd = 0;
  }
  if (overFrequency) {
    trialSpctmFreqPt = 1;
    selFreqBegin = selFreqEnd = 0;
  }
  return 1;
}
