/*
 * Turns the command line into an Options value, or into one error message and no value. A maker's
 * subcommand in first place is handed over whole, its arguments unparsed; otherwise one pass from
 * left to right fills the fields and stops at the first bad argument. Values are range-checked
 * here, while names such as scenes and files are stored as given. A repeated option overwrites its
 * earlier value, and --help does not end the pass, so a bad option after it still fails.
 */
#include "app/options.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace fontanal::app {

namespace {
// Succeeds when the number takes up the whole string: "12" passes, while "12a", "" and " 12" fail.
// from_chars skips no spaces and takes no plus sign, reports overflow of T as an error, and
// refuses a minus sign when T is unsigned, so "-1" is no frame count.
template <class T>
bool parseNumber(const std::string& s, T& out) {
  const char* b = s.data();
  const char* e = b + s.size();
  auto r = std::from_chars(b, e, out);
  return r.ec == std::errc() && r.ptr == e;
}
}  // namespace

// Written out by hand: an option added to parseOptions shows up here when its line is added too.
// The runner prints it to the output stream for --help and to the error stream after a failed
// parse.
std::string usage() {
  return R"(usage: fontanal [options]
       fontanal level dump FILE          print a level file as JSON
       fontanal level encode IN.json OUT write JSON back as a level file
       fontanal check-levels [--from A --to B] [--all] [--every K] [--jobs N] [--catalogue FILE]
                                         prove levels with the game itself (docs/levels.md)
       fontanal levels generate [--part P] [--seed S] [--out DIR]
                                         grow the packs: sources, packaged files, catalogue
       fontanal solve FILE [--max-depth N] [--max-nodes N] [--json]
                                         par and a shortest move list of a level file
options:
  --headless            no window, no sound device; fixed 1/60 s frames
  --scene NAME          open this scene instead of the cover
  --level N             open level N (1..550) in its part's play scene
                        (with --scene: that scene, on level N)
  --solution            with --level: open the level's solution board
  --frames N            run N frames, then quit
  --seconds S           run S seconds of game time, then quit
  --data-dir DIR        per-user data folder (preferences, board snapshot)
  --designer-dir DIR    the level designer's folder (with --level: play its file)
  --input-script FILE   scripted pointer, touch and key events (docs/command-line.md)
  --report              at exit, print one JSON object with the run's state
  --screenshot FILE     after the last frame, write the window as a PNG
  --size WxH            window or offscreen size (default 1280x720)
  --fullscreen          start fullscreen (F11 toggles)
  --developer           developer controls: the cover's hidden reset button
  --render PATH         auto (default), full or light: light draws the 3D picture
                        at a lower resolution that follows the frame time, with
                        plain shadows; auto takes it on a software renderer
  --render-scale S      light path: hold the 3D resolution at S (0.25..1) of full
  --help                this text
)";
}

std::optional<Options> parseOptions(int argc, const char* const* argv, std::string& error) {
  Options o;
  std::vector<std::string> args(argv + 1, argv + argc);
  // Moves the caller's index onto the value, so the loop's own increment then steps past it. The
  // next argument is taken whatever it looks like: in "--scene --report" the scene is named
  // "--report". The pointer stays good because args does not change after it is built.
  auto need = [&](std::size_t& i, const std::string& opt) -> const std::string* {
    if (i + 1 >= args.size()) {
      error = opt + " needs a value";
      return nullptr;
    }
    return &args[++i];
  };
  // A subcommand counts in first place alone; "--headless solve" ends as an unknown option
  // 'solve'. The word itself stays in command[0], by which the runner picks the tool.
  if (!args.empty() && (args[0] == "level" || args[0] == "levels" || args[0] == "check-levels" || args[0] == "solve")) {
    o.command = args;
    return o;
  }
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--headless") {
      o.headless = true;
    } else if (a == "--report") {
      o.report = true;
    } else if (a == "--solution") {
      o.solution = true;
    } else if (a == "--fullscreen") {
      o.fullscreen = true;
    } else if (a == "--developer") {
      o.developer = true;
    } else if (a == "--help" || a == "-h") {
      o.help = true;
    } else if (a == "--scene") {
      auto v = need(i, a);
      if (!v) return std::nullopt;
      o.scene = *v;
    } else if (a == "--frames") {
      auto v = need(i, a);
      std::uint64_t n = 0;
      if (!v || !parseNumber(*v, n) || n > kMaxFrames) {
        // With no value at all, need has already set the error, and its message is kept.
        if (v) error = "--frames needs a whole number up to " + std::to_string(kMaxFrames) + ", not '" + *v + "'";
        return std::nullopt;
      }
      o.frames = n;
    } else if (a == "--seconds") {
      auto v = need(i, a);
      if (!v) return std::nullopt;
      char* end = nullptr;
      const double s = std::strtod(v->c_str(), &end);
      // strtod stops at the first character it cannot use: "1.5s" leaves end on the 's', and "abc"
      // leaves it at the start. It also reads "inf" and "nan", which isfinite turns away. The
      // bound is the frame limit at 60 frames a second, about 166666.67 s; the message gives it in
      // whole seconds.
      if (end == v->c_str() || *end != '\0' || !std::isfinite(s) || s < 0 ||
          s > static_cast<double>(kMaxFrames) / 60.0) {
        error = "--seconds needs a number of seconds up to " + std::to_string(kMaxFrames / 60) + ", not '" + *v + "'";
        return std::nullopt;
      }
      o.seconds = s;
    } else if (a == "--level") {
      auto v = need(i, a);
      int n = 0;
      // The range is tested after the parse has succeeded, as n stays 0 on a failed one.
      if (!v || !parseNumber(*v, n) || n < 0 || n > 550) {
        if (v) error = "--level needs a level number 0..550, not '" + *v + "'";
        return std::nullopt;
      }
      o.level = n;
    } else if (a == "--data-dir" || a == "--designer-dir" || a == "--input-script" || a == "--screenshot") {
      auto v = need(i, a);
      if (!v) return std::nullopt;
      if (a == "--data-dir") o.dataDir = *v;
      if (a == "--designer-dir") o.designerDir = *v;
      if (a == "--input-script") o.inputScript = *v;
      if (a == "--screenshot") o.screenshot = *v;
    } else if (a == "--render") {
      auto v = need(i, a);
      if (!v) return std::nullopt;
      if (*v != "auto" && *v != "full" && *v != "light") {
        error = "--render takes auto, full or light, not '" + *v + "'";
        return std::nullopt;
      }
      o.render = *v;
    } else if (a == "--render-scale") {
      auto v = need(i, a);
      if (!v) return std::nullopt;
      char* end = nullptr;
      const float f = std::strtof(v->c_str(), &end);
      // Written as a negated range so that NaN, which fails both comparisons, is refused too. A
      // scale of 0 cannot be asked for: it is the field's default and means following the frame
      // time.
      if (end == v->c_str() || *end != '\0' || !(f >= 0.25f && f <= 1.0f)) {
        error = "--render-scale needs a number from 0.25 to 1, not '" + *v + "'";
        return std::nullopt;
      }
      o.renderScale = f;
    } else if (a == "--size") {
      auto v = need(i, a);
      if (!v) return std::nullopt;
      const auto x = v->find('x');
      int w = 0, h = 0;
      // Splits at the first 'x': "1280x720" gives 1280 and 720. "1280x" leaves an empty height and
      // "1280x720x2" leaves "720x2", and parseNumber refuses both. Each side must lie in 16..8192.
      if (x == std::string::npos || !parseNumber(v->substr(0, x), w) || !parseNumber(v->substr(x + 1), h) || w < 16 ||
          h < 16 || w > 8192 || h > 8192) {
        error = "--size needs WxH, e.g. 1280x720, not '" + *v + "'";
        return std::nullopt;
      }
      o.width = w;
      o.height = h;
    } else {
      error = "unknown option '" + a + "'";
      return std::nullopt;
    }
  }
  // Checked after the loop so that --solution may stand before --level. The test is whether a
  // level was given, not its value, so level 0 counts.
  if (o.solution && !o.level) {
    error = "--solution goes with --level N";
    return std::nullopt;
  }
  return o;
}

}  // namespace fontanal::app
