// The record form "MMATRIX1DX" and the archive of a vector of doubles.
#include "outside/matrix/Matrix1DFile.h"

#include "outside/matrix/Matrix1D.h"

#include "afx/Archive.h"
#include "afx/MessageBox.h"

#include <algorithm>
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
  out.recognised = true;
  // Each field goes into `out` as it is read, so that a failure leaves what was read so far.
  long long field = 0;
  ar >> field;
  out.fields.current = field;
  ar >> field;
  out.fields.rowChannel = field;
  ar >> field;
  out.fields.colChannel = field;
  ar >> out.fields.combineCode;
  ar >> field;
  out.count = field;
  int present = 0;
  ar >> present;
  if (present == 1 && out.count > 0) {
    // Values the archive cannot hold are refused before they are allocated; the count goes with them.
    if (!ar.CanHold(static_cast<ULONGLONG>(out.count), sizeof(double))) {
      out.count = 0;
      AfxMessageBox("Read Cxc data error!?");
      return 0;
    }
    out.values = newValues(out.count);
    if (!out.values) {
      out.count = 0;
      AfxMessageBox("Not enough memory!");
      return 0;
    }
    ar.ReadArray(out.values, static_cast<size_t>(out.count));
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
      out.backup = newValues(n);
      if (!out.backup) {
        AfxMessageBox("Not enough memory!");
        return 0;
      }
      ar.ReadArray(out.backup, static_cast<size_t>(n));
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
  return 1;
}

}  // namespace mmatrix1dx

int CMMatrix1D9File::serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    mmatrix1dx::write(ar, mmatrix1dx::Fields(), m_pData, m_pData ? m_nSize : 0, nullptr, 0);
    return 1;
  }
  mmatrix1dx::Read r;
  int ok = 0;
  try {
    ok = mmatrix1dx::read(ar, r, false);
  } catch (...) {
    // A record cut off by the end of the data leaves the vector as it was.
    delete[] r.values;
    throw;
  }
  cleanData();
  if (!ok) {
    delete[] r.values;
    return 0;
  }
  if (r.values) {
    m_pData = r.values;
    m_nSize = r.count;
  }
  return 1;
}
