// The archive "VIRTCHNLWAVEQV" of a virtual wave set (the version written and the older ones
// read), its text export and its channel table.
#include "virtual_sensors/virtual_sensor_data/FaceVirtChnlWave.h"

#include "afx/Archive.h"
#include "afx/File.h"
#include "afx/MessageBox.h"
#include "afxui/CommonDialogs.h"
#include "virtual_sensors/virtual_sensor_data/VirtChnlWave.h"
#include "virtual_sensors/virtual_sensor_data/VirtSnsParam.h"

#include <memory>
#include <new>

namespace {

// Written at the start of the archive and compared on loading, so changing it would make existing
// files unreadable.
constexpr const char* kTag = "VIRTCHNLWAVEQV";
constexpr const char* kWrongTag = "The opened file is not MEG dataset file or corrupted!";
constexpr const char* kWrongFormat = "Wrong Face of virtual-sensor-wave file format!!?";

// The list has to agree with the cases in read: a version added in one place but not the other is
// refused.
bool isKnownVersion(int version) {
  switch (version) {
    case 20120207:
    case 20180601:
    case 20180724:
    case 20190609:
    case 20190730:
    case 20190803:
    case 20190827: return true;
    default: return false;
  }
}

}  // namespace

// Stores or loads the whole set. The archive is the tag, the version number and then the body in
// that version's layout. A wrong tag or unknown version is refused before any reader runs, so the
// set in memory is kept; once a reader has started, the old content is gone even if reading fails.
int CFaceVirtChnlWave9File::serializeqv(CArchive& ar) {
  if (ar.IsStoring()) {
    // kVersion announces the layout that serializeqv20190827 writes on the next line, so a change
    // of layout needs a new number and a new reader.
    ar << CString(kTag) << kVersion;
    if (!serializeqv20190827(ar)) {
      AfxMessageBox(kWrongFormat);
      return 0;
    }
    ar.Flush();
    return 1;
  }
  // An archive that ends early throws its end-of-file error on to the caller.
  CString tag;
  ar >> tag;
  if (tag != CString(kTag)) {
    AfxMessageBox(kWrongTag);
    return 0;
  }
  int version = 0;
  ar >> version;
  // The version is checked before read is called because every reader begins by clearing the set.
  if (!isKnownVersion(version) || !read(ar, version)) {
    AfxMessageBox(kWrongFormat);
    return 0;
  }
  return 1;
}

int CFaceVirtChnlWave9File::read(CArchive& ar, int version) {
  switch (version) {
    case 20120207: return serializeqv20120207(ar);
    case 20180601: return serializeqv20180601(ar);
    case 20180724: return serializeqv20180724(ar);
    case 20190609: return serializeqv20190609(ar);
    case 20190730: return serializeqv20190730(ar);
    case 20190803: return serializeqv20190803(ar);
    case 20190827: return serializeqv20190827(ar);
    default: return 0;
  }
}

// The oldest layout: the channels, then the selection, scale and name. In this and the following
// readers the order of the calls is the file format, and && stops at the first block that fails,
// so later blocks are not read from a wrong position.
int CFaceVirtChnlWave9File::serializeqv20120207(CArchive& ar) {
  cleanVirtSnsWav();
  return _01SerializeVs(ar) && ioSelectScaleName(ar) ? 1 : 0;
}

// Adds the short montage block, which holds three settings.
int CFaceVirtChnlWave9File::serializeqv20180601(CArchive& ar) {
  cleanVirtSnsWav();
  return _01SerializeVs(ar) && ioSelectScaleName(ar) && ioMontage(ar, false) ? 1 : 0;
}

// Differs from the layout before it by the full montage block, which starts with the weight;
// reading it in the short form would shift everything that follows.
int CFaceVirtChnlWave9File::serializeqv20180724(CArchive& ar) {
  cleanVirtSnsWav();
  return _01SerializeVs(ar) && ioSelectScaleName(ar) && ioMontage(ar, true) ? 1 : 0;
}

// Puts the set values and sample rate between the channels and the selection, and adds the markers
// at the end.
int CFaceVirtChnlWave9File::serializeqv20190609(CArchive& ar) {
  cleanVirtSnsWav();
  return _01SerializeVs(ar) && ioValuesRate(ar) && ioSelectScaleName(ar) && ioMontage(ar, true) && ioMarkers(ar)
             ? 1
             : 0;
}

// Inserts the overall wave parameters, auxiliary arrays and times before the markers, which stay
// last.
int CFaceVirtChnlWave9File::serializeqv20190730(CArchive& ar) {
  cleanVirtSnsWav();
  return _01SerializeVs(ar) && ioValuesRate(ar) && ioSelectScaleName(ar) && ioMontage(ar, true) &&
                 ioParamsAuxTime(ar) && ioMarkers(ar)
             ? 1
             : 0;
}

// The previous layout followed by the group analysis without the group minima. The clearing
// happens inside serializeqv20190730.
int CFaceVirtChnlWave9File::serializeqv20190803(CArchive& ar) {
  return serializeqv20190730(ar) && _03SerializeGrpAnalyz_obsolete20190827(ar) ? 1 : 0;
}

int CFaceVirtChnlWave9File::serializeqv20190827(CArchive& ar) {
  // This layout is used in both directions. Clearing while storing would empty the set that is
  // about to be written.
  if (ar.IsLoading()) cleanVirtSnsWav();
  return _01SerializeVs(ar) && ioValuesRate(ar) && ioSelectScaleName(ar) && ioMontage(ar, true) &&
                 ioParamsAuxTime(ar) && ioMarkers(ar) && _03SerializeGrpAnalyz(ar)
             ? 1
             : 0;
}

// Writes or reads the current index, the number of slots, and for each slot a presence flag
// followed by the channel if there is one. The first channel that fails ends the block with 0.
int CFaceVirtChnlWave9File::_01SerializeVs(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << current << static_cast<INT64>(GetSize());
    for (INT_PTR i = 0; i < GetSize(); ++i) {
      CVirtChnlWaveqv* w = channelAt(i);
      ar << (w ? 1 : 0);
      if (w && !w->serializeqv(ar)) return 0;
    }
    return 1;
  }
  // The count is 64 bits wide to match the cast on the storing side; another type here would shift
  // all later reads.
  INT64 n = 0;
  ar >> current >> n;
  // Every slot holds at least its presence flag.
  if (n < 0 || !ar.CanHold(static_cast<ULONGLONG>(n), sizeof(int))) return 0;
  for (INT64 i = 0; i < n; ++i) {
    int present = 0;
    ar >> present;
    if (!present) continue;
    // A channel wave that cannot be made or kept stops the reader; serializeqv reports it.
    std::unique_ptr<CVirtChnlWaveqv> w(new (std::nothrow) CVirtChnlWaveqv);
    if (!w || !w->serializeqv(ar)) return 0;
    try {
      Add(w.get());
    } catch (const std::bad_alloc&) {
      return 0;
    }
    // Ownership is given up only after Add has succeeded. If Add throws, the pointer still owns
    // the channel and frees it on return.
    w.release();
  }
  return 1;
}

int CFaceVirtChnlWave9File::_02SerializeWp(WAVE_PARAMX& record, CArchive& ar) { return serializeWaveParamX(ar, record); }

// The group minima stand in front of the older block, so the rest can be shared with version
// 20190803.
int CFaceVirtChnlWave9File::_03SerializeGrpAnalyz(CArchive& ar) {
  for (WAVE_PARAMX& r : grpMinParam) _02SerializeWp(r, ar);
  return _03SerializeGrpAnalyz_obsolete20190827(ar);
}

// Besides reading version 20190803, this is the tail of the current layout, so a change here
// alters both formats. The order maximum, mean, pooled is fixed by the files.
int CFaceVirtChnlWave9File::_03SerializeGrpAnalyz_obsolete20190827(CArchive& ar) {
  for (WAVE_PARAMX& r : grpMaxParam) _02SerializeWp(r, ar);
  for (WAVE_PARAMX& r : grpMeanParam) _02SerializeWp(r, ar);
  for (WAVE_PARAMX& r : grpPooledParam) _02SerializeWp(r, ar);
  exchange(ar, grpTwoColumn);
  exchange(ar, grpText);
  exchange(ar, grpNote);
  return 1;
}

// One list of fields serves loading and storing, as exchange follows the direction of the archive.
// This keeps both sides in the same order.
int CFaceVirtChnlWave9File::ioSelectScaleName(CArchive& ar) {
  exchange(ar, selectStart);
  exchange(ar, selectEnd);
  exchange(ar, amplitudeScale);
  exchange(ar, setName);
  return 1;
}

int CFaceVirtChnlWave9File::ioValuesRate(CArchive& ar) {
  exchange(ar, setValueA);
  exchange(ar, setValueB);
  exchange(ar, sampleRate);
  return 1;
}

int CFaceVirtChnlWave9File::ioMontage(CArchive& ar, bool full) {
  // The weight exists in the full form alone and comes before the shared settings, so it cannot be
  // moved down to the other full fields.
  if (full) exchange(ar, montageWeight);
  exchange(ar, montageState);
  exchange(ar, montageVisibleOnly);
  exchange(ar, montageExcludeAverage);
  if (!full) return 1;
  exchange(ar, montagePrimaryOnly);
  exchange(ar, currentEffectPasses);
  exchange(ar, keepAverageChannel);
  exchange(ar, montageSpare);
  exchange(ar, focalPeak);
  return 1;
}

int CFaceVirtChnlWave9File::ioParamsAuxTime(CArchive& ar) {
  _02SerializeWp(waveParamAll, ar);
  // The file holds element 0 of every auxiliary array, then element 1 of every array, and so on.
  // Swapping the two loops would change the format.
  for (int k = 0; k < 4; ++k) {
    for (auto& array : auxArrays) exchange(ar, array[k]);
  }
  exchange(ar, sortKey);
  exchange(ar, startTime);
  // Keeps a place in the format: 0 is written, and whatever is read is dropped. Without it the
  // markers that follow would be read from the wrong position.
  int reserved = 0;
  exchange(ar, reserved);
  return 1;
}

// No count is stored, so the number of marker managers is part of the format.
int CFaceVirtChnlWave9File::ioMarkers(CArchive& ar) {
  for (CMarkerManagerqv& m : markerManagers) {
    if (!m.serializeMLM(ar)) return 0;
  }
  return 1;
}

// ---- Text export and channel table ----

namespace {

constexpr const char* kTextFilter = "Virtual Channel data(*.txt)|*.txt|All Files(*.*)|*.*||";

// Where the file name starts in a path: the folder part never counts as a name.
int fileNameStart(const CString& path) {
  const int slash = path.ReverseFind(u'/');
  const int backslash = path.ReverseFind(u'\\');
  return (slash > backslash ? slash : backslash) + 1;
}

// The file name of path with every ".txt" removed; the folder part is kept as is.
CString withoutTxt(const CString& path) {
  const int start = fileNameStart(path);
  CString name = path.Mid(start);
  // The search starts again from the beginning after each removal, so a ".txt" formed by the
  // removal is found too: "a.t.txtxt" becomes "a.txt" and then "a".
  for (int at = name.Find(".txt"); at >= 0; at = name.Find(".txt")) name.Delete(at, 4);
  return path.Left(start) + name;
}

// Looks at the file name alone, so "x.txt/run" still gets the extension added, and accepts ".txt"
// anywhere in the name, as in "a.txt.bak".
bool nameHasTxt(const CString& path) { return path.Mid(fileNameStart(path)).Find(".txt") >= 0; }

// A string of the export followed by one zero code unit, as every string of these files.
void writeText(CFile& file, const CString& text) {
  // The length is converted from code units to bytes. With the closing zero, "ab" takes three code
  // units, or six bytes.
  file.Write(text.GetString(), static_cast<size_t>(text.GetLength()) * sizeof(char16_t));
  const char16_t zero = 0;
  file.Write(&zero, sizeof(zero));
}

void reportWriteError(const CString& path) {
  CString text;
  text.Format("Cannot write the file %s!", path);
  AfxMessageBox(text);
}

}  // namespace

// Asks for a path and for the channels to export, then writes one file or one per channel. The
// result is 0 for an empty set, a cancelled dialog or a failed write, and 1 when all files are
// written.
int CFaceVirtChnlWave9File::exportVirtualData2TxtFile(int useSelection, int filePerChannel) {
  const INT_PTR n = GetSize();
  if (n < 1) return 0;
  CFileDialog dialog(FALSE, CString(), CString(), OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, CString(kTextFilter));
  dialog.m_ofn.nFilterIndex = 1;
  if (dialog.DoModal() != IDOK) return 0;
  CString path = dialog.GetPathName();
  if (path.IsEmpty()) return 0;
  if (!nameHasTxt(path)) path += CString(".txt");

  const bool all = AfxMessageBox("Would you like to export all virtual channels' data?", MB_YESNO) == IDYES;
  // The bounds are copied once, so every channel and every file of this export uses the same
  // selection.
  const INT64 first = selectStart;
  const INT64 last = selectEnd;
  // At most one selected sample (written so that any stored bounds compare without overflow).
  if (useSelection && last <= first &&
      AfxMessageBox("Selected Size <= 1? Export the entire epoch data?", MB_YESNO) == IDYES)
    useSelection = 0;

  // Writes one file completely before it replaces what was there; 1 done, 0 after a message.
  auto writeFile = [&](const CString& target, const CString& header, INT_PTR from, INT_PTR to) {
    CSaveFile file;
    CFileException error;
    if (!file.Open(target, CFile::modeCreate | CFile::modeWrite, &error)) {
      reportWriteError(target);
      return 0;
    }
    try {
      writeText(file, header);
      for (INT_PTR i = from; i <= to; ++i) {
        CVirtChnlWaveqv* w = channelAt(i);
        if (w && !w->exportVsData2TxtFile(file, first, last, useSelection)) {
          // Each failure after opening goes through Abort and skips Commit, so a half-written file
          // does not take the place of the target.
          file.Abort();
          reportWriteError(target);
          return 0;
        }
      }
    } catch (const CFileException&) {
      file.Abort();
      reportWriteError(target);
      return 0;
    }
    if (!file.Commit(&error)) {
      reportWriteError(target);
      return 0;
    }
    return 1;
  };

  CString header;
  // A single file is written when all channels go together or when the user wants just the current
  // one; in the second case filePerChannel makes no difference.
  if (!filePerChannel || !all) {
    header.Format("DataName:%s \n", setName);
    if (all) return writeFile(path, header, 0, n - 1);
    // The range is tested before the cast and the lookup, so channelAt is not asked for an index
    // outside the set.
    if (current < 0 || current >= n || !channelAt(static_cast<INT_PTR>(current))) {
      AfxMessageBox("No current virtual channel to export!");
      return 0;
    }
    return writeFile(path, header, static_cast<INT_PTR>(current), static_cast<INT_PTR>(current));
  }
  // The extension is taken off so that the index can go before it: "run.txt" leads to "run0.txt",
  // "run1.txt" and so on.
  const CString base = withoutTxt(path);
  for (INT_PTR i = 0; i < n; ++i) {
    if (!channelAt(i)) continue;
    CString target;
    // The number is the slot index, not a running count: with slot 1 empty, the files are numbered
    // 0 and 2.
    target.Format("%s%d.txt", base, static_cast<int>(i));
    header.Format("DataName:%s %d \n", setName, static_cast<int>(i));
    // The first failure ends the export; files finished before it remain on disk.
    if (!writeFile(target, header, i, i)) return 0;
  }
  return 1;
}

// Builds one line per channel after the heading. The table is all or nothing: a single channel
// without sensor parameters has no position to print, so the text is emptied and the result is 0.
int CFaceVirtChnlWave9File::channelTable(CString& text) const {
  text = CString("ID, Sample, PostionX, PostionY, PositionZ, Kurtosis, Skewness, Variance(Std), RMS, Peak(AbsMax), Name \n");
  CString line;
  for (INT_PTR i = 0; i < GetSize(); ++i) {
    const CVirtChnlWaveqv* w = channelAt(i);
    if (!w) continue;  // its index is used up all the same
    if (!w->sensorParam) {
      text.Empty();
      return 0;
    }
    const double* at = w->sensorParam->location;
    // The order of the arguments below follows the heading: the column "Variance(Std)" takes the
    // standard deviation, and "Peak(AbsMax)" takes absTriple[2].
    const WAVE_PARAMX& p = w->waveParam;
    // Full precision: values in A·m or T would all print as 0.000000 with six decimals.
    line.Format("%d %I64d %.9g %.9g %.9g  %.9g %.9g %.9g %.9g %.9g   %s \n", static_cast<int>(i), w->totalSamples,
                at[0], at[1], at[2], p.kurtosis, p.skewness, p.standardDeviation, p.rms, p.absTriple[2], w->showName);
    text += line;
  }
  return 1;
}

int CFaceVirtChnlWave9File::showExportVirtWaves() {
  CString table;
  // The table is built before the old information is cleared, so a failure leaves the previous
  // display in place.
  if (!channelTable(table)) return 0;
  exportInfo.cleanInfo();
  exportInfo.showRichInfo(table, setName);
  return 1;
}
