#pragma once
// What the front end adds to both match screens: the pause button and the ½×/1×/2× speed
// buttons with their GameManager, and the horse tooltip's detector. Called by the match layouts
// inside their scene build.
namespace fivelanes {
void BuildMatchControls();
}
