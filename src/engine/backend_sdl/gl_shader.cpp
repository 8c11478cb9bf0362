/*
 * Turns vertex and fragment source into one linked GL program and remembers its uniform locations.
 * Both stages pass through compile, then build links them and replaces the held program only on
 * success, so a failed rebuild leaves the earlier one usable. The GL calls need a current context.
 */
#include "engine/backend_sdl/gl_shader.h"

#include <epoxy/gl.h>

#include <vector>

namespace fontanal::engine {

namespace {
GLuint compile(GLenum kind, const char* src, std::string& why) {
  GLuint s = glCreateShader(kind);
  glShaderSource(s, 1, &src, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    GLint n = 0;
    glGetShaderiv(s, GL_INFO_LOG_LENGTH, &n);
    // At least one zeroed byte, so log.data() is a valid empty string when the driver has no log.
    std::vector<char> log(static_cast<std::size_t>(n > 0 ? n : 1));
    glGetShaderInfoLog(s, static_cast<GLsizei>(log.size()), nullptr, log.data());
    why = std::string(kind == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " + log.data();
    glDeleteShader(s);
    return 0;
  }
  return s;
}
}  // namespace

GlShader::~GlShader() {
  if (program_) glDeleteProgram(program_);
}

bool GlShader::build(const char* vs, const char* fs, std::string& why) {
  GLuint v = compile(GL_VERTEX_SHADER, vs, why);
  if (!v) return false;
  GLuint f = compile(GL_FRAGMENT_SHADER, fs, why);
  if (!f) {
    glDeleteShader(v);
    return false;
  }
  GLuint p = glCreateProgram();
  glAttachShader(p, v);
  glAttachShader(p, f);
  glLinkProgram(p);
  // Attached shaders are only flagged here; GL frees them along with the program.
  glDeleteShader(v);
  glDeleteShader(f);
  GLint ok = 0;
  glGetProgramiv(p, GL_LINK_STATUS, &ok);
  if (!ok) {
    GLint n = 0;
    glGetProgramiv(p, GL_INFO_LOG_LENGTH, &n);
    std::vector<char> log(static_cast<std::size_t>(n > 0 ? n : 1));
    glGetProgramInfoLog(p, static_cast<GLsizei>(log.size()), nullptr, log.data());
    why = std::string("link: ") + log.data();
    glDeleteProgram(p);
    return false;
  }
  if (program_) glDeleteProgram(program_);
  program_ = p;
  // Locations belong to one linked program, so the old ones cannot serve the new.
  locations_.clear();
  return true;
}

void GlShader::use() const { glUseProgram(program_); }

int GlShader::uniform(const char* name) {
  auto it = locations_.find(name);
  if (it != locations_.end()) return it->second;
  const int loc = glGetUniformLocation(program_, name);
  // A -1 is kept too, so a missing name is queried once per build.
  locations_.emplace(name, loc);
  return loc;
}

}  // namespace fontanal::engine
