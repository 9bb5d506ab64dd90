// The memory game's rules, free of engine objects: how the decks grow, how a deck is laid out,
// what clearing a deck pays, and the shuffles that deal it.
//
//   Progression   decks 1-3 hold 2 pairs, 4-6 hold 3, ... and from deck 16 on 7 pairs; a deck
//                 allows 2 x pairs turns
//   Layout        n = 2 x pairs cards; rows = floor(sqrt(n)), columns = ceil(n / rows); cards fill
//                 the grid column by column, each column bottom to top
//   Scoring       clearing a deck of p pairs with `left` turns left of `allowance` scores
//                 (allowance - left + 1) x (10p + 1) and pays p / 2 + 1 coins
#pragma once

#include <cstdint>
#include <vector>

namespace memory {

inline constexpr int kFirstPairCount = 2;
inline constexpr int kMaxPairCount = 7;
inline constexpr int kDecksPerPairCount = 3;
inline constexpr int kMaxCards = 2 * kMaxPairCount;

// Where the deck progression stands: the pairs of the current deck and how many decks have been
// dealt at that count.
struct Progression {
    int pairCount = kFirstPairCount;
    int levelAdd = 0;
};

// The next deck: after three decks at one count the count grows by one (up to 7). Returns the
// progression with this deck counted.
Progression NextDeck(Progression p);

inline int TurnAllowance(int pairCount) { return 2 * pairCount; }

struct GridSize {
    int rows = 0;
    int columns = 0;
};
GridSize GridFor(int cardCount);
// Column and row of card k of `cardCount` (row 0 at the bottom).
struct Cell {
    int column = 0;
    int row = 0;
};
Cell CellOf(int k, int cardCount);

int DeckScore(int pairCount, int allowance, int turnsLeft);
inline int DeckCoins(int pairCount) { return pairCount / 2 + 1; }

// Draws in [0, bound) (bound > 0); the caller's random source.
using DrawIndex = int (*)(int bound, void* context);
// A uniform Fisher-Yates shuffle driven by `draw`.
void Shuffle(std::vector<int>& items, DrawIndex draw, void* context);
// The pair ids of a deck: 0, 0, 1, 1, ... shuffled.
std::vector<int> DealPairs(int pairCount, DrawIndex draw, void* context);
// The faces used by a deck: the first `pairCount` of the shuffled indices 0 .. faceCount - 1.
std::vector<int> ChooseFaces(int pairCount, int faceCount, DrawIndex draw, void* context);

}  // namespace memory
