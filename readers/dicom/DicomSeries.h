// DICOM series to volumes: the parsed files grouped into series, each series' slices ordered
// along the slice normal and stacked into one image in NIfTI-1 form, and that image turned into
// anatomical volumes of the document's volume list (with the optional slice corrections).
#pragma once

#include "readers/dicom/DicomFileHeader.h"

#include <nifti1_io.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class CAnaDatProcessqv;
class CFaceAnaDataqv;

// Reads one file's image as loadDicomImage does; tests hand in their own.
using DicomImageLoader = std::function<std::vector<unsigned char>(const std::string& path, nifti_1_header& h,
                                                                  const DicomFileHeader& record, bool toReal,
                                                                  bool allowJpeg2000, int losslessOption,
                                                                  std::string* why)>;

// What an import made and what it left out, for the one message at its end.
struct DicomImportLog {
  int volumesMade = 0;
  int filesSkipped = 0;
  int seriesSkipped = 0;
  std::vector<std::string> lines;  // "name: reason", one a skipped file or series

  void skipFile(const std::string& path, const std::string& why);
  void skipSeries(const std::string& firstPath, int files, const std::string& why);
  // Empty when nothing was left out; otherwise the text that names every skipped item.
  std::string message() const;
};

// The stacked image of one series (after loading, stacking, flips and the value fixes).
struct DicomSeriesImage {
  nifti_1_header header{};
  std::vector<unsigned char> buffer;
  // Distance of every slice from the first, kept only for a single-volume stack whose spacing
  // varies (the equidistant correction resamples it).
  std::vector<float> slicePositions;
  // Trailing derived diffusion volumes (b-value without gradient) left out of a second set.
  int trailingDerivedVolumes = 0;
};

// The rules the grouping and the conversion share.
bool dicomScaleVaries(const std::vector<int64_t>& slices, const std::vector<DicomFileHeader>& records);
bool dicomSamePosition(const DicomFileHeader& a, const DicomFileHeader& b);
float dicomSliceDistance(const DicomFileHeader& a, const DicomFileHeader& b);
// Record b belongs to the set that record a starts: the same series (its instance UID, or its
// number where a file has no UID), image size and frames and, unless forceStackSameSeries, the
// same time, echo, coil, protocol and orientation.
bool isSameDicomSet(const DicomFileHeader& a, const DicomFileHeader& b, const DicomImportOptions& options);

// The series of the valid records not yet converted, each a list of file indexes ordered along
// the slice normal (the instance number where a position is missing; volumes one after the
// other when positions repeat). Every record taken is marked convertedAlone; a file selected
// twice (same SOP instance UID, or the same path) is dropped and logged.
std::vector<std::vector<int64_t>> groupDicomSeries(std::vector<DicomFileHeader>& records,
                                                   const std::vector<std::string>& files,
                                                   const DicomImportOptions& options, DicomImportLog* log = nullptr);

// Loads and stacks one series into `image`. 0 when stacked; 1 when a file failed to load or does
// not match the first (`why` says which and why); -1 when the options skip the series.
int stackDicomSeries(const std::vector<int64_t>& slices, std::vector<DicomFileHeader>& records,
                     const std::vector<std::string>& files, const DicomImportOptions& options,
                     const DicomVolumeTable& table, DicomSeriesImage& image, std::string* why = nullptr,
                     const DicomImageLoader& loader = {});

// Stacks one series and appends its volumes (and those of the slice corrections) to `volumes`.
// 0 when the series was handled or skipped, 1 when a file failed to load.
int convertDicomSeries(CAnaDatProcessqv* process, CFaceAnaDataqv* volumes, const std::vector<int64_t>& slices,
                       std::vector<DicomFileHeader>& records, const std::vector<std::string>& files,
                       DicomImportOptions options, const DicomVolumeTable& table, DicomImportLog* log = nullptr,
                       const DicomImageLoader& loader = {});

// Every series of the records not converted alone, converted in the order of their first files.
int importDicomSeries(CAnaDatProcessqv* process, std::vector<DicomFileHeader>& records, const DicomImportOptions& options,
                      const std::vector<std::string>& files, CFaceAnaDataqv* volumes, DicomImportLog* log = nullptr,
                      const DicomImageLoader& loader = {});

// The stacked image of the series that holds `path`, read from every file of its folder (the
// program's structural import). False with the reason when no image could be made.
bool readDicomSeriesImage(const std::string& path, DicomSeriesImage& image, std::string* why = nullptr);
