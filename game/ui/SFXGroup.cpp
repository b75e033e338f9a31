/*
 * Starts the shared audio source, and does nothing without one.
 */
#include "game/ui/SFXGroup.h"

#include "engine/AudioSource.h"

void SFXGroup::Play() {
    if (source)
        source->Play();
}
