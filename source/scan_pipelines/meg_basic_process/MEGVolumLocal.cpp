// The pipeline root and its first layer.
#include "source/scan_pipelines/meg_basic_process/MEGVolumLocal.h"

#include "afx/MessageBox.h"
#include "afx/SystemDevices.h"
#include "afxui/Dialog.h"
#include "core/markers/MarkerData.h"
#include "dataset/datasetlist/ArrayMEDataSet.h"
#include "dataset/megdata/MEGDataqv.h"
#include "dataset/trial/MDTrialqv.h"
#include "source/cai_engines/source_scan_basic_process/ScanPipelineRootT.h"
#include "source/cai_engines/source_scan_basic_process/ScanSensorRank.h"
#include "source/meg_forward_leadfield/MDataForward.h"
#include "source/solver_core/meg/MDataTimeInverse.h"
#include "source/volume_source_image/VolumSourcImag.h"
#include "virtual_sensors/virtual_sensor_data/VirtSnsPOXlist.h"

#include <new>

// Instantiates the pipeline root for the MEG data types and gives the first layer its two lookups,
// the virtual-sensor list and the match of inverse sensors to forward records. The list is cached
// in a member, while the match works on the forward data held by the root.
template class CScanPipelineRoot<CMEGDataCoherenceqv, CMDataForwardqv, CMDataTimeInverseqv>;

CMEGVolumLocal::CMEGVolumLocal() = default;

CMEGVolumLocal::~CMEGVolumLocal() { svdFace.cleanSvd(); }

CVirtSnsPOXlistqv* CMEGVolumLocal00Bsc::getVirtSnsPOXlistqv(int wave) {
  // The cached list is replaced only when the MEG data can be updated; otherwise the caller gets
  // the list of an earlier call, or null if there was none.
  if (updateMEGData()) virtSnsList = megData->getVirtSnsPOXlist4Wave(wave);
  return virtSnsList;
}

int CMEGVolumLocal00Bsc::matchInvVxlSns4SrcFwd(const CFISrcSnsLf* inverse, int64_t voxel, CFISrcSnsLf* out) {
  return forwardSensorsOfInverse(fwdData, inverse, voxel, out);
}
