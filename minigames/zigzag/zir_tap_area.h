// ZIRTapArea: the full-screen area under the HUD's buttons that turns the vehicle. It answers the
// pointer going down (not the click), so the turn happens in the frame of the tap.
#pragma once

#include "engine/ui/widget.h"

namespace zigzag {

class ZIRTapArea : public engine::UIBehaviour {
    WT_COMPONENT(ZIRTapArea)
public:
    engine::Ref<engine::GameObject> target;  // the controller's object
    int taps = 0;

    bool IsRaycastTarget() const override { return true; }
    bool HandlesPointer() const override { return true; }
    void OnPointerDown(const engine::PointerEvent& ev) override;
    static void Reflect(engine::TypeBuilder<ZIRTapArea>& t);
};

}  // namespace zigzag
