#pragma once

#include <glm/glm.hpp>

#include <string>
#include <unordered_map>

#include "engine/Object.h"

namespace engine {
class PictureModel;
class World;
}  // namespace engine

namespace platform {

class WorldRenderer;

// The pictures the game describes as models (champion portraits, scenery pictures): each is
// rendered once by the world renderer, with the scene's own look, into a cell of one texture,
// and drawn from there from then on. When the texture is full it starts over on the next frame.
class PictureBook {
public:
    // Where a picture sits in the texture (v grows upwards).
    struct Cell {
        glm::vec2 uvMin{0.f};
        glm::vec2 uvMax{0.f};
    };

    // Renders with `renderer`, which must outlive the book.
    explicit PictureBook(WorldRenderer& renderer);
    ~PictureBook();
    PictureBook(const PictureBook&) = delete;
    PictureBook& operator=(const PictureBook&) = delete;

    // Starts a frame: a texture that filled up in the last one is cleared.
    void BeginFrame();
    // The world's picture of a sprite name, rendered on first use; nullptr when the world
    // describes no picture of that name (or there is no room this frame).
    const Cell* Find(engine::World& world, const std::string& name);
    // The models a world describes, by name; nullptr for a name it does not describe.
    static const engine::PictureModel* ModelOf(engine::World& world, const std::string& name);
    // Binds the texture to a texture unit.
    void Bind(int unit) const;

private:
    // Renders a model into the next free cell.
    bool Render(const engine::PictureModel& model, Cell& cell);

    WorldRenderer& renderer_;
    unsigned texture_ = 0;     // the cells
    unsigned target_ = 0;      // the framebuffer drawing into the texture
    unsigned stage_ = 0;       // the framebuffer a picture is rendered in
    unsigned stageColor_ = 0;  // its colour buffer
    unsigned stageDepth_ = 0;  // its depth buffer
    bool ready_ = false;
    bool full_ = false;
    int used_ = 0;  // cells taken
    std::unordered_map<std::string, Cell> cells_;
    // The models of the world drawn last, by name: they are data assets, made once per run.
    const engine::World* world_ = nullptr;
    std::unordered_map<std::string, engine::Ref<engine::PictureModel>> models_;
};

}  // namespace platform
