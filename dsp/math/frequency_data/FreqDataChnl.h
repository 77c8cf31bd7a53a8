// Frequency-domain data of one channel (real, imaginary, magnitude and angle arrays with a
// backup set) and its archive record "FREQUNCYDATAQV".
#pragma once

#include "afx/String.h"
#include "afx/Types.h"

class CArchive;

class CFreqDataChnl {
 public:
  CFreqDataChnl() = default;
  // Copies are independent: every present array is duplicated with its count.
  CFreqDataChnl(const CFreqDataChnl& other);
  CFreqDataChnl& operator=(const CFreqDataChnl& other);
  ~CFreqDataChnl();

  // Sizes the four data arrays to n points; arrays of an unchanged size keep their values,
  // new ones are zero. n <= 0 or a failed allocation releases them and returns 0.
  int checkInit(INT64 n);
  // The same for the backup arrays; n = -1 means m_nFreq.
  int checkInitBk(INT64 n);
  // Replaces the spectrum by re/im and their magnitudes and angles; the two integers are unused.
  int setRealImag(double* re, double* im, INT64 n, int, int);
  // Adds re/im and their magnitudes to what the arrays hold; the angle becomes the phase of the
  // summed complex value.
  int addRealImag(double* re, double* im, INT64 n, int, int);
  // Component 0 real, 1 imaginary, 3 angle, any other magnitude; -1 means m_defaultPart.
  int getFreqData(int part, double*& data, INT64& n);
  // The value of a part at index; 0 outside the data or for an absent array.
  double getSelectV(int part, INT64 index);
  int backupData();
  int reloadBackup();
  int cleanFreqData();
  int cleanBkFreqData();

  CString m_name = CString("Freq");
  INT64 m_nFreq = 0;
  double* m_real = nullptr;
  double* m_imag = nullptr;
  double* m_magnitude = nullptr;
  double* m_angle = nullptr;
  INT64 m_nBk = 0;
  double* m_bkReal = nullptr;
  double* m_bkImag = nullptr;
  double* m_bkMagnitude = nullptr;
  double* m_bkAngle = nullptr;
  double m_freqMax = 0;
  double m_freqStep = 0;
  double m_freqMin = 0;
  CString m_text = CString(" ");
  int m_defaultPart = 2;
  int m_kind = 0;  // 0 active, 1 control, 2 active against control
  CString m_label = CString("None");
  double m_sampleRate = 1.0;
  INT64 m_preTrigPts = 0;
  INT64 m_halfPts = 0;
  INT64 m_fftPts = 0;
  INT64 m_firstSample = 0;
  INT64 m_lastSample = 0;

 protected:
  // Copies every field but the arrays and their counts.
  void copyScalars(const CFreqDataChnl& other);
  // Exchanges every field, arrays included, with other.
  void swapAll(CFreqDataChnl& other);
};

class CFreqDataChnl02Prcs : public CFreqDataChnl {
 public:
  // Latency in ms of sample t after the trigger. A sampling rate below 1e-15 is stored as
  // 1e-15 and negative pre-trigger points as 0 first.
  double getLatencyMs4TimePt(INT64 t);
};

class CFreqDataChnl09File : public CFreqDataChnl02Prcs {
 public:
  // Stores or loads the whole record; 1 on success, 0 after a message. An exception from a
  // damaged archive leaves the object as it was.
  int serialize(CArchive& ar);
  // Stores or loads the fields after tag and version; 0 when an allocation fails while loading
  // or when an array is too long for the record.
  int serializeFreqData20210115(CArchive& ar);
};

class CFreqDataChnlqv : public CFreqDataChnl09File {
 public:
  CFreqDataChnlqv() = default;
  CFreqDataChnlqv(const CFreqDataChnlqv& other) = default;
  ~CFreqDataChnlqv() = default;
  // Deep copy; a failed allocation shows "Has enough memory?" and stops there.
  CFreqDataChnlqv& operator=(const CFreqDataChnlqv& other);
};
