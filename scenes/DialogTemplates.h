#pragma once

namespace engine {
class World;
}

namespace scenes {

// The sorting layer dialogs draw on, above the scenes' own canvases.
inline constexpr const char* kDialogLayer = "GUI";

// Registers the templates the dialogs and notices are made from at run time: the settings and
// consent dialogs, the advertisement-not-available toast, the offline notice and the loading
// overlay; and the dialog layer above the scenes' canvases.
void RegisterDialogTemplates(engine::World& world);

}  // namespace scenes
