/*
 * Answers the hub's display questions from values passed in and the catalogue's tables, and keeps
 * no state of its own. StateOf sorts an animal into locked, owned or for sale, and the shop and
 * house entry functions turn that state into the flags and texts a panel shows. The rest picks
 * task slots, formats levels, experience and rewards, chooses what the back key closes, and checks
 * a town name.
 */
#include "hub/hub_rules.h"

#include "engine/text/utf8.h"

namespace hub {

using core::GameCatalogue;

AnimalState StateOf(int animalIndex, int storedLevel, bool owned) {
    if (!GameCatalogue::IsAnimalIndex(animalIndex)) return AnimalState::Locked;
    // The stored level counts from 0 and unlock levels from 1: an animal with unlock level 5 opens
    // at stored level 4, since 4 + 1 is no longer below 5.
    if (storedLevel + 1 < GameCatalogue::PetUnLockLevel[size_t(animalIndex)]) return AnimalState::Locked;
    return owned ? AnimalState::Owned : AnimalState::ForSale;
}

const char* AnimalStateName(AnimalState state) {
    switch (state) {
        case AnimalState::Locked:
            return "locked";
        case AnimalState::Owned:
            return "owned";
        case AnimalState::ForSale:
            return "forsale";
    }
    // Reached only by a value outside the enum; every named state returns above.
    return "";
}

namespace {
std::string UnlockText(int animalIndex, std::string_view unlockWord) {
    // An index outside the catalogue gives level 0 instead of reading past the table.
    const int level =
        GameCatalogue::IsAnimalIndex(animalIndex) ? GameCatalogue::PetUnLockLevel[size_t(animalIndex)] : 0;
    return std::to_string(level) + " " + std::string(unlockWord);
}
}  // namespace

ShopEntryView ShopEntryFor(int animalIndex, AnimalState state, std::string_view unlockWord,
                           std::string_view boughtWord) {
    // Every flag starts false, so each case sets only the parts that show.
    ShopEntryView v;
    switch (state) {
        case AnimalState::Locked:
            v.lock = true;
            v.labelBuy = true;
            v.labelBuyText = UnlockText(animalIndex, unlockWord);
            break;
        case AnimalState::Owned:
            v.labelBuy = true;
            v.labelBuyText = std::string(boughtWord);
            break;
        case AnimalState::ForSale:
            v.buy = true;
            v.buyLabel = GameCatalogue::IsAnimalIndex(animalIndex)
                             ? std::to_string(GameCatalogue::PetPrice[size_t(animalIndex)])
                             : "0";
            break;
    }
    return v;
}

HouseEntryView HouseEntryFor(int animalIndex, AnimalState state, std::string_view unlockWord) {
    HouseEntryView v;
    switch (state) {
        case AnimalState::Locked:
            v.lock = true;
            v.lockLabel = true;
            v.lockText = UnlockText(animalIndex, unlockWord);
            break;
        case AnimalState::Owned:
            v.unlock = true;
            break;
        case AnimalState::ForSale:
            v.buy = true;
            break;
    }
    return v;
}

std::vector<int> SlotsNamingAnimal(int storedLevel, int animalIndex) {
    std::vector<int> out;
    // Empty slots hold -1 as their animal, so without the test for a negative index a call with -1
    // would match all of them.
    for (int slot = 0; slot < GameCatalogue::kTaskSlots; ++slot)
        if (GameCatalogue::TaskAt(storedLevel, slot)[core::kTaskAnimal] == animalIndex && animalIndex >= 0)
            out.push_back(slot);
    return out;
}

std::vector<int> BoardSlots(int storedLevel, const std::array<bool, 4>& rewarded) {
    std::vector<int> out;
    for (int slot = 0; slot < GameCatalogue::kTaskSlots; ++slot) {
        // The slot indexes an array of four, so kTaskSlots must not grow past 4 unless the array
        // grows too.
        if (rewarded[size_t(slot)]) continue;
        if (GameCatalogue::TaskAt(storedLevel, slot)[core::kTaskAnimal] == -1) continue;
        out.push_back(slot);
    }
    return out;
}

CardButtons CardButtonsFor(bool finished, bool rewarded) {
    CardButtons b;
    if (finished) {
        // A slot that is finished and already rewarded gets no button at all.
        b.get = !rewarded;
    } else {
        b.start = true;
        b.skip = true;
    }
    return b;
}

std::optional<RewardView> RewardViewFor(int kind, int value) {
    switch (kind) {
        case core::kRewardAnimal: {
            // An index outside the catalogue falls back to the first name. The same string serves
            // as sprite and label.
            std::string name = GameCatalogue::IsAnimalIndex(value)
                                   ? std::string(GameCatalogue::PlayerName[size_t(value)])
                                   : std::string(GameCatalogue::PlayerName[0]);
            return RewardView{name, name};
        }
        case core::kRewardCoins:
            return RewardView{"Coin", std::to_string(value)};
        case core::kRewardHouse:
            return RewardView{"Map" + std::to_string(value), "Map"};
        default:
            return std::nullopt;
    }
}

const char* TaskSceneFor(int type) { return type == 1 ? "SceneRunner" : "SceneVisit"; }

const char* LevelButtonSprite(int buttonIndex, int storedLevel) {
    // Both numbers count from 0: stored level 2 shows buttons 0, 1 and 2 as reached.
    return buttonIndex <= storedLevel ? "LevelButtonShow" : "LevelButtonHide";
}

std::vector<std::string> NewAnimalsAt(int storedLevel) {
    std::vector<std::string> out;
    for (int i = 0; i < 5 * GameCatalogue::kAnimalsPerFamily; ++i)
        if (GameCatalogue::PetUnLockLevel[size_t(i)] == storedLevel + 1)
            out.emplace_back(GameCatalogue::PlayerName[size_t(i)]);
    return out;
}

ExpView ExpFor(int storedLevel, int exp) {
    const int n = GameCatalogue::TaskCount(storedLevel);
    ExpView v;
    v.label = std::to_string(exp) + "/" + std::to_string(n);
    // The test avoids dividing by zero. With 3 of 4 tasks done the label is "3/4" and the value
    // 0.75; nothing here caps the value at 1.
    v.value = n > 0 ? float(exp) / float(n) : 0.0f;
    return v;
}

// The limit itself is excluded: 14.9 pixels is a tap, 15 is not.
bool IsTap(float movedPixels) { return movedPixels < kTapPixels; }

HubBack HubBackStep(const OpenPanels& open) {
    // The order of these tests is the priority. One press gives one step, so with the shop and the
    // task card both open the shop closes first and the card waits for the next press.
    if (open.moreApp) return HubBack::MoreApp;
    if (open.ratePanel) return HubBack::RatePanel;
    if (open.shop) return HubBack::Shop;
    if (open.moreGames) return HubBack::MoreGames;
    if (open.noCoin) return HubBack::NoCoin;
    if (open.levelUp) return HubBack::LevelUp;
    if (open.taskCard) return HubBack::TaskCard;
    if (open.levelInfo) return HubBack::LevelInfo;
    if (open.level) return HubBack::Level;
    if (open.setting) return HubBack::Setting;
    if (open.social) return HubBack::Social;
    if (open.house) return HubBack::House;
    return HubBack::Quit;
}

const char* HubBackName(HubBack step) {
    switch (step) {
        case HubBack::MoreApp:
            return "CloseMoreApp";
        case HubBack::RatePanel:
            return "CloseRatePanel";
        case HubBack::Shop:
            return "ShopClose";
        case HubBack::MoreGames:
            return "CloseMore";
        case HubBack::NoCoin:
            return "CloseNoCoin";
        case HubBack::LevelUp:
            return "UpgradeBack";
        case HubBack::TaskCard:
            return "ButtonCloseTask";
        case HubBack::LevelInfo:
            return "ButtonCloseInfo";
        case HubBack::Level:
            return "LevelClose";
        case HubBack::Setting:
            return "ButtonSetting";
        case HubBack::Social:
            return "CloseFaceBook";
        case HubBack::House:
            return "HouseBack";
        case HubBack::Quit:
            return "Quit";
    }
    return "";
}

bool CheckTownName(std::string_view input, std::string& trimmed, std::string& errorKey) {
    // Both outputs are cleared first, so a refusal leaves trimmed empty and no key remains from an
    // earlier call.
    trimmed.clear();
    errorKey.clear();
    if (!engine::IsValidUtf8(input)) {
        errorKey = "TownNameBadChar";
        return false;
    }
    // Decode, refusing control characters (C0, DEL, C1) anywhere.
    std::vector<char32_t> cps;
    for (std::size_t pos = 0; pos < input.size();) {
        const char32_t cp = engine::Utf8Next(input, pos);
        // The last two values are the Unicode line and paragraph separators, which would break a
        // one-line name.
        if (cp < 0x20 || (cp >= 0x7F && cp < 0xA0) || cp == 0x2028 || cp == 0x2029) {
            errorKey = "TownNameBadChar";
            return false;
        }
        cps.push_back(cp);
    }
    // Plain, no-break and ideographic spaces. Tabs and line breaks never get this far, as the loop
    // above refuses them.
    auto blank = [](char32_t c) { return c == U' ' || c == 0xA0 || c == 0x3000; };
    // The name is the half-open range from b to e; input that is empty or all blanks ends with the
    // two equal.
    std::size_t b = 0, e = cps.size();
    while (b < e && blank(cps[b])) ++b;
    while (e > b && blank(cps[e - 1])) --e;
    if (e == b) {
        errorKey = "TownNameEmpty";
        return false;
    }
    // Counted in code points after trimming, so blanks inside the name count but those at the ends
    // do not.
    if (int(e - b) > kTownNameMaxChars) {
        errorKey = "TownNameTooLong";
        return false;
    }
    for (std::size_t i = b; i < e; ++i) engine::AppendUtf8(trimmed, cps[i]);
    return true;
}

}  // namespace hub
