// Runs a fuzz target's entry point once per input, without the fuzzing engine:
// every file named, and every file inside every folder named (sorted, so a
// failure names the same input each run). A crash or a check that traps fails
// the run; so does an input taking longer than ORTELLO_REPLAY_TIMEOUT seconds
// (default 30) or no input at all.
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
extern "C" __attribute__((weak)) int LLVMFuzzerInitialize(int* argc, char*** argv);

namespace {
// The input being run, for the alarm handler.
char current[4096];

void OnAlarm(int) {
    const char msg[] = "replay: timed out on ";
    (void)!::write(2, msg, sizeof msg - 1);
    (void)!::write(2, current, std::strlen(current));
    (void)!::write(2, "\n", 1);
    ::_exit(124);
}
}  // namespace

int main(int argc, char** argv) {
    if (LLVMFuzzerInitialize) LLVMFuzzerInitialize(&argc, &argv);
    namespace fs = std::filesystem;
    std::vector<fs::path> inputs;
    for (int i = 1; i < argc; ++i) {
        const fs::path arg(argv[i]);
        if (fs::is_directory(arg)) {
            std::vector<fs::path> files;
            for (const auto& e : fs::recursive_directory_iterator(arg))
                if (e.is_regular_file()) files.push_back(e.path());
            std::sort(files.begin(), files.end());
            inputs.insert(inputs.end(), files.begin(), files.end());
        } else if (fs::is_regular_file(arg)) {
            inputs.push_back(arg);
        } else {
            std::fprintf(stderr, "replay: %s is neither a file nor a folder\n", argv[i]);
            return 2;
        }
    }
    if (inputs.empty()) {
        std::fprintf(stderr, "replay: no inputs\n");
        return 2;
    }
    const char* limit = std::getenv("ORTELLO_REPLAY_TIMEOUT");
    const unsigned seconds = limit && std::atoi(limit) > 0 ? static_cast<unsigned>(std::atoi(limit)) : 30;
    ::signal(SIGALRM, OnAlarm);
    for (const fs::path& p : inputs) {
        std::ifstream in(p, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (!in.good() && !in.eof()) {
            std::fprintf(stderr, "replay: cannot read %s\n", p.c_str());
            return 2;
        }
        std::snprintf(current, sizeof current, "%s", p.c_str());
        // Announced first, so that a crash report follows the name of its input.
        std::fprintf(stderr, "replay: %s (%zu bytes)\n", current, bytes.size());
        ::alarm(seconds);
        LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
        ::alarm(0);
    }
    std::fprintf(stderr, "replay: %zu inputs passed\n", inputs.size());
    return 0;
}
