// The coefficient sets of one dataset, their look-up by sensor and gradient kind, and their
// archive record "SENSORCOEFFICIENTQV".
#pragma once

#include "afx/Collections.h"
#include "afx/String.h"
#include "dataset/coefficients/CoefficientData.h"

class CArchive;

// Owns its sets (CCoefficientDataqv*, null entries allowed) and deletes them when cleared
// or destroyed.
class CCoefficientManager {
 public:
  CCoefficientManager() = default;
  CCoefficientManager(const CCoefficientManager&) = delete;
  CCoefficientManager& operator=(const CCoefficientManager&) = delete;
  virtual ~CCoefficientManager();

  // Replaces the sets by the count consecutive sets at `sets`, a block made with array new,
  // which the manager takes over and releases (the caller must not release it again; a null
  // block takes nothing). Returns 1, or 0 with the sets unchanged when memory runs out.
  int addCoefficientsData(int count, CCoefficientDataqv* sets);
  int cleanData();
  CPtrArray* getCoefficientsData() { return &m_sets; }
  // The set of that sensor whose type is the code of (order, real, adaptive), or null. A set
  // named exactly `name` comes first, then one named `name` followed by a suffix that starts
  // with a separator ("MLC11-1609" for "MLC11"), then any set whose name contains `name`;
  // within each, the first in array order. An empty name finds nothing.
  CCoefficientDataqv* getSensorCoefRecord(CString name, int order, bool real, bool adaptive);

  // Makes a new empty set, or null when memory runs out. Tests replace it to make that happen.
  static CCoefficientDataqv* (*s_newSet)();

  int m_nSets = 0;         // the number of sets when they were added, as stored
  int m_currentIndex = 0;  // the second header value, 0 when sets are added or cleared
  CPtrArray m_sets;        // CCoefficientDataqv*, owned

 protected:
  // Copies of every non-null set of `source`, in order, into `out`; false (nothing left
  // allocated) when memory runs out.
  static bool copySets(const CPtrArray& source, CPtrArray& out);
  static void deleteSets(CPtrArray& sets);
};

class CCoefficientManagerqv : public CCoefficientManager {
 public:
  CCoefficientManagerqv() = default;
  CCoefficientManagerqv(const CCoefficientManagerqv& other);
  // Copies both header values and copies of every non-null set of other. When memory runs
  // out, "Is memory enough?!" is shown and this manager stays as it was.
  CCoefficientManagerqv& operator=(const CCoefficientManagerqv& other);
  ~CCoefficientManagerqv() override = default;

  // Writes version 20080104 and returns 1. Reading: a wrong tag or a damaged record gives 0
  // with the sets unchanged; an unknown version gives 0 with nothing changed, so that an
  // enclosing reader stops there instead of reading on out of step.
  int serialize(CArchive& ar);

 private:
  int serializeqv20080104(CArchive& ar);
};
