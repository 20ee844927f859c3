#include <gtest/gtest.h>

#ifndef _WIN32
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#endif

#include <clocale>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <optional>
#include <string>

#include "CountText.h"
#include "TestSupport.h"

#ifndef _WIN32
extern char** environ;
#endif

namespace {

// Puts in use, for as long as it lives, a locale that writes numbers with a
// decimal comma, as German does, and then the one that was in use before.
// On Linux such a locale is seldom installed, so it is built into a folder
// of the test's own with localedef; only its numbers are defined, which is
// all that reading a number looks at.
class DecimalCommaLocale {
public:
    explicit DecimalCommaLocale(const std::filesystem::path& folder) {
        previousName_ = std::setlocale(LC_ALL, nullptr);
#ifdef _WIN32
        (void)folder;
        // Windows carries every locale; its C runtime (msvcrt) knows German
        // by the first name, newer runtimes by the second.
        const std::initializer_list<const char*> names{"German_Germany.1252", "de-DE"};
#else
        if (auto why = build(folder)) {
            unavailable_ = why;
            return;
        }
        if (const char* path = std::getenv("LOCPATH")) previousPath_ = path;
        setenv("LOCPATH", folder.c_str(), 1);
        const std::initializer_list<const char*> names{"de_DE"};
#endif
        // Through the C library, as Qt puts the user's locale in use when the
        // program starts.
        for (const char* name : names)
            if (std::setlocale(LC_ALL, name)) return;
        unavailable_ = std::string("the locale cannot be put in use");
    }

    ~DecimalCommaLocale() {
        std::setlocale(LC_ALL, previousName_.c_str());
#ifndef _WIN32
        if (previousPath_)
            setenv("LOCPATH", previousPath_->c_str(), 1);
        else
            unsetenv("LOCPATH");
#endif
    }

    DecimalCommaLocale(const DecimalCommaLocale&) = delete;
    DecimalCommaLocale& operator=(const DecimalCommaLocale&) = delete;

    const std::optional<std::string>& unavailable() const { return unavailable_; }

private:
#ifndef _WIN32
    // Builds the locale de_DE into the folder; returns why it cannot be.
    static std::optional<std::string> build(const std::filesystem::path& folder) {
        const std::string source = (folder / "de_DE.numbers").string();
        const std::string target = (folder / "de_DE").string();
        std::ofstream(source) << "LC_NUMERIC\n"
                                 "decimal_point \"<U002C>\"\n"
                                 "thousands_sep \"<U002E>\"\n"
                                 "grouping 3;3\n"
                                 "END LC_NUMERIC\n";
        // -c writes the locale although the other categories are missing;
        // localedef then warns about each and exits with 1.
        const char* arguments[] = {"localedef", "-c", "-i", source.c_str(), target.c_str(), nullptr};
        posix_spawn_file_actions_t quiet;
        posix_spawn_file_actions_init(&quiet);
        posix_spawn_file_actions_addopen(&quiet, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&quiet, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        pid_t child = 0;
        const int spawned =
            posix_spawnp(&child, "localedef", &quiet, nullptr, const_cast<char**>(arguments), environ);
        posix_spawn_file_actions_destroy(&quiet);
        if (spawned != 0) return std::string("localedef cannot be run: ") + std::strerror(spawned);
        int status = 0;
        waitpid(child, &status, 0);
        if (!std::filesystem::exists(folder / "de_DE" / "LC_NUMERIC"))
            return "localedef built no locale (exit status " + std::to_string(WEXITSTATUS(status)) + ")";
        return std::nullopt;
    }

    std::optional<std::string> previousPath_;
#endif
    std::string previousName_;
    std::optional<std::string> unavailable_;
};

}  // namespace

TEST(CountText, RendersDecimalDigitsOnly) {
    EXPECT_EQ(renderCount(0), "0");
    EXPECT_EQ(renderCount(7), "7");
    EXPECT_EQ(renderCount(127), "127");
    EXPECT_EQ(renderCount(255), "255");
}

TEST(CountText, ParsesLikeAGeneralNumberReading) {
    struct Case {
        const char* text;
        double value;
    } cases[] = {
        {"", 0},
        {"0", 0},
        {"15", 15},
        {"007", 7},
        {"1 2", 12},
        {" 1\t2\n3", 123},
        {"+5", 5},
        {"-5", -5},
        {"1.5", 1.5},
        {"2.5", 2.5},
        {".5", 0.5},
        {"5.", 5},
        {".", 0},
        {"+", 0},
        {"-", 0},
        {"abc", 0},
        {"5ab", 5},
        {"1e5", 1e5},
        {"1E2", 100},
        {"1d2", 100},
        {"1D-1", 0.1},
        {"1e", 1},
        {"1e+", 1},
        {"2e-", 2},
        {"e5", 0},
        {"&HF", 15},
        {"&hff", 255},
        {"&H", 0},
        {"&HG", 0},
        {"&O17", 15},
        {"&o8", 0},
        {"& H1", 1},
        {"&", 0},
        {"&X1", 0},
        {"1,5", 1},
        {"1.2.3", 1.2},
        {"--1", 0},
        {"1e400", INFINITY},
        {"-1e400", -INFINITY},
        {"1e-400", 0},
        {"0.000000000000000000000000000000001e-400", 0},
    };
    for (const auto& c : cases) EXPECT_EQ(parseCount(c.text), c.value) << '"' << c.text << '"';
}

TEST(CountText, ReadsThePeriodAsDecimalPointWhateverTheLocale) {
    TempDir dir;
    const DecimalCommaLocale locale(dir.path());
#ifdef _WIN32
    const char* const kWhatIsNeeded = "";
#else
    const char* const kWhatIsNeeded = " (localedef needs the character maps of package locales)";
#endif
    ASSERT_FALSE(locale.unavailable())
        << "no locale with a decimal comma: " << *locale.unavailable() << kWhatIsNeeded;
    ASSERT_STREQ(std::localeconv()->decimal_point, ",") << "the locale in use writes a decimal comma";
    EXPECT_EQ(parseCount("1.5"), 1.5);
    EXPECT_EQ(parseCount("1,5"), 1);
    EXPECT_EQ(parseCount("2.5e1"), 25);
    EXPECT_EQ(storeCount(parseCount("2.5")), 2);
}

TEST(CountText, StoresRoundingHalfToEvenAndNeverWraps) {
    struct Case {
        double value;
        int stored;
    } cases[] = {
        {0, 0},          {0.5, 0},     {1.5, 2},   {2.5, 2},       {3.5, 4},   {1.4999, 1},
        {126.6, 127},    {254.5, 254}, {255, 255}, {255.5, 255},   {256, 255}, {1e5, 255},
        {INFINITY, 255}, {-0.4, 0},    {-1, 0},    {-INFINITY, 0}, {NAN, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(storeCount(c.value), c.stored) << c.value;
}
