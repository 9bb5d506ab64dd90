// The game's one palette (sRGB, as the look sheet gives it) plus the few extra colours the
// procedural art uses for animals and props. Every scene and the art take their colours from
// here; nothing redefines a palette colour locally.
#pragma once

#include <glm/vec4.hpp>

#include "engine/render/color.h"

namespace core::look {

inline glm::vec4 GrassLight() { return engine::Rgb(0x8CC63F); }
inline glm::vec4 GrassDark() { return engine::Rgb(0x5E9E2F); }
inline glm::vec4 Soil() { return engine::Rgb(0xC9A66B); }
inline glm::vec4 WaterShallow() { return engine::Rgb(0x4FB3E8); }
inline glm::vec4 WaterDeep() { return engine::Rgb(0x2A7FBF); }
inline glm::vec4 Sky() { return engine::Rgb(0xBFE6FF); }
inline glm::vec4 SkyZenith() { return engine::Rgb(0x76B8F2); }  // the sky overhead, deeper
inline glm::vec4 Wood() { return engine::Rgb(0xA0522D); }
inline glm::vec4 RoofRed() { return engine::Rgb(0xD9534F); }
inline glm::vec4 RoofOrange() { return engine::Rgb(0xF0AD4E); }
inline glm::vec4 RoofBlue() { return engine::Rgb(0x5B8DEF); }
// Interface panels: #FFF8EC at 96 % over a dimmed backdrop; the opaque fill is for art that
// paints a panel colour into a picture.
inline glm::vec4 PanelFill() { return engine::Rgb(0xFFF8EC, 0.96f); }
inline glm::vec4 PanelFillOpaque() { return engine::Rgb(0xFFF8EC); }
inline glm::vec4 PanelBorder() { return engine::Rgb(0xE0C9A6); }
inline glm::vec4 Primary() { return engine::Rgb(0xFF8C42); }
inline glm::vec4 PrimaryPressed() { return engine::Rgb(0xE0702A); }
inline glm::vec4 Secondary() { return engine::Rgb(0x5B8DEF); }
inline glm::vec4 SecondaryPressed() { return engine::Rgb(0x4470C8); }
inline glm::vec4 Coin() { return engine::Rgb(0xFFC83D); }
inline glm::vec4 CoinRim() { return engine::Rgb(0xE09A00); }
inline glm::vec4 Text() { return engine::Rgb(0x4A3B2A); }
inline glm::vec4 TextMuted() { return engine::Rgb(0x8A7A66); }
inline glm::vec4 Good() { return engine::Rgb(0x58B947); }
inline glm::vec4 Warning() { return engine::Rgb(0xE74C3C); }
inline glm::vec4 White() { return engine::Rgb(0xFFFFFF); }
inline glm::vec4 Veil() { return engine::Rgb(0x000000, 0.35f); }
// Disabled controls: a solid grey, never see-through.
inline glm::vec4 Disabled() { return engine::Rgb(0xC9C2B8); }
inline glm::vec4 DisabledText() { return engine::Rgb(0x8A8278); }

// Extras of the same warm family.
inline glm::vec4 Stone() { return engine::Rgb(0x9EA3A8); }
inline glm::vec4 StoneDark() { return engine::Rgb(0x7C8288); }
inline glm::vec4 Bark() { return engine::Rgb(0x8B5A2B); }
inline glm::vec4 Leaf() { return engine::Rgb(0x6DB33F); }
inline glm::vec4 Pine() { return engine::Rgb(0x3F8F4A); }
inline glm::vec4 Cream() { return engine::Rgb(0xFFF1D6); }
inline glm::vec4 Wall() { return engine::Rgb(0xF6E7C8); }
inline glm::vec4 Ink() { return engine::Rgb(0x2B2522); }  // eyes, noses, stripes
inline glm::vec4 Lava() { return engine::Rgb(0xFF6A2B); }

}  // namespace core::look
