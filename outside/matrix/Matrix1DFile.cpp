// The record form "MMATRIX1DX" and the archive of a vector of doubles.
#include "outside/matrix/Matrix1DFile.h"

#include "outside/matrix/Matrix1D.h"

#include "afx/Archive.h"
#include "afx/MessageBox.h"

#include <algorithm>
#include <memory>
#include <new>

namespace mmatrix1dx {

namespace {

void writeBlock(CArchive& ar, const double* values, int64_t count) {
  const bool present = values != nullptr && count > 0;
  ar << static_cast<long long>(count) << int(present ? 1 : 0);
  if (present) ar.WriteArray(values, static_cast<size_t>(count));
}

double* newValues(int64_t n) { return new (std::nothrow) double[static_cast<size_t>(n)]; }

}  // namespace

void write(CArchive& ar, const Fields& f, const double* values, int64_t count, const double* backup,
           int64_t backupCount) {
  ar << CString(kTag) << int(kVersion);
  ar << static_cast<long long>(f.current) << static_cast<long long>(f.rowChannel)
     << static_cast<long long>(f.colChannel) << f.combineCode;
  writeBlock(ar, values, count);
  // A backup is present whenever its array exists; its count says how many values follow.
  ar << static_cast<long long>(backupCount) << int(backup != nullptr ? 1 : 0);
  if (backup != nullptr && backupCount > 0) ar.WriteArray(backup, static_cast<size_t>(backupCount));
}

int read(CArchive& ar, Read& out, bool keepBackup) {
  out = Read();
  CString tag;
  ar >> tag;
  if (tag != kTag) {
    AfxMessageBox("Unknown MMatrix1D file!");
    return 0;
  }
  int version = 0;
  ar >> version;
  if (version != kVersion) {
    AfxMessageBox("MMatrix1D format error!");
    return 0;
  }
  long long current = 0, row = 0, col = 0, count = 0;
  ar >> current >> row >> col >> out.fields.combineCode >> count;
  out.fields.current = current;
  out.fields.rowChannel = row;
  out.fields.colChannel = col;
  out.count = count;
  // The arrays stay here until the whole record is read, so that a record cut off by the end
  // of the data leaves nothing behind.
  std::unique_ptr<double[]> values, backup;
  int present = 0;
  ar >> present;
  if (present == 1 && count > 0) {
    if (!ar.CanHold(static_cast<ULONGLONG>(count), sizeof(double))) {
      AfxMessageBox("Read Cxc data error!?");
      return 0;
    }
    values.reset(newValues(count));
    if (!values) {
      out.count = 0;
      AfxMessageBox("Not enough memory!");
      return 0;
    }
    ar.ReadArray(values.get(), static_cast<size_t>(count));
  }
  long long backupCount = 0;
  int backupPresent = 0;
  ar >> backupCount >> backupPresent;
  if (backupPresent == 1 && backupCount > 0) {
    // Only the values the archive still holds are taken (and allocated).
    const ULONGLONG there = ar.GetRemaining() / sizeof(double);
    const int64_t n = static_cast<int64_t>(std::min<ULONGLONG>(there, static_cast<ULONGLONG>(backupCount)));
    if (n == 0) {
      AfxMessageBox("Read back up data error!?");
      return 0;
    }
    if (keepBackup) {
      backup.reset(newValues(n));
      if (!backup) {
        AfxMessageBox("Not enough memory!");
        return 0;
      }
      ar.ReadArray(backup.get(), static_cast<size_t>(n));
      out.backupCount = n;
    } else {
      double scratch[512];
      for (int64_t left = n; left > 0;) {
        const int64_t step = std::min<int64_t>(left, 512);
        ar.ReadArray(scratch, static_cast<size_t>(step));
        left -= step;
      }
    }
  }
  out.values = values.release();
  out.backup = backup.release();
  return 1;
}

}  // namespace mmatrix1dx

int CMMatrix1D9File::serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    mmatrix1dx::write(ar, mmatrix1dx::Fields(), m_pData, m_pData ? m_nSize : 0, nullptr, 0);
    return 1;
  }
  mmatrix1dx::Read r;
  const int ok = mmatrix1dx::read(ar, r, false);
  cleanData();
  if (!ok) return 0;
  if (r.values) {
    m_pData = r.values;
    m_nSize = r.count;
  }
  return 1;
}
