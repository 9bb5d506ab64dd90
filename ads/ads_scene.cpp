#include "ads/ads_scene.h"

#include <glm/gtc/matrix_transform.hpp>

#include "ads/ads_vedio.h"
#include "ads/mobile_ads_manager.h"
#include "ads/more_app.h"
#include "ads/promo_pictures.h"
#include "ads/ui_more_games.h"
#include "ads/ui_panel_top_ads.h"
#include "core/look/look.h"
#include "engine/object/scene.h"
#include "engine/physics/collider.h"
#include "engine/render/mesh.h"
#include "engine/render/scene/mesh_renderer.h"
#include "engine/ui/controls.h"
#include "engine/ui/graphics.h"
#include "engine/ui/layout.h"
#include "engine/ui/tweens.h"
#include "engine/ui/ui.h"
#include "engine/ui/widget.h"

namespace ads {

using engine::GameObject;
namespace look = core::look;

GameObject* CreateAdsManagerObject() {
    GameObject* obj = GameObject::Create(kAdsManagerObjectName);
    obj->AddComponent<MobileAdsManager>();
    return obj;
}

UIPanelTopAds* AddTopAdsPanel(GameObject* parent, bool showBanner) {
    engine::ActivationBatch batch;  // the field is set before the panel wakes up
    GameObject* obj = GameObject::Create("UIPanelTopAds", parent);
    auto* panel = obj->AddComponent<UIPanelTopAds>();
    panel->ShowBannerAds = showBanner;
    return panel;
}

// ---- the gift ------------------------------------------------------------------------------------

namespace {

std::shared_ptr<engine::Mesh> GiftBoxMesh() {
    static std::shared_ptr<engine::Mesh> mesh;
    if (mesh) return mesh;
    const glm::vec4 box = engine::Rgb(0xD9534F), lid = engine::Rgb(0xE8675F), ribbon = engine::Rgb(0xFFC83D);
    auto at = [](glm::vec3 p, float yawDegrees = 0.0f, float rollDegrees = 0.0f) {
        glm::mat4 m = glm::translate(glm::mat4(1.0f), p);
        m = glm::rotate(m, glm::radians(yawDegrees), glm::vec3(0, 1, 0));
        return glm::rotate(m, glm::radians(rollDegrees), glm::vec3(0, 0, 1));
    };
    mesh = engine::MergeMeshes({
        {engine::MakeBox({1.0f, 0.8f, 1.0f}, box), at({0, 0.4f, 0}), std::nullopt},
        {engine::MakeBox({1.12f, 0.22f, 1.12f}, lid), at({0, 0.88f, 0}), std::nullopt},
        {engine::MakeBox({0.18f, 1.02f, 1.04f}, ribbon), at({0, 0.5f, 0}), std::nullopt},
        {engine::MakeBox({1.04f, 1.02f, 0.18f}, ribbon), at({0, 0.5f, 0}), std::nullopt},
        {engine::MakeBox({0.42f, 0.16f, 0.16f}, ribbon), at({-0.2f, 1.08f, 0}, 0, 30), std::nullopt},
        {engine::MakeBox({0.42f, 0.16f, 0.16f}, ribbon), at({0.2f, 1.08f, 0}, 0, -30), std::nullopt},
    });
    engine::FlatShade(*mesh);
    return mesh;
}

}  // namespace

AdsVedio* BuildGift(GameObject* parent, glm::vec3 position) {
    engine::ActivationBatch batch;
    GameObject* root = GameObject::Create("AdsVedio", parent);
    root->transform().SetLocalPosition(position);
    GameObject* gift = GameObject::Create("Gift", root);
    gift->AddComponent<engine::MeshRenderer>(GiftBoxMesh(), engine::Material{});
    auto* hit = gift->AddComponent<engine::BoxCollider>();
    hit->center = {0.0f, 0.6f, 0.0f};
    hit->size = {1.4f, 1.4f, 1.4f};
    auto* bob = gift->AddComponent<engine::TweenScale>();
    bob->from = glm::vec3(1.0f);
    bob->to = glm::vec3(1.08f);
    bob->duration = 0.8f;
    bob->ease = engine::Ease::InOutQuad;
    bob->style = engine::TweenStyle::PingPong;
    gift->SetActive(false);

    auto* component = root->AddComponent<AdsVedio>();
    component->panel = gift;
    return component;
}

// ---- cross-promotion panels ----------------------------------------------------------------------

void RegisterMoreAppItemTemplate() {
    if (engine::Templates::Exists(kMoreAppItemTemplate)) return;
    engine::Templates::Register(kMoreAppItemTemplate, [] {
        GameObject* obj = GameObject::Create("MoreAppItem");
        engine::Widget::Of(obj)->SetSize({220, 230});
        auto* item = obj->AddComponent<ListItem>();
        engine::Panel* card = obj->AddComponent<engine::Panel>();
        card->raycastTarget = false;  // drags go through to the list

        engine::Widget* iconWidget =
            engine::UI::CreateWidget("Icon", obj, {0.5f, 1.0f}, {0, -62}, {100, 100});
        item->icon = iconWidget->gameObject()->AddComponent<engine::Image>();
        item->icon->raycastTarget = false;
        item->appLabel = look::AddLabel(obj, "Label", {0.5f, 1.0f}, {0, -130}, {204, 34}, "", 24);
        item->appLabel->autoSize = true;
        engine::Button* install =
            look::AddButton(obj, "ButtonInstall", {0.5f, 0.0f}, {0, 42}, {168, 64}, "Free");
        item->installbutton = install->gameObject();
        return obj;
    });
}

MoreApp* BuildMoreAppPanel(GameObject* canvas) {
    RegisterPromoPictures();
    RegisterMoreAppItemTemplate();

    engine::Panel* panel = look::AddPanel(canvas, "MoreAppPanel", {0.5f, 0.5f}, {0, 0}, {780, 640});
    GameObject* obj = panel->gameObject();
    look::AddTextLabel(obj, "Title", {0.5f, 1.0f}, {0, -44}, {600, 60}, "MoreGames", 40);

    GameObject* view =
        engine::UI::CreateWidget("List", obj, {0.5f, 0.5f}, {0, -34}, {720, 500})->gameObject();
    auto* scroll = view->AddComponent<engine::ScrollList>();
    engine::Widget* content = engine::UI::CreateWidget("Content", view, {0.5f, 1.0f}, {0, 0}, {720, 500});
    content->pivot = {0.5f, 1.0f};
    content->SetAnchoredPosition({0, 0});
    scroll->content = content;
    auto* grid = content->gameObject()->AddComponent<engine::GridLayout>();
    grid->cellSize = {220, 230};
    grid->spacing = {20, 20};
    grid->padding = {10, 10, 10, 10};
    grid->constraint = engine::GridConstraint::FixedColumnCount;
    grid->constraintCount = 3;
    grid->fitContent = true;

    auto* more = obj->AddComponent<MoreApp>();
    more->loadpath = kPromoFolder;
    more->itemPrefab = kMoreAppItemTemplate;
    more->listview = grid;

    engine::Button* close =
        look::AddButtonCaption(obj, "ButtonClose", {1.0f, 1.0f}, {-40, -40}, {64, 64}, "×", false);
    close->AddCall(obj, "closeMoreAppPanel");

    obj->transform().SetLocalPosition(more->closePos);
    return more;
}

UIMoreGames* BuildMoreGamesPanel(GameObject* canvas) {
    RegisterPromoPictures();
    GameObject* root = engine::UI::CreateStretched("MoreGamesPanel", canvas)->gameObject();
    auto* veil = root->AddComponent<engine::Image>();
    veil->color = look::Veil();

    engine::Panel* panel = look::AddPanel(root, "Panel", {0.5f, 0.5f}, {0, 0}, {560, 440});
    GameObject* body = panel->gameObject();
    auto* pop = body->AddComponent<engine::TweenScale>();
    pop->from = glm::vec3(0.1f);
    pop->to = glm::vec3(1.0f);
    pop->duration = 0.4f;
    pop->ease = engine::Ease::OutBack;

    auto* games = root->AddComponent<UIMoreGames>();
    const std::string& first = games->GameLink[0];
    look::AddTextLabel(body, "Title", {0.5f, 1.0f}, {0, -42}, {480, 56}, "MoreGames", 38);
    engine::Widget* iconWidget = engine::UI::CreateWidget("Icon", body, {0.5f, 0.5f}, {0, 30}, {150, 150});
    auto* icon = iconWidget->gameObject()->AddComponent<engine::Image>();
    icon->sprite = PromoPictureFor(first);
    icon->raycastTarget = false;
    std::string name;
    for (const PromoApp& app : PromoApps())
        if (first == app.appId) name = app.displayName;
    look::AddLabel(body, "AppName", {0.5f, 0.5f}, {0, -72}, {480, 44}, name, 30);

    engine::Button* download = look::AddButton(body, "ClickButton", {0.5f, 0.0f}, {0, 56}, {240, 72}, "Free");
    download->AddCall(root, "ClickDownLoad");
    engine::Button* close =
        look::AddButtonCaption(body, "CloseButton", {1.0f, 1.0f}, {-36, -36}, {64, 64}, "×", false);
    close->AddCall(root, "CloseMore");

    games->ClickButton = download->gameObject();
    games->CloseButton = close->gameObject();
    games->MorePanel = {body};
    return games;
}

}  // namespace ads
