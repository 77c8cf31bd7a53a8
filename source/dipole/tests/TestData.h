// The fixtures that scripts/make_dipole_fixtures.py writes beside these tests.
#pragma once

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

// The macro must expand to the fixture directory; the slash is added here.
inline std::string dipoleTestData(const std::string& name) {
  std::string path = SORAVEX_DIPOLE_TEST_DATA;
  path += '/';
  path += name;
  return path;
}

// Binary mode keeps bytes unchanged; a file that cannot be opened gives an empty vector.
inline std::vector<unsigned char> readDipoleFixture(const std::string& name) {
  std::ifstream in(dipoleTestData(name), std::ios::binary);
  return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
