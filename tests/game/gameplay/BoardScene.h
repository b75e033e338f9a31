#pragma once

#include <glm/glm.hpp>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/Camera.h"
#include "engine/Canvas.h"
#include "engine/Collider.h"
#include "engine/Image.h"
#include "engine/InputDriver.h"
#include "engine/RectTransform.h"
#include "engine/SceneObject.h"
#include "engine/World.h"

// A board scene as the battle scene lays it out: a camera looking down at 15 slots in three
// rows of five (indices 0-4 nearest the camera, 10-14 farthest), each with a pick box on the
// slot layer, and a wide flat drag surface on a layer of its own.
namespace board_testing {

inline constexpr int kSlotLayer = 8;
inline constexpr int kPlaneLayer = 9;
inline constexpr std::uint32_t kSlotMask = 1u << kSlotLayer;
inline constexpr float kSpacing = 2.f;

// Where slot i stands: rows along z, columns along x, the middle column at x = 0.
inline glm::vec3 SlotPosition(int index) {
    return {(index % 5 - 2) * kSpacing, 0.f, (index / 5 - 1) * kSpacing};
}

template <class Board, class SlotT>
struct BoardScene {
    Board* board = nullptr;
    std::vector<SlotT*> slots;
    engine::Collider* plane = nullptr;
};

// Builds camera, board, slots and drag surface; dress gives each slot its extra parts.
template <class Board, class SlotT>
BoardScene<Board, SlotT> BuildBoardScene(engine::World& world,
                                         const std::function<void(SlotT&)>& dress = {}) {
    engine::SceneObject& eye = world.CreateObject("Main Camera");
    eye.GetTransform().SetPosition({0.f, 14.f, -9.f});
    eye.GetTransform().LookAt({0.f, 0.f, 0.f});
    eye.AddComponent<engine::Camera>().SetMain(true);

    BoardScene<Board, SlotT> scene;
    engine::SceneObject& boardObject = world.CreateObject("Player Board");
    scene.board = &boardObject.AddComponent<Board>();
    scene.board->mergeSlotLayer = kSlotMask;

    engine::SceneObject& planeObject = world.CreateObject("Drag Plane", boardObject);
    auto& plane = planeObject.AddComponent<engine::BoxCollider>();
    plane.SetSize({40.f, 0.02f, 40.f});
    plane.SetLayer(kPlaneLayer);
    scene.plane = &plane;
    scene.board->plane = &plane;

    for (int i = 0; i < 15; ++i) {
        engine::SceneObject& slotObject =
            world.CreateObject("Slot " + std::to_string(i), boardObject);
        slotObject.GetTransform().SetPosition(SlotPosition(i));
        auto& pick = slotObject.AddComponent<engine::BoxCollider>();
        pick.SetSize({1.6f, 0.2f, 1.6f});
        pick.SetLayer(kSlotLayer);
        SlotT& slot = slotObject.AddComponent<SlotT>();
        if (dress)
            dress(slot);
        scene.slots.push_back(&slot);
        scene.board->slots.emplace_back(&slot);
    }
    return scene;
}

// A full-screen UI panel that catches the pointer.
inline engine::SceneObject& BuildBlockingPanel(engine::World& world) {
    engine::SceneObject& hud = world.CreateObject("HUD");
    hud.AddComponent<engine::Canvas>();
    engine::SceneObject& panel = world.CreateObject("Panel", hud);
    panel.AddComponent<engine::RectTransform>().SetAnchors({0.f, 0.f}, {1.f, 1.f});
    panel.AddComponent<engine::Image>();
    return panel;
}

// Presses on one slot, drags to another over some frames and lets go there.
inline void DragSlotToSlot(engine::World& world, int from, int to, int frames = 6) {
    auto& driver = world.GetService<engine::InputDriver>();
    driver.PressAtWorld(SlotPosition(from));
    driver.DragToWorld(SlotPosition(to), frames);
    driver.ReleaseAtWorld(SlotPosition(to));
    driver.StepUntilDone();
}

}  // namespace board_testing
