// Turning a row of a built-in cap layout into an EEG electrode.
#include "core/tables/EegCapTables.h"

int capRowToElectrode(const ELCTD_POS_NAME_PXYZ* row, CEEGelectrodeqv& electrode, bool rowTypes) {
  if (!row) return 0;
  if (rowTypes) {
    electrode.electrodeType = row->electrodeType;
    electrode.channelType = row->channelType;
  } else {
    electrode.channelType = 302;
  }
  return electrode.setAcqElcParam(row);
}
