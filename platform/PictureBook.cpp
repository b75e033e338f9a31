#include "platform/PictureBook.h"

#include <epoxy/gl.h>
#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <array>
#include <vector>

#include "engine/Log.h"
#include "engine/PictureModel.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "platform/SceneDrawList.h"
#include "platform/WorldRenderer.h"

namespace platform {
namespace {

// A picture is rendered at this many pixels a side, enough for a card at a full-HD window, and
// drawn smaller or larger with linear filtering, which also smooths its edges. (Multisampling
// would smooth them better, but costs the software renderer a tenth of a second of shader
// compiling on the first picture, which would hold the first frame back.)
constexpr int kCell = 256;
constexpr int kColumns = 8;
constexpr int kRows = 6;  // room for 48: both lines' twenty levels and the sceneries
constexpr glm::vec2 kTexture{kCell * kColumns, kCell* kRows};
constexpr int kCapacity = kColumns * kRows;

const glm::vec4 kOutline{0.1f, 0.08f, 0.12f, 1.f};

// The GL state a picture's render changes, put back afterwards.
struct SavedState {
    SavedState() {
        glGetIntegerv(GL_VIEWPORT, viewport.data());
        glGetIntegerv(GL_SCISSOR_BOX, scissor.data());
        scissorOn = glIsEnabled(GL_SCISSOR_TEST);
        glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &drawTarget);
        glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &readTarget);
        glGetFloatv(GL_COLOR_CLEAR_VALUE, clear.data());
    }
    ~SavedState() {
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(drawTarget));
        glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(readTarget));
        glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
        glScissor(scissor[0], scissor[1], scissor[2], scissor[3]);
        if (scissorOn)
            glEnable(GL_SCISSOR_TEST);
        glClearColor(clear[0], clear[1], clear[2], clear[3]);
    }
    std::array<GLint, 4> viewport{};
    std::array<GLint, 4> scissor{};
    GLboolean scissorOn = GL_FALSE;
    GLint drawTarget = 0;
    GLint readTarget = 0;
    std::array<GLfloat, 4> clear{};
};

// The instances of a model's parts, as the scene's draw list holds them.
std::vector<MeshInstance> InstancesOf(const engine::PictureModel& model) {
    std::vector<MeshInstance> instances;
    instances.reserve(model.parts.size());
    for (const engine::PictureModel::Part& part : model.parts) {
        MeshInstance instance;
        instance.shape = part.shape;
        instance.model = part.model;
        instance.color = part.color;
        instance.outlineColor = kOutline;
        instance.outlineWidth = part.outlineWidth;
        instances.push_back(instance);
    }
    return instances;
}

// The camera's matrices as the scene's camera makes them: our forward is +z, the renderer's eye
// space looks down -z.
glm::mat4 ViewOf(const engine::PictureModel& model) {
    const glm::mat4 pose = glm::translate(glm::mat4(1.f), model.eye) *
                           glm::mat4_cast(engine::LookRotation(model.target - model.eye));
    return glm::scale(glm::mat4(1.f), glm::vec3(1.f, 1.f, -1.f)) * glm::inverse(pose);
}

}  // namespace

PictureBook::PictureBook(WorldRenderer& renderer) : renderer_(renderer) {
    glGenTextures(1, &texture_);
    glBindTexture(GL_TEXTURE_2D, texture_);
    // Left undefined: a cell is read only once a picture has been rendered into all of it.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kCell * kColumns, kCell * kRows, 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);

    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    glGenFramebuffers(1, &target_);
    glBindFramebuffer(GL_FRAMEBUFFER, target_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture_, 0);
    const bool targetDone = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;

    glGenRenderbuffers(1, &stageColor_);
    glBindRenderbuffer(GL_RENDERBUFFER, stageColor_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, kCell, kCell);
    glGenRenderbuffers(1, &stageDepth_);
    glBindRenderbuffer(GL_RENDERBUFFER, stageDepth_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, kCell, kCell);
    glGenFramebuffers(1, &stage_);
    glBindFramebuffer(GL_FRAMEBUFFER, stage_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, stageColor_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, stageDepth_);
    const bool stageDone = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    ready_ = targetDone && stageDone;
    if (!ready_)
        engine::Log::Warning("No framebuffer for pictures: portraits are not drawn");
}

PictureBook::~PictureBook() {
    glDeleteFramebuffers(1, &stage_);
    glDeleteRenderbuffers(1, &stageColor_);
    glDeleteRenderbuffers(1, &stageDepth_);
    glDeleteFramebuffers(1, &target_);
    glDeleteTextures(1, &texture_);
}

void PictureBook::BeginFrame() {
    if (!full_)
        return;
    full_ = false;
    used_ = 0;
    cells_.clear();
}

const engine::PictureModel* PictureBook::ModelOf(engine::World& world, const std::string& name) {
    for (const engine::PictureModel* model : world.FindAllObjectsOfType<engine::PictureModel>())
        if (model->GetName() == name)
            return model;
    return nullptr;
}

const PictureBook::Cell* PictureBook::Find(engine::World& world, const std::string& name) {
    auto found = cells_.find(name);
    if (found != cells_.end())
        return &found->second;
    if (!ready_ || full_)
        return nullptr;
    auto model = models_.find(name);
    // A handle that reads empty belongs to a world that has gone.
    if (&world != world_ || (model != models_.end() && !model->second)) {
        world_ = &world;
        models_.clear();
        for (engine::PictureModel* each : world.FindAllObjectsOfType<engine::PictureModel>())
            models_.emplace(each->GetName(), engine::Ref<engine::PictureModel>(*each));
        model = models_.find(name);
    }
    if (model == models_.end() || !model->second)
        return nullptr;
    Cell cell;
    if (!Render(*model->second, cell))
        return nullptr;
    return &cells_.emplace(name, cell).first->second;
}

bool PictureBook::Render(const engine::PictureModel& model, Cell& cell) {
    if (used_ >= kCapacity) {
        full_ = true;
        return false;
    }
    const glm::ivec2 corner{(used_ % kColumns) * kCell, (used_ / kColumns) * kCell};
    ++used_;
    const SavedState saved;
    glBindFramebuffer(GL_FRAMEBUFFER, stage_);
    glViewport(0, 0, kCell, kCell);
    glDisable(GL_SCISSOR_TEST);
    const glm::vec4 back = model.background;
    // Stored with colour times alpha, as the UI blends it.
    glClearColor(back.r * back.a, back.g * back.a, back.b * back.a, back.a);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    SceneDrawList list;
    list.Assign(InstancesOf(model));
    const glm::mat4 projection =
        glm::perspectiveRH_NO(glm::radians(model.fieldOfView), 1.f, 0.05f, 500.f);
    renderer_.Draw(list, projection * ViewOf(model), model.eye,
                   projection[1][1] * 0.5f * static_cast<float>(kCell));

    glBindFramebuffer(GL_READ_FRAMEBUFFER, stage_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, target_);
    glBlitFramebuffer(0, 0, kCell, kCell, corner.x, corner.y, corner.x + kCell, corner.y + kCell,
                      GL_COLOR_BUFFER_BIT, GL_NEAREST);
    // Half a texel in, so linear filtering never reaches into the next cell.
    const glm::vec2 inset(0.5f);
    cell.uvMin = (glm::vec2(corner) + inset) / kTexture;
    cell.uvMax = (glm::vec2(corner + kCell) - inset) / kTexture;
    return true;
}

void PictureBook::Bind(int unit) const {
    glActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + unit));
    glBindTexture(GL_TEXTURE_2D, texture_);
}

}  // namespace platform
