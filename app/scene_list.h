// The game's scenes, registered in build order (index 0 is where the game starts), and the
// per-frame glue between the engine's facilities that the app drives.
#pragma once

namespace engine {
class Renderer;
class GameObject;
}  // namespace engine

namespace app {
void RegisterScenes();
// The game's own automation commands (prefs, audio, ads, adsmanager); RegisterScenes calls it.
void RegisterGameCommands();
// Right before the frame's logic: interface pointer processing.
void BeforeStep();
// Draws the scene's cameras and the interface.
void RenderFrame(engine::Renderer& renderer);
}  // namespace app
