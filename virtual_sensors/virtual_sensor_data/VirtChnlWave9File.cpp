// The archive "VIRTCHNLDATA" of a virtual channel wave, in eight sections, and its export line.
#include "virtual_sensors/virtual_sensor_data/VirtChnlWave.h"

#include "afx/Archive.h"
#include "afx/Exception.h"
#include "afx/File.h"
#include "afx/MessageBox.h"
#include "analysis/wave_result/ChnlWaveAnalyzedResult.h"
#include "virtual_sensors/virtual_sensor_data/VirtSnsParam.h"

#include <new>
#include <string>

namespace {

// Loads and stores one channel wave as a tag, a version number and a fixed run of sections. Each
// version replays the one before it and appends its own sections, so the section order is the file
// layout. Every section method serves both directions, branching on ar.IsStoring(), and its two
// branches must stay mirror images. Parts that may be missing carry a presence flag, and loading
// frees the old part before reading that flag. A failing section ends the run, leaving the wave
// with what was loaded so far. The text export is separate and only reads the wave.
constexpr const char* kWrongFormat = "Wrong Virtual sensor wave file format!!?";

// Reads a present block of `count` values into a new array; the count is checked against what
// the archive still holds before anything is allocated. 1 done, 0 after the message.
template <class T>
int readBlock(CArchive& ar, INT64 count, T*& out, const char* readError, const char* memoryError) {
  if (count < 1 || !ar.CanHold(static_cast<ULONGLONG>(count), sizeof(T))) {
    AfxMessageBox(readError);
    return 0;
  }
  // The array goes straight into the caller's pointer, so it already belongs to the wave if the
  // read below throws.
  out = new (std::nothrow) T[static_cast<size_t>(count)];
  if (!out) {
    AfxMessageBox(memoryError);
    return 0;
  }
  ar.ReadArray(out, static_cast<size_t>(count));
  return 1;
}

}  // namespace

int CVirtChnlWave9File::serializeqv(CArchive& ar) {
  if (ar.IsStoring()) {
    // Storing knows only the newest layout; the older versions are reached from the loading switch
    // alone.
    ar << CString("VIRTCHNLDATA") << kVersion;
    if (!serialize20190730(ar)) {
      AfxMessageBox(kWrongFormat);
      return 0;
    }
    ar.Flush();
    return 1;
  }
  CString tag;
  ar >> tag;
  if (tag != CString("VIRTCHNLDATA")) {
    AfxMessageBox("The opened file is not channel file or corrupted!");
    return 0;
  }
  int version = 0;
  ar >> version;
  switch (version) {
    // A section that the older version lacks is not touched: loading 20120209 leaves the pen,
    // montage, results, bins and wave parameters as they were.
    case 20120209: return serialize20120209(ar);
    case 20180718: return serialize20180718(ar);
    case 20190730:
      if (!serialize20190730(ar)) {
        AfxMessageBox(kWrongFormat);
        return 0;
      }
      return 1;
    default:
      AfxMessageBox(kWrongFormat);
      return 0;
  }
}

int CVirtChnlWave9File::serialize20120209(CArchive& ar) {
  // The && chain stops at the first failure, because the sections have no length field and a later
  // one could not find its start.
  return _01serializeChnlInfo(ar) && _02serializeVirtSnsParam(ar) && _03serializeTimeData(ar) ? 1 : 0;
}

int CVirtChnlWave9File::serialize20180718(CArchive& ar) {
  return serialize20120209(ar) && _04BaseSerialPen(ar, pen) && _05SerializeMontage(ar) ? 1 : 0;
}

int CVirtChnlWave9File::serialize20190730(CArchive& ar) {
  // A 20190730 archive is sections 1 to 5 from the older versions followed by 6 to 8. New data
  // needs a further version appended in the same way, or old files no longer line up.
  return serialize20180718(ar) && _06SerializeAnalyzResult(ar) && _07SerializeShowShrinkData(ar) &&
                 _08SerializeWaveParam(ar)
             ? 1
             : 0;
}

int CVirtChnlWave9File::_01serializeChnlInfo(CArchive& ar) {
  if (ar.IsStoring()) {
    // The type of each field fixes its width in the archive, and every version shares this
    // section, so neither types nor order can change without breaking existing files.
    ar << listRow << auxRealA << shown << auxFlag << good << auxWord << auxRealB << filterParam1 << filterParam2
       << sampleOffset << sampleOffset2 << showName << rawName;
  } else {
    ar >> listRow >> auxRealA >> shown >> auxFlag >> good >> auxWord >> auxRealB >> filterParam1 >> filterParam2 >>
        sampleOffset >> sampleOffset2 >> showName >> rawName;
  }
  return 1;
}

int CVirtChnlWave9File::_02serializeVirtSnsParam(CArchive& ar) {
  if (ar.IsStoring()) {
    if (!sensorParam) {
      ar << 0;
      return 1;
    }
    ar << 1;
    // The sensor record writes its own tag and version inside this section, so its format can move
    // on independently of the wave's.
    return sensorParam->serializeqv(ar);
  }
  _cleanVirtSnsParam();
  int present = 0;
  ar >> present;
  // Any flag other than 1 counts as absent, which is a valid result: the section succeeds and the
  // wave has no sensor record.
  if (present != 1) return 1;
  sensorParam = new (std::nothrow) CVirtSnsParamqv;
  if (!sensorParam) {
    AfxMessageBox("Not enough memory!");
    return 0;
  }
  return sensorParam->serializeqv(ar);
}

int CVirtChnlWave9File::_03serializeTimeData(CArchive& ar) {
  if (ar.IsStoring()) {
    const bool hasRaw = backupSamples && backupCount > 0;
    const bool hasWork = samples && totalSamples > 0;
    // The count is written even when the flag is 0 and no samples follow, so the reader must
    // always take both.
    ar << backupCount << (hasRaw ? 1 : 0);
    if (hasRaw) ar.WriteArray(backupSamples, static_cast<size_t>(backupCount));
    ar << totalSamples << currentSample << (hasWork ? 1 : 0);
    if (hasWork) ar.WriteArray(samples, static_cast<size_t>(totalSamples));
    return 1;
  }
  _cleanTimeDataC(true);
  INT64 rawCount = 0;
  int present = 0;
  ar >> rawCount >> present;
  if (present == 1) {
    if (!readBlock(ar, rawCount, backupSamples, "Read back up data error!?", "Not enough memory!")) return 0;
    // The count is taken over only after its block has been read; with the flag at 0 the stored
    // count is dropped.
    backupCount = rawCount;
  }
  INT64 workCount = 0;
  ar >> workCount >> currentSample >> present;
  if (present == 1) {
    if (!readBlock(ar, workCount, samples, "Read back up data error!?", "Not enough memory!")) return 0;
    totalSamples = workCount;
  }
  return 1;
}

int CVirtChnlWave9File::_04BaseSerialPen(CArchive& ar, CPen& thePen) {
  if (ar.IsStoring()) {
    LOGPEN lp;
    thePen.GetLogPen(&lp);
    ar << static_cast<DWORD>(lp.lopnColor) << static_cast<UINT>(lp.lopnStyle);
    ar << lp.lopnWidth.x << lp.lopnWidth.y;
    return 1;
  }
  LOGPEN lp;
  DWORD colour = 0;
  UINT style = 0;
  ar >> colour >> style;
  LONG width[2] = {0, 0};
  ar.ReadArray(width, 2);  // one 8-byte block; short data throws the end-of-file exception
  lp.lopnColor = colour;
  lp.lopnStyle = style;
  lp.lopnWidth = POINT{width[0], width[1]};
  // A pen object can hold only one GDI handle, so the old one must be deleted before the new pen
  // is created in it.
  thePen.DeleteObject();
  thePen.CreatePenIndirect(&lp);
  return 1;
}

int CVirtChnlWave9File::_05SerializeMontage(CArchive& ar) {
  if (ar.IsStoring()) {
    if (!montage) {
      ar << 0;
      return 1;
    }
    ar << 1 << static_cast<BYTE>(montage->flag ? 1 : 0) << montage->code
       << static_cast<int>(montage->indices.GetSize());
    for (INT_PTR i = 0; i < montage->indices.GetSize(); ++i) ar << montage->indices[i];
    return 1;
  }
  _cleanMontage();
  int present = 0;
  ar >> present;
  if (present != 1) return 1;
  montage = new (std::nothrow) ChnlMontage;
  if (!montage) {
    AfxMessageBox("Not enough memory!");
    return 0;
  }
  BYTE flag = 0;
  int n = 0;
  ar >> flag >> montage->code >> n;
  montage->flag = flag != 0;
  // A count of 0 is valid and gives an empty index list. A negative count, or one needing more
  // than the archive holds, fails before SetSize can allocate for it.
  if (n < 0 || !ar.CanHold(static_cast<ULONGLONG>(n), sizeof(UINT))) return 0;
  montage->indices.SetSize(n);
  for (int i = 0; i < n; ++i) ar >> montage->indices[i];
  return 1;
}

int CVirtChnlWave9File::_06SerializeAnalyzResult(CArchive& ar) {
  if (ar.IsStoring()) {
    // Every slot writes a flag, even an empty one, so positions survive: flags 0, 1, 0 bring the
    // single result back into slot 1.
    for (auto* r : analyzResult) {
      ar << (r ? 1 : 0);
      if (r && !r->serialize(ar)) return 0;
    }
    return 1;
  }
  _cleanAnalyzResult();
  // The loop variable is a reference to the pointer, so the new result lands in the wave's own
  // slot and stays owned there if its read fails.
  for (auto*& r : analyzResult) {
    int present = 0;
    ar >> present;
    if (present != 1) continue;
    r = new (std::nothrow) CChnlWaveAnalyzedResultqv;
    if (!r) {
      AfxMessageBox("Not enough memory!");
      return 0;
    }
    if (!r->serialize(ar)) return 0;
  }
  return 1;
}

int CVirtChnlWave9File::_07SerializeShowShrinkData(CArchive& ar) {
  if (ar.IsStoring()) {
    if (!showShrink) {
      ar << 0;
      return 1;
    }
    const SHOW_SHRINK_DATAF& r = *showShrink;
    ar << 1 << r.sourceCount << r.ratio << r.dirty << r.ratioUsed << r.binSize << r.binCount;
    // An array with no bins is stored as absent, since readBlock refuses counts below 1 on
    // loading.
    const bool hasMax = r.binMax && r.binCount > 0;
    const bool hasMin = r.binMin && r.binCount > 0;
    ar << (hasMax ? 1 : 0);
    if (hasMax) ar.WriteArray(r.binMax, static_cast<size_t>(r.binCount));
    ar << (hasMin ? 1 : 0);
    if (hasMin) ar.WriteArray(r.binMin, static_cast<size_t>(r.binCount));
    return 1;
  }
  _cleanShowShrinkData();
  int present = 0;
  ar >> present;
  if (present != 1) return 1;
  showShrink = new (std::nothrow) SHOW_SHRINK_DATAF;
  if (!showShrink) {
    AfxMessageBox("Is memory enough?!");
    return 0;
  }
  SHOW_SHRINK_DATAF& r = *showShrink;
  ar >> r.sourceCount >> r.ratio >> r.dirty >> r.ratioUsed >> r.binSize >> r.binCount;
  ar >> present;
  // Both arrays share binCount but have separate flags: with 500 bins and flags 1 and 0, 500
  // maxima follow and no minima.
  if (present == 1 && !readBlock(ar, r.binCount, r.binMax, "Read ShowShrink data error!?", "Is memory enough?!"))
    return 0;
  ar >> present;
  if (present == 1 && !readBlock(ar, r.binCount, r.binMin, "Read ShowShrink data error!?", "Is memory enough?!"))
    return 0;
  return 1;
}

int CVirtChnlWave9File::_08SerializeWaveParam(CArchive& ar) { return serializeWaveParamX(ar, waveParam); }

// Numbers are written with nine significant digits: source amplitudes (A·m) are far below the
// six decimals of a fixed format and would all read 0.000000.
int CVirtChnlWave9File::exportVsData2TxtFile(CFile& file, INT64 from, INT64 to, int useRange) {
  CString line;
  CString part;
  part.Format(" %s ", showName);
  line += part;
  // This is the size of the whole wave, also when a range limits the samples written below.
  part.Format("Samples: %I64d ", totalSamples);
  line += part;
  if (sensorParam) {
    part.Format("Vs Location ( %.9g %.9g %.9g ) ", sensorParam->location[0], sensorParam->location[1],
                sensorParam->location[2]);
    line += part;
  }
  if (samples) {
    // Here -1 does not mean currentSample. With 100 samples, -5..120 writes samples 0 to 99, the
    // upper end being cut by the loop test, while 50..40 writes none.
    const INT64 first = useRange ? (from < 0 ? 0 : from) : 0;
    const INT64 last = useRange ? to : totalSamples - 1;
    for (INT64 k = first; k <= last && k < totalSamples; ++k) {
      part.Format("%.9g ", samples[k]);
      line += part;
    }
  }
  line += CString("\n");
  // The line and its zero code unit in one write; a file that refuses it makes the export fail.
  std::u16string units(line.GetString(), static_cast<size_t>(line.GetLength()));
  units.push_back(u'\0');
  try {
    // Write counts bytes, hence the factor for the two-byte code units.
    file.Write(units.data(), units.size() * sizeof(char16_t));
  } catch (const CFileException&) {
    return 0;
  }
  return 1;
}
