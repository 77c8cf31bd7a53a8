// readers: filled in by the readers' change
// CExgDriverBciOpen06Record: the stream readers of the dongle driver; this layer holds only
// what the layers above it need until the readers are built here.
#pragma once

#include "acquisition/me_acquisition_control_exg/ExgDriverBciOpen04FindHdwr.h"

class CExgDriverBciOpen06Record : public CExgDriverBciOpen04FindHdwr {
 public:
  CExgDriverBciOpen06Record() = default;
  ~CExgDriverBciOpen06Record() = default;

  // True while the acquisition thread reads the stream.
  bool isStreaming() const { return m_bAcqThreadNoted.load(); }
};
