#pragma once

#include <string>

#include "engine/Behaviour.h"
#include "engine/Object.h"

namespace engine {
class SceneObject;
}

// The rate prompt's buttons: open the store page, or ask again another time.
class RateGame : public engine::Behaviour {
public:
    // Opens the store page and closes the prompt.
    void RateUs();
    // Closes the prompt.
    void Later();

    std::string storeLink;  // the store page's address
    engine::Ref<engine::SceneObject> ratePopup;
};
