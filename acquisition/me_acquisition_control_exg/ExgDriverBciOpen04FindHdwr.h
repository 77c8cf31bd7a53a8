// CExgDriverBciOpen04FindHdwr: finding the dongle among the FTDI converters, identifying the
// board behind it (with or without the Daisy module), and the sensor-status thread that reads
// the board's replies.
#pragma once

#include "acquisition/me_acquisition_control_exg/ExgDriverBciOpen02Setup.h"

#include <functional>

class CExgDriverBciOpen04FindHdwr : public CExgDriverBciOpen02Setup {
 public:
  // Progress of a search: a step text for whoever shows it (called on the searching thread).
  using Progress = std::function<void(const CString& text)>;

  CExgDriverBciOpen04FindHdwr();
  ~CExgDriverBciOpen04FindHdwr();

  int findAllComDevices();
  int readOpenBciStatus();
  int readOpenBciStatusChnl(CUsbComBscqv* port, CAcqChnlGeomqv* geometry);

  // Where the search reports its steps; empty: the sensor-status box (post form).
  void setSearchProgress(Progress progress) { m_progress = std::move(progress); }

  // Runs `work` (a search or an identification, which wait for many seconds) on a worker
  // thread while the calling user-interface thread keeps handling its events, message boxes
  // of the worker included. Returns the result of `work`.
  int runOnWorker(const std::function<int()>& work);

 protected:
  int findCheckOneComDevice(CUsbComBscqv* port);
  void progress(const CString& text);
  // The sensor-status thread's body.
  void snsStatusLoop();

  Progress m_progress;
};
