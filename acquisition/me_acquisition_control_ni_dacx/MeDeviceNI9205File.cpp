// The NI device archive and the NI settings file (.rcdNi).
#include "acquisition/me_acquisition_control_ni_dacx/MeDeviceNI9205.h"

#include <cstdio>
#include <new>

#include "acquisition/me_acquisition_data/AcqArchiveHeader.h"
#include "acquisition/me_acquisition_data/AcqAtomicSave.h"
#include "afx/Archive.h"
#include "afx/Exception.h"
#include "afx/File.h"
#include "afx/MessageBox.h"

namespace {

constexpr const char* kNotOurFile = "The opened file is not EEG electrodes file or corrupted!";

// Frees the geometry records a list points to, passing over null slots. Each one gets clean()
// before its delete, and Free() then drops the list's pointers, which would otherwise dangle.
void deleteGeoms(ACQ_CHNL_GEOM_LIST& list) {
  for (uint32_t i = 0; i < list.Size(); ++i)
    if (list[i]) {
      list[i]->clean();
      delete list[i];
    }
  list.Free();
}

}  // namespace

// Storing and loading must keep the same field order: tag, version, link type, system name,
// current geometry, EEG flag, scale, then the four lists. A change on one side needs the same
// change on the other.
int CMeDeviceNI9205File::serializeNiDvc(CArchive& ar) {
  // The four stored sets, in file order: link types 11, 12, 9, 10.
  ACQ_CHNL_GEOM_LIST* stored[4] = {&m_arrGeomMeg32, &m_arrGeomMeg16, &m_arrGeomEeg32, &m_arrGeomEeg16};
  if (ar.IsStoring()) {
    ar << CString(kArchiveTag) << kArchiveVersion << m_nLinkType << m_sSystemName << m_nCurGeom << m_nEEG << m_dScale;
    for (ACQ_CHNL_GEOM_LIST* set : stored)
      if (!serializeChnlGeom(ar, *set)) return 0;
    return 1;
  }

  if (!acqarchive::readHeader(ar, kArchiveTag, kArchiveVersion, kNotOurFile,
                              "Acq Setup file format for NI card is wrong!!?"))
    return 0;
  int32_t linkType = 0, curGeom = 0, eeg = 0;
  CString systemName;
  double scale = 0.0;
  ar >> linkType >> systemName >> curGeom >> eeg >> scale;

  // The lists are read aside and taken over only when all four were read, so that a damaged
  // file leaves the record as it was.
  ACQ_CHNL_GEOM_LIST loaded[4];
  // The lists hold raw pointers, so every exit before the takeover has to delete what was read: a
  // list that fails, an exception, or a refusal by adoptGeoms.
  auto dropLoaded = [&loaded] {
    for (ACQ_CHNL_GEOM_LIST& l : loaded) deleteGeoms(l);
  };
  try {
    for (ACQ_CHNL_GEOM_LIST& l : loaded)
      if (!serializeChnlGeom(ar, l)) {
        dropLoaded();
        return 0;
      }
  } catch (...) {
    dropLoaded();
    throw;
  }
  // This comes before the first assignment to a member in this function, so a refusal returns with
  // the scalar fields still unread into the record.
  if (!adoptGeoms(loaded, 4)) {
    dropLoaded();
    return 0;
  }
  for (int i = 0; i < 4; ++i) {
    *stored[i] = loaded[i];
    loaded[i].Free();
  }
  m_nLinkType = linkType;
  m_sSystemName = systemName;
  m_nCurGeom = curGeom;
  // Any non-zero value in the file becomes 1.
  m_nEEG = eeg ? 1 : 0;
  m_dScale = scale;
  return 1;
}

// A presence flag follows the header, so a null device can be stored as 0. The pointer is passed
// by reference because loading may create the record, which the caller then holds.
int CMeDeviceNI9205File::serializeNiSetting(CArchive& ar, CMeDeviceNI9205qv*& device) {
  if (ar.IsStoring()) {
    const int32_t present = device ? 1 : 0;
    ar << CString(kSettingTag) << kSettingVersion << present;
    if (device) device->serializeNiDvc(ar);
    return 1;
  }
  if (!acqarchive::readHeader(ar, kSettingTag, kSettingVersion, kNotOurFile, "Wrong ACQ Protocol file format!!?"))
    return 0;
  int32_t present = 0;
  ar >> present;
  if (present) {
    // An existing record is refilled in place, so other pointers to it stay valid.
    if (!device) device = new (std::nothrow) CMeDeviceNI9205qv;
    if (device) device->serializeNiDvc(ar);
  }
  return 1;
}

int CMeDeviceNI9205File::loadNiSettingFile(const CString& path, CMeDeviceNI9205qv*& device) {
  CFile file;
  if (!file.Open(path, CFile::modeRead)) return 0;
  try {
    // The archive lives inside the try block, so it is destroyed before file.Close() on the
    // exception path too.
    CArchive ar(&file, CArchive::load, 4096);
    serializeNiSetting(ar, device);
    ar.Close();
  } catch (const CArchiveException&) {
    // A file that ends early: the record keeps what it had.
    AfxMessageBox(kNotOurFile, MB_OK);
  }
  file.Close();
  return 1;
}

int CMeDeviceNI9205File::saveNiSettingFile(const CString& path, CMeDeviceNI9205qv* device) {
  CFileException error;
  const int r = acqfile::saveArchiveAtomically(
      path, 1 << 20,
      [device](CArchive& ar) {
        // The captured pointer is const inside the lambda, while serializeNiSetting takes a
        // non-const reference, hence the local copy.
        CMeDeviceNI9205qv* d = device;
        serializeNiSetting(ar, d);
        return true;
      },
      error, ::rename);
  return r == 0 ? 0 : 1;
}

// Gives "scan.rcdNi" for "scan" and returns "scan.rcdNi" unchanged, so applying it twice adds
// nothing.
CString CMeDeviceNI9205File::niSettingSaveName(const CString& path) {
  if (path.Find(CString(".rcdNi")) >= 0) return path;
  return path + CString(".rcdNi");
}
