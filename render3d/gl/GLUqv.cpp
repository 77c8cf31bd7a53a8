// The bit-depth information box.
#include "render3d/gl/GLUqv.h"

#include "afx/MessageBox.h"
#include "afx/String.h"

#include <GL/gl.h>

// Queries six values of the current context, formats each through its table row and joins the
// lines into one text for the message box.
CString CGLUqv::bitplaneText() {
  struct Line {
    const char* format;
    GLenum what;
  };
  static constexpr Line kLines[] = {
      {"Red bits:%d \n", GL_RED_BITS},           {"Green bits:%d \n", GL_GREEN_BITS},
      {"Blue bits:%d \n", GL_BLUE_BITS},         {"Alpha bits:%d \n", GL_ALPHA_BITS},
      {"Color index bits:%d \n", GL_INDEX_BITS}, {"Color index model:%d \n", GL_INDEX_MODE},
  };
  CString text;
  for (const Line& line : kLines) {
    // OpenGL leaves the variable alone when it refuses a query, so such a line prints 0.
    GLint value = 0;
    glGetIntegerv(line.what, &value);
    text.AppendFormat(CString(line.format), static_cast<int>(value));
  }
  return text;
}

int CGLUqv::getBitplaneInfo() {
  AfxMessageBox(bitplaneText());
  return 1;
}
