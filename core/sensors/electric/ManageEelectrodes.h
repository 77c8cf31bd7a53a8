// CManageEelectrodes / CManageEelectrodesqv: the built-in set of 341 labelled EEG electrodes
// of the extended 10-20 system, looked up by label.
#pragma once

#include "core/sensors/electric/EEGelectrode.h"

#include "afx/Collections.h"
#include "afx/String.h"

#include <unordered_map>

// One row of the built-in label table: label and the two angles of its standard place.
struct ElectrodeLabelPlace {
  const char* label;
  double azimuthDeg;
  double elevationDeg;
};
inline constexpr int electrodeLabelPlaceCount = 340;
extern const ElectrodeLabelPlace electrodeLabelPlaces[electrodeLabelPlaceCount];

// The ELF hash over the UTF-16 code units of a label, as the label map uses it.
struct CElectrodeLabelHash {
  size_t operator()(const CString& label) const noexcept { return hashLabel(label); }
  static UINT hashLabel(const CString& label);
};

class CManageEelectrodes {
 public:
  CManageEelectrodes();
  CManageEelectrodes(const CManageEelectrodes&) = delete;
  CManageEelectrodes& operator=(const CManageEelectrodes&) = delete;
  ~CManageEelectrodes();

  // Appends the built-in set (a default electrode, then the 340 labelled ones) and points the
  // label map at the newest electrode of each label. A second call appends a second set.
  void Init();

  UINT GetNumElectrodes() const { return static_cast<UINT>(electrodes.GetSize()); }
  // The electrode at index, still owned by the manager; an index at or past the count raises
  // the array's CInvalidArgException.
  CEEGelectrodeqv* GetElectrode(UINT index) const;
  // Exact, case-sensitive label match.
  bool IsValidElectrodeID(const CString& label) const;
  // The manager's electrode with that label (owned by the manager), or a new default electrode
  // carrying the label, which the caller owns and deletes.
  CEEGelectrodeqv* GetElectrodeByID(const CString& label) const;

  CArray<CEEGelectrodeqv*, CEEGelectrodeqv*> electrodes;
  std::unordered_map<CString, CEEGelectrodeqv*, CElectrodeLabelHash> labelMap;
};

class CManageEelectrodesqv : public CManageEelectrodes {
 public:
  CManageEelectrodesqv() = default;
};
