// The archive "MEGCOHPTS" of sensor coherence data, its .cxc files and the text export.
#include "analysis/channel_coherence/SnsCohData.h"

#include "afx/Archive.h"
#include "afx/Exception.h"
#include "afx/File.h"
#include "afx/MessageBox.h"
#include "afx/SafeSave.h"
#include "afxui/CommonDialogs.h"

#include <memory>
#include <new>
#include <string>

namespace {

constexpr int kVersionWritten = 20160311;
const char* const kCorrupted = "The opened file is not CCoherenceData09File or corrupted!";
const char* const kCxcFilter = "Channel cross channel(*.cxc)|*.cxc|All Files(*.*)|*.*||";
const char* const kTextFilter = "MEG Channel data(*.txt)|*.txt|All Files(*.*)|*.*||";

// The fewest bytes a stored cell takes: the tag, the version and its fixed fields.
constexpr size_t kLeastCellBytes = 24 + 4 + 3 * 8 + 2 + 8 + 4 + 8 + 4;

// The path with the extension appended unless it holds it, as written, somewhere already.
CString withExtension(const CString& path, const char* extension) {
  if (path.Find(extension) >= 0) return path;
  return path + extension;
}

}  // namespace

int snscoh::serializeFlagged(CArchive& ar, CSnsCohDataqv*& d) {
  if (ar.IsStoring()) {
    ar << int(d ? 1 : 0);
    return d && !d->serialize(ar) ? 0 : 1;
  }
  int present = 0;
  ar >> present;
  if (!present) return 1;
  std::unique_ptr<CSnsCohDataqv> made(new (std::nothrow) CSnsCohDataqv);
  if (!made || !made->serialize(ar)) return 0;
  d = made.release();
  return 1;
}

int CSnsCohData09File::serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << CString("MEGCOHPTS") << int(kVersionWritten);
    const int written = serialize20160311(ar);
    ar.Flush();
    return written;
  }
  CString tag;
  ar >> tag;
  if (tag != "MEGCOHPTS") {
    AfxMessageBox(kCorrupted);
    return 0;
  }
  int version = 0;
  ar >> version;
  switch (version) {
    case 20080601: return serialize20080601(ar);
    case 20080720: return serialize20080720(ar);
    case 20120714: return serialize20120714(ar);
    case 20130402: return serialize20130402(ar);
    case 20130511: return serialize20130511(ar);
    case 20160311: return serialize20160311(ar);
    default:
      AfxMessageBox("Wrong CxC data format!");
      return 0;
  }
}

int CSnsCohData09File::serialize20080601(CArchive&) { return 1; }

int CSnsCohData09File::serialize20080720(CArchive& ar) {
  if (ar.IsLoading()) cleanSnsCohData();
  exchange(ar, {&rowTotal, &currentRow, &currentColumn});
  exchange(ar, {&latencyStart, &latencyEnd});
  exchange(ar, listRow);
  exchange(ar, shown);
  exchange(ar, name);
  // A row total without cells would still drive the viewers' walks: 2^63 - 1 read here makes the
  // 3D link view visit that many rows (a hang). The layout holds no cells, so the total is 0.
  if (ar.IsLoading()) rowTotal = 0;
  return 1;
}

void CSnsCohData09File::exchangeSettings(CArchive& ar, int version) {
  exchange(ar, {&cxcClass, &channelTotal, &goodChannelOnly, &visibleChannelOnly, &chnlTypeID, &trialCount,
                &goodTrialOnly, &auxInt1, &auxInt2});
  exchange(ar, {&sampleRate, &latencyStart, &latencyEnd});
  exchange(ar, {&startSample, &endSample, &windowPoints, &stepPoints, &halfWindowPoints});
  exchange(ar, {&freqLow, &freqHigh});
  exchange(ar, name);
  exchange(ar, shown);
  exchange(ar, listRow);
  exchange(ar, auxInt4);
  if (version == 20120714) return;  // the older layout goes on with the operator and the matrix
  exchange(ar, {&auxReal, &valueMin, &valueMax, &valueMean});
  exchange(ar, normalised);
  exchange(ar, rmsDivisor);
  if (version < 20130511) return;
  exchange(ar, computeInfo);
  if (version < 20160311) return;
  exchange(ar, auxWord);
  exchange(ar, {&absMin, &absMax, &absMid});
  exchange(ar, {&colourScale, &valueMode});
}

int CSnsCohData09File::readCells(CArchive& ar) {
  int present = 0;
  ar >> present;
  if (!present) {
    // Totals without cells would size the viewers' walks: totals of 2^63 - 1 with the flag 0
    // make the 3D network view allocate that many nodes and the seed list add that many rows.
    rowTotal = columnTotal = timeTotal = 0;
    return 1;
  }
  // Every later operation walks rowTotal x columnTotal cells of timeTotal values each: a matrix
  // that cannot be that, or that the archive cannot hold, is refused before it is made.
  const INT64 rows = rowTotal, cols = columnTotal, times = timeTotal;
  if (rows < 1 || cols < 1 || times < 1 || static_cast<uint64_t>(rows) > ~0ull / static_cast<uint64_t>(cols) ||
      !ar.CanHold(static_cast<ULONGLONG>(rows) * static_cast<ULONGLONG>(cols), kLeastCellBytes)) {
    AfxMessageBox(kCorrupted);
    rowTotal = columnTotal = timeTotal = 0;
    return 0;
  }
  matrices = new (std::nothrow) CWavChnlChnlDataqv*[static_cast<size_t>(rows)]();
  if (!matrices) return 0;
  try {
    if (!readRows(ar)) {
      cleanSnsCohData();
      return 0;
    }
  } catch (...) {
    // Cut off inside the cells: nothing half-built stays behind.
    cleanSnsCohData();
    throw;
  }
  return 1;
}

int CSnsCohData09File::readRows(CArchive& ar) {
  const INT64 rows = rowTotal, cols = columnTotal, times = timeTotal;
  for (INT64 r = 0; r < rows; ++r) {
    matrices[r] = new (std::nothrow) CWavChnlChnlDataqv[static_cast<size_t>(cols)];
    if (!matrices[r]) return 0;
    for (INT64 c = 0; c < cols; ++c) {
      CWavChnlChnlDataqv& cell = matrices[r][c];
      if (!cell.serialize(ar)) return 0;
      // Every cell holds one value per time slice: the accessors index them so.
      if (!cell.data || cell.count != times) {
        AfxMessageBox(kCorrupted);
        return 0;
      }
    }
  }
  return 1;
}

int CSnsCohData09File::_01serializeCxcData(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << operatorIndex << timeTotal << selectStart << selectEnd << currentRow << currentColumn << rowTotal
       << columnTotal;
    const bool present = matrices && rowTotal > 0 && columnTotal > 0;
    ar << int(present ? 1 : 0);
    if (!present) return 1;
    for (INT64 r = 0; r < rowTotal; ++r)
      for (INT64 c = 0; c < columnTotal; ++c) matrices[r][c].serialize(ar);
    return 1;
  }
  cleanSnsCohData();
  ar >> operatorIndex >> timeTotal >> selectStart >> selectEnd >> currentRow >> currentColumn >> rowTotal >> columnTotal;
  return readCells(ar);
}

int CSnsCohData09File::serialize20120714(CArchive& ar) {
  if (ar.IsLoading()) cleanSnsCohData();
  exchangeSettings(ar, 20120714);
  exchange(ar, operatorIndex);
  exchange(ar, {&timeTotal, &selectStart, &selectEnd, &currentRow, &currentColumn, &rowTotal, &columnTotal});
  if (ar.IsLoading()) return readCells(ar);
  const bool present = matrices && rowTotal > 0 && columnTotal > 0;
  ar << int(present ? 1 : 0);
  for (INT64 r = 0; present && r < rowTotal; ++r)
    for (INT64 c = 0; c < columnTotal; ++c) matrices[r][c].serialize(ar);
  return 1;
}

int CSnsCohData09File::serialize20130402(CArchive& ar) {
  if (!_01serializeCxcData(ar)) return 0;
  exchangeSettings(ar, 20130402);
  return 1;
}

int CSnsCohData09File::serialize20130511(CArchive& ar) {
  if (!_01serializeCxcData(ar)) return 0;
  exchangeSettings(ar, 20130511);
  return 1;
}

int CSnsCohData09File::serialize20160311(CArchive& ar) {
  if (!_01serializeCxcData(ar)) return 0;
  exchangeSettings(ar, 20160311);
  return 1;
}

// -------------------------------------------------------------------------------------------
// Files

int CSnsCohData09File::saveCxcData(const CString& path) {
  return afx::saveArchive(path, [&](CArchive& ar) { return serialize(ar) != 0; }) ? 1 : 0;
}

int CSnsCohData09File::saveCxcDataStd() {
  if (name.IsEmpty()) name = "CxC Data";
  CFileDialog dialog(FALSE, CString(), name, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, CString(kCxcFilter));
  if (dialog.DoModal() != IDOK) return 0;
  return saveCxcData(withExtension(dialog.GetPathName(), ".cxc"));
}

int CSnsCohData09File::openCxcData(const CString& path) {
  CWaitCursor wait;
  // Read into a new object: this one changes only when the whole file has been read.
  std::unique_ptr<CSnsCohDataqv> read(new (std::nothrow) CSnsCohDataqv);
  if (!read) return 0;
  try {
    CFile file;
    if (!file.Open(path, CFile::modeRead | CFile::shareDenyWrite)) return 0;
    CArchive ar(&file, CArchive::load, 4096);
    if (!read->serialize(ar)) return 0;
  } catch (const CArchiveException&) {
    AfxMessageBox(kCorrupted);
    return 0;
  } catch (const CException&) {
    return 0;
  }
  takeFrom(*read);
  return 1;
}

int CSnsCohData09File::openCxcDataStd() {
  CWaitCursor wait;
  CFileDialog dialog(TRUE, CString(), CString(), OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST,
                     CString(kCxcFilter));
  if (dialog.DoModal() != IDOK) return 0;
  return openCxcData(dialog.GetPathName());
}

int CSnsCohData09File::exportCxc2txt(const CString& path) {
  // Each block is its UTF-16LE code units and one NUL code unit; the file has no byte-order mark.
  auto block = [](CFile& file, const CString& text) {
    std::u16string units = text.toUtf16();
    units.push_back(u'\0');
    file.Write(units.data(), static_cast<UINT>(units.size() * sizeof(char16_t)));
  };
  const bool saved = afx::saveFile(path, [&](CFile& file) {
    CString text;
    text.Format("%s (%I64d x %I64d\n", name, rowTotal, columnTotal);
    block(file, text);
    for (INT64 t = 0; matrices && t < timeTotal; ++t) {
      text.Format("Time Slice: %I64d\n", t);
      block(file, text);
      CString rows;
      for (INT64 r = 0; r < rowTotal; ++r) {
        CString cell;
        cell.Format("%I64d ", r + 1);
        rows += cell;
        for (INT64 c = 0; c < columnTotal; ++c) {
          const CWavChnlChnlDataqv& v = matrices[r][c];
          if (!v.data || t >= v.count) break;
          cell.Format("%f  ", v.data[t]);
          rows += cell;
        }
        rows += "\n";
      }
      block(file, rows);
    }
    return true;
  });
  return saved ? 1 : 0;
}

int CSnsCohData09File::exportCxc2txtFile() {
  if (name.IsEmpty()) name = "CxC Data";
  CFileDialog dialog(FALSE, CString(), name + "to text.txt", OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                     CString(kTextFilter));
  if (dialog.DoModal() != IDOK) return 0;
  return exportCxc2txt(withExtension(dialog.GetPathName(), ".txt"));
}
