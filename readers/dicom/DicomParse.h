// The DICOM header parser: one file's element stream walked from the start to the first pixel
// byte into a DicomFileHeader and its DicomVolumeTable, and the value readers it shares with the
// Siemens CSA reader.
#pragma once

#include "readers/dicom/DicomFileHeader.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Never fails: a file that cannot be used gives a record whose isValid is false, and `why`,
// when given, receives the reason for the user ("not a DICOM file", the transfer syntax that
// is not supported, "holds a waveform", ...).
DicomFileHeader parseDicomHeader(const std::string& path, DicomVolumeTable* table, std::string* why = nullptr);

// The bytes that the record's positions (imageStart, fragments) refer to: the file itself, or
// for a deflated data set the meta group followed by the inflated data set. False with a reason
// when the file cannot be read.
bool readDicomDataBytes(const std::string& path, const DicomFileHeader& record, std::vector<unsigned char>& bytes,
                        std::string* why = nullptr);

// The file's bytes from `from` to its end, for the pixel data of a file that is not deflated
// (positions in the record minus `from` index them). False with a reason when they cannot be read.
bool readDicomFileTail(const std::string& path, int64_t from, std::vector<unsigned char>& bytes,
                       std::string* why = nullptr);

// Bounded inflate of a raw deflate stream: at most `limit` bytes are counted, and written to
// `out` when given. The number of inflated bytes (more than `limit` when the stream holds
// more), or -1 with the reason when the stream is damaged; a stream cut short gives what it holds.
int64_t inflateDicomStream(const unsigned char* in, size_t count, uint64_t limit, std::vector<unsigned char>* out,
                           std::string& why);

// Text cleaner: writes at most 39 characters and a NUL; a value of length 0 writes nothing.
void cleanDicomText(int length, const unsigned char* bytes, char* destination);
// Up to `count` decimal numbers into values[1..count] (entry 0 untouched); the number read.
int readDicomNumbers(int length, const unsigned char* bytes, int count, float* values);
// An 8-byte real in the given byte order; 0 when the length is below 8.
double readDicomDouble(int length, const unsigned char* bytes, bool littleEndian);
