#include "game/PlayAreaView.h"

#include "game/PlayArea.h"

using namespace engine;

PlayAreaView::Phase PlayAreaView::phase() const {
    if (!play_.character_.isPlaced()) return Phase::Character;
    if (!play_.egg_.isHatched()) return Phase::Egg;
    if (!isFinished()) return Phase::Building;
    return play_.finale_.isOn() ? Phase::Finale : Phase::ReadOut;
}

int PlayAreaView::pieceCount() const {
    return play_.jigsaw_.count();
}

int PlayAreaView::letterCount() const {
    return play_.letters_.count();
}

const std::string& PlayAreaView::word() const {
    return play_.letters_.word();
}

int PlayAreaView::stepsDone() const {
    return play_.stepsDone_;
}

int PlayAreaView::stepsTotal() const {
    return play_.stepsTotal_;
}

int PlayAreaView::finalesBegun() const {
    return play_.finale_.begun();
}

int PlayAreaView::eggCrackStep() const {
    return play_.egg_.crackStep();
}

bool PlayAreaView::holdsCharacter() const {
    return play_.holding_ == PlayArea::Holding::Character;
}

int PlayAreaView::heldPiece() const {
    return play_.jigsaw_.held();
}

int PlayAreaView::heldLetter() const {
    return play_.holding_ == PlayArea::Holding::Letter ? play_.letters_.held() : 0;
}

bool PlayAreaView::isPieceOut(int k) const {
    return play_.jigsaw_.isOut(k);
}

bool PlayAreaView::isPieceLoose(int k) const {
    return play_.jigsaw_.isLoose(k);
}

bool PlayAreaView::isPiecePlaced(int k) const {
    return play_.jigsaw_.isPlaced(k);
}

bool PlayAreaView::isLetterLoose(int k) const {
    return play_.letters_.isLoose(k);
}

bool PlayAreaView::isLetterPlaced(int k) const {
    return play_.letters_.isPlaced(k);
}

bool PlayAreaView::isShadowFree(int j) const {
    return play_.letters_.isShadowFree(j);
}

int PlayAreaView::letterOnShadow(int j) const {
    return play_.letters_.letterOnShadow(j);
}

int PlayAreaView::walkingOrder(int i) const {
    return play_.letters_.walkingOrder(i);
}

Vec2 PlayAreaView::touchPoint() const {
    return play_.touchPoint_;
}

SkeletonNode* PlayAreaView::character() const {
    return play_.character_.character();
}

Sprite* PlayAreaView::outline() const {
    return play_.character_.outline();
}

Sprite* PlayAreaView::eggWrapper() const {
    return play_.egg_.wrapper();
}

Sprite* PlayAreaView::eggTop() const {
    return play_.egg_.top();
}

Sprite* PlayAreaView::eggBottom() const {
    return play_.egg_.bottom();
}

SkeletonNode* PlayAreaView::wordObject() const {
    return play_.finale_.object();
}

Sprite* PlayAreaView::piece(int k) const {
    return play_.jigsaw_.piece(k);
}

Sprite* PlayAreaView::pieceSlot(int k) const {
    return play_.jigsaw_.slot(k);
}

Vec2 PlayAreaView::pieceHome(int k) const {
    return play_.jigsaw_.home(k);
}

SkeletonNode* PlayAreaView::letter(int k) const {
    return play_.letters_.letter(k);
}

Sprite* PlayAreaView::letterShadow(int j) const {
    return play_.letters_.shadow(j);
}

Vec2 PlayAreaView::letterTarget(int j) const {
    return play_.letters_.target(j);
}

Sprite* PlayAreaView::brush() const {
    return play_.letters_.brush();
}

Setting_panel* PlayAreaView::settingPanel() const {
    return play_.settingPanel_;
}

Sprite* PlayAreaView::adIcon() const {
    return play_.adIcon_;
}

Sprite* PlayAreaView::moreButton() const {
    return play_.moreButton_;
}
