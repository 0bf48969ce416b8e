// Watches a windowed program from outside, as a player would meet it: starts it, notes when its
// window maps and when the window first holds painted pixels, plays pointer input through
// XTest, and samples the process (memory, threads, CPU, wake-ups) over named phases. Prints one
// line of key=value pairs. Used by scripts/measure.sh.
//
//   probe [--click T,X,Y] [--drag T,X0,Y0,X1,Y1,D] [--phase NAME,T,D] [--end T] -- CMD ARGS...
//
// Times are seconds after the first paint; positions are window pixels.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <dirent.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

double Since(Clock::time_point t0) {
    return std::chrono::duration<double>(Clock::now() - t0).count();
}

void SleepUntil(Clock::time_point t) {
    std::this_thread::sleep_until(t);
}

// The cast is needed because a duration in double seconds does not convert implicitly to the
// clock's integer ticks.
Clock::time_point At(Clock::time_point base, double seconds) {
    return base +
           std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
}

struct Click {
    double t;
    int x, y;
};
struct Drag {
    double t;
    int x0, y0, x1, y1;
    double duration;
};
struct Phase {
    std::string name;
    double t, duration;
};

/// A field of /proc/PID/status or smaps_rollup in kB (or a count), 0 when absent.
long Field(const std::string& file, const std::string& name) {
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        // A prefix test with the colon included. It keeps "Pss" from matching "Pss_Anon", and
        // "voluntary_ctxt_switches" from matching inside the "nonvoluntary" line.
        if (line.rfind(name + ":", 0) == 0) {
            // strtol skips the blanks after the colon and stops before the unit.
            return std::strtol(line.c_str() + name.size() + 1, nullptr, 10);
        }
    }
    return 0;
}

struct Sample {
    double cpuSeconds = 0;  // every thread's run time
    long switches = 0;      // every thread's context switches: its wake-ups
};

// Adds up the counters of the threads alive at this moment. They are running totals, so only the
// difference of two samples means anything, and it fits a phase best when no thread ends during
// it. A process that is gone gives zeros.
Sample TakeSample(pid_t pid) {
    Sample s;
    const std::string base = "/proc/" + std::to_string(pid) + "/task";
    DIR* dir = opendir(base.c_str());
    if (dir == nullptr) {
        return s;
    }
    while (dirent* entry = readdir(dir)) {
        if (entry->d_name[0] == '.') {
            continue;
        }
        const std::string task = base + "/" + entry->d_name;
        std::ifstream sched(task + "/schedstat");
        double ns = 0;
        // The first number in schedstat is the time spent running, in nanoseconds. If it cannot be
        // read, the thread adds no CPU time.
        if (sched >> ns) {
            s.cpuSeconds += ns / 1e9;
        }
        s.switches += Field(task + "/status", "voluntary_ctxt_switches") +
                      Field(task + "/status", "nonvoluntary_ctxt_switches");
    }
    closedir(dir);
    return s;
}

/// The first mapped top-level window that is not `except`.
Window FindMapped(Display* display) {
    // XQueryTree allocates the list of children, which is why it is released with XFree below even
    // when nothing matched.
    Window root = DefaultRootWindow(display), parent = 0, *children = nullptr;
    unsigned count = 0;
    Window found = 0;
    if (XQueryTree(display, root, &root, &parent, &children, &count) != 0) {
        for (unsigned i = 0; i < count && found == 0; ++i) {
            XWindowAttributes a;
            // Windows of 64 pixels or less on a side are passed over. The match goes by state and
            // size, not by process, so the display must hold no other large mapped window.
            if (XGetWindowAttributes(display, children[i], &a) != 0 && a.map_state == IsViewable &&
                a.width > 64 && a.height > 64) {
                found = children[i];
            }
        }
    }
    if (children != nullptr) {
        XFree(children);
    }
    return found;
}

/// True when any of a grid of points in the window is no longer black (Xvfb -br).
bool Painted(Display* display, Window window) {
    XWindowAttributes a;
    if (XGetWindowAttributes(display, window, &a) == 0) {
        return false;
    }
    // Copies the window's pixels from the X server, so each call costs time in proportion to the
    // window's area.
    XImage* image = XGetImage(display, window, 0, 0, a.width, a.height, AllPlanes, ZPixmap);
    if (image == nullptr) {
        return false;
    }
    bool painted = false;
    for (int j = 1; j < 8 && !painted; ++j) {
        for (int i = 1; i < 8 && !painted; ++i) {
            // Samples 7 × 7 points at eighths of the size: in a 540 × 960 window from (67, 120) to
            // (472, 840). The mask keeps the 24 colour bits, since the byte above them may be set
            // even for black.
            painted = (XGetPixel(image, a.width * i / 8, a.height * j / 8) & 0xFFFFFF) != 0;
        }
    }
    XDestroyImage(image);
    return painted;
}

// XTest wants screen positions, so the window position is translated on each call, which also
// follows a window that has moved. The event is only queued; the caller must flush.
void Pointer(Display* display, Window window, int x, int y) {
    int rx = 0, ry = 0;
    Window child = 0;
    XTranslateCoordinates(display, window, DefaultRootWindow(display), x, y, &rx, &ry, &child);
    XTestFakeMotionEvent(display, -1, rx, ry, CurrentTime);
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<Click> clicks;
    std::vector<Drag> drags;
    std::vector<Phase> phases;
    double end = 0;
    int i = 1;
    // Each option takes exactly one value. The loop leaves i on the first word of the command,
    // just past "--".
    for (; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--") {
            ++i;
            break;
        }
        if (i + 1 >= argc) {
            std::fprintf(stderr, "probe: %s needs a value\n", a.c_str());
            return 2;
        }
        std::string v = argv[++i];
        for (char& c : v) {
            // Turns "1.5,200,300" into "1.5 200 300" so that the stream can split it. A phase name
            // therefore cannot contain a comma or a blank.
            c = c == ',' ? ' ' : c;
        }
        std::istringstream in(v);
        if (a == "--click") {
            Click c{};
            in >> c.t >> c.x >> c.y;
            clicks.push_back(c);
        } else if (a == "--drag") {
            Drag d{};
            in >> d.t >> d.x0 >> d.y0 >> d.x1 >> d.y1 >> d.duration;
            drags.push_back(d);
        } else if (a == "--phase") {
            Phase p;
            in >> p.name >> p.t >> p.duration;
            phases.push_back(p);
        } else if (a == "--end") {
            in >> end;
        } else {
            std::fprintf(stderr, "probe: unknown option %s\n", a.c_str());
            return 2;
        }
        // fail() and not good(): reading the last field normally reaches the end of the stream,
        // which is no error. A missing field is one, as in "--click 2,10", which has no y.
        if (in.fail()) {
            std::fprintf(stderr, "probe: bad value for %s\n", a.c_str());
            return 2;
        }
    }
    // Reached when "--" is absent or no command follows it.
    if (i >= argc) {
        std::fprintf(stderr, "usage: probe [options] -- CMD ARGS...\n");
        return 2;
    }
    // Opened before the program starts, so a missing display leaves no child process behind.
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "probe: no X display\n");
        return 1;
    }

    // Taken before the spawn, so both reported times include creating the process and loading it.
    const Clock::time_point t0 = Clock::now();
    pid_t pid = 0;
    // Looks the command up in PATH. argv + i works as its argument list because argv itself ends
    // with a null pointer.
    if (posix_spawnp(&pid, argv[i], nullptr, nullptr, argv + i, environ) != 0) {
        std::fprintf(stderr, "probe: cannot start %s\n", argv[i]);
        return 1;
    }
    const std::string proc = "/proc/" + std::to_string(pid);
    Window window = 0;
    double mapped = -1, painted = -1;
    // Polls every 250 microseconds plus the cost of the check. Once found, the window is kept and
    // `mapped` is set only that once; after 10 seconds without paint the program is killed.
    while (Since(t0) < 10 && painted < 0) {
        if (window == 0 && (window = FindMapped(display)) != 0) {
            mapped = Since(t0);
        }
        if (window != 0 && Painted(display, window)) {
            painted = Since(t0);
        }
        std::this_thread::sleep_for(std::chrono::microseconds(250));
    }
    if (painted < 0) {
        std::fprintf(stderr, "probe: %s painted no window within 10 s\n", argv[i]);
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        return 1;
    }
    const Clock::time_point base = At(t0, painted);
    // No newline yet: the phases append to this line and the peak memory ends it.
    std::printf("map_ms=%.1f paint_ms=%.1f", mapped * 1000, painted * 1000);

    // Input and phases in time order.
    struct Step {
        double t;
        int kind;  // 0 click, 1 drag, 2 phase
        std::size_t index;
    };
    std::vector<Step> steps;
    for (std::size_t k = 0; k < clicks.size(); ++k)
        steps.push_back({clicks[k].t, 0, k});
    for (std::size_t k = 0; k < drags.size(); ++k)
        steps.push_back({drags[k].t, 1, k});
    for (std::size_t k = 0; k < phases.size(); ++k)
        steps.push_back({phases[k].t, 2, k});
    // Stable, so steps with equal times run as click, drag, phase. Steps never overlap: with a
    // phase at 1 for 3 seconds and a click at 2, the click comes at about 4, because sleeping
    // until a past time returns at once.
    std::stable_sort(steps.begin(), steps.end(),
                     [](const Step& a, const Step& b) { return a.t < b.t; });
    for (const Step& step : steps) {
        SleepUntil(At(base, step.t));
        if (step.kind == 0) {
            const Click& c = clicks[step.index];
            Pointer(display, window, c.x, c.y);
            XTestFakeButtonEvent(display, 1, True, CurrentTime);
            XFlush(display);
            // Holds the button for 50 ms so that press and release do not arrive together.
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            XTestFakeButtonEvent(display, 1, False, CurrentTime);
            XFlush(display);
        } else if (step.kind == 1) {
            // Back and forth between the two points at 120 moves a second, then let go where it
            // started.
            const Drag& d = drags[step.index];
            Pointer(display, window, d.x0, d.y0);
            XTestFakeButtonEvent(display, 1, True, CurrentTime);
            XFlush(display);
            const Clock::time_point start = Clock::now();
            for (int n = 1; Since(start) < d.duration; ++n) {
                // Eases between 0 and 1: f is 0 at the start, 1 after about 1.57 seconds and 0
                // again after about 3.14.
                const double f = 0.5 - 0.5 * std::cos(Since(start) * 2.0);
                Pointer(display, window, static_cast<int>(d.x0 + (d.x1 - d.x0) * f),
                        static_cast<int>(d.y0 + (d.y1 - d.y0) * f));
                XFlush(display);
                // Counted from the start of the drag and not from the last move, so small delays
                // do not add up: move 120 is due at 1 second.
                SleepUntil(At(start, n / 120.0));
            }
            Pointer(display, window, d.x0, d.y0);
            XTestFakeButtonEvent(display, 1, False, CurrentTime);
            XFlush(display);
        } else {
            const Phase& p = phases[step.index];
            const Sample a = TakeSample(pid);
            const Clock::time_point from = Clock::now();
            SleepUntil(At(from, p.duration));
            const Sample b = TakeSample(pid);
            // Measured, not taken from p.duration, so oversleeping does not distort the rates.
            const double wall = Since(from);
            // The CPU figure is relative to one core: 0.05 seconds of run time in 2 seconds is
            // 2.5, and two busy threads can reach 200. Memory and thread count are single readings
            // at the end of the phase.
            std::printf(
                " %s_cpu_pct=%.2f %s_wakeups=%.1f %s_rss_mib=%.1f %s_pss_mib=%.1f "
                "%s_threads=%ld",
                p.name.c_str(), 100 * (b.cpuSeconds - a.cpuSeconds) / wall, p.name.c_str(),
                (b.switches - a.switches) / wall, p.name.c_str(),
                Field(proc + "/status", "VmRSS") / 1024.0, p.name.c_str(),
                Field(proc + "/smaps_rollup", "Pss") / 1024.0, p.name.c_str(),
                Field(proc + "/status", "Threads"));
        }
    }
    SleepUntil(At(base, end));
    // VmHWM is the highest resident size since the start. It must be read while the process still
    // lives.
    std::printf(" peak_rss_mib=%.1f\n", Field(proc + "/status", "VmHWM") / 1024.0);
    std::fflush(stdout);
    kill(pid, SIGTERM);
    // Gives the program up to 300 × 10 ms = 3 seconds to quit after SIGTERM. waitpid returns 0
    // while it still runs.
    for (int n = 0; n < 300 && waitpid(pid, nullptr, WNOHANG) == 0; ++n) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // If the loop already collected the child, this call returns -1, so SIGKILL never goes to a
    // process id that may have been reused.
    if (waitpid(pid, nullptr, WNOHANG) == 0) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
    XCloseDisplay(display);
    return 0;
}
