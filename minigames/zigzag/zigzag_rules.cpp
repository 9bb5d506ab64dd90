#include "minigames/zigzag/zigzag_rules.h"

#include <cmath>

#include <glm/trigonometric.hpp>

namespace zigzag {

glm::vec3 HeadingForward(float headingDegrees) {
    const float r = glm::radians(headingDegrees);
    return {std::sin(r), 0.0f, std::cos(r)};
}

glm::vec3 HeadingRight(float headingDegrees) {
    const float r = glm::radians(headingDegrees);
    return {std::cos(r), 0.0f, -std::sin(r)};
}

int RoundHalfEven(float value) { return int(std::nearbyint(value)); }  // the default mode rounds to even

int BuildSection(Layout& layout, const LayoutSettings& s, Draw& draw,
                 std::array<Piece, kMaxPiecesPerSection>& out) {
    if (!layout.previousWasATurn && s.hasTurn) {
        Piece p;
        p.corner = true;
        p.entry = layout.roadDirection;
        if (layout.roadDirection == 90.0f) {
            p.position = layout.next + glm::vec3(s.roadSize, 0.0f, 0.0f);
            p.rotation = 180.0f;
            layout.roadDirection = 0.0f;
        } else {
            p.position = layout.next + glm::vec3(0.0f, 0.0f, s.roadSize);
            p.rotation = 0.0f;  // the template's own turn
            layout.roadDirection = 90.0f;
        }
        p.heading = layout.roadDirection;
        layout.next = p.position;
        layout.previousWasATurn = true;
        out[0] = p;
        return 1;
    }
    int n = 0;
    if (s.hasStraight) {
        int k = RoundHalfEven(draw.Range(s.sectionLength.x, s.sectionLength.y));
        if (k < 0) k = 0;
        if (k > kMaxPiecesPerSection) k = kMaxPiecesPerSection;
        const float offset = draw.Range(-s.itemDropOffset, s.itemDropOffset);
        for (int i = 0; i < k; ++i) {
            Piece p;
            p.entry = p.heading = layout.roadDirection;
            if (layout.roadDirection == 0.0f) {
                p.position = layout.next + glm::vec3(0.0f, 0.0f, s.roadSize);
                p.rotation = 0.0f;
            } else {
                p.position = layout.next + glm::vec3(s.roadSize, 0.0f, 0.0f);
                p.rotation = 90.0f;
            }
            layout.next = p.position;
            const glm::vec3 right = HeadingRight(p.rotation);
            if (s.dropKinds > 0) {
                p.drop = draw.Pick(s.dropKinds);
                p.dropPosition = p.position + right * offset;
            }
            if (s.detailKinds > 0) {
                p.detail = draw.Pick(s.detailKinds);
                const float d = layout.roadDirection == 0.0f
                                    ? draw.Range(s.roadSize, s.roadSize + s.detailsOffset)
                                    : draw.Range(-s.roadSize, -s.roadSize - s.detailsOffset);
                p.detailPosition =
                    glm::vec3(p.position.x, p.position.y + s.groundY, p.position.z) + right * d;
            }
            out[size_t(n++)] = p;
        }
    }
    layout.previousWasATurn = false;
    return n;
}

Road::Road(int capacity, float roadSize) : ring_(size_t(capacity > 0 ? capacity : 1)), roadSize_(roadSize) {}

void Road::Clear() {
    nextSeq_ = 0;
    count_ = 0;
}

int Road::Push(Piece piece) {
    piece.seq = nextSeq_++;
    const int slot = SlotOf(piece.seq);
    ring_[size_t(slot)] = piece;
    if (count_ < int(ring_.size())) ++count_;
    return slot;
}

bool Road::Contains(std::int64_t seq, glm::vec3 point) const {
    if (!Has(seq)) return false;
    const Piece& p = At(seq);
    const float half = roadSize_ * 0.5f;
    return std::fabs(point.x - p.position.x) <= half && std::fabs(point.z - p.position.z) <= half;
}

std::int64_t Road::Locate(glm::vec3 point, std::int64_t hint) const {
    // The piece itself first, then ahead, then behind.
    const std::int64_t order[] = {hint, hint + 1, hint + 2, hint - 1};
    for (std::int64_t s : order)
        if (Contains(s, point)) return s;
    return -1;
}

ScoreChange ChangeScore(Progress& p, int value, int levelUpEvery, float speedIncrease) {
    ScoreChange c;
    p.score += value;
    p.coin += 1;
    if (p.score > p.highScore) {
        p.highScore = p.score;
        c.bestBeaten = true;
    }
    p.increaseCount += value;
    if (levelUpEvery > 0 && p.increaseCount >= levelUpEvery) {
        p.increaseCount -= levelUpEvery;
        p.gameSpeed += speedIncrease;
        c.speedStep = true;
    }
    return c;
}

GameOverPanel DecideGameOver(int& adsCounter, bool hasResultPanel, bool rewardedVideoReady) {
    if (!hasResultPanel) return GameOverPanel::None;
    if (adsCounter == 0) {
        adsCounter = 1;
        return GameOverPanel::Result;
    }
    if (adsCounter != 2) {
        ++adsCounter;
        return GameOverPanel::Result;
    }
    if (rewardedVideoReady) {
        ++adsCounter;
        return GameOverPanel::ContinueOffer;
    }
    return GameOverPanel::Result;
}

bool TurnNow(const TurnPlan& plan, float now, float next) {
    auto cost = [&](float x) {
        if (x < plan.lo + 0.01f || x > plan.hi - 0.01f) return 1e6f;
        float c = std::fabs(x - plan.at);
        if (plan.hazard && std::fabs(x - plan.hazardAt) < 0.5f) c += 1e3f;
        return c;
    };
    return cost(now) <= cost(next);
}

}  // namespace zigzag
