#pragma once
// The horse catalogue, the data asset "HorseSO": the name of the generic horse template and one
// record per kind. The record order is the order of the kinds inside each price bucket.
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "battle/BattleTypes.h"

// A catalogue that cannot be read; the message names the file, the record and the field.
struct CatalogueError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class HorseAttriSO {
  public:
    // The object template of a generic horse, from which the per-kind templates are made.
    std::string baseHorse = "BaseHorse";
    std::vector<horseUnit> horses;
    // The file it was read from (for messages).
    std::string file;

    // Reads the data asset of that name. Throws CatalogueError (or engine::ResourceError for a
    // file that is not JSON).
    static HorseAttriSO Load(const std::string& name = "HorseSO");
    // Reads a catalogue from JSON; `file` names it in error messages.
    static HorseAttriSO FromJson(const nlohmann::json& json, const std::string& file);

    // Registers, for every record, the object template named after its kind: a copy of
    // `baseHorse` with the record's kind, numbers, picture and skill class. A kind listed twice
    // keeps its first record. Run when the catalogue is loaded, so templates and catalogue agree.
    void GenerateHorseTemplates() const;
};
