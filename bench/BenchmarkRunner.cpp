// Runs the probes side by side and prints two tables. The first: start-up
// to the first frame and peak memory of each edition against the same
// controls made as plainly as possible (its floor) and against a near-empty
// window of the same size, offscreen, on an X server, and for the Windows
// edition under Wine's null and X11 display drivers. The second: the
// instructions to the first frame, the system calls of one Load and one
// Save against the floor, the chest window's opening and page turns against
// one 60 Hz frame, and the size of quorvane.exe. Every time and memory
// figure is the median of the runs, the programs compared taking turns.
#include <spawn.h>
#include <sys/resource.h>
#include <sys/utsname.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <initializer_list>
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
    // The Windows edition: its probes and program, and how Wine runs them
    // (tests/win32/wine-run and the build's folder of Wine prefixes).
    std::filesystem::path windowsBinDir;
    std::filesystem::path windowsProgram;
    std::filesystem::path wineRun;
    std::filesystem::path wineDir;
    std::string wineX11Prefix;  // a prefix of the X11 driver, run on `display`
};

struct RunResult {
    int status = -1;
    std::string output;
    long maxRssKiB = 0;
    double startedNs = 0;          // CLOCK_MONOTONIC, as the Linux probes print it
    double startedRealtimeNs = 0;  // CLOCK_REALTIME, the clock a Windows program reads under Wine
};

double clockNs(clockid_t clock) {
    timespec now{};
    clock_gettime(clock, &now);
    return static_cast<double>(now.tv_sec) * 1e9 + static_cast<double>(now.tv_nsec);
}

double monotonicNs() { return clockNs(CLOCK_MONOTONIC); }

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

// Spawns a program, collects its standard output and its peak memory. With
// firstLineOnly, stops reading at the end of the first line: a program that
// Wine runs starts Wine's desktop process when it creates its first window,
// which inherits the output and holds it open until the desktop closes,
// a second after the last program has ended.
RunResult run(const std::vector<std::string>& command,
              const std::map<std::string, std::string>& overrides = {}, bool firstLineOnly = false) {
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
    result.startedRealtimeNs = clockNs(CLOCK_REALTIME);
    result.startedNs = monotonicNs();
    if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) {
        std::fprintf(stderr, "cannot start %s\n", argv[0]);
        std::exit(3);
    }
    posix_spawn_file_actions_destroy(&actions);
    close(pipeFds[1]);
    std::array<char, 4096> buffer;
    ssize_t n = 0;
    while ((n = read(pipeFds[0], buffer.data(), buffer.size())) > 0) {
        result.output.append(buffer.data(), n);
        if (firstLineOnly && result.output.find('\n') != std::string::npos) break;
    }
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

// The editor, its controls made as plainly as possible, and the near-empty
// window: one of the same size with one line of text, the least that loads
// Qt's font database as every window with text does.
constexpr std::array<const char*, 3> kStartupProbes{"startup_probe_editor", "startup_probe_controls",
                                                    "startup_probe_label"};
// For the instruction counts, also the empty window, which draws no text.
constexpr std::array<const char*, 4> kCountedProbes{"startup_probe_editor", "startup_probe_controls",
                                                    "startup_probe_label", "startup_probe_empty"};

// The median of the editor's time over the same controls' time within each
// round: the two run one after the other, so a round's own ratio sees one
// moment of the machine's load, which the ratio of the medians does not.
double medianRoundRatio(const std::vector<double>& editorMs, const std::vector<double>& controlsMs) {
    std::vector<double> ratios;
    for (std::size_t round = 0; round < editorMs.size() && round < controlsMs.size(); ++round)
        ratios.push_back(editorMs[round] / controlsMs[round]);
    return median(ratios);
}

struct StartupRow {
    std::string platform;
    std::array<Startup, kStartupProbes.size()> probes;
    double roundRatio = 0;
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
    StartupRow row{platform, {}, medianRoundRatio(ms[0], ms[1])};
    for (std::size_t probe = 0; probe < count; ++probe)
        row.probes[probe] = {median(ms[probe]), median(mem[probe])};
    return row;
}

// The Windows edition's probes under Wine: the editor started like
// quorvane.exe, its controls made as plainly as possible, the near-empty
// window (an empty Win32 window of the main window's size), and the same
// empty window after the DLLs, COM and common controls the program's start
// loads before its first window. Each
// prints, on the system's clock, when wWinMain began, when its window was
// created and when the first frame was drawn; the runner takes the times
// from its own start of Wine.
constexpr std::array<const char*, 4> kWineProbes{"startup_probe_editor.exe", "startup_probe_controls.exe",
                                                 "startup_probe_empty.exe", "startup_probe_libraries.exe"};

struct WineStartup {
    double ms = 0;
    double maxRssMiB = 0;
    // The start-up in three parts: Wine's start of the process up to
    // wWinMain, creating the window, and showing it up to its first frame.
    std::array<double, 3> partsMs{};
};

struct WineStartupRow {
    std::string driver;
    std::array<WineStartup, kWineProbes.size()> probes;
    double roundRatio = 0;
};

std::optional<WineStartupRow> measureWineStartup(const Options& options, const std::string& driver,
                                                 const std::map<std::string, std::string>& env) {
    constexpr std::size_t count = kWineProbes.size();
    std::array<std::vector<double>, count> ms, mem;
    std::array<std::array<std::vector<double>, 3>, count> parts;
    for (int i = -2; i < options.runs; ++i) {
        for (std::size_t turn = 0; turn < count; ++turn) {
            const std::size_t probe = (static_cast<std::size_t>(i + 2) + turn) % count;
            const RunResult result = run({options.wineRun.string(), options.wineDir.string(),
                                          (options.windowsBinDir / kWineProbes[probe]).string()},
                                         env, true);
            std::istringstream times(result.output);
            double mainNs = 0, createdNs = 0, frameNs = 0;
            if (result.status != 0 || !(times >> mainNs >> createdNs >> frameNs)) {
                std::fprintf(stderr, "%s under Wine (%s) gave no time (status %d)\n", kWineProbes[probe],
                             driver.c_str(), result.status);
                return std::nullopt;
            }
            if (i < 0) continue;
            ms[probe].push_back((frameNs - result.startedRealtimeNs) / 1e6);
            mem[probe].push_back(static_cast<double>(result.maxRssKiB) / 1024.0);
            parts[probe][0].push_back((mainNs - result.startedRealtimeNs) / 1e6);
            parts[probe][1].push_back((createdNs - mainNs) / 1e6);
            parts[probe][2].push_back((frameNs - createdNs) / 1e6);
        }
    }
    WineStartupRow row{driver, {}, medianRoundRatio(ms[0], ms[1])};
    for (std::size_t probe = 0; probe < count; ++probe) {
        row.probes[probe].ms = median(ms[probe]);
        row.probes[probe].maxRssMiB = median(mem[probe]);
        for (std::size_t part = 0; part < 3; ++part)
            row.probes[probe].partsMs[part] = median(parts[probe][part]);
    }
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

// The command line; nothing when the one folder it needs is not given.
std::optional<Options> parseOptions(int argc, char* argv[]) {
    Options options;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string name = argv[i];
        if (name == "--bin-dir")
            options.binDir = argv[i + 1];
        else if (name == "--display")
            options.display = argv[i + 1];
        else if (name == "--runs")
            options.runs = std::max(10, std::atoi(argv[i + 1]));
        else if (name == "--windows-bin-dir")
            options.windowsBinDir = argv[i + 1];
        else if (name == "--windows-program")
            options.windowsProgram = argv[i + 1];
        else if (name == "--wine-run")
            options.wineRun = argv[i + 1];
        else if (name == "--wine-dir")
            options.wineDir = argv[i + 1];
        else if (name == "--wine-x11-prefix")
            options.wineX11Prefix = argv[i + 1];
    }
    if (options.binDir.empty()) return std::nullopt;
    return options;
}

// Everything measured, before any of it is printed.
struct Measurements {
    std::vector<StartupRow> startup;
    bool windows = false;  // the Windows edition was measured as well
    std::vector<WineStartupRow> wineStartup;
    std::array<std::optional<long long>, kCountedProbes.size()> instructions;
    CallCounts load, save;
    std::map<std::string, double> chest;
};

Measurements measure(const Options& options) {
    Measurements measured;
    if (auto row = measureStartup(options, "offscreen", {{"QT_QPA_PLATFORM", "offscreen"}}))
        measured.startup.push_back(*row);
    if (!options.display.empty()) {
        if (auto row = measureStartup(options, "X server (" + options.display + ")",
                                      {{"QT_QPA_PLATFORM", "xcb"}, {"DISPLAY", options.display}}))
            measured.startup.push_back(*row);
    }

    // Under Wine: on its null display driver (the tests' prefix 96), where
    // windows exist but nothing is drawn, and on its X11 driver on the X
    // server, where the first frame reaches a screen.
    measured.windows = !options.windowsBinDir.empty();
    if (measured.windows) {
        std::string wine = run({"wine", "--version"}).output;
        wine = wine.substr(0, wine.find('\n'));
        if (auto row =
                measureWineStartup(options, wine + ", null display driver", {{"QUORVANE_WINE_PREFIX", "96"}}))
            measured.wineStartup.push_back(*row);
        if (!options.display.empty() && !options.wineX11Prefix.empty()) {
            if (auto row = measureWineStartup(
                    options, wine + ", X11 driver on an X server (" + options.display + ")",
                    {{"QUORVANE_WINE_PREFIX", options.wineX11Prefix}, {"DISPLAY", options.display}}))
                measured.wineStartup.push_back(*row);
        }
    }

    for (std::size_t probe = 0; probe < kCountedProbes.size(); ++probe)
        measured.instructions[probe] = instructionsToFirstFrame(options, kCountedProbes[probe]);

    const auto saveDir =
        std::filesystem::temp_directory_path() / ("quorvane-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(saveDir);
    const auto save = saveDir / "SAVEDAT0.DAT";
    writeSave(save);
    measured.load = traceCalls(options, "load", save);
    measured.save = minus(traceCalls(options, "load-save", save), measured.load);
    std::filesystem::remove_all(saveDir);

    measured.chest = chestBenchmarks(options);
    return measured;
}

// The first table: start-up and memory, each edition against its floor,
// the same controls made as plainly as possible.
void printStartupTable(const Measurements& measured) {
    struct Setting {
        std::string name;
        std::array<double, 3> ms{}, maxRssMiB{};  // the editor, the same controls, the near-empty window
        double roundRatio = 0;
    };
    std::vector<Setting> settings;
    for (const auto& row : measured.startup) {
        Setting setting{"Linux, " + row.platform, {}, {}, row.roundRatio};
        for (std::size_t probe = 0; probe < 3; ++probe) {
            setting.ms[probe] = row.probes[probe].ms;
            setting.maxRssMiB[probe] = row.probes[probe].maxRssMiB;
        }
        settings.push_back(setting);
    }
    for (const auto& row : measured.wineStartup) {
        Setting setting{"Windows under " + row.driver, {}, {}, row.roundRatio};
        for (std::size_t probe = 0; probe < 3; ++probe) {
            setting.ms[probe] = row.probes[probe].ms;
            setting.maxRssMiB[probe] = row.probes[probe].maxRssMiB;
        }
        settings.push_back(setting);
    }
    constexpr double floorGoal = 1.05;
    std::printf(
        "| measure | Quorvane | the same controls | the near-empty window | Quorvane ÷ the same controls | "
        "goal | Quorvane ÷ the near-empty window | the same controls ÷ the near-empty window |\n"
        "|---|---|---|---|---|---|---|---|\n");
    const auto settingRow = [](const std::string& measure, const std::array<double, 3>& values,
                               const char* unit, const std::string& goal) {
        const auto& [editor, controls, nearEmpty] = values;
        std::printf("| %s | %s %s | %s %s | %s %s | %s | %s | %s | %s |\n", measure.c_str(),
                    fixed(editor).c_str(), unit, fixed(controls).c_str(), unit, fixed(nearEmpty).c_str(),
                    unit, fixed(editor / controls, 2).c_str(), goal.c_str(),
                    fixed(editor / nearEmpty, 2).c_str(), fixed(controls / nearEmpty, 2).c_str());
    };
    for (const Setting& setting : settings)
        settingRow("start-up to first frame, " + setting.name, setting.ms, "ms",
                   "at most " + fixed(floorGoal, 2) + ": " +
                       verdict(setting.ms[0] / setting.ms[1] <= floorGoal) +
                       " (the rounds' own ratios: median " + fixed(setting.roundRatio, 2) + ")");
    for (const Setting& setting : settings)
        settingRow("peak memory at first frame, " + setting.name, setting.maxRssMiB, "MiB", "for comparison");
    if (measured.startup.empty()) std::printf("| start-up on Linux | could not be measured | | | | | | |\n");
    if (measured.windows && measured.wineStartup.empty())
        std::printf("| start-up under Wine | could not be measured | | | | | | |\n");
}

// The Windows edition's start-up in its three parts.
void printWineStartupParts(const std::vector<WineStartupRow>& wineStartup) {
    for (const auto& row : wineStartup) {
        const auto parts = [](const WineStartup& startup) {
            return fixed(startup.partsMs[0]) + " + " + fixed(startup.partsMs[1]) + " + " +
                   fixed(startup.partsMs[2]) + " ms";
        };
        const auto& [editor, controls, empty, libraries] = row.probes;
        std::printf(
            "| Windows edition, start-up in parts: to wWinMain + creating the window + to first frame, %s | "
            "%s | "
            "%s (the same controls); %s (empty Win32 window); %s (the same after the program's DLLs, COM and "
            "common controls, %s ms in all) | | for comparison |\n",
            row.driver.c_str(), parts(editor).c_str(), parts(controls).c_str(), parts(empty).c_str(),
            parts(libraries).c_str(), fixed(libraries.ms).c_str());
    }
}

// The instructions to the first frame, once every probe was counted.
void printInstructions(const std::array<std::optional<long long>, kCountedProbes.size()>& instructions) {
    if (!std::all_of(instructions.begin(), instructions.end(),
                     [](const auto& count) { return count.has_value(); }))
        return;
    const auto millions = [&](std::size_t probe) { return static_cast<double>(*instructions[probe]) / 1e6; };
    constexpr std::array<const char*, 3> references{"the same controls", "window with one line of text",
                                                    "empty window"};
    for (std::size_t probe = 1; probe < kCountedProbes.size(); ++probe)
        std::printf(
            "| instructions to first frame, Linux, offscreen (callgrind, one run) | %s M | %s M (%s) | "
            "%s | for "
            "comparison |\n",
            fixed(millions(0)).c_str(), fixed(millions(probe)).c_str(), references[probe - 1],
            fixed(millions(0) / millions(probe), 2).c_str());
}

// The system calls of one operation against the floor: one open, one read
// of every byte that is looked at, the writes of the runs written and one
// flush, one close. What the trace shows beyond that is named in the goal
// column, with why.
void printCallsRow(const char* operation, const CallCounts& calls, int writes, const char* why) {
    struct CallGroup {
        const char* label;
        std::vector<std::string> names;
        int floor;
    };
    const std::vector<CallGroup> groups{
        {"open", {"open", "openat", "openat2"}, 1},
        {"read", {"read", "pread64", "preadv", "preadv2"}, 1},
        {"writes", {"write", "pwrite64", "pwritev", "pwritev2"}, writes},
        {"flush", {"fsync", "fdatasync"}, writes ? 1 : 0},
        {"close", {"close"}, 1},
    };
    int floor = 0;
    std::string reference;
    bool below = false;
    CallCounts above = calls;
    for (const auto& group : groups) {
        int seen = 0;
        for (const auto& name : group.names)
            if (const auto found = calls.find(name); found != calls.end()) seen += found->second;
        below = below || seen < group.floor;
        // The calls of a group up to its floor belong to the floor; any
        // more are listed with the rest, under the names traced.
        int left = group.floor;
        for (const auto& name : group.names) {
            const auto found = above.find(name);
            if (found == above.end()) continue;
            const int taken = std::min(left, found->second);
            found->second -= taken;
            left -= taken;
            if (found->second == 0) above.erase(found);
        }
        if (group.floor == 0) continue;
        floor += group.floor;
        reference += (reference.empty() ? "" : ", ") + std::to_string(group.floor) + " " + group.label;
    }
    reference = std::to_string(floor) + " (" + reference + ")";
    std::string beyond = below ? "NOT the floor: fewer calls than the floor's" : "the floor";
    if (!above.empty()) beyond += ", plus " + describe(above) + ": " + why;
    std::printf("| system calls on the file, one %s | %s | %s | | %s |\n", operation, describe(calls).c_str(),
                reference.c_str(), beyond.c_str());
}

// The chest window's opening and page turns against one 60 Hz frame.
void printChestRows(const std::map<std::string, double>& chest) {
    constexpr double frameMs = 1000.0 / 60.0;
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
}

// The size of quorvane.exe against its goal.
void printProgramSize(const std::filesystem::path& program) {
    std::error_code error;
    const auto bytes = std::filesystem::file_size(program, error);
    constexpr double goalKiB = 512;
    if (error) {
        std::printf("| Windows edition, size of quorvane.exe | could not be measured | | | |\n");
        return;
    }
    const double kib = static_cast<double>(bytes) / 1024.0;
    std::printf(
        "| Windows edition, size of quorvane.exe | %s KiB (%ju bytes) | %s KiB | %s | under 512 KiB: %s "
        "|\n",
        fixed(kib).c_str(), static_cast<std::uintmax_t>(bytes), fixed(goalKiB, 0).c_str(),
        fixed(kib / goalKiB, 2).c_str(), verdict(kib < goalKiB).c_str());
}

}  // namespace

int main(int argc, char* argv[]) {
    const std::optional<Options> options = parseOptions(argc, argv);
    if (!options) {
        std::fprintf(
            stderr,
            "usage: %s --bin-dir DIR [--display :N] [--runs N] [--windows-bin-dir DIR\n"
            "  --windows-program QUORVANE.EXE --wine-run WINE-RUN --wine-dir DIR [--wine-x11-prefix NAME]]\n",
            argv[0]);
        return 2;
    }
    const Measurements measured = measure(*options);

    std::time_t now = std::time(nullptr);
    char date[32];
    std::strftime(date, sizeof date, "%Y-%m-%d", std::localtime(&now));
    std::printf("Quorvane benchmark, %s, on %s; medians of %d runs.\n\n", date, machine().c_str(),
                options->runs);
    printStartupTable(measured);

    std::printf("\n| measure | Quorvane | reference | ratio | goal |\n|---|---|---|---|---|\n");
    printWineStartupParts(measured.wineStartup);
    printInstructions(measured.instructions);
    printCallsRow(
        "Load", measured.load, 0,
        "the length by path, which tells a save file by its size before it is opened, the check that "
        "what was opened is a regular file, and the file's identity (its file system, creation time "
        "and generation) that Save compares");
    printCallsRow(
        "Save", measured.save, 2,
        "the check that what was opened is a regular file, which also gives the length that Save verifies "
        "before it writes, the file's identity that Save compares with the one loaded, and, once all is "
        "written, a second open with the same check and identity calls that makes sure the path still names "
        "the file written (which reads the bytes written back only where the numbers are not trusted)");
    printChestRows(measured.chest);
    if (measured.windows) printProgramSize(options->windowsProgram);
    return 0;
}
