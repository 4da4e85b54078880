// Start-up of the window program to a usable main window, as a whole process:
// `ortello --home H --smoke` (offscreen) on a home whose catalog has N parts,
// timed from the start of the process to its end. --smoke quits on the first
// turn of the event loop after the main window is shown, so the time covers
// module initialisation, loading every data file, building the window and its
// first paint.
//
// ORTELLO_BENCH_PARTS ("1000000" by default) chooses the catalog sizes; each is
// run five times and the best and median times are printed.

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "bench/BenchCatalogs.h"

#ifndef ORTELLO_PROGRAM
#error "ORTELLO_PROGRAM must name the window program"
#endif

namespace {

using Clock = std::chrono::steady_clock;

double RunOnce(const std::string& home) {
    std::vector<std::string> args = {ORTELLO_PROGRAM, "--home", home, "--smoke"};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const auto start = Clock::now();
    pid_t pid = 0;
    int status = 0;
    if (::posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0 || ::waitpid(pid, &status, 0) != pid ||
        !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "%s failed\n", ORTELLO_PROGRAM);
        std::exit(2);
    }
    posix_spawn_file_actions_destroy(&actions);
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

}  // namespace

int main() {
    namespace fs = std::filesystem;
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    const char* v = std::getenv("ORTELLO_BENCH_PARTS");
    std::stringstream in(v && *v ? v : "1000000");
    std::printf("%12s %12s %12s\n", "parts", "best ms", "median ms");
    for (std::string s; std::getline(in, s, ',');) {
        const long parts = std::stol(s);
        const std::string catalog = ortello::bench::CatalogFile(parts);
        const fs::path home = fs::path(ortello::bench::BenchFolder()) / ("startup-home-" + s);
        fs::create_directories(home / "data");
        if (!fs::exists(home / "data" / "M_dav.dat")) fs::create_symlink(catalog, home / "data" / "M_dav.dat");
        ::setenv("ORTELLO_REGISTRY", (home / "registry.ini").c_str(), 1);
        std::vector<double> times;
        for (int i = 0; i < 5; ++i) times.push_back(RunOnce(home.string()));
        std::sort(times.begin(), times.end());
        std::printf("%12ld %12.0f %12.0f\n", parts, times.front(), times[times.size() / 2]);
    }
    return 0;
}
