// CArrayMEDataSet ... CArrayMEDataSetqv: the document's list of datasets with its current
// index, and the "ARRAYMEGDATASETQV" archive that holds every dataset of a document.
#pragma once

#include "afx/Collections.h"
#include "afx/Types.h"

class CArchive;
class CDocument;
class CMEGDataqv;
class CDlgReSamplingMEGData;
class CWnd;

// The list; it owns every non-null dataset it holds.
class CArrayMEDataSet {
 public:
  CArrayMEDataSet();
  CArrayMEDataSet(const CArrayMEDataSet&) = delete;
  CArrayMEDataSet& operator=(const CArrayMEDataSet&) = delete;
  ~CArrayMEDataSet();

  int getTotalDataset() const { return static_cast<int>(m_arrDataset.GetSize()); }
  // The stored current index, unchecked (-1 after cleanData).
  int getCurrentID() const { return m_nCurrentID; }
  // Appends a non-null dataset (null is ignored); the number of entries. The current index
  // does not move.
  int addNewData(CMEGDataqv* dataset);
  // The entry at index (-1 the current one) clamped into the list; null for an empty list.
  CMEGDataqv* getSessionData(int index) const;
  // Stores the index clamped into the list; 0 for an empty list.
  int setCurrentSession(int index);
  // Deletes every dataset; the current index becomes -1. 1.
  int cleanData();
  // Deletes one dataset (-1 the current one) and removes its entry; the dataset that was
  // current stays current when it remains. 0 for an empty list, a negative current index or
  // an index outside the list, and 0 with the dataset kept while an operation processes it.
  int _deleteSessionData(int index);

  CPtrArray m_arrDataset;  // CMEGDataqv*, owned; null entries allowed
  int m_nCurrentID = 0;
};

// The list's archive.
class CArrayMEDataSet09File : public CArrayMEDataSet {
 public:
  static constexpr int kVersion = 20160909;

  CArrayMEDataSet09File() = default;

  // Writes or reads the whole list by the archive's direction. Storing returns 0 when a
  // dataset's archive failed (the list is still written in full). Loading is all or nothing:
  // the stored datasets join the list, after those it holds, only when every one was read; 0
  // otherwise, with the list as it was.
  int serialize(CArchive& ar, CDocument* document);

 protected:
  int serialize20160909(CArchive& ar, CDocument* document);

 private:
  int _01serializeMEGData(CArchive& ar, CDocument* document);
};

// The complete list, with the re-sampling dialog it shows for new datasets.
class CArrayMEDataSetqv : public CArrayMEDataSet09File {
 public:
  CArrayMEDataSetqv() = default;
  ~CArrayMEDataSetqv();

  // Shows the re-sampling dialog (made once, kept by the list) for the dataset (null: the
  // current one), which hands a new dataset to the document the provider gives through the
  // receiver; 0 without a dataset, or with "There is no data!" for one without trials.
  int showDlgResampling2NewData(CMEGDataqv* dataset, CWnd* owner, CDocument* (*documentProvider)(),
                                int (*datasetReceiver)(CPtrArray*, CDocument*));

  CDlgReSamplingMEGData* m_pDlgReSampling = nullptr;  // owned; made on first show
};
