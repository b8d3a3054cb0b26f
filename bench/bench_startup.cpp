// Start-up, from exec to the home scene's first frame, with the resources read from the folder and
// from the packaged archive, side by side: each iteration starts the merrivale program once on
// each, in turn, headless and offline, and stops its clock when the event log says the home scene
// runs. Counters: "folder_ms" and "archive_ms" (medians over the iterations) and "archive_vs_folder"
// (their ratio).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

// The script: the intro video ends after 1 s of game time, then the home scene runs.
const char* const kScript = "/tmp/merrivale-bench-startup.txt";

// Milliseconds from spawning the program to reading the home scene's event; negative on failure.
double startUp(const std::string& resources, const std::string& writable) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    std::vector<std::string> args = {MERRIVALE_PROGRAM, "--headless", "--offline",  "--seed", "1",
                                     "--resources",     resources,    "--writable", writable, "--script",
                                     kScript,           "--events",   "-"};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t child = 0;
    Clock::time_point start = Clock::now();
    int spawned = posix_spawn(&child, MERRIVALE_PROGRAM, &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(pipeEnds[1]);
    double ms = -1;
    if (spawned == 0) {
        FILE* events = fdopen(pipeEnds[0], "r");
        char line[4096];
        while (events && std::fgets(line, sizeof line, events)) {
            if (std::string(line).find("\"type\":\"scene\",\"layer\":\"VTMainScene\"") != std::string::npos) {
                ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
                break;
            }
        }
        kill(child, SIGTERM);
        waitpid(child, nullptr, 0);
        if (events) std::fclose(events);
    } else {
        close(pipeEnds[0]);
    }
    return ms;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

void StartUp(benchmark::State& state) {
    if (FILE* script = std::fopen(kScript, "w")) {
        std::fputs("wait 1.1\nexpect-scene VTMainScene\n", script);
        std::fclose(script);
    }
    char folder[] = "/tmp/merrivale-bench-startup-XXXXXX";
    const std::string writable = mkdtemp(folder) ? std::string(folder) + "/" : std::string("/tmp/");
    std::vector<double> fromFolder, fromArchive;
    for (auto _ : state) {
        fromFolder.push_back(startUp(MERRIVALE_SOURCE_DIR "/Resources/", writable));
        fromArchive.push_back(startUp(MERRIVALE_PACKAGE_ZIP, writable));
        if (fromFolder.back() < 0 || fromArchive.back() < 0) {
            state.SkipWithError("the program did not reach the home scene");
            break;
        }
    }
    state.counters["folder_ms"] = median(fromFolder);
    state.counters["archive_ms"] = median(fromArchive);
    state.counters["archive_vs_folder"] = median(fromArchive) / median(fromFolder);
    std::remove(kScript);
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}
BENCHMARK(StartUp)->Iterations(15)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
