#pragma once
// `fivelanes --balance`: runs the balance tester on the catalogue (the shipped one, or the one
// an assets overlay gives) and prints its lines as "info: TEXT".
#include <cstdint>
#include <filesystem>
#include <ostream>

namespace fivelanes {

int RunBalance(const std::filesystem::path& assetsRoot, const std::filesystem::path& overlay,
               std::uint64_t seed, std::ostream& out);

}  // namespace fivelanes
