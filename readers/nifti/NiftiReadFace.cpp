// The NIfTI-1 import: the file-kind check, the open dialog, the voxels read by the structural
// reader (after its checks of the header against the file), the header read by the library, and
// the conversion into volumes.
#include "readers/nifti/NiftiReadFace.h"

#include "afx/MessageBox.h"
#include "afxui/CommonDialogs.h"
#include "anatomy/analysis_data/FaceAnaData9File.h"
#include "outside/mri_reader/MriImage.h"
#include "readers/dicom/DicomImageVolumes.h"
#include "readers/dicom/VolumeFrame.h"

extern "C" {
#include <nifti1_io.h>
}

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <new>
#include <set>
#include <vector>

namespace {

CString fileName(const CString& path) {
  return CString(std::filesystem::path(path.toUtf8()).filename().string());
}

// While alive, plain notices (OK boxes) are kept instead of shown; questions still reach the
// user through the handler that was installed before.
class HeldNotices {
 public:
  HeldNotices() {
    // The handler captures this object's address, so the object must stay where it is while
    // installed; the deleted copy operations ensure that. A held notice is answered IDOK at once,
    // so the code that raised it carries on as if the user had closed the box.
    m_previous = AfxSetMessageBoxHandler([this](const CString& text, UINT type) -> int {
      if ((type & MB_TYPEMASK) == MB_OK) {
        m_texts.push_back(text);
        return IDOK;
      }
      return forward(text, type);
    });
  }
  // Puts the earlier handler back, so nested objects must end in reverse order of their creation.
  ~HeldNotices() { AfxSetMessageBoxHandler(m_previous); }
  HeldNotices(const HeldNotices&) = delete;
  HeldNotices& operator=(const HeldNotices&) = delete;

  const std::vector<CString>& texts() const { return m_texts; }

 private:
  // With no earlier handler, a plain AfxMessageBox call would come straight back into this
  // object's own handler and recurse without end. An empty handler is therefore installed for the
  // one question and this one put back afterwards.
  int forward(const CString& text, UINT type) {
    if (m_previous) return m_previous(text, type);
    AfxMessageBoxHandler mine = AfxSetMessageBoxHandler(AfxMessageBoxHandler());
    const int answer = AfxMessageBox(text, type);
    AfxSetMessageBoxHandler(std::move(mine));
    return answer;
  }

  AfxMessageBoxHandler m_previous;
  std::vector<CString> m_texts;
};

// A snapshot of the list's item pointers, taken before a conversion so that new items can be told
// apart by identity, wherever in the list they land.
std::set<const CAnaDataqv*> itemsOf(const CFaceAnaDataqv& list) {
  std::set<const CAnaDataqv*> items;
  for (int i = 0; i < list.getTotalVolumeItem(); ++i) items.insert(list.getAnaData(i));
  return items;
}

}  // namespace

int CNiftiReadFace::checkEdfFileFormat(CString path) {
  CString ending = path.Right(4);
  // Four characters are compared, so "SCAN.NII" matches as ".nii", while "scan.nii.gz" yields
  // "i.gz" and leads to the question.
  ending.MakeLower();
  for (const char* known : {".nii", ".hdr", ".img", ".nia"})
    if (ending == CString(known)) return 1;
  return AfxMessageBox("The file does not like NIfTI file format! Would you like to continue?", MB_YESNO) == IDYES
             ? 1
             : 0;
}

int CNiftiReadFaceqv::openReadNIfTi2FaceVlmSrc(CFaceVolumSourceImageqv* images, CFaceAnaDataqv* volumes,
                                               CAnaDatProcessqv* processing) {
  CFileDialog dialog(TRUE, CString(), CString(), OFN_FILEMUSTEXIST,
                     "NIFTI Files(*.nii; *.hdr;*.img)|*.nii; *.hdr;*.img|All Files(*.*)|*.*||");
  dialog.m_ofn.nFilterIndex = 1;
  if (dialog.DoModal() != IDOK) return 0;
  return readNIfTIfile(dialog.GetPathName(), images, volumes, processing);
}

int CNiftiReadFaceqv::readNIfTIfile(CString path, CFaceVolumSourceImageqv* images, CFaceAnaDataqv* volumes,
                                    CAnaDatProcessqv* processing) {
  if (!checkEdfFileFormat(path)) return 0;
  return readNIfTIimage(path, images, volumes, processing);
}

int CNiftiReadFaceqv::readNIfTIimage(CString path, CFaceVolumSourceImageqv* images, CFaceAnaDataqv* volumes,
                                     CAnaDatProcessqv* processing) {
  if (path.IsEmpty()) return 0;
  if (!volumes) {
    // Asked for source images: the reader makes anatomical volumes only.
    if (images)
      AfxMessageBox("NIfTI images are read as anatomical volumes only: no source image was made from \"" +
                    fileName(path) + "\".");
    return 0;
  }
  const std::string file = path.toUtf8();
  const CString name = fileName(path);
  // The voxels are read by the structural reader, which checks the header against the file
  // before it allocates and keeps non-finite floats as stored (the library would make them 0);
  // the library reads the header, from which the conversion takes sizes and matrices.
  mri::NiftiBricks raw;
  // The converted bricks point into this buffer, so raw has to live until the conversion is done.
  const mri::ReadResult checked = mri::readNiftiBricks(file, raw);
  if (!checked.ok) {
    AfxMessageBox("\"" + name + "\" was not read: " + CString(checked.error));
    return 0;
  }
  nifti_set_debug_level(0);
  // The 0 asks for the header alone; no voxel data is loaded into the image.
  nifti_image* image = nifti_image_read(file.c_str(), 0);
  // Both readers must agree on datatype and voxel count, because the conversion takes its sizes
  // from the library's header but its bytes from raw. A mismatch could send it past the end of a
  // brick. The cast comes first so that the product is formed in 64 bits.
  if (!image || image->datatype != raw.datatype ||
      int64_t(image->nx) * image->ny * image->nz != raw.voxels) {
    if (image) nifti_image_free(image);
    AfxMessageBox("\"" + name + "\" was not read: the NIfTI library cannot read it as a NIfTI-1 image.");
    return 0;
  }
  std::vector<void*> blocks(static_cast<size_t>(raw.volumes));
  // With 64 x 64 x 30 voxels of 2 bytes a brick is 245760 bytes, so block 2 starts at byte 491520
  // of raw.
  const size_t brickBytes = static_cast<size_t>(raw.voxels) * static_cast<size_t>(raw.voxelBytes);
  for (size_t b = 0; b < blocks.size(); ++b) blocks[b] = raw.bytes.data() + b * brickBytes;
  // The list only borrows its memory: the pointer table belongs to blocks and the voxels to raw,
  // so it must not go to the library's own brick-list release function.
  nifti_brick_list bricks{static_cast<int>(blocks.size()), brickBytes, blocks.data()};
  const std::set<const CAnaDataqv*> before = itemsOf(*volumes);
  std::vector<CString> notices;
  {
    // The inner scope ends the holding before any message below is shown; otherwise those boxes
    // would be collected too. The texts are copied out first because they go with the object.
    HeldNotices held;
    convertNiftiBricksToVolumes(processing, image, &bricks, volumes);
    notices = held.texts();
  }
  nifti_image_free(image);
  int made = 0;
  for (int i = 0; i < volumes->getTotalVolumeItem(); ++i)
    if (!before.count(volumes->getAnaData(i))) ++made;
  // When nothing was made, the held notices and the conclusion are joined into one box; otherwise
  // each notice is shown by itself.
  if (made == 0) {
    CString text;
    for (const CString& notice : notices) text += notice + "\n";
    text += "No volume was made from \"" + name + "\".";
    AfxMessageBox(text);
  } else {
    for (const CString& notice : notices) AfxMessageBox(notice);
  }
  return 1;
}

// Accepts a partly filled record, since delete[] on a null pointer does nothing; read_nifti relies
// on this when an allocation fails.
void freeNiftiReadRecord(CNiftiReadRecord* record) {
  if (!record) return;
  delete[] record->origin;
  delete[] record->voxelSize;
  delete[] record->size;
  delete record;
}

// Returns string literals, which the caller must not free. Code DT_UNKNOWN has a name of its own,
// distinct from the default for unlisted codes.
const char* CVAduzaReadWriteNifti::get_datatype(int code) {
  switch (code) {
    case DT_UNKNOWN: return "UNKNOWN";
    case DT_BINARY: return "BINARY";
    case NIFTI_TYPE_UINT8: return "UINT8";
    case NIFTI_TYPE_INT16: return "INT16";
    case NIFTI_TYPE_INT32: return "INT32";
    case NIFTI_TYPE_FLOAT32: return "FLOAT32";
    case NIFTI_TYPE_COMPLEX64: return "COMPLEX64";
    case NIFTI_TYPE_FLOAT64: return "FLOAT64";
    case NIFTI_TYPE_RGB24: return "RGB24";
    case NIFTI_TYPE_INT8: return "INT8";
    case NIFTI_TYPE_UINT16: return "UINT16";
    case NIFTI_TYPE_UINT32: return "UINT32";
    case NIFTI_TYPE_INT64: return "INT64";
    case NIFTI_TYPE_UINT64: return "UINT64";
    case NIFTI_TYPE_FLOAT128: return "FLOAT128";
    case NIFTI_TYPE_COMPLEX128: return "COMPLEX128";
    case NIFTI_TYPE_COMPLEX256: return "COMPLEX256";
    case NIFTI_TYPE_RGBA32: return "RGBA32";
    default: return "REALLY UNKNOWN";
  }
}

CNiftiReadRecord* CVAduzaReadWriteNifti02Read::read_nifti(CString path, float** values, int* size) {
  const std::string file = path.toUtf8();
  if (!mri::checkNiftiFile(file).ok) return nullptr;
  nifti_set_debug_level(0);
  nifti_image* image = nifti_image_read(file.c_str(), 1);
  if (!image) return nullptr;
  // From here on, each return frees the library's image, including its voxel data.
  std::unique_ptr<nifti_image, void (*)(nifti_image*)> guard(image, nifti_image_free);
  if (!image->data || volframe::scalarBytes(image->datatype) == 0 || image->nx < 1 || image->ny < 1 ||
      image->nz < 1)
    return nullptr;
  // Covers one volume only: for a file with several, the first is read and the rest are left out.
  const int64_t count = int64_t(image->nx) * image->ny * image->nz;
  std::unique_ptr<CNiftiReadRecord> record(new (std::nothrow) CNiftiReadRecord);
  std::unique_ptr<float[]> out(new (std::nothrow) float[static_cast<size_t>(count)]);
  if (!record || !out) return nullptr;
  // The trailing () zeroes the arrays, so the origin stays 0, 0, 0 when the header has no sform.
  record->origin = new (std::nothrow) float[3]();
  record->voxelSize = new (std::nothrow) float[3]();
  record->size = new (std::nothrow) int[3]();
  if (!record->origin || !record->voxelSize || !record->size) {
    // The unique_ptr would delete the struct but not its arrays, so ownership is released to the
    // function that frees both.
    freeNiftiReadRecord(record.release());
    return nullptr;
  }
  // A slope of 0 means the values are stored unscaled.
  const bool scaled = image->scl_slope != 0 && std::isfinite(image->scl_slope) && std::isfinite(image->scl_inter);
  // Without a usable slope the intercept is dropped as well. A stored 40 with slope 0.5 and
  // intercept 10 becomes 30; with slope 0 it stays 40.
  const double slope = scaled ? image->scl_slope : 1.0;
  const double inter = scaled ? image->scl_inter : 0.0;
  const int bytes = volframe::scalarBytes(image->datatype);
  const unsigned char* data = static_cast<const unsigned char*>(image->data);
  double chunk[1024];
  // Converts through a fixed buffer in steps of 1024: 2500 voxels go as 1024, 1024 and 452.
  for (int64_t i = 0; i < count; i += 1024) {
    const int64_t n = std::min<int64_t>(1024, count - i);
    volframe::scalarsToDouble(image->datatype, data + i * bytes, n, chunk);
    for (int64_t k = 0; k < n; ++k) out[static_cast<size_t>(i + k)] = static_cast<float>(chunk[k] * slope + inter);
  }
  const int sizes[3] = {image->nz, image->ny, image->nx};
  const float spacing[3] = {image->dz, image->dy, image->dx};
  for (int k = 0; k < 3; ++k) {
    record->size[k] = sizes[k];
    record->voxelSize[k] = spacing[k];
    if (size) size[k] = sizes[k];
    // Row 2 - k keeps the origin in the same z, y, x order as the sizes: k = 0 takes the z offset
    // from row 2.
    if (image->sform_code != 0) record->origin[k] = image->sto_xyz.m[2 - k][3];
  }
  // Handed over last, so a failed read leaves the caller's pointer untouched. If values is null,
  // the buffer is freed on return and the record alone is delivered.
  if (values) *values = out.release();
  return record.release();
}
