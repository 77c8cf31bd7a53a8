// The head of a coefficient archive record: its tag and version before the body.
#pragma once

#include "afx/Archive.h"
#include "afx/MessageBox.h"
#include "afx/String.h"

// Stores the tag and version, then the body; or reads them and, when both are this record's,
// reads the body. A wrong tag shows `wrongTag`, another version `wrongVersion` (nothing of an
// unknown version can be read in step, so the enclosing reader must stop): 0 then.
template <class Body>
int serializeTaggedRecord(CArchive& ar, const char* tag, int version, const char* wrongTag, const char* wrongVersion,
                          Body&& body) {
  if (ar.IsStoring()) {
    ar << CString(tag) << int(version);
    return body(ar);
  }
  CString read;
  ar >> read;
  if (read != tag) {
    AfxMessageBox(wrongTag);
    return 0;
  }
  int readVersion = 0;
  ar >> readVersion;
  if (readVersion != version) {
    AfxMessageBox(wrongVersion);
    return 0;
  }
  return body(ar);
}
