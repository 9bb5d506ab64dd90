// CardProperties: what one memory card is — the face it shares with its twin (`Pair`), whether
// its pair has been found (`Solved`) and whether it is face up in the turn being played
// (`Selected`). The controller sets them; the card's look follows from the controller's flips.
#pragma once

#include "engine/object/game_object.h"

namespace memory {

class CardProperties : public engine::Component {
    WT_COMPONENT(CardProperties)
public:
    int Pair = 0;
    bool Solved = false;
    bool Selected = false;
    int index = 0;        // the card's place in the deck (its button sends it)
    bool faceUp = false;  // as drawn: the face shows
    std::string face;     // the face sprite of this deck

    static void Reflect(engine::TypeBuilder<CardProperties>& t);
};

}  // namespace memory
