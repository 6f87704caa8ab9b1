/*
 * Plays game flows over and over with one fault put in at a chosen frame, and prints a table of
 * which flow and fault pairs hold up. ParseSweepOptions checks the flow and fault names against
 * the tables that RunSweep and Play then look up. RunSweep first plays each flow without a fault,
 * because the length of that run decides which frames get one, then plays the faulted runs.
 * PlayAll spreads both rounds over threads, and Play starts the game's own binary for a run and
 * stores the verdict in its Run. Scripts of failing cells are copied out before the working
 * directory is deleted.
 */
#include "app/FaultSweep.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <mutex>
#include <sstream>
#include <thread>

#include "app/FaultSweepFlows.h"

namespace sph_app {

namespace {

namespace fs = std::filesystem;

// Frames past the end of the flow's run without a fault that still get a
// fault (it then meets the player going on).
constexpr int TAIL_FRAMES = 180;

// One planned run and, once Play has filled it in, its outcome. The name also names the run's data
// directory and script under runs/, so two runs played at once must not share it.
struct Run {
  std::string flow, fault;
  int frame = 0;
  std::string name;  // FLOW-FAULT-FRAME, or FLOW-none
  int code = -1;     // 0 pass, 1 fail, 2 not played
  std::string line;  // its "sweep-run …" line, or what went wrong
  int frames = 0;    // with a pass: frames from the start tap to the end
};

// Empty items are dropped: "a,,b" gives two names and "," gives none, which RunSweep takes as all
// of them.
std::vector<std::string> SplitCommas(const std::string& text) {
  std::vector<std::string> out;
  std::stringstream s(text);
  for (std::string item; std::getline(s, item, ',');)
    if (!item.empty()) out.push_back(item);
  return out;
}

// Single-quotes a word for the shell. A quote inside closes the string, adds an escaped quote and
// opens it again: it's becomes 'it'\''s'.
std::string Quote(const std::string& s) {
  std::string out = "'";
  for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

// Plays one run in a process of its own.
void Play(Run& run, const std::string& binary, const fs::path& out) {
  // The lookup is dereferenced unchecked, so run.flow must name an entry of the flow table.
  const SweepFlow& flow = *FindSweepFlow(run.flow);
  const fs::path data = out / "runs" / run.name;
  std::error_code ec;
  fs::remove_all(data, ec);
  fs::create_directories(data, ec);
  // The script lies beside the data directory, not in it, so that it outlives the removal of the
  // data below.
  const fs::path script = out / "runs" / (run.name + ".scn");
  const std::string caseId = run.flow + "/" + run.fault + (run.fault == "none" ? "" : "/" + std::to_string(run.frame));
  // The flow's args go in unquoted so that the shell splits them into separate arguments. With
  // 2>&1 the error output is captured too and can be quoted when no verdict comes.
  const std::string cmd = Quote(binary) + " --headless --quiet --seed 7 --data-dir " + Quote(data.string()) + " " +
                          flow.args + " --sweep-case " + caseId + " --sweep-script " + Quote(script.string()) +
                          " 2>&1";
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) {
    run.code = 2;
    run.line = "could not start " + binary;
    return;
  }
  std::string output;
  char buf[4096];
  while (size_t n = fread(buf, 1, sizeof buf, p)) output.append(buf, n);
  const int status = pclose(p);
  // The last "sweep-run " counts, and the 10 skipped characters are that marker's length. If no
  // newline follows, the length wraps to a huge number and substr takes the rest of the output.
  const size_t at = output.rfind("sweep-run ");
  run.line = at == std::string::npos ? output : output.substr(at + 10, output.find('\n', at) - at - 10);
  if (at == std::string::npos || status == -1) {
    run.code = 2;
    run.line = "the run gave no verdict (exit " + std::to_string(status) + "): " + output.substr(0, 400);
  } else if (run.line.rfind("PASS", 0) == 0) {
    run.code = 0;
    const size_t f = run.line.find("frames ");
    if (f != std::string::npos) run.frames = std::stoi(run.line.substr(f + 7));
  } else {
    // A verdict that is neither PASS nor FAIL counts as not played. The exit status has no say
    // once a verdict line was found, unless pclose itself failed.
    run.code = run.line.rfind("FAIL", 0) == 0 ? 1 : 2;
  }
  fs::remove_all(data, ec);
  // Only a pass deletes the script; RunSweep copies it from here for the runs that did not pass.
  if (run.code == 0) fs::remove(script, ec);
}

// Each worker draws the next index from the shared counter, so no two threads touch the same Run
// and no lock is needed. The vector must not grow or shrink until the joins are done.
void PlayAll(std::vector<Run>& runs, const std::string& binary, const fs::path& out, int jobs) {
  std::atomic<size_t> next{0};
  std::vector<std::thread> workers;
  for (int j = 0; j < jobs; ++j)
    workers.emplace_back([&] {
      for (size_t i; (i = next++) < runs.size();) Play(runs[i], binary, out);
    });
  for (std::thread& w : workers) w.join();
}

// Longer text is not cut; it only pushes the rest of its row to the right.
std::string Pad(std::string s, size_t width) {
  if (s.size() < width) s.append(width - s.size(), ' ');
  return s;
}

}  // namespace

// Compares whole arguments, so the --sweep-case and --sweep-script that Play passes do not count
// as --sweep.
bool WantsSweep(int argc, const char* const* argv) {
  for (int i = 1; i < argc; ++i)
    if (std::string(argv[i]) == "--sweep") return true;
  return false;
}

std::string SweepUsage() {
  std::string flows, faults;
  for (const SweepFlow& f : SweepFlows()) flows += (flows.empty() ? "" : ",") + f.name;
  for (const SweepFault& f : SweepFaults()) faults += (faults.empty() ? "" : ",") + f.name;
  return "usage: sphaera --sweep [--every K] [--flows LIST] [--faults LIST] [--jobs N] [--out DIR]\n"
         "  --every K     inject the fault at every K-th frame of each flow (default 1: every frame)\n"
         "  --flows LIST  comma-separated, of " + flows + "\n"
         "  --faults LIST comma-separated, of " + faults + "\n"
         "  --jobs N      runs played at once (default: one per core)\n"
         "  --out DIR     where failing runs' scripts are written (default sweep-out)\n";
}

bool ParseSweepOptions(int argc, const char* const* argv, SweepOptions& out, std::string& error) {
  out = {};
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--sweep") continue;
    if (i + 1 >= argc) {
      error = a.rfind("--", 0) == 0 ? a + " needs a value" : "unknown argument '" + a + "'";
      return false;
    }
    const std::string v = argv[++i];
    auto number = [&](int& into) {
      // At most six digits pass, so std::stoi cannot overflow; the smallest value is 1, which the
      // frame loop in RunSweep needs to move forward.
      if (v.empty() || v.size() > 6 || v.find_first_not_of("0123456789") != std::string::npos || std::stoi(v) < 1) {
        error = a + " needs a whole number of 1 or more, found '" + v + "'";
        return false;
      }
      into = std::stoi(v);
      return true;
    };
    if (a == "--every") {
      if (!number(out.every)) return false;
    } else if (a == "--jobs") {
      if (!number(out.jobs)) return false;
    } else if (a == "--out") {
      out.out = v;
    } else if (a == "--flows" || a == "--faults") {
      std::vector<std::string>& list = a == "--flows" ? out.flows : out.faults;
      list = SplitCommas(v);
      for (const std::string& name : list)
        if (a == "--flows" ? !FindSweepFlow(name) : !FindSweepFault(name)) {
          error = a + ": no such " + (a == "--flows" ? "flow" : "fault") + " '" + name + "'";
          return false;
        }
    } else {
      error = "unknown argument '" + a + "'";
      return false;
    }
  }
  return true;
}

int RunSweep(const SweepOptions& options, const std::string& binary) {
  const auto started = std::chrono::steady_clock::now();
  const fs::path out = options.out;
  std::error_code ec;
  fs::create_directories(out / "runs", ec);
  if (ec) {
    std::fprintf(stderr, "sphaera: --sweep: cannot make %s: %s\n", out.string().c_str(), ec.message().c_str());
    return 2;
  }
  // hardware_concurrency may return 0 when the count is unknown; at least one worker is needed or
  // no run would be played.
  const int jobs = options.jobs > 0 ? options.jobs : std::max(1u, std::thread::hardware_concurrency());
  std::vector<std::string> flows = options.flows, faults = options.faults;
  if (flows.empty())
    for (const SweepFlow& f : SweepFlows()) flows.push_back(f.name);
  if (faults.empty())
    for (const SweepFault& f : SweepFaults()) faults.push_back(f.name);

  // Each flow alone first: it must end, and its length sets the frames to sweep.
  std::vector<Run> clean;
  for (const std::string& f : flows) clean.push_back({f, "none", 0, f + "-none", -1, "", 0});
  PlayAll(clean, binary, out, jobs);
  std::vector<Run> runs;
  bool failed = false;
  for (const Run& c : clean) {
    if (c.code != 0) {
      const fs::path kept = out / (c.name + ".scn");
      fs::copy_file(out / "runs" / (c.name + ".scn"), kept, fs::copy_options::overwrite_existing, ec);
      std::printf("FAIL %s without a fault: %s\n     script: %s\n", c.flow.c_str(), c.line.c_str(),
                  kept.string().c_str());
      failed = true;
      continue;
    }
    // With a clean run of 400 frames and --every 60, k goes 0, 60, … 540, as 580 is the limit: ten
    // runs for each fault.
    for (const std::string& fault : faults)
      for (int k = 0; k <= c.frames + TAIL_FRAMES; k += options.every)
        runs.push_back({c.flow, fault, k, c.flow + "-" + fault + "-" + std::to_string(k), -1, "", 0});
  }
  PlayAll(runs, binary, out, jobs);

  // flow × fault: runs, passed, and the first failing run.
  std::map<std::pair<std::string, std::string>, std::vector<const Run*>> cells;
  // The cells point into runs, which must not be changed from here on. A flow that failed without
  // a fault has no cells and shows "-" in its row.
  for (const Run& r : runs) cells[{r.flow, r.fault}].push_back(&r);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  const std::string stride = options.every == 1 ? "every frame" : "every " + std::to_string(options.every) + (options.every == 2 ? "nd" : options.every == 3 ? "rd" : "th") + " frame";
  std::printf("fault sweep: %zu flows x %zu faults, %s, %zu runs (+%zu without a fault) on %d jobs, %.1f s\n",
              flows.size(), faults.size(), stride.c_str(), runs.size(), clean.size(), jobs, seconds);
  std::printf("%s", Pad("flow", 20).c_str());
  for (const std::string& fault : faults) std::printf("%s", Pad(fault, 12).c_str());
  std::printf("\n");
  size_t cellCount = 0, failingCells = 0;
  std::vector<std::string> notes;
  for (const std::string& flow : flows) {
    std::printf("%s", Pad(flow, 20).c_str());
    for (const std::string& fault : faults) {
      auto it = cells.find({flow, fault});
      if (it == cells.end()) {
        std::printf("%s", Pad("-", 12).c_str());
        continue;
      }
      ++cellCount;
      int passed = 0;
      const Run* first = nullptr;
      for (const Run* r : it->second) {
        // Runs that were not played count against the cell just as failed ones do.
        if (r->code == 0) ++passed;
        else if (!first || r->frame < first->frame) first = r;
      }
      std::printf("%s", Pad(std::to_string(passed) + "/" + std::to_string(it->second.size()), 12).c_str());
      if (!first) continue;
      ++failingCells;
      const fs::path kept = out / (flow + "-" + fault + ".scn");
      fs::copy_file(out / "runs" / (first->name + ".scn"), kept, fs::copy_options::overwrite_existing, ec);
      // Notes are held back until the table is complete, so they do not break up its rows.
      notes.push_back("FAIL " + flow + " x " + fault + ": " + std::to_string(it->second.size() - passed) + " of " +
                      std::to_string(it->second.size()) + " runs; first at frame " + std::to_string(first->frame) +
                      ": " + first->line + "\n     script: " + kept.string());
    }
    std::printf("\n");
  }
  for (const std::string& n : notes) std::printf("%s\n", n.c_str());
  std::printf("%zu cells, %zu failing\n", cellCount, failingCells);
  fs::remove_all(out / "runs", ec);  // the failing cells' first runs are kept above
  // 1 means some flow or cell did not pass, 0 that all did; 2 is returned above when the output
  // directory cannot be made.
  return failed || failingCells > 0 ? 1 : 0;
}

}  // namespace sph_app
