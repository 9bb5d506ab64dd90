#include "minigames/memory/card_properties.h"

namespace memory {

void CardProperties::Reflect(engine::TypeBuilder<CardProperties>& t) {
    t.Field("Pair", &CardProperties::Pair);
    t.Field("Solved", &CardProperties::Solved);
    t.Field("Selected", &CardProperties::Selected);
    t.Field("index", &CardProperties::index);
    t.Field("faceUp", &CardProperties::faceUp);
    t.Field("face", &CardProperties::face);
}

}  // namespace memory
