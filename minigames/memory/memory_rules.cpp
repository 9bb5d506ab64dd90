/*
 * Turns a running Progression into deck sizes, grid positions and shuffled card lists. No state is
 * kept here: the caller holds the progression and supplies the random source, so equal draws give
 * equal decks. Shuffle underlies both DealPairs and ChooseFaces.
 */
#include "minigames/memory/memory_rules.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace memory {

Progression NextDeck(Progression p) {
    // From {2, 0} three calls raise levelAdd to 3; the fourth finds 3 > 2 and returns {3, 1}.
    if (p.levelAdd > kDecksPerPairCount - 1) {
        p.pairCount = std::min(p.pairCount + 1, kMaxPairCount);
        p.levelAdd = 0;
    }
    p.levelAdd += 1;
    return p;
}

GridSize GridFor(int cardCount) {
    if (cardCount <= 0) return {};
    GridSize g;
    g.rows = std::max(1, int(std::floor(std::sqrt(double(cardCount)))));
    // Integer ceiling: 14 cards give 3 rows and (14 + 2) / 3 = 5 columns, the last holding two
    // cards.
    g.columns = (cardCount + g.rows - 1) / g.rows;
    return g;
}

Cell CellOf(int k, int cardCount) {
    const GridSize g = GridFor(cardCount);
    if (g.rows == 0) return {};
    return {k / g.rows, k % g.rows};
}

int DeckScore(int pairCount, int allowance, int turnsLeft) {
    return (allowance - turnsLeft + 1) * (10 * pairCount + 1);
}

void Shuffle(std::vector<int>& items, DrawIndex draw, void* context) {
    for (int i = int(items.size()) - 1; i > 0; --i) {
        const int j = draw(i + 1, context);
        std::swap(items[std::size_t(i)], items[std::size_t(j)]);
    }
}

std::vector<int> DealPairs(int pairCount, DrawIndex draw, void* context) {
    std::vector<int> list;
    list.reserve(std::size_t(2 * std::max(0, pairCount)));
    for (int i = 0; i < pairCount; ++i) {
        list.push_back(i);
        list.push_back(i);
    }
    Shuffle(list, draw, context);
    return list;
}

std::vector<int> ChooseFaces(int pairCount, int faceCount, DrawIndex draw, void* context) {
    std::vector<int> faces;
    for (int i = 0; i < faceCount; ++i) faces.push_back(i);
    Shuffle(faces, draw, context);
    // With fewer faces than pairs the list comes back shorter than pairCount.
    faces.resize(std::size_t(std::clamp(pairCount, 0, faceCount)));
    return faces;
}

}  // namespace memory
