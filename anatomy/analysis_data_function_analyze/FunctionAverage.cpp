// The mean grey of volumes on a cubic grid, and the new segmentation item that holds it.
#include "anatomy/analysis_data_function_analyze/FunctionAverage.h"

#include "anatomy/analysis_data/AnaData9File.h"
#include "anatomy/analysis_data/FaceAnaData9File.h"
#include "anatomy/segmentation/3DPtB.h"
#include "anatomy/segmentation/3DSurfaceMaker.h"

#include "afx/MessageBox.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <new>

namespace fmri {

namespace {

// The cast is unchecked, so the pointer must have been stored from a C3DSurfaceMakerqv*, as
// averageIntoNewItem does when it appends to the item array. A null item gives a null point set,
// which each lookup below tests.
C3DPtBqv* pointSetOf(void* item) {
  return item != nullptr ? static_cast<C3DSurfaceMakerqv*>(item)->get3DPtBqv() : nullptr;
}

// Keeps bits 0 to 11 of a voxel word, a grey of 0 to 4095: 0x1005 counts as 5.
constexpr WORD kGreyMask = 0x0FFF;

}  // namespace

std::vector<CAnaDataqv*> volumesOfItem(void* item) {
  std::vector<CAnaDataqv*> volumes;
  const C3DPtBqv* points = pointSetOf(item);
  if (points == nullptr) return volumes;
  // A volume list takes precedence even when it is empty; the point set's own volume is then not
  // returned. Null entries are skipped, so a place in the result can be lower than the index in
  // the list.
  if (points->m_pFaceAna != nullptr) {
    for (int i = 0; i < points->m_pFaceAna->getTotalVolumeItem(); ++i)
      if (CAnaDataqv* volume = points->m_pFaceAna->getAnaData(i)) volumes.push_back(volume);
  } else if (points->m_pAnaData != nullptr) {
    volumes.push_back(points->m_pAnaData);
  }
  return volumes;
}

CFaceAnaDataqv* volumeListOfItem(void* item) {
  const C3DPtBqv* points = pointSetOf(item);
  return points != nullptr ? points->m_pFaceAna : nullptr;
}

CAnaDataqv* currentVolumeOfItem(void* item) {
  const C3DPtBqv* points = pointSetOf(item);
  if (points == nullptr) return nullptr;
  // Index -1 asks the list for its current volume. Unlike volumesOfItem, a list without one falls
  // through to the point set's own volume.
  if (points->m_pFaceAna != nullptr) {
    if (CAnaDataqv* volume = points->m_pFaceAna->getAnaData(-1)) return volume;
  }
  return points->m_pAnaData;
}

AverageStatus averageGreyOnCube(const std::vector<const CAnaDataqv*>& volumes, std::unique_ptr<CAnaDataqv>& result,
                                int* used) {
  std::vector<const CAnaDataqv*> inputs;
  INT64 edge = 0;
  for (const CAnaDataqv* volume : volumes) {
    if (volume == nullptr || !volume->hasAnaData()) continue;
    if (CAnaData::voxelCount(volume->dimX, volume->dimY, volume->dimZ) <= 0) continue;
    inputs.push_back(volume);
    // The running maximum covers all three axes: volumes of 4 x 6 x 3 and 5 x 2 x 2 give an edge
    // of 6.
    edge = std::max({edge, volume->dimX, volume->dimY, volume->dimZ});
  }
  // Written before the checks that can fail, so the caller gets the count with NoVolume (0) and
  // NoMemory too.
  if (used != nullptr) *used = static_cast<int>(inputs.size());
  if (inputs.empty()) return AverageStatus::NoVolume;
  const INT64 count = CAnaData::voxelCount(edge, edge, edge);
  // The cube can be far larger than its inputs, so its count is checked afresh. A double is wider
  // than a WORD, so this bound covers both arrays.
  if (count <= 0 || static_cast<unsigned long long>(count) > std::numeric_limits<size_t>::max() / sizeof(double))
    return AverageStatus::NoMemory;
  // The trailing () zeroes the arrays: the sums are added onto, and cube voxels that no volume
  // reaches are never written.
  std::unique_ptr<double[]> sums(new (std::nothrow) double[static_cast<size_t>(count)]());
  std::unique_ptr<WORD[]> cube(new (std::nothrow) WORD[static_cast<size_t>(count)]());
  std::unique_ptr<CAnaDataqv> mean(new (std::nothrow) CAnaDataqv);
  if (!sums || !cube || !mean) return AverageStatus::NoMemory;

  // Each volume adds its grey into the cube at its own voxel indices.
  for (const CAnaDataqv* volume : inputs) {
    const WORD* words = volume->get3DPtData();
    for (INT64 x = 0; x < volume->dimX; ++x)
      for (INT64 y = 0; y < volume->dimY; ++y) {
        // z runs fastest, then y, then x. The same voxel has different offsets in volume and cube:
        // (1, 2, 0) is word 20 in a 2 x 3 x 4 volume but word 24 in a cube of edge 4.
        const WORD* row = words + (x * volume->dimY + y) * volume->dimZ;
        double* sum = sums.get() + (x * edge + y) * edge;
        for (INT64 z = 0; z < volume->dimZ; ++z) sum[z] += row[z] & kGreyMask;
      }
  }
  // A voxel's mean counts only the volumes that reach it.
  for (INT64 x = 0; x < edge; ++x)
    for (INT64 y = 0; y < edge; ++y)
      for (INT64 z = 0; z < edge; ++z) {
        int reach = 0;
        for (const CAnaDataqv* volume : inputs)
          reach += x < volume->dimX && y < volume->dimY && z < volume->dimZ ? 1 : 0;
        // Happens when volumes are long in different axes: 4 x 1 x 1 and 1 x 4 x 1 leave (3, 3, 0)
        // uncovered, and dividing by zero must be avoided.
        if (reach == 0) continue;
        const INT64 i = (x * edge + y) * edge + z;
        // Greys 5 and 8 sum to 13, and floor(6.5 + 0.5) gives 7. A mean of masked greys cannot
        // exceed 4095, so it fits a WORD.
        cube[i] = static_cast<WORD>(std::floor(sums[i] / reach + 0.5));
      }

  mean->setVoxels(cube.release(), edge, edge, edge);
  mean->spaceX = inputs.front()->spaceX;
  mean->spaceY = inputs.front()->spaceY;
  mean->spaceZ = inputs.front()->spaceZ;
  // The only assignment to result, so a failed call leaves the caller's pointer as it was.
  result = std::move(mean);
  return AverageStatus::Done;
}

C3DSurfaceMakerqv* averageIntoNewItem(const std::vector<const CAnaDataqv*>& volumes, CFaceAnaDataqv* owner,
                                      CPtrArray* items) {
  if (items == nullptr) return nullptr;
  std::unique_ptr<CAnaDataqv> mean;
  int used = 0;
  switch (averageGreyOnCube(volumes, mean, &used)) {
    case AverageStatus::NoVolume:
      AfxMessageBox("The selected entries hold no volume to average!");
      return nullptr;
    case AverageStatus::NoMemory:
      AfxMessageBox("Not enough memory?!");
      return nullptr;
    case AverageStatus::Done:
      break;
  }
  if (owner == nullptr) {
    AfxMessageBox("No volume list to hold the average!");
    return nullptr;
  }
  if (owner->getTotalVolumeItem() >= CFaceAnaData::kMaxItems) {
    AfxMessageBox("The volume list is full!");
    return nullptr;
  }
  // Done means at least one input passed the same hasAnaData test, so first is not null when its
  // name is read below.
  const CAnaDataqv* first = nullptr;
  for (const CAnaDataqv* volume : volumes)
    if (volume != nullptr && volume->hasAnaData()) {
      first = volume;
      break;
    }
  CString name;
  name.Format("Average_%d_", used);
  name += first->name;
  mean->setNewName(name);

  // Point set and item are allocated before the list is touched, so a failure here leaves nothing
  // to undo.
  std::unique_ptr<C3DPtBqv> points(new (std::nothrow) C3DPtBqv);
  if (!points) {
    AfxMessageBox("Initializing CSam3Dqv error!");
    return nullptr;
  }
  std::unique_ptr<C3DSurfaceMakerqv> item(new (std::nothrow) C3DSurfaceMakerqv);
  if (!item) {
    AfxMessageBox("Initializing CCtfSamFaceqv error!");
    return nullptr;
  }
  // The list takes the mean over; it keeps the volume its user was looking at.
  const int current = owner->getCurrentAnaDataID();
  if (!owner->addAnaData(-1, mean.get())) return nullptr;
  // Released only after the list has accepted the volume; until then an early return still frees
  // it.
  points->m_pAnaData = mean.release();
  if (current >= 0) owner->setCurrentVolumeItem(current);
  item->m_p3DPtB = points.release();
  // CPtrArray does not delete what its elements point to, so the array's owner must free the item.
  // The returned pointer is that same object.
  items->Add(item.get());
  return item.release();
}

}  // namespace fmri
