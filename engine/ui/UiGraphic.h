#pragma once
// What makes a component a graphic of the interface: it is drawn by its canvas and may take
// pointer hits. Image and RawImage implement it through Graphic; the text components implement
// it directly (they already derive from Renderer). The canvas walks find it by casting each
// component of an object, so it needs no registration.
namespace engine {

class UiGraphic {
public:
    virtual ~UiGraphic() = default;
    // Whether pointer hits stop here (a disabled component never takes hits either).
    virtual bool raycastTarget() const = 0;
};

}  // namespace engine
