// Writes the seed corpora of the fuzz targets into two folders: save files
// made in code (valid ones of both characters, and the near misses), and the
// count texts whose reading matters.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "RandomSession.h"

using namespace SaveFileLayout;

namespace {

// Opening for output empties an existing file, so a second run replaces the seeds instead of
// adding to them.
void writeSeed(const std::filesystem::path& folder, const std::string& name, const Bytes& bytes) {
    std::ofstream out(folder / name, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

void writeSaveSeeds(const std::filesystem::path& folder) {
    Bytes jill = makeSave(1, 96);
    setInventorySlot(jill, 0, 2, 15);
    setInventorySlot(jill, 7, 47, 0);
    // A count of 200 lies above 127, the most that the count checks leave, so the fuzzer starts
    // with a save that must come back unchanged all the same.
    setChestSlot(jill, 1, 12, 200);
    setChestSlot(jill, 9, 80, 3);
    Bytes chris = makeSave(0, 200);
    setInventorySlot(chris, 1, 11, 0);
    setInventorySlot(chris, 6, 3, 9);
    Bytes bigEndian = makeSave();
    // Only the order of the signature's bytes is reversed; the length stays right, so this seed
    // reaches the signature check.
    std::copy(kSignatureBytes.rbegin(), kSignatureBytes.rend(), bigEndian.begin());
    Bytes shorter = makeSave();
    // One byte short, and below one byte too many: the nearest misses on either side of 2690.
    shorter.pop_back();
    Bytes longer = makeSave();
    longer.push_back(0);

    writeSeed(folder, "jill", jill);
    writeSeed(folder, "chris", chris);
    writeSeed(folder, "big-endian-signature", bigEndian);
    writeSeed(folder, "2689-bytes", shorter);
    writeSeed(folder, "2691-bytes", longer);
    writeSeed(folder, "empty", {});
    // A fixed seed starts each run from the same state, and the one generator runs on through all
    // eight files, so they differ from each other.
    std::mt19937_64 random(1);
    for (int n = 0; n < 8; ++n) writeSeed(folder, "random-" + std::to_string(n), randomSave(random));
}

// Among these are halves that round to the even neighbour (1.5 and 2.5 both store 2), the edges
// around 127 and 255, exponents too large or too small for a double, and texts such as "0x10" and
// "inf" that strtod reads but a count text does not.
void writeCountSeeds(const std::filesystem::path& folder) {
    const char* const texts[] = {"",
                                 "0",
                                 "1",
                                 "127",
                                 "128",
                                 "255",
                                 "256",
                                 "1.5",
                                 "2.5",
                                 ".5",
                                 "-5",
                                 "abc",
                                 "5ab",
                                 "999",
                                 "1e5",
                                 "1D2",
                                 "1e-400",
                                 "1e400",
                                 "&HFF",
                                 "&h7",
                                 "&O17",
                                 "&o8",
                                 " 4 2",
                                 "\t7\n",
                                 "+12",
                                 "-.5e1",
                                 "0x10",
                                 "inf",
                                 "nan",
                                 "1,5",
                                 "00000000000000000000000000000000001"};
    // The files are named by position because some texts, such as the one with a tab, cannot serve
    // as file names.
    int n = 0;
    for (const char* text : texts) {
        // The closing null is left out, so the first text becomes an empty file.
        const std::string s(text);
        writeSeed(folder, "text-" + std::to_string(n++), Bytes(s.begin(), s.end()));
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s SAVE-FOLDER COUNT-TEXT-FOLDER\n", argv[0]);
        return 2;
    }
    // Both folders must exist before the seeds are written, since opening a file does not create
    // its folder; one that already exists is no error.
    std::filesystem::create_directories(argv[1]);
    std::filesystem::create_directories(argv[2]);
    writeSaveSeeds(argv[1]);
    writeCountSeeds(argv[2]);
    return 0;
}
