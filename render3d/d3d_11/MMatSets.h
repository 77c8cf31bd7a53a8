// A list of materials with a current index, CMMatSets ... CMMatSetsqv, and its "MMSETX" archive.
#pragma once

#include "render3d/d3d_11/MMaterial.h"

#include <vector>

class CArchive;

class CMMatSets {
 public:
  CMMatSets() = default;
  CMMatSets(const CMMatSets&) = default;
  CMMatSets& operator=(const CMMatSets&) = default;
  virtual ~CMMatSets() = default;

  // The material at index, or at the current index when index is negative, limited to the
  // materials there are; null for an empty set. Valid until the array changes.
  CMMaterialqv* getMat(int index);

  // Filled by the owner; the set adds and removes nothing itself.
  std::vector<CMMaterialqv> m_arMaterials;
  int m_nCurrent = 0;  // used when no index is asked for
};

class CMMatSets9File : public CMMatSets {
 public:
  CMMatSets9File() = default;
  CMMatSets9File(const CMMatSets9File&) = default;
  CMMatSets9File& operator=(const CMMatSets9File&) = default;
  ~CMMatSets9File() override = default;

  // Stores or loads "MMSETX" version 20211219: each material's own record, then the current
  // index. The file holds no count: loading reads one record into each material the set holds
  // (a material that refuses its record does not stop the others). A wrong tag or version
  // shows a message and gives 0; a cut file throws CArchiveException; neither changes the set.
  int serialize(CArchive& ar);
};

class CMMatSetsqv : public CMMatSets9File {
 public:
  CMMatSetsqv() = default;
  CMMatSetsqv(const CMMatSetsqv&) = default;
  CMMatSetsqv& operator=(const CMMatSetsqv&) = default;
  ~CMMatSetsqv() override = default;
};
