// CVirtSnsPOXlist...: an owning list of virtual sensor records with a current index, and its
// archive "VIRTSNSPOLIST".
#pragma once

#include "afx/Collections.h"
#include "afx/Types.h"

class CArchive;
class CVirtSnsParamqv;

class CVirtSnsPOXlist : public CPtrArray {
 public:
  CVirtSnsPOXlist() = default;
  ~CVirtSnsPOXlist() override;

  // Deletes every record and empties the list; `current` stays.
  int cleanAllParam();
  // -1 means `current`; 0 for an index outside the list, else the record is deleted and its
  // slot removed (later ones move up, `current` unchanged).
  int deleteItem(INT64 index);
  // Null for an empty list; -1 means `current`; other indexes are clamped into the list.
  CVirtSnsParamqv* getVirtSnsParamqv(int index) const;
  CVirtSnsParamqv* elementAt(INT_PTR i) const { return static_cast<CVirtSnsParamqv*>(GetAt(i)); }

  INT64 current = -1;
};

class CVirtSnsPOXlist9File : public CVirtSnsPOXlist {
 public:
  static constexpr int kVersion = 20120207;

  // Loading deletes the old records first; absent slots are not recreated. 1 done, 0 failed
  // (the records read before the failure stay).
  int serializeqv(CArchive& ar);
};

class CVirtSnsPOXlistqv : public CVirtSnsPOXlist9File {};
