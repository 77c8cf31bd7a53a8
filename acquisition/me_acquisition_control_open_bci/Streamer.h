// Consumers of a board's rows: each acquired row with its time stamp is handed on to one.
#pragma once

class CStreamer {
 public:
  virtual ~CStreamer() = default;
  // 0 when the streamer can take rows.
  virtual int init_streamer() = 0;
  virtual void stream_data(double* row, int count, double timestamp) = 0;
};

// Takes every row and does nothing with it.
class CStreamerStub : public CStreamer {
 public:
  int init_streamer() override { return 0; }
  void stream_data(double*, int, double) override {}
};
