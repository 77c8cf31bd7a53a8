// The archive record of the record information ("MEGRECORDINFO") and the complete record class
// with its assignment.
#pragma once

#include "core/sensors/electric/MEGRecordInfo.h"

class CArchive;

class CMEGRecordInfo09File : public CMEGRecordInfo {
 public:
  CMEGRecordInfo09File() = default;
  CMEGRecordInfo09File(const CMEGRecordInfo09File&) = delete;

  // Stores or loads the record: 1 on success, 0 when a loaded record is refused.
  int serialize(CArchive& ar);

 private:
  int serialize20181223(CArchive& ar);
  int serialize0Bk(CArchive& ar);
  int serialize1Basic(CArchive& ar);
  int serialize2AcqInfo(CArchive& ar);
  int serialize3Trigger(CArchive& ar);
  int serialize4OnlineFilterNew(CArchive& ar);

 protected:
  // The site-database fields; the dataset's own record archive stores them in the same form.
  int serialize6Database(CArchive& ar);
};

class CMEGRecordInfoqv : public CMEGRecordInfo09File {
 public:
  CMEGRecordInfoqv() = default;
  CMEGRecordInfoqv(const CMEGRecordInfoqv&) = delete;

  // Copies what defines the recording. Leaves onlineFilterValue1, subjectId, the tail members
  // and the extension block of this record as they were, and empties its filter list (the
  // source's filters are not copied). Assigning a record to itself changes nothing.
  CMEGRecordInfoqv& operator=(const CMEGRecordInfoqv& src);
};
