#pragma once
// Objects that several scene layouts open with: the main camera, the scene controller with the
// event bus, and the run's sound service.
namespace fivelanes {

// "Main Camera", 10 units in front of the board plane.
void BuildMainCamera();
// "SceneController" with the event bus: the controller keeps its object across loads and the bus
// lives on the same object, so that the end scene still finds it. Loads are synchronous and
// nothing waits for confirmation.
void BuildSceneController();
// "BGM" with its win sound; a copy from an earlier scene is kept instead of this one.
void BuildSoundService();

}  // namespace fivelanes
