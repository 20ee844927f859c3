// Runs the probes side by side and prints one table: start-up to the first
// frame and peak memory of the editor against an empty window of the same
// size, the system calls of one Load and one Save against the floor, and the
// chest window's opening and page turns against one 60 Hz frame. Every
// figure is the median of the runs.
#include <spawn.h>
#include <sys/resource.h>
#include <sys/utsname.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

struct Options {
    std::filesystem::path binDir;
    std::string display;  // an X display for a second start-up measurement
    int runs = 15;
};

struct RunResult {
    int status = -1;
    std::string output;
    long maxRssKiB = 0;
    double startedNs = 0;
};

double monotonicNs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<double>(now.tv_sec) * 1e9 + static_cast<double>(now.tv_nsec);
}

std::vector<std::string> environmentWith(const std::map<std::string, std::string>& overrides) {
    std::vector<std::string> env;
    for (char** entry = environ; *entry; ++entry) {
        const std::string text = *entry;
        const std::string name = text.substr(0, text.find('='));
        if (!overrides.count(name)) env.push_back(text);
    }
    for (const auto& [name, value] : overrides) env.push_back(name + "=" + value);
    return env;
}

// Spawns a program, collects its standard output and its peak memory.
RunResult run(const std::vector<std::string>& command,
              const std::map<std::string, std::string>& overrides = {}) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0) std::exit(3);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);

    std::vector<char*> argv;
    for (const auto& word : command) argv.push_back(const_cast<char*>(word.c_str()));
    argv.push_back(nullptr);
    auto env = environmentWith(overrides);
    std::vector<char*> envp;
    for (auto& entry : env) envp.push_back(entry.data());
    envp.push_back(nullptr);

    RunResult result;
    pid_t pid = 0;
    result.startedNs = monotonicNs();
    if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) {
        std::fprintf(stderr, "cannot start %s\n", argv[0]);
        std::exit(3);
    }
    posix_spawn_file_actions_destroy(&actions);
    close(pipeFds[1]);
    std::array<char, 4096> buffer;
    ssize_t n = 0;
    while ((n = read(pipeFds[0], buffer.data(), buffer.size())) > 0) result.output.append(buffer.data(), n);
    close(pipeFds[0]);
    rusage usage{};
    wait4(pid, &result.status, 0, &usage);
    result.maxRssKiB = usage.ru_maxrss;
    return result;
}

double median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

struct Startup {
    double ms = 0;
    double maxRssMiB = 0;
};

std::optional<Startup> startOnce(const std::filesystem::path& probe,
                                 const std::map<std::string, std::string>& env) {
    const RunResult result = run({probe.string()}, env);
    if (result.status != 0 || result.output.empty()) return std::nullopt;
    const double shownNs = std::strtod(result.output.c_str(), nullptr);
    return Startup{(shownNs - result.startedNs) / 1e6, static_cast<double>(result.maxRssKiB) / 1024.0};
}

// The editor, the empty window and the window with one line of text.
constexpr std::array<const char*, 3> kStartupProbes{"startup_probe_editor", "startup_probe_empty",
                                                    "startup_probe_label"};

struct StartupRow {
    std::string platform;
    std::array<Startup, kStartupProbes.size()> probes;
};

std::optional<StartupRow> measureStartup(const Options& options, const std::string& platform,
                                         const std::map<std::string, std::string>& env) {
    constexpr std::size_t count = kStartupProbes.size();
    std::array<std::vector<double>, count> ms, mem;
    for (int i = -2; i < options.runs; ++i) {
        // Rotate which goes first, so that none always finds a warmer cache;
        // the first two rounds only warm up.
        for (std::size_t turn = 0; turn < count; ++turn) {
            const std::size_t probe = (static_cast<std::size_t>(i + 2) + turn) % count;
            const auto sample = startOnce(options.binDir / kStartupProbes[probe], env);
            if (!sample) return std::nullopt;
            if (i < 0) continue;
            ms[probe].push_back(sample->ms);
            mem[probe].push_back(sample->maxRssMiB);
        }
    }
    StartupRow row{platform, {}};
    for (std::size_t probe = 0; probe < count; ++probe)
        row.probes[probe] = {median(ms[probe]), median(mem[probe])};
    return row;
}

// Instructions to the first frame on offscreen, counted by callgrind: the
// same count for the same binaries whatever else the machine is doing.
std::optional<long long> instructionsToFirstFrame(const Options& options, const char* probe) {
    const auto out =
        std::filesystem::temp_directory_path() / ("quorvane-callgrind-" + std::to_string(getpid()));
    const RunResult result = run({"valgrind", "--tool=callgrind", "--callgrind-out-file=" + out.string(),
                                  (options.binDir / probe).string()},
                                 {{"QT_QPA_PLATFORM", "offscreen"}});
    std::optional<long long> total;
    std::ifstream in(out);
    std::string line;
    while (std::getline(in, line))
        if (line.starts_with("summary: ")) total = std::stoll(line.substr(9));
    std::filesystem::remove(out);
    if (result.status != 0) return std::nullopt;
    return total;
}

using CallCounts = std::map<std::string, int>;

CallCounts traceCalls(const Options& options, const std::string& mode, const std::filesystem::path& save) {
    const auto trace =
        std::filesystem::temp_directory_path() / ("quorvane-trace-" + std::to_string(getpid()));
    const RunResult result = run({"strace", "-f", "-qq", "-P", save.string(), "-o", trace.string(),
                                  (options.binDir / "load_save_probe").string(), mode, save.string()});
    CallCounts counts;
    std::ifstream in(trace);
    std::string line;
    while (std::getline(in, line)) {
        const auto open = line.find('(');
        if (open == std::string::npos || line.starts_with("+++") || line.starts_with("---")) continue;
        std::string name = line.substr(0, open);
        name = name.substr(name.find_last_of(' ') == std::string::npos ? 0 : name.find_last_of(' ') + 1);
        ++counts[name];
    }
    std::filesystem::remove(trace);
    if (result.status != 0) counts.clear();
    return counts;
}

std::string describe(const CallCounts& counts) {
    std::ostringstream text;
    int total = 0;
    for (const auto& [name, count] : counts) {
        if (count == 0) continue;
        text << (total ? ", " : "") << count << " " << name;
        total += count;
    }
    return std::to_string(total) + " (" + text.str() + ")";
}

CallCounts minus(CallCounts all, const CallCounts& part) {
    for (const auto& [name, count] : part) all[name] -= count;
    return all;
}

void writeSave(const std::filesystem::path& path) {
    std::vector<char> bytes(2690, 0);
    const char signature[] = {0x53, 0x43, 0x13, 0x01};
    std::copy(std::begin(signature), std::end(signature), bytes.begin());
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::map<std::string, double> chestBenchmarks(const Options& options) {
    std::map<std::string, std::vector<double>> samples;
    const std::regex result(R"(RESULT : ChestPagingBench::(\w+)\(\):\s*\n\s*([0-9.]+) msecs per iteration)");
    for (int i = 0; i < options.runs; ++i) {
        const RunResult bench =
            run({(options.binDir / "chest_paging_bench").string()}, {{"QT_QPA_PLATFORM", "offscreen"}});
        for (std::sregex_iterator it(bench.output.begin(), bench.output.end(), result), end; it != end; ++it)
            samples[(*it)[1]].push_back(std::stod((*it)[2]));
    }
    std::map<std::string, double> medians;
    for (const auto& [name, values] : samples) medians[name] = median(values);
    return medians;
}

std::string machine() {
    utsname names{};
    uname(&names);
    std::string cpu = "unknown processor";
    std::ifstream info("/proc/cpuinfo");
    std::string line;
    while (std::getline(info, line))
        if (line.starts_with("model name")) {
            cpu = line.substr(line.find(':') + 2);
            break;
        }
    return cpu + ", " + std::to_string(sysconf(_SC_NPROCESSORS_ONLN)) + " cores, " + names.sysname + " " +
           names.release + " " + names.machine;
}

std::string fixed(double value, int decimals = 1) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

std::string verdict(bool met) { return met ? "met" : "NOT met"; }

}  // namespace

int main(int argc, char* argv[]) {
    Options options;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string name = argv[i];
        if (name == "--bin-dir")
            options.binDir = argv[i + 1];
        else if (name == "--display")
            options.display = argv[i + 1];
        else if (name == "--runs")
            options.runs = std::max(10, std::atoi(argv[i + 1]));
    }
    if (options.binDir.empty()) {
        std::fprintf(stderr, "usage: %s --bin-dir DIR [--display :N] [--runs N]\n", argv[0]);
        return 2;
    }

    std::vector<StartupRow> startup;
    if (auto row = measureStartup(options, "offscreen", {{"QT_QPA_PLATFORM", "offscreen"}}))
        startup.push_back(*row);
    if (!options.display.empty()) {
        if (auto row = measureStartup(options, "X server (" + options.display + ")",
                                      {{"QT_QPA_PLATFORM", "xcb"}, {"DISPLAY", options.display}}))
            startup.push_back(*row);
    }

    std::array<std::optional<long long>, kStartupProbes.size()> instructions;
    for (std::size_t probe = 0; probe < kStartupProbes.size(); ++probe)
        instructions[probe] = instructionsToFirstFrame(options, kStartupProbes[probe]);

    const auto saveDir =
        std::filesystem::temp_directory_path() / ("quorvane-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(saveDir);
    const auto save = saveDir / "SAVEDAT0.DAT";
    writeSave(save);
    const CallCounts load = traceCalls(options, "load", save);
    const CallCounts save_ = minus(traceCalls(options, "load-save", save), load);
    std::filesystem::remove_all(saveDir);

    const auto chest = chestBenchmarks(options);
    constexpr double frameMs = 1000.0 / 60.0;

    std::time_t now = std::time(nullptr);
    char date[32];
    std::strftime(date, sizeof date, "%Y-%m-%d", std::localtime(&now));
    std::printf("Quorvane benchmark, %s, on %s; medians of %d runs.\n\n", date, machine().c_str(),
                options.runs);
    std::printf("| measure | Quorvane | reference | ratio | goal |\n|---|---|---|---|---|\n");
    for (const auto& row : startup) {
        const auto& [editor, empty, label] = row.probes;
        std::printf(
            "| start-up to first frame, %s | %s ms | %s ms (empty window) | %s | at most 1.10: %s |\n",
            row.platform.c_str(), fixed(editor.ms).c_str(), fixed(empty.ms).c_str(),
            fixed(editor.ms / empty.ms, 2).c_str(), verdict(editor.ms / empty.ms <= 1.10).c_str());
        std::printf(
            "| start-up to first frame, %s | %s ms | %s ms (window with one line of text) | %s | for "
            "comparison |\n",
            row.platform.c_str(), fixed(editor.ms).c_str(), fixed(label.ms).c_str(),
            fixed(editor.ms / label.ms, 2).c_str());
        std::printf("| peak memory, %s | %s MiB | %s MiB (empty window) | %s | at most 1.15: %s |\n",
                    row.platform.c_str(), fixed(editor.maxRssMiB).c_str(), fixed(empty.maxRssMiB).c_str(),
                    fixed(editor.maxRssMiB / empty.maxRssMiB, 2).c_str(),
                    verdict(editor.maxRssMiB / empty.maxRssMiB <= 1.15).c_str());
        std::printf(
            "| peak memory, %s | %s MiB | %s MiB (window with one line of text) | %s | for comparison |\n",
            row.platform.c_str(), fixed(editor.maxRssMiB).c_str(), fixed(label.maxRssMiB).c_str(),
            fixed(editor.maxRssMiB / label.maxRssMiB, 2).c_str());
    }
    if (startup.empty()) std::printf("| start-up | could not be measured | | | |\n");
    if (instructions[0] && instructions[1] && instructions[2]) {
        const double editor = static_cast<double>(*instructions[0]) / 1e6;
        const double empty = static_cast<double>(*instructions[1]) / 1e6;
        const double label = static_cast<double>(*instructions[2]) / 1e6;
        std::printf(
            "| instructions to first frame, offscreen (callgrind, one run) | %s M | %s M (empty window) | %s "
            "| for comparison |\n",
            fixed(editor).c_str(), fixed(empty).c_str(), fixed(editor / empty, 2).c_str());
        std::printf(
            "| instructions to first frame, offscreen (callgrind, one run) | %s M | %s M (window with one "
            "line of text) | %s | for comparison |\n",
            fixed(editor).c_str(), fixed(label).c_str(), fixed(editor / label, 2).c_str());
    }
    std::printf(
        "| system calls on the file, one Load | %s | 7 (1 open, 5 reads, 1 close) | | the floor, plus the "
        "length taken by path before the open and the open's regular-file check |\n",
        describe(load).c_str());
    std::printf(
        "| system calls on the file, one Save | %s | 5 (1 open, 2 writes, 1 flush, 1 close) | | the floor, "
        "plus the open's regular-file and length check |\n",
        describe(save_).c_str());
    const auto chestRow = [&](const char* name, const char* label, double divisor) {
        const auto found = chest.find(name);
        if (found == chest.end()) {
            std::printf("| %s | could not be measured | | | |\n", label);
            return;
        }
        const double ms = found->second / divisor;
        std::printf("| %s | %s ms | %s ms (one 60 Hz frame) | %s | well inside a frame: %s |\n", label,
                    fixed(ms, 3).c_str(), fixed(frameMs).c_str(), fixed(ms / frameMs, 3).c_str(),
                    verdict(ms < frameMs / 2).c_str());
    };
    chestRow("openChestWindow", "open and close the chest window", 1);
    chestRow("turnPage", "turn a chest page (Next or Previous), drawn", 10);
    return 0;
}
