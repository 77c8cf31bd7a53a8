// The rows of a DICOM file's tag listing, as the file inspector shows them.
#pragma once

#include <string>
#include <vector>

namespace mri {

struct DicomTagRow {
  std::string tag;    // "(gggg,eeee)", indented by two blanks per sequence level
  std::string vr;     // value representation, "US", "DS", ...
  std::string name;   // the dictionary's name of the tag
  std::string value;  // the value as text; long and binary values as their byte count
};

// The data set of one file (after the file meta information with withMeta), in file order with sequence items
// flattened; empty (and `error` set) when the file is not DICOM.
std::vector<DicomTagRow> listDicomTags(const std::string& path, std::string& error, bool withMeta);

}  // namespace mri
