#pragma once
// ButtonRow: a row of buttons kept centred on the screen, whichever of them are shown. Buttons
// come and go after the layout is built (the next level only after a win in the random mode, the
// replay only with a finished match), so the row is laid out again whenever the set of shown
// buttons changes. A row may mix overlay buttons (moved by their anchored position, in screen
// pixels) with a world-space button (moved in world units, `worldUnitsPerPixel` to the pixel).
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Object.h"

class ButtonRow : public engine::Behaviour {
  public:
    struct Entry {
        engine::Ref<engine::GameObject> button;
        float width = 0;  // in screen pixels
    };
    std::vector<Entry> buttons;  // left to right
    float gap = 48;
    float worldUnitsPerPixel = 0.01f;

    // The centres of buttons of `widths` side by side with `gap` between them, the whole row
    // centred on 0.
    static std::vector<float> Centres(const std::vector<float>& widths, float gap);

    // Places the shown buttons now.
    void Layout();

  protected:
    void LateUpdate() override;

  private:
    std::vector<bool> shown_;
};
