// CFile over a POSIX descriptor, CMemFile in memory, CStdioFile for text lines, and
// CSaveFile, which writes beside its target and replaces it only when the whole write worked.
#pragma once

#include "afx/Exception.h"
#include "afx/String.h"

#include <memory>
#include <string>
#include <vector>

namespace afx {
// A path as the operating system takes it: UTF-8, with Windows backslashes turned into '/'.
std::string nativePath(const CString& path);
}  // namespace afx

class CFile {
 public:
  enum OpenFlags : UINT {
    modeRead = 0x0000,
    modeWrite = 0x0001,
    modeReadWrite = 0x0002,
    shareCompat = 0x0000,
    shareExclusive = 0x0010,
    shareDenyWrite = 0x0020,
    shareDenyRead = 0x0030,
    shareDenyNone = 0x0040,
    modeNoInherit = 0x0080,
    modeCreate = 0x1000,
    modeNoTruncate = 0x2000,
    typeText = 0x4000,
    typeBinary = 0x8000,
  };
  enum SeekPosition { begin = 0, current = 1, end = 2 };

  CFile();
  // Opens at once; throws CFileException when that fails.
  CFile(const CString& path, UINT flags);
  CFile(const CFile&) = delete;
  CFile& operator=(const CFile&) = delete;
  virtual ~CFile();

  // Returns FALSE and fills *error (when given) instead of throwing.
  virtual BOOL Open(const CString& path, UINT flags, CFileException* error = nullptr);
  virtual void Close();
  virtual void Abort();  // closes, ignoring errors

  // Read returns the bytes read (fewer at the end of the file); errors throw CFileException.
  virtual size_t Read(void* buffer, size_t count);
  virtual void Write(const void* buffer, size_t count);
  virtual ULONGLONG Seek(LONGLONG offset, UINT from);
  ULONGLONG SeekToEnd() { return Seek(0, end); }
  void SeekToBegin() { Seek(0, begin); }
  virtual ULONGLONG GetLength() const;
  virtual void SetLength(ULONGLONG length);
  virtual ULONGLONG GetPosition() const;
  virtual void Flush();
  virtual bool IsOpen() const { return m_fd >= 0; }

  CString GetFilePath() const { return m_path; }
  CString GetFileName() const;   // name with extension
  CString GetFileTitle() const;  // name without extension

  static void Remove(const CString& path);                        // throws CFileException
  static void Rename(const CString& from, const CString& to);     // throws CFileException
  static bool Exists(const CString& path);

 protected:
  [[noreturn]] void throwOsError(int err) const;
  // Sends the gathered writes to the descriptor; throws CFileException as Write does.
  void sendGathered() const;
  // Drops the gathered writes (a file that is thrown away).
  void dropGathered() { m_gathered.clear(); }
  int m_fd = -1;
  CString m_path;
  // Set by a file that will be flushed to disk when it is complete: what is written goes to the
  // device at once, while the rest is still being made, so that the flush waits less.
  bool m_writeBackEarly = false;

 private:
  friend class CArchive;
  // While a storing archive is attached, its many small writes (each record flushes the
  // archive) are gathered here and reach the descriptor in large pieces. Every other operation
  // on the file sends them first, so the file reads and measures as if they had been written
  // one by one; an error of the device comes at the latest from the archive's Close.
  void beginGathering() { ++m_gatherers; }
  void endGathering();
  void writeOut(const void* buffer, size_t count) const;
  mutable std::vector<char> m_gathered;
  int m_gatherers = 0;
};

// A file in memory; the archive tests build their byte fixtures with it.
class CMemFile : public CFile {
 public:
  CMemFile() = default;
  CMemFile(const void* data, size_t size);
  explicit CMemFile(std::vector<BYTE> data) : m_data(std::move(data)) {}

  BOOL Open(const CString&, UINT, CFileException* = nullptr) override { return FALSE; }
  void Close() override {}
  void Abort() override {}
  size_t Read(void* buffer, size_t count) override;
  void Write(const void* buffer, size_t count) override;
  ULONGLONG Seek(LONGLONG offset, UINT from) override;
  ULONGLONG GetLength() const override { return m_data.size(); }
  void SetLength(ULONGLONG length) override;
  ULONGLONG GetPosition() const override { return m_pos; }
  void Flush() override {}
  bool IsOpen() const override { return true; }

  const std::vector<BYTE>& GetData() const { return m_data; }
  std::vector<BYTE> Detach() { std::vector<BYTE> d; d.swap(m_data); m_pos = 0; return d; }

 private:
  std::vector<BYTE> m_data;
  size_t m_pos = 0;
};

// Text lines in UTF-8. ReadString drops the line end ("\n" or "\r\n"); WriteString writes the
// text as given.
class CStdioFile : public CFile {
 public:
  CStdioFile() = default;
  CStdioFile(const CString& path, UINT flags) : CFile(path, flags) {}
  BOOL ReadString(CString& line);
  void WriteString(const CString& text);
  size_t Read(void* buffer, size_t count) override;
  ULONGLONG Seek(LONGLONG offset, UINT from) override;
  ULONGLONG GetPosition() const override;
  void Close() override;

 private:
  bool fill();
  std::string m_pending;  // bytes read ahead by ReadString
  size_t m_pendingPos = 0;
};

// Writes to a temporary file beside the target; Commit() renames it over the target. A
// CSaveFile destroyed without a successful Commit() removes the temporary file and leaves the
// target untouched.
class CSaveBatch;
class CSaveFile : public CFile {
 public:
  CSaveFile() = default;
  ~CSaveFile() override;
  // Only the target path is given; the flags are always create + write.
  BOOL Open(const CString& target, UINT flags = modeCreate | modeWrite, CFileException* error = nullptr) override;
  // Flushes to disk, closes and renames. Returns FALSE (with *error) when any step fails.
  BOOL Commit(CFileException* error = nullptr);
  // Closes the complete temporary file and hands it to the batch, which flushes and renames it
  // with the others; FALSE (the temporary file removed) when the last writes fail.
  BOOL CommitWith(CSaveBatch& batch, CFileException* error = nullptr);
  void Abort() override;
  CString GetTargetPath() const { return m_target; }

 private:
  CString m_target;
  std::string m_tempPath;
};

// Files saved together: each is written complete to its temporary file; at Commit each is flushed
// to disk, then each is renamed over its target and the folders they are in are flushed. A batch destroyed
// without Commit removes the temporary files and leaves every target as it was.
class CSaveBatch {
 public:
  CSaveBatch();
  CSaveBatch(const CSaveBatch&) = delete;
  CSaveBatch& operator=(const CSaveBatch&) = delete;
  ~CSaveBatch();
  // Hands a file's complete bytes to the batch: its writer thread puts them into a temporary file
  // beside the target and flushes it to disk while the caller makes the next one. Waits while an
  // earlier file is still waiting to be written. FALSE (with *error) when this or an earlier
  // write of the batch failed; Commit then fails too.
  BOOL Queue(const CString& target, std::vector<BYTE> bytes, CFileException* error = nullptr);
  // An empty buffer to make the next file in, keeping the room of one already written.
  std::vector<BYTE> TakeBuffer();
  // Waits for the files queued, flushes each to disk, renames each over its target, then flushes
  // each folder they are in. FALSE (with *error) when a write failed or a rename fails: the files not renamed yet are
  // removed and their targets stay as they were.
  BOOL Commit(CFileException* error = nullptr);
  void Abort();
  size_t GetCount() const;

 private:
  friend class CSaveFile;
  struct Pending {
    std::string temp;
    std::string target;
    CString shown;
  };
  struct Writer;
  void add(Pending pending);
  // Waits until the writer thread has written what was queued and stops it; false when a write
  // failed (*error set).
  bool finishQueue(CFileException* error);
  std::vector<Pending> m_files;
  std::unique_ptr<Writer> m_writer;
};
