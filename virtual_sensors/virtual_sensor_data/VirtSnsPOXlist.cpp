// The owning list of virtual sensor records and its archive.
#include "virtual_sensors/virtual_sensor_data/VirtSnsPOXlist.h"

#include "afx/Archive.h"
#include "afx/MessageBox.h"
#include "afx/String.h"
#include "virtual_sensors/virtual_sensor_data/VirtSnsParam.h"

#include <memory>
#include <new>

CVirtSnsPOXlist::~CVirtSnsPOXlist() { cleanAllParam(); }

int CVirtSnsPOXlist::cleanAllParam() {
  for (INT_PTR i = 0; i < GetSize(); ++i) delete elementAt(i);
  RemoveAll();
  return 1;
}

int CVirtSnsPOXlist::deleteItem(INT64 index) {
  if (index == -1) index = current;
  if (index < 0 || index >= GetSize()) return 0;
  delete elementAt(static_cast<INT_PTR>(index));
  RemoveAt(static_cast<INT_PTR>(index));
  return 1;
}

CVirtSnsParamqv* CVirtSnsPOXlist::getVirtSnsParamqv(int index) const {
  const INT_PTR n = GetSize();
  if (n < 1) return nullptr;
  INT64 i = index == -1 ? current : index;
  if (i < 0) i = 0;
  if (i >= n) i = n - 1;
  return elementAt(static_cast<INT_PTR>(i));
}

int CVirtSnsPOXlist9File::serializeqv(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << CString("VIRTSNSPOLIST") << kVersion << current << static_cast<INT64>(GetSize());
    for (INT_PTR i = 0; i < GetSize(); ++i) {
      CVirtSnsParamqv* p = elementAt(i);
      if (!p) {
        ar << 0;
        continue;
      }
      ar << 1;
      if (!p->serializeqv(ar)) return 0;
    }
    return 1;
  }
  cleanAllParam();
  CString tag;
  ar >> tag;
  if (tag != CString("VIRTSNSPOLIST")) {
    AfxMessageBox("The opened file is not MEG dataset file or corrupted!");
    return 0;
  }
  int version = 0;
  ar >> version;
  if (version != kVersion) {
    AfxMessageBox("Wrong file format!!?");
    return 0;
  }
  INT64 slots = 0;
  ar >> current >> slots;
  // Every slot holds at least its 4-byte presence flag: a count beyond the data ends the archive.
  if (slots > 0) ar.RequireHold(slots, sizeof(int));
  for (INT64 i = 0; i < slots; ++i) {
    int present = 0;
    ar >> present;
    if (present != 1) continue;
    // Owned until it is in the list: a read that throws on a cut file must not leak it.
    std::unique_ptr<CVirtSnsParamqv> p(new (std::nothrow) CVirtSnsParamqv);
    if (!p) return 0;
    if (!p->serializeqv(ar)) return 0;
    Add(p.release());
  }
  return 1;
}
