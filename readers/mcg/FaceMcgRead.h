// CFaceMcgRead ... CFaceMcgReadqv: the way into the MCG and QuSpin OPM text readers, from a
// path or from the library's own file choosers, into the caller's array of datasets.
#pragma once

#include "afx/Collections.h"
#include "afx/String.h"

class CDocument;
class CMarkerDataqv;
class CQuspinMagSnsqv;

class CFaceMcgRead {
 public:
  // Format codes of checkMcgFileFormat.
  enum : int { fmtAsc = 0, fmtLvm = 1, fmtQuspinV3 = 2, fmtQuspinV7 = 3, fmtNone = 4 };

  CFaceMcgRead() = default;
  CFaceMcgRead(const CFaceMcgRead&) = delete;
  CFaceMcgRead& operator=(const CFaceMcgRead&) = delete;
  ~CFaceMcgRead();

  // The format by the path's ending; another ending asks the user.
  int checkMcgFileFormat(const CString& path);
  // Releases the QuSpin selection, if any; 1.
  int cleanQuSpin();
  // Lets the user choose QuSpin files for opmQuSpin02ReadData2PA; the number chosen, with the
  // first path in firstPath, or 0.
  int opmQuSpin01SelectFile(CString& firstPath);

 protected:
  CQuspinMagSnsqv* m_pQuspin = nullptr;  // owned, made on first use
};

class CFaceMcgRead06OpenRead : public CFaceMcgRead {
 public:
  CFaceMcgRead06OpenRead() = default;

 protected:
  // Reads the path by its format into one new dataset appended to the array. On 0 nothing
  // of this call is left in the array.
  int checkFileTypeReadData2HdPa(const CString& path, CPtrArray* datasets, CDocument* document, CMarkerDataqv* marker);
};

class CFaceMcgReadqv : public CFaceMcgRead06OpenRead {
 public:
  CFaceMcgReadqv() = default;

  int sendPathReadData2HdPa(const CString& path, CPtrArray* datasets, CDocument* document, CMarkerDataqv* marker);
  // The user picks an .asc or .lvm file, which is read as sendPathReadData2HdPa reads it.
  int showDlgReadData2PA(CPtrArray* datasets, CDocument* document, CMarkerDataqv* marker);
  // Reads the files of the QuSpin selection as V7 into one new dataset.
  int opmQuSpin02ReadData2PA(CPtrArray* datasets, CDocument* document);
  // Lets the user choose QuSpin files for this call only and reads them as V7, naming the
  // document after the first, whose path goes to firstPath.
  int showDlgPickOpmFileReadData2PA(CPtrArray* datasets, CDocument* document, CString& firstPath);
};
