// The dataset's record information: the base record with its sensor coefficient sets, the
// "MEGRECORDINFO" archive that the dataset archive nests, and the text view of its database fields.
#pragma once

#include "core/sensors/electric/MEGRecordInfo09File.h"
#include "dataset/coefficients/CoefficientManager.h"
#include "ui/RichInfo.h"

#include "afx/String.h"

class CArchive;

// Adds the sensor coefficient sets of the recording.
class CMEGRecordInfoqvPro : public CMEGRecordInfoqv {
 public:
  CMEGRecordInfoqvPro() = default;
  CMEGRecordInfoqvPro(const CMEGRecordInfoqvPro&) = delete;
  ~CMEGRecordInfoqvPro() = default;

  // Never null.
  CCoefficientManagerqv* getSensorCoefficientqv() { return &m_sensorCoefficients; }

 protected:
  CCoefficientManagerqv m_sensorCoefficients;
};

// The archive of the dataset's record information. It shares the tag with the base record's own
// archive but not the layout: neither reads the other's records.
class CMEGRecordInfoqvPro09File : public CMEGRecordInfoqvPro {
 public:
  CMEGRecordInfoqvPro09File() = default;
  CMEGRecordInfoqvPro09File(const CMEGRecordInfoqvPro09File&) = delete;
  ~CMEGRecordInfoqvPro09File() = default;

  // Stores version 20160320, or loads any version this class has a reader for: 1 on success,
  // 0 when the record is refused or a section could not be read (its message already shown).
  int serialize(CArchive& ar);

  // The sections; each stores when the archive stores and loads otherwise. 1, or 0 when the
  // loaded section is unusable, after one message.
  int serialize00Bk(CArchive& ar);
  int serialize01Basic(CArchive& ar);
  int serialize02AcqInfo(CArchive& ar);
  int serialize03Trigger(CArchive& ar);
  int serialize04OnlineFilterOld(CArchive& ar);
  int serialize04OnlineFilterNew(CArchive& ar);
  int serialize06Database(CArchive& ar);

 private:
  int serialize20090803(CArchive& ar);
  int serialize20120419(CArchive& ar);
  int serialize20140513(CArchive& ar);
  int serialize20160320(CArchive& ar);
};

// The complete record information of a dataset.
class CMEGRecordInfoqvProqv : public CMEGRecordInfoqvPro09File {
 public:
  CMEGRecordInfoqvProqv() = default;
  CMEGRecordInfoqvProqv(const CMEGRecordInfoqvProqv&) = delete;
  ~CMEGRecordInfoqvProqv() = default;

  // Copies what describes the recording. Keeps this record's subject identifier, first online
  // filter value, tail values, coefficient sets and result window; empties its filter list
  // (the source's filters are not copied). Assigning a record to itself changes nothing.
  CMEGRecordInfoqvProqv& operator=(const CMEGRecordInfoqvProqv& src);

  // The database texts, each after a line break, in the order the text view shows them.
  CString recordInfoText() const;
  // Shows recordInfoText() in the record's own result window titled "MEG Data Information"
  // (made on the first call; later calls append); returns the window's result.
  int showRecordInfo();

  CRichInfoqv* getRichInfo() { return &m_richInfo; }

 private:
  CRichInfoqv m_richInfo;
};
