#include "SaveFileIo.h"

#include <span>

#include "Messages.h"

using namespace SaveFileLayout;

namespace {

Status readByte(OpenFile& file, std::uint64_t offset, std::uint8_t& into) {
    return file.readAt(offset, std::span<std::uint8_t>(&into, 1));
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

    std::array<std::uint8_t, 4> signature{};
    if (auto status = file.readAt(kSignatureOffset, signature); !status.ok()) return failed(status.reason());
    read.signature = decodeSignature(signature);
    if (*read.signature != kSignature) {
        file.close();
        read.outcome = ReadOutcome::NotASaveGame;
        return read;
    }

    SaveFields& fields = read.fields;
    for (auto [offset, into] :
         {std::pair{kHealthOffset, &fields.health}, std::pair{kSaveNumberOffset, &fields.saveNumber},
          std::pair{kCharacterOffset, &fields.character}}) {
        if (auto status = readByte(file, offset, *into); !status.ok()) return failed(status.reason());
    }
    const auto pairs = std::span(fields.pairs).first(pairsLength(fields.character));
    if (auto status = file.readAt(kPairsOffset, pairs); !status.ok()) return failed(status.reason());
    if (auto status = file.close(); !status.ok()) return failed(status.reason());

    read.outcome = ReadOutcome::Accepted;
    return read;
}

Status writeSaveFile(FileAccess& files, const std::string& path, const SaveFields& fields) {
    auto opened = files.openForWriting(path);
    if (!opened.ok()) return Failure{opened.reason()};
    OpenFile& file = *opened.value();

    const auto length = file.length();
    if (!length.ok()) return Failure{length.reason()};
    if (!hasSaveFileLength(length.value())) return Failure{Messages::sizeChanged(kFileSize)};

    if (auto status = file.writeAt(kHealthOffset, std::span(&fields.health, 1)); !status.ok()) return status;
    const auto pairs = std::span(fields.pairs).first(pairsLength(fields.character));
    if (auto status = file.writeAt(kPairsOffset, pairs); !status.ok()) return status;
    if (auto status = file.flush(); !status.ok()) return status;
    return file.close();
}
