// ICA data facade: its archive, which has no record yet.
#include "outside/me_ica_data/FaceIca.h"

#include "afx/Archive.h"

int CFaceIca09File::serialize(CArchive& ar) {
  (void)ar;  // nothing written, nothing read: the position stays where it is in both directions
  return 0;
}

int CFaceIcaqv::showDlgIcaManager(CWnd*) { return 0; }
