#include "app/check_levels.h"

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <deque>
#include <functional>
#include <sstream>
#include <thread>

#include <nlohmann/json.hpp>

#include "app/options.h"
#include "app/runner.h"
#include "app/session.h"
#include "board/carry_probe.h"
#include "board/move_bloque.h"
#include "core/geometry.h"
#include "core/shared/controlador_juego.h"
#include "core/shared_values.h"
#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/files.h"
#include "engine/input.h"
#include "engine/preferences.h"

namespace fontanal::app {

namespace {

using Clock = std::chrono::steady_clock;
using engine::Vec2;
using engine::Vec3;
using C = shared::ControladorJuego;
namespace geo = geometry;

constexpr int kFirstLevel = 1, kLastLevel = 550;
constexpr double kStartSeconds = 20;     // (a) the level board stays incomplete this long
constexpr double kSolutionSeconds = 30;  // (b) the solution board completes within this
constexpr double kReplaySeconds = 30;    // (c) ... and the replayed board after its last move
// A replayed drag: pointer frames on the way, then still frames before letting go.
constexpr int kDragFrames = 12, kHoldFrames = 3;
// Frames for the view to finish a quarter turn (it eases in over about a second).
constexpr int kTurnFrames = 90;
constexpr int kSettleLimit = 600;  // frames a dropped piece may take to land
constexpr float kLanded = 0.01f;   // how close to its cell a landed piece must be

double since(Clock::time_point t0) { return std::chrono::duration<double>(Clock::now() - t0).count(); }

std::string fmt(double v, int digits = 2) {
  char b[32];
  std::snprintf(b, sizeof b, "%.*f", digits, v);
  return b;
}

std::string at(float x, float z) { return "(" + fmt(x, 0) + "," + fmt(z, 0) + ")"; }
std::string at(const Vec3& p) { return "(" + fmt(p.x, 1) + "," + fmt(p.y, 2) + "," + fmt(p.z, 1) + ")"; }

bool near(float a, float b, float tol = 0.5f) { return std::abs(a - b) < tol; }

}  // namespace

// ---------------------------------------------------------------- catalogue

std::optional<std::map<int, CatalogueEntry>> readCatalogue(const std::string& text, std::string& why) {
  CatalogueText parsed = parseCatalogue(text);
  if (!parsed.error.empty()) {
    why = parsed.error;
    return std::nullopt;
  }
  std::map<int, CatalogueEntry> out;
  for (CatalogueItem& item : parsed.items) {
    if (item.fault != CatalogueFault::None) {
      why = item.why;
      return std::nullopt;
    }
    out.emplace(item.entry.level, std::move(item.entry));
  }
  return out;
}

// ---------------------------------------------------------------- one level

std::string LevelProof::line() const {
  std::string s = "level " + std::to_string(level);
  if (ok)
    s += cSkipped ? " ok a b " : " ok a b c ";
  else
    s += " FAIL " + detail + " ";
  s += fmt(seconds) + "s";
  if (ok && cSkipped) s += " " + detail;
  return s;
}

LevelProver::LevelProver() : engine_(std::make_unique<engine::Engine>()) {
  Options o;
  o.headless = true;
  // Preferences in memory: nothing of a proof reaches the player's saves. A
  // player who has rated and turned the view sees neither the rate prompt
  // (which locks the pieces) nor the turn hint over the board.
  auto prefs = std::make_unique<engine::Preferences>();
  prefs->setInt("RateDone", 1);
  prefs->setInt("helpRotation", 1);
  setUpEngine(*engine_, o, std::move(prefs));
}

LevelProver::~LevelProver() {
  engine_.reset();
  resetSharedValues();
}

bool LevelProver::open(int level, bool solution, std::string& why) {
  // As a fresh `--headless --level N` process would find them.
  resetSharedValues();
  std::string scene;
  if (!openLevel(*engine_, level, solution, scene, why)) return false;
  if (!engine_->loadSceneNow(scene)) {
    why = "scene '" + scene + "' did not load";
    return false;
  }
  return true;
}

double LevelProver::runUntilComplete(double limit) {
  const double t0 = engine_->time().time;
  while (engine_->time().time - t0 + 1e-9 < limit) {
    if (!engine_->frame()) break;
    if (C::misionComplete) return engine_->time().time - t0;
  }
  return -1;
}

LevelProof LevelProver::prove(int level, const CatalogueEntry* entry) {
  LevelProof p;
  p.level = level;
  const auto t0 = Clock::now();
  engine::Engine& e = *engine_;
  std::vector<std::string> failures;
  if (!e.storage().hasResource("gm" + std::to_string(level)) ||
      !e.storage().hasResource("so" + std::to_string(level))) {
    p.detail = "no packaged files (gm" + std::to_string(level) + ", so" + std::to_string(level) + ")";
    p.seconds = since(t0);
    return p;
  }

  std::string why;
  auto t = Clock::now();
  if (!open(level, false, why)) {
    failures.push_back("(a) " + why);
  } else {
    e.frame();  // start steps: the board is built, the targets counted
    if (C::requiredFuentes <= 0)
      failures.push_back("(a) the level board has no water targets");
    else if (C::misionComplete || runUntilComplete(kStartSeconds - e.time().fixedDeltaTime) >= 0)
      failures.push_back("(a) the level board completes by itself");
  }
  p.a = since(t);

  t = Clock::now();
  if (!open(level, true, why))
    failures.push_back("(b) " + why);
  else if (runUntilComplete(kSolutionSeconds) < 0)
    failures.push_back("(b) the solution board is not complete after " + fmt(kSolutionSeconds, 0) + " s (" +
                       std::to_string(C::numFuentes) + " of " + std::to_string(C::requiredFuentes) + " targets)");
  p.b = since(t);

  t = Clock::now();
  if (!entry) {
    p.cSkipped = true;
    p.detail = "(c) skipped: no catalogue entry";
  } else if (entry->moves.empty()) {
    failures.push_back("(c) the catalogue lists no moves");
  } else if (entry->par >= 0 && entry->par != static_cast<int>(entry->moves.size())) {
    failures.push_back("(c) the catalogue's par " + std::to_string(entry->par) + " is not its " +
                       std::to_string(entry->moves.size()) + " moves");
  } else if (!open(level, false, why)) {
    failures.push_back("(c) " + why);
  } else if (std::string r = replay(*entry); !r.empty()) {
    failures.push_back("(c) " + r);
  }
  p.c = since(t);

  p.ok = failures.empty();
  if (!p.ok) {
    p.detail.clear();
    for (const std::string& f : failures) p.detail += (p.detail.empty() ? "" : "; ") + f;
  }
  p.seconds = since(t0);
  return p;
}

std::string LevelProver::replay(const CatalogueEntry& entry) {
  engine::Engine& e = *engine_;
  // Start steps, and a moment for the camera rig to settle as a player's
  // first look would.
  e.runFrames(10);
  for (std::size_t i = 0; i < entry.moves.size(); ++i) {
    if (C::misionComplete) return "the level completed before move " + std::to_string(i + 1);
    if (std::string r = drag(entry.moves[i]); !r.empty()) return "move " + std::to_string(i + 1) + " refused: " + r;
  }
  if (C::misionComplete) return "";
  if (runUntilComplete(kReplaySeconds) < 0)
    return "the level is not complete " + fmt(kReplaySeconds, 0) + " s after the last move (" +
           std::to_string(C::numFuentes) + " of " + std::to_string(C::requiredFuentes) + " targets)";
  return "";
}

std::string LevelProver::drag(const CatalogueMove& m) {
  engine::Engine& e = *engine_;
  auto* mover = e.findObjectOfType<MoveBloque>();
  engine::Camera* cam = e.mainCamera();
  if (!mover || !cam) return "the play scene has no drag controller or camera";

  // The stacks at both cells, as the board stands now.
  engine::GameObject* piece = nullptr;
  float toTop = -1e9f;
  for (engine::GameObject* g : e.findObjectsWithTag("Pieza")) {
    if (g->destroyRequested() || !g->activeInHierarchy()) continue;
    const Vec3 p = g->transform()->position();
    if (near(p.x, m.fromX) && near(p.z, m.fromZ) && (!piece || p.y > piece->transform()->position().y)) piece = g;
    if (near(p.x, m.toX) && near(p.z, m.toZ)) toTop = std::max(toTop, p.y);
  }
  if (!piece) return "no piece at " + at(m.fromX, m.fromZ);
  if (near(m.fromX, m.toX) && near(m.fromZ, m.toZ)) return "a move from " + at(m.fromX, m.fromZ) + " onto itself";
  const Vec3 start = piece->transform()->position();
  const bool empty = toTop < -1e8f;
  const Vec3 expected(m.toX, empty ? geo::rootY(0) : toTop + geo::kLevel, m.toZ);
  // Press on the top of the piece to lift, and aim the carry ray (which runs
  // through the pointer plus the controller's offset) at the top of the
  // target stack, or at the cell's surface when it is free. The centre of a
  // top comes first; where a taller stack in front hides it, another point
  // of the same top that the camera sees.
  const float top = empty ? geo::kCellSurfaceY : toTop + geo::kDropSurfaceAbove;
  const Vec3 pieceTop = start + Vec3(0, geo::kDropSurfaceAbove, 0);
  const Vec2 offset(mover->varx, mover->vary);
  const CarryProbe skipCarried{&e, piece->transform()};
  auto screen = [&](const Vec3& w, Vec2& s) {
    const Vec3 v = cam->worldToScreenPoint(w);
    s = Vec2(v.x, v.y);
    return v.z > 0 && s.x >= 0 && s.y >= 0 && s.x <= static_cast<float>(e.screenWidth()) &&
           s.y <= static_cast<float>(e.screenHeight());
  };
  auto pressesPiece = [&](const Vec2& s) {
    const engine::Ray r = cam->screenPointToRay(s);
    auto hit = e.raycast(r.origin, r.direction);
    return hit && hit->gameObject()->layer() == engine::layers::kBloque &&
           hit->gameObject()->transform()->parent() == piece->transform();
  };
  auto meetsTarget = [&](const Vec2& s) {
    const engine::Ray r = cam->screenPointToRay(s + offset);
    auto hit = skipCarried.ray(r.origin, r.direction, 1e9f);
    if (!hit || !hit->gameObject()->compareTag("Map")) return false;
    const Vec3 p = hit->gameObject()->transform()->position();
    return near(p.x, m.toX, 1) && near(p.z, m.toZ, 1);
  };
  static constexpr float kSpots[][2] = {{0, 0}, {0, 6}, {0, -6}, {-6, 0}, {6, 0}, {-6, 6}, {6, 6}, {-6, -6}, {6, -6}};
  Vec2 from, to;
  bool pressed = false, aimed = false;
  auto look = [&] {
    pressed = aimed = false;
    for (const auto& d : kSpots)
      if (!pressed && screen(pieceTop + Vec3(d[0], 0, d[1]), from)) pressed = pressesPiece(from);
    for (const auto& d : kSpots)
      if (!aimed && screen(Vec3(m.toX + d[0], top, m.toZ + d[1]), to)) {
        to -= offset;
        aimed = meetsTarget(to);
      }
  };
  look();
  // A piece or a cell hidden behind a taller stack: turn the view a quarter
  // at a time, as a player would, until both are in sight (four turns come
  // back to where the view started).
  for (int turn = 0; turn < 4 && !(pressed && aimed); ++turn) {
    engine::InputEvent key;
    key.type = engine::InputEvent::Type::KeyDown;
    key.key = engine::Key::Right;
    const std::uint64_t f = e.time().frameCount + 1;
    e.inputScript().add(f, key);
    key.type = engine::InputEvent::Type::KeyUp;
    e.inputScript().add(f + 1, key);
    e.runFrames(kTurnFrames);
    look();
  }
  if (!pressed) {
    if (!screen(pieceTop, from)) return "the piece at " + at(m.fromX, m.fromZ) + " is off screen";
    // Press anyway: the controller says what it makes of it.
  }
  if (!aimed) {
    if (!screen(Vec3(m.toX, top, m.toZ), to)) return "the target " + at(m.toX, m.toZ) + " is off screen";
    to -= offset;
  }

  auto event = [&](std::uint64_t f, engine::InputEvent::Type type, Vec2 p) {
    engine::InputEvent ev;
    ev.type = type;
    ev.position = p;
    e.inputScript().add(f, ev);
  };
  const std::uint64_t f0 = e.time().frameCount + 1;
  event(f0, engine::InputEvent::Type::PointerDown, from);
  for (int k = 1; k <= kDragFrames; ++k)
    event(f0 + k, engine::InputEvent::Type::PointerMove, from + (to - from) * (static_cast<float>(k) / kDragFrames));
  const std::uint64_t up = f0 + kDragFrames + kHoldFrames;
  event(up, engine::InputEvent::Type::PointerUp, to);

  e.frame();
  if (!MoveBloque::MoviendoBloque || mover->pieza() != piece)
    return "pressing at screen " + fmt(from.x, 0) + "," + fmt(from.y, 0) + " did not pick up the piece at " +
           at(m.fromX, m.fromZ);
  while (e.time().frameCount < up) e.frame();
  for (int i = 0; i < kSettleLimit && MoveBloque::MoviendoBloque; ++i) e.frame();
  if (MoveBloque::MoviendoBloque) return "the piece did not land within " + std::to_string(kSettleLimit) + " frames";
  const Vec3 landed = piece->transform()->position();
  if (glm::length(landed - expected) > kLanded)
    return "the piece from " + at(m.fromX, m.fromZ) + " landed at " + at(landed) + ", not on " + at(expected);
  return "";
}

// ---------------------------------------------------------------- the command

namespace {

struct CheckArgs {
  std::optional<int> from, to;
  bool all = false;
  int every = 1;
  int jobs = 0;
  std::string catalogue;
};

int usageError(std::ostream& err, const std::string& why) {
  err << "fontanal: " << why << "\n"
      << "usage: fontanal check-levels [--from A --to B] [--all] [--every K] [--jobs N] [--catalogue FILE]\n";
  return 2;
}

bool number(const std::string& s, int& v) {
  auto r = std::from_chars(s.data(), s.data() + s.size(), v);
  return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

// Worker side of the pool: reads level numbers, writes one result a line.
[[noreturn]] void worker(int tasks, int results, const std::map<int, CatalogueEntry>& catalogue) {
  int code = 0;
  {
    LevelProver prover;
    FILE* in = ::fdopen(tasks, "r");
    for (int level = 0; in && std::fscanf(in, "%d", &level) == 1 && level > 0;) {
      auto it = catalogue.find(level);
      const LevelProof p = prover.prove(level, it == catalogue.end() ? nullptr : &it->second);
      nlohmann::json j = {{"level", p.level}, {"ok", p.ok}, {"skip", p.cSkipped}, {"detail", p.detail},
                          {"s", p.seconds},   {"a", p.a},   {"b", p.b},           {"c", p.c}};
      const std::string line = j.dump() + "\n";
      if (::write(results, line.data(), line.size()) != static_cast<ssize_t>(line.size())) {
        code = 1;
        break;
      }
    }
  }
  // No exit handlers: they belong to the parent.
  ::_exit(code);
}

struct Worker {
  pid_t pid = -1;
  int tasks = -1, results = -1;
  int busy = 0;  // level in hand, 0 when idle
  std::string buffer;
};

bool spawn(Worker& w, const std::vector<Worker>& others, const std::map<int, CatalogueEntry>& catalogue,
           std::ostream& out, std::string& why) {
  int t[2], r[2];
  if (::pipe(t) != 0) {
    why = std::strerror(errno);
    return false;
  }
  if (::pipe(r) != 0) {
    why = std::strerror(errno);
    ::close(t[0]);
    ::close(t[1]);
    return false;
  }
  out.flush();
  std::fflush(nullptr);
  const pid_t pid = ::fork();
  if (pid < 0) {
    why = std::strerror(errno);
    for (int fd : {t[0], t[1], r[0], r[1]}) ::close(fd);
    return false;
  }
  if (pid == 0) {
    ::close(t[1]);
    ::close(r[0]);
    // The other workers' pipes are theirs and the parent's alone.
    for (const Worker& o : others)
      for (int fd : {o.tasks, o.results})
        if (fd >= 0) ::close(fd);
    worker(t[0], r[1], catalogue);
  }
  ::close(t[0]);
  ::close(r[1]);
  w = Worker{pid, t[1], r[0], 0, {}};
  return true;
}

bool send(Worker& w, int level) {
  const std::string s = std::to_string(level) + "\n";
  if (::write(w.tasks, s.data(), s.size()) != static_cast<ssize_t>(s.size())) return false;
  w.busy = level;
  return true;
}

void retire(Worker& w) {
  if (w.tasks >= 0) {
    // Say so, as well as closing: the end of the pipe alone is not news.
    const char stop[] = "0\n";
    [[maybe_unused]] const ssize_t n = ::write(w.tasks, stop, sizeof stop - 1);
    ::close(w.tasks);
  }
  if (w.results >= 0) ::close(w.results);
  w.tasks = w.results = -1;
}

std::string exitReason(pid_t pid) {
  int status = 0;
  if (::waitpid(pid, &status, 0) < 0) return "lost";
  if (WIFSIGNALED(status)) return "crashed (signal " + std::to_string(WTERMSIG(status)) + ")";
  if (WIFEXITED(status)) return "exited with " + std::to_string(WEXITSTATUS(status));
  return "stopped";
}

LevelProof fromJson(const nlohmann::json& j) {
  LevelProof p;
  p.level = j.value("level", 0);
  p.ok = j.value("ok", false);
  p.cSkipped = j.value("skip", false);
  p.detail = j.value("detail", std::string());
  p.seconds = j.value("s", 0.0);
  p.a = j.value("a", 0.0);
  p.b = j.value("b", 0.0);
  p.c = j.value("c", 0.0);
  return p;
}

// Proves the levels in child processes of this one, `jobs` at a time, each
// with its own engine: the game's shared values are process-wide, so two
// engines cannot share a process. `done` receives every proof as it comes.
bool provePool(const std::vector<int>& levels, int jobs, const std::map<int, CatalogueEntry>& catalogue,
               const std::function<void(const LevelProof&)>& done, std::ostream& out, std::string& why) {
  std::deque<int> queue(levels.begin(), levels.end());
  std::vector<Worker> workers;
  // A worker that died must not take the parent with it on the next write.
  struct IgnorePipe {
    void (*old)(int) = std::signal(SIGPIPE, SIG_IGN);
    ~IgnorePipe() { std::signal(SIGPIPE, old); }
  } ignorePipe;
  auto feed = [&](Worker& w) {
    while (!queue.empty()) {
      const int level = queue.front();
      queue.pop_front();
      if (send(w, level)) return;
      LevelProof p;
      p.level = level;
      p.detail = "the prover could not be reached";
      done(p);
    }
    retire(w);
  };
  const int n = std::max(1, std::min<int>(jobs, static_cast<int>(levels.size())));
  for (int i = 0; i < n; ++i) {
    Worker w;
    if (!spawn(w, workers, catalogue, out, why)) break;
    workers.push_back(w);
    feed(workers.back());
  }
  if (workers.empty()) return false;

  for (;;) {
    std::vector<pollfd> fds;
    std::vector<Worker*> who;
    for (Worker& w : workers)
      if (w.results >= 0) {
        fds.push_back({w.results, POLLIN, 0});
        who.push_back(&w);
      }
    if (fds.empty()) break;
    if (::poll(fds.data(), fds.size(), -1) < 0) {
      if (errno == EINTR) continue;
      why = std::strerror(errno);
      return false;
    }
    for (std::size_t i = 0; i < fds.size(); ++i) {
      if (!(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
      Worker& w = *who[i];
      char buf[4096];
      const ssize_t got = ::read(w.results, buf, sizeof buf);
      if (got > 0) {
        w.buffer.append(buf, static_cast<std::size_t>(got));
        for (std::size_t nl; (nl = w.buffer.find('\n')) != std::string::npos;) {
          const auto j = nlohmann::json::parse(w.buffer.substr(0, nl), nullptr, false);
          w.buffer.erase(0, nl + 1);
          if (j.is_discarded()) continue;
          w.busy = 0;
          done(fromJson(j));
          feed(w);
        }
        continue;
      }
      if (got < 0 && errno == EINTR) continue;
      // The worker is gone: its level in hand failed; a new worker takes the rest.
      const int lost = w.busy;
      retire(w);
      const std::string reason = exitReason(w.pid);
      w.pid = -1;
      if (lost) {
        LevelProof p;
        p.level = lost;
        p.detail = "the prover " + reason;
        done(p);
        Worker fresh;
        if (!queue.empty() && spawn(fresh, workers, catalogue, out, why)) {
          w = fresh;
          feed(w);
        }
      }
    }
  }
  for (Worker& w : workers)
    if (w.pid > 0) exitReason(w.pid);
  // Levels no worker could take.
  for (int level : queue) {
    LevelProof p;
    p.level = level;
    p.detail = "no prover was left to take it";
    done(p);
  }
  return true;
}

}  // namespace

int checkLevels(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  CheckArgs a;
  for (std::size_t i = 1; i < args.size(); ++i) {
    const std::string& k = args[i];
    auto value = [&](int& v, int lo, int hi) {
      if (i + 1 >= args.size() || !number(args[i + 1], v) || v < lo || v > hi) return false;
      ++i;
      return true;
    };
    int v = 0;
    if (k == "--all") {
      a.all = true;
    } else if (k == "--from" || k == "--to") {
      if (!value(v, kFirstLevel, kLastLevel))
        return usageError(
            err, k + " needs a level number " + std::to_string(kFirstLevel) + ".." + std::to_string(kLastLevel));
      (k == "--from" ? a.from : a.to) = v;
    } else if (k == "--every") {
      if (!value(v, 1, 1000)) return usageError(err, "--every needs a whole number 1..1000");
      a.every = v;
    } else if (k == "--jobs") {
      if (!value(v, 1, 256)) return usageError(err, "--jobs needs a whole number 1..256");
      a.jobs = v;
    } else if (k == "--catalogue") {
      if (i + 1 >= args.size()) return usageError(err, "--catalogue needs a file");
      a.catalogue = args[++i];
    } else {
      return usageError(err, "unknown check-levels option '" + k + "'");
    }
  }
  if (a.from && a.to && *a.from > *a.to) return usageError(err, "--from comes after --to");
  if (a.jobs == 0) a.jobs = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));

  // The catalogue: the named file, else the packaged one when there is one.
  engine::Storage storage;
  storage.setResourceRoots(engine::Storage::defaultResourceRoots());
  std::map<int, CatalogueEntry> catalogue;
  std::optional<std::string> text;
  std::string source = a.catalogue;
  if (!a.catalogue.empty()) {
    text = engine::files::readText(a.catalogue);
    if (!text) {
      err << "fontanal: cannot read catalogue '" << a.catalogue << "'\n";
      return 2;
    }
  } else if (auto bytes = storage.loadResource("catalogue")) {
    text = std::string(bytes->begin(), bytes->end());
    source = "the packaged catalogue";
  }
  if (text) {
    std::string why;
    auto c = readCatalogue(*text, why);
    if (!c) {
      err << "fontanal: " << source << ": " << why << "\n";
      return 2;
    }
    catalogue = std::move(*c);
  }

  // Which levels: a range or --all takes every level in it, and one without
  // packaged files fails; otherwise the levels that exist (the catalogue's,
  // else those packaged).
  std::vector<int> levels;
  if (a.all || a.from || a.to) {
    for (int n = a.from.value_or(kFirstLevel); n <= a.to.value_or(kLastLevel); ++n) levels.push_back(n);
  } else if (!catalogue.empty()) {
    for (const auto& [n, entry] : catalogue)
      if (n >= kFirstLevel && n <= kLastLevel) levels.push_back(n);
  } else {
    for (int n = kFirstLevel; n <= kLastLevel; ++n)
      if (storage.hasResource("gm" + std::to_string(n)) || storage.hasResource("so" + std::to_string(n)))
        levels.push_back(n);
  }
  if (a.every > 1) {
    std::vector<int> sample;
    for (std::size_t i = 0; i < levels.size(); i += static_cast<std::size_t>(a.every)) sample.push_back(levels[i]);
    levels = std::move(sample);
  }
  if (levels.empty()) {
    err << "fontanal: no levels to check\n";
    return 1;
  }

  const auto t0 = Clock::now();
  std::map<int, LevelProof> proofs;
  std::size_t printed = 0;
  // Lines come out in level order whatever order the workers finish in.
  auto done = [&](const LevelProof& p) {
    proofs[p.level] = p;
    while (printed < levels.size() && proofs.count(levels[printed])) {
      out << proofs[levels[printed]].line() << "\n";
      ++printed;
    }
    out.flush();
  };
  const int jobs = std::min<int>(a.jobs, static_cast<int>(levels.size()));
  if (jobs <= 1) {
    LevelProver prover;
    for (int n : levels) {
      auto it = catalogue.find(n);
      done(prover.prove(n, it == catalogue.end() ? nullptr : &it->second));
    }
  } else {
    std::string why;
    if (!provePool(levels, jobs, catalogue, done, out, why)) {
      err << "fontanal: cannot start the provers: " << why << "\n";
      return 1;
    }
  }
  const double wall = since(t0);

  int ok = 0, failed = 0, skipped = 0;
  double sum = 0, sa = 0, sb = 0, sc = 0, slowest = -1;
  int slowLevel = 0;
  for (int n : levels) {
    const LevelProof& p = proofs[n];
    (p.ok ? ok : failed)++;
    if (p.ok && p.cSkipped) ++skipped;
    sum += p.seconds;
    sa += p.a;
    sb += p.b;
    sc += p.c;
    if (p.seconds > slowest) {
      slowest = p.seconds;
      slowLevel = n;
    }
  }
  const double k = static_cast<double>(levels.size());
  out << "checked " << levels.size() << " levels with " << jobs << (jobs == 1 ? " job" : " jobs") << " in " << fmt(wall)
      << " s: " << ok << " ok, " << failed << " failed, (c) skipped on " << skipped << "\n"
      << "per level " << fmt(sum / k, 3) << " s (a " << fmt(sa / k, 3) << ", b " << fmt(sb / k, 3) << ", c "
      << fmt(sc / k, 3) << "), slowest level " << slowLevel << " " << fmt(slowest, 3) << " s\n";
  return failed ? 1 : 0;
}

}  // namespace fontanal::app
