// The "RECORD_PROTOCOL_HARDWARE" archive of a channel-geometry list.
#include "acquisition/common_hardware_measure/HardWareInfo.h"

#include "afx/Archive.h"

int CHardWareInfo09File::serializeChnlGeom(CArchive& ar, ACQ_CHNL_GEOM_LIST& list) {
  (void)ar;
  (void)list;
  return 0;
}
