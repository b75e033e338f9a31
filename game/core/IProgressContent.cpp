/*
 * Checks that a world exists before searching it, then takes the first object found that
 * implements the interface.
 */
#include "game/core/IProgressContent.h"

#include "engine/World.h"

const IProgressContent* IProgressContent::Loaded() {
    if (!engine::World::Exists())
        return nullptr;
    const auto all = engine::World::Current().FindAllObjectsOfType<const IProgressContent>();
    return all.empty() ? nullptr : all.front();
}
