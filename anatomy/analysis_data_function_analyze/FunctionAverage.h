// The averaging step of the functional MRI dialogs: the voxel-wise mean grey of several
// anatomical volumes on one cubic grid, handed out as a new segmentation item.
#pragma once

#include "afx/Collections.h"
#include "afx/String.h"

#include <memory>
#include <vector>

class C3DSurfaceMakerqv;
class CAnaDataqv;
class CFaceAnaDataqv;

namespace fmri {

// The volumes a data item shows as entries: the volumes of its point set's volume list, or the
// point set's own volume when it has no list. Empty for a null item or one without a point set.
std::vector<CAnaDataqv*> volumesOfItem(void* item);
// The volume list of an item's point set, or null.
CFaceAnaDataqv* volumeListOfItem(void* item);
// The volume an item stands for as a whole: its list's current volume, else the point set's own.
CAnaDataqv* currentVolumeOfItem(void* item);

enum class AverageStatus { Done, NoVolume, NoMemory };

// The mean of the volumes (nulls and volumes without voxels are left out) on a cube whose edge
// is the largest dimension among them. Voxel (x, y, z) of the cube is the mean of the 12-bit
// grey values of the volumes that hold that voxel index, summed in double and rounded half up;
// it is 0 where no volume reaches. Mark codes are not grey and are left out. The cube takes the
// spacing of the first volume used. NoMemory when the working arrays cannot be allocated.
AverageStatus averageGreyOnCube(const std::vector<const CAnaDataqv*>& volumes, std::unique_ptr<CAnaDataqv>& result,
                                int* used = nullptr);

// The whole step of "Average": averages the volumes, names the mean "Average_<count>_<name of
// the first volume used>", hands it to `owner` (which keeps its current volume) and makes a new
// segmentation item whose point set holds it, appended to `items`. Each refusal shows its message
// and changes nothing: "Not enough memory?!", "Initializing CSam3Dqv error!" (no point set),
// "Initializing CCtfSamFaceqv error!" (no item), "The selected entries hold no volume to
// average!", "No volume list to hold the average!", "The volume list is full!". The new item,
// or null.
C3DSurfaceMakerqv* averageIntoNewItem(const std::vector<const CAnaDataqv*>& volumes, CFaceAnaDataqv* owner,
                                      CPtrArray* items);

}  // namespace fmri
