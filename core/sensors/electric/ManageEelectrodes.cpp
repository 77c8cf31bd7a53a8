// The electrode label manager: builds the labelled set and answers label look-ups.
#include "core/sensors/electric/ManageEelectrodes.h"

// Fills a list of owned electrodes from the label table and answers look-ups through a hash map
// that points into that list. The constructor runs Init, so both are ready at once, and the
// destructor deletes what the list holds. hashLabel folds the top four bits back into the value
// after each code unit, which keeps the result below 2^28.
UINT CElectrodeLabelHash::hashLabel(const CString& label) {
  UINT h = 0;
  for (char16_t c : label.str()) {
    h = (h << 4) + static_cast<UINT>(c);
    const UINT g = h & 0xF0000000u;
    if (g != 0) h ^= g >> 24;
    h &= ~g;
  }
  return h;
}

CManageEelectrodes::CManageEelectrodes() { Init(); }

CManageEelectrodes::~CManageEelectrodes() {
  for (CEEGelectrodeqv* e : electrodes) delete e;
  electrodes.RemoveAll();
  labelMap.clear();
}

void CManageEelectrodes::Init() {
  electrodes.Add(new CEEGelectrodeqv());
  for (const ElectrodeLabelPlace& row : electrodeLabelPlaces) {
    electrodes.Add(new CEEGelectrodeqv(row.label, row.azimuthDeg, row.elevationDeg));
  }
  // Walking the list in order lets the later electrode win when a label occurs twice.
  for (CEEGelectrodeqv* e : electrodes) {
    if (e) labelMap[e->electrodeName] = e;
  }
}

CEEGelectrodeqv* CManageEelectrodes::GetElectrode(UINT index) const {
  return electrodes.GetAt(static_cast<INT_PTR>(index));
}

bool CManageEelectrodes::IsValidElectrodeID(const CString& label) const {
  return labelMap.find(label) != labelMap.end();
}

CEEGelectrodeqv* CManageEelectrodes::GetElectrodeByID(const CString& label) const {
  auto it = labelMap.find(label);
  if (it != labelMap.end()) return it->second;
  auto* e = new CEEGelectrodeqv();
  e->electrodeName = label;
  e->givenName = label;
  return e;
}
