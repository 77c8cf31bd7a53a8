// Shared by the GL tests: a file that fails after a given number of bytes, loading through it,
// and the compatibility context the fixed-function calls need.
#pragma once

#include "afx/Archive.h"
#include "afx/Exception.h"
#include "afx/File.h"
#include "d3d11gl/tests/GlTestContext.h"

#include <GL/gl.h>

#include <algorithm>
#include <array>
#include <vector>

namespace glrectest {

// Gives its first `good` bytes, then a read error of the device.
class FailingFile : public CMemFile {
 public:
  FailingFile(std::vector<BYTE> bytes, size_t good) : CMemFile(std::move(bytes)), m_good(good) {}
  size_t Read(void* buffer, size_t count) override {
    const size_t pos = static_cast<size_t>(GetPosition());
    if (pos >= m_good) throw CFileException(CFileException::hardIO, 5);
    return CMemFile::Read(buffer, std::min(count, m_good - pos));
  }

 private:
  size_t m_good;
};

// Runs read on a loading archive over bytes whose reading fails after `good` bytes.
template <class F>
int loadFailingAfter(std::vector<BYTE> bytes, size_t good, F&& read) {
  FailingFile f(std::move(bytes), good);
  CArchive ar(&f, CArchive::load);
  return static_cast<int>(read(ar));
}

// Declares `var`, a current compatibility context, or skips the test.
#define GLREC_COMPAT_OR_SKIP(var) D3D11GL_EGL_OR_SKIP(var, ::d3d11gl::GLProfile::Compatibility)

inline std::array<float, 4> getFloats4(void (*get)(GLenum, GLenum, GLfloat*), GLenum target, GLenum what) {
  std::array<float, 4> v{-9, -9, -9, -9};
  get(target, what, v.data());
  return v;
}
inline std::array<float, 4> lightFloats(GLenum light, GLenum what) { return getFloats4(glGetLightfv, light, what); }
inline std::array<float, 4> materialFloats(GLenum face, GLenum what) {
  return getFloats4(glGetMaterialfv, face, what);
}
inline std::array<float, 4> currentColour() {
  std::array<float, 4> v{};
  glGetFloatv(GL_CURRENT_COLOR, v.data());
  return v;
}

}  // namespace glrectest
