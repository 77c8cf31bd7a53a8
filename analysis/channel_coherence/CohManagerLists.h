// The report lists of the waveform coherence managers: the classes of a coherence package, the
// channel pairs of one dataset for its current row, and the datasets of a group.
#pragma once

#include "afxui/Controls.h"

#include <vector>

class CGroupMeegCxcFaceqv;
class CImageList;
class CSnsCohDataqv;
class CSnsCohFaceqv;

// The two images every list shows: 0 hidden, 1 shown.
namespace cohlists {
enum { IDI_HIDDEN = 4005, IDI_SHOWN = 4003 };
// Attaches the image lists (made on the first call) to the list.
void attachImages(CListCtrl& list, CImageList*& large, CImageList*& small);
void releaseImages(CListCtrl& list, CImageList*& large, CImageList*& small);
// Deletes every column, then inserts these, 90 pixels wide and left-aligned.
void setColumns(CListCtrl& list, const char* const* headings, int count);
}  // namespace cohlists

// One row per class of the package that holds a dataset: name, computing information, latencies,
// sensors, current row and current column.
class CListSnsCohFaceqv : public CListCtrl {
  DECLARE_DYNAMIC(CListSnsCohFaceqv)
 public:
  CListSnsCohFaceqv() = default;
  ~CListSnsCohFaceqv() override;
  void initImages() { cohlists::attachImages(*this, m_pLargeImages, m_pSmallImages); }
  // Adds the row of class 0, 1 or 2 and stores the row as the dataset's list row; 1 when the
  // whole row was added, 0 for an empty slot or a failed row. The package's current class stays.
  int addClassRow(int cls);
  // Deletes every row, then adds those of classes 0, 1 and 2.
  int refillClasses();

  CSnsCohFaceqv* m_pPackage = nullptr;  // not owned
  CImageList* m_pLargeImages = nullptr;
  CImageList* m_pSmallImages = nullptr;
};

// One row per cell of the dataset's current row: pair name, the two channels, the slices, the
// selected slice and the cell's value there.
class CListSnsCohDataqv : public CListCtrl {
  DECLARE_DYNAMIC(CListSnsCohDataqv)
 public:
  CListSnsCohDataqv() = default;
  ~CListSnsCohDataqv() override;
  void initImages() { cohlists::attachImages(*this, m_pLargeImages, m_pSmallImages); }
  // Deletes every row and, with a dataset, adds those of its current row; 1 with a dataset.
  int refillPairs();

  CSnsCohDataqv* m_pDataset = nullptr;  // not owned
  CImageList* m_pLargeImages = nullptr;
  CImageList* m_pSmallImages = nullptr;

 protected:
  afx_msg void OnColumnClick(NMHDR* header, LRESULT* result);
  DECLARE_MESSAGE_MAP()
};

class CListGrpTrlCxcData : public CListCtrl {
  DECLARE_DYNAMIC(CListGrpTrlCxcData)
 public:
  CListGrpTrlCxcData() = default;
  ~CListGrpTrlCxcData() override;
  void initImages() { cohlists::attachImages(*this, m_pLargeImages, m_pSmallImages); }
  // Deletes every row ("Clean all items error" when that fails, and goes on), then adds one row
  // per dataset, stopping at the first that fails; 1 when every row was added.
  int refillGroup();
  // The rows in the selected state, in list order.
  std::vector<int> selectedRows() const;

  CGroupMeegCxcFaceqv* m_pGroup = nullptr;  // not owned
  CImageList* m_pLargeImages = nullptr;
  CImageList* m_pSmallImages = nullptr;

 private:
  int addDatasetRow(int position);
};

class CListGrpTrlCxcDataqv : public CListGrpTrlCxcData {
  DECLARE_DYNAMIC(CListGrpTrlCxcDataqv)
 public:
  CListGrpTrlCxcDataqv() = default;
  ~CListGrpTrlCxcDataqv() override = default;
};
