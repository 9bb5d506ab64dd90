// Every scene name the game loads by name: the one list. Scene registration, scene changes and the
// mini-game selector's slot table all use these constants.
#pragma once

namespace core {

inline constexpr const char* kLogoScene = "Logo";  // build index 0: the first scene
inline constexpr const char* kSplashScene = "Main";
inline constexpr const char* kLoadingScene = "SceneLoading";
inline constexpr const char* kHubScene = "SceneMain";
inline constexpr const char* kVisitScene = "SceneVisit";
inline constexpr const char* kRunnerScene = "SceneRunner";
inline constexpr const char* kSelectorScene = "LittleGameSelector";

// The mini-games, in selector slot order.
inline constexpr const char* k2048Scene = "Game2048";
inline constexpr const char* kMemoryScene = "GameMemory";
inline constexpr const char* kMathQuizScene = "GameMathQuiz";
inline constexpr const char* kDrawLineScene = "GameDrawLine";
inline constexpr const char* kPianoScene = "GamePiano";
inline constexpr const char* kBreakScene = "GameBreak";
inline constexpr const char* kZigzagScene = "GameZigzag";
inline constexpr const char* kMoreGamesScene = "GameMoreGames";

// Review scenes, reached only with --scene.
inline constexpr const char* kGalleryScene = "Gallery";
inline constexpr const char* kTitleScene = "Title";

}  // namespace core
