// The digitiser record face: the records of a subject, each holding one dataset of digitised
// points, as the acquisition libraries and the channel-geometry manager use it (chain
// CDigitTrackFace -> CDigitTrackFaceqv).
#pragma once

#include <memory>
#include <vector>

class CDigitDataqv;
class CWnd;

class CDigitTrackFace {
 public:
  CDigitTrackFace();
  virtual ~CDigitTrackFace();
  CDigitTrackFace(const CDigitTrackFace&) = delete;
  CDigitTrackFace& operator=(const CDigitTrackFace&) = delete;

  // Adds a record with an empty dataset and makes it current; its index, negative on failure.
  int addNewDigitTrackRecords();
  // The dataset of record `index` (−1: the current record); null when there is none. The
  // flag asks for the dataset to be marked in use.
  CDigitDataqv* getCurrentDataset(int index, bool markInUse);
  // Every dataset not in use; 1.
  int setAllDigitDataSetOffLine();
  // Refresh the record manager / push the current record to the face's windows: the windows
  // live in the front end, so these count the requests; 1.
  int updateDigiTrackRecordManager();
  int setCurntDigiTrackRecord2AllDlg();

  int recordCount() const { return static_cast<int>(m_records.size()); }
  // Whether a record is open (the front end then asks before making a new one).
  bool isRecordOpen() const { return m_current >= 0; }

  CWnd* toolBar1 = nullptr;
  CWnd* toolBar2 = nullptr;
  int managerUpdates = 0;
  int recordPushes = 0;

 private:
  std::vector<std::unique_ptr<CDigitDataqv>> m_records;
  int m_current = -1;
};

class CDigitTrackFaceqv : public CDigitTrackFace {
 public:
  CDigitTrackFaceqv() = default;
  ~CDigitTrackFaceqv() override = default;

  // Fills six doubles (position x, y, z, direction x, y, z); non-zero when a position was
  // delivered. Without a digitiser nothing is measured: 0, and `values` stays as it is.
  virtual int getSnsPosition(double* values);
};
