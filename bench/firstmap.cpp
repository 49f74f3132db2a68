// SPDX-License-Identifier: MIT
// Spawns a program on the X display in $DISPLAY and reports when its top-level windows
// are mapped, with the process's peak resident size (VmHWM) at that moment.
//
//   kurvex_firstmap [--windows N] [--timeout-ms T] [--smaps PREFIX] [--linger-ms L] -- PROGRAM [ARGS...]
//
// Prints one line per mapped top-level window, up to N (default 1):
//   map <k> <ms since spawn> <VmHWM KiB> <CPU ms of all its threads> <minor page faults>
// --smaps copies the process's /proc/PID/smaps at the k-th map to PREFIX.k, to see where
// the memory is. --linger-ms keeps the program running L ms after the last map, to take a
// look at it. The CPU time, from the scheduler's own count, hardly grows when other processes hold the
// cores, so it is the steadier figure on a busy machine.
// Each mapped window but the last is closed at once the way a close button would
// (WM_DELETE_WINDOW), so a modal box that stands before the main window is answered
// without waiting. The program is then killed. Exit status 1 on a timeout.
//
// Meant for a private X server without a window manager: every MapNotify of a window
// that is not override-redirect (menus, tooltips) is then a top-level window of the program.
#include <xcb/xcb.h>

#include <dirent.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

long peakResidentKib(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0)
            return std::strtol(line.c_str() + 6, nullptr, 10);
    return -1;
}

double cpuMs(pid_t pid)
{
    double ns = 0;
    const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
    if (DIR *dir = opendir(tasks.c_str())) {
        while (const dirent *task = readdir(dir)) {
            if (task->d_name[0] == '.')
                continue;
            std::ifstream schedstat(tasks + "/" + task->d_name + "/schedstat");
            double onCpu = 0;
            if (schedstat >> onCpu)
                ns += onCpu;
        }
        closedir(dir);
    }
    return ns / 1e6;
}

// Field 10 of /proc/PID/stat: pages the process touched for the first time, each a trip
// into the kernel that the CPU time above counts but an instruction count does not.
long minorFaults(pid_t pid)
{
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    std::getline(stat, line);
    const auto close = line.rfind(')');
    if (close == std::string::npos)
        return -1;
    std::istringstream rest(line.substr(close + 2));
    std::string field;
    for (int i = 3; i <= 10 && rest >> field; ++i)
        if (i == 10)
            return std::stol(field);
    return -1;
}

xcb_atom_t atom(xcb_connection_t *c, const char *name)
{
    xcb_intern_atom_reply_t *r = xcb_intern_atom_reply(
        c, xcb_intern_atom(c, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr);
    const xcb_atom_t a = r ? r->atom : xcb_atom_t{XCB_ATOM_NONE};
    std::free(r);
    return a;
}

void closeWindow(xcb_connection_t *c, xcb_window_t w, xcb_atom_t protocols, xcb_atom_t deleteWindow)
{
    xcb_client_message_event_t ev{};
    ev.response_type = XCB_CLIENT_MESSAGE;
    ev.format = 32;
    ev.window = w;
    ev.type = protocols;
    ev.data.data32[0] = deleteWindow;
    ev.data.data32[1] = XCB_CURRENT_TIME;
    xcb_send_event(c, 0, w, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char *>(&ev));
    xcb_flush(c);
}

int usage(const char *self)
{
    std::fprintf(
        stderr,
        "usage: %s [--windows N] [--timeout-ms T] [--smaps PREFIX] [--linger-ms L] -- PROGRAM [ARGS...]\n",
        self);
    return 2;
}

} // namespace

int main(int argc, char *argv[])
{
    int windows = 1;
    int timeoutMs = 10000;
    std::string smapsPrefix;
    int lingerMs = 0;
    int i = 1;
    for (; i < argc && std::strcmp(argv[i], "--") != 0; ++i) {
        if (std::strcmp(argv[i], "--windows") == 0 && i + 1 < argc)
            windows = std::atoi(argv[++i]);
        else if (std::strcmp(argv[i], "--timeout-ms") == 0 && i + 1 < argc)
            timeoutMs = std::atoi(argv[++i]);
        else if (std::strcmp(argv[i], "--linger-ms") == 0 && i + 1 < argc)
            lingerMs = std::atoi(argv[++i]);
        else if (std::strcmp(argv[i], "--smaps") == 0 && i + 1 < argc)
            smapsPrefix = argv[++i];
        else
            return usage(argv[0]);
    }
    if (i + 1 >= argc || windows < 1)
        return usage(argv[0]);
    char **program = argv + i + 1;

    xcb_connection_t *c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c)) {
        std::fprintf(stderr, "cannot open the display\n");
        return 2;
    }
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(c, root, XCB_CW_EVENT_MASK, &mask);
    const xcb_atom_t protocols = atom(c, "WM_PROTOCOLS");
    const xcb_atom_t deleteWindow = atom(c, "WM_DELETE_WINDOW");
    std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr)); // a round trip: the mask holds

    const auto spawn = Clock::now();
    const pid_t pid = fork();
    if (pid < 0)
        return 2;
    if (pid == 0) {
        execvp(program[0], program);
        _exit(127);
    }

    int status = 0;
    int mapped = 0;
    const int fd = xcb_get_file_descriptor(c);
    while (mapped < windows) {
        const auto waited =
            std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - spawn).count();
        if (waited > timeoutMs) {
            std::fprintf(stderr, "timeout: %d of %d windows mapped\n", mapped, windows);
            break;
        }
        xcb_generic_event_t *ev = xcb_poll_for_event(c);
        if (!ev) {
            if (xcb_connection_has_error(c) || waitpid(pid, &status, WNOHANG) == pid) {
                std::fprintf(stderr, "the program ended before its window was mapped\n");
                return 1;
            }
            pollfd p{fd, POLLIN, 0};
            poll(&p, 1, 20);
            continue;
        }
        if ((ev->response_type & 0x7f) == XCB_MAP_NOTIFY) {
            const auto *map = reinterpret_cast<xcb_map_notify_event_t *>(ev);
            if (!map->override_redirect) {
                const double ms = std::chrono::duration<double, std::milli>(Clock::now() - spawn).count();
                kill(pid, SIGSTOP); // the peak as it stands at the map, not a moment later
                const long kib = peakResidentKib(pid);
                const double cpu = cpuMs(pid);
                const long faults = minorFaults(pid);
                if (!smapsPrefix.empty()) {
                    std::ifstream from("/proc/" + std::to_string(pid) + "/smaps");
                    std::ofstream(smapsPrefix + "." + std::to_string(mapped + 1)) << from.rdbuf();
                }
                kill(pid, SIGCONT);
                std::printf("map %d %.2f %ld %.2f %ld\n", ++mapped, ms, kib, cpu, faults);
                if (mapped < windows)
                    closeWindow(c, map->window, protocols, deleteWindow);
            }
        }
        std::free(ev);
    }
    std::fflush(stdout);
    if (lingerMs > 0)
        usleep(static_cast<useconds_t>(lingerMs) * 1000);
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    xcb_disconnect(c);
    return mapped == windows ? 0 : 1;
}
