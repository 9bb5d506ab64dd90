/*
 * Counts each press even when there is no target left to receive the TurnPlayer message.
 */
#include "minigames/zigzag/zir_tap_area.h"

namespace zigzag {

void ZIRTapArea::OnPointerDown(const engine::PointerEvent&) {
    ++taps;
    if (engine::GameObject* t = target.get()) t->SendMessage("TurnPlayer");
}

void ZIRTapArea::Reflect(engine::TypeBuilder<ZIRTapArea>& t) { t.Field("taps", &ZIRTapArea::taps); }

}  // namespace zigzag
