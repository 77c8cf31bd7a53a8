// One open COM port: its line, the reader thread, the ring of received bytes and the
// operations in flight. Used by the communications calls only.
#pragma once

#include "comm/Comm.h"
#include "comm/CommLine.h"

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace afx {
class Clock;
}

namespace comm {

int openLine(const std::string& path, std::unique_ptr<Line>& line);

// A read, write or event wait. Overlapped ones keep the caller's block; the caller's buffer
// is filled in place.
struct CommOp {
  enum Kind { Read, Write, Event } kind = Read;
  OVERLAPPED* ov = nullptr;
  HANDLE event = nullptr;
  BYTE* data = nullptr;
  const BYTE* out = nullptr;
  DWORD want = 0;
  DWORD done = 0;
  DWORD* events = nullptr;
  DWORD eventsResult = 0;
  bool anyByteEnds = false;       // completes as soon as some bytes are there
  uint64_t totalDeadline = UINT64_MAX;
  uint64_t intervalUs = 0;        // 0: no interval time-out
  uint64_t lastByteUs = 0;
  std::thread::id owner;
  int wakeFd = -1;                // the waiting thread's wake descriptor (synchronous calls)
  bool finished = false;
  DWORD error = 0;
  uint64_t nextDeadline() const;
};

class CommPort {
 public:
  CommPort(std::unique_ptr<Line> line, bool overlapped, std::string name);
  ~CommPort();
  CommPort(const CommPort&) = delete;
  CommPort& operator=(const CommPort&) = delete;

  // Each returns TRUE/FALSE with the last error set, as the calls of the same name.
  BOOL read(void* buffer, DWORD n, DWORD* got, OVERLAPPED* ov);
  BOOL write(const void* buffer, DWORD n, DWORD* put, OVERLAPPED* ov);
  BOOL waitEvent(DWORD* events, OVERLAPPED* ov);
  BOOL overlappedResult(OVERLAPPED* ov, DWORD* n, BOOL wait);
  BOOL cancel(OVERLAPPED* ov, bool callerOnly);
  BOOL purge(DWORD flags);
  BOOL clearError(DWORD* errors, COMSTAT* stat);
  BOOL getState(DCB* dcb);
  BOOL setState(const DCB* dcb);
  BOOL getTimeouts(COMMTIMEOUTS* t);
  BOOL setTimeouts(const COMMTIMEOUTS* t);
  BOOL setup(DWORD inQueue, DWORD outQueue);
  BOOL setMask(DWORD mask);
  BOOL getMask(DWORD* mask);
  BOOL escape(DWORD function);
  BOOL modemStatus(DWORD* status);
  BOOL properties(COMMPROP* prop);
  BOOL flush();
  DWORD queuedBytes();
  // Ends every operation (ERROR_OPERATION_ABORTED), stops and joins the reader thread, waits
  // for the callers still inside, then closes the line.
  void close();

 private:
  using OpPtr = std::shared_ptr<CommOp>;
  using Lock = std::unique_lock<std::mutex>;

  void readerLoop();
  void wakeReader();
  // Moves what the line has into the pending reads (in order) or the ring.
  void drainLocked(uint64_t now);
  void pumpWritesLocked(uint64_t now);
  void checkLineLocked();
  void expireLocked(uint64_t now);
  void finishLocked(OpPtr op, DWORD error);  // by value: it leaves the queues that hold it
  void raiseLocked(DWORD events);
  void abortLocked(std::deque<OpPtr>& ops);
  bool refusedLocked(const void* buffer, DWORD want, const OVERLAPPED* ov);
  void attachLocked(const OpPtr& op, OVERLAPPED* ov);
  OpPtr findLocked(const OVERLAPPED* ov) const;
  // Waits in the calling thread until `op` is finished, helping with the line's I/O.
  void waitSyncLocked(Lock& lock, const OpPtr& op);
  BOOL startLocked(Lock& lock, const OpPtr& op, DWORD* n, std::deque<OpPtr>* queue);
  size_t ringTake(BYTE* to, size_t n);
  void ringPut(const BYTE* from, size_t n);
  bool lineHasModem() const { return m_modemSupported; }
  void applyModemOutputsLocked();
  LineSettings settingsOf(const DCB& dcb) const;

  std::unique_ptr<Line> m_line;
  const bool m_overlapped;
  const std::string m_name;
  afx::Clock* m_clock;
  mutable std::mutex m_mutex;
  std::condition_variable m_doneCv;
  int m_wakeFd = -1;
  int m_listener = 0;
  std::thread m_reader;
  std::thread::id m_readerId;  // set by the reader thread itself
  bool m_closing = false;
  int m_inside = 0;  // synchronous callers waiting in the port
  int m_syncReaders = 0;  // of them, reads polling the line themselves
  uint64_t m_lastSyncReadUs = 0;
  std::condition_variable m_insideCv;

  std::vector<BYTE> m_ring;
  size_t m_ringHead = 0;
  size_t m_ringCount = 0;
  DWORD m_outQueueSize = 4096;

  DCB m_dcb{};
  COMMTIMEOUTS m_timeouts{};
  DWORD m_mask = 0;
  DWORD m_history = 0;
  DWORD m_errors = 0;
  bool m_txEmptyWatch = false;
  bool m_lineGone = false;
  bool m_modemSupported = false;
  bool m_countersSupported = false;
  int m_modemBits = 0;
  int m_outputBits = 0;
  LineCounters m_counters{};
  uint64_t m_nextModemPoll = 0;

  std::deque<OpPtr> m_reads;
  std::deque<OpPtr> m_writes;
  OpPtr m_eventWait;
};

}  // namespace comm
