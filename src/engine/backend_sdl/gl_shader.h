#pragma once
#include <string>
#include <unordered_map>

namespace fontanal::engine {

// A linked GL program with its uniform locations looked up once.
class GlShader {
 public:
  GlShader() = default;
  ~GlShader();
  GlShader(const GlShader&) = delete;
  GlShader& operator=(const GlShader&) = delete;

  // Compiles and links; on failure returns false with the driver's log in why.
  bool build(const char* vertexSource, const char* fragmentSource, std::string& why);
  unsigned id() const { return program_; }
  void use() const;
  // Location of a uniform, -1 when the program has none of that name (the
  // compiler drops unused ones).
  int uniform(const char* name);

 private:
  unsigned program_ = 0;
  std::unordered_map<std::string, int> locations_;
};

}  // namespace fontanal::engine
