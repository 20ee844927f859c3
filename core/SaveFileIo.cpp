#include "SaveFileIo.h"

#include <algorithm>
#include <array>
#include <span>

#include "Messages.h"

using namespace SaveFileLayout;

namespace {

// Every byte a Load or a Save looks at lies between the signature and the
// last inventory pair, so each reads this run in one call and keeps only its
// fields; which pairs are in use is known only once the character is read.
constexpr std::size_t kFieldsLength = kPairsOffset + pairsLength(1);
using FieldBytes = std::array<std::uint8_t, kFieldsLength>;

std::array<std::uint8_t, 4> signatureIn(const FieldBytes& bytes) {
    std::array<std::uint8_t, 4> signature{};
    std::ranges::copy(std::span(bytes).subspan(kSignatureOffset, signature.size()), signature.begin());
    return signature;
}

// Takes the health, saving number, character and the pairs in use; the
// other pairs keep their values.
void takeFields(const FieldBytes& bytes, SaveFields& fields) {
    fields.health = bytes[kHealthOffset];
    fields.saveNumber = bytes[kSaveNumberOffset];
    fields.character = bytes[kCharacterOffset];
    std::ranges::copy(std::span(bytes).subspan(kPairsOffset, pairsLength(fields.character)),
                      fields.pairs.begin());
}

SaveFileRead failed(std::string reason) {
    SaveFileRead read;
    read.outcome = ReadOutcome::Failed;
    read.reason = std::move(reason);
    return read;
}

}  // namespace

SaveFileRead readSaveFile(FileAccess& files, const std::string& path) {
    SaveFileRead read;
    const auto length = files.lengthOf(path);
    if (!length.ok() || !hasSaveFileLength(length.value())) {
        read.outcome = ReadOutcome::NotASaveGame;
        return read;
    }

    auto opened = files.openForReading(path);
    if (!opened.ok()) return failed(opened.reason());
    OpenFile& file = *opened.value();

    FieldBytes bytes{};
    if (auto status = file.readAt(0, bytes); !status.ok()) return failed(status.reason());
    const auto signature = signatureIn(bytes);
    read.signature = decodeSignature(signature);
    read.file.identity = file.identity();
    if (!hasSignature(signature)) {
        file.close();
        read.outcome = ReadOutcome::NotASaveGame;
        return read;
    }

    takeFields(bytes, read.file.fields);
    if (auto status = file.close(); !status.ok()) return failed(status.reason());

    read.outcome = ReadOutcome::Accepted;
    return read;
}

namespace {

// Writes the health byte and the pairs in use, then pushes them to the disk.
Status writeFields(OpenFile& file, const SaveFields& fields) {
    if (auto status = file.writeAt(kHealthOffset, std::span(&fields.health, 1)); !status.ok()) return status;
    const auto pairs = std::span(fields.pairs).first(pairsLength(fields.character));
    if (auto status = file.writeAt(kPairsOffset, pairs); !status.ok()) return status;
    return file.flush();
}

// Puts one run of bytes back as it was before the save. When that write fails
// too, the run may still be as it was, if the failed writes changed nothing
// of it (a limit on the file's size refuses them all alike); it is read back
// to tell.
bool putBackRun(OpenFile& file, std::uint64_t offset, std::span<const std::uint8_t> before) {
    if (file.writeAt(offset, before).ok()) return true;
    std::array<std::uint8_t, pairsLength(1)> buffer{};
    const auto now = std::span(buffer).first(before.size());
    return file.readAt(offset, now).ok() && std::ranges::equal(now, before);
}

// Puts back what the file held at the bytes a save writes, both runs whichever
// write failed, since a failed write may have written a part of its run.
bool putBack(OpenFile& file, const SaveFields& before) {
    const bool health = putBackRun(file, kHealthOffset, std::span(&before.health, 1));
    const bool pairs =
        putBackRun(file, kPairsOffset, std::span(before.pairs).first(pairsLength(before.character)));
    return health && pairs && file.flush().ok();
}

// Reads what a save is about to overwrite, with the bytes that tell whether
// the file is still the known save; fails with the reason when it is not.
Status readBeforeWriting(OpenFile& file, const KnownFile& known, SaveFields& before) {
    if (known.identity.trusted && !file.identity().sameNumbers(known.identity))
        return Failure{Messages::kAnotherFile};
    const auto length = file.length();
    if (!length.ok()) return Failure{length.reason()};
    if (!hasSaveFileLength(length.value())) return Failure{Messages::sizeChanged(kFileSize)};

    FieldBytes bytes{};
    if (auto status = file.readAt(0, bytes); !status.ok()) return status;
    if (!hasSignature(signatureIn(bytes))) return Failure{Messages::kNoLongerASave};

    takeFields(bytes, before);
    // Another character's save has other pairs in use; the game counts its
    // saves, so another save of the same character has another number.
    if (before.character != known.fields.character || before.saveNumber != known.fields.saveNumber)
        return Failure{Messages::kChangedSinceKnown};
    const auto pairs = std::span(before.pairs).first(pairsLength(before.character));
    if (before.health != known.fields.health ||
        !std::ranges::equal(pairs, std::span(known.fields.pairs).first(pairs.size())))
        return Failure{Messages::kChangedSinceKnown};
    return {};
}

// Whether the path still names the file a save has written: another file
// may have been renamed over it meanwhile, and the edit then went into a file
// that the path no longer reaches. Where the numbers cannot be trusted, the
// file at the path must hold the bytes just written. A failure is the reason
// it could not be told.
Result<bool> stillAtPath(FileAccess& files, const std::string& path, const FileIdentity& written,
                         const SaveFields& fields) {
    auto opened = files.openForReading(path);
    if (!opened.ok()) return Failure{opened.reason()};
    OpenFile& file = *opened.value();
    const FileIdentity now = file.identity();
    bool same = true;
    if (written.trusted && now.trusted) {
        same = now.sameNumbers(written);
    } else {
        // The health byte and the pairs written, with what lies between them,
        // in one read.
        std::array<std::uint8_t, kFieldsLength - kHealthOffset> buffer{};
        const auto run =
            std::span(buffer).first(kPairsOffset + pairsLength(fields.character) - kHealthOffset);
        if (auto status = file.readAt(kHealthOffset, run); !status.ok()) return Failure{status.reason()};
        const auto pairs = run.subspan(kPairsOffset - kHealthOffset);
        same =
            run[0] == fields.health && std::ranges::equal(pairs, std::span(fields.pairs).first(pairs.size()));
    }
    if (auto status = file.close(); !status.ok()) return Failure{status.reason()};
    return same;
}

}  // namespace

Status writeSaveFile(FileAccess& files, const std::string& path, KnownFile& known, const SaveFields& fields) {
    auto opened = files.openForWriting(path);
    if (!opened.ok()) return Failure{opened.reason()};
    OpenFile& file = *opened.value();

    // Nothing is written before all of this is read and found as known.
    SaveFields before;
    if (auto status = readBeforeWriting(file, known, before); !status.ok()) return status;

    if (auto status = writeFields(file, fields); !status.ok()) {
        if (putBack(file, before)) return status;
        return Failure{Messages::mayBePartlyWritten(status.reason())};
    }
    // Everything is written and on the disk; a close that fails now leaves a
    // file whose state the system did not confirm.
    if (auto status = file.close(); !status.ok())
        return Failure{Messages::mayBePartlyWritten(status.reason())};
    const auto atPath = stillAtPath(files, path, file.identity(), fields);
    if (!atPath.ok()) return Failure{Messages::notMadeSureWhereWritten(atPath.reason())};
    if (!atPath.value()) return Failure{Messages::kMovedWhileWriting};
    known.fields.health = fields.health;
    std::ranges::copy(std::span(fields.pairs).first(pairsLength(known.fields.character)),
                      known.fields.pairs.begin());
    return {};
}
