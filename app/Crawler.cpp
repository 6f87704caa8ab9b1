#include "app/Crawler.h"

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <map>
#include <sstream>

#include "platform/ui/LayoutCheck.h"
#include "platform/Engine.h"
#include "platform/Input.h"

namespace sph_app {

namespace {

// ---- the lines a worker process sends back ----
// Fields are split by tabs, list items by the record separator; paths and
// labels hold neither.
constexpr char SEP = '\x1e';

std::string JoinList(const std::vector<std::string>& items) {
  std::string out;
  for (size_t i = 0; i < items.size(); ++i) out += (i ? std::string(1, SEP) : "") + items[i];
  return out;
}

std::vector<std::string> SplitBy(const std::string& s, char by) {
  std::vector<std::string> out;
  if (s.empty()) return out;
  size_t from = 0;
  for (;;) {
    const size_t at = s.find(by, from);
    out.push_back(s.substr(from, at == std::string::npos ? std::string::npos : at - from));
    if (at == std::string::npos) break;
    from = at + 1;
  }
  return out;
}

std::string EncodeScreen(const CrawlScreen& s) {
  return s.scene + "\t" + JoinList(s.pages) + "\t" + JoinList(s.panels) + "\t" + s.ad + "\t" + (s.quit ? "1" : "0") +
         "\t" + JoinList(s.controls);
}

CrawlScreen DecodeScreen(const std::vector<std::string>& f, size_t at) {
  CrawlScreen s;
  if (f.size() < at + 6) return s;
  s.scene = f[at];
  s.pages = SplitBy(f[at + 1], SEP);
  s.panels = SplitBy(f[at + 2], SEP);
  s.ad = f[at + 3];
  s.quit = f[at + 4] == "1";
  s.controls = SplitBy(f[at + 5], SEP);
  return s;
}

// Writes all of `text` to a pipe.
void WriteAll(int fd, const std::string& text) {
  size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n <= 0) return;
    done += static_cast<size_t>(n);
  }
}

std::string ReadAll(int fd) {
  std::string out;
  char buf[65536];
  for (;;) {
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n <= 0) break;
    out.append(buf, static_cast<size_t>(n));
  }
  return out;
}

// The error line for a worker that did not end normally; empty when it did.
std::string DiedLine(int status) {
  if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return "";
  return "error\ta crawl process died (" +
         (WIFSIGNALED(status) ? "signal " + std::to_string(WTERMSIG(status)) : "exit " + std::to_string(WEXITSTATUS(status))) +
         ")\n";
}

// Runs `body` in a forked child whose output comes back through a pipe; the
// child ends without running any destructor of the parent's objects.
template <class F>
std::string InChild(F body) {
  int fds[2];
  if (::pipe(fds) != 0) return "error\tcannot open a pipe\n";
  std::fflush(nullptr);
  const pid_t pid = ::fork();
  if (pid < 0) {
    ::close(fds[0]);
    ::close(fds[1]);
    return "error\tcannot fork\n";
  }
  if (pid == 0) {
    ::close(fds[0]);
    WriteAll(fds[1], body());
    ::close(fds[1]);
    std::fflush(nullptr);
    ::_exit(0);
  }
  ::close(fds[1]);
  std::string out = ReadAll(fds[0]);
  ::close(fds[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  return out + DiedLine(status);
}

// ---- what a worker does in its game ----

constexpr std::string_view THEN_WAIT = " then wait";
// A tap that leaves the screen looking the same is tried up to this many
// times in a row (pages of a guide, steps of a wizard).
constexpr int MAX_TAPS_IN_A_ROW = 6;

bool EndsWith(const std::string& s, std::string_view end) {
  return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}
class Explorer {
 public:
  Explorer(CrawlProbe& probe, const CrawlOptions& o)
      : probe_(probe), o_(o),
        stable_(std::max(1, Frames(o.stableSeconds))),
        tapFrames_(std::max(2, Frames(o.tapSeconds))),
        idleFrames_(std::max(1, Frames(o.idleSeconds))) {}

  int Frames(double seconds) const { return static_cast<int>(std::lround(seconds / o_.dt)); }
  int TapFrames() const { return tapFrames_; }

  // Frames until the screen (with its controls: a button that shows a moment
  // after its page is part of the screen it settles on) stays the same for
  // the stable time, counting `ran` frames already run; returns the total. `each` sees
  // every frame's count after it ran.
  int Settle(int ran, int limit, const std::function<void(int)>& each = {}) {
    std::string state = probe_.Screen().Key();
    int same = 0;
    while (ran < limit && same < stable_ && !probe_.Quit()) {
      probe_.Frame(o_.dt);
      ++ran;
      if (each) each(ran);
      std::string now = probe_.Screen().Key();
      if (now == state) {
        ++same;
      } else {
        state = std::move(now);
        same = 0;
      }
    }
    return ran;
  }

  // Leaves the screen alone until it changes (for at most `limit` frames,
  // default the idle time), then lets it settle. False when it never changes.
  bool Wait(int& frames, int limit = 0) {
    const std::string key = probe_.Screen().Key();
    frames = 0;
    if (limit <= 0) limit = idleFrames_;
    while (frames < limit && probe_.Screen().Key() == key) {
      probe_.Frame(o_.dt);
      ++frames;
    }
    if (probe_.Screen().Key() == key) return false;
    frames = Settle(frames, frames + tapFrames_);
    return true;
  }

  // Runs one action of a path; false with `error` when it cannot be done.
  bool Perform(const std::string& action, int& frames, std::string& error) {
    frames = 0;
    if (action == "wait") {
      if (!Wait(frames)) error = "the screen no longer changes by itself";
      return error.empty();
    }
    if (action == "back") {
      in->Back();
      probe_.Frame(o_.dt);
      frames = Settle(1, tapFrames_);
      return true;
    }
    // "tap ID", "tap ID then wait" (the tap, then the wait for what it
    // started) or "tap ID (N times)" (the tap, the wait that led nowhere,
    // then N - 1 taps more: the Next of a guide's pages).
    std::string id = action.substr(4);
    int times = 1;
    const bool thenWait = EndsWith(id, THEN_WAIT);
    if (thenWait) id.resize(id.size() - THEN_WAIT.size());
    if (const size_t open = id.rfind(" ("); open != std::string::npos && EndsWith(id, " times)")) {
      times = std::atoi(id.c_str() + open + 2);
      id.resize(open);
    }
    if (!TapOnce(id, frames)) {
      error = "no tappable control " + id;
      return false;
    }
    if (!thenWait && times == 1) return true;
    int more = 0;
    const bool moved = Wait(more, tapFrames_);
    frames += more;
    if (thenWait != moved) {
      error = thenWait ? "the screen no longer changes after the tap" : "the screen now changes after the first tap";
      return false;
    }
    for (int k = 2; k <= times; ++k) {
      if (!TapOnce(id, more)) {
        error = "no tappable control " + id + " for tap " + std::to_string(k);
        return false;
      }
      frames += more;
    }
    return true;
  }

  // Taps the control `id` of this screen and lets the game settle.
  bool TapOnce(const std::string& id, int& frames) {
    for (const CrawlControl& c : probe_.Controls())
      if (c.id == id) {
        probe_.Tap(c, o_.dt);
        frames = Settle(2, tapFrames_);
        return true;
      }
    return false;
  }

  sph::ScriptedInput* in = nullptr;

 private:
  CrawlProbe& probe_;
  const CrawlOptions& o_;
  int stable_, tapFrames_, idleFrames_;
};

std::string SeenLines(const CrawlProbe& probe) {
  std::string out;
  for (const std::string& p : probe.SeenPages()) out += "seen\t" + p + "\n";
  return out;
}

// Explores the screen at the end of `path`: the whole output of a worker.
std::string ExploreScreen(const CrawlStartFn& start, const CrawlOptions& o, const std::vector<std::string>& path,
                          const std::string& expectedKey) {
  CrawlGame game;
  std::string error;
  if (!start(game, error) || !game.engine) {
    std::replace(error.begin(), error.end(), '\n', ' ');
    std::replace(error.begin(), error.end(), '\t', ' ');
    return "error\tthe start state failed: " + error + "\n";
  }
  if (!game.input) game.input = std::make_shared<sph::ScriptedInput>();
  // A finger still down from the start (a script's drag) lifts first.
  if (game.engine->InputFrame().pointerHeld) {
    game.engine->SetInputSource(game.input);
    game.input->Release();
    game.engine->Frame(o.dt);
  }
  CrawlProbe probe(*game.engine, game.input);
  Explorer ex(probe, o);
  ex.in = game.input.get();
  std::ostringstream out;
  // The start state settles like any screen: its buttons may come later.
  ex.Settle(0, ex.TapFrames());
  for (size_t i = 0; i < path.size(); ++i) {
    int frames = 0;
    if (!ex.Perform(path[i], frames, error)) {
      out << "error\treplaying step " << i + 1 << " (" << path[i] << "): " << error << "\n";
      return out.str();
    }
  }
  const CrawlScreen here = probe.Screen();
  if (!expectedKey.empty() && here.Key() != expectedKey) {
    out << "error\tthe replay reached " << here.Label() << " instead of the screen it found before\n";
    return out.str();
  }
  out << "screen\t" << EncodeScreen(here) << "\n";
  for (const sph::LayoutProblem& p : sph::LayoutCheck::Run(*game.engine)) out << "layout\t" << p.ToString() << "\n";
  for (const std::string& p : probe.BuiltPages()) out << "page\t" << p << "\n";
  out << SeenLines(probe);
  if (here.quit) return out.str();
  const std::vector<CrawlControl> controls = probe.Controls();

  // The baseline: the game left alone, its fingerprint after every frame.
  // It is also the "wait" action.
  std::vector<uint64_t> baseline;
  {
    const std::string text = InChild([&] {
      std::string r;
      for (int i = 0; i < ex.TapFrames(); ++i) {
        probe.Frame(o.dt);
        r += std::to_string(probe.Fingerprint()) + " ";
      }
      return r + "\n";
    });
    std::istringstream in(text.substr(0, text.find('\n')));
    uint64_t fp = 0;
    while (in >> fp) baseline.push_back(fp);
    out << text.substr(text.find('\n') + 1);
  }
  out << InChild([&] {
    int frames = 0;
    std::string r;
    if (ex.Wait(frames))
      r = "edge\twait\t" + std::to_string(frames * o.dt) + "\t0\t" + EncodeScreen(probe.Screen()) + "\n";
    return r + SeenLines(probe);
  });
  out << InChild([&] {
    int frames = 0;
    std::string why;
    ex.Perform("back", frames, why);
    const CrawlScreen to = probe.Screen();
    std::string r;
    if (to.Key() != here.Key()) r = "edge\tback\t" + std::to_string(frames * o.dt) + "\t0\t" + EncodeScreen(to) + "\n";
    return r + SeenLines(probe);
  });
  for (const CrawlControl& c : controls) {
    out << InChild([&] {
      probe.Tap(c, o.dt);
      // Same as the baseline frame by frame while settling: nothing observable.
      bool same = baseline.size() >= 2 && probe.Fingerprint() == baseline[1];
      const int frames = ex.Settle(2, ex.TapFrames(), [&](int ran) {
        if (same && (static_cast<size_t>(ran) > baseline.size() || probe.Fingerprint() != baseline[ran - 1]))
          same = false;
      });
      const CrawlScreen to = probe.Screen();
      const bool dead = same && to.Key() == here.Key();
      std::string r = "edge\ttap " + c.id + "\t" + std::to_string(frames * o.dt) + "\t" + (dead ? "1" : "0") + "\t" +
                      EncodeScreen(to) + "\n";
      // A tap that looks like it changed nothing on the screen may have
      // started something that changes it later (a loading step, a time-out):
      // left alone, where does it lead?
      int more = 0;
      if (!dead && to.Key() == here.Key()) {
        if (ex.Wait(more, ex.TapFrames())) {
          r += "edge\ttap " + c.id + std::string(THEN_WAIT) + "\t" + std::to_string((frames + more) * o.dt) + "\t0\t" +
               EncodeScreen(probe.Screen()) + "\n";
        } else {
          // Nothing came of it; tap again, as a player would at a Next.
          int total = frames + more;
          for (int k = 2; k <= MAX_TAPS_IN_A_ROW && ex.TapOnce(c.id, more); ++k) {
            total += more;
            const CrawlScreen now = probe.Screen();
            if (now.Key() == here.Key()) continue;
            r += "edge\ttap " + c.id + " (" + std::to_string(k) + " times)\t" + std::to_string(total * o.dt) +
                 "\t0\t" + EncodeScreen(now) + "\n";
            break;
          }
        }
      }
      return r + SeenLines(probe);
    });
  }
  return out.str();
}

struct Pending {
  int node = 0;
  pid_t pid = 0;
  int fd = -1;
  std::string text;
};

// Starts a worker for `node`; its output arrives on the returned fd.
Pending Launch(int node, const CrawlStartFn& start, const CrawlOptions& o, const CrawlNode& n) {
  Pending p;
  p.node = node;
  int fds[2];
  if (::pipe(fds) != 0) return p;
  std::fflush(nullptr);
  p.pid = ::fork();
  if (p.pid == 0) {
    ::close(fds[0]);
    WriteAll(fds[1], ExploreScreen(start, o, n.path, node == 0 ? "" : n.screen.Key()));
    ::close(fds[1]);
    std::fflush(nullptr);
    ::_exit(0);
  }
  ::close(fds[1]);
  p.fd = fds[0];
  if (p.pid < 0) {
    ::close(p.fd);
    p.fd = -1;
  }
  return p;
}

}  // namespace

CrawlResult Crawl(const std::string& name, const CrawlStartFn& start, const CrawlOptions& o) {
  CrawlResult r;
  r.start = name;
  std::map<std::string, int> byKey;
  std::deque<int> queue;
  r.screens.push_back({});
  queue.push_back(0);
  std::vector<Pending> running;
  const int jobs = std::max(1, o.jobs);

  // Takes in one screen's results. They are taken in the order the screens
  // were queued, whichever worker ends first, so the graph (its numbering,
  // which screen the caps leave out) is the same on every run.
  auto absorb = [&](const int from, const std::string& text) {
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
      const std::vector<std::string> f = SplitBy(line, '\t');
      if (f.empty()) continue;
      if (f[0] == "error") {
        CrawlNode& n = r.screens[static_cast<size_t>(from)];
        std::string where;
        for (const std::string& a : n.path) where += (where.empty() ? "after " : "; ") + a;
        r.errors.push_back(name + ": " + (where.empty() ? "" : where + ": ") + (f.size() > 1 ? f[1] : ""));
      } else if (f[0] == "screen") {
        CrawlNode& n = r.screens[static_cast<size_t>(from)];
        n.screen = DecodeScreen(f, 1);
        n.explored = true;
        if (from == 0) byKey[n.screen.Key()] = 0;
      } else if (f[0] == "layout" && f.size() > 1) {
        r.screens[static_cast<size_t>(from)].layout.push_back(f[1]);
      } else if (f[0] == "page" && f.size() > 1) {
        r.builtPages.insert(f[1]);
      } else if (f[0] == "seen" && f.size() > 1) {
        r.seenPages.insert(f[1]);
      } else if (f[0] == "edge" && f.size() >= 9) {
        CrawlEdge e;
        e.from = from;
        e.action = f[1];
        e.seconds = std::atof(f[2].c_str());
        e.dead = f[3] == "1";
        const CrawlScreen to = DecodeScreen(f, 4);
        const std::string key = to.Key();
        auto it = byKey.find(key);
        if (it == byKey.end()) {
          CrawlNode n;
          n.screen = to;
          n.path = r.screens[static_cast<size_t>(from)].path;
          n.path.push_back(e.action);
          n.pathSeconds = r.screens[static_cast<size_t>(from)].pathSeconds;
          n.pathSeconds.push_back(e.seconds);
          const int index = static_cast<int>(r.screens.size());
          it = byKey.emplace(key, index).first;
          const bool room = static_cast<int>(n.path.size()) <= o.maxDepth && index < o.maxScreens;
          if (!room && !to.quit) r.capped = true;
          r.screens.push_back(std::move(n));
          if (room && !to.quit) queue.push_back(index);
        }
        e.to = it->second;
        r.edges.push_back(e);
      }
    }
  };

  std::deque<int> launched;      // screens in the order their workers started
  std::map<int, std::string> done;  // the output of workers that ended, by screen
  auto absorbInOrder = [&] {
    while (!launched.empty() && done.count(launched.front())) {
      absorb(launched.front(), done[launched.front()]);
      done.erase(launched.front());
      launched.pop_front();
    }
  };
  while (!queue.empty() || !running.empty()) {
    while (!queue.empty() && static_cast<int>(running.size()) < jobs) {
      const int node = queue.front();
      queue.pop_front();
      Pending p = Launch(node, start, o, r.screens[static_cast<size_t>(node)]);
      if (p.fd < 0) {
        r.errors.push_back(name + ": cannot start a crawl process");
        continue;
      }
      launched.push_back(node);
      running.push_back(std::move(p));
    }
    if (running.empty()) break;
    std::vector<pollfd> fds;
    for (const Pending& p : running) fds.push_back({p.fd, POLLIN, 0});
    if (::poll(fds.data(), fds.size(), -1) < 0) continue;
    for (size_t i = running.size(); i-- > 0;) {
      if (!(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
      char buf[65536];
      const ssize_t n = ::read(running[i].fd, buf, sizeof buf);
      if (n > 0) {
        running[i].text.append(buf, static_cast<size_t>(n));
        continue;
      }
      Pending& p = running[i];
      int status = 0;
      ::waitpid(p.pid, &status, 0);
      ::close(p.fd);
      done[p.node] = p.text + DiedLine(status);
      running.erase(running.begin() + static_cast<long>(i));
    }
    absorbInOrder();
  }
  return r;
}

std::vector<int> CrawlResult::DeadEnds() const {
  std::vector<int> out;
  for (size_t i = 0; i < screens.size(); ++i) {
    if (!screens[i].explored || screens[i].screen.quit) continue;
    bool leaves = false;
    for (const CrawlEdge& e : edges)
      if (e.from == static_cast<int>(i) && e.to != e.from) leaves = true;
    if (!leaves) out.push_back(static_cast<int>(i));
  }
  return out;
}

std::vector<const CrawlEdge*> CrawlResult::DeadControls() const {
  std::vector<const CrawlEdge*> out;
  for (const CrawlEdge& e : edges)
    if (e.dead) out.push_back(&e);
  return out;
}

std::vector<std::string> CrawlResult::UnreachedPages() const {
  std::vector<std::string> out;
  for (const std::string& p : builtPages)
    if (!seenPages.count(p)) out.push_back(p);
  return out;
}

int CrawlResult::OutEdges() const {
  int n = 0;
  for (const CrawlEdge& e : edges)
    if (e.to != e.from) ++n;
  return n;
}

}  // namespace sph_app
