// Coded test movies written at test time with GStreamer: frame k is one solid colour (red 4k,
// green 255 - 4k, blue 60), optionally with a white band over its top quarter, in a motion-JPEG
// AVI at 30 frames a second, optionally with a mono sine track.
#pragma once

#include <filesystem>
#include <string>

namespace videotest {

struct MovieSpec {
  const char* name = "coded.avi";
  int width = 320;
  int height = 240;
  int frames = 60;
  int quality = 100;          // of the JPEG encoder
  bool withSound = false;     // a 2 s, 440 Hz sine at half scale, 48 kHz
  bool topBand = false;       // the top quarter of every frame white
};

// The frame number the colour of a pixel codes, -1 for a colour no frame has.
int frameOfColour(int r, int g);

// The movie in the folder; empty with the reason when GStreamer cannot make it.
std::string makeMovie(const std::filesystem::path& folder, const MovieSpec& spec, std::string* reason);

}  // namespace videotest
