// The first file layers of the dataset chain: trial space, document binding and trial import.
#pragma once

#include "dataset/megdata/MEGData8Show.h"

// Trial space, binding to the document, virtual trials, lending a trial out.
class CMEGData9FileA00Basic : public CMEGData8Show {
 public:
  CMEGData9FileA00Basic() = default;
  ~CMEGData9FileA00Basic() override;
};

// Building trials while importing.
class CMEGData9FileA00Maker : public CMEGData9FileA00Basic {
 public:
  CMEGData9FileA00Maker() = default;
  ~CMEGData9FileA00Maker() override;
};

// Building CTF trials while importing.
class CMEGData9FileA01CtfMISL : public CMEGData9FileA00Maker {
 public:
  CMEGData9FileA01CtfMISL() = default;
  ~CMEGData9FileA01CtfMISL() override;
};

// Building imported and dropped trials.
class CMEGData9FileA02Neuromag : public CMEGData9FileA01CtfMISL {
 public:
  CMEGData9FileA02Neuromag() = default;
  ~CMEGData9FileA02Neuromag() override;
};
