// ZIRGameController: the zigzag road game.
//
// The road is laid ahead of the vehicle from straight and corner pieces (zigzag_rules.h), the
// pieces, their pickups and their decorations taken from fixed pools (one set per ring slot of the
// road), so a run of any length holds the same objects. A tap anywhere outside the buttons
// (the full-screen tap area), Space, Enter or the up arrow turns the vehicle to the other heading
// in the frame the input arrives. The vehicle moves piece by piece in short sub-steps: it falls
// where its centre leaves the road, and touches the pickups and hazards on its path.
//
// Every 500 points the game's time scale rises by 0.1. The best score is stored at once under the
// scene's name + "_HighScore". At a game over the result panel shows, or at the third game over of
// the application run (the first later one with a video ready) the continue offer: a rewarded
// video, after which the vehicle stands on the last piece it was on, heading along the road, and
// the run waits on the start panel with score and coins kept. Coins of the visit are paid on
// leaving or restarting.
//
//   Sections: fields · bound operations · messages · the frame · inspection
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/audio/audio_clip.h"
#include "engine/net/video_ad_network.h"
#include "engine/object/game_object.h"
#include "engine/render/mesh.h"
#include "minigames/zigzag/zigzag_rules.h"

namespace engine {
class Label;
class MeshRenderer;
}  // namespace engine

namespace zigzag {

class ZIRBlock;
class ZIRPlayer;

struct ItemDrop {
    std::string droppedObject;  // a drop kind of the road pool ("" = nothing on that piece)
    int dropChance = 1;
};

// One ring slot of the road: the piece and what it may carry.
struct RoadSlot {
    engine::GameObject* piece = nullptr;
    engine::MeshRenderer* renderer = nullptr;
    std::vector<engine::GameObject*> drops;    // one per drop kind (index into dropKinds)
    std::vector<ZIRBlock*> blocks;            // the drops' blocks
    std::vector<engine::GameObject*> details;  // one per groundDetails entry
    int drop = -1, detail = -1;                // which one is out
};

class ZIRGameController : public engine::Component, public engine::VideoAdListener {
    WT_COMPONENT(ZIRGameController)
public:
    ZIRGameController();
    ~ZIRGameController() override;

    // ---- fields ------------------------------------------------------------------------------
    engine::Ref<engine::GameObject> cameraObject;  // the rig; the object tagged "MainCamera" when unset
    std::vector<engine::Ref<engine::GameObject>> playerObjects;
    int currentPlayer = 0;
    glm::vec3 playerPos{0.0f}, playerPrevPos{0.0f};
    std::string turnButton = "Submit";
    engine::Ref<engine::GameObject> groundObject;
    std::vector<std::string> groundDetails;  // decoration kinds of the road pool
    float detailsOffset = 4.0f;
    float turnDirection = 0.0f;
    std::vector<float> turnDirections{0.0f, 90.0f};
    int turnDirectionIndex = 0;
    float roadDirection = 0.0f;
    bool previousWasATurn = false;
    int defaultRoadSize = 2;
    std::shared_ptr<engine::Mesh> roadStraight, roadTurn;  // the piece meshes
    glm::vec2 roadSectionLength{0.0f, 5.0f};
    int precreateRoads = 20;
    std::vector<ItemDrop> itemDrops;
    std::vector<std::string> itemDropList;  // itemDrops expanded by weight
    float itemDropOffset = 0.5f;
    int score = 0;
    int highScore = 0;
    int coin = 0;
    int scoreToWin = 0;
    float gameSpeed = 1.0f;
    int levelUpEveryScore = 500;
    int increaseCount = 0;
    float levelUpSpeedIncrease = 0.1f;
    std::vector<std::string> levelUpMessages;  // text keys
    engine::Ref<engine::GameObject> messageObject;  // has a label at "Base/Text"
    engine::Ref<engine::GameObject> gameCanvas, canvesgame, pauseCanvas, gameresultCanvas, gameisexitCanvas,
        adsCanvase;
    bool isGameOver = false;
    std::string mainMenuLevelName = "MainMenu";
    engine::AudioClipPtr soundLevelUp, soundGameOver, soundVictory;
    std::string soundSourceTag = "GameController";
    std::string confirmButton = "Submit", pauseButton = "Cancel";
    bool isPaused = false;
    bool gameStart = false;
    engine::Ref<engine::Label> label_score, label_bestscore, label_coin, label_speed;
    engine::Ref<engine::Label> youscore, youbestcoin, youcoin;
    engine::Ref<engine::GameObject> scorePop;  // a HUD card with a TweenScale replayed on points
    bool VideoAdShow = false;
    // The scene's road: the start pieces it lays before the first section (along +z from the
    // origin), the ring size and the pools (set by the scene; see zigzag_scene.cpp).
    int startPieces = 5;
    std::vector<RoadSlot> slots;
    std::vector<std::string> dropKinds;  // the pool's drop kinds, by name
    bool autopilot = false;             // turn at the right place by itself (soak runs, demos)
    float messageSeconds = 1.3f;

    // ---- bound operations ---------------------------------------------------------------------
    void Unpause();
    void Pause();
    void TurnPlayer();
    void GameMainRestart();
    void ButtonIsExitGame();
    void ButtonYes();
    void ButtonNo();
    void ExitLittleGame();
    void BackTOSelectGameScene();
    void ShowRewardedAd();
    void VedioAdsClose();
    void MainMenu();

    // ---- messages -----------------------------------------------------------------------------
    void ChangeScore(int changeValue);
    void GameOver(float delay);
    // The video network's listener.
    void OnVideoAdFinished(const std::string& placement, engine::ShowResult result) override;

    // ---- the frame ----------------------------------------------------------------------------
    void Awake() override;
    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void OnDestroy() override;
    static void Reflect(engine::TypeBuilder<ZIRGameController>& t);

    // ---- inspection and tests -----------------------------------------------------------------
    std::string ScoreKey() const;
    ZIRPlayer* player() const;
    const Road& road() const { return road_; }
    std::int64_t currentPiece() const { return piece_; }
    std::int64_t lastRoadPiece() const { return lastOnRoad_; }
    bool showing(const engine::Ref<engine::GameObject>& panel) const;
    bool gameOverPending() const { return gameOverPending_; }
    int builtSections() const { return sections_; }
    // Builds `n` sections ahead (createSection).
    void createSection(int n);
    // The drop kind index at a piece's pickup, or -1; and whether it kills.
    bool dropIsDeadly(int dropListIndex) const;
    // Resumes the run after a watched video (what the video's end does).
    void ResumeAfterVideo();

private:
    void StartRoad();
    void LayPiece(const Piece& piece);
    void DriveVehicle(float dt);
    void AutopilotStep(float dt);
    void PlaySpeedStepEffect(bool start);
    void FinishGameOver();
    void ShowLabels();
    void PlayClip(const engine::AudioClipPtr& clip) const;
    void Pay();
    static void Show(const engine::Ref<engine::GameObject>& panel);
    static void Hide(const engine::Ref<engine::GameObject>& panel);

    Road road_{96, 2.0f};
    Layout layout_;
    std::array<Piece, kMaxPiecesPerSection> sectionBuf_{};
    std::vector<int> dropKindOfList_;  // itemDropList entry -> drop kind (-1: nothing)
    std::vector<char> deadlyKind_;
    std::int64_t piece_ = 0;       // the piece under the vehicle
    std::int64_t lastOnRoad_ = 0;  // the last piece it was on
    ZIRBlock* touching_ = nullptr; // the block the vehicle is in (touched on entering)
    bool gameOverPending_ = false;
    float gameOverTimer_ = 0.0f;
    float messageTimer_ = 0.0f;
    int sections_ = 0;
    bool paid_ = false;
    bool listening_ = false;
    std::string scoreKey_;
};

}  // namespace zigzag
