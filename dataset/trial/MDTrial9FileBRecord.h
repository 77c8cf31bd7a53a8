// CMDTrial9FileBRecord: the acquired-trial archive "MEACQTRIALQV" and acquired-trial files.
#pragma once

#include "dataset/trial/MDTrial9FileB.h"

// Acquired-trial archive.
class CMDTrial9FileBRecord : public CMDTrial9FileB {
 public:
  static constexpr int kAcqVersion = 20200727;

  CMDTrial9FileBRecord() = default;
  ~CMDTrial9FileBRecord() override = default;

  // Writes or reads the acquired-trial archive by the archive's direction; 1 or 0. A read that
  // fails leaves the trial as it was.
  int serializeAcq(class CArchive& ar);
  // Finds the acquired-trial file and reads it; 1 or 0.
  int openTrialAcq(CString& path, CString& referencePath, CString& third);
  // Writes the trial as an acquired-trial file: 1 to path, 2 to a path the user chose after
  // path could not be created (path and folder then updated), 0 on failure.
  int saveTrialAcq(CString& path, CString& folder);

 protected:
  int _01serializeAcqTralBasic(class CArchive& ar) { return _01serializeTralBasic(ar); }
  int _02serializeAcqTralChnls(class CArchive& ar) { return _02serializeTrialChnls(ar, true); }
  int _05serializeAcqTrigMarks(class CArchive& ar) { return _05serializeTrigMarks(ar); }
  int _06serializeAcqTrialHeadLocation(class CArchive& ar) { return _06serializeTrialHeadLocation(ar); }
  int _11serializeAcqMontages(class CArchive& ar) { return _11serializeMontages(ar); }
  int _13serializeAcqSeegProbe(class CArchive& ar) { return _13serializeSeegProbe(ar); }

 private:
  int serializeAcq20200727(class CArchive& ar);
  // The path of an existing acquired-trial file, or empty; the third argument has no effect.
  CString checkfindTrialAcq(CString path, CString referencePath, CString third);
};
