// Texts that a port's worker thread appends to and the owner's window drains (received data,
// the pending log, the last failure), and messages a worker thread hands to the owner instead of
// showing them: each behind its own lock, so that appending and draining never race.
#pragma once

#include "afx/String.h"

#include <mutex>
#include <vector>

class CSerialSharedText {
 public:
  CSerialSharedText() = default;
  CSerialSharedText(const CSerialSharedText&) = delete;
  CSerialSharedText& operator=(const CSerialSharedText&) = delete;

  void set(const CString& text);
  void append(const CString& text);
  CString get() const;
  // The whole text, leaving it empty.
  CString take();
  int length() const;
  void clear();
  // Empties the text when it is longer than `limit` characters; true when it did.
  bool clearIfLonger(int limit);

 private:
  mutable std::mutex m_lock;
  CString m_text;
};

class CSerialPostedMessages {
 public:
  CSerialPostedMessages() = default;
  CSerialPostedMessages(const CSerialPostedMessages&) = delete;
  CSerialPostedMessages& operator=(const CSerialPostedMessages&) = delete;

  void post(const CString& text);
  // The messages posted so far, oldest first; the queue is empty afterwards.
  std::vector<CString> take();

 private:
  std::mutex m_lock;
  std::vector<CString> m_texts;
};
