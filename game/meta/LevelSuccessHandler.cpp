/*
 * Resets the revive state of the finished level, shows a reward picture and carries out the
 * player's choice of where to go. OnSelectedEvent turns the name of the pressed object into one of
 * two member functions and hands it to closeScreenThen. leaving_ spans that closing: it is set by
 * the first valid press and cleared when the screen is next enabled.
 */
#include "game/meta/LevelSuccessHandler.h"

#include "engine/time/Random.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Text.h"
#include "game/bridge/ExternalInterfaceHandler.h"
#include "game/core/Keys.h"
#include "game/core/SavedState.h"
#include "game/play/GameManager.h"
#include "game/play/GamePlayHandler.h"
#include "game/screens/ItweenTransistion.h"
#include "game/screens/SceneLoads.h"

#include <string>

using pw::World;

namespace {

/// The reward picture's scale before it grows in.
constexpr float kPictureStart = 0.3f;

}  // namespace

void LevelSuccessHandler::onEnable() {
    leaving_ = false;
    GamePlayHandler* hud = GamePlayHandler::Instance.get();
    if (hud && hud->DiamondsText) hud->DiamondsText->setText(std::to_string(SavedState::get(Keys::TotalDiamonds)));
    if (hud) hud->PlayerHearts = 0;
    if (GameManager* gm = GameManager::Instance.get()) gm->HasReviveUsed = false;
    if (!RewardText) return;
    pw::Handle<pw::GameObject> picture(&RewardText->gameObject());
    // The last showing left the picture at full size, so without this reset the tween would have
    // nothing to grow.
    picture->transform().setLocalScale(glm::vec3(kPictureStart));
    pw::tweens().scaleTo(picture, glm::vec3(1), 0.3f).ease(pw::Ease::easeOutSine);
    // The upper bound is left out: four pictures give an index from 0 to 3. An empty list keeps
    // the present texture.
    if (!Rewards.empty()) RewardText->texture = Rewards[size_t(pw::Random::range(0, int(Rewards.size())))];
}

void LevelSuccessHandler::OnSelectedEvent(pw::GameObject& Item) {
    if (leaving_) return;
    const std::string& name = Item.name();
    // Buttons are told apart by object name, so renaming one in the scene disables it. Other names
    // return before leaving_ is set and do not block a later press.
    if (name != "NextLevel" && name != "Home") return;
    leaving_ = true;
    ExternalInterfaceHandler::Instance().SendRequest(eEXTERNAL_REQ_TYPE::Show_FullScreen_Ads, "");
    closeScreenThen(*this, gameObject(),
                    name == "NextLevel" ? &LevelSuccessHandler::NextLevelEvent : &LevelSuccessHandler::HomeEvent);
}

void LevelSuccessHandler::NextLevelEvent() {
    gameObject().setActive(false);
    if (AnimatedKnives) World::current().instantiate(*AnimatedKnives).transform().setPosition(glm::vec3(0));
    if (GamePlayHandler* hud = GamePlayHandler::Instance.get()) hud->MoveLevelIndicators();
}

void LevelSuccessHandler::HomeEvent() { loadMainMenu(World::current()); }
