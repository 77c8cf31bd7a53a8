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
  int serialize1Basic(CArchive& ar);
  int serialize3Trigger(CArchive& ar);
  int serialize4OnlineFilterNew(CArchive& ar);

 protected:
  // What the dataset's own record archive stores in the same form, in its own order of sections:
  // the backup, acquisition and site-database sections, the tail after the sections, the seven
  // counts that open the basic section and the four timing values that close it, and the filters.
  int serialize0Bk(CArchive& ar);
  int serialize2AcqInfo(CArchive& ar);
  int serialize6Database(CArchive& ar);
  int serializeTail(CArchive& ar);
  void serializeCounts(CArchive& ar);
  void serializeTiming(CArchive& ar);

  // How a loaded filter section answers a count that the data cannot hold: this record's archive
  // reads a negative count as none and throws the archive's end-of-file exception for one beyond
  // the data; the dataset's archive refuses both with its message.
  enum class FilterCounts { throwBeyondData, refuse };
  // The filter section: 1, or 0 after a message when a loaded section is refused or a filter
  // cannot be allocated (the filters read before it stay in the list).
  int serializeOnlineFilters(CArchive& ar, FilterCounts counts);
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
