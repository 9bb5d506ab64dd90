/*
 * Plays the pairs game from its own table of remembered faces: NewDeck sizes the table, Saw fills
 * it and Choose reads it, falling back on a random card when no remembered match is usable. A
 * failed recall roll erases the entry, so Choose changes state as well as answering. The same seed
 * and the same calls repeat the same choices.
 */
#include "minigames/memory/memory_autopilot.h"

#include <algorithm>

namespace memory {

MemoryAutopilot::MemoryAutopilot(float recall, std::uint32_t seed)
    : recall_(recall), state_(seed ? seed : 1) {}

void MemoryAutopilot::NewDeck(int cardCount) { seen_.assign(std::size_t(cardCount > 0 ? cardCount : 0), -1); }

void MemoryAutopilot::Saw(int card, int pair) {
    if (card >= 0 && card < int(seen_.size())) seen_[std::size_t(card)] = pair;
}

// Zero would map to itself for good in this xorshift, hence the constructor's swap of seed 0 for
// 1. The top 24 bits fit a float exactly, so the result stays below 1.
float MemoryAutopilot::Random01() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return float(state_ >> 8) / 16777216.0f;
}

int MemoryAutopilot::RandomIndex(int bound) {
    return bound <= 1 ? 0 : int(Random01() * float(bound)) % bound;
}

bool MemoryAutopilot::Recalls(int card) {
    if (seen_[std::size_t(card)] < 0) return false;
    if (Random01() < recall_) return true;
    seen_[std::size_t(card)] = -1;  // forgotten
    return false;
}

int MemoryAutopilot::Choose(const std::vector<bool>& solved, int firstUp) {
    const int n = int(std::min(solved.size(), seen_.size()));
    auto open = [&](int k) { return k != firstUp && !solved[std::size_t(k)]; };
    if (firstUp >= 0 && firstUp < n) {
        // Without an earlier Saw for firstUp this is -1, no mate is sought and the random pick
        // decides.
        const int pair = seen_[std::size_t(firstUp)];
        for (int k = 0; k < n; ++k)
            if (open(k) && seen_[std::size_t(k)] == pair && pair >= 0 && Recalls(k)) return k;
    } else {
        // Only one card is returned; its mate must pass Recalls again on the next call.
        for (int a = 0; a < n; ++a)
            for (int b = a + 1; b < n; ++b)
                if (open(a) && open(b) && seen_[std::size_t(a)] >= 0 &&
                    seen_[std::size_t(a)] == seen_[std::size_t(b)] && Recalls(a) && Recalls(b))
                    return a;
    }
    // A card not seen yet, else any card that can be turned.
    std::vector<int> unseen, any;
    for (int k = 0; k < n; ++k) {
        if (!open(k)) continue;
        any.push_back(k);
        if (seen_[std::size_t(k)] < 0) unseen.push_back(k);
    }
    const std::vector<int>& from = unseen.empty() ? any : unseen;
    return from.empty() ? -1 : from[std::size_t(RandomIndex(int(from.size())))];
}

}  // namespace memory
