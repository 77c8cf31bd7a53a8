// CMDChannel9File: the channel archive "MEGCHANNELQV" in every version it reads, and the channel
// text export.
#pragma once

#include "dataset/channel/MDChannel1Spctm.h"

class CArchive;
class CFile;

class CMDChannel9File : public CMDChannel7ProcessX {
 public:
  CMDChannel9File() = default;
  ~CMDChannel9File() override = default;

  // Reads or writes the channel by the archive's direction; 1 or 0.
  int serializeqv(CArchive& ar);
  // The earliest files: tag and version only.
  int serializeqv_obsolete20071230(CArchive& ar, bool withTag);

  // The channel as UTF-16 text: name, sample count, sensor position, then the samples (those
  // from first to last with rangeOnly).
  int exportMEGData2TxtFile(CFile& file, INT64 first, INT64 last, int rangeOnly) const;
  int exportSnsrInf2TxtFile(CFile& file) const;
  static int exportCString(CFile& file, const CString& text);
  static int exportDWORD(CFile& file, DWORD value);
  static int exportDouble(CFile& file, double value);
  int export_importChalData(CFile* file, bool importing);

  // Writes a text as UTF-16 code units followed by one NUL code unit.
  static void writeTextNul(CFile& file, const CString& text);

 protected:
  // Sections shared with the acquired channel archive.
  int _01serializeChnlInfo_obsolete20190609(CArchive& ar);
  int _02serializeGeomHwx(CArchive& ar);
  int _03serializeTimeData(CArchive& ar);
  // Items 17 to 28 of the channel information.
  void serializeInfoBlockB(CArchive& ar);

 private:
  int serialize_2002_11_20(CArchive&) { return 1; }
  int serialize_2003_1_9(CArchive&) { return 1; }
  int serialize_2003_2_19(CArchive&) { return 1; }
  int serialize_2003_8_21(CArchive&) { return 1; }
  int serialize_20080101(CArchive&) { return 1; }
  int serialize_20080316(CArchive&) { return 1; }
  int serialize_20090726(CArchive& ar);
  int serialize_20140513(CArchive& ar);
  int serialize_20150707(CArchive& ar);
  int serialize_20190112(CArchive& ar);
  int serialize_20190609(CArchive& ar);
  int serialize_20190723(CArchive& ar);
  int serialize_20200801(CArchive& ar);

  int _01serializeChnlInfo(CArchive& ar);
  // Older forms of section 2: a sensor object is stored for kinds 1, 2 and 4 (2014, 2019) or
  // 1 to 4 (20200730); the current form stores kinds 1 to 5 and always a presence flag.
  int _02serializeGeomHwObsolete2014(CArchive& ar);
  int _02serializeGeomHwxObsolete2019(CArchive& ar);
  int _02serializeGeomHwx_obsolete20200730(CArchive& ar);
  int _04serializeSpctmData(CArchive& ar);
  int _06serializeWavAnlyRslt(CArchive& ar);
  int _07serializeShowShrinkData(CArchive& ar);

  enum class GeomForm { form2014, form2019, form20200730, current };
  int serializeGeom(CArchive& ar, GeomForm form);
  int storeGeom(CArchive& ar, GeomForm form);
  int loadGeom(CArchive& ar, GeomForm form);
  static bool formHasObject(GeomForm form, int kind);
};
