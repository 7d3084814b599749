#pragma once
// Data files shared by every world of the process. Each match makes a world, and each world
// would read and parse the same manifest and catalogue again: a file's JSON is parsed once and
// handed out again while the file keeps its size and modification time. What is handed out is
// immutable, so worlds on several threads may share it. Failures are never kept: a file that
// cannot be read or parsed is tried again on the next request.
#include <cstdint>
#include <filesystem>
#include <memory>

#include <nlohmann/json.hpp>

namespace engine {

// The file's JSON, checked as ParseDataJson checks it. Throws ResourceError naming the file.
std::shared_ptr<const nlohmann::json> SharedDataJson(const std::filesystem::path& file);

// The playing time of a PCM WAV file from its header; 0 when it is missing or no WAV file.
float SharedWavSeconds(const std::filesystem::path& file);

// What a file looked like when it was read: a change of either means it must be read again.
struct FileStamp {
    std::uintmax_t size = 0;
    std::int64_t modified = 0;
    bool operator==(const FileStamp&) const = default;
};
// False when the file cannot be examined (missing, unreadable).
bool StampOf(const std::filesystem::path& file, FileStamp& stamp);

// Forgets every file read so far (for a tool that rewrites assets within the second).
void ForgetDataFiles();

}  // namespace engine
