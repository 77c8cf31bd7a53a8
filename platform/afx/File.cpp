// File classes over POSIX calls.
#include "afx/File.h"

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <mutex>
#include <optional>
#include <thread>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace afx {
// Reads and writes files through descriptors, with the errors of failed calls turned into
// CFileException. CFile may gather small writes in memory, so its other operations send those
// bytes first to keep contents, length and position true. CStdioFile adds a look-ahead buffer for
// reading lines and corrects positions by its unread part. CSaveFile writes to a temporary file
// beside the target and renames it on Commit, so the target is replaced whole or left alone.
// CSaveBatch collects such temporary files, some written by its own thread through Queue, and
// flushes them all before it renames the first.
std::string nativePath(const CString& path) {
  std::string p = path.toUtf8();
  std::replace(p.begin(), p.end(), '\\', '/');
  return p;
}
}  // namespace afx

namespace {
// Gathered writes go out once they reach this size; larger writes go out directly.
constexpr size_t kGatherLimit = 1 << 20;

// The process's file-creation mask, read without setting it: a save may run on a writer thread
// while other threads create files.
mode_t creationMask() {
  // The status line holds the mask in octal: "Umask:" followed by 0022 parses to 022.
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.compare(0, 6, "Umask:") == 0) return static_cast<mode_t>(std::stoul(line.substr(6), nullptr, 8));
  // Reached when the status has no such line. umask() can tell the mask only by setting one, so
  // the old value is put back at once.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return mask;
}

CString nameOf(const CString& path) {
  int a = path.ReverseFind(u'/');
  int b = path.ReverseFind(u'\\');
  // ReverseFind gives -1 when there is no separator, so a bare name starts at 0 and is returned
  // whole. Both kinds of slash count, as in "a\b/c.txt", which gives "c.txt".
  int cut = std::max(a, b);
  return path.Mid(cut + 1);
}
}  // namespace

CFile::CFile() = default;

CFile::CFile(const CString& path, UINT flags) {
  CFileException e;
  // Open reports through `e`, so the constructor throws the same cause, error number and path that
  // a caller of Open would get.
  if (!Open(path, flags, &e)) throw e;
}

CFile::~CFile() {
  if (m_fd < 0) return;
  try {
    // Bytes still gathered go out here as a last chance, and an exception must not leave a
    // destructor.
    sendGathered();
  } catch (const CFileException&) {
    // A destructor cannot report it; callers that must know close the file themselves.
  }
  ::close(m_fd);
}

// Failure to open is reported by FALSE and `error`, which may be null. Closing a file that was
// open before can still throw, since its gathered bytes go out at that point.
BOOL CFile::Open(const CString& path, UINT flags, CFileException* error) {
  if (m_fd >= 0) Close();
  m_path = path;
  int oflags = O_CLOEXEC;
  switch (flags & 3) {
    case modeWrite: oflags |= O_WRONLY; break;
    case modeReadWrite: oflags |= O_RDWR; break;
    default: oflags |= O_RDONLY; break;
  }
  if (flags & modeCreate) {
    oflags |= O_CREAT;
    // Creating empties an existing file unless modeNoTruncate is given too.
    if (!(flags & modeNoTruncate)) oflags |= O_TRUNC;
  }
  std::string p = afx::nativePath(path);
  int fd = ::open(p.c_str(), oflags, 0666);
  if (fd < 0) {
    // Copied at once, because later calls may change errno before the exception is built.
    int err = errno;
    if (error) *error = CFileException(CFileException::OsErrorToException(err), err, path);
    return FALSE;
  }
  struct stat st {};
  // The system lets a directory be opened for reading, and only a later read would fail, so it is
  // refused here as access denied.
  if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
    ::close(fd);
    if (error) *error = CFileException(CFileException::accessDenied, EISDIR, path);
    return FALSE;
  }
  m_fd = fd;
  return TRUE;
}

void CFile::Close() {
  if (m_fd >= 0) {
    try {
      sendGathered();
    } catch (const CFileException&) {
      ::close(m_fd);
      // The descriptor is released even when the last bytes could not be written, and the object
      // counts as closed before the error goes on to the caller.
      m_fd = -1;
      throw;
    }
    int fd = m_fd;
    // Cleared before close() so that an error from it cannot lead the destructor to close the same
    // number again, which another thread may have been given by then.
    m_fd = -1;
    if (::close(fd) != 0) throwOsError(errno);
  }
}

// Closes without throwing: the gathered bytes are still sent, but errors from sending or closing
// are dropped.
void CFile::Abort() {
  if (m_fd >= 0) {
    try {
      sendGathered();
    } catch (const CFileException&) {
    }
    ::close(m_fd);
  }
  m_fd = -1;
  m_gathered.clear();
}

void CFile::throwOsError(int err) const {
  throw CFileException(CFileException::OsErrorToException(err), err, m_path);
}

// Loops over short reads, so a result below `count` means the end of the file. Gathered bytes go
// out first because reads and writes share one file position.
size_t CFile::Read(void* buffer, size_t count) {
  if (m_fd < 0) throw CFileException(CFileException::invalidFile, EBADF, m_path);
  sendGathered();
  size_t done = 0;
  char* p = static_cast<char*>(buffer);
  while (done < count) {
    ssize_t n = ::read(m_fd, p + done, count - done);
    if (n < 0) {
      // A signal interrupted the call before any byte was moved, so it is simply repeated.
      if (errno == EINTR) continue;
      throwOsError(errno);
    }
    if (n == 0) break;
    done += static_cast<size_t>(n);
  }
  return done;
}

void CFile::Write(const void* buffer, size_t count) {
  if (m_fd < 0) throw CFileException(CFileException::invalidFile, EBADF, m_path);
  // While someone gathers, writes below 1 MiB (1,048,576 bytes) are only stored, and an error for
  // them shows up in a later call. With 1,000,000 bytes held, a write of 100,000 would pass the
  // limit, so the held bytes go out first and the new ones start the next block.
  if (m_gatherers > 0 && count < kGatherLimit) {
    if (m_gathered.size() + count > kGatherLimit) sendGathered();
    if (m_gathered.capacity() < kGatherLimit) m_gathered.reserve(kGatherLimit);
    const char* p = static_cast<const char*>(buffer);
    m_gathered.insert(m_gathered.end(), p, p + count);
    return;
  }
  // Earlier small writes must reach the file before this one, or the bytes would land in the wrong
  // order.
  sendGathered();
  writeOut(buffer, count);
}

void CFile::sendGathered() const {
  if (m_gathered.empty()) return;
  // Taken out first: after an error the bytes are not sent a second time.
  std::vector<char> pending;
  pending.swap(m_gathered);
  writeOut(pending.data(), pending.size());
  pending.clear();
  if (m_gathered.empty()) m_gathered.swap(pending);  // keeps the capacity
}

void CFile::endGathering() {
  // Gatherers are counted, so with nested users only the last to end sends the bytes. A surplus
  // call does nothing; the sending may throw.
  if (m_gatherers > 0 && --m_gatherers == 0 && m_fd >= 0) sendGathered();
}

void CFile::writeOut(const void* buffer, size_t count) const {
  if (m_fd < 0) throw CFileException(CFileException::invalidFile, EBADF, m_path);
  const char* p = static_cast<const char*>(buffer);
  size_t done = 0;
  // write() may take only part of the bytes, so the loop goes on from `done` until all are out.
  while (done < count) {
    ssize_t n = ::write(m_fd, p + done, count - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      throwOsError(errno);
    }
    // No progress and no error would loop for ever, so it is treated as a full disk.
    if (n == 0) throw CFileException(CFileException::diskFull, ENOSPC, m_path);
    done += static_cast<size_t>(n);
  }
  // Only a start: the device takes the pages while the writer goes on.
  if (m_writeBackEarly && count > 0) ::sync_file_range(m_fd, 0, 0, SYNC_FILE_RANGE_WRITE);
}

ULONGLONG CFile::Seek(LONGLONG offset, UINT from) {
  if (m_fd < 0) throw CFileException(CFileException::invalidFile, EBADF, m_path);
  // A value other than `current` or `end` counts from the start of the file.
  int whence = from == current ? SEEK_CUR : (from == end ? SEEK_END : SEEK_SET);
  // Must come before lseek: the current position and the end both depend on bytes not yet sent.
  sendGathered();
  off_t r = ::lseek(m_fd, static_cast<off_t>(offset), whence);
  if (r < 0) throwOsError(errno);
  return static_cast<ULONGLONG>(r);
}

ULONGLONG CFile::GetLength() const {
  if (m_fd < 0) throw CFileException(CFileException::invalidFile, EBADF, m_path);
  // Bytes still in memory are not part of the size that fstat reports.
  sendGathered();
  struct stat st {};
  if (::fstat(m_fd, &st) != 0) throwOsError(errno);
  return static_cast<ULONGLONG>(st.st_size);
}

void CFile::SetLength(ULONGLONG length) {
  if (m_fd >= 0) sendGathered();
  // A closed file gets EBADF, as errno would hold an older, unrelated value. The file position
  // does not move, even when it ends up past the new end.
  if (m_fd < 0 || ::ftruncate(m_fd, static_cast<off_t>(length)) != 0) throwOsError(m_fd < 0 ? EBADF : errno);
}

ULONGLONG CFile::GetPosition() const {
  if (m_fd < 0) throw CFileException(CFileException::invalidFile, EBADF, m_path);
  sendGathered();
  off_t r = ::lseek(m_fd, 0, SEEK_CUR);
  if (r < 0) throwOsError(errno);
  return static_cast<ULONGLONG>(r);
}

void CFile::Flush() {
  if (m_fd >= 0) sendGathered();
  // fsync gives EINVAL or EROFS for files that do not support flushing, and that is not an error
  // here. On a closed file the call does nothing.
  if (m_fd >= 0 && ::fsync(m_fd) != 0 && errno != EINVAL && errno != EROFS) throwOsError(errno);
}

CString CFile::GetFileName() const { return nameOf(m_path); }

CString CFile::GetFileTitle() const {
  CString n = nameOf(m_path);
  int dot = n.ReverseFind(u'.');
  // Only the last extension goes: "a.tar.gz" gives "a.tar". A dot at the start is part of the
  // name, so ".profile" stays whole.
  return dot > 0 ? n.Left(dot) : n;
}

void CFile::Remove(const CString& path) {
  if (::unlink(afx::nativePath(path).c_str()) != 0) {
    int err = errno;
    throw CFileException(CFileException::OsErrorToException(err), err, path);
  }
}

// An existing file at `to` is replaced. A move to another file system fails with EXDEV, which
// becomes genericException, and the error names `from`.
void CFile::Rename(const CString& from, const CString& to) {
  if (::rename(afx::nativePath(from).c_str(), afx::nativePath(to).c_str()) != 0) {
    int err = errno;
    throw CFileException(CFileException::OsErrorToException(err), err, from);
  }
}

// True for directories as well. False means that stat failed for whatever reason, so a path that
// may not be searched looks absent.
bool CFile::Exists(const CString& path) {
  struct stat st {};
  return ::stat(afx::nativePath(path).c_str(), &st) == 0;
}

// ---- CMemFile --------------------------------------------------------------------------------

CMemFile::CMemFile(const void* data, size_t size)
    : m_data(static_cast<const BYTE*>(data), static_cast<const BYTE*>(data) + size) {}

size_t CMemFile::Read(void* buffer, size_t count) {
  // The position may lie past the end after a Seek; the test keeps the subtraction from wrapping
  // round and gives 0 bytes there.
  size_t n = m_pos < m_data.size() ? std::min(count, m_data.size() - m_pos) : 0;
  if (n) std::memcpy(buffer, m_data.data() + m_pos, n);
  m_pos += n;
  return n;
}

void CMemFile::Write(const void* buffer, size_t count) {
  if (m_pos == m_data.size()) {
    // Appended without clearing the new room first.
    const BYTE* p = static_cast<const BYTE*>(buffer);
    m_data.insert(m_data.end(), p, p + count);
    m_pos += count;
    return;
  }
  // Covers overwriting and writing past the end. With 4 bytes and position 6, writing 2 makes the
  // size 8, and bytes 4 and 5 are zero.
  if (m_pos + count > m_data.size()) m_data.resize(m_pos + count);
  if (count) std::memcpy(m_data.data() + m_pos, buffer, count);
  m_pos += count;
}

ULONGLONG CMemFile::Seek(LONGLONG offset, UINT from) {
  LONGLONG base = from == current ? static_cast<LONGLONG>(m_pos)
                                  : (from == end ? static_cast<LONGLONG>(m_data.size()) : 0);
  LONGLONG p = base + offset;
  // Only a position before the start is refused; one past the end is kept, and the data grows at
  // the next write.
  if (p < 0) throw CFileException(CFileException::badSeek, EINVAL, CString("memory file"));
  m_pos = static_cast<size_t>(p);
  return m_pos;
}

void CMemFile::SetLength(ULONGLONG length) {
  m_data.resize(static_cast<size_t>(length));
  // Shrinking pulls the position back to the new end, unlike CFile::SetLength.
  if (m_pos > m_data.size()) m_pos = m_data.size();
}

// ---- CStdioFile ------------------------------------------------------------------------------

bool CStdioFile::fill() {
  char buf[8192];
  size_t n = CFile::Read(buf, sizeof buf);
  if (n == 0) return false;
  // The part already read is dropped only when more data is needed, so taking a line out just
  // moves m_pendingPos and shifts no bytes.
  if (m_pendingPos > 0) {
    m_pending.erase(0, m_pendingPos);
    m_pendingPos = 0;
  }
  m_pending.append(buf, n);
  return true;
}

// Gives lines without their "\n" or "\r\n". "a\r\n\r\nb" yields "a", an empty line and "b", each
// with TRUE, and then FALSE, so the end shows in the result and not in an empty string.
BOOL CStdioFile::ReadString(CString& line) {
  for (;;) {
    size_t nl = m_pending.find('\n', m_pendingPos);
    if (nl != std::string::npos) {
      size_t end = nl;
      // The first test keeps an empty line from looking at a byte before its own start.
      if (end > m_pendingPos && m_pending[end - 1] == '\r') --end;
      line = CString(std::string_view(m_pending).substr(m_pendingPos, end - m_pendingPos));
      m_pendingPos = nl + 1;
      return TRUE;
    }
    if (!fill()) {
      // End of file with nothing unread. Otherwise the rest is a last line without a newline, and
      // it is handed out once.
      if (m_pendingPos >= m_pending.size()) {
        line.Empty();
        return FALSE;
      }
      size_t end = m_pending.size();
      if (m_pending[end - 1] == '\r') --end;
      line = CString(std::string_view(m_pending).substr(m_pendingPos, end - m_pendingPos));
      m_pending.clear();
      m_pendingPos = 0;
      return TRUE;
    }
  }
}

// Writes the text as UTF-8 and adds no line end.
void CStdioFile::WriteString(const CString& text) {
  std::string s = text.toUtf8();
  CFile::Write(s.data(), s.size());
}

size_t CStdioFile::Read(void* buffer, size_t count) {
  // Bytes that ReadString fetched but did not use come first. With 10 of them left and a count of
  // 30, 10 are copied and the other 20 are read from the file.
  size_t have = m_pending.size() - m_pendingPos;
  size_t n = std::min(have, count);
  if (n) std::memcpy(buffer, m_pending.data() + m_pendingPos, n);
  m_pendingPos += n;
  if (m_pendingPos == m_pending.size()) { m_pending.clear(); m_pendingPos = 0; }
  return n + (count > n ? CFile::Read(static_cast<char*>(buffer) + n, count - n) : 0);
}

ULONGLONG CStdioFile::Seek(LONGLONG offset, UINT from) {
  // The descriptor is ahead of the caller by the unread bytes. At file position 8192 with 100
  // unread the caller stands at 8092, so a move of 10 becomes -90 and ends at 8102.
  if (from == current) offset -= static_cast<LONGLONG>(m_pending.size() - m_pendingPos);
  m_pending.clear();
  m_pendingPos = 0;
  return CFile::Seek(offset, from);
}

ULONGLONG CStdioFile::GetPosition() const {
  return CFile::GetPosition() - (m_pending.size() - m_pendingPos);
}

void CStdioFile::Close() {
  // The look-ahead belongs to the file being closed and must not be read as the start of the next
  // one.
  m_pending.clear();
  m_pendingPos = 0;
  CFile::Close();
}

// ---- CSaveFile -------------------------------------------------------------------------------

CSaveFile::~CSaveFile() {
  // Without a successful Commit or CommitWith the temporary file is removed and the target stays
  // as it was.
  if (m_fd >= 0 || !m_tempPath.empty()) Abort();
}

BOOL CSaveFile::Open(const CString& target, UINT, CFileException* error) {
  if (m_fd >= 0 || !m_tempPath.empty()) Abort();
  dropGathered();
  m_target = target;
  m_path = target;
  std::string t = afx::nativePath(target);
  // The temporary file lies in the target's own folder, because rename() can replace a file only
  // within one file system.
  std::string tmpl = t + ".tmp-XXXXXX";
  std::vector<char> buf(tmpl.begin(), tmpl.end());
  buf.push_back(0);
  int fd = ::mkstemp(buf.data());
  if (fd < 0) {
    int err = errno;
    if (error) *error = CFileException(CFileException::OsErrorToException(err), err, target);
    return FALSE;
  }
  // Keep the permissions of the target, or those an ordinary create would give (mkstemp makes
  // the file 0600).
  struct stat st {};
  ::fchmod(fd, ::stat(t.c_str(), &st) == 0 ? (st.st_mode & 07777) : (0666 & ~creationMask()));
  m_fd = fd;
  // From here on the object owns the temporary file, and Abort removes it by this name.
  m_tempPath.assign(buf.data());
  m_writeBackEarly = true;  // Commit flushes the file to disk
  return TRUE;
}

// The order matters: all bytes sent, flushed to disk, closed, and only then renamed. Renaming
// before the flush could leave an incomplete target after a power loss.
BOOL CSaveFile::Commit(CFileException* error) {
  if (m_fd < 0 || m_tempPath.empty()) {
    if (error) *error = CFileException(CFileException::invalidFile, EBADF, m_target);
    return FALSE;
  }
  int err = 0;
  try {
    sendGathered();
  } catch (const CFileException& e) {
    // An exception without a system error number, such as the default -1, becomes EIO, as a zero
    // would count as success.
    err = e.m_lOsError > 0 ? static_cast<int>(e.m_lOsError) : EIO;
  }
  if (!err && ::fsync(m_fd) != 0 && errno != EINVAL && errno != EROFS) err = errno;
  // The close comes first in the condition so that the descriptor is released after an earlier
  // error too; the first error is the one reported.
  if (::close(m_fd) != 0 && !err) err = errno;
  m_fd = -1;
  if (!err && ::rename(m_tempPath.c_str(), afx::nativePath(m_target).c_str()) != 0) err = errno;
  if (err) {
    ::unlink(m_tempPath.c_str());
    m_tempPath.clear();
    if (error) *error = CFileException(CFileException::OsErrorToException(err), err, m_target);
    return FALSE;
  }
  m_tempPath.clear();
  return TRUE;
}

// Leaves out the flush and the rename, which the batch's Commit does for all its files. The target
// is unchanged until then.
BOOL CSaveFile::CommitWith(CSaveBatch& batch, CFileException* error) {
  if (m_fd < 0 || m_tempPath.empty()) {
    if (error) *error = CFileException(CFileException::invalidFile, EBADF, m_target);
    return FALSE;
  }
  int err = 0;
  try {
    sendGathered();
  } catch (const CFileException& e) {
    err = e.m_lOsError > 0 ? static_cast<int>(e.m_lOsError) : EIO;
  }
  if (::close(m_fd) != 0 && !err) err = errno;
  m_fd = -1;
  if (err) {
    ::unlink(m_tempPath.c_str());
    m_tempPath.clear();
    if (error) *error = CFileException(CFileException::OsErrorToException(err), err, m_target);
    return FALSE;
  }
  batch.add({m_tempPath, afx::nativePath(m_target), m_target});
  // The batch owns the temporary file now; with the name still set, the destructor would delete
  // it.
  m_tempPath.clear();
  return TRUE;
}

// ---- CSaveBatch ------------------------------------------------------------------------------

// The batch's writer thread and the one file waiting for it.
struct CSaveBatch::Writer {
  struct Job {
    CString target;
    std::vector<BYTE> bytes;
  };
  // Guards the hand-over between Queue and the thread, and m_files while the thread runs. Commit
  // reads m_files without it, after finishQueue has joined the thread.
  mutable std::mutex lock;
  std::condition_variable changed;
  std::optional<Job> waiting;
  bool busy = false;  // a file is being written
  bool stop = false;
  bool failed = false;
  CFileException failure;
  std::vector<BYTE> spare;  // the room of a file written, for the next
  std::thread thread;
};

CSaveBatch::CSaveBatch() : m_writer(std::make_unique<Writer>()) {}

// A batch that was not committed removes its temporary files, after waiting for a write still
// under way.
CSaveBatch::~CSaveBatch() { Abort(); }

void CSaveBatch::add(Pending pending) {
  std::lock_guard<std::mutex> hold(m_writer->lock);
  m_files.push_back(std::move(pending));
}

size_t CSaveBatch::GetCount() const {
  std::lock_guard<std::mutex> hold(m_writer->lock);
  return m_files.size() + (m_writer->waiting ? 1 : 0) + (m_writer->busy ? 1 : 0);
}

// Hands out the room of an earlier file, empty but with its capacity, so that filling it for the
// next Queue need not allocate again.
std::vector<BYTE> CSaveBatch::TakeBuffer() {
  std::lock_guard<std::mutex> hold(m_writer->lock);
  std::vector<BYTE> buffer;
  buffer.swap(m_writer->spare);
  buffer.clear();
  return buffer;
}

// Returns before the file is written, so TRUE means accepted. A write error comes out of a later
// Queue or of Commit.
BOOL CSaveBatch::Queue(const CString& target, std::vector<BYTE> bytes, CFileException* error) {
  Writer& w = *m_writer;
  {
    std::unique_lock<std::mutex> hold(w.lock);
    // One file may wait while another is written, so a caller that is faster than the disk blocks
    // here and the memory in use stays bounded. A failure ends the wait too.
    w.changed.wait(hold, [&w] { return !w.waiting || w.failed; });
    if (w.failed) {
      if (error) *error = w.failure;
      return FALSE;
    }
    w.waiting = Writer::Job{target, std::move(bytes)};
    if (!w.thread.joinable()) {
      w.thread = std::thread([this] {
        Writer& me = *m_writer;
        for (;;) {
          Writer::Job job;
          bool skip = false;
          {
            std::unique_lock<std::mutex> wait(me.lock);
            me.changed.wait(wait, [&me] { return me.waiting || me.stop; });
            // Reached without a job only on stop, so a file still waiting is written before the
            // thread ends.
            if (!me.waiting) return;
            job = std::move(*me.waiting);
            me.waiting.reset();
            me.busy = true;
            skip = me.failed;  // the batch fails anyway: nothing more is written
          }
          me.changed.notify_all();
          bool ok = true;
          CFileException e;
          if (!skip) {
            CSaveFile file;
            ok = file.Open(job.target, CFile::modeCreate | CFile::modeWrite, &e) != FALSE;
            try {
              if (ok) file.Write(job.bytes.data(), job.bytes.size());
              // CommitWith takes the batch's lock to add the file, so the thread must not hold it
              // during the write.
              ok = ok && file.CommitWith(*this, &e);
            } catch (const CFileException& thrown) {
              e = thrown;
              ok = false;
              file.Abort();
            }
          }
          job.bytes.clear();
          {
            std::lock_guard<std::mutex> done(me.lock);
            me.busy = false;
            // Only the first failure is kept; it is the one that callers are told.
            if (!ok && !me.failed) {
              me.failed = true;
              me.failure = e;
            }
            if (job.bytes.capacity() > me.spare.capacity()) me.spare.swap(job.bytes);
          }
          me.changed.notify_all();
        }
      });
    }
  }
  w.changed.notify_all();
  return TRUE;
}

bool CSaveBatch::finishQueue(CFileException* error) {
  Writer& w = *m_writer;
  {
    std::unique_lock<std::mutex> hold(w.lock);
    // Waits until the queue is empty as well as idle; without a thread this holds at once.
    w.changed.wait(hold, [&w] { return !w.waiting && !w.busy; });
    w.stop = true;
  }
  w.changed.notify_all();
  if (w.thread.joinable()) w.thread.join();
  std::lock_guard<std::mutex> hold(w.lock);
  // Reset after the join so that a later Queue can start a new thread.
  w.stop = false;
  if (w.failed && error) *error = w.failure;
  return !w.failed;
}

// Each target is replaced whole, but the batch is not one step: if the second of three renames
// fails, the first file stays replaced and the other two temporary files are removed.
BOOL CSaveBatch::Commit(CFileException* error) {
  if (!finishQueue(error)) {
    Abort();
    return FALSE;
  }
  if (m_files.empty()) return TRUE;
  auto fail = [&](int err, const CString& shown) {
    // Filled in before Abort, which clears m_files and with it the string that `shown` may refer
    // to.
    if (error) *error = CFileException(CFileException::OsErrorToException(err), err, shown);
    Abort();
    return FALSE;
  };
  // Each temporary file flushed to disk before any is renamed. Their pages went to the device as
  // they were written, so each flush mostly waits for the last of them; unlike a flush of the
  // whole file system, it leaves other programs' writes alone and reports this file's errors.
  for (const Pending& p : m_files) {
    // A new descriptor will do: fsync flushes the file's data whichever descriptor wrote it.
    const int fd = ::open(p.temp.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return fail(errno, p.shown);
    const int err = ::fsync(fd) != 0 ? errno : 0;
    ::close(fd);
    if (err && err != EINVAL && err != EROFS) return fail(err, p.shown);
  }
  std::vector<std::string> folders;
  size_t renamed = 0;
  for (; renamed < m_files.size(); ++renamed) {
    const Pending& next = m_files[renamed];
    if (::rename(next.temp.c_str(), next.target.c_str()) != 0) {
      const int err = errno;
      // Copied because `next` refers into m_files, which the erase below changes.
      const CString shown = next.shown;
      // The files renamed are in place; the rest are removed.
      m_files.erase(m_files.begin(), m_files.begin() + static_cast<std::ptrdiff_t>(renamed));
      return fail(err, shown);
    }
    const size_t cut = next.target.find_last_of('/');
    // "/d/f" gives "/d", "/f" gives "/" and a bare "f" gives ".". Each folder is listed once, so
    // it is flushed once.
    const std::string folder = cut == std::string::npos ? std::string(".") : next.target.substr(0, cut ? cut : 1);
    if (std::find(folders.begin(), folders.end(), folder) == folders.end()) folders.push_back(folder);
  }
  m_files.clear();
  // The renames themselves on the disk.
  for (const std::string& folder : folders) {
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // The files are already in place, so trouble with a folder does not make the commit fail.
    if (dir < 0) continue;
    ::fsync(dir);
    ::close(dir);
  }
  return TRUE;
}

void CSaveBatch::Abort() {
  // The thread must be done first, or it could add another temporary file after the list was
  // cleared.
  finishQueue(nullptr);
  std::lock_guard<std::mutex> hold(m_writer->lock);
  for (const Pending& p : m_files) ::unlink(p.temp.c_str());
  m_files.clear();
  // Lets the batch be used again after a failure.
  m_writer->failed = false;
}

void CSaveFile::Abort() {
  dropGathered();  // the temporary file is thrown away
  if (m_fd >= 0) ::close(m_fd);
  m_fd = -1;
  if (!m_tempPath.empty()) ::unlink(m_tempPath.c_str());
  m_tempPath.clear();
}
