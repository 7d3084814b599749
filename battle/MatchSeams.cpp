/*
 * Fetches the seams from the current world's state, creating no global copy.
 */
#include "battle/MatchSeams.h"

#include "engine/World.h"

MatchSeams& MatchSeams::Current() {
    return engine::World::current().State<MatchSeams>();
}
