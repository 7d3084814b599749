/*
 * Reads the horse catalogue from JSON into checked records and registers a template builder for
 * each kind in it. Load reuses an earlier reading when the file's parsed data is the same object
 * and this world knows its skills; otherwise FromJson checks every record and throws
 * CatalogueError at the first bad one. The builders registered by GenerateHorseTemplates run
 * later, when a horse is wanted: they build the generic template and apply the kind's record to
 * it.
 */
#include "battle/HorseAttriSO.h"

#include <limits>
#include <map>
#include <memory>
#include <mutex>
#include <set>

#include "battle/BaseHorse.h"
#include "battle/Horse.h"
#include "battle/Skill.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/World.h"

namespace {

using nlohmann::json;

// A kind's damage and speed: ample room for tuning, far from any overflow in the fight's sums.
constexpr std::int32_t kMinStat = 0;
constexpr std::int32_t kMaxStat = 99;

// Reads the fields of one record and puts file, record and field into each error. It keeps only a
// reference to the file name, so it must not outlive that string.
struct RecordReader {
    const std::string& file;
    std::size_t index;
    std::string label;  // "horses[3] (狂豚)"

    [[noreturn]] void Fail(const std::string& field, const std::string& what) const {
        throw CatalogueError(file + ": " + label + ": field \"" + field + "\": " + what);
    }
    std::int32_t Int(const json& rec, const char* field) const {
        // The check must come before the access: indexing a const JSON object with a missing key
        // is undefined.
        if (!rec.contains(field)) Fail(field, "missing");
        const json& v = rec[field];
        // 5.0 is refused too, since the JSON library holds it as a floating-point number.
        if (!v.is_number_integer()) Fail(field, "must be an integer, got " + v.dump());
        // Read wide first, so that 3000000000 is seen as it is and refused instead of being cut to
        // 32 bits.
        auto n = v.get<std::int64_t>();
        if (n < std::numeric_limits<std::int32_t>::min() ||
            n > std::numeric_limits<std::int32_t>::max())
            Fail(field, "out of the 32-bit range: " + v.dump());
        return static_cast<std::int32_t>(n);
    }
    // An integer within [lo, hi].
    std::int32_t Int(const json& rec, const char* field, std::int32_t lo, std::int32_t hi) const {
        std::int32_t n = Int(rec, field);
        // Both bounds are allowed: with 0 to 99, 99 passes and 100 is refused.
        if (n < lo || n > hi)
            Fail(field, std::to_string(n) + " is outside " + std::to_string(lo) + " to " +
                            std::to_string(hi));
        return n;
    }
    std::string Text(const json& rec, const char* field, const char* fallback) const {
        // The fallback stands in only for an absent field. An explicit null is an error, and an
        // empty string is taken as written.
        if (!rec.contains(field)) return fallback;
        const json& v = rec[field];
        if (!v.is_string()) Fail(field, "must be a string, got " + v.dump());
        return v.get<std::string>();
    }
};

}  // namespace

// All or nothing: one bad record rejects the whole catalogue. An empty list of horses is accepted.
HorseAttriSO HorseAttriSO::FromJson(const json& j, const std::string& file) {
    HorseAttriSO so;
    so.file = file;
    if (!j.is_object()) throw CatalogueError(file + ": the catalogue must be a JSON object");
    if (j.contains("baseHorse")) {
        if (!j["baseHorse"].is_string())
            throw CatalogueError(file + ": field \"baseHorse\": must be a template name");
        so.baseHorse = j["baseHorse"].get<std::string>();
        // A builder fetches the base template by this name, so a kind named here would fetch its
        // own builder and recurse without end.
        if (auto kind = ParseHorse(so.baseHorse); kind && *kind != EHorse::None)
            throw CatalogueError(file + ": field \"baseHorse\": \"" + so.baseHorse +
                                 "\" is a horse kind; the kinds are made from it, so it must "
                                 "name the generic template");
    }
    if (!j.contains("horses") || !j["horses"].is_array())
        throw CatalogueError(file + ": field \"horses\": must be a list of records");
    const json& list = j["horses"];
    for (std::size_t i = 0; i < list.size(); ++i) {
        const json& rec = list[i];
        RecordReader r{file, i, "horses[" + std::to_string(i) + "]"};
        if (!rec.is_object()) throw CatalogueError(file + ": " + r.label + ": must be an object");
        if (!rec.contains("type")) r.Fail("type", "missing");
        if (!rec["type"].is_string())
            r.Fail("type", "must be a kind name, got " + rec["type"].dump());
        std::string typeText = rec["type"].get<std::string>();
        // Until the type is read, errors can name only the position, such as horses[3]; from here
        // on they name the kind as well.
        r.label += " (" + typeText + ")";
        auto type = ParseHorse(typeText);
        if (!type) r.Fail("type", "not a horse kind");
        if (*type == EHorse::None) r.Fail("type", "None has no catalogue record");
        horseUnit u;
        u.type = *type;
        u.damage = r.Int(rec, "damage", kMinStat, kMaxStat);
        u.speed = r.Int(rec, "speed", kMinStat, kMaxStat);
        // The price has no tuning range, only the 32-bit check.
        u.price = r.Int(rec, "price");
        u.description = r.Text(rec, "description", "");
        u.skill = r.Text(rec, "skill", "Skill");
        // Checked here, after the fallback, so a misspelt class stops the load and does not wait
        // until a horse is built.
        if (!SkillRegistry::Has(u.skill))
            r.Fail("skill", "unknown skill class \"" + u.skill + "\"");
        so.horses.push_back(std::move(u));
    }
    return so;
}

namespace {
// Catalogues read so far, by file: every world of the process gets the same parse of an
// unchanged file (the same JSON object), so it needs reading into records only once. Worlds on
// several threads share it, hence the lock.
struct ReadCatalogue {
    // Holding the data keeps its address from being reused by another parse, which is what makes
    // comparing pointers in Load a valid test for unchanged data.
    std::shared_ptr<const json> data;
    HorseAttriSO so;
};

struct CatalogueMemory {
    std::mutex mutex;
    std::map<std::string, ReadCatalogue> byFile;
};

// A function-local static is created at first use, and the language makes that creation
// thread-safe.
CatalogueMemory& catalogues() {
    static CatalogueMemory m;
    return m;
}

// The skill classes are registered per world: a catalogue read in one world holds for another
// only if that one knows every skill it names.
bool SkillsKnown(const HorseAttriSO& so) {
    for (const horseUnit& u : so.horses)
        if (!SkillRegistry::Has(u.skill)) return false;
    return true;
}
}  // namespace

HorseAttriSO HorseAttriSO::Load(const std::string& name) {
    std::string file = engine::Resources::DataFile(name);
    auto data = engine::Resources::LoadSharedData(name);
    if (!data) throw CatalogueError("no data asset named \"" + name + "\" in the manifest");
    CatalogueMemory& memory = catalogues();
    {
        std::lock_guard lock(memory.mutex);
        auto it = memory.byFile.find(file);
        // The same pointer means the same parse, so the contents need no comparing. The copy to
        // return is made while the lock is held, so another thread cannot clear the entry
        // meanwhile.
        if (it != memory.byFile.end() && it->second.data == data && SkillsKnown(it->second.so))
            return it->second.so;
    }
    // A catalogue that fails is never kept: the next world reads it again and says why.
    HorseAttriSO so = FromJson(*data, file);
    // Parsing ran without the lock so as not to hold up other worlds. Two threads may read the
    // same file at once; the later one simply replaces the entry.
    std::lock_guard lock(memory.mutex);
    // Dropping everything costs only a new reading, since callers hold their own copies.
    if (memory.byFile.size() >= 64) memory.byFile.clear();  // tests with ever new folders
    memory.byFile[file] = {data, so};
    return so;
}

void HorseAttriSO::GenerateHorseTemplates() const {
    EnsureBaseHorseTemplate();
    std::set<EHorse> done;
    for (const horseUnit& unit : horses) {
        // The first record of a kind wins: if one kind is listed with damage 3 and again with
        // damage 5, its template gets 3.
        if (!done.insert(unit.type).second) continue;
        std::string base = baseHorse;
        engine::Resources::RegisterTemplate(
            std::string(ToText(unit.type)),
            [base, unit](engine::Transform* parent) -> engine::GameObject* {
                // Looked up at each build, not at registration, so the base registered at that
                // moment is used.
                auto tpl = engine::Resources::GetTemplate(base);
                if (!tpl || !tpl->build) {
                    engine::Log::Error("没有马的模板 {0}", base);
                    return nullptr;
                }
                engine::World& world = engine::World::current();
                world.BeginBuild();
                engine::GameObject* obj = tpl->build(parent);
                // ApplyKind has to run between BeginBuild and EndBuild. A null object skips
                // ApplyKind alone, so the pair is still closed.
                if (obj) ApplyKind(obj, unit);
                world.EndBuild();
                return obj;
            });
    }
}
