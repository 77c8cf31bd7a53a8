// The DICOM slice export: raw element parts, the slice file (meta information and attributes
// encoded by DCMTK, pixel data written here) and the loop over the slices.
#include "readers/dicom_writer/DicomWrit.h"

#include "anatomy/analysis_data/AnaData9File.h"
#include "ui/Progress.h"

#include "afx/Exception.h"
#include "afx/File.h"
#include "afx/MessageBox.h"
#include "afxui/CommonDialogs.h"

#include <dcmtk/config/osconfig.h>
#include <dcmtk/dcmdata/dcdeftag.h>
#include <dcmtk/dcmdata/dcfilefo.h>
#include <dcmtk/dcmdata/dcostrmb.h>
#include <dcmtk/dcmdata/dcuid.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <new>

namespace {

// A decimal string value (at most 16 characters) holding v as precisely as that allows.
std::string decimal(double v) {
  // A value that is not finite is written as 0, so no "nan" or "inf" reaches a DICOM string; the
  // next line also turns -0 into a plain "0".
  if (!std::isfinite(v)) v = 0;
  if (v == 0) return "0";
  char text[40];
  // Digits are dropped one at a time until the text fits 16 characters. For -1/90000, 12 digits
  // give 18 characters and 11 give 17, so 10 digits are kept: "-1.111111111e-05".
  for (int digits = 12; digits > 0; --digits) {
    std::snprintf(text, sizeof text, "%.*g", digits, v);
    if (std::strlen(text) <= 16) break;
  }
  return text;
}

// The backslash is DICOM's separator between the values of one element, so {1.5, 2} becomes
// "1.5\2".
std::string decimals(const double* v, int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += (i ? "\\" : "") + decimal(v[i]);
  return s;
}

// DCMTK writes a terminated UID of at most 64 characters into the buffer, so 100 leaves room.
std::string newUid(const char* root) {
  char uid[100] = {};
  dcmGenerateUniqueIdentifier(uid, root);
  return uid;
}

// (left, head, posterior) components, as the volume keeps directions, to DICOM patient
// coordinates (left, posterior, head).
void toPatient(const double* lhp, double* lps) {
  // The input and output must be different arrays: lps[1] is written before lhp[1] is read.
  // Example: the head direction (0, 1, 0) becomes (0, 0, 1).
  lps[0] = lhp[0];
  lps[1] = lhp[2];
  lps[2] = lhp[1];
}

// Scales v to length 1 in place. When the length is not finite or below 1e-6 it returns false and
// leaves v unchanged, so the caller has to supply a direction of its own.
bool unit(double* v) {
  const double n = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
  if (!std::isfinite(n) || n < 1e-6) return false;
  for (int i = 0; i < 3; ++i) v[i] /= n;
  return true;
}

// The largest slice DICOM's 16-bit row and column counts and 32-bit value length hold.
bool sliceFits(INT64 dimX, INT64 dimY) {
  // The side limits alone are not enough: 65535 x 65535 words would need 8589672450 bytes. They
  // are tested first, which also keeps the 64-bit product from overflowing. The length stays below
  // 0xFFFFFFFF because DICOM reserves that value for an undefined length.
  return dimX >= 1 && dimY >= 1 && dimX <= 65535 && dimY <= 65535 && dimX * dimY * 2 < 0xFFFFFFFFLL;
}

}  // namespace

// ---- CDicomWrit ----

CDicomWrit::~CDicomWrit() { discardDicomFile(); }

// Only a CSaveFile that has opened is stored in outFile. The casts in finishDicomFile and
// discardDicomFile rely on this, so anything else assigned to outFile would break them.
bool CDicomWrit::createDicomFile(LPCTSTR path) {
  if (outFile != nullptr) finishDicomFile();
  auto* file = new CSaveFile();
  if (!file->Open(CString(path))) {
    delete file;
    return false;
  }
  outFile = file;
  return true;
}

// The message appears at once here; the export loop calls createDicomFile instead, so that it can
// gather its failures into one message.
int CDicomWrit::openDicomFile(LPCTSTR path) {
  if (createDicomFile(path)) return 1;
  CString text;
  text.Format("Create file: %s failed", CString(path));
  AfxMessageBox(text);
  return 0;
}

// Ownership ends here whatever the result: outFile is cleared and the object deleted, so a later
// finish, discard or the destructor finds nothing to do. 0 also comes back when no file was open.
int CDicomWrit::finishDicomFile() {
  if (outFile == nullptr) return 0;
  auto* file = static_cast<CSaveFile*>(outFile);
  outFile = nullptr;
  const BOOL done = file->Commit();
  if (!done) file->Abort();
  delete file;
  return done ? 1 : 0;
}

// The outcome of the commit is dropped; a caller that must know whether the file is in place uses
// finishDicomFile.
int CDicomWrit::closeDicomFile() {
  finishDicomFile();
  return 0;
}

void CDicomWrit::discardDicomFile() {
  if (outFile == nullptr) return;
  auto* file = static_cast<CSaveFile*>(outFile);
  outFile = nullptr;
  file->Abort();
  delete file;
}

// The result only tells whether a file was open. A CFileException from the write passes through to
// the caller; writeOpenSlice catches it.
int CDicomWrit::writeBytes(const void* bytes, size_t count) {
  if (outFile == nullptr) return 0;
  outFile->Write(bytes, count);
  return 1;
}

// Shifting out the bytes, low one first, gives little-endian output whatever the host's byte
// order: 0x7FE0 is written as E0 7F.
int CDicomWrit::_write16(unsigned short value) {
  const unsigned char b[2] = {static_cast<unsigned char>(value), static_cast<unsigned char>(value >> 8)};
  return writeBytes(b, 2);
}

int CDicomWrit::_write32(unsigned int value) {
  const unsigned char b[4] = {static_cast<unsigned char>(value), static_cast<unsigned char>(value >> 8),
                              static_cast<unsigned char>(value >> 16), static_cast<unsigned char>(value >> 24)};
  return writeBytes(b, 4);
}

int CDicomWrit::_write4chars(const unsigned char* bytes) { return writeBytes(bytes, 4); }

// The parts go out in file order, and the && chain stops at the first one that fails.
int CDicomWrit::_writeDicmExplicit00(unsigned short group, unsigned short element, const unsigned char* vrAndLength) {
  return _write16(group) && _write16(element) && _write4chars(vrAndLength) ? 1 : 0;
}

int CDicomWrit::_writeDicmExplicit01(unsigned short group, unsigned short element, const unsigned char* vr,
                                     unsigned short length) {
  const unsigned char bytes[4] = {vr[0], vr[1], static_cast<unsigned char>(length),
                                  static_cast<unsigned char>(length >> 8)};
  return _writeDicmExplicit00(group, element, bytes);
}

// Code units below 0x100 equal their ISO 8859-1 bytes, so they are copied as they are. A surrogate
// without its partner also becomes one '?'.
std::vector<unsigned char> CDicomWrit::latin1Value(const CString& text) {
  std::vector<unsigned char> bytes;
  const std::u16string& s = text.str();
  for (size_t i = 0; i < s.size(); ++i) {
    const char16_t c = s[i];
    if (c < 0x100) {
      bytes.push_back(static_cast<unsigned char>(c));
    } else {
      // A character outside ISO 8859-1, also one written as a surrogate pair, is one '?'.
      if (c >= 0xD800 && c <= 0xDBFF && i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF) ++i;
      bytes.push_back('?');
    }
  }
  // DICOM values have an even length: a single "A" becomes "A" and a blank.
  if (bytes.size() % 2 != 0) bytes.push_back(' ');
  return bytes;
}

// An empty text succeeds even without an open file, since there is nothing to write.
int CDicomWrit::_writeString(CString text) {
  if (text.IsEmpty()) return 1;
  const std::vector<unsigned char> bytes = latin1Value(text);
  return writeBytes(bytes.data(), bytes.size());
}

// ---- CDicomWrit9qv ----

int CDicomWrit9qv::writeDicom01MagicChars(CFile* file) {
  // It writes at the start of the file, so it must run before the other parts; called later, it
  // would overwrite the first 132 bytes.
  if (file == nullptr) return 0;
  unsigned char preamble[132] = {};
  std::memcpy(preamble + 128, "DICM", 4);
  file->SeekToBegin();
  file->Write(preamble, sizeof preamble);
  file->Flush();
  return 1;
}

// All three UIDs change together, so files written before and after this call share neither study,
// series nor frame of reference.
void CDicomWrit9qv::beginDicomSeries() {
  studyUid = newUid(SITE_STUDY_UID_ROOT);
  seriesUid = newUid(SITE_SERIES_UID_ROOT);
  frameOfReferenceUid = newUid(SITE_UID_ROOT);
}

// Elements 0 to 2 of the volume's orientation are its x direction and 3 to 5 its y direction; the
// slice direction is derived from these two.
void CDicomWrit9qv::sliceGeometry(const CAnaDataqv& volume, int slice, double position[3], double orientation[6]) {
  double dx[3], dy[3], p0[3];
  toPatient(volume.orientation, dx);
  toPatient(volume.orientation + 3, dy);
  toPatient(volume.position, p0);
  // Both directions must be usable and perpendicular: a cosine above 1e-3, about 0.06 degrees off
  // a right angle, discards them both in favour of the default axes.
  if (!unit(dx) || !unit(dy) || std::fabs(dx[0] * dy[0] + dx[1] * dy[1] + dx[2] * dy[2]) > 1e-3) {
    // A volume without a place in the patient has the frame's own axes: x to the left, y to
    // the head.
    dx[0] = 1, dx[1] = 0, dx[2] = 0;
    dy[0] = 0, dy[1] = 0, dy[2] = 1;
  }
  // Each position component is checked by itself, so one bad value does not discard the other two.
  for (double& v : p0)
    if (!std::isfinite(v)) v = 0;
  // The volume frame is x left, y head, z posterior: z = -(x cross y).
  double dz[3] = {-(dx[1] * dy[2] - dx[2] * dy[1]), -(dx[2] * dy[0] - dx[0] * dy[2]), -(dx[0] * dy[1] - dx[1] * dy[0])};
  // The product of two nearly perpendicular unit vectors is only nearly of length 1; scaling it
  // keeps the slice distance equal to spaceZ.
  unit(dz);
  // Row 0 of a file is y = dimY - 1, so the columns of the image run toward -y.
  const double top = static_cast<double>(std::max<INT64>(volume.dimY - 1, 0)) * volume.spaceY;
  // With the default axes, dimY 256, spaceY 1, spaceZ 2 and slice 10, top is 255 and depth is 20,
  // so the first pixel lies at p0 + (0, 20, 255) and the columns run along (0, 0, -1).
  const double depth = static_cast<double>(slice) * volume.spaceZ;
  for (int i = 0; i < 3; ++i) {
    position[i] = p0[i] + top * dy[i] + depth * dz[i];
    orientation[i] = dx[i];
    orientation[3 + i] = -dy[i];
  }
}

// Expects the preamble to be in the open file already, because it writes only what follows those
// 132 bytes.
int CDicomWrit9qv::writeDicomTagInfo(CAnaDataqv* volume, int slice) {
  if (volume == nullptr || outFile == nullptr || volume->get3DPtData() == nullptr) return 0;
  if (slice < 0 || slice >= volume->dimZ || !sliceFits(volume->dimX, volume->dimY)) return 0;
  // Slices written singly, without beginDicomSeries, thus share the series begun by the first of
  // them.
  if (seriesUid.empty()) beginDicomSeries();
  // Each slice is a DICOM instance of its own and needs its own UID, even when the same slice is
  // written again.
  lastSopInstanceUid = newUid(SITE_INSTANCE_UID_ROOT);

  DcmFileFormat file;
  DcmDataset* ds = file.getDataset();
  auto text = [&](const DcmTagKey& key, const std::string& value) { ds->putAndInsertString(key, value.c_str()); };
  auto latin1 = [&](const DcmTagKey& key, const CString& value) {
    // Trailing blanks come off again because DCMTK pads string values to an even length itself.
    std::vector<unsigned char> bytes = latin1Value(value);
    while (!bytes.empty() && bytes.back() == ' ') bytes.pop_back();
    ds->putAndInsertString(key, std::string(bytes.begin(), bytes.end()).c_str());
  };
  double position[3], orientation[6];
  sliceGeometry(*volume, slice, position, orientation);
  const double spacing[2] = {volume->spaceY, volume->spaceX};  // between rows, between columns
  // A thickness that is zero, negative or NaN fails the comparison, and the slice spacing takes
  // its place.
  const double thickness = volume->sliceThickness > 0 ? volume->sliceThickness : volume->spaceZ;

  // ISO_IR 100 names ISO 8859-1, the encoding latin1Value produces; the two must change together.
  text(DCM_SpecificCharacterSet, "ISO_IR 100");
  text(DCM_ImageType, "DERIVED\\SECONDARY\\OTHER");
  text(DCM_SOPClassUID, UID_MRImageStorage);
  text(DCM_SOPInstanceUID, lastSopInstanceUid);
  std::string date, time;
  const WORD* d = volume->dateTime;
  // The fields are read as year, month, day, hour, minute and second from indices 0, 1, 3, 4, 5
  // and 6; index 2 is not used. An all-zero date fails the first test and takes the other branch.
  if (d[0] >= 1 && d[0] <= 9999 && d[1] >= 1 && d[1] <= 12 && d[3] >= 1 && d[3] <= 31 && d[4] < 24 && d[5] < 60 &&
      d[6] < 60) {
    char b[32];
    std::snprintf(b, sizeof b, "%04u%02u%02u", d[0], d[1], d[3]);
    date = b;
    std::snprintf(b, sizeof b, "%02u%02u%02u", d[4], d[5], d[6]);
    time = b;
  } else {
    // A volume without a date: the study is dated by its export.
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char b[32];
    std::strftime(b, sizeof b, "%Y%m%d", &local);
    date = b;
    std::strftime(b, sizeof b, "%H%M%S", &local);
    time = b;
  }
  text(DCM_StudyDate, date);
  text(DCM_StudyTime, time);
  // An empty value still creates the element, with length 0. DICOM wants type 2 attributes such as
  // this one present even when their value is unknown.
  text(DCM_AccessionNumber, "");
  text(DCM_Modality, "MR");
  text(DCM_Laterality, "");
  text(DCM_Manufacturer, "");
  text(DCM_ReferringPhysicianName, "");
  if (!volume->name.IsEmpty()) latin1(DCM_SeriesDescription, volume->name);
  text(DCM_PatientName, "");
  text(DCM_PatientID, "");
  text(DCM_PatientBirthDate, "");
  text(DCM_PatientSex, "");
  text(DCM_ScanningSequence, "RM");
  text(DCM_SequenceVariant, "NONE");
  text(DCM_ScanOptions, "");
  text(DCM_MRAcquisitionType, "");
  text(DCM_SliceThickness, decimal(thickness));
  text(DCM_RepetitionTime, "");
  text(DCM_EchoTime, "");
  text(DCM_SpacingBetweenSlices, decimal(volume->spaceZ));
  text(DCM_EchoTrainLength, "");
  text(DCM_PatientPosition, "");
  text(DCM_StudyInstanceUID, studyUid);
  text(DCM_SeriesInstanceUID, seriesUid);
  text(DCM_StudyID, "1");
  text(DCM_SeriesNumber, "1");
  // Instance numbers start at 1 while file names start at 0: slice 0 is instance 1 in
  // "<base>0000.dcm".
  text(DCM_InstanceNumber, std::to_string(slice + 1));
  text(DCM_ImagePositionPatient, decimals(position, 3));
  text(DCM_ImageOrientationPatient, decimals(orientation, 6));
  text(DCM_FrameOfReferenceUID, frameOfReferenceUid);
  text(DCM_PositionReferenceIndicator, "");
  ds->putAndInsertUint16(DCM_SamplesPerPixel, 1);
  text(DCM_PhotometricInterpretation, "MONOCHROME2");
  // sliceFits has already limited both sizes to 65535, so the 16-bit casts keep their values.
  ds->putAndInsertUint16(DCM_Rows, static_cast<Uint16>(volume->dimY));
  ds->putAndInsertUint16(DCM_Columns, static_cast<Uint16>(volume->dimX));
  text(DCM_PixelSpacing, decimals(spacing, 2));
  ds->putAndInsertUint16(DCM_BitsAllocated, 16);
  // Twelve stored bits with the high bit at 11 describe the 0x0FFF mask in writeDicomPixelData; a
  // change to one needs the other.
  ds->putAndInsertUint16(DCM_BitsStored, 12);
  ds->putAndInsertUint16(DCM_HighBit, 11);
  ds->putAndInsertUint16(DCM_PixelRepresentation, 0);
  // Without a positive range no window is written, as its width would be zero or negative. A range
  // of 100 to 500 gives centre 300 and width 400.
  if (volume->showMax2D > volume->showMin2D) {
    const double centre = (static_cast<double>(volume->showMin2D) + static_cast<double>(volume->showMax2D)) / 2;
    text(DCM_WindowCenter, decimal(centre));
    text(DCM_WindowWidth, decimal(static_cast<double>(volume->showMax2D - volume->showMin2D)));
  }

  // DCMTK encodes the meta information and the attributes; the pixel data follows them here.
  std::vector<unsigned char> bytes;
  // The encoder gets a fixed 64 KB buffer; when it is full, write returns EC_StreamNotifyClient,
  // take moves the bytes out and the next write call resumes where it stopped.
  std::vector<unsigned char> chunk(64 * 1024);
  DcmOutputBufferStream out(chunk.data(), static_cast<offile_off_t>(chunk.size()));
  auto take = [&]() {
    void* p = nullptr;
    offile_off_t n = 0;
    // The pointer refers to the stream's own buffer, which the next write reuses, so the bytes are
    // copied at once.
    out.flushBuffer(p, n);
    if (p != nullptr && n > 0) bytes.insert(bytes.end(), static_cast<unsigned char*>(p), static_cast<unsigned char*>(p) + n);
  };
  // DCMTK keeps the progress of a write inside the objects, so transferInit must come before the
  // first call and transferEnd after the last.
  file.transferInit();
  OFCondition status;
  while ((status = file.write(out, EXS_LittleEndianExplicit, EET_ExplicitLength, nullptr, EGL_withoutGL,
                              EPD_noChange, 0, 0, 0, EWM_createNewMeta)) == EC_StreamNotifyClient)
    take();
  file.transferEnd();
  if (status.bad()) return 0;
  // The loop ends with the last bytes still in the stream; without this flush and take the end of
  // the header would be lost.
  out.flush();
  take();
  // DCMTK's output starts with a preamble of its own. It is checked and then left out, because
  // writeDicom01MagicChars has already written one.
  if (bytes.size() < 132 || std::memcmp(bytes.data() + 128, "DICM", 4) != 0) return 0;
  return writeBytes(bytes.data() + 132, bytes.size() - 132);
}

int CDicomWrit9qv::writeDicomPixelData(CAnaDataqv* volume, int slice) {
  if (volume == nullptr || outFile == nullptr || volume->get3DPtData() == nullptr) return 0;
  const INT64 nx = volume->dimX, ny = volume->dimY, nz = volume->dimZ;
  if (slice < 0 || slice >= nz || !sliceFits(nx, ny)) return 0;
  const unsigned int n = static_cast<unsigned int>(nx * ny * 2);
  // An OW element's header: its two reserved bytes are the short form's length field, 0.
  static const unsigned char ow[2] = {'O', 'W'};
  // Together with the length below this makes the 12-byte header: group, element, "OW", two zero
  // bytes and a 32-bit byte count.
  _writeDicmExplicit01(0x7FE0, 0x0010, ow, 0);
  _write32(n);
  std::vector<unsigned char> words;
  try {
    // The header is already in the file at this point, so when memory runs out the caller has to
    // discard the file, as writeOpenSlice does.
    words.resize(n);
  } catch (const std::bad_alloc&) {
    AfxMessageBox("Not enough memory!");
    return 0;
  }
  const WORD* voxels = volume->get3DPtData();
  for (INT64 x = 0; x < nx; ++x)
    for (INT64 y = 0; y < ny; ++y) {
      // Voxels are stored with z running fastest, then y, then x, so the pixels of one slice lie
      // nz words apart.
      const WORD grey = voxels[(x * ny + y) * nz + slice] & 0x0FFF;  // the mark bits cleared
      // The y axis is flipped here, matching sliceGeometry. With nx 4 and ny 3, voxel x 1, y 2
      // goes to byte 2 in the first row, and x 1, y 0 to byte 18 in the last.
      const size_t at = static_cast<size_t>(((ny - 1 - y) * nx + x) * 2);
      words[at] = static_cast<unsigned char>(grey);
      words[at + 1] = static_cast<unsigned char>(grey >> 8);
    }
  writeBytes(words.data(), words.size());
  outFile->Flush();
  return 1;
}

// The volume and slice are checked only after the file has been opened; if they are refused,
// writeOpenSlice removes the temporary file.
int CDicomWrit9qv::writeAnaData2DICOMFile(LPCTSTR path, CAnaDataqv* volume, int slice) {
  if (!openDicomFile(path)) return 0;
  return writeOpenSlice(volume, slice);
}

int CDicomWrit9qv::writeOpenSlice(CAnaDataqv* volume, int slice) {
  bool written = false;
  try {
    // The order is that of the file format, and the first part that fails skips the rest.
    written = writeDicom01MagicChars(outFile) && writeDicomTagInfo(volume, slice) && writeDicomPixelData(volume, slice);
  } catch (const CFileException&) {
    written = false;
  }
  // Both ways out leave outFile null, so the next slice starts without a file left over.
  if (!written) {
    discardDicomFile();
    return 0;
  }
  return finishDicomFile();
}

// ---- CDicomWriterFace ----

CString CDicomWriterFace::sliceFileName(const CString& base, int slice) {
  // Four digits is a minimum: slice 12 gives "0012" and slice 12345 keeps all five digits.
  CString name;
  name.Format("%s%04d.dcm", base, slice);
  return name;
}

int CDicomWriterFace::write2DicomFiles(CAnaDataqv* volume) {
  CFileDialog dialog(FALSE, CString(), CString(), OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                     CString("DICOM Files(*.dcm)|*.dcm|All Files(*.*)|*.*||"));
  dialog.m_ofn.nFilterIndex = 1;
  if (dialog.DoModal() != IDOK) return 0;
  return write2DicomFilesTo(volume, dialog.GetPathName());
}

int CDicomWriterFace::write2DicomFilesTo(CAnaDataqv* volume, const CString& chosen) {
  if (volume == nullptr) return 0;
  CString base = chosen;
  if (base.GetLength() >= 4 && base.Right(4).CompareNoCase(CString(".dcm")) == 0) base = base.Left(base.GetLength() - 4);
  // A negative depth becomes 0 and ends in the message below instead of a loop.
  const int slices = static_cast<int>(std::clamp<INT64>(volume->dimZ, 0, 0x7FFFFFFF));
  if (volume->get3DPtData() == nullptr || slices == 0) {
    AfxMessageBox("The volume holds no slices: no DICOM file was written.");
    return 0;
  }

  beginDicomSeries();  // one series per export
  CProgressqv progress;
  progress.showProgress(CString("Exporting DICOM file  ..."));
  progress.setRange(0, slices);
  std::vector<CString> failures;
  int written = 0;
  // A slice that fails does not stop the export. Names follow the slice index, so a failure leaves
  // a gap and does not renumber later files.
  for (int z = 0; z < slices; ++z) {
    progress.setPosition(z);
    const CString name = sliceFileName(base, z);
    CString failure;
    if (!createDicomFile(name))
      failure.Format("Create file: %s failed", name);
    else if (writeOpenSlice(volume, z))
      ++written;
    else
      failure.Format("Write file: %s failed", name);
    if (!failure.IsEmpty()) failures.push_back(failure);
  }
  progress.setPosition(slices);

  if (!failures.empty()) {
    // One message for every slice that failed.
    CString text;
    // The message lists at most ten failures: with 13 it shows ten lines and "... and 3 more".
    const size_t shown = std::min<size_t>(failures.size(), 10);
    for (size_t i = 0; i < shown; ++i) text += failures[i] + CString("\n");
    if (failures.size() > shown) text.AppendFormat("... and %d more\n", static_cast<int>(failures.size() - shown));
    if (written == 0)
      text += CString("No DICOM file was written.");
    else
      text.AppendFormat("%d of %d DICOM files were written.", written, slices);
    AfxMessageBox(text);
  }
  // After a partial failure this is less than the slice count, so a caller checking for a complete
  // export has to compare the two.
  return written;
}
