// Locked texts and posted messages shared by a port's worker thread and its owner.
#include "acquisition/ports/serial_port/SerialSharedText.h"

// Guards a text and a message list with a mutex each, so that one thread can add while another
// reads. Readers get copies, and both take methods empty the store under the same lock, so nothing
// added in between is lost.
void CSerialSharedText::set(const CString& text) {
  std::lock_guard<std::mutex> hold(m_lock);
  m_text = text;
}

void CSerialSharedText::append(const CString& text) {
  std::lock_guard<std::mutex> hold(m_lock);
  m_text += text;
}

CString CSerialSharedText::get() const {
  std::lock_guard<std::mutex> hold(m_lock);
  return m_text;
}

CString CSerialSharedText::take() {
  std::lock_guard<std::mutex> hold(m_lock);
  CString out;
  std::swap(out, m_text);
  return out;
}

int CSerialSharedText::length() const {
  std::lock_guard<std::mutex> hold(m_lock);
  return m_text.GetLength();
}

void CSerialSharedText::clear() {
  std::lock_guard<std::mutex> hold(m_lock);
  m_text.Empty();
}

// Test and clearing share one lock. With limit 100, a text of 100 characters stays and one of 101
// is dropped whole.
bool CSerialSharedText::clearIfLonger(int limit) {
  std::lock_guard<std::mutex> hold(m_lock);
  if (m_text.GetLength() <= limit) return false;
  m_text.Empty();
  return true;
}

void CSerialPostedMessages::post(const CString& text) {
  std::lock_guard<std::mutex> hold(m_lock);
  m_texts.push_back(text);
}

std::vector<CString> CSerialPostedMessages::take() {
  std::lock_guard<std::mutex> hold(m_lock);
  std::vector<CString> out;
  out.swap(m_texts);
  return out;
}
