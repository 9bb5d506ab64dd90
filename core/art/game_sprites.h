// The game's sprites, made at start-up into the sprite registry (engine/ui/sprites.h).
//
//   portraits       "Boar Black" ... "Cougar Thin Panther" (the 28 catalogue names), 256 x 256:
//                   the animal model rendered through RenderToTexture, transparent background;
//                   rendered the first time each is drawn (Texture::SetPainter), not at start-up
//   family buttons  "<Family>Walk", "<Family>Run", "<Family>Jump", "<Family>Eat" for Boar, Deer,
//                   Fox, Tiger, Wolf, Moose, Cougar ("BoarWalk", ...), 192 x 192: a rounded button
//                   in the action's colour (walk green, run orange, jump blue, eat amber) with the
//                   family's face and the action's pictogram
//   "Coin"          128 x 128, gold #FFC83D with its #E09A00 rim
//   "Map5", "Map6"  256 x 192 map pictures of the areas of the houses locked at first (animal
//                   tag 5: the Moose barn, tag 6: the Cougar tower) on their island
//   "Level1".."Level14"  128 x 128 round orange badges with the level number
//   "LevelLocked"   the same badge greyed with a padlock
//   "CardBack"      192 x 240, blue with a paw print
//   "CardFace0".."CardFace15"  192 x 240, cream cards each with one animal's face
//                   (CardFaceAnimal gives which)
//   icons, 128 x 128, white pictograms on transparent (tint them with the image colour):
//                   "IconSound", "IconSoundOff", "IconMusic", "IconMusicOff", "IconHome",
//                   "IconBack", "IconSettings", "IconPlay", "IconPause"; in their own colours:
//                   "IconStar" (gold), "IconLock" (gold with a grey shackle)
//
// With a GL renderer every sprite gets its pixels. With the null renderer (headless) only
// names and sizes are registered (SpriteRegistry::AddSized), which is nearly free.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

namespace engine {
class Renderer;
class Texture;
}  // namespace engine

namespace core {

struct GameSpriteInfo {
    std::string name;
    glm::ivec2 size{0};
    bool portrait = false;  // rendered from a model (needs a GL renderer for pixels)
};

// Every sprite RegisterGameSprites adds, in order.
const std::vector<GameSpriteInfo>& GameSpriteList();

struct GameSpriteReport {
    int portraits = 0;  // registered (with GL: rendered when first shown)
    int pictures = 0;   // drawn on the CPU
    int sized = 0;      // registered without pixels
    double portraitSeconds = 0.0;
    double pictureSeconds = 0.0;
    double totalSeconds = 0.0;
};

// Fills the sprite registry (replacing sprites of the same names). `renderer` may be null (the
// same as a null renderer). Portraits are rendered outside any frame: call it at start-up,
// after the renderer exists and before the first frame (or between frames). The time it took
// is logged and returned.
GameSpriteReport RegisterGameSprites(engine::Renderer* renderer);

// Draws one of the CPU pictures by name (anything in the list but the portraits); null for
// other names.
std::shared_ptr<engine::Texture> DrawGameSprite(std::string_view name);

// A portrait of an animal, rendered into a new render target of size x size (with the null
// renderer: a blank target of that size). Null for an index outside 0..27.
std::shared_ptr<engine::Texture> RenderAnimalPortrait(engine::Renderer& renderer, int animalIndex,
                                                      int size = 256);

// The animal index shown on CardFace<face> (face 0..15), -1 outside.
int CardFaceAnimal(int face);

}  // namespace core
