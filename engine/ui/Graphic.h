#pragma once
// Drawn UI elements: the Graphic base (colour, raycast target), Image, Text and Slider.
#include <memory>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Resources.h"
#include "engine/ui/RichText.h"

namespace engine {

class Graphic : public Behaviour {
  public:
    Graphic() { AddKind(kGraphic); }
    Rgba color{};
    // Whether the pointer dispatcher can hit this element (on by default, off for text). A
    // change counts from the next hit test.
    bool raycastTarget() const { return raycastTarget_; }
    void SetRaycastTarget(bool on);

  protected:
    bool raycastTarget_ = true;

  private:
    friend class RaycastTargets;
    bool listed_ = false;  // in its world's list of raycast targets
};

class Image : public Graphic {
  public:
    std::shared_ptr<const Texture> texture;  // nullptr draws a plain rectangle of `color`
    bool preserveAspect = false;
};

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

// A text label. With richText the tags <align=…>, <size=N>, <size=N%>, <color=…> are honoured.
class Text : public Graphic {
  public:
    Text() { raycastTarget_ = false; }
    const std::string& text() const { return text_; }
    void SetText(std::string text);
    float fontSize = 36;
    TextAnchor alignment = TextAnchor::MiddleCenter;
    bool richText = true;
    bool wrap = true;
    // Parsed runs of the current text; re-parsed only when the text, size or mode changes.
    const std::vector<RichRun>& runs() const;
    // Bumped on every change of text, so that renderers can cache.
    unsigned version() const { return version_; }

  private:
    std::string text_;
    mutable std::vector<RichRun> runs_;
    mutable bool parsed_ = false;
    mutable float parsedSize_ = 0;
    mutable bool parsedRich_ = true;
    unsigned version_ = 0;
};

class Slider : public Graphic {
  public:
    float minValue = 0;
    float maxValue = 1;
    float value() const { return value_; }
    void SetValue(float v);
    float normalizedValue() const;
    Rgba fillColor{0.3f, 0.8f, 0.3f, 1};

  private:
    float value_ = 0;
};

}  // namespace engine
