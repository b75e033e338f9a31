#pragma once

#include <string>
#include <vector>

#include "engine/Object.h"

class ChampionData;

// A champion line: its levels in order, from the one the shop sells upwards.
class ChampionOrigin : public engine::Object {
public:
    std::string uid;           // one digit, the line's index; written into board strings
    std::string unique_name;   // carried by the data
    std::string display_name;  // carried by the data
    engine::Ref<ChampionData> init_champion;             // level 1
    std::vector<engine::Ref<ChampionData>> upgradeTree;  // entry k is level k + 1
};
