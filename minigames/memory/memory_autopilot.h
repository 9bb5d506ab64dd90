// A player for the memory game, for soak runs and demos: it remembers the faces it has seen
// (forgetting each with 1 - recall at every look), turns a known pair when it knows one, turns
// the mate of its first card when it remembers where it lies, and otherwise turns a card it has
// not seen yet. Free of engine objects: it reads the board as the controller shows it.
#pragma once

#include <cstdint>
#include <vector>

namespace memory {

class MemoryAutopilot {
public:
    explicit MemoryAutopilot(float recall = 0.85f, std::uint32_t seed = 1);

    // Forgets everything (a new deck).
    void NewDeck(int cardCount);
    // A card's face was seen.
    void Saw(int card, int pair);
    // The card to turn next: `solved` per card, `firstUp` the card already up in this turn (-1
    // for none). -1 when no card can be turned.
    int Choose(const std::vector<bool>& solved, int firstUp);

private:
    float Random01();
    int RandomIndex(int bound);
    bool Recalls(int card);

    float recall_;
    std::uint32_t state_;
    std::vector<int> seen_;  // pair id per card, -1 unknown
};

}  // namespace memory
