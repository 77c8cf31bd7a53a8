// Where patient files live and how they are made: the user's data folder, the image folder of
// the records (a profile setting), folders made 0700 and files 0600, and the mapping of stored
// Windows paths onto the image folder.
#pragma once

#include "afx/String.h"

#include <string>

namespace patient_record {

// <XDG data home, else ~/.local/share>/Soravex.
std::string dataFolder();
// The folder that takes laid-off images: the profile's "Patient Record"/"Image Folder", by
// default <data folder>/PatientImages.
std::string imageFolder();
// Makes the folder and every missing folder above it with mode 0700 (those that exist are left
// as they are); false with errno's value in *error when one cannot be made.
bool makePrivateFolders(const std::string& folder, int* error);

// The image file a stored path names, for writing: "C:\..." lies under the image folder (which
// stands in for the drive the records were first kept on), as does a path already inside it.
// Empty for any other path and for paths with "." or ".." parts or without a file name.
std::string layOffTarget(const CString& storedPath);
// The file a stored path names, for reading: the lay-off target, or the path itself when it is
// a native absolute path; a file not found there is looked for by its name in the image folder.
std::string readSource(const CString& storedPath);

}  // namespace patient_record
