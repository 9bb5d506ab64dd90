/*
 * Handles the draw-lines screens around the board: exit, result and level-table panels, the fade,
 * the star dialog and the volume sliders. Class-wide Refs let the parts find one another. The
 * level table is built from Mission::wantedMission and the DataManager's records, so that mission
 * must be set before the table is enabled. A press on an entry stores the mission and level in
 * GameDrawLineData and has UIEvents load the board scene. Panels that cover the board clear the
 * manager's is_rune, and closing them sets it again only when no other panel holds the countdown.
 */
#include "minigames/drawlines/ui_events.h"

#include <charconv>

#include "core/look/look.h"
#include "core/scene_names.h"
#include "core/state/game_data.h"
#include "core/state/game_prefs_key.h"
#include "engine/audio/audio_source.h"
#include "engine/flow/coroutine.h"
#include "engine/input/input.h"
#include "engine/log/log.h"
#include "engine/object/scene.h"
#include "engine/object/static_reset.h"
#include "engine/store/prefs.h"
#include "engine/time/time.h"
#include "engine/ui/controls.h"
#include "engine/ui/graphics.h"
#include "engine/ui/layout.h"
#include "engine/ui/tweens.h"
#include "engine/ui/ui.h"
#include "engine/ui/widget.h"
#include "minigames/drawlines/data_manager.h"
#include "minigames/drawlines/drawlines_look.h"
#include "minigames/drawlines/game_manager.h"
#include "minigames/drawlines/missions.h"
#include "minigames/selector/exit_convention.h"

namespace drawlines {

using core::GameDrawLineData;
using engine::GameObject;
using engine::Ref;

engine::Ref<UIEvents> UIEvents::instance;
engine::Ref<BlackArea> BlackArea::blackAreaAnimator;
std::vector<engine::Ref<TableLevel>> LevelsTable::tableLevels;
engine::Ref<TableLevel> TableLevel::wantedLevel;
engine::Ref<AudioSources> AudioSources::audioSourcesInstance;

// Class-wide Refs outlive the objects they point at, so all of them are dropped from this one
// place, through the one registration below. A new static Ref in these classes has to be reset
// from here too.
void UIEvents::ResetStatics() {
    instance.reset();
    BlackArea::ResetStatics();
    LevelsTable::ResetStatics();
    TableLevel::wantedLevel.reset();
    AudioSources::ResetStatics();
}
WT_STATIC_RESET(UIEvents::ResetStatics);

namespace {
void SetLabel(const Ref<engine::Label>& label, int value) {
    if (engine::Label* l = label.get()) l->SetText(std::to_string(value));
}
constexpr const char* kBoardScene = core::kDrawLineScene;
}  // namespace

// ---- UIEvents --------------------------------------------------------------------------------

void UIEvents::Awake() { instance = this; }

void UIEvents::OnDestroy() {
    // If another UIEvents has already taken over, destroying this one must leave that Ref alone.
    if (instance.get() == this) instance.reset();
}

void UIEvents::Update() {
    if (!engine::UI::inputBlocked && engine::Input::GetKeyDown("escape")) ButtonIsExitGame();
}

// An unset panel counts as not showing, so callers need no null test of their own.
bool UIEvents::Showing(const Ref<GameObject>& panel) const { return panel && panel->activeSelf(); }

void UIEvents::Open(GameObject* panel) {
    // A panel that is already open is left alone, so repeated presses do not restart its tween.
    if (!panel || panel->activeSelf()) return;
    panel->SetActive(true);
    if (auto* open = panel->GetComponentInChildren<engine::TweenScale>()) {
        // Rewound first, because a tween that already ran would otherwise continue from its end.
        open->ResetToBeginning();
        open->PlayForward();
    }
}

// Shared by the exit button and the escape key. The tests run in order and the first that holds
// decides: with the level table open over the result panel, one press closes the table and the
// next one leaves.
void UIEvents::ButtonIsExitGame() {
    if (_manager && _manager->solved) return;  // the next board is a moment away
    // The level table closes first (back to whatever it was opened from).
    if (Showing(levelsPanel)) {
        ButtonCloseLevels();
        return;
    }
    // The result panel and the time-out panel both leave at once.
    if (Showing(_obj_result) || (_manager && _manager->ShowingTimeOut())) {
        ExitLittleGame();
        return;
    }
    // Holds the countdown while the question is up; ButtonNo lets it go on.
    if (_manager) _manager->is_rune = false;
    Open(_obj_isexit.get());
}

// Does not leave yet: it swaps the question for the result panel, and leaving takes a further
// press.
void UIEvents::ButtonYes() {
    if (GameObject* p = _obj_isexit.get()) p->SetActive(false);
    SetLabel(resultCup, GameDrawLineData::Current_Cup);
    SetLabel(resultCoin, GameDrawLineData::Current_Coin);
    // Reads the stored best, which shows as 0 when none has been saved.
    SetLabel(resultBest, engine::SavedPrefs::GetInt(GameManager::kBestCupKey, 0));
    if (_manager) _manager->is_rune = false;
    Open(_obj_result.get());
}

void UIEvents::ButtonNo() {
    // With the time-out panel up, the countdown stays stopped even though the question closes.
    if (_manager && !_manager->ShowingTimeOut()) _manager->is_rune = true;
    if (GameObject* p = _obj_isexit.get()) p->SetActive(false);
}

void UIEvents::BackTOSelectGameScene() { ExitLittleGame(); }

void UIEvents::ExitLittleGame() {
    if (left) return;  // paid once; the selector is on its way
    // Raised before the coins are added, so whichever button or key comes next stops at the test
    // above.
    left = true;
    core::GamePrefsKey::AddGameCoins(GameDrawLineData::Current_Coin);
    minigames::ReturnToSelector();
}

void UIEvents::ButtonLevels() {
    if (_manager && _manager->solved) return;  // the next level is on its way
    if (_manager) {
        _manager->is_rune = false;
        _manager->ReleaseDrag();
    }
    // Open ignores an active panel, so the panel is switched off first; otherwise pressing this
    // with the table already open would not run LevelsTable::OnEnable again.
    if (GameObject* p = levelsPanel.get()) {
        p->SetActive(false);  // the table sets itself up each time it opens
        Open(p);
    }
}

void UIEvents::ButtonCloseLevels() {
    if (GameObject* p = levelsPanel.get()) p->SetActive(false);
    if (_manager) {
        // The board's own mission again, and its countdown when nothing else holds it.
        GameObject* values = _manager->obj_value.get();
        // ShowMission may have moved wantedMission while the table was open. The board's mission
        // is found by child name, "Mission-3" for missionId 3; if there is no such child,
        // wantedMission stays as it is.
        if (GameObject* m =
                values ? values->FindChild("Mission-" + std::to_string(_manager->missionId)) : nullptr)
            Mission::wantedMission = m->GetComponent<Mission>();
        // The table can be opened over another panel, so the countdown resumes only when none of
        // these three is up.
        if (!_manager->ShowingTimeOut() && !Showing(_obj_result) && !Showing(_obj_isexit))
            _manager->is_rune = true;
    }
}

// The order matters: the records are reset first, then the missions' locks are applied, and only
// then is the table redrawn, because ShowMission reads both.
void UIEvents::ButtonResetProgress() {
    if (!DataManager::instance) return;
    DataManager::instance->ResetGameData();
    if (GameObject* m = GameObject::Find("Missions"))
        if (auto* list = m->GetComponent<Missions>()) list->ApplyLocks();
    // A closed table needs no redraw, since OnEnable builds it from the records when it next
    // opens.
    if (GameObject* p = levelsPanel.get(); p && p->activeSelf())
        if (auto* table = p->GetComponent<LevelsTable>()) table->ShowMission(1);
}

void UIEvents::LoadGameScene() {
    // Once LoadAsync has raised loading_, further presses start no second load.
    if (!loading_) StartCoroutine(LoadAsync(kBoardScene));
}

void UIEvents::LoadNextScene() { LoadGameScene(); }

// The name is taken by value because the coroutine lives on after the call returns, when a
// reference could dangle.
engine::Coroutine UIEvents::LoadAsync(std::string scene) {
    // Ends before loading_ is raised, so an empty name does not block a later load.
    if (scene.empty()) co_return;
    loading_ = true;
    std::shared_ptr<engine::AsyncOperation> op = engine::SceneManager::LoadSceneAsync(scene);
    while (op && !op->isDone) co_await engine::NextFrame();
}

// Buttons reach these operations by name, as MakeEntry does with "ButtonPlay", so renaming a
// string here breaks whatever calls it.
void UIEvents::Reflect(engine::TypeBuilder<UIEvents>& t) {
    t.Op("LoadGameScene", &UIEvents::LoadGameScene);
    t.Op("LoadNextScene", &UIEvents::LoadNextScene);
    t.Op("ButtonIsExitGame", &UIEvents::ButtonIsExitGame);
    t.Op("ButtonYes", &UIEvents::ButtonYes);
    t.Op("ButtonNo", &UIEvents::ButtonNo);
    t.Op("BackTOSelectGameScene", &UIEvents::BackTOSelectGameScene);
    t.Op("ButtonLevels", &UIEvents::ButtonLevels);
    t.Op("ButtonCloseLevels", &UIEvents::ButtonCloseLevels);
    t.Op("ButtonResetProgress", &UIEvents::ButtonResetProgress);
    t.Field("left", &UIEvents::left);
    t.Get("resultShowing", [](const UIEvents& u) { return u.Showing(u._obj_result); });
    t.Get("exitShowing", [](const UIEvents& u) { return u.Showing(u._obj_isexit); });
    t.Get("levelsShowing", [](const UIEvents& u) { return u.Showing(u.levelsPanel); });
}

// ---- BlackArea -------------------------------------------------------------------------------

void BlackArea::Awake() {
    // The first BlackArea keeps the role while it lives; later ones still run but are not driven
    // by Show and Hide.
    if (!blackAreaAnimator) blackAreaAnimator = this;
}

void BlackArea::OnEnable() {
    Running = false;
    if (auto* image = GetComponent<engine::Image>()) {
        image->alpha = 0.0f;
        image->raycastTarget = false;
    }
}

void BlackArea::Update() {
    auto* image = GetComponent<engine::Image>();
    if (!image) return;
    // Unscaled time keeps the fade moving when game time is slowed or stopped. With fadeSeconds
    // 0.5 and a frame of 0.016 s the step is 0.032, so a full fade takes 32 frames; a fadeSeconds
    // of zero or less finishes in one.
    const float step = fadeSeconds > 0.0f ? engine::Time::unscaledDeltaTime / fadeSeconds : 1.0f;
    image->alpha = Running ? std::min(1.0f, image->alpha + step) : std::max(0.0f, image->alpha - step);
    // Follows Running, not alpha: after Hide the presses get through at once, while the picture is
    // still fading out.
    image->raycastTarget = Running;  // the dark screen takes the presses
}

// Just raises the flag; Update does the fading over the next frames. Without a BlackArea the call
// does nothing.
void BlackArea::Show() {
    if (BlackArea* b = blackAreaAnimator.get()) b->Running = true;
}

void BlackArea::Hide() {
    if (BlackArea* b = blackAreaAnimator.get()) b->Running = false;
}

void BlackArea::Reflect(engine::TypeBuilder<BlackArea>& t) { t.Field("Running", &BlackArea::Running); }

// ---- AwesomeDialog ---------------------------------------------------------------------------

void AwesomeDialog::Show() {
    gameObject()->SetActive(true);
    if (auto* open = gameObject()->GetComponentInChildren<engine::TweenScale>()) {
        open->ResetToBeginning();
        open->PlayForward();
    }
}

void AwesomeDialog::Hide() {
    // Stops whatever this dialog still has running, so nothing left over acts on it after it is
    // hidden.
    StopAllCoroutines();
    gameObject()->SetActive(false);
}

void AwesomeDialog::ShowStars(StarsNumber s) {
    // Anything below TWO is stored as ONE, while the drawn stars below use the value as passed.
    starsNumber = s == StarsNumber::THREE ? AwesomeStars::THREE
                  : s == StarsNumber::TWO ? AwesomeStars::TWO
                                          : AwesomeStars::ONE;
    if (GameObject* st = stars.get()) look::SetStars(st, int(s));
    Show();
}

void AwesomeDialog::Reflect(engine::TypeBuilder<AwesomeDialog>& t) {
    t.Op("Show", &AwesomeDialog::Show);
    t.Op("Hide", &AwesomeDialog::Hide);
    t.Get("starsNumber", [](const AwesomeDialog& d) { return int(d.starsNumber); });
}

// ---- LevelsTable -----------------------------------------------------------------------------

namespace {

// One entry as the template makes it: locked look (grey, padlock), stars and number hidden.
GameObject* MakeEntry(GameObject* parent, int id) {
    engine::Widget* w =
        engine::UI::CreateWidget("Level-" + std::to_string(id), parent, {0.5f, 1.0f}, {0, 0}, {118, 108});
    GameObject* entry = w->gameObject();
    entry->tag = "TableLevel";
    auto* face = entry->AddComponent<engine::Image>();
    face->color = core::look::Disabled();
    face->cornerRadius = 18;
    auto* button = entry->AddComponent<engine::Button>();
    // Stays off until SetupEntry finds the level unlocked, so an entry without a record cannot be
    // pressed.
    button->interactable = false;
    button->disabledTint = glm::vec4(1.0f);  // the locked look is the template's solid grey
    button->AddCall(entry, "ButtonPlay");
    engine::Label* title = core::look::AddLabel(entry, "LevelTitle", {0.5f, 0.5f}, {0, 12}, {100, 56},
                                                std::to_string(id), 44, core::look::White());
    core::look::Embolden(title, 1.4f);
    title->gameObject()->SetActive(false);
    GameObject* stars = look::AddStars(entry, "Stars", {0.5f, 0.0f}, {0, 22}, 28);
    stars->SetActive(false);
    engine::Widget* lock = engine::UI::CreateWidget("Lock", entry, {0.5f, 0.5f}, {0, 0}, {56, 56});
    auto* lockImage = lock->gameObject()->AddComponent<engine::Image>();
    lockImage->sprite = "IconLock";
    // Keeps the padlock picture from taking presses meant for the entry beneath it.
    lockImage->raycastTarget = false;
    // Setting the ID here means TableLevel::Start, which reads it from the name only when it is
    // -1, has nothing to do.
    entry->AddComponent<TableLevel>()->ID = id;
    return entry;
}

constexpr int kColumns = 6;
// Entries are 118 by 108, so this pitch leaves gaps of 14 across and 12 down.
constexpr glm::vec2 kCellPitch{132.0f, 120.0f};

}  // namespace

void LevelsTable::OnEnable() {
    Mission* m = Mission::wantedMission.get();
    // CreateEntries comes first so that the old entries are cleared even when no mission is
    // wanted.
    if (!CreateEntries() || !m) {
        engine::Log::Info("Make sure you selected a mission");
        return;
    }
    if (engine::Label* l = topTitle.get())
        l->SetText(m->missionTitle.empty() ? "Mission Title" : m->missionTitle);
    if (engine::Image* tint = tableTint.get()) {
        glm::vec4 c = m->missionColor;
        // Changes a copy, so the mission's own colour keeps its alpha for the entries' faces.
        c.a = 0.35f;
        tint->color = c;
    }
    // Makes the next Update see a changed offset and run OnScroll for the new entries, even though
    // the list has not moved.
    lastScroll_ = -1.0f;
}

bool LevelsTable::CreateEntries() {
    for (auto& e : tableLevels)
        if (GameObject* o = e ? e->gameObject() : nullptr) {
            // Switched off as well as destroyed, so old entries stop showing at once, whenever
            // Destroy takes effect.
            o->SetActive(false);
            engine::Destroy(o);
        }
    tableLevels.clear();
    Mission* m = Mission::wantedMission.get();
    LevelsManager* lm = m ? m->levelsManagerComponent.get() : nullptr;
    engine::Widget* parent = levelsParent.get();
    if (!m || !lm || !parent) return false;
    const int count = int(lm->levels.size());
    // Rounds up to whole rows: 13 levels give (13 + 5) / 6 = 3. The parent is then 792 wide and 3
    // * 120 + 16 = 376 high, the 16 being a margin of 8 above and 8 below.
    const int rows = (count + kColumns - 1) / kColumns;
    parent->SetSize({kCellPitch.x * kColumns, kCellPitch.y * float(rows) + 16.0f});
    for (int id = 1; id <= count; ++id) {
        GameObject* entry = MakeEntry(parent->gameObject(), id);
        const int i = id - 1;
        // Entries hang from the parent's top centre. Level 8 has i = 7, so column 1 and row 1: x =
        // (1 - 2.5) * 132 = -198 and y = -120 * 1.5 - 8 = -188.
        engine::Widget::Of(entry)->SetAnchoredPosition(
            {(float(i % kColumns) - (kColumns - 1) * 0.5f) * kCellPitch.x,
             -kCellPitch.y * (float(i / kColumns) + 0.5f) - 8.0f});
        entry->transform().SetLocalScale({1, 1, 1});
        auto* t = entry->GetComponent<TableLevel>();
        SetupEntry(*t);
        tableLevels.emplace_back(t);
    }
    if (scroll) scroll->SetNormalizedPosition({0.0f, 0.0f});
    engine::Log::Info(count > 0 ? "New levels have been created" : "There are no Levels in this Mission");
    return true;
}

// Works only in one direction, from the template's locked look to the open one, so it expects a
// freshly made entry. A missing mission or level record returns early and leaves that look in
// place.
void LevelsTable::SetupEntry(TableLevel& entry) {
    Mission* m = Mission::wantedMission.get();
    DataManager* dm = DataManager::instance.get();
    const MissionData* md = m && dm ? FindMissionDataById(m->ID, &dm->filterdMissionsData) : nullptr;
    if (!md) {
        engine::Log::Info("Null MissionData");
        return;
    }
    const LevelData* ld = md->FindLevelDataById(entry.ID);
    if (!ld) {
        engine::Log::Info("Null LevelData");
        return;
    }
    // A mission's lock overrides its levels': SceneRecords leaves level 1 unlocked even in a
    // locked mission, and that entry must still show as locked.
    entry.locked = ld->isLocked || md->isLocked;
    if (entry.locked) return;  // the template's locked look
    GameObject* o = entry.gameObject();
    if (auto* b = o->GetComponent<engine::Button>()) b->interactable = true;
    if (auto* face = o->GetComponent<engine::Image>()) face->color = m->missionColor;
    if (GameObject* stars = o->FindChild("Stars")) {
        stars->SetActive(true);
        look::SetStars(stars, int(ld->starsNumber));
    }
    if (GameObject* lock = o->FindChild("Lock")) lock->SetActive(false);
    if (GameObject* title = o->FindChild("LevelTitle")) {
        title->SetActive(true);
        if (auto* l = title->GetComponent<engine::Label>()) l->SetText(std::to_string(entry.ID));
    }
    entry.starsNumber = ld->starsNumber;
}

// Switches the open table to another mission. A locked or unknown ID changes nothing.
void LevelsTable::ShowMission(int id) {
    for (engine::GameObject* obj : engine::GameObject::FindGameObjectsWithTag("Mission"))
        if (auto* m = obj->GetComponent<Mission>(); m && m->ID == id && !m->isLocked) {
            Mission::wantedMission = m;
            // Called by hand to rebuild title, tint and entries, because the panel is already
            // active and would not be enabled again.
            OnEnable();
            return;
        }
}

void LevelsTable::Update() {
    // Polls the list's offset each frame, so OnScroll runs only when it has moved.
    const float y = levelsParent ? levelsParent->anchoredPosition().y : 0.0f;
    if (y != lastScroll_) {
        lastScroll_ = y;
        OnScroll();
    }
}

void LevelsTable::OnScroll() {
    // Entries outside the list's window take no presses and draw nothing.
    engine::ScrollList* list = scroll.get();
    engine::Widget* view = list ? engine::Widget::Of(list->gameObject()) : nullptr;
    // Screen rectangles mean something only after layout, so nothing is judged before that.
    if (!view || !view->laidOut()) return;
    const engine::Rect r = view->CurrentScreenRect();
    for (auto& ref : tableLevels) {
        TableLevel* e = ref.get();
        if (!e) continue;
        engine::Widget* w = engine::Widget::Of(e->gameObject());
        if (!w->laidOut()) continue;
        const engine::Rect er = w->CurrentScreenRect();
        const float cy = er.y + er.height * 0.5f;
        // The margin of half an entry keeps partly visible entries on. For a window from 0 to 400
        // and entries 108 high, centres from -54 up to just under 454 count as inside.
        const bool inside = cy >= r.y - er.height * 0.5f && cy < r.y + r.height + er.height * 0.5f;
        if (auto* image = e->gameObject()->GetComponent<engine::Image>()) image->SetEnabled(inside);
        if (auto* b = e->gameObject()->GetComponent<engine::Button>()) b->SetEnabled(inside);
    }
}

void LevelsTable::Reflect(engine::TypeBuilder<LevelsTable>& t) {
    t.Op("OnScroll", &LevelsTable::OnScroll);
    t.Op("ShowMission", &LevelsTable::ShowMission);
    // Four levels, the first solved with three stars, the second open and unsolved and the rest
    // locked, read as "30xx".
    t.Get("entries", [](const LevelsTable&) {
        // Per entry: "x" locked, else its stars 0..3.
        std::string s;
        for (const auto& e : LevelsTable::tableLevels)
            if (const TableLevel* t = e.get()) s += t->locked ? "x" : std::to_string(int(t->starsNumber));
        return s;
    });
    t.Get("mission",
          [](const LevelsTable&) { return Mission::wantedMission ? Mission::wantedMission->ID : 0; });
}

void TableLevel::Start() {
    // -1 marks an ID that was not set, and it is then taken from the name after the first dash:
    // "Level-12" gives 12.
    if (ID != -1) return;
    const std::string& name = gameObject()->name;
    const size_t dash = name.find('-');
    if (dash == std::string::npos) return;
    int id = 0;
    const char* first = name.data() + dash + 1;
    const char* last = name.data() + name.size();
    const auto r = std::from_chars(first, last, id);
    // The rest of the name must be a number to its end, so "Level-12b" leaves the ID at -1.
    if (r.ec == std::errc() && r.ptr == last) ID = id;
}

void TableLevel::ButtonPlay() {
    Mission* m = Mission::wantedMission.get();
    if (locked || !m || m->isLocked) return;
    // The mission is stored counting from 0 and the level counting from 1: mission 3, level 5
    // becomes 2 and 5. Both are set before the load starts.
    GameDrawLineData::Current_Big_Level = m->ID - 1;
    GameDrawLineData::Wantlevel_id = ID;
    // Going through UIEvents brings its guard against a second load; without one the scene is
    // loaded directly.
    if (UIEvents::instance)
        UIEvents::instance->LoadGameScene();
    else
        engine::SceneManager::LoadScene(kBoardScene);
}

void TableLevel::Reflect(engine::TypeBuilder<TableLevel>& t) {
    t.Field("ID", &TableLevel::ID);
    t.Field("locked", &TableLevel::locked);
    t.Get("starsNumber", [](const TableLevel& e) { return int(e.starsNumber); });
    t.Op("ButtonPlay", &TableLevel::ButtonPlay);
}

// ---- sound holders ---------------------------------------------------------------------------

void AudioSources::Awake() {
    // The first holder survives scene loads, so a scene that brings its own copy would make two;
    // the newcomer removes itself.
    if (audioSourcesInstance && audioSourcesInstance.get() != this) {
        engine::Destroy(gameObject());
        return;
    }
    audioSourcesInstance = this;
    engine::KeepAcrossLoads(gameObject());
}

void AudioSources::OnDestroy() {
    // A duplicate being destroyed must not clear the Ref to the surviving holder.
    if (audioSourcesInstance.get() == this) audioSourcesInstance.reset();
}

// Counts in the order GetComponents returns them, so an index depends on that order. A negative or
// too large index gives nullptr.
engine::AudioSource* AudioSources::Source(int i) const {
    int k = 0;
    for (engine::AudioSource* s : gameObject()->GetComponents<engine::AudioSource>())
        if (k++ == i) return s;
    return nullptr;
}

void AudioSources::Reflect(engine::TypeBuilder<AudioSources>& t) {
    t.Get("effectsVolume", [](const AudioSources& a) {
        engine::AudioSource* s = a.Source(1);
        return s ? s->volume : 0.0f;
    });
}

// Copies the current volume into the slider first. Update writes the slider's value to the source
// every frame, so without this the slider's initial value would replace the volume.
void AudioSourceSlider::Start() {
    if (audioSourceHolderName.empty()) return;
    GameObject* holder = GameObject::Find(audioSourceHolderName);
    if (!holder) {
        engine::Log::Info("AudioSources holder is not found");
        return;
    }
    auto* sources = holder->GetComponent<AudioSources>();
    engine::AudioSource* s = sources ? sources->Source(audioSourceIndex) : nullptr;
    if (auto* slider = GetComponent<engine::Slider>(); slider && s) slider->value = s->volume;
}

void AudioSourceSlider::Update() {
    // The slider sets the holder's volume.
    auto* slider = GetComponent<engine::Slider>();
    // Uses the shared holder and not the name that Start looks up, so it goes on working without a
    // search each frame.
    AudioSources* sources = AudioSources::audioSourcesInstance.get();
    engine::AudioSource* s = sources ? sources->Source(audioSourceIndex) : nullptr;
    if (slider && s && s->volume != slider->value) s->volume = slider->value;
}

void AudioSourceSlider::Reflect(engine::TypeBuilder<AudioSourceSlider>& t) {
    t.Field("audioSourceIndex", &AudioSourceSlider::audioSourceIndex);
}

}  // namespace drawlines
