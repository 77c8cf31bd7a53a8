/*
 * Moves bytes to and from the open converter, as polled reads, stepped waiting reads, writes and
 * command-and-response exchanges. The polled reads ask for the queue count first and request no
 * more than that, so they do not sit out the device's read time-out. The waiting reads repeat a
 * polled read until something arrives or their own time-out ends. A command passes through
 * writeCommand and write, and readResponse then collects the answer until the device's read
 * time-out, so seTimeOut affects how long an exchange takes.
 */
#include "acquisition/ports/usb_com_ftdi_vcp_d3d/UsbComBsc6ReadWrite.h"

#include "acquisition/ports/usb_com_ftdi_vcp_d3d/SteppedWait.h"
#include "afxui/Ui.h"

#include <algorithm>
#include <cstring>

namespace {

// The receive count from the full status, else from the queue count; false when both fail.
bool receiveCount(FT_HANDLE handle, DWORD& count) {
  DWORD transmit = 0, events = 0;
  if (FT_SUCCESS(FT_GetStatus(handle, &count, &transmit, &events))) return true;
  return FT_SUCCESS(FT_GetQueueStatus(handle, &count));
}

}  // namespace

// Returns 1 when all bytes asked for were read, 2 when fewer came, 4 when no count could be had,
// and 0 for a closed device, an empty queue or a failed read. With 100 bytes queued and a 64-byte
// buffer it asks for 64 and returns 1, leaving 36 queued.
int CUsbComBsc6ReadWrite::readExist(void* buffer, DWORD bufferSize, DWORD& bytesRead) {
  bytesRead = 0;
  if (!m_ftHandle) return 0;
  m_dwInUse = 1;
  DWORD count = 0;
  if (!receiveCount(m_ftHandle, count)) return 4;
  if (count == 0) return 0;
  const DWORD asked = std::min(count, bufferSize);
  m_ftStatus = FT_Read(m_ftHandle, buffer, asked, &bytesRead);
  if (!FT_SUCCESS(m_ftStatus)) return 0;
  return bytesRead == asked ? 1 : 2;
}

DWORD CUsbComBsc6ReadWrite::readQueued(void* buffer, DWORD bufferSize, bool fullStatus) {
  if (!m_ftHandle) return 0;
  m_dwInUse = 1;
  DWORD count = 0;
  // readC takes the count from the full status with the queue count as fallback, readx from the
  // queue count alone. A result of 0 does not tell an empty queue from a failure.
  if (!(fullStatus ? receiveCount(m_ftHandle, count) : FT_SUCCESS(FT_GetQueueStatus(m_ftHandle, &count)))) return 0;
  const DWORD n = std::min(count, bufferSize);
  if (n == 0) return 0;
  DWORD got = 0;
  m_ftStatus = FT_Read(m_ftHandle, buffer, n, &got);
  return FT_SUCCESS(m_ftStatus) ? got : 0;
}

DWORD CUsbComBsc6ReadWrite::readC(char* buffer, DWORD bufferSize) { return readQueued(buffer, bufferSize, true); }

DWORD CUsbComBsc6ReadWrite::readx(void* buffer, DWORD bufferSize) { return readQueued(buffer, bufferSize, false); }

DWORD CUsbComBsc6ReadWrite::reads(void* buffer, DWORD count) {
  DWORD got = 0;
  // The queue is not consulted, so this blocks until all the bytes have come or the device's read
  // time-out passes; in the latter case the bytes received so far are returned.
  m_ftStatus = FT_Read(m_ftHandle, buffer, count, &got);
  return FT_SUCCESS(m_ftStatus) ? got : 0;
}

DWORD CUsbComBsc6ReadWrite::readSyn(void* buffer, DWORD& position, DWORD capacity) {
  if (!m_ftHandle || !buffer || position >= capacity) return 0;
  DWORD count = 0, transmit = 0, events = 0;
  if (!FT_SUCCESS(FT_GetStatus(m_ftHandle, &count, &transmit, &events)) || count == 0) return 0;
  // Reading is limited to the room left: with position 10, capacity 16 and 20 bytes queued, 6 are
  // read and position becomes 16. The next call then returns 0.
  count = std::min(count, capacity - position);
  DWORD got = 0;
  m_ftStatus = FT_Read(m_ftHandle, static_cast<unsigned char*>(buffer) + position, count, &got);
  if (!FT_SUCCESS(m_ftStatus)) return 0;
  position += got;
  return got;
}

DWORD CUsbComBsc6ReadWrite::readSynWait(void* buffer, DWORD& position, DWORD capacity, DWORD stepMs, DWORD timeoutMs) {
  if (!m_ftHandle) return 0;
  DWORD got = 0;
  // The wait ends with the first bytes that arrive, not with a full buffer. readSyn also returns 0
  // when position has reached capacity, so such a call sleeps through the whole time-out.
  usbcom::steppedWait(stepMs, timeoutMs, [&] { return (got = readSyn(buffer, position, capacity)) != 0; });
  return got;
}

CStringA CUsbComBsc6ReadWrite::readSynAll2StrA() {
  CStringA text;
  if (!m_ftHandle) return text;
  m_dwInUse = 1;
  std::memset(m_readBuffer, 0, sizeof m_readBuffer);
  while (true) {
    DWORD count = 0;
    if (!FT_SUCCESS(FT_GetQueueStatus(m_ftHandle, &count)) || count == 0) break;
    const DWORD n = std::min<DWORD>(count, sizeof m_readBuffer);
    DWORD got = 0;
    m_ftStatus = FT_Read(m_ftHandle, m_readBuffer, n, &got);
    if (!FT_SUCCESS(m_ftStatus)) {
      m_strErrorLog += "Read error! \n";
      break;
    }
    // A successful read without bytes ends the loop, which could otherwise spin on a count that
    // never shrinks.
    if (got == 0) break;
    const char* chunk = reinterpret_cast<const char*>(m_readBuffer);
    // A chunk is taken up to its first zero byte, and the rest of that chunk is dropped. The limit
    // by the received count matters because a full 4096-byte chunk leaves no terminator in the
    // buffer.
    text += CStringA(chunk, static_cast<int>(strnlen(chunk, got)));
    std::memset(m_readBuffer, 0, sizeof m_readBuffer);
  }
  return text;
}

CStringA CUsbComBsc6ReadWrite::readSynWaitAll2StrA(DWORD stepMs, DWORD timeoutMs) {
  CStringA text;
  if (!m_ftHandle) return text;
  usbcom::steppedWait(stepMs, timeoutMs, [&] { return !(text = readSynAll2StrA()).IsEmpty(); });
  return text;
}

int CUsbComBsc6ReadWrite::stopCleanRestart4ReadP(DWORD retries) {
  // The receive task is stopped first so that no new bytes arrive during the purge. The restart is
  // tried whatever the earlier steps returned, so that a failure there does not leave reception
  // stopped.
  repeatTaskCall(FT_StopInTask, retries);
  if (m_ftHandle) m_ftStatus = FT_Purge(m_ftHandle, FT_PURGE_RX | FT_PURGE_TX);
  repeatTaskCall(FT_RestartInTask, retries);
  return 1;
}

int CUsbComBsc6ReadWrite::stopCleanRestart4ReadS() {
  // The same sequence with a single try for each step; m_ftStatus ends with the status of the
  // restart.
  m_ftStatus = FT_StopInTask(m_ftHandle);
  if (m_ftHandle) m_ftStatus = FT_Purge(m_ftHandle, FT_PURGE_RX | FT_PURGE_TX);
  m_ftStatus = FT_RestartInTask(m_ftHandle);
  return 1;
}

int CUsbComBsc6ReadWrite::writeCmdUc1(UCHAR command) {
  if (!m_ftHandle) return -1;
  DWORD written = 0;
  m_ftStatus = FT_Write(m_ftHandle, &command, 1, &written);
  return FT_SUCCESS(m_ftStatus) ? 1 : 0;
}

int CUsbComBsc6ReadWrite::writeCmdUc1Wait(UCHAR command, DWORD waitMs) {
  if (m_ftHandle && writeCmdUc1(command) == 1) return 1;
  // A wait of 0 means no second try. Otherwise the byte is sent once more after the pause, and the
  // handle is tested again because it may have changed meanwhile.
  if (waitMs == 0) return 0;
  sleepMs(waitMs);
  if (!m_ftHandle) return 0;
  return writeCmdUc1(command) == 1 ? 1 : 0;
}

int CUsbComBsc6ReadWrite::write(const void* buffer, DWORD count, DWORD& written) {
  written = 0;
  m_ftStatus = FT_Write(m_ftHandle, buffer, count, &written);
  if (!FT_SUCCESS(m_ftStatus)) {
    // On the interface thread the text is shown. A driver's own thread posts a copy to the
    // interface thread and goes on: a box there would stop the thread until answered, its device
    // overrunning, or deadlock an interface thread joining it.
    const bool show = afxui::isUiThread();
    // This call fetches the text that lastErrorText returns, so it has to come before the post
    // below.
    traceFtdError(show ? 1 : 0);
    if (!show) afxui::postMessageBox(lastErrorText());
    return 0;
  }
  // Success means that the library call succeeded, not that all bytes went out; after a write
  // time-out written can be below count, so callers compare the two.
  return 1;
}

DWORD CUsbComBsc6ReadWrite::writeSynWaitCmdB(const unsigned char* buffer, DWORD count, DWORD waitMs) {
  DWORD first = 0;
  if (!write(buffer, count, first)) return 0;
  DWORD second = 0;
  if (first < count && waitMs != 0) {
    sleepMs(waitMs);
    // The whole buffer is sent again, not just the missing part, so the returned sum can exceed
    // count: 4 of 10 bytes, then all 10, gives 14.
    write(buffer, count, second);
  }
  return first + second;
}

DWORD CUsbComBsc6ReadWrite::writeSynWaitCmdC(const char* buffer, DWORD count, DWORD waitMs) {
  return writeSynWaitCmdB(reinterpret_cast<const unsigned char*>(buffer), count, waitMs);
}

int CUsbComBsc6ReadWrite::writeCommand(const char* bytes, DWORD count) {
  DWORD written = 0;
  if (!write(bytes, count, written)) return 0;
  // A partly sent command counts as a failure and is not completed here.
  return written < count ? 0 : 1;
}

int CUsbComBsc6ReadWrite::readResponse(std::string& response) {
  // One byte at a time until the device's read time-out passes without a byte; a device that
  // streams without pause ends the response at 4095 bytes with both buffers cleared.
  response.clear();
  constexpr std::size_t kMax = 4095;
  while (response.size() < kMax) {
    unsigned char byte = 0;
    DWORD got = 0;
    m_ftStatus = FT_Read(m_ftHandle, &byte, 1, &got);
    // A successful read of 0 bytes is the read time-out and the normal end of a response, so an
    // exchange normally lasts at least one such time-out beyond its last byte.
    if (!FT_SUCCESS(m_ftStatus) || got == 0) break;
    response.push_back(static_cast<char>(byte));
  }
  if (response.size() >= kMax && m_ftHandle) FT_Purge(m_ftHandle, FT_PURGE_RX | FT_PURGE_TX);
  // The response is cut at its first zero byte, so binary answers containing zeros come back
  // shortened.
  response.resize(strnlen(response.c_str(), response.size()));
  return static_cast<int>(response.size());
}

int CUsbComBsc6ReadWrite::sendCmdGetRsps(const CStringA& command, CStringA& response, DWORD waitMs) {
  std::string text;
  // The command is converted by its length, so zero bytes inside it are still sent.
  const int n = sendCmdGetRspst(std::string(command.GetString(), static_cast<std::size_t>(command.GetLength())), text,
                                waitMs);
  response = CStringA(text.c_str(), static_cast<int>(text.size()));
  return n;
}

int CUsbComBsc6ReadWrite::sendCmdGetRspst(const std::string& command, std::string& response, DWORD waitMs) {
  response.clear();
  if (command.empty()) return 0;
  if (!writeCommand(command.data(), static_cast<DWORD>(command.size()))) return 0;
  sleepMs(waitMs);
  // Bytes queued before the command was sent are read as the start of the response. A result of 0
  // stands for an empty command, a failed write or no answer.
  return readResponse(response);
}
